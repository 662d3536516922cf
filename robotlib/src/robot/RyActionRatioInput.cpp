/*
 * Turns percentages for forward, turning and sideways motion, plus a throttle, into velocities for
 * the robot. The ratios are set from outside or by the fire callbacks, which run at the start of
 * fire() so that the same cycle uses what they set. fire() then scales the full speeds by ratio
 * and throttle, with the turning and sideways rates depending on the current speed. Both
 * activate() and deactivate() zero the ratios on a change of state, so an old command does not
 * carry over.
 */
#include "RyActionRatioInput.h"

#include <cmath>

#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyPriority.h"
#include "RyRobot.h"

namespace
{
// Into low..high; a ratio that is not a number asks for nothing.
double clampRatio(double ratio, double low, double high)
{
  // Must come first: NaN fails both comparisons below and would be returned as it is.
  if (std::isnan(ratio))
    return 0;
  if (ratio > high)
    return high;
  if (ratio < low)
    return low;
  return ratio;
}

// The parameter, or the robot's derived value when it is below 1.
double orDerived(double parameter, double derived)
{
  // So 0 means derived, and so does a fraction such as 0.5.
  return parameter < 1 ? derived : parameter;
}

// Position 1 puts the functor first and 2 puts it last; with another value the message is logged
// and nothing is added.
void addCallback(std::list<RyFunctor *> *list, RyFunctor *functor, int position,
                 const char *message)
{
  if (position == 1)
    list->push_front(functor);
  else if (position == 2)
    list->push_back(functor);
  else
    RyLog::log(RyLog::Terse, "%s", message);
}

void invokeAll(const std::list<RyFunctor *> &list)
{
  // The list must stay as it is during the loop, so a callback must not remove itself.
  for (RyFunctor *functor : list)
    functor->invoke();
}
} // namespace

// A full speed of 0 makes fire() use the robot's own limits. The throttle starts at 0 too, so the
// velocities asked for are zero until a throttle ratio is set.
RyActionRatioInput::RyActionRatioInput(const char *name)
  : RyAction(name, "RatioInputs vel and heading"), myTransDeadZone(10), myRotDeadZone(5),
    myLatDeadZone(10), myFullThrottleForwards(0), myFullThrottleBackwards(0),
    myRotAtFullForwards(25), myRotAtFullBackwards(25), myRotAtStopped(50),
    myLatAtFullForwards(0), myLatAtFullBackwards(0), myLatAtStopped(0), myTransRatio(0),
    myRotRatio(0), myThrottleRatio(0), myLatRatio(0)
{
}

RyActionRatioInput::~RyActionRatioInput() = default;

void RyActionRatioInput::setRatios(double transRatio, double rotRatio, double throttleRatio,
                                   double latRatio)
{
  setTransRatio(transRatio);
  setRotRatio(rotRatio);
  setThrottleRatio(throttleRatio);
  setLatRatio(latRatio);
}

void RyActionRatioInput::setTransRatio(double transRatio)
{
  myTransRatio = clampRatio(transRatio, -100, 100);
}

void RyActionRatioInput::setRotRatio(double rotRatio)
{
  myRotRatio = clampRatio(rotRatio, -100, 100);
}

void RyActionRatioInput::setLatRatio(double latRatio)
{
  myLatRatio = clampRatio(latRatio, -100, 100);
}

void RyActionRatioInput::setThrottleRatio(double throttleRatio)
{
  // No negative range here: direction comes from the other ratios.
  myThrottleRatio = clampRatio(throttleRatio, 0, 100);
}

void RyActionRatioInput::setParameters(double fullThrottleForwards, double fullThrottleBackwards,
                                       double rotAtFullForwards, double rotAtFullBackwards,
                                       double rotAtStopped, double latAtFullForwards,
                                       double latAtFullBackwards, double latAtStopped)
{
  // Stored as given; fire() replaces those below 1 by values from the robot's own limits.
  myFullThrottleForwards = fullThrottleForwards;
  myFullThrottleBackwards = fullThrottleBackwards;
  myRotAtFullForwards = rotAtFullForwards;
  myRotAtFullBackwards = rotAtFullBackwards;
  myRotAtStopped = rotAtStopped;
  myLatAtFullForwards = latAtFullForwards;
  myLatAtFullBackwards = latAtFullBackwards;
  myLatAtStopped = latAtStopped;
}

void RyActionRatioInput::addFireCallback(int priority, RyFunctor *functor)
{
  // The multimap runs the lowest number first, and functors with the same number in the order they
  // were added.
  myFireCallbacks.insert(std::make_pair(priority, functor));
}

void RyActionRatioInput::remFireCallback(RyFunctor *functor)
{
  for (std::multimap<int, RyFunctor *>::iterator it = myFireCallbacks.begin();
       it != myFireCallbacks.end(); ++it)
    if (it->second == functor)
    {
      // Erasing ends the search, since the iterator is no longer valid; a functor added twice
      // keeps its second entry.
      myFireCallbacks.erase(it);
      return;
    }
  RyLog::log(RyLog::Normal, "RyActionRatioInput::RemFireCallback: could not remove callback");
}

void RyActionRatioInput::addActivateCallback(RyFunctor *functor, int position)
{
  addCallback(&myActivateCallbacks, functor, position,
              "RyActionRatioInput::addActivateCallback: Invalid position.");
}

void RyActionRatioInput::remActivateCallback(RyFunctor *functor)
{
  // Unlike remFireCallback(), this takes out all entries of the functor and logs nothing if there
  // are none.
  myActivateCallbacks.remove(functor);
}

void RyActionRatioInput::addDeactivateCallback(RyFunctor *functor, int position)
{
  addCallback(&myDeactivateCallbacks, functor, position,
              "RyActionRatioInput::addDeactivateCallback: Invalid position.");
}

void RyActionRatioInput::remDeactivateCallback(RyFunctor *functor)
{
  myDeactivateCallbacks.remove(functor);
}

void RyActionRatioInput::activate()
{
  if (!myIsActive)
  {
    // Before the callbacks, so that a ratio set by one of them is kept.
    setRatios(0, 0, 0, 0);
    invokeAll(myActivateCallbacks);
  }
  myIsActive = true;
}

void RyActionRatioInput::deactivate()
{
  if (myIsActive)
  {
    setRatios(0, 0, 0, 0);
    invokeAll(myDeactivateCallbacks);
  }
  myIsActive = false;
}

void RyActionRatioInput::addToConfig(RyConfig *config, const char *section)
{
  if (config == nullptr || section == nullptr)
    return;
  // Each row ties a config name to the member it sets; lateral rows are for robots that can move
  // sideways.
  const struct
  {
    const char *name;
    double *member;
    const char *description;
    bool lateral;
  } params[] = {
    {"FullThrottleForwards", &myFullThrottleForwards,
     "The maximum forwards speed (0 means robot's TransVelMax) (mm/sec)", false},
    {"FullThrottleBackwards", &myFullThrottleBackwards,
     "The maximum backwards speed (0 means 1/4 robot's TransVelMax) (mm/sec)", false},
    {"RotAtFullForwards", &myRotAtFullForwards,
     "The maximum speed we turn at when going full forwards (0 means 1/2 robots RotVelMax) "
     "(deg/sec)",
     false},
    {"RotAtFullBackwards", &myRotAtFullBackwards,
     "The maximum speed we turn at when going full backwards (0 means 1/2 robots RotVelMax) "
     "(deg/sec)",
     false},
    {"RotAtStopped", &myRotAtStopped,
     "The maximum speed we turn at when stopped (0 means robot's RotVelMax) (deg/sec)", false},
    {"LatAtFullForwards", &myLatAtFullForwards,
     "The maximum speed we turn at when going full forwards (0 means 1/2 robots LatVelMax) "
     "(mm/sec)",
     true},
    {"LatAtFullBackwards", &myLatAtFullBackwards,
     "The maximum speed we turn at when going full backwards (0 means 1/2 robots LatVelMax) "
     "(mm/sec)",
     true},
    {"LatAtStopped", &myLatAtStopped,
     "The maximum speed we turn at when stopped (0 means robot's LatVelMax) (mm/sec)", true}};
  // The robot must be set before this call, or the lateral parameters are left out.
  const bool lateral = myRobot != nullptr && myRobot->hasLatVel();
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), section, RyPriority::Intermediate);
  for (const auto &p : params)
    if (!p.lateral || lateral)
      config->addParam(RyConfigArg(p.name, p.member, p.description, 0, HUGE_VAL), section,
                       RyPriority::Intermediate);
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), section, RyPriority::Intermediate);
}

RyActionDesired *RyActionRatioInput::fire(RyActionDesired)
{
  // The callbacks run even when there is no robot to drive.
  for (std::multimap<int, RyFunctor *>::iterator it = myFireCallbacks.begin();
       it != myFireCallbacks.end(); ++it)
    it->second->invoke();

  myDesired.reset();
  if (myRobot == nullptr)
    return &myDesired;
  RyRobot *robot = myRobot;
  const bool lateral = robot->hasLatVel();

  // Worked out anew each cycle, so a change in the robot's limits or in the parameters takes
  // effect at once.
  const double fullForwards = orDerived(myFullThrottleForwards, robot->getTransVelMax());
  const double fullBackwards = orDerived(myFullThrottleBackwards, robot->getTransVelMax() / 4);
  const double rotFullForwards = orDerived(myRotAtFullForwards, robot->getRotVelMax() / 2);
  const double rotFullBackwards = orDerived(myRotAtFullBackwards, robot->getRotVelMax() / 2);
  const double rotStopped = orDerived(myRotAtStopped, robot->getRotVelMax());
  const double latFullForwards = orDerived(myLatAtFullForwards, robot->getLatVelMax() / 2);
  const double latFullBackwards = orDerived(myLatAtFullBackwards, robot->getLatVelMax() / 2);
  const double latStopped = orDerived(myLatAtStopped, robot->getLatVelMax());

  const double trans = myTransRatio;
  const double rot = myRotRatio;
  const double lat = myLatRatio;
  const double throttle = myThrottleRatio / 100;
  // How far toward full forward speed the robot goes; a robot without a
  // speed maximum counts as stopped rather than dividing by zero.
  const double speedFraction =
    fullForwards > 0 ? std::fabs(robot->getVel() / fullForwards) : 0;

  // The rates for standing still, kept when the forward ratio is within its dead zone.
  double rotMoving = rotStopped;
  double latMoving = latStopped;
  if (trans > myTransDeadZone)
  {
    // At 50 percent, a full speed of 1000 and half throttle this asks for 250 mm/sec.
    myDesired.setVel(trans / 100 * fullForwards * throttle, RyActionDesired::MAX_STRENGTH);
    // Slides from the stopped rate to the full speed rate: with 50 and 25, a robot at half of full
    // speed may turn at 37.5 deg/sec.
    rotMoving = rotStopped + (rotFullForwards - rotStopped) * speedFraction;
    latMoving = latStopped + (latFullForwards - latStopped) * speedFraction;
  }
  else if (trans < -myTransDeadZone)
  {
    // The ratio is negative here and fullBackwards positive, so the velocity comes out negative.
    myDesired.setVel(trans / 100 * fullBackwards * throttle, RyActionDesired::MAX_STRENGTH);
    rotMoving = rotStopped + (rotFullBackwards - rotStopped) * speedFraction;
    latMoving = latStopped + (latFullBackwards - latStopped) * speedFraction;
  }
  else
    myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);

  // With the default dead zones a ratio of exactly 5 already turns the robot, whereas the forward
  // ratio must exceed its 10.
  if (std::fabs(rot) < myRotDeadZone)
    myDesired.setRotVel(0, RyActionDesired::MAX_STRENGTH);
  else
    myDesired.setRotVel(rot / 100 * rotMoving * throttle, RyActionDesired::MAX_STRENGTH);
  if (lateral)
  {
    if (std::fabs(lat) < myLatDeadZone)
      myDesired.setLeftLatVel(0, RyActionDesired::MAX_STRENGTH);
    else
      myDesired.setLeftLatVel(lat / 100 * latMoving * throttle, RyActionDesired::MAX_STRENGTH);
  }

  // Reversing against the motion: ask for harder braking, weakly, so
  // that other actions' decelerations combine by the override rule.
  const double vel = robot->getVel();
  // At 400 mm/sec forward, a ratio of -60 triples the deceleration while -40 leaves it alone.
  if ((vel > 0 && trans < -50) || (vel < 0 && trans > 50))
    myDesired.setTransDecel(3 * robot->getTransDecel(), RyActionDesired::MIN_STRENGTH, true);
  const double rotVel = robot->getRotVel();
  if ((rotVel > 0 && rot < -50) || (rotVel < 0 && rot > 50))
    myDesired.setRotDecel(3 * robot->getRotDecel(), RyActionDesired::MIN_STRENGTH, true);
  const double latVel = robot->getLatVel();
  if (lateral && ((latVel > 0 && lat < -50) || (latVel < 0 && lat > 50)))
    myDesired.setLatDecel(3 * robot->getLatDecel(), RyActionDesired::MIN_STRENGTH, true);
  return &myDesired;
}
