/*
 * Caps the backward speed by the distance to the closest reading in a box behind the robot. The
 * cap is zero inside the stop distance, grows in proportion up to the slow distance and is the
 * full backward speed beyond it. Both distances are given as negative numbers, while the measured
 * distance is positive, which is why signs are flipped in fire().
 */
#include "RyActionLimiterBackwards.h"

#include <cmath>

#include "RyRobot.h"
#include "RyRobotParams.h"

RyActionLimiterBackwards::RyActionLimiterBackwards(const char *name, double stopDistance,
                                                   double slowDistance, double maxBackwardsSpeed,
                                                   double widthRatio)
  : RyAction(name, "Slows the robot down so as not to hit anything in front of it."),
    myStopDist(stopDistance), mySlowDist(slowDistance), myMaxBackwardsSpeed(maxBackwardsSpeed),
    myWidthRatio(widthRatio)
{
  addArgument(RyArg("stop distance", &myStopDist, "Distance at which to stop. (mm)"));
  addArgument(RyArg("slow distance", &mySlowDist, "Distance at which to slow down. (mm)"));
  addArgument(RyArg("maximum backwards speed", &myMaxBackwardsSpeed,
                    "Maximum backwards speed, scales from this to 0 at stopDistance (-mm/sec)"));
  addArgument(RyArg("width ratio", &myWidthRatio,
                    "The ratio of robot width to how wide an area to check (ratio)"));
}

RyActionLimiterBackwards::~RyActionLimiterBackwards() = default;

RyActionDesired *RyActionLimiterBackwards::fire(RyActionDesired)
{
  // With the negative distances, the one nearer the robot.
  const double reach = myStopDist > mySlowDist ? myStopDist : mySlowDist;
  myDesired.reset();
  if (myRobot == nullptr)
    return nullptr;
  const RyRobotParams *params = myRobot->getParamSet();
  const double halfWidth = params->getRobotWidth() / 2 * myWidthRatio;
  const double length = params->getRobotLength();
  const double reading = myRobot->closestCurrentReadingInBox(
    -length / 2, -halfWidth, reach - length, halfWidth, nullptr, nullptr, true);
  // No range sensor to ask: nothing to slow down for.
  if (reading < 0)
    return nullptr;
  const double dist = reading - params->getRobotRadius();
  // Works with either sign of the argument, as the cap has to come out negative.
  const double fullSpeed = -std::fabs(myMaxBackwardsSpeed);
  // With stop -250, slow -600 and full speed -250, a distance of 425 gives -175 / -350 = 0.5 and a
  // cap of -125 mm/sec.
  double cap;
  if (-myStopDist > dist)
    cap = 0;
  else if (dist > -mySlowDist)
    cap = fullSpeed;
  else
    cap = fullSpeed * (-dist - myStopDist) / (mySlowDist - myStopDist);
  myDesired.setMaxTransNegVel(cap, RyActionDesired::MAX_STRENGTH, true);
  return &myDesired;
}
