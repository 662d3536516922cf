// Joystick driving (the action and the ratio drive's input) on joystick
// events fed through the reader's device seam, and the teleoperation and
// ratio-drive groups.
#include "RyActionGroupRatioDrive.h"
#include "RyActionGroupRatioDriveUnsafe.h"
#include "RyActionGroupTeleop.h"
#include "RyActionGroupUnguardedTeleop.h"
#include "RyActionJoydrive.h"
#include "RyActionRatioInput.h"
#include "RyConfig.h"
#include "RyConfigSection.h"
#include "RyJoyHandler.h"
#include "RyKeyHandler.h"
#include "RyRatioInputJoydrive.h"
#include "RyRatioInputKeydrive.h"
#include "RyRobotJoyHandler.h"
#include "Umbo.h"

#include "ActionTestHelpers.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>

namespace
{
// A joystick device of our own: a file the driver's 8-byte events are
// appended to, read by a reader registered as the process's joystick.
class ScriptedJoystick
{
public:
  // The file has to exist before the reader's init, which looks for the device; without it the
  // reader finds no joystick. Paths and clock are also set before init, and the reader is
  // registered with the library last, once it is ready.
  explicit ScriptedJoystick(bool plugged = true)
  {
    // The temporary stream creates an empty js0 and closes it at once.
    if (plugged)
      std::ofstream(myDir.path() + "/js0", std::ios::binary | std::ios::app);
    myHandler.setDevicePaths(myDir.path() + "/js", myDir.file("js-old"));
    // Each reading moves the clock on by 10, so time in the reader depends on its calls and not on
    // how fast the test runs.
    myHandler.setClock([this]() { return myNow += 10; });
    myHandler.init();
    Umbo::setJoyHandler(&myHandler);
  }
  // Unregisters the reader before it is destroyed, so the library keeps no pointer to a dead
  // object.
  ~ScriptedJoystick() { Umbo::setJoyHandler(nullptr); }

  /// x right, y forward, each -1 to 1, as the driver reports them.
  void stick(double x, double y)
  {
    event(2, 0, static_cast<int16_t>(x * 32767));
    // The driver counts forward as negative, hence the sign. Scaling by 32767 keeps both ends
    // within 16 bits: full forward is -32767.
    event(2, 1, static_cast<int16_t>(-y * 32767));
  }
  void throttle(double value) { event(2, 2, static_cast<int16_t>(-value * 32767)); }
  void button(bool held) { event(1, 0, held ? 1 : 0); }

private:
  void event(int type, int number, int16_t value)
  {
    // Layout of a Linux joystick event: four bytes of time, left at 0, the value with its low byte
    // first, then type (1 button, 2 axis) and number. Full forward, -32767, is written as 01 80.
    const unsigned char bytes[8] = {0, 0, 0, 0, static_cast<unsigned char>(value & 0xff),
                                    static_cast<unsigned char>((value >> 8) & 0xff),
                                    static_cast<unsigned char>(type),
                                    static_cast<unsigned char>(number)};
    // Appending leaves the events already written in place, and the stream closes on return, so
    // the whole event is in the file before the next fire.
    std::ofstream out(myDir.path() + "/js0", std::ios::binary | std::ios::app);
    out.write(reinterpret_cast<const char *>(bytes), sizeof(bytes));
  }

  // Declared before the reader, and so destroyed after it: the directory and the clock's counter
  // outlive the object that uses them.
  ScratchDir myDir;
  long long myNow = 1000;
  RyJoyHandler myHandler{true, false};
};
} // namespace

TEST(RyActionJoystickTest, JoydriveDrivesWhileTheTriggerIsHeld)
{
  ScriptedJoystick joystick;
  RyActionJoydrive joydrive("joydrive", 400, 15, false, true);
  EXPECT_TRUE(joydrive.hasJoystick());
  joystick.stick(0.5, 1.0);
  joystick.button(true);
  RyActionDesired *desired = joydrive.fire(RyActionDesired());
  ASSERT_NE(desired, nullptr);
  EXPECT_NEAR(desired->getVel(), 400, 4);
  // Half of the 15 degree limit, negative because a turn to the right is negative.
  EXPECT_NEAR(desired->getDeltaHeading(), -7.5, 0.1);

  // A throttle at its middle halfway between the throttle speeds.
  joydrive.setThrottleSpeeds(100, 500);
  joystick.throttle(0);
  desired = joydrive.fire(RyActionDesired());
  ASSERT_NE(desired, nullptr);
  // Halfway from 100 to 500 is 300, and the stick is still fully forward from before.
  EXPECT_NEAR(desired->getVel(), 300, 3);

  joystick.button(false);
  EXPECT_EQ(joydrive.fire(RyActionDesired()), nullptr);
  joydrive.setStopIfNoButtonPressed(true);
  desired = joydrive.fire(RyActionDesired());
  ASSERT_NE(desired, nullptr);
  EXPECT_DOUBLE_EQ(desired->getVel(), 0);
  EXPECT_DOUBLE_EQ(desired->getDeltaHeadingStrength(), 1.0);
}

TEST(RyActionJoystickTest, WithoutAJoystickJoydriveWantsNothing)
{
  ScriptedJoystick joystick(false);
  RyActionJoydrive joydrive("joydrive", 400, 15, true, true);
  EXPECT_FALSE(joydrive.hasJoystick());
  // Null means no request at all, which differs from the request to stand still that a released
  // button can give.
  EXPECT_EQ(joydrive.fire(RyActionDesired()), nullptr);
}

TEST(RyActionJoystickTest, JoystickRatiosOverrideTheKeyboardWhileHeld)
{
  ScriptedKeys keyboard;
  ScriptedJoystick joystick;
  ActionRobot robot;
  robot.robot().setTransVelMax(800);
  RyActionRatioInput ratio("RatioInput");
  robot.robot().addAction(&ratio, 50);
  // The keyboard input holds a translational ratio of 20.
  RyRatioInputKeydrive keys(&robot.robot(), &ratio, 25, 5);
  // Four presses at 5 each make the 20 that must come back once the joystick lets go.
  for (int i = 0; i < 4; ++i)
    keys.up();
  RyRatioInputJoydrive stick(&robot.robot(), &ratio, 50, false, true);

  joystick.stick(0.5, 1.0);
  joystick.button(true);
  ratio.fire(RyActionDesired());
  EXPECT_NEAR(ratio.getTransRatio(), 100, 1);
  EXPECT_NEAR(ratio.getRotRatio(), -50, 1);
  // Released: one cycle of ratios 0, the throttle kept; then the keys.
  joystick.button(false);
  ratio.fire(RyActionDesired());
  EXPECT_DOUBLE_EQ(ratio.getTransRatio(), 0);
  EXPECT_DOUBLE_EQ(ratio.getThrottleRatio(), 100);
  ratio.fire(RyActionDesired());
  EXPECT_DOUBLE_EQ(ratio.getTransRatio(), 20);
  // The action is destroyed before the robot, being declared later, so it is taken off the robot's
  // list first.
  robot.robot().remAction(&ratio);
}

TEST(RyActionJoystickTest, TeleopGroupsAddTheirActions)
{
  ScriptedKeys keys;
  ScriptedJoystick joystick;
  ActionRobot robot;
  auto priorities = [&] {
    std::vector<int> out;
    for (auto it = robot.robot().getActionList()->rbegin();
         it != robot.robot().getActionList()->rend(); ++it)
      out.push_back(it->first);
    return out;
  };
  {
    // Each group lives in its own block because its actions leave the robot when it is destroyed;
    // the next group then starts from an empty list.
    RyActionGroupTeleop teleop(&robot.robot());
    EXPECT_EQ(priorities(), (std::vector<int>{100, 90, 89, 80, 70, 69}));
    // The joystick does not stop the robot while its button is up.
    auto *joydrive =
      dynamic_cast<RyActionJoydrive *>(robot.robot().findActionByName("joydrive"));
    ASSERT_NE(joydrive, nullptr);
    EXPECT_FALSE(joydrive->getStopIfNoButtonPressed());
    EXPECT_EQ(joydrive->fire(RyActionDesired()), nullptr);
    teleop.setThrottleSpeeds(100, 500);
  }
  {
    RyActionGroupUnguardedTeleop unguarded(&robot.robot());
    // The same 70 and 69 as in the guarded group, without the four actions above them.
    EXPECT_EQ(priorities(), (std::vector<int>{70, 69}));
  }
  EXPECT_TRUE(robot.robot().getActionList()->empty());
}

TEST(RyActionJoystickTest, RatioDriveGroupsGuardEveryWayTheRobotMoves)
{
  ScriptedKeys keys;
  ScriptedJoystick joystick;
  for (bool lateral : {false, true})
  {
    ActionRobot robot(&(new TestParams)->lateral(lateral));
    // The robot's joystick reader, the test's rather than one made for
    // the process.
    RyRobotJoyHandler robotJoystick(&robot.robot());
    Umbo::setRobotJoyHandler(&robotJoystick);
    // A robot that can move sideways gets two more actions, at 38 and 37.
    std::vector<int> expected = {50, 40, 39};
    if (lateral)
      expected = {50, 40, 39, 38, 37};
    {
      RyActionGroupRatioDrive drive(&robot.robot());
      std::vector<int> priorities;
      for (auto it = robot.robot().getActionList()->rbegin();
           it != robot.robot().getActionList()->rend(); ++it)
        priorities.push_back(it->first);
      EXPECT_EQ(priorities, expected);
      ASSERT_NE(drive.getActionRatioInput(), nullptr);
      RyConfig config;
      // The ratio drive and the limiters share one section, so the Forward and Backward prefixes
      // keep the limiters' parameters apart.
      drive.addToConfig(&config, "Drive");
      RyConfigSection *section = config.findSection("Drive");
      ASSERT_NE(section, nullptr);
      EXPECT_NE(section->findParam("FullThrottleForwards"), nullptr);
      EXPECT_NE(section->findParam("ForwardClearance"), nullptr);
      EXPECT_NE(section->findParam("BackwardPreferredDecel"), nullptr);
      // Driving through the group: the inputs are its ratio drive's.
      drive.getActionRatioInput()->fire(RyActionDesired());
      // No throttle event was fed, so full throttle is the ratio in force without one.
      EXPECT_DOUBLE_EQ(drive.getActionRatioInput()->getThrottleRatio(), 100);
    }
    EXPECT_TRUE(robot.robot().getActionList()->empty());
    // The robot's joystick reader ends with this pass of the loop, so its registration is cleared
    // while it still exists.
    Umbo::setRobotJoyHandler(nullptr);
  }
  ActionRobot robot;
  RyRobotJoyHandler robotJoystick(&robot.robot());
  Umbo::setRobotJoyHandler(&robotJoystick);
  {
    RyActionGroupRatioDriveUnsafe unsafe(&robot.robot());
    // One action in all, against three or five in the guarded group.
    EXPECT_EQ(robot.robot().getActionList()->size(), 1u);
  }
  Umbo::setRobotJoyHandler(nullptr);
}
