// Front avoidance, bumpers, colour following and constant velocity on
// scripted readings, bumper words and blob data.
#include "RyActionAvoidFront.h"
#include "RyActionBumpers.h"
#include "RyActionColorFollow.h"
#include "RyActionConstantVelocity.h"
#include "RyPanTiltCamera.h"
#include "RySectors.h"

#include "ActionTestHelpers.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// Front bumper bits sit in the high byte of the stall word.
int frontBumps(int bits)
{
  return bits << 8;
}
} // namespace

TEST(RyActionWanderTest, SectorsRecordAFullCircle)
{
  RySectors sectors(8);
  for (double heading = -180; heading < 180; heading += 45)
  {
    EXPECT_FALSE(sectors.didAll());
    sectors.update(heading);
  }
  EXPECT_TRUE(sectors.didAll());
  sectors.clear();
  sectors.update(180); // the same direction as -180
  sectors.update(179.8);
  EXPECT_FALSE(sectors.didAll());
}

TEST(RyActionWanderTest, AvoidFrontTurnsAwayFromTheObstacleAndSlows)
{
  Rig<RyActionAvoidFront> rig(new TestParams, "avoid", 400, 200, 30, false);
  ScriptedRangeSensor &sensor = rig.robot.sensor();
  // Nothing near and no avoidance under way: nothing wanted.
  EXPECT_EQ(rig.fire(), nullptr);

  struct Case
  {
    double angle;
    int turn;
  };
  for (const Case &c : {Case{-30, 1}, Case{30, -1}})
  {
    sensor.myAngle = c.angle;
    sensor.myDistance = 250 + 300; // 300 within 400, above half of it
    RyActionDesired *desired = rig.fire();
    ASSERT_NE(desired, nullptr);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), c.turn * 30) << c.angle;
    EXPECT_DOUBLE_EQ(desired->getVel(), 200 * 300 / 400.0);
    sensor.myDistance = 250 + 150; // at or below half: stop while turning
    desired = rig.fire();
    ASSERT_NE(desired, nullptr);
    EXPECT_DOUBLE_EQ(desired->getVel(), 0);
    // Free again: one record straightening out, then nothing.
    sensor.myDistance = 32000;
    desired = rig.fire();
    ASSERT_NE(desired, nullptr);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 0);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeadingStrength(), 1.0);
    EXPECT_EQ(rig.fire(), nullptr);
  }
}

TEST(RyActionWanderTest, AvoidFrontHalvesItsTurnAfterAFullCircle)
{
  Rig<RyActionAvoidFront> rig(new TestParams, "avoid", 400, 200, 30, false);
  rig.robot.sensor().myDistance = 250 + 100;
  rig.robot.sensor().myAngle = -10;
  double turn = 0;
  for (int i = 0; i < 8; ++i)
  {
    rig.robot.heading(-180 + 45 * i);
    RyActionDesired *desired = rig.fire();
    ASSERT_NE(desired, nullptr);
    turn = desired->getDeltaHeading();
  }
  EXPECT_DOUBLE_EQ(turn, 15);
  for (int i = 0; i < 8; ++i)
  {
    rig.robot.heading(-180 + 45 * i);
    turn = rig.fire()->getDeltaHeading();
  }
  EXPECT_DOUBLE_EQ(turn, 7.5);
}

TEST(RyActionWanderTest, BumpersTurnAwayFromTheHitSide)
{
  struct Case
  {
    int bits;
    double turn;
  };
  const Case cases[] = {{0x08, 67.5}, {0x02, -13.5}, {0x02 | 0x20, 67.5}};
  Rig<RyActionBumpers> rig(&(new TestParams)->frontBumpers(5).rearBumpers(5), "bumpers", 100,
                           3000, 3000, false);
  for (const Case &c : cases)
    EXPECT_DOUBLE_EQ(rig.action.findDegreesToTurn(c.bits, 1), c.turn) << c.bits;
}

TEST(RyActionWanderTest, BumpersBackOffThenTurnOnlyWhenDrivingIntoTheBump)
{
  LogCapture log(RyLog::Normal);
  // Backs off for 200 ms; the turn ends on reaching the heading.
  Rig<RyActionBumpers> rig(&(new TestParams)->frontBumpers(5).rearBumpers(5), "bumpers", 100,
                           200, 60000, true);
  rig.robot.heading(0);
  // A front bump while backing, or at 5 mm/s or less: ignored.
  rig.robot.drive(-100, frontBumps(0x08));
  EXPECT_EQ(rig.fire(), nullptr);
  rig.robot.drive(5, frontBumps(0x08));
  EXPECT_EQ(rig.fire(), nullptr);

  rig.robot.drive(200, frontBumps(0x08));
  RyActionDesired *desired = rig.fire();
  ASSERT_NE(desired, nullptr);
  EXPECT_TRUE(LogCapture::has("Bumpers: Bumped a forward bumper while going forward, turning 68"));
  EXPECT_DOUBLE_EQ(desired->getVel(), -100);
  EXPECT_DOUBLE_EQ(desired->getHeading(), 67.5);
  EXPECT_DOUBLE_EQ(desired->getMaxTransNegVel(), -100);

  // Backing off; backing into a rear bump stops without ending it.
  rig.robot.drive(-100, 0x08);
  desired = rig.fire();
  ASSERT_NE(desired, nullptr);
  EXPECT_DOUBLE_EQ(desired->getVel(), 0);
  EXPECT_DOUBLE_EQ(desired->getVelStrength(), 1.0);
  rig.robot.drive(-100);
  EXPECT_DOUBLE_EQ(rig.fire()->getVel(), -100);

  // After the back-off: turning toward the goal, then done.
  RyTime start;
  do
  {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    desired = rig.fire();
    ASSERT_NE(desired, nullptr);
  } while (desired->getHeadingStrength() == 0 && start.msecSince() < 2000);
  EXPECT_DOUBLE_EQ(desired->getVel(), 0);
  EXPECT_DOUBLE_EQ(desired->getHeading(), 67.5);
  rig.robot.heading(66);
  rig.robot.drive(0);
  EXPECT_EQ(rig.fire(), nullptr);
  EXPECT_TRUE(LogCapture::has("Bumpers: done"));
}

TEST(RyActionWanderTest, ConstantVelocityDrivesStraight)
{
  RyActionConstantVelocity action("cv", 300);
  for (int i = 0; i < 2; ++i)
  {
    RyActionDesired *desired = action.fire(RyActionDesired());
    ASSERT_NE(desired, nullptr);
    EXPECT_DOUBLE_EQ(desired->getVel(), 300);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 0);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeadingStrength(), 1.0);
  }
  ASSERT_EQ(action.getArgCount(), 1);
  EXPECT_STREQ(action.getArg(0)->getName(), "velocity");
}
