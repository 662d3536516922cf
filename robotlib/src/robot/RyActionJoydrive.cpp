/*
 * Drives the robot from a joystick while button 1 is held. The joystick handler is shared through
 * Umbo and is created here if there is none yet. fire() first passes on a changed calibration
 * setting, then scales the axes by the maximum speeds or, for speed, by the throttle range. With
 * no button pressed it either asks for a stop or returns nothing, so lower priorities can act.
 */
#include "RyActionJoydrive.h"

#include "RyJoyHandler.h"
#include "Umbo.h"

RyActionJoydrive::RyActionJoydrive(const char *name, double transVelMax, double turnAmountMax,
                                   bool stopIfNoButtonPressed, bool useOSCalibration)
  : RyAction(name, "This action reads the joystick and sets the translational and rotational "
                   "velocities based on this."),
    myUseThrottle(false), myLowThrottle(0), myHighThrottle(0)
{
  myJoyHandler = processJoyHandler();
  setMaxSpeeds(transVelMax, turnAmountMax);
  // The arguments hold the addresses of the members, so a value changed through them is seen by
  // the next fire().
  addArgument(RyArg("trans vel max", &myTransVelMax,
                    "The full speed to go when the joystick is maxed forwards/backwards (mm/sec)"));
  addArgument(RyArg("turn amount max", &myTurnAmountMax,
                    "The full amount to turn if the joystick is pushed all the way right/left "
                    "(deg)"));
  addArgument(RyArg("stop if no button pressed", &myStopIfNoButtonPressed,
                    "If this is true, then joydrive will stop the robot if there is no button "
                    "pressed, otherwise it will just let whatever lower priority things go."));
  addArgument(RyArg("use os calibration for joystick", &myUseOSCal,
                    "If this is true then the os calibration for the joystick will be used, "
                    "otherwise autocalibration will be used."));
  myStopIfNoButtonPressed = stopIfNoButtonPressed;
  myUseOSCal = useOSCalibration;
  myPreviousUseOSCal = useOSCalibration;
}

RyActionJoydrive::~RyActionJoydrive() = default;

RyJoyHandler *RyActionJoydrive::processJoyHandler()
{
  RyJoyHandler *joyHandler = Umbo::getJoyHandler();
  if (joyHandler == nullptr)
  {
    // Kept for every other user of the joystick; nobody deletes it.
    joyHandler = new RyJoyHandler(true, false);
    // Set up before it is published, so that other users do not get a handler without init().
    joyHandler->init();
    Umbo::setJoyHandler(joyHandler);
  }
  return joyHandler;
}

void RyActionJoydrive::passCalibration(RyJoyHandler *joyHandler, bool useOSCal,
                                       bool *previousUseOSCal)
{
  // The handler is told only on a change, so fire() can call this each cycle.
  if (*previousUseOSCal == useOSCal)
    return;
  joyHandler->setUseDriverCalibration(useOSCal);
  *previousUseOSCal = useOSCal;
}

bool RyActionJoydrive::hasJoystick() const
{
  return myJoyHandler != nullptr && myJoyHandler->haveJoystick();
}

void RyActionJoydrive::setUseOSCalibration(bool useOSCal)
{
  myUseOSCal = useOSCal;
  // Kept in step, so that fire() does not pass the same setting on again.
  myPreviousUseOSCal = useOSCal;
  if (myJoyHandler != nullptr)
    myJoyHandler->setUseDriverCalibration(useOSCal);
}

void RyActionJoydrive::setMaxSpeeds(double transVelMax, double turnAmountMax)
{
  myTransVelMax = transVelMax;
  myTurnAmountMax = turnAmountMax;
}

void RyActionJoydrive::setThrottleSpeeds(double low, double high)
{
  // From here on a joystick with a Z axis takes its speed range from the throttle and not from
  // myTransVelMax.
  myUseThrottle = true;
  myLowThrottle = low;
  myHighThrottle = high;
}

RyActionDesired *RyActionJoydrive::fire(RyActionDesired)
{
  myDesired.reset();
  if (myJoyHandler == nullptr)
    return nullptr;
  // An argument changed through getArg takes effect here.
  passCalibration(myJoyHandler, myUseOSCal, &myPreviousUseOSCal);
  const bool joystick = myJoyHandler->haveJoystick();
  if (joystick && myJoyHandler->getButton(1))
  {
    double x = 0;
    double y = 0;
    myJoyHandler->getScaledAxes(&x, &y, nullptr);
    const double rotation = x * myTurnAmountMax;
    double speed;
    if (myUseThrottle && myJoyHandler->haveZAxis())
    {
      // Maps the axis from -1..1 to 0..1. With speeds 100 and 400, an axis at 0 gives 0.5 and so
      // 250 mm/sec when y is 1.
      const double throttle = (myJoyHandler->getAxis(3) + 1) / 2;
      speed = (myLowThrottle + (myHighThrottle - myLowThrottle) * throttle) * y;
    }
    else
      speed = y * myTransVelMax;
    myDesired.setVel(speed, RyActionDesired::MAX_STRENGTH);
    // Stick to the right turns the robot clockwise.
    myDesired.setDeltaHeading(-rotation, RyActionDesired::MAX_STRENGTH);
    return &myDesired;
  }
  if (joystick && myStopIfNoButtonPressed)
  {
    // Full strength zeros hold the robot still, where nullptr would leave the motion to lower
    // priorities.
    myDesired.setVel(0, RyActionDesired::MAX_STRENGTH);
    myDesired.setDeltaHeading(0, RyActionDesired::MAX_STRENGTH);
    return &myDesired;
  }
  return nullptr;
}
