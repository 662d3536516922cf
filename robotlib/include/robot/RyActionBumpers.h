#ifndef RYACTIONBUMPERS_H
#define RYACTIONBUMPERS_H

#include "RyAction.h"
#include "RyTime.h"

/// When a bumper hits while the robot drives toward it: backs away for a
/// set time, then turns away from the bumped side.
class RyActionBumpers : public RyAction
{
public:
  RyActionBumpers(const char *name = "bumpers", double backOffSpeed = 100, int backOffTime = 3000,
                  int turnTime = 3000, bool setMaximums = false);
  ~RyActionBumpers() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

  /// The turn away from the bumpers whose bits are set: which is 1 for the
  /// front bumpers, 2 for the rear ones.
  double findDegreesToTurn(int bumpValue, int whichBumper);

protected:
  RyActionDesired myDesired;
  bool mySetMaximums;
  double myBackOffSpeed;
  int myBackOffTime;
  int myTurnTime;
  bool myFiring;
  double mySpeed;
  double myHeading;
  int myBumpMask;
  RyTime myStartBack;
};

#endif
