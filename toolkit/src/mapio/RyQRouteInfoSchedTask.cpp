/*
 * A robot task parser that differs only in naming the map's schedule task list as its master list.
 */
#include "RyQRouteInfoSchedTask.h"

#include "RyQMapData.h"

RyQRouteInfoSchedTask::RyQRouteInfoSchedTask(RyQMapData *mapData, const char *keyword,
                                             const char *infoName)
    : RyQRouteInfoRobotTask(mapData, keyword, infoName)
{
}

RyQRouteInfoSchedTask::~RyQRouteInfoSchedTask() = default;

int RyQRouteInfoSchedTask::masterTaskListIndex() { return RyQMapData::SCHEDULE_TASK_LIST; }
