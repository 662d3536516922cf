/*
 * Turns joystick state into commands for one named camera. handleJoystick reads buttons and axes
 * on each call and sends a reset, a drive command, both or nothing through the given commander.
 * Each object takes its own mode id, and the tilt direction either follows the user preference or
 * starts as given, depending on the constructor used.
 */
#include "RyQCameraJoystick.h"

#include <atomic>
#include <cmath>

#include "RyJoyHandler.h"
#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQJoystick.h"
#include "RyQJoystickUserPrefs.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

int RyQCameraJoystick::nextModeId()
{
  // Ids count up from 20; the atomic counter keeps them distinct even when objects are created in
  // different threads.
  static std::atomic<int> next{20};
  return next++;
}

RyQCameraJoystick::RyQCameraJoystick(const QString &cameraName)
  : QObject(nullptr), myModeId(nextModeId()), myIsFlipped(false)
{
  RyQ::toStdString(&myCameraName, cameraName);
  RyQJoystickUserPrefs *prefs = RyQJoystick::getIt()->getUserPrefs(true);
  myIsFlipped = prefs->isCameraFlip();
  connect(prefs, &RyQJoystickUserPrefs::cameraFlipChanged, this,
          &RyQCameraJoystick::setFlipCameraJoystick);
}

RyQCameraJoystick::RyQCameraJoystick(const QString &cameraName, bool isFlipped)
  : QObject(nullptr), myModeId(nextModeId()), myIsFlipped(isFlipped)
{
  RyQ::toStdString(&myCameraName, cameraName);
}

QString RyQCameraJoystick::cameraName()
{
  return RyQ::toQString(myCameraName);
}

bool RyQCameraJoystick::isActive(int robotId)
{
  if (robotId == RyQ::NULL_ROBOT_ID || RyQEnv::getIt()->getToolkit(robotId) == nullptr)
    return false;
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  return commander != nullptr &&
         commander->isCameraCommandAvailable(RyQRobotCommander::DRIVE_CAMERA, cameraName());
}

void RyQCameraJoystick::handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander)
{
  if (joyHandler == nullptr || commander == nullptr)
    return;
  const QString camera = cameraName();
  if (joyHandler->getButton(4))
    commander->sendCameraCommand(RyQRobotCommander::RESET_CAMERA, camera);

  double zoom = 0.0;
  if (joyHandler->getButton(2))
    zoom = 2.0;
  else if (joyHandler->getButton(3))
    zoom = -2.0;

  const bool isTrigger = joyHandler->getButton(1);
  double pan = 0.0;
  double tilt = 0.0;
  if (isTrigger)
  {
    pan = joyHandler->getAxis(1);
    tilt = joyHandler->getAxis(2);
    // A small deflection, or one mostly along the other axis, is noise.
    if (std::fabs(pan) < 0.1 || 0.2 * std::fabs(tilt) > std::fabs(pan))
      pan = 0.0;
    // Pan may already be 0 here. With pan 0.15 and tilt 0.9, 0.2 * 0.9 = 0.18 exceeds 0.15, so pan
    // is dropped and tilt stays, to become 2.7 below, or -2.7 when flipped.
    if (std::fabs(tilt) < 0.1 || 0.2 * std::fabs(pan) > std::fabs(tilt))
      tilt = 0.0;
    pan *= 2.0;
    tilt *= 3.0;
    if (myIsFlipped)
      tilt = -tilt;
  }
  // A held trigger sends even with the stick at rest, which yields zero pan and tilt.
  if (isTrigger || zoom != 0.0)
    commander->sendCameraCommand(RyQRobotCommander::DRIVE_CAMERA, camera, pan, tilt, zoom);
}
