/*
 * Defines an action whose velocity is given at construction, with no public setter to change it
 * later.
 */
#ifndef RYACTIONCONSTANTVELOCITY_H
#define RYACTIONCONSTANTVELOCITY_H

#include "RyAction.h"

/// Drives straight at a set velocity.
class RyActionConstantVelocity : public RyAction
{
public:
  RyActionConstantVelocity(const char *name = "Constant Velocity", double velocity = 400);
  ~RyActionConstantVelocity() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

protected:
  double myVelocity;
  // Held by value, so pointers from getDesired are valid only while the action lives.
  RyActionDesired myDesired;
};

#endif
