/*
 * Marks each task it reads as having parameters that are not initialized, and on saving writes
 * only tasks still in that state, through the base class.
 */
#include "RyQRouteInfoRobotTask.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"

RyQRouteInfoRobotTask::RyQRouteInfoRobotTask(RyQMapData *mapData, const char *keyword,
                                             const char *infoName)
    : RyQRouteInfoTask(mapData, keyword, infoName)
{
}

RyQRouteInfoRobotTask::~RyQRouteInfoRobotTask() = default;

bool RyQRouteInfoRobotTask::polishTask(RyQTaskData *task)
{
  if (!RYQ_ASSERT(task != NULL))
    return false;
  task->setParamsInitialized(false);
  return true;
}

// An initialized task is declined, not failed, so it writes no line here and raises no error.
int RyQRouteInfoRobotTask::addArgBuilder(std::list<RyArgumentBuilder *> *lines,
                                         RyQTaskListData *taskList, RyQTaskData *task,
                                         RyConfigArg *param)
{
  if ((task == nullptr) || task->isParamsInitialized())
    return NOT_HANDLED;
  return RyQRouteInfoTask::addArgBuilder(lines, taskList, task, param);
}

int RyQRouteInfoRobotTask::missingDefinitionStatus() { return NOT_HANDLED; }
