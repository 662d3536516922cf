/*
 * Represents a schedule: a macro task with one list of timed items, a date and a holiday flag.
 * taskList(0) creates the list on first request and connects its signals to the handlers here and
 * in the base class. The add handler chains each new item's statusChanged to itemStatusChanged,
 * and the removal handler undoes that, so listeners can watch the schedule instead of every item.
 * A changed date is announced through the schedule's own signals.
 */
#include "RyQScheduleData.h"

#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQSchedTaskListData.h"

RyQScheduleData::RyQScheduleData(const QString &name, const QString &description,
                                 bool isHoliday, RyQMapData *mapData, QObject *parent,
                                 const char *objectName)
  : RyQMacroTaskData(name, description, mapData, parent, objectName), myIsHoliday(isHoliday)
{
  setObjectName("Schedule Data");
}

RyQScheduleData::~RyQScheduleData() = default;

bool RyQScheduleData::isHoliday() { return myIsHoliday; }

QDate RyQScheduleData::date()
{
  lock("RyQScheduleData::date()");
  const QDate result = myDate;
  unlock("RyQScheduleData::date()");
  return result;
}

void RyQScheduleData::setDate(const QDate &date, bool emitSignal)
{
  lock("RyQScheduleData::setDate()");
  // Setting the same date again is silent.
  if (myDate == date)
  {
    unlock("RyQScheduleData::setDate()");
    return;
  }
  myDate = date;
  // The lock is released before signalling, so directly connected slots do not run while it is
  // held.
  unlock("RyQScheduleData::setDate()");
  // emitSignal governs dateChanged() only; the general data change is posted either way.
  if (emitSignal)
    emit dateChanged();
  postDataChanged();
}

// The result is an invalid QDateTime, so callers have to check it before calculating with it.
QDateTime RyQScheduleData::schedulerTime() { return QDateTime(); }

bool RyQScheduleData::isPaused() { return false; }

bool RyQScheduleData::schedulerState2() { return true; }

bool RyQScheduleData::schedulerState3() { return false; }

bool RyQScheduleData::hasItemWithStatus(int status)
{
  // The schedule's lock is taken before the list's and released after it; code that needs both has
  // to keep this order.
  lock("RyQScheduleData::hasItemWithStatus()");
  RyQTaskListData *list = taskList(0);
  if (!RYQ_ASSERT(list != NULL))
  {
    unlock("RyQScheduleData::hasItemWithStatus()");
    return false;
  }
  bool result = false;
  list->lock("RyQScheduleData::hasItemWithStatus()");
  const int count = list->count();
  // Stops at the first match. An empty list gives false.
  for (int i = 0; i < count && !result; ++i)
  {
    RyQHasSchedTime *item = dynamic_cast<RyQHasSchedTime *>(list->task(i));
    if (!RYQ_ASSERT(item != NULL))
      continue;
    result = item->status() == status;
  }
  list->unlock("RyQScheduleData::hasItemWithStatus()");
  unlock("RyQScheduleData::hasItemWithStatus()");
  return result;
}

RyQTaskListData *RyQScheduleData::taskList(int index)
{
  if (index != 0)
    return nullptr;
  RyQTaskListData *list = myTaskList;
  if (list != nullptr)
    return list;
  lock("RyQScheduleData::taskList()");
  // Another thread may have created the list between the unlocked look above and taking the lock,
  // so it is checked again. Without this a second list could replace the first.
  list = myTaskList;
  if (list != nullptr)
  {
    unlock("RyQScheduleData::taskList()");
    return list;
  }
  list = new RyQSchedTaskListData(taskName(), this);
  myTaskList = list;
  unlock("RyQScheduleData::taskList()");

  // Connected before the list is marked initialized and handed to the caller, so items the caller
  // adds afterwards reach the handlers.
  connect(list, qOverload<const QString &, const QString &, int>(&RyQTaskListData::taskAdded),
          this, &RyQScheduleData::handleTaskAdded);
  connect(list,
          qOverload<const QString &, const QString &, int>(&RyQTaskListData::aboutToRemoveTask),
          this, &RyQScheduleData::handleAboutToRemoveTask);
  connect(list, &RyQDataSubject::dataChanged, this, &RyQMacroTaskData::handleTaskListDataChanged);
  connect(list, &QObject::destroyed, this, &RyQMacroTaskData::handleTaskListDestroyed);
  list->setInitialized(true);
  // A list created while the schedule is blocked did not exist when the block was set, so it has
  // to take it over here. This happens when clone() fills a copy.
  if (signalsBlocked())
    list->blockSignals(true);
  return list;
}

bool RyQScheduleData::isTaskAllowed(RyQTaskData *task)
{
  RyQHasSchedTime *hasSchedTime = dynamic_cast<RyQHasSchedTime *>(task);
  if (!RYQ_ASSERT(hasSchedTime != NULL))
    return false;
  // Having a schedule time is only the first condition; the base class can still refuse the task.
  return RyQMacroTaskData::isTaskAllowed(task);
}

void RyQScheduleData::handleTaskAdded(const QString &listName, const QString &taskName,
                                      int index)
{
  // The base class handles the addition first; the item is then looked up by index in the current
  // list.
  RyQMacroTaskData::handleTaskAdded(listName, taskName, index);
  lock("RyQScheduleData::handleTaskAdded()");
  RyQTaskListData *list = myTaskList;
  if (RYQ_ASSERT(list != NULL))
  {
    RyQTaskData *newTask = list->task(index);
    if (RYQ_ASSERT(newTask != NULL))
      connect(newTask, SIGNAL(statusChanged(int)), this, SIGNAL(itemStatusChanged(int)),
              Qt::UniqueConnection);
  }
  unlock("RyQScheduleData::handleTaskAdded()");
}

void RyQScheduleData::handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                              int index)
{
  lock("RyQScheduleData::handleAboutToRemoveTask()");
  RyQTaskListData *list = myTaskList;
  if (!RYQ_ASSERT(list != NULL))
  {
    unlock("RyQScheduleData::handleAboutToRemoveTask()");
    return;
  }
  // A negative index stands for all items. In a list of three, -1 disconnects all three, while 2
  // disconnects only the last.
  if (index < 0)
  {
    const int count = list->count();
    for (int i = 0; i < count; ++i)
    {
      RyQTaskData *oldTask = list->task(i);
      if (RYQ_ASSERT(oldTask != NULL))
        disconnect(oldTask, SIGNAL(statusChanged(int)), this, SIGNAL(itemStatusChanged(int)));
    }
  }
  else
  {
    RyQTaskData *oldTask = list->task(index);
    if (!RYQ_ASSERT(oldTask != NULL))
    {
      unlock("RyQScheduleData::handleAboutToRemoveTask()");
      return;
    }
    disconnect(oldTask, SIGNAL(statusChanged(int)), this, SIGNAL(itemStatusChanged(int)));
  }
  unlock("RyQScheduleData::handleAboutToRemoveTask()");
  // The base class is told last and outside the lock, after the status connections are gone.
  RyQMacroTaskData::handleAboutToRemoveTask(listName, taskName, index);
}

RyQTaskData *RyQScheduleData::clone()
{
  RyQScheduleData *copy =
      new RyQScheduleData(taskName(), description(), myIsHoliday, mapData());
  // Blocks the copy's signals while it is filled. It is marked initialized after the block is
  // lifted, when its content is complete.
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  return copy;
}

void RyQScheduleData::copyTo(RyQTaskData *target)
{
  RyQMacroTaskData::copyTo(target);
  RyQScheduleData *targetSched = dynamic_cast<RyQScheduleData *>(target);
  if (!RYQ_ASSERT(targetSched != NULL))
    return;
  // date() releases the source's lock before setDate() takes the target's, so the two are not held
  // together. With false, dateChanged() is not emitted for a copied date.
  targetSched->setDate(date(), false);
}
