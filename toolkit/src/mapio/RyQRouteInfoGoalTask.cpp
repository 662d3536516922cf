/*
 * Ties a task read from a line to the goal named by its first parameter, and lets goal tasks be
 * saved only while they have goal data. polishTask() also switches off the lists that hold tasks,
 * so that the attribute lines read afterwards decide which are on.
 */
#include "RyQRouteInfoGoalTask.h"

#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

RyQRouteInfoGoalTask::RyQRouteInfoGoalTask(RyQMapData *mapData, const char *keyword,
                                           const char *infoName)
    : RyQRouteInfoTask(mapData, keyword, infoName)
{
}

RyQRouteInfoGoalTask::~RyQRouteInfoGoalTask() = default;

// Only a goal that cannot be found marks the task invalid; the earlier exits leave the task as it
// was.
bool RyQRouteInfoGoalTask::polishTask(RyQTaskData *task)
{
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(task);
  if (!RYQ_ASSERT((goalTask != NULL) && (goalTask->params() != NULL) && (mapData() != NULL)))
    return false;
  auto iter = goalTask->params()->begin();
  if (!RYQ_ASSERT(iter != goalTask->params()->end()))
    return false;
  // getString() is read only once the parameter is known to be a string.
  if (iter->getType() != RyConfigArg::STRING)
    return false;
  const QString goalName = RyQ::toQString(iter->getString());
  RyQGoalData *goal = qobject_cast<RyQGoalData *>(mapData()->findGoal(goalName));
  if (goal != nullptr)
    goalTask->setGoal(goal);
  else
  {
    // Reached also when the active search finds something that is not a RyQGoalData, as the cast
    // then gives null.
    goal = qobject_cast<RyQGoalData *>(mapData()->findObject(goalName, false));
    if (goal == nullptr)
    {
      qWarning("RyQRouteInfoGoalTask::polishTask(%s) cannot find goal %s",
               RyLog::escaped(qPrintable(goalTask->taskName())).c_str(),
               RyLog::escaped(qPrintable(goalName)).c_str());
      goalTask->setValid(false);
      return false;
    }
    qDebug("RyQRouteInfoGoalTask::polishTask(%s) goal %s is inactive",
           RyLog::escaped(qPrintable(goalTask->taskName())).c_str(),
           RyLog::escaped(qPrintable(goalName)).c_str());
    goalTask->setGoal(goal);
    // The task keeps its inactive goal, so it stays in the list and can still be saved.
    goalTask->setActive(false);
  }
  // If lists 0 and 3 hold tasks, both go off here; a later "_everyAfter" line turns list 3 on
  // again and list 0 stays off.
  for (int i = 0; i < RyQGoalTaskData::TASK_LIST_COUNT; ++i)
  {
    RyQTaskListData *list = goalTask->taskList(i);
    if ((list != nullptr) && !list->isEmpty())
      goalTask->setTaskListEnabled(i, false, false);
  }
  return true;
}

int RyQRouteInfoGoalTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                        RyQTaskListData *taskList, RyQTaskData *task,
                                        RyConfigArg *param)
{
  // NOT_HANDLED means another kind of task; FAILED below means a goal task that cannot be saved.
  if ((task == nullptr) || !task->isGoalTask())
    return NOT_HANDLED;
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(task);
  if (!RYQ_ASSERT(goalTask != NULL))
    return FAILED;
  if (goalTask->goalData() == nullptr)
  {
    qWarning("RyQRouteInfoGoalTask::addArgBuilder() cannot save goal task %s, goal data not "
             "found",
             RyLog::escaped(qPrintable(goalTask->displayName())).c_str());
    return FAILED;
  }
  return RyQRouteInfoTask::addArgBuilder(lines, taskList, task, param);
}
