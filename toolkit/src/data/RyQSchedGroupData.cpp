/*
 * Implements a scheduled container of routes that is a continuous loop, an ordered list or a
 * random group. Two flags select the kind, and applyKind() turns them into the task name, the
 * display name and the description, so it has to run after every change of a flag. Time, duration
 * and status are held by myHelper, to which the accessors forward. The route list is obtained from
 * the base class on first request and then labelled to fit the kind.
 */
#include "RyQSchedGroupData.h"

#include "RyQGlobal.h"
#include "RyQRouteData.h"
#include "RyQTaskListData.h"

RyQSchedGroupData::RyQSchedGroupData(const QDateTime &startTime, RyQMapData *mapData,
                                     QObject *parent, const char *objectName)
  : RyQMacroTaskData(QString(), QString(), mapData, parent, objectName),
    myHelper(this, 60),
    myIsOrdered(false),
    myIsContinuous(false)
{
  internalRecursiveBlockSignals(true, false);
  myHelper.setTime(startTime);
  // Both flags are still false here, so a new group starts out as "Route Group".
  applyKind();
  setParamsInitialized(true);
  // The helper is silent until this call, so the start time set above is not announced as a
  // change.
  myHelper.connectToOwner();
  internalRecursiveBlockSignals(false, false);
}

RyQSchedGroupData::~RyQSchedGroupData() = default;

bool RyQSchedGroupData::isOrdered()
{
  lock("RyQSchedGroupData::isOrdered()");
  const bool result = myIsOrdered;
  unlock("RyQSchedGroupData::isOrdered()");
  return result;
}

bool RyQSchedGroupData::isContinuous()
{
  lock("RyQSchedGroupData::isContinuous()");
  const bool result = myIsContinuous;
  unlock("RyQSchedGroupData::isContinuous()");
  return result;
}

void RyQSchedGroupData::setOrdered(bool isOrderedNow)
{
  lock("RyQSchedGroupData::setOrdered()");
  // Setting the value already held ends here, without renaming anything or posting a data change.
  if (myIsOrdered == isOrderedNow)
  {
    unlock("RyQSchedGroupData::setOrdered()");
    return;
  }
  myIsOrdered = isOrderedNow;
  // Runs inside the lock so that the flag and the names derived from it change together.
  applyKind();
  unlock("RyQSchedGroupData::setOrdered()");
  postDataChanged();
}

void RyQSchedGroupData::setContinuous(bool isContinuousNow)
{
  lock("RyQSchedGroupData::setContinuous()");
  if (myIsContinuous == isContinuousNow)
  {
    unlock("RyQSchedGroupData::setContinuous()");
    return;
  }
  myIsContinuous = isContinuousNow;
  // A loop runs until its end time, so its duration is fixed. Turning the loop off also clears the
  // fixed duration, even one set separately through setFixedDuration(). The helper takes the
  // owner's lock again here, so that lock has to be recursive.
  myHelper.setFixedDuration(isContinuousNow);
  applyKind();
  unlock("RyQSchedGroupData::setContinuous()");
  postDataChanged();
}

void RyQSchedGroupData::applyKind()
{
  const char *name = nullptr;
  QString display;
  QString text;
  // Continuous wins over ordered. With both flags set the name is "Route Loop", and after
  // setContinuous(false) it goes back to "Route List".
  if (myIsContinuous)
  {
    name = "Route Loop";
    display = tr("Continuous Route Loop");
    text = tr("A container of routes that are patrolled repeatedly until the loop's end time.");
  }
  else if (myIsOrdered)
  {
    name = "Route List";
    display = tr("Ordered Route List");
    text = tr("A container of routes that are patrolled once in the specified order.");
  }
  else
  {
    name = "Route Group";
    display = tr("Random Route Group");
    text = tr("A container of routes that are patrolled once in a random order.");
  }
  // The task name stays untranslated, while the display name and the description go through tr().
  setTaskName(name, false);
  setDisplayName(display);
  setDescription(text);
  RyQTaskListData *list = myTaskList;
  // Before the first taskList(0) call there may be no list to label; taskList() runs applyKind()
  // again once it has one.
  if (list != nullptr)
    list->setDisplayNames(display, tr("Route"));
}

QDateTime RyQSchedGroupData::time() { return myHelper.time(); }
int RyQSchedGroupData::duration() { return myHelper.duration(); }
bool RyQSchedGroupData::isFixedDuration() { return myHelper.isFixedDuration(); }
int RyQSchedGroupData::status() { return myHelper.status(); }
QDateTime RyQSchedGroupData::firstReportedTime() { return myHelper.firstReportedTime(); }
QDateTime RyQSchedGroupData::secondReportedTime() { return myHelper.secondReportedTime(); }
void RyQSchedGroupData::setTime(const QDateTime &time) { myHelper.setTime(time); }
void RyQSchedGroupData::setDuration(int duration) { myHelper.setDuration(duration); }
void RyQSchedGroupData::setFixedDuration(bool isFixed) { myHelper.setFixedDuration(isFixed); }
void RyQSchedGroupData::setStatus(int status) { myHelper.setStatus(status); }
void RyQSchedGroupData::setFirstReportedTime(const QDateTime &time)
{
  myHelper.setFirstReportedTime(time);
}
void RyQSchedGroupData::setSecondReportedTime(const QDateTime &time)
{
  myHelper.setSecondReportedTime(time);
}

RyQTaskListData *RyQSchedGroupData::taskList(int index)
{
  if (index != 0)
    return nullptr;
  RyQTaskListData *list = myTaskList;
  if (list != nullptr)
    return list;
  lock("RyQSchedGroupData::taskList()");
  list = RyQMacroTaskData::taskList(0);
  if (list != nullptr)
  {
    // Labelling a list that has just been obtained is part of its setup, so it is kept from
    // listeners.
    list->recursiveBlockSignals(true);
    applyKind();
    list->recursiveBlockSignals(false);
  }
  unlock("RyQSchedGroupData::taskList()");
  return list;
}

bool RyQSchedGroupData::isTaskAllowed(RyQTaskData *task)
{
  // The cast also gives null for a null task, which is refused like any task that is not a route.
  return qobject_cast<RyQRouteData *>(task) != nullptr;
}

RyQTaskData *RyQSchedGroupData::clone()
{
  RyQSchedGroupData *copy = new RyQSchedGroupData(time(), mapData());
  // Asks for the list first, so that it is there when signals are blocked and the content is
  // copied.
  copy->taskList(0);
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

void RyQSchedGroupData::copyTo(RyQTaskData *target)
{
  RyQSchedGroupData *targetSched = dynamic_cast<RyQSchedGroupData *>(target);
  if (!RYQ_ASSERT(targetSched != NULL))
    return;
  RyQMacroTaskData::copyTo(target);
  myHelper.copySchedValues(&targetSched->myHelper);
  // Going through the setters lets applyKind() bring the target's names into line with its flags.
  targetSched->setOrdered(isOrdered());
  targetSched->setContinuous(isContinuous());
}

bool RyQSchedGroupData::getMacroFlag() { return false; }
