/*
 * Answers questions about the goals of a route, which is a macro task keeping its steps in task
 * list 0. goalCount(), goals() and findGoal() walk that list under the route's lock, pass over
 * null and non-goal steps, and treat a missing list as an empty one. Initialization handling is
 * passed straight on to the macro task base.
 */
#include "RyQRouteData.h"

#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQTaskListData.h"

RyQRouteData::RyQRouteData(const QString &name, RyQMapData *mapData, QObject *parent,
                           const char *objectName)
  : RyQMacroTaskData(name, QString(""), mapData, parent, objectName)
{
  setObjectName("Route Data");
}

RyQRouteData::~RyQRouteData() = default;

bool RyQRouteData::isInitialized() { return RyQMacroTaskData::isInitialized(); }

bool RyQRouteData::connectInitialized(QObject *receiver, const char *initializedSlot,
                                      const char *destroyedSlot)
{
  return RyQMacroTaskData::connectInitialized(receiver, initializedSlot, destroyedSlot);
}

namespace {

/// The goal of a goal step, with the report for a step without one.
RyQGoalData *stepGoal(RyQTaskData *task)
{
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(task);
  if (!RYQ_ASSERT((goalTask != NULL) && (goalTask->goalData() != NULL)))
    return nullptr;
  return goalTask->goalData();
}

} // namespace

// Counts goal steps without looking at their goal data. With three goal steps of which one has no
// goal data, this returns 3 while goals() returns two entries.
int RyQRouteData::goalCount()
{
  if (!RYQ_ASSERT(taskListCount() > 0))
    return 0;
  lock("RyQRouteData::goalCount()");
  int result = 0;
  RyQTaskListData *list = taskList(0);
  const int count = list != nullptr ? list->count() : 0;
  for (int i = 0; i < count; ++i)
  {
    RyQTaskData *task = list->task(i);
    if (task != nullptr && task->isGoalTask())
      ++result;
  }
  unlock("RyQRouteData::goalCount()");
  return result;
}

QList<RyQCoordDataSubject *> RyQRouteData::goals()
{
  QList<RyQCoordDataSubject *> result;
  if (!RYQ_ASSERT(taskListCount() > 0))
    return result;
  lock("RyQRouteData::goals()");
  RyQTaskListData *list = taskList(0);
  const int count = list != nullptr ? list->count() : 0;
  for (int i = 0; i < count; ++i)
  {
    RyQTaskData *task = list->task(i);
    if (task == nullptr || !task->isGoalTask())
      continue;
    RyQGoalData *goal = stepGoal(task);
    if (goal != nullptr)
      result.append(goal);
  }
  unlock("RyQRouteData::goals()");
  return result;
}

// The walk stops at the first step whose goal has this name, so a goal visited twice is found at
// its earlier step. Null means that no step matched.
RyQCoordDataSubject *RyQRouteData::findGoal(const QString &name)
{
  if (!RYQ_ASSERT(taskListCount() > 0))
    return nullptr;
  lock("RyQRouteData::findGoal()");
  RyQCoordDataSubject *result = nullptr;
  RyQTaskListData *list = taskList(0);
  const int count = list != nullptr ? list->count() : 0;
  for (int i = 0; i < count && result == nullptr; ++i)
  {
    RyQTaskData *task = list->task(i);
    if (task == nullptr || !task->isGoalTask())
      continue;
    RyQGoalData *goal = stepGoal(task);
    if (goal != nullptr && goal->goalName() == name)
      result = goal;
  }
  unlock("RyQRouteData::findGoal()");
  return result;
}

bool RyQRouteData::isRouteGoalList() { return true; }

RyQTaskData *RyQRouteData::clone()
{
  RyQRouteData *copy = new RyQRouteData(taskName(), mapData());
  // Signals stay blocked until the content is complete, so listeners do not see a half-copied
  // route. The copy is marked initialized only after the block is lifted.
  copy->recursiveBlockSignals(true);
  copyTo(copy);
  copy->recursiveBlockSignals(false);
  copy->setInitialized(true);
  return copy;
}
