/*
 * Sends a camera reset when one configured key arrives with the configured state, to the camera of
 * the widget that emitted the press.
 */
#include "RyQCameraKeyResetHandler.h"

#include "RyQCameraKeySupport.h"
#include "RyQRobotCommander.h"

RyQCameraKeyResetHandler::RyQCameraKeyResetHandler(int key, int state, int stateMask)
  : QObject(nullptr), myStateMask(stateMask), myKey(key), myState(state)
{
}

void RyQCameraKeyResetHandler::handleKeyPressed(const QString &, int state, int key)
{
  RyQCameraKeySupport::Camera camera;
  if (!RyQCameraKeySupport::findCamera(sender(), "RyQCameraKeyResetHandler", &camera))
    return;
  // Only state bits within the mask take part in the comparison.
  if (key != myKey || (state & myStateMask) != myState)
    return;
  if (RyQRobotCommander *commander = RyQRobotCommander::getIt(camera.robotId))
    commander->sendCameraCommand(RyQRobotCommander::RESET_CAMERA, camera.name);
}
