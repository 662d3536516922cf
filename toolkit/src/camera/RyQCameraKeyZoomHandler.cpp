/*
 * Turns two configured key presses into zoom steps of 2 and -2 for the camera of the widget that
 * sent them, leaving pan and tilt at 0.
 */
#include "RyQCameraKeyZoomHandler.h"

#include "RyQCameraKeySupport.h"
#include "RyQRobotCommander.h"

RyQCameraKeyZoomHandler::RyQCameraKeyZoomHandler(int inKey, int inState, int outKey,
                                                 int outState, int stateMask)
  : QObject(nullptr),
    myStateMask(stateMask),
    myInKey(inKey),
    myInState(inState),
    myOutKey(outKey),
    myOutState(outState)
{
}

void RyQCameraKeyZoomHandler::handleKeyPressed(const QString &, int state, int key)
{
  RyQCameraKeySupport::Camera camera;
  if (!RyQCameraKeySupport::findCamera(sender(), "RyQCameraKeyZoomHandler", &camera))
    return;
  const int masked = state & myStateMask;
  double zoom = 0.0;
  // In is tested first, so it wins if both directions share key and state; any other press ends
  // without a command.
  if (key == myInKey && masked == myInState)
    zoom = 2.0;
  else if (key == myOutKey && masked == myOutState)
    zoom = -2.0;
  else
    return;
  if (RyQRobotCommander *commander = RyQRobotCommander::getIt(camera.robotId))
    commander->sendCameraCommand(RyQRobotCommander::DRIVE_CAMERA, camera.name, 0.0, 0.0, zoom);
}
