// The obstacle limiters and the stall recovery on scripted sensor readings
// and motor packets.
#include "RyActionDeceleratingLimiter.h"
#include "RyActionLimiterBackwards.h"
#include "RyActionLimiterForwards.h"
#include "RyActionLimiterTableSensor.h"
#include "RyActionStallRecover.h"
#include "RyConfig.h"
#include "RyConfigSection.h"

#include "ActionTestHelpers.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

// Drives the obstacle limiters, the table limiter and the stall recovery one cycle at a time, each
// on a simulated robot with a scripted distance sensor and scripted motor packets. A test sets the
// reading and the motor state first and then fires the action, because the fire computes its
// answer from what the robot holds at that moment. A null result means that the action wants
// nothing, so tests assert on the pointer before reading caps, strengths or decelerations from it.
// Commands sent to the controller and captured log lines serve as further evidence, and are
// cleared before a step that counts or searches them.
TEST(RyActionLimitersTest, ForwardLimiterScalesTheCapWithTheDistance)
{
  struct Case
  {
    double beyondFront;
    bool limited;
    double cap;
  };
  // Stop 300, slow 600, slow speed 250; distances beyond the front (L/2).
  const Case cases[] = {{450, true, 125}, {200, true, 0}, {700, false, 0}, {600, true, 250}};
  // Between stop and slow distance the cap grows linearly: at 450 it is 250 * (450 - 300) / (600 -
  // 300) = 125. The slow distance itself still limits, at the full 250, while 700 gives no record
  // at all.
  for (const Case &c : cases)
  {
    Rig<RyActionLimiterForwards> rig(new TestParams, "near", 300, 600, 250, 1);
    // Readings count from the robot's centre, so half the length (250) is added: 450 beyond the
    // front is a reading of 700.
    rig.robot.sensor().myDistance = 250 + c.beyondFront;
    RyActionDesired *desired = rig.fire();
    ASSERT_EQ(desired != nullptr, c.limited) << c.beyondFront;
    if (desired == nullptr)
      continue;
    EXPECT_NEAR(desired->getMaxTransVel(), c.cap, 1e-9) << c.beyondFront;
    EXPECT_DOUBLE_EQ(desired->getMaxTransVelStrength(), 1.0);
    EXPECT_EQ(desired->getMaxTransVelAllowOverride(), 1.0);
    // Being limited is not being stopped: at 450 and 600 there is a cap but the stopped flag stays
    // false.
    EXPECT_EQ(rig.action.getStopped(), c.beyondFront < 300);
    // The box: from the centre to L/2 + reach, as wide as the robot.
    EXPECT_DOUBLE_EQ(rig.robot.sensor().myBox[2], 250 + 600);
    EXPECT_DOUBLE_EQ(rig.robot.sensor().myBox[1], -200);
  }
}

TEST(RyActionLimitersTest, BackwardLimiterCapsTheSpeedBackwards)
{
  struct Case
  {
    double d; // beyond the robot's radius
    double cap;
  };
  const Case cases[] = {{425, -125}, {100, 0}, {800, -250}};
  // All distances and speeds are negative here, yet the ramp is the same: 425 lies halfway between
  // 250 and 600, which gives half of -250. Beyond the slow distance (800) the limiter still
  // returns a record with the full cap, where the forward one returns null.
  for (const Case &c : cases)
  {
    Rig<RyActionLimiterBackwards> rig(new TestParams, "back", -250, -600, -250, 1.5);
    rig.robot.sensor().myDistance = 250 + c.d;
    RyActionDesired *desired = rig.fire();
    ASSERT_NE(desired, nullptr);
    EXPECT_NEAR(desired->getMaxTransNegVel(), c.cap, 1e-9) << c.d;
    EXPECT_DOUBLE_EQ(desired->getMaxTransNegVelStrength(), 1.0);
  }
}

TEST(RyActionLimitersTest, WithoutRangeSensorsTheLimitersLetTheRobotMove)
{
  Rig<RyActionLimiterForwards> forwards(new TestParams, "near", 300, 600, 250, 1);
  Rig<RyActionLimiterBackwards> backwards(new TestParams, "back", -250, -600, -250, 1.5);
  Rig<RyActionDeceleratingLimiter> decel(new TestParams, "decel",
                                         RyActionDeceleratingLimiter::DIR_FORWARD);
  for (ActionRobot *robot : {&forwards.robot, &backwards.robot, &decel.robot})
    robot->robot().removeRangeSensor(&robot->sensor());
  // The decelerating limiter ignores readings when the robot backs away from its side, so it needs
  // forward speed for its null to say something about the absent sensor.
  decel.robot.drive(500);
  EXPECT_EQ(forwards.fire(), nullptr);
  EXPECT_EQ(backwards.fire(), nullptr);
  EXPECT_EQ(decel.fire(), nullptr);
}

TEST(RyActionLimitersTest, TableLimiterStopsOnlyARobotWithTableSensors)
{
  Rig<RyActionLimiterTableSensor> without(new TestParams);
  without.robot.drive(300);
  EXPECT_EQ(without.fire(), nullptr);

  Rig<RyActionLimiterTableSensor> with(&(new TestParams)->tableIR(true));
  FakeController::Motor quiet;
  quiet.digIn = 0xff;
  with.robot.motor(quiet);
  // The test does not fix which level of the inputs means a table. It asks the robot for its own
  // verdict and requires the limiter to agree with it.
  const bool seen = with.robot.robot().isTableSensingIRTriggered1() ||
                    with.robot.robot().isTableSensingIRTriggered2();
  RyActionDesired *desired = with.fire();
  ASSERT_EQ(desired != nullptr, seen);
  if (desired != nullptr)
  {
    EXPECT_DOUBLE_EQ(desired->getMaxTransVel(), 0);
  }
  FakeController::Motor table;
  table.digIn = 0;
  with.robot.motor(table);
  const bool seenNow = with.robot.robot().isTableSensingIRTriggered1() ||
                       with.robot.robot().isTableSensingIRTriggered2();
  // The two input words must give opposite verdicts, so one of the two fires has to stop the robot
  // and the other has to return null, whichever way round they fall.
  EXPECT_NE(seen, seenNow);
  EXPECT_EQ(with.fire() != nullptr, seenNow);
}

TEST(RyActionLimitersTest, DeceleratingLimiterStopsInsideTheClearance)
{
  LogCapture log;
  // 50 mm/s, a reading 10 mm inside the clearance: stop without an
  // emergency stop.
  Rig<RyActionDeceleratingLimiter> slow(new TestParams, "fwd",
                                        RyActionDeceleratingLimiter::DIR_FORWARD);
  slow.robot.drive(50);
  // The reading is 340 from the centre, or 90 beyond the front, against a clearance of 100.
  slow.robot.sensor().myDistance = 250 + 100 - 10;
  // Leaves only what the next fire sends, so the empty list of command 55 below is about this stop
  // alone.
  slow.robot.controller().clearCommands();
  RyActionDesired *desired = slow.fire();
  ASSERT_NE(desired, nullptr);
  EXPECT_DOUBLE_EQ(desired->getMaxTransVel(), 0);
  EXPECT_DOUBLE_EQ(desired->getVel(), 0);
  EXPECT_DOUBLE_EQ(desired->getVelStrength(), 1.0);
  // No deceleration is requested in this gentle stop; the cap of 0 and the velocity of 0 do the
  // work.
  EXPECT_DOUBLE_EQ(desired->getTransDecelStrength(), 0);
  EXPECT_TRUE(slow.action.getStopped());
  EXPECT_TRUE(slow.robot.controller().commandsWithId(55).empty());
  EXPECT_TRUE(LogCapture::has("fwd: Stopping (inner) because of reading from laser"));

  // 500 mm/s with the emergency stop: command 55 with 1, and the
  // deceleration from the set maximum, the configuration packet or the
  // preferred one.
  struct Case
  {
    double maxEmergency;
    double decel;
  };
  Rig<RyActionDeceleratingLimiter> fast(new TestParams, "fwd",
                                        RyActionDeceleratingLimiter::DIR_FORWARD);
  const double top = fast.robot.controller().config().transAccelTop;
  for (const Case &c : {Case{2500, 2500}, Case{0, top}})
  {
    // In order: clearance 100; side clearance 50 and padding 50 up to the slow speed 200; side
    // clearance 400 and padding 300 from the fast speed 1000; preferred deceleration 600;
    // emergency stop on; and the maximum emergency deceleration. A maximum of 0 counts as not set,
    // and the configuration packet's value is used in its place.
    fast.action.setParameters(100, 50, 50, 200, 400, 300, 1000, 600, true, c.maxEmergency);
    fast.robot.drive(500);
    fast.robot.sensor().myDistance = 250 + 50;
    fast.robot.controller().clearCommands();
    desired = fast.fire();
    ASSERT_NE(desired, nullptr);
    EXPECT_DOUBLE_EQ(desired->getTransDecel(), c.decel);
    const auto estops = fast.robot.controller().commandsWithId(55);
    // One fire sends exactly one emergency stop. The second pass uses the same limiter and must
    // send it again, which is why the commands are cleared in each pass.
    ASSERT_EQ(estops.size(), 1u);
    EXPECT_EQ(estops[0].value, 1);
  }
  EXPECT_TRUE(LogCapture::has("fwd: estopping because of reading from laser"));
}

TEST(RyActionLimitersTest, DeceleratingLimiterBoxesGrowWithSpeed)
{
  // At 600 mm/s with the defaults: side clearance 225, padding 175.
  Rig<RyActionDeceleratingLimiter> rig(new TestParams, "fwd",
                                       RyActionDeceleratingLimiter::DIR_FORWARD);
  std::vector<std::vector<double>> boxes;
  // Records each box the limiter asks about and answers with a distance too far away to matter, so
  // the query shape is tested apart from any braking.
  rig.robot.sensor().myBoxAnswer = [&](double x1, double y1, double x2, double y2) {
    boxes.push_back({x1, y1, x2, y2});
    return 32000.0;
  };
  rig.robot.drive(600);
  EXPECT_EQ(rig.fire(), nullptr); // far beyond the braking distance
  // The first query is the padded, speed-widened box and the second the inner one with the slow
  // side clearance. 600 mm/s is halfway from 200 to 1000, so the side clearance is 50 + 350 / 2 =
  // 225 and the padding 50 + 250 / 2 = 175.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_DOUBLE_EQ(boxes[0][1], -(200 + 225));
  EXPECT_DOUBLE_EQ(boxes[0][2], 250 + 100 + 175 + 16000);
  EXPECT_DOUBLE_EQ(boxes[1][1], -(200 + 50));
  EXPECT_DOUBLE_EQ(boxes[1][2], 250 + 100 + 16000);

  // Backing away from the guarded side: no query at all.
  boxes.clear();
  rig.robot.drive(-150);
  EXPECT_EQ(rig.fire(), nullptr);
  EXPECT_TRUE(boxes.empty());
}

TEST(RyActionLimitersTest, DeceleratingLimiterBrakesHarderWhenTheDistanceIsShort)
{
  Rig<RyActionDeceleratingLimiter> rig(new TestParams, "fwd",
                                       RyActionDeceleratingLimiter::DIR_FORWARD);
  rig.robot.robot().setTransDecel(300);
  rig.robot.drive(400);
  // Free distance 100 mm beyond clearance and padding (50 at slow speed,
  // 375 at 400 mm/s... interpolated): needs 400² / 200 = 800 mm/s².
  const double padding = 50 + 250 * (400.0 - 200) / 800;
  // 400 mm/s is a quarter of the way from 200 to 1000, so the padding is 50 + 250 / 4 = 112.5 and
  // the reading 562.5. That leaves exactly 100 mm to brake in.
  rig.robot.sensor().myDistance = 250 + 100 + padding + 100;
  RyActionDesired *desired = rig.fire();
  ASSERT_NE(desired, nullptr);
  EXPECT_FALSE(rig.action.getStopped());
  EXPECT_DOUBLE_EQ(desired->getMaxTransVel(), 0);
  // The robot's own 300 would need 400² / 600, about 267 mm, to stop, so the limiter has to ask
  // for more.
  EXPECT_GT(desired->getTransDecel(), 300);
  EXPECT_TRUE(std::isfinite(desired->getTransDecel()));

  // A higher action already brakes harder: this one leaves it.
  RyActionDesired harder;
  harder.setTransDecel(5000, 1.0, true);
  // 5000 already exceeds what the distance needs, so the deceleration strength is 0 although a
  // record still comes back.
  desired = rig.fire(harder);
  ASSERT_NE(desired, nullptr);
  EXPECT_DOUBLE_EQ(desired->getTransDecelStrength(), 0);
}

TEST(RyActionLimitersTest, DeceleratingLimiterTuningGoesIntoAConfiguration)
{
  RyActionDeceleratingLimiter limiter("fwd", RyActionDeceleratingLimiter::DIR_FORWARD);
  RyConfig config;
  // The prefix is put before each parameter name, so several limiters can share a section; a null
  // prefix gives the plain names.
  limiter.addToConfig(&config, "Limits", "Forward");
  limiter.addToConfig(&config, "Bare", nullptr);
  RyConfigSection *limits = config.findSection("Limits");
  RyConfigSection *bare = config.findSection("Bare");
  ASSERT_NE(limits, nullptr);
  ASSERT_NE(bare, nullptr);
  EXPECT_NE(limits->findParam("ForwardClearance"), nullptr);
  EXPECT_NE(limits->findParam("ForwardUseEStop"), nullptr);
  EXPECT_NE(limits->findParam("ForwardMaxEmergencyDecel"), nullptr);
  EXPECT_NE(bare->findParam("SideClearanceAtFastSpeed"), nullptr);
}

namespace
{
// The stall recovery on a clock the test moves.
class ClockedStallRecover : public RyActionStallRecover
{
public:
  ClockedStallRecover() : RyActionStallRecover("stall recover", 225, 4, 150, 45) {}
  // Replaces the real clock, so the time between two stalls is set by the test without sleeping.
  time_t wallClock() const override { return myNow; }
  time_t myNow = 1000;
};

// The stall flags are the lowest bit of each byte of the stall word: left in the low byte, right
// in the high byte.
const int LEFT_STALL = 0x1;
const int RIGHT_STALL = 0x100;
} // namespace

TEST(RyActionLimitersTest, StallsCloseTogetherTryTheNextManoeuvre)
{
  LogCapture log(RyLog::Normal);
  Rig<ClockedStallRecover> rig(new TestParams);
  EXPECT_EQ(rig.fire(), nullptr);
  struct Step
  {
    int secondsLater;
    const char *text;
  };
  // Each delay counts from the previous step. A stall 2 seconds after the last moves on to the
  // next manoeuvre, while a gap of 10 seconds starts again from the first.
  const Step steps[] = {
    {0, "StallRecover: Left motor stalled driving_backward turning"},
    {2, "StallRecover: Left motor stalled driving_forward turning"},
    {2, "StallRecover: Left motor stalled driving_backward"},
    {10, "StallRecover: Left motor stalled driving_backward turning"},
  };
  for (const Step &s : steps)
  {
    rig.action.myNow += s.secondsLater;
    rig.robot.drive(0, LEFT_STALL);
    LogCapture::clearLines();
    RyActionDesired *desired = rig.fire();
    ASSERT_NE(desired, nullptr);
    EXPECT_TRUE(LogCapture::has(s.text)) << s.text;
    // Run the manoeuvre out: the stall is gone.
    rig.robot.drive(0);
    // Bounded, so a manoeuvre that never finishes fails the check below and does not hang the
    // test.
    for (int i = 0; i < 10 && !LogCapture::has("StallRecover: done"); ++i)
      rig.fire();
    EXPECT_TRUE(LogCapture::has("StallRecover: done")) << s.text;
  }
}

TEST(RyActionLimitersTest, StallManoeuvreBacksAndTurnsAwayUntilInterrupted)
{
  LogCapture log(RyLog::Normal);
  Rig<ClockedStallRecover> rig(new TestParams);
  rig.robot.heading(0);
  rig.robot.drive(0, RIGHT_STALL);
  RyActionDesired *desired = rig.fire();
  ASSERT_NE(desired, nullptr);
  // Entry 1: back up and turn; a right stall turns left.
  EXPECT_DOUBLE_EQ(desired->getVel(), -150);
  EXPECT_DOUBLE_EQ(desired->getHeading(), 45);
  EXPECT_DOUBLE_EQ(desired->getHeadingStrength(), 1.0);

  desired = rig.fire();
  ASSERT_NE(desired, nullptr);
  EXPECT_DOUBLE_EQ(desired->getVel(), -150);

  // A higher action takes full control: the manoeuvre ends.
  RyActionDesired higher;
  higher.setVel(100, 1.0);
  // Null although the stall bit is still set: a velocity at full strength from above ends the
  // manoeuvre in that same cycle.
  EXPECT_EQ(rig.fire(higher), nullptr);
  EXPECT_TRUE(LogCapture::has("StallRecover: done (interrupted)"));
  // Takes the stall bit away, so the null that follows shows the interrupted manoeuvre is not
  // resumed.
  rig.robot.drive(0);
  EXPECT_EQ(rig.fire(), nullptr);

  RyActionStallRecover plain;
  // A null configuration is reported in the log and otherwise ignored.
  plain.addToConfig(nullptr, "Stall", 0);
  EXPECT_TRUE(LogCapture::contains("Could not add RyActionStallRecoverToConfig"));
  RyConfig config;
  plain.addToConfig(&config, "Stall", 0);
  ASSERT_NE(config.findSection("Stall"), nullptr);
  EXPECT_NE(config.findSection("Stall")->findParam("StallRecoverDuration"), nullptr);
}
