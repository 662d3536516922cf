/*
 * Keeps a robot's schedule in step with the server. Network handlers turn item, update and state
 * packets into events, and customEvent() applies these in the object's own thread; only the
 * scheduler time is stored directly. The schedule is asked for once the map data is ready, because
 * item names are matched against the map, and its packets are collected until an empty one ends
 * the round. myIsGetScheduleActive marks a round in progress, during which a further update is
 * held back. The object becomes initialized when schedule, time and state have all been received
 * or waived.
 */
#include "RyQClientScheduleData.h"

#include <QCoreApplication>

#include <cstdio>

#include "RyArgumentBuilder.h"
#include "RyClientBase.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQItemPacketEvent.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapData.h"
#include "RyQRobotToolkit.h"
#include "RyQRouteData.h"
#include "RyQRouteListData.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedRouteData.h"
#include "RyQSchedTaskData.h"
#include "RyQSchedulePausedEvent.h"
#include "RyQScheduleUpdatedEvent.h"
#include "RyQTaskListData.h"

namespace {

// Kinds of the item packet events.
enum ItemKind
{
  // The kind travels with the event and decides in customEvent() whether unpackItemPacket() treats
  // the packet as part of a full listing or as a change to a single item.
  STATUS_CHANGE_ITEM = 0,
  GET_SCHEDULE_ITEM = 1
};

// The last valid item status.
const int STATUS_LIMIT = 9;

// A negative count stands for no time and gives a null QDateTime. Zero is a real time, the start
// of 1970 in UTC.
QDateTime toDateTime(int seconds)
{
  if (seconds < 0)
    return QDateTime();
  return QDateTime::fromSecsSinceEpoch(seconds);
}

// Bytes of the packet not read yet. It tells whether an optional trailing field is there and puts
// a ceiling on counts claimed by the packet.
int remaining(RyNetPacket *packet)
{
  return packet->getDataLength() - packet->getDataReadLength();
}

// An empty result can be a real empty text or a failed read, so callers check packet->isValid()
// afterwards.
QString readText(RyNetPacket *packet)
{
  char buffer[512] = "";
  packet->bufToStr(buffer, sizeof(buffer));
  return RyQ::toQString(buffer);
}

} // namespace

// Registers a handler for each kind of data the server offers and then looks for the map. The
// schedule itself is not requested here but in handleMapDataInit(), when names can be resolved.
RyQClientScheduleData::RyQClientScheduleData(int robotId, RyClientBase *client)
  : RyQScheduleData(QStringLiteral("ActiveSchedule"), QString(""), false, nullptr),
    myRobotId(robotId),
    myIsPaused(false),
    mySchedulerState2(true),
    mySchedulerState3(false),
    myClientBase(client),
    myGetScheduleCB(nullptr),
    myScheduleUpdatedCB(nullptr),
    mySchedStatusChangeCB(nullptr),
    mySchedulerStateChangeCB(nullptr),
    mySchedulerTimeCB(nullptr),
    myIsGetScheduleActive(false),
    myIsWaitingForMapData(false),
    myIsUpdatePending(false),
    myIsPartReceived{}
{
  if (RYQ_ASSERT(client != NULL))
  {
    struct Data
    {
      const char *name;
      Handler **handler;
      void (RyQClientScheduleData::*method)(RyNetPacket *);
    };
    // Each row ties a data name to the member that keeps its handler and to the method run for its
    // packets. A member still null after the loop means the server does not offer that data, and
    // later code tests the members for this.
    const Data data[] = {
        {"getSchedule", &myGetScheduleCB, &RyQClientScheduleData::handleGetSchedule},
        {"scheduleUpdated", &myScheduleUpdatedCB, &RyQClientScheduleData::handleScheduleUpdated},
        {"schedStatusChange", &mySchedStatusChangeCB,
         &RyQClientScheduleData::handleSchedStatusChange},
        {"schedulerStateChange", &mySchedulerStateChangeCB,
         &RyQClientScheduleData::handleSchedulerStateChange},
        {"schedulerTime", &mySchedulerTimeCB, &RyQClientScheduleData::handleSchedulerTime}};
    for (const Data &d : data)
    {
      if (!client->hasData(d.name))
        continue;
      *d.handler = new Handler(this, d.method, nullptr);
      client->addHandler(d.name, *d.handler);
    }
    if (mySchedulerStateChangeCB != nullptr)
    {
      client->requestOnce("schedulerStateChange");
      client->request("schedulerStateChange", -1);
    }
    if (mySchedulerTimeCB != nullptr)
      client->request("schedulerTime", -1);
    // What the server never sends cannot be waited for.
    myIsPartReceived[1] = mySchedulerTimeCB == nullptr;
    // Without schedulerTime on the server, for example, the parts start as false, true, false, and
    // the object is initialized once the schedule and the state have come. Part 0, the schedule,
    // is never waived.
    myIsPartReceived[2] = mySchedulerStateChangeCB == nullptr;
  }
  connect(RyQEnv::getIt(), &RyQEnv::aboutToDeleteMapData, this,
          &RyQClientScheduleData::handleAboutToDeleteMapData);
  if (robotId != 0)
  {
    if (RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId))
    {
      // The slot is named so that a map arriving later goes through the same method that is called
      // directly below when a map is already there.
      RyQMapData *mapData =
          toolkit->getMapData(this, SLOT(handleMapDataLoaded(QString,bool)));
      if (mapData != nullptr)
        handleMapDataLoaded(mapData->mapId().toQString(), false);
      else if (!toolkit->hasMapData() && myClientBase != nullptr)
        // No map will come to match the names against: the items get
        // placeholders, and the schedule is not waited for in vain.
        handleMapDataInit();
    }
  }
}

// Only frees the handlers; it does not unregister them. destroy() has to run first, while the
// client can still call them.
RyQClientScheduleData::~RyQClientScheduleData()
{
  for (Handler *handler : {myGetScheduleCB, myScheduleUpdatedCB, mySchedStatusChangeCB,
                           mySchedulerStateChangeCB, mySchedulerTimeCB})
    delete handler;
  // The caches own their entries. Tasks that getTask() found in the map are not among them and
  // stay the map's.
  for (auto &entry : myRouteCache)
    delete entry.second;
  for (auto &entry : myTaskCache)
    delete entry.second;
}

// Only the listing and the status changes are required. The other three kinds of data are
// optional, and the constructor copes without them.
bool RyQClientScheduleData::isSupported(RyClientBase *clientBase)
{
  if (!RYQ_ASSERT(clientBase != NULL))
    return false;
  return clientBase->hasData("getSchedule") && clientBase->hasData("schedStatusChange");
}

int RyQClientScheduleData::robotId() { return myRobotId; }

void RyQClientScheduleData::destroy()
{
  lock("RyQClientScheduleData::destroy()");
  RyClientBase *client = myClientBase;
  // Cleared under the lock, so that methods running later find no client and send no requests. The
  // handlers are removed after unlocking, since handler methods take this same lock.
  myClientBase = nullptr;
  unlock("RyQClientScheduleData::destroy()");
  if (client != nullptr)
  {
    const std::pair<const char *, Handler *> registered[] = {
        {"getSchedule", myGetScheduleCB},
        {"scheduleUpdated", myScheduleUpdatedCB},
        {"schedStatusChange", mySchedStatusChangeCB},
        {"schedulerStateChange", mySchedulerStateChangeCB},
        {"schedulerTime", mySchedulerTimeCB}};
    for (const auto &r : registered)
      if (r.second != nullptr)
        client->remHandler(r.first, r.second);
  }
  RyQScheduleData::destroy();
}

QString RyQClientScheduleData::displayName()
{
  lock("RyQClientScheduleData::displayName()");
  const QString result = RyQ::toQString(myDisplayName);
  unlock("RyQClientScheduleData::displayName()");
  return result;
}

RyQTaskData *RyQClientScheduleData::clone()
{
  auto *copy = new RyQClientScheduleData(myRobotId, myClientBase);
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

QDateTime RyQClientScheduleData::schedulerTime()
{
  return lockedValue(mySchedulerTime, "RyQClientScheduleData::schedulerTime()");
}

bool RyQClientScheduleData::isPaused()
{
  return lockedValue(myIsPaused, "RyQClientScheduleData::isPaused()");
}

bool RyQClientScheduleData::schedulerState2()
{
  return lockedValue(mySchedulerState2, "RyQClientScheduleData::schedulerState2()");
}

bool RyQClientScheduleData::schedulerState3()
{
  return lockedValue(mySchedulerState3, "RyQClientScheduleData::schedulerState3()");
}

// Both arguments are ignored; the current map is fetched from the toolkit instead.
void RyQClientScheduleData::handleMapDataLoaded(const QString &, bool)
{
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  lock("RyQClientScheduleData::handleMapDataLoaded()");
  RyQMapData *map = toolkit->getMapData();
  setMapData(map);
  if (RYQ_ASSERT(map != NULL))
  {
    // A true result means the map is ready and the slot will not be needed, so the next step runs
    // at once. Otherwise the flag keeps applyScheduleUpdate() from asking for a schedule whose
    // names could not be matched yet.
    if (map->connectInitialized(this, SLOT(handleMapDataInit()), nullptr))
      handleMapDataInit();
    else
      myIsWaitingForMapData = true;
  }
  unlock("RyQClientScheduleData::handleMapDataLoaded()");
}

// Begins a round: empties the schedule, resets the flags of the last round and sends the requests.
// If a round is already active, only the waiting flag is cleared, because a second listing would
// mix with the first. The requests go out after unlocking, through the pointer read under the
// lock.
void RyQClientScheduleData::handleMapDataInit()
{
  lock("RyQClientScheduleData::handleMapDataInit()");
  RyClientBase *client = myClientBase;
  if (!RYQ_ASSERT(myClientBase != NULL))
  {
    unlock("RyQClientScheduleData::handleMapDataInit()");
    return;
  }
  const bool isGetActive = myIsGetScheduleActive;
  if (!isGetActive && myGetScheduleCB != nullptr)
  {
    // The reset comes before the request, or the first packets of the new listing could meet the
    // old refusal flag and be skipped.
    clearSchedule();
    myIsGetScheduleActive = true;
    myIsScheduleRefused = false;
    myIsScheduleOverrun = false;
    myIsStatusDropLogged = false;
  }
  myIsWaitingForMapData = false;
  unlock("RyQClientScheduleData::handleMapDataInit()");
  if (isGetActive)
    return;
  if (myGetScheduleCB != nullptr)
    client->requestOnce("getSchedule");
  if (myScheduleUpdatedCB != nullptr)
    client->request("scheduleUpdated", -1);
  if (mySchedStatusChangeCB != nullptr)
    client->request("schedStatusChange", -1);
}

void RyQClientScheduleData::handleAboutToDeleteMapData(const QString &mapName)
{
  lock("RyQClientScheduleData::handleAboutToDeleteMapData()");
  RyQMapData *map = mapData();
  // Only the loss of the map in use matters. The items were matched against its names, so they go
  // with it; the deletion of another map changes nothing.
  if (map != nullptr && map->mapId().toQString() == mapName)
  {
    clearSchedule();
    setMapData(nullptr);
  }
  unlock("RyQClientScheduleData::handleAboutToDeleteMapData()");
}

void RyQClientScheduleData::handleGetSchedule(RyNetPacket *packet)
{
  if (RYQ_ASSERT(packet != NULL))
    queueItemPacket(GET_SCHEDULE_ITEM, packet);
}

void RyQClientScheduleData::handleSchedStatusChange(RyNetPacket *packet)
{
  if (RYQ_ASSERT(packet != NULL))
    queueItemPacket(STATUS_CHANGE_ITEM, packet);
}

// Hands a packet over to the object's thread. Qt delivers posted events of equal priority in
// order, so items are unpacked as they arrived, with the end marker after them. At most
// MAX_PENDING_ITEM_PACKETS wait at a time, which bounds the memory used when packets come faster
// than they are read.
void RyQClientScheduleData::queueItemPacket(int kind, RyNetPacket *packet)
{
  if (myPendingItemPackets.load() >= MAX_PENDING_ITEM_PACKETS)
  {
    // The schedule being received cannot be whole any more; a status
    // change is superseded by the next one.
    if (kind == GET_SCHEDULE_ITEM)
      myIsScheduleOverrun = true;
    return;
  }
  // Counted before posting, because the event may be handled straight away in another thread and
  // customEvent() would then count down first.
  ++myPendingItemPackets;
  QCoreApplication::postEvent(this, new RyQItemPacketEvent(kind, packet));
}

// Zero and negative limits are ignored and the old one stays. A lower limit does not remove items
// already held; it is checked only when another is about to be added.
void RyQClientScheduleData::setMaxItems(int maxItems)
{
  lock("RyQClientScheduleData::setMaxItems()");
  if (maxItems > 0)
    myMaxItems = maxItems;
  unlock("RyQClientScheduleData::setMaxItems()");
}

// Expects the caller to hold the lock. The flag makes the first reason the only one logged in a
// round and lets unpackItemPacket() skip the remaining packets up to the end marker. It is lowered
// when the next listing is asked for.
void RyQClientScheduleData::refuseSchedule(const char *why)
{
  if (myIsScheduleRefused)
    return;
  RyLog::log(RyLog::Normal, "%sRyQClientScheduleData: refused the schedule: %s",
             RyQ::logPrefix(myRobotId), why);
  myIsScheduleRefused = true;
  // None of a refused schedule is kept.
  clearSchedule();
}

void RyQClientScheduleData::handleScheduleUpdated(RyNetPacket *packet)
{
  // A missing packet counts as an update with an empty name, so the schedule is still fetched
  // again.
  const QString name = packet != nullptr ? readText(packet) : QString("");
  lock("RyQClientScheduleData::handleScheduleUpdated()");
  if (myIsGetScheduleActive)
  {
    // Applied when the schedule being received has ended; only the
    // latest update counts.
    myIsUpdatePending = true;
    RyQ::toStdString(&myPendingScheduleName, name);
  }
  else
  {
    // Raised here and not when the event is handled, so that an update arriving in between is held
    // back. If A, B and C come in quick succession, A is posted, B is stored and C replaces B;
    // when A's listing has ended, C is applied.
    myIsGetScheduleActive = true;
    QCoreApplication::postEvent(this, new RyQScheduleUpdatedEvent(name));
  }
  unlock("RyQClientScheduleData::handleScheduleUpdated()");
}

void RyQClientScheduleData::handleSchedulerStateChange(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  const bool isPaused = packet->readUInt8() != 0;
  const bool state2 = packet->readUInt8() != 0;
  // The third byte is optional and counts as false when absent: a packet with the bytes 1 and 0
  // means paused, with the other two states false.
  const bool state3 = remaining(packet) > 0 && packet->readUInt8() != 0;
  QCoreApplication::postEvent(this, new RyQSchedulePausedEvent(isPaused, state2, state3));
}

void RyQClientScheduleData::handleSchedulerTime(RyNetPacket *packet)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  const int seconds = packet->readInt32();
  lock("RyQClientScheduleData::handleSchedulerTime()");
  mySchedulerTime = QDateTime::fromSecsSinceEpoch(seconds);
  unlock("RyQClientScheduleData::handleSchedulerTime()");
  setPartReceived(1);
}

// Empties the schedule and what was built for it. Callers may already hold the lock, so it must be
// able to nest.
void RyQClientScheduleData::clearSchedule()
{
  lock("RyQClientScheduleData::clearSchedule()");
  RyQTaskListData *items = taskList(0);
  if (items != nullptr)
  {
    // The items go first, since route items and group members were built from pointers to the
    // cached routes deleted below. The id map holds plain pointers to the same items and has to be
    // emptied with the list.
    items->clear(true, true);
    myItemsById.clear();
    for (auto &entry : myRouteCache)
      delete entry.second;
    myRouteCache.clear();
    for (auto &entry : myTaskCache)
      delete entry.second;
    myTaskCache.clear();
  }
  else
  {
    qWarning("RyQClientScheduleData::clearSchedule() error clearing schedule for update");
  }
  unlock("RyQClientScheduleData::clearSchedule()");
}

// Returns null for an unknown id. Zero counts as no id and is never looked up, so a status change
// carrying it is handled like one for a new item.
RyQHasSchedTime *RyQClientScheduleData::findItem(int id)
{
  if (id == 0)
    return nullptr;
  lock("RyQClientScheduleData::findItem()");
  auto it = myItemsById.find(id);
  RyQHasSchedTime *item = it != myItemsById.end() ? it->second : nullptr;
  unlock("RyQClientScheduleData::findItem()");
  return item;
}

// Returns a route owned by the cache, which callers must not delete and which lasts until
// clearSchedule(). Items naming the same route share one object. A name the map does not know gets
// a placeholder, so null is returned only for an empty name.
RyQRouteData *RyQClientScheduleData::getRoute(const QString &name)
{
  if (RyQ::isStringEmpty(name))
    return nullptr;
  std::string key;
  RyQ::toStdString(&key, name);
  lock("RyQClientScheduleData::getRoute()");
  auto cached = myRouteCache.find(key);
  if (cached != myRouteCache.end())
  {
    unlock("RyQClientScheduleData::getRoute()");
    return cached->second;
  }
  RyQRouteData *route = nullptr;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
  RyQMapData *map = toolkit != nullptr ? toolkit->getMapData() : nullptr;
  if (map != nullptr)
  {
    // The map stays locked from the search to the clone, because the found route belongs to the
    // map. The clone remains usable after the map changes.
    map->lock("RyQClientScheduleData::getRoute()");
    auto *routes = qobject_cast<RyQRouteListData *>(map->taskList(RyQMapData::ROUTE_LIST));
    RyQRouteData *found = routes != nullptr ? routes->findRoute(name) : nullptr;
    if (found != nullptr)
      route = qobject_cast<RyQRouteData *>(found->clone());
    map->unlock("RyQClientScheduleData::getRoute()");
  }
  if (route == nullptr)
    route = new RyQRouteData(name, nullptr);
  // Placeholders are cached as well, so a route added to the map later is picked up only after the
  // schedule has been cleared.
  myRouteCache[key] = route;
  unlock("RyQClientScheduleData::getRoute()");
  return route;
}

// Differs from getRoute() in what it returns: a task found in the map is the map's own object,
// neither cloned nor cached, while a placeholder belongs to the cache. The caller may not know
// which it got, so it must neither change nor delete the result.
RyQTaskData *RyQClientScheduleData::getTask(const QString &name, int numArgs)
{
  if (RyQ::isStringEmpty(name))
    return nullptr;
  std::string key;
  RyQ::toStdString(&key, name);
  lock("RyQClientScheduleData::getTask()");
  auto cached = myTaskCache.find(key);
  if (cached != myTaskCache.end())
  {
    unlock("RyQClientScheduleData::getTask()");
    return cached->second;
  }
  RyQTaskData *task = nullptr;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(myRobotId);
  RyQMapData *map = toolkit != nullptr ? toolkit->getMapData() : nullptr;
  if (map != nullptr)
  {
    map->lock("RyQClientScheduleData::getTask()");
    RyQTaskListData *tasks = map->taskList(RyQMapData::SCHEDULE_TASK_LIST);
    if (tasks != nullptr)
      task = tasks->findTask(name);
    map->unlock("RyQClientScheduleData::getTask()");
  }
  if (task == nullptr)
  {
    task = new RyQTaskData(name, QString(""), QString(""), numArgs, nullptr);
    // Gives the placeholder one parameter per argument, so that applyTaskArgs() has somewhere to
    // put the values. Two arguments give Parameter1 and Parameter2.
    for (int i = 1; i <= numArgs; ++i)
    {
      const QByteArray paramName = QString("Parameter%1").arg(i).toUtf8();
      char empty[1] = {'\0'};
      task->addParam(RyConfigArg(paramName.constData(), empty, "", 0));
    }
    myTaskCache[key] = task;
  }
  unlock("RyQClientScheduleData::getTask()");
  return task;
}

// Matches arguments to parameters by position. An argument of the wrong type leaves its parameter
// as it was and makes the result false, but the rest are still applied: if the second of three
// does not fit, the first and third are set. Parameters without an argument keep their values, and
// surplus arguments are ignored.
bool RyQClientScheduleData::applyTaskArgs(std::list<RyConfigArg> *params, RyArgumentBuilder *args)
{
  if (params == nullptr || args == nullptr)
    return false;
  bool isOk = true;
  size_t index = 0;
  for (RyConfigArg &param : *params)
  {
    if (index >= args->getCount())
      break;
    switch (param.getType())
    {
    case RyConfigArg::INT:
      if (args->isIntAt(index))
        param.setInt(args->getIntAt(index));
      else
        isOk = false;
      break;
    case RyConfigArg::DOUBLE:
      if (args->isDoubleAt(index))
        param.setDouble(args->getDoubleAt(index));
      else
        isOk = false;
      break;
    case RyConfigArg::BOOL:
      if (args->isBoolAt(index))
        param.setBool(args->getBoolAt(index));
      else
        isOk = false;
      break;
    case RyConfigArg::STRING:
      param.setString(args->getArg(index));
      break;
    default:
      break;
    }
    // Advances for parameter types that are not set here too, so that later arguments stay lined
    // up.
    ++index;
  }
  return isOk;
}

// Reads the part of the packet that depends on the item's type and builds the item, which the
// caller then owns. Null has two meanings: with *isMalformed set the packet is broken, otherwise
// the item is of an unknown type or has no usable name and is just left out.
RyQHasSchedTime *RyQClientScheduleData::makeItem(RyNetPacket *packet, const QDateTime &startTime,
                                                 bool *isMalformed)
{
  const QString type = readText(packet);
  if (!packet->isValid())
  {
    *isMalformed = true;
    return nullptr;
  }
  if (type == "Route")
  {
    const QString routeName = readText(packet);
    if (!packet->isValid())
    {
      *isMalformed = true;
      return nullptr;
    }
    RyQRouteData *route = getRoute(routeName);
    if (route == nullptr)
    {
      qDebug("RyQClientScheduleData::unpackItemPacket() route %s not found",
             RyLog::escaped(qUtf8Printable(routeName)).c_str());
      return nullptr;
    }
    return new RyQSchedRouteData(route, startTime);
  }
  if (type == "Group")
  {
    const bool isOrdered = packet->readUInt8() != 0;
    const int count = packet->readInt16();
    // Checked before the loop, so that a packet claiming 300 names with 40 bytes left is refused
    // without trying to read them.
    if (!packet->isValid() || count > remaining(packet))
    {
      *isMalformed = true;
      return nullptr;
    }
    QStringList names;
    for (int i = 0; i < count; ++i)
      names << readText(packet);
    if (!packet->isValid())
    {
      *isMalformed = true;
      return nullptr;
    }
    // Created only after all names have been read, so the earlier returns have nothing to free.
    auto *group = new RyQSchedGroupData(startTime, nullptr);
    group->setOrdered(isOrdered);
    RyQTaskListData *routes = group->taskList(0);
    if (!RYQ_ASSERT(routes != NULL))
    {
      delete group;
      *isMalformed = true;
      return nullptr;
    }
    for (const QString &name : names)
      if (RyQRouteData *route = getRoute(name))
      {
        auto *ref = new RyQMacroRefTaskData(route);
        // The list did not take the reference, so it is freed here. The route it points to stays
        // in the cache.
        if (!routes->append(ref, true))
          delete ref;
      }
    // An optional field; the group keeps its default when the packet ends before it.
    if (remaining(packet) > 0)
      group->setContinuous(packet->readUInt8() != 0);
    return group;
  }
  if (type == "Task")
  {
    const QString taskName = readText(packet);
    const int count = packet->readInt16();
    if (!packet->isValid() || count > remaining(packet))
    {
      *isMalformed = true;
      return nullptr;
    }
    RyArgumentBuilder args(512);
    for (int i = 0; i < count; ++i)
    {
      char value[512] = "";
      packet->bufToStr(value, sizeof(value));
      args.addSplit(value);
    }
    if (!packet->isValid())
    {
      *isMalformed = true;
      return nullptr;
    }
    RyQTaskData *task = getTask(taskName, count);
    if (task == nullptr)
    {
      qDebug("RyQClientScheduleData::unpackItemPacket() could not find task %s",
             RyLog::escaped(qUtf8Printable(taskName)).c_str());
      return nullptr;
    }
    // The arguments belong to this one item, so they are written into a clone and not into the
    // task shared through the map or the cache. The clone is only a template and is deleted once
    // the item has been built from it.
    RyQTaskData *copy = task->clone();
    if (!copy->params()->empty())
      applyTaskArgs(copy->params(), &args);
    auto *item = new RyQSchedTaskData(copy, startTime);
    delete copy;
    return item;
  }
  qDebug("RyQClientScheduleData::unpackItemPacket() unrecognized type %s",
         RyLog::escaped(qUtf8Printable(type)).c_str());
  return nullptr;
}

// Applies one packet under the lock: it ends the listing, updates a known item or adds a new one.
// A broken packet costs only its own item, while too many items or lost packets refuse the whole
// listing.
void RyQClientScheduleData::unpackItemPacket(RyNetPacket *packet, bool isGetSchedule)
{
  if (!RYQ_ASSERT(packet != NULL))
    return;
  lock("RyQClientScheduleData::unpackItemPacket()");
  // An empty packet is the end marker, but only in a listing.
  const bool isEnd = isGetSchedule && packet->getDataLength() == 0;
  // Reads and clears the mark left by queueItemPacket(), so one overrun is handled once. This
  // comes before the end is dealt with, so that a listing with lost packets is not taken as
  // complete even if the end marker is the first packet seen afterwards.
  if (isGetSchedule && myIsScheduleOverrun.exchange(false))
    refuseSchedule("more of its packets came than can wait to be read");
  if (isGetSchedule && !isEnd && myIsScheduleRefused)
  {
    // The rest of a refused schedule.
    unlock("RyQClientScheduleData::unpackItemPacket()");
    return;
  }
  if (!isEnd)
  {
    // These fields open each item packet, whatever its type, and must be read in this order.
    // Validity is checked once after the last of them, before any value is used.
    const int id = packet->readInt32();
    const QDateTime startTime = toDateTime(packet->readInt32());
    const int duration = packet->readInt16();
    int status = packet->readUInt8();
    if (status >= STATUS_LIMIT)
      status = 0;
    const QDateTime first = toDateTime(packet->readInt32());
    const QDateTime second = toDateTime(packet->readInt32());
    if (!packet->isValid())
    {
      RyLog::log(RyLog::Normal, "%sRyQClientScheduleData: refused a schedule item cut short",
                 RyQ::logPrefix(myRobotId));
      unlock("RyQClientScheduleData::unpackItemPacket()");
      return;
    }
    // Listing packets always make new items, as the list was emptied before the request. A status
    // change for a known id updates the status and the two reported times; its start time and
    // duration are read but not used.
    RyQHasSchedTime *known = isGetSchedule ? nullptr : findItem(id);
    if (known != nullptr)
    {
      known->setStatus(status);
      known->setFirstReportedTime(first);
      known->setSecondReportedTime(second);
      unlock("RyQClientScheduleData::unpackItemPacket()");
      return;
    }
    // With a limit of 100, the item after the hundredth gets here. In a listing that refuses
    // everything, so no partial schedule is shown; a status change is merely dropped, and logged
    // once per round.
    if (static_cast<int>(myItemsById.size()) >= myMaxItems)
    {
      if (isGetSchedule)
      {
        char why[96];
        std::snprintf(why, sizeof(why), "it holds more than %d items", myMaxItems);
        refuseSchedule(why);
      }
      else if (!myIsStatusDropLogged)
      {
        myIsStatusDropLogged = true;
        RyLog::log(RyLog::Normal, "%sRyQClientScheduleData: dropped status changes of unknown "
                   "items: the schedule holds %d items already",
                   RyQ::logPrefix(myRobotId), myMaxItems);
      }
      unlock("RyQClientScheduleData::unpackItemPacket()");
      return;
    }
    bool isMalformed = false;
    RyQHasSchedTime *item = makeItem(packet, startTime, &isMalformed);
    // The fixed mark is an optional last byte, taken as false when absent. It is not read from a
    // malformed packet, where the read position means nothing.
    const bool isFixed = !isMalformed && remaining(packet) > 0 && packet->readUInt8() != 0;
    if (isMalformed || !packet->isValid())
    {
      RyLog::log(RyLog::Normal, "%sRyQClientScheduleData: refused schedule item %i: its packet "
                 "is cut short or claims more than it holds",
                 RyQ::logPrefix(myRobotId), id);
      // The item is deleted as a QObject, through the cast from its schedule interface. A null
      // item gives a null pointer, which delete ignores.
      delete dynamic_cast<QObject *>(item);
      unlock("RyQClientScheduleData::unpackItemPacket()");
      return;
    }
    if (item != nullptr)
    {
      item->setDuration(duration);
      item->setFixedDuration(isFixed);
      item->setStatus(status);
      item->setFirstReportedTime(first);
      item->setSecondReportedTime(second);
      RyQTaskListData *list = taskList(0);
      auto *task = dynamic_cast<RyQTaskData *>(item);
      // The id is recorded only for an item the list has accepted, so findItem() cannot return one
      // that was deleted.
      if (RYQ_ASSERT(list != NULL) && task != nullptr && list->append(task, true))
        myItemsById[id] = item;
      else
        delete dynamic_cast<QObject *>(item);
    }
    unlock("RyQClientScheduleData::unpackItemPacket()");
    return;
  }
  // The end of the schedule; a refused one is not taken as received.
  myIsGetScheduleActive = false;
  // After a refusal part 0 stays open, so the object is not initialized until some later listing
  // arrives whole.
  if (!myIsScheduleRefused)
    setPartReceived(0);
  if (myIsUpdatePending)
  {
    myIsUpdatePending = false;
    // Raised again before the event is handled, so that updates coming meanwhile are held back
    // like those during a listing.
    myIsGetScheduleActive = true;
    QCoreApplication::postEvent(this,
                                new RyQScheduleUpdatedEvent(RyQ::toQString(myPendingScheduleName)));
  }
  unlock("RyQClientScheduleData::unpackItemPacket()");
}

// Begins a new round after the server reported an update, with the same resets as
// handleMapDataInit().
void RyQClientScheduleData::applyScheduleUpdate(const QString &scheduleName)
{
  QString name = scheduleName;
  // A name equal to one of the seven day suffixes is not shown; the display name becomes empty
  // instead.
  for (int day = 1; day <= 7; ++day)
    if (name == RyQMapData::getDaySuffix(day))
      name = QString("");
  setDisplayName(name);
  lock("RyQClientScheduleData::applyScheduleUpdate()");
  RyClientBase *client = myClientBase;
  const bool canAsk = !myIsWaitingForMapData && myGetScheduleCB != nullptr && client != nullptr;
  if (!canAsk)
  {
    // Nothing is asked for now (the map data's arrival asks): no rebuild
    // is under way, so later updates are not held back for good.
    myIsGetScheduleActive = false;
    unlock("RyQClientScheduleData::applyScheduleUpdate()");
    return;
  }
  clearSchedule();
  myIsGetScheduleActive = true;
  myIsScheduleRefused = false;
  myIsScheduleOverrun = false;
  myIsStatusDropLogged = false;
  unlock("RyQClientScheduleData::applyScheduleUpdate()");
  client->requestOnce("getSchedule");
}

// Part 0 is the schedule, 1 the scheduler time and 2 the scheduler state. Other numbers, and parts
// already received, are ignored.
void RyQClientScheduleData::setPartReceived(int part)
{
  if (part < 0 || part > 2)
    return;
  lock("RyQClientScheduleData::setPartReceived()");
  if (isInitialized() || myIsPartReceived[part])
  {
    unlock("RyQClientScheduleData::setPartReceived()");
    return;
  }
  myIsPartReceived[part] = true;
  // Worked out under the lock, together with setting the part. Parts are never reset here, so only
  // the call that fills the last gap finds all three true and goes on to setInitialized(), even if
  // time and state arrive in different threads.
  const bool isComplete = myIsPartReceived[0] && myIsPartReceived[1] && myIsPartReceived[2];
  unlock("RyQClientScheduleData::setPartReceived()");
  if (isComplete)
    setInitialized(true);
}

void RyQClientScheduleData::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQItemPacketEvent::eventType())
  {
    auto *packetEvt = dynamic_cast<RyQItemPacketEvent *>(event);
    // Balances the count made in queueItemPacket(). It comes before the unpacking, so the early
    // returns in there cannot leave a place in the queue taken.
    --myPendingItemPackets;
    if (RYQ_ASSERT(packetEvt != NULL))
      unpackItemPacket(packetEvt->getPacket(), packetEvt->getKind() == GET_SCHEDULE_ITEM);
    return;
  }
  if (event->type() == RyQScheduleUpdatedEvent::eventType())
  {
    auto *updateEvt = dynamic_cast<RyQScheduleUpdatedEvent *>(event);
    if (RYQ_ASSERT(updateEvt != NULL))
      applyScheduleUpdate(updateEvt->scheduleName());
    return;
  }
  if (event->type() == RyQSchedulePausedEvent::eventType())
  {
    auto *pauseEvt = dynamic_cast<RyQSchedulePausedEvent *>(event);
    if (!RYQ_ASSERT(pauseEvt != NULL))
      return;
    lock("RyQClientScheduleData::customEvent()");
    myIsPaused = pauseEvt->isPaused();
    mySchedulerState2 = pauseEvt->state2();
    mySchedulerState3 = pauseEvt->state3();
    unlock("RyQClientScheduleData::customEvent()");
    // Emitted after unlocking, so directly connected slots do not run under this lock and already
    // see the new state. It is sent for each state packet, even if the paused state is the same.
    emit pausedChanged(pauseEvt->isPaused());
    setPartReceived(2);
    return;
  }
  RyQScheduleData::customEvent(event);
}
