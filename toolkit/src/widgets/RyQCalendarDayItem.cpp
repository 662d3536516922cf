/*
 * Shows one schedule entry as a framed block on a calendar day and lets the user select, move and
 * resize it. setSchedInfo() binds the entry and subscribes to its time, duration and status, which
 * updatePos() turns into geometry and updateStatus() into icon and colour. A press records where
 * the drag began, moves change the widget alone, and the release reports the result by signal. The
 * data is not written here, so a listener has to store the new time or length before the day lays
 * its blocks out again.
 */
#include "RyQCalendarDayItem.h"

#include <QMouseEvent>
#include <QPainter>

#include "RyQCalendarDay.h"
#include "RyQCalendarDayView.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQHasSchedTime.h"
#include "RyQTaskData.h"


namespace {

const char *const PATROL_FOLDER = "patrol/";

// Indexed by status, so the order must follow the status values; a null entry means that no icon
// is drawn.
const char *const STATUS_ICONS[RyQHasSchedTime::STATUS_COUNT] = {
    nullptr,
    nullptr,
    "sched_overdue.png",
    "sched_in_progress.png",
    "sched_interrupted.png",
    "sched_completed.png",
    "sched_cancelled.png",
    "sched_failed.png",
    "sched_completed_with_errors.png"};

/// Finished statuses take the second colour of a pair.
int colorEntry(int status) { return (status >= RyQHasSchedTime::STATUS_COMPLETED) ? 1 : 0; }

// Null for an entry that is no task; such a block is still drawn but does not follow later
// changes.
QObject *subjectOf(RyQHasSchedTime *info) { return dynamic_cast<RyQTaskData *>(info); }

} // namespace

QColor RyQCalendarDayItem::plainColor(int entry)
{
  return entry == 0 ? QColor(255, 255, 144) : QColor(236, 233, 216);
}

QColor RyQCalendarDayItem::groupColor(int entry)
{
  return entry == 0 ? QColor(0, 128, 128) : QColor(236, 233, 216).darker(150);
}

QColor RyQCalendarDayItem::taskColor(int entry)
{
  return entry == 0 ? QColor(138, 232, 231) : QColor(236, 233, 216);
}

RyQCalendarDayItem::ClassData *RyQCalendarDayItem::classData()
{
  // Kept for the whole run: pictures may not outlive the application's
  // graphics, so they are never destroyed at exit.
  static ClassData *data = nullptr;
  if (data != nullptr)
    return data;
  // QPixmap needs a running GUI application, so the first block must not be created before it.
  data = new ClassData;
  RyQEnv *env = RyQEnv::getIt();
  for (int status = 0; status < RyQHasSchedTime::STATUS_COUNT; ++status)
  {
    if (STATUS_ICONS[status] != nullptr)
      data->statusPixmaps[status] = env->getPixmap(STATUS_ICONS[status], PATROL_FOLDER);
  }
  data->upArrowPixmap = env->getPixmap("sched_up_arrow.png", PATROL_FOLDER);
  data->fixedDurationPixmap = env->getPixmap("sched_fixed_duration.png", PATROL_FOLDER);
  data->loopPixmap = env->getPixmap("sched_loop.png", PATROL_FOLDER);
  data->disabledLoopPixmap = env->getPixmap("disabled_sched_loop.png", "patrol/disabled/");
  return data;
}

RyQCalendarDayItem::RyQCalendarDayItem(QWidget *parent, const char *name)
  : QFrame(parent), myCalendarDay(qobject_cast<RyQCalendarDay *>(parent))
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  classData();
  myFontAscent = fontMetrics().ascent();
  setFrameShape(QFrame::Box);
  setFrameShadow(QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
}

RyQCalendarDayItem::~RyQCalendarDayItem() = default;

int RyQCalendarDayItem::itemKind() { return 0; }

QString RyQCalendarDayItem::displayName() { return QString(); }

RyQHasSchedTime *RyQCalendarDayItem::schedInfo() { return mySchedInfo; }

void RyQCalendarDayItem::setSchedInfo(RyQHasSchedTime *info)
{
  if (info == mySchedInfo)
    return;
  // Removes the connections from the old entry to this block, so its later changes cannot move a
  // block that now shows another.
  if (QObject *previous = subjectOf(mySchedInfo))
    previous->disconnect(this);
  myIsFixedDuration = false;
  mySchedInfo = info;
  if (info != nullptr)
  {
    myIsFixedDuration = info->isFixedDuration();
    if (QObject *subject = subjectOf(info))
    {
      connect(subject, SIGNAL(timeChanged()), this, SLOT(updatePos()));
      connect(subject, SIGNAL(durationChanged(int)), this, SLOT(updatePos()));
      connect(subject, SIGNAL(statusChanged(int)), this, SLOT(updateStatus(int)));
    }
    updateStatus(info->status());
  }
  // Runs for null too, which is how an unbound block gets hidden.
  updatePos();
}

void RyQCalendarDayItem::setTitle(const QString &title)
{
  myTitle = title;
  update();
}

void RyQCalendarDayItem::setOffset(int offset, bool isReposition)
{
  if (offset == myOffset)
    return;
  myOffset = offset;
  if (isReposition)
    updatePos();
}

void RyQCalendarDayItem::updatePos()
{
  if (mySchedInfo == nullptr)
  {
    hide();
    resize(0, 0);
    move(0, 0);
    return;
  }
  if (!RYQ_ASSERT((myCalendarDay != NULL) && (myCalendarDay->calendarDayView() != NULL)))
    return;
  // Exact integer arithmetic, so that a block ends on the line of its end.
  const int itemHeight = mySchedInfo->duration() * myCalendarDay->pixelsPerHour() / 60;
  const int labelWidth = myCalendarDay->labelWidth();
  const int available = myCalendarDay->width() - labelWidth;
  int itemWidth = available - myOffset - 1;
  int x = myOffset;
  // With day width 300, label width 50 and offset 25, the block is 224 wide at x 76 and ends at
  // 300. An offset of 230 would leave 19, so it becomes 25 wide at x 275, with the same right
  // edge.
  if (itemWidth <= 25)
  {
    itemWidth = 25;
    x = available - 26;
  }
  resize(itemWidth, itemHeight);
  move(x + labelWidth + 1, myCalendarDay->yForTime(mySchedInfo->time()));
  if (isHidden())
    show();
}

void RyQCalendarDayItem::updateStatus(int status)
{
  if (!RYQ_ASSERT((status >= 0) && (status < RyQHasSchedTime::STATUS_COUNT)))
    return;
  myStatusPixmap = classData()->statusPixmaps[status];
  // myColor is kept because hovering paints a lighter shade and leaveEvent() needs the normal one
  // back.
  myColor = applyStatusColor(colorEntry(status));
  update();
}

void RyQCalendarDayItem::setBackground(const QColor &color)
{
  QPalette pal = palette();
  pal.setColor(QPalette::Window, color);
  setPalette(pal);
}

QColor RyQCalendarDayItem::applyStatusColor(int entry)
{
  const QColor color = plainColor(entry);
  setBackground(color);
  return color;
}

void RyQCalendarDayItem::setEditable(bool isEditable)
{
  myIsEditable = isEditable;
  // Without tracking, mouseMoveEvent() would arrive just while a button is held and the cursor
  // could not follow the zones.
  setMouseTracking(isEditable);
}

void RyQCalendarDayItem::setSelectable(bool isSelectable) { myIsSelectable = isSelectable; }

void RyQCalendarDayItem::setRounding(bool isRounding) { myIsRounding = isRounding; }

void RyQCalendarDayItem::setSelected(bool isSelected)
{
  if (isSelected == myIsSelected)
  {
    if (myIsSelected)
      raise();
    return;
  }
  if (isSelected && !myIsSelectable)
    return;
  myIsSelected = isSelected;
  // The flag is set before the signal, so that the day's handler finds it right and does not call
  // back in.
  emit itemSelectionChanged(isSelected);
  // Raised after the signal, because the day's handler may lay out the blocks again and restack
  // them.
  if (isSelected)
    raise();
  else
    setCursor(Qt::ArrowCursor);
  update();
}

void RyQCalendarDayItem::updateCursor(const QPoint &pos, int height)
{
  if (!myIsEditable)
    return;
  // With height 60 and handle size 5, y 0 to 53 picks moving and 54 to 60 resizing; myIsResizing
  // then decides what a drag does.
  if ((pos.y() >= 0) && (pos.y() < height - myHandleSize - 1))
  {
    setCursor(Qt::SizeAllCursor);
    myIsResizing = false;
  }
  else if (pos.y() > height)
  {
    setCursor(Qt::ArrowCursor);
  }
  else
  {
    setCursor(Qt::SizeVerCursor);
    myIsResizing = true;
  }
}

int RyQCalendarDayItem::rounded(int y)
{
  if (!myIsRounding || (myCalendarDay == nullptr) || (myCalendarDay->calendarDayView() == nullptr))
    return y;
  return myCalendarDay->calendarDayView()->roundToQuarterHour(y);
}

void RyQCalendarDayItem::mousePressEvent(QMouseEvent *event)
{
  event->ignore();
  if ((event->button() == Qt::LeftButton) && myIsEditable)
  {
    myIsPressed = true;
    myPressPos = event->position().toPoint();
    myPressHeight = height();
    updateCursor(myPressPos, myPressHeight);
  }
  setSelected(true);
  // An accepted press does not go on to the day, which would clear the selection.
  event->accept();
}

void RyQCalendarDayItem::mouseMoveEvent(QMouseEvent *event)
{
  const QPoint pos = event->position().toPoint();
  if (myIsPressed)
  {
    if (myIsResizing)
    {
      // Measured from the height at the press, so rounding errors do not add up: height 60,
      // pressed at 58 and dragged to 73 gives 75 before rounding.
      int newHeight = std::max(myPressHeight + (pos.y() - myPressPos.y()), minimumHeight());
      newHeight = rounded(newHeight);
      if (newHeight != height())
      {
        resize(width(), newHeight);
        myIsResized = true;
      }
    }
    else
    {
      // Event positions are relative to the block, which itself moves, so the pointer is mapped to
      // the day. Pressed at 10 and now at day position 130, the block goes to 120 without
      // rounding.
      const int a = rounded(mapToParent(pos).y());
      const int b = rounded(myPressPos.y());
      const int newY = a - b;
      if (newY != y())
      {
        move(x(), newY);
        myIsMoved = true;
      }
    }
  }
  else if (myIsSelected)
  {
    updateCursor(pos, height());
  }
  QFrame::mouseMoveEvent(event);
}

void RyQCalendarDayItem::mouseReleaseEvent(QMouseEvent *event)
{
  if (myIsPressed)
  {
    if (myIsMoved)
      emit itemMoved(x(), y());
    else if (myIsResized)
      emit itemResized(width(), height());
    if ((myIsMoved || myIsResized) && (myCalendarDay != nullptr))
      myCalendarDay->layoutItems();
    myIsPressed = false;
    myIsMoved = false;
    myIsResized = false;
  }
  QFrame::mouseReleaseEvent(event);
}

void RyQCalendarDayItem::mouseDoubleClickEvent(QMouseEvent *event)
{
  mousePressEvent(event);
  // Otherwise moves after the double click would drag the block.
  myIsPressed = false;
  emit itemDoubleClicked();
}

void RyQCalendarDayItem::enterEvent(QEnterEvent *event)
{
  setBackground(myColor.isValid() ? myColor.lighter(120) : myColor);
  myIsHovered = true;
  QFrame::enterEvent(event);
}

void RyQCalendarDayItem::leaveEvent(QEvent *event)
{
  if (myColor.isValid())
    setBackground(myColor);
  myIsHovered = false;
  myIsPressed = false;
  QFrame::leaveEvent(event);
}

// An invalid colour stands for no border; selection wins over hovering.
QColor RyQCalendarDayItem::borderColor() const
{
  if (myIsSelected)
    return QColor(255, 0, 255);
  if (myIsHovered)
    return QColor(0, 0, 128);
  return QColor();
}

void RyQCalendarDayItem::paintEvent(QPaintEvent *event)
{
  QFrame::paintEvent(event);
  QPainter painter(this);
  const int l = lineWidth();
  const int m = 0;
  const int h = height();
  const int w = width();
  int x = 4;
  int y = 2;
  // A block at y -30 puts the icon at 32, which is 2 pixels below the day's top edge.
  if (this->y() < 0)
    y = 2 - this->y();
  if (!myStatusPixmap.isNull())
  {
    painter.drawPixmap(4, y, myStatusPixmap);
    x = myStatusPixmap.width() + 6;
  }
  const QPixmap &upArrow = classData()->upArrowPixmap;
  const QPixmap &fixedDuration = classData()->fixedDurationPixmap;
  if ((this->y() < 0) && !upArrow.isNull())
    painter.drawPixmap(w - l - fixedDuration.width() - 1, y, upArrow);
  if (myIsFixedDuration && !fixedDuration.isNull())
    painter.drawPixmap(w - l - fixedDuration.width() - 1, h - l - fixedDuration.height() - 1,
                       fixedDuration);
  if (!myTitle.isEmpty())
  {
    // With ascent 12 and line width 1, height 60 gives baseline 14, while height 10 is too low for
    // the text and gives 12 - (12 - 8) / 2 - 1 = 9.
    const int f = myFontAscent;
    int baseline;
    if (f + l + m + 1 < h - l)
      baseline = f + l + m + 1;
    else if (f <= h - l)
      baseline = l + f + 1;
    else
      baseline = f - ((f - (h - 2 * l)) / 2) - 1;
    painter.setPen(Qt::black);
    painter.drawText(x, baseline, myTitle);
  }
  const QColor border = borderColor();
  if (!border.isValid())
    return;
  painter.setPen(border);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(0, 0, w - 1, h - 1);
  if (!myIsEditable)
    return;
  const int mid = int(w * 0.5);
  const int sixth = w / 6;
  // For w 120, h 60 and handle size 5 the line runs from 40 to 80 at y 54, where updateCursor()
  // starts the resize zone, and the triangle points down to (60, 59).
  const int yg = h - 1 - myHandleSize;
  painter.drawLine(mid - sixth, yg, mid + sixth, yg);
  painter.setPen(Qt::NoPen);
  painter.setBrush(border);
  const QPoint grip[3] = {QPoint(mid - myHandleSize, yg), QPoint(mid, h - 1),
                          QPoint(mid + myHandleSize, yg)};
  painter.drawPolygon(grip, 3);
}

void RyQCalendarDayItem::resizeEvent(QResizeEvent *event)
{
  // Short blocks get a smaller handle so that part stays free for moving: at height 8 the handle
  // is 4 and y 0 to 2 still moves.
  myHandleSize = (height() <= 9) ? height() / 2 : 5;
  QFrame::resizeEvent(event);
}
