/*
 * Builds a group whose one action is a RyActionStop at priority 100.
 */
#include "RyActionGroupStop.h"

#include "RyActionStop.h"

RyActionGroupStop::RyActionGroupStop(RyRobot *robot) : RyActionGroup(robot)
{
  addOwnedAction(new RyActionStop("stop"), 100);
}

RyActionGroupStop::~RyActionGroupStop()
{
  removeActions();
  disposeActions();
}
