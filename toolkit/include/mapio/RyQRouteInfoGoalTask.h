#ifndef RYQROUTEINFOGOALTASK_H
#define RYQROUTEINFOGOALTASK_H

#include "RyQRouteInfoTask.h"

/// "GoalTask": a goal task of the current list, bound to the goal named by
/// its first parameter (active, or inactive, which marks it inactive).  Its
/// goal lists start switched off where not empty; the attribute lines that
/// follow switch them on.
class RyQRouteInfoGoalTask : public RyQRouteInfoTask
{
public:
  RyQRouteInfoGoalTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoGoalTask() override;

  bool polishTask(RyQTaskData *task) override;
  /// 0 for a task that is not a goal task; 2 for one without its goal.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQROUTEINFOGOALTASK_H
