#ifndef RYRATIOINPUTROBOTJOYDRIVE_H
#define RYRATIOINPUTROBOTJOYDRIVE_H

#include "RyFunctor.h"

class RyActionRatioInput;
class RyRobot;
class RyRobotJoyHandler;

/// The joystick wired to the robot's controller as an input of the ratio
/// drive. With the dead-man requirement it drives only while button 1 is
/// held; without it, only while the stick is out of its 33 % dead zone.
class RyRatioInputRobotJoydrive
{
public:
  RyRatioInputRobotJoydrive(RyRobot *robot, RyActionRatioInput *input, int priority = 75,
                            bool requireDeadman = true);
  virtual ~RyRatioInputRobotJoydrive();
  RyRatioInputRobotJoydrive(const RyRatioInputRobotJoydrive &) = delete;
  RyRatioInputRobotJoydrive &operator=(const RyRatioInputRobotJoydrive &) = delete;

  /// The ratio drive's fire callback.
  void fireCallback();

protected:
  RyRobot *myRobot;
  RyActionRatioInput *myInput;
  bool myRequireDeadman;
  bool myDeadZoneLast;
  RyRobotJoyHandler *myRobotJoyHandler;
  RyFunctorC<RyRatioInputRobotJoydrive> myFireCB;
};

#endif
