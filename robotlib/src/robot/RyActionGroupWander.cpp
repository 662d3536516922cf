/*
 * Builds a group that drives forward at a constant speed, at priority 50, while bumper handling
 * (100), stall recovery (90) and front avoidance (79) rank above it.
 */
#include "RyActionGroupWander.h"

#include "RyActionAvoidFront.h"
#include "RyActionBumpers.h"
#include "RyActionConstantVelocity.h"
#include "RyActionStallRecover.h"

RyActionGroupWander::RyActionGroupWander(RyRobot *robot, int forwardVel, int avoidFrontDist,
                                         int avoidVel, int avoidTurnAmt)
  : RyActionGroup(robot)
{
  addOwnedAction(new RyActionBumpers("bumpers", 100, 3000, 3000, false), 100);
  // Obstacle distance 225 mm, 50 cycles, 150 mm/sec and a 45 degree turn.
  addOwnedAction(new RyActionStallRecover("stall recover", 225, 50, 150, 45), 90);
  addOwnedAction(new RyActionAvoidFront("Avoid Front", avoidFrontDist, avoidVel, avoidTurnAmt, true),
                 79);
  addOwnedAction(new RyActionConstantVelocity("Constant Velocity", forwardVel), 50);
}

RyActionGroupWander::~RyActionGroupWander()
{
  removeActions();
  disposeActions();
}
