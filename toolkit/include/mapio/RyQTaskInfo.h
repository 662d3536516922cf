#ifndef RYQTASKINFO_H
#define RYQTASKINFO_H

#include "RyQArgInfo.h"

/// The base of the "TaskInfo:" and "SchedTaskInfo:" line parsers, which
/// read task definitions into one task list of the map data (the master
/// list or the schedule task list) and write them back.
class RyQTaskInfo : public RyQArgInfo
{
public:
  RyQTaskInfo(RyQMapData *mapData, const char *keyword, const char *infoName,
              int taskListIndex);
  ~RyQTaskInfo() override;

  /// 0: not handled.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;

  /// The map data's list this parser reads into; null (with the report)
  /// when there is none.
  RyQTaskListData *targetTaskList();

protected:
  int myTaskListIndex;
};

#endif // RYQTASKINFO_H
