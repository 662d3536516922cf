#include "RyQEnv.h"

#include <QSet>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "RyLog.h"
#include "RyQClientBaseManager.h"
#include "RyQDataSubject.h"
#include "RyQEmitSignalEvent.h"
#include "RyQFileData.h"
#include "RyQGlobal.h"
#include "RyQHasModifiableRobotId.h"
#include "RyQKeyboardUserPrefs.h"
#include "RyQLocationUserPrefs.h"
#include "RyQLogUserPrefs.h"
#include "RyQMainWindowUserPrefs.h"
#include "RyQMapData.h"
#include "RyQMessageHandler.h"
#include "RyQNullRobotToolkit.h"
#include "RyQReleaseInParts.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQRobotToolkit.h"
#include "RyQRobotUnionStartupToolkit.h"
#include "RyQUserNameUserPrefs.h"
#include "RyUtil.h"

namespace {
// Guards the creation of the singleton only.
QRecursiveMutex ourCreateMutex;
// The maker's organisation domain, the default of the settings identity.
const char *const DEFAULT_ORGANIZATION = "varevez.org";
const char *const DEFAULT_APP_NAME = "UmboQt";
const char *const DEFAULT_ICON_PATH = "../icons/";

const int TOOLKIT_RETRY_MS = 1000;
const int MEMORY_HOOK_MS = 5000;
const int LOG_LINE_MS = 3600000;

// Flags of a map data deletion event (its second parameter).
const int DELETE_NULL_NAME = 1;
const int DELETE_ONLY_IF_UNUSED = 2;

// The date stamp of log file names and the width of its text.
const char *const LOG_STAMP_FORMAT = "_yyyyMMdd_hhmmss";
const char *const LOG_STAMP_PATTERN = "_????????_??????";

// Qt's default message handler (Qt hands it out when it is replaced).
QtMessageHandler qtDefaultMessageHandler()
{
  static const QtMessageHandler ourDefault = [] {
    QtMessageHandler current = qInstallMessageHandler(nullptr);
    QtMessageHandler defaultHandler = qInstallMessageHandler(current);
    return defaultHandler;
  }();
  return ourDefault;
}

QString nameText(const RyQNullableString &name)
{
  return name.isNull() ? QString() : name.toQString();
}

// File operations of the log set-up work on the path itself: a link in the
// place of a log file is moved or removed, never followed.
bool pathExists(const QString &path)
{
  struct stat info;
  return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
}

bool removePath(const QString &path)
{
  return ::unlink(QFile::encodeName(path).constData()) == 0;
}

bool renamePath(const QString &from, const QString &to)
{
  return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The file name with the stamp put into its base name: before the base
// name's last "."-separated part, or at its end when it has fewer than two
// parts.  Empty parts between dots are dropped.
QString stampedFileName(const QString &fileName, const QString &stamp)
{
  const QString dir = RyQFileData::getDirPath(fileName);
  const QString base = RyQFileData::getFileName(fileName);
  QStringList parts = base.split(QLatin1Char('.'), Qt::SkipEmptyParts);
  if (parts.size() < 2)
    return dir + base + stamp;
  parts[parts.size() - 2].append(stamp);
  return dir + parts.join(QLatin1Char('.'));
}

// Whether the name is a date-stamped name of the log file: the stamped
// form of the log's base name with a stamp of digits only.
bool isStampedLogName(const QString &name, const QString &prefix, const QString &suffix)
{
  const int stampLength = static_cast<int>(strlen(LOG_STAMP_PATTERN));
  if (name.size() != prefix.size() + stampLength + suffix.size() || !name.startsWith(prefix) ||
      !name.endsWith(suffix))
    return false;
  const QString stamp = name.mid(prefix.size(), stampLength);
  for (int i = 0; i < stampLength; ++i)
  {
    const QChar c = stamp.at(i);
    if (LOG_STAMP_PATTERN[i] == '_' ? c != QLatin1Char('_')
                                    : !(c >= QLatin1Char('0') && c <= QLatin1Char('9')))
      return false;
  }
  return true;
}

} // namespace

/// The tables of the environment.
class RyQEnvPrivate
{
public:
  /// Every icon asked for by name, as its folder and file name ("map/
  /// map_show_grid.png"), so that a test can prove that each exists.
  QSet<QString> myRequestedIcons;
  /// The registered toolkits by robot id (not owned).
  std::map<int, QPointer<RyQRobotToolkit>> myIdToToolkitMap;
  /// Shut-down toolkits waiting for deletion, in the order added.
  std::list<QPointer<RyQRobotToolkit>> myDeleteList;
  /// Every id whose toolkit has been cleared; entries stay.
  std::map<int, bool> myRemovedRobotIds;
  /// Guards the two toolkit tables above against the look-ups of other
  /// threads.  Nothing is called while it is held, so it never takes part
  /// in a lock order.
  QMutex myToolkitTableMutex;
  QTimer *myToolkitTimer = nullptr;
  /// The map each robot uses.
  std::map<int, RyQNullableString> myRobotMapNames;
  /// Map data by map name.  The environment owns them: nothing else
  /// deletes a map data it registered, short of a test.
  std::map<RyQNullableString, QPointer<RyQMapData>> myMapDataMap;
  /// Map data taken out of the table whose deferred deletion has not run
  /// yet; those still alive when the environment ends are deleted then.
  std::vector<QPointer<RyQMapData>> myDestroyedMapData;
  /// The Qt message handler replaced when the toolkit's own was first
  /// installed; null when there was none (Qt's default).
  QtMessageHandler myPrevMsgHandler = nullptr;
  bool myIsPrevMsgHandlerSet = false;
  QTimer *myLogTimer = nullptr;
  QTimer *myMemoryTimer = nullptr;
  bool myIsMultiRobot = false;

  RyQRobotToolkit *findToolkit(int robotId)
  {
    QMutexLocker locker(&myToolkitTableMutex);
    auto iter = myIdToToolkitMap.find(robotId);
    return iter == myIdToToolkitMap.end() ? nullptr : iter->second.data();
  }
};

std::atomic<RyQEnv *> RyQEnv::ourIt{nullptr};

RyQEnv *RyQEnv::getIt()
{
  RyQEnv *env = ourIt.load();
  if (env != nullptr)
    return env;
  QMutexLocker locker(&ourCreateMutex);
  env = ourIt.load();
  if (env == nullptr)
  {
    env = new RyQEnv();
    ourIt.store(env);
    qAddPostRoutine(&RyQEnv::deleteIt);
  }
  return env;
}

void RyQEnv::deleteIt()
{
  // The map data go while the environment is still the one: their holders
  // may ask for it while they let go.
  RyQEnv *env = ourIt.load();
  if (env != nullptr)
    env->releaseMapData();
  env = ourIt.exchange(nullptr);
  delete env;
}

RyQEnv::RyQEnv()
  : QObject(nullptr),
    myImpl(new RyQEnvPrivate()),
    myOrganization(QString::fromLatin1(DEFAULT_ORGANIZATION)),
    mySettingsFormat(0),
    mySettingsScope(0),
    myCurrentRobotId(RyQ::NULL_ROBOT_ID),
    myRobotIdCounter(0),
    myMainWindowUserPrefs(),
    myLocationUserPrefs(nullptr),
    myLogUserPrefs(nullptr),
    myLogUserPrefsInEffect(nullptr),
    myIsLogFileError(false),
    myKeyboardUserPrefs(nullptr),
    myRobotServerUserPrefs(nullptr),
    myUserNameUserPrefs(nullptr),
    myNullToolkit(nullptr),
    myIsAutoDeleteMapData(false),
    myIsShuttingDown(false),
    myIsChangingCurrentRobot(false),
    myShutdownWaitMs(1000),
    myShutdownPollMs(100),
    myShutdownSettleMs(50)
{
  myImpl->myToolkitTimer = new QTimer(this);
  myImpl->myToolkitTimer->setObjectName(QStringLiteral("EnvToolkitTimer"));
  myImpl->myToolkitTimer->setSingleShot(true);
  qDebug("RyQEnv::ctor() created QTimer: name = %s, id = %i",
         qUtf8Printable(myImpl->myToolkitTimer->objectName()), myImpl->myToolkitTimer->timerId());
  connect(myImpl->myToolkitTimer, &QTimer::timeout, this, &RyQEnv::handleToolkitTimeout);

  myImpl->myLogTimer = new QTimer(this);
  myImpl->myLogTimer->setObjectName(QStringLiteral("EnvLogTimer"));
  connect(myImpl->myLogTimer, &QTimer::timeout, this, &RyQEnv::handleLogTimeout);
  myImpl->myLogTimer->start(LOG_LINE_MS);

  myImpl->myMemoryTimer = new QTimer(this);
  myImpl->myMemoryTimer->setObjectName(QStringLiteral("EnvMemoryTimer"));
  myImpl->myMemoryTimer->setSingleShot(true);
  connect(myImpl->myMemoryTimer, &QTimer::timeout, this, &RyQEnv::handleMemoryTimeout);
}

RyQEnv::~RyQEnv()
{
  if (myImpl->myToolkitTimer != nullptr)
  {
    qDebug("RyQEnv::dtor() timer %s, id = %i",
           qUtf8Printable(myImpl->myToolkitTimer->objectName()), myImpl->myToolkitTimer->timerId());
    myImpl->myToolkitTimer->stop();
  }
  myImpl->myLogTimer->stop();
  myImpl->myMemoryTimer->stop();

  delete myLocationUserPrefs.exchange(nullptr);
  delete myLogUserPrefs.exchange(nullptr);
  delete myLogUserPrefsInEffect;
  myLogUserPrefsInEffect = nullptr;
  delete myKeyboardUserPrefs.exchange(nullptr);
  delete myRobotServerUserPrefs.exchange(nullptr);
  delete myUserNameUserPrefs.exchange(nullptr);
  delete myNullToolkit.exchange(nullptr);
  // Map data still held would be lost with the table: no robot and no
  // producer holds them any more, and no event loop runs their deferred
  // deletion now.
  releaseMapData();
  // The toolkits named in the tables belong to others by now; the timers
  // go with the Qt children.
  myImpl.reset();
}

// ---- Identity and settings ------------------------------------------------

void RyQEnv::setOrganization(const QString &organization) { myOrganization = organization; }

QString RyQEnv::getOrganization() { return myOrganization; }

void RyQEnv::setAppName(const QString &appName) { myAppName = appName; }

QString RyQEnv::getAppName() { return myAppName; }

void RyQEnv::setAppVersion(const QString &appVersion) { myAppVersion = appVersion; }

QString RyQEnv::getAppVersion() { return myAppVersion; }

int RyQEnv::getSettingsFormat() { return mySettingsFormat; }

void RyQEnv::setSettingsFormat(int format) { mySettingsFormat = format; }

int RyQEnv::getSettingsScope() { return mySettingsScope; }

void RyQEnv::setSettingsScope(int scope) { mySettingsScope = scope; }

QString RyQEnv::getSettingsPath() { return mySettingsPath; }

void RyQEnv::setSettingsPath(const QString &path) { mySettingsPath = path; }

QString RyQEnv::settingsAppName()
{
  QString appName = getAppName();
  if (appName.isEmpty())
  {
    qDebug("RyQEnv::createSettings setAppName not called; using default");
    appName = QString::fromLatin1(DEFAULT_APP_NAME);
  }
  return appName;
}

QSettings *RyQEnv::createSettings()
{
  return createSettings(getOrganization(), getSettingsScope());
}

QSettings *RyQEnv::createSettings(const QString &organization, int scope)
{
  const QString appName = settingsAppName();
  const bool isIni = (getSettingsFormat() == 1);
  const QSettings::Format format = isIni ? QSettings::IniFormat : QSettings::NativeFormat;
  // A search path that names no directory is passed over, as the settings
  // layer always did: the store then lives in Qt's standard location.
  const QString searchPath = getSettingsPath();
  if (!searchPath.isEmpty() && QFileInfo(searchPath).isDir())
  {
    const QString fileName = searchPath + QLatin1Char('/') + organization + QLatin1Char('/') +
                             appName + QLatin1String(isIni ? ".ini" : ".conf");
    return new QSettings(fileName, format);
  }
  return new QSettings(format, scope == 1 ? QSettings::SystemScope : QSettings::UserScope,
                       organization, appName);
}

// ---- Shared preference groups ---------------------------------------------

void RyQEnv::setMainWindowUserPrefs(RyQMainWindowUserPrefs *prefs)
{
  myMainWindowUserPrefs = prefs;
}

RyQMainWindowUserPrefs *RyQEnv::getMainWindowUserPrefs() { return myMainWindowUserPrefs; }

RyQLocationUserPrefs *RyQEnv::getLocationUserPrefs()
{
  RyQLocationUserPrefs *prefs = myLocationUserPrefs.load();
  if (prefs != nullptr)
    return prefs;
  lock();
  prefs = myLocationUserPrefs.load();
  if (prefs == nullptr)
  {
    prefs = new RyQLocationUserPrefs(true, this);
    myLocationUserPrefs.store(prefs);
  }
  unlock();
  return prefs;
}

RyQKeyboardUserPrefs *RyQEnv::getKeyboardUserPrefs()
{
  RyQKeyboardUserPrefs *prefs = myKeyboardUserPrefs.load();
  if (prefs != nullptr)
    return prefs;
  lock();
  prefs = myKeyboardUserPrefs.load();
  if (prefs == nullptr)
  {
    prefs = new RyQKeyboardUserPrefs(false, this);
    myKeyboardUserPrefs.store(prefs);
  }
  unlock();
  return prefs;
}

RyQRobotServerUserPrefs *RyQEnv::getRobotServerUserPrefs()
{
  // Also asked for by the connect threads of robot connections.
  RyQRobotServerUserPrefs *prefs = myRobotServerUserPrefs.load();
  if (prefs != nullptr)
    return prefs;
  lock();
  prefs = myRobotServerUserPrefs.load();
  if (prefs == nullptr)
  {
    // Qt objects take a parent only on its own thread: made elsewhere, the
    // group is handed over to the environment's thread and deleted by the
    // environment all the same.
    const bool isOwnThread = (QThread::currentThread() == thread());
    prefs = new RyQRobotServerUserPrefs(true, isOwnThread ? this : nullptr);
    if (!isOwnThread)
      prefs->moveToThread(thread());
    myRobotServerUserPrefs.store(prefs);
  }
  unlock();
  return prefs;
}

RyQUserNameUserPrefs *RyQEnv::getUserNameUserPrefs()
{
  RyQUserNameUserPrefs *prefs = myUserNameUserPrefs.load();
  if (prefs != nullptr)
    return prefs;
  lock();
  prefs = myUserNameUserPrefs.load();
  if (prefs == nullptr)
  {
    prefs = new RyQUserNameUserPrefs(QStringLiteral("Users"), true, this);
    myUserNameUserPrefs.store(prefs);
  }
  unlock();
  return prefs;
}

// ---- Lock and events -------------------------------------------------------

void RyQEnv::lock()
{
  RyQDataSubject::lockAllHook();
  myMutex.lock();
}

void RyQEnv::unlock()
{
  myMutex.unlock();
  RyQDataSubject::unlockAllHook();
}

void RyQEnv::freeMemory() { handleMemoryTimeout(); }

void RyQEnv::handleMemoryTimeout() {}

void RyQEnv::customEvent(QEvent *event)
{
  if (event == nullptr || event->type() != RyQEmitSignalEvent::eventType())
  {
    QObject::customEvent(event);
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (!RYQ_ASSERT(sigEvt != NULL))
    return;
  switch (sigEvt->getSignalId())
  {
  case SHUTDOWN_COMPLETE_SIGNAL_ID:
    emit shutdownComplete();
    break;
  case DELETE_MAP_DATA_SIGNAL_ID:
  {
    const QString text =
        sigEvt->getSignalParam() != nullptr ? sigEvt->getSignalParam()->toString() : QString();
    const int flags =
        sigEvt->getSignalParam2() != nullptr ? sigEvt->getSignalParam2()->toInt() : 0;
    const RyQNullableString name =
        (flags & DELETE_NULL_NAME) != 0 ? RyQNullableString() : RyQNullableString(text);
    deleteMapDataNow(name, (flags & DELETE_ONLY_IF_UNUSED) != 0);
    break;
  }
  default:
    break;
  }
}

// ---- Robots ----------------------------------------------------------------

int RyQEnv::getCurrentRobotId() { return myCurrentRobotId.load(); }

void RyQEnv::setCurrentRobotId(int robotId, bool force)
{
  if (!force && robotId == myCurrentRobotId.load())
    return;
  lock();
  if (RyQRobotToolkit::getIt(robotId) == nullptr)
  {
    qWarning("RyQEnv::setCurrentRobotId(%i) cannot set robot, toolkit does not exist", robotId);
    unlock();
    return;
  }
  myIsChangingCurrentRobot = true;
  const int previousId = myCurrentRobotId.exchange(robotId);

  qDebug("-------------------------------------------------------------------");
  qDebug("RyQEnv::setCurrentRobotId() new current robot is %s (id = %i) map = %s",
         RyLog::escaped(qUtf8Printable(getRobotName(robotId))).c_str(), robotId,
         RyLog::escaped(qUtf8Printable(nameText(getRobotMapName(robotId)))).c_str());
  if (previousId != RyQ::NULL_ROBOT_ID)
  {
    qDebug("                            previous robot was %s (id = %i) map = %s",
           RyLog::escaped(qUtf8Printable(getRobotName(previousId))).c_str(), previousId,
           RyLog::escaped(qUtf8Printable(nameText(getRobotMapName(previousId)))).c_str());
  }
  unlock();
  // Emitted without the lock, so that listeners may call back.
  if (!isShuttingDown())
    emit currentRobotIdChanged(robotId);
  lock();
  myIsChangingCurrentRobot = false;
  unlock();
}

bool RyQEnv::isMultiRobot()
{
  if (myImpl->myIsMultiRobot)
    return true;
  const QList<int> robotIds = getRobotIds(false);
  if (robotIds.size() > 1)
    return true;
  if (robotIds.size() == 1)
  {
    RyQRobotToolkit *toolkit = getToolkit(robotIds.first());
    return toolkit != nullptr && toolkit->isCentralServer();
  }
  return false;
}

void RyQEnv::setMultiRobot(bool isMultiRobot) { myImpl->myIsMultiRobot = isMultiRobot; }

int RyQEnv::findRobotId(const QString &robotName)
{
  if (RyQ::isStringEmpty(robotName))
    return RyQ::NULL_ROBOT_ID;
  int robotId = RyQ::NULL_ROBOT_ID;
  lock();
  for (const auto &entry : myImpl->myIdToToolkitMap)
  {
    RyQRobotToolkit *toolkit = entry.second.data();
    if (toolkit == nullptr || toolkit->getRobotName() != robotName)
      continue;
    robotId = toolkit->robotId();
    if (robotId != RyQ::NULL_ROBOT_ID)
      break;
  }
  unlock();
  return robotId;
}

QString RyQEnv::getRobotName(int robotId)
{
  if (robotId == RyQ::NULL_ROBOT_ID)
    return QString(QLatin1String(""));
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit == nullptr)
    return QString();
  return toolkit->getRobotName();
}

QList<int> RyQEnv::getRobotIds(bool connectedOnly)
{
  QList<int> robotIds;
  lock();
  for (const auto &entry : myImpl->myIdToToolkitMap)
  {
    RyQRobotToolkit *toolkit = entry.second.data();
    if (toolkit == nullptr || dynamic_cast<RyQRobotUnionStartupToolkit *>(toolkit) != nullptr)
      continue;
    if (connectedOnly && !toolkit->isConnected())
      continue;
    robotIds.append(toolkit->robotId());
  }
  unlock();
  return robotIds;
}

int RyQEnv::getNextRobotId() { return ++myRobotIdCounter; }

bool RyQEnv::hasRobotId(int robotId)
{
  QMutexLocker locker(&myImpl->myToolkitTableMutex);
  return myImpl->myRemovedRobotIds.count(robotId) != 0;
}

void RyQEnv::addRobotIdListener(QObject *listener, const char *member)
{
  if (!RYQ_ASSERT(listener != NULL))
    return;
  if (member == nullptr)
  {
    if (dynamic_cast<RyQHasModifiableRobotId *>(listener) == nullptr)
    {
      qDebug("RyQEnv::addRobotIdListener() listener is not RyQHasModifiableRobotId, is a %s",
             listener->metaObject()->className());
    }
    member = SLOT(setRobotId(int));
  }
  // Dropped first, so that a listener added twice is called once.
  disconnect(this, SIGNAL(currentRobotIdChanged(int)), listener, member);
  connect(this, SIGNAL(currentRobotIdChanged(int)), listener, member);
}

void RyQEnv::removeRobotIdListener(QObject *listener)
{
  if (!RYQ_ASSERT(listener != NULL))
    return;
  disconnect(this, nullptr, listener, nullptr);
}

RyQRobotToolkit *RyQEnv::getToolkit(int robotId)
{
  if (robotId != RyQ::NULL_ROBOT_ID)
    return myImpl->findToolkit(robotId);
  RyQNullRobotToolkit *nullToolkit = myNullToolkit.load();
  if (nullToolkit == nullptr)
  {
    lock();
    nullToolkit = myNullToolkit.load();
    if (nullToolkit == nullptr)
    {
      nullToolkit = new RyQNullRobotToolkit(RyQ::NULL_ROBOT_ID);
      myNullToolkit.store(nullToolkit);
    }
    unlock();
  }
  return nullToolkit;
}

bool RyQEnv::addToolkit(RyQRobotToolkit *toolkit)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return false;
  lock();
  const int robotId = toolkit->robotId();
  {
    QMutexLocker locker(&myImpl->myToolkitTableMutex);
    auto iter = myImpl->myIdToToolkitMap.find(robotId);
    // An entry whose toolkit was deleted without being removed is free.
    if (iter != myImpl->myIdToToolkitMap.end() && iter->second.isNull())
    {
      myImpl->myIdToToolkitMap.erase(iter);
      iter = myImpl->myIdToToolkitMap.end();
    }
    locker.unlock();
    if (!RYQ_ASSERT(iter == myImpl->myIdToToolkitMap.end()))
    {
      unlock();
      return false;
    }
  }
  connect(toolkit, qOverload<int, bool>(&RyQRobotToolkit::connectionChanged), this,
          &RyQEnv::handleToolkitConnectionChanged);
  connect(toolkit, &RyQRobotToolkit::initialized, this, &RyQEnv::handleToolkitInitialized);
  connect(toolkit, &RyQRobotToolkit::shutdownComplete, this, &RyQEnv::handleToolkitShutdown);
  {
    QMutexLocker locker(&myImpl->myToolkitTableMutex);
    myImpl->myIdToToolkitMap[robotId] = toolkit;
  }
  unlock();
  return true;
}

void RyQEnv::removeToolkit(int robotId) { removeToolkit(robotId, false); }

void RyQEnv::removeToolkit(int robotId, bool deleteIt)
{
  if (robotId == RyQ::NULL_ROBOT_ID)
    return;
  lock();
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  if (toolkit == nullptr)
  {
    unlock();
    return;
  }
  const QString robotName = toolkit->getRobotName();
  unlock();

  emit robotToolkitShutdown(robotId, robotName);
  clearRobotToolkit(robotId);
  clearRobotMap(robotId);

  if (deleteIt)
  {
    qDebug("RyQEnv::handleToolkitShutdown() adding %i to delete list", toolkit->robotId());
    lock();
    myImpl->myDeleteList.push_back(toolkit);
    if (!isShuttingDown())
      myImpl->myToolkitTimer->start(TOOLKIT_RETRY_MS);
    unlock();
  }
}

void RyQEnv::clearRobotToolkit(int robotId)
{
  qDebug("RyQEnv::clearRobotToolkit(%i)", robotId);
  lock();
  bool isLastToolkit = false;
  {
    QMutexLocker locker(&myImpl->myToolkitTableMutex);
    auto iter = myImpl->myIdToToolkitMap.find(robotId);
    if (iter != myImpl->myIdToToolkitMap.end())
    {
      myImpl->myIdToToolkitMap.erase(iter);
      myImpl->myRemovedRobotIds[robotId] = true;
      isLastToolkit = myImpl->myIdToToolkitMap.empty();
    }
    else
    {
      locker.unlock();
      qWarning("RyQEnv::clearRobotToolkit(%i) toolkit already erased", robotId);
      unlock();
      return;
    }
  }
  unlock();
  // The current robot never names a toolkit that is gone: robot 0 (no
  // robot) takes its place.  Another robot is not chosen here, so that
  // nothing meant for the robot just removed reaches a different one.
  if (isLastToolkit || robotId == getCurrentRobotId())
    setCurrentRobotId(RyQ::NULL_ROBOT_ID, false);
}

void RyQEnv::toolkitInitialized(RyQRobotToolkit *toolkit)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  emit robotToolkitInitialized(toolkit->robotId(), toolkit->getRobotName());
}

void RyQEnv::handleToolkitConnectionChanged(int robotId, bool isConnected)
{
  emit robotConnectionChanged(robotId, isConnected);
}

void RyQEnv::handleToolkitShutdown(int robotId) { removeToolkit(robotId, true); }

void RyQEnv::handleToolkitInitialized()
{
  QObject *senderObj = sender();
  if (!RYQ_ASSERT(senderObj != NULL))
    return;
  RyQRobotToolkit *senderToolkit = qobject_cast<RyQRobotToolkit *>(senderObj);
  if (!RYQ_ASSERT(senderToolkit != NULL))
    return;
  toolkitInitialized(senderToolkit);
}

void RyQEnv::handleToolkitTimeout()
{
  if (isShuttingDown())
    return;
  lock();
  // While the current robot changes, listeners may still hold on to a
  // toolkit on the list: try again later.
  if (myIsChangingCurrentRobot)
    myImpl->myToolkitTimer->start(TOOLKIT_RETRY_MS);
  else
    deleteToolkits();
  unlock();
}

void RyQEnv::deleteToolkits()
{
  lock();
  std::vector<RyQRobotToolkit *> taken;
  for (auto iter = myImpl->myDeleteList.begin(); iter != myImpl->myDeleteList.end();)
  {
    RyQRobotToolkit *toolkit = iter->data();
    if (toolkit == nullptr)
    {
      // Deleted by someone else in the meantime: nothing left to do.
      iter = myImpl->myDeleteList.erase(iter);
      continue;
    }
    if (toolkit->isReadyToDelete())
    {
      taken.push_back(toolkit);
      iter = myImpl->myDeleteList.erase(iter);
      continue;
    }
    qDebug("RyQEnv:deleteToolkits() still waiting to delete toolkit for %i", toolkit->robotId());
    ++iter;
  }
  for (RyQRobotToolkit *toolkit : taken)
  {
    qDebug("RyQEnv::deleteToolkits() calling delete later on %i", toolkit->robotId());
    toolkit->destroy();
  }
  if (!taken.empty())
    myImpl->myMemoryTimer->start(MEMORY_HOOK_MS);
  if (!myImpl->myDeleteList.empty())
    myImpl->myToolkitTimer->start(TOOLKIT_RETRY_MS);
  unlock();
}

void RyQEnv::shutdown()
{
  if (isShuttingDown())
    return;
  lock();
  myIsShuttingDown = true;
  std::vector<QPointer<RyQRobotToolkit>> toolkits;
  for (const auto &entry : myImpl->myIdToToolkitMap)
  {
    RyQRobotToolkit *toolkit = entry.second.data();
    if (toolkit != nullptr && !toolkit->isShutdownStarted())
      toolkits.push_back(toolkit);
  }
  unlock();

  for (const QPointer<RyQRobotToolkit> &toolkit : toolkits)
  {
    if (!toolkit.isNull())
      toolkit->startNonBlockingShutdown();
  }
  if (!toolkits.empty())
  {
    // The toolkits end their connections; keep the events flowing while
    // they do.
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < myShutdownWaitMs)
    {
      RyUtil::sleep(static_cast<unsigned int>(myShutdownPollMs));
      QCoreApplication::processEvents();
    }
  }
  // A toolkit that completes its shutdown is removed and put on the delete
  // list by handleToolkitShutdown.
  for (const QPointer<RyQRobotToolkit> &toolkit : toolkits)
  {
    if (!toolkit.isNull())
      toolkit->finishNonBlockingShutdown();
  }
  RyUtil::sleep(static_cast<unsigned int>(myShutdownSettleMs));
  deleteToolkits();
  checkShutdownComplete();
}

void RyQEnv::checkShutdownComplete()
{
  if (!isShuttingDown())
    return;
  lock();
  const bool isComplete = myImpl->myDeleteList.empty() && myImpl->myIdToToolkitMap.empty();
  unlock();
  if (isComplete)
  {
    RyQClientBaseManager::shutdown();
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(SHUTDOWN_COMPLETE_SIGNAL_ID));
  }
  RyLog::close();
}

// ---- Map data ---------------------------------------------------------------

RyQMapData *RyQEnv::getMapData(const RyQNullableString &name)
{
  lock();
  RyQMapData *mapData = nullptr;
  auto iter = myImpl->myMapDataMap.find(name);
  if (iter != myImpl->myMapDataMap.end())
    mapData = iter->second.data();
  unlock();
  return mapData;
}

RyQNullableString RyQEnv::getRobotMapName(int robotId)
{
  lock();
  RyQNullableString name;
  auto iter = myImpl->myRobotMapNames.find(robotId);
  if (iter != myImpl->myRobotMapNames.end())
    name = iter->second;
  unlock();
  return name;
}

RyQMapData *RyQEnv::getRobotMapData(int robotId) { return getMapData(getRobotMapName(robotId)); }

RyQMapData *RyQEnv::createMapData(const RyQNullableString &name, QObject *parent)
{
  lock();
  RyQMapData *mapData = nullptr;
  auto iter = myImpl->myMapDataMap.find(name);
  if (iter != myImpl->myMapDataMap.end())
    mapData = iter->second.data();
  if (!RYQ_ASSERT(mapData == NULL))
  {
    unlock();
    return mapData;
  }
  mapData = new RyQMapData(name, parent);
  connect(mapData, &RyQMapData::mapIdChanged, this, &RyQEnv::renameMap);
  myImpl->myMapDataMap[name] = mapData;
  unlock();
  return mapData;
}

bool RyQEnv::deleteMapData(const RyQNullableString &name)
{
  return requestMapDataDeletion(name, false);
}

bool RyQEnv::requestMapDataDeletion(const RyQNullableString &name, bool onlyIfUnused)
{
  qDebug("RyQEnv::deleteMapData(%s)", RyLog::escaped(qUtf8Printable(nameText(name))).c_str());
  RyQMapData *mapData = getMapData(name);
  if (mapData == nullptr)
    return false;
  const int robotCount = mapData->robotIdCount();
  if (robotCount > 0)
  {
    qDebug("RyQEnv::eraseMapData(%s) - map has %i robots",
           RyLog::escaped(qUtf8Printable(nameText(name))).c_str(),
           robotCount);
  }
  // The name travels with its null flag, so that a map under a null name
  // and one under the empty name are told apart.
  int flags = 0;
  if (name.isNull())
    flags |= DELETE_NULL_NAME;
  if (onlyIfUnused)
    flags |= DELETE_ONLY_IF_UNUSED;
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DELETE_MAP_DATA_SIGNAL_ID,
                                                           new QVariant(nameText(name)),
                                                           new QVariant(flags)));
  return true;
}

void RyQEnv::deleteMapDataNow(const RyQNullableString &name, bool onlyIfUnused)
{
  if (onlyIfUnused)
  {
    // A robot that took the map again since its last one let go keeps it.
    lock();
    auto iter = myImpl->myMapDataMap.find(name);
    RyQMapData *mapData = (iter != myImpl->myMapDataMap.end()) ? iter->second.data() : nullptr;
    const bool isUsed = (mapData != nullptr && mapData->robotIdCount() > 0);
    unlock();
    if (isUsed)
    {
      qDebug("RyQEnv::deleteMapData(%s) map is in use again; kept",
             RyLog::escaped(qUtf8Printable(nameText(name))).c_str());
      return;
    }
  }

  emit aboutToDeleteMapData(nameText(name));

  lock();
  RyQMapData *mapData = nullptr;
  auto iter = myImpl->myMapDataMap.find(name);
  if (iter != myImpl->myMapDataMap.end())
  {
    mapData = iter->second.data();
    myImpl->myMapDataMap.erase(iter);
  }
  unlock();

  if (mapData != nullptr)
  {
    auto &destroyed = myImpl->myDestroyedMapData;
    destroyed.erase(std::remove_if(destroyed.begin(), destroyed.end(),
                                   [](const QPointer<RyQMapData> &data) { return data.isNull(); }),
                    destroyed.end());
    destroyed.emplace_back(mapData);
    mapData->destroy();
    myImpl->myMemoryTimer->start(MEMORY_HOOK_MS);
  }
}

void RyQEnv::releaseMapData()
{
  if (!myImpl)
    return;
  std::vector<QPointer<RyQMapData>> held;
  lock();
  for (const auto &entry : myImpl->myMapDataMap)
    held.push_back(entry.second);
  myImpl->myMapDataMap.clear();
  held.insert(held.end(), myImpl->myDestroyedMapData.begin(), myImpl->myDestroyedMapData.end());
  myImpl->myDestroyedMapData.clear();
  unlock();
  // Guarded: a map data deleted meanwhile (by a test, or as a side effect
  // of deleting another) is skipped; a pending deferred deletion goes with
  // the object.
  for (const QPointer<RyQMapData> &mapData : held)
    delete mapData.data();
  // And what they were read from, still going in parts.
  RyQReleaseInParts::finishAll();
}

void RyQEnv::setAutoDeleteMapData(bool isAutoDelete) { myIsAutoDeleteMapData = isAutoDelete; }

bool RyQEnv::isAutoDeleteMapData() { return myIsAutoDeleteMapData; }

void RyQEnv::setRobotMap(int robotId, const RyQNullableString &name)
{
  lock();
  RyQMapData *mapData = nullptr;
  auto iter = myImpl->myMapDataMap.find(name);
  if (iter != myImpl->myMapDataMap.end())
    mapData = iter->second.data();
  myImpl->myRobotMapNames[robotId] = name;
  if (mapData != nullptr)
    mapData->addRobotId(robotId);
  unlock();
}

void RyQEnv::clearRobotMap(int robotId)
{
  lock();
  RyQMapData *mapData = getRobotMapData(robotId);
  if (mapData != nullptr)
  {
    const RyQNullableString mapName = mapData->mapId();
    qDebug("RyQEnv::clearRobotMap() removing robot %s (%i) from %s",
           RyLog::escaped(qUtf8Printable(getRobotName(robotId))).c_str(), robotId,
           RyLog::escaped(qUtf8Printable(nameText(mapName))).c_str());
    myImpl->myRobotMapNames.erase(robotId);
    mapData->removeRobotId(robotId);
    if (mapData->robotIdCount() == 0 && myIsAutoDeleteMapData)
      requestMapDataDeletion(mapName, true);
  }
  else
  {
    qDebug("RyQEnv::clearRobotMap(%i) %s does not have a map", robotId,
           RyLog::escaped(qUtf8Printable(getRobotName(robotId))).c_str());
  }
  unlock();
}

void RyQEnv::renameMap(const QString &newName, const QString &oldName)
{
  RyQNullableString newKey(newName);
  RyQNullableString oldKey(oldName);
  // A map data announcing its own new name is found by what it is: its
  // texts do not tell a null name from an empty one, and by the time the
  // notice arrives its name may have changed again.
  RyQMapData *senderData = qobject_cast<RyQMapData *>(sender());
  lock();
  if (senderData != nullptr)
  {
    for (const auto &entry : myImpl->myMapDataMap)
    {
      if (entry.second.data() == senderData)
      {
        oldKey = entry.first;
        newKey = senderData->mapId();
        break;
      }
    }
  }
  if (newKey == oldKey)
  {
    unlock();
    return;
  }
  bool isOk = true;
  auto newIter = myImpl->myMapDataMap.find(newKey);
  if (newIter != myImpl->myMapDataMap.end())
  {
    qDebug("RyQEnv::renameMap() map data for %s already exists",
           RyLog::escaped(qUtf8Printable(nameText(newKey))).c_str());
    isOk = false;
  }
  auto oldIter = myImpl->myMapDataMap.find(oldKey);
  if (oldIter == myImpl->myMapDataMap.end())
  {
    if (isOk)
      qDebug("RyQEnv::renameMap() map data for %s not found",
             RyLog::escaped(qUtf8Printable(nameText(oldKey))).c_str());
    isOk = false;
  }
  if (isOk)
  {
    RyQMapData *mapData = oldIter->second.data();
    myImpl->myMapDataMap.erase(oldIter);
    if (mapData != nullptr)
    {
      myImpl->myMapDataMap[newKey] = mapData;
      mapData->setMapId(newKey);
      for (auto &entry : myImpl->myRobotMapNames)
      {
        if (entry.second == oldKey)
          entry.second = newKey;
      }
    }
    else
    {
      qDebug("RyQEnv::renameMap() map data for %s already deleted",
             RyLog::escaped(qUtf8Printable(nameText(oldKey))).c_str());
    }
  }
  unlock();
}

// ---- Icons --------------------------------------------------------------------

QString RyQEnv::iconPath()
{
  if (!myIconPath.isEmpty())
    return myIconPath;

  QString path;
  std::unique_ptr<QSettings> settings(createSettings());
  if (!RYQ_ASSERT(settings != NULL))
    return QString(QLatin1String(""));

  // The user's own entry only: the global entry is looked at next, and it
  // is never removed.
  settings->setFallbacksEnabled(false);
  settings->beginGroup(QStringLiteral("/Paths"));
  if (settings->contains(QStringLiteral("/icons")))
  {
    path = settings->value(QStringLiteral("/icons"), QString()).toString();
    if (!QDir(path).exists())
    {
      qWarning("RyQEnv::iconPath() local path (%s) from user settings does not exist",
               qUtf8Printable(path));
      // Forgotten, so that the next start does not stumble over it again.
      settings->remove(QStringLiteral("/icons"));
      path = QString();
    }
  }
  settings->endGroup();

  if (RyQ::isStringEmpty(path))
  {
    std::unique_ptr<QSettings> globalSettings(createSettings(getOrganization(), 1));
    globalSettings->beginGroup(QStringLiteral("/Paths"));
    const bool hasEntry = globalSettings->contains(QStringLiteral("/icons"));
    path = globalSettings->value(QStringLiteral("/icons"), QString()).toString();
    globalSettings->endGroup();
    qDebug("RyQEnv::iconPath() read global entry = %s", qUtf8Printable(path));
    if (hasEntry && !QDir(path).exists())
    {
      qWarning("RyQEnv::iconPath() global path (%s) does not exist", qUtf8Printable(path));
      path = QString();
    }
  }

  if (RyQ::isStringEmpty(path))
  {
    path = myDefaultIconPath.isEmpty() ? QString::fromLatin1(DEFAULT_ICON_PATH) : myDefaultIconPath;
    qDebug("RyQEnv::getIconPath defaulting to %s", qUtf8Printable(path));
    if (!QDir(path).exists())
    {
      qWarning("RyQEnv::getIconPath() default icon path (%s) does not exist. we won't have any "
               "program icons!",
               qUtf8Printable(path));
    }
  }

  myIconPath = path;
  return myIconPath;
}

void RyQEnv::setDefaultIconPath(const QString &path)
{
  QString defaultPath = path;
  if (!RyQ::isStringEmpty(defaultPath) && !defaultPath.endsWith(QLatin1Char('/')) &&
      !defaultPath.endsWith(QLatin1Char('\\')))
    defaultPath.append(QLatin1Char('/'));
  myDefaultIconPath = defaultPath;
}

void RyQEnv::setIconPath(const QString &path)
{
  myIconPath = path;
  emit iconPathChanged();
}

QPixmap RyQEnv::getPixmap(const QString &fileName, const QString &relPathName, QObject *receiver,
                          const char *member)
{
  RYQ_ASSERT(! relPathName.isNull() && !relPathName.isEmpty());
  const QString dir = iconPath();
  RYQ_ASSERT(! iconPath().isNull() && !iconPath().isEmpty());
  RYQ_ASSERT(! fileName.isNull() && !fileName.isEmpty());
  const QString path = dir + relPathName + fileName;
  recordRequestedIcon(fileName, relPathName);
  if (receiver != nullptr && member != nullptr)
    connect(this, SIGNAL(iconPathChanged()), receiver, member);
  return QPixmap(path);
}

QIcon RyQEnv::getIconSet(const QString &fileName, const QString &relPathName, bool withOnState,
                         QObject *receiver, const char *member)
{
  const QString base = iconPath() + relPathName;
  recordRequestedIcon(fileName, relPathName);
  QIcon icon(QPixmap(base + fileName));
  // Missing variants add nothing: Qt then derives those modes from the
  // normal image.
  icon.addPixmap(QPixmap(base + QStringLiteral("active/active_") + fileName), QIcon::Active,
                 QIcon::Off);
  icon.addPixmap(QPixmap(base + QStringLiteral("disabled/disabled_") + fileName), QIcon::Disabled,
                 QIcon::Off);
  if (withOnState)
    icon.addPixmap(QPixmap(base + QStringLiteral("on/on_") + fileName), QIcon::Normal, QIcon::On);
  if (receiver != nullptr && member != nullptr)
    connect(this, SIGNAL(iconPathChanged()), receiver, member);
  return icon;
}

void RyQEnv::recordRequestedIcon(const QString &fileName, const QString &relPathName)
{
  // Icons are loaded on the GUI thread only; the set needs no lock.
  if (!fileName.isEmpty())
    myImpl->myRequestedIcons.insert(relPathName + fileName);
}

QStringList RyQEnv::requestedIcons()
{
  QStringList names(myImpl->myRequestedIcons.begin(), myImpl->myRequestedIcons.end());
  names.sort();
  return names;
}

// ---- Log set-up ---------------------------------------------------------------

RyQLogUserPrefs *RyQEnv::getLogUserPrefs()
{
  RyQLogUserPrefs *prefs = myLogUserPrefs.load();
  if (prefs != nullptr)
    return prefs;
  lock();
  prefs = myLogUserPrefs.load();
  if (prefs == nullptr)
  {
    prefs = new RyQLogUserPrefs(true, this);
    myLogUserPrefs.store(prefs);
    connect(prefs, &RyQUserPrefs::prefsChanged, this, &RyQEnv::handleLogUserPrefsChanged);
    myLogUserPrefsInEffect = new RyQLogUserPrefs(false, this);
    // Quietly: the copy's own announcement concerns nobody.
    myLogUserPrefsInEffect->blockSignals(true);
    myLogUserPrefsInEffect->copyFrom(prefs);
    myLogUserPrefsInEffect->blockSignals(false);
    initLog(false);
  }
  unlock();
  return prefs;
}

QString RyQEnv::getLogFileName()
{
  lock();
  const QString fileName = myLogFileName;
  unlock();
  return fileName;
}

bool RyQEnv::isLogFileError()
{
  lock();
  const bool isError = myIsLogFileError;
  unlock();
  return isError;
}

void RyQEnv::handleLogUserPrefsChanged()
{
  lock();
  initLog(true);
  unlock();
}

void RyQEnv::handleLogTimeout()
{
  qDebug("RyQEnv running at %s",
         qUtf8Printable(QDateTime::currentDateTime().toString(Qt::TextDate)));
}

void RyQEnv::initLog(bool isChange)
{
  RyQLogUserPrefs *logUserPrefs = getLogUserPrefs();
  if (!RYQ_ASSERT(logUserPrefs != NULL))
    return;
  RyQLogUserPrefs *prefs = logUserPrefs;
  lock();
  myIsLogFileError = false;
  RyLog::LogType type = prefs->getType();
  QString fileName = prefs->getFileName();
  if (type == RyLog::File && RyQ::isStringEmpty(fileName))
  {
    qDebug("RyQEnv::initLog() file name not specified; overriding to StdOut");
    type = RyLog::StdOut;
  }

  bool isOk = true;
  bool isPreviousHandled = false;
  bool isPreviousSaved = false;
  QString backupName;
  bool isNewLog = true;
  if (isChange && myLogUserPrefsInEffect != nullptr &&
      prefs->getType() == myLogUserPrefsInEffect->getType() &&
      prefs->getFileName() == myLogUserPrefsInEffect->getFileName() &&
      prefs->isAppendDateTime() == myLogUserPrefsInEffect->isAppendDateTime())
    isNewLog = false;
  // Going on in the file in use needs the logger to be writing it still; a
  // file that was never opened (a failed set-up) is started afresh like any
  // new log, never opened as whatever stands under its name.
  if (!isNewLog && type == RyLog::File &&
      !(RyLog::ourType == RyLog::File && RyLog::ourFP != nullptr &&
        RyLog::ourFileName == RyQ::toStdPath(myLogFileName)))
    isNewLog = true;

  int createdFd = -1;
  if (type != RyLog::File)
  {
    myLogFileName.clear();
  }
  else if (isNewLog)
  {
    myLogFileName.clear();
    if (prefs->isSaveBackup())
    {
      if (pathExists(fileName))
      {
        isPreviousHandled = true;
        backupName = fileName + QStringLiteral(".bak");
        isPreviousSaved = renamePath(fileName, backupName);
        if (!isPreviousSaved && removePath(backupName))
          isPreviousSaved = renamePath(fileName, backupName);
        if (!isPreviousSaved)
          isOk = false;
      }
    }
    else if (prefs->isAppendDateTime())
    {
      fileName = stampedFileName(
          fileName, QDateTime::currentDateTime().toString(QString::fromLatin1(LOG_STAMP_FORMAT)));
      if (pathExists(fileName) && !removePath(fileName))
        isOk = false;
    }
    else if (pathExists(fileName) && !removePath(fileName))
    {
      isOk = false;
    }
    myLogFileName = fileName;

    if (isOk)
    {
      // The new file is made here, private to the user, and only where
      // nothing (not even a link) stands: the logger then opens exactly
      // this file.
      createdFd = ::open(QFile::encodeName(fileName).constData(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (createdFd < 0)
      {
        qWarning("RyQEnv::initLog() cannot create log file %s: %s", qUtf8Printable(fileName),
                 strerror(errno));
        isOk = false;
      }
      else if (RyLog::ourType == RyLog::File && RyLog::ourFP != nullptr &&
               RyLog::ourFileName == RyQ::toStdPath(fileName))
      {
        // The logger still writes to the file that was moved away under
        // this name: it must open the new one.
        RyLog::close();
      }
    }
  }
  else
  {
    // The same destination: the log goes on in the file it writes, a
    // date-stamped one included.
    fileName = myLogFileName;
  }

  if (isOk)
  {
    const std::string logName = RyQ::toStdPath(fileName);
    isOk = RyLog::init(type, prefs->getLevel(), logName.c_str(), prefs->isTimestamp(), false,
                       true);
    if (isOk && createdFd >= 0)
    {
      // Make sure the logger holds the file made above, not whatever took
      // its name in between.
      struct stat created;
      struct stat opened;
      if (RyLog::ourFP == nullptr || ::fstat(createdFd, &created) != 0 ||
          ::fstat(fileno(RyLog::ourFP), &opened) != 0 || created.st_dev != opened.st_dev ||
          created.st_ino != opened.st_ino)
      {
        qWarning("RyQEnv::initLog() log file %s was replaced while it was opened",
                 qUtf8Printable(fileName));
        RyLog::close();
        isOk = false;
      }
    }
  }
  if (createdFd >= 0)
    ::close(createdFd);

  if (!isOk)
  {
    myIsLogFileError = true;
    emit logFileError();
    if (myImpl->myIsPrevMsgHandlerSet)
      qInstallMessageHandler(myImpl->myPrevMsgHandler);
  }
  else if (prefs->isIncludeGui())
  {
    QtMessageHandler replaced = qInstallMessageHandler(&RyQ::qtMessageHandler);
    // Qt's own route counts as no handler: the log's handler then stays
    // when Qt's messages are switched off again.
    if (!myImpl->myIsPrevMsgHandlerSet && replaced != nullptr &&
        replaced != qtDefaultMessageHandler() && replaced != &RyQ::qtMessageHandler)
    {
      myImpl->myPrevMsgHandler = replaced;
      myImpl->myIsPrevMsgHandlerSet = true;
    }
  }
  else if (myImpl->myIsPrevMsgHandlerSet)
  {
    qInstallMessageHandler(myImpl->myPrevMsgHandler);
  }

  std::string appName;
  std::string appVersion;
  RyQ::toStdString(&appName, getAppName());
  RyQ::toStdString(&appVersion, getAppVersion());
  RyLog::log(RyLog::Terse, "%s version %s running...", appName.c_str(), appVersion.c_str());

  if (isPreviousHandled)
  {
    const std::string backup = RyQ::toStdPath(backupName);
    if (isPreviousSaved)
      RyLog::log(RyLog::Normal, "Saved previous log file to %s", backup.c_str());
    else
      RyLog::log(RyLog::Normal, "Could not rename previous log file to %s", backup.c_str());
  }

  if (!isChange)
  {
    if (prefs->getType() == RyLog::File && !RyQ::isStringEmpty(prefs->getFileName()) &&
        prefs->isAppendDateTime() && prefs->getDaysToSaveAppended() > 0)
      deleteOldLogFiles();
  }
  else if (isNewLog)
  {
    RyLog::log(RyLog::Normal, "New log created after Output Log Settings changed.");
  }

  if (myLogUserPrefsInEffect != nullptr)
  {
    myLogUserPrefsInEffect->blockSignals(true);
    myLogUserPrefsInEffect->copyFrom(prefs);
    myLogUserPrefsInEffect->blockSignals(false);
  }
  unlock();
}

void RyQEnv::deleteOldLogFiles()
{
  RyQLogUserPrefs *logUserPrefs = getLogUserPrefs();
  if (!RYQ_ASSERT(logUserPrefs != NULL))
    return;
  RyQLogUserPrefs *prefs = logUserPrefs;
  const QString fileName = prefs->getFileName();
  const QString pattern = stampedFileName(fileName, QString::fromLatin1(LOG_STAMP_PATTERN));
  const QString dirPath = RyQFileData::getDirPath(pattern);
  const QString patternName = RyQFileData::getFileName(pattern);
  const int stampAt = patternName.indexOf(QString::fromLatin1(LOG_STAMP_PATTERN));
  if (stampAt < 0)
    return;
  const QString prefix = patternName.left(stampAt);
  const QString suffix = patternName.mid(stampAt + static_cast<int>(strlen(LOG_STAMP_PATTERN)));

  const QDateTime cutOff =
      QDateTime::currentDateTime().addDays(-static_cast<qint64>(prefs->getDaysToSaveAppended()));
  const QDir dir(dirPath.isEmpty() ? QStringLiteral(".") : dirPath);
  const QStringList names =
      dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDir::Name | QDir::IgnoreCase);

  QStringList toDelete;
  for (const QString &name : names)
  {
    if (!isStampedLogName(name, prefix, suffix))
      continue;
    // Only regular files of their own: a link is neither followed nor
    // removed.
    struct stat info;
    const QString path = dirPath + name;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
      continue;
    const QDateTime modified = QDateTime::fromSecsSinceEpoch(info.st_mtime);
    if (modified < cutOff)
    {
      qDebug("RyQEnv::deleteOldLogFiles() will delete %s (last modified %s)", qUtf8Printable(name),
             qUtf8Printable(modified.toString(Qt::TextDate)));
      toDelete.append(name);
    }
  }
  for (const QString &name : toDelete)
  {
    const QString path = dirPath + name;
    if (!removePath(path))
      qDebug("RyQEnv::deleteOldLogFiles() error deleting %s", qUtf8Printable(path));
  }
}
