// The robot tools action set: confirmed maintenance commands, the safe
// drive and auto dock toggles following the robot's status, the two
// shutdowns, map scans, and the windows it keeps.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <memory>

#include "RyQAction.h"
#include "RyQActionsRobotTools.h"
#include "RyQCheckBox.h"
#include "RyQComboBox.h"
#include "RyQGlobal.h"
#include "RyQMessageBox.h"
#include "RyQOptionalMessageBox.h"
#include "RyQRobotCommandControls.h"
#include "RyQRobotCommandDialog.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQStatusToolkit.h"
#include "RyQTaskListBox.h"
#include "RyQTaskListDialog.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

using C = RyQRobotCommander;

class RobotToolsTest : public ::testing::Test
{
protected:
  RobotToolsTest()
  {
    myToolkit = std::make_unique<RyQStatusToolkit>(
        4, "Ann <b>",
        std::initializer_list<int>{C::RESET_TO_HOME, C::RELOAD_CONFIG, C::SET_SAFE_DRIVE,
                                   C::SET_AUTO_DOCK, C::SHUTDOWN, C::START_MAPPING,
                                   C::STOP_MAPPING});
    RyQRobotToolkit::setIt(myToolkit.get());
    RyQMessageBox::setAnswerHook([this](RyQMessageBox *box) {
      myQuestions << box->windowTitle() + ": " + box->text();
      if (myIsUntick && box->doNotShowCheckBox() != nullptr)
        box->doNotShowCheckBox()->setChecked(true);
      return myAnswer;
    });
  }
  ~RobotToolsTest() override
  {
    RyQMessageBox::setAnswerHook({});
    myToolkit.reset();
    ryqDeliverPostedEvents();
  }
  QStringList sent() { return myToolkit->recorder()->take(); }

  RyQTestEnv myEnv;
  std::unique_ptr<RyQStatusToolkit> myToolkit;
  QStringList myQuestions;
  int myAnswer = 0;
  bool myIsUntick = false;
};

TEST_F(RobotToolsTest, ResetToHomeIsConfirmedAsThePreferencesSay)
{
  C::getUserPrefs()->setConfirmCommand(C::RESET_TO_HOME, true);
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  set.getResetToHomeAction();
  set.setRobotId(4);
  myAnswer = 1;
  set.handleResetToHome();
  ASSERT_EQ(myQuestions.size(), 1);
  EXPECT_TRUE(myQuestions[0].startsWith("EnvTest - Reset to Home: If robot Ann <b> is not"));
  EXPECT_TRUE(sent().isEmpty());

  myAnswer = 0;
  myIsUntick = true;
  set.handleResetToHome();
  EXPECT_EQ(sent(), QStringList({"23()"}));
  EXPECT_FALSE(C::getUserPrefs()->isConfirmCommand(C::RESET_TO_HOME));
  set.handleResetToHome();
  EXPECT_EQ(myQuestions.size(), 2);
  EXPECT_EQ(sent(), QStringList({"23()"}));
  C::getUserPrefs()->setConfirmCommand(C::RESET_TO_HOME, true);
}

TEST_F(RobotToolsTest, ReloadOnIdleUsesItsOwnQuestion)
{
  RyQRobotStatusData *status = myToolkit->makeStatus();
  status->setItemAvailable(RyQRobotStatusData::IDLE_PROCESSING_PENDING_ITEM, true);
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  set.setRobotId(4);
  myIsUntick = true;
  set.handleReloadConfig();
  ASSERT_EQ(myQuestions.size(), 1);
  EXPECT_TRUE(myQuestions[0].contains("will reload its configuration when it is idle"));
  EXPECT_EQ(sent(), QStringList({"24()"}));
  EXPECT_FALSE(RyQOptionalMessageBox::isShowMessage("/reloadConfigOnIdle"));
  set.handleReloadConfig();
  EXPECT_EQ(myQuestions.size(), 1);
  EXPECT_EQ(sent(), QStringList({"24()"}));
}

TEST_F(RobotToolsTest, SafeDriveToggleFollowsTheRobotAndAsksBeforeTurningOff)
{
  C::getUserPrefs()->setConfirmCommand(C::SET_SAFE_DRIVE, true);
  RyQRobotStatusData *status = myToolkit->makeStatus();
  status->setItemAvailable(RyQRobotStatusData::SAFE_DRIVE_ITEM, true);
  status->setSafeDriveEnabled(true);
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  RyQAction *safe = set.getSafeDrivePlusStatusAction();
  set.setRobotId(4);
  EXPECT_TRUE(safe->isOn());
  EXPECT_TRUE(sent().isEmpty());

  // Turning it off asks; "No" leaves it on and sends nothing.
  myAnswer = 1;
  safe->setOn(false);
  EXPECT_TRUE(safe->isOn());
  EXPECT_EQ(myQuestions.size(), 1);
  EXPECT_TRUE(sent().isEmpty());
  myAnswer = 0;
  safe->setOn(false);
  EXPECT_EQ(sent(), QStringList({"22(false)"}));
  safe->setOn(true);
  EXPECT_EQ(sent(), QStringList({"22(true)"}));
  EXPECT_EQ(myQuestions.size(), 2);

  // The robot's report turns the toggle without a question or command.
  status->setSafeDriveEnabled(false);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(safe->isOn());
  EXPECT_TRUE(sent().isEmpty());
  EXPECT_EQ(myQuestions.size(), 2);
}

TEST_F(RobotToolsTest, ShutdownsAreAlwaysAskedAndAllGoesOnPastARobotWithoutCommander)
{
  RyQStatusToolkit central(5, "Hub", {C::SHUTDOWN});
  central.myIsCentral = true;
  RyQRobotToolkit::setIt(&central);
  RyQStatusToolkit mute(6, "Mute");
  mute.myCommander = nullptr;
  RyQRobotToolkit::setIt(&mute);
  RyQStatusToolkit last(7, "Last", {C::SHUTDOWN});
  RyQRobotToolkit::setIt(&last);
  C::getUserPrefs()->setConfirmCommand(C::SHUTDOWN, false);
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  set.setRobotId(4);

  myAnswer = 1;
  set.handleShutdownRobot();
  set.handleShutdownAllRobots();
  EXPECT_EQ(myQuestions.size(), 2);
  EXPECT_TRUE(sent().isEmpty());

  myAnswer = 0;
  set.handleShutdownRobot();
  EXPECT_EQ(sent(), QStringList({"30()"}));
  set.handleShutdownAllRobots();
  EXPECT_EQ(sent(), QStringList({"30()"}));
  EXPECT_TRUE(central.recorder()->take().isEmpty());
  // The robot after the one without a commander is shut down too.
  EXPECT_EQ(last.recorder()->take(), QStringList({"30()"}));
  EXPECT_EQ(myQuestions.size(), 4);
}

TEST_F(RobotToolsTest, StopScanAsksOnlyWhileAScanRuns)
{
  RyQMappingStatusData *mapping = myToolkit->makeMapping();
  C::getUserPrefs()->setConfirmCommand(C::STOP_MAPPING, true);
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  RyQAction *start = set.getStartMappingAction();
  set.setRobotId(4);
  set.handleStopMapping();
  EXPECT_TRUE(myQuestions.isEmpty());
  EXPECT_EQ(sent(), QStringList({"32()"}));
  EXPECT_EQ(mapping->getStartResult(), 3);

  mapping->setMappingStatus(true, "Lab", 0, 0);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(start->isEnabled());
  myAnswer = 1;
  set.handleStopMapping();
  ASSERT_EQ(myQuestions.size(), 1);
  EXPECT_TRUE(myQuestions[0].contains("If the scan (Lab) is not complete"));
  EXPECT_TRUE(sent().isEmpty());
  mapping->setMappingStatus(false, "", 0, 0);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(start->isEnabled());
}

TEST_F(RobotToolsTest, WindowsAreKeptAndMadeAgainAfterAClose)
{
  myToolkit->makeTaskList();
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  set.setRobotId(4);
  set.handleEditMessageOfTheDay();
  QWidget *first = set.messageOfTheDayDialog();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->testAttribute(Qt::WA_DeleteOnClose));
  set.handleEditMessageOfTheDay();
  EXPECT_EQ(set.messageOfTheDayDialog(), first);
  // Closed (and so deleted), the next click makes a new one.
  delete first;
  EXPECT_EQ(set.messageOfTheDayDialog(), nullptr);
  set.handleEditMessageOfTheDay();
  EXPECT_NE(set.messageOfTheDayDialog(), nullptr);
  // The robot has a task list: its entry is on and opens the window.
  ASSERT_TRUE(set.getShowTasksAction()->isEnabled());
  set.getShowTasksAction()->trigger();
  ASSERT_NE(set.taskListDialog(), nullptr);
  EXPECT_EQ(set.taskListDialog()->windowTitle(), "EnvTest - Robot Task List");
  delete set.taskListDialog();
  delete set.messageOfTheDayDialog();
}

TEST_F(RobotToolsTest, CustomCommandsFollowTheListsAsTheyArriveAndTheRobotChanges)
{
  RyQStatusToolkit other(6, "Bob");
  RyQRobotToolkit::setIt(&other);
  QObject owner;
  RyQActionsRobotTools set(4, nullptr, &owner, false);
  RyQAction *entry = set.getCustomCommandsAction();
  set.setRobotId(4);
  // No list yet: nothing to offer.
  EXPECT_FALSE(entry->isEnabled());

  myToolkit->recorder()->addCustomCommand("beep", "Beeps", false);
  emit myToolkit->recorder()->customCommandsChanged();
  EXPECT_TRUE(entry->isEnabled());
  set.handleCustomCommands();
  RyQRobotCommandDialog *dialog = set.commandDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->windowTitle(), "EnvTest - Ann <b>");
  QComboBox *commands = dialog->getControls()->getCommandCombo();
  ASSERT_EQ(commands->count(), 1);
  EXPECT_EQ(commands->currentText(), "beep");

  // A later list adds to the open window and keeps the user's choice.
  myToolkit->recorder()->addCustomCommand("alarm", "Rings", true);
  emit myToolkit->recorder()->customCommandsChanged();
  ASSERT_EQ(commands->count(), 2);
  EXPECT_EQ(commands->itemText(0), "alarm");
  EXPECT_EQ(commands->currentText(), "beep");

  // The window goes with the set to another robot, which has none.
  set.setRobotId(6);
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(dialog->robotId(), 6);
  EXPECT_EQ(commands->count(), 0);
  // The first robot's news no longer reach either.
  myToolkit->recorder()->addCustomCommand("dance", "Dances", false);
  emit myToolkit->recorder()->customCommandsChanged();
  EXPECT_FALSE(entry->isEnabled());
  EXPECT_EQ(commands->count(), 0);
  delete dialog;
}

// "Robot Tasks" is offered only while the robot is connected and its
// server lists its tasks ("getRobotTaskList", or an older server's
// "getTaskList"); it follows the robot as it connects and goes and as the
// set turns to another robot, and its window opens whole.
TEST(RobotToolsTasks, TheTasksEntryFollowsWhatTheServerOffers)
{
  struct Case
  {
    const char *name;
    std::initializer_list<const char *> offered;
    bool isOffered;
  };
  const Case cases[] = {
      {"robot task list", {"getRobotTaskList", "getFile"}, true},
      {"older server's plain list", {"getTaskList"}, true},
      {"a file server", {"getDirListing", "getFile", "putFile", "deleteFile"}, false},
      {"scheduled tasks only", {"getSchedTaskList"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RyQTestNet net;
    RyQTestNetToolkit *robot = net.toolkit.get();
    const int id = robot->robotId();
    QWidget parent;
    RyQActionsRobotTools set(id, &parent, &parent, false);
    RyQAction *tasks = set.getShowTasksAction();
    set.setRobotId(id);
    EXPECT_FALSE(tasks->isEnabled()) << "offered before the server said what it offers";

    robot->offer(c.offered);
    robot->setConnected(true);
    ryqDeliverPostedEvents();
    EXPECT_EQ(tasks->isEnabled(), c.isOffered);
    // Turned to no robot and back.
    set.setRobotId(RyQ::NULL_ROBOT_ID);
    EXPECT_FALSE(tasks->isEnabled());
    set.setRobotId(id);
    EXPECT_EQ(tasks->isEnabled(), c.isOffered);

    if (c.isOffered) {
      set.handleShowTasks();
      auto *window = qobject_cast<RyQTaskListDialog *>(set.taskListDialog());
      ASSERT_NE(window, nullptr);
      EXPECT_NE(window->taskListBox(), nullptr);
      EXPECT_GE(window->width(), 600);
      EXPECT_GE(window->height(), 400);
      delete window;
    }

    // The connection goes: nothing is offered any more.
    robot->setConnected(false);
    ryqDeliverPostedEvents();
    EXPECT_FALSE(tasks->isEnabled());
  }
}

// "Robot Message of the Day" is offered only while the robot is connected
// and its server offers a message of the day: one it lets the user set
// ("setMOTD") or one it only shows ("getMOTD"); never for a central server
// (its own is the other entry), our file server or a robot server without
// one, whose box would open empty.  It follows the robot as it connects and
// goes and as the set turns to another robot.
TEST(RobotToolsMessageOfTheDay, TheEntryFollowsWhatTheServerOffers)
{
  struct Case
  {
    const char *name;
    std::initializer_list<const char *> offered;
    bool isOffered;
  };
  const Case cases[] = {
      {"a message the user may set", {"getMOTD", "MOTDUpdated", "setMOTD"}, true},
      {"a message only shown", {"getMOTD"}, true},
      {"only its setting", {"setMOTD"}, true},
      {"our file server",
       {"getDirListing", "getDirListingMultiplePackets", "getFile", "getFileWithTimestamp",
        "putFile", "putFileInterleaved", "deleteFile", "getDefaultUploadDownloadDir"},
       false},
      {"a robot server without one",
       {"update", "resetToHome", "shutdownRobot", "popupCreate", "popupClose", "popupClicked"},
       false},
      {"a central server with one", {"clientList", "getMOTD", "setMOTD"}, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RyQTestNet net;
    RyQTestWarnings warnings;
    RyQTestNetToolkit *robot = net.toolkit.get();
    const int id = robot->robotId();
    QWidget parent;
    RyQActionsRobotTools set(id, &parent, &parent, false);
    RyQAction *motd = set.getEditMessageOfTheDayAction();
    set.setRobotId(id);
    EXPECT_FALSE(motd->isEnabled()) << "offered before the server said what it offers";

    robot->offer(c.offered);
    robot->setConnected(true);
    ryqDeliverPostedEvents();
    EXPECT_EQ(motd->isEnabled(), c.isOffered);
    EXPECT_EQ(set.isEditMessageOfTheDayAvailable(), c.isOffered);
    set.setRobotId(RyQ::NULL_ROBOT_ID);
    EXPECT_FALSE(motd->isEnabled());
    set.setRobotId(id);
    EXPECT_EQ(motd->isEnabled(), c.isOffered);

    robot->setConnected(false);
    ryqDeliverPostedEvents();
    EXPECT_FALSE(motd->isEnabled());
    EXPECT_EQ(warnings.assertLines(), "");
  }
}

namespace {
/// A robot reached through a central server.
class SubRobotToolkit : public RyQTestNetToolkit
{
public:
  SubRobotToolkit(RyQTestEnv &env, int parentId)
    : RyQTestNetToolkit(env, "subrobot"), myParentId(parentId)
  {
  }
  int getParentRobotId() override { return myParentId; }

  int myParentId;
};
} // namespace

// The central server's entry is offered while the robot's central server is
// connected and lets its message be set; the robot's own entry goes by the
// robot's server.
TEST(RobotToolsMessageOfTheDay, TheCentralEntryFollowsTheCentralServer)
{
  struct Case
  {
    const char *name;
    std::initializer_list<const char *> central;
    std::initializer_list<const char *> robot;
    bool isCentralOffered;
    bool isRobotOffered;
  };
  const Case cases[] = {
      {"both offer one", {"clientList", "getMOTD", "setMOTD"}, {"getMOTD", "setMOTD"}, true,
       true},
      {"only the central server", {"clientList", "setMOTD"}, {"update"}, true, false},
      {"only the robot", {"clientList", "update"}, {"getMOTD"}, false, true},
      {"a central server that only shows it", {"clientList", "getMOTD"}, {"update"}, false,
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    RyQTestEnv env;
    RyQTestWarnings warnings;
    auto central = std::make_unique<RyQTestNetToolkit>(env, "central");
    auto robot = std::make_unique<SubRobotToolkit>(env, central->robotId());
    QWidget parent;
    {
      RyQActionsRobotTools set(robot->robotId(), &parent, &parent, false);
      RyQAction *motd = set.getEditMessageOfTheDayAction();
      RyQAction *centralMotd = set.getEditServerMessageOfTheDayAction();
      set.setRobotId(robot->robotId());
      EXPECT_FALSE(motd->isEnabled());
      EXPECT_FALSE(centralMotd->isEnabled());

      central->offer(c.central);
      central->setConnected(true);
      robot->offer(c.robot);
      robot->setConnected(true);
      ryqDeliverPostedEvents();
      EXPECT_EQ(centralMotd->isEnabled(), c.isCentralOffered);
      EXPECT_EQ(motd->isEnabled(), c.isRobotOffered);
      set.setRobotId(RyQ::NULL_ROBOT_ID);
      EXPECT_FALSE(centralMotd->isEnabled());
      set.setRobotId(robot->robotId());
      EXPECT_EQ(centralMotd->isEnabled(), c.isCentralOffered);
      // The central server itself has no central server above it.
      set.setRobotId(central->robotId());
      EXPECT_FALSE(centralMotd->isEnabled());
      EXPECT_FALSE(motd->isEnabled());
      set.setRobotId(robot->robotId());

      // The central server goes: its entry with it; the robot's stays.
      central->setConnected(false);
      ryqDeliverPostedEvents();
      EXPECT_FALSE(centralMotd->isEnabled());
      EXPECT_EQ(motd->isEnabled(), c.isRobotOffered);
      central->setConnected(true);
      ryqDeliverPostedEvents();
      EXPECT_EQ(centralMotd->isEnabled(), c.isCentralOffered);
    }
    robot.reset();
    central.reset();
    for (int i = 0; i < 3; ++i)
      ryqDeliverPostedEvents();
    EXPECT_EQ(warnings.assertLines(), "");
  }
}

// The menu's set follows the active window's robot: turning from a robot
// whose server offers a message of the day to our file server and back
// turns the entry off and on again.
TEST(RobotToolsMessageOfTheDay, TheEntryFollowsTheCurrentRobot)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  auto files = std::make_unique<RyQTestNetToolkit>(env, "files");
  auto robot = std::make_unique<RyQTestNetToolkit>(env, "robot");
  files->offer({"getDirListing", "getFile", "putFile", "deleteFile"});
  robot->offer({"getMOTD", "setMOTD", "popupCreate", "popupClose", "popupClicked"});
  for (RyQTestNetToolkit *toolkit : {files.get(), robot.get()})
    toolkit->setConnected(true);
  ryqDeliverPostedEvents();
  QWidget parent;
  {
    RyQActionsRobotTools set(RyQ::NULL_ROBOT_ID, &parent, &parent, true);
    RyQAction *motd = set.getEditMessageOfTheDayAction();
    set.setRobotId(env.getCurrentRobotId());
    for (int round = 0; round < 2; ++round) {
      env.setCurrentRobotId(robot->robotId());
      EXPECT_EQ(set.robotId(), robot->robotId());
      EXPECT_TRUE(motd->isEnabled());
      env.setCurrentRobotId(files->robotId());
      EXPECT_EQ(set.robotId(), files->robotId());
      EXPECT_FALSE(motd->isEnabled());
    }
    // The robot no longer current goes away and comes back: the file
    // server's entry stays off.
    robot->setConnected(false);
    robot->setConnected(true);
    ryqDeliverPostedEvents();
    EXPECT_FALSE(motd->isEnabled());
    env.setCurrentRobotId(RyQ::NULL_ROBOT_ID);
    EXPECT_FALSE(motd->isEnabled());
  }
  robot.reset();
  files.reset();
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
  EXPECT_EQ(warnings.assertLines(), "");
}

TEST(RobotToolsTasks, TheTaskWindowWithoutAListSaysSoAtAUsableSize)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  RyQTaskListDialog window("EnvTest - Robot Task List", nullptr);
  EXPECT_EQ(window.windowTitle(), "EnvTest - Robot Task List");
  EXPECT_GE(window.width(), 600);
  EXPECT_GE(window.height(), 400);
  EXPECT_NE(window.findChild<QLabel *>("noTaskListLabel"), nullptr);
  ASSERT_NE(window.okButton(), nullptr);
  EXPECT_EQ(warnings.assertCount("myTaskListData != NULL"), 1);
}

} // namespace
