#include "RyQRobotJoystick.h"

#include "RyJoyHandler.h"
#include "RyQRobotCommander.h"

bool RyQRobotJoystick::isActive(int robotId)
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  return commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::DRIVE) &&
         !commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE);
}

void RyQRobotJoystick::handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander)
{
  if (joyHandler == nullptr || commander == nullptr)
    return;
  if (joyHandler->getButton(4))
    resetAllCameras(commander);
  if (!joyHandler->getButton(1))
    return;
  const double x = joyHandler->getAxis(1);
  const double y = joyHandler->getAxis(2);
  const double z = joyHandler->getAxis(3);
  // Forward goes faster than back; the throttle scales both.
  const double speed = (z + 1.0) * 0.5 * (y > 0 ? 500.0 : 100.0);
  const int trans = static_cast<int>(y * speed);
  const int rot = static_cast<int>(x * -20.0);
  commander->sendCommand(RyQRobotCommander::DRIVE, rot, trans);
}

void RyQRobotJoystick::handleRelease(RyJoyHandler *, RyQRobotCommander *commander)
{
  if (commander == nullptr || myIsReleased)
    return;
  myIsReleased = true;
  commander->sendCommand(RyQRobotCommander::DRIVE, 0, 0);
}

void RyQRobotJoystick::deactivate(RyJoyHandler *joyHandler, RyQRobotCommander *commander)
{
  if (commander != nullptr && !myIsReleased)
    handleRelease(joyHandler, commander);
}
