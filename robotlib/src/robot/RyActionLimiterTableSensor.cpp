/*
 * Caps the forward speed at zero while either table sensing infrared sensor is triggered, on
 * robots whose parameters say they have them.
 */
#include "RyActionLimiterTableSensor.h"

#include "RyRobot.h"
#include "RyRobotParams.h"

RyActionLimiterTableSensor::RyActionLimiterTableSensor(const char *name)
  : RyAction(name, "Limits speed to 0 if a table is seen")
{
}

RyActionLimiterTableSensor::~RyActionLimiterTableSensor() = default;

RyActionDesired *RyActionLimiterTableSensor::fire(RyActionDesired)
{
  myDesired.reset();
  if (myRobot == nullptr || !myRobot->getParamSet()->getTableSensingIR())
    return nullptr;
  if (!myRobot->isTableSensingIRTriggered1() && !myRobot->isTableSensingIRTriggered2())
    return nullptr;
  // Only the forward cap is set, so this action leaves turning and backing up alone.
  myDesired.setMaxTransVel(0, RyActionDesired::MAX_STRENGTH, true);
  return &myDesired;
}
