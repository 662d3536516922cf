// What one client asking for the robot's map may take from our server:
// scripted peers on 127.0.0.1 against our own server, whose loop the test
// turns in its own thread. A map download goes out as the client reads it,
// one at a time per client; a client that reads nothing holds no more than
// one slice of it and is dropped after the send time-out.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "RyMapSimple.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerHandlerMap.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"

namespace
{
const char *MAP_NAME = "lab.map";

/// A map of n points on a grid and a few lines, as text.
std::string gridMap(int n)
{
  std::string text = "2D-Map\nMinPos: 0 0\nMaxPos: 99900 99900\nNumPoints: " +
                     std::to_string(n) + "\nNumLines: 2\nResolution: 100\n" +
                     "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\nLINES\n0 0 500 0\n" +
                     "0 500 500 500\nDATA\n";
  for (int i = 0; i < n; ++i)
    text += std::to_string(i % 1000 * 100) + " " + std::to_string(i / 1000 * 100) + "\n";
  return text;
}

/// Our server, which tells how much its clients have waiting to be sent.
class InspectedServer : public RyServerBase
{
public:
  InspectedServer() : RyServerBase(false, "MapBounds") {}
  /// The most bytes any client has queued.
  long mostQueuedBytes()
  {
    long most = 0;
    myClientsMutex.lock();
    for (RyServerClient *client : myClients)
      most = std::max(most, client->getTcpQueuedBytes());
    myClientsMutex.unlock();
    return most;
  }
};

RyNetPacket request(unsigned int command, const char *argument = nullptr)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  if (argument != nullptr)
    packet.writeString(argument);
  packet.finish();
  return packet;
}

std::string bytesOf(RyNetPacket packet)
{
  return std::string(packet.getBuf(), packet.getLength());
}

/// The strings of the packets of the command, taken out of the received ones.
std::vector<std::string> takeTexts(std::deque<RyNetPacket> &packets, unsigned int command)
{
  std::vector<std::string> texts;
  std::deque<RyNetPacket> others;
  for (RyNetPacket &packet : packets)
  {
    if (packet.getCommand() != command)
    {
      others.push_back(packet);
      continue;
    }
    char text[32005];
    packet.resetRead();
    packet.bufToStr(text, sizeof(text));
    texts.push_back(text);
  }
  packets.swap(others);
  return texts;
}

struct MapBoundsFixture : public ::testing::Test
{
  void SetUp() override
  {
    base.write(MAP_NAME, gridMap(points));
    ASSERT_TRUE(map.readFile(MAP_NAME));
    handler.setClock([this] { return clock; });
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
  }
  void TearDown() override { server.close(); }

  /// The map's text as the map writes it, line by line, and the end.
  std::vector<std::string> mapLines()
  {
    struct Collector
    {
      void add(const char *line) { lines.push_back(line); }
      std::vector<std::string> lines;
    } collector;
    RyFunctor1C<Collector, const char *> functor(&collector, &Collector::add);
    map.writeToFunctor(&functor, "");
    collector.lines.push_back("");
    return collector.lines;
  }

  ScratchDir base;
  RyMapSimple map{base.path().c_str()};
  InspectedServer server;
  RyServerHandlerMap handler{&server, &map, MAP_NAME};
  long long clock = 0;
  int points = 20000;
};

/// A map large enough that the five downloads of a client that reads
/// nothing do not all fit in the sockets' buffers (some MB on loopback).
struct LargeMapBoundsFixture : public MapBoundsFixture
{
  LargeMapBoundsFixture() { points = 100000; }
};
}

TEST_F(LargeMapBoundsFixture, DownloadsAskedForAndNeverReadHoldOneSliceUntilTheClientIsDropped)
{
  LogCapture log(RyLog::Normal);
  ServerTestPeer hostile;
  ASSERT_TRUE(hostile.connectAndLogin(server));
  const unsigned int getMap = hostile.command("getMap");
  ASSERT_NE(getMap, 0u);

  // 40 requests in one write, and nothing read from then on.
  std::string burst;
  for (int i = 0; i < 40; ++i)
    burst += bytesOf(request(getMap));
  hostile.sendRaw(burst.data(), burst.size());
  long most = 0;
  for (int turn = 0; turn < 300; ++turn)
  {
    server.loopOnce();
    most = std::max(most, server.mostQueuedBytes());
    EXPECT_LE(handler.getSendCount(), 1 + RyServerHandlerMap::MAX_WAITING_SENDS);
  }
  // One slice waits for it (the queue's room and one line beyond), not 40
  // copies of the map.
  EXPECT_GT(most, 0);
  EXPECT_LE(most, handler.getQueueRoom());
  // What the sockets took has gone; the rest waits.
  ASSERT_GT(handler.getSendCount(), 0) << "the sockets' buffers took every download";
  int refusals = 0;
  for (const std::string &line : log.lines())
    refusals += line.find("Refused a map download") != std::string::npos;
  EXPECT_EQ(refusals, 1);

  // Meanwhile another client is served its map whole, in every form, in a
  // bounded number of turns.
  ServerTestPeer other;
  ASSERT_TRUE(other.connectAndLogin(server));
  other.send(request(other.command("getMap")));
  std::vector<std::string> lines;
  int turns = 0;
  while (turns < 2000 && (lines.empty() || !lines.back().empty()))
  {
    server.loopOnce();
    other.poll();
    const std::vector<std::string> more = takeTexts(other.myPackets, getMap);
    lines.insert(lines.end(), more.begin(), more.end());
    ++turns;
    clock += 20;
  }
  EXPECT_EQ(lines, mapLines());
  EXPECT_FALSE(other.closed());

  // The one that reads nothing is dropped once its queue has stayed full
  // for the time-out, and what it held goes with it.
  EXPECT_FALSE(hostile.closed());
  // Its downloads go on into the system's buffers for as long as these
  // take bytes, which the turns above need not have filled: more turns at
  // this time fill them, and from then on it makes no progress.
  for (int turn = 0; turn < 1000; ++turn)
    server.loopOnce();
  EXPECT_FALSE(hostile.closed());
  clock += 60001;
  server.loopOnce();
  EXPECT_TRUE(log.contains("read nothing of its map download for 60000 ms, dropped"));
  EXPECT_TRUE(hostile.pumpUntil(server, [&] {
    takeTexts(hostile.myPackets, getMap);
    return hostile.closed();
  }));
  EXPECT_EQ(handler.getSendCount(), 0);
  EXPECT_EQ(server.getNumClients(), 1);

  // A client that reads, however long its download takes in all, stays.
  other.send(request(getMap));
  lines.clear();
  const long long start = clock;
  while (lines.empty() || !lines.back().empty())
  {
    server.loopOnce();
    other.poll();
    const std::vector<std::string> more = takeTexts(other.myPackets, getMap);
    lines.insert(lines.end(), more.begin(), more.end());
    clock += 5000;
    ASSERT_FALSE(other.closed());
  }
  // The queue's room lets a slice of it go per turn: many turns.
  EXPECT_GT(clock - start, 60000);
  EXPECT_EQ(lines, mapLines());
}

TEST_F(MapBoundsFixture, EveryFormIsSentWholeAndPeriodicRequestsAreRefused)
{
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(server));
  // The text form, line by line as the map writes it.
  const unsigned int getMap = peer.command("getMap");
  peer.send(request(getMap));
  std::vector<std::string> lines;
  ASSERT_TRUE(peer.pumpUntil(server, [&] {
    const std::vector<std::string> more = takeTexts(peer.myPackets, getMap);
    lines.insert(lines.end(), more.begin(), more.end());
    return !lines.empty() && lines.back().empty();
  }));
  EXPECT_EQ(lines, mapLines());

  // The block forms: every point once, in the map's order, then the end.
  const struct
  {
    const char *request;
    const char *argument;
    bool endsWithEmptyPacket;
  } forms[] = {
    {"getMapBinary", nullptr, false},
    {"getMapMultiScans", nullptr, true},
    {"getMapWithMaxCategory", "2D-Map", true},
    {"getMapWithMaxCategory", "2d-map-ex2", true},
  };
  for (const auto &form : forms)
  {
    SCOPED_TRACE(std::string(form.request) + " " + (form.argument ? form.argument : ""));
    const unsigned int command = peer.command(form.request);
    ASSERT_NE(command, 0u);
    peer.myPackets.clear();
    peer.send(request(command, form.argument));
    std::vector<int32_t> points;
    bool inData = false;
    bool ended = false;
    ASSERT_TRUE(peer.pumpUntil(server, [&] {
      for (RyNetPacket &packet : peer.myPackets)
      {
        packet.resetRead();
        if (ended || packet.getDataLength() == 0)
        {
          ended = true;
          continue;
        }
        if (!inData)
        {
          char text[2048];
          packet.bufToStr(text, sizeof(text));
          inData = std::string(text) == "DATA";
          continue;
        }
        const int32_t count = packet.readInt32();
        if (count == 0)
        {
          ended = ended || !form.endsWithEmptyPacket;
          inData = false;
          continue;
        }
        for (int32_t i = 0; i < 2 * count; ++i)
          points.push_back(packet.readInt32());
      }
      peer.myPackets.clear();
      return ended;
    }));
    const std::vector<RyPose> *expected = map.getPoints("");
    ASSERT_EQ(points.size(), 2 * expected->size());
    for (size_t i = 0; i < expected->size(); i += 997)
    {
      EXPECT_EQ(points[2 * i], static_cast<int32_t>((*expected)[i].getX()));
      EXPECT_EQ(points[2 * i + 1], static_cast<int32_t>((*expected)[i].getY()));
    }
    // Nothing follows the end.
    EXPECT_FALSE(peer.cameDuring(server, static_cast<uint16_t>(command), 20));
  }

  // A download asked for every turn would pile up: refused, as for files.
  for (const char *name : {"getMap", "getMapBinary", "getMapMultiScans", "getMapWithMaxCategory"})
  {
    SCOPED_TRACE(name);
    const unsigned int command = peer.command(name);
    RyNetPacket periodic;
    periodic.setCommand(129);
    periodic.writeUInt16(static_cast<uint16_t>(command));
    periodic.writeInt32(0);
    peer.myPackets.clear();
    peer.send(periodic);
    EXPECT_FALSE(peer.cameDuring(server, static_cast<uint16_t>(command), 30));
    EXPECT_EQ(handler.getSendCount(), 0);
  }
}

TEST_F(MapBoundsFixture, ADownloadUnderWayKeepsTheMapItBeganWith)
{
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(server));
  const unsigned int getMap = peer.command("getMap");
  const std::vector<std::string> before = mapLines();
  peer.send(request(getMap));
  // Part of it has gone out when the map is replaced by a smaller one.
  ASSERT_TRUE(peer.pumpUntil(server, [&] { return !peer.myPackets.empty(); }));
  base.write("small.map", gridMap(10));
  ASSERT_TRUE(map.readFile("small.map"));
  handler.mapChanged("small.map");
  std::vector<std::string> lines;
  ASSERT_TRUE(peer.pumpUntil(server, [&] {
    const std::vector<std::string> more = takeTexts(peer.myPackets, getMap);
    lines.insert(lines.end(), more.begin(), more.end());
    return !lines.empty() && lines.back().empty();
  }));
  EXPECT_EQ(lines, before);
  // The next one is of the new map.
  lines.clear();
  peer.send(request(getMap));
  ASSERT_TRUE(peer.pumpUntil(server, [&] {
    const std::vector<std::string> more = takeTexts(peer.myPackets, getMap);
    lines.insert(lines.end(), more.begin(), more.end());
    return !lines.empty() && lines.back().empty();
  }));
  EXPECT_EQ(lines, mapLines());
  EXPECT_LT(lines.size(), 100u);
}

namespace
{
/// Pages resident in this process.
long residentPages()
{
  FILE *statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr)
    return -1;
  long size = 0, resident = -1;
  if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
    resident = -1;
  std::fclose(statm);
  return resident;
}

// Runs in a child, so that its memory is its own; the result is the
// number of the check that failed, 0 when all held.
int growthOfUnreadDownloadsAfterTheFirstFive(long *grownKb)
{
  ScratchDir base;
  base.write(MAP_NAME, gridMap(60000));
  RyMapSimple map(base.path().c_str());
  if (!map.readFile(MAP_NAME))
    return 1;
  RyServerBase server(false, "Resident");
  RyServerHandlerMap handler(&server, &map, MAP_NAME);
  if (!server.open(0, "127.0.0.1"))
    return 2;
  ServerTestPeer hostile;
  if (!hostile.connectAndLogin(server))
    return 3;
  // Five downloads asked for and not read: they fill what the sockets'
  // buffers (some MB) and the client's queue take, and the last wait.
  const std::string one = bytesOf(request(hostile.command("getMap")));
  std::string five;
  for (int i = 0; i < 5; ++i)
    five += one;
  hostile.sendRaw(five.data(), five.size());
  for (int turn = 0; turn < 500; ++turn)
    server.loopOnce();
  if (handler.getSendCount() == 0)
    return 4;
  // 35 more, as the attack sends them.
  std::string burst;
  for (int i = 0; i < 35; ++i)
    burst += one;
  const long before = residentPages();
  hostile.sendRaw(burst.data(), burst.size());
  for (int turn = 0; turn < 500; ++turn)
    server.loopOnce();
  const long after = residentPages();
  if (before < 0 || after < 0)
    return 5;
  *grownKb = (after - before) * (sysconf(_SC_PAGESIZE) / 1024);
  server.close();
  return 0;
}
}

TEST(MapServerResidentTest, FortyDownloadsAskedForAndNeverReadDoNotGrowTheServer)
{
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
  {
    long grownKb = -1;
    const int result = growthOfUnreadDownloadsAfterTheFirstFive(&grownKb);
    if (write(pipeFds[1], &grownKb, sizeof(grownKb)) != sizeof(grownKb))
      _exit(20);
    _exit(result);
  }
  close(pipeFds[1]);
  long grownKb = -1;
  ASSERT_EQ(read(pipeFds[0], &grownKb, sizeof(grownKb)), static_cast<ssize_t>(sizeof(grownKb)));
  close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
  // Each request used to queue the whole map anew, some 15 MB each (its
  // 60,000 lines, a packet each): the 35 after the first five cost 500 MB.
  // Now they wait (without their packets made) or are refused.
  EXPECT_LT(grownKb, 8 * 1024);
  std::printf("resident size grew by %ld kB\n", grownKb);
}
