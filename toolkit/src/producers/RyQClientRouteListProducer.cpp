/*
 * Keeps a robot's route list up to date, together with the state of its patrols. Route packets are
 * parsed in the client's callback and posted as events, from which customEvent() builds the routes
 * in this object's own thread; the three patrol packets are written to the list directly.
 * myPacketMutex guards the list pointer, the counters and the download flags on both paths. One
 * download runs at a time: an update announced meanwhile is remembered in myIsUpdatePending and
 * started by handleRoutesEnded(). stopProduction() must come before destruction.
 */
#include "RyQClientRouteListProducer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>
#include <QVariant>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyQDownloadStatusData.h"
#include "RyQEmitSignalEvent.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQRobotServerInfo.h"
#include "RyQRobotToolkit.h"
#include "RyQRouteData.h"
#include "RyQRouteListData.h"
#include "RyQSubRobotListData.h"

RyQClientRouteListProducer::RyQClientRouteListProducer(int robotId, RyClientBase *client)
  : QObject(nullptr),
    myRobotId(robotId),
    myIsPaused(false),
    myClient(client),
    myRoutesCB(nullptr),
    myRoutesUpdatedCB(nullptr),
    myPatrolInProgressCB(nullptr),
    myGotoGoalInProgressCB(nullptr),
    myPatrolResumableCB(nullptr),
    myUpdateCount(0),
    myIsDownloading(false),
    myIsUpdatePending(false),
    myBuffer{},
    myHasData{},
    myIsDataReceived{}
{
  RYQ_ASSERT(client != NULL);
  myRoutesCB = new Handler(this, &RyQClientRouteListProducer::handleRoutesPacket, nullptr);
  myRoutesUpdatedCB =
      new Handler(this, &RyQClientRouteListProducer::handleRoutesUpdatedPacket, nullptr);
}

RyQClientRouteListProducer::~RyQClientRouteListProducer()
{
  // Patrol handlers that were never made are still null, which delete ignores.
  for (Handler *handler : {myRoutesCB, myRoutesUpdatedCB, myPatrolInProgressCB,
                           myGotoGoalInProgressCB, myPatrolResumableCB})
    delete handler;
}

// The patrol packets, each with the member that holds its handler, the method that reads it and
// its data type. The loops over this table stop at the null name, so that entry must stay last.
const RyQClientRouteListProducer::Patrol *RyQClientRouteListProducer::patrols()
{
  static const Patrol table[] = {
      {"patrolInProgress", &RyQClientRouteListProducer::myPatrolInProgressCB,
       &RyQClientRouteListProducer::handlePatrolInProgressPacket, PATROL_IN_PROGRESS_DATA},
      {"gotoGoalInProgress", &RyQClientRouteListProducer::myGotoGoalInProgressCB,
       &RyQClientRouteListProducer::handleGotoGoalInProgressPacket, GOTO_GOAL_IN_PROGRESS_DATA},
      {"patrolResumable", &RyQClientRouteListProducer::myPatrolResumableCB,
       &RyQClientRouteListProducer::handlePatrolResumablePacket, PATROL_RESUMABLE_DATA},
      {nullptr, nullptr, nullptr, 0}};
  return table;
}

int RyQClientRouteListProducer::robotId() { return myRobotId; }

void RyQClientRouteListProducer::setRouteListData(RyQRouteListData *routeListData)
{
  if (!RYQ_ASSERT(routeListData != NULL) || !RYQ_ASSERT(myRouteListData == NULL) ||
      !RYQ_ASSERT(myClient != NULL))
    return;
  myPacketMutex.lock();
  myRouteListData = routeListData;
  // All counters and flags are set before a handler is registered, so the first packet already
  // finds them in place.
  startCounting();
  myHasData[ROUTES_DATA] = true;
  // Decides what setDataReceived() waits for: the routes in any case, a patrol packet only if the
  // robot offers it.
  for (const Patrol *p = patrols(); p->name != nullptr; ++p)
    myHasData[p->dataType] = myClient->hasData(p->name);
  // The first download counts as running from here on, so a routesUpdated packet that arrives
  // during it is held back and does not start a second one.
  myIsDownloading = true;
  myPacketMutex.unlock();

  myClient->addHandler(getPacketName(), myRoutesCB);
  myClient->requestOnce(getPacketName());
  myClient->addHandler("routesUpdated", myRoutesUpdatedCB);
  myClient->request("routesUpdated", -1);
  for (const Patrol *p = patrols(); p->name != nullptr; ++p)
  {
    if (!myHasData[p->dataType])
      continue;
    Handler *&handler = this->*(p->handler);
    // A handler left from an earlier setRouteListData() is used again; making a new one would leak
    // it.
    if (handler == nullptr)
      handler = new Handler(this, p->method, nullptr);
    myClient->addHandler(p->name, handler);
    myClient->requestOnce(p->name);
    // Asked for once; the subscription starts with the first listener.
    lock();
    myIsPaused = true;
    unlock();
  }
}

// Stops only the patrol requests. The routesUpdated subscription goes on, so the routes stay
// current while paused.
void RyQClientRouteListProducer::pause()
{
  lock();
  if (myIsPaused)
  {
    unlock();
    return;
  }
  myIsPaused = true;
  unlock();
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  for (const Patrol *p = patrols(); p->name != nullptr; ++p)
    if (this->*(p->handler) != nullptr)
      myClient->stopRequest(p->name);
}

void RyQClientRouteListProducer::resume()
{
  lock();
  if (!myIsPaused)
  {
    unlock();
    return;
  }
  myIsPaused = false;
  unlock();
  if (!RYQ_ASSERT(myClient != NULL))
    return;
  for (const Patrol *p = patrols(); p->name != nullptr; ++p)
  {
    if (this->*(p->handler) == nullptr)
      continue;
    // Fetches the present state first, since changes during the pause were not sent. The lasting
    // request follows.
    myClient->requestOnce(p->name);
    myClient->request(p->name, -1);
  }
}

bool RyQClientRouteListProducer::isPaused()
{
  lock();
  const bool paused = myIsPaused;
  unlock();
  return paused;
}

void RyQClientRouteListProducer::stopProduction()
{
  if (myClient == nullptr)
    return;
  myClient->remHandler(getPacketName(), myRoutesCB);
  myClient->remHandler("routesUpdated", myRoutesUpdatedCB);
  for (const Patrol *p = patrols(); p->name != nullptr; ++p)
    if (Handler *handler = this->*(p->handler))
      myClient->remHandler(p->name, handler);
  myPacketMutex.lock();
  // Events posted earlier may still arrive after this, which is why buildRoute(),
  // handleRoutesUpdated() and handleRoutesEnded() check for a null list.
  if (myRouteListData != nullptr)
  {
    myRouteListData->clearProducer();
    myRouteListData = nullptr;
  }
  myPacketMutex.unlock();
}

// Begins the count for a new download and lifts an earlier refusal. The caller holds
// myPacketMutex.
void RyQClientRouteListProducer::startCounting()
{
  myReceivedItems = 0;
  myIsRoutesRefused = false;
}

// A limit of 0 or less is ignored, and the limit in force stays.
void RyQClientRouteListProducer::setMaxItems(int maxItems)
{
  myPacketMutex.lock();
  if (maxItems > 0)
    myMaxItems = maxItems;
  myPacketMutex.unlock();
}

// Handles one packet of a download: a route name followed by its goal names, or no data at all to
// mark the end.
void RyQClientRouteListProducer::handleRoutesPacket(RyNetPacket *packet)
{
  if (packet == nullptr)
    return;
  myPacketMutex.lock();
  // The end packet of a refused download is skipped as well; the refusal event has taken over the
  // job of ending it.
  const bool isRefused = myIsRoutesRefused;
  myPacketMutex.unlock();
  if (isRefused)
    return; // the rest of a download refused already
  if (packet->getDataLength() == 0)
  {
    myPacketMutex.lock();
    setDataReceived(ROUTES_DATA);
    myPacketMutex.unlock();
    // Posted the same way as the routes, so it is handled after the routes posted before it.
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(ROUTES_ENDED_SIGNAL_ID));
    RyLog::log(RyLog::Normal, "%sRoutes ended", RyQ::logPrefix(myRobotId));
    return;
  }
  char name[512] = "";
  packet->bufToStr(name, sizeof(name));
  QStringList goals;
  // The goals have no count in front: they run to the end of the data. The validity check also
  // ends the loop when a read goes past that end.
  while (packet->isValid() && packet->getDataReadLength() < packet->getDataLength())
  {
    char goal[512] = "";
    packet->bufToStr(goal, sizeof(goal));
    goals.append(RyQ::toQString(goal));
  }
  if (!packet->isValid())
  {
    // A name cut off by the packet's end: the route would be garbage.
    RyLog::log(RyLog::Normal, "%sRyQClientRouteListProducer: refused a route packet that ends "
               "inside a name (route %s)", RyQ::logPrefix(myRobotId), RyLog::escaped(name).c_str());
    return;
  }
  myPacketMutex.lock();
  // A route counts as one item plus one for each goal. With a limit of 10, a route of 4 goals
  // makes 5, and a next one of 5 goals makes 11 and refuses the list.
  myReceivedItems += 1 + static_cast<int>(goals.size());
  const int bound = myMaxItems;
  const bool isTooMany = myReceivedItems > bound;
  if (isTooMany)
    myIsRoutesRefused = true;
  myPacketMutex.unlock();
  if (isTooMany)
  {
    RyLog::log(RyLog::Normal, "%sRyQClientRouteListProducer: refused the route list: it holds "
               "more than %i routes and goals", RyQ::logPrefix(myRobotId), bound);
    QCoreApplication::postEvent(this, new RyQEmitSignalEvent(ROUTES_REFUSED_SIGNAL_ID,
                                                             new QVariant(bound)));
    return;
  }
  // The route is not built here but in buildRoute(), which customEvent() calls in this object's
  // thread.
  QCoreApplication::postEvent(this,
                              new RyQEmitSignalEvent(ROUTE_RECEIVED_SIGNAL_ID,
                                                     new QVariant(RyQ::toQString(name)),
                                                     new QVariant(goals)));
}

// Starts a new download, or notes that one is due after the present one. The packet is not used,
// so handleRoutesEnded() can pass null.
void RyQClientRouteListProducer::handleRoutesUpdatedPacket(RyNetPacket *)
{
  myPacketMutex.lock();
  if (myIsDownloading)
  {
    myIsUpdatePending = true;
  }
  else
  {
    // Set before the event is handled, so a second notice in between becomes a pending update and
    // not a second event.
    myIsDownloading = true;
    QCoreApplication::postEvent(this,
                                new QEvent(RyQEventTypes::toType(RyQEventTypes::ROUTES_UPDATED)));
  }
  myPacketMutex.unlock();
}

void RyQClientRouteListProducer::handlePatrolInProgressPacket(RyNetPacket *packet)
{
  if (!RYQ_ASSERT((myRouteListData != NULL) && (packet != NULL)))
    return;
  myPacketMutex.lock();
  myBuffer[0] = '\0';
  packet->bufToStr(myBuffer, sizeof(myBuffer));
  const int count = packet->readInt32();
  // This byte is not used, but it must be read to reach the flag behind it.
  packet->readUInt8();
  const bool isInProgress = packet->readUInt8() != 0;
  // Checked again under the mutex, as stopProduction() may have cleared the pointer since the
  // first check.
  if (myRouteListData != nullptr)
  {
    myRouteListData->setRouteInProgress(RyQ::toQString(myBuffer), count, isInProgress);
    setDataReceived(PATROL_IN_PROGRESS_DATA);
  }
  myPacketMutex.unlock();
}

void RyQClientRouteListProducer::handleGotoGoalInProgressPacket(RyNetPacket *packet)
{
  if (!RYQ_ASSERT((myRouteListData != NULL) && (packet != NULL)))
    return;
  myPacketMutex.lock();
  // The buffer is shared by the three patrol handlers, so it is used only under the mutex and
  // emptied before each read.
  myBuffer[0] = '\0';
  packet->bufToStr(myBuffer, sizeof(myBuffer));
  if (myRouteListData != nullptr)
  {
    myRouteListData->setGoalInProgress(RyQ::toQString(myBuffer));
    setDataReceived(GOTO_GOAL_IN_PROGRESS_DATA);
  }
  myPacketMutex.unlock();
}

void RyQClientRouteListProducer::handlePatrolResumablePacket(RyNetPacket *packet)
{
  if (!RYQ_ASSERT((myRouteListData != NULL) && (packet != NULL)))
    return;
  myPacketMutex.lock();
  myBuffer[0] = '\0';
  packet->bufToStr(myBuffer, sizeof(myBuffer));
  const bool isResumable = packet->readUInt8() != 0;
  if (myRouteListData != nullptr)
  {
    myRouteListData->setRouteResumable(RyQ::toQString(myBuffer), isResumable);
    setDataReceived(PATROL_RESUMABLE_DATA);
  }
  myPacketMutex.unlock();
}

// Notes that one kind of data has arrived and initializes the list when none is missing. The
// caller holds myPacketMutex.
void RyQClientRouteListProducer::setDataReceived(int dataType)
{
  if (myRouteListData == nullptr || myRouteListData->isInitialized())
    return;
  if (!RYQ_ASSERT((dataType >= 0) && (dataType < DATA_COUNT)))
    return;
  myIsDataReceived[dataType] = true;
  // If the robot offers only patrolResumable, the list is initialized once that packet and the end
  // of the routes have both come, in either order.
  for (int i = 0; i < DATA_COUNT; ++i)
    if (myHasData[i] && !myIsDataReceived[i])
      return;
  myRouteListData->setInitialized(true);
}

// Takes up in this object's thread what the packet handlers posted: an update to start, a route to
// build, or the end or refusal of a download.
void RyQClientRouteListProducer::customEvent(QEvent *event)
{
  if (event->type() == RyQEventTypes::toType(RyQEventTypes::ROUTES_UPDATED))
  {
    handleRoutesUpdated();
    QObject::customEvent(event);
    return;
  }
  RyQEmitSignalEvent *sigEvt = RyQEmitSignalEvent::fromEvent(event);
  if (sigEvt == nullptr)
  {
    QObject::customEvent(event);
    return;
  }
  if (sigEvt->getSignalId() == ROUTE_RECEIVED_SIGNAL_ID)
  {
    if (!RYQ_ASSERT((sigEvt->getSignalParam() != NULL) && (sigEvt->getSignalParam2() != NULL)))
      return;
    buildRoute(sigEvt->getSignalParam()->toString(), sigEvt->getSignalParam2()->toStringList());
  }
  else if (sigEvt->getSignalId() == ROUTES_ENDED_SIGNAL_ID)
  {
    handleRoutesEnded();
  }
  else if (sigEvt->getSignalId() == ROUTES_REFUSED_SIGNAL_ID)
  {
    handleRoutesEnded(true);
  }
  QObject::customEvent(event);
}

void RyQClientRouteListProducer::buildRoute(const QString &routeName, const QStringList &goalNames)
{
  if (!RYQ_ASSERT(!RyQ::isStringEmpty(routeName)))
    return;
  myPacketMutex.lock();
  if (myRouteListData == nullptr)
  {
    myPacketMutex.unlock();
    return;
  }
  auto *route = new RyQRouteData(routeName, nullptr);
  // The goals go into the route's first task list, so a route without one cannot be used.
  if (!RYQ_ASSERT(route->taskListCount() > 0))
  {
    delete route;
    myPacketMutex.unlock();
    return;
  }
  RyQTaskListData *steps = route->taskList(0);
  for (const QString &goalName : goalNames)
  {
    auto *goal = new RyQGoalData(1);
    goal->setGoalName(goalName);
    goal->setInitialized(true);
    auto *task = new RyQGoalTaskData(goal);
    // Ties the goal to its task, so that the delete below needs no separate one for the goal.
    goal->setParent(task);
    // A goal step that is not accepted is left out, and the route goes on with the others.
    if (!steps->append(task, false))
      delete task;
  }
  // The route is complete before it joins the list, so whoever sees it there finds its steps in
  // place.
  route->setInitialized(true);
  if (!myRouteListData->append(route, false))
    delete route;
  myPacketMutex.unlock();
}

void RyQClientRouteListProducer::handleRoutesUpdated()
{
  myPacketMutex.lock();
  if (myRouteListData == nullptr)
  {
    // No download will follow, so the flag set by handleRoutesUpdatedPacket() is taken back;
    // otherwise later notices would only be marked as pending.
    myIsDownloading = false;
    myPacketMutex.unlock();
    return;
  }
  reportStatus(tr("Routes updated"), tr("Central server routes updated"),
               RyQDownloadStatusData::ADD_INFO);
  // Counts the updates under way. It stays 0 during the first download, which therefore ends
  // without a completion line.
  ++myUpdateCount;
  myRouteListData->clear(true, true);
  startCounting();
  // The old routes are gone and the count is reset before the request, which is sent without the
  // mutex held.
  myPacketMutex.unlock();
  if (myClient != nullptr)
    myClient->requestOnce(getPacketName());
}

// Closes a download, whether complete or refused, and starts the next one if an update came in
// meanwhile.
void RyQClientRouteListProducer::handleRoutesEnded(bool isRefused)
{
  myPacketMutex.lock();
  if (isRefused)
  {
    // None of a refused list is kept.
    if (myRouteListData != nullptr)
      myRouteListData->clear(true, true);
    const QString bound = QString::number(myMaxItems);
    if (myUpdateCount > 0)
      --myUpdateCount;
    reportStatus(tr("Routes download failed: the robot sent more than %1 routes and goals")
                     .arg(bound),
                 tr("Central server routes download failed: the robot sent more than %1 "
                    "routes and goals")
                     .arg(bound),
                 RyQDownloadStatusData::ADD_INFO);
  }
  else if (myUpdateCount > 0)
  {
    --myUpdateCount;
    reportStatus(tr("Routes download complete"), tr("Central server routes download complete"),
                 RyQDownloadStatusData::ADD_INFO);
  }
  // Must be cleared before the call below. With the flag still set, that call would only mark the
  // update as pending again, and the line after it would drop the update.
  myIsDownloading = false;
  if (myIsUpdatePending)
  {
    // This locks myPacketMutex again in the same thread, so the mutex has to be a recursive one.
    handleRoutesUpdatedPacket(nullptr);
    myIsUpdatePending = false;
  }
  myPacketMutex.unlock();
}

// Shows one text for this robot and another for each of its sub-robots, whose routes come from it
// as their central server.
void RyQClientRouteListProducer::reportStatus(const QString &text,
                                              const QString &centralServerText, int addType)
{
  reportRobotStatus(myRobotId, text, addType);
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  RyQSubRobotListData *robots = toolkit->getSubRobotListData();
  // Without a sub-robot list, the robot's own line is all there is to report.
  if (robots == nullptr)
    return;
  // The lines go out without the list's lock: they post to other robots.
  for (int id : robots->getSubRobotIds())
    reportRobotStatus(id, centralServerText, addType);
}

void RyQClientRouteListProducer::reportRobotStatus(int robotId, const QString &text, int addType)
{
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  if (toolkit == nullptr)
    return;
  // A parent id of 0 marks a robot that is not the sub-robot of another.
  const bool isTopLevel = toolkit->getParentRobotId() == 0;
  RyQDownloadStatusData *status = toolkit->getDownloadStatusData();
  if (status == nullptr)
    return;
  status->addDownloadInfo(text, static_cast<RyQDownloadStatusData::AddType>(addType));
  // Acknowledges the line at once for a top-level robot that is not the current one and has no
  // download running. With robot 1 current, an idle top-level robot 2 is acknowledged, but robot 1
  // and the sub-robots of 2 are not.
  if (robotId != RyQEnv::getIt()->getCurrentRobotId() && isTopLevel &&
      !status->isDownloadInProgress())
    status->setAcked(true);
}
