#include "RyServerModeIdle.h"

#include <cmath>

#include "RyActionDeceleratingLimiter.h"
#include "RyActionGroupStop.h"
#include "RyLog.h"
#include "RyRobot.h"
#include "RyServerBase.h"

RyServerModeIdle::RyServerModeIdle(RyServerBase *server, RyRobot *robot)
  : RyServerMode(robot, server, "idle")
{
  myMode = "Idle";
  myStatus = "Idle processing";
  if (myRobot == nullptr)
    return;
  myStopGroup.reset(new RyActionGroupStop(myRobot));
  struct Side
  {
    const char *name;
    RyActionDeceleratingLimiter::Direction direction;
    int priority;
  };
  const Side sides[] = {
    {"DeceleratingLimiterForward", RyActionDeceleratingLimiter::DIR_FORWARD, 150},
    {"DeceleratingLimiterBackward", RyActionDeceleratingLimiter::DIR_BACKWARD, 149},
    {"DeceleratingLimiterLateralLeft", RyActionDeceleratingLimiter::DIR_LEFT, 148},
    {"DeceleratingLimiterLateralRight", RyActionDeceleratingLimiter::DIR_RIGHT, 147}};
  for (const Side &side : sides)
  {
    bool lateral = side.direction == RyActionDeceleratingLimiter::DIR_LEFT ||
                   side.direction == RyActionDeceleratingLimiter::DIR_RIGHT;
    if (lateral && !myRobot->hasLatVel())
      continue;
    myLimiters.emplace_back(new RyActionDeceleratingLimiter(side.name, side.direction));
    myLimiters.back()->setUseLocationDependentDevices(myLimiterFlag);
    myStopGroup->addAction(myLimiters.back().get(), side.priority);
  }
  myStopGroup->deactivate();
}

RyServerModeIdle::~RyServerModeIdle()
{
  // The group takes its actions off the robot before the limiters go.
  myStopGroup.reset();
}

RyActionGroup *RyServerModeIdle::getActionGroup()
{
  return myStopGroup.get();
}

void RyServerModeIdle::activate()
{
  if (isActive())
    return;
  if (!baseActivate())
  {
    myModeInterrupted = nullptr;
    return;
  }
  if (myRobot != nullptr)
  {
    myRobot->stop();
    myRobot->clearDirectCommands();
  }
  if (myStopGroup)
    myStopGroup->activateExclusive();
  setActivityTimeToNow();
  RyLog::log(RyLog::Normal, "Idle processing mode activated");
}

void RyServerModeIdle::deactivate()
{
  RyLog::log(RyLog::Normal, "Idle processing mode deactivating");
  if (myStopGroup)
    myStopGroup->deactivate();
  baseDeactivate();
}

void RyServerModeIdle::userTask()
{
  if (myRobot != nullptr &&
      (std::fabs(myRobot->getVel()) > 2 || std::fabs(myRobot->getRotVel()) > 2 ||
       (myRobot->hasLatVel() && std::fabs(myRobot->getLatVel()) > 2)))
  {
    myStatus = "Stopping";
    setActivityTimeToNow();
  }
  else
    myStatus = "Idle processing";
  if (myServer == nullptr || !myServer->isIdleProcessingPending())
    deactivate();
}

void RyServerModeIdle::addToConfig(RyConfig *config, const char *section)
{
  const char *prefixes[] = {"Forward", "Backward", "Lateral", "Lateral"};
  for (size_t i = 0; i < myLimiters.size() && i < 4; ++i)
    myLimiters[i]->addToConfig(config, section, prefixes[i]);
}

void RyServerModeIdle::setLimiterFlag(bool flag, bool internalCall)
{
  if (!internalCall && myRobot != nullptr)
    myRobot->lock();
  if (flag != myLimiterFlag)
  {
    myLimiterFlag = flag;
    for (auto &limiter : myLimiters)
      limiter->setUseLocationDependentDevices(flag);
  }
  if (!internalCall && myRobot != nullptr)
    myRobot->unlock();
}
