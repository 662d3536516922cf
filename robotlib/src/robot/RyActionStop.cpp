/*
 * Asks for zero speed and zero heading change at maximum strength, plus zero lateral speed where
 * the robot has it; the result points into the action.
 */
#include "RyActionStop.h"

#include "RyRobot.h"

RyActionStop::RyActionStop(const char *name) : RyAction(name, "Stops the robot") {}

RyActionStop::~RyActionStop() = default;

RyActionDesired *RyActionStop::fire(RyActionDesired)
{
  myDesired.reset();
  myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
  myDesired.setDeltaHeading(0, RyActionDesired::MAX_STRENGTH);
  if (myRobot != nullptr && myRobot->hasLatVel())
    myDesired.setLeftLatVel(0, RyActionDesired::MAX_STRENGTH);
  return &myDesired;
}
