#ifndef RYQROUTEINFOGOALDOTASK_H
#define RYQROUTEINFOGOALDOTASK_H

#include "RyQRouteInfoTask.h"

/// "_goto": marks the arrival at the goal between a goal task's before and
/// after lines.  Reading it changes nothing.
class RyQRouteInfoGoalDoTask : public RyQRouteInfoTask
{
public:
  RyQRouteInfoGoalDoTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoGoalDoTask() override;

  int process(RyArgumentBuilder *args) override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQROUTEINFOGOALDOTASK_H
