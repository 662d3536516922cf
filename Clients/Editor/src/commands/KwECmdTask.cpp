/*
 * Marks the map's route and schedule sections edited as soon as a task command is built, before a
 * redo has run.
 */
#include "KwECmdTask.h"

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQTaskData.h"

KwECmdTask::KwECmdTask(RyQTaskData *task) : KwECommand(QString(), true, 2), myTaskPtr(task)
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  if (RyQMapData *data = task->mapData()) {
    data->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    data->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  }
  setCanMerge(false);
}

KwECmdTask::~KwECmdTask() = default;
