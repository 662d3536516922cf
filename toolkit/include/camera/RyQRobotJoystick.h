#ifndef RYQROBOTJOYSTICK_H
#define RYQROBOTJOYSTICK_H

#include "RyQModalJoystick.h"

/// The joystick mode that drives the robot by velocities (DRIVE): with the
/// trigger held, forward up to 500 mm/s (back up to 100 mm/s) scaled by
/// the throttle, and 20 degrees per second of turn at full deflection.
/// Letting go, or leaving the mode, stops the robot.
class RyQRobotJoystick : public RyQModalJoystick
{
public:
  static constexpr int MODE_ID = 1;

  bool canChangeMode(bool) override { return true; }
  /// The commander offers DRIVE and not RATIO_DRIVE.
  bool isActive(int robotId) override;
  int modeId() override { return MODE_ID; }
  void handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  void deactivate(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  void handleRelease(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
};

#endif // RYQROBOTJOYSTICK_H
