// Action groups on a robot, and a predefined group driving a robot on the
// simulated controller toward a wall.
#include "RyActionColorFollow.h"
#include "RyActionConstantVelocity.h"
#include "RyActionGroupColorFollow.h"
#include "RyActionGroupInput.h"
#include "RyActionGroupStop.h"
#include "RyActionGroupWander.h"
#include "RyActionInput.h"
#include "RyRobotParams.h"
#include "RyTcpConnection.h"

#include "ActionTestHelpers.h"
#include "LogCapture.h"
#include "SimulatedController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
// The priorities of the robot's actions, highest first.
std::vector<int> priorities(RyRobot &robot)
{
  std::vector<int> out;
  for (auto it = robot.getActionList()->rbegin(); it != robot.getActionList()->rend(); ++it)
    out.push_back(it->first);
  return out;
}

bool anyActive(RyActionGroup &group)
{
  for (RyAction *action : *group.getActionList())
    if (action->isActive())
      return true;
  return false;
}
} // namespace

TEST(RyActionGroupTest, PredefinedGroupsPutTheirActionsOnTheRobot)
{
  ActionRobot robot;
  {
    RyActionGroupInput input(&robot.robot());
    EXPECT_EQ(priorities(robot.robot()), (std::vector<int>{100, 90, 89, 80, 70}));
    EXPECT_EQ(input.getActionInput(), robot.robot().findActionByName("Input"));
    EXPECT_NE(robot.robot().findActionByName("Speed Limiter Far"), nullptr);
    input.setVel(120);
    EXPECT_DOUBLE_EQ(input.getActionInput()->fire(RyActionDesired())->getVel(), 120);
    // The newest action first in the group's list.
    EXPECT_EQ(input.getActionList()->front(), input.getActionInput());
  }
  // Gone with the group.
  EXPECT_TRUE(robot.robot().getActionList()->empty());
  {
    RyActionGroupWander wander(&robot.robot(), 300, 450, 200, 15);
    EXPECT_EQ(priorities(robot.robot()), (std::vector<int>{100, 90, 79, 50}));
    auto *velocity =
      dynamic_cast<RyActionConstantVelocity *>(robot.robot().findActionByName("Constant Velocity"));
    ASSERT_NE(velocity, nullptr);
    EXPECT_DOUBLE_EQ(velocity->fire(RyActionDesired())->getVel(), 300);
  }
  {
    RyActionGroupColorFollow follow(&robot.robot(), nullptr, nullptr);
    EXPECT_EQ(priorities(robot.robot()), (std::vector<int>{100, 90, 89, 80, 70}));
    EXPECT_FALSE(follow.setChannel(33));
    EXPECT_TRUE(follow.setChannel(4));
    EXPECT_EQ(follow.getChannel(), 4);
    EXPECT_FALSE(follow.isMovementAllowed());
    follow.startMovement();
    EXPECT_TRUE(follow.isMovementAllowed());
    EXPECT_FALSE(follow.hasTarget());
  }
}

TEST(RyActionGroupTest, ExclusiveActivationAndDeactivationReachTheWholeRobot)
{
  ActionRobot robot;
  RyActionGroupInput input(&robot.robot());
  RyActionGroupStop stop(&robot.robot());
  RyActionConstantVelocity loner("loner", 100);
  robot.robot().addAction(&loner, 10);

  stop.activateExclusive();
  EXPECT_FALSE(anyActive(input));
  EXPECT_FALSE(loner.isActive());
  EXPECT_TRUE(anyActive(stop));

  input.activate();
  EXPECT_TRUE(anyActive(input));
  loner.activate();
  input.deactivate();
  EXPECT_FALSE(anyActive(input));
  EXPECT_FALSE(anyActive(stop));
  EXPECT_FALSE(loner.isActive());
  robot.robot().remAction(&loner);
}

TEST(RyActionGroupTest, RemovalLeavesTheListAndTakesOnlyOneRobotEntry)
{
  ActionRobot robot;
  RyActionGroup group(&robot.robot());
  RyActionConstantVelocity twice("twice", 100);
  group.addAction(&twice, 40);
  group.addAction(&twice, 30);
  EXPECT_EQ(group.getActionList()->size(), 2u);
  EXPECT_EQ(robot.robot().getActionList()->size(), 2u);
  group.remAction(&twice);
  EXPECT_TRUE(group.getActionList()->empty());
  EXPECT_EQ(robot.robot().getActionList()->size(), 1u);
  robot.robot().remAction(&twice);

  RyActionConstantVelocity kept("kept", 100);
  group.addAction(&kept, 40);
  group.removeActions();
  EXPECT_EQ(group.getActionList()->size(), 1u);
  EXPECT_TRUE(robot.robot().getActionList()->empty());
}

TEST(RyActionGroupTest, WithoutARobotNothingIsAddedAndEachStepSaysSo)
{
  LogCapture log;
  RyActionGroupInput input(nullptr);
  EXPECT_TRUE(input.getActionList()->empty());
  int failures = 0;
  for (const std::string &line : LogCapture::lines())
    failures += line == "RyActionGroup::addAction: NULL robot pointer... failed.";
  EXPECT_EQ(failures, 5);
  input.activateExclusive();
  input.deactivate();
  EXPECT_TRUE(LogCapture::has("RyActionGroup::activateExclusive: NULL robot pointer... failed."));
  EXPECT_TRUE(LogCapture::has("RyActionGroup::deactivate: NULL robot pointer... failed."));
}

namespace
{
// A straight wall across the robot's way at a world x: readings of the
// boxes and sectors in front of a robot heading along x.
class Wall : public ScriptedRangeSensor
{
public:
  Wall(RyRobot *robot, double x) : ScriptedRangeSensor("wall"), myRobot(robot), myX(x)
  {
    myBoxAnswer = [this](double x1, double, double x2, double) {
      const double ahead = myX - myRobot->getX();
      const double low = x1 < x2 ? x1 : x2;
      const double high = x1 < x2 ? x2 : x1;
      if (ahead >= low && ahead <= high)
      {
        const double gap = ahead - myRobot->getParamSet()->getRobotLength() / 2;
        if (myClosest < 0 || gap < myClosest)
          myClosest = gap;
        return ahead;
      }
      return 32000.0;
    };
  }
  RyRobot *myRobot;
  double myX;
  /// The least gap between the robot's front and the wall it saw.
  double myClosest = -1;
};

bool eventually(const std::function<bool()> &condition, int timeoutMs)
{
  RyTime start;
  while (!condition())
  {
    if (start.msecSince() > timeoutMs)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
} // namespace

TEST(RyActionGroupTest, InputGroupDrivesTowardAWallAndStopsShortOfIt)
{
  LibraryDirectory library;
  SimulatedController sim;
  sim.setFactors(0.485, 0.001534, 0.268);
  const int port = sim.listenTcp();
  ASSERT_GT(port, 0);
  RyTcpConnection connection;
  ASSERT_EQ(connection.open("127.0.0.1", port), 0);
  RyRobot robot("wall", false, true, false);
  robot.setDeviceConnection(&connection);
  robot.setCycleTime(20);
  robot.setDisconnectPause(0);
  robot.setControllerReplyWait(200);
  ASSERT_TRUE(robot.connectBlocking());

  // The wall 420 mm beyond the robot's front: the near limiter allows
  // 100 mm/s there and less the closer the robot comes.
  const double front = robot.getParamSet()->getRobotLength() / 2;
  Wall wall(&robot, front + 420);
  robot.addRangeSensor(&wall);
  auto group = std::make_unique<RyActionGroupInput>(&robot);
  group->setVel(400);
  robot.runInBackground();

  auto velocity = [&] {
    robot.lock();
    const double v = robot.getVel();
    robot.unlock();
    return v;
  };
  // It gets going, then slows to a crawl before the stop distance.
  EXPECT_TRUE(eventually([&] { return velocity() > 50; }, 3000));
  EXPECT_TRUE(eventually([&] { return velocity() < 30; }, 10000));
  robot.lock();
  const double gap = wall.myX - robot.getX() - front;
  const double closest = wall.myClosest;
  robot.unlock();
  EXPECT_GT(gap, 300);
  EXPECT_LT(gap, 400);
  EXPECT_GT(closest, 300);

  // The robot's loop may be in the middle of a cycle over the group's
  // actions: they go once it has ended.
  robot.stopRunning();
  EXPECT_EQ(robot.waitUntilRunEnds(5000), RyRobot::WAIT_RUN_EXIT);
  group.reset();
  robot.removeRangeSensor(&wall);
  sim.shutdown();
}
