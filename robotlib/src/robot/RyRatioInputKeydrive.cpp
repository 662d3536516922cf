/*
 * Drives a ratio input from the keyboard. Key presses change stored translation, rotation and
 * lateral percentages, and the fire callback hands these to the input each time it runs.
 * Activation clears the ratios and takes the keys, deactivation gives them back, and myHaveKeys
 * records which state holds. Firing while the keys are not held takes them too, so driving does
 * not depend on activation alone. The key functors are members, so the destructor must unregister
 * them before the object goes.
 */
#include "RyRatioInputKeydrive.h"

#include "RyActionKeydrive.h"
#include "RyActionRatioInput.h"
#include "RyKeyHandler.h"
#include "RyLog.h"
#include "RyRobot.h"
#include "Umbo.h"

RyRatioInputKeydrive::RyRatioInputKeydrive(RyRobot *robot, RyActionRatioInput *input,
                                           int priority, double velIncrement)
  : myUpCB(this, &RyRatioInputKeydrive::up), myDownCB(this, &RyRatioInputKeydrive::down),
    myLeftCB(this, &RyRatioInputKeydrive::left), myRightCB(this, &RyRatioInputKeydrive::right),
    myZCB(this, &RyRatioInputKeydrive::z), myXCB(this, &RyRatioInputKeydrive::x),
    mySpaceCB(this, &RyRatioInputKeydrive::space), myTransRatio(0), myRotRatio(0),
    myThrottle(100), myLatRatio(0), myRobot(robot), myHaveKeys(false),
    myVelIncrement(velIncrement), myLatVelIncrement(velIncrement), myInput(input),
    myFireCB(this, &RyRatioInputKeydrive::fireCallback),
    myActivateCB(this, &RyRatioInputKeydrive::activate),
    myDeactivateCB(this, &RyRatioInputKeydrive::deactivate)
{
  myFireCB.setName("Keydrive");
  if (myInput != nullptr)
  {
    myInput->addFireCallback(priority, &myFireCB);
    myInput->addActivateCallback(&myActivateCB, 2);
    myInput->addDeactivateCallback(&myDeactivateCB, 2);
  }
}

RyRatioInputKeydrive::~RyRatioInputKeydrive()
{
  // The callbacks come off before the keys are given up, since a firing in between would take the
  // keys again.
  if (myInput != nullptr)
  {
    myInput->remFireCallback(&myFireCB);
    myInput->remActivateCallback(&myActivateCB);
    myInput->remDeactivateCallback(&myDeactivateCB);
  }
  if (myHaveKeys)
    giveUpKeys();
}

// Decides whether z and x are registered and removed, so it needs to give the same answer in
// takeKeys and giveUpKeys.
bool RyRatioInputKeydrive::lateral() const
{
  return myRobot != nullptr && myRobot->hasLatVel();
}

void RyRatioInputKeydrive::takeKeys()
{
  // Set before the handler is looked up: without a handler the warning is logged once and
  // fireCallback does not come back here each cycle.
  myHaveKeys = true;
  RyKeyHandler *keyHandler = Umbo::getKeyHandler();
  if (keyHandler == nullptr)
  {
    RyLog::log(RyLog::Terse,
               "RyRatioInputKeydrive::takeKeys: There is no key handler, keydrive will not work.");
    return;
  }
  const struct
  {
    int key;
    RyFunctor *functor;
    const char *name;
    bool lateral;
  } keys[] = {{RyKeyHandler::UP, &myUpCB, "up", false},
              {RyKeyHandler::DOWN, &myDownCB, "down", false},
              {RyKeyHandler::LEFT, &myLeftCB, "left", false},
              {RyKeyHandler::RIGHT, &myRightCB, "right", false},
              {RyKeyHandler::SPACE, &mySpaceCB, "space", false},
              {'z', &myZCB, "z", true},
              {'Z', &myZCB, "Z", true},
              {'x', &myXCB, "x", true},
              {'X', &myXCB, "x", true}};
  const bool sideways = lateral();
  // A key that is already taken is logged and skipped; the remaining keys are still registered.
  for (const auto &k : keys)
    if ((!k.lateral || sideways) && !keyHandler->addKeyHandler(k.key, k.functor))
      RyLog::log(RyLog::Terse,
                 "The key handler already has a key for %s, keydrive will not work correctly.",
                 k.name);
}

void RyRatioInputKeydrive::giveUpKeys()
{
  // Cleared even when there is no handler, so the next activation or firing tries to take the keys
  // again.
  myHaveKeys = false;
  RyKeyHandler *keyHandler = Umbo::getKeyHandler();
  if (keyHandler == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyRatioInputKeydrive::giveUpKeys: There is no key handler, "
                             "something is probably horribly wrong .");
    return;
  }
  const struct
  {
    RyFunctor *functor;
    const char *message;
    bool lateral;
  } keys[] = {
    {&myUpCB,
     "RyRatioInputKeydrive: The key handler already didn't have a key for up, something is wrong.",
     false},
    {&myDownCB,
     "RyRatioInputKeydrive: The key handler already didn't have a key for down, something is "
     "wrong.",
     false},
    {&myLeftCB,
     "RyRatioInputKeydrive: The key handler already didn't have a key for left, something is "
     "wrong.",
     false},
    {&myRightCB,
     "RyRatioInputKeydrive: The key handler already didn't have a key for right, something is "
     "wrong.",
     false},
    {&mySpaceCB,
     "RyRatioInputKeydrive: The key handler didn't have a key for space, something is wrong.",
     false},
    {&myZCB, "RyRatioInputKeydrive: The key handler didn't have a key for z, something is wrong.",
     true},
    {&myXCB, "RyRatioInputKeydrive: The key handler didn't have a key for x, something is wrong.",
     true}};
  const bool sideways = lateral();
  for (const auto &k : keys)
    if ((!k.lateral || sideways) && !keyHandler->remKeyHandler(k.functor))
      RyLog::log(RyLog::Terse, "%s", k.message);
}

void RyRatioInputKeydrive::up()
{
  // With an increment of 25, four presses from 0 reach 100 and a fifth stays there; down then
  // needs eight to reach -100.
  myTransRatio += myVelIncrement;
  if (myTransRatio > 100)
    myTransRatio = 100;
}

void RyRatioInputKeydrive::down()
{
  myTransRatio -= myVelIncrement;
  if (myTransRatio < -100)
    myTransRatio = -100;
}

void RyRatioInputKeydrive::left()
{
  // Set outright rather than stepped, since fireCallback clears it after handing it on.
  myRotRatio = 100;
}

void RyRatioInputKeydrive::right()
{
  myRotRatio = -100;
}

void RyRatioInputKeydrive::z()
{
  myLatRatio += myLatVelIncrement;
  if (myLatRatio > 100)
    myLatRatio = 100;
}

void RyRatioInputKeydrive::x()
{
  myLatRatio -= myLatVelIncrement;
  if (myLatRatio < -100)
    myLatRatio = -100;
}

void RyRatioInputKeydrive::space()
{
  // The throttle is left alone, so it stays at the 100 set in the constructor.
  myTransRatio = 0;
  myRotRatio = 0;
  myLatRatio = 0;
}

void RyRatioInputKeydrive::activate()
{
  myTransRatio = 0;
  myRotRatio = 0;
  myLatRatio = 0;
  // Keys taken earlier by fireCallback stay registered and are not added twice.
  if (!myHaveKeys)
    takeKeys();
}

void RyRatioInputKeydrive::deactivate()
{
  if (myHaveKeys)
    giveUpKeys();
}

void RyRatioInputKeydrive::fireCallback()
{
  if (myInput != nullptr)
  {
    myInput->setTransRatio(myTransRatio);
    myInput->setRotRatio(myRotRatio);
    myInput->setLatRatio(myLatRatio);
    myInput->setThrottleRatio(myThrottle);
  }
  // A turn lasts one cycle a press.
  myRotRatio = 0;
  if (myHaveKeys)
    return;
  // Comes first because takeKeys needs a handler in Umbo and can merely log when there is none.
  if (myRobot != nullptr)
    RyActionKeydrive::processKeyHandler(myRobot);
  takeKeys();
}
