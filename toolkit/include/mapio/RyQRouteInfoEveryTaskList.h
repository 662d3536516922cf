#ifndef RYQROUTEINFOEVERYTASKLIST_H
#define RYQROUTEINFOEVERYTASKLIST_H

#include "RyQRouteInfoList.h"

/// "EveryBefore" (type 0) and "EveryAfter" (type 1): open the list of the
/// tasks run before going to, or after arriving at, any goal.
class RyQRouteInfoEveryTaskList : public RyQRouteInfoList
{
public:
  RyQRouteInfoEveryTaskList(RyQMapData *mapData, int listType, const char *infoName);
  ~RyQRouteInfoEveryTaskList() override;

  RyQTaskListData *createTaskList(const QString &listName, RyArgumentBuilder *args) override;

  /// 0 "EveryBefore", 1 "EveryAfter", otherwise empty.
  static QString keywordForListType(int listType);

private:
  int myListType;
};

#endif // RYQROUTEINFOEVERYTASKLIST_H
