/*
 * Turns velocity and rotation requests stored by the setters into a desired action on each fire().
 * Velocity and rotation are kept apart, so either can be set without the other. Among the rotation
 * setters the last call wins, since they share one value and one regime.
 */
#include "RyActionInput.h"

#include "RyLog.h"

RyActionInput::RyActionInput(const char *name)
  : RyAction(name, "Inputs vel and heading"), myRotRegime(NONE), myRotVal(0), myVelSet(false),
    myVelVal(0)
{
}

RyActionInput::~RyActionInput() = default;

void RyActionInput::setVel(double velocity)
{
  myVelSet = true;
  myVelVal = velocity;
}

void RyActionInput::setRotVel(double rotVel)
{
  myRotRegime = ROTVEL;
  myRotVal = rotVel;
}

void RyActionInput::setDeltaHeading(double delta)
{
  myRotRegime = DELTAHEADING;
  myRotVal = delta;
}

void RyActionInput::setHeading(double heading)
{
  myRotRegime = HEADING;
  myRotVal = heading;
}

void RyActionInput::clear()
{
  // The old values stay behind, but fire() reads them only when the flag or regime says so.
  myVelSet = false;
  myRotRegime = NONE;
}

RyActionDesired *RyActionInput::fire(RyActionDesired)
{
  myDesired.reset();
  if (myVelSet)
    myDesired.setVel(myVelVal, RyActionDesired::MAX_STRENGTH);
  switch (myRotRegime)
  {
  case ROTVEL:
    myDesired.setRotVel(myRotVal, RyActionDesired::MAX_STRENGTH);
    break;
  case DELTAHEADING:
    // Once: later cycles hold the heading that was reached.
    myDesired.setDeltaHeading(myRotVal, RyActionDesired::MAX_STRENGTH);
    myRotVal = 0;
    break;
  case HEADING:
    myDesired.setHeading(myRotVal, RyActionDesired::MAX_STRENGTH);
    break;
  case NONE:
    break;
  default:
    RyLog::log(RyLog::Normal, "RyActionInput::fire: Bad rot regime %d", myRotRegime);
    break;
  }
  return &myDesired;
}
