#ifndef RYQROUTEINFOCOORDTASKLIST_H
#define RYQROUTEINFOCOORDTASKLIST_H

#include "RyQRouteInfoList.h"

/// A task-list id of a map object type ("GoalBefore", "GoalAfter", ...):
/// opens that task list of the map object named on the line, active or
/// inactive.
class RyQRouteInfoCoordTaskList : public RyQRouteInfoList
{
public:
  RyQRouteInfoCoordTaskList(RyQMapData *mapData, const char *taskListId, const char *infoName);
  ~RyQRouteInfoCoordTaskList() override;

  RyQTaskListData *createTaskList(const QString &listName, RyArgumentBuilder *args) override;

private:
  QString myTaskListId;
};

#endif // RYQROUTEINFOCOORDTASKLIST_H
