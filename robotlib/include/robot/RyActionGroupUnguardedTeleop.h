#ifndef RYACTIONGROUPUNGUARDEDTELEOP_H
#define RYACTIONGROUPUNGUARDEDTELEOP_H

#include "RyActionGroup.h"

class RyActionJoydrive;

/// Driving by joystick and arrow keys with nothing to stop the robot
/// before obstacles.
class RyActionGroupUnguardedTeleop : public RyActionGroup
{
public:
  explicit RyActionGroupUnguardedTeleop(RyRobot *robot);
  ~RyActionGroupUnguardedTeleop() override;

  void setThrottleSpeeds(int lowSpeed, int highSpeed);

protected:
  RyActionJoydrive *myJoydrive;
};

#endif
