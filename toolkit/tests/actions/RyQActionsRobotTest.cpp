// The robot action set: actions bound to the commands they send, stop all
// with its question, come here, the dock toggle following the docking
// status, and the continue action following waits and pauses.

#include <gtest/gtest.h>

#include <memory>

#include "RyQAction.h"
#include "RyQActionsRobot.h"
#include "RyQLocationUserPrefs.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQStatusToolkit.h"

namespace {

using C = RyQRobotCommander;

// Robot 4 with a recording commander, and message boxes that are answered by a hook, so no test
// waits for a user. Tests read what was asked from myQuestions and what was sent from sent().
class RobotActionsTest : public ::testing::Test
{
protected:
  RobotActionsTest()
  {
    // The listed commands are the ones this robot offers. Those left out, such as follow and tour
    // goals, are as important to the tests: their actions must be unavailable.
    myToolkit = std::make_unique<RyQStatusToolkit>(
        4, "Ann", std::initializer_list<int>{C::STOP, C::HOME, C::DOCK, C::UNDOCK, C::WANDER,
                                             C::CANCEL_WAIT, C::CANCEL_PAUSE, C::DRIVE});
    RyQRobotToolkit::setIt(myToolkit.get());
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      myQuestions << box->text();
      return myAnswer;
    });
  }
  // The hook captures this fixture, so it is cleared first. The toolkit goes while the environment
  // still exists, and the events left over are delivered last.
  ~RobotActionsTest() override
  {
    RyQMessageBox::setAnswerHook({});
    myToolkit.reset();
    ryqDeliverPostedEvents();
  }
  // Taking empties the record, so each check sees just the commands sent since the one before.
  QStringList sent() { return myToolkit->recorder()->take(); }

  RyQTestEnv myEnv;
  std::unique_ptr<RyQStatusToolkit> myToolkit;
  QStringList myQuestions;
  // The button the hook presses: for the stop-all question 0 goes ahead and 1 declines.
  int myAnswer = 0;
};

TEST_F(RobotActionsTest, ActionsSendTheirCommandsAndFollowTheCommander)
{
  QObject owner;
  RyQActionsRobot set(0, nullptr, &owner, false);
  RyQAction *stop = set.getStopRobotAction();
  RyQAction *home = set.getSendRobotHomeAction();
  RyQAction *follow = set.getFollowAction();
  RyQAction *stopAll = set.getStopAllRobotsAction();
  set.setRobotId(0);
  // Without a robot every bound action is disabled, stop all included.
  EXPECT_FALSE(stop->isEnabled());
  EXPECT_FALSE(stopAll->isEnabled());

  set.setRobotId(4);
  EXPECT_TRUE(stop->isEnabled());
  EXPECT_TRUE(home->isEnabled());
  // Follow is not among the commands given to the robot in the fixture.
  EXPECT_FALSE(follow->isEnabled());
  EXPECT_TRUE(set.isWanderAvailable());
  EXPECT_FALSE(set.isTourGoalsAvailable());
  EXPECT_EQ(set.getDriveCommand(), C::DRIVE);
  stop->trigger();
  home->trigger();
  set.getDockAction()->trigger();
  set.getUndockAction()->trigger();
  // The recorder writes a command as its number with the arguments in brackets: stop is 0, home 1,
  // dock 5 and undock 6.
  EXPECT_EQ(sent(), QStringList({"0()", "1()", "5()", "6()"}));

  // A command the server disables disables its action.
  myToolkit->recorder()->disable(C::STOP);
  // Disabling alone tells nobody; the set learns of it from this posted change once the events are
  // delivered.
  myToolkit->recorder()->postCommandEnabledChanged(C::STOP, false);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(stop->isEnabled());
}

TEST_F(RobotActionsTest, StopAllAsksAndStopsEveryConnectedRobot)
{
  RyQStatusToolkit other(6, "Bob", {C::STOP});
  RyQRobotToolkit::setIt(&other);
  RyQStatusToolkit disabled(7, "Cy", {C::STOP});
  // Robot 7 knows the stop command but has it disabled, so stop all must pass it over.
  disabled.recorder()->disable(C::STOP);
  RyQRobotToolkit::setIt(&disabled);
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  RyQAction *stopAll = set.getStopAllRobotsAction();
  set.setRobotId(4);
  // The commander has no stop-all command: the action stays enabled.
  EXPECT_TRUE(stopAll->isEnabled());

  myAnswer = 1;
  stopAll->trigger();
  ASSERT_EQ(myQuestions.size(), 1);
  EXPECT_EQ(myQuestions[0], "Stop <b>all</b> robots?");
  EXPECT_TRUE(sent().isEmpty());
  EXPECT_TRUE(other.recorder()->take().isEmpty());

  myAnswer = 0;
  stopAll->trigger();
  // There is no single command for all: each robot gets its own stop through its own commander.
  EXPECT_EQ(sent(), QStringList({"0()"}));
  EXPECT_EQ(other.recorder()->take(), QStringList({"0()"}));
  EXPECT_TRUE(disabled.recorder()->take().isEmpty());
}

TEST_F(RobotActionsTest, ComeHereNeedsTheNearestGoal)
{
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  RyQAction *comeHere = set.getComeHereAction();
  set.setRobotId(4);
  EXPECT_FALSE(comeHere->isEnabled());
  // The handler is called directly because the action is disabled and triggering it would do
  // nothing.
  set.handleComeHere();
  ASSERT_EQ(myQuestions.size(), 1);
  EXPECT_TRUE(myQuestions[0].startsWith("The \"Come Here\" feature requires"));

  // A goal the robot's map does not have is named in the second warning.
  myEnv.getLocationUserPrefs()->setNearestGoalName("Desk <7>");
  set.handleComeHere();
  ASSERT_EQ(myQuestions.size(), 2);
  // The goal's name goes into rich text, so its angle brackets must arrive escaped or they would
  // be read as a tag.
  EXPECT_TRUE(myQuestions[1].contains("the nearest goal, Desk &lt;7&gt;, is not defined"));
  EXPECT_TRUE(sent().isEmpty());
  myEnv.getLocationUserPrefs()->setNearestGoalName("");
}

TEST_F(RobotActionsTest, DockToggleShowsTheDockingStateWithoutSending)
{
  // The docking data is made before the set turns to the robot, so that it is there to be
  // followed.
  RyQDockingStatusData *docking = myToolkit->makeDocking();
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  RyQAction *toggle = set.getDockPlusStatusAction();
  RyQAction *undock = set.getUndockAction();
  set.setRobotId(4);
  EXPECT_FALSE(toggle->isOn());

  // State 2 shows the toggle on and state 0 shows it off. The toggle moves here because of a
  // report, and must not send the dock command back to the robot.
  docking->setDockInfo(2, false, 0);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(sent().isEmpty());
  // Forced docking locks the toggle and the undock action.
  docking->setDockInfo(1, true, 0);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(toggle->isEnabled());
  EXPECT_FALSE(undock->isEnabled());
  docking->setDockInfo(0, false, 0);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(toggle->isOn());
  EXPECT_TRUE(toggle->isEnabled());
  EXPECT_TRUE(sent().isEmpty());

  // The user's own switch sends.
  toggle->setOn(true);
  // Unlike the reports above, these switches do send: on gives dock, 5, and off gives undock, 6.
  toggle->setOn(false);
  EXPECT_EQ(sent(), QStringList({"5()", "6()"}));
}

TEST_F(RobotActionsTest, ContinueFollowsWaitsAndPauses)
{
  RyQRobotStatusData *status = myToolkit->makeStatus();
  status->setItemAvailable(RyQRobotStatusData::WAIT_ITEM, true);
  status->setItemAvailable(RyQRobotStatusData::PAUSE_ITEM, true);
  // The pause box appears only while this preference is on; the end of the test turns it off to
  // see the box stay away.
  C::getUserPrefs()->setConfirmCommand(C::CANCEL_PAUSE, true);
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  RyQAction *cont = set.getCancelWaitAction();
  set.setRobotId(4);
  EXPECT_FALSE(cont->isEnabled());

  status->setWaitState(RyQRobotStatusData::WAIT_ITEM, 30);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(cont->isEnabled());
  cont->trigger();
  EXPECT_EQ(sent(), QStringList({"26()"}));

  // Paused without end: the icon flashes and the pause box offers to go on.
  status->setWaitState(RyQRobotStatusData::WAIT_ITEM, 0);
  status->setWaitState(RyQRobotStatusData::PAUSE_ITEM, -1);
  ryqDeliverPostedEvents();
  EXPECT_EQ(set.getFlashCount(), 17);
  ASSERT_NE(set.getPauseBox(), nullptr);
  EXPECT_TRUE(set.getPauseBox()->isVisible());
  // Twenty ticks, more than the flash count of 17 seen above.
  for (int i = 0; i < 20; ++i)
    set.handleTimeout();
  set.handlePauseBoxButttonClicked(0);
  EXPECT_EQ(sent(), QStringList({"27()"}));

  // The end of the pause, as reported by the robot, hides the box and disables the action; the
  // button alone did not need to.
  status->setWaitState(RyQRobotStatusData::PAUSE_ITEM, 0);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(set.getPauseBox()->isVisible());
  EXPECT_FALSE(cont->isEnabled());

  // The box's show-again switch is the preference of confirming the pause.
  set.handleShowPauseToggled(false);
  EXPECT_FALSE(C::getUserPrefs()->isConfirmCommand(C::CANCEL_PAUSE));
  // The same endless pause as before, now without a box.
  status->setWaitState(RyQRobotStatusData::PAUSE_ITEM, -1);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(set.getPauseBox()->isVisible());
  // The preferences are reached through the class and not through this set, so the value is put
  // back.
  C::getUserPrefs()->setConfirmCommand(C::CANCEL_PAUSE, true);
}

TEST_F(RobotActionsTest, ContinueWithoutAKnownWaitSendsBoth)
{
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  set.setRobotId(4);
  // This status has neither the wait nor the pause item marked available, so the set cannot tell
  // which one holds the robot and sends both, the wait's command first.
  myToolkit->makeStatus();
  set.handleCancelWait();
  EXPECT_EQ(sent(), QStringList({"26()", "27()"}));
}

TEST_F(RobotActionsTest, DriveActionStaysEnabledWhileOn)
{
  QObject owner;
  RyQActionsRobot set(4, nullptr, &owner, false);
  RyQAction *drive = set.getDriveAction();
  set.setRobotId(4);
  EXPECT_TRUE(drive->isEnabled());
  bool shown = false;
  QObject::connect(&set, &RyQActionsRobot::driveToggled, [&](bool on) { shown = on; });
  drive->setOn(true);
  EXPECT_TRUE(shown);
  // The command is withdrawn while driving is on. The action stays enabled, since otherwise the
  // user could not switch it off.
  set.handleCommandEnabledChanged(4, C::DRIVE, false);
  EXPECT_TRUE(drive->isEnabled());
  drive->setOn(false);
  EXPECT_FALSE(shown);
  // Once off, the withdrawal takes effect.
  EXPECT_FALSE(drive->isEnabled());
  // The listen toggle has no sound to follow.
  RyQAction *listen = set.getListenAction();
  // Turned to the robot again after the listen action was fetched, so that its state is worked
  // out; this toolkit was given no audio data.
  set.setRobotId(4);
  EXPECT_FALSE(listen->isEnabled());
  EXPECT_EQ(listen->toolTip(), "No sound connected");
}

} // namespace
