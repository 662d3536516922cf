#include "RyQSubRobotListData.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>
#include <cstring>

#include "RyLog.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"

RyQSubRobotListData::RyQSubRobotListData(int robotId, RyQDataProducer *producer)
  : RyQDataSubject(nullptr, nullptr, producer, false),
    myRobotId(robotId),
    myHasMapNames(false),
    myIsHoldingEvents(false),
    myMaxRobots(MAX_ROBOTS),
    myRefusedCount(0),
    myRefusedLog(10000)
{
  setObjectName(QStringLiteral("Sub Robot List"));
}

RyQSubRobotListData::~RyQSubRobotListData()
{
  lock("RyQSubRobotListData::~RyQSubRobotListData()");
  mySubRobotList.clear();
  myMapNames.clear();
  myQueuedAdditions.clear();
  myQueuedRemovals.clear();
  myQueuedMapNames.clear();
  QList<QEvent *> held;
  held.swap(myHeldEvents);
  unlock("RyQSubRobotListData::~RyQSubRobotListData()");
  qDeleteAll(held);
}

int RyQSubRobotListData::robotId() { return myRobotId; }

bool RyQSubRobotListData::isInitialized() { return RyQDataSubject::isInitialized(); }

bool RyQSubRobotListData::connectInitialized(QObject *receiver, const char *initializedSlot,
                                             const char *destroyedSlot)
{
  return RyQDataSubject::connectInitialized(receiver, initializedSlot, destroyedSlot);
}

int RyQSubRobotListData::getRobotServerCount() { return static_cast<int>(mySubRobotList.size()); }

RyQRobotServerInfo RyQSubRobotListData::getRobotServerInfo(int index)
{
  lock("RyQSubRobotListData::getRobotServerInfo()");
  const bool isInRange = index >= 0 && index < static_cast<int>(mySubRobotList.size());
  if (!RyQ::checkAssert(isInRange, "(index >= 0) && (index < mySubRobotList.size())", __FILE__,
                        __LINE__))
  {
    unlock("RyQSubRobotListData::getRobotServerInfo()");
    return RyQRobotServerInfo();
  }
  const RyQRobotServerInfo info = mySubRobotList[index];
  unlock("RyQSubRobotListData::getRobotServerInfo()");
  return info;
}

bool RyQSubRobotListData::hasMapNames()
{
  return lockedValue(myHasMapNames, "RyQSubRobotListData::hasMapNames()");
}

void RyQSubRobotListData::setHasMapNames(bool hasMapNames)
{
  lock("RyQSubRobotListData::setHasMapNames()");
  myHasMapNames = hasMapNames;
  unlock("RyQSubRobotListData::setHasMapNames()");
}

QString RyQSubRobotListData::mapName(const QString &robotName)
{
  if (robotName.isNull())
    return QString(QLatin1String(""));
  std::string key;
  RyQ::toStdString(&key, robotName);
  lock("RyQSubRobotListData::mapName()");
  auto it = myMapNames.find(key);
  QString result;
  if (it != myMapNames.end())
    result = RyQ::fromStdPath(it->second);
  else
    qDebug("RyQSubRobotListData::mapName(%s) not found", RyLog::escaped(key).c_str());
  unlock("RyQSubRobotListData::mapName()");
  return result;
}

QList<int> RyQSubRobotListData::getSubRobotIds(bool isUnknownReported)
{
  QList<int> ids;
  lock("RyQSubRobotListData::getSubRobotIds()");
  for (int i = 0; i < getRobotServerCount(); ++i)
  {
    const int subRobotId =
        RyQEnv::getIt()->findRobotId(RyQ::toQString(getRobotServerInfo(i).getDisplayName()));
    // A listed robot without a toolkit is no fault: its join may wait its
    // turn or have failed, or its entry names a server the editor reaches
    // under another name (the central server itself, say).
    if (subRobotId != RyQ::NULL_ROBOT_ID)
      ids.append(subRobotId);
    else if (isUnknownReported)
      qDebug("%sRyQSubRobotListData::getSubRobotIds() robot %s has no toolkit here",
             RyQ::logPrefix(myRobotId),
             RyLog::escaped(getRobotServerInfo(i).getDisplayName()).c_str());
  }
  unlock("RyQSubRobotListData::getSubRobotIds()");
  return ids;
}

int RyQSubRobotListData::findIndex(const RyQRobotServerInfo &robotServerInfo)
{
  return findIndex(RyQ::toQString(robotServerInfo.getDisplayName()));
}

int RyQSubRobotListData::findIndex(const QString &displayName)
{
  std::string name;
  RyQ::toStdString(&name, displayName);
  lock("RyQSubRobotListData::findIndex()");
  int result = -1;
  for (size_t i = 0; i < mySubRobotList.size(); ++i)
  {
    if (name == mySubRobotList[i].getDisplayName())
    {
      result = static_cast<int>(i);
      break;
    }
  }
  unlock("RyQSubRobotListData::findIndex()");
  return result;
}

int RyQSubRobotListData::findIndex(const QString &hostName, int port)
{
  std::string host;
  RyQ::toStdString(&host, hostName);
  lock("RyQSubRobotListData::findIndex()");
  int result = -1;
  for (size_t i = 0; i < mySubRobotList.size(); ++i)
  {
    if (mySubRobotList[i].getPort() == port && host == mySubRobotList[i].getHostName())
    {
      result = static_cast<int>(i);
      break;
    }
  }
  unlock("RyQSubRobotListData::findIndex()");
  return result;
}

void RyQSubRobotListData::append(const RyQRobotServerInfo &info)
{
  if (isInitialized())
  {
    queueAddition(info);
    return;
  }
  lock("RyQSubRobotListData::append()");
  const int index = findIndex(info);
  if (index < 0 && static_cast<int>(mySubRobotList.size()) >= myMaxRobots)
  {
    refuse("robot", std::string(info.getDisplayName()) + " (" + info.getHostAndPort() + ")");
  }
  else if (index < 0)
  {
    mySubRobotList.push_back(info);
  }
  else
  {
    // A list may name one robot any number of times: told once per
    // interval.
    std::string leftOut;
    const bool isTold = RyLogLimiter::allowLine(&myRefusedLog, "overwrite", &leftOut);
    const char *prefix = RyQ::logPrefix(myRobotId);
    if (isTold)
    {
      qWarning("%sRyQSubRobotListData::append() overwriting robot %s (%s)%s", prefix,
               RyLog::escaped(info.getDisplayName()).c_str(),
               RyLog::escaped(info.getHostAndPort()).c_str(), leftOut.c_str());
      qWarning("%sRyQSubRobotListData::append() previous was %s (%s)", prefix,
               RyLog::escaped(mySubRobotList[index].getDisplayName()).c_str(),
               RyLog::escaped(mySubRobotList[index].getHostAndPort()).c_str());
    }
    mySubRobotList[index] = info;
    if (isTold)
      qWarning("%sRyQSubRobotListData::append() new is %s (%s)", prefix,
               RyLog::escaped(info.getDisplayName()).c_str(),
               RyLog::escaped(info.getHostAndPort()).c_str());
  }
  unlock("RyQSubRobotListData::append()");
}

namespace {

/// The entry as the list makes it when the change's event is handled (its
/// texts have been through QString), so that queued changes and listed
/// entries match by the same display name.
RyQRobotServerInfo listedEntry(const QString &hostAndPort, const QString &name)
{
  RyQRobotServerInfo entry(hostAndPort);
  entry.setRobotName(name);
  return entry;
}

/// The same for a record from the producer, with the texts its event
/// carries.
RyQRobotServerInfo listedEntry(const RyQRobotServerInfo &info, QString *hostAndPort,
                               QString *name)
{
  *hostAndPort = RyQ::toQString(info.getHostAndPort());
  *name = RyQ::toQString(info.getDisplayName());
  return listedEntry(*hostAndPort, *name);
}

} // namespace

bool RyQSubRobotListData::isListedAfterQueue(const std::string &displayName)
{
  auto queued = myQueuedAdditions.find(displayName);
  if (queued != myQueuedAdditions.end() && queued->second.isLive)
    return true;
  if (myQueuedRemovals.count(displayName) != 0)
    return false;
  for (const RyQRobotServerInfo &entry : mySubRobotList)
    if (displayName == entry.getDisplayName())
      return true;
  return false;
}

void RyQSubRobotListData::queueAddition(const RyQRobotServerInfo &info)
{
  QString hostAndPort;
  QString name;
  const RyQRobotServerInfo entry = listedEntry(info, &hostAndPort, &name);
  const std::string key = entry.getDisplayName();
  lock("RyQSubRobotListData::queueAddition()");
  if (isListedAfterQueue(key))
  {
    // Told without the lock: the line asks the environment for a name.
    unlock("RyQSubRobotListData::queueAddition()");
    tellDuplicate(entry);
    return;
  }
  const int listed = static_cast<int>(mySubRobotList.size()) -
                     static_cast<int>(myQueuedRemovals.size()) + myLiveAdditionCount;
  auto queued = myQueuedAdditions.find(key);
  if (listed >= myMaxRobots)
  {
    refuse("robot", key + " (" + entry.getHostAndPort() + ")");
  }
  else if (queued != myQueuedAdditions.end())
  {
    // The dropped addition of this name is still on its way: it carries
    // this one, in its place in the queue, and no event is added.
    RyQEmitSignalEvent *event =
        RyQEmitSignalEvent::fromEvent(const_cast<QEvent *>(queued->second.event));
    if (RYQ_ASSERT(event != NULL && event->getSignalParam() != NULL))
    {
      *event->getSignalParam() = QVariant(hostAndPort);
      queued->second.isLive = true;
      ++myLiveAdditionCount;
    }
  }
  else if (static_cast<int>(myQueuedAdditions.size()) >= QUEUED_ADDITIONS_PER_ROBOT * myMaxRobots)
  {
    // Robots added and removed faster than they are handled.
    ++myRefusedCount;
    std::string leftOut;
    if (RyLogLimiter::allowLine(&myRefusedLog, "queued", &leftOut))
      qWarning("%sRyQSubRobotListData: %d additions from the central server wait to be "
               "handled, the most that may; robot %s (%s) is left out%s",
               RyQ::logPrefix(myRobotId), static_cast<int>(myQueuedAdditions.size()),
               RyLog::escaped(key).c_str(), RyLog::escaped(entry.getHostAndPort()).c_str(),
               leftOut.c_str());
  }
  else
  {
    QEvent *event = new RyQEmitSignalEvent(ROBOT_ADDED_SIGNAL_ID, new QVariant(hostAndPort),
                                           new QVariant(name));
    myQueuedAdditions[key] = QueuedAddition{event, true};
    ++myLiveAdditionCount;
    postListEvent(event);
  }
  unlock("RyQSubRobotListData::queueAddition()");
}

void RyQSubRobotListData::remove(const RyQRobotServerInfo &info)
{
  // Whether the robot is listed is known only once the queued changes are
  // handled; they are counted here instead.
  QString hostAndPort;
  QString name;
  const RyQRobotServerInfo entry = listedEntry(info, &hostAndPort, &name);
  const std::string key = entry.getDisplayName();
  lock("RyQSubRobotListData::remove()");
  auto queued = myQueuedAdditions.find(key);
  if (queued != myQueuedAdditions.end() && queued->second.isLive)
  {
    // Added and removed before either was handled: neither is carried out,
    // so the robot is never connected.
    queued->second.isLive = false;
    --myLiveAdditionCount;
  }
  else if (!isListedAfterQueue(key))
  {
    // A server may announce the leaving of a robot it never listed (one
    // refused for the bound, or any name at all, again and again): not
    // announced.
    tellUnlisted(entry);
  }
  else
  {
    ++myQueuedRemovals[key];
    postListEvent(new RyQEmitSignalEvent(ROBOT_REMOVED_SIGNAL_ID, new QVariant(hostAndPort),
                                         new QVariant(name)));
  }
  unlock("RyQSubRobotListData::remove()");
}

bool RyQSubRobotListData::takeQueued(const QEvent *event, unsigned int signalId,
                                     const std::string &displayName)
{
  if (signalId == ROBOT_REMOVED_SIGNAL_ID)
  {
    auto removal = myQueuedRemovals.find(displayName);
    if (removal != myQueuedRemovals.end() && --removal->second <= 0)
      myQueuedRemovals.erase(removal);
    return true;
  }
  auto queued = myQueuedAdditions.find(displayName);
  // An event the list did not queue itself (posted to it directly) is
  // carried out as it comes.
  if (queued == myQueuedAdditions.end() || queued->second.event != event)
    return true;
  const bool isLive = queued->second.isLive;
  if (isLive)
    --myLiveAdditionCount;
  myQueuedAdditions.erase(queued);
  return isLive;
}

void RyQSubRobotListData::setMapName(const QString &robotName, const QString &mapName)
{
  if (!RYQ_ASSERT(!robotName.isNull()))
    return;
  lock("RyQSubRobotListData::setMapName()");
  const QString oldName = this->mapName(robotName);
  if (oldName == mapName && oldName.isNull() == mapName.isNull())
  {
    unlock("RyQSubRobotListData::setMapName()");
    return;
  }
  std::string key;
  std::string value;
  RyQ::toStdString(&key, robotName);
  if (myMapNames.count(key) == 0 && static_cast<int>(myMapNames.size()) >= myMaxRobots)
  {
    refuse("the map name of robot", key);
    unlock("RyQSubRobotListData::setMapName()");
    return;
  }
  setHasMapNames(true);
  // A map name is the path of the robot's map file.
  value = RyQ::toStdPath(mapName);
  myMapNames[key] = value;
  if (!isInitialized())
  {
    unlock("RyQSubRobotListData::setMapName()");
    return;
  }
  QueuedMapNames &queued = myQueuedMapNames[key];
  if (queued.count >= QUEUED_MAP_NAMES_PER_ROBOT)
  {
    // A server changing a robot's map faster than the changes are handled:
    // the last change queued for the robot announces this map instead.
    RyQEmitSignalEvent *event = RyQEmitSignalEvent::fromEvent(const_cast<QEvent *>(queued.last));
    if (RYQ_ASSERT(event != NULL && event->getSignalParam2() != NULL))
      *event->getSignalParam2() = QVariant(mapName);
  }
  else
  {
    QEvent *event = new RyQEmitSignalEvent(MAP_NAME_CHANGED_SIGNAL_ID, new QVariant(robotName),
                                           new QVariant(mapName));
    ++queued.count;
    queued.last = event;
    postListEvent(event);
  }
  unlock("RyQSubRobotListData::setMapName()");
  postDataChanged();
}

void RyQSubRobotListData::holdEvents()
{
  lock("RyQSubRobotListData::holdEvents()");
  myIsHoldingEvents = true;
  unlock("RyQSubRobotListData::holdEvents()");
}

void RyQSubRobotListData::releaseEvents()
{
  lock("RyQSubRobotListData::releaseEvents()");
  myIsHoldingEvents = false;
  QList<QEvent *> held;
  held.swap(myHeldEvents);
  unlock("RyQSubRobotListData::releaseEvents()");
  for (QEvent *event : held)
    QCoreApplication::postEvent(this, event);
}

void RyQSubRobotListData::doRemoveRobot(const QString &hostAndPort, const QString &robotName)
{
  if (!RYQ_ASSERT(!robotName.isNull()))
    return;
  std::string hostPort;
  std::string name;
  RyQ::toStdString(&hostPort, hostAndPort);
  RyQ::toStdString(&name, robotName);
  qDebug("RyQSubRobotListData::doRemoveRobot() removing %s (%s)", RyLog::escaped(name).c_str(),
         RyLog::escaped(hostPort).c_str());
  lock("RyQSubRobotListData::doRemoveRobot()");
  std::string host;
  RyQ::toStdString(&host, RyQ::parseHostName(hostAndPort));
  const int port = RyQ::parsePort(hostAndPort);
  bool isFound = false;
  for (auto it = mySubRobotList.begin(); it != mySubRobotList.end(); ++it)
  {
    if (it->getPort() == port && host == it->getHostName())
    {
      mySubRobotList.erase(it);
      isFound = true;
      break;
    }
  }
  if (!isFound)
    qDebug("RyQSubRobotListData::doRemoveRobot(%s, %s) main entry not found",
           RyLog::escaped(hostPort).c_str(), RyLog::escaped(name).c_str());
  if (myHasMapNames && myMapNames.erase(name) == 0)
    qDebug("RyQSubRobotListData::doRemoveRobot(%s, %s) map name entry not found",
           RyLog::escaped(hostPort).c_str(), RyLog::escaped(name).c_str());
  unlock("RyQSubRobotListData::doRemoveRobot()");
}

int RyQSubRobotListData::maxRobots()
{
  return lockedValue(myMaxRobots, "RyQSubRobotListData::maxRobots()");
}

void RyQSubRobotListData::setMaxRobots(int count)
{
  lock("RyQSubRobotListData::setMaxRobots()");
  myMaxRobots = count > 0 ? count : 0;
  unlock("RyQSubRobotListData::setMaxRobots()");
}

int RyQSubRobotListData::refusedCount()
{
  return lockedValue(myRefusedCount, "RyQSubRobotListData::refusedCount()");
}

void RyQSubRobotListData::refuse(const char *what, const std::string &name)
{
  ++myRefusedCount;
  std::string leftOut;
  if (!RyLogLimiter::allowLine(&myRefusedLog, what, &leftOut))
    return;
  qWarning("%sRyQSubRobotListData: the central server's list holds %d robots, the most it "
           "may; %s %s is left out%s",
           RyQ::logPrefix(myRobotId), myMaxRobots, what, RyLog::escaped(name).c_str(),
           leftOut.c_str());
}

void RyQSubRobotListData::tellDuplicate(const RyQRobotServerInfo &info)
{
  // A server can repeat an addition without end: one line per interval.
  std::string leftOut;
  if (!RyLogLimiter::allowLine(&myRefusedLog, "duplicate", &leftOut))
    return;
  const QString envName = RyQEnv::getIt()->getRobotName(myRobotId);
  qWarning("%s: RyQSubRobotListData::append() cannot add duplicate robot %s (%s)%s",
           qUtf8Printable(envName), RyLog::escaped(info.getDisplayName()).c_str(),
           RyLog::escaped(info.getHostAndPort()).c_str(), leftOut.c_str());
}

void RyQSubRobotListData::tellUnlisted(const RyQRobotServerInfo &info)
{
  std::string leftOut;
  if (!RyLogLimiter::allowLine(&myRefusedLog, "removal", &leftOut))
    return;
  qWarning("%sRyQSubRobotListData: robot %s (%s) left the central server; it was not listed "
           "here%s",
           RyQ::logPrefix(myRobotId), RyLog::escaped(info.getDisplayName()).c_str(),
           RyLog::escaped(info.getHostAndPort()).c_str(), leftOut.c_str());
}

void RyQSubRobotListData::log()
{
  lock("RyQSubRobotListData::log()");
  qDebug("RyQSubRobotListData::log()");
  for (size_t i = 0; i < mySubRobotList.size(); ++i)
    qDebug("   [%i] : %s (%s)", static_cast<int>(i),
           RyLog::escaped(mySubRobotList[i].getDisplayName()).c_str(),
           RyLog::escaped(mySubRobotList[i].getHostAndPort()).c_str());
  unlock("RyQSubRobotListData::log()");
}

void RyQSubRobotListData::postListEvent(QEvent *event)
{
  if (event == nullptr)
    return;
  lock("RyQSubRobotListData::postListEvent()");
  const bool isHolding = myIsHoldingEvents;
  if (isHolding)
    myHeldEvents.append(event);
  unlock("RyQSubRobotListData::postListEvent()");
  if (!isHolding)
    QCoreApplication::postEvent(this, event);
}

void RyQSubRobotListData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  const unsigned int signalId = signalEvent != nullptr ? signalEvent->getSignalId() : 0;
  if (signalId != ROBOT_ADDED_SIGNAL_ID && signalId != ROBOT_REMOVED_SIGNAL_ID &&
      signalId != MAP_NAME_CHANGED_SIGNAL_ID)
  {
    RyQDataSubject::customEvent(event);
    return;
  }
  if (!RYQ_ASSERT((signalEvent->getSignalParam() != NULL) &&
                  (signalEvent->getSignalParam2() != NULL)))
    return;
  // A queued addition's address may change until it is taken out.
  lock("RyQSubRobotListData::customEvent()");
  const QString first = signalEvent->getSignalParam()->toString();
  const QString second = signalEvent->getSignalParam2()->toString();
  if (signalId == MAP_NAME_CHANGED_SIGNAL_ID)
  {
    std::string robotKey;
    RyQ::toStdString(&robotKey, first);
    auto queued = myQueuedMapNames.find(robotKey);
    if (queued != myQueuedMapNames.end())
    {
      if (queued->second.last == event)
        queued->second.last = nullptr;
      if (--queued->second.count <= 0)
        myQueuedMapNames.erase(queued);
    }
    unlock("RyQSubRobotListData::customEvent()");
    emit mapNameChanged(first, second);
    return;
  }
  const RyQRobotServerInfo info = listedEntry(first, second);
  if (!takeQueued(event, signalId, info.getDisplayName()))
  {
    unlock("RyQSubRobotListData::customEvent()");
    return;
  }
  // A listener may end the list (its toolkit going) from inside a signal.
  const QPointer<RyQSubRobotListData> self(this);
  if (signalId == ROBOT_ADDED_SIGNAL_ID)
  {
    if (findIndex(info) < 0 && static_cast<int>(mySubRobotList.size()) >= myMaxRobots)
    {
      refuse("robot", std::string(info.getDisplayName()) + " (" + info.getHostAndPort() + ")");
      unlock("RyQSubRobotListData::customEvent()");
    }
    else if (findIndex(info) < 0)
    {
      mySubRobotList.push_back(info);
      unlock("RyQSubRobotListData::customEvent()");
      emit subRobotAdded(first, second);
      if (!self.isNull())
        postDataChanged();
    }
    else
    {
      tellDuplicate(info);
      unlock("RyQSubRobotListData::customEvent()");
    }
    return;
  }
  // A removal posted to the list directly (not through remove) may find
  // its robot not listed: told, and announced all the same.
  if (findIndex(info) < 0)
    tellUnlisted(info);
  // Erased under the same lock that took it out of the queued changes:
  // the producer's next word for the robot (its thread does not wait for
  // the listeners, which may take a while to let the robot go) then finds
  // it gone, neither still listed nor still queued to go.
  doRemoveRobot(first, second);
  unlock("RyQSubRobotListData::customEvent()");
  emit aboutToRemoveSubRobot(first, second);
  if (!self.isNull())
    postDataChanged();
}
