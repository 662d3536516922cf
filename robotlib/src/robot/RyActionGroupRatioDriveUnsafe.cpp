/*
 * Feeds one ratio input action from a key drive, a joystick drive and a robot joystick drive,
 * without adding limiters.
 */
#include "RyActionGroupRatioDriveUnsafe.h"

#include "RyActionRatioInput.h"
#include "RyRatioInputJoydrive.h"
#include "RyRatioInputKeydrive.h"
#include "RyRatioInputRobotJoydrive.h"

RyActionGroupRatioDriveUnsafe::RyActionGroupRatioDriveUnsafe(RyRobot *robot)
  : RyActionGroup(robot)
{
  myInput = new RyActionRatioInput("RatioInput");
  addOwnedAction(myInput, 50);
  myKeydrive = new RyRatioInputKeydrive(robot, myInput, 25, 5);
  myJoydrive = new RyRatioInputJoydrive(robot, myInput, 50, false, true);
  myRobotJoydrive = new RyRatioInputRobotJoydrive(robot, myInput, 75, true);
}

RyActionGroupRatioDriveUnsafe::~RyActionGroupRatioDriveUnsafe()
{
  removeActions();
  disposeActions();
}

void RyActionGroupRatioDriveUnsafe::addToConfig(RyConfig *config, const char *section)
{
  if (myInput != nullptr)
    myInput->addToConfig(config, section);
}

void RyActionGroupRatioDriveUnsafe::disposeActions()
{
  // The three drives were given myInput, so they go before the base class deletes it. Clearing the
  // pointers makes a repeated call harmless, as when a derived destructor has already disposed.
  delete myKeydrive;
  delete myJoydrive;
  delete myRobotJoydrive;
  myKeydrive = nullptr;
  myJoydrive = nullptr;
  myRobotJoydrive = nullptr;
  RyActionGroup::disposeActions();
  myInput = nullptr;
}
