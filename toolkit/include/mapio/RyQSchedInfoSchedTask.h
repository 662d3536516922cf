#ifndef RYQSCHEDINFOSCHEDTASK_H
#define RYQSCHEDINFOSCHEDTASK_H

#include "RyQSchedInfoSchedItem.h"

/// "Task": a scheduled task defined in the schedule task list, with its
/// parameter values after time and duration.
class RyQSchedInfoSchedTask : public RyQSchedInfoSchedItem
{
public:
  RyQSchedInfoSchedTask(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQSchedInfoSchedTask() override;

  RyQTaskData *parseTask(RyArgumentBuilder *args) override;
  int masterTaskListIndex() override;
  /// Scheduled tasks only; one whose definition is gone fails (2).
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *taskList,
                    RyQTaskData *task, RyConfigArg *param) override;
};

#endif // RYQSCHEDINFOSCHEDTASK_H
