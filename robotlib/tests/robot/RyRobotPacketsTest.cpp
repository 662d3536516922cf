#include "RyRobot.h"
#include "RyRobotParams.h"
#include "RySensorReading.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
typedef FakeController::Motor Motor;

// A robot of a model with simple units (1 mm per count, sonar in mm),
// connected.
class MotorFixture : public ::testing::Test
{
protected:
  void SetUp() override
  {
    SimulatedController::Config config;
    config.subtype = "courier";
    myRobot = std::make_unique<ConnectedRobot>(config);
    ASSERT_TRUE(myRobot->connect());
  }
  RyRobot &robot() { return myRobot->robot(); }
  void motor(const Motor &m) { myRobot->motor(m); }
  FakeController &controller() { return myRobot->controller(); }

  std::unique_ptr<ConnectedRobot> myRobot;
};
} // namespace

TEST_F(MotorFixture, TheFirstMotorPacketSetsTheTransformTheNextOnesMove)
{
  robot().resetPoseTo(RyPose(1000, 2000, 90));
  Motor m;
  m.x = 500;
  m.y = 700;
  motor(m);
  EXPECT_DOUBLE_EQ(robot().getX(), 1000);
  EXPECT_DOUBLE_EQ(robot().getY(), 2000);
  EXPECT_DOUBLE_EQ(robot().getTh(), 90);
  EXPECT_DOUBLE_EQ(robot().getEncoderPose().getX(), 500);

  // 100 counts along the encoder x axis, which points along the global y.
  m.x = 600;
  motor(m);
  EXPECT_NEAR(robot().getX(), 1000, 1e-9);
  EXPECT_NEAR(robot().getY(), 2100, 1e-9);
  EXPECT_NEAR(robot().getTripOdometerDistance(), 100, 1e-9);
  EXPECT_NEAR(robot().getOdometerDistance(), 100, 1e-9);

  // The 15-bit positions wrap: 32760 to 5 is 13 counts forward.
  m.x = 32760;
  motor(m);
  m.x = 5;
  motor(m);
  EXPECT_NEAR(robot().getRawEncoderPose().getX(), 600 + (32760 - 600 - 32768) + 13, 1e-9);
}

TEST_F(MotorFixture, HeadingsTurnThroughTheAngleUnits)
{
  Motor m;
  m.th = 0;
  motor(m);
  // 1024 angle units are a quarter turn.
  m.th = 1024;
  motor(m);
  EXPECT_NEAR(robot().getTh(), 1024 * 0.001534 * 180 / M_PI, 1e-9);
  // 4090 to 10 is not wrapped as counts, but comes out as the small turn.
  m.th = 4090;
  motor(m);
  const double before = robot().getTh();
  m.th = 10;
  motor(m);
  EXPECT_NEAR(RyMathUtil::angleDifference(robot().getTh(), before),
              RyMathUtil::normalizeAngle(-4080 * 0.001534 * 180 / M_PI), 1e-9);
}

TEST_F(MotorFixture, ValuesAndFallbacksOfTheOptionalBlocks)
{
  Motor m;
  m.leftVel = 100;
  m.rightVel = 300;
  m.battery = 121;
  m.stall = 0x0101;
  m.compass = 45;
  m.rotVel10 = 125;
  m.realBattery = 130;
  m.charge = 3;
  m.faults = 0x10;
  m.latVel = -20;
  m.temperature = -5;
  m.digIn = 0x0F;
  motor(m);
  EXPECT_DOUBLE_EQ(robot().getVel(), 200);
  EXPECT_NEAR(robot().getBatteryVoltage(), 12.1, 1e-9);
  EXPECT_TRUE(robot().isLeftMotorStalled());
  EXPECT_TRUE(robot().isRightMotorStalled());
  EXPECT_DOUBLE_EQ(robot().getCompass(), 90);
  EXPECT_DOUBLE_EQ(robot().getRotVel(), 12.5);
  EXPECT_NEAR(robot().getRealBatteryVoltage(), 13.0, 1e-9);
  EXPECT_EQ(robot().getChargeState(), 3);
  EXPECT_TRUE(robot().hasFaultFlags());
  EXPECT_EQ(robot().getFaultFlags(), 0x10);
  EXPECT_DOUBLE_EQ(robot().getLatVel(), -20);
  EXPECT_EQ(robot().getTemperature(), -5);
  EXPECT_EQ(robot().getDigIn(), 0x0F);

  // Nothing after the sonar: the fallbacks.
  Motor bare;
  bare.optional = false;
  bare.leftVel = 100;
  bare.rightVel = 300;
  bare.battery = 118;
  motor(bare);
  EXPECT_NEAR(robot().getRealBatteryVoltage(), 11.8, 1e-9);
  EXPECT_EQ(robot().getChargeState(), -1);
  EXPECT_FALSE(robot().hasFaultFlags());
  EXPECT_EQ(robot().getFaultFlags(), 0);
  const double diff = robot().getParamSet()->getDiffConvFactor();
  EXPECT_NEAR(robot().getRotVel(), diff * (300 - 100) / 2 * 180 / M_PI, 1e-9);
  EXPECT_DOUBLE_EQ(robot().getLatVel(), -20);
  EXPECT_EQ(robot().getTemperature(), -5);

  // An overridden charge state is kept whatever the packets say.
  robot().overrideChargeState(7);
  motor(m);
  EXPECT_EQ(robot().getChargeState(), 7);
  motor(bare);
  EXPECT_EQ(robot().getChargeState(), 7);
}

TEST_F(MotorFixture, SonarReadingsAndTheExtraSonarWarning)
{
  Motor m;
  m.sonar = {{0, 1500}, {3, 800}};
  motor(m);
  EXPECT_EQ(robot().getSonarRange(0), 1500);
  EXPECT_EQ(robot().getSonarRange(3), 800);
  EXPECT_FALSE(robot().getSonar(0)->getIgnoreThisReading());
  EXPECT_EQ(robot().getSonarRange(1), 5000);
  EXPECT_EQ(robot().getSonarRange(99), -1);
  EXPECT_TRUE(robot().isSonarFresh(0));
  EXPECT_FALSE(robot().isSonarFresh(1));
  robot().incCounter();
  EXPECT_FALSE(robot().isSonarFresh(0));

  // Sonar the parameters do not know, and a count that promises more
  // readings than the packet holds.
  LogCapture log;
  Motor extra;
  extra.sonar = {{40, 100}, {41, 100}};
  motor(extra);
  motor(extra);
  int warnings = 0;
  for (const std::string &line : log.lines())
    warnings += line.find("Robot gave back extra sonar reading!") == 0 ? 1 : 0;
  EXPECT_EQ(warnings, 1);

  FakeController::Bytes lying = FakeController::motorData(Motor());
  // The sonar count sits after 18 bytes; say 100 while none follow.
  lying[18] = 100;
  lying.resize(19);
  controller().feedPacket(0x32, lying);
  robot().packetHandler();
  EXPECT_EQ(robot().getSonarRange(0), 1500);
}

TEST_F(MotorFixture, IOAndEncoderPacketsAndHandlerChain)
{
  FakeController::Bytes io = {2, 0xAA, 0xBB, 1, 0x01, 3};
  SimulatedController::put16(&io, 0x0FFF);
  SimulatedController::put16(&io, 512);
  SimulatedController::put16(&io, 7);
  controller().feedPacket(0xF0, io);
  robot().packetHandler();
  EXPECT_EQ(robot().getDigitalInputCount(), 2);
  EXPECT_EQ(robot().getDigitalInput(1), 0xBB);
  EXPECT_EQ(robot().getDigitalInput(2), 0);
  EXPECT_EQ(robot().getDigitalOutput(0), 1);
  EXPECT_EQ(robot().getAnalogCount(), 3);
  EXPECT_EQ(robot().getAnalogValue(1), 512);
  EXPECT_EQ(robot().getAnalogValue(3), 0);
  EXPECT_EQ(robot().getAnalogValue(-1), 0);
  EXPECT_NEAR(robot().getAnalogVoltage(0), 0xFFF * 0.0048828, 1e-9);

  // Counts larger than what follows are cut to what is really there.
  controller().feedPacket(0xF0, {250, 1, 2});
  robot().packetHandler();
  EXPECT_EQ(robot().getDigitalInputCount(), 2);
  EXPECT_EQ(robot().getDigitalOutputCount(), 0);
  EXPECT_EQ(robot().getAnalogCount(), 0);

  // 255 analog values: 128 are kept, the rest read past.
  FakeController::Bytes many = {0, 0, 255};
  for (int i = 0; i < 255; ++i)
    SimulatedController::put16(&many, 0);
  many.resize(245); // the packet's data limit
  controller().feedPacket(0xF0, many);
  robot().packetHandler();
  EXPECT_EQ(robot().getAnalogCount(), 121);

  // The encoder packet reaches its handler after the motor handler declined.
  FakeController::Bytes encoder = {0x10, 0x27, 0, 0, 0xF0, 0xD8, 0xFF, 0xFF};
  controller().feedPacket(0x90, encoder);
  robot().packetHandler();
  EXPECT_EQ(robot().getLeftEncoder(), 10000);
  EXPECT_EQ(robot().getRightEncoder(), -10000);

  LogCapture log;
  controller().feedPacket(0x77, {1});
  robot().packetHandler();
  EXPECT_TRUE(log.has("No packet handler wanted packet with ID: 0x77"));
}

TEST_F(MotorFixture, ResetsAndSilenceLoseTheConnection)
{
  Counter lost;
  robot().addDisconnectOnErrorCB(lost.functor());
  LogCapture log;
  controller().feedPacket(0xFF, {});
  robot().packetHandler();
  EXPECT_TRUE(log.has("Losing connection because robot was reset."));
  EXPECT_FALSE(robot().isConnected());
  EXPECT_EQ(lost.count(), 1);

  ASSERT_TRUE(myRobot->connect());
  robot().setConnectionTimeout(40);
  motor(Motor());
  RyTime start;
  while (start.msecSince() <= 60)
    robot().packetHandler();
  EXPECT_FALSE(robot().isConnected());
  EXPECT_TRUE(log.contains("Losing connection because nothing received from robot in "));
  EXPECT_TRUE(log.contains("(greater than the timeout of 40)."));
  EXPECT_EQ(lost.count(), 2);

  // A timeout of 0 turns the check off.
  ASSERT_TRUE(myRobot->connect());
  robot().setConnectionTimeout(-5);
  EXPECT_EQ(robot().getConnectionTimeout(), 0);
  RyTime quiet;
  while (quiet.msecSince() <= 20)
    robot().packetHandler();
  EXPECT_TRUE(robot().isConnected());
}

TEST_F(MotorFixture, TableSensingIRReadsTheRightBits)
{
  // Only a robot with table-sensing IR has them.
  Motor m;
  m.digIn = 0;
  motor(m);
  EXPECT_FALSE(robot().isTableSensingIRTriggered1());

  myRobot->library().writeParams("ir.p", "Section Accessories the robot has\n"
                                         "TableSensingIR true\n");
  ASSERT_TRUE(robot().loadParamFile(myRobot->library().params("ir.p").c_str()));
  // In the motor packet's input byte a clear bit is a triggered sensor:
  // 1 is bit 0, 2 bit 1, 3 bit 3, 4 bit 2.
  m.digIn = 0xFF & ~(1 << 3);
  motor(m);
  EXPECT_FALSE(robot().isTableSensingIRTriggered1());
  EXPECT_FALSE(robot().isTableSensingIRTriggered2());
  EXPECT_TRUE(robot().isTableSensingIRTriggered3());
  EXPECT_FALSE(robot().isTableSensingIRTriggered4());
}
