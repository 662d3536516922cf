#ifndef RYQSCHEDINFOSCHEDROUTE_H
#define RYQSCHEDINFOSCHEDROUTE_H

#include "RyQSchedInfoSchedItem.h"

/// "Route": a scheduled run of a route of the map.
class RyQSchedInfoSchedRoute : public RyQSchedInfoSchedItem
{
public:
  RyQSchedInfoSchedRoute(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQSchedInfoSchedRoute() override;

  RyQTaskData *parseTask(RyArgumentBuilder *args) override;
  /// Scheduled routes only; one whose route is gone fails (2).
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQSCHEDINFOSCHEDROUTE_H
