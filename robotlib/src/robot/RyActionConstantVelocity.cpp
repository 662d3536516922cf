/*
 * Asks for myVelocity straight ahead and no change of heading, both at full strength, each time
 * fire runs; the returned pointer is to a member that the next fire overwrites.
 */
#include "RyActionConstantVelocity.h"

RyActionConstantVelocity::RyActionConstantVelocity(const char *name, double velocity)
  : RyAction(name, "Sets the robot to travel straight at a constant velocity."),
    myVelocity(velocity)
{
  addArgument(RyArg("velocity", &myVelocity, "The velocity to make the robot travel at. (mm/sec)"));
}

RyActionConstantVelocity::~RyActionConstantVelocity() = default;

RyActionDesired *RyActionConstantVelocity::fire(RyActionDesired)
{
  myDesired.reset();
  myDesired.setVel(myVelocity, RyActionDesired::MAX_STRENGTH);
  myDesired.setDeltaHeading(0, RyActionDesired::MAX_STRENGTH);
  return &myDesired;
}
