/*
 * Keeps the list of routes together with the state last reported for the route in progress, the
 * goal in progress and the resumable route. The setters store that state under the list's lock and
 * then post an event to the object itself. customEvent() later turns the event into the matching
 * Qt signal, in the thread the object lives in. A getter can therefore return a new value before
 * the signal for it has gone out.
 */
#include "RyQRouteListData.h"

#include <QCoreApplication>

#include "RyQDataProducer.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQHasRobotId.h"
#include "RyQMapData.h"
#include "RyQRouteData.h"

namespace {

std::string toStd(const QString &text)
{
  std::string result;
  RyQ::toStdString(&result, text);
  return result;
}

} // namespace

RyQRouteListData::RyQRouteListData(int robotId, RyQDataProducer *producer)
  : RyQTaskListData(tr("Routes"), NAME_INDEXED, RyQMapData::ROUTE_LIST, nullptr,
                    "Route List Data"),
    myOwnerRobotId(robotId),
    myRouteListProducer(producer),
    myRouteInProgressValue(-1),
    myIsResumable(false),
    myIsInProgress(false)
{
  if (RYQ_ASSERT(producer != NULL))
  {
    setProducer(producer);
    setPauseProducerWithoutListeners(true);
    // These three are the signals that customEvent() emits itself. SIGNAL() turns them into text,
    // so a changed name or parameter type has to be repeated here by hand; the compiler does not
    // notice a mismatch.
    addListenedSignal(SIGNAL(routeInProgressChanged(const QString &, int)));
    addListenedSignal(SIGNAL(goalInProgressChanged(const QString &)));
    addListenedSignal(SIGNAL(routeResumableChanged(const QString &, bool)));
  }
}

// Builds a list without a producer, so robotId() falls back to the base class.
RyQRouteListData::RyQRouteListData(QObject *parent, const char *objectName)
  : RyQTaskListData(tr("Routes"), NAME_INDEXED, RyQMapData::ROUTE_LIST, parent,
                    objectName != nullptr ? objectName : "Route List Data"),
    myOwnerRobotId(RyQ::NULL_ROBOT_ID),
    myRouteListProducer(nullptr),
    myRouteInProgressValue(-1),
    myIsResumable(false),
    myIsInProgress(false)
{
}

RyQRouteListData::~RyQRouteListData() = default;

int RyQRouteListData::robotId()
{
  // A robot's route-list producer knows its robot.
  RyQHasRobotId *producer = dynamic_cast<RyQHasRobotId *>(myRouteListProducer);
  // The cast gives null for a missing producer as well as for one that has no robot id.
  // myOwnerRobotId is not consulted, so this result can differ from ownerRobotId().
  if (producer != nullptr)
    return producer->robotId();
  return RyQTaskListData::robotId();
}

int RyQRouteListData::ownerRobotId() { return myOwnerRobotId; }

RyQDataProducer *RyQRouteListData::routeListProducer() { return myRouteListProducer; }

// An item that is not a route trips the assertion and is left out, so the result can be shorter
// than count(). The lock covers only the walk; the returned pointers refer to the list's own
// objects, not to copies.
QList<RyQRouteData *> RyQRouteListData::routes()
{
  lock("RyQRouteListData::routes()");
  QList<RyQRouteData *> result;
  const int n = count();
  for (int i = 0; i < n; ++i)
  {
    RyQRouteData *route = qobject_cast<RyQRouteData *>(task(i));
    if (RYQ_ASSERT(route != NULL))
      result.append(route);
  }
  unlock("RyQRouteListData::routes()");
  return result;
}

QStringList RyQRouteListData::routeNames() { return taskNames(); }

// Null means either that no task was found or that the task found is not a route.
RyQRouteData *RyQRouteListData::findRoute(const QString &name)
{
  return qobject_cast<RyQRouteData *>(findTask(name, false));
}

// Returns the last name stored, whatever the flag stored with it. After
// setRouteInProgress("Night", 2, false) this still gives "Night", while isRouteInProgress("Night")
// is false.
QString RyQRouteListData::routeInProgress()
{
  lock("RyQRouteListData::routeInProgress()");
  const QString result = RyQ::toQString(myRouteInProgress);
  unlock("RyQRouteListData::routeInProgress()");
  return result;
}

int RyQRouteListData::routeInProgressValue()
{
  lock("RyQRouteListData::routeInProgressValue()");
  const int result = myRouteInProgressValue;
  unlock("RyQRouteListData::routeInProgressValue()");
  return result;
}

QString RyQRouteListData::goalInProgress()
{
  lock("RyQRouteListData::goalInProgress()");
  const QString result = RyQ::toQString(myGoalInProgress);
  unlock("RyQRouteListData::goalInProgress()");
  return result;
}

QString RyQRouteListData::resumableRoute()
{
  lock("RyQRouteListData::resumableRoute()");
  const QString result = RyQ::toQString(myResumableRoute);
  unlock("RyQRouteListData::resumableRoute()");
  return result;
}

bool RyQRouteListData::isRouteInProgress(const QString &name)
{
  // Without this check an empty name would match an empty stored name whenever the flag is set.
  if (name.isEmpty())
    return false;
  const std::string key = toStd(name);
  lock("RyQRouteListData::isRouteInProgress()");
  const bool result = myIsInProgress && myRouteInProgress == key;
  unlock("RyQRouteListData::isRouteInProgress()");
  return result;
}

bool RyQRouteListData::isRouteResumable(const QString &name)
{
  if (name.isEmpty())
    return false;
  const std::string key = toStd(name);
  lock("RyQRouteListData::isRouteResumable()");
  // The flag and the name have to agree: a name stored with isResumable false does not count as
  // resumable.
  const bool result = myIsResumable && myResumableRoute == key;
  unlock("RyQRouteListData::isRouteResumable()");
  return result;
}

void RyQRouteListData::setRouteInProgress(const QString &name, int value, bool isInProgress)
{
  // Name, value and flag change under one lock, so isRouteInProgress() cannot combine a new name
  // with an old flag.
  lock("RyQRouteListData::setRouteInProgress()");
  myRouteInProgress = toStd(name);
  myRouteInProgressValue = value;
  myIsInProgress = isInProgress;
  unlock("RyQRouteListData::setRouteInProgress()");
  // postEvent() takes over the event and returns at once. The event carries this call's own
  // values, so two quick calls lead to two signals, each with its own name and value, although the
  // getters already show the second. The isInProgress flag is not sent; receivers have to ask
  // isRouteInProgress().
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(ROUTE_IN_PROGRESS_SIGNAL_ID,
                                                           new QVariant(name),
                                                           new QVariant(value)));
}

void RyQRouteListData::setGoalInProgress(const QString &name)
{
  lock("RyQRouteListData::setGoalInProgress()");
  myGoalInProgress = toStd(name);
  unlock("RyQRouteListData::setGoalInProgress()");
  QCoreApplication::postEvent(
      this, new RyQEmitSignalEvent(GOAL_IN_PROGRESS_SIGNAL_ID, new QVariant(name)));
}

void RyQRouteListData::setRouteResumable(const QString &name, bool isResumable)
{
  lock("RyQRouteListData::setRouteResumable()");
  myResumableRoute = toStd(name);
  myIsResumable = isResumable;
  unlock("RyQRouteListData::setRouteResumable()");
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(ROUTE_RESUMABLE_SIGNAL_ID,
                                                           new QVariant(name),
                                                           new QVariant(isResumable)));
}

void RyQRouteListData::customEvent(QEvent *evt)
{
  if (!RYQ_ASSERT(evt != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(evt);
  // Events of another kind, and signal events without a first parameter, are left to the base
  // class, because each case below needs the name.
  if (signalEvent == nullptr || signalEvent->getSignalParam() == nullptr)
  {
    RyQTaskListData::customEvent(evt);
    return;
  }
  const QString name = signalEvent->getSignalParam()->toString();
  const QVariant *param2 = signalEvent->getSignalParam2();
  switch (signalEvent->getSignalId())
  {
  case ROUTE_IN_PROGRESS_SIGNAL_ID:
    // The fallback of -1 is also the value the constructors give myRouteInProgressValue.
    emit routeInProgressChanged(name, param2 != nullptr ? param2->toInt() : -1);
    break;
  case GOAL_IN_PROGRESS_SIGNAL_ID:
    emit goalInProgressChanged(name);
    break;
  case ROUTE_RESUMABLE_SIGNAL_ID:
    emit routeResumableChanged(name, param2 != nullptr && param2->toBool());
    break;
  // Ids not handled here go to the base class, so it still gets to see its own signal events.
  default:
    RyQTaskListData::customEvent(evt);
    break;
  }
}
