#ifndef RYQROUTEINFOROBOTTASK_H
#define RYQROUTEINFOROBOTTASK_H

#include "RyQRouteInfoTask.h"

/// "RobotTask" (drag payloads): a task whose parameters are not resolved
/// against the map, such as one from a robot's own task list.
class RyQRouteInfoRobotTask : public RyQRouteInfoTask
{
public:
  RyQRouteInfoRobotTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoRobotTask() override;

  bool polishTask(RyQTaskData *task) override;
  /// 0 for a task of the map (parameters resolved) or whose definition is
  /// not in this parser's list, so that the next writer may take it.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

protected:
  int missingDefinitionStatus() override;
};

#endif // RYQROUTEINFOROBOTTASK_H
