// Teleoperation and ratio drive from scripted inputs: program requests,
// terminal keys fed through a pipe, and the robot's joystick packets.
#include "RyActionInput.h"
#include "RyActionKeydrive.h"
#include "RyActionRatioInput.h"
#include "RyActionStop.h"
#include "RyConfig.h"
#include "RyConfigSection.h"
#include "RyKeyHandler.h"
#include "RyRatioInputKeydrive.h"
#include "RyRatioInputRobotJoydrive.h"
#include "RyRobotJoyHandler.h"
#include "Umbo.h"

#include "ActionTestHelpers.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Checks how operator input becomes motion requests: direct requests, a full stop, arrow keys, and
// ratio inputs from the keyboard or the robot's joystick. Each test feeds an input, fires the
// action and reads the record it returns; for the ratio drive, an attached input first updates the
// ratios during that fire, and the action then turns them into velocities. Key input needs the
// scripted key handler to exist before an action or input takes its keys, and joystick input needs
// its handler registered while the input is constructed. Actions are removed from their robot
// before they are destroyed.
std::string times(int n, const std::string &key)
{
  std::string out;
  for (int i = 0; i < n; ++i)
    out += key;
  return out;
}
} // namespace

TEST(RyActionTeleopTest, InputReplaysRequestsUntilCleared)
{
  RyActionInput input("input");
  input.setVel(250);
  input.setDeltaHeading(30);
  RyActionDesired *desired = input.fire(RyActionDesired());
  EXPECT_DOUBLE_EQ(desired->getVel(), 250);
  EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 30);
  // A relative turn is handed out once. Later fires ask for a change of 0 at full strength, which
  // holds the heading, while the velocity keeps repeating.
  for (int i = 0; i < 2; ++i)
  {
    desired = input.fire(RyActionDesired());
    EXPECT_DOUBLE_EQ(desired->getVel(), 250);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeading(), 0);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeadingStrength(), 1.0);
  }
  input.setRotVel(12);
  EXPECT_DOUBLE_EQ(input.fire(RyActionDesired())->getRotVel(), 12);
  // An absolute heading takes over from the rotational velocity set just before it.
  input.setHeading(45);
  desired = input.fire(RyActionDesired());
  EXPECT_DOUBLE_EQ(desired->getHeading(), 45);
  EXPECT_DOUBLE_EQ(desired->getHeadingStrength(), 1.0);
  input.clear();
  // After a clear, fire still returns a record, only one without desires, so the result can be
  // dereferenced.
  EXPECT_FALSE(input.fire(RyActionDesired())->hasDesires());
}

TEST(RyActionTeleopTest, StopHoldsEveryAxisTheRobotHas)
{
  for (bool lateral : {false, true})
  {
    ActionRobot robot(&(new TestParams)->lateral(lateral));
    RyActionStop stop;
    // The action learns from its robot whether there is a lateral axis, so it must be added before
    // it is fired.
    robot.robot().addAction(&stop, 100);
    RyActionDesired *desired = stop.fire(RyActionDesired());
    EXPECT_DOUBLE_EQ(desired->getVelStrength(), 1.0);
    EXPECT_DOUBLE_EQ(desired->getDeltaHeadingStrength(), 1.0);
    EXPECT_DOUBLE_EQ(desired->getLatVelStrength(), lateral ? 1.0 : 0.0);
    // The action is declared after the robot and so destroyed before it; without the removal the
    // robot would still list it.
    robot.robot().remAction(&stop);
  }
}

TEST(RyActionTeleopTest, KeydriveHoldsASpeedTheKeysChange)
{
  LogCapture log;
  // Must come before the keydrive is added, since adding the action is what makes it take its
  // keys.
  ScriptedKeys keys;
  ActionRobot robot;
  // Top speed 400, largest turn 24, and steps of 25 mm/s and 8 degrees per key press.
  RyActionKeydrive keydrive("keydrive", 400, 24, 25, 8);
  robot.robot().addAction(&keydrive, 69);
  // Returns a copy of the record, so a result can be kept across later fires.
  auto fire = [&](const RyActionDesired &current = RyActionDesired()) {
    return *keydrive.fire(current);
  };

  keys.press(times(3, ScriptedKeys::up()));
  EXPECT_DOUBLE_EQ(fire().getVel(), 75);
  keys.press(ScriptedKeys::down());
  EXPECT_DOUBLE_EQ(fire().getVel(), 50);
  keys.press(" ");
  EXPECT_DOUBLE_EQ(fire().getVel(), 0);

  // Ten presses add up to 80 degrees and are cut to the limit of 24. The turn is used up by one
  // fire, unlike the speed.
  keys.press(times(10, ScriptedKeys::left()));
  RyActionDesired turn = fire();
  EXPECT_DOUBLE_EQ(turn.getDeltaHeading(), 24);
  EXPECT_DOUBLE_EQ(fire().getDeltaHeading(), 0);
  keys.press(ScriptedKeys::right());
  EXPECT_DOUBLE_EQ(fire().getDeltaHeading(), -8);

  // Twenty presses would add 500, but the held speed ends at the limit of 400.
  keys.press(times(20, ScriptedKeys::up()));
  EXPECT_DOUBLE_EQ(fire().getVel(), 400);
  RyActionDesired capped;
  capped.setMaxTransVel(200, 1.0, true);
  EXPECT_DOUBLE_EQ(fire(capped).getVel(), 200);
  // The cap from above lowered the held speed itself, so 200 remains once the cap is gone and does
  // not jump back to 400.
  EXPECT_DOUBLE_EQ(fire().getVel(), 200);

  // A higher priority holds the velocity while the robot moves at 100:
  // the held speed drops to what the robot reached.
  keys.press(times(4, ScriptedKeys::up()));
  EXPECT_DOUBLE_EQ(fire().getVel(), 300);
  robot.drive(100);
  RyActionDesired holding;
  holding.setVel(0, 1.0);
  EXPECT_DOUBLE_EQ(fire(holding).getVel(), 100);

  // Deactivation gives up the keys and forgets the speed.
  keydrive.deactivate();
  // Pressed while the keys are given up, so these are lost: the speed after activation is 0,
  // neither the earlier 100 nor 50.
  keys.press(times(2, ScriptedKeys::up()));
  keydrive.activate();
  EXPECT_DOUBLE_EQ(fire().getVel(), 0);
  robot.robot().remAction(&keydrive);
}

TEST(RyActionTeleopTest, KeydriveReportsKeysItCannotHave)
{
  LogCapture log;
  {
    // Has to run before the scripted keys exist, since it needs the state without a key handler.
    RyActionKeydrive orphan("keydrive");
    orphan.takeKeys();
    EXPECT_TRUE(LogCapture::has(
      "RyActionKeydrive::takeKeys: There is no key handler, keydrive will not work."));
  }
  ScriptedKeys keys;
  Counter other;
  // Claims the up key first, so the keydrive finds it occupied when it is added.
  keys.handler()->addKeyHandler(RyKeyHandler::UP, other.functor());
  ActionRobot robot;
  RyActionKeydrive keydrive("keydrive", 400, 24, 25, 8);
  LogCapture::clearLines();
  robot.robot().addAction(&keydrive, 69);
  int upLines = 0;
  for (const std::string &line : LogCapture::lines())
    upLines +=
      line == "The key handler already has a key for up, keydrive will not work correctly.";
  // Exactly one line: the keys are taken once on adding, not tried again for the same key.
  EXPECT_EQ(upLines, 1);
  // A conflict costs only the key in question. Up reaches its first owner, while down still works
  // and gives -25.
  keys.press(std::string(ScriptedKeys::up()) + ScriptedKeys::down());
  EXPECT_EQ(other.count(), 1);
  EXPECT_DOUBLE_EQ(keydrive.fire(RyActionDesired())->getVel(), -25);
  robot.robot().remAction(&keydrive);
}

namespace
{
// A robot of 800 mm/s and 100 deg/s with a ratio drive on it.
struct RatioRig
{
  // Both members are constructed before the body runs, so the ratio action is complete when it is
  // added.
  explicit RatioRig(bool lateral = false) : robot(&(new TestParams)->lateral(lateral))
  {
    robot.robot().setTransVelMax(800);
    robot.robot().setRotVelMax(100);
    robot.robot().addAction(&ratio, 50);
  }
  // Members are destroyed in reverse order, the ratio action first, so it has to leave the robot
  // here.
  ~RatioRig() { robot.robot().remAction(&ratio); }
  RyActionDesired fire() { return *ratio.fire(RyActionDesired()); }
  ActionRobot robot;
  RyActionRatioInput ratio{"RatioInput"};
};
} // namespace

TEST(RyActionTeleopTest, RatiosBecomeVelocitiesOfTheRobotsFullSpeed)
{
  RatioRig rig;
  // Ratios are clamped on setting: 150 becomes 100, and a throttle below 0 becomes 0.
  rig.ratio.setTransRatio(150);
  EXPECT_DOUBLE_EQ(rig.ratio.getTransRatio(), 100);
  rig.ratio.setThrottleRatio(-5);
  EXPECT_DOUBLE_EQ(rig.ratio.getThrottleRatio(), 0);

  struct Case
  {
    double trans, rot, throttle;
    int robotVel;
    double vel, rotVel;
  };
  // Velocity is ratio * throttle * full speed: 50% at half throttle gives 800 * 0.5 * 0.5 = 200.
  // The dead zone cuts without rescaling: 10 gives 0, but 10.5 gives the full 84. Full rotation is
  // worth 50 deg/s at rest and 25 at full speed.
  const Case cases[] = {
    {50, 0, 100, 0, 400, 0},     // F = TransVelMax
    {-100, 0, 100, 0, -200, 0},  // B = TransVelMax / 4
    {10, 0, 100, 0, 0, 0},       // inside the dead zone
    {10.5, 0, 100, 0, 84, 0},
    {0, 4, 100, 0, 0, 0},        // inside the rotational dead zone
    {0, 100, 100, 0, 0, 50},     // rot at stopped
    {100, 100, 100, 800, 800, 25}, // rot at full forwards
    {50, 100, 50, 0, 200, 25},   // the throttle halves everything
  };
  for (const Case &c : cases)
  {
    // The rotational share depends on the measured speed, so the motor packet has to arrive before
    // the fire.
    rig.robot.drive(c.robotVel);
    rig.ratio.setRatios(c.trans, c.rot, c.throttle, 0);
    const RyActionDesired d = rig.fire();
    EXPECT_NEAR(d.getVel(), c.vel, 1e-9) << c.trans << " " << c.rot;
    EXPECT_NEAR(d.getRotVel(), c.rotVel, 1e-9) << c.trans << " " << c.rot;
    EXPECT_DOUBLE_EQ(d.getVelStrength(), 1.0);
    EXPECT_DOUBLE_EQ(d.getLatVelStrength(), 0); // no lateral motion
  }

  // Reversing against the motion asks weakly for harder braking.
  rig.robot.robot().setTransDecel(300);
  rig.robot.drive(200);
  rig.ratio.setRatios(-60, 0, 100, 0);
  RyActionDesired d = rig.fire();
  EXPECT_DOUBLE_EQ(d.getTransDecel(), 3 * rig.robot.robot().getTransDecel());
  EXPECT_DOUBLE_EQ(d.getTransDecelStrength(), RyActionDesired::MIN_STRENGTH);
  EXPECT_EQ(d.getTransDecelAllowOverride(), 1.0);
  // The request for braking needs a ratio beyond -50; at exactly -50 it is absent.
  rig.ratio.setRatios(-50, 0, 100, 0);
  EXPECT_DOUBLE_EQ(rig.fire().getTransDecelStrength(), 0);

  // A robot without a speed maximum gives no number that is not one.
  rig.robot.robot().setTransVelMax(0);
  rig.ratio.setRatios(50, 50, 100, 0);
  d = rig.fire();
  EXPECT_TRUE(std::isfinite(d.getVel()));
  EXPECT_TRUE(std::isfinite(d.getRotVel()));
}

TEST(RyActionTeleopTest, RatioDriveMovesSidewaysOnlyOnARobotThatCan)
{
  RatioRig rig(true);
  rig.robot.robot().setLatVelMax(400);
  rig.ratio.setRatios(0, 0, 100, 50);
  RyActionDesired d = rig.fire();
  // 50% of the lateral maximum of 400.
  EXPECT_DOUBLE_EQ(d.getLatVel(), 200);
  RyConfig config;
  rig.ratio.addToConfig(&config, "Ratio");
  ASSERT_NE(config.findSection("Ratio"), nullptr);
  EXPECT_NE(config.findSection("Ratio")->findParam("LatAtStopped"), nullptr);
  EXPECT_NE(config.findSection("Ratio")->findParam("FullThrottleForwards"), nullptr);

  RatioRig flat;
  RyConfig flatConfig;
  flat.ratio.addToConfig(&flatConfig, "Ratio");
  // Without a lateral axis the lateral parameters are left out of the section altogether.
  EXPECT_EQ(flatConfig.findSection("Ratio")->findParam("LatAtStopped"), nullptr);
}

TEST(RyActionTeleopTest, KeyboardRatiosPersistExceptTheTurn)
{
  LogCapture log;
  ScriptedKeys keys;
  RatioRig rig;
  // Held by pointer so that the test can destroy the input while the ratio action lives on. The
  // last argument is the step: each up press adds 5%.
  auto input = std::make_unique<RyRatioInputKeydrive>(&rig.robot.robot(), &rig.ratio, 25, 5);
  // The keys are taken on the first cycle.
  EXPECT_FALSE(input->hasKeys());
  rig.fire();
  EXPECT_TRUE(input->hasKeys());

  keys.press(times(2, ScriptedKeys::up()));
  EXPECT_DOUBLE_EQ(rig.fire().getVel(), 0); // 10: still inside the dead zone
  keys.press(ScriptedKeys::up());
  // Three presses make 15%, and each percent of 800 mm/s is 8 mm/s, so 120. The next fire without
  // a key gives the same.
  EXPECT_DOUBLE_EQ(rig.fire().getVel(), 15 * 8.0);
  EXPECT_DOUBLE_EQ(rig.fire().getVel(), 15 * 8.0);
  keys.press(ScriptedKeys::left());
  // One press asks for the whole rotation ratio, not a step of 5%: 50 is all that a standing robot
  // is given. It lasts for one fire.
  EXPECT_DOUBLE_EQ(rig.fire().getRotVel(), 50); // rot at stopped
  EXPECT_DOUBLE_EQ(rig.fire().getRotVel(), 0);
  // z and x are not taken on a robot without lateral motion.
  keys.press("zx");
  EXPECT_DOUBLE_EQ(rig.fire().getLatVelStrength(), 0);

  // Deactivation gives up the keys; activation clears and takes them.
  rig.ratio.deactivate();
  EXPECT_FALSE(input->hasKeys());
  // Falls between giving up and retaking the keys, so it must not count after activation.
  keys.press(ScriptedKeys::up());
  rig.ratio.activate();
  EXPECT_TRUE(input->hasKeys());
  EXPECT_DOUBLE_EQ(rig.ratio.getThrottleRatio(), 0);
  EXPECT_DOUBLE_EQ(rig.fire().getVel(), 0);

  // Gone: its callbacks with it.
  input.reset();
  // Firing after the input is destroyed would call into freed memory had a callback stayed behind.
  // With nobody overwriting the ratios, 50% gives 400.
  rig.ratio.setRatios(50, 0, 100, 0);
  EXPECT_DOUBLE_EQ(rig.fire().getVel(), 400);
  EXPECT_FALSE(LogCapture::contains("could not remove callback"));
}

namespace
{
// One joystick packet of the robot's controller: x from 1 (left) to -1,
// y forward, the throttle from 0 to 1.
void robotStick(ActionRobot *robot, bool button, double x, double y, double throttle)
{
  FakeController::Bytes data;
  data.push_back(button ? 1 : 0);
  data.push_back(0);
  // The sign of x is flipped, so left lies below the centre: x = 0.25 becomes 384, while y = 0.5
  // becomes 768.
  SimulatedController::put16(&data, static_cast<int>(512 - x * 512));
  SimulatedController::put16(&data, static_cast<int>(512 + y * 512));
  SimulatedController::put16(&data, static_cast<int>(throttle * 1024));
  robot->controller().feedPacket(0xF8, data);
  // Feeding only queues the packet; the robot has to process it before the next fire can see the
  // stick.
  robot->robot().packetHandler();
}
} // namespace

TEST(RyActionTeleopTest, RobotJoystickDrivesOutsideItsDeadZone)
{
  RatioRig rig;
  RyRobotJoyHandler joystick(&rig.robot.robot());
  // The input looks up the registered handler when it is constructed and keeps it. Registration is
  // undone right after, so no global pointer to this local remains.
  Umbo::setRobotJoyHandler(&joystick);
  RyRatioInputRobotJoydrive robotJoy(&rig.robot.robot(), &rig.ratio, 75, false);
  Umbo::setRobotJoyHandler(nullptr);
  auto stick = [&](bool button, double x, double y) {
    robotStick(&rig.robot, button, x, y, 1.0);
  };

  stick(false, 0.25, 0.5);
  rig.fire();
  EXPECT_DOUBLE_EQ(rig.ratio.getTransRatio(), 50);
  // The dead zone of the stick works per axis: 25% sideways is dropped while 50% forward drives.
  EXPECT_DOUBLE_EQ(rig.ratio.getRotRatio(), 0);
  // Into the dead zone: stops once, then lets other inputs drive.
  stick(false, 0.125, 0.125);
  rig.fire();
  EXPECT_DOUBLE_EQ(rig.ratio.getTransRatio(), 0);
  // Stands for another input. The stick still rests in its dead zone, and a second zero from it
  // would wipe out the 70.
  rig.ratio.setRatios(70, 0, 100, 0);
  rig.fire();
  EXPECT_DOUBLE_EQ(rig.ratio.getTransRatio(), 70);
}

TEST(RyActionTeleopTest, RobotJoystickWithDeadmanDrivesOnlyWhileHeld)
{
  RatioRig rig;
  RyRobotJoyHandler joystick(&rig.robot.robot());
  Umbo::setRobotJoyHandler(&joystick);
  RyRatioInputRobotJoydrive robotJoy(&rig.robot.robot(), &rig.ratio, 75, true);
  Umbo::setRobotJoyHandler(nullptr);
  auto stick = [&](bool button, double x, double y) {
    robotStick(&rig.robot, button, x, y, 0.5);
  };
  rig.ratio.setRatios(20, 0, 100, 0);
  stick(false, 0.5, 1.0);
  rig.fire();
  // The stick is fully forward but the button is up, so the earlier ratio stays untouched.
  EXPECT_DOUBLE_EQ(rig.ratio.getTransRatio(), 20);
  stick(true, 0.125, 0.125);
  rig.fire();
  // With the button held there is no dead zone: 0.125 gives 12.5 on both axes, the same deflection
  // that counts as rest without the deadman.
  EXPECT_DOUBLE_EQ(rig.ratio.getTransRatio(), 12.5);
  EXPECT_DOUBLE_EQ(rig.ratio.getRotRatio(), 12.5);
  EXPECT_DOUBLE_EQ(rig.ratio.getThrottleRatio(), 50);
}
