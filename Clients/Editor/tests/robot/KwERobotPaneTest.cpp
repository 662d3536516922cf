// The robot pane with a robot driven by our own server on 127.0.0.1: the
// pane shows the robot's status, its buttons and the map's robot modes
// send the commands the server then receives, the arrow keys drive and
// stop, the lost-robot dialog follows the robot's localization, and a
// server that goes away leaves the pane saying so.  The robot's own
// actions (home, dock, follow, ...) and its voice (listen, talk, its volume
// and record level) are there beside them and reach the server.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstring>
#include <QSplitter>
#include <QSlider>
#include <QToolButton>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <functional>
#include <tuple>
#include <memory>
#include <mutex>

#include "KwEActionsRobotServer.h"
#include "KwEActionsRobotTools.h"
#include "KwEActionsRoute.h"
#include "KwEClientRobotToolkit.h"
#include "KwEConfigChecker.h"
#include "KwEEditMapWindowUserPrefs.h"
#include "KwEMapEditSupport.h"
#include "KwEMenuTools.h"
#include "KwEMiniScoutview.h"
#include "KwEPaneRobot.h"
#include "KwERobotControlBox.h"
#include "KwERobotLostStatusDialog.h"
#include "KwERobotServerTest.h"
#include "KwERobotVoiceBox.h"
#include "KwETaskMonitorBox.h"
#include "../../../../robotlib/tests/audio/FakeSoundCard.h"
#include "RyQAction.h"
#include "RyQActionsRobot.h"
#include "RyQAudioData.h"
#include "RyQInputTextDialog.h"
#include "RyQJoystick.h"
#include "RyQLineEdit.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQLocationUserPrefs.h"
#include "RyQRobotBox.h"
#include "RyQRobotCommander.h"
#include "RyQRobotCommanderUserPrefs.h"
#include "RyQRobotToolkit.h"
#include "RyQTestRobotServer.h"
#include "RyQTestWarnings.h"
#include "RyQToolButton.h"
#include "RyQUserPrefsDialog.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyServerBase.h"
#include "RyServerHandlerConfig.h"

namespace {

class KwERobotPaneTest : public KwERobotServerTest
{
protected:
  void SetUp() override
  {
    KwERobotServerTest::SetUp();
    if (HasFatalFailure())
      return;
    std::vector<RyQTestRobotServer::Waypoint> route;
    for (int i = 0; i < 2000; ++i)
      route.push_back({3000 + 2 * i, 3000 + i});
    auto server = std::make_unique<RyQTestRobotServer>(route);
    offerCommands(*server);
    offer(*server);
    connectRobot(std::move(server));
    if (HasFatalFailure())
      return;
    robotConnected();
    RyQRobotCommanderUserPrefs *prefs = RyQRobotCommander::getUserPrefs();
    prefs->setForwardKeyVelocity(400);
    prefs->setReverseKeyVelocity(150);
    prefs->setTurnKeyVelocity(30);

    tieToRobot(window, myRobotId);
    window->setRobotPaneRobotId(myRobotId);
    window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
    settle();
    pane = qobject_cast<KwEPaneRobot *>(window->getPane(KwEEditMapWindow::ROBOT_PANE));
    ASSERT_NE(pane, nullptr);
    monitor = qobject_cast<KwEMiniScoutview *>(pane->monitor());
    ASSERT_NE(monitor, nullptr);
    controls = monitor->robotControlBox();
    ASSERT_NE(controls, nullptr);
  }
  void TearDown() override
  {
    if (window != nullptr)
      window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
    settle();
    disconnectRobot();
    KwERobotServerTest::TearDown();
  }
  /// The robot's commands; by default all of them.
  virtual void offerCommands(RyQTestRobotServer &server) { server.offerCommands(); }
  /// Services a test adds to the robot's server before it starts.
  virtual void addServices(RyServerBase &) {}
  /// What a test offers of the robot before it starts: by default the
  /// services it adds.
  virtual void offer(RyQTestRobotServer &server) { addServices(server.base()); }
  /// What a test does with the connected robot before the pane opens.
  virtual void robotConnected() {}
  void viewKey(QEvent::Type type, int key, Qt::KeyboardModifiers modifiers)
  {
    QKeyEvent event(type, key, modifiers);
    QCoreApplication::sendEvent(view, &event);
    settle();
  }

  KwEPaneRobot *pane = nullptr;
  KwEMiniScoutview *monitor = nullptr;
  KwERobotControlBox *controls = nullptr;
};

TEST_F(KwERobotPaneTest, ThePaneShowsTheRobotAndItsButtonsSendCommands)
{
  ASSERT_NE(controls->robotBox(), nullptr);
  EXPECT_TRUE(kweWaitFor([this] {
    return controls->robotBox()->statusText().startsWith("Going to Kitchen");
  }));
  EXPECT_NE(monitor->taskMonitorBox(), nullptr);
  EXPECT_FALSE(monitor->isRobotGone());
  EXPECT_FALSE(monitor->whatsThis().isEmpty());

  ASSERT_NE(controls->stopButton(), nullptr);
  controls->stopButton()->click();
  EXPECT_TRUE(received("stop()"));

  // Send to Goal: the toggle puts the map into the goal-picking mode; a
  // goal double-clicked there goes to the robot by name.
  ASSERT_NE(controls->goToGoalButton(), nullptr);
  controls->goToGoalButton()->click();
  EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::GO_TO_GOAL_MODE));
  hover(at(4000, 2000));
  doubleClick(at(4000, 2000));
  EXPECT_TRUE(received("gotoGoal(G2)"));
  // A goal made only in this map goes as its pose, with its heading.
  window->addLocalOnlyGoal("G2");
  hover(at(4000, 2000));
  doubleClick(at(4000, 2000));
  EXPECT_TRUE(kweWaitFor([this] { return myServer->countCommands("gotoPose(4000, 2000") == 1; }));
  controls->goToGoalButton()->click();
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::GO_TO_GOAL_MODE));

  // Localize: the toggle and the map's mode follow each other.
  ASSERT_NE(controls->localizeButton(), nullptr);
  controls->localizeButton()->click();
  EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE));
  manager->deactivate(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE);
  EXPECT_FALSE(controls->localizeButton()->isChecked());

  // A drive button drives while held and stops on release.
  ASSERT_NE(controls->forwardButton(), nullptr);
  controls->forwardButton()->setDown(true);
  emit controls->forwardButton()->pressed();
  controls->forwardButton()->setDown(false);
  emit controls->forwardButton()->released();
  EXPECT_TRUE(received("driveJoystick(400, 0)"));
  EXPECT_TRUE(received("driveJoystick(0, 0)"));
}

TEST_F(KwERobotPaneTest, EachDriveButtonDrivesItsWayAndTheMonitorFollowsWithoutATurnTask)
{
  // The robot's tasks have no "setHeading": a turn shows no task, and the
  // robot's updates during and after it are not taken for a turn.
  RyQTestWarnings warnings;
  const struct
  {
    RyQToolButton *button;
    std::string command;
  } drives[] = {
      {controls->forwardButton(), "driveJoystick(400, 0)"},
      {controls->reverseButton(), "driveJoystick(-150, 0)"},
      {controls->turnLeftButton(), "driveJoystick(0, 30)"},
      {controls->turnRightButton(), "driveJoystick(0, -30)"},
  };
  for (const auto &drive : drives)
  {
    SCOPED_TRACE(drive.command);
    ASSERT_NE(drive.button, nullptr);
    const int stops = myServer->countCommands("driveJoystick(0, 0)");
    drive.button->setDown(true);
    emit drive.button->pressed();
    EXPECT_TRUE(received(drive.command));
    const int updates = myServer->updates();
    ASSERT_TRUE(kweWaitFor([&] { return myServer->updates() > updates + 2; }));
    settle();
    drive.button->setDown(false);
    emit drive.button->released();
    EXPECT_TRUE(
        kweWaitFor([&] { return myServer->countCommands("driveJoystick(0, 0)") == stops + 1; }));
  }
  const int updates = myServer->updates();
  ASSERT_TRUE(kweWaitFor([&] { return myServer->updates() > updates + 2; }));
  settle();
  EXPECT_EQ(warnings.assertCount("mySetHeadingTask != NULL"), 0);
}

TEST_F(KwERobotPaneTest, ArrowKeysDriveTheRobotAndStopOnRelease)
{
  manager->activate(KwEMapViewModeManager::ROBOT_CONTROL_MODE);
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ROBOT_CONTROL_MODE));
  viewKey(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_TRUE(received("driveJoystick(400, 0)"));
  viewKey(QEvent::KeyPress, Qt::Key_Left, Qt::ControlModifier);
  EXPECT_TRUE(received("driveJoystick(400, 30)"));
  viewKey(QEvent::KeyRelease, Qt::Key_Left, Qt::ControlModifier);
  viewKey(QEvent::KeyRelease, Qt::Key_Up, Qt::ControlModifier);
  EXPECT_TRUE(received("driveJoystick(0, 0)"));
  // Leaving robot control forgets a held key and stops the robot.
  viewKey(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
  EXPECT_TRUE(received("driveJoystick(-150, 0)"));
  const int stops = myServer->countCommands("driveJoystick(0, 0)");
  manager->deactivate(KwEMapViewModeManager::ROBOT_CONTROL_MODE);
  EXPECT_TRUE(kweWaitFor(
      [&] { return myServer->countCommands("driveJoystick(0, 0)") == stops + 1; }));
}

TEST_F(KwERobotPaneTest, TheLostRobotDialogShowsTheScoreAndHidesWithThePane)
{
  KwERobotLostStatusDialog *dialog = monitor->lostStatusDialog();
  ASSERT_NE(dialog, nullptr);
  // Our robot reports itself lost with a score of 0.93.
  ASSERT_TRUE(kweWaitFor([dialog] { return dialog->isVisible(); }));
  EXPECT_TRUE(dialog->statusText().contains("is lost."));
  EXPECT_TRUE(kweWaitFor([dialog] { return dialog->scoreText().contains("93.00%"); }));
  ASSERT_NE(dialog->localizeButton(), nullptr);
  dialog->localizeButton()->click();
  EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE));
  dialog->doneButton()->click();
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE));
  EXPECT_FALSE(dialog->isVisible());

  window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  settle();
  EXPECT_FALSE(dialog->isListening());
  EXPECT_FALSE(monitor->isJoystickModesAdded());
}

TEST_F(KwERobotPaneTest, ALostConnectionLeavesThePaneSayingSoWithAReconnectOffer)
{
  QPointer<KwERobotLostStatusDialog> dialog = monitor->lostStatusDialog();
  myServer->stop();
  ASSERT_TRUE(kweWaitFor([this] { return monitor->isRobotGone(); }));
  EXPECT_FALSE(monitor->splitter()->isEnabled());
  ASSERT_NE(monitor->reconnectButton(), nullptr);
  EXPECT_TRUE(monitor->reconnectButton()->isVisibleTo(monitor));
  if (dialog) {
    EXPECT_FALSE(dialog->isVisible());
  }

  // The toolkit going away too leaves nothing pointing at it.
  myToolkit->startNonBlockingShutdown();
  myToolkit->finishNonBlockingShutdown();
  RyQEnv::getIt()->removeToolkit(myRobotId);
  delete myToolkit.data();
  settle();
  EXPECT_TRUE(monitor->isRobotGone());
  controls->stopButton()->click();
  settle();
}

TEST_F(KwERobotPaneTest, TheWindowEndsTheSessionWhenItsRobotDisconnects)
{
  manager->activate(KwEMapViewModeManager::GO_TO_GOAL_MODE);
  ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::GO_TO_GOAL_MODE));
  EXPECT_FALSE(window->canDraw());
  // Another robot, or a connection coming up, leaves the window alone.
  window->handleRobotConnectionChanged(myRobotId + 100, false);
  window->handleRobotConnectionChanged(myRobotId, true);
  EXPECT_TRUE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  EXPECT_EQ(window->getRobotId(), myRobotId);

  // The robot's server going away closes the pane, leaves the robot mode
  // and unties the window from the robot.
  myServer->stop();
  ASSERT_TRUE(kweWaitFor([this] { return !window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE); }));
  EXPECT_EQ(window->getRobotId(), 0);
  EXPECT_EQ(RyQEnv::getIt()->getCurrentRobotId(), 0);
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::GO_TO_GOAL_MODE));
  EXPECT_TRUE(manager->isActive(KwEMapViewModeManager::SELECT_MODE));
  EXPECT_TRUE(window->canDraw());
}

TEST_F(KwERobotPaneTest, AConfigurationNamingAnotherMapEndsTheSession)
{
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
      KwEMainWindow::getIt()->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  ASSERT_NE(serverActions, nullptr);
  KwEConfigChecker *checker = serverActions->getConfigChecker(myToolkit->getRobotName());
  ASSERT_NE(checker, nullptr);
  KwEBoxAnswers boxes;
  // Our robot has no configuration: it names no map, this one least.
  emit checker->configMapNameChanged("other.map");
  settle();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(
      "The configuration of Kara has been modified.\nIt is no longer using this map ("))
      << boxes.texts[0].toStdString();
  EXPECT_FALSE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  // With the pane closed, later changes say nothing.
  emit checker->configMapNameChanged("third.map");
  settle();
  EXPECT_EQ(boxes.texts.size(), 1);
}

TEST_F(KwERobotPaneTest, MiniScoutviewIsRefusedWithoutTheRobotsMapInItsConfiguration)
{
  window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  window->setRobotPaneRobotId(0);
  KwEMainWindow::getIt()->recordRemoteFile("Kara", "small.map", window->getFilePathName());
  ASSERT_TRUE(window->isRemoteFile());
  EXPECT_FALSE(window->isRobotUsingMap());
  auto *routeActions = qobject_cast<KwEActionsRoute *>(
      KwEMainWindow::getIt()->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  ASSERT_NE(routeActions, nullptr);
  routeActions->handleEditWindowActivated(window);
  RyQAction *toggle = routeActions->getShowMiniScoutviewAction();
  ASSERT_TRUE(toggle->isEnabled());
  KwEBoxAnswers boxes;
  toggle->setChecked(true);
  settle();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "The configuration on robot Kara does not contain a map file\n(or is "
                            "unavailable).\n\nPlease consult your robot administrator for "
                            "assistance.");
  EXPECT_FALSE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  EXPECT_FALSE(toggle->isChecked());
  EXPECT_EQ(window->getRobotPaneRobotId(), 0);
}

/// The robot's configuration names the map the window edits, "small.map".
class KwERobotPaneConfigTest : public KwERobotPaneTest
{
protected:
  void addServices(RyServerBase &server) override
  {
    // The window holds the robot's own map from the start, so that the
    // configuration arriving finds the session on the map it names.
    KwEMainWindow::getIt()->recordRemoteFile("Kara", "small.map", window->getFilePathName());
    std::strncpy(myMapName, "small.map", sizeof(myMapName) - 1);
    myConfig.addParam(RyConfigArg("Map", myMapName, "the map the robot runs on",
                                  sizeof(myMapName)),
                      "Files", 0);
    myConfigHandler = std::make_unique<RyServerHandlerConfig>(
        &server, &myConfig, QFile::encodeName(myConfigDir.filePath("robot.cfg")).constData());
  }

  QTemporaryDir myConfigDir;
  RyConfig myConfig;
  char myMapName[256] = {0};
  std::unique_ptr<RyServerHandlerConfig> myConfigHandler;
};

TEST_F(KwERobotPaneConfigTest, MiniScoutviewOpensOnTheRobotsOwnMapOnceItsChangesAreThere)
{
  window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  window->setRobotPaneRobotId(0);
  KwEMainWindow *mainWindow = KwEMainWindow::getIt();
  ASSERT_TRUE(window->isRemoteFile());
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
      mainWindow->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  ASSERT_NE(serverActions, nullptr);
  KwEConfigChecker *checker = serverActions->getConfigChecker("Kara");
  ASSERT_NE(checker, nullptr);
  ASSERT_TRUE(kweWaitFor([checker] { return checker->isConfigMap("small.map"); }));
  EXPECT_TRUE(window->isRobotUsingMap());
  auto *routeActions =
      qobject_cast<KwEActionsRoute *>(mainWindow->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
  ASSERT_NE(routeActions, nullptr);
  routeActions->handleEditWindowActivated(window);
  RyQAction *toggle = routeActions->getShowMiniScoutviewAction();
  ASSERT_TRUE(toggle->isEnabled());

  // A change of the map that the robot has not got: the person does not
  // save it there first, and the pane stays closed.
  KwEBoxAnswers boxes;
  boxes.answers = {1};
  window->undoStack()->changeClean(false, true);
  toggle->setChecked(true);
  settle();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_EQ(boxes.texts[0], "The local copy of small.map has been modified.\nIt needs to be "
                            "saved on robot Kara before\nthe Mini-Scoutview session can be "
                            "started.\n\nSave map on robot Kara?");
  EXPECT_FALSE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  EXPECT_FALSE(toggle->isChecked());

  // With the robot up to date the pane opens for the robot at once.
  window->undoStack()->changeClean(true, true);
  boxes.texts.clear();
  toggle->setChecked(true);
  settle();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
  EXPECT_TRUE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  EXPECT_EQ(window->getRobotPaneRobotId(), myRobotId);
  EXPECT_EQ(RyQEnv::getIt()->getCurrentRobotId(), myRobotId);
  EXPECT_TRUE(window->userPrefs()->isRobotPaneVisible());
  EXPECT_FALSE(window->canDraw());

  // Off again: the window lets go of the pane's robot.
  toggle->setChecked(false);
  settle();
  EXPECT_FALSE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  EXPECT_EQ(window->getRobotPaneRobotId(), 0);
  EXPECT_FALSE(window->userPrefs()->isRobotPaneVisible());

  // A map read again with the pane kept in its preferences brings the
  // pane back tied to the file's robot, not empty.
  window->userPrefs()->setRobotPaneVisible(true);
  window->handleMapDataReadComplete(true, QString());
  settle();
  EXPECT_TRUE(window->isPaneVisible(KwEEditMapWindow::ROBOT_PANE));
  EXPECT_EQ(window->getRobotPaneRobotId(), myRobotId);
  ASSERT_NE(pane->monitor(), nullptr);
}

} // namespace

namespace {

/// Keeps each request of the named kinds that the robot's server gets, as
/// "name" or, for a request that carries a number, "name(number)"; the
/// server's volume and record level (in hundredths) answer "AudioVol" and
/// "AudioRecLev" and follow "setAudioVol" and "setAudioRecLev"; the robot
/// does not wait ("waitState" 0) until the test says so, and runs on
/// "small.map" ("getMapName").
class ServerRequests
{
public:
  void offer(RyServerBase &server, std::initializer_list<const char *> names)
  {
    for (const char *name : names)
    {
      myHandlers.emplace_back(new Handler{this, name, {}});
      Handler *handler = myHandlers.back().get();
      handler->functor.reset(new RyFunctor2C<Handler, RyServerClient *, RyNetPacket *>(
          handler, &Handler::handle));
      server.addData(name, "a request of the robot pane's", handler->functor.get(), "", "",
                     "Robot");
    }
  }
  int count(const std::string &request)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return static_cast<int>(std::count(myRequests.begin(), myRequests.end(), request));
  }
  bool received(const std::string &request)
  {
    return kweWaitFor([&] { return count(request) > 0; });
  }

  std::atomic<int> myVolume{40};
  std::atomic<int> myRecordLevel{60};

private:
  struct Handler
  {
    ServerRequests *requests;
    std::string name;
    std::unique_ptr<RyFunctor2C<Handler, RyServerClient *, RyNetPacket *>> functor;

    void handle(RyServerClient *client, RyNetPacket *packet)
    {
      std::string request = name;
      if (name == "setAudioVol" || name == "setAudioRecLev" || name == "popupClicked")
      {
        const bool isClick = name == "popupClicked";
        const int value = isClick ? static_cast<int>(packet->readUInt32()) : packet->readInt32();
        request += "(" + std::to_string(value);
        if (isClick)
          request += ", " + std::to_string(packet->readInt8());
        request += ")";
        (name == "setAudioVol" ? requests->myVolume : requests->myRecordLevel) = value;
      }
      if (name == "AudioVol" || name == "AudioRecLev" || name == "waitState")
      {
        RyNetPacket reply;
        reply.writeInt32(name == "AudioVol"      ? requests->myVolume.load()
                         : name == "AudioRecLev" ? requests->myRecordLevel.load()
                                                 : 0);
        client->sendPacketTcp(&reply);
      }
      if (name == "getMapName")
      {
        RyNetPacket reply;
        reply.writeString("small.map");
        client->sendPacketTcp(&reply);
      }
      std::lock_guard<std::mutex> guard(requests->myMutex);
      requests->myRequests.push_back(request);
    }
  };

  std::vector<std::unique_ptr<Handler>> myHandlers;
  std::mutex myMutex;
  std::vector<std::string> myRequests;
};

/// A robot that also follows, takes "come here", and has voice: it serves
/// its sound, plays the user's and lets its volume and record level be
/// set.  This computer's sound card is a simulated one.
class KwERobotPaneVoiceTest : public KwERobotPaneTest
{
protected:
  void addServices(RyServerBase &server) override
  {
    myCard = std::make_unique<FakeSoundCard>();
    // The robot runs on the map the window edits.
    KwEMainWindow::getIt()->recordRemoteFile("Kara", "small.map", window->getFilePathName());
    myRequests.offer(server, {"follow", "waitState", "getMapName", "serveAudioNB", "clientAudioNB",
                              "endClientAudio", "AudioVol", "setAudioVol", "AudioRecLev",
                              "setAudioRecLev"});
  }
  QToolButton *buttonOf(QAction *action)
  {
    QToolButton *button = controls->robotActionButton(action);
    EXPECT_NE(button, nullptr) << action->text().toStdString();
    return button;
  }

  std::unique_ptr<FakeSoundCard> myCard;
  ServerRequests myRequests;
};

TEST_F(KwERobotPaneVoiceTest, ThePaneShowsTheRobotsActionsAndEachSendsItsCommand)
{
  RyQActionsRobot *actions = monitor->robotActions();
  ASSERT_NE(actions, nullptr);
  ASSERT_NE(controls->robotActionsRow(), nullptr);
  EXPECT_TRUE(controls->robotActionsRow()->isVisibleTo(controls));

  // Our robot reports no docking: a Dock and an Undock button.
  struct Case
  {
    RyQAction *action;
    std::string command;
  };
  const std::vector<Case> cases = {
      {actions->getSendRobotHomeAction(), "home()"},
      {actions->getDockAction(), "dock()"},
      {actions->getUndockAction(), "undock()"},
      {actions->getWanderAction(), "wander()"},
      {actions->getTourGoalsAction(), "tourGoals()"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.command);
    QToolButton *button = buttonOf(c.action);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(kweWaitFor([button] { return button->isEnabled(); }));
    button->click();
    EXPECT_TRUE(received(c.command));
  }
  // Continue is there while the robot waits, and ends the wait.
  QToolButton *resume = buttonOf(actions->getCancelWaitAction());
  ASSERT_NE(resume, nullptr);
  EXPECT_FALSE(resume->isEnabled());
  RyServerBase &server = myServer->base();
  ASSERT_TRUE(kweWaitFor(
      [&server] { return server.getFrequency(server.findCommandFromName("waitState")) != -2; }));
  RyNetPacket waiting;
  waiting.writeInt32(30);
  server.broadcastPacketTcp(&waiting, "waitState");
  ASSERT_TRUE(kweWaitFor([resume] { return resume->isEnabled(); }));
  resume->click();
  EXPECT_TRUE(received("waitCancel()"));
  EXPECT_EQ(myServer->countCommands("pauseCancel()"), 0);

  QToolButton *follow = buttonOf(actions->getFollowAction());
  ASSERT_NE(follow, nullptr);
  follow->click();
  EXPECT_TRUE(myRequests.received("follow"));

  // Stop All asks first; our robot's server has no stop-all, so every
  // connected robot is stopped.
  {
    KwEBoxAnswers boxes;
    boxes.answers = {1};
    QToolButton *stopAll = buttonOf(actions->getStopAllRobotsAction());
    ASSERT_NE(stopAll, nullptr);
    stopAll->click();
    settle();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0], "Stop <b>all</b> robots?");
    EXPECT_EQ(myServer->countCommands("stop()"), 0);
    boxes.answers = {0};
    stopAll->click();
    EXPECT_TRUE(received("stop()"));
  }

  // Come Here sends the robot to this computer's nearest goal; it waits
  // for one to be named.  The goal is looked up in the robot's map, which
  // the pane asks for itself: the first click finds it.
  QToolButton *comeHere = buttonOf(actions->getComeHereAction());
  ASSERT_NE(comeHere, nullptr);
  RyQLocationUserPrefs *location = RyQEnv::getIt()->getLocationUserPrefs();
  ASSERT_NE(location, nullptr);
  const QString oldGoal = location->getNearestGoalName();
  location->setNearestGoalName(QString());
  settle();
  EXPECT_FALSE(comeHere->isEnabled());
  location->setNearestGoalName("G2");
  settle();
  ASSERT_TRUE(kweWaitFor([comeHere] { return comeHere->isEnabled(); }));
  ASSERT_TRUE(myRequests.received("getMapName")) << "the robot's map was not asked for";
  ASSERT_TRUE(kweWaitFor([this] { return myToolkit->getMapData() != nullptr; }));
  {
    KwEBoxAnswers boxes;
    comeHere->click();
    settle();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
    EXPECT_TRUE(received("gotoGoal(G2)"));
  }
  location->setNearestGoalName(oldGoal);
}

TEST_F(KwERobotPaneVoiceTest, ListenTalkAndTheRobotsLevelsReachTheRobot)
{
  KwERobotVoiceBox *voice = controls->voiceBox();
  ASSERT_NE(voice, nullptr);
  RyQAudioData *audio = myToolkit->getAudioData();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->canListen());

  // Listen: the robot's sound is asked for and played; off again, it stops.
  QToolButton *listen = voice->listenButton();
  ASSERT_NE(listen, nullptr);
  EXPECT_EQ(listen, controls->robotActionButton(monitor->robotActions()->getListenAction()));
  ASSERT_TRUE(listen->isEnabled());
  listen->click();
  EXPECT_TRUE(audio->isListening());
  EXPECT_TRUE(listen->isChecked());
  EXPECT_TRUE(myRequests.received("serveAudioNB"));
  EXPECT_EQ(listen->toolTip(), "Stop listening");
  listen->click();
  EXPECT_FALSE(audio->isListening());
  EXPECT_FALSE(listen->isChecked());
  EXPECT_EQ(listen->toolTip(), "Listen");

  // Talk: this computer's microphone goes to the robot until turned off.
  QToolButton *talk = voice->talkButton();
  ASSERT_TRUE(talk->isEnabled());
  talk->click();
  EXPECT_TRUE(audio->isTalking());
  talk->click();
  EXPECT_FALSE(audio->isTalking());
  EXPECT_TRUE(myRequests.received("endClientAudio"));
  // Talking started elsewhere (a push-to-talk switch) shows on the toggle.
  audio->setTalking(true);
  EXPECT_TRUE(kweWaitFor([talk] { return talk->isChecked(); }));
  audio->setTalking(false);
  EXPECT_TRUE(kweWaitFor([talk] { return !talk->isChecked(); }));

  // The robot's levels: shown as the server reports them, and set there.
  QSlider *volume = voice->volumeSlider();
  QSlider *level = voice->recordLevelSlider();
  ASSERT_TRUE(volume->isEnabled());
  ASSERT_TRUE(level->isEnabled());
  EXPECT_TRUE(kweWaitFor([volume] { return volume->value() == 40; }));
  EXPECT_TRUE(kweWaitFor([level] { return level->value() == 60; }));
  volume->setValue(75);
  EXPECT_TRUE(myRequests.received("setAudioVol(75)"));
  level->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_TRUE(myRequests.received("setAudioRecLev(50)"));
  EXPECT_TRUE(kweWaitFor([level] { return level->value() == 50; }));
  EXPECT_EQ(volume->value(), 75);

  // Closing the pane ends the robot's sound: no control is left for it.
  listen->click();
  ASSERT_TRUE(audio->isListening());
  window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  settle();
  EXPECT_FALSE(audio->isListening());
}

/// The same robot on a computer without a sound device.
class KwERobotPaneNoSoundTest : public KwERobotPaneVoiceTest
{
protected:
  void addServices(RyServerBase &server) override
  {
    KwERobotPaneVoiceTest::addServices(server);
    myCard->devices = 0;
    myCard->haveMixer = false;
  }
};

TEST_F(KwERobotPaneNoSoundTest, WithoutASoundDeviceOnlyTheRobotsLevelsWork)
{
  KwERobotVoiceBox *voice = controls->voiceBox();
  ASSERT_NE(voice, nullptr);
  ASSERT_NE(voice->listenButton(), nullptr);
  EXPECT_FALSE(voice->listenButton()->isEnabled());
  EXPECT_EQ(voice->listenButton()->toolTip(), "No sound device to listen with");
  EXPECT_FALSE(voice->talkButton()->isEnabled());
  EXPECT_EQ(voice->talkButton()->toolTip(), "No sound device to talk with");
  ASSERT_TRUE(voice->volumeSlider()->isEnabled());
  voice->volumeSlider()->setValue(10);
  EXPECT_TRUE(myRequests.received("setAudioVol(10)"));
}


/// How the robot goes away.
enum class Loss
{
  SERVER_DIES,
  EDITOR_LETS_GO,
};

/// A test's name from a row of its table and the way the robot went.
std::string lossTestName(std::string row, Loss loss)
{
  for (char &c : row)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return row + (loss == Loss::SERVER_DIES ? "_serverDies" : "_letGo");
}

class KwERobotPaneLossTest;

/// A control of the robot pane held down or turned on when the robot goes
/// away, and then let go or turned off as far as the person still can.
struct HeldControl
{
  const char *name;
  std::function<void(KwERobotPaneLossTest &)> hold;
  std::function<void(KwERobotPaneLossTest &)> letGo;
};

/// The robot of the voice tests that also reports its docking: every
/// control of the pane is there; and the two ways it goes away.
class KwERobotPaneLosingTest : public KwERobotPaneTest
{
public:
  void offer(RyQTestRobotServer &server) override
  {
    myCard = std::make_unique<FakeSoundCard>();
    KwEMainWindow::getIt()->recordRemoteFile("Kara", "small.map", window->getFilePathName());
    server.offerRobotActions("small.map", true);
    server.offerVoice(40, 60);
  }
  /// The editor follows the robot's connection from the time its file was
  /// opened, before the pane.
  void robotConnected() override
  {
    auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
        KwEMainWindow::getIt()->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
    ASSERT_NE(serverActions, nullptr);
    ASSERT_EQ(serverActions->getRobotId("Kara"), myRobotId);
  }
  void loseRobot(Loss loss)
  {
    if (loss == Loss::SERVER_DIES)
    {
      // The editor says the robot is gone; once the person has read it,
      // it lets go of the robot.
      KwEBoxAnswers boxes;
      myServer->stop();
      ASSERT_TRUE(kweWaitFor([this] { return myToolkit.isNull(); }));
      EXPECT_TRUE(boxes.texts.join("\n").contains("Kara")) << boxes.texts.join("\n").toStdString();
    }
    else
    {
      myToolkit->startNonBlockingShutdown();
      myToolkit->finishNonBlockingShutdown();
      RyQEnv::getIt()->removeToolkit(myRobotId);
      delete myToolkit.data();
    }
    settle();
  }
  void mouseOn(QWidget *widget, QEvent::Type type)
  {
    if (widget == nullptr)
      return;
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(type, centre, widget->mapToGlobal(centre), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
    settle();
  }
  /// A press that stays down until let go.
  void holdDown(QAbstractButton *button)
  {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(kweWaitFor([button] { return button->isEnabled(); }));
    myHeld = button;
    mouseOn(button, QEvent::MouseButtonPress);
    ASSERT_TRUE(button->isDown());
  }
  void letGoOfHeld() { mouseOn(myHeld.data(), QEvent::MouseButtonRelease); }
  /// A toggle turned on; turned off again by a click where it can still
  /// be clicked.
  void turnOn(QAbstractButton *button)
  {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(kweWaitFor([button] { return button->isEnabled(); }));
    myHeld = button;
    button->click();
    settle();
    ASSERT_TRUE(button->isChecked());
  }
  void turnOffHeld()
  {
    if (myHeld && myHeld->isVisible() && myHeld->isEnabled())
      myHeld->click();
    settle();
  }
  QToolButton *actionButton(QAction *action) { return controls->robotActionButton(action); }
  KwERobotVoiceBox *voice() { return controls->voiceBox(); }

  std::unique_ptr<FakeSoundCard> myCard;
  QPointer<QAbstractButton> myHeld;
  QPointer<QSlider> mySlider;
};

class KwERobotPaneLossTest : public KwERobotPaneLosingTest,
                             public ::testing::WithParamInterface<std::tuple<int, Loss>>
{
public:
  static const std::vector<HeldControl> &controlsTable();
};

const std::vector<HeldControl> &KwERobotPaneLossTest::controlsTable()
{
  using T = KwERobotPaneLossTest;
  const auto drive = [](RyQToolButton *(KwERobotControlBox::*button)() const) {
    return HeldControl{nullptr, [button](T &t) { t.holdDown((t.controls->*button)()); },
                       [](T &t) { t.letGoOfHeld(); }};
  };
  const auto toggle = [](std::function<QAbstractButton *(T &)> button) {
    return HeldControl{nullptr, [button](T &t) { t.turnOn(button(t)); },
                       [](T &t) { t.turnOffHeld(); }};
  };
  const auto named = [](const char *name, HeldControl control) {
    control.name = name;
    return control;
  };
  const auto slider = [](QSlider *(KwERobotVoiceBox::*which)() const) {
    return HeldControl{nullptr,
                       [which](T &t) {
                         ASSERT_NE(t.voice(), nullptr);
                         t.mySlider = (t.voice()->*which)();
                         ASSERT_TRUE(kweWaitFor([&t] { return t.mySlider->isEnabled(); }));
                         t.mySlider->setSliderDown(true);
                         t.mySlider->setValue(t.mySlider->value() + 7);
                         t.settle();
                       },
                       [](T &t) {
                         if (t.mySlider)
                         {
                           t.mySlider->setValue(t.mySlider->value() + 3);
                           t.mySlider->setSliderDown(false);
                         }
                         t.settle();
                       }};
  };
  // A press on the map in a robot mode (the heading is dragged before the
  // button goes up).
  const auto mapPress = [](std::function<QAbstractButton *(T &)> mode) {
    return HeldControl{nullptr,
                       [mode](T &t) {
                         t.turnOn(mode(t));
                         t.hover(t.at(5000, 5000));
                         t.press(t.at(5000, 5000));
                         for (int x = 5100; x <= 5600; x += 100)
                           t.moveHeld(t.at(x, 5000));
                         t.settle();
                       },
                       [](T &t) { t.release(t.at(5600, 5000)); }};
  };
  static const std::vector<HeldControl> table = {
      named("drive forward", drive(&KwERobotControlBox::forwardButton)),
      named("drive in reverse", drive(&KwERobotControlBox::reverseButton)),
      named("turn left", drive(&KwERobotControlBox::turnLeftButton)),
      named("turn right", drive(&KwERobotControlBox::turnRightButton)),
      named("send to goal", toggle([](T &t) { return t.controls->goToGoalButton(); })),
      named("send to point", mapPress([](T &t) { return t.controls->goToPointButton(); })),
      named("localize", mapPress([](T &t) { return t.controls->localizeButton(); })),
      named("lost robot's localize",
            toggle([](T &t) { return t.monitor->lostStatusDialog()->localizeButton(); })),
      named("dock", toggle([](T &t) {
              return t.actionButton(t.monitor->robotActions()->getDockPlusStatusAction());
            })),
      named("listen", toggle([](T &t) { return t.voice()->listenButton(); })),
      named("talk", toggle([](T &t) { return t.voice()->talkButton(); })),
      named("robot's volume", slider(&KwERobotVoiceBox::volumeSlider)),
      named("robot's record level", slider(&KwERobotVoiceBox::recordLevelSlider)),
      // The box a paused robot puts up is a window of its own: it stays
      // when the pane's controls are disabled.
      {"paused robot's Continue",
       [](T &t) {
         RyQActionsRobot *actions = t.monitor->robotActions();
         ASSERT_NE(actions, nullptr);
         RyServerBase &server = t.myServer->base();
         ASSERT_TRUE(kweWaitFor([&server] {
           return server.getFrequency(server.findCommandFromName("pauseState")) != -2;
         }));
         t.myServer->setPauseState(-1);
         ASSERT_TRUE(kweWaitFor([actions] {
           return actions->getPauseBox() != nullptr && actions->getPauseBox()->isVisible();
         }));
       },
       [](T &t) {
         // The box of a robot that has gone is taken down; were it still
         // up, its Continue would lead nowhere.
         auto *box = qobject_cast<RyQMessageBox *>(t.monitor->robotActions()->getPauseBox());
         ASSERT_NE(box, nullptr);
         EXPECT_FALSE(box->isVisible());
         if (box->isVisible())
           box->button(0)->click();
         t.settle();
       }},
      {"arrow key",
       [](T &t) {
         t.manager->activate(KwEMapViewModeManager::ROBOT_CONTROL_MODE);
         t.viewKey(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier);
         EXPECT_TRUE(t.received("driveJoystick(400, 0)"));
       },
       [](T &t) { t.viewKey(QEvent::KeyRelease, Qt::Key_Up, Qt::ControlModifier); }},
  };
  return table;
}

TEST_P(KwERobotPaneLossTest, ARobotLostUnderAHeldOrToggledControlLogsNoAssertion)
{
  const HeldControl &control = controlsTable()[static_cast<size_t>(std::get<0>(GetParam()))];
  SCOPED_TRACE(control.name);
  control.hold(*this);
  if (HasFatalFailure())
    return;
  RyQTestWarnings warnings;
  loseRobot(std::get<1>(GetParam()));
  control.letGo(*this);
  settle();
  QStringList assertions;
  for (const QString &line : warnings.warnings())
    if (line.startsWith("ASSERT"))
      assertions << line;
  EXPECT_TRUE(assertions.isEmpty()) << assertions.join("\n").toStdString();
  // The map is the person's again.
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::GO_TO_POINT_MODE));
  EXPECT_FALSE(manager->isActive(KwEMapViewModeManager::LOC_TO_POINT_EXTENDED_MODE));
}

INSTANTIATE_TEST_SUITE_P(
    Controls, KwERobotPaneLossTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(
                                               KwERobotPaneLossTest::controlsTable().size())),
                       ::testing::Values(Loss::SERVER_DIES, Loss::EDITOR_LETS_GO)),
    [](const ::testing::TestParamInfo<std::tuple<int, Loss>> &info) {
      return lossTestName(
          KwERobotPaneLossTest::controlsTable()[static_cast<size_t>(std::get<0>(info.param))].name,
          std::get<1>(info.param));
    });


/// What a person still does with the robot's controls after it went away:
/// the robot's menus and the pane's controls that are not disabled with
/// it.
class KwERobotPaneAfterLossTest;
struct LaterUse
{
  const char *name;
  std::function<void(KwERobotPaneAfterLossTest &)> use;
  /// What the person had open before the robot went; nothing by default.
  std::function<void(KwERobotPaneAfterLossTest &)> before = {};
};

/// The robot of the loss test, also making maps and with a message of the
/// day, and the robot the editor works with (the Tools menu follows it).
/// The window's own robot (its map is the robot's file), or another one
/// (as a robot reached through the window's central server is): the window
/// then keeps the pane, which says the robot is gone.
class KwERobotPaneAfterLossTest
  : public KwERobotPaneLosingTest,
    public ::testing::WithParamInterface<std::tuple<int, Loss, bool>>
{
public:
  static const std::vector<LaterUse> &usesTable();

  void offer(RyQTestRobotServer &server) override
  {
    KwERobotPaneLosingTest::offer(server);
    server.offerCustomCommandsAndMapping();
    // Empty, so that no box pops up as the robot connects.
    server.offerMessageOfTheDay("", true);
  }
  KwEMenuTools *toolsMenu() { return qobject_cast<KwEMenuTools *>(myMain->getMenu(5)); }
  /// The entries of Tools > Robot.
  QMenu *robotToolsMenu() { return myMain->findChild<QMenu *>("robotToolsMenu"); }
  KwEActionsRobotTools *robotTools()
  {
    return myMain->findChild<KwEActionsRobotTools *>("robotToolsActions");
  }
  /// The robot's dialogs that Tools > Robot opened and that are still up.
  QList<QPointer<QWidget>> robotDialogs()
  {
    QList<QPointer<QWidget>> shown;
    if (KwEActionsRobotTools *set = robotTools())
      for (QWidget *dialog : {set->messageOfTheDayDialog(), set->taskListDialog()})
        if (dialog != nullptr && dialog->isVisible())
          shown << dialog;
    return shown;
  }
};

const std::vector<LaterUse> &KwERobotPaneAfterLossTest::usesTable()
{
  using T = KwERobotPaneAfterLossTest;
  const auto tools = [](T &t) { return t.toolsMenu(); };
  static const std::vector<LaterUse> table = {
      {"stop mapping",
       [tools](T &t) {
         ASSERT_NE(tools(t), nullptr);
         KwEBoxAnswers yes;
         tools(t)->stopMappingSelected();
       }},
      {"start mapping",
       [tools](T &t) {
         ASSERT_NE(tools(t), nullptr);
         RyQInputTextDialog::setAnswerHook([](RyQInputTextDialog *dialog) {
           dialog->lineEdit()->setText("office");
           return true;
         });
         tools(t)->startMappingSelected();
         RyQInputTextDialog::setAnswerHook(RyQInputTextDialog::AnswerHook());
       }},
      {"another window and back",
       [](T &t) {
         QMdiArea *area = t.myMain->getWorkspace();
         QMdiSubWindow *sub = area->currentSubWindow();
         ASSERT_NE(sub, nullptr);
         area->setActiveSubWindow(nullptr);
         t.settle();
         area->setActiveSubWindow(sub);
         t.settle();
       }},
      {"pane hidden and shown again",
       [](T &t) {
         auto *routes = qobject_cast<KwEActionsRoute *>(
             t.myMain->getActionSet(KwEMainWindow::ROUTE_ACTIONS));
         ASSERT_NE(routes, nullptr);
         KwEBoxAnswers boxes;
         routes->getShowMiniScoutviewAction()->setChecked(false);
         t.settle();
         routes->getShowMiniScoutviewAction()->setChecked(true);
         t.settle();
       }},
      {"reconnect",
       [](T &t) {
         ASSERT_NE(t.monitor, nullptr);
         KwEBoxAnswers boxes;
         if (t.monitor->reconnectButton()->isVisible())
           t.monitor->reconnectButton()->click();
         t.settle();
       }},
      // Whatever Tools > Robot still offers, with every question
      // answered No.
      {"tools of the robot",
       [](T &t) {
         ASSERT_NE(t.robotToolsMenu(), nullptr);
         KwEBoxAnswers no;
         no.answers = {1};
         for (QAction *action : t.robotToolsMenu()->actions())
           if (!action->isSeparator() && action->isEnabled())
             action->trigger();
         t.settle();
       }},
      // The robot's dialogs of Tools > Robot open when it went: each of
      // their buttons is clicked.
      {"robot dialogs left open",
       [](T &t) {
         KwEBoxAnswers no;
         no.answers = {1};
         for (const QPointer<QWidget> &dialog : t.robotDialogs())
         {
           QList<QPointer<QPushButton>> buttons;
           for (QPushButton *button : dialog->findChildren<QPushButton *>())
             buttons << button;
           // A click may close the dialog, or end it.
           for (const QPointer<QPushButton> &button : buttons)
             if (button && button->isVisible() && button->isEnabled())
               button->click();
         }
         t.settle();
       },
       [](T &t) {
         ASSERT_NE(t.robotTools(), nullptr);
         for (RyQAction *open :
              {t.robotTools()->getEditMessageOfTheDayAction(),
               t.robotTools()->getShowTasksAction()})
         {
           ASSERT_TRUE(kweWaitFor([open] { return open->isEnabled(); }))
               << open->text().toStdString();
           open->trigger();
         }
         t.settle();
         ASSERT_EQ(t.robotDialogs().size(), 2);
       }},
      {"preferences",
       [tools](T &t) {
         ASSERT_NE(tools(t), nullptr);
         tools(t)->customizeSelected();
         t.settle();
         ASSERT_NE(tools(t)->prefsDialog(), nullptr);
         tools(t)->prefsDialog()->accept();
         t.settle();
       }},
  };
  return table;
}

TEST_P(KwERobotPaneAfterLossTest, ARobotLostLeavesNoControlThatAssertsWhenUsed)
{
  const LaterUse &use = usesTable()[static_cast<size_t>(std::get<0>(GetParam()))];
  SCOPED_TRACE(use.name);
  // The robot is the one the editor works with, as the pane's toggle
  // makes it.
  RyQEnv::getIt()->setCurrentRobotId(myRobotId, false);
  settle();
  ASSERT_NE(toolsMenu(), nullptr);
  ASSERT_EQ(toolsMenu()->robotId(), myRobotId);
  const bool isWindowsOwnRobot = std::get<2>(GetParam());
  if (!isWindowsOwnRobot)
    tieToRobot(window, 0);
  if (use.before)
    use.before(*this);
  if (HasFatalFailure())
    return;
  RyQTestWarnings warnings;
  loseRobot(std::get<1>(GetParam()));
  if (HasFatalFailure())
    return;
  use.use(*this);
  settle();
  EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0)
      << warnings.warnings().join("\n").toStdString();
  EXPECT_TRUE(RyQJoystick::getIt()->getModeIds().isEmpty()) << "a joystick drives a robot gone";
}

INSTANTIATE_TEST_SUITE_P(
    Uses, KwERobotPaneAfterLossTest,
    ::testing::Combine(::testing::Range(0, static_cast<int>(
                                               KwERobotPaneAfterLossTest::usesTable().size())),
                       ::testing::Values(Loss::SERVER_DIES, Loss::EDITOR_LETS_GO),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<int, Loss, bool>> &info) {
      const size_t row = static_cast<size_t>(std::get<0>(info.param));
      return lossTestName(KwERobotPaneAfterLossTest::usesTable()[row].name,
                          std::get<1>(info.param)) +
             (std::get<2>(info.param) ? "_windowsOwn" : "_throughCentral");
    });


/// A robot that takes no commands: it reports where it is, and nothing
/// drives it.
class KwERobotPaneUndrivenTest : public KwERobotPaneTest
{
protected:
  void offerCommands(RyQTestRobotServer &) override {}
};

TEST_F(KwERobotPaneUndrivenTest, APaneOfARobotThatTakesNoCommandsOffersNoneAndAssertsNothing)
{
  RyQTestWarnings warnings;
  EXPECT_EQ(controls->forwardButton(), nullptr);
  EXPECT_EQ(controls->stopButton(), nullptr);
  // Its window made active again, and the pane shown again.
  QMdiArea *area = myMain->getWorkspace();
  QMdiSubWindow *sub = area->currentSubWindow();
  ASSERT_NE(sub, nullptr);
  area->setActiveSubWindow(nullptr);
  settle();
  area->setActiveSubWindow(sub);
  settle();
  window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, false);
  settle();
  window->setPaneVisible(KwEEditMapWindow::ROBOT_PANE, true);
  settle();
  monitor = qobject_cast<KwEMiniScoutview *>(pane->monitor());
  ASSERT_NE(monitor, nullptr);
  EXPECT_TRUE(RyQJoystick::getIt()->getModeIds().isEmpty()) << "nothing for a joystick to drive";
  // The Tools menu's mapping asks nothing of it.
  RyQEnv::getIt()->setCurrentRobotId(myRobotId, false);
  auto *tools = qobject_cast<KwEMenuTools *>(myMain->getMenu(5));
  ASSERT_NE(tools, nullptr);
  {
    KwEBoxAnswers boxes;
    tools->stopMappingSelected();
    EXPECT_TRUE(boxes.texts.isEmpty());
  }
  EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0)
      << warnings.warnings().join("\n").toStdString();
}


/// A robot whose configuration names its map, "small.map" (the map the
/// window edits); it tells its map's name ("getMapName") or not.
class KwERobotComeHereTest : public KwERobotPaneTest, public ::testing::WithParamInterface<bool>
{
protected:
  void offer(RyQTestRobotServer &server) override
  {
    KwEMainWindow::getIt()->recordRemoteFile("Kara", "small.map", window->getFilePathName());
    if (GetParam())
      server.offerRobotActions("small.map", false);
    std::strncpy(myMapName, "small.map", sizeof(myMapName) - 1);
    myConfig.addParam(RyConfigArg("Map", myMapName, "the map the robot runs on",
                                  sizeof(myMapName)),
                      "Files", 0);
    myConfigHandler = std::make_unique<RyServerHandlerConfig>(
        &server.base(), &myConfig,
        QFile::encodeName(myConfigDir.filePath("robot.cfg")).constData());
  }

  QTemporaryDir myConfigDir;
  RyConfig myConfig;
  char myMapName[256] = {0};
  std::unique_ptr<RyServerHandlerConfig> myConfigHandler;
};

TEST_P(KwERobotComeHereTest, ComeHereFindsTheNearestGoalInTheMapBesideThePane)
{
  RyQActionsRobot *actions = monitor->robotActions();
  ASSERT_NE(actions, nullptr);
  QToolButton *comeHere = controls->robotActionButton(actions->getComeHereAction());
  ASSERT_NE(comeHere, nullptr);
  RyQLocationUserPrefs *location = RyQEnv::getIt()->getLocationUserPrefs();
  ASSERT_NE(location, nullptr);
  auto *serverActions = qobject_cast<KwEActionsRobotServer *>(
      KwEMainWindow::getIt()->getActionSet(KwEMainWindow::ROBOT_SERVER_ACTIONS));
  ASSERT_NE(serverActions, nullptr);
  KwEConfigChecker *checker = serverActions->getConfigChecker("Kara");
  ASSERT_NE(checker, nullptr);
  ASSERT_TRUE(kweWaitFor([checker] { return checker->isConfigMap("small.map"); }));

  // Each click sends the robot to the goal once.
  location->setNearestGoalName("G2");
  settle();
  ASSERT_TRUE(kweWaitFor([comeHere] { return comeHere->isEnabled(); }));
  for (int click = 1; click <= 2; ++click)
  {
    KwEBoxAnswers boxes;
    comeHere->click();
    settle();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join("\n").toStdString();
    EXPECT_TRUE(kweWaitFor([&] { return myServer->countCommands("gotoGoal(G2)") == click; }))
        << myServer->countCommands("gotoGoal(G2)");
  }

  // A goal that is in neither map is refused with the reason, and
  // nothing is sent.
  location->setNearestGoalName("Kitchen 2");
  settle();
  {
    KwEBoxAnswers boxes;
    comeHere->click();
    settle();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains("the nearest goal, Kitchen 2, is not defined"))
        << boxes.texts[0].toStdString();
  }
  settle();
  EXPECT_EQ(myServer->countCommands("gotoGoal("), 2);
}

INSTANTIATE_TEST_SUITE_P(MapName, KwERobotComeHereTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "toldByTheRobot"
                                                         : "onlyInItsConfiguration");
                         });

} // namespace
