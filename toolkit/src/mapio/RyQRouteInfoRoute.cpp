/*
 * Makes a new route for each route line, appends it to the map's route list and returns its first
 * list as the current one. Unlike macros, an existing route is not reused.
 */
#include "RyQRouteInfoRoute.h"

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQRouteData.h"
#include "RyQTaskListData.h"

RyQRouteInfoRoute::RyQRouteInfoRoute(RyQMapData *mapData, const char *keyword,
                                     const char *infoName)
    : RyQRouteInfoList(mapData, keyword, infoName)
{
}

RyQRouteInfoRoute::~RyQRouteInfoRoute() = default;

RyQTaskListData *RyQRouteInfoRoute::createTaskList(const QString &listName, RyArgumentBuilder *)
{
  if (!RYQ_ASSERT(mapData() != NULL))
    return nullptr;
  RyQTaskListData *routeList = mapData()->taskList(RyQMapData::ROUTE_LIST);
  if (!RYQ_ASSERT(routeList != NULL))
    return nullptr;
  RyQRouteData *route = new RyQRouteData(listName, mapData());
  if (!routeList->append(route, false))
  {
    // A refused route is in no list, so it is freed here; the null then fails the check below.
    delete route;
    route = nullptr;
  }
  if (!RYQ_ASSERT(route != NULL))
    return nullptr;
  return route->taskList(0);
}
