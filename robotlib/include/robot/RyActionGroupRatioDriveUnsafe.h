#ifndef RYACTIONGROUPRATIODRIVEUNSAFE_H
#define RYACTIONGROUPRATIODRIVEUNSAFE_H

#include "RyActionGroup.h"

class RyActionRatioInput;
class RyConfig;
class RyRatioInputJoydrive;
class RyRatioInputKeydrive;
class RyRatioInputRobotJoydrive;

/// The ratio drive with its keyboard, joystick and robot-joystick inputs,
/// and nothing to stop the robot before obstacles.
class RyActionGroupRatioDriveUnsafe : public RyActionGroup
{
public:
  explicit RyActionGroupRatioDriveUnsafe(RyRobot *robot);
  ~RyActionGroupRatioDriveUnsafe() override;

  RyActionRatioInput *getActionRatioInput() { return myInput; }
  /// The ratio drive's speed parameters into a section of the
  /// configuration.
  virtual void addToConfig(RyConfig *config, const char *section);
  /// The inputs first (they are callbacks of the ratio drive), then the
  /// actions the group made.
  void disposeActions() override;

protected:
  RyActionRatioInput *myInput;
  RyRatioInputKeydrive *myKeydrive;
  RyRatioInputJoydrive *myJoydrive;
  RyRatioInputRobotJoydrive *myRobotJoydrive;
};

#endif
