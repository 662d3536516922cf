/*
 * Turns the values of the robot joystick handler into percentages for a ratio input. With the
 * deadman required, button 1 must be held and the stick values pass unfiltered. Without it, small
 * deflections are ignored, so a resting stick leaves the input to others.
 */
#include "RyRatioInputRobotJoydrive.h"

#include <cmath>

#include "RyActionRatioInput.h"
#include "RyRobotJoyHandler.h"
#include "Umbo.h"

RyRatioInputRobotJoydrive::RyRatioInputRobotJoydrive(RyRobot *robot, RyActionRatioInput *input,
                                                     int priority, bool requireDeadman)
  : myRobot(robot), myInput(input), myRequireDeadman(requireDeadman), myDeadZoneLast(false),
    myRobotJoyHandler(nullptr), myFireCB(this, &RyRatioInputRobotJoydrive::fireCallback)
{
  if (myInput != nullptr)
    myInput->addFireCallback(priority, &myFireCB);
  myFireCB.setName("RobotJoydrive");
  myRobotJoyHandler = Umbo::getRobotJoyHandler();
  if (myRobotJoyHandler == nullptr && myRobot != nullptr)
  {
    // Kept for the process's other users; nobody deletes it.
    myRobotJoyHandler = new RyRobotJoyHandler(myRobot);
    Umbo::setRobotJoyHandler(myRobotJoyHandler);
  }
}

RyRatioInputRobotJoydrive::~RyRatioInputRobotJoydrive()
{
  if (myInput != nullptr)
    myInput->remFireCallback(&myFireCB);
}

void RyRatioInputRobotJoydrive::fireCallback()
{
  if (myRobotJoyHandler == nullptr || myInput == nullptr)
    return;
  if (myRequireDeadman && !myRobotJoyHandler->getButton1())
  {
    myDeadZoneLast = false;
    return;
  }
  double x = 0;
  double y = 0;
  double throttle = 0;
  myRobotJoyHandler->getValues(&x, &y, &throttle);
  x *= 100;
  y *= 100;
  throttle *= 100;

  bool translating = true;
  bool rotating = true;
  if (!myRequireDeadman)
  {
    // Each axis is tested alone, and exactly 33 still counts as rest. x at 0.5 and y at 0.2 become
    // 50 and 20, so the robot turns and y is sent as 0.
    translating = std::fabs(y) > 33;
    rotating = std::fabs(x) > 33;
  }
  if (translating || rotating)
  {
    myDeadZoneLast = false;
    if (!rotating)
      x = 0;
    if (!translating)
      y = 0;
    myInput->setRatios(y, x, throttle, 0);
  }
  else if (!myDeadZoneLast)
  {
    // Stops once; then other inputs drive while the stick rests.
    myInput->setRatios(0, 0, throttle, 0);
    // A later drive clears this flag, which arms the next single stop.
    myDeadZoneLast = true;
  }
}
