#ifndef RYQROUTEINFOLIST_H
#define RYQROUTEINFOLIST_H

#include "RyQRouteInfo.h"

/// A line that opens a task list of the "RouteInfo:" section (a route, a
/// macro, an every-goal list, a map object's list) or of a schedule: the
/// task lines below it, up to the next list line, fill that list.
class RyQRouteInfoList : public RyQRouteInfo
{
public:
  RyQRouteInfoList(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQRouteInfoList() override;

  /// Opens the list named by argument 1 and makes it current (none when
  /// that failed), clearing the current task.  1 when a list was opened,
  /// 2 otherwise.
  int process(RyArgumentBuilder *args) override;
  /// Writes the keyword and the task list's name in double quotes.  0
  /// without a list; 2 for a name that a line cannot carry.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
  /// The task list that the following task lines fill, or null.
  virtual RyQTaskListData *createTaskList(const QString &listName, RyArgumentBuilder *args) = 0;
};

#endif // RYQROUTEINFOLIST_H
