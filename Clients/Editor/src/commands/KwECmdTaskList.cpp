/*
 * Marks the map's route and schedule sections edited when the command is built, provided it got
 * both a task list and a map.
 */
#include "KwECmdTaskList.h"

#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQTaskListData.h"

KwECmdTaskList::KwECmdTaskList(RyQTaskListData *taskList, RyQMapData *mapData)
  : KwECommand(QString(), true, 2), myTaskListPtr(taskList)
{
  if (RYQ_ASSERT(myTaskListPtr) && mapData != nullptr)
  {
    mapData->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    mapData->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  }
  setCanMerge(false);
}

KwECmdTaskList::~KwECmdTaskList() = default;
