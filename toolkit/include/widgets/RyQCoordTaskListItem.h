#ifndef RYQCOORDTASKLISTITEM_H
#define RYQCOORDTASKLISTITEM_H

#include "RyQTaskListRowItem.h"

class RyQCoordDataSubject;
class RyQCoordTaskData;
class RyQCoordTaskItem;

/// The row of one task list of a map object's task.
class RyQCoordTaskListItem : public RyQTaskListRowItem
{
public:
  RyQCoordTaskListItem(RyQCoordTaskItem *row, RyQCoordTaskData *task, int listIndex);
  ~RyQCoordTaskListItem() override;

  RyQCoordDataSubject *coordData() const;

private:
  RyQCoordTaskData *myCoordTask;
};

#endif // RYQCOORDTASKLISTITEM_H
