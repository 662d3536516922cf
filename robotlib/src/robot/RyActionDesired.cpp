#include "RyActionDesired.h"

#include <cmath>

#include "RyLog.h"

const double RyActionDesiredChannel::NO_STRENGTH = 0.0;
const double RyActionDesiredChannel::MIN_STRENGTH = 0.000001;
const double RyActionDesiredChannel::MAX_STRENGTH = 1.0;

const double RyActionDesired::NO_STRENGTH = 0.0;
const double RyActionDesired::MIN_STRENGTH = 0.000001;
const double RyActionDesired::MAX_STRENGTH = 1.0;

void RyActionDesiredChannel::setDesired(double desired, double strength, bool allowOverride)
{
  myDesired = desired;
  myStrength = strength;
  myAllowOverride = allowOverride;
  if (myStrength > MAX_STRENGTH)
    myStrength = MAX_STRENGTH;
  // Not a number fails every comparison: it must not pass as a strength.
  if (!(myStrength >= MIN_STRENGTH))
    myStrength = NO_STRENGTH;
}

void RyActionDesiredChannel::merge(const RyActionDesiredChannel *other)
{
  double otherStrength = other->getStrength();
  const double oldStrength = myStrength;
  if (myStrength + otherStrength > MAX_STRENGTH)
    otherStrength = MAX_STRENGTH - myStrength;
  myStrength = myStrength + otherStrength;
  myAllowOverride = myAllowOverride && other->getAllowOverride() != 0;

  if (myAllowOverride && myStrength >= MIN_STRENGTH)
  {
    if (oldStrength >= MIN_STRENGTH && other->getStrength() >= MIN_STRENGTH)
    {
      if (myOverrideTakesLower)
        myDesired = myDesired < other->getDesired() ? myDesired : other->getDesired();
      else
        myDesired = myDesired > other->getDesired() ? myDesired : other->getDesired();
    }
    else if (other->getStrength() >= MIN_STRENGTH)
      myDesired = other->getDesired();
  }
  else if (myStrength >= MIN_STRENGTH)
    myDesired = (oldStrength * myDesired + other->getDesired() * otherStrength) / myStrength;
}

RyActionDesired::RyActionDesired()
  : myHeading(0), myHeadingStrength(0), myHeadingSet(false)
{
  myTransDecel.setOverrideTakesLower(false);
  myRotDecel.setOverrideTakesLower(false);
}

RyActionDesired::~RyActionDesired() = default;

void RyActionDesired::setVel(double vel, double strength)
{
  myVel.setDesired(vel, strength);
}

void RyActionDesired::setDeltaHeading(double deltaHeading, double strength)
{
  myDeltaHeading.setDesired(deltaHeading, strength);
}

void RyActionDesired::setHeading(double heading, double strength)
{
  myHeading = heading;
  myHeadingStrength = strength;
  myHeadingSet = true;
}

void RyActionDesired::setRotVel(double rotVel, double strength)
{
  myRotVel.setDesired(rotVel, strength);
}

void RyActionDesired::setMaxTransVel(double value, double strength, bool allowOverride)
{
  myMaxTransVel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setMaxTransNegVel(double value, double strength, bool allowOverride)
{
  myMaxTransNegVel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setTransAccel(double value, double strength, bool allowOverride)
{
  myTransAccel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setTransDecel(double value, double strength, bool allowOverride)
{
  myTransDecel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setMaxRotVel(double value, double strength, bool allowOverride)
{
  myMaxRotVel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setRotAccel(double value, double strength, bool allowOverride)
{
  myRotAccel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setRotDecel(double value, double strength, bool allowOverride)
{
  myRotDecel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setLeftLatVel(double latVel, double strength)
{
  myLatVel.setDesired(latVel, strength);
}

void RyActionDesired::setRightLatVel(double latVel, double strength)
{
  myLatVel.setDesired(-latVel, strength);
}

void RyActionDesired::setMaxLeftLatVel(double value, double strength, bool allowOverride)
{
  myMaxLeftLatVel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setMaxRightLatVel(double value, double strength, bool allowOverride)
{
  myMaxRightLatVel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setLatAccel(double value, double strength, bool allowOverride)
{
  myLatAccel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::setLatDecel(double value, double strength, bool allowOverride)
{
  myLatDecel.setDesired(value, strength, allowOverride);
}

void RyActionDesired::reset()
{
  myRotVel.reset();
  myVel.reset();
  myDeltaHeading.reset();
  myMaxTransVel.reset();
  myMaxTransNegVel.reset();
  myMaxRotVel.reset();
  myTransAccel.reset();
  myTransDecel.reset();
  myRotAccel.reset();
  myRotDecel.reset();
  myLatVel.reset();
  myMaxLeftLatVel.reset();
  myMaxRightLatVel.reset();
  myLatAccel.reset();
  myLatDecel.reset();
  myHeadingStrength = 0;
  myHeadingSet = false;
}

void RyActionDesired::merge(const RyActionDesired *other)
{
  if (other == nullptr)
    return;
  myVel.merge(&other->myVel);
  if (myDeltaHeading.getStrength() > 0)
    myDeltaHeading.merge(&other->myDeltaHeading);
  else if (myRotVel.getStrength() > 0)
    myRotVel.merge(&other->myRotVel);
  else
  {
    myDeltaHeading.merge(&other->myDeltaHeading);
    myRotVel.merge(&other->myRotVel);
  }
  myMaxTransVel.merge(&other->myMaxTransVel);
  myMaxTransNegVel.merge(&other->myMaxTransNegVel);
  myMaxRotVel.merge(&other->myMaxRotVel);
  myTransAccel.merge(&other->myTransAccel);
  myTransDecel.merge(&other->myTransDecel);
  myRotAccel.merge(&other->myRotAccel);
  myRotDecel.merge(&other->myRotDecel);
  myLatVel.merge(&other->myLatVel);
  myMaxLeftLatVel.merge(&other->myMaxLeftLatVel);
  myMaxRightLatVel.merge(&other->myMaxRightLatVel);
  myLatAccel.merge(&other->myLatAccel);
  myLatDecel.merge(&other->myLatDecel);
}

bool RyActionDesired::hasDesires() const
{
  const RyActionDesiredChannel *channels[] = {
    &myRotVel,    &myVel,       &myDeltaHeading, &myMaxTransVel,   &myMaxTransNegVel,
    &myMaxRotVel, &myTransAccel, &myTransDecel,  &myRotAccel,      &myRotDecel,
    &myLatVel,    &myMaxLeftLatVel, &myMaxRightLatVel, &myLatAccel, &myLatDecel};
  for (const RyActionDesiredChannel *channel : channels)
    if (channel->getStrength() >= MIN_STRENGTH)
      return true;
  return myHeadingStrength >= MIN_STRENGTH;
}

void RyActionDesired::log() const
{
  if (myMaxTransVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "\tMaxTransVel %.0f", myMaxTransVel.getDesired());
  if (myMaxTransNegVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "\tMaxTransNegVel %.0f", myMaxTransNegVel.getDesired());
  if (myTransAccel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "\tTransAccel %.0f", myTransAccel.getDesired());
  if (myTransDecel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "\tTransDecel %.0f", myTransDecel.getDesired());
  if (myMaxRotVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%25s\tMaxRotVel %.0f", "", myMaxRotVel.getDesired());
  if (myRotAccel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%25s\tRotAccel %.0f", "", myRotAccel.getDesired());
  if (myRotDecel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%25s\tRotDecel %.0f", "", myRotDecel.getDesired());
  if (myMaxLeftLatVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%12s\tMaxLeftLatVel %.0f", "", myMaxLeftLatVel.getDesired());
  if (myMaxRightLatVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%12s\tMaxRightLatVel %.0f", "", myMaxRightLatVel.getDesired());
  if (myLatAccel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%12s\tLatAccel %.0f", "", myLatAccel.getDesired());
  if (myLatDecel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%12s\tLatDecel %.0f", "", myLatDecel.getDesired());
  if (myVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "\tVel %.0f", myVel.getDesired());
  if (myHeadingStrength >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%25s\tHeading %.0f", "", myHeading);
  if (myDeltaHeading.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%25s\tDeltaHeading %.0f", "", myDeltaHeading.getDesired());
  if (myRotVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%25s\tRotVel %.0f", "", myRotVel.getDesired());
  if (myLatVel.getStrength() >= MIN_STRENGTH)
    RyLog::log(RyLog::Normal, "%12s\tLatVel %.0f", "", myLatVel.getDesired());
}
