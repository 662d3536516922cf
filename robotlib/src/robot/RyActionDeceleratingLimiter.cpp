#include "RyActionDeceleratingLimiter.h"

#include <cmath>
#include <string>

#include "RyConfig.h"
#include "RyLog.h"
#include "RyPriority.h"
#include "RyRangeSensor.h"
#include "RyRobot.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotParams.h"

namespace
{
// How far beyond the clearance the braking box reaches.
constexpr double LOOK_AHEAD = 16000;

const char *sensorName(RyRangeSensor *sensor)
{
  return sensor != nullptr ? sensor->getName() : "unknown";
}
}

RyActionDeceleratingLimiter::RyActionDeceleratingLimiter(const char *name, Direction direction)
  : RyAction(name, "Slows the robot down and cranks up deceleration so as not to hit anything in "
                   "front of it."),
    myDirection(direction)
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

void RyActionDeceleratingLimiter::addToConfig(RyConfig *config, const char *section,
                                              const char *prefix)
{
  if (config == nullptr)
    return;
  std::string pre = prefix != nullptr ? prefix : "";
  const int priority = RyPriority::Intermediate;
  auto add = [&](const char *name, double *member, const char *description) {
    config->addParam(RyConfigArg((pre + name).c_str(), member, description), section, priority);
  };
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), section, priority);
  add("Clearance", &myClearance, "Don't get closer than this to something in front or back. (mm)");
  add("SlowSpeed", &mySlowSpeed, "Consider this speed slow (mm/sec)");
  add("SideClearanceAtSlowSpeed", &mySideClearanceAtSlowSpeed,
      "Don't get closer than this to something on the side if we're going at slow speed or "
      "below. (mm)");
  add("PaddingAtSlowSpeed", &myPaddingAtSlowSpeed,
      "Try to stop this far away from clearance at slow speed or below. (mm)");
  add("FastSpeed", &myFastSpeed, "Consider this speed fast (mm/sec)");
  add("SideClearanceAtFastSpeed", &mySideClearanceAtFastSpeed,
      "Don't get closer than this to something on the side if we're going at fast speed or "
      "above. (mm)");
  add("PaddingAtFastSpeed", &myPaddingAtFastSpeed,
      "Try to stop this far away from clearance at fast speed or below. (mm)");
  add("PreferredDecel", &myPreferredDecel,
      "The maximum decel we'll use until something might infringe on clearance and "
      "sideClearanceAtSlowSpeed (mm/sec/sec");
  add("MaxEmergencyDecel", &myMaxEmergencyDecel,
      "The maximum decel we'll ever use, 0 means use the robot's maximum (mm/sec/sec");
  config->addParam(RyConfigArg((pre + "UseEStop").c_str(), &myUseEStop,
                               "Whether to use an EStop to stop if something will intrude on our "
                               "clearance"),
                   section, priority);
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), section, priority);
}

void RyActionDeceleratingLimiter::setDecel(double decel)
{
  if (myDirection == DIR_FORWARD || myDirection == DIR_BACKWARD)
    myDesired.setTransDecel(decel, RyActionDesired::MAX_STRENGTH, true);
  else
    myDesired.setLatDecel(decel, RyActionDesired::MAX_STRENGTH, true);
}

void RyActionDeceleratingLimiter::setZeroLimit()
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
  double vel = myRobot->getVel();
  double latVel = myRobot->getLatVel();
  if ((myDirection == DIR_FORWARD && vel < -100) || (myDirection == DIR_BACKWARD && vel > 100) ||
      (myDirection == DIR_LEFT && latVel < -100) || (myDirection == DIR_RIGHT && latVel > 100))
    return nullptr;
  bool longitudinal = myDirection == DIR_FORWARD || myDirection == DIR_BACKWARD;
  double speed = std::fabs(longitudinal ? vel : latVel);

  double side, padding;
  if (speed <= mySlowSpeed)
  {
    side = mySideClearanceAtSlowSpeed;
    padding = myPaddingAtSlowSpeed;
  }
  else if (speed >= myFastSpeed)
  {
    side = mySideClearanceAtFastSpeed;
    padding = myPaddingAtFastSpeed;
  }
  else
  {
    double t = (speed - mySlowSpeed) / (myFastSpeed - mySlowSpeed);
    side = mySideClearanceAtSlowSpeed + (mySideClearanceAtFastSpeed - mySideClearanceAtSlowSpeed) * t;
    padding = myPaddingAtSlowSpeed + (myPaddingAtFastSpeed - myPaddingAtSlowSpeed) * t;
  }

  const RyRobotParams *params = myRobot->getParamSet();
  double width = params != nullptr ? params->getRobotWidth() : 0;
  double length = params != nullptr ? params->getRobotLength() : 0;
  // The box ahead of the guarded side: reach along the direction of travel,
  // sideClearance beyond the robot's sides.
  auto box = [&](double sideClearance, double pad, RyRangeSensor **sensor) {
    double reach, across;
    if (longitudinal)
    {
      reach = length / 2 + myClearance + pad + LOOK_AHEAD;
      across = width / 2 + sideClearance;
      if (myDirection == DIR_FORWARD)
        return myRobot->closestCurrentReadingInBox(0, -across, reach, across, nullptr, sensor,
                                                   myUseLocationDependentDevices);
      return myRobot->closestCurrentReadingInBox(-reach, -across, 0, across, nullptr, sensor,
                                                 myUseLocationDependentDevices);
    }
    reach = width / 2 + myClearance + pad + LOOK_AHEAD;
    across = length / 2 + sideClearance;
    if (myDirection == DIR_LEFT)
      return myRobot->closestCurrentReadingInBox(-across, 0, across, reach, nullptr, sensor,
                                                 myUseLocationDependentDevices);
    return myRobot->closestCurrentReadingInBox(-across, -reach, across, 0, nullptr, sensor,
                                               myUseLocationDependentDevices);
  };
  RyRangeSensor *brakingSensor = nullptr;
  RyRangeSensor *stoppingSensor = nullptr;
  double half = longitudinal ? length / 2 : width / 2;
  double dist = box(side, padding, &brakingSensor) - half - myClearance - padding;
  double dist0 = box(mySideClearanceAtSlowSpeed, 0, &stoppingSensor) - half - myClearance;

  if (dist0 < 1 && speed > 5)
  {
    if (speed > 100)
    {
      if (myUseEStop)
      {
        RyLog::log(RyLog::Normal, "%s: estopping because of reading from %s", getName(),
                   sensorName(stoppingSensor));
        myRobot->comInt(55, 1);
      }
      else
        RyLog::log(RyLog::Normal, "%s: maximum deceleration because of reading from %s",
                   getName(), sensorName(stoppingSensor));
      double decel = myPreferredDecel;
      RyRobotConfigPacketReader *reader = myRobot->getConfigReader();
      if (std::fabs(myMaxEmergencyDecel) > 1)
        decel = myMaxEmergencyDecel;
      else if (reader != nullptr && reader->packetHasArrived())
        decel = longitudinal ? reader->getTransAccelTop() : reader->getLatAccelTop();
      setDecel(decel);
    }
    myStopped = true;
    setZeroLimit();
    if (longitudinal)
      myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
    else
      myDesired.setLeftLatVel(0, RyActionDesired::MAX_STRENGTH);
    RyLog::log(RyLog::Verbose, "%s: Stopping (inner) because of reading from %s", getName(),
               sensorName(stoppingSensor));
    return &myDesired;
  }

  double decelNow = longitudinal ? myRobot->getTransDecel() : myRobot->getLatDecel();
  // Far enough to stop at the present deceleration: nothing to do. (Without
  // a deceleration to go by, brake.)
  if (decelNow > 0 && dist * 2 * decelNow > speed * speed)
    return nullptr;

  myStopped = false;
  double needed = std::fabs(speed * speed / (2 * dist));
  double needed0 = std::fabs(speed * speed / (2 * dist0));
  double current = longitudinal ? currentDesired.getTransDecel() : currentDesired.getLatDecel();
  double currentStrength =
    longitudinal ? currentDesired.getTransDecelStrength() : currentDesired.getLatDecelStrength();
  if (needed > std::fabs(decelNow) &&
      (currentStrength < RyActionDesired::MIN_STRENGTH || needed > std::fabs(current)))
  {
    double decel;
    bool emergency = std::fabs(myMaxEmergencyDecel) > 1;
    if (emergency && needed0 > myMaxEmergencyDecel)
      decel = myMaxEmergencyDecel;
    else if (needed0 > myPreferredDecel)
      decel = needed0;
    else if (emergency && needed > myMaxEmergencyDecel)
      decel = myMaxEmergencyDecel;
    else if (needed > myPreferredDecel)
      decel = myPreferredDecel;
    else
      decel = needed;
    setDecel(decel);
  }
  RyLog::log(RyLog::Verbose, "%s: Stopping because of reading from %s", getName(),
             sensorName(brakingSensor));
  setZeroLimit();
  return &myDesired;
}
