/*
 * Follows the robot's motion by listening to its commander and shows a private copy of the "goto"
 * or "setHeading" task, or nothing. The general command signal decides whether a shown task stays,
 * while the goal, turn and move signals supply the details. Two flags carry state between these
 * signals: one says that the robot's data is to be followed as a turn, the other that the next
 * go-to-point belongs to a goal already shown. The object number of the goal is kept so that the
 * task can let go of it when the goal leaves the map.
 */
#include "KwETaskMonitorRobot.h"

#include <QtDebug>

#include "KwEClientRobotCommander.h"
#include "KwEEditMapWindow.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQMapData.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"
#include "RyQTaskListData.h"

KwETaskMonitorRobot::KwETaskMonitorRobot(int robotId, KwEEditMapWindow *mapWindow,
                                         QWidget *parent, const char *name)
  : KwETaskMonitor(mapWindow, parent, name), myRobotId(robotId)
{
  RyQMapData *mapData = mapWindow != nullptr && mapWindow->mapView() != nullptr
                            ? mapWindow->mapView()->mapData()
                            : nullptr;
  if (!RYQ_ASSERT((mapWindow != NULL) && (mapWindow->mapView() != NULL) &&
                  (mapWindow->mapView()->mapData() != NULL)))
    return;
  connect(mapData, &RyQMapData::objectRemoved, this,
          &KwETaskMonitorRobot::handleMapObjectRemoved);
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(robotId);
  // The goal, turn and move signals are connected through KwEClientRobotCommander, so a commander
  // of another kind ends the setup here.
  auto *commander = qobject_cast<KwEClientRobotCommander *>(RyQRobotCommander::getIt(robotId));
  if (!RYQ_ASSERT((toolkit != NULL) && (commander != NULL)))
    return;
  myRobotDataPtr = toolkit->getRobotData();
  RyQTaskListData *masterList = mapData->taskList(RyQMapData::MASTER_TASK_LIST);
  if (!RYQ_ASSERT(masterList != NULL))
    return;
  RyQTaskData *goTo = masterList->findTask("goto");
  // The copy stays null when the list has no "goto" or when that task takes no goal; the handlers
  // test for this or pass the null on to show nothing.
  if (goTo != nullptr && goTo->isGoalTask())
    myGoToGoalTask.reset(dynamic_cast<RyQGoalTaskData *>(goTo->clone()));
  if (RyQTaskData *setHeading = masterList->findTask("setHeading"))
    mySetHeadingTask.reset(setHeading->clone());
  connect(commander, &RyQRobotCommander::robotCommandSent, this,
          &KwETaskMonitorRobot::handleRobotCommandSent);
  connect(commander, &KwEClientRobotCommander::goToGoalSent, this,
          &KwETaskMonitorRobot::handleGoToGoalSent);
  connect(commander, &KwEClientRobotCommander::turnSent, this,
          &KwETaskMonitorRobot::handleTurnSent);
  connect(commander, &KwEClientRobotCommander::moveSent, this,
          &KwETaskMonitorRobot::handleMoveSent);
  if (myRobotDataPtr)
    connect(myRobotDataPtr.data(), SIGNAL(dataChanged()), this, SLOT(handleRobotDataChanged()));
}

KwETaskMonitorRobot::~KwETaskMonitorRobot()
{
  // The copies go before the label: nothing shows them any more.
  setTask(nullptr);
}

int KwETaskMonitorRobot::robotId()
{
  return myRobotId;
}

// Reacts to the kind of command alone. The goal's name and the heading come through the more
// specific slots.
void KwETaskMonitorRobot::handleRobotCommandSent(int commandType)
{
  switch (commandType)
  {
  case RyQRobotCommander::DRIVE:
  case RyQRobotCommander::RATIO_DRIVE:
    // A drive command leaves a shown "setHeading" task in place and does not touch myIsTurning, so
    // the heading goes on being updated. The null test matters because a missing heading task
    // would otherwise compare equal to no task.
    if (task() == nullptr || task() != mySetHeadingTask.get())
      setTask(nullptr);
    myIsLocalOnlyGoal = false;
    break;
  case RyQRobotCommander::GO_TO_POINT:
    // A local-only goal is followed by a go-to-point that must not wipe the "goto" just shown. The
    // flag covers one such command: after handleGoToLocalOnlyGoalSent() the first GO_TO_POINT
    // keeps the task, and a second one clears it.
    if (!(myIsLocalOnlyGoal && task() != nullptr && task() == myGoToGoalTask.get()))
      setTask(nullptr);
    myIsLocalOnlyGoal = false;
    break;
  case RyQRobotCommander::GO_TO_GOAL:
    // Shows the copy with whatever goal it holds; handleGoToGoalSent() puts the new goal in.
    setTask(myGoToGoalTask.get());
    myIsTurning = false;
    myIsLocalOnlyGoal = false;
    break;
  default:
    setTask(nullptr);
    myIsTurning = false;
    myIsLocalOnlyGoal = false;
    break;
  }
}

void KwETaskMonitorRobot::handleGoToGoalSent(const QString &goalName)
{
  // A map without the robot's tasks (none downloaded) has no go-to task
  // to show the robot's way with.
  if (myGoToGoalTask == nullptr)
    return;
  if (!RYQ_ASSERT((myMapWindow) && (myMapWindow->mapView() != NULL) &&
                  (myMapWindow->mapView()->mapData() != NULL)))
    return;
  auto *goal =
      dynamic_cast<RyQGoalData *>(myMapWindow->mapView()->mapData()->findGoal(goalName));
  // A name that is no goal of this map leaves nothing to show.
  if (goal == nullptr)
  {
    setTask(nullptr);
    return;
  }
  myGoToGoalTask->lock("KwETaskMonitorRobot::handleGoToGoalSent()");
  myGoToGoalTask->setGoal(goal);
  // Remembered so that a removal can be matched by number, without looking into the goal object.
  myGoalObjectId = goal->getObjectNumber();
  myGoToGoalTask->unlock("KwETaskMonitorRobot::handleGoToGoalSent()");
  handleTaskDataChanged();
}

// Shows the robot's way to a goal without a command having been sent. The task is set first
// because handleGoToGoalSent() only fills the copy, and clears the display when the goal is not
// found.
void KwETaskMonitorRobot::setGoToGoalTask(const QString &goalName)
{
  setTask(myGoToGoalTask.get());
  handleGoToGoalSent(goalName);
}

void KwETaskMonitorRobot::handleGoToLocalOnlyGoalSent(const QString &goalName)
{
  myIsLocalOnlyGoal = true;
  setTask(myGoToGoalTask.get());
  handleGoToGoalSent(goalName);
}

void KwETaskMonitorRobot::handleMapObjectRemoved(const QString &, int objectId)
{
  // myGoalObjectId is -1 while no goal is held, so removals of other map objects end here.
  if (objectId != myGoalObjectId || myGoToGoalTask == nullptr)
    return;
  // The display is dropped before the goal is taken out, so the monitor does not go on showing a
  // "goto" with no goal.
  if (task() == myGoToGoalTask.get())
    setTask(nullptr);
  myGoToGoalTask->lock("KwETaskMonitorRobot::handleMapObjectRemoved()");
  myGoToGoalTask->setGoal(nullptr);
  myGoalObjectId = -1;
  myGoToGoalTask->unlock("KwETaskMonitorRobot::handleMapObjectRemoved()");
}

void KwETaskMonitorRobot::handleTurnSent()
{
  // A map without the robot's set-heading task has nothing to show the
  // turn with: the robot's updates are then not followed as a turn.
  if (mySetHeadingTask == nullptr)
  {
    myIsTurning = false;
    setTask(nullptr);
    return;
  }
  // Must be set before the call below, which fills in the heading only while this flag is true.
  myIsTurning = true;
  setTask(mySetHeadingTask.get());
  handleRobotDataChanged();
}

void KwETaskMonitorRobot::handleMoveSent()
{
  myIsTurning = false;
  setTask(nullptr);
  handleRobotDataChanged();
}

void KwETaskMonitorRobot::handleRobotDataChanged()
{
  if (!RYQ_ASSERT(myRobotDataPtr))
    return;
  if (myIsTurning)
  {
    if (!RYQ_ASSERT(mySetHeadingTask != NULL))
      return;
    std::list<RyConfigArg> *headingParams = mySetHeadingTask->params();
    if (!RYQ_ASSERT(headingParams != NULL))
      return;
    // Any fraction is cut off toward zero: 89.7 is stored as 89 and -89.7 as -89.
    const int heading = static_cast<int>(myRobotDataPtr->heading());
    mySetHeadingTask->lock("KwETaskMonitorRobot::handleRobotDataChanged()");
    for (RyConfigArg &param : *headingParams)
    {
      if (param.getType() != RyConfigArg::INT || std::string(param.getName()) != "heading")
        continue;
      if (!param.setInt(heading))
        qDebug("KwETaskMonitorRobot::handleRobotDataChanged() error setting %s",
               RyLog::escaped(param.getName()).c_str());
    }
    mySetHeadingTask->unlock("KwETaskMonitorRobot::handleRobotDataChanged()");
    mySetHeadingTask->paramsChanged(false);
    handleTaskDataChanged();
    return;
  }
  const QString status = myRobotDataPtr->getStatus();
  const QString arrived = tr("Arrived at ");
  // A status of "Arrived at Dock" yields "Dock", the text after the 11 characters of the prefix,
  // while arrival at a bare point is left out. The arrival is only logged; the task shown stays.
  if (status.startsWith(arrived) && !status.startsWith(tr("Arrived at point")))
  {
    const QString goal = status.mid(arrived.size());
    qDebug("KwETaskMonitorRobot::handleRobotDataChanged() arrived at goal: %s",
           RyLog::escaped(qPrintable(goal)).c_str());
  }
}
