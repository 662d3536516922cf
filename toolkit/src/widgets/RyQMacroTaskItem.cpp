/*
 * Shows a macro task as a tree row whose child rows mirror the task's first list, taskList(0).
 * Both constructors hook the row to the task's add and remove signals, and createChildren() fills
 * in the rows that exist already. After that the two handlers keep the rows in step, using a
 * task's index as its row position.
 */
#include "RyQMacroTaskItem.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTaskListView.h"

RyQMacroTaskItem::RyQMacroTaskItem(RyQTaskListView *view, RyQTaskData *task)
  : RyQTaskItem(view, task, false, MACRO_RTTI)
{
  connectTask();
  if (view != nullptr && view->isRenameEnabled() && task != nullptr && task->isNameEditable())
    setFlags(flags() | Qt::ItemIsEditable);
}

RyQMacroTaskItem::RyQMacroTaskItem(QTreeWidgetItem *parent, RyQTaskData *task)
  : RyQTaskItem(parent, task, false, MACRO_RTTI)
{
  connectTask();
}

RyQMacroTaskItem::~RyQMacroTaskItem() = default;

void RyQMacroTaskItem::connectTask()
{
  if (!RYQ_ASSERT(myTask != NULL))
    return;
  connect(myTask, &RyQTaskData::taskAdded, this, &RyQMacroTaskItem::handleTaskAdded);
  connect(myTask, &RyQTaskData::aboutToRemoveTask, this,
          &RyQMacroTaskItem::handleAboutToRemoveTask);
}

void RyQMacroTaskItem::createChildren()
{
  RyQTaskListView *view = taskListView();
  if (!RYQ_ASSERT(checkTask()) ||
      !RYQ_ASSERT((myTask != NULL) && (myTask->taskListCount() > 0) && (view != NULL)))
    return;
  RyQTaskListData *taskList = myTask->taskList(0);
  if (!RYQ_ASSERT(taskList != NULL))
    return;
  const int flags = view->isRenameEnabled() ? 117 : 85;
  for (int i = taskList->count() - 1; i >= 0; --i)
    view->createItem(taskList->task(i), this, flags);
}

// Only an ordered list fixes the place of the new row: index 3 goes after childAt(2). For index 0
// or an unordered list, `after` stays null.
void RyQMacroTaskItem::handleTaskAdded(const QString &, int, const QString &, int index)
{
  RyQTaskListView *view = taskListView();
  if (!RYQ_ASSERT(checkTask()) || view == nullptr || myTask->taskList(0) == nullptr)
    return;
  RyQTaskListData *taskList = myTask->taskList(0);
  QTreeWidgetItem *after = nullptr;
  if (taskList->isOrdered() && index > 0)
    after = childAt(index - 1);
  RyQTaskItem *row =
    view->createItem(taskList->task(index), this, view->isRenameEnabled() ? 53 : 21);
  if (row != nullptr)
    view->moveItemAfter(row, after);
}

void RyQMacroTaskItem::handleAboutToRemoveTask(const QString &, int, const QString &taskName,
                                               int index)
{
  RyQTaskListView *view = taskListView();
  // An empty name or a negative index stands for the whole list, so all the rows go.
  if (taskName.isEmpty() || index < 0) {
    // Removing a row shifts the others up, hence child(0) each time; the loop ends only once every
    // row has left this parent.
    while (childCount() > 0) {
      if (view != nullptr)
        view->deleteItem(child(0));
      else
        delete child(0);
    }
    return;
  }
  if (QTreeWidgetItem *row = childAt(index)) {
    if (view != nullptr)
      view->deleteItem(row);
    else
      delete row;
  }
}
