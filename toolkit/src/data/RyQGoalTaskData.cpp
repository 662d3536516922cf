/*
 * Models the task of driving to a goal, whose shown name and string parameter follow the goal's
 * name. Positions 1 and 2 are the lists that RyQCoordTaskData numbers 0 and 1; positions 0 and 3
 * come from two tasks in the map's special list. A rename goes to the goal first and returns
 * through handleCoordDataChanged, which updates the cached name and emits the signals. Additions
 * and removals in either kind of list are passed on with the position numbers used here.
 */
#include "RyQGoalTaskData.h"

#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQTaskListData.h"

RyQGoalTaskData::RyQGoalTaskData(const QString &taskName, const QString &description,
                                 const QString &taskClasses, int numArgs, RyQMapData *mapData,
                                 QObject *parent, const char *name)
  : RyQCoordTaskData(taskName, description, taskClasses, numArgs, mapData, parent, name)
{
  // Task lists start out enabled; copyTo() later replaces these flags when a task is cloned.
  for (bool &isEnabled : myIsTaskListEnabled)
    isEnabled = true;
  addGoalParam();
}

RyQGoalTaskData::RyQGoalTaskData(RyQGoalData *goal, QObject *parent, const char *name)
  : RyQCoordTaskData(QStringLiteral("goto"), QStringLiteral("Drives to a goal"),
                     QStringLiteral("Move"), 1, nullptr, parent, name)
{
  for (bool &isEnabled : myIsTaskListEnabled)
    isEnabled = true;
  addGoalParam();
  if (goal != nullptr)
    setGoal(goal);
}

void RyQGoalTaskData::addGoalParam()
{
  char empty[1] = {'\0'};
  const QByteArray description = tr("Name of the goal to which to drive").toLatin1();
  // The parameter starts empty and receives the goal's name in handleCoordDataChanged. The
  // description bytes sit in a local so that the pointer stays valid during the call.
  addParam(RyConfigArg("goal to go to", empty, description.constData(), 0));
}

QString RyQGoalTaskData::displayName()
{
  lock("RyQGoalTaskData::displayName()");
  // Built on first request and then served from the cache, which handleCoordDataChanged replaces
  // when the goal's name differs. Without a goal the placeholder text is used.
  if (myDisplayName.empty())
  {
    RyQGoalData *goal = goalData();
    const QString name = goal != nullptr ? goal->goalName() : tr("goto (a goal)");
    RyQ::toStdString(&myDisplayName, name);
  }
  const QString result = RyQ::toQString(myDisplayName);
  unlock("RyQGoalTaskData::displayName()");
  return result;
}

bool RyQGoalTaskData::isGoalTask() { return true; }

int RyQGoalTaskData::taskListCount() { return TASK_LIST_COUNT; }

RyQTaskData *RyQGoalTaskData::everyGoalTask(int which)
{
  RyQTaskListData *special = mapSpecialList(mapData());
  // Index 0 is the task for before and index 1 the one for after. A list with fewer than two
  // entries yields null for both.
  if (special == nullptr || special->count() <= 1)
    return nullptr;
  return special->task(which);
}

RyQTaskListData *RyQGoalTaskData::taskList(int position)
{
  lock("RyQGoalTaskData::taskList()");
  RyQTaskListData *result = nullptr;
  if (position == 1 || position == 2)
  {
    // Positions here run one ahead of the base class: 1 maps to its list 0, and 2 to its list 1.
    result = RyQCoordTaskData::taskList(position - 1);
  }
  else if (position == 0 || position == 3)
  {
    // Position 0 uses the first list of special task 0, position 3 that of special task 1. The
    // result stays null if the task is missing or has no list.
    RyQTaskData *every = everyGoalTask(position == 0 ? 0 : 1);
    if (every != nullptr && every->taskListCount() >= 1)
      result = every->taskList(0);
  }
  unlock("RyQGoalTaskData::taskList()");
  return result;
}

bool RyQGoalTaskData::isTaskListEmpty(int position)
{
  lock("RyQGoalTaskData::isTaskListEmpty()");
  // A position without a list counts as empty, and so does a number outside 0 to 3.
  bool result = true;
  if (position == 1 || position == 2)
  {
    result = RyQCoordTaskData::isTaskListEmpty(position - 1);
  }
  else if (position == 0 || position == 3)
  {
    RyQTaskData *every = everyGoalTask(position == 0 ? 0 : 1);
    if (every != nullptr && every->taskListCount() >= 1)
      result = every->isTaskListEmpty(0);
  }
  unlock("RyQGoalTaskData::isTaskListEmpty()");
  return result;
}

bool RyQGoalTaskData::setTaskName(const QString &name, bool)
{
  if (RyQ::isStringEmpty(name))
    return false;
  lock("RyQGoalTaskData::setTaskName()");
  RyQCoordDataSubject *goal = coordData();
  // The name belongs to the goal, so without one there is nothing to rename. The lock is still
  // held during the rename below; if the goal's change arrives directly, handleCoordDataChanged
  // locks again in the same thread.
  if (goal == nullptr)
  {
    unlock("RyQGoalTaskData::setTaskName()");
    return false;
  }
  // The display name stays until the goal's rename comes back through
  // handleCoordDataChanged, which announces it with the old name.
  goal->setMapObjectName(name);
  markObjectTypeEdited(goal);
  unlock("RyQGoalTaskData::setTaskName()");
  return true;
}

RyQTaskData *RyQGoalTaskData::clone()
{
  lock("RyQGoalTaskData::clone()");
  RyQGoalTaskData *copy =
      new RyQGoalTaskData(taskName(), description(), QString(), numArgs(), mapData());
  if (!RYQ_ASSERT(copy != NULL))
  {
    unlock("RyQGoalTaskData::clone()");
    return nullptr;
  }
  // Keeps the copy silent while copyTo() fills it; it is marked initialized after signals are
  // allowed again.
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  unlock("RyQGoalTaskData::clone()");
  return copy;
}

void RyQGoalTaskData::setMapData(RyQMapData *mapData)
{
  lock("RyQGoalTaskData::setMapData()");
  RyQMapData *old = RyQCoordTaskData::mapData();
  // Links to the old map's special tasks are cut before the base class switches maps. Otherwise
  // this task would go on relaying changes from a map it no longer uses.
  if (old != nullptr && myIsEveryGoalConnected)
  {
    RyQTaskListData *special = mapSpecialList(old);
    if (special != nullptr)
    {
      for (int i = 0; i < 2; ++i)
      {
        RyQTaskData *every = special->task(i);
        // The null signal and slot remove every connection from that task to this object, so the
        // calls below need no counterpart one by one.
        if (every != nullptr)
          QObject::disconnect(every, nullptr, this, nullptr);
      }
    }
  }
  myIsEveryGoalConnected = false;
  RyQCoordTaskData::setMapData(mapData);
  if (mapData != nullptr)
  {
    RyQTaskListData *special = mapSpecialList(mapData);
    RyQTaskData *before = special != nullptr ? special->task(0) : nullptr;
    RyQTaskData *after = special != nullptr ? special->task(1) : nullptr;
    using TaskSignal = void (RyQTaskData::*)(const QString &, int, const QString &, int);
    // The pointer type selects the signal form that carries list name, list index, task name and
    // task index, as the handlers expect.
    const TaskSignal added = &RyQTaskData::taskAdded;
    const TaskSignal removed = &RyQTaskData::aboutToRemoveTask;
    // True when at least one of the two tasks gets connected; the next setMapData call relies on
    // it to know whether to disconnect.
    myIsEveryGoalConnected = before != nullptr || after != nullptr;
    if (before != nullptr)
    {
      connect(before, added, this, &RyQGoalTaskData::handleBeforeEveryTaskAdded);
      connect(before, removed, this, &RyQGoalTaskData::handleBeforeEveryTaskRemoved);
      // Signal to signal: a change in the shared task is announced as a change of this goal task
      // too.
      connect(before, &RyQDataSubject::dataChanged, this, &RyQDataSubject::dataChanged);
    }
    if (after != nullptr)
    {
      connect(after, added, this, &RyQGoalTaskData::handleAfterEveryTaskAdded);
      connect(after, removed, this, &RyQGoalTaskData::handleAfterEveryTaskRemoved);
      connect(after, &RyQDataSubject::dataChanged, this, &RyQDataSubject::dataChanged);
    }
  }
  unlock("RyQGoalTaskData::setMapData()");
}

void RyQGoalTaskData::copyTo(RyQTaskData *target)
{
  // The flags exist only in this class, so a target of another type is rejected before the base
  // class copies anything.
  RyQGoalTaskData *goalTarget = dynamic_cast<RyQGoalTaskData *>(target);
  if (!RYQ_ASSERT(goalTarget))
    return;
  RyQCoordTaskData::copyTo(target);
  lock("RyQGoalTaskData::copyTo()");
  // Assigned directly rather than through setTaskListEnabled, so the target emits no
  // taskListEnabledChanged.
  for (int i = 0; i < TASK_LIST_COUNT; ++i)
    goalTarget->myIsTaskListEnabled[i] = myIsTaskListEnabled[i];
  unlock("RyQGoalTaskData::copyTo()");
}

RyQGoalData *RyQGoalTaskData::goalData() { return dynamic_cast<RyQGoalData *>(coordData()); }

void RyQGoalTaskData::setGoal(RyQGoalData *goal) { setCoordData(goal); }

bool RyQGoalTaskData::isTaskListEnabled(int position)
{
  // An out-of-range position reads as disabled, whereas setTaskListEnabled asserts on it.
  if (position < 0 || position >= TASK_LIST_COUNT)
    return false;
  lock("RyQGoalTaskData::isTaskListEnabled()");
  const bool result = myIsTaskListEnabled[position];
  unlock("RyQGoalTaskData::isTaskListEnabled()");
  return result;
}

void RyQGoalTaskData::setTaskListEnabled(int position, bool isEnabled, bool emitSignal)
{
  const int listIndex = position;
  if (!RYQ_ASSERT((listIndex >= 0) && (listIndex < TASK_LIST_COUNT)))
    return;
  lock("RyQGoalTaskData::setTaskListEnabled()");
  if (myIsTaskListEnabled[position] == isEnabled)
  {
    unlock("RyQGoalTaskData::setTaskListEnabled()");
    return;
  }
  myIsTaskListEnabled[position] = isEnabled;
  unlock("RyQGoalTaskData::setTaskListEnabled()");
  // A false emitSignal holds back this signal alone; the data change below is posted either way.
  if (emitSignal)
    emit taskListEnabledChanged(position, isEnabled);
  postDataChanged();
}

void RyQGoalTaskData::handleCoordDataChanged()
{
  lock("RyQGoalTaskData::handleCoordDataChanged()");
  RyQGoalData *goal = goalData();
  if (!RYQ_ASSERT(goal != NULL))
  {
    unlock("RyQGoalTaskData::handleCoordDataChanged()");
    return;
  }
  const QString goalName = goal->goalName();
  std::string goalBytes;
  RyQ::toStdString(&goalBytes, goalName);
  // The goal also reports changes that leave its name alone, such as a move. These end here, with
  // no rename signals.
  if (goalBytes == myDisplayName)
  {
    unlock("RyQGoalTaskData::handleCoordDataChanged()");
    return;
  }
  const QString oldDisplayName = RyQ::toQString(myDisplayName);
  myDisplayName = goalBytes;
  // The goal parameter comes first in the list and has to carry the same name as the cache.
  if (!myParams.empty())
    myParams.front().setString(goalBytes.c_str());
  // Filling in a name for the first time is not an edit; replacing an existing one is.
  if (!oldDisplayName.isEmpty())
    markRouteInfoEdited();
  unlock("RyQGoalTaskData::handleCoordDataChanged()");
  // Renaming "A" to "B" emits taskNameChanged("B"), then taskNameChanged("B", "A"), then
  // dataChanged, with the lock already released.
  emit taskNameChanged(goalName);
  emit taskNameChanged(goalName, oldDisplayName);
  emit dataChanged();
}

void RyQGoalTaskData::handleCoordDataDestroyed()
{
  lock("RyQGoalTaskData::handleCoordDataDestroyed()");
  // Clears the parameter so that it does not keep naming a goal that is gone. The type is checked
  // first because the value is set as a string.
  if (!myParams.empty() && myParams.front().getType() == RyConfigArg::STRING)
    myParams.front().setString("");
  unlock("RyQGoalTaskData::handleCoordDataDestroyed()");
  // Emitted before the base class handles the loss, so directly connected slots run first.
  emit goalDestroyed();
  RyQCoordTaskData::handleCoordDataDestroyed();
}

void RyQGoalTaskData::handleSubTaskAdded(const QString &listName, const QString &taskName,
                                         int index)
{
  lock("RyQGoalTaskData::handleSubTaskAdded()");
  // sender() is meaningful only while a slot runs from a signal. A negative index means the sender
  // is not one of this task's lists, and nothing is passed on.
  const int goalList = taskListIndex(sender());
  unlock("RyQGoalTaskData::handleSubTaskAdded()");
  // Adding 1 turns the base index into a position: base list 0 is reported as 1, base list 1 as 2.
  if (goalList >= 0)
    emit taskAdded(listName, goalList + 1, taskName, index);
}

void RyQGoalTaskData::handleSubTaskRemoved(const QString &listName, const QString &taskName,
                                           int index)
{
  lock("RyQGoalTaskData::handleSubTaskRemoved()");
  const int goalList = taskListIndex(sender());
  unlock("RyQGoalTaskData::handleSubTaskRemoved()");
  // Shifted as in handleSubTaskAdded, so that additions and removals name the same position.
  if (goalList >= 0)
    emit aboutToRemoveTask(listName, goalList + 1, taskName, index);
}

void RyQGoalTaskData::handleBeforeEveryTaskAdded(const QString &listName, int,
                                                 const QString &taskName, int index)
{
  // The list index sent by the special task counts within that task, so it is replaced by position
  // 0 here.
  emit taskAdded(listName, 0, taskName, index);
}

void RyQGoalTaskData::handleBeforeEveryTaskRemoved(const QString &listName, int,
                                                   const QString &taskName, int index)
{
  emit aboutToRemoveTask(listName, 0, taskName, index);
}

void RyQGoalTaskData::handleAfterEveryTaskAdded(const QString &listName, int,
                                                const QString &taskName, int index)
{
  // Position 3 is where taskList() finds the list of the second special task.
  emit taskAdded(listName, 3, taskName, index);
}

void RyQGoalTaskData::handleAfterEveryTaskRemoved(const QString &listName, int,
                                                  const QString &taskName, int index)
{
  emit aboutToRemoveTask(listName, 3, taskName, index);
}
