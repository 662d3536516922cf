// The robot object's motion: direct motion requests and the state
// reflector, which turns them, or the actions' resolved desire, into robot
// commands each cycle.
#include "RyRobot.h"

#include <cmath>

#include "RyLog.h"
#include "RyMathUtil.h"
#include "RyRobotParams.h"

namespace
{
const unsigned char COM_PULSE = 0;
// Carries both acceleration and deceleration, told apart by sign: deceleration goes out negative.
// COM_SETRA and COM_LATACCEL work the same way.
const unsigned char COM_SETA = 5;
const unsigned char COM_SETV = 6;
const unsigned char COM_MOVE = 8;
const unsigned char COM_SETRV = 10;
const unsigned char COM_VEL = 11;
const unsigned char COM_HEAD = 12;
const unsigned char COM_RVEL = 21;
const unsigned char COM_SETRA = 23;
const unsigned char COM_VEL2 = 32;
const unsigned char COM_LATVEL = 110;
// The lateral velocity maximum, sent like the translational one.
const unsigned char COM_SETLATV = 111;
const unsigned char COM_LATACCEL = 113;

int roundInt(double value)
{
  return RyMathUtil::roundToInt(value);
}

// A desire weaker than MIN_STRENGTH is treated as not given, so the callers fall back to the
// robot's own limit or to no motion.
bool counts(double strength)
{
  return strength >= RyActionDesired::MIN_STRENGTH;
}

// Whether a limit differs from what was sent last by at least 1.
bool changed(double lastSent, double value)
{
  // The comparison is with the value last sent, not last seen, so small steps add up: after 300
  // was sent, 300.6 is held back but 301.2 goes out.
  return std::fabs(lastSent - value) >= 1;
}
} // namespace

// --- Direct motion requests ---

void RyRobot::requestVelocity(double velocity)
{
  // The request methods just record what is wanted; stateReflector sends it on its next cycle. The
  // set time starts the request's lifetime.
  myTransType = REQUEST_VEL;
  myTransVal = velocity;
  myTransVal2 = 0;
  myTransSetTime.setToNow();
}

// Wheel speeds fix the turning as well, so this takes both axes. On the translational axis
// REQUEST_THIRD means wheel velocities; on the rotational axis it means a rotational velocity.
void RyRobot::requestWheelVelocities(double leftVelocity, double rightVelocity)
{
  myTransType = REQUEST_THIRD;
  myTransVal = leftVelocity;
  myTransVal2 = rightVelocity;
  myTransSetTime.setToNow();
  // REQUEST_DIRECT keeps rotational actions out while sending no rotational motion command, which
  // would disturb the wheel speeds.
  myRotType = REQUEST_DIRECT;
  myRotVal = 0;
  myRotSetTime.setToNow();
}

void RyRobot::requestMove(double distance)
{
  myTransType = REQUEST_MOVE;
  myTransVal = distance;
  myTransVal2 = 0;
  myTransSetTime.setToNow();
  // Progress is measured from this pose, both by isMoveFinished and when the reflector drives the
  // move itself.
  myTransDistStart = myGlobalPose;
}

// Called by the rotational requests, since a wheel command would go on deciding the turn. A plain
// velocity or a move in progress is left running, so the robot can drive and turn under separate
// requests.
void RyRobot::leaveWheelMode()
{
  if (myTransType == REQUEST_THIRD)
  {
    myTransType = REQUEST_DIRECT;
    myTransVal = 0;
    myTransVal2 = 0;
  }
}

// On the rotational axis REQUEST_VEL stands for a heading, not a velocity.
void RyRobot::requestHeading(double heading)
{
  leaveWheelMode();
  myRotType = REQUEST_VEL;
  myRotVal = heading;
  myRotSetTime.setToNow();
}

void RyRobot::requestHeadingChange(double delta)
{
  leaveWheelMode();
  myRotType = REQUEST_VEL;
  // The target is fixed as an absolute heading now: at 30 with a delta of 20 it stays 50 however
  // far the robot has turned since.
  myRotVal = RyMathUtil::normalizeAngle(getTh() + delta);
  myRotSetTime.setToNow();
}

void RyRobot::requestRotVelocity(double velocity)
{
  leaveWheelMode();
  myRotType = REQUEST_THIRD;
  myRotVal = velocity;
  myRotSetTime.setToNow();
}

void RyRobot::requestLatVelocity(double latVelocity)
{
  myLatType = REQUEST_VEL;
  myLatVal = latVelocity;
  myLatSetTime.setToNow();
}

// Makes the action branches compare their next command with a standstill, so the first real motion
// counts as a change and is sent without waiting for the refresh time.
void RyRobot::stoppedActionValues()
{
  myLastActionTransVal = 0;
  myLastActionLatVal = 0;
  myLastActionRotStopped = true;
  myLastActionRotHeading = false;
}

// Sends the zeros at once instead of waiting for the next cycle, then records them as direct
// requests. Without those, the next cycle would go back to the old request or to the actions. The
// zero requests hold until they expire, are replaced or are cleared.
void RyRobot::stop()
{
  comInt(COM_VEL, 0);
  comInt(COM_RVEL, 0);
  if (hasLatVel())
    comInt(COM_LATVEL, 0);
  requestVelocity(0);
  requestRotVelocity(0);
  requestLatVelocity(0);
  stoppedActionValues();
}

// Resets the last types along with the current ones, because hasDirectRequest looks at both. The
// actions then get the axes on the next cycle.
void RyRobot::clearDirectCommands()
{
  myTransType = myLastTransType = REQUEST_NONE;
  myRotType = myLastRotType = REQUEST_NONE;
  myLatType = myLastLatType = REQUEST_NONE;
  stoppedActionValues();
}

// REQUEST_DIRECT matches no sending branch in the direct reflectors, yet counts as a direct
// request, so actions are held off too. Limits and pulses can still go out.
void RyRobot::suspendMotionCommands()
{
  myTransType = myLastTransType = REQUEST_DIRECT;
  myRotType = myLastRotType = REQUEST_DIRECT;
  myLatType = myLastLatType = REQUEST_DIRECT;
}

// Looks at the types alone, not at their age, so a request past its lifetime still counts until it
// is cleared. The lateral axis matters just on robots that have one.
bool RyRobot::hasDirectRequest() const
{
  if (myTransType != 0 || myLastTransType != 0 || myRotType != 0 || myLastRotType != 0)
    return true;
  return hasLatVel() && (myLatType != 0 || myLastLatType != 0);
}

bool RyRobot::isMoveFinished(double delta) const
{
  // A delta of about zero selects the configured tolerance, so an exact match cannot be asked for.
  if (std::fabs(delta) < 0.001)
    delta = myMoveTolerance;
  // With no move active there is nothing to wait for, so the answer is true. This also covers a
  // move that the reflector has ended by switching the type to REQUEST_VEL.
  if (myTransType != REQUEST_MOVING && myTransType != REQUEST_MOVE)
    return true;
  // Straight-line distance, whatever the direction: a move of -1000 with a delta of 40 is finished
  // once the robot is 960 from its start.
  return myTransDistStart.distanceTo(myGlobalPose) >= std::fabs(myTransVal) - delta;
}

bool RyRobot::isHeadingReached(double delta) const
{
  if (std::fabs(delta) < 0.001)
    delta = myHeadingTolerance;
  // True as well when no heading was requested, including while a rotational velocity is in force.
  if (myRotType != REQUEST_VEL)
    return true;
  return std::fabs(RyMathUtil::angleDifference(getTh(), myRotVal)) <= delta;
}

// --- State reflector ---

bool RyRobot::sendLimit(double *lastSent, double value, unsigned char command, bool decel,
                        bool overOne, int indent, const char *label)
{
  // With overOne, values from -1 to 1 are not sent at all, so a limit left at 0 does not reach the
  // controller.
  if ((overOne && std::fabs(value) <= 1) || !changed(*lastSent, value))
    return false;
  // The sign is turned for the command and the log, while lastSent keeps the unturned value: a
  // deceleration of 400 is sent as -400 and remembered as 400, ready for the next comparison.
  const int sent = decel ? -roundInt(value) : roundInt(value);
  comInt(command, RyMathUtil::roundToShort(decel ? -value : value));
  if (myLogMovementSent)
    RyLog::log(RyLog::Normal, "%*s%s of %d", indent, "", label, sent);
  *lastSent = value;
  return true;
}

// A lifetime of 0 means requests do not expire. With 500, a request 499 ms old still holds the
// axis, and at 500 ms it passes to the actions.
bool RyRobot::directApplies(int type, const RyTime &setTime) const
{
  return type != REQUEST_NONE &&
         (myDirectRequestLifetime == 0 || setTime.msecSince() < myDirectRequestLifetime);
}

// Tells whether an unchanged command should be repeated because the last one on this axis is old
// enough.
bool RyRobot::axisDue(const RyTime &sentTime) const
{
  return sentTime.msecSince() >= myStateReflectorRefreshTime;
}

// With a global heading of 90 and an encoder transform of 10, the encoder heading is 80; the raw
// correction is applied on top. The optional output receives that middle value for the log.
int RyRobot::controllerHeading(double globalHeading, int *encoderHeading) const
{
  // The controller steers by its own (raw) heading: take the global
  // heading back through the encoder transform and the encoder correction.
  const double encoder =
    RyMathUtil::normalizeAngle(globalHeading - myEncoderTransform.getTh());
  if (encoderHeading != nullptr)
    *encoderHeading = roundInt(encoder);
  return roundInt(RyMathUtil::normalizeAngle(
    encoder + RyMathUtil::angleDifference(myRawEncoderPose.getTh(), myEncoderPose.getTh())));
}

void RyRobot::stateReflector()
{
  if (!myIsConnected)
    return;
  // Cleared first so that any axis below can raise it; afterwards it tells whether this cycle
  // asked for motion. Each axis chooses between request and actions by itself, so a direct
  // velocity can run beside an action's turn.
  myMotionCommanded = false;
  if (directApplies(myTransType, myTransSetTime))
    reflectTransDirect();
  else
    reflectTransActions();
  if (directApplies(myRotType, myRotSetTime))
    reflectRotDirect();
  else
    reflectRotActions();
  if (hasLatVel())
  {
    if (directApplies(myLatType, myLatSetTime))
      reflectLatDirect();
    else
      reflectLatActions();
  }
  // Has to come last, as it checks the sent times that the axes have just updated.
  reflectPulse();
}

void RyRobot::reflectTransDirect()
{
  // Once the direct request ends, the actions send nothing on this axis until one of them asks for
  // a velocity again.
  myActionTransSet = false;
  int v = roundInt(myTransVal);
  int w = 0;

  if (myParams->getSettableVelMaxes())
    sendLimit(&myLastSentTransVelMax, myTransVelMax, COM_SETV, false, false, 0,
              "Non-action trans max vel");
  if (myParams->getSettableAccsDecs())
  {
    sendLimit(&myLastSentTransAccel, myTransAccel, COM_SETA, false, true, 0,
              "Non-action trans accel");
    sendLimit(&myLastSentTransDecel, myTransDecel, COM_SETA, true, true, 0,
              "Non-action trans decel");
  }

  const bool due = axisDue(myLastTransSent);
  if (myTransType == REQUEST_VEL)
  {
    // The clamped value is what gets compared and stored, so lowering the maximum from 900 to 750
    // during a request of 900 sends 750 on the next cycle.
    const int max = roundInt(myTransVelMax);
    if (v > max)
      v = max;
    if (v < -max)
      v = -max;
    if (v != myLastTransVal || myTransType != myLastTransType || due)
    {
      comInt(COM_VEL, static_cast<short>(v));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "Non-action trans vel of %d", v);
      myLastTransSent.setToNow();
    }
    // Outside the sending test on purpose: a steady velocity counts as motion in cycles that send
    // nothing too.
    if (std::abs(v) > 0.5)
      myMotionCommanded = true;
  }
  else if (myTransType == REQUEST_THIRD)
  {
    // A divisor of 0 is replaced by 1 to avoid dividing by zero.
    const double divisor = myParams->getVel2Divisor() != 0 ? myParams->getVel2Divisor() : 1;
    int left = roundInt(myTransVal / divisor);
    int right = roundInt(myTransVal2 / divisor);
    // Each wheel travels as one signed byte. With a divisor of 20, 1000 becomes 50, while 3000
    // becomes 150 and is held at 127.
    left = left > 127 ? 127 : (left < -128 ? -128 : left);
    right = right > 127 ? 127 : (right < -128 ? -128 : right);
    if (left != myLastTransVal || right != myLastTransVal2 || myTransType != myLastTransType ||
        due)
    {
      com2Bytes(COM_VEL2, static_cast<char>(left), static_cast<char>(right));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "Non-action vel2 of %d %d", left, right);
      myLastTransSent.setToNow();
    }
    if (std::abs(left) > 0.5 || std::abs(right) > 0.5)
      myMotionCommanded = true;
    v = left;
    w = right;
  }
  else if ((myTransType == REQUEST_MOVE || myTransType == REQUEST_MOVING) &&
           myParams->getHasMoveCommand())
  {
    // The move command goes out once. Switching to REQUEST_MOVING stops later cycles from sending
    // it again, which would ask for the distance anew.
    if (myTransType == REQUEST_MOVE)
    {
      comInt(COM_MOVE, static_cast<short>(v));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "Non-action move of %d", v);
      myLastTransSent.setToNow();
      myTransType = REQUEST_MOVING;
      myMotionCommanded = true;
    }
    else if (due)
    {
      com(COM_PULSE);
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "Non-action pulse for dist");
      // Both times are set: the pulse time keeps reflectPulse from sending a second pulse, and the
      // translational time restarts the refresh wait.
      myLastPulseSent.setToNow();
      myLastTransSent.setToNow();
    }
  }
  else if (myTransType == REQUEST_MOVE || myTransType == REQUEST_MOVING)
  {
    // The robot drives the move itself, slowing as the goal comes near.
    myTransType = REQUEST_MOVING;
    const double done = myTransDistStart.distanceTo(myGlobalPose);
    const double remainingDistance = std::fabs(std::fabs(myTransVal) - done);
    // Ends the move once the robot has gone past the distance, or when it is within 10 of it and
    // slower than 30. Near but still fast, it keeps slowing down.
    if (done > std::fabs(myTransVal) || (remainingDistance < 10 && std::fabs(getVel()) < 30))
    {
      comInt(COM_VEL, 0);
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "Non-action move-helper of %d", 0);
      myLastTransSent.setToNow();
      // Becoming a velocity request of 0 makes later cycles hold the robot still instead of
      // judging the move again.
      myTransType = REQUEST_VEL;
      myTransVal = 0;
      v = 0;
    }
    else
    {
      myMotionCommanded = true;
      // The square root lowers the speed smoothly: 900 remaining allows 600, and 100 remaining
      // allows 200. The sign is put back afterwards, because the distances here are absolute.
      double speed = std::sqrt(400 * remainingDistance);
      if (speed > myTransVelMax)
        speed = myTransVelMax;
      if (myTransVal < 0)
        speed = -speed;
      v = roundInt(speed);
      comInt(COM_VEL, static_cast<short>(v));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "Non-action move-helper of %d", v);
      myLastTransSent.setToNow();
    }
  }
  else if (myTransType != REQUEST_DIRECT)
    RyLog::log(RyLog::Terse, "RyRobot::stateReflector: Invalid translational type %d.",
               myTransType);

  // Stores the type as changed above, so a move that just ended in a stop is not sent again next
  // cycle merely because the type differs.
  myLastTransVal = v;
  myLastTransVal2 = w;
  myLastTransType = myTransType;
}

void RyRobot::reflectTransActions()
{
  const RyActionDesired &desired = myActionDesired;
  const bool settable = myParams->getSettableAccsDecs();
  if (myParams->getSettableVelMaxes())
    sendLimit(&myLastSentTransVelMax, myTransVelMax, COM_SETV, false, false, 0,
              "Action-but-robot trans max vel");
  // When an action gives an acceleration but the model cannot set one, nothing is sent; the
  // robot's own value is not used in its place.
  if (counts(desired.getTransAccelStrength()))
  {
    if (settable)
      sendLimit(&myLastSentTransAccel, roundInt(desired.getTransAccel()), COM_SETA, false, true,
                0, "Action trans accel");
  }
  else if (settable)
    sendLimit(&myLastSentTransAccel, myTransAccel, COM_SETA, false, true, 0,
              "Action-but-robot trans accel");
  if (counts(desired.getTransDecelStrength()))
  {
    if (settable)
      sendLimit(&myLastSentTransDecel, roundInt(desired.getTransDecel()), COM_SETA, true, true,
                0, "Action trans decel");
  }
  else if (settable)
    sendLimit(&myLastSentTransDecel, myTransDecel, COM_SETA, true, true, 0,
              "Action-but-robot trans decel");

  // Actions can tighten the limits but not widen them: with a maximum of 750, an action's 400
  // gives 400 and its 900 is ignored. The reverse limit may come with either sign, as its absolute
  // value is negated.
  double upper = myTransVelMax;
  if (counts(desired.getMaxTransVelStrength()) && desired.getMaxTransVel() <= myTransVelMax)
    upper = desired.getMaxTransVel();
  double lower = -myTransVelMax;
  if (counts(desired.getMaxTransNegVelStrength()) &&
      -std::fabs(desired.getMaxTransNegVel()) >= -myTransVelMax)
    lower = -std::fabs(desired.getMaxTransNegVel());

  // Without a velocity desire v stays 0 while myActionTransSet may still be true from an earlier
  // cycle. The stop is then sent when an action lets go, yet actions that never asked for a
  // velocity send none.
  int v = 0;
  if (counts(desired.getVelStrength()))
  {
    v = roundInt(desired.getVel());
    myActionTransSet = true;
  }
  if (std::abs(v) > 0.5)
    myMotionCommanded = true;
  if (v > roundInt(upper))
    v = roundInt(upper);
  if (v < roundInt(lower))
    v = roundInt(lower);

  if (myActionTransSet && (axisDue(myLastTransSent) || v != myLastActionTransVal))
  {
    comInt(COM_VEL, static_cast<short>(v));
    if (myLogMovementSent)
      RyLog::log(RyLog::Normal, "Action trans vel of %d", v);
    myLastTransSent.setToNow();
  }
  myLastActionTransVal = v;
}

void RyRobot::reflectRotDirect()
{
  myActionRotSet = false;
  if (myParams->getSettableVelMaxes() && changed(myLastSentRotVelMax, myRotVelMax))
  {
    // The rotational maximum goes out without a log line.
    comInt(COM_SETRV, RyMathUtil::roundToShort(myRotVelMax));
    myLastSentRotVelMax = myRotVelMax;
  }
  if (myParams->getSettableAccsDecs())
  {
    sendLimit(&myLastSentRotAccel, myRotAccel, COM_SETRA, false, true, 25,
              "Non-action rot accel");
    sendLimit(&myLastSentRotDecel, myRotDecel, COM_SETRA, true, true, 25,
              "Non-action rot decel");
  }

  const bool due = axisDue(myLastRotSent);
  // Starts from the last value so that REQUEST_DIRECT, which sets no new one, leaves the
  // remembered command as it was.
  int q = myLastRotVal;
  if (myRotType == REQUEST_VEL)
  {
    int encoder = 0;
    // Worked out anew each cycle, because a changed encoder transform or correction moves the
    // controller's number for the same global heading.
    q = controllerHeading(myRotVal, &encoder);
    // Sent again only when it changed or the refresh time came round, not
    // on every cycle the robot is still turning toward it.
    if (q != myLastRotVal || myRotType != myLastRotType || due)
    {
      comInt(COM_HEAD, static_cast<short>(q));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "%25sNon-action rot heading of %d (encoder %d, raw %d)", "",
                   roundInt(myRotVal), encoder, q);
      myLastRotSent.setToNow();
    }
    if (std::fabs(RyMathUtil::angleDifference(myRotVal, getTh())) > 1)
      myMotionCommanded = true;
  }
  else if (myRotType == REQUEST_THIRD)
  {
    q = roundInt(myRotVal);
    if (q != myLastRotVal || myRotType != myLastRotType || due)
    {
      comInt(COM_RVEL, static_cast<short>(q));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "%25sNon-action rot vel of %d", "", q);
      myLastRotSent.setToNow();
      if (std::abs(q) > 0.5)
        myMotionCommanded = true;
    }
  }
  else if (myRotType != REQUEST_DIRECT)
    RyLog::log(RyLog::Terse, "RyRobot::stateReflector: Invalid rotation type %d.", myRotType);

  myLastRotVal = q;
  myLastRotType = myRotType;
}

void RyRobot::reflectRotActions()
{
  const RyActionDesired &desired = myActionDesired;
  if (counts(desired.getMaxRotVelStrength()))
  {
    // Capped by the absolute maximum rather than by myRotVelMax, so an action may go above the
    // robot's current setting.
    double max = desired.getMaxRotVel();
    if (max > myAbsoluteMaxRotVel)
      max = myAbsoluteMaxRotVel;
    sendLimit(&myLastSentRotVelMax, roundInt(max), COM_SETRV, false, false, 25,
              "Action rot vel max");
  }
  else if (myParams->getSettableVelMaxes())
    sendLimit(&myLastSentRotVelMax, myRotVelMax, COM_SETRV, false, false, 25,
              "Action-but-robot rot vel max");
  // Action values are sent without the overOne filter here, so 0 or 1 can go out; the robot's own
  // values keep the filter.
  if (counts(desired.getRotAccelStrength()))
    sendLimit(&myLastSentRotAccel, roundInt(desired.getRotAccel()), COM_SETRA, false, false, 25,
              "Action rot accel");
  else if (myParams->getSettableAccsDecs())
    sendLimit(&myLastSentRotAccel, myRotAccel, COM_SETRA, false, true, 25,
              "Action-but-robot rot accel");
  if (counts(desired.getRotDecelStrength()))
    sendLimit(&myLastSentRotDecel, roundInt(desired.getRotDecel()), COM_SETRA, true, false, 25,
              "Action rot decel");
  else if (myParams->getSettableAccsDecs())
    sendLimit(&myLastSentRotDecel, myRotDecel, COM_SETRA, true, true, 25,
              "Action-but-robot rot decel");

  // The two flags say what q means: stopped sends a rotational velocity of 0, heading sends q as a
  // heading, and neither sends q as a velocity.
  bool stopped = true;
  bool heading = false;
  int q = 0;
  int encoder = 0;
  // A heading change wins over a rotational velocity when both are strong enough. One that rounds
  // to 0, such as 0.4, is still a desire and gives a stop.
  if (counts(desired.getDeltaHeadingStrength()))
  {
    if (roundInt(desired.getDeltaHeading()) != 0)
    {
      // The delta is relative to where the robot points now, so the target is rebuilt from the
      // current heading in each cycle.
      q = controllerHeading(getTh() + desired.getDeltaHeading(), &encoder);
      heading = true;
      stopped = false;
      myMotionCommanded = true;
    }
    myActionRotSet = true;
  }
  else if (counts(desired.getRotVelStrength()))
  {
    if (roundInt(desired.getRotVel()) != 0)
    {
      q = roundInt(desired.getRotVel());
      stopped = false;
      myMotionCommanded = true;
    }
    myActionRotSet = true;
  }

  // The kind is compared as well as the number, since 30 as a heading and 30 as a velocity are
  // different commands.
  if (myActionRotSet &&
      (myLastRotSent.msecSince() > myStateReflectorRefreshTime ||
       stopped != myLastActionRotStopped || q != myLastActionRotVal ||
       heading != myLastActionRotHeading))
  {
    if (stopped)
    {
      comInt(COM_RVEL, 0);
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "%25sAction rot vel of 0 (rotStopped)", "");
    }
    else if (heading)
    {
      comInt(COM_HEAD, static_cast<short>(q));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "%25sAction rot heading of %d (encoder %d, raw %d)", "",
                   roundInt(getTh() + desired.getDeltaHeading()), encoder, q);
    }
    else
    {
      comInt(COM_RVEL, static_cast<short>(q));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "%25sAction rot vel of %d", "", q);
    }
    myLastRotSent.setToNow();
  }
  myLastActionRotVal = q;
  myLastActionRotStopped = stopped;
  myLastActionRotHeading = heading;
}

// Serves both lateral reflectors. Direct requests use the robot's own accelerations and return
// early; for actions, a strong enough desire replaces each of them separately.
void RyRobot::reflectLatLimits(bool fromActions)
{
  if (myParams->getSettableVelMaxes())
    sendLimit(&myLastSentLatVelMax, myLatVelMax, COM_SETLATV, false, false, 12,
              fromActions ? "Action-but-robot lat max vel" : "Non-action lat max vel");

  const RyActionDesired &desired = myActionDesired;
  if (!fromActions)
  {
    sendLimit(&myLastSentLatAccel, myLatAccel, COM_LATACCEL, false, true, 12,
              "Non-action lat accel");
    sendLimit(&myLastSentLatDecel, myLatDecel, COM_LATACCEL, true, true, 12,
              "Non-action lat decel");
    return;
  }
  if (counts(desired.getLatAccelStrength()))
    sendLimit(&myLastSentLatAccel, roundInt(desired.getLatAccel()), COM_LATACCEL, false, true,
              12, "Action lat accel");
  else
    sendLimit(&myLastSentLatAccel, myLatAccel, COM_LATACCEL, false, true, 12,
              "Action-but-robot lat accel");
  if (counts(desired.getLatDecelStrength()))
    sendLimit(&myLastSentLatDecel, roundInt(desired.getLatDecel()), COM_LATACCEL, true, true, 12,
              "Action lat decel");
  else
    sendLimit(&myLastSentLatDecel, myLatDecel, COM_LATACCEL, true, true, 12,
              "Action-but-robot lat decel");
}

void RyRobot::reflectLatDirect()
{
  // Same hand-over rule as on the other axes: actions must ask again before they may send.
  myActionLatSet = false;
  int v = roundInt(myLatVal);
  reflectLatLimits(false);
  if (myLatType == REQUEST_VEL)
  {
    const int max = roundInt(myLatVelMax);
    if (v > max)
      v = max;
    if (v < -max)
      v = -max;
    if (v != myLastLatVal || myLatType != myLastLatType || axisDue(myLastLatSent))
    {
      comInt(COM_LATVEL, static_cast<short>(v));
      if (myLogMovementSent)
        RyLog::log(RyLog::Normal, "%12sNon-action lat vel of %d", "", v);
      myLastLatSent.setToNow();
    }
    if (std::abs(v) > 0.5)
      myMotionCommanded = true;
  }
  else if (myLatType != REQUEST_DIRECT)
    RyLog::log(RyLog::Terse, "RyRobot::stateReflector: Invalid lat type %d.", myLatType);
  myLastLatVal = v;
  myLastLatType = myLatType;
}

void RyRobot::reflectLatActions()
{
  const RyActionDesired &desired = myActionDesired;
  reflectLatLimits(true);
  // Both bounds are magnitudes, with left positive and right negative. A right maximum of 150
  // turns a desired -300 into -150 and leaves positive values alone.
  double left = myLatVelMax;
  if (counts(desired.getMaxLeftLatVelStrength()) && desired.getMaxLeftLatVel() <= myLatVelMax)
    left = desired.getMaxLeftLatVel();
  double right = myLatVelMax;
  if (counts(desired.getMaxRightLatVelStrength()) && desired.getMaxRightLatVel() <= myLatVelMax)
    right = desired.getMaxRightLatVel();

  int v = 0;
  if (counts(desired.getLatVelStrength()))
  {
    v = roundInt(desired.getLatVel());
    myActionLatSet = true;
  }
  if (std::abs(v) > 0.5)
    myMotionCommanded = true;
  if (v > 0 && v > roundInt(left))
    v = roundInt(left);
  if (v < 0 && v < -roundInt(right))
    v = -roundInt(right);

  if (myActionLatSet && (axisDue(myLastLatSent) || v != myLastActionLatVal))
  {
    comInt(COM_LATVEL, static_cast<short>(v));
    if (myLogMovementSent)
      RyLog::log(RyLog::Normal, "%12sAction lat vel of %d", "", v);
    myLastLatSent.setToNow();
  }
  myLastActionLatVal = v;
}

// Sends a pulse when the axes and the last pulse have all been quiet for longer than the refresh
// time, so the controller still hears from the program while no command is due.
void RyRobot::reflectPulse()
{
  const int refresh = myStateReflectorRefreshTime;
  if (myLastRotSent.msecSince() > refresh && myLastTransSent.msecSince() > refresh &&
      myLastPulseSent.msecSince() > refresh &&
      (!hasLatVel() || myLastLatSent.msecSince() > refresh))
  {
    com(COM_PULSE);
    if (myLogMovementSent)
      RyLog::log(RyLog::Normal, "Pulse");
    myLastPulseSent.setToNow();
  }
}
