/*
 * Combines what several actions want from the robot into one set of wishes, each held in a channel
 * as a value with a strength from 0 to 1. Sets are joined in two ways: merge favours the set it is
 * called on and gives the other only the strength left over, while beginAverage, addToAverage for
 * each further set and finishAverage, in that order, weigh them by strength alone. Where both
 * sides allow override, one value wins whole instead. An absolute heading takes part in neither
 * until convertHeading has made it a heading change.
 */
#include "RyActionDesired.h"

#include <cmath>

#include "RyLog.h"
#include "RyMathUtil.h"

const double RyActionDesiredChannel::NO_STRENGTH = 0.0;
const double RyActionDesiredChannel::MIN_STRENGTH = 0.000001;
const double RyActionDesiredChannel::MAX_STRENGTH = 1.0;

// These must equal the channel constants above, as hasDesires and log test channel strengths
// against them.
const double RyActionDesired::NO_STRENGTH = 0.0;
const double RyActionDesired::MIN_STRENGTH = 0.000001;
const double RyActionDesired::MAX_STRENGTH = 1.0;

namespace
{
// A strength in its range: above the maximum the maximum, below the
// minimum (or not a number, which fails every comparison) none.
double clampStrength(double strength)
{
  if (strength > RyActionDesiredChannel::MAX_STRENGTH)
    strength = RyActionDesiredChannel::MAX_STRENGTH;
  if (!(strength >= RyActionDesiredChannel::MIN_STRENGTH))
    strength = RyActionDesiredChannel::NO_STRENGTH;
  return strength;
}

double lowerOrHigher(bool lower, double a, double b)
{
  if (lower)
    return a < b ? a : b;
  return a > b ? a : b;
}
} // namespace

// A value that is not a number is stored as 0 with no strength, so it cannot spread through the
// sums of later merges and averages.
void RyActionDesiredChannel::setDesired(double desired, double strength, bool allowOverride)
{
  myDesired = desired;
  myStrength = clampStrength(strength);
  myAllowOverride = allowOverride;
  if (std::isnan(desired))
  {
    myDesired = 0;
    myStrength = NO_STRENGTH;
  }
}

// This channel keeps its full strength and the other gets what is left up to 1. Without override,
// 200 at 0.75 here and 400 at 0.5 there count the other for 0.25 and give 250 at strength 1.
void RyActionDesiredChannel::merge(const RyActionDesiredChannel *other)
{
  double otherStrength = other->getStrength();
  const double oldStrength = myStrength;
  if (myStrength + otherStrength > MAX_STRENGTH)
    otherStrength = MAX_STRENGTH - myStrength;
  myStrength = myStrength + otherStrength;
  // One refusal on either side turns override off here, and later merges then blend too.
  myAllowOverride = myAllowOverride && other->getAllowOverride() != 0;

  if (myAllowOverride && myStrength >= MIN_STRENGTH)
  {
    // Override looks at the other's own strength, not at the share left over: 500 and 300, both at
    // strength 1, give 300 where the lower wins, although the share is 0. A side without strength
    // has no say.
    if (oldStrength >= MIN_STRENGTH && other->getStrength() >= MIN_STRENGTH)
      myDesired = lowerOrHigher(myOverrideTakesLower, myDesired, other->getDesired());
    else if (other->getStrength() >= MIN_STRENGTH)
      myDesired = other->getDesired();
  }
  else if (myStrength >= MIN_STRENGTH)
    myDesired = (oldStrength * myDesired + other->getDesired() * otherStrength) / myStrength;
}

// Seeds the running totals with this channel's own wish, so it has to run before addToAverage,
// which only adds to them.
void RyActionDesiredChannel::beginAverage()
{
  myDesiredTotal = myDesired * myStrength;
  myStrengthTotal = myStrength;
}

void RyActionDesiredChannel::addToAverage(const RyActionDesiredChannel *other)
{
  myAllowOverride = myAllowOverride && other->getAllowOverride() != 0;
  if (myAllowOverride)
  {
    if (myStrength >= MIN_STRENGTH && other->getStrength() >= MIN_STRENGTH)
      myDesired = lowerOrHigher(myOverrideTakesLower, myDesired, other->getDesired());
    else if (other->getStrength() >= MIN_STRENGTH)
      myDesired = other->getDesired();
  }
  // The totals grow even while override holds, since a later channel may refuse it and
  // finishAverage then needs the complete sums.
  myDesiredTotal += other->getDesired() * other->getStrength();
  myStrengthTotal += other->getStrength();
}

void RyActionDesiredChannel::finishAverage()
{
  if (myStrengthTotal < MIN_STRENGTH)
  {
    myStrength = NO_STRENGTH;
    return;
  }
  if (!myAllowOverride)
    myDesired = myDesiredTotal / myStrengthTotal;
  myStrength = myStrengthTotal > MAX_STRENGTH ? MAX_STRENGTH : myStrengthTotal;
}

RyActionDesired::RyActionDesired()
  : myHeading(0), myHeadingStrength(0), myHeadingSet(false)
{
  // In these two channels an override keeps the higher value, so of requests for 300 and 500 the
  // harder braking, 500, wins.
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
  // Clamped like a channel's strength: the heading becomes a heading
  // change of this strength, and a value that is not a number asks for
  // nothing.
  if (std::isnan(heading))
  {
    myHeadingStrength = NO_STRENGTH;
    myHeadingSet = false;
    return;
  }
  myHeading = heading;
  myHeadingStrength = clampStrength(strength);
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

// Left and right share one channel with left positive, so 200 to the right is stored as -200 and
// replaces an earlier wish to the left.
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
  // myHeading keeps its old number; with no strength and the flag cleared, convertHeading,
  // hasDesires and log pass over it.
  myHeadingStrength = 0;
  myHeadingSet = false;
}

// Joins the other set into this one, which takes precedence; null changes nothing. A heading from
// setHeading is not merged, so convertHeading has to run on both sets first.
void RyActionDesired::merge(const RyActionDesired *other)
{
  if (other == nullptr)
    return;
  myVel.merge(&other->myVel);
  // A set that already turns one way takes nothing of the other kind: with a heading change here,
  // the other's rotational velocity is ignored, and the reverse. With neither, both are taken
  // over.
  if (myDeltaHeading.getStrength() > 0)
    myDeltaHeading.merge(&other->myDeltaHeading);
  else if (myRotVel.getStrength() > 0)
    myRotVel.merge(&other->myRotVel);
  else
  {
    myDeltaHeading.merge(&other->myDeltaHeading);
    myRotVel.merge(&other->myRotVel);
  }
  forEachLimitChannel(other, [](RyActionDesiredChannel *mine,
                                const RyActionDesiredChannel *theirs) { mine->merge(theirs); });
}

void RyActionDesired::beginAverage()
{
  myVel.beginAverage();
  myRotVel.beginAverage();
  myDeltaHeading.beginAverage();
  // The walk takes two sets side by side; only the first matters here, so this is passed for the
  // second as well.
  forEachLimitChannel(this, [](RyActionDesiredChannel *mine, const RyActionDesiredChannel *) {
    mine->beginAverage();
  });
}

// Null adds nothing. The strengths tested below stay unchanged until finishAverage, so the same
// way of turning is picked for each set added.
void RyActionDesired::addToAverage(const RyActionDesired *other)
{
  if (other == nullptr)
    return;
  myVel.addToAverage(&other->myVel);
  // The reverse of merge's preference: a rotational velocity first.
  if (myRotVel.getStrength() > 0)
    myRotVel.addToAverage(&other->myRotVel);
  else if (myDeltaHeading.getStrength() > 0)
    myDeltaHeading.addToAverage(&other->myDeltaHeading);
  else
  {
    myRotVel.addToAverage(&other->myRotVel);
    myDeltaHeading.addToAverage(&other->myDeltaHeading);
  }
  forEachLimitChannel(other, [](RyActionDesiredChannel *mine,
                                const RyActionDesiredChannel *theirs) {
    mine->addToAverage(theirs);
  });
}

void RyActionDesired::finishAverage()
{
  myVel.finishAverage();
  myRotVel.finishAverage();
  myDeltaHeading.finishAverage();
  forEachLimitChannel(this, [](RyActionDesiredChannel *mine, const RyActionDesiredChannel *) {
    mine->finishAverage();
  });
}

// Replaces the heading change with the angle difference between the wished heading and
// robotHeading. Clearing the flag makes a second call do nothing, while myHeadingStrength stays,
// so hasDesires and log still count the heading.
void RyActionDesired::convertHeading(double robotHeading)
{
  if (myHeadingSet)
    setDeltaHeading(RyMathUtil::angleDifference(myHeading, robotHeading), myHeadingStrength);
  myHeadingSet = false;
}

// A heading counts through its own strength, so a set holding nothing but an unconverted heading
// also returns true.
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

// Prints only wishes that have strength. The widths %12s and %25s push lateral and rotational
// lines to the right, into columns of their own.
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
