/*
 * Builds a grid of task monitors, each with a label and an insert button, and can create a goal at
 * a robot's pose. The monitor and button lists run in parallel, so an index found in one selects
 * the partner in the other. A button is enabled only while the routes pane has an insertable
 * target and its monitor has a task; changes of either side update it. Add the rows and the goal
 * button first, then call finishLayout.
 */
#include "KwETaskMonitorBox.h"

#include <QApplication>
#include <QGridLayout>

#include "KwECmdMapItemAdd.h"
#include "KwEEditDialogMapItem.h"
#include "KwEEditMapWindow.h"
#include "KwEMapView.h"
#include "KwEPaneRoutes.h"
#include "KwETaskMonitorCamera.h"
#include "KwETaskMonitorRobot.h"
#include "KwEUndoStack.h"
#include "RyQCameraCollectionData.h"
#include "RyQGlobal.h"
#include "RyQLabel.h"
#include "RyQMapData.h"
#include "RyQPoseData.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskData.h"
#include "RyQToolButton.h"

KwETaskMonitorBox::KwETaskMonitorBox(KwEEditMapWindow *mapWindow, QWidget *parent,
                                     const char *name)
  : QWidget(parent), myMapWindow(mapWindow), myLayout(new QGridLayout(this))
{
  if (name != nullptr)
    setObjectName(name);
  myLayout->setContentsMargins(6, 6, 6, 6);
  myLayout->setSpacing(4);
  myLayout->setColumnStretch(1, 3);
  auto *title = new RyQLabel(tr("Current Tasks"), this);
  QFont bold = title->font();
  bold.setWeight(QFont::Bold);
  title->setFont(bold);
  myLayout->addWidget(title, 0, 0, 1, 3, Qt::AlignHCenter);
  if (mapWindow != nullptr)
  {
    connect(mapWindow, &KwEEditMapWindow::paneVisibleChanged, this,
            &KwETaskMonitorBox::handlePaneVisibleChanged);
    // The signal reports only later changes, so the present state is fed in by hand. No rows exist
    // yet; the call matters for finding the pane and connecting to it.
    handlePaneVisibleChanged(KwEEditMapWindow::ROUTES_PANE,
                             mapWindow->isPaneVisible(KwEEditMapWindow::ROUTES_PANE));
  }
}

KwETaskMonitorBox::~KwETaskMonitorBox() = default;

void KwETaskMonitorBox::addRow(QWidget *label, KwETaskMonitor *monitor)
{
  // rowCount() is the first free row. The title holds row 0, so the first monitor lands in row 1
  // and the next in row 2.
  const int row = myLayout->rowCount();
  myLayout->addWidget(label, row, 0);
  monitor->setToolTip(tr("Drag & drop task to list in Route Builder"));
  connect(monitor, &KwETaskMonitor::taskChanged, this, &KwETaskMonitorBox::handleTaskChanged);
  myLayout->addWidget(monitor, row, 1);
  auto *button = new RyQToolButton(this);
  button->setIconSet("add_current_task.png", "tasks/", false);
  button->setToolTip(tr("Add task to selected Route Builder list"));
  connect(button, &QToolButton::clicked, this, &KwETaskMonitorBox::handleInsertButtonClicked);
  myLayout->addWidget(button, row, 2);
  // Both lists must grow together, as the handlers pair monitor and button by index alone.
  myMonitors.append(monitor);
  myInsertButtons.append(button);
}

KwETaskMonitorRobot *KwETaskMonitorBox::addRobotMonitor(int robotId)
{
  auto *monitor = new KwETaskMonitorRobot(robotId, myMapWindow.data(), this);
  addRow(new RyQLabel(tr("Robot:"), this), monitor);
  return monitor;
}

KwETaskMonitor *KwETaskMonitorBox::addCameraMonitor(int robotId, const QString &cameraName)
{
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  RyQCameraCollectionData *cameras =
      toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  // Without a toolkit or a camera collection the name stays empty and the label shows just the
  // colon.
  const QString display = cameras != nullptr ? cameras->getDisplayName(cameraName) : QString();
  auto *label = new RyQLabel(tr("%1:").arg(display), this);
  label->setTextFormat(Qt::PlainText);
  auto *monitor = new KwETaskMonitorCamera(robotId, cameraName, myMapWindow.data(), this);
  addRow(label, monitor);
  return monitor;
}

void KwETaskMonitorBox::addMakeGoalButton(int robotId)
{
  // The click handler reads this single id, both for the pose and to pick the monitors to update.
  // A second call would therefore redirect the earlier button too.
  myMakeGoalRobotId = robotId;
  myMakeGoalButton = new RyQToolButton(this, "makeGoalBtn");
  myMakeGoalButton->setIconSet("make_goal.png", "tasks/", false);
  myMakeGoalButton->setText(tr("New Goal at Robot"));
  myMakeGoalButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  myMakeGoalButton->setToolTip(tr("Create a new goal at the robot's current position"));
  connect(myMakeGoalButton, &QToolButton::clicked, this,
          &KwETaskMonitorBox::handleMakeGoalButtonClicked);
  myLayout->addWidget(myMakeGoalButton, myLayout->rowCount(), 0, 1, 3, Qt::AlignHCenter);
}

void KwETaskMonitorBox::finishLayout()
{
  // Gives the stretch to a new empty row below the last one, which takes up spare height and keeps
  // the rows together at the top. Rows added afterwards would end up beneath that gap.
  myLayout->setRowStretch(myLayout->rowCount(), 3);
  handleTargetInsertableChanged(isTargetInsertable());
}

bool KwETaskMonitorBox::isTargetInsertable()
{
  // With no pane known, or after it was destroyed, the answer is false and the buttons stay
  // disabled.
  return myRoutePanePtr && myRoutePanePtr->isTargetInsertable();
}

void KwETaskMonitorBox::handleTargetInsertableChanged(bool isInsertable)
{
  for (int i = 0; i < myMonitors.size() && i < myInsertButtons.size(); ++i)
  {
    KwETaskMonitor *monitor = myMonitors[i];
    RyQToolButton *button = myInsertButtons[i];
    if (!RYQ_ASSERT(monitor != NULL) || !RYQ_ASSERT(button != NULL))
      continue;
    button->setEnabled(isInsertable && monitor->task() != nullptr);
  }
}

void KwETaskMonitorBox::handleTaskChanged()
{
  // Relies on sender(), so it works only as a slot of a monitor's signal; a direct call finds no
  // index and returns.
  const int index = myMonitors.indexOf(qobject_cast<KwETaskMonitor *>(sender()));
  if (index < 0 || index >= myInsertButtons.size())
    return;
  myInsertButtons[index]->setEnabled(isTargetInsertable() && myMonitors[index]->task() != nullptr);
}

void KwETaskMonitorBox::handlePaneVisibleChanged(int paneId, bool isVisible)
{
  if (paneId != KwEEditMapWindow::ROUTES_PANE)
    return;
  // Looked up afresh at each change, so the pointer follows whatever pane the window holds now.
  myRoutePanePtr =
      myMapWindow ? qobject_cast<KwEPaneRoutes *>(myMapWindow->getPane(paneId)) : nullptr;
  if (myRoutePanePtr && isVisible)
  {
    // The unique connection keeps repeated visible notices from making the handler run several
    // times per change.
    connect(myRoutePanePtr.data(), &KwEPaneRoutes::targetInsertableChanged, this,
            &KwETaskMonitorBox::handleTargetInsertableChanged, Qt::UniqueConnection);
    handleTargetInsertableChanged(myRoutePanePtr->isTargetInsertable());
    return;
  }
  // A hidden pane counts as no target. Disconnecting as well keeps its later signals from enabling
  // the buttons again.
  handleTargetInsertableChanged(false);
  if (myRoutePanePtr)
    disconnect(myRoutePanePtr.data(), &KwEPaneRoutes::targetInsertableChanged, this,
               &KwETaskMonitorBox::handleTargetInsertableChanged);
}

void KwETaskMonitorBox::handleInsertButtonClicked()
{
  if (!RYQ_ASSERT(myRoutePanePtr))
    return;
  const int index = myInsertButtons.indexOf(qobject_cast<RyQToolButton *>(sender()));
  KwETaskMonitor *monitor = index >= 0 && index < myMonitors.size() ? myMonitors[index] : nullptr;
  if (!RYQ_ASSERT((monitor != NULL) && (monitor->task() != NULL)))
  {
    QApplication::beep();
    return;
  }
  // The monitor keeps its own task, so the pane is handed a clone. Once insertTask succeeds the
  // clone is no longer this method's to delete; on failure it is deleted here.
  RyQTaskData *copy = monitor->task()->clone();
  const bool isSuccess = myRoutePanePtr->insertTask(copy);
  if (!RYQ_ASSERT(isSuccess))
  {
    delete copy;
    QApplication::beep();
  }
}

void KwETaskMonitorBox::handleMakeGoalButtonClicked()
{
  if (!RYQ_ASSERT((myMapWindow) && (myMapWindow->mapView() != NULL) &&
                  (myMapWindow->mapView()->map() != NULL)))
    return;
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myMakeGoalRobotId);
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  RyQRobotData *robotData = toolkit->getRobotData();
  if (!RYQ_ASSERT(robotData != NULL))
    return;
  RyQMapData *mapData = myMapWindow->mapView()->mapData();
  RyQCoordDataSubject *subjectPrototype =
      mapData != nullptr ? mapData->getPrototypeMgr()->subjectPrototype("Goal") : nullptr;
  if (!RYQ_ASSERT(subjectPrototype != NULL))
    return;
  // The new goal starts as a clone of the map's prototype, leaving the prototype itself unchanged.
  // The cast is needed for the pose setters, and a clone of another type is deleted through its
  // base pointer.
  RyQCoordDataSubject *copy = subjectPrototype->clone();
  auto *newSubject = dynamic_cast<RyQPoseData *>(copy);
  if (!RYQ_ASSERT(newSubject != NULL))
  {
    delete copy;
    return;
  }
  newSubject->setPosition(robotData->x(), robotData->y());
  newSubject->setHasHeading(true);
  newSubject->setHeading(robotData->heading());
  RyQMap *map = myMapWindow->mapView()->map();
  KwEUndoStack *stack = KwEUndoStack::getIt();
  auto *view = qobject_cast<KwEMapView *>(myMapWindow->mapView());
  KwEEditDialogMapItem *dialog = view != nullptr ? view->editDialog() : nullptr;
  // Without a need for a name, or without a dialog to ask for one, the goal goes straight onto the
  // undo stack. This path returns early, so no monitor is given a task and the goal is not
  // registered as local-only.
  if (!newSubject->isNameRequired() || dialog == nullptr)
  {
    stack->push(new KwECmdMapItemAdd(map, newSubject));
    return;
  }
  if (dialog->addItem(newSubject, view->center(), stack))
  {
    // Read only after the dialog has accepted the item, since the name may be set there.
    const QString goalName = newSubject->getMapObjectName();
    for (KwETaskMonitor *monitor : myMonitors)
    {
      // The cast gives null for monitors that are not robot monitors, and those showing another
      // robot are passed over.
      auto *robotMonitor = qobject_cast<KwETaskMonitorRobot *>(monitor);
      if (robotMonitor != nullptr && robotMonitor->robotId() == myMakeGoalRobotId)
        robotMonitor->setGoToGoalTask(goalName);
    }
    // Tested again because the guarded pointer turns null if the window was destroyed since the
    // check at the top.
    if (myMapWindow)
      myMapWindow->addLocalOnlyGoal(goalName);
  }
}
