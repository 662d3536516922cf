/*
 * Gives joystick modes their default behaviour: a released flag kept by press and release calls,
 * empty activation hooks, and the reading of the stick shared by the robot modes.
 */
#include "RyQModalJoystick.h"

#include "RyJoyHandler.h"
#include "RyQCameraCollectionData.h"
#include "RyQEnv.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

void RyQModalJoystick::activate(RyJoyHandler *, RyQRobotCommander *) {}

void RyQModalJoystick::deactivate(RyJoyHandler *, RyQRobotCommander *) {}

void RyQModalJoystick::handleRelease(RyJoyHandler *, RyQRobotCommander *)
{
  // A subclass that replaces this method has to set the flag itself, as the robot modes do.
  myIsReleased = true;
}

void RyQModalJoystick::handlePress(RyJoyHandler *, RyQRobotCommander *)
{
  myIsReleased = false;
}

void RyQModalJoystick::resetAllCameras(RyQRobotCommander *commander)
{
  if (commander == nullptr)
    return;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(commander->robotId());
  RyQCameraCollectionData *cameras =
    toolkit != nullptr ? toolkit->getCameraCollectionData() : nullptr;
  if (cameras == nullptr)
    return;
  // Cameras are asked one by one, since some may not offer the reset.
  for (const QString &camera : cameras->getCameraNames())
    if (commander->isCameraCommandAvailable(RyQRobotCommander::RESET_CAMERA, camera))
      commander->sendCameraCommand(RyQRobotCommander::RESET_CAMERA, camera);
}

bool RyQModalJoystick::readDriveStick(RyJoyHandler *joyHandler, RyQRobotCommander *commander,
                                      double *x, double *y, double *throttle)
{
  if (joyHandler == nullptr || commander == nullptr)
    return false;
  // Tested before button 1, so the cameras can be reset without driving. The reset is sent again
  // on each call while button 4 is held.
  if (joyHandler->getButton(4))
    resetAllCameras(commander);
  // A false return leaves x, y and throttle untouched, so the caller must not use them then.
  if (!joyHandler->getButton(1))
    return false;
  *x = joyHandler->getAxis(1);
  *y = joyHandler->getAxis(2);
  *throttle = joyHandler->getAxis(3);
  return true;
}
