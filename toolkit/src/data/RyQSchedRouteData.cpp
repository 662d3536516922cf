/*
 * Schedules a run of a route by referring to the route instead of copying it. The base class holds
 * the reference and route() reads it back as a route, while myHelper holds the schedule values
 * behind the accessors.
 */
#include "RyQSchedRouteData.h"

#include "RyQGlobal.h"
#include "RyQRouteData.h"

RyQSchedRouteData::RyQSchedRouteData(RyQRouteData *route, const QDateTime &startTime,
                                     QObject *parent, const char *objectName)
  : RyQMacroRefTaskData(route, parent, objectName), myHelper(this, 60)
{
  // The helper is still silent here; connectToOwner() comes last so that the start time is not
  // announced as a change.
  myHelper.setTime(startTime);
  setParamsInitialized(true);
  myHelper.connectToOwner();
}

RyQSchedRouteData::~RyQSchedRouteData() = default;

// Gives null when there is no referenced task or when it is not a route.
RyQRouteData *RyQSchedRouteData::route() { return qobject_cast<RyQRouteData *>(getRefTask()); }

void RyQSchedRouteData::setRoute(RyQTaskData *task)
{
  RyQRouteData *r = qobject_cast<RyQRouteData *>(task);
  // A null task or one of another type is refused, and the present reference stays.
  if (!RYQ_ASSERT(r != NULL))
    return;
  setRefTask(r);
}

QDateTime RyQSchedRouteData::time() { return myHelper.time(); }
int RyQSchedRouteData::duration() { return myHelper.duration(); }
bool RyQSchedRouteData::isFixedDuration() { return myHelper.isFixedDuration(); }
int RyQSchedRouteData::status() { return myHelper.status(); }
QDateTime RyQSchedRouteData::firstReportedTime() { return myHelper.firstReportedTime(); }
QDateTime RyQSchedRouteData::secondReportedTime() { return myHelper.secondReportedTime(); }
void RyQSchedRouteData::setTime(const QDateTime &time) { myHelper.setTime(time); }
void RyQSchedRouteData::setDuration(int duration) { myHelper.setDuration(duration); }
void RyQSchedRouteData::setFixedDuration(bool isFixed) { myHelper.setFixedDuration(isFixed); }
void RyQSchedRouteData::setStatus(int status) { myHelper.setStatus(status); }
void RyQSchedRouteData::setFirstReportedTime(const QDateTime &time)
{
  myHelper.setFirstReportedTime(time);
}
void RyQSchedRouteData::setSecondReportedTime(const QDateTime &time)
{
  myHelper.setSecondReportedTime(time);
}

RyQTaskData *RyQSchedRouteData::clone()
{
  RyQRouteData *referenced = route();
  // Without a route there is nothing to refer to, so callers must expect null;
  // RyQSchedTaskListData::clone() skips such items.
  if (referenced == nullptr)
    return nullptr;
  // The copy refers to the same route object. The route is handed over here because copyTo() does
  // not set one itself.
  RyQSchedRouteData *copy = new RyQSchedRouteData(referenced, time());
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

void RyQSchedRouteData::copyTo(RyQTaskData *target)
{
  RyQSchedRouteData *targetSched = dynamic_cast<RyQSchedRouteData *>(target);
  if (!RYQ_ASSERT(targetSched != NULL))
    return;
  RyQTaskData::copyTo(target);
  myHelper.copySchedValues(&targetSched->myHelper);
}
