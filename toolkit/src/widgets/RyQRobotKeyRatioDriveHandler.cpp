/*
 * Turns key state into RATIO_DRIVE commands for one robot. A key press first passes the
 * availability and event checks; a throttle key then changes the stored throttle preference and
 * resends the drive at once, while other keys go on to the base handler. driveRobot() builds each
 * command from the shared pressed-key flags, which handleRobotCommandSent() clears when a
 * different type of command is sent.
 */
#include "RyQRobotKeyRatioDriveHandler.h"

#include <algorithm>

#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotCommands.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

namespace
{
const int DEFAULT_THROTTLE = 50;
const int THROTTLE_STEP = 5;
const int KEY_F = 70;
const int KEY_B = 66;
const int KEY_PRESS_EVENT = 6;
} // namespace

RyQRobotKeyRatioDriveHandler::RyQRobotKeyRatioDriveHandler(int robotId, bool isFollowingRobot)
  : RyQRobotKeyDriveHandler(robotId, isFollowingRobot),
    myThrottleKeys{KEY_F, KEY_B},
    myThrottleModifiers{RyQKeys::CONTROL_BUTTON, RyQKeys::CONTROL_BUTTON}
{
}

RyQRobotKeyRatioDriveHandler::~RyQRobotKeyRatioDriveHandler() = default;

bool RyQRobotKeyRatioDriveHandler::isDriveAvailable()
{
  RyQRobotToolkit *toolkit =
      myRobotId != RyQ::NULL_ROBOT_ID ? RyQRobotToolkit::getIt(myRobotId) : nullptr;
  RyQRobotCommander *robotCommander = toolkit != nullptr ? toolkit->getRobotCommander() : nullptr;
  // A null toolkit has already given a null commander, so past this test the toolkit can be used
  // without another check.
  if (robotCommander == nullptr ||
      !robotCommander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE))
    return false;
  // A robot that also moves sideways is driven by other controls.
  RyQRobotData *robotData = toolkit->getRobotData();
  // A toolkit without robot data still counts as drivable; a known lateral velocity is what rules
  // the robot out.
  return robotData == nullptr || !robotData->hasLateralVelocity();
}

void RyQRobotKeyRatioDriveHandler::setThrottleKey(int index, int key, int modifiers)
{
  // Index 0 is the key that raises the throttle and index 1 the one that lowers it. Other indexes
  // are ignored here and answered with -1 by the getters.
  if (index < 0 || index > 1)
    return;
  myThrottleKeys[index] = key;
  myThrottleModifiers[index] = modifiers;
}

int RyQRobotKeyRatioDriveHandler::getThrottleKey(int index)
{
  return index >= 0 && index <= 1 ? myThrottleKeys[index] : -1;
}

int RyQRobotKeyRatioDriveHandler::getThrottleModifiers(int index)
{
  return index >= 0 && index <= 1 ? myThrottleModifiers[index] : -1;
}

void RyQRobotKeyRatioDriveHandler::handleRobotCommandSent(int commandType)
{
  // driveRobot() sends this type itself while keys are held, so clearing the flags for it would
  // lose those keys.
  if (commandType == RyQRobotCommander::RATIO_DRIVE)
    return;
  for (bool &isPressed : myAreKeysPressed)
    isPressed = false;
}

void RyQRobotKeyRatioDriveHandler::doKeyPressed(const QObject *source, QString text, int state,
                                                int key)
{
  if (!isDriveAvailable() || !isKeyEventAccepted(KEY_PRESS_EVENT, source, text, state, key))
    return;
  int step = 0;
  // The modifiers must match exactly: by default Control+F adds 5 and Control+B takes 5 away, but
  // a second modifier leaves the step at 0 and the key goes to the base class.
  if (key == myThrottleKeys[0] && state == myThrottleModifiers[0])
    step = THROTTLE_STEP;
  else if (key == myThrottleKeys[1] && state == myThrottleModifiers[1])
    step = -THROTTLE_STEP;
  if (step == 0)
  {
    RyQRobotKeyDriveHandler::doKeyPressed(source, text, state, key);
    return;
  }
  RyQRobotCommanderUserPrefs *prefs = commander() != nullptr ? RyQRobotCommander::getUserPrefs()
                                                             : nullptr;
  if (prefs == nullptr)
    return;
  // The stored ratio stays within the limits even when a step would pass them: were the maximum
  // 100, a ratio of 98 would become 100, not 103.
  const int throttle = std::clamp(prefs->getKeyThrottleRatio() + step, MIN_KEY_THROTTLE,
                                  static_cast<int>(RyQRobotCommands::MAX_THROTTLE_RATIO));
  prefs->setKeyThrottleRatio(throttle);
  recordCommandTime();
  driveRobot();
}

void RyQRobotKeyRatioDriveHandler::driveRobot()
{
  RyQRobotCommander *robotCommander = commander();
  if (robotCommander == nullptr)
    return;
  RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
  const double throttle = prefs != nullptr ? prefs->getKeyThrottleRatio() : DEFAULT_THROTTLE;
  double translation = 0;
  double rotation = 0;
  // Opposite keys cancel out: forward with reverse gives a translation of 0, while forward with
  // turn left gives 100 and 100.
  if (myAreKeysPressed[FORWARD])
    translation += 100;
  if (myAreKeysPressed[REVERSE])
    translation -= 100;
  if (myAreKeysPressed[TURN_LEFT])
    rotation += 100;
  if (myAreKeysPressed[TURN_RIGHT])
    rotation -= 100;
  robotCommander->sendCommand(RyQRobotCommander::RATIO_DRIVE, translation, rotation, throttle,
                              0.0);
}

void RyQRobotKeyRatioDriveHandler::stopRobot()
{
  RyQRobotCommander *robotCommander = commander();
  if (robotCommander == nullptr)
    return;
  robotCommander->sendCommand(RyQRobotCommander::RATIO_DRIVE, 0.0, 0.0, 0.0, 0.0);
}
