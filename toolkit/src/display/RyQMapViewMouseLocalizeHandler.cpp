/*
 * Lets the user drag out a pose on the map and sends it to the robot as its position and heading.
 * The base class places the mark and calls handleMarkFinished on release, which hands the pose to
 * the robot's commander. The mark stays until the commander reports a different command or the
 * view is disconnected.
 */
#include "RyQMapViewMouseLocalizeHandler.h"

#include <QColor>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItemUpdater.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPoseCircle.h"
#include "RyQRobotCommander.h"

RyQMapViewMouseLocalizeHandler::RyQMapViewMouseLocalizeHandler(int robotId, RyQMapView *view,
                                                               int triggerButton,
                                                               int triggerState, bool isFollowing)
  : RyQMapViewMouseMarkHandler(robotId, view, triggerButton, triggerState, "localizeMark",
                               RyQPoseData::HEADING_REQUIRED, QColor(204, 153, 204))
{
  // Set before the early return below, so robotId() is right even when the rest of the setup is
  // skipped.
  myRobotId = robotId;
  if (myEditorPrefs == nullptr)
    return;
  // Every move of the pointer turns the robot's heading.
  myUpdater->setSnapDistance(0);
  if (isFollowing && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
  // The id is already stored, but setRobotId has no shortcut for an equal id, so the connection is
  // still made.
  setRobotId(robotId);
}

RyQMapPose *RyQMapViewMouseLocalizeHandler::makeMark()
{
  return new RyQMapPoseCircle(myPoseData.get(), myMapItemPrefs.data());
}

void RyQMapViewMouseLocalizeHandler::disconnectView(RyQMapView *mapView)
{
  if (!RYQ_ASSERT(mapView != NULL))
    return;
  RyQMapViewMouseMarkHandler::disconnectView(mapView);
  // The base class ends a running drag but leaves the mark as it is, so it is hidden here.
  hideMark();
}

bool RyQMapViewMouseLocalizeHandler::handleMarkFinished(RyQMapCoordItem *mapItem)
{
  if (!RYQ_ASSERT(mapItem != NULL))
    return false;
  RyQPoseData *poseData = dynamic_cast<RyQPoseData *>(mapItem->subject());
  if (!RYQ_ASSERT(poseData != NULL))
    return false;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(myRobotId);
  if (commander == nullptr)
    return false;
  // The heading is sent without a check, as the pose was created with HEADING_REQUIRED; the cast
  // cuts off any fraction.
  commander->sendCommand(RyQRobotCommander::LOCALIZE_TO_POINT, poseData->x(), poseData->y(),
                         static_cast<int>(poseData->heading()));
  // False even after sending, so markCompleted carries false for each localize drag.
  return false;
}

bool RyQMapViewMouseLocalizeHandler::isTrigger(int state, int button)
{
  // States are compared whole, without a mask: with a trigger state of 0 and an extra state of 4,
  // a press with state 5 is refused.
  return button == myTriggerButton &&
         (state == myTriggerState || myExtraTriggerStates.contains(state));
}

void RyQMapViewMouseLocalizeHandler::addTriggerState(int state)
{
  myExtraTriggerStates.append(state);
}

void RyQMapViewMouseLocalizeHandler::setRobotId(int robotId)
{
  // An id of 0 stands for no robot, and no commander is looked up for it.
  RyQRobotCommander *old = (myRobotId != 0) ? RyQRobotCommander::getIt(myRobotId) : nullptr;
  if (old != nullptr)
    disconnect(old, &RyQRobotCommander::robotCommandSent, this,
               &RyQMapViewMouseLocalizeHandler::handleRobotCommandSent);
  myRobotId = robotId;
  RyQRobotCommander *commander = (myRobotId != 0) ? RyQRobotCommander::getIt(myRobotId) : nullptr;
  if (commander != nullptr)
    connect(commander, &RyQRobotCommander::robotCommandSent, this,
            &RyQMapViewMouseLocalizeHandler::handleRobotCommandSent,
            Qt::UniqueConnection);
}

void RyQMapViewMouseLocalizeHandler::handleRobotCommandSent(int commandId)
{
  // The handler's own kind of command leaves the mark on show.
  if (commandId != RyQRobotCommander::LOCALIZE_TO_POINT)
    hideMark();
}
