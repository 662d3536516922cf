#include "RyActionGroupStop.h"

#include "RyActionStop.h"

RyActionGroupStop::RyActionGroupStop(RyRobot *robot)
  : RyActionGroup(robot), myStop(new RyActionStop("stop"))
{
  addAction(myStop.get(), 100);
}

RyActionGroupStop::~RyActionGroupStop()
{
  // Off the robot before the action goes.
  removeActions();
}
