#include "KwEToolkitInitializer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QRecursiveMutex>

#include "KwEClientRobotToolkit.h"
#include "KwEClientSubRobotToolkit.h"
#include "KwEShowsToolkitInitStatus.h"
#include "KwEToolkitInitStatusMonitor.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQHasRobotId.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMessageMgr.h"
#include "RyQRobotToolkit.h"
#include "RyQSubRobotListData.h"
#include "RyUtil.h"

namespace
{
QRecursiveMutex ourMutex;
KwEToolkitInitializer *ourIt = nullptr;

void deleteInitializer()
{
  delete ourIt;
  ourIt = nullptr;
}

/// Pause between two passes of the event loop while waiting.
constexpr int WAIT_STEP_MSECS = 50;
/// How long the note of a postponed robot stays readable.
constexpr int POSTPONE_NOTE_MSECS = 400;

bool hasSignal(QObject *object, const char *signature)
{
  return object != nullptr && object->metaObject()->indexOfSignal(signature) >= 0;
}
} // namespace

KwEToolkitInitializer *KwEToolkitInitializer::getIt()
{
  QMutexLocker locker(&ourMutex);
  if (ourIt == nullptr)
  {
    ourIt = new KwEToolkitInitializer();
    qAddPostRoutine(&deleteInitializer);
  }
  return ourIt;
}

KwEToolkitInitializer::KwEToolkitInitializer(QObject *parent)
  : QObject(parent),
    myStatusDisplay(),
    myMonitor(),
    myWaitTimeout(-1),
    myInitialWaitTimeout(INITIAL_WAIT_TIMEOUT_MSECS),
    myMapDownloadWaitTimeout(MAP_DOWNLOAD_WAIT_TIMEOUT_MSECS),
    myCurrentRobotId(0),
    myIsCancelled(false),
    myConnectingToolkits(),
    myPendingToolkits()
{
  setObjectName(QStringLiteral("toolkitInitializer"));
  myMonitor = new KwEToolkitInitStatusMonitor(this);

  // Maps opened from now on read and write their task, route, schedule,
  // meta and vizev sections into the map data.
  RyQInfoSectionFactories::registerAll();

  RyQEnv *env = RyQEnv::getIt();
  connect(env, &RyQEnv::robotConnectionChanged, this,
          &KwEToolkitInitializer::handleRobotConnectionChanged);
  connect(env, &RyQEnv::robotToolkitShutdown, this,
          &KwEToolkitInitializer::handleRobotToolkitShutdown);
}

KwEToolkitInitializer::~KwEToolkitInitializer() = default;

KwEShowsToolkitInitStatus *KwEToolkitInitializer::statusInterface() const
{
  // Looked up each time, so a display that has gone is never called.
  return dynamic_cast<KwEShowsToolkitInitStatus *>(myStatusDisplay.data());
}

KwEToolkitInitStatusMonitor *KwEToolkitInitializer::monitor() const { return myMonitor.data(); }

QList<RyQRobotToolkit *> KwEToolkitInitializer::connectingToolkits() const
{
  QList<RyQRobotToolkit *> toolkits;
  for (const QPointer<RyQRobotToolkit> &toolkit : myConnectingToolkits)
    toolkits.append(toolkit.data());
  return toolkits;
}

void KwEToolkitInitializer::setWaitTimeouts(int initialMsecs, int mapDownloadMsecs)
{
  myInitialWaitTimeout = initialMsecs;
  myMapDownloadWaitTimeout = mapDownloadMsecs;
}

void KwEToolkitInitializer::setStatusDisplay(QObject *display)
{
  if (display != nullptr)
    myStatusDisplay = display;
  else
    myStatusDisplay = myMonitor.data();
}

void KwEToolkitInitializer::showStatus(const QString &text)
{
  if (KwEShowsToolkitInitStatus *status = statusInterface())
    status->handleStatusMessageChanged(text);
}

void KwEToolkitInitializer::connectToDisplay(RyQRobotToolkit *toolkit)
{
  QObject *display = myStatusDisplay.data();
  if (display == nullptr)
    return;
  // The display is known only by its slots' names.
  connect(toolkit, SIGNAL(statusMessageChanged(QString)), display,
          SLOT(handleStatusMessageChanged(QString)));
  connect(toolkit, SIGNAL(errorMessageChanged(QString)), display,
          SLOT(handleErrorMessageChanged(QString)));
}

void KwEToolkitInitializer::disconnectFromDisplay(RyQRobotToolkit *toolkit)
{
  if (!myStatusDisplay.isNull() && toolkit != nullptr)
    QObject::disconnect(toolkit, nullptr, myStatusDisplay.data(), nullptr);
}

int KwEToolkitInitializer::connectToServer(const RyQUserInfo &userInfo,
                                           const RyQRobotServerInfo &serverInfo)
{
  myIsCancelled = false;
  myConnectingToolkits.clear();
  return connectToRobot(userInfo, serverInfo, nullptr);
}

void KwEToolkitInitializer::cancelToolkit(RyQRobotToolkit *toolkit)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  QPointer<RyQRobotToolkit> guard(toolkit);
  QList<RyQRobotServerInfo> subRobots;
  if (getSubRobotServerInfos(toolkit, &subRobots))
  {
    RyQEnv *env = RyQEnv::getIt();
    for (const RyQRobotServerInfo &info : subRobots)
    {
      const int robotId = env->findRobotId(QString::fromLatin1(info.getDisplayName()));
      RyQRobotToolkit *subToolkit = robotId != 0 ? env->getToolkit(robotId) : nullptr;
      if (subToolkit != nullptr && subToolkit != toolkit)
        cancelToolkit(subToolkit);
    }
  }
  if (!guard.isNull())
    guard->shutdown();
}

void KwEToolkitInitializer::cancelAll()
{
  if (myIsCancelled)
    return;
  myIsCancelled = true;
  const QList<QPointer<RyQRobotToolkit>> toolkits = myConnectingToolkits;
  myConnectingToolkits.clear();
  for (const QPointer<RyQRobotToolkit> &tempToolkit : toolkits)
  {
    if (!RYQ_ASSERT(tempToolkit != NULL))
      continue;
    cancelToolkit(tempToolkit.data());
  }
}

void KwEToolkitInitializer::handleToolkitInitialized()
{
  finishToolkitInitialization(qobject_cast<RyQRobotToolkit *>(sender()));
}

bool KwEToolkitInitializer::finishToolkitInitialization(RyQRobotToolkit *toolkit)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return false;
  disconnect(toolkit, &RyQRobotToolkit::initialized, this,
             &KwEToolkitInitializer::handleToolkitInitialized);
  if (hasSignal(toolkit, "downloadingMapData(int)"))
    disconnect(toolkit, SIGNAL(downloadingMapData(int)), this,
               SLOT(handleDownloadingMapData(int)));

  const QString robotName = toolkit->getRobotName();
  auto pending = myPendingToolkits.find(robotName);
  if (pending != myPendingToolkits.end())
  {
    qDebug("KwEToolkitInitializer::handleToolkitInitialized() %s is no longer pending",
           qUtf8Printable(robotName));
    RYQ_ASSERT(pending.value() != NULL);
    myPendingToolkits.erase(pending);
  }

  if (!myStatusDisplay.isNull())
  {
    disconnectFromDisplay(toolkit);
    showStatus(tr("%1 initialization complete.").arg(robotName));
  }

  // The user logged in to work with this robot: its pop-ups (a question
  // the robot asks) and its message of the day are shown as they come,
  // not only announced; those that came while it started up show now.
  if (RyQMessageMgr *messages = toolkit->getMessageMgr())
  {
    connect(messages, &RyQMessageMgr::messagePending, this,
            &KwEToolkitInitializer::handleMessagePending, Qt::UniqueConnection);
    messages->setShowMessages(true);
    messages->showAllMessages();
  }

  bool result = true;
  QList<RyQRobotServerInfo> subRobots;
  if (getSubRobotServerInfos(toolkit, &subRobots))
  {
    // Robots that join the central server later are connected as they
    // come; those that leave it go.
    if (RyQSubRobotListData *list = toolkit->getSubRobotListData())
    {
      connect(list, &RyQSubRobotListData::subRobotAdded, this,
              &KwEToolkitInitializer::handleSubRobotAdded, Qt::UniqueConnection);
      connect(list, &RyQSubRobotListData::aboutToRemoveSubRobot, this,
              &KwEToolkitInitializer::handleAboutToRemoveSubRobot, Qt::UniqueConnection);
    }
    result = connectToRobots(getToolkitUserInfo(toolkit), &subRobots, toolkit);
  }
  // The producers held back since their first data may flow now.
  toolkit->setStartupComplete();
  return result;
}

bool KwEToolkitInitializer::isWaitForInitialization() { return true; }

bool KwEToolkitInitializer::waitForToolkit(RyQRobotToolkit *toolkit,
                                           RyQRobotToolkit *centralToolkit)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return false;
  QPointer<RyQRobotToolkit> guard(toolkit);
  QPointer<RyQRobotToolkit> centralGuard(centralToolkit);
  QElapsedTimer timer;
  timer.start();
  bool isPostponed = false;
  myCurrentRobotId = toolkit->robotId();
  while (!myIsCancelled)
  {
    if (guard.isNull() || guard->isInitialized() || isPostponed)
      break;
    RyUtil::sleep(WAIT_STEP_MSECS);
    QCoreApplication::processEvents();
    // A robot reached directly is waited for without limit; one behind a
    // central server must not hold up the others for ever.
    if (!centralGuard.isNull() && myWaitTimeout >= 0 && timer.elapsed() > myWaitTimeout)
      isPostponed = true;
  }
  myCurrentRobotId = 0;

  if (isPostponed && !guard.isNull() && !myIsCancelled)
  {
    const QString robotName = guard->getRobotName();
    myPendingToolkits.insert(robotName, guard);
    if (!myStatusDisplay.isNull())
    {
      disconnectFromDisplay(guard.data());
      if (statusInterface() != nullptr)
      {
        showStatus(tr("Postponing initialization of robot %1.").arg(robotName));
        QElapsedTimer note;
        note.start();
        while (note.elapsed() < POSTPONE_NOTE_MSECS)
        {
          QCoreApplication::processEvents();
          RyUtil::sleep(WAIT_STEP_MSECS);
        }
      }
    }
  }
  return !myIsCancelled;
}

bool KwEToolkitInitializer::isCancelled() { return myIsCancelled; }

bool KwEToolkitInitializer::connectToRobots(const RyQUserInfo &userInfo,
                                            const QList<RyQRobotServerInfo> *serverInfoList,
                                            RyQRobotToolkit *centralToolkit)
{
  if (!RYQ_ASSERT(serverInfoList != NULL))
    return true;
  // Copied: connecting runs the event loop, in which the list may change.
  const QList<RyQRobotServerInfo> serverInfos = *serverInfoList;
  QPointer<RyQRobotToolkit> centralGuard(centralToolkit);
  RyQEnv *env = RyQEnv::getIt();
  bool isAnyInitialized = false;
  bool isStopped = false;
  for (int i = 0; i < serverInfos.size(); ++i)
  {
    // The last robot is waited for without limit unless an earlier one
    // made it: one robot of a central server is always brought up.
    const bool isLast = i == serverInfos.size() - 1;
    myWaitTimeout = (isLast && !isAnyInitialized) ? -1 : myInitialWaitTimeout;
    const int robotId = connectToRobot(userInfo, serverInfos.at(i), centralGuard.data());
    if (robotId == 0)
    {
      isStopped = true;
      break;
    }
    if (!isAnyInitialized)
    {
      RyQRobotToolkit *toolkit = env->getToolkit(robotId);
      isAnyInitialized = toolkit != nullptr && toolkit->isInitialized();
    }
  }
  if (!isStopped && !serverInfos.isEmpty())
    return true;
  if (centralToolkit != nullptr)
    return serverInfos.isEmpty();
  cancelAll();
  if (KwEShowsToolkitInitStatus *status = statusInterface())
    status->reset();
  return false;
}

int KwEToolkitInitializer::connectToRobot(const RyQUserInfo &userInfo,
                                          const RyQRobotServerInfo &serverInfo,
                                          RyQRobotToolkit *centralToolkit)
{
  RyQEnv *env = RyQEnv::getIt();
  const QString robotName = QString::fromLatin1(serverInfo.getDisplayName());
  const int oldRobotId = env->findRobotId(robotName);
  if (oldRobotId != 0)
  {
    if (RyQRobotToolkit *old = env->getToolkit(oldRobotId))
    {
      qDebug("KwEToolkitInitializer::connectToRobot() replacing %s", qUtf8Printable(robotName));
      old->shutdown();
    }
  }

  const int robotId = env->getNextRobotId();
  if (serverInfo.getHostName()[0] == '\0')
    return 0;
  RyQRobotToolkit *toolkit = createToolkit(robotId, userInfo, serverInfo, centralToolkit);
  if (toolkit == nullptr)
    return 0;
  if (centralToolkit == nullptr)
    myConnectingToolkits.append(QPointer<RyQRobotToolkit>(toolkit));

  RyQRobotToolkit::setIt(toolkit);
  if (hasSignal(toolkit, "downloadingMapData(int)"))
    connect(toolkit, SIGNAL(downloadingMapData(int)), this, SLOT(handleDownloadingMapData(int)));
  connectToDisplay(toolkit);
  toolkit->init();

  QPointer<RyQRobotToolkit> guard(toolkit);
  const bool isWait = isWaitForInitialization();
  if (isWait)
  {
    if (!waitForToolkit(toolkit, centralToolkit))
    {
      cancelAll();
      return 0;
    }
  }
  else
  {
    connect(toolkit, &RyQRobotToolkit::initialized, this,
            &KwEToolkitInitializer::handleToolkitInitialized);
  }
  if (guard.isNull())
    return 0;

  if (centralToolkit == nullptr && isWait && !guard->isConnected())
  {
    if (guard->isInitialized())
    {
      // The connection attempt has ended without a connection.
      if (KwEShowsToolkitInitStatus *status = statusInterface())
        status->handleErrorMessageChanged(guard->getErrorMessage());
      myConnectingToolkits.removeAll(guard);
      guard->shutdown();
    }
    return 0;
  }

  if (guard->isInitialized() && !finishToolkitInitialization(guard.data()))
    return 0;
  if (isWait && !guard.isNull())
    disconnectFromDisplay(guard.data());
  return robotId;
}

void KwEToolkitInitializer::handleRobotConnectionChanged(int, bool) {}

void KwEToolkitInitializer::handleSubRobotAdded(const QString &address, const QString &robotName)
{
  // The sender is a central server's list of robots, which knows the
  // central server's robot id.
  auto *list = dynamic_cast<RyQHasRobotId *>(sender());
  RyQRobotToolkit *parentToolkit =
    list != nullptr ? RyQEnv::getIt()->getToolkit(list->robotId()) : nullptr;
  RyQUserInfo userInfo;
  if (parentToolkit == nullptr)
    qWarning("KwEToolkitInitializer::handleSubRobotAdded(%s) could not find parent toolkit",
             qUtf8Printable(robotName));
  else
    userInfo = getToolkitUserInfo(parentToolkit);
  const RyQRobotServerInfo serverInfo(RyQ::parseHostName(address), RyQ::parsePort(address),
                                      robotName);
  // A robot that joins later must not hold the user up without end: it
  // gets the limit of a central server's robot, as the first ones did.
  const int savedTimeout = myWaitTimeout;
  myWaitTimeout = myInitialWaitTimeout;
  const int robotId = connectToRobot(userInfo, serverInfo, parentToolkit);
  myWaitTimeout = savedTimeout;
  if (robotId == 0)
    qDebug("KwEToolkitInitializer::handleSubRobotAdded(%s) error connecting to robot",
           qUtf8Printable(robotName));
}

void KwEToolkitInitializer::handleAboutToRemoveSubRobot(const QString &,
                                                        const QString &robotName)
{
  // The robot left the central server: its connection, made through that
  // server, goes with it (a robot the user logged in to directly stays).
  auto *list = dynamic_cast<RyQHasRobotId *>(sender());
  RyQEnv *env = RyQEnv::getIt();
  const int robotId = env->findRobotId(robotName);
  RyQRobotToolkit *subToolkit = robotId != 0 ? env->getToolkit(robotId) : nullptr;
  if (list == nullptr || subToolkit == nullptr || !subToolkit->isSubRobot() ||
      subToolkit->isShutdownStarted() || subToolkit->getParentRobotId() != list->robotId())
    return;
  myPendingToolkits.remove(robotName);
  subToolkit->shutdown();
}

void KwEToolkitInitializer::handleMessagePending(int, qint64 messageId)
{
  // Announced instead of shown when the application has no main widget
  // yet: shown now all the same.
  if (auto *messages = qobject_cast<RyQMessageMgr *>(sender()))
    messages->showPendingMessage(messageId);
}

void KwEToolkitInitializer::handleDownloadingMapData(int robotId)
{
  if (robotId == myCurrentRobotId && myWaitTimeout >= 0)
    myWaitTimeout = myMapDownloadWaitTimeout;
}

void KwEToolkitInitializer::handleRobotToolkitShutdown(int robotId, const QString &)
{
  for (int i = 0; i < myConnectingToolkits.size(); ++i)
  {
    RyQRobotToolkit *toolkit = myConnectingToolkits.at(i).data();
    if (toolkit != nullptr && toolkit->robotId() == robotId)
    {
      myConnectingToolkits.removeAt(i);
      return;
    }
  }
}

RyQRobotToolkit *KwEToolkitInitializer::createToolkit(int robotId, const RyQUserInfo &userInfo,
                                                      const RyQRobotServerInfo &serverInfo,
                                                      RyQRobotToolkit *centralToolkit)
{
  if (centralToolkit != nullptr)
    return KwEClientSubRobotToolkit::getIt(robotId, userInfo, serverInfo, centralToolkit);
  return KwEClientRobotToolkit::getIt(robotId, userInfo, serverInfo);
}

bool KwEToolkitInitializer::getSubRobotServerInfos(RyQRobotToolkit *toolkit,
                                                   QList<RyQRobotServerInfo> *serverInfos)
{
  if (toolkit == nullptr || serverInfos == nullptr)
    return false;
  RyQSubRobotListData *robots = toolkit->getSubRobotListData();
  if (robots == nullptr)
    return false;
  serverInfos->clear();
  robots->lock("KwEToolkitInitializer::getSubRobotServerInfos()");
  const int count = robots->getRobotServerCount();
  for (int i = 0; i < count; ++i)
    serverInfos->append(robots->getRobotServerInfo(i));
  robots->unlock("KwEToolkitInitializer::getSubRobotServerInfos()");
  return true;
}

RyQUserInfo KwEToolkitInitializer::getToolkitUserInfo(RyQRobotToolkit *toolkit)
{
  auto *clientToolkit = qobject_cast<RyQClientRobotToolkit *>(toolkit);
  return clientToolkit != nullptr ? clientToolkit->userInfo() : RyQUserInfo();
}
