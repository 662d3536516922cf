/*
 * Gives the task description parsers their target list, looked up in the map by index on each
 * call, and by default declines to write.
 */
#include "RyQTaskInfo.h"

#include "RyQGlobal.h"
#include "RyQMapData.h"

RyQTaskInfo::RyQTaskInfo(RyQMapData *mapData, const char *keyword, const char *infoName,
                         int taskListIndex)
    : RyQArgInfo(mapData, keyword, infoName), myTaskListIndex(taskListIndex)
{
}

RyQTaskInfo::~RyQTaskInfo() = default;

int RyQTaskInfo::addArgBuilder(std::list<RyArgumentBuilder *> *, RyQTaskListData *,
                               RyQTaskData *, RyConfigArg *)
{
  return NOT_HANDLED;
}

RyQTaskListData *RyQTaskInfo::targetTaskList()
{
  // Callers must handle null, which means no map or no such list.
  if (!RYQ_ASSERT((mapData() != NULL) && (mapData()->taskList(myTaskListIndex) != NULL)))
    return nullptr;
  return mapData()->taskList(myTaskListIndex);
}
