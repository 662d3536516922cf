/*
 * Lets the user place a mark on the map and sends the robot there when the button is released. The
 * base class runs the drag and calls handleMarkFinished at its end, which passes the pose to the
 * commander of the current robot. The commander's robotCommandSent signal then decides whether the
 * mark stays visible.
 */
#include "RyQMapViewMouseGoToHandler.h"

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPoseX.h"
#include "RyQRobotCommander.h"

RyQMapViewMouseGoToHandler::RyQMapViewMouseGoToHandler(int robotId, RyQMapView *view,
                                                       int triggerButton, int triggerState,
                                                       bool isFollowing)
  : RyQMapViewMouseMarkHandler(robotId, view, triggerButton, triggerState, "goToMark",
                               RyQPoseData::HEADING_OPTIONAL, Qt::cyan),
    myIsCommandSent(false)
{
  // Null when the base constructor stopped early for lack of item preferences; the handler then
  // stays without a robot.
  if (myEditorPrefs == nullptr)
    return;
  if (isFollowing && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
  setRobotId(robotId);
}

RyQMapPose *RyQMapViewMouseGoToHandler::makeMark()
{
  return new RyQMapPoseX(myPoseData.get(), myMapItemPrefs.data());
}

bool RyQMapViewMouseGoToHandler::handleMarkFinished(RyQMapCoordItem *mapItem)
{
  if (!RYQ_ASSERT(mapItem != NULL))
    return false;
  RyQPoseData *poseData = dynamic_cast<RyQPoseData *>(mapItem->subject());
  if (!RYQ_ASSERT(poseData != NULL))
    return false;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
    return false;
  // The heading is optional for this mark, so it is sent only if the pose has one, with any
  // fraction cut off.
  if (poseData->hasHeading())
    commander->sendCommand(RyQRobotCommander::GO_TO_POINT, poseData->x(), poseData->y(),
                           static_cast<int>(poseData->heading()));
  else
    commander->sendCommand(RyQRobotCommander::GO_TO_POINT, poseData->x(), poseData->y());
  myIsCommandSent = true;
  return true;
}

void RyQMapViewMouseGoToHandler::setRobotId(int robotId)
{
  // Returning here keeps the signal from being connected a second time for the same robot.
  if (robotId == myRobotId)
    return;
  if (RyQRobotCommander *old = RyQRobotCommander::getIt(myRobotId))
    disconnect(old, &RyQRobotCommander::robotCommandSent, this,
               &RyQMapViewMouseGoToHandler::handleRobotCommandSent);
  // The mark shows a target of the previous robot, so it goes before the id changes.
  hideMark();
  myRobotId = robotId;
  if (RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId))
    connect(commander, &RyQRobotCommander::robotCommandSent, this,
            &RyQMapViewMouseGoToHandler::handleRobotCommandSent);
}

void RyQMapViewMouseGoToHandler::handleRobotCommandSent(int commandId)
{
  // Another command replaces the go-to; so does a go-to sent elsewhere
  // while this mark is still being placed.
  if (commandId != RyQRobotCommander::GO_TO_POINT || (myIsStarted && !myIsCommandSent))
    hideMark();
  // Each report uses up the flag, so it cannot excuse a go-to that arrives during a later
  // placement.
  myIsCommandSent = false;
}
