#ifndef RYQSCHEDINFOSCHEDGROUPROUTE_H
#define RYQSCHEDINFOSCHEDGROUPROUTE_H

#include "RyQRouteInfoRouteTask.h"

/// "GroupRoute": a route of the route group read last.
class RyQSchedInfoSchedGroupRoute : public RyQRouteInfoRouteTask
{
public:
  RyQSchedInfoSchedGroupRoute(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQSchedInfoSchedGroupRoute() override;

  /// Appends the route reference to the current group; leaves the reading
  /// context as it is.
  int process(RyArgumentBuilder *args) override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  RyQTaskData *parseTask(RyArgumentBuilder *args) override;
};

#endif // RYQSCHEDINFOSCHEDGROUPROUTE_H
