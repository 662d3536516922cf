/*
 * Shows one calendar day in a scroll area and keeps its items in step with the first task list of
 * a schedule object. setScheduleData() fills the day from that list and connects to its signals,
 * after which single tasks come and go through handleTaskAdded() and handleAboutToRemoveTask().
 * Key presses pass through eventFilter(), which moves the selection among the day's items. The day
 * widget is made on request in the constructor, so the methods here test it for null before using
 * it.
 */
#include "RyQCalendarDayView.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QScrollBar>
#include <cstdlib>

#include "RyQCalendarDay.h"
#include "RyQCalendarDayGroupItem.h"
#include "RyQCalendarDayItem.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQListBox.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

// Gives null for a null object, for one that is no RyQTaskData and for one without lists, so
// callers need a single test.
RyQTaskListData *firstList(QObject *schedule)
{
  auto *task = qobject_cast<RyQTaskData *>(schedule);
  return ((task != nullptr) && (task->taskListCount() >= 1)) ? task->taskList(0) : nullptr;
}

} // namespace

RyQCalendarDayView::RyQCalendarDayView(QWidget *parent, const char *name, bool isCreateDay)
  : RyQScrollView(parent, name)
{
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  setMinimumHeight(22);
  // The day keeps its own size inside the scroll area; fitDayWidth() then follows the viewport's
  // width by hand.
  setWidgetResizable(false);
  if (isCreateDay)
  {
    myCalendarDay = new RyQCalendarDay(this, viewport());
    if (RYQ_ASSERT(myCalendarDay != NULL))
    {
      setWidget(myCalendarDay);
      myCalendarDay->move(0, 0);
    }
  }
  // The view filters its own events, so eventFilter() sees a key press before keyPressEvent()
  // does.
  installEventFilter(this);
}

RyQCalendarDayView::~RyQCalendarDayView()
{
  // The blocks of the day go with it; nothing may call back into the view.
  if (myScheduleDataPtr)
    myScheduleDataPtr->disconnect(this);
  // The task signals are connected on the list, not on the schedule, so the list needs a
  // disconnect of its own.
  if (RyQTaskListData *list = firstList(myScheduleDataPtr))
    list->disconnect(this);
}

void RyQCalendarDayView::setScheduleData(QObject *schedule)
{
  // Setting the same schedule again neither refills the day nor connects the handlers a second
  // time.
  if (schedule == myScheduleDataPtr)
    return;
  if (myScheduleDataPtr)
  {
    // Has to happen before the pointer is replaced, since firstList() finds the old list through
    // it; otherwise that list's signals would go on changing the day.
    myScheduleDataPtr->disconnect(this);
    if (RyQTaskListData *previousList = firstList(myScheduleDataPtr))
      previousList->disconnect(this);
  }
  myScheduleDataPtr = schedule;
  if (myCalendarDay != nullptr)
    myCalendarDay->setScheduleData(schedule);
  RyQTaskListData *list = firstList(schedule);
  if (list == nullptr)
    return;
  // The lock spans the fill and both connects, so a change made under the same lock comes either
  // before the count is read or after the handlers are in place.
  list->lock("RyQCalendarDayView::setScheduleData()");
  if (myCalendarDay != nullptr)
    myCalendarDay->setLayoutDeferred(true);
  for (int i = 0; i < list->count(); ++i)
  {
    RyQHasSchedTime *schedInfo = dynamic_cast<RyQHasSchedTime *>(list->task(i));
    // A task without schedule times is skipped, and the remaining ones are still added.
    if (RYQ_ASSERT(schedInfo != NULL))
      addItem(schedInfo);
  }
  connect(list, &RyQTaskListData::taskAdded, this, &RyQCalendarDayView::handleTaskAdded);
  connect(list, &RyQTaskListData::aboutToRemoveTask, this,
          &RyQCalendarDayView::handleAboutToRemoveTask);
  list->unlock("RyQCalendarDayView::setScheduleData()");
  if (myCalendarDay != nullptr)
  {
    // One layout pass stands in for those deferred while the items were added.
    myCalendarDay->layoutItems();
    myCalendarDay->setLayoutDeferred(false);
    myCalendarDay->update();
  }
}

QObject *RyQCalendarDayView::scheduleData() { return myScheduleDataPtr; }

void RyQCalendarDayView::setEditable(bool isEditable) { myIsEditable = isEditable; }

RyQCalendarDayItem *RyQCalendarDayView::addItem(RyQHasSchedTime *schedInfo)
{
  if (!RYQ_ASSERT(myCalendarDay != NULL))
    return nullptr;
  return myCalendarDay->addItem(schedInfo);
}

bool RyQCalendarDayView::removeItem(RyQCalendarDayItem *item)
{
  if (!RYQ_ASSERT(myCalendarDay != NULL))
    return false;
  return myCalendarDay->removeItem(item);
}

void RyQCalendarDayView::clearItems()
{
  if (RYQ_ASSERT(myCalendarDay != NULL))
    myCalendarDay->clearItems();
}

// Keeps an item out of the label column: with a label width of 50, an x of 50 or less becomes 51,
// while 51 and above stay as they are.
int RyQCalendarDayView::clampItemX(int x)
{
  if ((myCalendarDay == nullptr) || (x > myCalendarDay->labelWidth()))
    return x;
  return myCalendarDay->labelWidth() + 1;
}

// Snaps y to the nearest quarter of an hour by turning it into a time and back. Minute 52 becomes
// 45, while 53 becomes 60 and so the next full hour. A negative y is rounded by its distance from
// zero and gets its sign back at the end.
int RyQCalendarDayView::roundToQuarterHour(int y)
{
  if (myCalendarDay == nullptr)
    return y;
  const QDateTime t = myCalendarDay->timeForY(std::abs(y));
  // Rounding applies to a day whose start has no date; with a dated start y comes back unchanged.
  if (!t.time().isValid() || myCalendarDay->startTime().date().isValid())
    return y;
  int hour = t.time().hour();
  int minute = t.time().minute();
  minute = (minute / 15 + ((minute % 15) > 7 ? 1 : 0)) * 15;
  if (minute == 60)
  {
    minute = 0;
    ++hour;
  }
  const QTime start = myCalendarDay->startTime().time();
  const int startHour = start.isValid() ? start.hour() : 0;
  // Past the last hour shown, the last quarter is used: a day of 10 hours from 8 turns 18:00 into
  // 17:45.
  if (hour >= startHour + myCalendarDay->hours())
  {
    hour = startHour + myCalendarDay->hours() - 1;
    minute = 45;
  }
  // In a day that runs past midnight, 23:53 gives hour 24, which QTime rejects; y is then returned
  // as it came.
  const QTime rounded(hour, minute);
  if (!rounded.isValid())
    return y;
  const int result = myCalendarDay->yForTime(QDateTime(QDate(), rounded));
  return y < 0 ? -result : result;
}

void RyQCalendarDayView::handleTaskAdded(const QString &, const QString &, int taskIndex)
{
  RyQTaskListData *list = firstList(myScheduleDataPtr);
  if (!RYQ_ASSERT((myCalendarDay != NULL) && (myScheduleDataPtr) && (list != NULL) &&
                  (taskIndex >= 0) && (taskIndex < list->count())))
    return;
  RyQHasSchedTime *schedInfo = dynamic_cast<RyQHasSchedTime *>(list->task(taskIndex));
  if (!RYQ_ASSERT(schedInfo != NULL))
    return;
  RyQCalendarDayItem *item = addItem(schedInfo);
  if (RYQ_ASSERT(item != NULL))
    item->setSelected(true);
}

void RyQCalendarDayView::handleAboutToRemoveTask(const QString &, const QString &taskName,
                                                 int taskIndex)
{
  RyQTaskListData *list = firstList(myScheduleDataPtr);
  if (!RYQ_ASSERT((myCalendarDay != NULL) && (myScheduleDataPtr) && (list != NULL)))
    return;
  // An empty name together with index -1 stands for the whole list, so the day is emptied at once.
  if (taskName.isEmpty() && (taskIndex == -1))
  {
    myCalendarDay->clearItems();
    return;
  }
  RyQHasSchedTime *schedInfo = dynamic_cast<RyQHasSchedTime *>(list->task(taskIndex));
  if (!RYQ_ASSERT(schedInfo != NULL))
    return;
  RyQCalendarDayItem *item = myCalendarDay->findItem(schedInfo);
  if (item == nullptr)
    return;
  const bool wasSelected = item->isSelected();
  // Taken before the removal, so that afterwards the same position holds the following item. With
  // A, B and C, removing a selected B selects C, and removing a selected C selects B.
  const int position = myCalendarDay->items().indexOf(item);
  myCalendarDay->removeItem(item);
  if (!wasSelected)
    return;
  const RyQCalendarDayItemList &items = myCalendarDay->items();
  if (position < items.count())
    items.at(position)->setSelected(true);
  else if (!items.isEmpty())
    items.last()->setSelected(true);
}

void RyQCalendarDayView::selectByKey(RyQCalendarDayItem *target)
{
  target->setSelected(true);
  target->setFocus();
  ensureVisible(target->x(), target->y());
}

// Up and Down are consumed even at the ends of the day or without a selection, so they don't
// scroll the view. Right moves the focus into the list of a selected group item.
bool RyQCalendarDayView::eventFilter(QObject *watched, QEvent *event)
{
  if ((event->type() != QEvent::KeyPress) || (myCalendarDay == nullptr))
    return RyQScrollView::eventFilter(watched, event);
  auto *keyEvent = static_cast<QKeyEvent *>(event);
  RyQCalendarDayItem *selected = myCalendarDay->selectedItem();
  const RyQCalendarDayItemList &items = myCalendarDay->items();
  const int index = (selected != nullptr) ? items.indexOf(selected) : -1;
  switch (keyEvent->key())
  {
  case Qt::Key_Up:
    if (index > 0)
      selectByKey(items.at(index - 1));
    return true;
  case Qt::Key_Down:
    if ((index >= 0) && (index < items.count() - 1))
      selectByKey(items.at(index + 1));
    return true;
  case Qt::Key_Right:
    // Kind 2 decides the cast below, with no check at run time, so an item reporting it must be a
    // RyQCalendarDayGroupItem.
    if ((selected != nullptr) && (selected->itemKind() == 2))
    {
      QListWidget *listBox = static_cast<RyQCalendarDayGroupItem *>(selected)->listBox();
      if (listBox != nullptr)
      {
        if (listBox->currentRow() < 0)
          listBox->setCurrentRow(0);
        listBox->setFocus();
      }
      return true;
    }
    break;
  default:
    break;
  }
  return RyQScrollView::eventFilter(watched, event);
}

void RyQCalendarDayView::fitDayWidth()
{
  if (myCalendarDay != nullptr)
    myCalendarDay->resize(viewport()->width(), myCalendarDay->height());
}

void RyQCalendarDayView::resizeEvent(QResizeEvent *event)
{
  RyQScrollView::resizeEvent(event);
  fitDayWidth();
}

// Returning false leaves the focus where it is on Tab. QWidget hands a child's request up to its
// parent, so this holds for focused children that use the default handling too.
bool RyQCalendarDayView::focusNextPrevChild(bool) { return false; }
