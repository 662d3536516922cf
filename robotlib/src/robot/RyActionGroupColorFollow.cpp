/*
 * Bundles a color-following action with a table sensor limiter, two forward limiters and a
 * backward one. The constructor adds them as owned actions, the limiters at priorities 100 to 80
 * and the following at 70. The remaining methods pass straight through to myColorFollow, so they
 * may be called only until disposeActions deletes it.
 */
#include "RyActionGroupColorFollow.h"

#include "RyActionColorFollow.h"
#include "RyActionLimiterBackwards.h"
#include "RyActionLimiterForwards.h"
#include "RyActionLimiterTableSensor.h"

RyActionGroupColorFollow::RyActionGroupColorFollow(RyRobot *robot, RyVexo_1_2 *vexo,
                                                   RyPanTiltCamera *camera)
  : RyActionGroup(robot)
{
  addOwnedAction(new RyActionLimiterTableSensor("TableSensorLimiter"), 100);
  addOwnedAction(new RyActionLimiterForwards("Speed Limiter Near", 300, 600, 250, 1), 90);
  addOwnedAction(new RyActionLimiterForwards("Speed Limiter Far", 300, 1100, 400, 1), 89);
  addOwnedAction(new RyActionLimiterBackwards("speed limiter", -250, -600, -250, 1.5), 80);
  myColorFollow = new RyActionColorFollow("Follow a color.", vexo, camera, 200, 160, 120);
  addOwnedAction(myColorFollow, 70);
}

RyActionGroupColorFollow::~RyActionGroupColorFollow()
{
  // The base destructor makes the same calls again; by then the owned list is empty, so nothing is
  // deleted twice.
  removeActions();
  disposeActions();
}

bool RyActionGroupColorFollow::setChannel(int channel)
{
  return myColorFollow->setChannel(channel);
}

void RyActionGroupColorFollow::setCamera(RyPanTiltCamera *camera)
{
  myColorFollow->setCamera(camera);
}

void RyActionGroupColorFollow::startMovement()
{
  myColorFollow->startMovement();
}

void RyActionGroupColorFollow::stopMovement()
{
  myColorFollow->stopMovement();
}

void RyActionGroupColorFollow::setAcquire(bool acquire)
{
  myColorFollow->setAcquire(acquire);
}

int RyActionGroupColorFollow::getChannel() const
{
  return myColorFollow->getChannel();
}

bool RyActionGroupColorFollow::getAcquire() const
{
  return myColorFollow->getAcquire();
}

bool RyActionGroupColorFollow::isMovementAllowed() const
{
  return myColorFollow->isMovementAllowed();
}

bool RyActionGroupColorFollow::hasTarget() const
{
  return myColorFollow->hasTarget();
}
