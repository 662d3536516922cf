/*
 * Tree row for a task whose number of lists can vary, with a child row for each list. The child
 * rows are built at the first opening; until then the expand indicator alone tells that there is
 * something below. Signals from the task are passed to the row of the list concerned, and a reset
 * of the lists discards the rows and builds them again if the item is open. myChildLists ties the
 * two sides together: its index is the list index, and a slot is null while its row doesn't exist.
 */
#include "RyQCoordTaskItem.h"

#include "RyQCoordDataSubject.h"
#include "RyQCoordTaskData.h"
#include "RyQCoordTaskListItem.h"
#include "RyQGlobal.h"
#include "RyQTaskListData.h"
#include "RyQTaskListView.h"

RyQCoordTaskItem::RyQCoordTaskItem(RyQTaskListView *view, RyQCoordTaskData *task)
  : RyQTaskItem(view, task, false, COORD_RTTI)
{
  // Comes before updateExpandable(), which walks the slots that are sized here.
  connectTask();
  if (view != nullptr && view->isRenameEnabled() && task != nullptr && task->isNameEditable())
    setFlags(flags() | Qt::ItemIsEditable);
  updateExpandable();
}

RyQCoordTaskItem::RyQCoordTaskItem(QTreeWidgetItem *parent, RyQCoordTaskData *task)
  : RyQTaskItem(parent, task, false, COORD_RTTI)
{
  connectTask();
  updateExpandable();
}

RyQCoordTaskItem::~RyQCoordTaskItem() = default;

void RyQCoordTaskItem::connectTask()
{
  RyQCoordTaskData *task = coordTask();
  const int count = task != nullptr ? task->taskListCount() : 0;
  if (!RYQ_ASSERT(count >= 0))
    return;
  myChildLists.assign(static_cast<size_t>(count), nullptr);
  if (task == nullptr)
    return;
  connect(task, &RyQTaskData::taskAdded, this, &RyQCoordTaskItem::handleTaskAdded);
  connect(task, &RyQTaskData::aboutToRemoveTask, this,
          &RyQCoordTaskItem::handleAboutToRemoveTask);
  // The reset signal comes from the data object rather than the task, so it is connected just
  // where the task has such an object now.
  if (RyQCoordDataSubject *object = task->coordData())
    connect(object, &RyQCoordDataSubject::taskListsReset, this,
            &RyQCoordTaskItem::handleTaskListsReset);
}

RyQCoordTaskData *RyQCoordTaskItem::coordTask() const
{
  return dynamic_cast<RyQCoordTaskData *>(myTask);
}

RyQCoordTaskListItem *RyQCoordTaskItem::listRow(int listIndex) const
{
  return (listIndex >= 0 && listIndex < static_cast<int>(myChildLists.size()))
           ? myChildLists[static_cast<size_t>(listIndex)]
           : nullptr;
}

// listIndex must lie within myChildLists, because the slot is read without a range test. A slot
// that is already filled is left alone, so a list can't get two rows.
void RyQCoordTaskItem::createTaskListItem(int listIndex, bool populate)
{
  RyQCoordTaskData *task = coordTask();
  if (!RYQ_ASSERT(checkTask()) || !RYQ_ASSERT(task != NULL) ||
      !RYQ_ASSERT(myChildLists[static_cast<size_t>(listIndex)] == NULL))
    return;
  auto *row = new RyQCoordTaskListItem(this, task, listIndex);
  myChildLists[static_cast<size_t>(listIndex)] = row;
  // After the nearest row of a lower list index.
  int position = 0;
  // With rows for lists 0 and 3, a row for list 2 goes to position 1, right behind list 0. Without
  // a lower row it becomes the first child.
  for (int i = listIndex - 1; i >= 0; --i)
    if (RyQCoordTaskListItem *lower = myChildLists[static_cast<size_t>(i)]) {
      position = indexOfChild(lower) + 1;
      break;
    }
  insertChild(position, row);
  if (populate)
    row->createChildren();
}

void RyQCoordTaskItem::createChildren()
{
  if (!RYQ_ASSERT(checkTask()) || !RYQ_ASSERT(coordTask() != NULL) || myIsPopulated)
    return;
  for (int i = 0; i < static_cast<int>(myChildLists.size()); ++i)
    createTaskListItem(i, true);
  myIsPopulated = true;
}

// A list that exists is enough to make the row expandable, even when it has no tasks. The result
// tells whether the indicator policy changed.
bool RyQCoordTaskItem::updateExpandable()
{
  RyQCoordTaskData *task = coordTask();
  const QTreeWidgetItem::ChildIndicatorPolicy old = childIndicatorPolicy();
  bool isExpandable = false;
  for (int i = 0; task != nullptr && i < static_cast<int>(myChildLists.size()); ++i)
    isExpandable = isExpandable || RYQ_ASSERT(task->taskList(i) != NULL);
  setChildIndicatorPolicy(isExpandable ? QTreeWidgetItem::ShowIndicator
                                       : QTreeWidgetItem::DontShowIndicatorWhenChildless);
  return childIndicatorPolicy() != old;
}

// Closing keeps the child rows, so a later opening finds them ready and just expands them.
void RyQCoordTaskItem::setOpen(bool isOpen)
{
  if (isOpen && !myIsPopulated)
    createChildren();
  setExpanded(isOpen);
  if (isOpen)
    for (int i = 0; i < childCount(); ++i)
      QTreeWidgetItem::child(i)->setExpanded(true);
}

void RyQCoordTaskItem::handleTaskAdded(const QString &, int listIndex, const QString &,
                                       int taskIndex)
{
  if (!RYQ_ASSERT(checkTask()))
    return;
  const int count = static_cast<int>(myChildLists.size());
  if (myIsPopulated) {
    if (!RYQ_ASSERT((listIndex >= 0) && (listIndex < count)))
      return;
    // An existing row takes in the one new task and is shown again in case it was hidden. A
    // missing row is created and fills itself, so insertTask() isn't called for it as well.
    if (RyQCoordTaskListItem *row = myChildLists[static_cast<size_t>(listIndex)]) {
      row->insertTask(taskIndex);
      row->setHidden(false);
      return;
    }
    createTaskListItem(listIndex, true);
  }
  updateExpandable();
}

void RyQCoordTaskItem::handleAboutToRemoveTask(const QString &, int listIndex, const QString &,
                                               int taskIndex)
{
  const int count = static_cast<int>(myChildLists.size());
  if (!RYQ_ASSERT((listIndex >= 0) && (listIndex < count)))
    return;
  // Before the first opening there are no rows to correct. The list row itself is not deleted
  // here, whatever number of tasks remains.
  if (myIsPopulated)
    if (RyQCoordTaskListItem *row = myChildLists[static_cast<size_t>(listIndex)])
      row->removeTask(taskIndex);
  updateExpandable();
}

void RyQCoordTaskItem::handleTaskListsReset()
{
  RyQCoordTaskData *task = coordTask();
  if (!RYQ_ASSERT(checkTask()) || task == nullptr)
    return;
  RyQTaskListView *view = taskListView();
  while (childCount() > 0) {
    if (view != nullptr)
      view->deleteItem(QTreeWidgetItem::child(0));
    else
      delete QTreeWidgetItem::child(0);
  }
  // The old pointers refer to deleted rows by now. The slots are sized anew from the current
  // number of lists, with a negative count taken as 0.
  myChildLists.assign(static_cast<size_t>(std::max(0, task->taskListCount())), nullptr);
  myIsPopulated = false;
  const bool isOpen = isExpanded();
  updateExpandable();
  // As myIsPopulated has just been cleared, setOpen() builds the new rows before expanding them.
  if (isOpen)
    setOpen(true);
}
