/*
 * Drives a robot with RATIO_DRIVE commands, given in percent of the stick and throttle range.
 * Readings go through one sending method that remembers the last command and drops repeats, so a
 * stick held still causes no traffic. Letting go, or leaving the mode while driving, sends zeros
 * through the same method.
 */
#include "RyQRobotRatioJoystick.h"

#include "RyJoyHandler.h"
#include "RyQEnv.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

bool RyQRobotRatioJoystick::isActive(int robotId)
{
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  if (commander == nullptr || !commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
    return false;
  RyQRobotToolkit *toolkit = RyQEnv::getIt()->getToolkit(robotId);
  RyQRobotData *robot = toolkit != nullptr ? toolkit->getRobotData() : nullptr;
  // A robot that can move sideways is not handled here, since this mode has no sideways value to
  // give and sends 0.0 for it.
  return robot != nullptr && !robot->hasLateralVelocity();
}

void RyQRobotRatioJoystick::handleJoystick(RyJoyHandler *joyHandler,
                                           RyQRobotCommander *commander)
{
  double x = 0, y = 0, z = 0;
  if (!readDriveStick(joyHandler, commander, &x, &y, &z))
    return;
  // With x = 0.25, y = 0.5 and z = 0 this sends trans 50, rot -25 and throttle 50. The casts cut
  // off fractions, so y = 0.501 and y = 0.509 both give 50 and count as a repeat.
  sendRatioDrive(commander, static_cast<int>(y * 100.0), static_cast<int>(x * -100.0),
                 static_cast<int>((z + 1.0) * 0.5 * 100.0));
}

void RyQRobotRatioJoystick::sendRatioDrive(RyQRobotCommander *commander, int trans, int rot,
                                           int throttle)
{
  // The commander is compared too, so that another robot gets its first command even when the
  // values are the same.
  if (commander == myLastCommander.data() && trans == myLastTrans && rot == myLastRot &&
      throttle == myLastThrottle)
    return;
  if (commander == nullptr)
  {
    // Forgotten, so that the next command to a robot goes out whatever its values are.
    myLastCommander = nullptr;
    return;
  }
  myLastCommander = commander;
  myLastTrans = trans;
  myLastRot = rot;
  myLastThrottle = throttle;
  commander->sendCommand(RyQRobotCommander::RATIO_DRIVE, static_cast<double>(trans),
                         static_cast<double>(rot), static_cast<double>(throttle), 0.0);
}

void RyQRobotRatioJoystick::activate(RyJoyHandler *, RyQRobotCommander *commander)
{
  if (commander == nullptr)
    return;
  // Matches the zeros sent on release, so a centred stick with the throttle at its lowest sends
  // nothing new to the same commander.
  myLastTrans = 0;
  myLastRot = 0;
  myLastThrottle = 0;
}

void RyQRobotRatioJoystick::handleRelease(RyJoyHandler *, RyQRobotCommander *commander)
{
  if (myIsReleased)
    return;
  myIsReleased = true;
  sendRatioDrive(commander, 0, 0, 0);
}

void RyQRobotRatioJoystick::deactivate(RyJoyHandler *joyHandler, RyQRobotCommander *commander)
{
  // After a release the stop has gone out already, and calling again would do nothing.
  if (commander != nullptr && !myIsReleased)
    handleRelease(joyHandler, commander);
}
