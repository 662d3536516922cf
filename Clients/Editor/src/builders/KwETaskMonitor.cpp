/*
 * Shows the summary of one task as text and lets the user drag that task out of the label. Setting
 * a task moves the dataChanged connection to it, so later edits refresh the text. A left press
 * arms a drag only while the routes pane is visible, a long enough move starts it, and a release
 * disarms it.
 */
#include "KwETaskMonitor.h"

#include <QApplication>
#include <QMouseEvent>

#include "KwEEditMapWindow.h"
#include "RyQTaskData.h"
#include "RyQTaskDrag.h"

KwETaskMonitor::KwETaskMonitor(KwEEditMapWindow *mapWindow, QWidget *parent, const char *name)
  : RyQLabel(parent, name), myMapWindow(mapWindow)
{
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
  // Task summaries hold names from the map and the robot: plain text.
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

KwETaskMonitor::~KwETaskMonitor() = default;

RyQTaskData *KwETaskMonitor::task()
{
  return myTask.data();
}

void KwETaskMonitor::setTask(RyQTaskData *task)
{
  // Setting the same task again is a no-op: no signal, no second connection to dataChanged.
  if (task == myTask.data())
    return;
  if (myTask)
    disconnect(myTask.data(), nullptr, this, nullptr);
  myTask = task;
  if (task != nullptr)
    connect(task, SIGNAL(dataChanged()), this, SLOT(handleTaskDataChanged()));
  // Listeners run before the label text is refreshed, so they must read task() and not text().
  emit taskChanged();
  handleTaskDataChanged();
}

void KwETaskMonitor::handleTaskDataChanged()
{
  setText(myTask ? myTask->summary() : QString());
}

RyQTaskDrag *KwETaskMonitor::dragObject()
{
  if (!myTask)
    return nullptr;
  return new RyQTaskDrag(Qt::CopyAction, {myTask.data()}, this);
}

void KwETaskMonitor::startDrag()
{
  RyQTaskDrag *drag = dragObject();
  if (drag == nullptr)
    return;
  myDrag = drag;
  drag->drag();
}

void KwETaskMonitor::mousePressEvent(QMouseEvent *event)
{
  RyQLabel::mousePressEvent(event);
  if (event->button() != Qt::LeftButton)
    return;
  myIsDragArmed = myMapWindow && myMapWindow->isPaneVisible(KwEEditMapWindow::ROUTES_PANE);
  myPressPos = event->position().toPoint();
  myDrag = nullptr;
}

void KwETaskMonitor::mouseMoveEvent(QMouseEvent *event)
{
  RyQLabel::mouseMoveEvent(event);
  if (!myIsDragArmed || myDrag)
    return;
  // The distance is the sum of both axes: 6 pixels right and 4 down count as 10.
  if ((event->position().toPoint() - myPressPos).manhattanLength() >=
          QApplication::startDragDistance() &&
      myTask)
  {
    // Disarmed first, so one press starts at most one drag.
    myIsDragArmed = false;
    startDrag();
  }
}

void KwETaskMonitor::mouseReleaseEvent(QMouseEvent *event)
{
  RyQLabel::mouseReleaseEvent(event);
  myIsDragArmed = false;
}
