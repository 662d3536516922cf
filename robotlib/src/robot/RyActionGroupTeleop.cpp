/*
 * Builds a teleoperation group in which the table sensor and speed limiters, at 100 to 80, rank
 * above the joystick at 70 and the keyboard at 69.
 */
#include "RyActionGroupTeleop.h"

#include "RyActionJoydrive.h"
#include "RyActionKeydrive.h"
#include "RyActionLimiterBackwards.h"
#include "RyActionLimiterForwards.h"
#include "RyActionLimiterTableSensor.h"

RyActionGroupTeleop::RyActionGroupTeleop(RyRobot *robot) : RyActionGroup(robot)
{
  addOwnedAction(new RyActionLimiterTableSensor("TableSensorLimiter"), 100);
  addOwnedAction(new RyActionLimiterForwards("Speed Limiter Near", 300, 600, 250, 1), 90);
  addOwnedAction(new RyActionLimiterForwards("Speed Limiter Far", 300, 1100, 400, 1), 89);
  addOwnedAction(new RyActionLimiterBackwards("speed limiter", -250, -600, -250, 1.5), 80);
  myJoydrive = new RyActionJoydrive("joydrive", 400, 15, true, true);
  // Overrides the true passed above: with it, a joystick with no button held would ask for zero
  // speed at full strength, ahead of the keydrive at 69.
  myJoydrive->setStopIfNoButtonPressed(false);
  addOwnedAction(myJoydrive, 70);
  addOwnedAction(new RyActionKeydrive("keydrive", 400, 24, 25, 8), 69);
}

RyActionGroupTeleop::~RyActionGroupTeleop()
{
  removeActions();
  disposeActions();
}

void RyActionGroupTeleop::setThrottleSpeeds(int lowSpeed, int highSpeed)
{
  myJoydrive->setThrottleSpeeds(lowSpeed, highSpeed);
}
