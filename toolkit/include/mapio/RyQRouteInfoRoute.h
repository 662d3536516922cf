#ifndef RYQROUTEINFOROUTE_H
#define RYQROUTEINFOROUTE_H

#include "RyQRouteInfoList.h"

/// "Route": opens the task list of a new route of the map's route list.
/// A second route of the same name fails, and its task lines go nowhere.
class RyQRouteInfoRoute : public RyQRouteInfoList
{
public:
  RyQRouteInfoRoute(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoRoute() override;

  RyQTaskListData *createTaskList(const QString &listName, RyArgumentBuilder *args) override;
};

#endif // RYQROUTEINFOROUTE_H
