/*
 * Lets a caller drive the robot by setting velocities and headings, with four limiters added at
 * priorities 100 to 80 and the input at 70. The setters only forward to myInput, which
 * disposeActions deletes, so none may be called after that.
 */
#include "RyActionGroupInput.h"

#include "RyActionInput.h"
#include "RyActionLimiterBackwards.h"
#include "RyActionLimiterForwards.h"
#include "RyActionLimiterTableSensor.h"

RyActionGroupInput::RyActionGroupInput(RyRobot *robot) : RyActionGroup(robot)
{
  addOwnedAction(new RyActionLimiterTableSensor("TableSensorLimiter"), 100);
  addOwnedAction(new RyActionLimiterForwards("Speed Limiter Near", 300, 600, 250, 1), 90);
  addOwnedAction(new RyActionLimiterForwards("Speed Limiter Far", 300, 1100, 400, 1), 89);
  addOwnedAction(new RyActionLimiterBackwards("speed limiter", -250, -600, -250, 1.5), 80);
  myInput = new RyActionInput("Input");
  addOwnedAction(myInput, 70);
}

RyActionGroupInput::~RyActionGroupInput()
{
  // Runs before the base destructor, which then finds the owned list already empty.
  removeActions();
  disposeActions();
}

void RyActionGroupInput::setVel(double velocity)
{
  myInput->setVel(velocity);
}

void RyActionGroupInput::setRotVel(double rotVel)
{
  myInput->setRotVel(rotVel);
}

void RyActionGroupInput::setDeltaHeading(double deltaHeading)
{
  myInput->setDeltaHeading(deltaHeading);
}

void RyActionGroupInput::setHeading(double heading)
{
  myInput->setHeading(heading);
}

void RyActionGroupInput::clear()
{
  myInput->clear();
}
