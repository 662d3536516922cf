// The robot producer and the status producer on a test connection: what
// they ask for, how they decode the server's packets into the subjects,
// when the subjects count as complete, and how short or out-of-range
// packets are refused.

#include <gtest/gtest.h>

#include "RyNetPacket.h"
#include "RyQClientRobotProducer.h"
#include "RyQClientRobotStatusProducer.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQDataProducer.h"
#include "RyQRouteListData.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

// Three rounds, so that an event posted while an earlier one is being handled is still delivered
// before the test reads the subject.
void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

RyNetPacket updatePacket(const char *status, const char *mode, int battery, int x, int y, int th,
                         int vel)
{
  RyNetPacket packet;
  packet.writeString(status);
  packet.writeString(mode);
  packet.writeInt16(static_cast<int16_t>(battery));
  packet.writeInt32(x);
  packet.writeInt32(y);
  packet.writeInt16(static_cast<int16_t>(th));
  packet.writeInt16(static_cast<int16_t>(vel));
  // The last two fields are fixed because no test here looks at them; they only give the packet
  // its full length.
  packet.writeInt16(5);
  packet.writeInt16(0);
  return packet;
}

} // namespace

TEST(RyQClientRobotProducer, UpdatesFillTheRobotDataAndInformationHoldsTheStart)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // The offers come before getRobotData(), since making the subject is what sends the requests,
  // and only offered ones are sent.
  toolkit->offer({"update", "batteryInfo", "physicalInfo"});
  RyQTestClient *client = toolkit->client();
  RyQRobotData *robot = toolkit->getRobotData();
  ASSERT_NE(robot, nullptr);
  // A second call hands back the same subject and sends nothing more, which the request counts of
  // one below rely on.
  EXPECT_EQ(toolkit->getRobotData(), robot);
  EXPECT_EQ(robot->getType(), "robotData");
  int interval = 0;
  EXPECT_EQ(client->requests("update", &interval), 1);
  EXPECT_EQ(interval, 100);
  // The update is polled at an interval, while the battery and physical information are asked for
  // a single time.
  EXPECT_EQ(client->sentOnce("batteryInfo").size(), 1u);
  EXPECT_EQ(client->sentOnce("physicalInfo").size(), 1u);

  RyNetPacket update = updatePacket("Going to Kitchen", "Goto", 125, 1500, -2500, 90, 300);
  client->deliver("update", &update);
  EXPECT_FALSE(robot->isInitialized()) << "the battery and physical information are awaited";
  EXPECT_EQ(robot->getStatus(), "Going to Kitchen");
  EXPECT_DOUBLE_EQ(robot->getVoltage(), 12.5);
  EXPECT_EQ(robot->x(), 1500);
  EXPECT_EQ(robot->y(), -2500);
  EXPECT_DOUBLE_EQ(robot->heading(), 90);
  EXPECT_EQ(robot->getVel(), 300);

  // Two figures written as text, then a flag byte. The first figure comes back as the low state of
  // charge, and the packet switches the meaning of the battery field in later updates.
  RyNetPacket battery;
  battery.writeDoubleText(40);
  battery.writeDoubleText(20);
  battery.writeUInt8(1);
  client->deliver("batteryInfo", &battery);
  EXPECT_TRUE(robot->hasStateOfCharge());
  EXPECT_DOUBLE_EQ(robot->getLowStateOfCharge(), 40);

  RyNetPacket physical;
  physical.writeString("Pioneer");
  physical.writeString("p3dx");
  // The robot's length is not sent as one figure: it is the sum of the last two of these three
  // sizes, 250 + 260 = 510.
  physical.writeInt16(500);
  physical.writeInt16(250);
  physical.writeInt16(260);
  physical.writeInt8(1);
  client->deliver("physicalInfo", &physical);
  EXPECT_TRUE(robot->isInitialized());
  EXPECT_EQ(robot->getRobotLength(), 510);

  // The battery figure is a state of charge from now on.
  RyNetPacket second = updatePacket("Arrived", "Goto", 875, 1500, -2500, 90, 0);
  client->deliver("update", &second);
  EXPECT_DOUBLE_EQ(robot->getStateOfCharge(), 87.5);
  // The 12.5 volts of the first update must not linger once the same field is read as a charge.
  EXPECT_DOUBLE_EQ(robot->getVoltage(), 0);
  pump();
}

TEST(RyQClientRobotProducer, SplitModeAndATruncatedPhysicalInfoIsRefused)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // All three update requests are offered, to show that the pair of numbers and strings replaces
  // the combined one instead of being polled beside it.
  toolkit->offer({"update", "updateNumbers", "updateStrings", "physicalInfo"});
  RyQTestClient *client = toolkit->client();
  RyQRobotData *robot = toolkit->getRobotData();
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(client->requests("updateNumbers"), 1);
  EXPECT_EQ(client->requests("updateStrings"), 1);
  EXPECT_EQ(client->requests("update"), 0);

  // The type runs past the end of the packet: nothing is stored.
  RyNetPacket truncated;
  // Raw bytes leave the string without an end, which writeString would have added.
  truncated.writeBytes("Pion", 4);
  client->deliver("physicalInfo", &truncated);
  EXPECT_EQ(warnings.assertCount("packet->isValid()"), 1);
  // Width -1 and an empty type are the values from before any physical information, so a refused
  // packet leaves no half-filled subject.
  EXPECT_EQ(robot->getRobotWidth(), -1);
  EXPECT_TRUE(robot->getRobotType().isEmpty());
  pump();
}

TEST(RyQClientRobotProducer, ARobotWhoseFiguresAreSwitchedOffStillStarts)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // The guard has to be in place before getRobotData(), because the producer looks at the interval
  // when it starts. An interval of 0 means the request is not sent at all, even though the server
  // offers it.
  RyQIntervalGuard off(*toolkit, "robotData", 0);
  toolkit->offer({"update", "temperatureInfo"});
  RyQTestClient *client = toolkit->client();
  RyQRobotData *robot = toolkit->getRobotData();
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(client->requests("update"), 0);
  EXPECT_FALSE(robot->isInitialized());
  RyNetPacket temperature;
  temperature.writeInt8(60);
  temperature.writeInt8(70);
  client->deliver("temperatureInfo", &temperature);
  EXPECT_TRUE(robot->isInitialized()) << "no update was asked for, so none is awaited";
  EXPECT_EQ(robot->getSecondTemperatureLimit(), 70);
  pump();
}

TEST(RyQClientRobotStatusProducer, OfferedItemsAreAskedForAndCompleteTheSubject)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // Four offers with three outcomes: two are requested at an interval, goalName is left out
  // because its interval is 0, and modeBusyChanged is sent once.
  toolkit->offer({"getLocState", "waitState", "goalName", "modeBusyChanged"});
  RyQTestClient *client = toolkit->client();
  RyQRobotStatusData *status = toolkit->getRobotStatusData();
  ASSERT_NE(status, nullptr);
  int interval = 0;
  EXPECT_EQ(client->requests("getLocState", &interval), 1);
  EXPECT_EQ(interval, 300);
  EXPECT_EQ(client->requests("goalName"), 0) << "its interval is 0 by default";
  EXPECT_EQ(client->requests("waitState", &interval), 1);
  EXPECT_EQ(interval, -1);
  EXPECT_EQ(client->sentOnce("modeBusyChanged").size(), 1u);
  EXPECT_TRUE(status->isItemAvailable(RyQRobotStatusData::LOCALIZATION_ITEM));
  EXPECT_FALSE(status->isItemAvailable(RyQRobotStatusData::MOTORS_ITEM));
  EXPECT_FALSE(status->isInitialized());

  struct Case
  {
    int state;
    int score;
    bool stored;
  };
  // Each refused case breaks one rule only. State 4 is past the last state but has a good score;
  // state 1 is good but its score is one above the limit of 1000. The second case also shows that
  // a bad score keeps the good state from being stored.
  const Case cases[] = {{4, 100, false}, {1, 1001, false}, {2, 500, true}};
  for (const Case &c : cases)
  {
    RyNetPacket loc;
    loc.writeUInt8(static_cast<uint8_t>(c.state));
    loc.writeUInt16(static_cast<uint16_t>(c.score));
    client->deliver("getLocState", &loc);
    // For a refused packet the stored state must differ from the one sent; for the accepted one it
    // must match.
    EXPECT_EQ(status->getLocalizationState() == c.state, c.stored) << c.state << " " << c.score;
  }
  // Scores arrive in thousandths: 500 becomes 0.5.
  EXPECT_DOUBLE_EQ(status->getLocalizationScore(), 0.5);
  EXPECT_EQ(warnings.assertCount(
                "(state >= 0) && (state < RyQRobotStatusData::LOCALIZATION_STATE_COUNT)"),
            1);
  EXPECT_EQ(warnings.assertCount("(tempScore >= 0) && (tempScore <= 1000)"), 1);
  EXPECT_FALSE(status->isInitialized()) << "the wait state has not come yet";

  RyNetPacket wait;
  // The value is signed, and -1 counts as an answer like any other. It completes the subject,
  // though no goal name ever came, because none was asked for.
  wait.writeInt32(-1);
  client->deliver("waitState", &wait);
  EXPECT_TRUE(status->isInitialized());
  EXPECT_EQ(status->getWaitState(RyQRobotStatusData::WAIT_ITEM), -1);
  pump();
}

TEST(RyQClientRobotStatusProducer, AServerOfferingOnlyBroadcastFlagsGetsNoStatusProducer)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // A flag request alone does not justify a producer, and without a producer there is no subject,
  // so callers must expect null from both getters.
  toolkit->offer({"modeBusyChanged"});
  EXPECT_EQ(toolkit->getRobotStatusProducer(), nullptr);
  EXPECT_EQ(toolkit->getRobotStatusData(), nullptr);
  // The request name cannot be built from the item name by one rule: one gains a prefix, the other
  // a plural in the middle. An unknown item gives a null string.
  EXPECT_EQ(RyQClientRobotStatusProducer::getPacketName("locState"), "getLocState");
  EXPECT_EQ(RyQClientRobotStatusProducer::getPacketName("mapChangeInProgress"),
            "mapChangesInProgress");
  EXPECT_TRUE(RyQClientRobotStatusProducer::getPacketName("nothing").isNull());
  pump();
}

// The start-up: a producer whose first data has come is held back until
// the application's own start-up is complete, then asks again.  A subject
// that pauses its producer by itself (the route list) is left alone.
TEST(RyQClientRobotProducer, HeldBackAfterItsFirstDataUntilTheStartupIsComplete)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"update", "getRoutes"});
  RyQTestClient *client = toolkit->client();
  RyQRobotData *robot = toolkit->getRobotData();
  RyQRouteListData *routes = toolkit->getRouteListData();
  ASSERT_NE(robot, nullptr);
  ASSERT_NE(routes, nullptr);
  toolkit->requestDataObject(robot, true);
  toolkit->requestDataObject(routes, true);
  RyNetPacket update = updatePacket("Idle", "Wait", 125, 0, 0, 0, 0);
  client->deliver("update", &update);
  // A reply without any data is enough as the route list's first data here.
  RyNetPacket end;
  client->deliver("getRoutes", &end);
  pump();
  ASSERT_TRUE(robot->isInitialized());
  EXPECT_TRUE(robot->getProducer()->isPaused());
  // Holding back sends one stop and no new request, so the count of requests stays at the one from
  // the start.
  EXPECT_EQ(client->stops("update"), 1);
  EXPECT_EQ(client->requests("update"), 1);

  // The producer resumes within this call; no events are pumped before the checks.
  toolkit->setStartupComplete();
  EXPECT_FALSE(robot->getProducer()->isPaused());
  EXPECT_EQ(client->requests("update"), 2);
  toolkit->setStartupComplete();
  EXPECT_EQ(client->requests("update"), 2) << "resumed once";
}

// The user changes the robot's figures' interval while the producer is
// held back: it asks again at the new interval and stays held back.
TEST(RyQClientRobotProducer, ANewIntervalIsAskedForAndAPausedProducerStaysPaused)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"update"});
  RyQTestClient *client = toolkit->client();
  toolkit->handleConnectResult();
  RyQRobotData *robot = toolkit->getRobotData();
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(client->requests("update"), 1);
  // This pause sends the first of the three stops counted below.
  robot->getProducer()->pause();
  {
    // The new interval reaches the paused producer in steps: resume (request 2), restart (stop 2,
    // request 3, now at 250), then pause again (stop 3). The inner block ends the guard while the
    // toolkit still exists.
    RyQIntervalGuard interval(*toolkit, "robotData", 250);
    pump();
    int asked = 0;
    EXPECT_EQ(client->requests("update", &asked), 3) << "resumed, restarted";
    EXPECT_EQ(asked, 250);
    EXPECT_TRUE(robot->getProducer()->isPaused());
    EXPECT_EQ(client->stops("update"), 3) << "paused, restarted, paused again";
  }
  pump();
}
