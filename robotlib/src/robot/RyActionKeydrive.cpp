/*
 * Drives the robot from the arrow keys, with space to stop. The arrow callbacks only collect
 * changes in speed and heading; fire() applies them once per cycle. The speed is held between
 * cycles, while a turn lasts for the one cycle that uses it. The keys belong to a handler shared
 * through Umbo, taken in setRobot() or activate() and given back in deactivate() or the
 * destructor.
 */
#include "RyActionKeydrive.h"

#include <cmath>

#include "RyKeyHandler.h"
#include "RyLog.h"
#include "RyRobot.h"
#include "Umbo.h"

RyActionKeydrive::RyActionKeydrive(const char *name, double transVelMax, double turnAmountMax,
                                   double velIncrement, double turnIncrement)
  : RyAction(name, "This action reads the keyboard arrow keys and sets the translational and "
                   "rotational velocities based on this."),
    myUpCB(this, &RyActionKeydrive::up), myDownCB(this, &RyActionKeydrive::down),
    myLeftCB(this, &RyActionKeydrive::left), myRightCB(this, &RyActionKeydrive::right),
    mySpaceCB(this, &RyActionKeydrive::space)
{
  addArgument(RyArg("trans vel max", &myTransVelMax, "The maximum speed to go (mm/sec)"));
  addArgument(RyArg("turn amount max", &myTurnAmountMax, "The maximum amount to turn (deg/cycle)"));
  addArgument(RyArg("vel increment per keypress", &myVelIncrement,
                    "The amount to increment velocity by per keypress (mm/sec)"));
  addArgument(RyArg("turn increment per keypress", &myTurnIncrement,
                    "The amount to turn by per keypress (deg)"));
  // The arguments above hold only addresses, so the members may be filled in after them.
  setMaxSpeeds(transVelMax, turnAmountMax);
  setIncrements(velIncrement, turnIncrement);
  myDeltaVel = 0;
  myDeltaHeading = 0;
  myDesiredSpeed = 0;
  mySpeedReset = true;
}

RyActionKeydrive::~RyActionKeydrive()
{
  // Quietly: whichever of the keys the handler still holds.
  if (RyKeyHandler *keyHandler = Umbo::getKeyHandler())
  {
    // The functors are members of this object, so the handler must not keep pointers to them after
    // it is gone.
    keyHandler->remKeyHandler(&myUpCB);
    keyHandler->remKeyHandler(&myDownCB);
    keyHandler->remKeyHandler(&myLeftCB);
    keyHandler->remKeyHandler(&myRightCB);
    keyHandler->remKeyHandler(&mySpaceCB);
  }
}

RyKeyHandler *RyActionKeydrive::processKeyHandler(RyRobot *robot)
{
  RyKeyHandler *keyHandler = Umbo::getKeyHandler();
  // A new handler has to be attached to a robot, so with neither handler nor robot this returns
  // nullptr.
  if (keyHandler == nullptr && robot != nullptr)
  {
    keyHandler = new RyKeyHandler(false, true, nullptr, true);
    Umbo::setKeyHandler(keyHandler);
    robot->useKeyHandler(keyHandler, true, true);
  }
  return keyHandler;
}

void RyActionKeydrive::setRobot(RyRobot *robot)
{
  myRobot = robot;
  if (robot == nullptr)
    return;
  processKeyHandler(robot);
  takeKeys();
}

void RyActionKeydrive::activate()
{
  if (!myIsActive)
    takeKeys();
  myIsActive = true;
}

void RyActionKeydrive::deactivate()
{
  if (myIsActive)
    giveUpKeys();
  myIsActive = false;
  // The held speed is dropped, so that a later activation does not resume it.
  myDesiredSpeed = 0;
  myDeltaHeading = 0;
}

void RyActionKeydrive::takeKeys()
{
  RyKeyHandler *keyHandler = Umbo::getKeyHandler();
  if (keyHandler == nullptr)
  {
    RyLog::log(RyLog::Terse,
               "RyActionKeydrive::takeKeys: There is no key handler, keydrive will not work.");
    return;
  }
  // A key that is already taken is reported and the rest are still tried, so keydrive may end up
  // with only some of its keys.
  const struct
  {
    int key;
    RyFunctor *functor;
    const char *name;
  } keys[] = {{RyKeyHandler::UP, &myUpCB, "up"},
              {RyKeyHandler::DOWN, &myDownCB, "down"},
              {RyKeyHandler::LEFT, &myLeftCB, "left"},
              {RyKeyHandler::RIGHT, &myRightCB, "right"},
              {RyKeyHandler::SPACE, &mySpaceCB, "space"}};
  for (const auto &k : keys)
    if (!keyHandler->addKeyHandler(k.key, k.functor))
      RyLog::log(RyLog::Terse,
                 "The key handler already has a key for %s, keydrive will not work correctly.",
                 k.name);
}

void RyActionKeydrive::giveUpKeys()
{
  RyKeyHandler *keyHandler = Umbo::getKeyHandler();
  if (keyHandler == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyActionKeydrive::giveUpKeys: There is no key handler, something "
                             "is probably horribly wrong .");
    return;
  }
  const struct
  {
    RyFunctor *functor;
    const char *name;
  } keys[] = {{&myUpCB, "up"}, {&myDownCB, "down"}, {&myLeftCB, "left"}, {&myRightCB, "right"}};
  // Keys are given up by functor, so the key codes are not needed here.
  for (const auto &k : keys)
    if (!keyHandler->remKeyHandler(k.functor))
      RyLog::log(RyLog::Terse,
                 "RyActionKeydrive: The key handler already didn't have a key for %s, something "
                 "is wrong.",
                 k.name);
  if (!keyHandler->remKeyHandler(&mySpaceCB))
    RyLog::log(RyLog::Terse,
               "RyActionKeydrive: The key handler didn't have a key for space, something is "
               "wrong.");
}

void RyActionKeydrive::setMaxSpeeds(double transVelMax, double turnAmountMax)
{
  myTransVelMax = transVelMax;
  myTurnAmountMax = turnAmountMax;
}

void RyActionKeydrive::setIncrements(double velIncrement, double turnIncrement)
{
  myVelIncrement = velIncrement;
  myTurnIncrement = turnIncrement;
}

void RyActionKeydrive::up()
{
  myDeltaVel += myVelIncrement;
}

void RyActionKeydrive::down()
{
  myDeltaVel -= myVelIncrement;
}

void RyActionKeydrive::left()
{
  myDeltaHeading += myTurnIncrement;
  // With an increment of 8 and a maximum of 25, three presses in one cycle give 24 and a fourth is
  // cut from 32 to 25.
  if (myDeltaHeading > myTurnAmountMax)
    myDeltaHeading = myTurnAmountMax;
}

void RyActionKeydrive::right()
{
  myDeltaHeading -= myTurnIncrement;
  if (myDeltaHeading < -myTurnAmountMax)
    myDeltaHeading = -myTurnAmountMax;
}

void RyActionKeydrive::space()
{
  mySpeedReset = false;
  myDesiredSpeed = 0;
  myDeltaHeading = 0;
}

RyActionDesired *RyActionKeydrive::fire(RyActionDesired currentDesired)
{
  myDesired.reset();
  // A higher priority holds the velocity: the held speed must not run
  // ahead of what the robot reached meanwhile.
  if (std::fabs(currentDesired.getVelStrength() - 1.0) < 1e-13)
    mySpeedReset = true;
  const double robotVel = myRobot != nullptr ? myRobot->getVel() : 0;
  // Only ever lowers a forward speed: a held 300 with the robot at 120 becomes 120, while a robot
  // at 350 leaves it at 300.
  if (mySpeedReset && myDesiredSpeed > 0 && robotVel < myDesiredSpeed)
    myDesiredSpeed = robotVel;
  if (mySpeedReset && myDesiredSpeed < 0 && robotVel > myDesiredSpeed)
    myDesiredSpeed = robotVel;
  mySpeedReset = false;

  // A limit counts only if it was set, which its strength shows. With a cap of 150, a held 300
  // becomes 150, and it stays there once the cap is lifted.
  if (currentDesired.getMaxTransVelStrength() != 0 &&
      myDesiredSpeed > currentDesired.getMaxTransVel())
    myDesiredSpeed = currentDesired.getMaxTransVel();
  if (currentDesired.getMaxTransNegVelStrength() != 0 &&
      myDesiredSpeed < currentDesired.getMaxTransNegVel())
    myDesiredSpeed = currentDesired.getMaxTransNegVel();

  myDesiredSpeed += myDeltaVel;
  if (myDesiredSpeed > myTransVelMax)
    myDesiredSpeed = myTransVelMax;
  if (myDesiredSpeed < -myTransVelMax)
    myDesiredSpeed = -myTransVelMax;

  myDesired.setVel(myDesiredSpeed, RyActionDesired::MAX_STRENGTH);
  // Each press counts once: the speed it added lives on in myDesiredSpeed.
  myDeltaVel = 0;
  myDesired.setDeltaHeading(myDeltaHeading, RyActionDesired::MAX_STRENGTH);
  // Nothing is held for the heading, so the robot is asked to turn further only on new presses.
  myDeltaHeading = 0;
  return &myDesired;
}
