/*
 * Brakes the robot before it reaches an obstacle on the one side that myDirection names. Each fire
 * picks side clearance and padding from the current speed, asks the range sensors for the closest
 * reading in two boxes on that side, and compares the room left with the distance needed to stop.
 * With room enough it returns null; otherwise it fills myDesired with a zero velocity limit toward
 * that side and, where needed, a stronger deceleration. The tuning members come from setParameters
 * and are offered to the config by addToConfig.
 */
#include "RyActionDeceleratingLimiter.h"

#include <cmath>

#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyPriority.h"
#include "RyRangeSensor.h"
#include "RyRobot.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotParams.h"

namespace
{
// The far end of the braking box beyond the padding: far enough for any
// speed the robot can brake from.
const double BRAKING_REACH = 16000;
// The controller's emergency stop command.
const unsigned char COM_ESTOP = 55;
} // namespace

RyActionDeceleratingLimiter::RyActionDeceleratingLimiter(const char *name, Direction direction)
  : RyAction(name, "Slows the robot down and cranks up deceleration so as not to hit anything in "
                   "front of it."),
    myLastStopped(false), myDirection(direction), myUseLocationDependentDevices(true)
{
  setParameters();
}

RyActionDeceleratingLimiter::~RyActionDeceleratingLimiter() = default;

void RyActionDeceleratingLimiter::setParameters(double clearance, double sideClearanceAtSlowSpeed,
                                                double paddingAtSlowSpeed, double slowSpeed,
                                                double sideClearanceAtFastSpeed,
                                                double paddingAtFastSpeed, double fastSpeed,
                                                double preferredDecel, bool useEStop,
                                                double maxEmergencyDecel)
{
  myClearance = clearance;
  mySideClearanceAtSlowSpeed = sideClearanceAtSlowSpeed;
  myPaddingAtSlowSpeed = paddingAtSlowSpeed;
  mySlowSpeed = slowSpeed;
  mySideClearanceAtFastSpeed = sideClearanceAtFastSpeed;
  myPaddingAtFastSpeed = paddingAtFastSpeed;
  myFastSpeed = fastSpeed;
  myPreferredDecel = preferredDecel;
  myUseEStop = useEStop;
  myMaxEmergencyDecel = maxEmergencyDecel;
}

// Hands the config pointers to the tuning members rather than their values. The prefix keeps
// several limiters apart in one section: "Forward" gives ForwardClearance, a null prefix just
// Clearance. A null config or section registers nothing.
void RyActionDeceleratingLimiter::addToConfig(RyConfig *config, const char *section,
                                              const char *prefix)
{
  if (config == nullptr || section == nullptr)
    return;
  const std::string start = prefix != nullptr ? prefix : "";
  const struct
  {
    const char *name;
    double *member;
    const char *description;
  } values[] = {
    {"Clearance", &myClearance, "Don't get closer than this to something in front or back. (mm)"},
    {"SlowSpeed", &mySlowSpeed, "Consider this speed slow (mm/sec)"},
    {"SideClearanceAtSlowSpeed", &mySideClearanceAtSlowSpeed,
     "Don't get closer than this to something on the side if we're going at slow speed or below. "
     "(mm)"},
    {"PaddingAtSlowSpeed", &myPaddingAtSlowSpeed,
     "Try to stop this far away from clearance at slow speed or below. (mm)"},
    {"FastSpeed", &myFastSpeed, "Consider this speed fast (mm/sec)"},
    {"SideClearanceAtFastSpeed", &mySideClearanceAtFastSpeed,
     "Don't get closer than this to something on the side if we're going at fast speed or above. "
     "(mm)"},
    {"PaddingAtFastSpeed", &myPaddingAtFastSpeed,
     "Try to stop this far away from clearance at fast speed or below. (mm)"},
    {"PreferredDecel", &myPreferredDecel,
     "The maximum decel we'll use until something might infringe on clearance and "
     "sideClearanceAtSlowSpeed (mm/sec/sec"},
    {"MaxEmergencyDecel", &myMaxEmergencyDecel,
     "The maximum decel we'll ever use, 0 means use the robot's maximum (mm/sec/sec"}};
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), section, RyPriority::Intermediate);
  for (const auto &v : values)
    config->addParam(RyConfigArg((start + v.name).c_str(), v.member, v.description), section,
                     RyPriority::Intermediate);
  config->addParam(RyConfigArg((start + "UseEStop").c_str(), &myUseEStop,
                               "Whether to use an EStop to stop if something will intrude on our "
                               "clearance"),
                   section, RyPriority::Intermediate);
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), section, RyPriority::Intermediate);
}

const char *RyActionDeceleratingLimiter::sensorName(const RyRangeSensor *sensor)
{
  return sensor != nullptr ? sensor->getName() : "unknown";
}

// Tries three sources in turn: the configured maximum, the top acceleration the robot reported for
// the guarded axis, and last the preferred deceleration. A configured value from -1 to 1 counts as
// unset. myRobot is used without a null check, so callers must have made one, as fire does.
double RyActionDeceleratingLimiter::emergencyDecel() const
{
  if (std::fabs(myMaxEmergencyDecel) > 1)
    return myMaxEmergencyDecel;
  RyRobotConfigPacketReader *reader = myRobot->getConfigReader();
  if (reader != nullptr && reader->packetHasArrived())
    return myDirection == DIR_FORWARD || myDirection == DIR_BACKWARD ? reader->getTransAccelTop()
                                                                     : reader->getLatAccelTop();
  return myPreferredDecel;
}

// Override is allowed, so when this is joined with another desire that allows it too, one value
// wins whole instead of both being blended by strength.
void RyActionDeceleratingLimiter::setDecel(double decel)
{
  if (myDirection == DIR_FORWARD || myDirection == DIR_BACKWARD)
    myDesired.setTransDecel(decel, RyActionDesired::MAX_STRENGTH, true);
  else
    myDesired.setLatDecel(decel, RyActionDesired::MAX_STRENGTH, true);
}

// Only the guarded direction is capped: a forward limiter leaves the backward limit unset, so it
// does not keep the robot from backing away.
void RyActionDeceleratingLimiter::setLimitZero()
{
  switch (myDirection)
  {
  case DIR_FORWARD:
    myDesired.setMaxTransVel(0, RyActionDesired::MAX_STRENGTH, true);
    break;
  case DIR_BACKWARD:
    myDesired.setMaxTransNegVel(0, RyActionDesired::MAX_STRENGTH, true);
    break;
  case DIR_LEFT:
    myDesired.setMaxLeftLatVel(0, RyActionDesired::MAX_STRENGTH, true);
    break;
  case DIR_RIGHT:
    myDesired.setMaxRightLatVel(0, RyActionDesired::MAX_STRENGTH, true);
    break;
  }
}

RyActionDesired *RyActionDeceleratingLimiter::fire(RyActionDesired currentDesired)
{
  myDesired.reset();
  if (myRobot == nullptr)
    return nullptr;
  RyRobot *robot = myRobot;
  const bool longitudinal = myDirection == DIR_FORWARD || myDirection == DIR_BACKWARD;
  // Positive means forward, or left for the lateral velocity. The checks below tolerate a drift of
  // 100 mm/sec away: at -50 a forward limiter still works, at -150 it returns null.
  const double vel = robot->getVel();
  const double latVel = robot->getLatVel();
  // Moving away from the side this limiter guards.
  if ((myDirection == DIR_FORWARD && vel < -100) || (myDirection == DIR_BACKWARD && vel > 100) ||
      (myDirection == DIR_LEFT && latVel < -100) || (myDirection == DIR_RIGHT && latVel > 100))
    return nullptr;

  const double speed = std::fabs(longitudinal ? vel : latVel);
  double sideClearance;
  double padding;
  if (speed <= mySlowSpeed)
  {
    sideClearance = mySideClearanceAtSlowSpeed;
    padding = myPaddingAtSlowSpeed;
  }
  else if (speed >= myFastSpeed)
  {
    sideClearance = mySideClearanceAtFastSpeed;
    padding = myPaddingAtFastSpeed;
  }
  else
  {
    // Here the speed lies strictly between slow and fast, so the divisor is positive. With slow
    // 200, fast 1000 and speed 600 the fraction is 0.5, and paddings of 50 and 250 give 150.
    const double fraction = (speed - mySlowSpeed) / (myFastSpeed - mySlowSpeed);
    sideClearance =
      mySideClearanceAtSlowSpeed + (mySideClearanceAtFastSpeed - mySideClearanceAtSlowSpeed) * fraction;
    padding = myPaddingAtSlowSpeed + (myPaddingAtFastSpeed - myPaddingAtSlowSpeed) * fraction;
  }

  const RyRobotParams *params = robot->getParamSet();
  const double width = params->getRobotWidth();
  const double length = params->getRobotLength();
  // Distances count from the robot's centre, so half its size along the guarded axis comes off to
  // get the gap at its edge.
  const double half = longitudinal ? length / 2 : width / 2;
  // The box ahead of the guarded side: reach along the direction of
  // travel, side clearance across it.
  auto query = [&](double side, double reach, RyRangeSensor **sensor) {
    // x points forward and y left. Length 500, width 400, side 100 and reach 1000 give a forward
    // box of x 0 to 1250 and y -300 to 300.
    double x1, y1, x2, y2;
    switch (myDirection)
    {
    case DIR_FORWARD:
      x1 = 0, x2 = length / 2 + reach, y1 = -(width / 2 + side), y2 = width / 2 + side;
      break;
    case DIR_BACKWARD:
      x1 = -(length / 2 + reach), x2 = 0, y1 = -(width / 2 + side), y2 = width / 2 + side;
      break;
    case DIR_LEFT:
      x1 = -(length / 2 + side), x2 = length / 2 + side, y1 = 0, y2 = width / 2 + reach;
      break;
    default:
      x1 = -(length / 2 + side), x2 = length / 2 + side, y1 = -(width / 2 + reach), y2 = 0;
      break;
    }
    return robot->closestCurrentReadingInBox(x1, y1, x2, y2, nullptr, sensor,
                                             myUseLocationDependentDevices);
  };
  RyRangeSensor *brakingSensor = nullptr;
  RyRangeSensor *stoppingSensor = nullptr;
  // The braking query uses the side clearance for the present speed and allows for the padding;
  // the stopping query uses the slow-speed side clearance and leaves the padding out.
  const double braking =
    query(sideClearance, myClearance + padding + BRAKING_REACH, &brakingSensor);
  const double stopping =
    query(mySideClearanceAtSlowSpeed, myClearance + BRAKING_REACH, &stoppingSensor);
  // No range sensor to ask: nothing says there is an obstacle, so the
  // robot may move rather than be held still for good.
  if (braking < 0 || stopping < 0)
    return nullptr;
  // With a reading at 1000, half 250, clearance 100 and padding 50, dist is 600 and dist0 is 650.
  // Either goes negative once the obstacle is inside its margin.
  const double dist = braking - half - myClearance - padding;
  const double dist0 = stopping - half - myClearance;

  // The clearance itself is used up. Above 100 mm/sec the deceleration is raised as well; from
  // there down to 5 only the zero velocity and zero limit are asked for.
  if (dist0 < 1 && speed > 5)
  {
    if (speed > 100)
    {
      if (myUseEStop)
      {
        RyLog::log(RyLog::Normal, "%s: estopping because of reading from %s", getName(),
                   sensorName(stoppingSensor));
        robot->comInt(COM_ESTOP, 1);
      }
      else
        RyLog::log(RyLog::Normal, "%s: maximum deceleration because of reading from %s",
                   getName(), sensorName(stoppingSensor));
      setDecel(emergencyDecel());
    }
    myLastStopped = true;
    setLimitZero();
    if (longitudinal)
      myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
    else
      myDesired.setLeftLatVel(0, RyActionDesired::MAX_STRENGTH);
    RyLog::log(RyLog::Verbose, "%s: Stopping (inner) because of reading from %s", getName(),
               sensorName(stoppingSensor));
    return &myDesired;
  }

  const double decel = longitudinal ? robot->getTransDecel() : robot->getLatDecel();
  // A stopped robot needs no distance to stop (and must not divide 0 by 0).
  const double stopDistance = speed == 0 ? 0 : speed * speed / 2 / decel;
  // Stopping takes speed squared over twice the deceleration: 600 mm/sec at 300 mm/sec/sec needs
  // 600 mm, so at dist 601 nothing happens yet and at 600 braking starts.
  if (dist > stopDistance)
    return nullptr;

  myLastStopped = false;
  // The constant deceleration that uses up exactly the distance left: 800 mm/sec with 500 mm to go
  // needs 640. needed aims to stop before the padding, needed0 only before the clearance.
  const double needed = std::fabs(speed * speed / (2 * dist));
  double needed0 = std::fabs(speed * speed / (2 * dist0));
  // Right at the clearance there is no distance left: brake as hard as
  // in an emergency rather than ask for an endless deceleration.
  if (!std::isfinite(needed0))
    needed0 = emergencyDecel();
  const double currentStrength =
    longitudinal ? currentDesired.getTransDecelStrength() : currentDesired.getLatDecelStrength();
  const double currentDecel =
    longitudinal ? currentDesired.getTransDecel() : currentDesired.getLatDecel();
  // Deceleration is raised only if the robot's present setting falls short and currentDesired does
  // not already ask for as much.
  if (needed > std::fabs(decel) &&
      (currentStrength < RyActionDesired::MIN_STRENGTH || needed > std::fabs(currentDecel)))
  {
    const bool emergencySet = std::fabs(myMaxEmergencyDecel) > 1;
    // needed0 is tested first, so the padding is given up before the preferred deceleration is
    // exceeded. With preferred 500 and emergency 1000, needed0 600 gives 600, needed0 1500 gives
    // 1000, and needed 800 with needed0 400 gives 500.
    double chosen;
    if (emergencySet && needed0 > myMaxEmergencyDecel)
      chosen = myMaxEmergencyDecel;
    else if (needed0 > myPreferredDecel)
      chosen = needed0;
    else if (emergencySet && needed > myMaxEmergencyDecel)
      chosen = myMaxEmergencyDecel;
    else if (needed > myPreferredDecel)
      chosen = myPreferredDecel;
    else
      chosen = needed;
    if (std::isfinite(chosen))
      setDecel(chosen);
  }
  RyLog::log(RyLog::Verbose, "%s: Stopping because of reading from %s", getName(),
             sensorName(brakingSensor));
  // The limit is set even when no stronger braking was chosen, so a standing robot with an
  // obstacle inside its padding is kept from setting off toward it.
  setLimitZero();
  return &myDesired;
}
