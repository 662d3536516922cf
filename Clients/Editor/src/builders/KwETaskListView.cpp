/*
 * Shows a task list of the map as a tree and lets the user edit it by keys, context menu, renaming
 * in place and drag and drop. Edits go to the undo stack as commands, with related ones grouped in
 * a macro. handleSelectionChanged() reduces the tree's selection to mySelectedItems, on which
 * deleting, duplicating and dragging work. A drag passes from showDropIndicator(), which notes the
 * target, through dropEvent() to insertTasks(). Row pointers kept between events are dropped in
 * forgetRows() and clear().
 */
#include "KwETaskListView.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTreeWidgetItemIterator>
#include <algorithm>

#include "KwECmdGoalSetListEnabled.h"
#include "KwECmdMapItemDelete.h"
#include "KwECmdTaskListAppend.h"
#include "KwECmdTaskListInsert.h"
#include "KwECmdTaskListRemove.h"
#include "KwECmdTaskRename.h"
#include "KwECmdTaskSetParams.h"
#include "KwECommand.h"
#include "KwEEditDialogMapItem.h"
#include "KwEEditMapWindow.h"
#include "KwEMainSplitterPane.h"
#include "KwEMapView.h"
#include "KwETaskListDragWidget.h"
#include "KwETaskParamsEditDialog.h"
#include "KwEUndoStack.h"
#include "RyQCoordDataSubject.h"
#include "RyQCoordTaskData.h"
#include "RyQEnv.h"
#include "RyQMapFileText.h"
#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMessageBox.h"
#include "RyQPopupMenu.h"
#include "RyQRouteData.h"
#include "RyQTaskData.h"
#include "RyQTaskDrag.h"
#include "RyQGoalTaskItem.h"
#include "RyQTaskItem.h"
#include "RyQUmboMapProducer.h"
#include "RyQTaskListData.h"
#include "RyQTaskListRowItem.h"

namespace {
QString appName()
{
  return RyQEnv::getIt() != nullptr ? RyQEnv::getIt()->getAppName() : QString();
}

// List rows stand between a goal or object row and its tasks. They hold a list, not a task, and
// add one level to the depth of the rows under them.
bool isListRow(const QTreeWidgetItem *item)
{
  return item != nullptr && (item->type() == RyQTaskItem::GOAL_LIST_RTTI ||
                             item->type() == RyQTaskItem::COORD_LIST_RTTI);
}

/// The map object a goal or object task stands for.
RyQCoordDataSubject *objectOf(RyQTaskData *task)
{
  // Null for a task that stands for no map object; callers use that to tell the two sorts apart.
  auto *coordTask = dynamic_cast<RyQCoordTaskData *>(task);
  return coordTask != nullptr ? coordTask->coordData() : nullptr;
}
} // namespace

KwETaskListView::KwETaskListView(KwEEditMapWindow *mapWindow, RyQMapData *mapData,
                                 KwEUndoStack *undoStack, QWidget *parent, const char *name)
  : RyQTaskListView(mapData, parent, name), myMapWindow(mapWindow), myUndoStackPtr(undoStack)
{
  // The section neither stretches nor can be dragged; resizeEvent() sets its width.
  header()->setSectionResizeMode(QHeaderView::Fixed);
  header()->setStretchLastSection(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // Qt's own indicator is off because showDropIndicator() places a line of its own, which follows
  // the rules of findReceiver().
  setDropIndicatorShown(false);
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &RyQTaskListView::deferredSelectionChanged, this,
          &KwETaskListView::handleSelectionChanged);
  connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    handleContextMenuRequested(itemAt(pos), viewport()->mapToGlobal(pos), 0);
  });
  connect(this, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem *item, int column) { handleDoubleClicked(item, QPoint(), column); });
  connect(this, &RyQTaskListView::itemRenamed, this, &KwETaskListView::handleItemRenamed);
  connect(this, &RyQTaskListView::itemRenameCancelled, this,
          &KwETaskListView::handleItemRenameCancelled);
  updateAcceptDrops();
}

KwETaskListView::~KwETaskListView() = default;

// ---- Names that the map file can hold ------------------------------------

bool KwETaskListView::isWritableValue(const QString &value, QString *reason, int maxLength)
{
  // The reason is written only on a refusal and only when the caller passes a place for it, so a
  // plain yes-or-no test can pass null.
  const RyQMapFileText::Problem problem = RyQMapFileText::problem(value, maxLength);
  if (problem == RyQMapFileText::NO_PROBLEM)
    return true;
  if (reason != nullptr) {
    switch (problem) {
    // One problem covers both quotes and control characters. The quote is looked for first, so a
    // text with a quote and a line break gets the message about the quote.
    case RyQMapFileText::REFUSED_CHARACTER:
      *reason = value.contains(QChar('"'))
                  ? tr("It must not contain a double quote (\").")
                  : tr("It must not contain line breaks or other control characters.");
      break;
    case RyQMapFileText::OUTSIDE_LATIN1:
      *reason = tr("It must not contain letters outside Latin-1.");
      break;
    case RyQMapFileText::BLANK_AT_END:
    case RyQMapFileText::DOUBLED_BLANK:
      *reason = tr("It must not begin or end with a blank or hold two blanks in a row.");
      break;
    case RyQMapFileText::BACKSLASH_BEFORE_BLANK:
      *reason = tr("It must not hold a backslash before a blank.");
      break;
    case RyQMapFileText::TOO_LONG:
      *reason = tr("It must not be longer than %1 characters.").arg(maxLength);
      break;
    case RyQMapFileText::NO_PROBLEM:
      break;
    }
  }
  return false;
}

bool KwETaskListView::isWritableName(const QString &name, QString *reason, int maxLength)
{
  // Names are held to more than values: these three characters are refused first, then the common
  // test follows. A parameter value may contain them.
  for (const QChar c : name)
    if (c == QChar('#') || c == QChar(';') || c == QChar('%')) {
      if (reason != nullptr)
        *reason = tr("It must not contain #, ; or %.");
      return false;
    }
  return isWritableValue(name, reason, maxLength);
}

int KwETaskListView::maxNameLength(RyQTaskData *task) const
{
  // An object's name and description share one limit. With a limit of 100 and a description of 30
  // characters, 70 remain for the name; a description of 120 gives 0 and not -20, since copyName()
  // reads a negative length as no limit.
  if (RyQCoordDataSubject *object = task != nullptr ? objectOf(task) : nullptr)
    return std::max(0, RyQUmboMapProducer::maxObjectTextLength(object, object->getType()) -
                         static_cast<int>(object->getDescription().size()));
  // A task that is in no list yet is measured by the list this view shows.
  RyQTaskListData *list = task != nullptr ? task->parentTaskList() : nullptr;
  return maxNameLengthOf(list != nullptr ? list : taskList());
}

int KwETaskListView::maxNameLengthOf(RyQTaskListData *list) const
{
  RyQMapData *data = mapData();
  if (data == nullptr || list == nullptr)
    return -1;
  // The lists are told apart by pointer, not by type number. A list nested in a macro or goal
  // matches none of them and gets -1, which copyName() takes as no limit.
  if (list == data->taskList(RyQMapData::ROUTE_LIST))
    return RyQMapFileText::maxRouteNameLength();
  if (list == data->taskList(RyQMapData::MACRO_TASK_LIST))
    return RyQMapFileText::maxMacroNameLength();
  if (list == data->taskList(RyQMapData::SAVED_SCHEDULE_LIST))
    return RyQMapFileText::maxScheduleNameLength(false);
  if (list == data->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST))
    return RyQMapFileText::maxScheduleNameLength(true);
  return -1;
}

// ---- Editable state, selection and keys -----------------------------------

void KwETaskListView::setEditable(bool isEditable)
{
  setRenameEnabled(isEditable);
  // Whether drops are taken depends on the editable state, so it has to be worked out again after
  // each change.
  updateAcceptDrops();
}

bool KwETaskListView::isSelectionEmpty() const { return mySelectedItems.isEmpty(); }

bool KwETaskListView::isSelectionInsertable() const
{
  // Looking at the first row is enough, because handleSelectionChanged() keeps rows of a single
  // depth only.
  return !mySelectedItems.isEmpty() && depthOf(mySelectedItems.first()) <= editableDepth();
}

int KwETaskListView::taskListIndex() const { return myTaskListIndex; }
void KwETaskListView::setTaskListIndex(int index) { myTaskListIndex = index; }
bool KwETaskListView::isNestedDragEnabled() const { return myIsNestedDragEnabled; }
void KwETaskListView::setNestedDragEnabled(bool isEnabled) { myIsNestedDragEnabled = isEnabled; }

void KwETaskListView::updateAcceptDrops()
{
  // An editable view without rows takes no drops, since insertTasks() needs a row to insert after.
  // The viewport is the widget that receives the drag events of a Qt item view, so it gets the
  // same setting.
  setAcceptDrops(!(isEditable() && topLevelItemCount() == 0));
  viewport()->setAcceptDrops(acceptDrops());
}

// Keeps rows of one depth. If the current row is selected and not at the editable depth, it alone
// stays; otherwise the selected rows at the editable depth do. With an editable depth of 1, a
// current row at depth 0 selected along with three rows at depth 1 leaves just the current row.
void KwETaskListView::handleSelectionChanged()
{
  // Deselecting rows below changes the selection again; the flag stops that from coming back in
  // here. insertTasks() sets the same flag to hold the rule off while it works.
  if (myIsUpdatingSelection)
    return;
  myIsUpdatingSelection = true;
  mySelectedItems.clear();
  mySelectionDepth = -1;
  QTreeWidgetItem *current = currentItem();
  const bool isOnlyCurrent = current != nullptr && current->isSelected() &&
                             depthOf(current) != editableDepth();
  if (isOnlyCurrent)
    mySelectionDepth = depthOf(current);
  for (QTreeWidgetItemIterator it(this, QTreeWidgetItemIterator::Selected); *it; ++it) {
    QTreeWidgetItem *item = *it;
    RyQTaskItem *row = RyQTaskItem::toTaskItem(item);
    bool isKept = false;
    if (isOnlyCurrent)
      isKept = item == current && row != nullptr;
    else if (row != nullptr && depthOf(row) == editableDepth()) {
      isKept = true;
      mySelectionDepth = depthOf(row);
    }
    if (isKept)
      mySelectedItems.append(row);
    else
      item->setSelected(false);
  }
  myIsUpdatingSelection = false;
  emit taskSelectionChanged();
}

void KwETaskListView::keyPressEvent(QKeyEvent *event)
{
  // Comes before the tests for the editable state: in a read-only view the dialog opens too, but
  // just to look.
  if (event->key() == Qt::Key_Space) {
    handleSpacePressed(currentItem());
    event->accept();
    return;
  }
  // A new task goes to the top level, so the key works only with nothing or one top-level row
  // selected, and only in the two lists for which newTask() can make a task.
  if (isEditable() && event->key() == Qt::Key_Insert &&
      (myTaskListIndex == RyQMapData::ROUTE_LIST || myTaskListIndex == RyQMapData::MACRO_TASK_LIST) &&
      (mySelectedItems.isEmpty() ||
       (mySelectedItems.size() == 1 && depthOf(mySelectedItems.first()) == 0))) {
    newTask();
    event->accept();
    return;
  }
  if (isEditable() && event->key() == Qt::Key_Delete) {
    deleteSelected();
    event->accept();
    return;
  }
  RyQTaskListView::keyPressEvent(event);
}

void KwETaskListView::resizeEvent(QResizeEvent *event)
{
  RyQTaskListView::resizeEvent(event);
  // The header section is fixed, so the column follows the view's width only through this line.
  header()->resizeSection(0, viewport()->width());
  // The drop line is made on the first drag and may not exist yet.
  if (myDragWidget != nullptr)
    myDragWidget->resize(viewport()->width(), 2);
}

void KwETaskListView::clear()
{
  // The row pointers are let go before the base class removes the rows, so that nothing called
  // meanwhile finds a pointer to a row that is gone.
  myDropTarget = nullptr;
  myTaskItemOnPopup = nullptr;
  myDragStartItem = nullptr;
  mySelectedItems.clear();
  RyQTaskListView::clear();
}

void KwETaskListView::itemRemoved(QTreeWidgetItem *item)
{
  // Held off during insertTasks(), which reads the selection anew from the tree when it ends.
  if (!myIsUpdatingSelection)
    forgetRows(item);
  RyQTaskListView::itemRemoved(item);
}

// Children go first, recursively: when a macro row leaves, the row the popup menu or a drag refers
// to may be one nested deep inside it.
void KwETaskListView::forgetRows(QTreeWidgetItem *item)
{
  // The row and everything under it leave the bookkeeping.
  for (int i = 0; i < item->childCount(); ++i)
    forgetRows(item->child(i));
  if (RyQTaskItem *row = RyQTaskItem::toTaskItem(item))
    mySelectedItems.removeAll(row);
  if (item == myTaskItemOnPopup)
    myTaskItemOnPopup = nullptr;
  if (item == myDragStartItem)
    myDragStartItem = nullptr;
  if (item == myDropTarget)
    myDropTarget = nullptr;
}

void KwETaskListView::handleTaskAdded(const QString &listName, const QString &taskName,
                                      int taskIndex)
{
  RyQTaskListView::handleTaskAdded(listName, taskName, taskIndex);
  // The number of rows has a say in whether drops are taken: an editable list starts to accept
  // them with its first row.
  updateAcceptDrops();
}

void KwETaskListView::handleAboutToRemoveTask(const QString &listName, const QString &taskName,
                                              int taskIndex)
{
  RyQTaskListView::handleAboutToRemoveTask(listName, taskName, taskIndex);
  updateAcceptDrops();
}

// ---- New tasks and renaming ----------------------------------------------

void KwETaskListView::newTask()
{
  RyQTaskListData *list = taskList();
  if (!RYQ_ASSERT(list != NULL) || !RYQ_ASSERT(myUndoStackPtr))
    return;
  QString name;
  // The counter only goes up, so this view does not offer a name twice, even after the task was
  // deleted. With the type name "Route", a counter at 2 and a Route3 already in the list, the new
  // task becomes Route4.
  do {
    ++myNewNameCounter;
    name = QStringLiteral("%1%2").arg(list->itemTypeName()).arg(myNewNameCounter);
  } while (list->findTask(name) != nullptr);
  RyQTaskData *task = nullptr;
  if (myTaskListIndex == RyQMapData::MACRO_TASK_LIST)
    task = new RyQMacroTaskData(name, QString(), mapData());
  else if (myTaskListIndex == RyQMapData::ROUTE_LIST)
    task = new RyQRouteData(name, mapData());
  // Only the macro list and the route list make tasks here; for another index nothing has been
  // pushed yet.
  if (!RYQ_ASSERT(task != NULL))
    return;
  clearSelection();
  // Called directly because the signal for it is deferred; mySelectedItems must be empty before
  // the new row appears.
  handleSelectionChanged();
  // The macro stays open while the user types the name. handleItemRenamed() or
  // handleItemRenameCancelled() ends it, so that adding and naming undo as one step.
  beginNewTaskMacro();
  myUndoStackPtr->push(new KwECmdTaskListAppend(task, list, mapData()));
  if (RyQTaskItem *row = findTopLevelItem(task))
    row->startRename(0);
}

void KwETaskListView::beginNewTaskMacro()
{
  // Such macros must not nest: the flag tells the rename handlers of exactly one macro that they
  // have to end.
  if (!RYQ_ASSERT(!myIsNewMacroStarted) || !myUndoStackPtr)
    return;
  myIsNewMacroStarted = true;
  const QString typeName = taskList() != nullptr ? taskList()->itemTypeName() : tr("Task List");
  myUndoStackPtr->push(new KwECommand(QtCommand::MacroBegin, tr("Add %1").arg(typeName), false));
}

bool KwETaskListView::acceptRename(QTreeWidgetItem *item, const QString &text)
{
  return validateRename(item, text);
}

bool KwETaskListView::validateRename(QTreeWidgetItem *item, const QString &text)
{
  RyQTaskItem *row = RyQTaskItem::toTaskItem(item);
  if (row == nullptr || row->task() == nullptr)
    return true;
  RyQTaskData *task = row->task();
  // A name left as it was (one read from a file that a field would not
  // take among them) is kept as it is.
  if (!text.isEmpty() && text == task->displayName())
    return true;
  // The reason is not asked for here; refuseName() runs the test again to get it for the message.
  if (text.isEmpty() || !isWritableName(text, nullptr, maxNameLength(task)))
    return false;
  RyQTaskListData *list = task->parentTaskList();
  // Only a list with a name index demands unique names. Finding the task itself under the new name
  // is no clash.
  if (list != nullptr && list->isNameIndexed()) {
    RyQTaskData *other = list->findTask(text);
    if (other != nullptr && other != task)
      return false;
  }
  QString kind;
  // Beyond its own list, the name must be free in the whole map. The kind of thing that clashes is
  // of use only to refuseName().
  return mapData() == nullptr || !mapData()->isNameExists(text, objectOf(task), task, kind);
}

// Repeats the tests of validateRename() in the same order to find the fitting message. The last
// branch takes the name for a duplicate, so a rule added there needs a branch here, or the user
// would read "already exists" for another reason.
void KwETaskListView::refuseName(RyQTaskItem *row, const QString &text)
{
  RyQTaskData *task = row->task();
  QString message;
  QString reason;
  if (text.isEmpty()) {
    message = tr("The name must be non-empty.");
  } else if (!isWritableName(text, &reason, maxNameLength(task))) {
    message = tr("%1 cannot be used as a name.\n%2\n\nPlease select another name.").arg(text, reason);
  } else {
    RyQTaskListData *list = task->parentTaskList();
    QString kind;
    RyQTaskData *other = (list != nullptr && list->isNameIndexed()) ? list->findTask(text) : nullptr;
    if (other != nullptr && other != task)
      kind = list->itemTypeName();
    else if (mapData() != nullptr)
      mapData()->isNameExists(text, objectOf(task), task, kind);
    const QString typeText = kind.isEmpty() ? QString() : QStringLiteral("(%1)").arg(kind);
    message = tr("%1 %2 already exists.\n\nPlease select another name.").arg(text, typeText);
  }
  RyQMessageBox::warning(this, appName(), message, tr("OK"));
  // The field opens again, so a macro begun for a new task stays open until a name is taken or the
  // renaming is cancelled.
  row->startRename(0);
}

void KwETaskListView::handleItemRenamed(QTreeWidgetItem *item, int, const QString &text)
{
  if (!RYQ_ASSERT((item != NULL) && myUndoStackPtr))
    return;
  RyQTaskItem *row = RyQTaskItem::toTaskItem(item);
  if (!RYQ_ASSERT(row != NULL) || row->task() == nullptr)
    return;
  RyQTaskData *task = row->task();
  // Only a top-level row renames its task; for a deeper row just the sorting and selecting below
  // take place.
  if (depthOf(row) == 0) {
    if (!validateRename(row, text)) {
      refuseName(row, text);
      return;
    }
    // An unchanged name pushes no command, so confirming the field as it was leaves no rename step
    // to undo.
    if (task->isNameEditable() && task->displayName() != text)
      myUndoStackPtr->push(new KwECmdTaskRename(task, text));
    // The end comes after the rename command, which makes the name part of the step that added the
    // task. A refused name returned earlier and did not get here.
    if (myIsNewMacroStarted) {
      RyQTaskListData *parentList = task->parentTaskList();
      myUndoStackPtr->push(new KwECommand(
        QtCommand::MacroEnd,
        tr("Add %1 to %2")
          .arg(task->displayName(), parentList != nullptr ? parentList->displayName() : tr("Task List")),
        false));
      myIsNewMacroStarted = false;
    }
  }
  sortRows();
  scrollToItem(row);
  row->setSelected(true);
  scheduleUpdate();
}

// Cancelling the name does not take back the task: a new one stays in the list under the name it
// was given, and the open macro is closed around its addition.
void KwETaskListView::handleItemRenameCancelled(QTreeWidgetItem *item, int)
{
  if (!RYQ_ASSERT((item != NULL) && myUndoStackPtr))
    return;
  RyQTaskItem *row = RyQTaskItem::toTaskItem(item);
  if (myIsNewMacroStarted) {
    RyQTaskData *task = row != nullptr ? row->task() : nullptr;
    RyQTaskListData *parentList = task != nullptr ? task->parentTaskList() : nullptr;
    myUndoStackPtr->push(new KwECommand(
      QtCommand::MacroEnd,
      tr("Add %1 to %2")
        .arg(task != nullptr ? task->displayName() : tr("Task"),
             parentList != nullptr ? parentList->displayName() : tr("Task List")),
      false));
    myIsNewMacroStarted = false;
  }
  item->setSelected(true);
  scheduleUpdate();
}

void KwETaskListView::handleGoalTaskListOnChanged(int listIndex, bool isOn)
{
  // The row is known only as the sender of the signal, so this works through a connection; a
  // direct call ends at the assertion.
  auto *goalRow = qobject_cast<RyQGoalTaskItem *>(sender());
  if (!RYQ_ASSERT(goalRow != NULL))
    return;
  auto *goalTask = dynamic_cast<RyQGoalTaskData *>(goalRow->task());
  if (goalTask != nullptr && myUndoStackPtr)
    myUndoStackPtr->push(new KwECmdGoalSetListEnabled(goalTask, listIndex, isOn));
}

// ---- Parameters -------------------------------------------------------------

void KwETaskListView::mouseDoubleClickEvent(QMouseEvent *event)
{
  // A double click edits rather than opens a row.
  QTreeWidgetItem *item = itemAt(event->pos());
  // Goal, macro, object and list rows have other types and keep the base class's behaviour, such
  // as opening and closing.
  if (item == nullptr || item->type() != RyQTaskItem::RTTI) {
    RyQTaskListView::mouseDoubleClickEvent(event);
    return;
  }
  // Sent by hand because the base class is not called for this event; the connection made in the
  // constructor leads on to handleDoubleClicked().
  emit itemDoubleClicked(item, 0);
}

void KwETaskListView::handleDoubleClicked(QTreeWidgetItem *item, const QPoint &, int)
{
  if (!isEditable()) {
    QApplication::beep();
    return;
  }
  handleSpacePressed(item);
}

void KwETaskListView::handleSpacePressed(QTreeWidgetItem *item)
{
  // Rows below the editable depth show the contents of tasks that are edited elsewhere, see
  // switchToEdit().
  if (item == nullptr || item->type() != RyQTaskItem::RTTI || depthOf(item) > editableDepth())
    return;
  RyQTaskData *task = static_cast<RyQTaskItem *>(item)->task();
  if (task == nullptr)
    return;
  // A task without parameters, or any task in a read-only view, still opens the dialog, but
  // without editing.
  const bool hasParams = task->params() != nullptr && !task->params()->empty();
  editTaskParams(task, isEditable() && hasParams);
}

bool KwETaskListView::editTaskParams(RyQTaskData *task, bool isEdit)
{
  if (!RYQ_ASSERT(task != NULL))
    return false;
  // Made on first use and kept as a child of the view; setTask() points the same dialog at the
  // next task each time.
  if (myParamsDialog == nullptr)
    myParamsDialog = new KwETaskParamsEditDialog(appName(), myMapWindow, myUndoStackPtr, this);
  myParamsDialog->setTask(task, isEdit);
  // The size depends on the task's parameters, so it is adjusted after setTask().
  myParamsDialog->adjustSize();
  return myParamsDialog->run() == QDialog::Accepted;
}

// ---- Duplicating and deleting ---------------------------------------------

QList<RyQTaskItem *> KwETaskListView::editCandidates() const
{
  // Narrows the selection to rows whose task may be copied or removed here. Left out are rows
  // below the editable depth, tasks in no list and macros in the special list. The callers beep
  // when nothing remains.
  QList<RyQTaskItem *> candidates;
  for (RyQTaskItem *row : mySelectedItems) {
    RyQTaskData *task = row->task();
    if (task == nullptr || depthOf(row) > editableDepth() || task->parentTaskList() == nullptr)
      continue;
    if (task->isMacroTask() &&
        task->parentTaskList()->taskListType() == RyQMapData::SPECIAL_TASK_LIST)
      continue;
    candidates.append(row);
  }
  return candidates;
}

QString KwETaskListView::copyName(const QString &name, RyQTaskListData *list, int maxLength)
{
  // A name at the limit leaves no room for the words around it: as much of
  // it as fits, without a blank at the cut (a name cannot end in one).
  const auto fitted = [&name, maxLength](const QString &words) {
    // The two characters of the place %1 vanish, hence the -2. "Copy of %1" has 10 characters and
    // needs 8 beside the name, so with a maxLength of 20 there is room for 12, and a name of 15 is
    // cut to 12.
    const qsizetype room = maxLength - (words.size() - 2);
    if (maxLength < 0 || name.size() <= room)
      return words.arg(name);
    QString cut = name.left(std::max<qsizetype>(0, room));
    while (cut.endsWith(QLatin1Char(' ')))
      cut.chop(1);
    return words.arg(cut);
  };
  QString copy = fitted(tr("Copy of %1"));
  // The number goes in first while "%1" is put back as the place for the name, since fitted() has
  // to count the final words. For "Patrol" the names tried are "Copy of Patrol", "Copy (2) of
  // Patrol", "Copy (3) of Patrol". Without a list the first one is taken.
  for (int n = 2; list != nullptr && list->findTask(copy) != nullptr; ++n)
    copy = fitted(tr("Copy (%1) of %2").arg(QString::number(n), QStringLiteral("%1")));
  return copy;
}

void KwETaskListView::duplicateSelected()
{
  if (!isEditable() || !myUndoStackPtr || mySelectedItems.isEmpty()) {
    QApplication::beep();
    return;
  }
  const QList<RyQTaskItem *> candidates = editCandidates();
  if (candidates.isEmpty()) {
    QApplication::beep();
    return;
  }
  // The tasks are collected before the first push, because the commands change the rows the
  // candidates point to.
  QList<RyQTaskData *> tasks;
  for (RyQTaskItem *row : candidates)
    tasks.append(row->task());
  myUndoStackPtr->push(new KwECommand(QtCommand::MacroBegin, tr("Duplicate tasks"), false));
  // The copies of one list go in as a block, in selection order, where the
  // first task of that list copied stood: in front of the copied tasks.
  RyQTaskListData *previousList = nullptr;
  int index = 0;
  for (RyQTaskData *task : tasks) {
    RyQTaskListData *list = task->parentTaskList();
    if (list == nullptr)
      continue;
    // For tasks at 2 and 4 of one list the copies go to 2 and 3, and the originals end up at 4 and
    // 6. The index is taken once for each run of tasks from the same list.
    if (list != previousList)
      index = list->indexOf(task);
    previousList = list;
    RyQTaskData *copy = task->clone();
    if (!RYQ_ASSERT(copy != NULL))
      continue;
    // A list of unique names gets a free name for the copy.
    if (list->isNameIndexed())
      copy->setTaskName(copyName(task->taskName(), list, maxNameLengthOf(list)), false);
    pushTaskInto(copy, index, list);
    ++index;
  }
  myUndoStackPtr->push(new KwECommand(QtCommand::MacroEnd, tr("Duplicate tasks"), false));
}

// A use that comes from an argument is not taken out of its list. Instead the owner gets new
// parameters in which the arguments naming it are empty, and the list follows from those.
void KwETaskListView::pushParamsWithout(RyQTaskData *reference)
{
  RyQTaskListData *argList = reference->parentTaskList();
  if (argList == nullptr || argList->taskListType() != -2)
    return;
  auto *owner = qobject_cast<RyQTaskData *>(argList->parent());
  if (owner == nullptr || owner->params() == nullptr)
    return;
  // The owner's parameters once the reference is gone: the argument that
  // names it becomes empty, as the model does on a removal.
  std::list<RyConfigArg> params = *owner->params();
  const QString name = reference->taskName();
  // Compared by name, so each macro or map item argument that names the task is emptied. Only the
  // local copy changes here; the owner gets it through the command.
  for (RyConfigArg &param : params)
    if ((RyQTaskData::isMacroArg(&param) || RyQTaskData::isMapItemArg(&param)) &&
        RyQ::toQString(param.getString()) == name)
      param.setString("");
  myUndoStackPtr->push(new KwECmdTaskSetParams(owner, params));
}

void KwETaskListView::deleteSelected()
{
  if (!isEditable() || !myUndoStackPtr || mySelectedItems.isEmpty()) {
    QApplication::beep();
    return;
  }
  if (!RYQ_ASSERT(mapData() != NULL && myMapWindow))
    return;
  const QList<RyQTaskItem *> candidates = editCandidates();
  if (candidates.isEmpty()) {
    QApplication::beep();
    return;
  }
  // Guarded pointers, because deleting one macro also removes its uses, and such a use can be
  // among the selected tasks still to come.
  QList<QPointer<RyQTaskData>> tasks;
  for (RyQTaskItem *row : candidates)
    tasks.append(row->task());
  myUndoStackPtr->push(new KwECommand(QtCommand::MacroBegin, tr("Delete tasks"), false));
  // Goals and other map objects are not removed from their task list but deleted from the map. The
  // confirmed ones are gathered here and go in one command after the loop.
  QList<RyQCoordDataSubject *> objects;
  for (const QPointer<RyQTaskData> &guarded : tasks) {
    RyQTaskData *task = guarded;
    // An earlier turn of the loop may have removed the task already; it is then skipped.
    if (task == nullptr || task->parentTaskList() == nullptr)
      continue;
    RyQTaskListData *list = task->parentTaskList();
    const int listType = list->taskListType();
    // A macro or route can be used in other lists. Those uses are looked up and named to the user,
    // since they have to go along with it.
    if (task->isMacroTask() &&
        (listType == RyQMapData::MACRO_TASK_LIST || listType == RyQMapData::ROUTE_LIST)) {
      auto *macro = dynamic_cast<RyQMacroTaskData *>(task);
      QList<RyQTaskData *> kept;
      const QString usedIn = macro != nullptr
                               ? myMapWindow->filterReferencingTasks(macro->getReferencingTasks(),
                                                                     kept, 2)
                               : QString();
      if (!usedIn.isEmpty()) {
        const int answer = RyQMessageBox::question(
          this, appName(),
          tr("The %1 \"%2\" will also be deleted\nfrom the following lists:\n%3\nContinue to "
             "delete \"%4\"?")
            .arg(list->itemTypeName(), task->taskName(), usedIn, task->taskName()),
          tr("Continue"), tr("Cancel"), QString(), 1, 1);
        // Cancel spares this one task only; the loop goes on with the others.
        if (answer != 0)
          continue;
        // The uses go before the task itself. Undo runs backwards and so brings the task back
        // before the entries that refer to it.
        for (RyQTaskData *reference : kept) {
          RyQTaskListData *referenceList = reference->parentTaskList();
          if (referenceList == nullptr)
            continue;
          if (referenceList->taskListType() == -2)
            pushParamsWithout(reference);
          else
            myUndoStackPtr->push(new KwECmdTaskListRemove(reference, referenceList, mapData()));
        }
      }
    } else if (task->isGoalTask() && listType == RyQMapData::GOAL_TASK_LIST) {
      RyQCoordDataSubject *goal = objectOf(task);
      // A goal the user wants to keep is just not gathered. In both cases the removal at the end
      // of the loop is skipped.
      if (goal != nullptr && myMapWindow->confirmDeleteGoal(goal))
        objects.append(goal);
      continue;
    } else if (listType == RyQMapData::SPECIAL_TASK_LIST) {
      RyQCoordDataSubject *object = objectOf(task);
      if (!RYQ_ASSERT(object != NULL))
        continue;
      if (myMapWindow->confirmDeleteItems(object))
        objects.append(object);
      continue;
    }
    myUndoStackPtr->push(new KwECmdTaskListRemove(task, list, mapData()));
  }
  if (!objects.isEmpty() && myMapWindow->map() != nullptr)
    KwEUndoStack::getIt()->push(new KwECmdMapItemDelete(myMapWindow->map(), objects));
  myUndoStackPtr->push(new KwECommand(QtCommand::MacroEnd, tr("Delete tasks"), false));
}

// ---- Insertion ------------------------------------------------------------

QTreeWidgetItem *KwETaskListView::climbToEditableDepth(QTreeWidgetItem *item) const
{
  // From depth 3 with an editable depth of 1 this goes up two rows. A row already at or above the
  // editable depth comes back unchanged, and null stays null.
  while (item != nullptr && depthOf(item) > editableDepth())
    item = item->parent();
  return item;
}

// Turns "after this row" into a list and a place in it. After a nested task it is the same list,
// one place on: place 2 gives 3. A macro row receives into its own list, at the front when open
// and at the end when closed; a list row receives at its front. Top-level rows of other kinds
// receive nothing.
bool KwETaskListView::findReceiver(QTreeWidgetItem *after, RyQTaskListData **list, int *index,
                                   QTreeWidgetItem **receivingRow, RyQTaskData **rootTask)
{
  *list = nullptr;
  *index = 0;
  *receivingRow = nullptr;
  *rootTask = nullptr;
  if (after == nullptr)
    return false;
  const int depth = depthOf(after);
  if (depth > 0 && RyQTaskItem::isTaskRow(after)) {
    *receivingRow = after->parent();
    *list = taskListOf(after->parent());
    *index = indexOf(after) + 1;
  } else if (after->type() == RyQTaskItem::MACRO_RTTI) {
    *receivingRow = after;
    *list = taskListOf(after);
    *index = after->isExpanded() ? 0 : after->childCount();
  } else if (after->type() == RyQTaskItem::GOAL_RTTI || after->type() == RyQTaskItem::COORD_RTTI) {
    // Read before the row is opened, as it decides the place: a row that was open takes the tasks
    // at the front of its first list, right under the row, while a closed one takes them at the
    // end of its last list.
    const bool wasOpen = after->isExpanded();
    setItemOpen(after, true);
    QTreeWidgetItem *listRow = nullptr;
    // Without the break the loop runs on, so listRow ends as the last list row.
    for (int i = 0; i < after->childCount(); ++i)
      if (isListRow(after->child(i))) {
        listRow = after->child(i);
        if (wasOpen)
          break;
      }
    if (listRow != nullptr) {
      *receivingRow = listRow;
      *list = taskListOf(listRow);
      *index = wasOpen ? 0 : listRow->childCount();
    }
  } else if (isListRow(after)) {
    *receivingRow = after;
    *list = taskListOf(after);
    *index = 0;
  }
  if (*list == nullptr)
    return false;
  if (*index < 0)
    *index = 0;
  // The task at the top of the tree, not the direct receiver, is the one asked later whether it
  // allows a task and whether it would run in a loop.
  RyQTaskItem *top = RyQTaskItem::toTaskItem(RyQTaskListView::topAncestorOf(*receivingRow));
  *rootTask = top != nullptr ? top->task() : nullptr;
  return true;
}

// Tries the insertion out: the task is put into the list for a moment, the root searches for a
// loop, and everything is put back. Signals are blocked meanwhile so that views do not follow, and
// nothing goes on the undo stack.
bool KwETaskListView::wouldLoop(RyQTaskData *task, RyQTaskListData *list, RyQTaskData *root)
{
  RyQTaskListData *oldList = task->parentTaskList();
  // Remembered so that the task returns to the very place it was lent from.
  const int oldIndex = oldList != nullptr ? oldList->indexOf(task) : -1;
  const bool wasListBlocked = list->blockSignals(true);
  const bool wasOldBlocked = oldList != nullptr ? oldList->blockSignals(true) : false;
  // A task already in this list is not moved; the search runs on the list as it stands.
  bool isPlaced = oldList == list;
  if (!isPlaced) {
    if (oldList != nullptr)
      oldList->remove(task, false);
    isPlaced = list->append(task, false);
  }
  QString loopName;
  const bool hasLoop = isPlaced && root->findLoop(&loopName);
  if (oldList != list) {
    if (isPlaced)
      list->remove(task, false);
    if (oldList != nullptr)
      oldList->insert(task, oldIndex, false);
  }
  // The order matters when both are the same list. The second blockSignals() call then saw the
  // list already blocked and returned true; restoring that first and wasListBlocked last brings
  // back the first state. The other way round would leave the list blocked.
  if (oldList != nullptr)
    oldList->blockSignals(wasOldBlocked);
  list->blockSignals(wasListBlocked);
  return hasLoop;
}

// Takes over the tasks: those that do not go in are deleted here if they belong to no list. The
// result is true when at least one went in and no loop was found. A refused class or a cancelled
// parameter dialog stops the insertion but keeps what went in before; a loop drops it all.
bool KwETaskListView::insertTasks(const QList<RyQTaskData *> &tasks, QTreeWidgetItem *after,
                                  const QString &description, bool isMove)
{
  if (!RYQ_ASSERT(myUndoStackPtr)) {
    qDeleteAll(tasks);
    return false;
  }
  KwEUndoStack *stack = myUndoStackPtr;
  // Noted before anything is inserted, since the rows and the selection change from then on. Only
  // nested rows count: moving a top-level task into another one adds a use of it and leaves the
  // task in its list.
  QList<QPointer<RyQTaskData>> dragged;
  if (isMove)
    for (RyQTaskItem *row : mySelectedItems)
      if (row->QTreeWidgetItem::parent() != nullptr && row->task() != nullptr && row->task()->parentTaskList())
        dragged.append(row->task());
  stack->push(new KwECommand(QtCommand::MacroBegin, description, false));
  if (!isMove)
    clearSelection();
  // From here on rows come and go without the selection rule running for each of them.
  myIsUpdatingSelection = true;
  setUserFlag(true);

  RyQTaskListData *list = nullptr;
  int index = 0;
  QTreeWidgetItem *receivingRow = nullptr;
  RyQTaskData *root = nullptr;
  bool isStopped = false;
  bool hasLoop = false;
  QString loopName;
  int pushedCount = 0;
  int next = 0;
  if (findReceiver(after, &list, &index, &receivingRow, &root)) {
    for (; next < tasks.size() && !isStopped; ++next) {
      RyQTaskData *task = tasks[next];
      // Classes are checked against the root, so a task nested in a macro must fit the outermost
      // task too.
      if (root != nullptr && !root->isTaskAllowed(task)) {
        QString reason;
        const QStringList classes = task->taskClasses();
        const QStringList allowed = root->getAllowedTaskClasses();
        if (!classes.isEmpty() && !allowed.isEmpty()) {
          if (task->taskListCount() > 0)
            reason = tr("%1 contains tasks that cannot be added to %2.  %3 can only contain "
                        "tasks in %4.")
                       .arg(task->displayName(), root->displayName(), root->displayName(),
                            classesText(allowed));
          else
            reason = tr("%1 belongs to %2, but %3 can only contain tasks in %4.")
                       .arg(task->displayName(), classesText(classes), root->displayName(),
                            classesText(allowed));
        }
        // The text is rich text, so names and reason are escaped; a name with "<" in it would
        // otherwise be read as a tag.
        RyQMessageBox::warning(
          this, appName(),
          tr("<p>%1 cannot be added to %2.</p><p>%3</p>")
            .arg(task->displayName().toHtmlEscaped(), root->displayName().toHtmlEscaped(),
                 reason.toHtmlEscaped()),
          tr("OK"));
        isStopped = true;
        clearSelection();
        if (RyQTaskItem *rootRow = findTopLevelItem(root))
          rootRow->setSelected(true);
        break;
      }
      const bool isPlain = !task->isMacroTask() && !task->isGoalTask();
      // A plain task whose parameters have not been set yet asks for them before it goes in; a
      // task brought from elsewhere in the map with its values does not.
      const bool needsParams = isPlain && !task->isParamsInitialized() &&
                               task->params() != nullptr && !task->params()->empty();
      if (needsParams) {
        // An inner macro holds the parameter edits and the insertion of this one task, so Cancel
        // can abandon them without touching the tasks inserted before.
        stack->push(new KwECommand(QtCommand::MacroBegin,
                                   tr("Add %1 to %2").arg(task->displayName(), list->displayName()),
                                   false));
        // The selection rule works normally while the user is in the dialog, and is held off again
        // afterwards.
        myIsUpdatingSelection = false;
        const bool isAccepted = editTaskParams(task, true);
        myIsUpdatingSelection = true;
        if (!isAccepted) {
          stack->abandonMacro();
          isStopped = true;
          break;
        }
      } else if (root != nullptr &&
                 (task->isMacroTask() || task->isGoalTask() ||
                  (isPlain && task->isReferencingTask())) &&
                 wouldLoop(task, list, root)) {
        hasLoop = true;
        // Kept for the message, which is shown only after the macro has been abandoned.
        loopName = task->displayName();
        isStopped = true;
        break;
      }
      if (pushTaskInto(task, index, list))
        ++pushedCount;
      ++index;
      if (needsParams)
        stack->push(new KwECommand(QtCommand::MacroEnd, tr("Add task"), false));
    }
  }
  // Tasks that were not taken (from the one that stopped the insertion
  // on) are the caller's no more.
  for (int i = next; i < tasks.size(); ++i)
    if (tasks[i]->parentTaskList() == nullptr)
      delete tasks[i];
  // The originals go last, and only if the insertion was not stopped: after a refusal all of them
  // stay, including those whose copies went in.
  if (!isStopped && isMove)
    for (const QPointer<RyQTaskData> &task : dragged)
      if (task && task->parentTaskList() != nullptr)
        stack->push(new KwECmdTaskListRemove(task, task->parentTaskList(), mapData()));

  setUserFlag(false);
  myIsUpdatingSelection = false;
  // Must come after the flag is reset, or it would return at once. It builds mySelectedItems anew
  // from the tree, which changed while the rule was held off.
  handleSelectionChanged();
  if (hasLoop || pushedCount == 0)
    // Nothing of it stays: not in the lists, and not as a step to redo.
    stack->abandonMacro();
  else
    stack->push(new KwECommand(QtCommand::MacroEnd, description, false));
  // The box comes only now, with the macro dropped and the flags reset, because events are handled
  // while it is open.
  if (hasLoop) {
    QApplication::beep();
    const QString message =
      (root != nullptr && !loopName.isEmpty())
        ? tr("%1 cannot be added to %2 because it would\ncreate a loop in the robot's execution.")
            .arg(loopName, root->displayName())
        : tr("The operation was cancelled because an execution loop was found.");
    RyQMessageBox::warning(this, appName(), message, tr("OK"));
  } else if (receivingRow != nullptr && pushedCount > 0 && !receivingRow->isExpanded()) {
    setItemOpen(receivingRow, true);
    if (!mySelectedItems.isEmpty())
      scrollToItem(mySelectedItems.first());
  }
  clearDropState();
  return !hasLoop && pushedCount > 0;
}

bool KwETaskListView::pushTaskInto(RyQTaskData *task, int index, RyQTaskListData *list)
{
  // An index at or past the end becomes an append: in a list of 3 tasks, 2 inserts and 3 appends.
  // The result is read from the command after the push, when it has been carried out.
  if (index < list->count()) {
    auto *command = new KwECmdTaskListInsert(task, index, list, mapData());
    myUndoStackPtr->push(command);
    return command->isInserted();
  }
  auto *command = new KwECmdTaskListAppend(task, list, mapData());
  myUndoStackPtr->push(command);
  return command->isAppended();
}

QString KwETaskListView::classesText(const QStringList &classes)
{
  if (classes.isEmpty())
    return QString();
  if (classes.size() == 1)
    return tr("class %1").arg(classes.first());
  if (classes.size() == 2)
    return tr("classes %1 and %2").arg(classes[0], classes[1]);
  // For A, B and C the text grows from "classes A" to "classes A, B" and ends as "classes A, B and
  // C". The sizes 0 to 2 were dealt with above, so there is at least one class in the middle.
  QString text = tr("classes %1").arg(classes.first());
  for (int i = 1; i < classes.size() - 1; ++i)
    text = tr("%1, %2").arg(text, classes[i]);
  return tr("%1 and %2").arg(text, classes.last());
}

// ---- Drag and drop -----------------------------------------------------------

QWidget *KwETaskListView::findPane(QObject *object)
{
  // The object itself counts as well as its parents, and a null object gives null, which
  // handleDragMove() relies on for drags from outside the program.
  for (QObject *up = object; up != nullptr; up = up->parent())
    if (up->inherits("KwEMainSplitterPane"))
      return qobject_cast<QWidget *>(up);
  return nullptr;
}

RyQTaskDrag *KwETaskListView::dragObject(Qt::DropActions *mode)
{
  // The first row speaks for the whole selection, as the rows kept are of one depth.
  if (mySelectedItems.isEmpty() || !(mySelectedItems.first()->flags() & Qt::ItemIsDragEnabled))
    return nullptr;
  bool isCopyOnly = !isEditable();
  // Rows below the editable depth belong to the contents of another task: they can be dragged only
  // when nested dragging is on, and then only as copies.
  if (mySelectionDepth > editableDepth()) {
    if (!myIsNestedDragEnabled)
      return nullptr;
    isCopyOnly = true;
  }
  QList<RyQTaskData *> tasks;
  for (RyQTaskItem *row : mySelectedItems)
    if (row->task() != nullptr)
      tasks.append(row->task());
  *mode = isCopyOnly ? Qt::CopyAction : (Qt::CopyAction | Qt::MoveAction);
  return new RyQTaskDrag(isCopyOnly ? Qt::CopyAction : Qt::MoveAction, tasks, this);
}

void KwETaskListView::startDrag(Qt::DropActions)
{
  Qt::DropActions actions;
  // Null means that the selection cannot be dragged; actions has then not been set.
  RyQTaskDrag *drag = dragObject(&actions);
  if (drag == nullptr)
    return;
  drag->drag();
  drag->deleteLater();
}

KwETaskListDragWidget *KwETaskListView::dragWidget()
{
  if (myDragWidget == nullptr) {
    // A child of the viewport, so that it is placed in the same coordinates as the rectangles of
    // visualItemRect().
    myDragWidget = new KwETaskListDragWidget(viewport());
    myDragWidget->resize(viewport()->width(), 2);
  }
  return myDragWidget;
}

void KwETaskListView::clearDropState()
{
  myDropTarget = nullptr;
  myIsDropAbove = false;
}

// Works out where a drop would go and leaves it in myDropTarget and myIsDropAbove, where
// dropEvent() picks it up. The line is drawn to match the place that findReceiver() later gives; a
// change to one of them needs the other.
void KwETaskListView::showDropIndicator(const QPoint &pos)
{
  KwETaskListDragWidget *indicator = dragWidget();
  if (!RYQ_ASSERT(indicator != NULL))
    return;
  // The x position is fixed, so only the height of the pointer counts.
  QTreeWidgetItem *item = itemAt(QPoint(5, pos.y()));
  if (item == nullptr && topLevelItemCount() > 0) {
    // Below the last row: the row at the bottom of the contents.
    item = topLevelItem(topLevelItemCount() - 1);
    while (item->isExpanded() && item->childCount() > 0)
      item = item->child(item->childCount() - 1);
  }
  if (item == nullptr)
    return;
  // A pointer over a row deep inside a task means that task, since nothing can be inserted below
  // the editable depth.
  item = climbToEditableDepth(item);
  if (item == nullptr)
    return;
  myDropTarget = item;
  myIsDropAbove = false;
  const QRect rowRect = visualItemRect(item);
  QRect extended = rowRect;
  const int depth = depthOf(item);
  // A drop goes after this row and not into it, so the line belongs under the whole open block,
  // down to its last visible descendant.
  if (item->isExpanded() && depth == editableDepth()) {
    QTreeWidgetItem *last = item;
    while (last->isExpanded() && last->childCount() > 0)
      last = last->child(last->childCount() - 1);
    extended = extended.united(visualItemRect(last));
  } else if (item->isExpanded() && depth == 0 &&
             (item->type() == RyQTaskItem::GOAL_RTTI || item->type() == RyQTaskItem::COORD_RTTI) &&
             item->childCount() > 0) {
    // An open goal or object takes the task at the front of its first list, so the line goes under
    // that list's row.
    extended = extended.united(visualItemRect(item->child(0)));
  }
  int pointerY = pos.y();
  // A list row with another row after it counts as pointed at from its lower edge, whatever the
  // real height, so the line goes below it.
  if (isListRow(item) && depth == 1 && item->parent() != nullptr &&
      item->parent()->indexOfChild(item) + 1 < item->parent()->childCount())
    pointerY = rowRect.bottom();
  // A row from y 40 to 59 has its centre at 49: a pointer at 45 puts the line at 40, above the
  // row, and one at 55 puts it at 60. The first row gets no line above it, as there is no row over
  // it to insert after.
  int line = extended.bottom() + 1;
  if (pointerY < rowRect.center().y() && extended.top() > 3) {
    line = extended.top();
    myIsDropAbove = true;
  }
  indicator->move(0, line);
  indicator->raise();
  indicator->show();
}

void KwETaskListView::dragEnterEvent(QDragEnterEvent *event)
{
  myDragStartItem = currentItem();
  handleDragMove(event);
}

void KwETaskListView::dragMoveEvent(QDragMoveEvent *event) { handleDragMove(event); }

namespace {
/// The object a drag came from: the window system's answer, else the task
/// drag running in this program.
QObject *dragSourceOf(const QDropEvent *event)
{
  return event->source() != nullptr ? event->source() : RyQTaskDrag::currentSource();
}
} // namespace

void KwETaskListView::handleDragMove(QDragMoveEvent *event)
{
  // For a drag that began in this view, dropEvent() compares this row with the target to notice a
  // drop that changes nothing.
  myDragStartItem = currentItem();
  bool isAccepted = false;
  if (RyQTaskDrag::canDecode(event->mimeData())) {
    QWidget *myPane = findPane(this);
    QObject *source = dragSourceOf(event);
    QWidget *sourcePane = findPane(source);
    // A drag from outside the program has no source: only a view in no
    // pane at all takes it.
    const bool isSamePane = sourcePane == myPane && (source != nullptr || myPane == nullptr);
    // The one way from one pane to another leads from the robot pane to the routes pane.
    isAccepted = isSamePane || (myPane != nullptr && myPane->inherits("KwEPaneRoutes") &&
                                sourcePane != nullptr && sourcePane->inherits("KwEPaneRobot"));
  }
  if (!acceptDrops())
    isAccepted = false;
  if (isAccepted)
    event->acceptProposedAction();
  else
    event->ignore();
  // The line is also the permission to drop: dropEvent() beeps and gives up when it is not
  // visible.
  if (isEditable() && isAccepted)
    showDropIndicator(event->position().toPoint());
}

void KwETaskListView::dragLeaveEvent(QDragLeaveEvent *event)
{
  RyQTaskListView::dragLeaveEvent(event);
  clearDropState();
  if (myDragWidget != nullptr)
    myDragWidget->hide();
}

void KwETaskListView::dropEvent(QDropEvent *event)
{
  // The action chosen by the person's modifier keys, kept as accepted.
  const Qt::DropAction action = event->dropAction();
  event->setDropAction(action);
  event->accept();
  if (!isEditable()) {
    QApplication::beep();
    return;
  }
  // No visible line means that no target was worked out for this drag.
  if (myDragWidget == nullptr || !myDragWidget->isVisible()) {
    QApplication::beep();
    clearDropState();
    return;
  }
  myDragWidget->hide();
  if (myDropTarget == nullptr)
    return;
  const bool isFromHere = dragSourceOf(event) == this;
  // Dropping a row on itself, or below its neighbour above, changes nothing: a row at index 3
  // dropped below index 2 meets 3 == 2 + 1. It ends without a beep.
  if (isFromHere && myDragStartItem != nullptr &&
      (myDropTarget == myDragStartItem ||
       (!myIsDropAbove && myDragStartItem->parent() == myDropTarget->parent() &&
        indexOf(myDragStartItem) == indexOf(myDropTarget) + 1))) {
    clearDropState();
    return;
  }
  // The decoded tasks belong to this method until insertTasks() takes them over, so each early
  // return from here on has to delete them.
  QList<RyQTaskData *> tasks;
  if (RyQTaskDrag::canDecode(event->mimeData()))
    tasks = RyQTaskDrag::decode(event->mimeData(), mapData());
  // A task must belong to this map; one read against another (or no) map
  // would refer to things that are not here.
  bool isForeign = false;
  for (RyQTaskData *task : tasks)
    isForeign = isForeign || task == nullptr || task->mapData() != mapData();
  if (tasks.isEmpty() || isForeign) {
    qDeleteAll(tasks);
    QApplication::beep();
    clearDropState();
    return;
  }
  QTreeWidgetItem *target = myDropTarget;
  // "Above this row" becomes "after the visible row over it". That row may lie deep inside an open
  // task, which is why the climb follows.
  if (myIsDropAbove)
    target = itemAbove(myDropTarget);
  target = climbToEditableDepth(target);
  if (!RYQ_ASSERT(target != NULL)) {
    qDeleteAll(tasks);
    QApplication::beep();
    clearDropState();
    return;
  }
  // Originals are removed only when they come from this very view; a move from another view ends
  // as a copy.
  const bool isMove = action == Qt::MoveAction && isFromHere;
  if (isMove) {
    // The target must not be one of the rows being moved, because those are removed at the end of
    // the move.
    for (RyQTaskItem *row : mySelectedItems)
      if (row == target) {
        qDeleteAll(tasks);
        QApplication::beep();
        clearDropState();
        return;
      }
  }
  insertTasks(tasks, target, tr("Drag & Drop"), isMove);
}

// ---- Context menu ------------------------------------------------------------

bool KwETaskListView::isInactiveType(RyQTaskData *task) const
{
  // A task that stands for no map object is not inactive in this sense, so macros and plain tasks
  // keep their menu entries.
  RyQCoordDataSubject *object = objectOf(task);
  return object != nullptr && mapData() != nullptr &&
         mapData()->getPrototypeMgr()->visibility(object->getType()) == RyQMapPrototypeMgr::AlwaysOff;
}

void KwETaskListView::handleContextMenuRequested(QTreeWidgetItem *item, const QPoint &pos, int)
{
  // The menu and its connection are made once and refilled for each request. The id of a choice
  // travels as the action's data; an action without data is ignored.
  if (myPopupMenu == nullptr) {
    myPopupMenu = new RyQPopupMenu(this, "taskListPopup");
    connect(myPopupMenu, &QMenu::triggered, this, [this](QAction *action) {
      if (action->data().isValid())
        handlePopupActivated(action->data().toInt());
    });
  }
  myPopupMenu->clear();
  if (item != nullptr) {
    // A right-click selects its row first (a selection the row belongs
    // to stays), and the menu is built from the selection as it stands
    // now: the press's change of the selection reaches the selection rule
    // only once the event loop runs, after this request.
    if (!item->isSelected()) {
      clearSelection();
      item->setSelected(true);
    }
    // NoUpdate makes the row current and leaves the selection alone. It has to happen before the
    // next call, because handleSelectionChanged() decides by the current row which depth is kept.
    setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    handleSelectionChanged();
  }
  // Kept for the time until a choice is made; forgetRows() sets it to null if the row goes away
  // while the menu is open.
  myTaskItemOnPopup = RyQTaskItem::toTaskItem(item);
  auto add = [this](int id, const QString &text, bool isEnabled = true) {
    QAction *action = myPopupMenu->addAction(text);
    action->setData(id);
    action->setEnabled(isEnabled);
  };
  const bool isMacroOrRouteList =
    myTaskListIndex == RyQMapData::ROUTE_LIST || myTaskListIndex == RyQMapData::MACRO_TASK_LIST;
  if (item == nullptr) {
    if (isEditable() && isMacroOrRouteList)
      add(NEW_ID, tr("New"));
  } else if (isListRow(item)) {
    // A goal's or an object's list of tasks has no choices of its own.
  } else if (myTaskItemOnPopup == nullptr || myTaskItemOnPopup->task() == nullptr) {
    RYQ_ASSERT(false && "task != NULL");
    return;
  } else {
    RyQTaskData *task = myTaskItemOnPopup->task();
    const bool isEdit = isEditable();
    const bool isSingle = mySelectedItems.size() == 1;
    const bool hasLists = task->taskListCount() > 0;
    const bool isGoal = task->isGoalTask();
    // What has lists but is neither macro nor goal is taken for a map object.
    const bool isObject = hasLists && !task->isMacroTask() && !isGoal;
    const bool isActive = task->isActive();
    const bool isInactive = (isGoal || isObject) && isInactiveType(task);
    const int depth = depthOf(item);
    const int editDepth = editableDepth();
    const bool canDraw = myMapWindow && myMapWindow->canDraw();
    bool isFindOrSwitch = false;
    if (isEdit && isSingle && isActive && (isGoal || isObject) && !isInactive) {
      add(FIND_ON_MAP_ID, tr("Find on map"));
      isFindOrSwitch = true;
    }
    // Offered for rows whose contents are not edited in this place: those at the editable depth
    // that have lists of their own, and those below it.
    if (isEdit && isSingle && isActive && depth >= editDepth && (hasLists || depth > editDepth)) {
      add(SWITCH_TO_EDIT_ID, tr("Switch to edit"));
      isFindOrSwitch = true;
    }
    if (isFindOrSwitch)
      myPopupMenu->addSeparator();
    const bool hasParams = task->params() != nullptr && !task->params()->empty();
    // One place in the menu for two choices that open the same dialog: "Edit" for a plain task
    // with parameters in an editable view, otherwise "Description", which only shows it.
    if (isSingle && depth <= editDepth && isActive && (!hasLists || !task->description().isEmpty()))
      add(isEdit && !hasLists && hasParams ? EDIT_ID : DESCRIPTION_ID,
          isEdit && !hasLists && hasParams ? tr("Edit") : tr("Description"));
    if (isEdit && isSingle && (isGoal || isObject) && !isInactive)
      add(PROPERTIES_ID, tr("Properties"));
    // For goals and objects, renaming changes the map itself, so the entry is shown but greyed
    // while the map cannot be drawn on.
    if (isEdit && isSingle && isActive && depth == 0 &&
        (myTaskListIndex != RyQMapData::SPECIAL_TASK_LIST || (isObject && !isInactive)) &&
        task->isNameEditable())
      add(RENAME_ID, tr("Rename"), !(isGoal || isObject) || canDraw);
    if (isEdit && isSingle && isActive && depth == 0 &&
        myTaskListIndex != RyQMapData::GOAL_TASK_LIST &&
        myTaskListIndex != RyQMapData::SPECIAL_TASK_LIST)
      add(DUPLICATE_ID, tr("Duplicate"));
    // Depth 0 was handled by the test above and deeper rows are handled here, so "Duplicate"
    // appears at most once.
    if (isEdit && depth <= editDepth && depth > 0 && isActive)
      add(DUPLICATE_ID, tr("Duplicate"));
    if (isEdit && depth <= editDepth &&
        (myTaskListIndex != RyQMapData::SPECIAL_TASK_LIST || (isObject && !isInactive) || depth > 1))
      add(CUT_ID, tr("Cut"), !((isGoal || isObject) && !isMacroOrRouteList) || canDraw);
  }
  if (!myPopupMenu->actions().isEmpty())
    myPopupMenu->popup(pos + QPoint(2, -1));
}

void KwETaskListView::handlePopupActivated(int id)
{
  // "New" is offered on empty space, where no row belongs to the popup, so it has to be handled
  // before the assertion.
  if (id == NEW_ID) {
    newTask();
    return;
  }
  if (!RYQ_ASSERT(myTaskItemOnPopup != NULL))
    return;
  RyQTaskData *task = myTaskItemOnPopup->task();
  switch (id) {
  case EDIT_ID:
    editTaskParams(task, true);
    break;
  case DESCRIPTION_ID:
    editTaskParams(task, false);
    break;
  case PROPERTIES_ID:
    showProperties(task);
    break;
  case RENAME_ID:
    myTaskItemOnPopup->startRename(0);
    break;
  case CUT_ID:
    // Works like the Delete key: on the whole selection, not just on the row under the pointer.
    deleteSelected();
    break;
  case FIND_ON_MAP_ID:
    findOnMap(task);
    break;
  case SWITCH_TO_EDIT_ID:
    switchToEdit();
    break;
  case DUPLICATE_ID:
    // This branch gives the copy a name field of its own; everything else is copied as a block
    // beside the originals, without asking for names.
    if (task->isMacroTask() && task->parentTaskList() != nullptr &&
        task->parentTaskList()->taskListType() != -1)
      duplicateMacro(task);
    else
      duplicateSelected();
    break;
  default:
    break;
  }
}

// Follows newTask(): the macro begun here is ended by the rename handlers. Unlike
// duplicateSelected(), the copy goes to the end of the list and its name is opened for editing.
void KwETaskListView::duplicateMacro(RyQTaskData *task)
{
  RyQTaskListData *list = task->parentTaskList();
  if (!RYQ_ASSERT(list != NULL) || !myUndoStackPtr) {
    QApplication::beep();
    return;
  }
  clearSelection();
  RyQTaskData *copy = task->clone();
  if (!RYQ_ASSERT(copy != NULL)) {
    QApplication::beep();
    return;
  }
  // The free name is set before the copy enters the list, which may be one that demands unique
  // names.
  copy->setTaskName(copyName(task->taskName(), list, maxNameLengthOf(list)), false);
  beginNewTaskMacro();
  myUndoStackPtr->push(new KwECmdTaskListAppend(copy, list, mapData()));
  if (RyQTaskItem *row = findTopLevelItem(copy))
    row->startRename(0);
}

void KwETaskListView::showProperties(RyQTaskData *task)
{
  RyQCoordDataSubject *object = objectOf(task);
  auto *view = myMapWindow ? qobject_cast<KwEMapView *>(myMapWindow->mapView()) : nullptr;
  KwEEditDialogMapItem *dialog = view != nullptr ? view->editDialog() : nullptr;
  // Beeps for a task without a map object and also when the window has no map view with an edit
  // dialog.
  if (object == nullptr || dialog == nullptr) {
    QApplication::beep();
    return;
  }
  if (!task->isActive()) {
    RyQMessageBox::information(
      this, appName(),
      tr("%1 is a %2.  These map objects are currently inactive and cannot be edited.  They may "
         "be activated in the future by the robot server depending on its configuration.")
        .arg(object->getMapObjectName(), object->getType()),
      tr("OK"));
    return;
  }
  const QRect visible = view->rect();
  // The middle of the visible part of the map, in map coordinates, goes to the dialog along with
  // the object.
  const QPointF centre = view->screenToMapMatrix().map(QPointF(visible.center()));
  dialog->editItem(object, centre, myMapWindow->canDraw());
}

void KwETaskListView::findOnMap(RyQTaskData *task)
{
  RyQCoordDataSubject *object = objectOf(task);
  RyQMapView *view = myMapWindow ? myMapWindow->mapView() : nullptr;
  if (!RYQ_ASSERT((object != NULL) && (view != NULL))) {
    QApplication::beep();
    return;
  }
  const QPolygon points = object->getPoints();
  if (points.isEmpty())
    return;
  QRect box = points.boundingRect();
  // A single point has no extent to zoom to, so it gets a box reaching 200 to each side: the point
  // (1000, 500) gives 800 to 1200 by 300 to 700.
  if (points.size() == 1)
    box = QRect(points[0].x() - 200, points[0].y() - 200, 401, 401);
  // Computed in floating point, because QRect::center() rounds to whole numbers.
  const QPointF centre(box.left() + (box.width()) * 0.5, box.top() + (box.height()) * 0.5);
  // The view stops following a robot first, as the tracking would move it away from the object
  // again.
  view->setTrackedRobot(nullptr, 0);
  view->setZoom(centre, view->zoom());
  const double height = box.height() * view->zoom();
  // Enlarges a low object until it is 22 high on the screen. A box of 401 at a zoom of 0.04 comes
  // out as about 16, so the factor is about 1.37. Higher objects keep the zoom as it is.
  if (height > 0 && height < 22)
    view->setScale(centre, 22.0 / height);
  if (RyQMap *map = myMapWindow->map()) {
    RyQMapCoordItem *item = map->findItem(object->getMapObjectName(), object->getType(), 0);
    // Looked up under the robot id 0 first, and only then under the id of the window's local
    // robot.
    if (item == nullptr)
      item = map->findItem(object->getMapObjectName(), object->getType(), myMapWindow->getLocalRobotId());
    if (item != nullptr)
      map->setSelection(item);
  }
}

// Tells the listener which list to show and which entry in it. Goals and macros are named
// directly; a plain task is found through the row above it and its place there. Where a position
// does not apply, -1 is sent.
void KwETaskListView::switchToEdit()
{
  if (!RYQ_ASSERT(myTaskItemOnPopup != NULL))
    return;
  RyQTaskData *task = myTaskItemOnPopup->task();
  if (task == nullptr)
    return;
  if (task->isGoalTask()) {
    emit switchTo(RyQMapData::GOAL_TASK_LIST, task->displayName(), -1, -1);
    return;
  }
  if (task->isMacroTask()) {
    emit switchTo(RyQMapData::MACRO_TASK_LIST, task->displayName(), -1, -1);
    return;
  }
  QTreeWidgetItem *parentItem = myTaskItemOnPopup->QTreeWidgetItem::parent();
  if (!RYQ_ASSERT(parentItem != NULL))
    return;
  const int rowIndex = indexOf(myTaskItemOnPopup);
  if (RyQTaskItem *parentRow = RyQTaskItem::toTaskItem(parentItem)) {
    const int kind = parentRow->type();
    // The kind of the parent row chooses the list: goal, macro, or the special list for the rest.
    const int list = kind == RyQTaskItem::GOAL_RTTI    ? RyQMapData::GOAL_TASK_LIST
                     : kind == RyQTaskItem::MACRO_RTTI ? RyQMapData::MACRO_TASK_LIST
                                                       : RyQMapData::SPECIAL_TASK_LIST;
    if (parentRow->task() != nullptr)
      emit switchTo(list, parentRow->task()->displayName(), rowIndex, -1);
    return;
  }
  if (parentItem->type() == RyQTaskItem::GOAL_LIST_RTTI) {
    auto *listRow = static_cast<RyQTaskListRowItem *>(parentItem);
    RyQTaskListData *list = listRow->taskList();
    const QString listName = list != nullptr ? list->taskListName() : QString();
    // These two lists are edited on the special list's page, where they are found by their own
    // name and not by the goal they are shown under.
    if (listName == QLatin1String("_everyBefore") || listName == QLatin1String("_everyAfter")) {
      emit switchTo(RyQMapData::SPECIAL_TASK_LIST, listName, rowIndex, -1);
      return;
    }
    // The goal's own lists: the one before and the one after this goal,
    // found on the goals page under the same position.
    const int listIndex = listRow->taskListIndex();
    RyQTaskItem *goalRow = listRow->ownerRow();
    // The index 1 is sent as 0 and 2 as 1, followed by the place of the row in that list. For
    // other indexes nothing is sent.
    if ((listIndex == 1 || listIndex == 2) && goalRow != nullptr && goalRow->task() != nullptr)
      emit switchTo(RyQMapData::GOAL_TASK_LIST, goalRow->task()->displayName(), listIndex - 1,
                    rowIndex);
  }
}
