/*
 * Keeps a stacked widget with the monitor of the robot whose id is in myRobotId, and swaps that
 * monitor when the id changes. The constructor builds the stack first and then calls setRobotId(),
 * the one place where monitors are made and deleted. The map holds guarded pointers, so monitor()
 * gives null once a widget is gone.
 */
#include "KwEPaneRobot.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "KwEEditMapWindow.h"
#include "KwEMapViewModeManager.h"
#include "KwEMiniScoutview.h"
#include "RyQGlobal.h"

KwEPaneRobot::KwEPaneRobot(int robotId, QWidget *editWindow, QObject *undoStack,
                           QObject *mainWindowPrefs, QWidget *parent, const char *name)
  : KwEMainSplitterPane(qobject_cast<KwEEditWindow *>(editWindow), parent, name,
                        Qt::WindowFlags(), 0),
    myUndoStack(undoStack),
    myMainWindowPrefs(mainWindowPrefs)
{
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  myWidgetStack = new QStackedWidget(this);
  layout->addWidget(myWidgetStack);
  setRobotId(robotId);
}

KwEPaneRobot::~KwEPaneRobot() = default;

int KwEPaneRobot::robotId()
{
  return myRobotId;
}

QWidget *KwEPaneRobot::monitor()
{
  return myMonitors.value(myRobotId).data();
}

void KwEPaneRobot::setRobotId(int robotId)
{
  // The same id leaves the monitor as it is. Since myRobotId starts at 0, a pane constructed with
  // 0 ends here.
  if (robotId == myRobotId)
    return;
  if (!RYQ_ASSERT(myWidgetStack != NULL))
    return;
  if (myRobotId != RyQ::NULL_ROBOT_ID)
  {
    auto *old = qobject_cast<KwEMiniScoutview *>(myMonitors.value(myRobotId).data());
    if (old != nullptr)
    {
      old->setListening(false);
      myWidgetStack->removeWidget(old);
      delete old;
    }
    myMonitors.remove(myRobotId);
  }
  myRobotId = robotId;
  // The mode manager gets the new id even when it is the null id, so this step has to precede the
  // return below.
  KwEEditMapWindow *window = mapWindow();
  if (window != nullptr && window->modeManager() != nullptr)
    window->modeManager()->setRobotId(robotId);
  if (robotId == RyQ::NULL_ROBOT_ID)
    return;
  auto *monitor = qobject_cast<KwEMiniScoutview *>(myMonitors.value(robotId).data());
  if (monitor == nullptr)
  {
    monitor = new KwEMiniScoutview(robotId, window, myUndoStack.data(), myMainWindowPrefs.data(),
                                   myWidgetStack);
    myWidgetStack->addWidget(monitor);
    myMonitors.insert(robotId, monitor);
  }
  monitor->setListening(true);
  myWidgetStack->setCurrentWidget(monitor);
}

void KwEPaneRobot::setInitialFocus()
{
}

void KwEPaneRobot::setListening(bool isListening)
{
  // Without a monitor the cast gives null and nothing happens.
  if (auto *shown = qobject_cast<KwEMiniScoutview *>(monitor()))
    shown->setListening(isListening);
}
