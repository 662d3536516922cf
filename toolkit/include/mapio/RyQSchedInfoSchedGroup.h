#ifndef RYQSCHEDINFOSCHEDGROUP_H
#define RYQSCHEDINFOSCHEDGROUP_H

#include "RyQSchedInfoSchedItem.h"

/// "Group": a route group with its ordered and continuous flags; the
/// "GroupRoute" lines after it fill it.
class RyQSchedInfoSchedGroup : public RyQSchedInfoSchedItem
{
public:
  RyQSchedInfoSchedGroup(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQSchedInfoSchedGroup() override;

  RyQTaskData *parseTask(RyArgumentBuilder *args) override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQSCHEDINFOSCHEDGROUP_H
