// The robot status box shows the robot data's pose as it changes, empties
// and disables itself without data, and copies its fields.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <memory>

#include "RyQPopupMenu.h"
#include "RyQRobotBox.h"
#include "RyQFakeDataProducer.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQTestEnv.h"

namespace {

// Gives a robot that already has its pose and counts as initialized; the caller owns it. Events
// caused by the set-up are delivered here, so none of them is left to reach a box made later.
std::unique_ptr<RyQRobotData> readyRobot(int x, int y, double heading)
{
  auto robot = std::make_unique<RyQRobotData>(7);
  robot->setPose(x, y, heading);
  robot->setInitialized(true);
  ryqDeliverPostedEvents();
  return robot;
}

} // namespace

TEST(RyQRobotBoxTest, ShowsThePoseAndFollowsItsChanges)
{
  RyQTestEnv env;
  std::unique_ptr<RyQRobotData> robot = readyRobot(1200, -350, 90);
  // Made after the robot data and therefore destroyed before it at the end of the test.
  RyQRobotBox box(nullptr, nullptr, "box", Qt::WindowFlags(), RyQRobotBox::SHOW_POSE,
                  RyQRobotBox::HEADING_IN_DEGREES);
  EXPECT_FALSE(box.isEnabled());
  box.setRobotData(robot.get());
  EXPECT_EQ(box.getRobotData(), robot.get());
  EXPECT_TRUE(box.isEnabled());
  EXPECT_EQ(box.xText(), "1200");
  EXPECT_EQ(box.yText(), "-350");
  EXPECT_EQ(box.headingText(), "90 deg");

  robot->setPose(10, 20, -45.5);
  robot->emitDataChanged();
  // The box is checked only after the posted events are delivered, since the change may reach it
  // through the event queue.
  ryqDeliverPostedEvents();
  EXPECT_EQ(box.xText(), "10");
  EXPECT_EQ(box.headingText(), "-45.5 deg");

  // None empties and disables the box; the old data no longer reaches it.
  box.setRobotData(nullptr);
  EXPECT_FALSE(box.isEnabled());
  EXPECT_EQ(box.xText(), "");
  // The robot lives on and still reports changes. The text staying empty shows that the box has
  // let go of its old data.
  robot->setPose(99, 99, 0);
  robot->emitDataChanged();
  ryqDeliverPostedEvents();
  EXPECT_EQ(box.xText(), "");
}

TEST(RyQRobotBoxTest, HeadingInRadiansUnlessDegreesAreAsked)
{
  RyQTestEnv env;
  std::unique_ptr<RyQRobotData> robot = readyRobot(0, 0, 180);
  RyQRobotBox box(robot.get(), nullptr, nullptr, Qt::WindowFlags(), RyQRobotBox::SHOW_POSE, 0);
  // Without the degrees flag, 180 degrees are shown as pi, with six significant digits.
  EXPECT_EQ(box.headingText(), "3.14159 rad");
}

TEST(RyQRobotBoxTest, DataNotReadyYetIsShownOnceInitialized)
{
  RyQTestEnv env;
  RyQRobotData robot(8);
  // The box gets its data before that data is initialized. It stays disabled until then, but must
  // already be listening, as nobody calls setRobotData() again.
  RyQRobotBox box(&robot, nullptr, nullptr, Qt::WindowFlags(), RyQRobotBox::SHOW_POSE,
                  RyQRobotBox::HEADING_IN_DEGREES);
  EXPECT_FALSE(box.isEnabled());
  robot.setPose(5, 6, 0);
  robot.setInitialized(true);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(box.isEnabled());
  EXPECT_EQ(box.yText(), "6");
}

TEST(RyQRobotBoxTest, DeletedDataClearsAndDisablesTheBox)
{
  RyQTestEnv env;
  std::unique_ptr<RyQRobotData> robot = readyRobot(3, 4, 0);
  RyQRobotBox box(robot.get(), nullptr, nullptr, Qt::WindowFlags(), RyQRobotBox::SHOW_POSE,
                  RyQRobotBox::HEADING_IN_DEGREES);
  ASSERT_EQ(box.xText(), "3");
  // Destroys the data while the box still refers to it. No events are delivered before the checks,
  // so the box has to drop its pointer during the destruction itself and not in a later event.
  robot.reset();
  EXPECT_EQ(box.getRobotData(), nullptr);
  EXPECT_EQ(box.xText(), "");
  EXPECT_FALSE(box.isEnabled());
}

TEST(RyQRobotBoxTest, CopyAllOnlyWithMoreThanOneRow)
{
  RyQTestEnv env;
  struct Case
  {
    int flags;
    // The number of entries expected in the popup menu: two when there are several rows to copy,
    // one for a single row. The pose alone already counts as several, as it brings X, Y, heading
    // and velocity.
    int actions;
  } cases[] = {{RyQRobotBox::SHOW_POSE, 2},
               {RyQRobotBox::SHOW_STATUS, 1},
               {RyQRobotBox::SHOW_STATUS | RyQRobotBox::SHOW_VOLTAGE, 2}};
  for (const Case &c : cases) {
    // Made without robot data: the menu depends on the flags alone.
    RyQRobotBox box(nullptr, nullptr, nullptr, Qt::WindowFlags(), c.flags, 0);
    EXPECT_EQ(box.popupMenu()->actions().size(), c.actions) << c.flags;
  }

  std::unique_ptr<RyQRobotData> robot = readyRobot(1, 2, 30);
  RyQRobotBox box(robot.get(), nullptr, nullptr, Qt::WindowFlags(), RyQRobotBox::SHOW_POSE,
                  RyQRobotBox::HEADING_IN_DEGREES);
  box.handleCopyAll();
  // Each row is its label, a tab and its value, ended by a newline, the last row included. The
  // velocity was never set and reads 0.
  EXPECT_EQ(QApplication::clipboard()->text(),
            "X:\t1\nY:\t2\nHeading:\t30 deg\nVelocity:\t0 mm/sec\n");
}

namespace {

/// A toolkit whose robot offers the wait item of its status data.
class WaitingToolkit : public RyQFakeToolkit
{
public:
  explicit WaitingToolkit(int robotId) : RyQFakeToolkit(robotId), myStatus(robotId, &myProducer)
  {
    myStatus.setItemAvailable(RyQRobotStatusData::WAIT_ITEM, true);
    myStatus.setInitialized(true);
  }
  // Hands out a member, so the status data lives exactly as long as the toolkit.
  RyQRobotStatusData *getRobotStatusData() override { return &myStatus; }

  // Declared before myStatus, which is given its address: members are built in this order and
  // destroyed in reverse, so the producer outlives the status data.
  RyQFakeDataProducer myProducer;
  RyQRobotStatusData myStatus;
};

} // namespace

TEST(RyQRobotBoxTest, StatusModeVelocityAndVoltageAreShownAsPlainText)
{
  RyQTestEnv env;
  std::unique_ptr<RyQRobotData> robot = readyRobot(0, 0, 0);
  // Among the positional arguments, 12.5 comes back below as the voltage and 300 as the velocity.
  robot->update("<b>Going</b> to Kitchen", "Goto", 0, 0, 0, 12.5, 0, 300, 0, 0, -128);
  ryqDeliverPostedEvents();
  RyQRobotBox box(robot.get(), nullptr, nullptr, Qt::WindowFlags(),
                  RyQRobotBox::SHOW_STATUS | RyQRobotBox::SHOW_MODE | RyQRobotBox::SHOW_POSE |
                      RyQRobotBox::SHOW_VOLTAGE,
                  RyQRobotBox::HEADING_IN_DEGREES);
  // The tags come back as ordinary characters. A label that detected rich text would swallow them
  // and show the word in bold.
  EXPECT_EQ(box.statusText(), "<b>Going</b> to Kitchen");
  EXPECT_EQ(box.modeText(), "Goto");
  EXPECT_EQ(box.velocityText(), "300 mm/sec");
  EXPECT_EQ(box.voltageText(), "12.5");
  robot->updateStrings("Arrived", "Idle");
  ryqDeliverPostedEvents();
  EXPECT_EQ(box.statusText(), "Arrived");
  EXPECT_EQ(box.modeText(), "Idle");
}

TEST(RyQRobotBoxTest, TheStatusLineCountsDownARobotsWait)
{
  RyQTestEnv env;
  // The toolkit and the robot data share one robot ID, which ties the wait time to the right
  // status line. The toolkit is registered before the box is made.
  auto *toolkit = new WaitingToolkit(env.getNextRobotId());
  RyQRobotToolkit::setIt(toolkit);
  auto robot = std::make_unique<RyQRobotData>(toolkit->robotId());
  robot->updateStrings("Waiting", "Goto");
  robot->setInitialized(true);
  ryqDeliverPostedEvents();
  RyQRobotBox box(robot.get(), nullptr, nullptr, Qt::WindowFlags(), RyQRobotBox::SHOW_STATUS,
                  RyQRobotBox::SHOW_WAIT);
  EXPECT_EQ(box.statusText(), "Waiting");

  toolkit->myStatus.setWaitState(RyQRobotStatusData::WAIT_ITEM, 130);
  ryqDeliverPostedEvents();
  // 130 seconds hold two whole minutes; the remaining 10 seconds are dropped.
  EXPECT_EQ(box.statusText(), "Waiting  (2 minutes)");
  struct Case
  {
    int seconds;
    const char *wait;
  };
  // From 60 seconds up the time is given in whole minutes, rounded down, so 119 is still 1 minute.
  // Below that it is given in seconds. One of either takes the singular, and zero or less adds
  // nothing to the status.
  const Case cases[] = {{130, "  (2 minutes)"}, {120, "  (2 minutes)"}, {119, "  (1 minute)"},
                        {61, "  (1 minute)"},   {60, "  (1 minute)"},   {59, "  (59 seconds)"},
                        {2, "  (2 seconds)"},   {1, "  (1 second)"},    {0, ""},
                        {-1, ""}};
  // The server's status text goes in whole, also when it holds what looks
  // like a place holder.
  for (const char *status : {"Waiting", "Going to %1 (50%)", "Step %2 of %1"})
  {
    robot->updateStrings(status, "Goto");
    ryqDeliverPostedEvents();
    for (const Case &c : cases)
    {
      // Called directly, so the new time counts at once, with no event to wait for.
      box.handleWaitRemainingChanged(c.seconds);
      // The expected text is joined with + and not with arg(): a second arg() call would replace a
      // %1 that came in with the status.
      EXPECT_EQ(box.statusText(), QString(status) + c.wait) << status << " " << c.seconds;
    }
  }
  // The box is on the stack and outlives the toolkit, so it is detached before the toolkit is
  // deleted. The last delivery clears events that the deletion may have left behind.
  box.setRobotData(nullptr);
  delete toolkit;
  ryqDeliverPostedEvents();
}
