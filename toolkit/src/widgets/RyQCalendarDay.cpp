/*
 * Draws one day as hour rows and keeps the schedule blocks on it in a sorted list. Adding an entry
 * takes a hidden block of the right kind from a pool or creates one, binds the data, places it and
 * inserts it; removing reverses this and returns the block to the pool. layoutItems() then indents
 * overlapping blocks, working from the widgets' own y and height, so a block has to be placed
 * before it is sorted. The selection lives both in mySelectedItem and in the blocks' own flags,
 * kept in step through itemSelectionChanged.
 */
#include "RyQCalendarDay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <algorithm>
#include <cmath>

#include "RyQCalendarDayGroupItem.h"
#include "RyQCalendarDayItem.h"
#include "RyQCalendarDayRouteItem.h"
#include "RyQCalendarDayTaskItem.h"
#include "RyQCalendarDayView.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedRouteData.h"
#include "RyQSchedTaskData.h"

namespace {

const QColor EMPTY_DAY_COLOR(236, 233, 216);

void setBackground(QWidget *widget, const QColor &color)
{
  QPalette pal = widget->palette();
  pal.setColor(QPalette::Window, color);
  widget->setPalette(pal);
}

} // namespace

// ---- Item list --------------------------------------------------------------

int RyQCalendarDayItemList::compareItems(RyQCalendarDayItem *a, RyQCalendarDayItem *b)
{
  // Null sorts first, then the smaller y, then the taller block: at y 60 a block of height 120
  // precedes one of height 30, so layoutItems() indents the shorter one from the longer.
  if ((a == nullptr) || (b == nullptr))
    return (a == b) ? 0 : ((a == nullptr) ? -1 : 1);
  if (a->y() != b->y())
    return a->y() < b->y() ? -1 : 1;
  if (a->height() != b->height())
    return a->height() > b->height() ? -1 : 1;
  if (a == b)
    return 0;
  return std::less<RyQCalendarDayItem *>()(a, b) ? -1 : 1;
}

void RyQCalendarDayItemList::sort()
{
  std::stable_sort(begin(), end(), [](RyQCalendarDayItem *a, RyQCalendarDayItem *b) {
    return compareItems(a, b) < 0;
  });
}

int RyQCalendarDayItemList::sortedIndex(RyQCalendarDayItem *item) const
{
  int index = 0;
  while ((index < count()) && (compareItems(at(index), item) <= 0))
    ++index;
  return index;
}

// ---- Day --------------------------------------------------------------------

RyQCalendarDay::RyQCalendarDay(RyQCalendarDayView *view, QWidget *parent, const char *name)
  : QWidget(parent), myCalendarDayView(view)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  if (!RYQ_ASSERT(myCalendarDayView != NULL))
    return;
  // Read before setBackground() replaces the palette's Window colour, or the hour column would
  // take on the empty-day colour.
  myLabelBackground = palette().color(QPalette::Window);
  myLineColor = palette().color(QPalette::Shadow);
  myNoonLabelColor = palette().color(QPalette::Text);
  setAutoFillBackground(true);
  setBackground(this, EMPTY_DAY_COLOR);
  myFontHeight = fontMetrics().height();
  myLabelWidth = fontMetrics().horizontalAdvance(QStringLiteral("12:00")) + 8;
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFocusPolicy(Qt::StrongFocus);
  resize(width(), myPixelsPerHour * myHours);
  setMinimumHeight(myPixelsPerHour * myHours);
}

RyQCalendarDay::~RyQCalendarDay() = default;

RyQCalendarDayView *RyQCalendarDay::calendarDayView() { return myCalendarDayView; }

int RyQCalendarDay::labelWidth() { return myLabelWidth; }

QDateTime RyQCalendarDay::startTime() { return myStartTime; }

QDateTime RyQCalendarDay::timeForY(int y)
{
  if (!RYQ_ASSERT(myCalendarDayView != NULL))
    return QDateTime();
  // With 60 pixels per hour and one per minute, y 150 gives h 2 and m 30; a start of 08:00 then
  // yields 10:30.
  const int h = y / myPixelsPerHour;
  const int m = int((y - h * myPixelsPerHour) / pixelsPerMinute());
  if (myStartTime.date().isValid())
    return myStartTime.addSecs(qint64(h) * 3600 + qint64(m) * 60);
  // Without a date just the clock time counts, and it wraps: with 24 hours and a start at 22, h 3
  // becomes (3 + 22) % 24 = 1. The result has a time but no valid date.
  const int startHour = myStartTime.time().isValid() ? myStartTime.time().hour() : 0;
  return QDateTime(myStartTime.date(), QTime((h + startHour) % myHours, m, 0));
}

int RyQCalendarDay::yForTime(const QDateTime &time)
{
  if (!RYQ_ASSERT(myCalendarDayView != NULL))
    return 0;
  qint64 hours = 0;
  qint64 minutes = 0;
  if (myStartTime.date().isValid())
  {
    // Times before the start give negative values, and both parts truncate toward zero: -5400
    // seconds become -1 hour and -30 minutes, which place the block above the widget's top edge.
    const qint64 s = myStartTime.secsTo(time);
    hours = s / 3600;
    minutes = (s % 3600) / 60;
  }
  else
  {
    const int startHour = myStartTime.time().isValid() ? myStartTime.time().hour() : 0;
    hours = (myHours + time.time().hour() - startHour) % myHours;
    minutes = time.time().minute();
  }
  return qRound(pixelsPerMinute() * minutes + double(myPixelsPerHour) * hours);
}

RyQCalendarDayItem *RyQCalendarDay::itemAt(int y)
{
  return qobject_cast<RyQCalendarDayItem *>(childAt(myLabelWidth, y));
}

RyQCalendarDayItem *RyQCalendarDay::itemAtTime(const QDateTime &time)
{
  return itemAt(yForTime(time));
}

RyQCalendarDayItem *RyQCalendarDay::findItem(RyQHasSchedTime *schedInfo)
{
  if (!RYQ_ASSERT(schedInfo != NULL))
    return nullptr;
  for (RyQCalendarDayItem *tempItem : myItems)
  {
    if (!RYQ_ASSERT(tempItem != NULL))
      continue;
    if (tempItem->schedInfo() == schedInfo)
      return tempItem;
  }
  return nullptr;
}

RyQCalendarDayItem *RyQCalendarDay::createItem(int kind)
{
  // These numbers must match what itemKind() returns in the classes created here, since
  // removeItem() files a block under itemKind() and addItem() looks it up by kind.
  switch (kind)
  {
  case 1:
    return new RyQCalendarDayRouteItem(this);
  case 2:
    return new RyQCalendarDayGroupItem(this);
  case 3:
    return new RyQCalendarDayTaskItem(this);
  default:
    return new RyQCalendarDayItem(this);
  }
}

RyQCalendarDayItem *RyQCalendarDay::addItem(RyQHasSchedTime *schedInfo)
{
  if (!RYQ_ASSERT(schedInfo != NULL))
    return nullptr;
  int kind = 0;
  if (dynamic_cast<RyQSchedRouteData *>(schedInfo) != nullptr)
    kind = 1;
  else if (dynamic_cast<RyQSchedGroupData *>(schedInfo) != nullptr)
    kind = 2;
  else if (dynamic_cast<RyQSchedTaskData *>(schedInfo) != nullptr)
    kind = 3;
  RyQCalendarDayItem *item = takePooledItem(kind);
  if (item == nullptr)
    item = createItem(kind);
  if (!RYQ_ASSERT(item != NULL))
    return nullptr;
  if (myCalendarDayView != nullptr)
    item->setEditable(myCalendarDayView->isEditable());
  // The data has to be bound before insertItem(), whose updatePos() hides a block that has none.
  item->setSchedInfo(schedInfo);
  connect(item, &RyQCalendarDayItem::itemSelectionChanged, this,
          &RyQCalendarDay::handleItemSelectionChanged);
  insertItem(item);
  return item;
}

void RyQCalendarDay::insertItem(RyQCalendarDayItem *item)
{
  if (!RYQ_ASSERT(item != NULL))
    return;
  // sortedIndex() compares y and height, so the geometry must be current first.
  item->updatePos();
  item->show();
  myItems.insert(myItems.sortedIndex(item), item);
  // While layout is deferred the caller has to run layoutItems() after the last insertion;
  // switching the flag back does not do it.
  if (!myIsLayoutDeferred)
    layoutItems();
}

RyQCalendarDayItem *RyQCalendarDay::takePooledItem(int kind)
{
  auto pool = myItemPools.find(kind);
  if ((pool == myItemPools.end()) || pool->isEmpty())
    return nullptr;
  return pool->takeFirst();
}

// The block is not deleted but stays a child of the day for reuse. Returns false for a block that
// is not in the list.
bool RyQCalendarDay::removeItem(RyQCalendarDayItem *item)
{
  if (!RYQ_ASSERT(item != NULL))
    return false;
  if (!myItems.removeOne(item))
    return false;
  if (item == mySelectedItem)
  {
    item->setSelected(false);
    mySelectedItem = nullptr;
  }
  item->setSchedInfo(nullptr);
  // addItem() connects the block afresh on reuse, so a connection left here would run the
  // selection handler twice.
  item->disconnect();
  myItemPools[item->itemKind()].append(item);
  layoutItems();
  return true;
}

void RyQCalendarDay::clearItems()
{
  // removeItem() changes myItems, so the loop runs over a copy.
  const RyQCalendarDayItemList items = myItems;
  for (RyQCalendarDayItem *item : items)
  {
    const bool isRemoved = removeItem(item);
    RYQ_ASSERT(isRemoved);
  }
}

void RyQCalendarDay::setItemSelected(RyQCalendarDayItem *item, bool isSelected)
{
  if (!RYQ_ASSERT(item != NULL))
    return;
  // setSelected() emits itemSelectionChanged, which leads back here through
  // handleItemSelectionChanged(); by then the flags agree, so this test ends the recursion.
  if (item->isSelected() != isSelected)
    item->setSelected(isSelected);
  if (isSelected)
  {
    if ((mySelectedItem != nullptr) && (mySelectedItem != item))
      mySelectedItem->setSelected(false);
    // Assigned last, because deselecting the old block resets mySelectedItem to null through its
    // signal.
    mySelectedItem = item;
  }
  else if (item == mySelectedItem)
  {
    mySelectedItem = nullptr;
  }
}

void RyQCalendarDay::clearSelection()
{
  if (mySelectedItem == nullptr)
    return;
  setItemSelected(mySelectedItem, false);
  // Selecting raised the block above its neighbours; laying out again restores the stacking order.
  layoutItems();
}

void RyQCalendarDay::handleItemSelectionChanged(bool isSelected)
{
  auto *item = qobject_cast<RyQCalendarDayItem *>(sender());
  if (!RYQ_ASSERT(item != NULL))
    return;
  if (isSelected && (mySelectedItem != item))
    clearSelection();
  setItemSelected(item, isSelected);
}

void RyQCalendarDay::setStartTime(const QDateTime &time)
{
  if (time != myStartTime)
    myStartTime = time;
}

void RyQCalendarDay::setHours(int hours)
{
  // Zero would make the modulo operations in timeForY() and yForTime() divide by zero.
  if (!RYQ_ASSERT((hours > 0) && (hours <= HOURS_PER_DAY)))
    return;
  if (hours == myHours)
    return;
  myHours = hours;
  layoutItems();
  update();
}

void RyQCalendarDay::setPixelsPerHour(int pixelsPerHour)
{
  if (pixelsPerHour == myPixelsPerHour)
    return;
  myPixelsPerHour = pixelsPerHour;
  layoutItems();
}

void RyQCalendarDay::setScheduleData(QObject *schedule)
{
  if (schedule == myScheduleDataPtr)
    return;
  clearItems();
  const bool hadSchedule = !myScheduleDataPtr.isNull();
  myScheduleDataPtr = schedule;
  if (hadSchedule == (schedule != nullptr))
    return;
  setBackground(this, schedule != nullptr ? QColor(Qt::white) : EMPTY_DAY_COLOR);
  repaint();
  if (myCalendarDayView != nullptr)
    myCalendarDayView->viewport()->update();
}

QObject *RyQCalendarDay::scheduleData() { return myScheduleDataPtr; }

void RyQCalendarDay::setLayoutDeferred(bool isDeferred) { myIsLayoutDeferred = isDeferred; }

// Indents a block by 25 pixels from the block it overlaps. With A at y 0 to 300, B at 30 to 60 and
// C at 100 to 130, B gets 25; C misses B but meets A, so B leaves the stack and C gets 25 too.
// Blocks that merely touch do not overlap.
void RyQCalendarDay::layoutItems()
{
  myItems.sort();
  // A block that starts later lies over an earlier one.
  for (int i = myItems.count() - 2; i >= 0; --i)
    myItems.at(i)->stackUnder(myItems.at(i + 1));
  QList<RyQCalendarDayItem *> stack;
  for (RyQCalendarDayItem *item : myItems)
  {
    item->setOffset(0, false);
    if (!stack.isEmpty())
    {
      int found = -1;
      for (int i = stack.count() - 1; i >= 0; --i)
      {
        RyQCalendarDayItem *earlier = stack.at(i);
        if (item->y() < earlier->y() + earlier->height())
        {
          found = i;
          break;
        }
      }
      if (found >= 0)
      {
        item->setOffset(stack.at(found)->offset() + 25, true);
        // The blocks dropped here end at or above this one's top; as y does not decrease along the
        // list, later blocks cannot meet them either.
        stack.erase(stack.begin() + found + 1, stack.end());
      }
      else
      {
        item->updatePos();
        stack.clear();
      }
    }
    stack.append(item);
  }
  // Places the blocks from their data again, which also undoes a drag that was not stored in it.
  for (RyQCalendarDayItem *item : myItems)
    item->updatePos();
}

void RyQCalendarDay::drawExtra(QPainter *) {}

void RyQCalendarDay::paintEvent(QPaintEvent *event)
{
  if (!RYQ_ASSERT(myCalendarDayView != NULL))
    return;
  const QRect damaged = event->rect();
  if (damaged.isEmpty())
    return;
  QPainter painter(this);
  const int startHour = myStartTime.time().isValid() ? myStartTime.time().hour() : 0;
  int firstRow = std::max(0, damaged.top() / myPixelsPerHour);
  painter.setPen(Qt::NoPen);
  painter.setBrush(myLabelBackground);
  painter.drawRect(0, 0, myLabelWidth, height());
  painter.setPen(myLineColor);
  painter.drawLine(myLabelWidth, 0, myLabelWidth, height());
  for (int row = firstRow; row < myHours; ++row)
    painter.drawLine(0, row * myPixelsPerHour, width(), row * myPixelsPerHour);
  // With 24 hours half is 12: clock hour 15 prints "3:00" and PM, while 0 and 12 both set isNoon
  // and print "12:00". The lower bound of 1 avoids a modulo by zero when myHours is 1.
  const int half = std::max(1, myHours / 2);
  const int lastRow = std::min(myHours - 1, damaged.bottom() / myPixelsPerHour);
  for (int row = firstRow; row <= lastRow; ++row)
  {
    const int clockHour = startHour + row;
    const int y = row * myPixelsPerHour;
    const bool isNoon = (clockHour % half) == 0;
    painter.setPen(isNoon ? myNoonLabelColor : myLineColor);
    painter.drawText(4, y + myFontHeight + 2,
                     isNoon ? QStringLiteral("12:00") : QStringLiteral("%1:00").arg(clockHour % half));
    painter.drawText(4, y + 4 + 2 * myFontHeight,
                     (clockHour % myHours) < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    painter.setPen(myLineColor);
  }
  drawExtra(&painter);
}

void RyQCalendarDay::resizeEvent(QResizeEvent *event)
{
  QWidget::resizeEvent(event);
  for (RyQCalendarDayItem *item : myItems)
    item->updatePos();
}

void RyQCalendarDay::mousePressEvent(QMouseEvent *event)
{
  // A block accepts its own press, so that press does not get here and clear the selection just
  // made.
  clearSelection();
  QWidget::mousePressEvent(event);
}
