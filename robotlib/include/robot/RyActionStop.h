#ifndef RYACTIONSTOP_H
#define RYACTIONSTOP_H

#include "RyAction.h"

/// Holds the robot still: no translation, no turn, no sideways motion.
class RyActionStop : public RyAction
{
public:
  explicit RyActionStop(const char *name = "stop");
  ~RyActionStop() override;

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

protected:
  RyActionDesired myDesired;
};

#endif
