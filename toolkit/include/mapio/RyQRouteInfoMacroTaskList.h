#ifndef RYQROUTEINFOMACROTASKLIST_H
#define RYQROUTEINFOMACROTASKLIST_H

#include "RyQRouteInfoList.h"

/// "Macro": opens the task list of a user macro, made on first mention; a
/// second line of the same name appends to the same macro.
class RyQRouteInfoMacroTaskList : public RyQRouteInfoList
{
public:
  RyQRouteInfoMacroTaskList(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoMacroTaskList() override;

  RyQTaskListData *createTaskList(const QString &listName, RyArgumentBuilder *args) override;
};

#endif // RYQROUTEINFOMACROTASKLIST_H
