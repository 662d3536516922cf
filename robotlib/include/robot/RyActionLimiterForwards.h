#ifndef RYACTIONLIMITERFORWARDS_H
#define RYACTIONLIMITERFORWARDS_H

#include "RyAction.h"

/// Caps the forward speed in proportion to the distance of the closest
/// reading in a box in front of the robot: none beyond the slow distance,
/// the slow speed scaled down toward the stop distance, 0 within it.
class RyActionLimiterForwards : public RyAction
{
public:
  RyActionLimiterForwards(const char *name = "speed limiter", double stopDistance = 250,
                          double slowDistance = 1000, double slowSpeed = 200,
                          double widthRatio = 1);
  ~RyActionLimiterForwards() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  void setParameters(double stopDistance = 250, double slowDistance = 1000,
                     double slowSpeed = 200, double widthRatio = 1);
  bool getStopped() const { return myLastStopped; }

protected:
  bool myLastStopped;
  double myStopDist;
  double mySlowDist;
  double mySlowSpeed;
  double myWidthRatio;
  RyActionDesired myDesired;
};

#endif
