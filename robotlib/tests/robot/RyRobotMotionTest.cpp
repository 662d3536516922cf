/*
 * Checks which motion commands a robot sends to a simulated controller, reading them as "id:value"
 * strings. A test states a wish, either as a direct request on the robot or as an action's desire,
 * then runs one cycle of the reflector and compares what arrived. The fixture connects, sets a
 * refresh time of 40 ms and throws away the commands of the first cycle, so that later cycles show
 * just the effect of the test. Pauses of 45 ms in real time carry a test past that refresh time.
 * The limit setters are tested at the end on a robot without a controller.
 */
#include "RyAction.h"
#include "RyResolver.h"
#include "RyRobot.h"
#include "RyRobotGeneric.h"
#include "RyRobotParams.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace
{
typedef FakeController::Motor Motor;

// A resolver for tests: whatever desire the test put in.
class FixedResolver : public RyResolver
{
public:
  FixedResolver() : RyResolver("fixed") {}
  RyActionDesired *resolve(ActionMap *actions, RyRobot *, bool) override
  {
    // The result points at the member, so the resolver keeps ownership and the desire stays valid
    // between cycles. Without an action map there is no desire at all.
    return actions == nullptr ? nullptr : &myDesired;
  }
  RyActionDesired myDesired;
};

// Gives the robot an action to hold while wanting nothing itself; the desires under test come from
// the resolver.
class IdleAction : public RyAction
{
public:
  explicit IdleAction(const char *name) : RyAction(name, "") {}
  RyActionDesired *fire(RyActionDesired) override { return nullptr; }
};

void pause(int ms)
{
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class MotionFixture : public ::testing::Test
{
protected:
  void connect(const char *subtype = "scout")
  {
    SimulatedController::Config config;
    config.subtype = subtype;
    config.transVelMax = 800;
    myRobot = std::make_unique<ConnectedRobot>(config);
    ASSERT_TRUE(myRobot->connect());
    // Short enough for a test to wait out with a 45 ms pause, long enough that two cycles run back
    // to back normally fall within it.
    robot().setCommandRefreshTime(40);
    // The limits go out on the first cycle; start each test after them.
    robot().stateReflector();
    controller().clearCommands();
  }
  RyRobot &robot() { return myRobot->robot(); }
  FakeController &controller() { return myRobot->controller(); }
  /// One cycle of the reflector; the commands it sent.
  std::vector<std::string> reflect()
  {
    // Clearing first leaves exactly the commands of this one cycle in the result.
    controller().clearCommands();
    robot().stateReflector();
    return controller().sent();
  }
  /// The reflected commands with that id, as "id:value".
  std::vector<std::string> reflectOnly(int id)
  {
    std::vector<std::string> out;
    // An id matches alone or followed by a colon. The colon matters: with 11 as a bare prefix,
    // "110:-400" would match too.
    for (const std::string &c : reflect())
      if (c == std::to_string(id) || c.rfind(std::to_string(id) + ":", 0) == 0)
        out.push_back(c);
    return out;
  }
  void useActions()
  {
    robot().replaceResolver(&myResolver);
    robot().addAction(&myAction, 50);
  }
  /// What the actions want this cycle, resolved into the robot.
  void actionsWant(const RyActionDesired &desired)
  {
    // The handler reads the desire through the resolver, so it has to be in place first. Nothing
    // is checked here; the velocity or heading shows up in the next reflector cycle.
    myResolver.myDesired = desired;
    robot().actionHandler();
  }
  std::unique_ptr<ConnectedRobot> myRobot;
  FixedResolver myResolver;
  IdleAction myAction{"idle"};
};

typedef std::vector<std::string> Sent;
} // namespace

TEST_F(MotionFixture, LimitsGoOutOnceAndAgainOnlyWhenChanged)
{
  // Builds its own robot because connect() already runs the cycle in which the limits go out.
  SimulatedController::Config config;
  config.subtype = "scout";
  config.transVelMax = 800;
  config.transAccel = 300;
  config.transDecel = 400;
  ConnectedRobot fixture(config);
  ASSERT_TRUE(fixture.connect());
  fixture.controller().clearCommands();
  fixture.robot().stateReflector();
  const Sent first = fixture.controller().sent();
  EXPECT_NE(std::find(first.begin(), first.end(), "6:800"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "5:300"), first.end());
  // Acceleration and deceleration share command 5 and are told apart by the sign, so a
  // deceleration of 400 travels as -400.
  EXPECT_NE(std::find(first.begin(), first.end(), "5:-400"), first.end());
  fixture.controller().clearCommands();
  fixture.robot().stateReflector();
  EXPECT_TRUE(fixture.controller().sent().empty());
  fixture.robot().setTransVelMax(600);
  fixture.robot().stateReflector();
  // The whole list is compared, so a changed velocity limit must not drag the unchanged
  // acceleration limits along.
  EXPECT_EQ(fixture.controller().sent(), Sent{"6:600"});
}

TEST_F(MotionFixture, AVelocityIsCappedAndRepeatedOnlyWhenDue)
{
  connect();
  robot().setTransVelMax(200);
  robot().stateReflector();
  robot().requestVelocity(300);
  EXPECT_EQ(reflectOnly(11), Sent{"11:200"});
  EXPECT_TRUE(robot().isMotionCommanded());
  // The same value straight after is held back, although the request is still in force.
  EXPECT_EQ(reflectOnly(11), Sent{});
  pause(45);
  EXPECT_EQ(reflectOnly(11), Sent{"11:200"});
  // A new value does not wait for the refresh time; it goes out in the very next cycle.
  robot().requestVelocity(-50);
  EXPECT_EQ(reflectOnly(11), Sent{"11:-50"});
}

TEST_F(MotionFixture, ADirectRequestExpiresAfterItsLifetime)
{
  connect();
  useActions();
  RyActionDesired wants;
  wants.setVel(250, 1.0);
  actionsWant(wants);
  // The direct request of 100 wins over the action's 250 for 30 ms. After the 35 ms pause the
  // action's velocity takes over, without the action handler running again.
  robot().setDirectRequestLifetime(30);
  robot().requestVelocity(100);
  EXPECT_EQ(reflectOnly(11), Sent{"11:100"});
  pause(35);
  EXPECT_EQ(reflectOnly(11), Sent{"11:250"});
}

TEST_F(MotionFixture, WheelVelocitiesGoInUnitsOfTheDivisor)
{
  connect();
  struct Case
  {
    double left, right;
    int high, low;
  };
  // One unit is 20 mm/s, so 1000 becomes 50 and 20 becomes 1. What does not fit a signed byte is
  // clamped: 5000 would be 250 and becomes 127, -5000 becomes -128.
  const Case cases[] = {{1000, -1000, 50, -50}, {5000, 0, 127, 0}, {-5000, 20, -128, 1}};
  for (const Case &c : cases)
  {
    robot().requestWheelVelocities(c.left, c.right);
    // The left wheel is the high byte and the right one the low byte of a signed 16-bit argument.
    // 50 and -50 are 0x32 and 0xCE, together 0x32CE or 13006; -128 and 1 give 0x8001, which the
    // cast turns into -32767.
    const int pattern = static_cast<int16_t>(((c.high & 0xff) << 8) | (c.low & 0xff));
    EXPECT_EQ(reflectOnly(32), Sent{"32:" + std::to_string(pattern)}) << c.left;
  }
  // A heading ends the wheel request: translation stops being commanded.
  robot().requestHeading(10);
  const Sent sent = reflect();
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                          [](const std::string &s) { return s.rfind("32:", 0) == 0; }),
            0);
  EXPECT_NE(std::find(sent.begin(), sent.end(), "12:10"), sent.end());
}

TEST_F(MotionFixture, AMoveWithoutAMoveCommandIsDrivenByTheRobot)
{
  connect();
  // With the move command switched off in the parameters, the robot has to produce the move itself
  // as a series of velocities on command 11.
  std::string file = myRobot->library().writeParams(
    "nomove.p", "Section General settings\nHasMoveCommand false\nMaxVelocity 1500\n");
  RyRobotGeneric *params = new RyRobotGeneric;
  ASSERT_TRUE(params->parseFile(file.c_str()));
  robot().replaceParamSet(params);
  robot().setTransVelMax(300);
  Motor m;
  // Reports a position before the move is requested, so the distance covered can be measured from
  // it.
  myRobot->motor(m);

  robot().requestMove(500);
  // sqrt(400 x 500) is 447, capped at the maximum of 300.
  EXPECT_EQ(reflectOnly(11), Sent{"11:300"});
  // 300 of the 500 mm are done. The remaining 200 give sqrt(400 x 200), about 282.8, which is now
  // below the maximum of 300 and goes out as 283.
  m.x = 300;
  m.leftVel = m.rightVel = 280;
  myRobot->motor(m);
  EXPECT_EQ(reflectOnly(11), Sent{"11:283"});
  EXPECT_FALSE(robot().isMoveFinished());
  // Within 10 mm and slower than 30 mm/s the move is over.
  m.x = 495;
  m.leftVel = m.rightVel = 20;
  myRobot->motor(m);
  // 5 mm are left and the wheels run at 20 mm/s, so both conditions hold. The move ends with a
  // single zero velocity, and the next cycle sends none.
  EXPECT_EQ(reflectOnly(11), Sent{"11:0"});
  EXPECT_TRUE(robot().isMoveFinished());
  EXPECT_EQ(reflectOnly(11), Sent{});

  // Backwards, the speeds are negative.
  robot().requestMove(-200);
  // The distance counts from where the robot is now: 200 mm to go give 283 again, with the sign of
  // the direction.
  EXPECT_EQ(reflectOnly(11), Sent{"11:-283"});
}

TEST_F(MotionFixture, AMoveWithTheMoveCommandIsSentOnceThenPulsed)
{
  connect();
  robot().requestMove(500);
  EXPECT_FALSE(robot().isMoveFinished());
  EXPECT_EQ(reflect(), Sent{"8:500"});
  EXPECT_EQ(reflect(), Sent{});
  pause(45);
  // When the refresh time is over, the move is not repeated as a velocity would be; only the
  // pulse, command 0, goes out.
  EXPECT_EQ(reflect(), Sent{"0"});
}

TEST_F(MotionFixture, AnActionThatStopsAskingLeavesTheRobotStopped)
{
  connect();
  useActions();
  RyActionDesired wants;
  wants.setVel(300, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(11), Sent{"11:300"});
  EXPECT_EQ(reflectOnly(11), Sent{});
  // An empty desire replaces the 300. The robot must be told to stop, since silence alone would
  // leave the last velocity standing; the zero is then repeated at the refresh time like other
  // velocities.
  actionsWant(RyActionDesired());
  EXPECT_EQ(reflectOnly(11), Sent{"11:0"});
  EXPECT_FALSE(robot().isMotionCommanded());
  EXPECT_EQ(reflectOnly(11), Sent{});
  pause(45);
  EXPECT_EQ(reflectOnly(11), Sent{"11:0"});

  // The actions' own limits bound the velocity.
  wants.setVel(700, 1.0);
  wants.setMaxTransVel(450, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(11), Sent{"11:450"});
  wants.setVel(-700, 1.0);
  // The limit for driving backwards is itself negative, so -700 is raised to -100. The 450 set
  // before stays in the desire but does not bear on a negative velocity.
  wants.setMaxTransNegVel(-100, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(11), Sent{"11:-100"});
}

TEST_F(MotionFixture, TheActionsTurnByHeadingOrVelocity)
{
  connect();
  useActions();
  RyActionDesired wants;
  wants.setDeltaHeading(30, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(12), Sent{"12:30"});
  // Without the reset the heading change would still be part of the desire next to the rotational
  // velocity.
  wants.reset();
  wants.setRotVel(-20, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(21), Sent{"21:-20"});
  wants.reset();
  // Commands carry whole numbers: 0.2 is rounded to 0 and replaces the -20 sent before.
  wants.setRotVel(0.2, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(21), Sent{"21:0"});
}

TEST_F(MotionFixture, WithNothingToDoOnlyPulsesGoOut)
{
  connect();
  // The cycle inside connect() has just run, so no pulse is due yet.
  EXPECT_EQ(reflect(), Sent{});
  pause(45);
  EXPECT_EQ(reflect(), Sent{"0"});
  EXPECT_EQ(reflect(), Sent{});
  pause(45);
  EXPECT_EQ(reflect(), Sent{"0"});
}

TEST_F(MotionFixture, AHeadingIsSentAgainOnlyWhenItChangedOrIsDue)
{
  connect();
  robot().requestHeading(90);
  EXPECT_EQ(reflectOnly(12), Sent{"12:90"});
  EXPECT_FALSE(robot().isHeadingReached());
  // The robot has not turned yet: nothing more until the refresh time.
  EXPECT_EQ(reflectOnly(12), Sent{});
  EXPECT_EQ(reflectOnly(12), Sent{});
  EXPECT_TRUE(robot().isMotionCommanded());
  pause(45);
  EXPECT_EQ(reflectOnly(12), Sent{"12:90"});
  // The change counts from the robot's present heading of 0, not from the 90 requested before,
  // hence -30 and not 60.
  robot().requestHeadingChange(-30);
  EXPECT_EQ(reflectOnly(12), Sent{"12:-30"});

  // After the encoder transform turned, the heading goes out in the
  // controller's own frame.
  robot().setEncoderTransform(RyPose(0, 0, 45));
  robot().requestHeading(90);
  EXPECT_EQ(reflectOnly(12), Sent{"12:45"});
  // Within the heading tolerance the heading is reached.
  robot().requestHeading(robot().getTh() + 2);
  EXPECT_TRUE(robot().isHeadingReached());
  EXPECT_FALSE(robot().isHeadingReached(1));
}

TEST_F(MotionFixture, OnlyRobotsWithLateralMotionGetLateralCommands)
{
  connect("scout");
  robot().requestLatVelocity(100);
  Sent sent = reflect();
  for (const std::string &c : sent)
    EXPECT_TRUE(c.rfind("110", 0) != 0 && c.rfind("113", 0) != 0) << c;

  SimulatedController::Config config;
  config.subtype = "omni";
  config.latVelTop = 600;
  config.latAccelTop = 1000;
  config.latVelMax = 400;
  config.latAccel = 200;
  config.latDecel = 300;
  ConnectedRobot omni(config);
  ASSERT_TRUE(omni.connect());
  EXPECT_DOUBLE_EQ(omni.robot().getLatVelMax(), 400);
  // Asks for more than the limit of 400, so the cycle below must send -400. The same cycle also
  // carries the lateral limits, 200 and -300, both on command 113.
  omni.robot().requestLatVelocity(-900);
  omni.controller().clearCommands();
  omni.robot().stateReflector();
  sent = omni.controller().sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "110:-400"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "113:200"), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), "113:-300"), sent.end());
}

TEST_F(MotionFixture, StopAndClearHandTheAxesBackAndForth)
{
  connect();
  useActions();
  robot().requestVelocity(200);
  EXPECT_TRUE(robot().hasDirectRequest());
  controller().clearCommands();
  robot().stop();
  // Read without running the reflector: stop() sends its two zeros itself, translation first and
  // then rotation.
  const Sent stopped = controller().sent();
  EXPECT_EQ(stopped, (Sent{"11:0", "21:0"}));
  // Gives the axes back to the actions; until then the direct request behind the stop would hold
  // them.
  robot().clearDirectCommands();
  EXPECT_FALSE(robot().hasDirectRequest());
  RyActionDesired wants;
  wants.setVel(120, 1.0);
  actionsWant(wants);
  EXPECT_EQ(reflectOnly(11), Sent{"11:120"});
  robot().suspendMotionCommands();
  EXPECT_EQ(reflectOnly(11), Sent{});
}

TEST(RyRobotLimitsTest, SettersCapAtTheAbsoluteMaxima)
{
  RyRobot robot("limits", false, true, false);
  robot.setAbsoluteMaxTransVel(1000);
  robot.setAbsoluteMaxTransDecel(1000);
  LogCapture log;
  robot.setTransVelMax(1200);
  EXPECT_DOUBLE_EQ(robot.getTransVelMax(), 1000);
  EXPECT_TRUE(log.has("RyRobot: setTransVelMax of 1200 is over the absolute max of 1000, capping it"));
  // The sign is dropped, so a deceleration is stored as a magnitude.
  robot.setTransDecel(-300);
  EXPECT_DOUBLE_EQ(robot.getTransDecel(), 300);
  robot.setTransVelMax(-50);
  EXPECT_DOUBLE_EQ(robot.getTransVelMax(), -50);
  // A lower absolute maximum caps the current value; a negative one is
  // refused.
  robot.setTransVelMax(900);
  EXPECT_TRUE(robot.setAbsoluteMaxTransVel(700));
  EXPECT_DOUBLE_EQ(robot.getTransVelMax(), 700);
  EXPECT_FALSE(robot.setAbsoluteMaxTransVel(-1));
  EXPECT_DOUBLE_EQ(robot.getAbsoluteMaxTransVel(), 700);
}
