// The producers of a robot's drawings, labels, dock and mapping status and
// client actions, and the toolkit's reading of the server's drawing list:
// what they ask for, what they store, and how malformed packets are
// refused without touching what was there.

#include <gtest/gtest.h>

#include "RyNetPacket.h"
#include "RyQClientActionData.h"
#include "RyQCommMonitorData.h"
#include "RyQClientRobotAuxPolyProducer.h"
#include "RyQDockingStatusData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMappingStatusData.h"
#include "RyQRobotAuxPolyData.h"
#include "RyQRobotAuxTextData.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

// Runs three rounds of delivery, so an event that a handler posts during one round still has a
// later round to arrive in. Tests call it before they read anything that travels through the event
// queue.
void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

// The count and the coordinates are written independently, so a packet can announce something
// other than what it holds: pointsPacket(3, {7, 7, 8, 8}) claims three points and carries two. The
// count takes 16 bits and each coordinate 32.
RyNetPacket pointsPacket(int16_t count, std::initializer_list<int> coordinates)
{
  RyNetPacket packet;
  packet.writeInt16(count);
  for (int c : coordinates)
    packet.writeInt32(c);
  return packet;
}

// Writes one drawing in the order the toolkit reads it: two strings, then five 32-bit numbers. The
// same fields serve as a single item and as an entry of the drawing list, so the order has to suit
// both handlers.
void writeDrawing(RyNetPacket *packet, const char *name, const char *shape, int size, int layer,
                  int interval)
{
  packet->writeString(name);
  packet->writeString(shape);
  packet->writeInt32(0x0000ff);
  packet->writeInt32(size);
  packet->writeInt32(layer);
  packet->writeInt32(interval);
  packet->writeInt32(0xff0000);
}

} // namespace

TEST(RyQClientRobotAuxPolyProducer, PathPointsAreReadOnlyWhenThePacketHoldsThem)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getPath"});
  RyQPolyData *path = toolkit->getPathData();
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(path->objectName(), "Path Data");
  EXPECT_EQ(path->getType(), "pathData");
  int interval = 0;
  // The request is already running when getPathData() returns, and it runs once, with the interval
  // handed back through the pointer.
  EXPECT_EQ(toolkit->client()->requests("getPath", &interval), 1);
  EXPECT_EQ(interval, 500);

  struct Case
  {
    const char *what;
    RyNetPacket packet;
    // The cases share one path object and run in order, so an expected number can be left over
    // from an earlier case. The three refused packets keep the 2 points of the first, and only the
    // valid count of 0 empties the path. Moving a case changes what the others must expect.
    int points; // after the packet
  };
  Case cases[] = {
      {"two points", pointsPacket(2, {0, 0, 1000, 500}), 2},
      {"a count beyond the limit", pointsPacket(4000, {}), 2},
      {"a negative count", pointsPacket(-1, {}), 2},
      {"more points than bytes", pointsPacket(3, {7, 7, 8, 8}), 2},
      {"none", pointsPacket(0, {}), 0},
  };
  for (Case &c : cases)
  {
    toolkit->client()->deliver("getPath", &c.packet);
    pump();
    EXPECT_EQ(path->getPoints().size(), c.points) << c.what;
    EXPECT_TRUE(path->isInitialized()) << c.what;
  }
  // Counts 4000 and -1 fail the range check, where 4000 is the first value too large. The count of
  // 3 passes it and is refused for its size instead: three points need 24 bytes and the four
  // coordinates give 16. Hence two assertions, but three debug messages.
  EXPECT_EQ(warnings.assertCount("(num >= 0) && (num < 4000)"), 2);
  EXPECT_EQ(warnings.debugs().filter("invalid point count").size(), 3);
}

TEST(RyQClientRobotAuxPolyProducer, ASlowGuiKeepsThreeQueuedPacketsAndTheNewest)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getLocPoints"});
  RyQPolyData *localization = toolkit->getLocalizationData();
  ASSERT_NE(localization, nullptr);
  // Nothing pumps events inside this loop, which is what makes the GUI slow: all five packets
  // arrive before one is handled. Packet i holds i points, so the size shown at the end tells
  // which packet it came from.
  for (int i = 1; i <= 5; ++i)
  {
    RyNetPacket packet = pointsPacket(static_cast<int16_t>(i), {});
    for (int p = 0; p < i; ++p)
    {
      packet.writeInt32(p);
      packet.writeInt32(p);
    }
    toolkit->client()->deliver("getLocPoints", &packet);
  }
  // The backlog is reported once for the whole pile-up, not once for each packet that finds the
  // queue full.
  EXPECT_EQ(warnings.debugs().filter("backup detected").size(), 1);
  pump();
  EXPECT_EQ(localization->getPoints().size(), 5) << "the newest packet is shown last";
}

TEST(RyQClientRobotAuxTextProducer, LabelsThenValuesAndAnImpossibleCountIsRefused)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getStringsInfo", "getStrings"});
  RyQRobotAuxTextData *text = toolkit->getAuxTextData();
  ASSERT_NE(text, nullptr);
  RyQTestClient *client = toolkit->client();
  // The values are asked for at once, before the labels have arrived, so values can come in first;
  // the next packet plays that case.
  EXPECT_EQ(client->requests("getStrings"), 1);

  // With no labels yet there is nothing to pair a value with, so it must not create a label. The
  // results are read straight after deliver() without pump(), unlike the path points.
  RyNetPacket early;
  early.writeString("ignored");
  client->deliver("getStrings", &early);
  EXPECT_EQ(text->labelCount(), 0);

  // The layout is a 16-bit count, then a string and a 16-bit number for each label. The values
  // packet has no count of its own: its strings are matched to the labels by position.
  RyNetPacket info;
  info.writeUInt16(2);
  info.writeString("Battery");
  info.writeUInt16(8);
  info.writeString("Task");
  info.writeUInt16(20);
  client->deliver("getStringsInfo", &info);
  RyNetPacket values;
  values.writeString("12.4 V");
  values.writeString("<b>Cleaning</b>");
  client->deliver("getStrings", &values);
  EXPECT_EQ(text->labelCount(), 2);
  EXPECT_EQ(text->label(0), "Battery");
  EXPECT_EQ(text->value(1), "<b>Cleaning</b>");
  EXPECT_TRUE(text->isInitialized());

  // A count of 60000 items in a few bytes: refused, the labels stay.
  RyNetPacket lying;
  lying.writeUInt16(60000);
  lying.writeString("x");
  client->deliver("getStringsInfo", &lying);
  EXPECT_EQ(text->labelCount(), 2);
  // Label 0 is checked as well as the count, because a reader that stored items until the bytes
  // ran out would have replaced "Battery" with "x".
  EXPECT_EQ(text->label(0), "Battery");
}

TEST(RyQClientDockingAndMappingProducers, ReportsAreStoredAndBadValuesDropped)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"dockInfo", "mappingStatus", "mappingStart", "mappingEnd"});
  RyQTestClient *client = toolkit->client();
  RyQDockingStatusData *dock = toolkit->getDockingStatusData();
  RyQMappingStatusData *mapping = toolkit->getMappingStatusData();
  ASSERT_NE(dock, nullptr);
  ASSERT_NE(mapping, nullptr);

  // State 4 lies outside the range, and the packet also lacks the 16-bit seconds that a full
  // report carries. A refused first report must leave the data uninitialized, so that nobody takes
  // its start values for a real state.
  RyNetPacket badDock;
  badDock.writeUInt8(4);
  badDock.writeUInt8(0);
  client->deliver("dockInfo", &badDock);
  EXPECT_EQ(warnings.assertCount("(newState >= 0) && (newState < RyQDockingStatusData::STATE_COUNT)"),
            1);
  EXPECT_FALSE(dock->isInitialized());
  RyNetPacket dockInfo;
  dockInfo.writeUInt8(2);
  dockInfo.writeUInt8(1);
  dockInfo.writeUInt16(30);
  client->deliver("dockInfo", &dockInfo);
  EXPECT_EQ(dock->getDockState(), 2);
  EXPECT_TRUE(dock->isForcedDock());
  EXPECT_EQ(dock->getSecondsToShutdown(), 30);
  EXPECT_TRUE(dock->isInitialized());

  RyNetPacket status;
  status.writeString("hall");
  // The status packet is only a name. Receiving "hall" both sets the mapping name and makes
  // isMapping() true.
  client->deliver("mappingStatus", &status);
  EXPECT_TRUE(mapping->isMapping());
  EXPECT_EQ(mapping->getMappingName(), "hall");
  // Both answers go to the same object, and the value read afterwards is the one from the later
  // packet.
  for (int result : {3, 1})
  {
    RyNetPacket start;
    start.writeInt8(static_cast<int8_t>(result));
    client->deliver("mappingStart", &start);
  }
  EXPECT_EQ(mapping->getStartResult(), 1);
}

TEST(RyQClientClientActionProducer, ScreenshotSupportFollowsTheServer)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"requestClientScreenshot", "beep"});
  RyQClientActionData *actions = toolkit->getClientActionData();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->isScreenshotAvailable());
  // The data counts as initialized before any packet arrives, since availability follows from the
  // offered names alone.
  EXPECT_TRUE(actions->isInitialized());
  QString requested;
  // Declared after the string that the lambda captures, so it is destroyed first and cuts the
  // connection while the string still exists.
  QObject context;
  QObject::connect(actions, &RyQClientActionData::screenshotRequested, &context,
                   [&](const QString &name) { requested = name; });
  RyNetPacket shot;
  shot.writeString("/tmp/shot.png");
  toolkit->client()->deliver("requestClientScreenshot", &shot);
  pump();
  EXPECT_EQ(requested, "/tmp/shot.png");
}

TEST(RyQClientRobotToolkitDrawings, DrawingListRegistersItemTypesAndRefusesImpossibleCounts)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // The drawings' names are offered as requests too, because each drawing's points are fetched
  // under its own name. The middle name holds slashes and a bar to try the escaping of the
  // settings key.
  toolkit->offer({"getDrawingList", "laserCurrent", "path/../../x|y", "sonar"});

  for (const auto &d : {std::make_tuple("laserCurrent", "polyPoints", 2, 0, 200),
                        std::make_tuple("path/../../x|y", "polyLine", 1, 0, 300),
                        std::make_tuple("sonar", "polyStars", 1, 0, 100)})
  {
    RyNetPacket item;
    writeDrawing(&item, std::get<0>(d), std::get<1>(d), std::get<2>(d), std::get<3>(d),
                 std::get<4>(d));
    item.writeString("DefaultOff");
    // The handler is called directly here instead of through deliver(), so the test itself
    // completes the packet and puts the read position back to the first field.
    item.finish();
    item.resetRead();
    toolkit->handleAuxDataItem(&item);
  }
  // Each drawing is registered when its prototype event arrives.
  pump();
  EXPECT_EQ(toolkit->getAuxDataNames(),
            (QStringList{"laserCurrent", "path/../../x|y", "sonar"}));
  RyQMapPrototypeMgr *prototypes = toolkit->getPrototypeMgr();
  ASSERT_NE(prototypes, nullptr);
  EXPECT_TRUE(prototypes->registeredTypes().contains("laserCurrent"));
  EXPECT_FALSE(prototypes->registeredTypes().contains("sonar")) << "an unknown shape";
  ASSERT_NE(toolkit->getAuxData("sonar"), nullptr) << "its points are still asked for";
  EXPECT_EQ(toolkit->getAuxData("unknown"), nullptr);

  // The drawing's interval lies under a key of this server, escaped.
  const QString key = toolkit->getIntervalKey("path/../../x|y");
  EXPECT_FALSE(key.contains('/'));
  EXPECT_FALSE(key.contains('|'));
  EXPECT_TRUE(key.contains("robohost"));
  // The 300 is the interval that the drawing's own item carried, now found in the preferences
  // under the escaped key. A request that is no drawing, such as "robotData", keeps its plain name
  // as key.
  EXPECT_EQ(toolkit->getClientRobotUserPrefs()->getRequestInterval(key), 300);
  EXPECT_EQ(toolkit->getIntervalKey("robotData"), "robotData");
  RyQTestEnv &env = net.env;
  // A second toolkit in the same environment but for another host: the same drawing name must give
  // it a different key.
  RyQTestNetToolkit other(env, "otherhost", 7000);
  EXPECT_NE(other.getIntervalKey("path/../../x|y"), key);

  // "listDrawings" announcing more drawings than its bytes hold: refused.
  RyNetPacket lying;
  lying.writeInt32(1000000);
  writeDrawing(&lying, "ghost", "polyLine", 1, 0, 100);
  lying.finish();
  lying.resetRead();
  toolkit->handleAuxDataList(&lying);
  // The one entry in the list is complete, yet "ghost" is not added: the count is judged against
  // the whole packet before any entry is taken.
  EXPECT_EQ(toolkit->getAuxDataNames().size(), 3);
  EXPECT_TRUE(warnings.debugs().filter("Adding data item: ghost").isEmpty());
}

TEST(RyQClientCommMonitorProducer, ThresholdsFollowTheServersHeartbeatAndTcpOnlyHasNoUdp)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getHeartbeatInterval", "heartbeatTcp", "heartbeatUdp", "ackCommTcp",
                  "ackCommUdp"});
  RyQTestClient *client = toolkit->client();
  // Set before the monitor data is fetched, since that is when the heartbeat requests are made.
  // The server offers the UDP heartbeat, but it must not be asked for.
  client->setTcpOnly();
  RyQCommMonitorData *monitor = toolkit->getCommMonitorData();
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(client->sentOnce("getHeartbeatInterval").size(), 1u);
  int interval = 0;
  EXPECT_EQ(client->requests("heartbeatTcp", &interval), 1);
  EXPECT_EQ(interval, -1);
  EXPECT_EQ(client->requests("heartbeatUdp"), 0);
  EXPECT_FALSE(monitor->isAvailable(RyQCommMonitorData::CONNECTION_UDP));

  RyNetPacket heartbeat;
  heartbeat.writeUInt32(1000);
  client->deliver("getHeartbeatInterval", &heartbeat);
  EXPECT_TRUE(monitor->isInitialized());
  EXPECT_EQ(monitor->getHeartbeatInterval(), 1000);
  // With a heartbeat of 1000, the heartbeat monitor degrades at 2000 and the command monitor at
  // 1500, while both fail at 10000.
  EXPECT_EQ(monitor->getDegradedTime(0, RyQCommMonitorData::MONITOR_HEARTBEAT), 2000);
  EXPECT_EQ(monitor->getFailedTime(0, RyQCommMonitorData::MONITOR_HEARTBEAT), 10000);
  EXPECT_EQ(monitor->getDegradedTime(0, RyQCommMonitorData::MONITOR_COMMAND), 1500);
  EXPECT_EQ(monitor->getFailedTime(0, RyQCommMonitorData::MONITOR_COMMAND), 10000);
}
