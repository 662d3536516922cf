/*
 * Shows one of a task's lists as a tree row with the rows of its tasks below it. The view's
 * createItem() puts each new row at the top, so createChildren() works backwards and insertTask()
 * moves its row into place afterwards. Both need the row to be in a view that has a task list.
 */
#include "RyQTaskListRowItem.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskItem.h"
#include "RyQTaskListData.h"
#include "RyQTaskListView.h"

RyQTaskListRowItem::RyQTaskListRowItem(RyQTaskItem *ownerRow, RyQTaskData *ownerTask,
                                       int listIndex, int rtti)
  : QTreeWidgetItem(rtti), myOwnerRow(ownerRow), myTaskListIndex(listIndex)
{
  if (ownerTask != nullptr)
    myTaskList = ownerTask->taskList(listIndex);
  RYQ_ASSERT(myTaskList != NULL);
  setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
  setFlags(flags() & ~Qt::ItemIsEditable);
  // Without a list the row stays untitled, and createChildren() and insertTask() return early.
  if (myTaskList)
    setText(0, myTaskList->displayName());
}

RyQTaskListRowItem::~RyQTaskListRowItem() = default;

RyQTaskListData *RyQTaskListRowItem::taskList() const { return myTaskList; }

bool RyQTaskListRowItem::operator<(const QTreeWidgetItem &other) const
{
  if (RyQTaskItem::isInListOrder(parent()))
    return false;
  return QTreeWidgetItem::operator<(other);
}

int RyQTaskListRowItem::taskDepth() const
{
  // The list takes up a level of its own: for an owner at depth 1 it has 2, and its tasks have 3.
  if (myOwnerRow != nullptr)
    return myOwnerRow->taskDepth() + 1;
  return RyQTaskListView::depthOf(this) + 1;
}

RyQTaskListView *RyQTaskListRowItem::taskListView() const
{
  return qobject_cast<RyQTaskListView *>(treeWidget());
}

bool RyQTaskListRowItem::checkTask() const
{
  RyQTaskListView *view = taskListView();
  return view != nullptr && view->taskList() != nullptr;
}

QTreeWidgetItem *RyQTaskListRowItem::childAt(int index)
{
  return (index >= 0 && index < childCount()) ? child(index) : nullptr;
}

void RyQTaskListRowItem::createChildren()
{
  RyQTaskListView *view = taskListView();
  if (!RYQ_ASSERT(checkTask()) || !RYQ_ASSERT((myTaskList != NULL) && (view != NULL)))
    return;
  // Each row is inserted at index 0, so tasks A, B, C are created as C, B, A and read in list
  // order. The new rows are deselected because createItem() selects them while the view's user
  // flag is set.
  for (int i = myTaskList->count() - 1; i >= 0; --i)
    if (RyQTaskItem *row = view->createItem(myTaskList->task(i), this, 64))
      row->setSelected(false);
}

void RyQTaskListRowItem::insertTask(int taskIndex)
{
  RyQTaskListView *view = taskListView();
  if (!RYQ_ASSERT(checkTask()) || !RYQ_ASSERT((myTaskList != NULL) && (view != NULL)))
    return;
  // The preceding row is looked up before createItem() shifts the others down: task 2 goes after
  // child 1. Null puts the row first.
  QTreeWidgetItem *after = nullptr;
  if (myTaskList->isOrdered() && taskIndex > 0)
    after = childAt(taskIndex - 1);
  if (RyQTaskItem *row = view->createItem(myTaskList->task(taskIndex), this, 64))
    view->moveItemAfter(row, after);
}

void RyQTaskListRowItem::removeTask(int taskIndex)
{
  QTreeWidgetItem *row = childAt(taskIndex);
  if (row == nullptr)
    return;
  // The view also drops its own pointers to the row; outside a view a plain delete is enough.
  if (RyQTaskListView *view = taskListView())
    view->deleteItem(row);
  else
    delete row;
}
