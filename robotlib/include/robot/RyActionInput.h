#ifndef RYACTIONINPUT_H
#define RYACTIONINPUT_H

#include "RyAction.h"

/// Replays the velocity and rotation a program asked for, every cycle,
/// until they are changed or cleared. A heading change is applied once.
class RyActionInput : public RyAction
{
public:
  explicit RyActionInput(const char *name = "Input");
  ~RyActionInput() override;

  void setVel(double velocity);
  void setRotVel(double rotVel);
  void setDeltaHeading(double delta);
  void setHeading(double heading);
  /// No velocity and no rotation request any more.
  void clear();

  RyActionDesired *fire(RyActionDesired currentDesired) override;
  RyActionDesired *getDesired() override { return &myDesired; }
  const RyActionDesired *getDesired() const override { return &myDesired; }

protected:
  enum RotRegime
  {
    NONE = 0,
    ROTVEL = 1,
    DELTAHEADING = 2,
    HEADING = 3
  };
  int myRotRegime;
  double myRotVal;
  bool myVelSet;
  double myVelVal;
  RyActionDesired myDesired;
};

#endif
