/*
 * Builds the same joystick and keyboard driving as RyActionGroupTeleop, at the same priorities,
 * with no limiter above them.
 */
#include "RyActionGroupUnguardedTeleop.h"

#include "RyActionJoydrive.h"
#include "RyActionKeydrive.h"

RyActionGroupUnguardedTeleop::RyActionGroupUnguardedTeleop(RyRobot *robot) : RyActionGroup(robot)
{
  myJoydrive = new RyActionJoydrive("joydrive", 400, 15, true, true);
  // Lets the joydrive return nothing while button 1 is up, so the keydrive gets its turn.
  myJoydrive->setStopIfNoButtonPressed(false);
  addOwnedAction(myJoydrive, 70);
  addOwnedAction(new RyActionKeydrive("keydrive", 400, 24, 25, 8), 69);
}

RyActionGroupUnguardedTeleop::~RyActionGroupUnguardedTeleop()
{
  removeActions();
  disposeActions();
}

void RyActionGroupUnguardedTeleop::setThrottleSpeeds(int lowSpeed, int highSpeed)
{
  myJoydrive->setThrottleSpeeds(lowSpeed, highSpeed);
}
