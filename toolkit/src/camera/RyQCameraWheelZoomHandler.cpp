/*
 * Turns wheel movement over a video window into camera zoom commands. Wheel events that match the
 * trigger state add to one running total, which goes out when a single-shot timer runs out, or at
 * once when the total grows large. Sending needs the window's focus and clears the total for the
 * next burst.
 */
#include "RyQCameraWheelZoomHandler.h"

#include <QTimer>
#include <QtDebug>
#include <cstdlib>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"
#include "RyQVideoWindow.h"

namespace
{
// A merged amount beyond this is sent at once.
const int SEND_AT_ONCE_DELTA = 400;
const int NOTCH = 120;
} // namespace

RyQCameraWheelZoomHandler::RyQCameraWheelZoomHandler(RyQVideoWindow *videoWindow,
                                                     int triggerState)
  : QObject(videoWindow),
    myVideoWindowPtr(videoWindow),
    myTriggerState(triggerState),
    myTimer(new QTimer(this))
{
  myTimer->setSingleShot(true);
  connect(myTimer, &QTimer::timeout, this, &RyQCameraWheelZoomHandler::handleTimeout);
}

void RyQCameraWheelZoomHandler::handleWheeled(QPoint, int state, int delta)
{
  if (state != myTriggerState)
    return;
  // Squaring the notches makes a fast turn zoom more than in proportion, and the sign is put back
  // because the square loses it. From a total of 0, a delta of 120 adds 120 and waits, while -240
  // gives -2 notches and adds -480, which passes the limit and is sent at once.
  const int notches = delta / NOTCH;
  const int sign = delta < 0 ? -1 : 1;
  myTotalDelta += sign * notches * notches * NOTCH;
  if (std::abs(myTotalDelta) <= SEND_AT_ONCE_DELTA)
  {
    // Starting a running timer restarts it, so events closer together than MERGE_MS end up in one
    // command.
    myTimer->start(MERGE_MS);
  }
  else
  {
    myTimer->stop();
    handleTimeout();
  }
}

void RyQCameraWheelZoomHandler::handleTimeout()
{
  if (!RYQ_ASSERT(myVideoWindowPtr))
    return;
  if (!myVideoWindowPtr->hasFocus())
    return;
  const int robotId = myVideoWindowPtr->robotId();
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  RyQRobotCommander *commander = toolkit != nullptr ? RyQRobotCommander::getIt(robotId) : nullptr;
  // Turned just before the robot went away: nothing is left to zoom.
  if (commander == nullptr)
  {
    // Dropped, or the old turn would be added to the first zoom after a robot is there again.
    myTotalDelta = 0;
    return;
  }
  if (!RYQ_ASSERT(commander->isCameraCommandAvailable(RyQRobotCommander::DRIVE_CAMERA,
                                                      myVideoWindowPtr->cameraName())))
    return;
  qDebug("RyQCameraWheelZoomHandler::handleTimeout() myTotalDelta = %d", myTotalDelta);
  commander->sendCameraCommand(RyQRobotCommander::DRIVE_CAMERA, myVideoWindowPtr->cameraName(),
                               0.0, 0.0, myTotalDelta * 0.01);
  myTotalDelta = 0;
}
