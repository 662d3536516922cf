#include "KwEToolkitInitializer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMetaObject>
#include <QRecursiveMutex>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <functional>
#include <string>

#include "KwEClientRobotToolkit.h"
#include "KwEClientSubRobotToolkit.h"
#include "KwEShowsToolkitInitStatus.h"
#include "KwEToolkitInitStatusMonitor.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQHasRobotId.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMessageMgr.h"
#include "RyQRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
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
/// How often the joins' lookups are looked at while any is under way.
constexpr int LOOKUP_POLL_MSECS = 20;

bool hasSignal(QObject *object, const char *signature)
{
  return object != nullptr && object->metaObject()->indexOfSignal(signature) >= 0;
}

/// Whether a robot the editor has or is bringing up (its server and its
/// name) is the one a record names: the same server (the same port, and
/// host names that are equal but for case), or the same display name.
bool isSameRobot(const RyQRobotServerInfo &server, const QString &name,
                 const RyQRobotServerInfo &wanted)
{
  const bool isSameServer =
    server.getPort() == wanted.getPort() &&
    QString::fromLatin1(server.getHostName())
        .compare(QString::fromLatin1(wanted.getHostName()), Qt::CaseInsensitive) == 0;
  return isSameServer || name == QString::fromLatin1(wanted.getDisplayName());
}

/// The same for a robot's toolkit.
bool isSameRobot(RyQClientRobotToolkit &toolkit, const RyQRobotServerInfo &wanted)
{
  return isSameRobot(
    RyQRobotServerInfo(toolkit.getServerHostName(), toolkit.getServerPort(), QString()),
    toolkit.getRobotName(), wanted);
}

/// Where the toolkit's connection reaches its server: where its login did,
/// else where its host name is known to resolve (invalid when neither is
/// known).  Looks nothing up.
RyQServerAddress serverAddressOf(RyQClientRobotToolkit &toolkit)
{
  const RyQServerAddress connected = toolkit.getServerAddress();
  if (connected.isValid())
    return connected;
  std::string host;
  RyQ::toStdString(&host, toolkit.getServerHostName());
  return RyQServerAddress::known(host.c_str(), toolkit.getServerPort());
}

/// How many attempts to connect the toolkit has failed; 0 for a toolkit
/// without a connection of its own.
int failedAttemptsOf(RyQRobotToolkit *toolkit)
{
  auto *client = qobject_cast<RyQClientRobotToolkit *>(toolkit);
  return client != nullptr ? client->getFailedConnectAttempts() : 0;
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
    myPendingToolkits(),
    myWaitDepth(0),
    myJoinTimer(new QTimer(this)),
    myNextJoinTimer(new QTimer(this)),
    myLookupTimer(new QTimer(this))
{
  setObjectName(QStringLiteral("toolkitInitializer"));
  myMonitor = new KwEToolkitInitStatusMonitor(this);
  myJoinTimer->setSingleShot(true);
  connect(myJoinTimer, &QTimer::timeout, this, &KwEToolkitInitializer::handleJoinTimeout);
  myNextJoinTimer->setSingleShot(true);
  connect(myNextJoinTimer, &QTimer::timeout, this, &KwEToolkitInitializer::startNextJoin);
  myLookupTimer->setInterval(LOOKUP_POLL_MSECS);
  connect(myLookupTimer, &QTimer::timeout, this, &KwEToolkitInitializer::startNextJoin);

  // Maps opened from now on read and write their task, route, schedule,
  // meta and vizev sections into the map data.
  RyQInfoSectionFactories::registerAll();

  RyQEnv *env = RyQEnv::getIt();
  connect(env, &RyQEnv::robotConnectionChanged, this,
          &KwEToolkitInitializer::handleRobotConnectionChanged);
  connect(env, &RyQEnv::robotToolkitShutdown, this,
          &KwEToolkitInitializer::handleRobotToolkitShutdown);
}

// Lookups still under way are dropped: nothing waits for them.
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

QStringList KwEToolkitInitializer::pendingRobotNames() const
{
  QSet<QString> names = myPostponedLookups;
  for (auto it = myPendingToolkits.constBegin(); it != myPendingToolkits.constEnd(); ++it)
    names.insert(it.key());
  QStringList sorted(names.begin(), names.end());
  sorted.sort();
  return sorted;
}

int KwEToolkitInitializer::lookingUpJoinCount() const
{
  int count = 0;
  for (const Join &join : myJoins)
    count += join.isLookedUp ? 0 : 1;
  return count;
}

QList<RyQRobotToolkit *> KwEToolkitInitializer::joiningToolkits() const
{
  QList<RyQRobotToolkit *> toolkits;
  for (const Join &join : myRunningJoins)
    if (!join.toolkit.isNull())
      toolkits.append(join.toolkit.data());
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
  QObject *display = myStatusDisplay.data();
  if (display == nullptr || toolkit == nullptr)
    return;
  // Only what connectToDisplay tied: the display may wait for the
  // toolkit's initialized() itself (the login served by a connection in
  // use), which must reach it.
  QObject::disconnect(toolkit, SIGNAL(statusMessageChanged(QString)), display,
                      SLOT(handleStatusMessageChanged(QString)));
  QObject::disconnect(toolkit, SIGNAL(errorMessageChanged(QString)), display,
                      SLOT(handleErrorMessageChanged(QString)));
}

int KwEToolkitInitializer::connectToServer(const RyQUserInfo &userInfo,
                                           const RyQRobotServerInfo &serverInfo,
                                           const RyQServerAddress &foundAddress)
{
  myIsCancelled = false;
  myConnectingToolkits.clear();
  myConnectionInUse = 0;
  return connectToRobot(userInfo, serverInfo, nullptr, foundAddress);
}

RyQRobotToolkit *KwEToolkitInitializer::findServerInUse(const RyQRobotServerInfo &serverInfo,
                                                        RyQServerAddress *address)
{
  myIsCancelled = false;
  myConnectingToolkits.clear();
  // The name's lookup counts in the connection's time-out, as the
  // connection's own would.
  const int limit = lookupLimitMsecs(-1);
  const RyNameLookup lookup(serverInfo.getHostName(), std::string(), limit);
  waitForLookup(lookup, limit);
  const RyQServerAddress found = RyQServerAddress::fromLookup(lookup, serverInfo.getPort());
  if (address != nullptr)
    *address = found;
  if (myIsCancelled)
    return nullptr;
  return findWorkingToolkit(serverInfo, found);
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
      // A robot of that name reached otherwise (the user's own login to
      // it, another central server's) is not this server's to end.
      if (subToolkit != nullptr && subToolkit != toolkit && subToolkit->isSubRobot() &&
          subToolkit->getParentRobotId() == toolkit->robotId())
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
  QPointer<RyQRobotToolkit> toolkit = qobject_cast<RyQRobotToolkit *>(sender());
  const Join *join = findRunningJoin(toolkit.data());
  const int joinId = join != nullptr ? join->id : 0;
  finishToolkitInitialization(toolkit.data());
  // Unless its join ended meanwhile (it was shut down while its messages
  // showed).
  if (joinId != 0)
    endJoin(joinId);
}

bool KwEToolkitInitializer::finishToolkitInitialization(RyQRobotToolkit *toolkit)
{
  if (!RYQ_ASSERT(toolkit != NULL))
    return false;
  QPointer<RyQRobotToolkit> guard(toolkit);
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
           RyLog::escaped(qUtf8Printable(robotName)).c_str());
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
    if (toolkit->isSubRobot())
    {
      // A central server reached through another one: its robots join
      // through the queue, not in a wait of their own.
      for (const RyQRobotServerInfo &info : subRobots)
        queueJoin(toolkit, info);
    }
    else
    {
      result = connectToRobots(getToolkitUserInfo(toolkit), &subRobots, toolkit);
    }
  }
  // The producers held back since their first data may flow now (unless
  // the toolkit went while its robots were waited for: the user quit).
  if (!guard.isNull())
    guard->setStartupComplete();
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
  // What the robot's limit has spent already: the lookup of its name.
  const qint64 spent = myWaitSpentMsecs;
  myWaitSpentMsecs = 0;
  bool isPostponed = false;
  // Joins go on meanwhile; none of them waits, so nothing nests here.
  ++myWaitDepth;
  myCurrentRobotId = toolkit->robotId();
  while (!myIsCancelled)
  {
    // A toolkit shut down meanwhile (the program quitting) never comes up.
    if (guard.isNull() || guard->isInitialized() || guard->isShutdownStarted() || isPostponed)
      break;
    RyUtil::sleep(WAIT_STEP_MSECS);
    QCoreApplication::processEvents();
    // A robot reached directly is waited for without limit; one behind a
    // central server must not hold up the others for ever, nor for its
    // next attempt once one has failed (it goes on trying meanwhile).
    if (!centralGuard.isNull() && myWaitTimeout >= 0 &&
        (timer.elapsed() + spent > myWaitTimeout || failedAttemptsOf(guard.data()) > 0))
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
  --myWaitDepth;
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
  // Every name is looked up from the start and waited for together, so
  // that names that do not answer hold up neither another robot nor the
  // login for more than one time limit however many there are; each
  // robot's limit counts what its name took.
  const int count = static_cast<int>(serverInfos.size());
  std::vector<RyNameLookup> lookups;
  lookups.reserve(static_cast<size_t>(count));
  const std::string group = lookupGroupOf(centralToolkit);
  const int limit = lookupLimitMsecs(myInitialWaitTimeout);
  for (const RyQRobotServerInfo &info : serverInfos)
    lookups.emplace_back(info.getHostName(), group, limit);
  // The robots not taken in yet, in the list's order.
  std::vector<int> waiting(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    waiting[static_cast<size_t>(i)] = i;
  QElapsedTimer clock;
  clock.start();
  // Since a robot of the list came up.
  QElapsedTimer sinceUp;
  bool isAnyInitialized = false;
  bool isStopped = false;
  while (!waiting.empty())
  {
    // A central server that went while an earlier robot was waited for
    // (the user quitting) takes the rest of its robots with it.
    if (myIsCancelled ||
        (centralToolkit != nullptr && (centralGuard.isNull() || centralGuard->isShutdownStarted())))
    {
      isStopped = true;
      break;
    }
    // The first robot, in the list's order, whose name has answered.
    auto answered = std::find_if(waiting.begin(), waiting.end(), [&lookups](int i) {
      return lookups[static_cast<size_t>(i)].state() != RyNameLookup::PENDING;
    });
    if (answered == waiting.end())
    {
      // The names left join later, as robots joining the central server
      // do: a moment after a robot of the list came up (names answering
      // meanwhile still come in), else once their time is up.
      qint64 left = 0;
      if (isAnyInitialized)
      {
        if (!sinceUp.isValid())
          sinceUp.start();
        left = myLookupGraceMsecs - sinceUp.elapsed();
      }
      else
      {
        left = myInitialWaitTimeout - clock.elapsed();
      }
      if (left <= 0)
      {
        for (int i : waiting)
          passOver(centralGuard.data(), serverInfos.at(i));
        waiting.clear();
        break;
      }
      // In steps: a central server that goes meanwhile is seen at once.
      waitForAnyLookup(lookups, waiting, std::min<qint64>(left, WAIT_STEP_MSECS));
      continue;
    }
    const int i = *answered;
    waiting.erase(answered);
    const RyQRobotServerInfo &info = serverInfos.at(i);
    const RyNameLookup &lookup = lookups[static_cast<size_t>(i)];
    const RyQServerAddress address = RyQServerAddress::fromLookup(lookup, info.getPort());
    if (RyQRobotToolkit *held = findWorkingToolkit(info, address))
    {
      // The central server itself, or a robot the editor works with
      // already: no second login, and the working one stays.
      qDebug("KwEToolkitInitializer::connectToRobots() %s is connected already as %s",
             RyLog::escaped(info.getDisplayName()).c_str(),
             RyLog::escaped(qUtf8Printable(held->getRobotName())).c_str());
      isAnyInitialized = isAnyInitialized || held->isInitialized();
      continue;
    }
    // The last robot is waited for without limit unless an earlier one
    // made it: one robot of a central server is always brought up.
    const bool isLast = waiting.empty();
    myWaitTimeout = (isLast && !isAnyInitialized) ? -1 : myInitialWaitTimeout;
    myWaitSpentMsecs = lookup.elapsedMs();
    const int robotId = connectToRobot(userInfo, info, centralGuard.data(), address);
    myWaitSpentMsecs = 0;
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

RyQRobotToolkit *KwEToolkitInitializer::makeToolkit(const RyQUserInfo &userInfo,
                                                    const RyQRobotServerInfo &serverInfo,
                                                    RyQRobotToolkit *centralToolkit,
                                                    const RyQServerAddress &foundAddress)
{
  RyQEnv *env = RyQEnv::getIt();
  const QString robotName = QString::fromLatin1(serverInfo.getDisplayName());
  const int oldRobotId = env->findRobotId(robotName);
  if (oldRobotId != 0)
  {
    if (RyQRobotToolkit *old = env->getToolkit(oldRobotId))
    {
      qDebug("KwEToolkitInitializer::connectToRobot() replacing %s",
             RyLog::escaped(qUtf8Printable(robotName)).c_str());
      old->shutdown();
    }
  }

  const int robotId = env->getNextRobotId();
  if (serverInfo.getHostName()[0] == '\0')
    return nullptr;
  RyQRobotToolkit *toolkit = createToolkit(robotId, userInfo, serverInfo, centralToolkit);
  if (toolkit == nullptr)
    return nullptr;
  if (centralToolkit == nullptr)
    myConnectingToolkits.append(QPointer<RyQRobotToolkit>(toolkit));
  if (auto *client = qobject_cast<RyQClientRobotToolkit *>(toolkit))
  {
    if (foundAddress.isValid())
      client->setFoundAddress(foundAddress);
    // A robot a central server names is looked up again (its retries) with
    // that server's names, never with the user's own.
    client->setLookupGroup(lookupGroupOf(centralToolkit));
  }

  RyQRobotToolkit::setIt(toolkit);
  if (hasSignal(toolkit, "downloadingMapData(int)"))
    connect(toolkit, SIGNAL(downloadingMapData(int)), this, SLOT(handleDownloadingMapData(int)));
  connectToDisplay(toolkit);
  return toolkit;
}

int KwEToolkitInitializer::connectToRobot(const RyQUserInfo &userInfo,
                                          const RyQRobotServerInfo &serverInfo,
                                          RyQRobotToolkit *centralToolkit,
                                          const RyQServerAddress &foundAddress)
{
  RyQRobotToolkit *toolkit = makeToolkit(userInfo, serverInfo, centralToolkit, foundAddress);
  if (toolkit == nullptr)
    return 0;
  const int robotId = toolkit->robotId();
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
      // The connection attempt has ended without a connection; perhaps
      // because another connection works with that server.
      if (auto *client = qobject_cast<RyQClientRobotToolkit *>(guard.data()))
        myConnectionInUse = client->getConnectionInUse();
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
  if (parentToolkit == nullptr || parentToolkit->isShutdownStarted())
  {
    // The central server's connection has gone: its robots go with it.
    qWarning("KwEToolkitInitializer::handleSubRobotAdded(%s) could not find parent toolkit",
             RyLog::escaped(qUtf8Printable(robotName)).c_str());
    return;
  }
  queueJoin(parentToolkit, RyQRobotServerInfo(RyQ::parseHostName(address),
                                              RyQ::parsePort(address), robotName));
}

RyQRobotToolkit *KwEToolkitInitializer::findWorkingToolkit(const RyQRobotServerInfo &serverInfo,
                                                          const RyQServerAddress &address)
{
  const RyQServerAddress wanted =
    address.isValid() ? address
                      : RyQServerAddress::known(serverInfo.getHostName(), serverInfo.getPort());
  return findWorking([&](RyQClientRobotToolkit &toolkit) {
    return isSameRobot(toolkit, serverInfo) ||
           (wanted.isValid() && serverAddressOf(toolkit) == wanted);
  });
}

RyQRobotToolkit *KwEToolkitInitializer::findToolkitAt(const RyQServerAddress &address,
                                                     const RyQRobotToolkit *except)
{
  if (!address.isValid())
    return nullptr;
  return findWorking([&](RyQClientRobotToolkit &toolkit) {
    return &toolkit != except && serverAddressOf(toolkit) == address;
  });
}

RyQRobotToolkit *
KwEToolkitInitializer::findWorking(const std::function<bool(RyQClientRobotToolkit &)> &isWanted)
{
  RyQEnv *env = RyQEnv::getIt();
  for (int robotId : env->getRobotIds())
  {
    auto *toolkit = qobject_cast<RyQClientRobotToolkit *>(env->getToolkit(robotId));
    if (toolkit == nullptr || toolkit->isShutdownStarted() ||
        (toolkit->isInitialized() && !toolkit->isConnected()))
      continue;
    if (toolkit->isSubRobot())
    {
      // A robot whose central server has gone is replaced, as before.
      RyQRobotToolkit *parent = env->getToolkit(toolkit->getParentRobotId());
      if (parent == nullptr || parent->isShutdownStarted())
        continue;
    }
    if (isWanted(*toolkit))
      return toolkit;
  }
  return nullptr;
}

std::string KwEToolkitInitializer::lookupGroupOf(RyQRobotToolkit *centralToolkit)
{
  // A central server names its robots: the names it gives share that
  // server's workers, so names that never answer hold no lookup of the
  // user's own or of another server's robots.  A central server reached
  // through another names its robots on that one's behalf: they share the
  // first one's workers, so no peer makes groups of its own.
  if (centralToolkit == nullptr)
    return std::string();
  RyQEnv *env = RyQEnv::getIt();
  RyQRobotToolkit *root = centralToolkit;
  for (int depth = 0; root->isSubRobot() && depth < 64; ++depth)
  {
    RyQRobotToolkit *parent = env->getToolkit(root->getParentRobotId());
    if (parent == nullptr || parent == root)
      break;
    root = parent;
  }
  // Known by where its login reached it: logged in to again, under this
  // name or another, it finds its names' workers as they were.
  auto *client = qobject_cast<RyQClientRobotToolkit *>(root);
  const RyQServerAddress address =
    client != nullptr ? client->getServerAddress() : RyQServerAddress();
  if (address.isValid())
    return "central " + address.toString().toStdString();
  return "central robot " + std::to_string(root->robotId());
}

int KwEToolkitInitializer::lookupLimitMsecs(qint64 capMsecs)
{
  // A lookup holds its place for as long as a connection's attempt waits
  // for its server, and no longer than whoever asked waits for it.
  RyQClientRobotUserPrefs *prefs = RyQClientRobotToolkit::processUserPrefs();
  const qint64 seconds = prefs != nullptr ? prefs->getConnectTimeout() : 0;
  qint64 limit = seconds > 0 ? 1000 * seconds : -1;
  if (capMsecs >= 0 && (limit < 0 || capMsecs < limit))
    limit = capMsecs;
  return static_cast<int>(std::min<qint64>(limit, INT_MAX));
}

qint64 KwEToolkitInitializer::waitForLookup(const RyNameLookup &lookup, qint64 limitMsecs)
{
  if (lookup.state() != RyNameLookup::PENDING)
    return 0;
  QElapsedTimer timer;
  timer.start();
  ++myWaitDepth;
  while (!myIsCancelled && lookup.state() == RyNameLookup::PENDING &&
         (limitMsecs < 0 || timer.elapsed() < limitMsecs))
  {
    const qint64 left = limitMsecs < 0 ? WAIT_STEP_MSECS : limitMsecs - timer.elapsed();
    lookup.wait(static_cast<int>(std::min<qint64>(WAIT_STEP_MSECS, std::max<qint64>(0, left))));
    QCoreApplication::processEvents();
  }
  --myWaitDepth;
  return timer.elapsed();
}

void KwEToolkitInitializer::waitForAnyLookup(const std::vector<RyNameLookup> &lookups,
                                             const std::vector<int> &waiting, qint64 limitMsecs)
{
  QElapsedTimer timer;
  timer.start();
  ++myWaitDepth;
  auto isAnswered = [&] {
    for (int i : waiting)
      if (lookups[static_cast<size_t>(i)].state() != RyNameLookup::PENDING)
        return true;
    return false;
  };
  while (!myIsCancelled && !waiting.empty() && !isAnswered() && timer.elapsed() < limitMsecs)
  {
    const qint64 left = limitMsecs - timer.elapsed();
    lookups[static_cast<size_t>(waiting.front())].wait(
      static_cast<int>(std::min<qint64>(LOOKUP_POLL_MSECS, std::max<qint64>(0, left))));
    QCoreApplication::processEvents();
  }
  --myWaitDepth;
}

void KwEToolkitInitializer::passOver(RyQRobotToolkit *centralToolkit,
                                     const RyQRobotServerInfo &serverInfo)
{
  const QString robotName = QString::fromLatin1(serverInfo.getDisplayName());
  qDebug("KwEToolkitInitializer::connectToRobots() %s: no address in time, joins later",
         RyLog::escaped(serverInfo.getDisplayName()).c_str());
  if (centralToolkit == nullptr || queueJoin(centralToolkit, serverInfo) == nullptr)
    return;
  myPostponedLookups.insert(robotName);
  showStatus(tr("Postponing initialization of robot %1.").arg(robotName));
}

KwEToolkitInitializer::Join *
KwEToolkitInitializer::queueJoin(RyQRobotToolkit *centralToolkit,
                                 const RyQRobotServerInfo &serverInfo)
{
  bool isQueued = false;
  for (const Join &join : myRunningJoins)
  {
    // One whose toolkit goes is not that robot's any more.
    if (!join.toolkit.isNull() && join.toolkit->isShutdownStarted())
      continue;
    isQueued = isQueued ||
               isSameRobot(join.server, QString::fromLatin1(join.server.getDisplayName()),
                           serverInfo);
  }
  for (auto it = myJoins.begin(); it != myJoins.end() && !isQueued; ++it)
  {
    if (!isSameRobot(it->server, QString::fromLatin1(it->server.getDisplayName()), serverInfo))
      continue;
    isQueued = true;
    // Listed by another central server too: its name is asked for that
    // server's group as well, so that it never waits behind the first
    // one's share when that is full.
    const std::string group = lookupGroupOf(centralToolkit);
    if (!it->isLookedUp && group != lookupGroupOf(it->central.data()) &&
        std::none_of(it->otherAskers.begin(), it->otherAskers.end(),
                     [&group](const std::pair<std::string, RyNameLookup> &other) {
                       return other.first == group;
                     }))
      it->otherAskers.emplace_back(
        group, RyNameLookup(it->server.getHostName(), group, lookupLimitMsecs(myInitialWaitTimeout)));
  }
  if (isQueued)
  {
    qDebug("KwEToolkitInitializer::queueJoin() %s is joining already",
           RyLog::escaped(serverInfo.getDisplayName()).c_str());
    return nullptr;
  }
  myJoins.emplace_back();
  Join &join = myJoins.back();
  join.central = centralToolkit;
  join.server = serverInfo;
  join.id = ++myLastJoinId;
  // Looked up at once, without a place: a name that is slow to answer
  // holds no other robot.
  join.lookup.start(serverInfo.getHostName(), lookupGroupOf(centralToolkit),
                    lookupLimitMsecs(myInitialWaitTimeout));
  join.clock.start();
  scheduleJoin(0);
  return &join;
}

void KwEToolkitInitializer::scheduleJoin(int msecs)
{
  if (myJoins.empty())
    return;
  if (!myNextJoinTimer->isActive() || myNextJoinTimer->remainingTime() < msecs)
    myNextJoinTimer->start(msecs);
}

void KwEToolkitInitializer::startNextJoin()
{
  if (QCoreApplication::closingDown())
  {
    myJoins.clear();
    myPostponedLookups.clear();
    myLookupTimer->stop();
    return;
  }
  bool isLookingUp = false;
  for (auto it = myJoins.begin(); it != myJoins.end();)
  {
    Join &join = *it;
    // A central server that has gone (the program quitting shuts every
    // connection down first) takes its waiting robots with it.
    RyQRobotToolkit *central = join.central.data();
    if (central == nullptr || central->isShutdownStarted())
    {
      myPostponedLookups.remove(QString::fromLatin1(join.server.getDisplayName()));
      it = myJoins.erase(it);
      continue;
    }
    if (!join.isLookedUp)
    {
      if (join.lookup.state() != RyNameLookup::PENDING)
      {
        join.address = RyQServerAddress::fromLookup(join.lookup, join.server.getPort());
        join.lookupMsecs = join.lookup.elapsedMs();
        join.lookup.cancel();
        join.otherAskers.clear();
        join.isLookedUp = true;
      }
      else
      {
        if (join.clock.elapsed() >= myInitialWaitTimeout)
          postponeLookup(join);
        isLookingUp = true;
      }
    }
    ++it;
  }
  // Looked-up joins take the places free, in the order they came.
  while (static_cast<int>(myRunningJoins.size()) < MAX_JOINS_AT_ONCE)
  {
    auto next = std::find_if(myJoins.begin(), myJoins.end(),
                             [](const Join &join) { return join.isLookedUp; });
    if (next == myJoins.end())
      break;
    Join join = std::move(*next);
    myJoins.erase(next);
    continueJoin(std::move(join));
  }
  if (!isLookingUp)
    myLookupTimer->stop();
  else if (!myLookupTimer->isActive())
    myLookupTimer->start();
}

void KwEToolkitInitializer::postponeLookup(Join &join)
{
  const QString robotName = QString::fromLatin1(join.server.getDisplayName());
  qDebug("KwEToolkitInitializer::handleSubRobotAdded(%s) no address in time, looking again",
         RyLog::escaped(join.server.getDisplayName()).c_str());
  // That attempt is over; the next one shares the name service's answer
  // to a lookup still under way, and its late answer of the first goes
  // nowhere.
  join.lookup.start(join.server.getHostName(), lookupGroupOf(join.central),
                    lookupLimitMsecs(myInitialWaitTimeout));
  for (auto &other : join.otherAskers)
    other.second.start(join.server.getHostName(), other.first,
                       lookupLimitMsecs(myInitialWaitTimeout));
  join.clock.start();
  if (myPostponedLookups.contains(robotName))
    return;
  myPostponedLookups.insert(robotName);
  showStatus(tr("Postponing initialization of robot %1.").arg(robotName));
}

KwEToolkitInitializer::Join *KwEToolkitInitializer::findRunningJoin(int joinId)
{
  for (Join &join : myRunningJoins)
    if (join.id == joinId)
      return &join;
  return nullptr;
}

KwEToolkitInitializer::Join *KwEToolkitInitializer::findRunningJoin(const RyQRobotToolkit *toolkit)
{
  if (toolkit == nullptr)
    return nullptr;
  for (Join &join : myRunningJoins)
    if (join.toolkit.data() == toolkit)
      return &join;
  return nullptr;
}

void KwEToolkitInitializer::continueJoin(Join join)
{
  myPostponedLookups.remove(QString::fromLatin1(join.server.getDisplayName()));
  RyQRobotToolkit *central = join.central.data();
  if (central == nullptr || central->isShutdownStarted() || QCoreApplication::closingDown())
    return;
  const std::string name = RyLog::escaped(join.server.getDisplayName());
  if (RyQRobotToolkit *held = findWorkingToolkit(join.server, join.address))
  {
    // The central server itself, or a robot in use under another of its
    // names: no second login.
    qDebug("KwEToolkitInitializer::handleSubRobotAdded(%s) is connected already as %s",
           name.c_str(), RyLog::escaped(qUtf8Printable(held->getRobotName())).c_str());
    return;
  }
  RyQRobotToolkit *toolkit =
    makeToolkit(getToolkitUserInfo(central), join.server, central, join.address);
  if (toolkit == nullptr)
  {
    qDebug("KwEToolkitInitializer::handleSubRobotAdded(%s) error connecting to robot",
           name.c_str());
    scheduleJoin(0);
    return;
  }
  // Tied before it starts: a toolkit may come up at once.  Its limit is
  // what its name's lookup left of it.
  join.toolkit = toolkit;
  join.clock.start();
  join.limitMsecs =
    static_cast<int>(std::max<qint64>(0, myInitialWaitTimeout - join.lookupMsecs));
  myRunningJoins.push_back(std::move(join));
  connect(toolkit, &RyQRobotToolkit::initialized, this,
          &KwEToolkitInitializer::handleToolkitInitialized, Qt::UniqueConnection);
  if (auto *client = qobject_cast<RyQClientRobotToolkit *>(toolkit))
    connect(client, &RyQClientRobotToolkit::connectAttemptFailed, this,
            &KwEToolkitInitializer::handleJoinAttemptFailed, Qt::UniqueConnection);
  armJoinTimer();
  toolkit->init();
}

void KwEToolkitInitializer::handleJoinAttemptFailed(int robotId)
{
  for (const Join &join : myRunningJoins)
  {
    RyQRobotToolkit *toolkit = join.toolkit.data();
    if (toolkit == nullptr || toolkit->robotId() != robotId)
      continue;
    // A robot that refuses or does not answer leaves its place to the
    // next at once; its connection goes on trying.
    if (!toolkit->isInitialized() && !toolkit->isConnected() && !toolkit->isShutdownStarted())
      postponeJoin(join.id);
    return;
  }
}

void KwEToolkitInitializer::handleJoinTimeout()
{
  std::vector<int> due;
  for (const Join &join : myRunningJoins)
    if (!join.toolkit.isNull() && join.clock.isValid() && join.clock.elapsed() >= join.limitMsecs)
      due.push_back(join.id);
  for (int joinId : due)
  {
    const Join *join = findRunningJoin(joinId);
    if (join == nullptr)
      continue;
    RyQRobotToolkit *toolkit = join->toolkit.data();
    if (toolkit == nullptr || toolkit->isShutdownStarted() || toolkit->isInitialized())
      endJoin(joinId);
    else
      postponeJoin(joinId);
  }
  armJoinTimer();
}

void KwEToolkitInitializer::postponeJoin(int joinId)
{
  const Join *join = findRunningJoin(joinId);
  if (join == nullptr || join->toolkit.isNull())
    return;
  // It stays tied: once it comes up it is finished like the others.
  QPointer<RyQRobotToolkit> toolkit = join->toolkit;
  const QString robotName = toolkit->getRobotName();
  myPendingToolkits.insert(robotName, toolkit);
  endJoin(joinId);
  if (!myStatusDisplay.isNull())
  {
    disconnectFromDisplay(toolkit.data());
    showStatus(tr("Postponing initialization of robot %1.").arg(robotName));
  }
}

void KwEToolkitInitializer::endJoin(int joinId)
{
  for (auto it = myRunningJoins.begin(); it != myRunningJoins.end(); ++it)
  {
    if (it->id == joinId)
    {
      myRunningJoins.erase(it);
      break;
    }
  }
  armJoinTimer();
  scheduleJoin(0);
}

void KwEToolkitInitializer::armJoinTimer()
{
  qint64 nearest = -1;
  for (const Join &join : myRunningJoins)
  {
    if (join.toolkit.isNull() || !join.clock.isValid())
      continue;
    const qint64 left = std::max<qint64>(0, join.limitMsecs - join.clock.elapsed());
    nearest = nearest < 0 ? left : std::min(nearest, left);
  }
  if (nearest < 0)
    myJoinTimer->stop();
  else
    myJoinTimer->start(static_cast<int>(std::min<qint64>(nearest, INT_MAX)));
}

void KwEToolkitInitializer::handleAboutToRemoveSubRobot(const QString &,
                                                        const QString &robotName)
{
  // The robot left the central server: its connection, made through that
  // server, goes with it (a robot the user logged in to directly stays).
  auto *list = dynamic_cast<RyQHasRobotId *>(sender());
  RyQEnv *env = RyQEnv::getIt();
  if (list != nullptr)
  {
    auto isLeaving = [&](const Join &join) {
      return (join.central.isNull() || join.central->robotId() == list->robotId()) &&
             QString::fromLatin1(join.server.getDisplayName()) == robotName;
    };
    // One still waiting for its place is not connected at all, nor one
    // whose server is being looked up (its lookup goes nowhere).
    for (auto it = myJoins.begin(); it != myJoins.end();)
    {
      if (isLeaving(*it))
      {
        myPostponedLookups.remove(robotName);
        it = myJoins.erase(it);
      }
      else
      {
        ++it;
      }
    }
  }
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
  // A joined robot that downloads its map gets the longer limit, counted
  // from its start as a wait's is.
  for (Join &join : myRunningJoins)
    if (!join.toolkit.isNull() && join.toolkit->robotId() == robotId)
      join.limitMsecs = myMapDownloadWaitTimeout;
  armJoinTimer();
}

void KwEToolkitInitializer::handleRobotToolkitShutdown(int robotId, const QString &)
{
  std::vector<int> ended;
  for (const Join &join : myRunningJoins)
    if (!join.toolkit.isNull() && join.toolkit->robotId() == robotId)
      ended.push_back(join.id);
  for (int joinId : ended)
    endJoin(joinId);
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
