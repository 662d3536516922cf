#ifndef RYQROUTEINFOSCHEDTASK_H
#define RYQROUTEINFOSCHEDTASK_H

#include "RyQRouteInfoRobotTask.h"

/// "SchedTask" (drag payloads): a robot task defined in the schedule task
/// list.
class RyQRouteInfoSchedTask : public RyQRouteInfoRobotTask
{
public:
  RyQRouteInfoSchedTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoSchedTask() override;

  int masterTaskListIndex() override;
};

#endif // RYQROUTEINFOSCHEDTASK_H
