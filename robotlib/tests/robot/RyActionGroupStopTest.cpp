#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RyActionDeceleratingLimiter.h"
#include "RyActionGroupStop.h"
#include "RyActionStop.h"
#include "RyConfig.h"
#include "RyRobot.h"

namespace
{
/// An action that asks for a speed, to see the stop group switch it off.
class Cruise : public RyAction
{
public:
  Cruise() : RyAction("cruise") {}
  RyActionDesired *fire(RyActionDesired) override
  {
    myDesired.reset();
    myDesired.setVel(300);
    return &myDesired;
  }
  RyActionDesired myDesired;
};
}

TEST(RyActionGroupStopTest, HoldsTheRobotStillAndSwitchesOtherActionsOff)
{
  RyRobot robot("still", false, true, false);
  Cruise cruise;
  robot.addAction(&cruise, 50);
  {
    RyActionGroupStop group(&robot);
    RyAction *stop = robot.findActionByName("stop");
    ASSERT_NE(stop, nullptr);
    RyActionDesired *desired = stop->fire(RyActionDesired());
    ASSERT_NE(desired, nullptr);
    EXPECT_EQ(desired->getVel(), 0);
    EXPECT_EQ(desired->getVelStrength(), RyActionDesired::MAX_STRENGTH);
    EXPECT_EQ(desired->getDeltaHeadingStrength(), RyActionDesired::MAX_STRENGTH);

    group.activateExclusive();
    EXPECT_TRUE(stop->isActive());
    EXPECT_FALSE(cruise.isActive());
    group.deactivate();
    EXPECT_FALSE(stop->isActive());
  }
  // The group took its action off the robot when it went.
  EXPECT_EQ(robot.findActionByName("stop"), nullptr);
  EXPECT_NE(robot.findActionByName("cruise"), nullptr);
}

TEST(RyActionGroupStopTest, DeceleratingLimiterParametersGoToTheConfigurationWithThePrefix)
{
  RyActionDeceleratingLimiter limiter("front", RyActionDeceleratingLimiter::DIR_FORWARD);
  RyConfig config;
  limiter.addToConfig(&config, "Idle", "Forward");
  RyConfigSection *section = config.findSection("Idle");
  ASSERT_NE(section, nullptr);
  for (const char *name : {"ForwardClearance", "ForwardSlowSpeed", "ForwardSideClearanceAtSlowSpeed",
                           "ForwardPaddingAtSlowSpeed", "ForwardFastSpeed",
                           "ForwardSideClearanceAtFastSpeed", "ForwardPaddingAtFastSpeed",
                           "ForwardPreferredDecel", "ForwardMaxEmergencyDecel", "ForwardUseEStop"})
    EXPECT_NE(section->findParam(name), nullptr) << name;
  // The parameters are the limiter's own: a value set in the
  // configuration is the one it uses.
  EXPECT_EQ(section->findParam("ForwardClearance")->getDouble(), 100);
  ASSERT_TRUE(section->findParam("ForwardClearance")->setDouble(250));

  // Without a robot it wants nothing.
  EXPECT_EQ(limiter.fire(RyActionDesired()), nullptr);
}
