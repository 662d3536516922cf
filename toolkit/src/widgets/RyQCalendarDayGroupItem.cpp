/*
 * Shows a scheduled group as a block with a list box that holds one row per task of the group's
 * first task list. Binding a group connects to that list and its tasks, and from then on added,
 * removed and renamed tasks update the rows. Row numbers and task indices have to stay equal,
 * because the handlers use one index for both. Clicks and selection changes in the list select the
 * whole block, and painting adds loop icons or an arrow in the left margin.
 */
#include "RyQCalendarDayGroupItem.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>

#include "RyQCalendarDay.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQListBox.h"
#include "RyQSchedGroupData.h"
#include "RyQTaskListData.h"


namespace {

RyQTaskListData *groupList(RyQSchedGroupData *group)
{
  return (group != nullptr) ? group->taskList(0) : nullptr;
}

} // namespace

RyQCalendarDayGroupItem::RyQCalendarDayGroupItem(QWidget *parent, const char *name)
  : RyQCalendarDayItem(parent, name)
{
  myLayout = new QGridLayout(this);
  myLayout->setContentsMargins(5, 5, 5, 5);
  myLayout->setSpacing(6);
  myHBox = new QWidget(this);
  auto *boxLayout = new QHBoxLayout(myHBox);
  boxLayout->setContentsMargins(0, 0, 0, 0);
  myLayout->addWidget(myHBox, 1, 1);
  myLayout->setColumnMinimumWidth(0, 12);
  myLayout->setColumnMinimumWidth(2, 12);
  myListBox = new RyQListBox(myHBox);
  boxLayout->addWidget(myListBox);
  QPalette pal = myListBox->palette();
  pal.setColor(QPalette::Inactive, QPalette::Highlight, plainColor(0));
  myListBox->setPalette(pal);
  myListBox->setMinimumSize(50, 25);
  myListBox->setFocusPolicy(Qt::ClickFocus);
  myListBox->installEventFilter(this);
  myListBox->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(myListBox, &QListWidget::itemClicked, this, &RyQCalendarDayGroupItem::handleClicked);
  connect(myListBox, &QListWidget::itemSelectionChanged, this,
          &RyQCalendarDayGroupItem::handleSelectionChanged);
  connect(myListBox, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
    emit groupContextMenuRequested(myListBox->itemAt(pos), myListBox->mapToGlobal(pos));
  });
  if (myCalendarDay != nullptr)
    setMinimumHeight(30 * myCalendarDay->pixelsPerHour() / 60);
}

RyQCalendarDayGroupItem::~RyQCalendarDayGroupItem() = default;

int RyQCalendarDayGroupItem::itemKind() { return 2; }

QString RyQCalendarDayGroupItem::displayName()
{
  return (mySchedGroupData != nullptr) ? mySchedGroupData->displayName()
                                       : QStringLiteral("Group");
}

void RyQCalendarDayGroupItem::setSchedInfo(RyQHasSchedTime *info)
{
  auto *group = dynamic_cast<RyQSchedGroupData *>(info);
  // Two null groups count as unchanged just when the base holds the same info as well; an entry of
  // another type is bound as null.
  if ((group == mySchedGroupData) && (group != nullptr || info == mySchedInfo))
    return;
  if (RyQTaskListData *previous = groupList(mySchedGroupData))
  {
    // Signals of the old group would otherwise go on changing rows that belong to the new one.
    previous->disconnect(this);
    for (int i = 0; i < previous->count(); ++i)
    {
      if (RyQTaskData *task = previous->task(i))
        task->disconnect(this);
    }
  }
  myListBox->clear();
  mySchedGroupData = group;
  RyQCalendarDayItem::setSchedInfo(group);
  RyQTaskListData *list = groupList(group);
  if (list == nullptr)
    return;
  connect(list, &RyQTaskListData::taskAdded, this, &RyQCalendarDayGroupItem::handleTaskAdded);
  connect(list, &RyQTaskListData::aboutToRemoveTask, this,
          &RyQCalendarDayGroupItem::handleAboutToRemoveTask);
  // lock() and unlock() bracket the whole read, so no path may leave the loop early.
  list->lock("RyQCalendarDayGroupItem::setSchedInfo()");
  for (int i = 0; i < list->count(); ++i)
    insertRow(i);
  list->unlock("RyQCalendarDayGroupItem::setSchedInfo()");
}

bool RyQCalendarDayGroupItem::insertRow(int taskIndex)
{
  RyQTaskListData *list = groupList(mySchedGroupData);
  if (!RYQ_ASSERT((myListBox != NULL) && (mySchedGroupData != NULL) &&
                  (mySchedGroupData->taskList(0) != NULL)))
    return false;
  RyQTaskData *newTask = list->task(taskIndex);
  if (!RYQ_ASSERT(newTask != NULL))
    return false;
  connect(newTask, SIGNAL(taskNameChanged(const QString &, const QString &)), this,
          SLOT(handleTaskNameChanged(const QString &, const QString &)));
  // Inserting at the task's own index keeps rows and tasks aligned; handleAboutToRemoveTask()
  // relies on it.
  myListBox->insertItem(taskIndex, newTask->displayName());
  return true;
}

void RyQCalendarDayGroupItem::handleTaskAdded(const QString &, const QString &, int taskIndex)
{
  if (!RYQ_ASSERT(myListBox != NULL))
    return;
  if (!insertRow(taskIndex))
    return;
  myListBox->setCurrentRow(taskIndex);
  myListBox->scrollToItem(myListBox->item(taskIndex));
}

void RyQCalendarDayGroupItem::handleAboutToRemoveTask(const QString &, const QString &,
                                                      int taskIndex)
{
  // Runs while the task is still in the list, so taskIndex is valid for both list and rows.
  RyQTaskListData *list = groupList(mySchedGroupData);
  if (!RYQ_ASSERT((myListBox != NULL) && (mySchedGroupData != NULL) &&
                  (mySchedGroupData->taskList(0) != NULL)))
    return;
  RyQTaskData *oldTask = list->task(taskIndex);
  if (!RYQ_ASSERT(oldTask != NULL))
    return;
  oldTask->disconnect(this);
  QListWidgetItem *row = myListBox->item(taskIndex);
  if (!RYQ_ASSERT((row != NULL) && (oldTask->displayName() == row->text())))
    return;
  // takeItem() hands over ownership of the row, so it has to be deleted here.
  delete myListBox->takeItem(taskIndex);
}

void RyQCalendarDayGroupItem::handleTaskNameChanged(const QString &newName,
                                                    const QString &oldName)
{
  if (!RYQ_ASSERT(myListBox != NULL))
    return;
  for (int i = 0; i < myListBox->count(); ++i)
  {
    if (myListBox->item(i)->text() == oldName)
      myListBox->item(i)->setText(newName);
  }
}

void RyQCalendarDayGroupItem::handleClicked(QListWidgetItem *) { RyQCalendarDayItem::setSelected(true); }

void RyQCalendarDayGroupItem::handleSelectionChanged() { RyQCalendarDayItem::setSelected(true); }

void RyQCalendarDayGroupItem::setSelected(bool isSelected)
{
  RyQCalendarDayItem::setSelected(isSelected);
}

QColor RyQCalendarDayGroupItem::applyStatusColor(int entry)
{
  const QColor color = groupColor(entry);
  setBackground(color);
  QPalette pal = myListBox->palette();
  // The list gets the plain colour inside the group-coloured frame; giving the inactive highlight
  // the same colour hides the selected row while the window is inactive.
  pal.setColor(QPalette::Base, plainColor(entry));
  pal.setColor(QPalette::Inactive, QPalette::Highlight, plainColor(entry));
  myListBox->setPalette(pal);
  return color;
}

void RyQCalendarDayGroupItem::updateCursor(const QPoint &pos, int height)
{
  RyQCalendarDayItem::updateCursor(pos, height);
  // A child without its own cursor shows the parent's, so the list would display the move or
  // resize cursor.
  if (myIsEditable)
    myListBox->setCursor(Qt::ArrowCursor);
}

bool RyQCalendarDayGroupItem::eventFilter(QObject *watched, QEvent *event)
{
  if ((watched == myListBox) && (event->type() == QEvent::KeyPress) &&
      (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Left) && (myCalendarDay != nullptr) &&
      (myCalendarDay->selectedItem() == this))
  {
    // The left arrow key hands the focus from the list to the selected block; returning true keeps
    // the list from handling the key.
    setFocus();
    return true;
  }
  return RyQCalendarDayItem::eventFilter(watched, event);
}

void RyQCalendarDayGroupItem::paintEvent(QPaintEvent *event)
{
  RyQCalendarDayItem::paintEvent(event);
  if ((mySchedGroupData == nullptr) || (myListBox == nullptr))
    return;
  // A continuous group shows loop icons even if it is ordered too.
  const bool isLoop = mySchedGroupData->isContinuous();
  if (!isLoop && !mySchedGroupData->isOrdered())
    return;
  QPainter painter(this);
  const int f = myFontAscent;
  const int l = lineWidth();
  const int m = 0;
  const int h = height();
  int y0 = f + m + l + 4;
  if (y0 >= h - l)
    y0 = (h - l < f) ? f - (f + 2 * l - h) / 2 + 3 : l + f + 4;
  if (isLoop)
  {
    const int status = (mySchedInfo != nullptr) ? mySchedInfo->status() : 0;
    const QPixmap &icon =
        (status >= RyQHasSchedTime::STATUS_COMPLETED) ? classData()->disabledLoopPixmap
                                                      : classData()->loopPixmap;
    // A null pixmap has height 0, so the loop below would never advance.
    if (icon.isNull())
      return;
    // The step leaves three icon heights free between icons. With height 10, y0 17, h 100 and l 1,
    // icons land at 17 and 57; one at 97 would cross the border.
    for (int y = y0; y + icon.height() < h - l; y += 4 * icon.height())
      painter.drawPixmap(l + 1, y, icon);
    return;
  }
  const QColor color = myListBox->palette().color(QPalette::Base);
  painter.setPen(color);
  painter.setBrush(color);
  // With h 60, l 1 and y0 17 the line runs from 17 to 52, and its 35 pixels leave room for the
  // head; at 7 or fewer the head is left out.
  const int yb = h - l - 7;
  painter.drawLine(l + 8, y0, l + 8, yb);
  if (yb - y0 > 7)
  {
    const QPoint head[3] = {QPoint(l + 5, h - l - 10), QPoint(l + 8, yb), QPoint(l + 11, h - l - 10)};
    painter.drawPolygon(head, 3);
  }
}
