#ifndef RYACTIONLIMITERBACKWARDS_H
#define RYACTIONLIMITERBACKWARDS_H

#include "RyAction.h"

/// Caps the backward speed in proportion to the distance of the closest
/// reading in a box behind the robot. Distances and the speed are given
/// as negative numbers (behind the robot, backwards).
class RyActionLimiterBackwards : public RyAction
{
public:
  RyActionLimiterBackwards(const char *name = "speed limiter", double stopDistance = -250,
                           double slowDistance = -600, double maxBackwardsSpeed = -250,
                           double widthRatio = 1.5);
  ~RyActionLimiterBackwards() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

protected:
  double myStopDist;
  double mySlowDist;
  double myMaxBackwardsSpeed;
  double myWidthRatio;
  RyActionDesired myDesired;
};

#endif
