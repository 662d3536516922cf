#ifndef RYACTIONGROUPWANDER_H
#define RYACTIONGROUPWANDER_H

#include "RyActionGroup.h"

/// Wanders: drives straight at a constant speed, turns away from what is
/// in front, backs off after a bump and frees itself from stalls.
class RyActionGroupWander : public RyActionGroup
{
public:
  RyActionGroupWander(RyRobot *robot, int forwardVel = 400, int avoidFrontDist = 450,
                      int avoidVel = 200, int avoidTurnAmt = 15);
  ~RyActionGroupWander() override;
};

#endif
