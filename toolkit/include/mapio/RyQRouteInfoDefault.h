#ifndef RYQROUTEINFODEFAULT_H
#define RYQROUTEINFODEFAULT_H

#include "RyQRouteInfo.h"

/// The section's fallback for keywords without a parser.  A line whose
/// argument 1 names a map object is an obsolete object list: its task
/// lines are read and dropped (1).  Any other line is ignored (0).
class RyQRouteInfoDefault : public RyQRouteInfo
{
public:
  RyQRouteInfoDefault(RyQMapData *mapData, const char *infoName);
  ~RyQRouteInfoDefault() override;

  int process(RyArgumentBuilder *args) override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQROUTEINFODEFAULT_H
