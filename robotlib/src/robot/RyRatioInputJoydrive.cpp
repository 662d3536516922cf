/*
 * Feeds joystick positions into a ratio input as percentages while button 1 is held. The
 * constructor registers a callback with the input, the callback does the work on each firing, and
 * the destructor takes it off again. Without a joystick handler or an input the callback does
 * nothing.
 */
#include "RyRatioInputJoydrive.h"

#include "RyActionJoydrive.h"
#include "RyActionRatioInput.h"
#include "RyJoyHandler.h"

RyRatioInputJoydrive::RyRatioInputJoydrive(RyRobot *robot, RyActionRatioInput *input,
                                           int priority, bool stopIfNoButtonPressed,
                                           bool useOSCalibration)
  : myRobot(robot), myInput(input), myJoyHandler(nullptr), myFiredLast(false),
    myStopIfNoButtonPressed(stopIfNoButtonPressed), myUseOSCal(useOSCalibration),
    myPreviousUseOSCal(useOSCalibration), myFireCB(this, &RyRatioInputJoydrive::fireCallback)
{
  if (myInput != nullptr)
    myInput->addFireCallback(priority, &myFireCB);
  myFireCB.setName("Joydrive");
  myJoyHandler = RyActionJoydrive::processJoyHandler();
}

RyRatioInputJoydrive::~RyRatioInputJoydrive()
{
  if (myInput != nullptr)
    myInput->remFireCallback(&myFireCB);
}

bool RyRatioInputJoydrive::hasJoystick() const
{
  return myJoyHandler != nullptr && myJoyHandler->haveJoystick();
}

void RyRatioInputJoydrive::setUseOSCalibration(bool useOSCal)
{
  myUseOSCal = useOSCal;
  myPreviousUseOSCal = useOSCal;
  if (myJoyHandler != nullptr)
    myJoyHandler->setUseDriverCalibration(useOSCal);
}

void RyRatioInputJoydrive::fireCallback()
{
  if (myJoyHandler == nullptr || myInput == nullptr)
    return;
  RyActionJoydrive::passCalibration(myJoyHandler, myUseOSCal, &myPreviousUseOSCal);
  const bool joystick = myJoyHandler->haveJoystick();
  if (joystick && myJoyHandler->getButton(1))
  {
    double x = 0;
    double y = 0;
    myJoyHandler->getScaledAxes(&x, &y, nullptr);
    // Maps the axis from -1..1 to 0..1, so a centred 0 becomes 0.5 and a throttle of 50; without
    // the axis the throttle is full.
    const double throttle = myJoyHandler->haveZAxis() ? (myJoyHandler->getAxis(3) + 1) / 2 : 1;
    myInput->setRatios(y * 100, -x * 100, throttle * 100, 0);
    // Remembers the drive so that the release sends one stop even without myStopIfNoButtonPressed.
    myFiredLast = true;
  }
  else if (joystick && (myStopIfNoButtonPressed || myFiredLast))
  {
    // Released: stop once (or every cycle when told to).
    myFiredLast = false;
    // Zeroes the motion but hands back the throttle the input already has.
    myInput->setRatios(0, 0, myInput->getThrottleRatio(), 0);
  }
}
