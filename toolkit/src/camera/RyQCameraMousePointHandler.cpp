/*
 * Turns a click on the video picture into a camera command for the clicked point, expressed as
 * percent of half the picture size. The press arms the handler, and the release sends the command
 * with its own position.
 */
#include "RyQCameraMousePointHandler.h"

#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQRobotCommander.h"
#include "RyQVideoWindow.h"

RyQCameraMousePointHandler::RyQCameraMousePointHandler(RyQVideoWindow *videoWindow,
                                                       int triggerButton, int triggerState)
  : RyQCameraMouseHandler(videoWindow, triggerButton, triggerState, false)
{
}

void RyQCameraMousePointHandler::setActive(bool isActive)
{
  myIsActive = isActive;
  // Drops a press made before the switch, so its release sends nothing.
  myIsPressed = false;
}

void RyQCameraMousePointHandler::processMousePressed(int, int, int state, int button)
{
  if (myIsActive && (state & RyQKeys::KEY_BUTTON_MASK) == myTriggerState &&
      button == myTriggerButton)
    myIsPressed = true;
}

void RyQCameraMousePointHandler::processMouseReleased(int x, int y, int, int button)
{
  if (!myIsActive)
    return;
  if (button != myTriggerButton || !myIsPressed)
    return;
  myIsPressed = false;
  // A press let go after the robot (or its picture) went away points at
  // nothing.
  RyQRobotCommander *cmdr = commander();
  if (myVideoWindowPtr.isNull() || myVideoWindowPtr->videoData() == nullptr || cmdr == nullptr)
    return;
  const double halfWidth = 0.5 * myVideoWindowPtr->width();
  const double halfHeight = 0.5 * myVideoWindowPtr->height();
  if (halfWidth <= 0 || halfHeight <= 0)
    return;
  // Measured from the centre, so the edges give -100 and 100: in a 640 by 480 window, a release at
  // (480, 120) gives pan 50 and tilt -50.
  const double pan = (x - halfWidth) / halfWidth * 100.0;
  const double tilt = (y - halfHeight) / halfHeight * 100.0;
  cmdr->sendCameraCommand(RyQRobotCommander::SET_CAMERA_PERCENT, myVideoWindowPtr->cameraName(),
                          pan, tilt, 0.0);
}
