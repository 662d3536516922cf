#ifndef RYACTIONAVOIDFRONT_H
#define RYACTIONAVOIDFRONT_H

#include "RyAction.h"
#include "RySectors.h"

/// When something is close in front, turns away from it and slows down;
/// keeps its side until it is free. A robot that turned a full circle
/// without getting free halves its turn.
class RyActionAvoidFront : public RyAction
{
public:
  RyActionAvoidFront(const char *name = "avoid front obstacles", double obstacleDistance = 450,
                     double avoidVelocity = 200, double turnAmount = 15, bool useTableIRIfAvail = true);
  ~RyActionAvoidFront() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

protected:
  double myTurnAmount;
  double myObsDist;
  double myAvoidVel;
  double myTurnAmountParam;
  bool myUseTableIRIfAvail;
  int myTurning;
  RyActionDesired myDesired;
  RySectors myQuadrants;
};

#endif
