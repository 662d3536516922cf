#ifndef RYQGOALTASKLISTITEM_H
#define RYQGOALTASKLISTITEM_H

#include "RyQTaskListRowItem.h"

class RyQGoalTaskData;
class RyQGoalTaskItem;

/// The row of one of a goal task's four lists.  Unless plain, it carries a
/// check box that switches the list on and off for the goal; a toggle by
/// the user is reported through the goal row's taskListOnChanged().
class RyQGoalTaskListItem : public RyQTaskListRowItem
{
public:
  RyQGoalTaskListItem(RyQGoalTaskItem *goalRow, RyQGoalTaskData *task, int listIndex);
  ~RyQGoalTaskListItem() override;

  RyQGoalTaskData *goalTask() const { return myGoalTask; }
  /// Whether the goal task is bound to a goal.
  bool isBoundToGoal() const;
  void setPlain(bool isPlain);
  bool isPlain() const { return myIsPlain; }
  /// Sets the check box from the model without reporting it.
  void setOn(bool isOn);
  void setData(int column, int role, const QVariant &value) override;

private:
  RyQGoalTaskData *myGoalTask;
  bool myIsPlain = false;
  bool myIsSettingFromModel = false;
};

#endif // RYQGOALTASKLISTITEM_H
