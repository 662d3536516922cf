#ifndef RYQROBOTRATIOJOYSTICK_H
#define RYQROBOTRATIOJOYSTICK_H

#include <QPointer>

#include "RyQModalJoystick.h"
#include "RyQRobotCommander.h"

/// The joystick mode that drives the robot by ratios of its maximum speeds
/// (RATIO_DRIVE): translation and rotation in percent from the stick, the
/// throttle in percent from the third axis.  A reading equal to the last
/// one sent is not sent again.
class RyQRobotRatioJoystick : public RyQModalJoystick
{
public:
  static constexpr int MODE_ID = 4;

  bool canChangeMode(bool) override { return true; }
  /// The commander offers RATIO_DRIVE, and the robot's data exists with
  /// its physical-information flag clear.
  bool isActive(int robotId) override;
  int modeId() override { return MODE_ID; }
  void handleJoystick(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  void activate(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  void deactivate(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  void handleRelease(RyJoyHandler *joyHandler, RyQRobotCommander *commander) override;
  virtual void sendRatioDrive(RyQRobotCommander *commander, int trans, int rot, int throttle);

private:
  QPointer<RyQRobotCommander> myLastCommander;
  int myLastTrans = 0;
  int myLastRot = 0;
  int myLastThrottle = -1;
};

#endif // RYQROBOTRATIOJOYSTICK_H
