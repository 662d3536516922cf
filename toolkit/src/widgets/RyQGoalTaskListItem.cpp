/*
 * Tree row for one list of a goal, with an optional check box for whether the list is enabled.
 * Changes coming from the model are made under myIsSettingFromModel; another change of the check
 * state is taken as the user's and handed to the goal row, which emits the signal.
 */
#include "RyQGoalTaskListItem.h"

#include "RyQGoalTaskData.h"
#include "RyQGoalTaskItem.h"
#include "RyQTaskListView.h"

RyQGoalTaskListItem::RyQGoalTaskListItem(RyQGoalTaskItem *goalRow, RyQGoalTaskData *task,
                                         int listIndex)
  : RyQTaskListRowItem(goalRow, task, listIndex, RyQTaskItem::GOAL_LIST_RTTI), myGoalTask(task)
{
  setPlain(false);
}

RyQGoalTaskListItem::~RyQGoalTaskListItem() = default;

bool RyQGoalTaskListItem::isBoundToGoal() const
{
  return checkTask() && myGoalTask != nullptr && myGoalTask->goalData() != nullptr;
}

void RyQGoalTaskListItem::setPlain(bool isPlain)
{
  myIsPlain = isPlain;
  // setCheckState() ends in setData(), which would take the change for a user's toggle without
  // this mark.
  myIsSettingFromModel = true;
  if (isPlain) {
    setFlags(flags() & ~Qt::ItemIsUserCheckable);
    // Qt draws a check box wherever a check state is stored, so removing the flag alone would
    // leave it visible.
    QTreeWidgetItem::setData(0, Qt::CheckStateRole, QVariant());
  } else {
    setFlags(flags() | Qt::ItemIsUserCheckable);
    const bool isOn = myGoalTask != nullptr && myGoalTask->isTaskListEnabled(myTaskListIndex);
    setCheckState(0, isOn ? Qt::Checked : Qt::Unchecked);
  }
  myIsSettingFromModel = false;
}

void RyQGoalTaskListItem::setOn(bool isOn)
{
  // Setting a check state here would bring the box back on a plain row.
  if (myIsPlain)
    return;
  myIsSettingFromModel = true;
  setCheckState(0, isOn ? Qt::Checked : Qt::Unchecked);
  myIsSettingFromModel = false;
}

void RyQGoalTaskListItem::setData(int column, int role, const QVariant &value)
{
  if (role != Qt::CheckStateRole || myIsSettingFromModel || column != 0) {
    QTreeWidgetItem::setData(column, role, value);
    return;
  }
  // A toggle by the user: only where lists may be edited, and reported to
  // the goal row rather than stored here (the model's answer moves the
  // box).
  RyQTaskListView *view = taskListView();
  if (myIsPlain || view == nullptr || !view->isRenameEnabled() ||
      RyQTaskListView::depthOf(this) > view->maxDepth() + 1)
    return;
  const bool isOn = value.toInt() == Qt::Checked;
  if (isOn == (checkState(0) == Qt::Checked))
    return;
  QTreeWidgetItem::setData(column, role, value);
  if (auto *goalRow = dynamic_cast<RyQGoalTaskItem *>(myOwnerRow))
    goalRow->emitTaskListOnChanged(myTaskListIndex, isOn);
}
