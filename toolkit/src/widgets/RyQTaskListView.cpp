/*
 * Keeps a tree of rows in step with a task list: setTaskList() builds the rows and then follows
 * the list's add and remove signals. createItem() picks the row class for each task, and single
 * rows leave through deleteItem(). Selection changes and removals are gathered into one deferred
 * signal by a posted event. A rename starts in editItemName(), and the end of its editor leads to
 * the row's okRename() after a commit or to cancelRename() without one.
 */
#include "RyQTaskListView.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

#include "RyQCoordTaskData.h"
#include "RyQCoordTaskItem.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQGoalTaskItem.h"
#include "RyQMacroTaskItem.h"
#include "RyQMapData.h"
#include "RyQNameValidator.h"
#include "RyQTaskData.h"
#include "RyQTaskItem.h"
#include "RyQTaskListData.h"
#include "RyQTaskListRowItem.h"

namespace {

/// The object name of the line edit in which a row is renamed.
const char *const RENAME_EDITOR_NAME = "qt_renamebox";

/// Draws the red line over invalid tasks and gives the name editor its
/// validator: what the map file cannot hold cannot be typed, and a tip
/// says so.
class TaskRowDelegate : public QStyledItemDelegate
{
public:
  explicit TaskRowDelegate(RyQTaskListView *view) : QStyledItemDelegate(view), myView(view) {}

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override
  {
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *line = qobject_cast<QLineEdit *>(editor)) {
      // By this name commitData() still knows a rename editor after the view has dropped its
      // pointer to it.
      line->setObjectName(QLatin1String(RENAME_EDITOR_NAME));
      // The validator is a child of the line edit and goes with it.
      auto *validator = new RyQNameValidator(line);
      RyQTaskItem *row = RyQTaskItem::toTaskItem(myView->itemFromIndex(index));
      validator->setMaxLength(myView->maxNameLength(row != nullptr ? row->task() : nullptr));
      line->setValidator(validator);
    }
    return editor;
  }

  void paint(QPainter *painter, const QStyleOptionViewItem &option,
             const QModelIndex &index) const override
  {
    // The usual painting comes first, or it would cover the red line.
    QStyledItemDelegate::paint(painter, option, index);
    RyQTaskItem *row = RyQTaskItem::toTaskItem(myView->itemFromIndex(index));
    if (row != nullptr && row->task() != nullptr && !row->task()->isValid()) {
      painter->save();
      painter->setPen(Qt::red);
      // The line runs through the middle of the row: top 40 and height 20 give y = 50.
      const int y = option.rect.top() + option.rect.height() / 2;
      painter->drawLine(option.rect.left(), y, option.rect.right(), y);
      painter->restore();
    }
  }

private:
  RyQTaskListView *myView;
};

} // namespace

RyQTaskListView::RyQTaskListView(RyQMapData *mapData, QWidget *parent, const char *name)
  : QTreeWidget(parent), myMapDataPtr(mapData)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  setColumnCount(1);
  setHeaderLabels({tr("")});
  setRootIsDecorated(true);
  header()->hide();
  setItemDelegate(new TaskRowDelegate(this));
  // Clicks and keys open no editor; a rename has to go through editItemName(), which records the
  // row and its editor.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  connect(this, &QTreeWidget::itemSelectionChanged, this, &RyQTaskListView::scheduleUpdate);
  connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem *item) {
    if (RyQTaskItem *row = RyQTaskItem::toTaskItem(item))
      if (row->childCount() == 0)
        row->setOpen(true);
  });
}

RyQTaskListView::~RyQTaskListView()
{
  // Rows are QObjects that follow tasks; they go before the view does.
  myTopLevelItems.clear();
  myLastCreatedItem = nullptr;
  // Signals stay blocked so that clearing the rows neither reaches listeners nor schedules another
  // update.
  blockSignals(true);
  QTreeWidget::clear();
}

void RyQTaskListView::setTaskList(RyQTaskListData *taskList)
{
  if (taskList == myTaskListPtr)
    return;
  // The old list is disconnected before its rows go, so it can no longer change a view that is
  // moving to another list.
  if (myTaskListPtr) {
    disconnect(myTaskListPtr, nullptr, this, nullptr);
    clear();
  }
  myTaskListPtr = taskList;
  if (taskList == nullptr)
    return;
  // With sorting on, the tree would place inserted rows itself and the order of creation would be
  // lost.
  setSortingEnabled(false);
  // Rows go in at the top, so walking from the last task to the first leaves them in list order.
  for (int i = taskList->count() - 1; i >= 0; --i) {
    RyQTaskItem *row = createItem(taskList->task(i), nullptr, 0);
    // In a special task list, rows other than coord rows start one level deeper, and so reach the
    // maximum depth one level sooner.
    if (row != nullptr && taskList->taskListType() == RyQMapData::SPECIAL_TASK_LIST &&
        row->type() != RyQTaskItem::COORD_RTTI)
      row->setBaseDepth(1);
  }
  // Sorting waits until all rows exist, so it runs once and not for each row.
  sortRows();
  connect(taskList, &RyQTaskListData::taskAdded, this, &RyQTaskListView::handleTaskAdded);
  connect(taskList, &RyQTaskListData::aboutToRemoveTask, this,
          &RyQTaskListView::handleAboutToRemoveTask);
}

RyQTaskListData *RyQTaskListView::taskList() const { return myTaskListPtr; }

void RyQTaskListView::setMapData(RyQMapData *mapData) { myMapDataPtr = mapData; }

RyQMapData *RyQTaskListView::mapData() const { return myMapDataPtr; }

// A task without lists gets a plain row; one with lists gets a goal, macro or coord row. The row
// is inserted first under its parent, or at the top of the tree if the parent is null. The result
// can be null, so callers have to test it.
RyQTaskItem *RyQTaskListView::createItem(RyQTaskData *task, QTreeWidgetItem *parent,
                                         int itemFlags)
{
  if (!RYQ_ASSERT(task != NULL))
    return nullptr;
  // A goal task without goal data gets no row where renaming is off; a view that allows renaming
  // goes on to create one.
  if (!myIsRenameEnabled && task->isGoalTask()) {
    auto *goalTask = dynamic_cast<RyQGoalTaskData *>(task);
    if (goalTask != nullptr && goalTask->goalData() == nullptr)
      return nullptr;
  }
  // Zero stands for the view's default flags. Of the rows created below, the goal rows are the
  // ones that receive them.
  if (itemFlags == 0)
    itemFlags = myDefaultItemFlags;
  RyQTaskItem *row = nullptr;
  if (task->taskListCount() != 0) {
    if (task->isGoalTask()) {
      auto *goalTask = dynamic_cast<RyQGoalTaskData *>(task);
      if (!RYQ_ASSERT(goalTask != NULL))
        return nullptr;
      auto *goalRow = parent != nullptr ? new RyQGoalTaskItem(parent, goalTask, itemFlags)
                                        : new RyQGoalTaskItem(this, goalTask, itemFlags);
      // Just the goal rows created with check boxes have their check changes followed.
      if (itemFlags & RyQGoalTaskItem::CHECK_BOXES)
        connect(goalRow, &RyQGoalTaskItem::taskListOnChanged, this,
                &RyQTaskListView::handleGoalTaskListOnChanged);
      row = goalRow;
    } else if (task->isMacroTask()) {
      // The row has to be in the tree before depthOf() can count its ancestors. A macro at the
      // nesting limit still gets its own row, but no children.
      auto *macroRow = parent != nullptr ? new RyQMacroTaskItem(parent, task)
                                         : new RyQMacroTaskItem(this, task);
      // Macros that contain themselves stop unfolding at this depth.
      if (depthOf(macroRow) < MAX_MACRO_NESTING)
        macroRow->createChildren();
      row = macroRow;
    } else {
      auto *coordTask = dynamic_cast<RyQCoordTaskData *>(task);
      if (!RYQ_ASSERT(coordTask != NULL))
        return nullptr;
      row = parent != nullptr ? new RyQCoordTaskItem(parent, coordTask)
                              : static_cast<RyQTaskItem *>(new RyQCoordTaskItem(this, coordTask));
    }
  } else {
    // A child row shows the task's summary, a top-level row its display name.
    row = parent != nullptr ? new RyQTaskItem(parent, task, true)
                            : new RyQTaskItem(this, task, false);
    row->setFlags(row->flags() | Qt::ItemIsDropEnabled);
  }
  // Where renaming is enabled, top-level rows cannot be dragged, though their descendants can;
  // without renaming, every new row can be.
  if (parent != nullptr || !myIsRenameEnabled)
    row->setFlags(row->flags() | Qt::ItemIsDragEnabled);
  else
    row->setFlags(row->flags() & ~Qt::ItemIsDragEnabled);
  myLastCreatedItem = row;
  // An invalid task is hidden, not left out, so findTopLevelItem() can still find its row. A
  // hidden row is not selected, even with the user flag set.
  if (!task->isValid() && !myIsShowingInvalidTasks)
    row->setHidden(true);
  else if (myUserFlag)
    row->setSelected(true);
  // Rows are appended here but inserted at the top of the tree, so this list must not be used for
  // display order.
  if (parent == nullptr)
    myTopLevelItems.append(row);
  return row;
}

RyQTaskItem *RyQTaskListView::lastCreatedItem() const { return myLastCreatedItem; }
bool RyQTaskListView::isRenameEnabled() const { return myIsRenameEnabled; }
void RyQTaskListView::setRenameEnabled(bool isEnabled) { myIsRenameEnabled = isEnabled; }
int RyQTaskListView::maxDepth() const { return myMaxDepth; }
void RyQTaskListView::setMaxDepth(int depth) { myMaxDepth = depth; }
bool RyQTaskListView::isShowingInvalidTasks() const { return myIsShowingInvalidTasks; }
void RyQTaskListView::setShowingInvalidTasks(bool isShowing) { myIsShowingInvalidTasks = isShowing; }
void RyQTaskListView::setDefaultItemFlags(int flags) { myDefaultItemFlags = flags; }
int RyQTaskListView::defaultItemFlags() const { return myDefaultItemFlags; }
bool RyQTaskListView::isRenaming() const { return myIsRenaming; }
// A view with renaming disabled cannot enter renaming mode, whatever is asked for.
void RyQTaskListView::setRenaming(bool isRenaming) { myIsRenaming = isRenaming && myIsRenameEnabled; }
bool RyQTaskListView::acceptRename(QTreeWidgetItem *, const QString &) { return true; }
bool RyQTaskListView::userFlag() const { return myUserFlag; }
void RyQTaskListView::setUserFlag(bool isSet) { myUserFlag = isSet; }

// Marks each top-level row by whether the target allows its task; a null target accepts them all.
// Rows further down keep their mark.
void RyQTaskListView::setTargetTask(RyQTaskData *target)
{
  if (target == myTargetTask)
    return;
  myTargetTask = target;
  // While this is set, deleteItem() does not touch myTopLevelItems, which the loop below is
  // walking through.
  myIsMarkingTargets = true;
  // Painting is held back so that all rows change colour together.
  setUpdatesEnabled(false);
  for (RyQTaskItem *row : myTopLevelItems) {
    if (!RYQ_ASSERT((row != NULL) && (row->task() != NULL)))
      continue;
    row->setAccepted(target == nullptr || target->isTaskAllowed(row->task()));
  }
  setUpdatesEnabled(true);
  myIsMarkingTargets = false;
}

RyQTaskItem *RyQTaskListView::findTopLevelItem(RyQTaskData *task)
{
  for (int i = 0; i < topLevelItemCount(); ++i) {
    RyQTaskItem *row = RyQTaskItem::toTaskItem(topLevelItem(i));
    if (row != nullptr && row->task() == task)
      return row;
  }
  return nullptr;
}

QTreeWidgetItem *RyQTaskListView::topLevelItemAt(int index)
{
  if (!RYQ_ASSERT((index >= 0) && (index < topLevelItemCount())))
    return nullptr;
  return topLevelItem(index);
}

QTreeWidgetItem *RyQTaskListView::childAt(QTreeWidgetItem *item, int index)
{
  if (item == nullptr || index < 0)
    return nullptr;
  return index < item->childCount() ? item->child(index) : nullptr;
}

// The result is -1 for a null item and for a row that keeps no task depth.
int RyQTaskListView::taskDepthOf(QTreeWidgetItem *item) const
{
  if (!RYQ_ASSERT(item != NULL))
    return -1;
  auto *depthRow = dynamic_cast<RyQHasTaskDepth *>(item);
  return depthRow != nullptr ? depthRow->taskDepth() : -1;
}

QTreeWidgetItem *RyQTaskListView::previousSibling(QTreeWidgetItem *item)
{
  if (!RYQ_ASSERT(item != NULL))
    return nullptr;
  QTreeWidgetItem *up = item->parent();
  const int count = up != nullptr ? up->childCount() : topLevelItemCount();
  const int index = indexOf(item);
  // An item that is in no tree is treated as one about to be appended, so the last top-level row
  // counts as its previous sibling.
  if (index < 0)
    return count > 0 ? (up != nullptr ? up->child(count - 1) : topLevelItem(count - 1)) : nullptr;
  if (index == 0)
    return nullptr;
  return up != nullptr ? up->child(index - 1) : topLevelItem(index - 1);
}

QTreeWidgetItem *RyQTaskListView::lastChild(QTreeWidgetItem *item)
{
  if (!RYQ_ASSERT(item != NULL))
    return nullptr;
  return item->childCount() > 0 ? item->child(item->childCount() - 1) : nullptr;
}

int RyQTaskListView::indexOf(QTreeWidgetItem *item) const
{
  if (!RYQ_ASSERT(item != NULL))
    return -1;
  return item->parent() != nullptr ? item->parent()->indexOfChild(item)
                                   : indexOfTopLevelItem(item);
}

RyQTaskListData *RyQTaskListView::taskListOf(QTreeWidgetItem *item)
{
  if (!RYQ_ASSERT(item != NULL))
    return nullptr;
  // A macro row holds its tasks directly, so its first list is the answer. Rows that stand for a
  // list return their own, and other rows have none.
  if (item->type() == RyQTaskItem::MACRO_RTTI) {
    RyQTaskData *task = static_cast<RyQTaskItem *>(item)->task();
    return (task != nullptr && task->taskListCount() > 0) ? task->taskList(0) : nullptr;
  }
  if (item->type() == RyQTaskItem::GOAL_LIST_RTTI || item->type() == RyQTaskItem::COORD_LIST_RTTI)
    return static_cast<RyQTaskListRowItem *>(item)->taskList();
  return nullptr;
}

void RyQTaskListView::forgetItem(QTreeWidgetItem *item)
{
  // Deleting a row deletes its descendants too, so the view's pointers to them must be dropped as
  // well. For rows below the top level, the removal from myTopLevelItems finds nothing.
  for (int i = 0; i < item->childCount(); ++i)
    forgetItem(item->child(i));
  if (item == myLastCreatedItem)
    myLastCreatedItem = nullptr;
  if (RyQTaskItem *row = RyQTaskItem::toTaskItem(item))
    myTopLevelItems.removeAll(row);
}

void RyQTaskListView::itemRemoved(QTreeWidgetItem *item)
{
  forgetItem(item);
  scheduleUpdate();
}

void RyQTaskListView::deleteItem(QTreeWidgetItem *item)
{
  if (!RYQ_ASSERT(item != NULL))
    return;
  // This comes before the delete because forgetting a row walks through its children. While
  // targets are being marked it is skipped, to leave the list of rows unchanged.
  if (!myIsMarkingTargets)
    itemRemoved(item);
  delete item;
}

// Moves a row behind a sibling, or to the first place if that is null. Both rows must have the
// same parent, since the row goes back under its old one.
void RyQTaskListView::moveItemAfter(QTreeWidgetItem *item, QTreeWidgetItem *after)
{
  if (item == nullptr || item == after)
    return;
  QTreeWidgetItem *up = item->parent();
  // Taking a row out of the tree loses its selection and expansion, so both are noted here and set
  // again afterwards.
  const bool isSelected = item->isSelected();
  const bool isExpanded = item->isExpanded();
  // To listeners the move is no change of selection or expansion, so the steps in between are kept
  // silent.
  const bool wasBlocked = blockSignals(true);
  if (up != nullptr)
    up->takeChild(up->indexOfChild(item));
  else
    takeTopLevelItem(indexOfTopLevelItem(item));
  // The position is worked out after the removal, which shifts the rows. To move X after A in X,
  // A, B: once X is out, A has index 0, so X goes to 1 and the order is A, X, B. Index 1 from
  // before the removal would have put X last.
  const int position = after != nullptr ? indexOf(after) + 1 : 0;
  if (up != nullptr)
    up->insertChild(position, item);
  else
    insertTopLevelItem(position, item);
  item->setSelected(isSelected);
  item->setExpanded(isExpanded);
  blockSignals(wasBlocked);
}

void RyQTaskListView::setItemOpen(QTreeWidgetItem *item, bool isOpen)
{
  if (item == nullptr)
    return;
  if (RyQTaskItem *row = RyQTaskItem::toTaskItem(item))
    row->setOpen(isOpen);
  else
    item->setExpanded(isOpen);
}

// Counts the ancestors of whatever kind, so a top-level row has 0 and so does a null item. Unlike
// taskDepth(), it knows nothing of base depths.
int RyQTaskListView::depthOf(const QTreeWidgetItem *item)
{
  int depth = 0;
  for (const QTreeWidgetItem *up = item != nullptr ? item->parent() : nullptr; up != nullptr;
       up = up->parent())
    ++depth;
  return depth;
}

QTreeWidgetItem *RyQTaskListView::topAncestorOf(QTreeWidgetItem *item)
{
  while (item != nullptr && item->parent() != nullptr)
    item = item->parent();
  return item;
}

RyQTaskItem *RyQTaskListView::renamingItem() const { return myRenameItem; }

bool RyQTaskListView::isItemDeep(const RyQTaskItem *item) const
{
  // The maximum itself is still allowed: with a maximum of 2, a row at depth 2 is not deep and one
  // at 3 is.
  return item != nullptr && item->taskDepth() > myMaxDepth;
}

void RyQTaskListView::editItemName(RyQTaskItem *item)
{
  if (item == nullptr || !(item->flags() & Qt::ItemIsEditable))
    return;
  // An editor that is closing opens again once it has gone; so does one
  // that a refused name restarts, after the message box has handed the
  // focus back (else the returning focus would commit it at once).
  if (state() == QAbstractItemView::EditingState || myIsTakingName) {
    // The row may be deleted before the timer fires; the guarded pointer is then null and nothing
    // is opened.
    QPointer<RyQTaskItem> guarded(item);
    QTimer::singleShot(0, this, [this, guarded] {
      if (guarded)
        editItemName(guarded);
    });
    return;
  }
  scrollToItem(item);
  setCurrentItem(item);
  myRenameItem = item;
  // Until the new editor is known, no other editor can be mistaken for the one of this rename.
  myRenameEditor = nullptr;
  item->setRenaming(true);
  setRenaming(true);
  editItem(item, 0);
  // editItem() has created the editor by the time it returns, so it can be fetched here for
  // commitData() and closeEditor() to compare with.
  myRenameEditor = indexWidget(indexFromItem(item, 0));
}

// The name is taken or refused once its editor has closed: a refused name
// shows a message box, whose event loop must not run inside the editor's
// commit (Qt goes on using the editor afterwards, and the box's loop would
// close and delete it meanwhile).  Only the current rename's editor names
// the row or, closed without a commit, cancels the rename.
void RyQTaskListView::commitData(QWidget *editor)
{
  auto *line = qobject_cast<QLineEdit *>(editor);
  RyQTaskItem *row = myRenameItem;
  if (line != nullptr && line == myRenameEditor && row != nullptr) {
    // Both are cleared now because Qt closes the editor after the commit; closeEditor() then finds
    // no current rename and does not cancel the one just made.
    myRenameItem = nullptr;
    myRenameEditor = nullptr;
    QPointer<RyQTaskItem> guarded(row);
    // The text is copied here, since the editor may be gone when the timer fires.
    const QString text = line->text();
    QTimer::singleShot(0, this, [this, guarded, text] {
      if (!guarded)
        return;
      // While this is set, a call of editItemName() from inside okRename() is put off to a later
      // turn of the event loop.
      myIsTakingName = true;
      guarded->okRename(0, text);
      myIsTakingName = false;
    });
    return;
  }
  // A rename editor whose rename has already ended writes nothing into the row; other editors take
  // Qt's usual path.
  if (line != nullptr && line->objectName() == QLatin1String(RENAME_EDITOR_NAME))
    return;
  QTreeWidget::commitData(editor);
}

void RyQTaskListView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
  const bool isRenameEditor = editor != nullptr && editor == myRenameEditor;
  // The row is read before the pointers are cleared, and they are cleared before Qt closes the
  // editor, so a commit that arrives during the closing is not taken for the current rename. The
  // row is null if the name was committed earlier.
  RyQTaskItem *row = isRenameEditor ? myRenameItem.data() : nullptr;
  if (isRenameEditor) {
    myRenameItem = nullptr;
    myRenameEditor = nullptr;
  }
  QTreeWidget::closeEditor(editor, hint);
  // The rename is cancelled after the editor has closed, which brings back the task's own text.
  if (row != nullptr)
    row->cancelRename(0);
}

void RyQTaskListView::scheduleUpdate()
{
  // Several changes before the event is delivered share it: three selection changes in a row send
  // deferredSelectionChanged once.
  if (myIsUpdatePending)
    return;
  myIsUpdatePending = true;
  QCoreApplication::postEvent(this, new RyQEmitSignalEvent(DEFERRED_UPDATE_SIGNAL_ID));
}

void RyQTaskListView::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  if (event->type() == RyQEmitSignalEvent::eventType()) {
    RyQEmitSignalEvent *sigEvent = RyQEmitSignalEvent::fromEvent(event);
    if (RYQ_ASSERT(sigEvent != NULL) && sigEvent->getSignalId() == DEFERRED_UPDATE_SIGNAL_ID) {
      // The flag is reset before the signal, so a change made by a listener can schedule an update
      // of its own.
      myIsUpdatePending = false;
      emit deferredSelectionChanged();
    }
  }
  QTreeWidget::customEvent(event);
}

// The view's pointers are dropped before the base class deletes the rows they refer to. An open
// rename is forgotten with them, so its editor no longer names or cancels anything.
void RyQTaskListView::clear()
{
  myLastCreatedItem = nullptr;
  myTopLevelItems.clear();
  myRenameItem = nullptr;
  myRenameEditor = nullptr;
  QTreeWidget::clear();
}

void RyQTaskListView::sortRows()
{
  if (topLevelItemCount() == 0)
    return;
  // An ordered list keeps the order in which its rows were inserted, except for a special task
  // list, which is sorted regardless. So is a view without a list.
  RyQTaskListData *list = myTaskListPtr;
  if (list == nullptr || !list->isOrdered() ||
      list->taskListType() == RyQMapData::SPECIAL_TASK_LIST)
    sortItems(0, Qt::AscendingOrder);
}

void RyQTaskListView::handleTaskAdded(const QString &, const QString &, int taskIndex)
{
  if (!RYQ_ASSERT((myTaskListPtr) && (taskIndex >= 0) && (taskIndex < myTaskListPtr->count())))
    return;
  // The preceding row is looked up before createItem() inserts the new one at index 0 and shifts
  // the rest: in an ordered list, task 3 goes after row 2, and task 0 stays first.
  QTreeWidgetItem *after = nullptr;
  const bool isOrdered = myTaskListPtr->isOrdered();
  if (isOrdered && taskIndex > 0)
    after = topLevelItem(taskIndex - 1);
  RyQTaskItem *row = createItem(myTaskListPtr->task(taskIndex), nullptr, 0);
  if (row == nullptr)
    return;
  if (isOrdered)
    moveItemAfter(row, after);
  else
    sortRows();
}

void RyQTaskListView::handleAboutToRemoveTask(const QString &, const QString &taskName,
                                              int taskIndex)
{
  if (!RYQ_ASSERT(myTaskListPtr))
    return;
  // An empty name with a negative index means that the whole list is being emptied. A single
  // removal carries both a name and an index; a mix of the two forms is logged and ignored.
  if (taskName.isEmpty() && taskIndex < 0) {
    clear();
    scheduleUpdate();
    return;
  }
  if (taskName.isEmpty() || taskIndex < 0) {
    qDebug("RyQTaskListView::handleAboutToRemoveTask() invalid task name/index combination");
    return;
  }
  // The task is read from the list by index, so this has to run while the list still holds it.
  RyQTaskData *removedTask = myTaskListPtr->task(taskIndex);
  if (!RYQ_ASSERT(removedTask != NULL))
    return;
  if (RyQTaskItem *row = findTopLevelItem(removedTask)) {
    // Deselecting first lets listeners learn of the lost selection while the row still exists.
    row->setSelected(false);
    deleteItem(row);
  }
}

void RyQTaskListView::handleItemRenamed(QTreeWidgetItem *, int, const QString &) {}

void RyQTaskListView::handleGoalTaskListOnChanged(int, bool) {}
