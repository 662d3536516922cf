/*
 * Tree row for a goal task, with child rows for its task lists and, if asked for, a disabled row
 * that repeats the goal between them. The item flags decide whether a list gets its row in any
 * case, when filled, or not at all. Rows are built at the first opening and then follow the task's
 * signals, with updateGoalRow() called after the list rows have changed. A check box toggled by
 * the user leaves through taskListOnChanged(), and the model's state comes in through
 * handleTaskListEnabledChanged().
 */
#include "RyQGoalTaskItem.h"

#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQGoalTaskListItem.h"
#include "RyQTaskListData.h"
#include "RyQTaskListView.h"

namespace {
/// The flag bits that show lists 0 and 3 (every goal) or 1 and 2 (this
/// goal's own): always, or when filled.
int alwaysMaskOf(int listIndex)
{
  return (listIndex == 0 || listIndex == 3) ? RyQGoalTaskItem::ALWAYS_EVERY
                                            : RyQGoalTaskItem::ALWAYS_OWN;
}
int filledMaskOf(int listIndex)
{
  return (listIndex == 0 || listIndex == 3) ? RyQGoalTaskItem::FILLED_EVERY
                                            : RyQGoalTaskItem::FILLED_OWN;
}
} // namespace

RyQGoalTaskItem::RyQGoalTaskItem(RyQTaskListView *view, RyQGoalTaskData *task, int itemFlags)
  : RyQTaskItem(view, task, false, GOAL_RTTI), myItemFlags(itemFlags)
{
  connectTask();
  if (view != nullptr && view->isRenameEnabled() && task != nullptr && task->isNameEditable())
    setFlags(flags() | Qt::ItemIsEditable);
  updateExpandable();
}

RyQGoalTaskItem::RyQGoalTaskItem(QTreeWidgetItem *parent, RyQGoalTaskData *task, int itemFlags)
  : RyQTaskItem(parent, task, false, GOAL_RTTI), myItemFlags(itemFlags)
{
  connectTask();
  updateExpandable();
}

RyQGoalTaskItem::~RyQGoalTaskItem() = default;

void RyQGoalTaskItem::connectTask()
{
  RyQGoalTaskData *task = goalTask();
  if (task == nullptr)
    return;
  connect(task, &RyQTaskData::taskAdded, this, &RyQGoalTaskItem::handleTaskAdded);
  connect(task, &RyQTaskData::aboutToRemoveTask, this, &RyQGoalTaskItem::handleAboutToRemoveTask);
  connect(task, &RyQGoalTaskData::taskListEnabledChanged, this,
          &RyQGoalTaskItem::handleTaskListEnabledChanged);
}

RyQGoalTaskData *RyQGoalTaskItem::goalTask() const
{
  return dynamic_cast<RyQGoalTaskData *>(myTask);
}

RyQGoalTaskListItem *RyQGoalTaskItem::listRow(int listIndex) const
{
  return (listIndex >= 0 && listIndex < LIST_COUNT) ? myChildLists[listIndex] : nullptr;
}

// Inserts the child before the first one whose key isn't lower: with list 0, the goal row and list
// 3 present, list 1 goes to position 1. Rows are recognised by myGoalRow and myChildLists, so both
// must be current; an unknown row counts as 5.
void RyQGoalTaskItem::placeChild(QTreeWidgetItem *child, int orderKey)
{
  // Children stand as: list 0, list 1, the goal's own row, list 2, list 3.
  auto keyOf = [this](QTreeWidgetItem *row) {
    if (row == myGoalRow)
      return 2;
    for (int i = 0; i < LIST_COUNT; ++i)
      if (row == myChildLists[i])
        return orderKeyOf(i);
    return 5;
  };
  int position = 0;
  while (position < childCount() && keyOf(QTreeWidgetItem::child(position)) < orderKey)
    ++position;
  insertChild(position, child);
}

void RyQGoalTaskItem::createTaskListItem(int listIndex, bool populate)
{
  RyQGoalTaskData *task = goalTask();
  if (!RYQ_ASSERT(checkTask()) || task == nullptr ||
      !RYQ_ASSERT(myChildLists[listIndex] == NULL))
    return;
  bool isEmpty = task->isTaskListEmpty(listIndex);
  // Without check boxes, a disabled list that would show when filled is treated as empty. With
  // check boxes it keeps its row, where the user can switch it on.
  if (!(myItemFlags & CHECK_BOXES) && (myItemFlags & filledMaskOf(listIndex)) &&
      !task->isTaskListEnabled(listIndex))
    isEmpty = true;
  // With ALWAYS_OWN and FILLED_EVERY set, empty lists 1 and 2 get rows while empty lists 0 and 3
  // don't.
  const bool isWanted = (myItemFlags & alwaysMaskOf(listIndex)) ||
                        ((myItemFlags & filledMaskOf(listIndex)) && !isEmpty);
  if (!isWanted)
    return;
  auto *row = new RyQGoalTaskListItem(this, task, listIndex);
  row->setPlain(!(myItemFlags & CHECK_BOXES));
  myChildLists[listIndex] = row;
  placeChild(row, orderKeyOf(listIndex));
  if (populate)
    row->createChildren();
}

void RyQGoalTaskItem::createChildren()
{
  RyQGoalTaskData *task = goalTask();
  if (!RYQ_ASSERT(checkTask()) || !RYQ_ASSERT(task != NULL) || myIsPopulated)
    return;
  for (int i = 0; i < LIST_COUNT; ++i)
    createTaskListItem(i, true);
  // Must be set before updateGoalRow(), which does nothing for an unpopulated item.
  myIsPopulated = true;
  if (myItemFlags & SHOW_GOAL_ROW)
    updateGoalRow();
}

// The goal row is there as long as at least one list row is visible; this creates or deletes it to
// match, and does nothing when it already fits.
void RyQGoalTaskItem::updateGoalRow()
{
  RyQTaskListView *view = taskListView();
  if (!RYQ_ASSERT(checkTask()) || !myIsPopulated || !(myItemFlags & SHOW_GOAL_ROW) ||
      myTask == nullptr || view == nullptr)
    return;
  bool isListShown = false;
  for (RyQGoalTaskListItem *row : myChildLists)
    isListShown = isListShown || (row != nullptr && !row->isHidden());
  if (!isListShown) {
    if (myGoalRow != nullptr) {
      RyQTaskItem *goalRow = myGoalRow;
      // Cleared before the deletion, so that nothing run by deleteItem() can reach the old row
      // through the member.
      myGoalRow = nullptr;
      view->deleteItem(goalRow);
    }
    return;
  }
  if (myGoalRow == nullptr) {
    // Made without a parent, because placeChild() chooses the position; the cast picks the
    // constructor that takes a tree item.
    myGoalRow = new RyQTaskItem(static_cast<QTreeWidgetItem *>(nullptr), myTask, true);
    myGoalRow->setDisabled(true);
    placeChild(myGoalRow, 2);
  }
}

bool RyQGoalTaskItem::isListConsidered(int listIndex) const
{
  return (myItemFlags & (alwaysMaskOf(listIndex) | filledMaskOf(listIndex))) != 0;
}

// Before the rows exist, the indicator is worked out from the lists. Once they do, the policy
// leaves it to the actual children. The result tells whether the policy changed.
bool RyQGoalTaskItem::updateExpandable()
{
  RyQGoalTaskData *task = goalTask();
  if (task == nullptr || taskListView() == nullptr)
    return false;
  const QTreeWidgetItem::ChildIndicatorPolicy old = childIndicatorPolicy();
  bool isExpandable = false;
  if (!myIsPopulated) {
    task->lock();
    isExpandable = (myItemFlags & ALWAYS_EXPANDABLE) != 0;
    for (int i = 0; i < LIST_COUNT && !isExpandable && task->isActive(); ++i) {
      // A list with neither flag gets no row, so its tasks mustn't make the item look expandable.
      if (!isListConsidered(i))
        continue;
      RyQTaskListData *list = task->taskList(i);
      if (!RYQ_ASSERT(list != NULL))
        continue;
      // The removal signal comes while the task is still counted, so a list with one task that is
      // being removed is taken as empty.
      const bool isRemovingLast = list->isRemoving() && list->count() == 1;
      if (!list->isEmpty() && !isRemovingLast &&
          ((myItemFlags & CHECK_BOXES) || task->isTaskListEnabled(i)))
        isExpandable = true;
    }
    task->unlock();
  }
  setChildIndicatorPolicy(isExpandable ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return childIndicatorPolicy() != old;
}

// The pointers are cleared first, so none refers to a deleted row while the children go. Clearing
// myIsPopulated makes the next opening build them again.
void RyQGoalTaskItem::dropChildren()
{
  RyQTaskListView *view = taskListView();
  myGoalRow = nullptr;
  for (RyQGoalTaskListItem *&row : myChildLists)
    row = nullptr;
  while (childCount() > 0) {
    if (view != nullptr)
      view->deleteItem(QTreeWidgetItem::child(0));
    else
      delete QTreeWidgetItem::child(0);
  }
  myIsPopulated = false;
}

void RyQGoalTaskItem::setOpen(bool isOpen)
{
  if (isOpen) {
    if (!myIsPopulated)
      createChildren();
    setExpanded(true);
    if (myItemFlags & OPEN_CHILDREN)
      for (int i = 0; i < childCount(); ++i)
        QTreeWidgetItem::child(i)->setExpanded(true);
    return;
  }
  setExpanded(false);
  // Rows shown regardless of content are dropped on closing if none has children. The indicator is
  // then worked out from the lists again, which it isn't while the item is populated.
  if ((myItemFlags & ALWAYS_OWN) && myIsPopulated) {
    bool hasGrandChildren = false;
    for (int i = 0; i < childCount(); ++i)
      hasGrandChildren = hasGrandChildren || QTreeWidgetItem::child(i)->childCount() > 0;
    if (!hasGrandChildren) {
      dropChildren();
      updateExpandable();
    }
  }
}

void RyQGoalTaskItem::handleTaskAdded(const QString &, int listIndex, const QString &,
                                      int taskIndex)
{
  if (!RYQ_ASSERT(checkTask()))
    return;
  if (myIsPopulated) {
    if (!RYQ_ASSERT((listIndex >= 0) && (listIndex < RyQGoalTaskData::TASK_LIST_COUNT)))
      return;
    if (RyQGoalTaskListItem *row = myChildLists[listIndex]) {
      row->insertTask(taskIndex);
      row->setHidden(false);
      updateGoalRow();
    } else {
      // The new row fills itself from the list, so the added task needs no insertTask() call. It
      // may also stay uncreated if the flags don't want it.
      createTaskListItem(listIndex, true);
      updateGoalRow();
    }
  }
  updateExpandable();
}

void RyQGoalTaskItem::handleAboutToRemoveTask(const QString &, int listIndex, const QString &,
                                              int taskIndex)
{
  if (!RYQ_ASSERT((listIndex >= 0) && (listIndex < RyQGoalTaskData::TASK_LIST_COUNT)))
    return;
  RyQGoalTaskListItem *row = myChildLists[listIndex];
  if (myIsPopulated && row != nullptr) {
    row->removeTask(taskIndex);
    // A row shown for being filled goes with its last task. Its slot is cleared before the
    // deletion, so a later task can get a new row, and the goal row is then checked again.
    if ((myItemFlags & filledMaskOf(listIndex)) && row->childCount() == 0) {
      myChildLists[listIndex] = nullptr;
      if (RyQTaskListView *view = taskListView())
        view->deleteItem(row);
      updateGoalRow();
    }
  }
  updateExpandable();
}

void RyQGoalTaskItem::handleTaskListEnabledChanged(int listIndex, bool isOn)
{
  if (listIndex < 0 || listIndex >= LIST_COUNT)
    return;
  if (RyQGoalTaskListItem *row = myChildLists[listIndex])
    row->setOn(isOn);
}

// Called by the list rows, so that listeners connect to the goal row alone.
void RyQGoalTaskItem::emitTaskListOnChanged(int listIndex, bool isOn)
{
  emit taskListOnChanged(listIndex, isOn);
}
