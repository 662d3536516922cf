#ifndef RYQROUTEINFOGOALATTR_H
#define RYQROUTEINFOGOALATTR_H

#include "RyQRouteInfoTask.h"

/// "_everyBefore", "_goalBefore", "_goalAfter", "_everyAfter" (goal list 0
/// to 3): switches that list of the current goal task on.  Written for
/// each list that is on and not empty.
class RyQRouteInfoGoalAttr : public RyQRouteInfoTask
{
public:
  RyQRouteInfoGoalAttr(RyQMapData *mapData, int taskListType, const char *infoName);
  ~RyQRouteInfoGoalAttr() override;

  int process(RyArgumentBuilder *args) override;
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

  /// The keyword of a goal list index; empty outside 0 to 3.
  static QString keywordForTaskListType(int taskListType);

protected:
  /// The current goal task when argument 1 names its goal, else null (with
  /// the report).
  RyQGoalTaskData *matchingGoalTask(RyArgumentBuilder *args);

private:
  int myTaskListType;
};

#endif // RYQROUTEINFOGOALATTR_H
