/*
 * Extends a pose with a goal name, stored as the map object name, and with task lists for before
 * and after the goal. Both constructors define the task lists before a name or position is set,
 * the longer one by delegating to the shorter.
 */
#include "RyQGoalData.h"

#include "RyQGlobal.h"

RyQGoalData::RyQGoalData(int headingMode)
  : RyQPoseData(RyQ::NULL_ROBOT_ID, headingMode, true)
{
  setObjectName(QStringLiteral("Goal Data"));
  defineTaskLists();
}

RyQGoalData::RyQGoalData(const QString &goalName, int x, int y, bool hasHeading, double heading,
                         int headingMode)
  : RyQGoalData(headingMode)
{
  setGoalName(goalName);
  setPosition(x, y);
  setHasHeading(hasHeading);
  setHeading(heading);
  // Set last, once name, position and heading are in place.
  setInitialized(true);
}

RyQCoordDataSubject *RyQGoalData::clone()
{
  RyQGoalData *copy = new RyQGoalData(headingMode());
  if (!RYQ_ASSERT(copy != NULL))
    return nullptr;
  // Signals stay blocked while the copy is filled, so half-copied values are not announced.
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  return copy;
}

QString RyQGoalData::labelText() { return tr("%1").arg(goalName()); }

void RyQGoalData::copyTo(RyQCoordDataSubject *target)
{
  // A target of another type fails the assertion and is left untouched.
  RyQGoalData *targetGoal = dynamic_cast<RyQGoalData *>(target);
  if (!RYQ_ASSERT(targetGoal != NULL))
    return;
  RyQPoseData::copyTo(target);
}

QString RyQGoalData::goalName() { return getMapObjectName(); }

void RyQGoalData::setGoalName(const QString &goalName) { setMapObjectName(goalName); }

void RyQGoalData::defineTaskLists()
{
  QStringList taskListIds;
  taskListIds << QStringLiteral("GoalBefore") << QStringLiteral("GoalAfter");
  QStringList taskListNames;
  taskListNames << tr("before this goal") << tr("after this goal");
  RYQ_ASSERT(taskListIds.count() == TASK_LIST_COUNT);
  RYQ_ASSERT(taskListNames.count() == TASK_LIST_COUNT);
  // Missing entries are padded with empty strings, so both lists reach the count passed to
  // setTaskListInfo.
  while (taskListIds.count() < TASK_LIST_COUNT)
    taskListIds << QString("");
  while (taskListNames.count() < TASK_LIST_COUNT)
    taskListNames << QString("");
  setTaskListInfo(TASK_LIST_COUNT, taskListIds, taskListNames, QStringList());
}
