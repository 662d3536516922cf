/*
 * Adds decelerating limiters to the ratio drive of its base class, one each for forward and
 * backward and, on a robot with lateral velocity, one each for left and right. The base
 * constructor has already added the input at priority 50; the limiters follow at 40 down to 37.
 */
#include "RyActionGroupRatioDrive.h"

#include "RyActionDeceleratingLimiter.h"
#include "RyRobot.h"

RyActionGroupRatioDrive::RyActionGroupRatioDrive(RyRobot *robot)
  : RyActionGroupRatioDriveUnsafe(robot), myDeceleratingLimiterLateralLeft(nullptr),
    myDeceleratingLimiterLateralRight(nullptr)
{
  myDeceleratingLimiterForward = new RyActionDeceleratingLimiter(
    "DeceleratingLimiterForward", RyActionDeceleratingLimiter::DIR_FORWARD);
  addOwnedAction(myDeceleratingLimiterForward, 40);
  myDeceleratingLimiterBackward = new RyActionDeceleratingLimiter(
    "DeceleratingLimiterBackward", RyActionDeceleratingLimiter::DIR_BACKWARD);
  addOwnedAction(myDeceleratingLimiterBackward, 39);
  // A null robot is accepted here: the forward and backward limiters are still created and owned,
  // and both lateral pointers stay null.
  if (robot != nullptr && robot->hasLatVel())
  {
    myDeceleratingLimiterLateralLeft = new RyActionDeceleratingLimiter(
      "DeceleratingLimiterLateral", RyActionDeceleratingLimiter::DIR_LEFT);
    addOwnedAction(myDeceleratingLimiterLateralLeft, 38);
    myDeceleratingLimiterLateralRight = new RyActionDeceleratingLimiter(
      "DeceleratingLimiterLateralRight", RyActionDeceleratingLimiter::DIR_RIGHT);
    addOwnedAction(myDeceleratingLimiterLateralRight, 37);
  }
}

RyActionGroupRatioDrive::~RyActionGroupRatioDrive()
{
  removeActions();
  disposeActions();
}

void RyActionGroupRatioDrive::addToConfig(RyConfig *config, const char *section)
{
  RyActionGroupRatioDriveUnsafe::addToConfig(config, section);
  if (myDeceleratingLimiterForward != nullptr)
    myDeceleratingLimiterForward->addToConfig(config, section, "Forward");
  if (myDeceleratingLimiterBackward != nullptr)
    myDeceleratingLimiterBackward->addToConfig(config, section, "Backward");
}

void RyActionGroupRatioDrive::disposeActions()
{
  // The base version deletes the limiters, so the pointers are cleared afterwards and addToConfig
  // then skips them.
  RyActionGroupRatioDriveUnsafe::disposeActions();
  myDeceleratingLimiterForward = nullptr;
  myDeceleratingLimiterBackward = nullptr;
  myDeceleratingLimiterLateralLeft = nullptr;
  myDeceleratingLimiterLateralRight = nullptr;
}
