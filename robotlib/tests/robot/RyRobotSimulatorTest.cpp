// The robot against our simulated controller on a pseudo-terminal and on
// a loopback TCP connection (connecting, the cycle with motion commands
// and their replies, sonar, malformed packets and a lost connection), and
// against a replayed log.
#include "RyLogFileConnection.h"
#include "RyRobot.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotPacketReceiver.h"
#include "RySerialConnection.h"
#include "RyTcpConnection.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"
#include "SimulatedController.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace
{
// Polls the condition every 2 ms for at most timeoutMs.
bool eventually(const std::function<bool()> &condition, int timeoutMs = 3000)
{
  RyTime start;
  while (!condition())
  {
    if (start.msecSince() > timeoutMs)
      return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Reads a robot value under its lock.
template <class T> T locked(RyRobot &robot, const std::function<T()> &read)
{
  robot.lock();
  T value = read();
  robot.unlock();
  return value;
}

enum Transport
{
  PTY,
  TCP
};

class SimulatorTest : public ::testing::TestWithParam<Transport>
{
protected:
  void SetUp() override
  {
    // The scout's units: 0.485 mm per count, sonar in 0.268 mm.
    mySim.setFactors(0.485, 0.001534, 0.268);
    if (GetParam() == PTY)
    {
      ASSERT_TRUE(mySim.openPty());
      auto serial = std::make_unique<RySerialConnection>();
      ASSERT_EQ(serial->open(mySim.slaveName().c_str()), 0);
      myConnection = std::move(serial);
    }
    else
    {
      int port = mySim.listenTcp();
      ASSERT_GT(port, 0);
      auto tcp = std::make_unique<RyTcpConnection>();
      ASSERT_EQ(tcp->open("127.0.0.1", port), 0);
      myConnection = std::move(tcp);
    }
    myRobot = std::make_unique<RyRobot>("simulated", false, true, false);
    myRobot->setDeviceConnection(myConnection.get());
    myRobot->setCycleTime(20);
    myRobot->setDisconnectPause(0);
    myRobot->setControllerReplyWait(200);
  }
  void TearDown() override
  {
    myRobot.reset();
    mySim.shutdown();
  }

  // Callbacks outlive the robot, whose cycle thread may call them.
  Counter myLost, myConnected, myNormally;
  LibraryDirectory myLibrary;
  SimulatedController mySim;
  std::unique_ptr<RyDeviceConnection> myConnection;
  std::unique_ptr<RyRobot> myRobot;
};
} // namespace

TEST_P(SimulatorTest, ConnectsDrivesAndSeesItsSonar)
{
  RyRobot &robot = *myRobot;
  robot.addDisconnectOnErrorCB(myLost.functor());
  ASSERT_TRUE(robot.connectBlocking());
  EXPECT_STREQ(robot.getReportedSubtype(), "scout");
  EXPECT_TRUE(robot.getConfigReader()->packetHasArrived());
  EXPECT_DOUBLE_EQ(robot.getTransVelMax(), 800);
  EXPECT_TRUE(mySim.isOpen());

  mySim.setSonarRange(2, 1234);
  robot.runInBackground();
  robot.lock();
  robot.requestVelocity(300);
  robot.unlock();
  // The reflector sends the velocity; the controller drives, and its motor
  // packets bring the robot's pose and sonar along.
  EXPECT_TRUE(mySim.waitForCommand(11, 3000, true, 300));
  EXPECT_TRUE(eventually([&] { return locked<double>(robot, [&] { return robot.getX(); }) > 30; }));
  EXPECT_NEAR(locked<double>(robot, [&] { return robot.getVel(); }), 300, 1);
  EXPECT_TRUE(eventually(
    [&] { return locked<int>(robot, [&] { return robot.getSonarRange(2); }) == 1234; }));
  EXPECT_EQ(locked<int>(robot, [&] { return robot.findClosestSonar(20, 40); }), 2);
  EXPECT_GT(robot.getMotorPacketsPerSecond() + 1, 0);

  // Turning to a heading.
  robot.lock();
  robot.requestVelocity(0);
  robot.requestHeading(45);
  robot.unlock();
  EXPECT_TRUE(eventually([&] {
    return std::fabs(locked<double>(robot, [&] { return robot.getTh(); }) - 45) < 2;
  }));
  // The limits went out with the first cycle, and pulses keep the
  // controller's watchdog quiet.
  EXPECT_TRUE(mySim.waitForCommand(6, 100, true, 800));

  // The controller falls silent: the connection is lost.
  robot.lock();
  robot.setConnectionTimeout(200);
  robot.unlock();
  mySim.setSilent(true);
  EXPECT_TRUE(eventually([&] { return myLost.count() == 1; }));
  EXPECT_FALSE(robot.isConnected());
  robot.stopRunning();
}

TEST_P(SimulatorTest, MalformedPacketsAreRefusedAndTheRestRead)
{
  RyRobot &robot = *myRobot;
  mySim.setMotorInterval(1000);
  ASSERT_TRUE(robot.connectBlocking());
  LogCapture log;
  std::vector<uint8_t> bad = SimulatedController::frame(0x32, std::vector<uint8_t>(20, 7));
  bad.back() ^= 0xFF;
  mySim.sendRaw(bad);
  // Too short a count, garbage, a doubled sync byte, then one good packet.
  mySim.sendRaw({0xFA, 0xFB, 0x01, 0x00, 0x13, 0x37, 0xFA});
  std::vector<uint8_t> data = {2, 0xAA, 0xBB, 0, 0};
  mySim.sendRaw(SimulatedController::frame(0xF0, data));
  robot.runInBackground();
  EXPECT_TRUE(eventually(
    [&] { return locked<int>(robot, [&] { return robot.getDigitalInput(1); }) == 0xBB; }));
  EXPECT_TRUE(log.contains("RyRobotPacketReceiver::receivePacket: bad packet, bad checksum"));
  EXPECT_TRUE(robot.isConnected());
  robot.stopRunning();
  // A normal disconnect closes the controller.
  EXPECT_TRUE(mySim.waitForCommand(2, 3000, true, 1));
}

TEST_P(SimulatorTest, ConnectsInTheBackgroundAndDisconnects)
{
  RyRobot &robot = *myRobot;
  robot.addConnectCallback(myConnected.functor());
  robot.addDisconnectNormallyCB(myNormally.functor());
  robot.runInBackground();
  ASSERT_TRUE(robot.connectInBackground());
  ASSERT_EQ(robot.waitUntilConnected(5000), RyRobot::WAIT_CONNECTED);
  EXPECT_EQ(myConnected.count(), 1);
  robot.lock();
  EXPECT_TRUE(robot.disconnect());
  robot.unlock();
  EXPECT_EQ(myNormally.count(), 1);
  EXPECT_TRUE(eventually([&] { return !mySim.isOpen(); }));
  robot.stopRunning();
}

INSTANTIATE_TEST_SUITE_P(Transports, SimulatorTest, ::testing::Values(PTY, TCP),
                         [](const ::testing::TestParamInfo<Transport> &info) {
                           return info.param == PTY ? std::string("Pty") : std::string("Tcp");
                         });

TEST(RyRobotSerialTest, ASpeedChangeTheControllerAsksFor)
{
  struct Case
  {
    const char *switchTo;
    bool sent;
    const char *logged;
  };
  const Case cases[] = {
    {"115200", true, nullptr},
    {"56800", false, "\tGood bauds are 9600 19200 38400 57600 115200."},
  };
  for (const Case &c : cases)
  {
    LibraryDirectory library;
    library.writeParams("scout.p", std::string("Section General settings\nSwitchToBaudRate ") +
                                     c.switchTo + "\n");
    SimulatedController sim;
    SimulatedController::Config config;
    config.resetBaud = 2;
    sim.setConfig(config);
    ASSERT_TRUE(sim.openPty());
    RySerialConnection serial;
    ASSERT_EQ(serial.open(sim.slaveName().c_str()), 0);
    RyRobot robot("fast", false, true, false);
    robot.setDeviceConnection(&serial);
    robot.setCycleTime(20);
    robot.setDisconnectPause(0);
    LogCapture log;
    ASSERT_TRUE(robot.connectBlocking()) << c.switchTo;
    EXPECT_EQ(!sim.commandsWithId(50).empty(), c.sent) << c.switchTo;
    if (c.sent)
    {
      EXPECT_EQ(sim.commandsWithId(50)[0].value, 4);
      EXPECT_EQ(serial.getBaud(), 115200);
    }
    if (c.logged != nullptr)
    {
      EXPECT_TRUE(log.has(c.logged));
    }
    robot.disconnect();
    sim.shutdown();
  }
}

namespace
{
// One recorded packet as a line of the log: its bytes in decimal.
std::string logLine(const std::vector<uint8_t> &packet)
{
  std::string line;
  for (uint8_t b : packet)
    line += std::to_string(b) + " ";
  return line + "\n";
}
} // namespace

TEST(RyRobotLogReplayTest, AReplayedLogDrivesTheRobotWithoutAHandshake)
{
  LibraryDirectory library;
  FakeController::Motor first, second;
  first.x = 1000;
  second.x = 1206; // 206 counts of 0.485 mm: 100 mm forward
  std::string text = "// Kelvard log file\n// Robot name\nreplayed Kelvard scout\n" +
                     logLine(SimulatedController::frame(0x32, FakeController::motorData(first))) +
                     logLine(SimulatedController::frame(0x32, FakeController::motorData(second))) +
                     "250 251 3 0\n";
  ScratchDir dir;
  const std::string path = dir.write("robot.log", text);

  // The receiver takes each recorded packet as it is, even a bad one.
  {
    RyLogFileConnection log;
    ASSERT_EQ(log.open(path.c_str()), 0);
    RyRobotPacketReceiver receiver(&log, true);
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i)
      if (std::unique_ptr<RyRobotPacket> packet{receiver.receivePacket(0)})
        ids.push_back(packet->getPacketId());
    EXPECT_EQ(ids, (std::vector<int>{0x32, 0x32, 0}));
  }

  RyLogFileConnection log;
  log.setLogFile(path.c_str());
  RyRobot robot("replay", false, true, false);
  robot.setDeviceConnection(&log);
  robot.resetPoseTo(RyPose(0, 0, 0));
  ASSERT_TRUE(robot.connectBlocking());
  EXPECT_STREQ(robot.getReportedName(), "replayed");
  EXPECT_STREQ(robot.getReportedSubtype(), "scout");
  EXPECT_FALSE(robot.isPacketPaced());
  for (int i = 0; i < 6; ++i)
    robot.runOnce();
  EXPECT_NEAR(robot.getX(), 206 * 0.485, 1e-6);
}
