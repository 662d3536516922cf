/*
 * Turns four configured key presses into camera drive steps of 1 or -1 on a single axis. Each
 * press looks up the robot and camera of the widget that sent it, so one handler can serve several
 * widgets.
 */
#include "RyQCameraKeyPanTiltHandler.h"

#include <QtDebug>

#include "RyQCameraKeySupport.h"
#include "RyQRobotCommander.h"

RyQCameraKeyPanTiltHandler::RyQCameraKeyPanTiltHandler(int upKey, int upState, int downKey,
                                                       int downState, int rightKey,
                                                       int rightState, int leftKey,
                                                       int leftState, int stateMask)
  : QObject(nullptr),
    myStateMask(stateMask),
    myKeys{upKey, downKey, rightKey, leftKey},
    myStates{upState, downState, rightState, leftState}
{
}

void RyQCameraKeyPanTiltHandler::handleKeyPressed(const QString &, int state, int key)
{
  RyQCameraKeySupport::Camera camera;
  if (!RyQCameraKeySupport::findCamera(sender(), "RyQCameraKeyPanTiltHandler", &camera))
    return;
  // State bits outside the mask are ignored, so a configured state with such a bit can never
  // match.
  const int masked = state & myStateMask;
  // Up, down, right, left.
  const double pans[4] = {0.0, 0.0, 1.0, -1.0};
  const double tilts[4] = {1.0, -1.0, 0.0, 0.0};
  for (int i = 0; i < 4; ++i)
  {
    // The first match wins: the up key gives pan 0 and tilt 1, the left key pan -1 and tilt 0.
    if (key == myKeys[i] && masked == myStates[i])
    {
      if (RyQRobotCommander *commander = RyQRobotCommander::getIt(camera.robotId))
        commander->sendCameraCommand(RyQRobotCommander::DRIVE_CAMERA, camera.name, pans[i],
                                     tilts[i], 0.0);
      return;
    }
  }
}
