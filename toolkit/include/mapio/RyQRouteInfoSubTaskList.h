#ifndef RYQROUTEINFOSUBTASKLIST_H
#define RYQROUTEINFOSUBTASKLIST_H

#include <vector>

#include "RyQRouteInfo.h"

/// A writer of a task followed by the tasks of its list 0: the head parser
/// writes the task's line, the member builders each sub-task (a schedule
/// route group and its routes).
class RyQRouteInfoSubTaskList : public RyQRouteInfo
{
public:
  explicit RyQRouteInfoSubTaskList(RyQRouteInfo *head);
  ~RyQRouteInfoSubTaskList() override;

  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  RyQMapData *mapData() override;
  void setMapData(RyQMapData *mapData) override;

  virtual void addTaskBuilder(RyQArgTaskBuilder *builder);

private:
  RyQMapData *mySubMapData;
  RyQRouteInfo *myHead;
  std::vector<RyQArgTaskBuilder *> myBuilders;
};

#endif // RYQROUTEINFOSUBTASKLIST_H
