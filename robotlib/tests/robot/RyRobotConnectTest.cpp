/*
 * Takes a robot through connection attempts against a simulated controller and checks the commands
 * sent, the log, the callbacks and the limits the robot ends up with. A normal attempt
 * synchronises with 0, 1 and 2, opens the controller with 1 and asks for its configuration with
 * 18; the parameters then come from the reported subtype and name. Tests change the controller's
 * answers to disturb that path with wrong echoes, silence, a session still open or no
 * configuration. Others cover the ways to end a connection, the callback positions and the waits
 * used beside a running cycle.
 */
#include "RyRobot.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotParams.h"
#include "RySensorReading.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Keeps the ids and drops the values. Sync 1 and the open command share id 1, so in the result
// only their place in the list tells them apart.
std::vector<int> ids(const std::vector<FakeController::Command> &commands)
{
  std::vector<int> out;
  for (const auto &c : commands)
    out.push_back(c.id);
  return out;
}
} // namespace

TEST(RyRobotConnectTest, ConnectsTakesTheControllersLimitsAndRunsTheCallbacks)
{
  SimulatedController::Config config;
  config.name = "Sim One";
  config.type = "Kelvard";
  config.subtype = "Scout";
  config.transVelTop = 1500;
  config.transVelMax = 800;
  config.rotVelMax = 400; // above the top of 300: capped
  config.transAccel = 300;
  config.kinematicsDelay = 12;
  // In spite of its name the fixture is not connected yet. The callbacks have to be added before
  // connect(), as they run during the attempt.
  ConnectedRobot fixture(config);
  RyRobot &robot = fixture.robot();
  Counter settling, connected, failed;
  robot.addSettlingCallback(settling.functor());
  robot.addConnectCallback(connected.functor());
  robot.addFailedCallback(failed.functor());

  LogCapture log;
  ASSERT_TRUE(fixture.connect());
  EXPECT_TRUE(robot.isConnected());
  EXPECT_FALSE(robot.isSettling());
  EXPECT_STREQ(robot.getReportedName(), "Sim One");
  EXPECT_STREQ(robot.getReportedType(), "Kelvard");
  // The controller sent "Scout"; the subtype is kept in lower case, and the set of that model is
  // chosen with it. Name and type keep their capitals.
  EXPECT_STREQ(robot.getReportedSubtype(), "scout");
  EXPECT_STREQ(robot.getParamSet()->getSubClassName(), "scout");
  EXPECT_TRUE(log.has("Connected to robot."));
  EXPECT_TRUE(log.has("Using default parameters for a scout robot"));
  EXPECT_EQ(settling.count(), 1);
  EXPECT_EQ(connected.count(), 1);
  EXPECT_EQ(failed.count(), 0);

  // Sync 0, 1, 2, open, configuration request.
  const std::vector<int> expected = {0, 1, 2, 1, 18};
  const std::vector<int> sent = ids(fixture.controller().commands());
  // Guards the iterators below, since begin() + 5 on a shorter vector is undefined. More commands
  // may follow the first five, so only these are compared.
  ASSERT_GE(sent.size(), expected.size());
  EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 5), expected);
  EXPECT_TRUE(fixture.controller().isOpen());

  // The controller's top value becomes the absolute maximum, and its max value becomes the setting
  // in use beneath it: 800 fits under 1500 and is taken unchanged.
  EXPECT_DOUBLE_EQ(robot.getAbsoluteMaxTransVel(), 1500);
  EXPECT_DOUBLE_EQ(robot.getTransVelMax(), 800);
  EXPECT_DOUBLE_EQ(robot.getRotVelMax(), 300);
  EXPECT_TRUE(log.contains("rotVelMax of 400 is over the absolute max of 300, capping it"));
  EXPECT_DOUBLE_EQ(robot.getTransAccel(), 300);
  EXPECT_EQ(robot.getKinematicsDelay(), 12);
  EXPECT_TRUE(robot.getConfigReader()->packetHasArrived());
  // The model's sonar are set up, waiting for their first reading.
  EXPECT_EQ(robot.getSonarCount(), 8);
  ASSERT_NE(robot.getSonar(0), nullptr);
  EXPECT_TRUE(robot.getSonar(0)->getIgnoreThisReading());
  // The front and rear lengths default to half the robot's length.
  EXPECT_DOUBLE_EQ(robot.getRobotLengthFront(), robot.getParamSet()->getRobotLength() / 2);
}

TEST(RyRobotConnectTest, SynchronisationGoesBackOnAWrongEchoAndFailsOnSilence)
{
  {
    // Every echo says 0: sync 1 gets 0 back and the robot starts again.
    ConnectedRobot fixture;
    fixture.controller().setSyncReplyOverride(0);
    LogCapture log;
    EXPECT_FALSE(fixture.connect());
    std::vector<int> sent = ids(fixture.controller().commands());
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(std::vector<int>(sent.begin(), sent.begin() + 4), (std::vector<int>{0, 1, 0, 1}));
    // Sync 2 and the close command share id 2. None was recorded, so the attempt neither got as
    // far as the last step nor sent a close.
    EXPECT_EQ(fixture.controller().commandsWithId(2).size(), 0u);
    EXPECT_TRUE(log.has("Failed to connect to robot."));
  }
  {
    // No answer at all: the sixth silent attempt fails; from the fourth on
    // the robot tries to dislodge an open controller with 1 and 1.
    ConnectedRobot fixture;
    fixture.controller().setAnswerSync(false);
    Counter failed;
    fixture.robot().addFailedCallback(failed.functor());
    LogCapture log;
    EXPECT_FALSE(fixture.connect());
    int noPacket = 0;
    for (const std::string &line : log.lines())
      noPacket += line == "No packet." ? 1 : 0;
    EXPECT_EQ(noPacket, 6);
    EXPECT_TRUE(log.has("Could not connect, no robot responding."));
    // Sync 1 is never reached; 1 with 1 follows the 4th and 5th silence.
    EXPECT_EQ(fixture.controller().commandsWithId(1).size(), 2u);
    for (const auto &c : fixture.controller().commandsWithId(1))
      EXPECT_EQ(c.value, 1);
    EXPECT_EQ(failed.count(), 1);
    EXPECT_FALSE(fixture.robot().isConnected());
    // Giving up closes the device connection once, without a call to disconnect().
    EXPECT_EQ(fixture.controller().connection()->closes(), 1);
  }
}

TEST(RyRobotConnectTest, AControllerStillOpenIsClosedFirst)
{
  ConnectedRobot fixture;
  fixture.controller().setStillOpen(true);
  LogCapture log;
  // The first sync gets a motor packet: the robot closes the old session
  // (2 with 1), and the controller answers the next sync properly.
  EXPECT_TRUE(fixture.connect());
  EXPECT_TRUE(log.has("Attempting to close previous connection."));
  std::vector<FakeController::Command> closes = fixture.controller().commandsWithId(2);
  ASSERT_FALSE(closes.empty());
  // The later sync 2 lands in the same list as the close, because both have id 2. The close with
  // value 1 must be the first entry, ahead of that sync.
  EXPECT_EQ(closes.front().value, 1);
}

TEST(RyRobotConnectTest, AResetDuringSynchronisationStartsAgain)
{
  ConnectedRobot fixture;
  // A single answer is replaced, so the second round gets proper echoes and the attempt can still
  // succeed.
  fixture.controller().replyOnceWith(0xFF);
  LogCapture log;
  // The reset is read as the answer to sync 0 and the robot starts over.
  EXPECT_TRUE(fixture.connect());
  EXPECT_TRUE(log.has("Attempting to correct syncCount"));
}

TEST(RyRobotConnectTest, ConnectionsThatCannotStartFail)
{
  {
    RyRobot robot("lonely", false, true, false);
    Counter failed;
    robot.addFailedCallback(failed.functor());
    LogCapture log;
    EXPECT_FALSE(robot.connectBlocking());
    EXPECT_TRUE(log.has("Cannot connect, no connection has been set."));
    EXPECT_EQ(failed.count(), 1);
  }
  {
    ConnectedRobot fixture;
    // With the status at CLOSED the robot has to open the connection itself. The failing open is
    // tried once and not repeated.
    fixture.controller().connection()->setStatus(RyDeviceConnection::CLOSED);
    fixture.controller().connection()->setOpenSucceeds(false);
    LogCapture log;
    EXPECT_FALSE(fixture.connect());
    EXPECT_TRUE(log.has("Could not connect, because open on the device connection failed."));
    EXPECT_EQ(fixture.controller().connection()->opens(), 1);
  }
}

TEST(RyRobotConnectTest, TheParameterSetComesFromTheSubtypeAndTheFiles)
{
  struct Case
  {
    const char *what;
    const char *subtype;
    const char *name;
    const char *subtypeFile; ///< text of params/<subtype>.p, or null
    const char *nameFile;    ///< text of params/<name>.p, or null
    bool connects;
    const char *subclass;    ///< the set's Subclass afterwards
    double radius;
    const char *logged;
  };
  const char *radius400 = "Section General settings\nRobotRadius 400\n";
  const char *radius500 = "Section General settings\nRobotRadius 500\nSubclass named\n";
  // The radius stands before the bad line and stays in the set although the file counts as not
  // read: the case using this text expects 410, not the 250 of a set without files.
  const char *badLine = "Section General settings\nRobotRadius 410\nRobotWidth wide\n";
  // The subtype picks a built-in model and a file, and the file of the robot's name is applied on
  // top. With both files the radius goes from 400 to 500 and Subclass becomes "named". A subtype
  // without a model connects only if one of the files was read in full; otherwise the attempt
  // fails.
  const Case cases[] = {
    {"upper-case subtype selects the model", "PILOT", "sim", nullptr, nullptr, true, "pilot",
     260, "Using default parameters for a pilot robot"},
    {"unknown subtype without files", "zork", "sim", nullptr, nullptr, false, "", 250,
     "Error: Have no parameters for this robot, bad configuration or out of date Umbo"},
    {"unknown subtype with its file", "zork", "sim", radius400, nullptr, true, "", 400,
     "Loaded robot parameters from zork.p"},
    {"unknown subtype with a name file", "zork", "sim", nullptr, radius500, true, "named", 500,
     "Loaded robot parameters from sim.p"},
    {"both files: the name file wins", "pilot", "sim", radius400, radius500, true, "named", 500,
     "Loaded robot parameters from sim.p on top of pilot.p robot parameters"},
    {"a file with a bad line counts as not read", "zork", "sim", badLine, nullptr, false, "",
     410, "Error: Have no parameters for this robot, bad configuration or out of date Umbo"},
    {"a name that would leave params/ is not read", "zork", "../sim", nullptr, radius500, false,
     "", 250, "Not reading robot parameters for '../sim'"},
  };
  for (const Case &c : cases)
  {
    SimulatedController::Config config;
    config.subtype = c.subtype;
    config.name = c.name;
    // A new fixture for each case keeps the parameters and recorded commands of the case before
    // out of the checks.
    ConnectedRobot fixture(config);
    std::string lowerSubtype = c.subtype;
    // The robot looks for the file under the lower-case subtype. The cast to unsigned char is
    // needed because std::tolower is undefined for negative char values.
    for (char &ch : lowerSubtype)
      ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (c.subtypeFile != nullptr)
      fixture.library().writeParams(lowerSubtype + ".p", c.subtypeFile);
    // The file is called sim.p even in the case named "../sim". It exists there and must still not
    // be picked up, which the radius of 250 shows.
    if (c.nameFile != nullptr)
      fixture.library().writeParams("sim.p", c.nameFile);
    LogCapture log;
    EXPECT_EQ(fixture.connect(), c.connects) << c.what;
    EXPECT_TRUE(log.contains(c.logged)) << c.what;
    EXPECT_STREQ(fixture.robot().getParamSet()->getSubClassName(), c.subclass) << c.what;
    EXPECT_DOUBLE_EQ(fixture.robot().getParamSet()->getRobotRadius(), c.radius) << c.what;
    if (!c.connects)
    {
      // The controller is told to close again.
      std::vector<FakeController::Command> closes = fixture.controller().commandsWithId(2);
      ASSERT_FALSE(closes.empty()) << c.what;
      // Sync 2 is in this list as well, so the last entry is checked: the close with value 1
      // follows the synchronisation.
      EXPECT_EQ(closes.back().value, 1) << c.what;
    }
  }
}

TEST(RyRobotConnectTest, WithoutAConfigurationPacketTheParametersGiveTheLimits)
{
  ConnectedRobot fixture;
  // The attempt still succeeds when the configuration request gets no answer; the robot then falls
  // back on its parameter set.
  fixture.controller().setAnswerConfig(false);
  fixture.library().writeParams("scout.p", "Section Movement control parameters\n"
                                           "TransAccel 250\n"
                                           "RotVelMax 1\n");
  ASSERT_TRUE(fixture.connect());
  RyRobot &robot = fixture.robot();
  const RyRobotParams *params = robot.getParamSet();
  EXPECT_FALSE(robot.getConfigReader()->packetHasArrived());
  EXPECT_DOUBLE_EQ(robot.getAbsoluteMaxTransVel(), params->getMaxVelocity());
  EXPECT_DOUBLE_EQ(robot.getAbsoluteMaxTransAccel(), 1000);
  EXPECT_DOUBLE_EQ(robot.getAbsoluteMaxRotAccel(), 100);
  // The file gives no TransVelMax, so the absolute maximum is used. TransAccel is given as 250,
  // below the absolute 1000, and is taken as it stands.
  EXPECT_DOUBLE_EQ(robot.getTransVelMax(), params->getMaxVelocity());
  // A RotVelMax of 1 or less stands for the absolute maximum.
  EXPECT_DOUBLE_EQ(robot.getRotVelMax(), params->getMaxRVelocity());
  EXPECT_DOUBLE_EQ(robot.getTransAccel(), 250);
}

TEST(RyRobotConnectTest, SettlingDelaysTheConnectCallbacks)
{
  ConnectedRobot fixture;
  Counter settling, connected;
  fixture.robot().addSettlingCallback(settling.functor());
  fixture.robot().addConnectCallback(connected.functor());
  fixture.robot().setSettleTime(60);
  ASSERT_TRUE(fixture.connect());
  // Both counts are asserted first, because the times compared below mean something only if each
  // callback ran.
  ASSERT_EQ(settling.count(), 1);
  ASSERT_EQ(connected.count(), 1);
  // Only a lower bound is checked, since a busy machine may stretch the 60 milliseconds but must
  // not shorten them.
  EXPECT_GE(settling.lastTime().msecTo(connected.lastTime()), 60);
}

TEST(RyRobotConnectTest, DisconnectingLosingAndAbandoning)
{
  ConnectedRobot fixture;
  RyRobot &robot = fixture.robot();
  Counter normally, onError;
  robot.addDisconnectNormallyCB(normally.functor());
  robot.addDisconnectOnErrorCB(onError.functor());

  // Neither connected nor settling: nothing to do, nothing sent.
  EXPECT_TRUE(robot.disconnect());
  EXPECT_TRUE(fixture.controller().commands().empty());
  robot.loseConnection();
  EXPECT_EQ(onError.count(), 0);

  ASSERT_TRUE(fixture.connect());
  // Clears the commands of the connection attempt, so that the close command is the only one left
  // to count.
  fixture.controller().clearCommands();
  LogCapture log;
  EXPECT_TRUE(robot.disconnect());
  EXPECT_TRUE(log.has("Disconnecting from robot."));
  EXPECT_EQ(normally.count(), 1);
  ASSERT_EQ(fixture.controller().commands().size(), 1u);
  EXPECT_EQ(fixture.controller().commands()[0].id, 2);
  EXPECT_EQ(fixture.controller().commands()[0].value, 1);
  EXPECT_EQ(fixture.controller().connection()->getStatus(), RyDeviceConnection::CLOSED);
  // A second disconnect also returns true, but the callback is not run again.
  EXPECT_TRUE(robot.disconnect());
  EXPECT_EQ(normally.count(), 1);

  // The same robot connects again after a normal disconnect, and once more below after a lost
  // connection.
  ASSERT_TRUE(fixture.connect());
  robot.loseConnection();
  EXPECT_TRUE(log.has("Lost connection to the robot because of error."));
  EXPECT_EQ(onError.count(), 1);
  EXPECT_FALSE(robot.isConnected());

  ASSERT_TRUE(fixture.connect());
  const int closes = fixture.controller().connection()->closes();
  fixture.controller().clearCommands();
  // Abandoning changes the robot's own state only: no close command is sent, and the device
  // connection is not closed, as the unchanged count shows.
  robot.abandonConnection();
  EXPECT_FALSE(robot.isConnected());
  EXPECT_TRUE(fixture.controller().commands().empty());
  EXPECT_EQ(fixture.controller().connection()->closes(), closes);
}

TEST(RyRobotConnectTest, CallbacksGoFirstLastOrNowhere)
{
  RyRobot robot("lists", false, true, false);
  Counter a, b, c;
  LogCapture log;
  // Positions 1 and 2 are the ones accepted further down. The numbers used here, 0 and -1 among
  // them, log an error and leave the lists as they were.
  robot.addConnectCallback(a.functor(), 3);
  robot.addFailedCallback(a.functor(), 0);
  robot.addDisconnectNormallyCB(a.functor(), 7);
  robot.addDisconnectOnErrorCB(a.functor(), -1);
  robot.addRunExitCB(a.functor(), 9);
  robot.addSettlingCallback(a.functor(), 4);
  EXPECT_TRUE(log.has("RyRobot::addConnectCallback: Invalid position."));
  EXPECT_TRUE(log.has("RyRobot::addFailedCallback: Invalid position."));
  EXPECT_TRUE(log.has("RyRobot::addDisconnectNormallyCB: Invalid position."));
  EXPECT_TRUE(log.has("RyRobot::addDisconnectOnErrorCB: Invalid position"));
  EXPECT_TRUE(log.has("RyRobot::addRunExitCB: Invalid position"));
  EXPECT_TRUE(log.has("RyRobot::addSettlingCallback: Invalid position."));
  // Nothing was added: a failed attempt calls nobody.
  robot.connectBlocking();
  EXPECT_EQ(a.count(), 0);

  robot.addFailedCallback(b.functor(), 2);
  robot.addFailedCallback(c.functor(), 1);
  robot.addFailedCallback(b.functor(), 2);
  // b stands in the list twice, and one removal takes out both entries: it is not called by the
  // next attempt, while c still is.
  robot.removeFailedCallback(b.functor());
  robot.connectBlocking();
  EXPECT_EQ(b.count(), 0);
  EXPECT_EQ(c.count(), 1);
}

TEST(RyRobotConnectTest, WaitsReportWhatHappened)
{
  RyRobot robot("waiter", false, true, false);
  RyTime start;
  // A robot that is not running counts as having ended its run, so this wait returns at once. The
  // next two run out after 30 milliseconds each.
  EXPECT_EQ(robot.waitUntilRunEnds(0), RyRobot::WAIT_RUN_EXIT);
  EXPECT_EQ(robot.waitUntilConnected(30), RyRobot::WAIT_TIMEDOUT);
  EXPECT_EQ(robot.waitUntilConnectedOrFailed(30), RyRobot::WAIT_TIMEDOUT);
  EXPECT_LT(start.msecSince(), 1000);

  // A failed attempt wakes those waiting for a connection or a failure.
  ConnectedRobot fixture;
  fixture.controller().setAnswerSync(false);
  // An attempt against a silent controller waits for a reply several times over. The short wait of
  // 5 lets it fail well within the 5000 milliseconds allowed below.
  fixture.robot().setControllerReplyWait(5);
  fixture.robot().runInBackground();
  ASSERT_TRUE(fixture.robot().connectInBackground());
  EXPECT_EQ(fixture.robot().waitUntilConnectedOrFailed(5000), RyRobot::WAIT_FAILED_CONN);

  // Changed only after the failed attempt was reported, so that attempt cannot pick up the new
  // answers.
  fixture.controller().setAnswerSync(true);
  ASSERT_TRUE(fixture.robot().connectInBackground());
  EXPECT_EQ(fixture.robot().waitUntilConnected(5000), RyRobot::WAIT_CONNECTED);
  // A robot that is already connected refuses to start another attempt.
  EXPECT_FALSE(fixture.robot().connectInBackground());
  // The cycle thread works under the robot's lock: the disconnect that
  // stopping sends must not write to the controller beside a cycle.
  fixture.robot().lock();
  fixture.robot().stopRunning(true);
  fixture.robot().unlock();
  // The wait has to come after unlock(): a cycle thread held up by the lock could not finish its
  // pass, and the wait would time out.
  EXPECT_EQ(fixture.robot().waitUntilRunEnds(5000), RyRobot::WAIT_RUN_EXIT);
}
