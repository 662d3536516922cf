/*
 * Turns mouse, menu and key input on a day calendar into undoable changes of a schedule. Block
 * signals, popups and keys lead to handlers that find the task behind the sender or the selection
 * and push commands on the undo stack. A drag moves an indicator line, and the drop reads its
 * place back from that line, so the line must be visible when the drop arrives. Dropped tasks
 * serve as patterns for new items, and an item whose parameters are not set passes through the
 * item dialog inside a macro before it is added.
 */
#include "KwECalendarDayView.h"

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "KwECalendarDayDragWidget.h"
#include "KwECmdSchedSetDuration.h"
#include "KwECmdSchedSetTime.h"
#include "KwECmdTaskListAppend.h"
#include "KwECmdTaskListClear.h"
#include "KwECmdTaskListInsert.h"
#include "KwECmdTaskListRemove.h"
#include "KwECommand.h"
#include "KwEDialogRunner.h"
#include "KwEEditMapWindow.h"
#include "KwESchedInfoEditDialog.h"
#include "KwEUndoStack.h"
#include "RyLog.h"
#include "RyQCalendarDay.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQCalendarDayItem.h"
#include "RyQContextMenuEventFilter.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQListBox.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapData.h"
#include "RyQOptionalMessageBox.h"
#include "RyQPopupMenu.h"
#include "RyQRouteData.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedRouteData.h"
#include "RyQSchedTaskData.h"
#include "RyQScheduleData.h"
#include "RyQTaskDrag.h"
#include "RyQTaskListData.h"

namespace {

// The id travels in the action's data, so one triggered handler for a whole menu can tell its
// entries apart.
QAction *addMenuAction(QMenu *menu, const QString &text, int id)
{
  QAction *action = menu->addAction(text);
  action->setData(id);
  return action;
}

// Null goes in and out without harm: no schedule, an object that is not a task and a task without
// lists all give null, which callers must test for.
RyQTaskListData *firstList(QObject *schedule)
{
  auto *task = qobject_cast<RyQTaskData *>(schedule);
  return ((task != nullptr) && (task->taskListCount() >= 1)) ? task->taskList(0) : nullptr;
}

} // namespace

// The empty-area and block popups open through event filters, while the group popup is run by
// handleGroupContextMenuRequested. The block popup stays empty here because its entries are made
// each time it is about to show.
KwECalendarDayView::KwECalendarDayView(KwEEditMapWindow *editWindow, RyQMapData *mapData,
                                       KwEUndoStack *undoStack, QWidget *parent,
                                       const char *name)
  : RyQCalendarDayView(parent, name, true), myEditWindow(editWindow), myMapDataPtr(mapData),
    myUndoStackPtr(undoStack)
{
  myPopup = new RyQPopupMenu(this, "Calendar Popup");
  addMenuAction(myPopup, tr("Clear"), CLEAR_ID);
  myPopupFilter = new RyQContextMenuEventFilter(myPopup, nullptr, this);
  viewport()->installEventFilter(myPopupFilter);
  if (calendarDay() != nullptr)
    calendarDay()->installEventFilter(myPopupFilter);
  myItemPopup = new RyQPopupMenu(this, "Calendar Item Popup");
  myItemPopupFilter = new RyQContextMenuEventFilter(myItemPopup, nullptr, this);
  myGroupPopup = new RyQPopupMenu(this, "Calendar Group Popup");
  addMenuAction(myGroupPopup, tr("Move Up"), MOVE_UP_ID);
  addMenuAction(myGroupPopup, tr("Move Down"), MOVE_DOWN_ID);
  myGroupPopup->addSeparator();
  addMenuAction(myGroupPopup, tr("Cut"), CUT_ID);

  connect(myPopup, &QMenu::triggered, this,
          [this](QAction *action) { handlePopupActivated(action->data().toInt()); });
  connect(myItemPopup, &QMenu::aboutToShow, this,
          &KwECalendarDayView::handleItemPopupAboutToShow);
  connect(myItemPopup, &QMenu::triggered, this,
          [this](QAction *action) { handleItemPopupActivated(action->data().toInt()); });
  connect(myGroupPopup, &QMenu::triggered, this,
          [this](QAction *action) { handleGroupPopupActivated(action->data().toInt()); });
}

KwECalendarDayView::~KwECalendarDayView() = default;

void KwECalendarDayView::setMapData(RyQMapData *mapData) { myMapDataPtr = mapData; }

void KwECalendarDayView::setEditable(bool isEditable)
{
  // Drops are switched on both the view and its viewport, and checkDrag tests acceptDrops(). The
  // entries of the block popup need no update here, since they read isEditable() when they are
  // made.
  RyQCalendarDayView::setEditable(isEditable);
  setAcceptDrops(isEditable);
  viewport()->setAcceptDrops(isEditable);
  for (QAction *action : myPopup->actions())
  {
    if (action->data().toInt() == CLEAR_ID)
      action->setEnabled(isEditable);
  }
}

RyQCalendarDayItem *KwECalendarDayView::addItem(RyQHasSchedTime *schedInfo)
{
  RyQCalendarDayItem *item = RyQCalendarDayView::addItem(schedInfo);
  // A block that cannot be edited gets no connections and no popup, so it cannot start a change
  // through these handlers.
  if ((item == nullptr) || !item->isEditable())
    return item;
  // A pooled block comes back without connections (the day cut them).
  connect(item, &RyQCalendarDayItem::itemMoved, this, &KwECalendarDayView::handleItemMoved,
          Qt::UniqueConnection);
  connect(item, &RyQCalendarDayItem::itemResized, this, &KwECalendarDayView::handleItemResized,
          Qt::UniqueConnection);
  connect(item, &RyQCalendarDayItem::itemDoubleClicked, this,
          &KwECalendarDayView::handleItemDoubleClicked, Qt::UniqueConnection);
  connect(item, &RyQCalendarDayItem::groupContextMenuRequested, this,
          &KwECalendarDayView::handleGroupContextMenuRequested, Qt::UniqueConnection);
  // Taking the filter off first leaves it installed once, however often the same block comes back.
  item->removeEventFilter(myItemPopupFilter);
  item->installEventFilter(myItemPopupFilter);
  item->setRounding(true);
  return item;
}

// Works only in a slot called by a block's signal, because sender() is null otherwise. A non-null
// result also vouches for the schedule info, the undo stack and the day, so the slots use these
// without testing again.
RyQCalendarDayItem *KwECalendarDayView::senderItem()
{
  auto *item = qobject_cast<RyQCalendarDayItem *>(sender());
  if (!RYQ_ASSERT((item != NULL) && (item->schedInfo() != NULL) && (myUndoStackPtr) &&
                  (calendarDay() != NULL)))
    return nullptr;
  return item;
}

void KwECalendarDayView::handleItemMoved(int, int y)
{
  RyQCalendarDayItem *item = senderItem();
  if (item == nullptr)
    return;
  // The position is snapped to the quarter hour before it becomes a time, as the drag indicator
  // does, so both agree on where a block starts.
  const QTime time = calendarDay()->timeAt(roundToQuarterHour(y));
  myUndoStackPtr->push(new KwECmdSchedSetTime(item->schedInfo(), time));
}

void KwECalendarDayView::handleItemResized(int, int height)
{
  RyQCalendarDayItem *item = senderItem();
  if (item == nullptr)
    return;
  // The fraction is cut off, not rounded: at 2 pixels per minute a height of 95 gives 47 minutes.
  const int minutes = int(height / calendarDay()->pixelsPerMinute());
  myUndoStackPtr->push(new KwECmdSchedSetDuration(item->schedInfo(), minutes));
}

void KwECalendarDayView::handlePopupActivated(int id)
{
  if (id != CLEAR_ID)
    return;
  RyQTaskListData *list = firstList(myScheduleDataPtr);
  if (!RYQ_ASSERT((myUndoStackPtr) && (myScheduleDataPtr) && (list != NULL)))
    return;
  const QString key = QStringLiteral("/schedClear");
  // An empty list is not worth a question, and a question the user has switched off is skipped; in
  // both cases the clear command is pushed directly.
  if (!list->isEmpty() && RyQOptionalMessageBox::isShowMessage(key))
  {
    auto *schedule = qobject_cast<RyQTaskData *>(myScheduleDataPtr);
    const int answer = RyQOptionalMessageBox::question(
        key, this, RyQEnv::getIt()->getAppName(),
        tr("Remove all scheduled items from %1?").arg(schedule->displayName()), tr("Yes"),
        tr("No"), QString(), 1, 1, Qt::PlainText);
    // Answer 0 is the first button, Yes; every other answer leaves the schedule as it is.
    if (answer != 0)
      return;
  }
  myUndoStackPtr->push(new KwECmdTaskListClear(list, myMapDataPtr));
}

void KwECalendarDayView::handleItemPopupAboutToShow()
{
  if (!RYQ_ASSERT(myItemPopup != NULL))
    return;
  // Clearing comes before the checks, so an early return shows no entries left over from another
  // block.
  myItemPopup->clear();
  if (!RYQ_ASSERT((myItemPopup != NULL) && (myItemPopupFilter != NULL) &&
                  (calendarDay() != NULL) && (calendarDay()->selectedItem() != NULL)))
    return;
  RyQCalendarDayItem *selected = calendarDay()->selectedItem();
  // The entries act on the selected block, so the popup must belong to that same block; otherwise
  // a command would hit a different item from the one clicked.
  if (!RYQ_ASSERT(myItemPopupFilter->getPopupWidget() == selected))
    return;
  const int kind = selected->itemKind();
  // Blocks of a kind outside 1 to 3 get an empty menu.
  if ((kind < 1) || (kind > 3))
    return;
  for (QAction *action : {addMenuAction(myItemPopup, tr("Edit"), EDIT_ID),
                          addMenuAction(myItemPopup, tr("Duplicate"), DUPLICATE_ID)})
    action->setEnabled(isEditable());
  myItemPopup->addSeparator();
  addMenuAction(myItemPopup, tr("Cut"), CUT_ID)->setEnabled(isEditable());
}

// Besides the menu, a double click and the Space and Delete keys end here, all acting on the
// selected block.
void KwECalendarDayView::handleItemPopupActivated(int id)
{
  if (!RYQ_ASSERT((myUndoStackPtr) && (calendarDay() != NULL) &&
                  (calendarDay()->selectedItem() != NULL)))
    return;
  RyQHasSchedTime *schedInfo = calendarDay()->selectedItem()->schedInfo();
  // The schedule info need not be a task. The cast then gives null, and each case below deals with
  // that itself.
  auto *task = dynamic_cast<RyQTaskData *>(schedInfo);
  switch (id)
  {
  case EDIT_ID:
    editSchedItem(task);
    break;
  case DUPLICATE_ID:
  {
    if (task == nullptr)
      return;
    RyQTaskData *copy = task->clone();
    if (copy == nullptr)
      return;
    if (auto *copyInfo = dynamic_cast<RyQHasSchedTime *>(copy))
    {
      const QDateTime start = schedInfo->time();
      // The time of day wraps past midnight; the date stays.
      copyInfo->setTime(QDateTime(start.date(), start.time().addSecs(900)));
    }
    myUndoStackPtr->push(new KwECmdTaskListAppend(copy, task->parentTaskList(), myMapDataPtr));
    break;
  }
  case CUT_ID:
    if (task != nullptr)
      myUndoStackPtr->push(new KwECmdTaskListRemove(task, task->parentTaskList(), myMapDataPtr));
    else
      QApplication::beep();
    break;
  default:
    break;
  }
}

void KwECalendarDayView::handleItemDoubleClicked() { handleItemPopupActivated(EDIT_ID); }

void KwECalendarDayView::handleGroupContextMenuRequested(QListWidgetItem *item, const QPoint &pos)
{
  if (!RYQ_ASSERT(myGroupPopup != NULL))
    return;
  QListWidget *listBox = (item != nullptr) ? item->listWidget() : nullptr;
  const int row = (listBox != nullptr) ? listBox->row(item) : -1;
  // With three rows, row 0 cannot move up and row 2 cannot move down. Without an entry under the
  // mouse both moves stay enabled, so handleGroupPopupActivated has to check the position again.
  for (QAction *action : myGroupPopup->actions())
  {
    if (action->data().toInt() == MOVE_UP_ID)
      action->setEnabled((listBox == nullptr) || (row > 0));
    else if (action->data().toInt() == MOVE_DOWN_ID)
      action->setEnabled((listBox == nullptr) || (row < listBox->count() - 1));
  }
  // The row must be current before the menu runs, because the handler takes its task from the
  // current row.
  if (listBox != nullptr)
    listBox->setCurrentRow(row);
  myGroupPopup->exec(pos);
}

void KwECalendarDayView::handleGroupPopupActivated(int id)
{
  if (!RYQ_ASSERT((myUndoStackPtr) && (calendarDay() != NULL) &&
                  (calendarDay()->selectedItem() != NULL)))
    return;
  auto *groupItem = qobject_cast<RyQCalendarDayGroupItem *>(calendarDay()->selectedItem());
  RyQSchedGroupData *group = (groupItem != nullptr) ? groupItem->schedGroupData() : nullptr;
  RyQTaskListData *list = (group != nullptr) ? group->taskList(0) : nullptr;
  if (list == nullptr)
    return;
  if (!RYQ_ASSERT((groupItem->listBox() != NULL) && (groupItem->listBox()->currentRow() >= 0)))
    return;
  // The row number serves as the index into the group's task list, so the list box must show the
  // tasks in list order.
  RyQTaskData *selTask = list->task(groupItem->listBox()->currentRow());
  if (!RYQ_ASSERT(selTask != NULL))
  {
    QApplication::beep();
    return;
  }
  const int i = list->indexOf(selTask);
  if (id == CUT_ID)
  {
    myUndoStackPtr->push(new KwECmdTaskListRemove(selTask, list, myMapDataPtr));
    return;
  }
  if ((id != MOVE_UP_ID) && (id != MOVE_DOWN_ID))
    return;
  if (((id == MOVE_UP_ID) && (i <= 0)) || (i < 0))
  {
    QApplication::beep();
    return;
  }
  const QString text = (id == MOVE_UP_ID ? tr("Move %1 up") : tr("Move %1 down"))
                           .arg(selTask->displayName());
  // A move is a removal followed by adding a clone, and the macro joins the two commands into one
  // step for undo.
  RyQTaskData *copy = selTask->clone();
  pushMacro(true, text);
  myUndoStackPtr->push(new KwECmdTaskListRemove(selTask, list, myMapDataPtr));
  const int target = (id == MOVE_UP_ID) ? i - 1 : i + 1;
  // The count is read after the removal. In A, B, C, moving A down has target 1 with two tasks
  // left, so the clone is inserted between B and C; moving B down has target 2, equal to the
  // count, so it is appended.
  if (target < list->count())
    myUndoStackPtr->push(new KwECmdTaskListInsert(copy, target, list, myMapDataPtr));
  else
    myUndoStackPtr->push(new KwECmdTaskListAppend(copy, list, myMapDataPtr));
  pushMacro(false, text);
}

// Each begin needs an end or, as in dropTasks, an abandonMacro(). The undo stack is not tested
// here, so callers must have checked it.
void KwECalendarDayView::pushMacro(bool isBegin, const QString &text)
{
  myUndoStackPtr->push(
      new KwECommand(isBegin ? QtCommand::MacroBegin : QtCommand::MacroEnd, text, false));
}

// Makes a new item from the dropped task and leaves that task alone. Null means that nothing can
// be made of it, and dropTasks goes on to the next one. The caller owns the result until it pushes
// it in a command.
RyQTaskData *KwECalendarDayView::createSchedItem(RyQTaskData *task, const QDateTime &time,
                                                 RyQTaskListData *targetList, bool isTopLevel)
{
  if (!RYQ_ASSERT(task != NULL))
    return nullptr;
  RyQTaskData *source = task;
  // A reference to a macro is replaced by what it refers to, so dropping either one gives the same
  // kind of item.
  if (auto *ref = qobject_cast<RyQMacroRefTaskData *>(task))
    source = ref->getRefTask();
  if (auto *route = qobject_cast<RyQRouteData *>(source))
  {
    // A new item is set up through the item dialog when it is added.
    RyQTaskData *item = nullptr;
    // On the schedule itself a route becomes an item with a time; inside a group it becomes a
    // plain reference.
    if (isTopLevel)
      item = new RyQSchedRouteData(route, time);
    else
      item = new RyQMacroRefTaskData(route);
    item->setMapData(myMapDataPtr);
    item->setParamsInitialized(false);
    return item;
  }
  // Groups accept only routes, so any other task dropped on one is refused with a beep.
  if (!isTopLevel)
  {
    QApplication::beep();
    return nullptr;
  }
  if (source == nullptr)
    return nullptr;
  if (auto *group = qobject_cast<RyQSchedGroupData *>(source))
  {
    // Only the ordered and continuous settings are taken over; the tasks inside the dropped group
    // are not copied here.
    auto *item = new RyQSchedGroupData(time, myMapDataPtr);
    item->setOrdered(group->isOrdered());
    item->setContinuous(group->isContinuous());
    item->setParamsInitialized(false);
    return item;
  }
  RyQTaskListData *schedTasks =
      myMapDataPtr ? myMapDataPtr->taskList(RyQMapData::SCHEDULE_TASK_LIST) : nullptr;
  // The item is built on the definition of that name in the map's schedule task list, not on the
  // dropped task. Without a definition there is no item.
  RyQTaskData *defining = (schedTasks != nullptr) ? schedTasks->findTask(source->taskName()) : nullptr;
  if (defining == nullptr)
    return nullptr;
  auto *item = new RyQSchedTaskData(defining, time);
  item->setMapData(myMapDataPtr);
  item->setParamsInitialized(source->isParamsInitialized());
  // A dropped task other than the definition may hold parameters of its own, which would be lost
  // if the definition's were kept.
  if (source != defining)
    item->setParams(source->params());
  (void)targetList;
  return item;
}

RyQTaskListData *KwECalendarDayView::targetTaskList()
{
  if (!RYQ_ASSERT(calendarDay() != NULL))
    return nullptr;
  // A selected group takes precedence over the schedule's own list.
  if (auto *groupItem = qobject_cast<RyQCalendarDayGroupItem *>(calendarDay()->selectedItem()))
  {
    if (!RYQ_ASSERT((groupItem != NULL) && (groupItem->schedGroupData() != NULL)))
      return nullptr;
    return groupItem->schedGroupData()->taskList(0);
  }
  return firstList(myScheduleDataPtr);
}

int KwECalendarDayView::editSchedItem(RyQTaskData *task)
{
  auto *schedInfo = dynamic_cast<RyQHasSchedTime *>(task);
  // A task without schedule info has nothing to edit here. It returns 1, the value dropTasks reads
  // as consent, so such an item is still added.
  if (schedInfo == nullptr)
    return 1;
  // One dialog serves all items, so it must be given the item anew before each run.
  if (mySchedInfoEditDialog == nullptr)
    mySchedInfoEditDialog = new KwESchedInfoEditDialog(RyQEnv::getIt()->getAppName(),
                                                       myEditWindow, myUndoStackPtr, this);
  mySchedInfoEditDialog->setSchedInfo(schedInfo, nullptr);
  return KwEDialogRunner::run(mySchedInfoEditDialog);
}

bool KwECalendarDayView::eventFilter(QObject *watched, QEvent *event)
{
  if ((event->type() == QEvent::KeyPress) && (calendarDay() != nullptr) &&
      (calendarDay()->selectedItem() != nullptr))
  {
    const int key = static_cast<QKeyEvent *>(event)->key();
    RyQCalendarDayItem *selected = calendarDay()->selectedItem();
    if (key == Qt::Key_Space)
    {
      handleItemPopupActivated(EDIT_ID);
      return true;
    }
    if (key == Qt::Key_Delete)
    {
      // In a group whose list has the focus and a current row, Delete cuts that entry; otherwise
      // it cuts the whole selected block.
      auto *groupItem = qobject_cast<RyQCalendarDayGroupItem *>(selected);
      if ((groupItem != nullptr) && (groupItem->listBox() != nullptr) &&
          groupItem->listBox()->hasFocus() && (groupItem->listBox()->currentRow() >= 0))
        handleGroupPopupActivated(CUT_ID);
      else
        handleItemPopupActivated(CUT_ID);
      // Returning true stops the key here, so the watched widget does not act on it as well.
      return true;
    }
  }
  return RyQCalendarDayView::eventFilter(watched, event);
}

// ---- Drag and drop -----------------------------------------------------------

KwECalendarDayDragWidget *KwECalendarDayView::dragWidget()
{
  // Made on first use as a child of the viewport, so its position is in viewport coordinates,
  // which handleDrop converts to the day's.
  if (myDragWidget == nullptr)
  {
    myDragWidget = new KwECalendarDayDragWidget(viewport());
    myDragWidget->hide();
  }
  return myDragWidget;
}

QObject *KwECalendarDayView::findSplitterPane(QObject *object)
{
  for (QObject *walk = object; walk != nullptr; walk = walk->parent())
  {
    // The match is by class name, which also accepts derived classes. The search starts at the
    // object itself and gives null when no ancestor fits.
    if (walk->inherits("KwEMainSplitterPane"))
      return walk;
  }
  return nullptr;
}

RyQCalendarDayItem *KwECalendarDayView::itemAtPoint(const QPoint &dayPos)
{
  if (calendarDay() == nullptr)
    return nullptr;
  // childAt() gives the innermost widget, such as the list inside a group block, so the search
  // climbs to the enclosing block and stops at the day.
  for (QObject *walk = calendarDay()->childAt(dayPos); walk != nullptr; walk = walk->parent())
  {
    if (auto *item = qobject_cast<RyQCalendarDayItem *>(walk))
      return item;
    if (walk == calendarDay())
      break;
  }
  return nullptr;
}

void KwECalendarDayView::showDragIndicator(const QPoint &pos)
{
  if (!isEditable() || (calendarDay() == nullptr))
    return;
  const QPoint dayPos = calendarDay()->mapFrom(viewport(), pos);
  int y = dayPos.y();
  // Over a group the line follows the mouse exactly, because there the height chooses a place
  // among the entries. Elsewhere it snaps to the quarter hour where the item would start.
  if (qobject_cast<RyQCalendarDayGroupItem *>(itemAtPoint(dayPos)) == nullptr)
    y = roundToQuarterHour(y);
  // Rounding works in day coordinates, which differ from those of the viewport once the view is
  // scrolled, so the point is converted there and back.
  const QPoint shown = calendarDay()->mapTo(viewport(), QPoint(dayPos.x(), y));
  KwECalendarDayDragWidget *indicator = dragWidget();
  indicator->resize(viewport()->width(), 2);
  indicator->move(0, shown.y());
  indicator->show();
  indicator->raise();
  indicator->repaint();
}

bool KwECalendarDayView::checkDrag(QDropEvent *event)
{
  auto *source = qobject_cast<QWidget *>(event->source());
  // Only drags that start in the same splitter pane are taken. A drag from another application has
  // no source widget and is refused, and two widgets outside any pane do not count as a match.
  const bool isAccepted = acceptDrops() && (source != nullptr) &&
                          (findSplitterPane(source) != nullptr) &&
                          (findSplitterPane(source) == findSplitterPane(this));
  if (!isAccepted)
  {
    event->ignore();
    return false;
  }
  event->acceptProposedAction();
  if (isEditable())
    showDragIndicator(event->position().toPoint());
  return true;
}

void KwECalendarDayView::dragEnterEvent(QDragEnterEvent *event) { checkDrag(event); }

void KwECalendarDayView::dragMoveEvent(QDragMoveEvent *event) { checkDrag(event); }

void KwECalendarDayView::dragLeaveEvent(QDragLeaveEvent *event)
{
  RyQCalendarDayView::dragLeaveEvent(event);
  if (RYQ_ASSERT(dragWidget() != NULL))
    dragWidget()->hide();
}

void KwECalendarDayView::dropEvent(QDropEvent *event) { handleDrop(event); }

void KwECalendarDayView::handleDrop(QDropEvent *event)
{
  if (!RYQ_ASSERT(myUndoStackPtr && (calendarDay() != NULL)))
    return;
  if (!RYQ_ASSERT(event != NULL))
    return;
  // A visible line means that the last drag move was accepted and a place was shown; without it
  // there is no position to drop at.
  if (!isEditable() || !dragWidget()->isVisible())
  {
    QApplication::beep();
    return;
  }
  // The height comes from the line, not the mouse, so the item lands where the user saw it; only
  // the horizontal position is the mouse's.
  const int dayY = calendarDay()->mapFrom(viewport(), dragWidget()->pos()).y();
  const int dayX = clampItemX(calendarDay()->mapFrom(viewport(), event->position().toPoint()).x());
  dragWidget()->hide();
  QList<RyQTaskData *> tasks;
  if (RyQTaskDrag::canDecode(event->mimeData()))
    tasks = RyQTaskDrag::decode(event->mimeData(), myMapDataPtr);
  if (tasks.isEmpty())
  {
    QApplication::beep();
    return;
  }
  dropTasks(tasks, QPoint(dayX, dayY));
  // The decoded tasks only name what was dropped; the items are new.
  for (RyQTaskData *task : tasks)
    task->destroy();
  event->acceptProposedAction();
}

void KwECalendarDayView::dropTasks(const QList<RyQTaskData *> &tasks, const QPoint &dayPos)
{
  RyQTaskListData *targetList = nullptr;
  // An index of -1 means to append, which is also the result of a drop below a group's last entry.
  int insertIndex = -1;
  bool isTopLevel = true;
  auto *groupItem = qobject_cast<RyQCalendarDayGroupItem *>(itemAtPoint(dayPos));
  if ((groupItem != nullptr) && (groupItem->schedGroupData() != nullptr))
  {
    targetList = groupItem->schedGroupData()->taskList(0);
    isTopLevel = false;
    RyQListBox *listBox = groupItem->listBox();
    const QPoint inGroup = groupItem->mapFrom(calendarDay(), dayPos) - QPoint(0, 6);
    const QPoint inList = listBox->mapFrom(groupItem, inGroup);
    QListWidgetItem *entry = listBox->itemAt(inList);
    if (entry != nullptr)
    {
      QRect rect = listBox->visualItemRect(entry);
      const int index = listBox->row(entry);
      qDebug("Found drop item (%s): pt = %i, %i",
             RyLog::escaped(qPrintable(entry->text())).c_str(), inList.x(),
             inList.y());
      // The upper half of a row means before it, the lower half after it. A row at 20 with height
      // 20 is cut to 11, covering 20 to 30: a drop at 30 takes the row's own index, one at 31 the
      // next.
      rect.setHeight(rect.height() / 2 + 1);
      insertIndex = rect.contains(inList) ? index : index + 1;
    }
    else if (inGroup.y() <= 9)
    {
      qDebug("NO drop item: pt = %i, %i", inList.x(), inList.y());
      insertIndex = 0;
    }
  }
  else
  {
    targetList = firstList(myScheduleDataPtr);
  }
  if (targetList == nullptr)
    return;
  int offsetMinutes = 0;
  const QTime dropTime = calendarDay()->timeAt(dayPos.y());
  for (RyQTaskData *task : tasks)
  {
    // Several dropped tasks line up one after another: dropped at 9:00, a first item of 30 minutes
    // puts the second at 9:30. A task that yields no item takes no time.
    const QDateTime time(QDate(), dropTime.addSecs(offsetMinutes * 60));
    RyQTaskData *item = createSchedItem(task, time, targetList, isTopLevel);
    if (item == nullptr)
      continue;
    bool isMacro = false;
    const QString text = tr("Add %1 to %2").arg(item->displayName(), targetList->displayName());
    if (!item->isParamsInitialized())
    {
      isMacro = true;
      // The macro opens before the dialog, which pushes to the same undo stack, so that its
      // changes and the adding are undone together.
      pushMacro(true, text);
      if (editSchedItem(item) != 1)
      {
        // Cancelling discards the open macro and the new item and ends the drop; items added
        // earlier in the loop stay.
        myUndoStackPtr->abandonMacro();
        item->destroy();
        return;
      }
    }
    if (!isTopLevel && (insertIndex >= 0) && (insertIndex < targetList->count()))
    {
      myUndoStackPtr->push(new KwECmdTaskListInsert(item, insertIndex, targetList, myMapDataPtr));
      // Moving the index on keeps the dropped order: two tasks dropped at index 1 go to 1 and 2.
      ++insertIndex;
    }
    else
    {
      myUndoStackPtr->push(new KwECmdTaskListAppend(item, targetList, myMapDataPtr));
    }
    if (isMacro)
      pushMacro(false, text);
    if (auto *schedInfo = dynamic_cast<RyQHasSchedTime *>(item))
      offsetMinutes += schedInfo->duration();
  }
}
