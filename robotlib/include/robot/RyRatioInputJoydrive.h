#ifndef RYRATIOINPUTJOYDRIVE_H
#define RYRATIOINPUTJOYDRIVE_H

#include "RyFunctor.h"

class RyActionRatioInput;
class RyJoyHandler;
class RyRobot;

/// The joystick on the computer as an input of the ratio drive: while
/// button 1 is held the stick sets the ratios; on release it stops the
/// robot once (or every cycle when told to).
class RyRatioInputJoydrive
{
public:
  RyRatioInputJoydrive(RyRobot *robot, RyActionRatioInput *input, int priority = 50,
                       bool stopIfNoButtonPressed = false, bool useOSCalibration = true);
  virtual ~RyRatioInputJoydrive();
  RyRatioInputJoydrive(const RyRatioInputJoydrive &) = delete;
  RyRatioInputJoydrive &operator=(const RyRatioInputJoydrive &) = delete;

  void setStopIfNoButtonPressed(bool stop) { myStopIfNoButtonPressed = stop; }
  bool getStopIfNoButtonPressed() const { return myStopIfNoButtonPressed; }
  bool hasJoystick() const;
  void setUseOSCalibration(bool useOSCal);
  bool getUseOSCalibration() const { return myUseOSCal; }

  /// The ratio drive's fire callback.
  void fireCallback();

protected:
  RyRobot *myRobot;
  RyActionRatioInput *myInput;
  RyJoyHandler *myJoyHandler;
  bool myFiredLast;
  bool myStopIfNoButtonPressed;
  bool myUseOSCal;
  bool myPreviousUseOSCal;
  RyFunctorC<RyRatioInputJoydrive> myFireCB;
};

#endif
