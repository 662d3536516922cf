/*
 * Caps the forward speed by the distance from the front edge of the robot to the closest reading
 * in a box ahead of it. Under the stop distance the cap is zero, between the two distances it
 * rises in proportion to the slow speed, and beyond the slow distance no cap is asked for. The box
 * width is the robot width times the ratio.
 */
#include "RyActionLimiterForwards.h"

#include "RyRobot.h"
#include "RyRobotParams.h"

RyActionLimiterForwards::RyActionLimiterForwards(const char *name, double stopDistance,
                                                 double slowDistance, double slowSpeed,
                                                 double widthRatio)
  : RyAction(name, "Slows the robot down so as not to hit anything in front of it."),
    myLastStopped(false)
{
  addArgument(RyArg("stop distance", &myStopDist, "Distance at which to stop. (mm)"));
  addArgument(RyArg("slow distance", &mySlowDist, "Distance at which to slow down. (mm)"));
  addArgument(RyArg("slow speed", &mySlowSpeed,
                    "Speed at which to slow to at the slow distance, (mm/sec)"));
  addArgument(RyArg("width ratio", &myWidthRatio,
                    "Ratio of the width of the box to look at to the robot radius (multiplier)"));
  setParameters(stopDistance, slowDistance, slowSpeed, widthRatio);
}

RyActionLimiterForwards::~RyActionLimiterForwards() = default;

void RyActionLimiterForwards::setParameters(double stopDistance, double slowDistance,
                                            double slowSpeed, double widthRatio)
{
  myStopDist = stopDistance;
  mySlowDist = slowDistance;
  mySlowSpeed = slowSpeed;
  myWidthRatio = widthRatio;
}

RyActionDesired *RyActionLimiterForwards::fire(RyActionDesired)
{
  // The box must cover the longer of the two distances, whichever way round they are set.
  const double reach = myStopDist > mySlowDist ? myStopDist : mySlowDist;
  myDesired.reset();
  if (myRobot == nullptr)
    return nullptr;
  const RyRobotParams *params = myRobot->getParamSet();
  const double halfWidth = params->getRobotWidth() / 2 * myWidthRatio;
  const double halfLength = params->getRobotLength() / 2;
  const double reading = myRobot->closestCurrentReadingInBox(0, -halfWidth, halfLength + reach,
                                                             halfWidth, nullptr, nullptr, true);
  // No range sensor to ask: nothing to slow down for.
  if (reading < 0)
  {
    myLastStopped = false;
    return nullptr;
  }
  // Half the length comes off because the box starts at the robot's centre, not at its front.
  const double dist = reading - halfLength;
  if (dist < myStopDist)
  {
    myLastStopped = true;
    myDesired.setMaxTransVel(0, RyActionDesired::MAX_STRENGTH, true);
    return &myDesired;
  }
  myLastStopped = false;
  if (dist > mySlowDist)
    return nullptr;
  // With stop 300, slow 600 and slow speed 250, a distance of 450 gives 150 / 300 * 250 = 125
  // mm/sec.
  const double cap = (dist - myStopDist) / (mySlowDist - myStopDist) * mySlowSpeed;
  myDesired.setMaxTransVel(cap, RyActionDesired::MAX_STRENGTH, true);
  return &myDesired;
}
