#ifndef RYQROUTEINFOROUTETASK_H
#define RYQROUTEINFOROUTETASK_H

#include "RyQRouteInfoMacroTask.h"

/// "RouteTask": a reference to a route of the map (drag payloads, schedule
/// groups).  There are no forward references to routes.
class RyQRouteInfoRouteTask : public RyQRouteInfoMacroTask
{
public:
  RyQRouteInfoRouteTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoRouteTask() override;

  RyQTaskData *createTask(const QString &taskName) override;
  /// Writes a route, or a reference to a route; 0 for anything else.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQROUTEINFOROUTETASK_H
