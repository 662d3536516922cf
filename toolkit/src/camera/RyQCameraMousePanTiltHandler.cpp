#include "RyQCameraMousePanTiltHandler.h"

#include <cstdlib>

#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQRobotCommander.h"
#include "RyQVideoWindow.h"

RyQCameraMousePanTiltHandler::RyQCameraMousePanTiltHandler(RyQVideoWindow *videoWindow,
                                                           int triggerButton, int triggerState)
  : RyQCameraMouseHandler(videoWindow, triggerButton, triggerState, true)
{
}

void RyQCameraMousePanTiltHandler::processMousePressed(int x, int y, int state, int button)
{
  if ((state & RyQKeys::KEY_BUTTON_MASK) != myTriggerState || button != myTriggerButton)
    return;
  myIsDragging = true;
  myLastX = x;
  myLastY = y;
}

void RyQCameraMousePanTiltHandler::processMouseMoved(int x, int y, int, int)
{
  if (!myIsDragging)
    return;
  // A drag that goes on after the robot (or its picture) went away has
  // nothing left to steer.
  RyQRobotCommander *cmdr = commander();
  if (myVideoWindowPtr.isNull() || cmdr == nullptr)
    return;
  const int dx = x - myLastX;
  const int dy = y - myLastY;
  if (std::abs(dx) <= myThreshold && std::abs(dy) <= myThreshold)
    return;
  // The picture point the drag distance from the centre, against the
  // drag; an axis without displacement is left alone.
  const double halfWidth = 0.5 * myVideoWindowPtr->width();
  const double halfHeight = 0.5 * myVideoWindowPtr->height();
  const double pan = halfWidth > 0 ? -dx / halfWidth * 100.0 : 0.0;
  const double tilt = halfHeight > 0 ? -dy / halfHeight * 100.0 : 0.0;
  cmdr->sendCameraCommand(RyQRobotCommander::SET_CAMERA_PERCENT, myVideoWindowPtr->cameraName(),
                          pan, tilt, 0.0);
  myLastX = x;
  myLastY = y;
}

void RyQCameraMousePanTiltHandler::processMouseReleased(int x, int y, int state, int button)
{
  if (!myIsDragging)
    return;
  const int threshold = myThreshold;
  myThreshold = 0;
  processMouseMoved(x, y, state, button);
  myThreshold = threshold;
  myIsDragging = false;
}
