#ifndef RYACTIONGROUPTELEOP_H
#define RYACTIONGROUPTELEOP_H

#include "RyActionGroup.h"

class RyActionJoydrive;

/// Driving by joystick and arrow keys, guarded by the table sensor and by
/// limiters in front and behind.
class RyActionGroupTeleop : public RyActionGroup
{
public:
  explicit RyActionGroupTeleop(RyRobot *robot);
  ~RyActionGroupTeleop() override;

  /// With a throttle on the joystick the speed goes from low to high.
  void setThrottleSpeeds(int lowSpeed, int highSpeed);

protected:
  RyActionJoydrive *myJoydrive;
};

#endif
