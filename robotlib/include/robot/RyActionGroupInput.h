#ifndef RYACTIONGROUPINPUT_H
#define RYACTIONGROUPINPUT_H

#include "RyActionGroup.h"

class RyActionInput;

/// A program's velocity and rotation requests, guarded by the table
/// sensor and by limiters in front and behind.
class RyActionGroupInput : public RyActionGroup
{
public:
  explicit RyActionGroupInput(RyRobot *robot);
  ~RyActionGroupInput() override;

  void setVel(double velocity);
  void setRotVel(double rotVel);
  void setDeltaHeading(double deltaHeading);
  void setHeading(double heading);
  void clear();
  RyActionInput *getActionInput() { return myInput; }

protected:
  RyActionInput *myInput;
};

#endif
