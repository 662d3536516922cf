/*
 * Turns held direction keys into drive commands for one robot. Key events arrive through the
 * public calls or the slots and meet in doKeyPressed() and doKeyReleased(), which keep
 * myAreKeysPressed up to date. driveRobot() then sends a velocity built from all the keys held,
 * and stopRobot() sends zero once the last is let go. Lost focus and commands from elsewhere also
 * release the keys. Auto-repeated presses are thinned out by the time of the last command.
 */
#include "RyQRobotKeyDriveHandler.h"

#include <QtDebug>
#include <cstdlib>

#include "RyQEnv.h"
#include "RyQGlobal.h"
#include "RyQKeys.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQSystemEventFunctorImpl.h"

namespace
{
// Velocities used when the robot command preferences are missing.
const int DEFAULT_FORWARD_VELOCITY = 500;
const int DEFAULT_REVERSE_VELOCITY = 200;
const int DEFAULT_TURN_VELOCITY = 50;
const int KEY_PRESS_EVENT = 6;
const int KEY_RELEASE_EVENT = 7;
const int MILLISECONDS_PER_DAY = 24 * 60 * 60 * 1000;
} // namespace

// Arrow keys without modifiers are the default; the last two directions start unassigned, marked
// by -1.
RyQRobotKeyDriveHandler::RyQRobotKeyDriveHandler(int robotId, bool isFollowingRobot)
  : myRobotId(RyQ::NULL_ROBOT_ID),
    myModifierMask(RyQKeys::KEY_BUTTON_MASK),
    myDirectionKeys{RyQKeys::KEY_UP, RyQKeys::KEY_DOWN, RyQKeys::KEY_RIGHT, RyQKeys::KEY_LEFT, -1,
                    -1},
    myDirectionModifiers{0, 0, 0, 0, 0, 0},
    myAreKeysPressed{false, false, false, false, false, false},
    myConnectedCommander(nullptr)
{
  setRobotId(robotId);
  if (isFollowingRobot && RyQEnv::getIt() != nullptr)
    RyQEnv::getIt()->addRobotIdListener(this);
}

RyQRobotKeyDriveHandler::~RyQRobotKeyDriveHandler() = default;

int RyQRobotKeyDriveHandler::robotId()
{
  return myRobotId;
}

// Looked up afresh on every call and null without a robot, so callers must check.
// myConnectedCommander serves only to undo the signal connections.
RyQRobotCommander *RyQRobotKeyDriveHandler::commander()
{
  return myRobotId != RyQ::NULL_ROBOT_ID ? RyQRobotCommander::getIt(myRobotId) : nullptr;
}

// A key of -1 unassigns the direction, and a direction out of range is ignored. Modifier bits
// outside myModifierMask would keep the key from ever matching a press, since findDirection()
// masks the event's state but not the stored value.
void RyQRobotKeyDriveHandler::setDirectionKey(int direction, int key, int modifiers)
{
  if (direction < 0 || direction >= DIRECTION_COUNT)
    return;
  myDirectionKeys[direction] = key;
  myDirectionModifiers[direction] = modifiers;
}

int RyQRobotKeyDriveHandler::getDirectionKey(int direction)
{
  return direction >= 0 && direction < DIRECTION_COUNT ? myDirectionKeys[direction] : -1;
}

int RyQRobotKeyDriveHandler::getDirectionModifiers(int direction)
{
  return direction >= 0 && direction < DIRECTION_COUNT ? myDirectionModifiers[direction] : -1;
}

void RyQRobotKeyDriveHandler::setModifierMask(int mask)
{
  myModifierMask = mask;
}

int RyQRobotKeyDriveHandler::getModifierMask()
{
  return myModifierMask;
}

bool RyQRobotKeyDriveHandler::isDirectionPressed(int direction) const
{
  return direction >= 0 && direction < DIRECTION_COUNT && myAreKeysPressed[direction];
}

void RyQRobotKeyDriveHandler::keyPressed(const QObject *source, const QString &text, int state,
                                         int key)
{
  doKeyPressed(source, text, state, key);
}

void RyQRobotKeyDriveHandler::keyReleased(const QObject *source, const QString &text, int state,
                                          int key)
{
  doKeyReleased(source, text, state, key);
}

void RyQRobotKeyDriveHandler::focusChanged(const QObject *, bool hasFocus)
{
  handleFocusChanged(hasFocus);
}

// Plain DRIVE is used only where RATIO_DRIVE isn't available; with both on offer, this handler
// ignores the keys.
bool RyQRobotKeyDriveHandler::isDriveAvailable()
{
  RyQRobotCommander *robotCommander = commander();
  return robotCommander != nullptr &&
         robotCommander->isCommandAvailable(RyQRobotCommander::DRIVE) &&
         !robotCommander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE);
}

void RyQRobotKeyDriveHandler::handleRobotCommandSent(int commandType)
{
  // Drive commands are also what this class sends, so reacting to them would release the keys at
  // the first press.
  if (commandType == RyQRobotCommander::DRIVE)
    return;
  // Another command (a stop, a goal) took the robot over: the held keys
  // no longer drive it.
  isAnyKeyPressed(true);
}

void RyQRobotKeyDriveHandler::setRobotId(int robotId)
{
  // The old commander must be let go before the id changes, or its commands would still release
  // keys held for the new robot.
  if (myConnectedCommander != nullptr)
    disconnect(myConnectedCommander, nullptr, this, nullptr);
  myConnectedCommander = nullptr;
  myRobotId = robotId;
  RyQRobotCommander *robotCommander = commander();
  if (robotCommander != nullptr)
  {
    connect(robotCommander, &RyQRobotCommander::robotCommandSent, this,
            &RyQRobotKeyDriveHandler::handleRobotCommandSent);
    // Without this reset, the next setRobotId() would call disconnect() on a deleted object.
    connect(robotCommander, &QObject::destroyed, this,
            [this](QObject *gone) {
              if (gone == myConnectedCommander)
                myConnectedCommander = nullptr;
            });
    myConnectedCommander = robotCommander;
  }
}

// sender() is set only while a signal is being delivered. Called directly, this slot passes a null
// source, and the auto-repeat check is then skipped.
void RyQRobotKeyDriveHandler::handleKeyPressed(const QString &text, int state, int key)
{
  doKeyPressed(sender(), text, state, key);
}

void RyQRobotKeyDriveHandler::handleKeyReleased(const QString &text, int state, int key)
{
  doKeyReleased(sender(), text, state, key);
}

// Once focus is gone, the key releases may go to another widget, so the robot is stopped now
// rather than left running.
void RyQRobotKeyDriveHandler::handleFocusChanged(bool hasFocus)
{
  if (hasFocus || !isDriveAvailable())
    return;
  if (isAnyKeyPressed(true))
  {
    recordCommandTime();
    stopRobot();
  }
}

// Sends a stop only if a key was held, so a robot driven by something else isn't disturbed.
void RyQRobotKeyDriveHandler::stopDriving()
{
  if (isAnyKeyPressed(true))
  {
    recordCommandTime();
    stopRobot();
  }
}

void RyQRobotKeyDriveHandler::doKeyPressed(const QObject *source, QString text, int state,
                                           int key)
{
  if (!isDriveAvailable() || !isKeyEventAccepted(KEY_PRESS_EVENT, source, text, state, key))
    return;
  const int direction = findDirection(key, state, false);
  if (direction < 0)
  {
    // The key without its modifier (or with another) lets the direction
    // go, as if it had been released.
    const int anyDirection = findDirection(key, state, true);
    if (anyDirection >= 0)
      doKeyReleased(source, text, myDirectionModifiers[anyDirection], key);
    return;
  }
  // The signal marks only the first press; accepted repeats skip it but still send the drive
  // command again.
  if (!myAreKeysPressed[direction])
  {
    myAreKeysPressed[direction] = true;
    emit directionKeyPressed(direction);
  }
  recordCommandTime();
  driveRobot();
}

void RyQRobotKeyDriveHandler::doKeyReleased(const QObject *source, QString text, int state,
                                            int key)
{
  if (!isDriveAvailable() || !isKeyEventAccepted(KEY_RELEASE_EVENT, source, text, state, key))
    return;
  // Modifiers are ignored because the user may let go of the modifier before the key.
  const int direction = findDirection(key, state, true);
  if (direction < 0)
    return;
  // Happens when the key was already released in here, for instance by another command or a loss
  // of focus.
  if (!myAreKeysPressed[direction])
  {
    qDebug("RyQRobotKeyDriveHandler::doKeyReleased() not myAreKeysPressed (%i)", direction);
    return;
  }
  qDebug("RyQRobotKeyDriveHandler::doKeyReleased() resetting key pressed d = %i", direction);
  myAreKeysPressed[direction] = false;
  emit directionKeyReleased(direction);
  // With another key still down the robot keeps moving: letting go of left while forward is held
  // leaves plain forward motion.
  if (isAnyKeyPressed(false))
  {
    qDebug("RyQRobotKeyDriveHandler::doKeyReleased() isAnyKeyPressed driveRobot");
    recordCommandTime();
    driveRobot();
  }
  else
  {
    qDebug("RyQRobotKeyDriveHandler::doKeyReleased() stopRobot");
    recordCommandTime();
    stopRobot();
  }
}

// Tells whether any key was held when the call began. With isRelease it also lets go of every one
// and emits its signal, which is why the loop doesn't stop at the first hit.
bool RyQRobotKeyDriveHandler::isAnyKeyPressed(bool isRelease)
{
  bool isAny = false;
  for (int direction = 0; direction < DIRECTION_COUNT; ++direction)
  {
    if (!myAreKeysPressed[direction])
      continue;
    isAny = true;
    if (isRelease)
    {
      myAreKeysPressed[direction] = false;
      emit directionKeyReleased(direction);
    }
  }
  return isAny;
}

// Returns the first direction bound to the key, or -1. Unless isAnyModifiers is set, the masked
// modifiers must match exactly, so an extra one rules the direction out.
int RyQRobotKeyDriveHandler::findDirection(int key, int state, bool isAnyModifiers)
{
  for (int direction = 0; direction < DIRECTION_COUNT; ++direction)
  {
    if (myDirectionKeys[direction] == -1 || myDirectionKeys[direction] != key)
      continue;
    if (isAnyModifiers || myDirectionModifiers[direction] == (state & myModifierMask))
      return direction;
  }
  return -1;
}

void RyQRobotKeyDriveHandler::driveRobot()
{
  RyQRobotCommander *robotCommander = commander();
  if (robotCommander == nullptr)
    return;
  RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
  const int forward = prefs != nullptr ? prefs->getForwardKeyVelocity() : DEFAULT_FORWARD_VELOCITY;
  const int reverse = prefs != nullptr ? prefs->getReverseKeyVelocity() : DEFAULT_REVERSE_VELOCITY;
  const int turn = prefs != nullptr ? prefs->getTurnKeyVelocity() : DEFAULT_TURN_VELOCITY;
  // Opposite keys are summed, not ranked: at the default velocities, forward and reverse together
  // give 500 - 200 = 300, and left and right cancel out. Left is the positive rotation.
  int translation = 0;
  int rotation = 0;
  if (myAreKeysPressed[FORWARD])
    translation += forward;
  if (myAreKeysPressed[REVERSE])
    translation -= reverse;
  if (myAreKeysPressed[TURN_LEFT])
    rotation += turn;
  if (myAreKeysPressed[TURN_RIGHT])
    rotation -= turn;
  robotCommander->sendCommand(RyQRobotCommander::DRIVE, rotation, translation);
}

void RyQRobotKeyDriveHandler::stopRobot()
{
  // A key let go after the robot went away has nothing left to stop.
  RyQRobotCommander *robotCommander = commander();
  if (robotCommander == nullptr)
    return;
  robotCommander->sendCommand(RyQRobotCommander::DRIVE, 0, 0);
}

// Lets real key events through and filters auto-repeats, which only a RyQSystemEventFunctorImpl
// source can report. A repeated release is dropped, as it would stop the robot while the key is
// still down. A repeated press passes once the send interval is over: with an interval of 100 ms,
// one after 40 ms is dropped and one after 120 ms is accepted.
bool RyQRobotKeyDriveHandler::isKeyEventAccepted(int eventType, const QObject *source,
                                                 const QString &, int, int)
{
  auto *widget = dynamic_cast<RyQSystemEventFunctorImpl *>(const_cast<QObject *>(source));
  if (widget == nullptr || !widget->isKeyAutoRepeat())
    return true;
  if (eventType == KEY_RELEASE_EVENT)
    return false;
  RyQRobotCommanderUserPrefs *prefs = commander() != nullptr ? RyQRobotCommander::getUserPrefs()
                                                             : nullptr;
  if (prefs == nullptr || prefs->getKeyDriveSendInterval() <= 0)
    return false;
  if (myLastCommandTime.isNull())
    return true;
  // From 23:59:59.900 to 00:00:00.050 the raw difference is 86399850 ms; taken from a full day it
  // becomes the true 150.
  int elapsed = std::abs(myLastCommandTime.msecsTo(QTime::currentTime()));
  // Across midnight the difference of the times of day wraps.
  if (elapsed > MILLISECONDS_PER_DAY / 2)
    elapsed = MILLISECONDS_PER_DAY - elapsed;
  return elapsed >= prefs->getKeyDriveSendInterval();
}

// Called before each send that a key event, a loss of focus or stopDriving() causes, so the repeat
// interval counts from the latest command.
void RyQRobotKeyDriveHandler::recordCommandTime()
{
  myLastCommandTime = QTime::currentTime();
}
