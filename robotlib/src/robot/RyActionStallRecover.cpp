/*
 * Frees a robot whose motors have stalled by running a short manoeuvre of driving, turning or
 * both. A stall while idle picks a step from a fixed sequence, and stalls that follow soon after
 * move on to the next step, so a failed attempt is not just repeated. fire() keeps the state and
 * calls stepManoeuvre() once per cycle until that sets the state back to idle. An action of higher
 * priority that takes full control of speed or heading ends the manoeuvre.
 */
#include "RyActionStallRecover.h"

#include <climits>
#include <cmath>
#include <string>

#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyLog.h"
#include "RyMathUtil.h"
#include "RyPriority.h"
#include "RyRobot.h"
#include "RyRobotParams.h"

namespace
{
const int STATE_IDLE = 0;
const int STATE_MANOEUVRING = 1;
// Masks that ask whether a step drives or turns at all, whatever the direction.
const int DRIVE_FLAGS = RyActionStallRecover::BACKWARD | RyActionStallRecover::FORWARD;
const int TURN_FLAGS =
  RyActionStallRecover::TURN | RyActionStallRecover::TURN_LEFT | RyActionStallRecover::TURN_RIGHT;
} // namespace

RyActionStallRecover::RyActionStallRecover(const char *name, double obstacleDistance,
                                           int cyclesToMove, double speed, double degreesToTurn)
  : RyAction(name, "Recovers the robot from a stall."), myMotionFlags(0), myState(STATE_IDLE),
    myCount(-1), mySideStalled(0), mySequenceNum(0), mySequencePos(0), myLastFired(0),
    myObstacleDistance(obstacleDistance), myCyclesToMove(cyclesToMove), mySpeed(speed),
    myDegreesToTurn(degreesToTurn), myDesiredHeading(0)
{
  addArgument(RyArg("obstacle distance", &myObstacleDistance,
                    "Distance at which not to move because of obstacle. (mm)"));
  addArgument(RyArg("cycles to move", &myCyclesToMove, "Number of cycles to move (# of cycles)"));
  addArgument(RyArg("speed", &mySpeed, "Speed at which to back up or go forward (mm/sec)"));
  addArgument(RyArg("degrees to turn", &myDegreesToTurn, "Number of Degrees to turn (deg)"));
  // Back up and turn away, forward and turn away, back up, forward, turn
  // left, turn right, back up left, back up right, forward left, forward
  // right.
  const int steps[] = {BACKWARD | TURN,       FORWARD | TURN,        BACKWARD,
                       FORWARD,               TURN_LEFT,             TURN_RIGHT,
                       BACKWARD | TURN_LEFT,  BACKWARD | TURN_RIGHT, FORWARD | TURN_LEFT,
                       FORWARD | TURN_RIGHT};
  for (int step : steps)
    addSequenceStep(step);
}

RyActionStallRecover::~RyActionStallRecover() = default;

void RyActionStallRecover::addSequenceStep(int motionFlags)
{
  // mySequenceNum is both the next free slot and the number of steps, which fire() uses to wrap
  // around.
  mySequence[mySequenceNum] = motionFlags;
  ++mySequenceNum;
}

void RyActionStallRecover::addToConfig(RyConfig *config, const char *sectionName, int minimum)
{
  if (config == nullptr || sectionName == nullptr)
  {
    RyLog::log(RyLog::Terse,
               "Could not add RyActionStallRecoverToConfig because config (%p) or section (%p) "
               "are null",
               static_cast<void *>(config), static_cast<const void *>(sectionName));
    return;
  }
  // The same minimum applies to speed, duration and rotation.
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), sectionName, RyPriority::Advanced);
  config->addParam(RyConfigArg("StallRecoverSpeed", &mySpeed,
                               "Speed at which to back away when stalled.", minimum),
                   sectionName, RyPriority::Advanced);
  config->addParam(RyConfigArg("StallRecoverDuration", &myCyclesToMove,
                               "Cycles of operation to move when recovering from stall.", minimum,
                               INT_MAX),
                   sectionName, RyPriority::Advanced);
  config->addParam(RyConfigArg("StallRecoverRotation", &myDegreesToTurn,
                               "Amount of rotation when recovering (degrees).", minimum),
                   sectionName, RyPriority::Advanced);
  config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), sectionName, RyPriority::Advanced);
}

RyActionDesired *RyActionStallRecover::fire(RyActionDesired currentDesired)
{
  if (myRobot == nullptr)
    return nullptr;
  const bool leftStalled = myRobot->isLeftMotorStalled();
  const bool rightStalled = myRobot->isRightMotorStalled();
  if (leftStalled)
    RyLog::log(RyLog::Verbose, "########## Left stall");
  if (rightStalled)
    RyLog::log(RyLog::Verbose, "########## Right stall");

  // A higher action has taken full control of the motion.
  if (currentDesired.getVelStrength() >= 1.0 || currentDesired.getDeltaHeadingStrength() >= 1.0 ||
      currentDesired.getHeadingStrength() >= 1.0 || currentDesired.getRotVelStrength() >= 1.0)
  {
    if (myState != STATE_IDLE)
    {
      myState = STATE_IDLE;
      // Makes the next stall set up a new manoeuvre; the place in the sequence is kept.
      myCount = -1;
      RyLog::log(RyLog::Normal, "StallRecover: done (interrupted)");
    }
    return nullptr;
  }

  myDesired.reset();
  if (myState == STATE_IDLE)
  {
    if (!leftStalled && !rightStalled)
      return nullptr;
    std::string text;
    if (leftStalled && rightStalled)
      text = "StallRecover: Both motors stalled";
    else if (leftStalled)
      text = "StallRecover: Left motor stalled";
    else
      text = "StallRecover: Right motor stalled";
    const time_t now = wallClock();
    // myLastFired is renewed on each manoeuvre cycle, so the 5 seconds count from the end of the
    // last attempt. A stall 3 seconds later goes from step 0 to step 1, and one 6 seconds later
    // starts again at step 0.
    if (now - myLastFired > 5)
      mySequencePos = 0;
    else
      ++mySequencePos;
    // After the tenth step, position 9, the sequence starts over.
    if (mySequencePos >= mySequenceNum)
      mySequencePos = 0;
    myMotionFlags = mySequence[mySequencePos];
    if (myMotionFlags & FORWARD)
      text += " driving_forward";
    if (myMotionFlags & BACKWARD)
      text += " driving_backward";
    if (myMotionFlags & TURN)
      text += " turning";
    if (myMotionFlags & TURN_LEFT)
      text += " turning_left";
    if (myMotionFlags & TURN_RIGHT)
      text += " turning_right";
    if (myMotionFlags == 0)
      text += " messed";
    RyLog::log(RyLog::Normal, "%s", text.c_str());
    myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
    myDesired.setDeltaHeading(0, RyActionDesired::MAX_STRENGTH);
    myLastFired = now;
    stepManoeuvre();
    return &myDesired;
  }
  if (myState == STATE_MANOEUVRING)
  {
    myLastFired = wallClock();
    stepManoeuvre();
    return &myDesired;
  }
  RyLog::log(RyLog::Normal, "StallRecover: Bad state");
  return &myDesired;
}

void RyActionStallRecover::stepManoeuvre()
{
  const double heading = myRobot->getTh();
  // The first call of a manoeuvre sets it up and later calls count down. With 50 cycles the count
  // goes from 50 to 1 while moving, and the call that reaches 0 ends it.
  if (myCount == -1 || myState != STATE_MANOEUVRING)
  {
    myCount = myCyclesToMove;
    myState = STATE_MANOEUVRING;
    // 1 is left, 2 is right and 3 is both.
    mySideStalled = (myRobot->isLeftMotorStalled() ? 1 : 0) +
                    (myRobot->isRightMotorStalled() ? 2 : 0);
    if (myMotionFlags & TURN)
    {
      const double right = myRobot->closestCurrentReadingInSector(-120, -60, nullptr, nullptr, true);
      const double left = myRobot->closestCurrentReadingInSector(60, 120, nullptr, nullptr, true);
      // 1 turns left and -1 turns right. With both motors stalled and readings of 900 on the left
      // and 400 on the right, it turns left: from heading 10 by 45 degrees to 55. A negative
      // reading stands for nothing seen on that side.
      int sign;
      if (mySideStalled == 1)
        sign = -1;
      else if (right < 0)
        sign = -1;
      else if (mySideStalled == 2)
        sign = 1;
      else if (left < 0)
        sign = 1;
      else if (left > right)
        sign = 1;
      else
        sign = -1;
      // Fixed once as an absolute heading, so that the target does not move along as the robot
      // turns.
      myDesiredHeading = RyMathUtil::angleSum(heading, sign * myDegreesToTurn);
    }
    else if (myMotionFlags & TURN_LEFT)
      myDesiredHeading = RyMathUtil::angleSum(heading, myDegreesToTurn);
    else if (myMotionFlags & TURN_RIGHT)
      myDesiredHeading = RyMathUtil::angleDifference(heading, myDegreesToTurn);
  }
  else
    --myCount;

  bool driving = false;
  bool turning = false;
  if (myMotionFlags & DRIVE_FLAGS)
  {
    if (!(myMotionFlags & TURN_FLAGS))
      myDesired.setRotVel(0, RyActionDesired::MAX_STRENGTH);
    const bool backward = (myMotionFlags & BACKWARD) != 0;
    const double reading = backward
                             ? myRobot->closestCurrentReadingInSector(120, -120, nullptr, nullptr, true)
                             : myRobot->closestCurrentReadingInSector(-120, 120, nullptr, nullptr, true);
    const double free = reading - myRobot->getParamSet()->getRobotRadius();
    // Obstacles are ignored in the first half, since the robot may have to leave from right beside
    // one. Of 50 cycles, counts 50 to 26 drive on, and from 25 down a reading nearer than the
    // obstacle distance stops it. A negative reading makes free negative, which does not count as
    // an obstacle.
    if (myCount < 1 ||
        (free > 0 && free < myObstacleDistance && myCount <= myCyclesToMove / 2))
      myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
    else
    {
      myDesired.setVel(backward ? -mySpeed : mySpeed, RyActionDesired::MAX_STRENGTH);
      driving = true;
    }
  }
  if (myMotionFlags & TURN_FLAGS)
  {
    if (!(myMotionFlags & DRIVE_FLAGS))
      myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
    // Within 3 degrees counts as arrived, so the robot does not hunt for the exact heading.
    if (myCount < 1 || myDegreesToTurn == 0 ||
        std::fabs(RyMathUtil::angleDifference(heading, myDesiredHeading)) < 3)
      myDesired.setRotVel(0, RyActionDesired::MAX_STRENGTH);
    else
    {
      myDesired.setHeading(myDesiredHeading, RyActionDesired::MAX_STRENGTH);
      turning = true;
    }
  }
  // A step that both drives and turns goes on until both parts are done or the count runs out.
  if (myCount < 1 || (!driving && !turning))
  {
    myState = STATE_IDLE;
    RyLog::log(RyLog::Normal, "StallRecover: done");
    // Drops the zero speeds set above, so this last cycle leaves the motion to other actions.
    myDesired.reset();
  }
}
