// The list of a central server's robots: the list, robots added and
// removed, and the map each robot uses; a list that lies about its length
// brings the robots it holds.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RyNetPacket.h"
#include "RyQLogLines.h"
#include "RyQSubRobotListData.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

void writeRobot(RyNetPacket *packet, const char *host, int port, const char *name)
{
  packet->writeString(host);
  packet->writeUInt16(static_cast<uint16_t>(port));
  packet->writeString(name);
  packet->writeString("flags");
  packet->writeString("10.0.0.1");
}

RyNetPacket mapName(const char *robot, const char *map)
{
  RyNetPacket packet;
  packet.writeString(robot);
  packet.writeString(map);
  return packet;
}

QStringList names(RyQSubRobotListData *robots)
{
  QStringList result;
  robots->lock("test");
  for (int i = 0; i < robots->getRobotServerCount(); ++i)
    result << QString::fromUtf8(robots->getRobotServerInfo(i).getDisplayName());
  robots->unlock("test");
  return result;
}

/// A robot's map as the server names it.
struct RobotMap
{
  const char *robot;
  const char *map;
};

/// A central server's connection (robots added and removed; map names
/// when robot maps are given) whose first list has come with the robots
/// named, and the maps given (the list of them ended unless told not).
struct ListedCentral
{
  explicit ListedCentral(const QStringList &robotNames,
                         const std::vector<RobotMap> *maps = nullptr, bool isMapListEnded = true)
  {
    if (maps != nullptr)
      toolkit->offer({"clientList", "clientAdded", "clientRemoved", "getClientMapNames",
                      "clientMapUpdated"});
    else
      toolkit->offer({"clientList", "clientAdded", "clientRemoved"});
    client = toolkit->client();
    robots = toolkit->getSubRobotListData();
    RyNetPacket list;
    list.writeUInt16(static_cast<uint16_t>(robotNames.size()));
    for (const QString &name : robotNames)
      writeRobot(&list, "", 7272, qPrintable(name));
    client->deliver("clientList", &list);
    for (size_t i = 0; maps != nullptr && i < maps->size(); ++i)
    {
      RyNetPacket map = mapName((*maps)[i].robot, (*maps)[i].map);
      client->deliver("getClientMapNames", &map);
    }
    if (maps != nullptr && isMapListEnded)
    {
      RyNetPacket end;
      client->deliver("getClientMapNames", &end);
    }
    pump();
  }

  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  RyQTestClient *client = nullptr;
  RyQSubRobotListData *robots = nullptr;
};

} // namespace

TEST(RyQClientSubRobotListProducer, RobotsAndTheirMapsFollowTheCentralServer)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"clientList", "clientAdded", "clientRemoved", "getClientMapNames",
                  "clientMapUpdated"});
  RyQTestClient *client = toolkit->client();
  RyQSubRobotListData *robots = toolkit->getSubRobotListData();
  ASSERT_NE(robots, nullptr);
  EXPECT_TRUE(toolkit->isCentralServer());
  EXPECT_TRUE(robots->hasMapNames());
  EXPECT_EQ(client->sentOnce("clientList").size(), 1u);
  EXPECT_EQ(client->sentOnce("getClientMapNames").size(), 1u);
  for (const char *name : {"clientAdded", "clientRemoved", "clientMapUpdated"})
  {
    int interval = 0;
    EXPECT_EQ(client->requests(name, &interval), 1) << name;
    EXPECT_EQ(interval, -1) << name;
  }

  RyNetPacket list;
  list.writeUInt16(2);
  writeRobot(&list, "", 7272, "Kara");
  writeRobot(&list, "10.0.0.9", 7273, "Lou");
  client->deliver("clientList", &list);
  EXPECT_FALSE(robots->isInitialized()) << "the map names have not come yet";
  RyNetPacket karaMap = mapName("Kara", "hall.map");
  client->deliver("getClientMapNames", &karaMap);
  RyNetPacket end;
  client->deliver("getClientMapNames", &end);
  pump();
  EXPECT_TRUE(robots->isInitialized());
  EXPECT_EQ(names(robots), QStringList({"Kara", "Lou"}));
  EXPECT_STREQ(robots->getRobotServerInfo(0).getHostName(), "robohost")
      << "an empty host is the central server's own";
  EXPECT_EQ(robots->mapName("Kara"), "hall.map");

  RyNetPacket added;
  writeRobot(&added, "10.0.0.7", 7272, "Max");
  client->deliver("clientAdded", &added);
  RyNetPacket removed;
  writeRobot(&removed, "10.0.0.9", 7273, "Lou");
  client->deliver("clientRemoved", &removed);
  RyNetPacket loumap = mapName("Max", "lab.map");
  client->deliver("clientMapUpdated", &loumap);
  pump();
  EXPECT_EQ(names(robots), QStringList({"Kara", "Max"}));
  EXPECT_EQ(robots->mapName("Max"), "lab.map");

  // A map name is the path of the robot's file: letters outside ASCII read
  // as the file system writes them.
  RyNetPacket otherMap = mapName("Kara", "maps/K\xC3\xA4rtchen \xE5\x9C\xB0.map");
  client->deliver("clientMapUpdated", &otherMap);
  pump();
  EXPECT_EQ(robots->mapName("Kara"), QString::fromUtf8("maps/K\xC3\xA4rtchen \xE5\x9C\xB0.map"));
}

// A list whose count its bytes cannot hold, or whose last entry is cut
// short, still brings the robots it holds, and counts as received: the
// central server's toolkit must not wait for a list that never comes.
TEST(RyQClientSubRobotListProducer, ListsThatLieAboutTheirLengthKeepTheRobotsTheyHold)
{
  struct Case
  {
    const char *what;
    std::function<void(RyNetPacket *)> write;
    QStringList robots;
    const char *logLine;
  };
  const Case cases[] = {
      {"60000 robots in the bytes of one",
       [](RyNetPacket *p) {
         p->writeUInt16(60000);
         writeRobot(p, "", 7272, "Kara");
       },
       {"Kara"}, "a robot list claims 60000 robots in 23 bytes"},
      {"two announced, the second cut short",
       [](RyNetPacket *p) {
         p->writeUInt16(2);
         writeRobot(p, "", 7272, "Kara");
         p->writeString("10.0.0.9");
         p->writeUInt16(7273);
         p->writeBytes("Lo", 2);
       },
       {"Kara"}, "Error processing clientList entry #1"},
      {"no count at all", [](RyNetPacket *) {}, {}, "a robot list claims 0 robots in 0 bytes"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTestWarnings warnings;
    RyLogLines log;
    RyQTestNet net;
    RyQTestNetToolkit *toolkit = net.toolkit.get();
    toolkit->offer({"clientList", "clientAdded", "clientRemoved"});
    RyQTestClient *client = toolkit->client();
    RyQSubRobotListData *robots = toolkit->getSubRobotListData();
    ASSERT_NE(robots, nullptr);
    EXPECT_FALSE(robots->hasMapNames());
    RyNetPacket list;
    c.write(&list);
    client->deliver("clientList", &list);
    pump();
    EXPECT_EQ(names(robots), c.robots);
    EXPECT_TRUE(robots->isInitialized()) << "no map names are asked of this server";
    if (c.logLine != nullptr)
    {
      EXPECT_TRUE(log.contains(c.logLine)) << c.logLine;
    }
  }
}

// Every way an announcement can end early: inside or after each of its
// fields.  Each is refused whole, with one line, and no failed assertion;
// the list and its maps stay as they were, and the next whole announcement
// is taken.
TEST(RyQClientSubRobotListProducer, AnnouncementsCutShortAnywhereAreRefusedWithoutAnAssertion)
{
  // Strings end with their NUL; the port is two bytes, low first.
  using namespace std::string_literals;
  const std::string entry = "10.0.0.7\0"s + "\x62\x1c"s + "Max\0"s + "flags\0"s + "10.0.0.1\0"s;
  const std::string mapEntry = "Kara\0"s + "lab.map\0"s;
  struct Case
  {
    const char *packet;
    const std::string *bytes;
  };
  const Case cases[] = {{"clientAdded", &entry},
                        {"clientRemoved", &entry},
                        {"clientMapUpdated", &mapEntry},
                        {"getClientMapNames", &mapEntry}};
  for (const Case &c : cases)
  {
    // From nothing at all (for the map names' list that one is its end)
    // to one byte short of the whole.
    for (size_t length = c.packet == std::string("getClientMapNames") ? 1 : 0;
         length < c.bytes->size(); ++length)
    {
      SCOPED_TRACE(std::string(c.packet) + " cut to " + std::to_string(length) + " bytes");
      RyQTestWarnings warnings;
      // The map names' list still open for the cut one of its own.
      const std::vector<RobotMap> maps = {{"Kara", "hall.map"}};
      ListedCentral central({"Kara"}, &maps, c.packet != std::string("getClientMapNames"));
      RyQTestClient *client = central.client;
      RyQSubRobotListData *robots = central.robots;
      ASSERT_NE(robots, nullptr);

      RyNetPacket cut;
      cut.writeBytes(c.bytes->data(), static_cast<int>(length));
      client->deliver(c.packet, &cut);
      pump();
      EXPECT_EQ(names(robots), QStringList({"Kara"}));
      EXPECT_EQ(robots->mapName("Kara"), "hall.map");
      EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0)
          << warnings.warnings().join('\n').toStdString();
      EXPECT_EQ(warnings.warningsContaining(QString("refusing a \"%1\" packet").arg(c.packet)), 1)
          << warnings.warnings().join('\n').toStdString();

      // Still in step: the next whole one is taken.
      RyNetPacket next;
      next.writeBytes(c.bytes->data(), static_cast<int>(c.bytes->size()));
      client->deliver(c.packet, &next);
      if (c.packet == std::string("getClientMapNames"))
      {
        RyNetPacket end;
        client->deliver("getClientMapNames", &end);
      }
      pump();
      EXPECT_TRUE(robots->isInitialized());
      if (c.packet == std::string("clientAdded"))
      {
        EXPECT_EQ(names(robots), QStringList({"Kara", "Max"}));
      }
      else if (c.packet == std::string("clientRemoved"))
      {
        EXPECT_EQ(names(robots), QStringList({"Kara"}));
      }
      else
      {
        EXPECT_EQ(robots->mapName("Kara"), "lab.map");
      }
      EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0);
    }
  }
}

// A server that sends broken announcements, or the leaving of robots it
// never listed, without end: no failed assertion, and a line now and then.
TEST(RyQClientSubRobotListProducer, AFloodOfBrokenAnnouncementsLogsAFewLines)
{
  RyQTestWarnings warnings;
  ListedCentral central({"Kara"});
  ASSERT_NE(central.robots, nullptr);
  constexpr int FLOOD = 500;
  for (int i = 0; i < FLOOD; ++i)
  {
    RyNetPacket cut;
    cut.writeString("host");
    central.client->deliver(i % 2 == 0 ? "clientAdded" : "clientRemoved", &cut);
    RyNetPacket stranger;
    writeRobot(&stranger, "10.0.0.8", 7000 + i, ("ghost " + std::to_string(i)).c_str());
    central.client->deliver("clientRemoved", &stranger);
  }
  pump();
  EXPECT_EQ(names(central.robots), QStringList({"Kara"}));
  EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0);
  for (const char *line : {"refusing a \"clientAdded\"", "refusing a \"clientRemoved\"",
                           "it was not listed here"})
  {
    EXPECT_GE(warnings.warningsContaining(line), 1) << line;
    EXPECT_LE(warnings.warningsContaining(line), 2) << line;
  }
}

// A central server that announces robots without end: the list keeps its
// bound of robots, and neither the refusals nor the entries fill the log.
TEST(RyQClientSubRobotListProducer, AFloodOfRobotsFillsNeitherTheListNorTheLog)
{
  RyQTestWarnings warnings;
  ListedCentral central({});
  RyQSubRobotListData *robots = central.robots;
  ASSERT_NE(robots, nullptr);
  ASSERT_TRUE(robots->isInitialized());

  constexpr int FLOOD = 2000;
  for (int i = 0; i < FLOOD; ++i)
  {
    RyNetPacket added;
    writeRobot(&added, "10.0.0.7", 7000 + i, ("r" + std::to_string(i)).c_str());
    central.client->deliver("clientAdded", &added);
  }
  pump();
  EXPECT_EQ(robots->getRobotServerCount(), RyQSubRobotListData::MAX_ROBOTS);
  EXPECT_EQ(robots->refusedCount(), FLOOD - RyQSubRobotListData::MAX_ROBOTS);
  const int entryLines = warnings.debugsContaining("RyQClientSubRobotListProducer");
  EXPECT_GT(entryLines, 0);
  EXPECT_LT(entryLines, 100) << "a line or two for each of the robots";
  EXPECT_EQ(warnings.warningsContaining("list holds 256 robots"), 1);
}
