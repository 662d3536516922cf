/*
 * Tree row for one list of a coord task, which adds to its base class access to the task's data
 * object, or null once checkTask() fails.
 */
#include "RyQCoordTaskListItem.h"

#include "RyQCoordTaskData.h"
#include "RyQCoordTaskItem.h"

RyQCoordTaskListItem::RyQCoordTaskListItem(RyQCoordTaskItem *row, RyQCoordTaskData *task,
                                           int listIndex)
  : RyQTaskListRowItem(row, task, listIndex, RyQTaskItem::COORD_LIST_RTTI), myCoordTask(task)
{
}

RyQCoordTaskListItem::~RyQCoordTaskListItem() = default;

RyQCoordDataSubject *RyQCoordTaskListItem::coordData() const
{
  return (checkTask() && myCoordTask != nullptr) ? myCoordTask->coordData() : nullptr;
}
