#ifndef RYACTIONJOYDRIVE_H
#define RYACTIONJOYDRIVE_H

#include "RyAction.h"

class RyJoyHandler;

/// Drives the robot from a joystick on the computer while its button 1 is
/// held: forward and back set the speed, left and right the heading
/// change. Without the button it stops the robot, or lets lower actions
/// drive.
class RyActionJoydrive : public RyAction
{
public:
  RyActionJoydrive(const char *name = "joydrive", double transVelMax = 400,
                   double turnAmountMax = 15, bool stopIfNoButtonPressed = true,
                   bool useOSCalibration = true);
  ~RyActionJoydrive() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  void setStopIfNoButtonPressed(bool stop) { myStopIfNoButtonPressed = stop; }
  bool getStopIfNoButtonPressed() const { return myStopIfNoButtonPressed; }
  bool hasJoystick() const;
  void setUseOSCalibration(bool useOSCal);
  bool getUseOSCalibration() const { return myUseOSCal; }
  void setMaxSpeeds(double transVelMax, double turnAmountMax);
  /// With a throttle axis the speed goes from low to high with it.
  void setThrottleSpeeds(double low, double high);

  /// The process's joystick reader; one is made, opened and registered
  /// with the library when there is none (a missing joystick is reported
  /// by the reader, and the action then does nothing).
  static RyJoyHandler *processJoyHandler();
  /// Passes a changed calibration choice (made through an argument, say)
  /// on to the reader.
  static void passCalibration(RyJoyHandler *joyHandler, bool useOSCal, bool *previousUseOSCal);

protected:
  bool myUseThrottle;
  double myLowThrottle;
  double myHighThrottle;
  RyActionDesired myDesired;
  RyJoyHandler *myJoyHandler;
  double myTransVelMax;
  double myTurnAmountMax;
  bool myStopIfNoButtonPressed;
  bool myUseOSCal;
  bool myPreviousUseOSCal;
};

#endif
