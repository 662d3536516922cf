#include "RyQModalJoystick.h"

#include "RyQCameraCollectionData.h"
#include "RyQEnv.h"
#include "RyQRobotCommander.h"
#include "RyQRobotToolkit.h"

void RyQModalJoystick::activate(RyJoyHandler *, RyQRobotCommander *) {}

void RyQModalJoystick::deactivate(RyJoyHandler *, RyQRobotCommander *) {}

void RyQModalJoystick::handleRelease(RyJoyHandler *, RyQRobotCommander *)
{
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
  for (const QString &camera : cameras->getCameraNames())
    if (commander->isCameraCommandAvailable(RyQRobotCommander::RESET_CAMERA, camera))
      commander->sendCameraCommand(RyQRobotCommander::RESET_CAMERA, camera);
}
