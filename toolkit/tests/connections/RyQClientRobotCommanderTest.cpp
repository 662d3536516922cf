// The networked commander: which commands the server offers, the packets
// each form sends, the announcement after sending, tracing and repeats of
// ratio driving, and a commander without (or after) its connection.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RyQClientRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

using C = RyQRobotCommander;

// Gives each test a commander on a client that offers five requests. The mapping requests are left
// out on purpose, so tests can use them as commands the server lacks.
class ClientCommanderTest : public ::testing::Test
{
protected:
  ClientCommanderTest()
  {
    myClient.offer({"driveJoystick", "ratioDrive", "gotoPose", "gotoGoal", "localizeToPose"});
    myCommander = new RyQClientRobotCommander(4, "robohost:7000", &myClient);
  }
  ~ClientCommanderTest() override
  {
    // The commander is a raw pointer that ends through destroy(). Delivering the posted events
    // here, in the destructor body, lets pending work run while myClient and myEnv still exist,
    // since members are destroyed only afterwards.
    myCommander->destroy();
    ryqDeliverPostedEvents();
  }

  // Declared first, so the environment is built before the client and outlives it.
  RyQTestEnv myEnv;
  RyQTestClient myClient;
  RyQClientRobotCommander *myCommander;
};

} // namespace

TEST_F(ClientCommanderTest, CommandsAreAvailableWhenTheServerOffersTheirRequests)
{
  for (int type : {C::DRIVE, C::RATIO_DRIVE, C::GO_TO_POINT, C::GO_TO_GOAL, C::LOCALIZE_TO_POINT})
  {
    EXPECT_TRUE(myCommander->isCommandAvailable(type)) << type;
    EXPECT_TRUE(myCommander->isCommandEnabled(type)) << type;
  }
  // The two mapping commands have packet names but are not offered; 0, 36 and -1 cover numbers
  // without a usable request.
  for (int type : {C::START_MAPPING, C::STOP_MAPPING, 0, 36, -1})
  {
    EXPECT_FALSE(myCommander->isCommandAvailable(type)) << type;
    EXPECT_FALSE(myCommander->isCommandEnabled(type)) << type;
  }
  // The name lookup does not depend on the offer: this command was unavailable just above and
  // still has its name.
  EXPECT_EQ(myCommander->getPacketName(C::START_MAPPING), "mappingStart");
  EXPECT_EQ(myCommander->getPacketName(36), "");
  EXPECT_EQ(myCommander->findCommandId("gotoGoal"), C::GO_TO_GOAL);
  EXPECT_EQ(myCommander->findCommandId("nothing"), -1);
}

TEST_F(ClientCommanderTest, EachFormSendsItsFieldsAndAnnouncesTheCommandLater)
{
  RyQSignalSpy sent(myCommander, &RyQRobotCommander::robotCommandSent);
  EXPECT_TRUE(myCommander->sendCommand(C::DRIVE, 10, 300));
  // 70000 does not fit in 16 bits, so this pose would come back wrong if the coordinates were
  // written as narrowly as the drive values.
  EXPECT_TRUE(myCommander->sendCommand(C::GO_TO_POINT, -5, 70000));
  EXPECT_TRUE(myCommander->sendCommand(C::GO_TO_POINT, 1, 2, 90));
  EXPECT_TRUE(myCommander->sendCommand(C::LOCALIZE_TO_POINT, 4, 5, -6));
  EXPECT_TRUE(myCommander->sendCommand(C::GO_TO_GOAL, QString("dock")));
  EXPECT_TRUE(myCommander->sendCommand(C::RATIO_DRIVE, 50.0, -25.5, 100.0, 0.0));
  EXPECT_EQ(sent.size(), 0) << "announced through the event loop";
  EXPECT_EQ(myCommander->getLastCommandSent(), C::RATIO_DRIVE);

  std::vector<RyNetPacket *> drive = myClient.sentOnce("driveJoystick");
  ASSERT_EQ(drive.size(), 1u);
  // Reads consume the packet in order, so they check the layout too: the call passed 10 and then
  // 300, but the packet carries 300 before 10.
  EXPECT_EQ(drive[0]->readInt16(), 300) << "translational first";
  EXPECT_EQ(drive[0]->readInt16(), 10);
  std::vector<RyNetPacket *> poses = myClient.sentOnce("gotoPose");
  ASSERT_EQ(poses.size(), 2u);
  EXPECT_EQ(poses[0]->readInt32(), -5);
  EXPECT_EQ(poses[0]->readInt32(), 70000);
  EXPECT_EQ(poses[1]->readInt32(), 1);
  EXPECT_EQ(poses[1]->readInt32(), 2);
  EXPECT_EQ(poses[1]->readInt32(), 90);
  std::vector<RyNetPacket *> localize = myClient.sentOnce("localizeToPose");
  ASSERT_EQ(localize.size(), 1u);
  // Skips the two coordinates to reach the third field.
  localize[0]->readInt32();
  localize[0]->readInt32();
  EXPECT_EQ(localize[0]->readInt32(), -6);
  std::vector<RyNetPacket *> goal = myClient.sentOnce("gotoGoal");
  ASSERT_EQ(goal.size(), 1u);
  char text[512];
  goal[0]->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "dock");
  std::vector<RyNetPacket *> ratio = myClient.sentOnce("ratioDrive");
  ASSERT_EQ(ratio.size(), 1u);
  EXPECT_DOUBLE_EQ(ratio[0]->readDoubleText(), 50.0);
  EXPECT_DOUBLE_EQ(ratio[0]->readDoubleText(), -25.5);

  // Runs the queued announcements. One arrives for each of the six sends, in sending order, and
  // the two GO_TO_POINT forms are not merged.
  ryqDeliverPostedEvents();
  QList<int> types;
  for (const QVariantList &call : sent.myCalls)
    types.append(call[0].toInt());
  EXPECT_EQ(types, (QList<int>{C::DRIVE, C::GO_TO_POINT, C::GO_TO_POINT, C::LOCALIZE_TO_POINT,
                               C::GO_TO_GOAL, C::RATIO_DRIVE}));
}

TEST_F(ClientCommanderTest, CommandsTheFormDoesNotCarrySendNothing)
{
  RyQTestWarnings warnings;
  const size_t before = myClient.mySent.size();
  // Each call pairs a command with an argument list it has no form for. Such a call returns false,
  // adds no packet and leaves the last command at its initial -1.
  EXPECT_FALSE(myCommander->sendCommand(C::GO_TO_GOAL, 1, 2));
  EXPECT_FALSE(myCommander->sendCommand(C::DRIVE, 1, 2, 3));
  EXPECT_FALSE(myCommander->sendCommand(C::DRIVE, QString("x")));
  EXPECT_FALSE(myCommander->sendCommand(C::DRIVE, 1.0, 2.0, 3.0, 4.0));
  EXPECT_FALSE(myCommander->sendCommand(36)) << "stopping all robots has no request";
  EXPECT_FALSE(myCommander->sendCommand(C::GO_TO_GOAL));
  EXPECT_EQ(myClient.mySent.size(), before);
  EXPECT_EQ(myCommander->getLastCommandSent(), -1);

  // A request the server lacks is the connection's failure, not the
  // commander's: it still counts as sent.
  EXPECT_TRUE(myCommander->sendCommand(C::START_MAPPING, QString("new map")));
  EXPECT_TRUE(myCommander->sendCommand(C::STOP_MAPPING));
  EXPECT_EQ(myCommander->getLastCommandSent(), C::STOP_MAPPING);
}

TEST_F(ClientCommanderTest, RepeatedRatioDrivesGoOutQuietlyAndAreTracedOnce)
{
  RyQTestWarnings warnings;
  myCommander->setTraceCommands(true);
  EXPECT_TRUE(myCommander->isTraceCommands());
  // Three identical drives give one full trace line, then one "is repeating..." line, then
  // silence, though all three packets are sent.
  for (int i = 0; i < 3; ++i)
    myCommander->sendCommand(C::RATIO_DRIVE, 10.0, 0.0, 100.0, 0.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // NaN compares unequal even to itself, so the second of these two calls is traced in full again.
  // With the three above, five packets go out.
  myCommander->sendCommand(C::RATIO_DRIVE, nan, 0.0, 100.0, 0.0);
  myCommander->sendCommand(C::RATIO_DRIVE, nan, 0.0, 100.0, 0.0);
  EXPECT_EQ(myClient.sentOnce("ratioDrive").size(), 5u);
  const QString line = "RyQClientRobotCommander::sendCommand (robohost:7000): "
                       "ratioDrive(10.000000, 0.000000, 100.000000, 0.000000)";
  EXPECT_EQ(warnings.debugCount(line), 1);
  EXPECT_EQ(warnings.debugCount(line + " is repeating..."), 1);
  EXPECT_EQ(warnings.debugs().filter("ratioDrive(nan").size(), 2)
      << "a NaN never repeats: " << warnings.debugs().join("\n").toStdString();

  // The goal name holds printf conversions and must show up unchanged in the trace, which fails if
  // traced text is ever used as a format string.
  myCommander->sendCommand(C::GO_TO_GOAL, QString("%s%n"));
  EXPECT_EQ(warnings.debugCount("RyQClientRobotCommander::sendCommand (robohost:7000): "
                                "gotoGoal(%s%n)"),
            1);
}

TEST(RyQClientRobotCommander, WithoutAConnectionNothingIsAvailableOrSent)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  auto *commander = new RyQClientRobotCommander(5, "nowhere", nullptr);
  // The assertion count is cumulative: construction raises the first, and the availability query
  // and the send together add just one more.
  EXPECT_EQ(warnings.assertCount("myClient != NULL"), 1);
  EXPECT_FALSE(commander->isCommandAvailable(C::GO_TO_GOAL));
  EXPECT_FALSE(commander->sendCommand(C::GO_TO_GOAL, QString("dock")));
  EXPECT_EQ(warnings.assertCount("myClient != NULL"), 2);
  commander->destroy();
  ryqDeliverPostedEvents();

  RyQTestClient client;
  client.offer({"gotoGoal"});
  commander = new RyQClientRobotCommander(5, "host", &client);
  // No events are delivered between destroy() and the send, so the object can still be called; the
  // posted events are delivered only at the end.
  commander->destroy();
  EXPECT_FALSE(commander->sendCommand(C::GO_TO_GOAL, QString("dock")))
      << "a destroyed commander has let go of its connection";
  EXPECT_TRUE(client.mySent.empty());
  ryqDeliverPostedEvents();
}
