/*
 * Drives a robot with plain DRIVE commands made from the stick, and sends a single stop when the
 * buttons are let go or the mode is left while driving.
 */
#include "RyQRobotJoystick.h"

#include "RyJoyHandler.h"
#include "RyQRobotCommander.h"

bool RyQRobotJoystick::isActive(int robotId)
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  // Robots that also take RATIO_DRIVE are left to the ratio mode, so the two are not active for
  // the same robot.
  return commander != nullptr && commander->isCommandAvailable(RyQRobotCommander::DRIVE) &&
         !commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE);
}

void RyQRobotJoystick::handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander)
{
  double x = 0, y = 0, z = 0;
  if (!readDriveStick(joyHandler, commander, &x, &y, &z))
    return;
  // Forward goes faster than back; the throttle scales both.
  const double speed = (z + 1.0) * 0.5 * (y > 0 ? 500.0 : 100.0);
  // With z = 0, y = 0.5 gives a speed of 250 and trans 125, while y = -0.5 gives 50 and -25. At z
  // = -1 the robot does not move forward or back.
  const int trans = static_cast<int>(y * speed);
  // Turning does not depend on the throttle: x = 0.5 gives -10 at any z.
  const int rot = static_cast<int>(x * -20.0);
  commander->sendCommand(RyQRobotCommander::DRIVE, rot, trans);
}

void RyQRobotJoystick::handleRelease(RyJoyHandler *, RyQRobotCommander *commander)
{
  if (commander == nullptr || myIsReleased)
    return;
  // Keeps the stop from being repeated until handlePress() clears the flag.
  myIsReleased = true;
  commander->sendCommand(RyQRobotCommander::DRIVE, 0, 0);
}

void RyQRobotJoystick::deactivate(RyJoyHandler *joyHandler, RyQRobotCommander *commander)
{
  if (commander != nullptr && !myIsReleased)
    handleRelease(joyHandler, commander);
}
