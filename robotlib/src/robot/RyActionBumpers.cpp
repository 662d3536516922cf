#include "RyActionBumpers.h"

#include <climits>
#include <cmath>

#include "RyLog.h"
#include "RyMathUtil.h"
#include "RyRobot.h"
#include "RyRobotParams.h"

RyActionBumpers::RyActionBumpers(const char *name, double backOffSpeed, int backOffTime,
                                 int turnTime, bool setMaximums)
  : RyAction(name, "Reacts to the bumpers triggering"), mySetMaximums(setMaximums),
    myBackOffSpeed(backOffSpeed), myBackOffTime(backOffTime), myTurnTime(turnTime),
    myFiring(false), mySpeed(0), myHeading(0), myBumpMask(0x1FE)
{
  addArgument(RyArg("back off speed", &myBackOffSpeed, "Speed at which to back away (mm/sec)"));
  addArgument(RyArg("back off time", &myBackOffTime, "Number of msec to back up for (msec)",
                    INT_MIN, INT_MAX));
  addArgument(RyArg("turn time", &myTurnTime, "Number of msec to allow for turn (msec)", INT_MIN,
                    INT_MAX));
  addArgument(RyArg("set maximums", &mySetMaximums, "Whether to set maximum vels or not (bool)"));
}

RyActionBumpers::~RyActionBumpers() = default;

double RyActionBumpers::findDegreesToTurn(int bumpValue, int whichBumper)
{
  if (myRobot == nullptr)
    return 0;
  const RyRobotParams *params = myRobot->getParamSet();
  const int numBumpers = whichBumper == 1 ? params->getNumFrontBumpers()
                                          : params->getNumRearBumpers();
  // The bumpers' bits are 0x02 (bumper 0) to 0x100 (bumper 7).
  const int looked = numBumpers < 8 ? numBumpers : 8;
  double sum = 0;
  int hits = 0;
  for (int i = 0; i < looked; ++i)
    if (bumpValue & (2 << i))
    {
      sum += (i + 0.5) * 135.0 / numBumpers - 67.5;
      ++hits;
    }
  if (hits == 0)
    return 0;
  const double mean = sum / hits;
  return mean < 0 ? -(67.5 + mean) : 67.5 - mean;
}

RyActionDesired *RyActionBumpers::fire(RyActionDesired)
{
  if (myRobot == nullptr)
    return nullptr;
  const RyRobotParams *params = myRobot->getParamSet();
  const int stall = myRobot->getStallValue();
  const int front = params->getFrontBumpers() ? ((stall >> 8) & 0xff) & myBumpMask : 0;
  const int rear = params->getRearBumpers() ? (stall & 0xff) & myBumpMask : 0;
  if (front != 0)
    RyLog::log(RyLog::Verbose, "########## Front bump %x\n", front);
  if (rear != 0)
    RyLog::log(RyLog::Verbose, "########## Rear bump %x\n", rear);

  myDesired.reset();
  if (myFiring)
  {
    const long elapsed = myStartBack.msecSince();
    if (elapsed < myBackOffTime)
    {
      // Backing into a rear bump or driving into a front one: stop there.
      if ((mySpeed < 0 && rear != 0) || (mySpeed > 0 && front != 0))
        myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
      else
        myDesired.setVel(mySpeed, RyActionDesired::MAX_STRENGTH);
      myDesired.setDeltaHeading(0, RyActionDesired::MAX_STRENGTH);
      return &myDesired;
    }
    if (elapsed < static_cast<long>(myBackOffTime) + myTurnTime &&
        std::fabs(RyMathUtil::angleDifference(myRobot->getTh(), myHeading)) > 3)
    {
      myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
      myDesired.setHeading(myHeading, RyActionDesired::MAX_STRENGTH);
      return &myDesired;
    }
    RyLog::log(RyLog::Normal, "Bumpers: done");
    myFiring = false;
  }

  const double vel = myRobot->getVel();
  if (vel > 5)
  {
    if (front == 0)
      return nullptr;
    const double turn = findDegreesToTurn(front, 1);
    RyLog::log(RyLog::Normal, "Bumpers: Bumped a forward bumper while going forward, turning %.0f",
               turn);
    myHeading = RyMathUtil::angleSum(myRobot->getTh(), turn);
    mySpeed = -myBackOffSpeed;
  }
  else if (vel < -5 && rear != 0)
  {
    const double turn = findDegreesToTurn(rear, 2);
    RyLog::log(RyLog::Normal,
               "Bumpers: Bumped a rear bumper while going backwards, turning %.0f \n", turn);
    myHeading = RyMathUtil::angleDifference(myRobot->getTh(), turn);
    mySpeed = myBackOffSpeed;
  }
  else
    return nullptr;

  myStartBack.setToNow();
  myFiring = true;
  myDesired.setVel(mySpeed, RyActionDesired::MAX_STRENGTH);
  myDesired.setHeading(myHeading, RyActionDesired::MAX_STRENGTH);
  if (mySetMaximums)
  {
    if (mySpeed > 0)
      myDesired.setMaxTransVel(mySpeed, RyActionDesired::MAX_STRENGTH, true);
    else
      myDesired.setMaxTransNegVel(mySpeed, RyActionDesired::MAX_STRENGTH, true);
  }
  return &myDesired;
}
