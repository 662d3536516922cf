/*
 * Exercises the robot's life around its connection: its name and place in the library's list, the
 * tree of tasks that makes up a cycle, the action list and the key handler. runOnce() takes the
 * tree through one pass, while runInBackground() keeps cycling until it is stopped or a connection
 * it needs is lost. Counters show which callbacks ran, and captured log lines show order and
 * refusals. The library's list is shared by the whole process, so the naming test needs it empty
 * at its start.
 */
#include "RyAction.h"
#include "RyKeyHandler.h"
#include "RyRobot.h"
#include "RySyncTask.h"
#include "RyUtil.h"
#include "Umbo.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{
class NamedAction : public RyAction
{
public:
  NamedAction(const char *name) : RyAction(name, "") {}
  RyActionDesired *fire(RyActionDesired) override { return nullptr; }
};
} // namespace

TEST(RyRobotCycleTest, RobotsAreNamedAfterTheirPlaceInTheLibrary)
{
  // The names expected below are made from the number of listed robots, so one left over from
  // elsewhere would shift them.
  ASSERT_TRUE(Umbo::getRobots()->empty());
  RyRobot first(nullptr, true, true, false);
  // Named before it was listed: the count of robots then.
  EXPECT_STREQ(first.getName(), "robot0");
  // The robot is now in the list itself. A count of one gives the bare "robot", while with two
  // listed the number is added, as in "robot2" below.
  first.setName(nullptr);
  EXPECT_STREQ(first.getName(), "robot");
  {
    RyRobot second(nullptr, true, true, false);
    EXPECT_STREQ(second.getName(), "robot1");
    second.setName(nullptr);
    EXPECT_STREQ(second.getName(), "robot2");
    EXPECT_EQ(Umbo::getRobots()->size(), 2u);
  }
  // The second robot left the list when it was destroyed at the end of its block.
  EXPECT_EQ(Umbo::getRobots()->size(), 1u);
  RyRobot unlisted(nullptr, false, true, false);
  // This robot is not listed, yet its name is still made from the list's count, which is 1.
  EXPECT_STREQ(unlisted.getName(), "robot1");
  unlisted.setName("named");
  EXPECT_STREQ(unlisted.getName(), "named");
}

TEST(RyRobotCycleTest, TheLibraryFindsTheFirstRobotOfAName)
{
  RyRobot first("Patrol \"east\" é", true, true, false);
  RyRobot twin("Patrol \"east\" é", true, true, false);
  RyRobot other("Dock", true, true, false);
  RyRobot unlisted("Hidden", false, true, false);
  const struct
  {
    const char *name;
    RyRobot *found;
  } cases[] = {
    {"Patrol \"east\" é", &first}, // the first of two of that name
    {"Dock", &other},
    {"dock", nullptr}, // names are told apart by case
    {"Dock ", nullptr},
    {"Hidden", nullptr}, // not in the library's list
    {"", nullptr},
    {nullptr, nullptr},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name != nullptr ? c.name : "(null)");
    EXPECT_EQ(Umbo::findRobot(c.name), c.found);
  }
  Umbo::removeRobot(&first);
  EXPECT_EQ(Umbo::findRobot("Patrol \"east\" é"), &twin);
}

TEST(RyRobotCycleTest, TheTaskTreeRunsInItsOrder)
{
  RyRobot robot("tree", false, true, false);
  LogCapture log;
  robot.logAllTasks();
  const std::vector<std::string> expected = {
    "SyncTasks (INIT, running)",       "\tPacket Handler (INIT, running)",
    "\tRobot Locker (INIT, running)",  "\tSensor Interp (INIT, running)",
    "\tAction Handler (INIT, running)", "\tState Reflector (INIT, running)",
    "\tUser Tasks (INIT, running)",    "\tRobot Unlocker (INIT, running)"};
  // The whole list is compared, indentation and states included, so a built-in task that is added,
  // moved or renamed needs a change here.
  EXPECT_EQ(log.lines(), expected);

  Counter user, sensor;
  EXPECT_TRUE(robot.addUserTask("job", 10, user.functor()));
  EXPECT_TRUE(robot.addSensorInterpTask("look", 10, sensor.functor()));
  EXPECT_NE(robot.findUserTask("job"), nullptr);
  // The search for user tasks stays within its branch and does not find the sensor task;
  // findTask() on the next line looks through the tree and does.
  EXPECT_EQ(robot.findUserTask(sensor.functor()), nullptr);
  EXPECT_EQ(robot.findTask(sensor.functor())->getName(), std::string("look"));
  robot.runOnce();
  EXPECT_EQ(user.count(), 1);
  EXPECT_EQ(sensor.count(), 1);
  // The counter stands at 2 after a single pass, not at 1.
  EXPECT_EQ(robot.getCounter(), 2u);
  robot.removeUserTask("job");
  // Tasks can be taken out by name or by functor. The second pass then leaves both counts at 1.
  robot.removeSensorInterpTask(sensor.functor());
  robot.runOnce();
  EXPECT_EQ(user.count(), 1);
  EXPECT_EQ(sensor.count(), 1);

  // The third argument is false here, which leaves the robot without a task tree: adding and
  // finding tasks fail, and run() returns with an error instead of looping.
  RyRobot bare("bare", false, false, false);
  EXPECT_EQ(bare.getTaskTreeRoot(), nullptr);
  EXPECT_FALSE(bare.addUserTask("job", 10, user.functor()));
  EXPECT_EQ(bare.findTask("job"), nullptr);
  log.clearLines();
  bare.run();
  EXPECT_TRUE(log.has("RySyncLoop::runThread: Can not run the synchronous loop without a task tree"));
  EXPECT_FALSE(bare.isRunning());
}

TEST(RyRobotCycleTest, RunsInTheBackgroundUntilStopped)
{
  // The counters outlive the robot, whose cycle thread calls them.
  Counter user, exits;
  RyRobot robot("cycle", false, true, false);
  robot.setCycleTime(5);
  robot.addUserTask("job", 10, user.functor());
  robot.addRunExitCB(exits.functor());
  robot.runInBackground();
  EXPECT_TRUE(robot.isRunning());
  LogCapture log;
  // On a robot that is already running, run() returns with a message instead of blocking this
  // thread.
  robot.run();
  robot.runInBackground();
  int already = 0;
  for (const std::string &line : log.lines())
    already += line == "The robot is already running, cannot run it again." ? 1 : 0;
  EXPECT_EQ(already, 2);
  RyTime start;
  // The limit of 5 seconds turns a cycle that never runs into a failed check below instead of an
  // endless wait.
  while (user.count() < 3 && start.msecSince() < 5000)
    RyUtil::sleep(1);
  EXPECT_GE(user.count(), 3);
  EXPECT_EQ(robot.waitUntilRunEnds(20), RyRobot::WAIT_TIMEDOUT);
  robot.stopRunning();
  EXPECT_EQ(robot.waitUntilRunEnds(5000), RyRobot::WAIT_RUN_EXIT);
  // The run-exit callbacks run once the pass is over.
  start.setToNow();
  while (exits.count() == 0 && start.msecSince() < 5000)
    RyUtil::sleep(1);
  EXPECT_EQ(exits.count(), 1);

  // It can run again after it stopped.
  robot.runInBackground();
  EXPECT_TRUE(robot.isRunning());
  robot.stopRunning();
}

TEST(RyRobotCycleTest, ALostConnectionEndsARunThatNeedsOne)
{
  Counter exits;
  ConnectedRobot fixture;
  RyRobot &robot = fixture.robot();
  robot.addRunExitCB(exits.functor());
  ASSERT_TRUE(fixture.connect());
  // Shortened only once connected, so the attempt itself runs with the usual timeout.
  robot.setConnectionTimeout(50);
  LogCapture log;
  robot.runInBackground(true);
  // Nothing more comes from the controller: the connection times out and
  // the run ends by itself.
  EXPECT_EQ(robot.waitUntilRunEnds(5000), RyRobot::WAIT_RUN_EXIT);
  RyTime start;
  while (exits.count() == 0 && start.msecSince() < 5000)
    RyUtil::sleep(1);
  EXPECT_EQ(exits.count(), 1);
  EXPECT_FALSE(robot.isRunning());
  EXPECT_TRUE(log.has("Exiting robot run because of lost connection."));
}

TEST(RyRobotCycleTest, TheActionListKeepsPriorityOrder)
{
  RyRobot robot("actions", false, true, false);
  // Declared after the robot and so destroyed before it, which lets the actions leave a list that
  // still exists.
  NamedAction low("low"), first("same"), second("same"), high("high");
  LogCapture log;
  EXPECT_FALSE(robot.addAction(nullptr, 10));
  EXPECT_TRUE(log.has("RyRobot::addAction: an attempt was made to add a NULL action pointer"));
  EXPECT_TRUE(robot.addAction(&low, 10));
  EXPECT_TRUE(robot.addAction(&first, 50));
  EXPECT_TRUE(robot.addAction(&second, 50));
  EXPECT_TRUE(robot.addAction(&high, 90));
  EXPECT_EQ(low.getRobot(), &robot);
  EXPECT_EQ(robot.findActionByName("same"), &first);
  // Removal by name takes out one action, the one found first, so the second of that name is the
  // next to be found.
  EXPECT_TRUE(robot.remAction("same"));
  EXPECT_EQ(robot.findActionByName("same"), &second);
  EXPECT_FALSE(robot.remAction("none"));

  robot.deactivateActions();
  EXPECT_FALSE(high.isActive());
  high.activate();
  log.clearLines();
  robot.logActionList(false);
  const std::vector<std::string> active = {"The active action list:", "Priority 90:",
                                           "Action high isActive 1"};
  EXPECT_EQ(log.lines(), active);
  log.clearLines();
  robot.logActionList(true);
  // Four actions were added and one removed; the full list counts the inactive ones too.
  EXPECT_EQ(log.lines().front(), "The action list (3 total):");

  // An action that goes away leaves the list.
  {
    NamedAction shortLived("short");
    robot.addAction(&shortLived, 20);
    EXPECT_EQ(robot.getActionList()->size(), 4u);
  }
  EXPECT_EQ(robot.getActionList()->size(), 3u);
}

TEST(RyRobotCycleTest, TheKeyHandlerRunsAsASensorTask)
{
  // Keys come from a stream that is not a terminal.
  FILE *keys = fmemopen(const_cast<char *>("ab"), 2, "r");
  ASSERT_NE(keys, nullptr);
  RyKeyHandler handler(false, false, keys, true);
  Counter a;
  handler.addKeyHandler('a', a.functor());
  RyRobot robot("keys", false, true, false);
  robot.useKeyHandler(&handler, true, false);
  EXPECT_EQ(robot.getKeyHandler(), &handler);
  EXPECT_NE(robot.findTask("Key Handler"), nullptr);
  LogCapture log;
  robot.runOnce();
  EXPECT_EQ(a.count(), 1);
  // Escape is taken by the robot.
  Counter escape;
  // A key takes one handler. Escape was claimed when the robot took over the key handler, so this
  // call is refused.
  EXPECT_FALSE(handler.addKeyHandler(RyKeyHandler::ESCAPE, escape.functor()));
  fclose(keys);
}

TEST(RyRobotCycleDeathTest, ADestroyedRobotLeavesNoExitCallback)
{
  // Umbo::exit() ends the process, so it runs in the child process of a death test. The inner
  // block destroys the robot first: an exit callback left behind would then reach a robot that is
  // gone, and the exit code would not be 0.
  EXPECT_EXIT(
    {
      {
        RyRobot robot("gone", true, true, true);
      }
      Umbo::exit(0);
    },
    ::testing::ExitedWithCode(0), "");
}
