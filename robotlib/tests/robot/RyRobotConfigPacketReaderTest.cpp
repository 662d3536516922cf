/*
 * Feeds prepared packets to the configuration reader and the joystick handler and checks what they
 * take, what they refuse and which values come out. The fixture gives a robot a fake controller
 * whose recorded commands show the requests, 18 for the configuration and 17 for joystick data.
 * Its tests call the handlers directly without connecting the robot. The last test does connect,
 * and lets the robot's own packet handling find the joystick handler.
 */
#include "RyRobot.h"
#include "RyRobotConfigPacketReader.h"
#include "RyRobotGeneric.h"
#include "RyRobotJoyHandler.h"
#include "RyRobotPacket.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
// A packet as the receiver hands it on.
class Received
{
public:
  // The length is set to 0 so that the framed bytes begin at the start of the buffer. resetRead()
  // comes last, so that a handler starts reading at the beginning of the data.
  Received(int id, const std::vector<uint8_t> &data)
  {
    std::vector<uint8_t> bytes = SimulatedController::frame(id, data);
    myPacket.empty();
    myPacket.setLength(0);
    myPacket.dataToBuf(reinterpret_cast<const char *>(bytes.data()),
                       static_cast<int>(bytes.size()));
    myPacket.resetRead();
  }
  RyRobotPacket *get() { return &myPacket; }

private:
  RyRobotPacket myPacket;
};

// A robot on an open fake connection that records the commands.
class ReaderFixture : public ::testing::Test
{
protected:
  ReaderFixture() : myRobot("reader", false, true, false)
  {
    myRobot.setDeviceConnection(myController.connection());
  }
  int requests() { return static_cast<int>(myController.commandsWithId(18).size()); }

  // Declared before the robot, so it is built first and destroyed last; the robot uses the
  // connection it hands out.
  FakeController myController;
  RyRobot myRobot;
};
} // namespace

TEST_F(ReaderFixture, OnlyARequestedPacketIsTaken)
{
  RyRobotConfigPacketReader reader(&myRobot, false, nullptr);
  SimulatedController::Config config;
  Received packet(0x20, SimulatedController::configData(config));
  // Without a request the packet is left to the next handler.
  EXPECT_FALSE(reader.packetHandler(packet.get()));
  EXPECT_FALSE(reader.packetHasArrived());

  EXPECT_TRUE(reader.askForPacket());
  EXPECT_EQ(requests(), 1);
  EXPECT_EQ(myController.commandsWithId(18)[0].value, 1);
  Received other(0x21, {});
  // A packet with another id is refused and leaves the request open: the configuration packet
  // right after it is still taken.
  EXPECT_FALSE(reader.packetHandler(other.get()));
  EXPECT_TRUE(reader.packetHandler(packet.get()));
  EXPECT_TRUE(reader.packetHasArrived());
  // The answer came: a second packet goes on to the next handler.
  packet.get()->resetRead();
  // The packet was put back to its start first, so the refusal comes from the reader's state and
  // not from a packet already read to its end.
  EXPECT_FALSE(reader.packetHandler(packet.get()));

  // The literals here and below rest on the defaults of SimulatedController::Config and must
  // follow a change to them. The values compared with config follow by themselves.
  EXPECT_STREQ(reader.getType(), "Kelvard");
  EXPECT_STREQ(reader.getSubType(), "scout");
  EXPECT_STREQ(reader.getSerialNumber(), "SIM-0001");
  EXPECT_STREQ(reader.getName(), "sim");
  EXPECT_STREQ(reader.getFirmwareVersion(), "sim 1.0");
  EXPECT_EQ(reader.getTransVelTop(), config.transVelTop);
  EXPECT_EQ(reader.getRotVelMax(), config.rotVelMax);
  EXPECT_EQ(reader.getSipCycleTime(), config.sipCycle);
  EXPECT_EQ(reader.getStallCount(), 200);
  EXPECT_TRUE(reader.getHasGripper());
  EXPECT_FALSE(reader.getRearSonar());
  EXPECT_EQ(reader.getGyroType(), 1);
  EXPECT_EQ(reader.getChargeThreshold(), 125);
  EXPECT_EQ(reader.getPDBPort(), 3);
  EXPECT_EQ(reader.getHighTemperatureShutdown(), 70);
}

TEST_F(ReaderFixture, RequestsAreRepeatedOnlyAfter200Milliseconds)
{
  RyRobotConfigPacketReader reader(&myRobot, false, nullptr);
  EXPECT_TRUE(reader.askForPacket());
  // True does not mean that a command went out: this second call comes too early to send one, and
  // the count stays at 1.
  EXPECT_TRUE(reader.askForPacket());
  EXPECT_EQ(requests(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(205));
  EXPECT_TRUE(reader.askForPacket());
  EXPECT_EQ(requests(), 2);

  // With one packet wanted, the reader refuses once it came.
  Counter arrived;
  RyRobotConfigPacketReader once(&myRobot, true, arrived.functor());
  EXPECT_TRUE(once.askForPacket());
  Received packet(0x20, SimulatedController::configData(SimulatedController::Config()));
  EXPECT_TRUE(once.packetHandler(packet.get()));
  EXPECT_EQ(arrived.count(), 1);
  // Both readers send through the same fake controller, so the count is compared with its value
  // just before the call and not with a fixed number.
  const int before = requests();
  EXPECT_FALSE(once.askForPacket());
  EXPECT_EQ(requests(), before);
}

TEST_F(ReaderFixture, ShortPacketsAndFlagBytes)
{
  struct Case
  {
    bool withHighTemp;
    int highTemp;
    int resetBaud;
    int expectedTemp;
    bool expectedResetBaud;
  };
  // A packet without the temperature byte gives -128, and -20 shows that the byte is read as
  // signed. The baud flag is true for 2 but false for 1 and 0, so it is not a plain test for
  // non-zero.
  const Case cases[] = {{false, 0, 2, -128, true}, {true, -20, 1, -20, false},
                        {true, 100, 0, 100, false}};
  for (const Case &c : cases)
  {
    RyRobotConfigPacketReader reader(&myRobot, false, nullptr);
    SimulatedController::Config config;
    config.withHighTemp = c.withHighTemp;
    config.highTemp = c.highTemp;
    config.resetBaud = c.resetBaud;
    reader.askForPacket();
    Received packet(0x20, SimulatedController::configData(config));
    ASSERT_TRUE(reader.packetHandler(packet.get()));
    EXPECT_EQ(reader.getHighTemperatureShutdown(), c.expectedTemp);
    EXPECT_EQ(reader.getResetBaud(), c.expectedResetBaud);
  }

  // A packet cut after the name: the rest reads as 0.
  RyRobotConfigPacketReader reader(&myRobot, false, nullptr);
  reader.askForPacket();
  std::vector<uint8_t> cut = SimulatedController::configData(SimulatedController::Config());
  cut.resize(40);
  Received packet(0x20, cut);
  // A cut packet is still accepted and counts as the answer. Numbers behind the cut are 0 and
  // strings are empty, so an arrived packet does not prove that a given field was sent.
  ASSERT_TRUE(reader.packetHandler(packet.get()));
  EXPECT_EQ(reader.getTransVelMax(), 0);
  EXPECT_STREQ(reader.getFirmwareVersion(), "");
}

TEST_F(ReaderFixture, TheReportShowsLateralValuesOnlyForLateralRobots)
{
  RyRobotConfigPacketReader reader(&myRobot, false, nullptr);
  reader.askForPacket();
  SimulatedController::Config config;
  // The type carries printf conversions, so the report and the log would come out changed if the
  // text were ever used as a format.
  config.type = "Kelvard %s %n";
  Received packet(0x20, SimulatedController::configData(config));
  ASSERT_TRUE(reader.packetHandler(packet.get()));
  std::string text = reader.buildText();
  EXPECT_EQ(text.find("General information:\n"), 0u);
  EXPECT_NE(text.find("Robot is type 'Kelvard %s %n' subtype 'scout'\n"), std::string::npos);
  EXPECT_NE(text.find("TransVelMax 800 TransAccel 300 TransDecel 300\n"), std::string::npos);
  EXPECT_NE(text.find("Gripper true FrontSonar true RearSonar false Charger 1 GyroType 1\n"),
            std::string::npos);
  EXPECT_NE(text.find("ShutdownVoltage 110 ChargeThreshold 125\n"), std::string::npos);
  EXPECT_EQ(text.find("LatVelTop"), std::string::npos);
  EXPECT_EQ(text.find("LatVelMax"), std::string::npos);
  EXPECT_EQ(reader.buildMovementText(), "TransVelMax 800 TransAccel 300 TransDecel 300\n"
                                        "RotVelMax 200 RotAccel 100 RotDecel 100\n");

  // Logged as one plain text: the type's "%s" stays as it is.
  LogCapture log;
  reader.log();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("Kelvard %s %n"), std::string::npos);

  LibraryDirectory library;
  std::string file = library.writeParams("lat.p", "Section Movement control parameters\n"
                                                  "HasLatVel true\n");
  // The packet stays the same and only the robot's parameters change. The lateral lines then
  // appear, so the choice is made from those parameters when the text is built.
  ASSERT_TRUE(myRobot.loadParamFile(file.c_str()));
  text = reader.buildText();
  EXPECT_NE(text.find("LatVelTop 0 LatAccelTop 0\n"), std::string::npos);
  EXPECT_NE(reader.buildMovementText().find("LatVelMax 0 LatAccel 0 LatDecel 0\n"),
            std::string::npos);
}

TEST_F(ReaderFixture, TheRobotJoystickIsReadFromItsPackets)
{
  struct Case
  {
    int b1, b2, x, y, throttle;
    double ex, ey, et;
  };
  // Raw axes run from 0 to 1024 with the middle at 512. The x axis is turned round, (512 - 0) /
  // 512 = 1, while y is not, (1024 - 512) / 512 = 1. The throttle is the raw value over 1024, so
  // 512 gives 0.5.
  const Case cases[] = {{0, 0, 512, 512, 1024, 0, 0, 1}, {1, 0, 0, 1024, 0, 1, 1, 0},
                        {0, 3, 1024, 0, 512, -1, -1, 0.5}};
  RyRobotJoyHandler joystick(&myRobot);
  // 9 lies outside what the handler can give, so a value left unwritten would show. Before the
  // first packet the axes rest at 0 and the throttle at 1.
  double x = 9, y = 9, throttle = 9;
  joystick.getValues(&x, &y, &throttle);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(throttle, 1);
  LogCapture log;
  for (const Case &c : cases)
  {
    // The data holds one byte for each button, then x, y and throttle as 16-bit values. A button
    // counts as pressed for a non-zero byte, such as the 3 in the last case.
    std::vector<uint8_t> data = {static_cast<uint8_t>(c.b1), static_cast<uint8_t>(c.b2)};
    SimulatedController::put16(&data, c.x);
    SimulatedController::put16(&data, c.y);
    SimulatedController::put16(&data, c.throttle);
    Received packet(0xF8, data);
    ASSERT_TRUE(joystick.handleJoystickPacket(packet.get()));
    // The values are fetched in two calls with null for the rest, which shows that a caller may
    // leave out what it does not need.
    joystick.getValues(&x, &y, nullptr);
    joystick.getValues(nullptr, nullptr, &throttle);
    EXPECT_DOUBLE_EQ(x, c.ex);
    EXPECT_DOUBLE_EQ(y, c.ey);
    EXPECT_DOUBLE_EQ(throttle, c.et);
    EXPECT_EQ(joystick.getButton1(), c.b1 != 0);
    EXPECT_EQ(joystick.getButton2(), c.b2 != 0);
  }
  int lines = 0;
  for (const std::string &line : log.lines())
    lines += line == "Received joystick information from the robot" ? 1 : 0;
  // Three packets were handled, but the message is logged for the first one only.
  EXPECT_EQ(lines, 1);
  Received other(0x32, {1, 2});
  EXPECT_FALSE(joystick.handleJoystickPacket(other.get()));
  EXPECT_DOUBLE_EQ(x, -1);
}

TEST(RyRobotJoyHandlerTest, AsksForJoystickPacketsOnEveryConnection)
{
  ConnectedRobot fixture;
  {
    // Made before a connection: it asks on connecting.
    RyRobotJoyHandler joystick(&fixture.robot());
    EXPECT_TRUE(fixture.controller().commandsWithId(17).empty());
    ASSERT_TRUE(fixture.connect());
    ASSERT_EQ(fixture.controller().commandsWithId(17).size(), 1u);
    EXPECT_EQ(fixture.controller().commandsWithId(17)[0].value, 2);
    // Its handler comes first: joystick packets never reach the others.
    LogCapture log;
    // Two button bytes and three 16-bit values make eight bytes.
    std::vector<uint8_t> data(8, 0);
    fixture.controller().feedPacket(0xF8, data);
    fixture.robot().packetHandler();
    EXPECT_TRUE(joystick.gotData());
    EXPECT_FALSE(log.contains("No packet handler wanted"));
  }
  // Made on a connected robot: it asks at once.
  fixture.controller().clearCommands();
  // The first handler was destroyed with its block and the record was cleared, so the one request
  // counted next comes from this handler.
  RyRobotJoyHandler late(&fixture.robot());
  EXPECT_EQ(fixture.controller().commandsWithId(17).size(), 1u);
}
