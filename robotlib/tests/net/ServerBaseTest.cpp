#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerData.h"
#include "ScratchDir.h"
#include "RyUtil.h"
#include "ServerTestPeer.h"

namespace
{
// Data of a small robot server: its map name, answered with a text.
struct MapServer
{
  // The flags choose a server without UDP, one with a slow thread, and one that may queue idle
  // work; by default it has UDP and neither of the others. The functors hold this object's
  // address, so a MapServer must stay where it was built.
  explicit MapServer(bool tcpOnly = false, bool slow = false, bool idle = false)
    : server(false, "Test", false, "", "", true, false, false, slow, idle),
      mapNameCB(this, &MapServer::getMapName), bigCB(this, &MapServer::getBig),
      echoCB(this, &MapServer::echo)
  {
    // The groups differ on purpose: getMapName is in Map, echo in Admin and getBig in none. The
    // user file test relies on this to tell what a user with only the Map group gets to see.
    server.addData("getMapName", "the map's name", &mapNameCB, "none", "string: map name",
                   "Map", "RETURN_SINGLE");
    server.addData("getBig", "too much", &bigCB, "none", "none", nullptr, nullptr);
    server.addData("echo", "echo", &echoCB, "string", "string", "Admin", nullptr);
    // Port 0 lets the system pick a free port, so tests can run side by side; they read the real
    // one back with getTcpPort(). A constructor cannot return the result, so it is kept in opened.
    opened = server.open(0, "127.0.0.1", tcpOnly);
  }
  void getMapName(RyServerClient *client, RyNetPacket *)
  {
    // Counts runs of the handler, not replies received, so a test can see that periodic sending
    // goes on or has stopped without looking at the peer.
    ++mapNameCalls;
    RyNetPacket reply;
    // No command is set on the reply. The tests take it under the number of the request, so
    // filling that in is left to the client object's send call.
    reply.writeString(mapName.c_str());
    // Sent "by UDP": a command that came over TCP is still answered over TCP.
    sentOk = client->sendPacketUdp(&reply);
  }
  void getBig(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    // Fits the packet's buffer, but not the protocol's 32000 bytes.
    std::string text(31995, 'x');
    // The text and its terminator make 31996 bytes; with 6 bytes of header and 2 of checksum the
    // packet comes to 32004, just over the limit.
    reply.writeString(text.c_str());
    sentOk = client->sendPacketTcp(&reply);
  }
  void echo(RyServerClient *client, RyNetPacket *packet)
  {
    char buf[256];
    // The buffer size goes along because the argument comes from the peer and may be longer than
    // 256 bytes: one test sends 1000 bytes with no terminator.
    packet->bufToStr(buf, sizeof(buf));
    RyNetPacket reply;
    reply.writeString(buf);
    client->sendPacketTcp(&reply);
  }

  RyServerBase server;
  RyFunctor2C<MapServer, RyServerClient *, RyNetPacket *> mapNameCB;
  RyFunctor2C<MapServer, RyServerClient *, RyNetPacket *> bigCB;
  RyFunctor2C<MapServer, RyServerClient *, RyNetPacket *> echoCB;
  std::string mapName = "warehouse.map";
  int mapNameCalls = 0;
  // Result of the latest send by getMapName or getBig; echo leaves it alone.
  bool sentOk = false;
  bool opened = false;
};

// Reads the first string of a packet. Rewinding first makes the result independent of what was
// read before, so a packet can be passed in at any read position.
std::string readText(RyNetPacket &packet)
{
  char buf[2048];
  packet.resetRead();
  packet.bufToStr(buf, sizeof(buf));
  return buf;
}

// Builds a request for repeated data: the wanted command's number, then the interval. With 0 the
// data comes at every pass of the loop; with -1 it is answered once and after that comes only by
// broadcast. Arguments for the command itself are appended after the interval, as the broadcast
// test does.
RyNetPacket requestPacket(unsigned int command, int32_t interval)
{
  RyNetPacket packet;
  packet.setCommand(129);
  packet.writeUInt16(static_cast<uint16_t>(command));
  packet.writeInt32(interval);
  return packet;
}
}

TEST(ServerBaseTest, RegistryNumbersFrom256AndRefusesTakenNamesAndNumbers)
{
  RyServerBase server;
  // The server registers these three names itself, so the first name added by a user of the class
  // gets 259. A result of 0 means that the name is not known.
  EXPECT_EQ(server.findCommandFromName("identSetSelfIdentifier"), 256u);
  EXPECT_EQ(server.findCommandFromName("identSetHereGoal"), 257u);
  EXPECT_EQ(server.findCommandFromName("requestOnceReturnIsAlwaysTcp"), 258u);
  EXPECT_EQ(server.findCommandFromName("idleProcessingPending"), 0u);

  EXPECT_TRUE(server.addData("getMapName", "", nullptr, "", ""));
  EXPECT_EQ(server.findCommandFromName("getMapName"), 259u);
  EXPECT_FALSE(server.addData("getMapName", "other", nullptr, "", ""));
  // A number given explicitly does not move the running counter, and neither does a refused
  // addition: after 259, the refused duplicate and the fixed 1000, "next" still gets 260.
  EXPECT_TRUE(server.addDataAdvanced("fixed", "", nullptr, "", "", nullptr, nullptr, 1000));
  EXPECT_FALSE(server.addDataAdvanced("fixed2", "", nullptr, "", "", nullptr, nullptr, 1000));
  EXPECT_TRUE(server.addData("next", "", nullptr, "", ""));
  EXPECT_EQ(server.findCommandFromName("fixed"), 1000u);
  EXPECT_EQ(server.findCommandFromName("next"), 260u);

  // The additional flags are joined to those of data added from here on. "later" ends up with both
  // flags, while "next", added before, stays without.
  server.setAdditionalDataFlags("SLOW_PACKET");
  EXPECT_TRUE(server.addData("later", "", nullptr, "", "", nullptr, "RETURN_SINGLE"));
  EXPECT_TRUE(server.dataHasFlag("later", "SLOW_PACKET"));
  EXPECT_TRUE(server.dataHasFlag("later", "RETURN_SINGLE"));
  EXPECT_FALSE(server.dataHasFlag("next", "SLOW_PACKET"));
  EXPECT_FALSE(server.dataHasFlag("missing", "SLOW_PACKET"));

  // The seventh argument makes the server accept connection ids from clients; the command for it
  // has a number far outside the running sequence.
  RyServerBase taker(false, "", false, "", "", false, true);
  EXPECT_EQ(taker.findCommandFromName("identSetConnectionID"), 40000u);
}

TEST(ServerBaseTest, CommandGroupListing)
{
  RyServerBase server;
  server.addData("b", "", nullptr, "", "", "Map");
  server.addData("a", "", nullptr, "", "", "map");
  server.addData("c", "", nullptr, "", "");
  server.addGroupDescription("Map", "map things");
  server.addGroupDescription("Map", "ignored");
  ScratchDir dir;
  std::string path = dir.path() + "/groups.txt";
  server.logCommandGroupsToFile(path.c_str());
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  // Group names are matched without regard to case and keep the spelling seen first, so "map"
  // joins "Map". Commands inside a group follow their numbers, which is why b comes before a, and
  // the second description of a group is not taken.
  std::vector<std::string> expected = {
    "CommandGroup None is c",
    "CommandGroup Map has description map things",
    "CommandGroup Map is b a",
    "CommandGroup RobotInfo has no description",
    "CommandGroup RobotInfo is identSetSelfIdentifier identSetHereGoal requestOnceReturnIsAlwaysTcp",
    "Groups None Map RobotInfo",
  };
  EXPECT_EQ(lines, expected);
}

TEST(ServerBaseTest, IntroductionLoginAndDataList)
{
  MapServer map;
  ASSERT_TRUE(map.opened);
  EXPECT_GT(map.server.getTcpPort(), 0);
  EXPECT_GE(map.server.getUdpPort(), map.server.getTcpPort());

  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  EXPECT_EQ(peer.myIntro.version, "alpha");
  EXPECT_EQ(peer.myIntro.udpPort, map.server.getUdpPort());
  EXPECT_LT(peer.myIntro.passwordKey.size(), 100u);
  // The password key travels as a string and goes into the login digest, so its characters have to
  // stay in a printable range.
  for (char c : peer.myIntro.passwordKey)
  {
    EXPECT_GE(c, '0');
    EXPECT_LE(c, 'y');
  }
  // Without user info every data is listed, in command order.
  std::vector<std::string> names = peer.listedNames();
  // identGetConnectionID comes first, so its number lies below the 256 at which the other names
  // start. It is listed because MapServer passes true as the sixth constructor argument.
  std::vector<std::string> expected = {"identGetConnectionID", "identSetSelfIdentifier",
                                       "identSetHereGoal", "requestOnceReturnIsAlwaysTcp",
                                       "getMapName", "getBig", "echo"};
  EXPECT_EQ(names, expected);
  // The server's UDP introduction carries the intro key.
  RyNetPacket udpIntro;
  ASSERT_TRUE(peer.take(map.server, 3, &udpIntro, true));
  // The key is read as a signed number; the cast makes a key with its top bit set compare equal to
  // the unsigned one from the TCP introduction.
  EXPECT_EQ(static_cast<uint32_t>(udpIntro.readInt32()), peer.myIntro.introKey);
  EXPECT_EQ(map.server.getNumClients(), 1);
}

TEST(ServerBaseTest, RequestOnceAndPeriodicAndStop)
{
  MapServer map;
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  unsigned int cmd = peer.command("getMapName");
  ASSERT_NE(cmd, 0u);

  // Sending the data's own number as the command, with no request around it, asks for a single
  // answer and leaves no interval behind.
  RyNetPacket once;
  once.setCommand(static_cast<uint16_t>(cmd));
  peer.send(once);
  RyNetPacket reply;
  ASSERT_TRUE(peer.take(map.server, static_cast<uint16_t>(cmd), &reply));
  EXPECT_EQ(readText(reply), "warehouse.map");
  EXPECT_TRUE(peer.myUdpPackets.empty() ||
              peer.myUdpPackets.front().getCommand() != cmd);

  // A new request is answered at once and then at its interval (0: every pass).
  peer.send(requestPacket(cmd, 0));
  ASSERT_TRUE(peer.take(map.server, static_cast<uint16_t>(cmd), &reply, true));
  int before = map.mapNameCalls;
  // One more call could still belong to the first answer; three more show that the server repeats
  // the data by itself.
  ASSERT_TRUE(peer.pumpUntil(map.server, [&]() { return map.mapNameCalls >= before + 3; }));
  EXPECT_EQ(map.server.getFrequency(cmd), 0);

  RyNetPacket stop;
  stop.setCommand(130);
  stop.writeUInt16(static_cast<uint16_t>(cmd));
  peer.send(stop);
  // getFrequency gives the interval, here 0 before the stop, -1 when clients wait only for
  // broadcasts, and -2 when no client wants the data.
  ASSERT_TRUE(peer.pumpUntil(map.server, [&]() { return map.server.getFrequency(cmd) == -2; }));
  int stopped = map.mapNameCalls;
  // The result is not needed: the call keeps the server's loop running for a while, in which a
  // request still alive at interval 0 would raise the count.
  peer.cameDuring(map.server, 0, 10);
  EXPECT_EQ(map.mapNameCalls, stopped);
}

TEST(ServerBaseTest, BroadcastReachesOnlyClientsThatAsked)
{
  MapServer map;
  ServerTestPeer asking;
  ServerTestPeer other;
  ASSERT_TRUE(asking.connectAndLogin(map.server));
  ASSERT_TRUE(other.connectAndLogin(map.server));
  unsigned int cmd = asking.command("echo");
  RyNetPacket request = requestPacket(cmd, -1);
  request.writeString("hi");
  asking.send(request);
  // Takes the immediate answer out of the way, so that the next packet with this number can only
  // be the broadcast.
  ASSERT_TRUE(asking.take(map.server, static_cast<uint16_t>(cmd), nullptr));
  EXPECT_EQ(map.server.getFrequency(cmd), -1);

  EXPECT_TRUE(map.server.broadcastPacketTcp(nullptr, "echo"));
  RyNetPacket got;
  ASSERT_TRUE(asking.take(map.server, static_cast<uint16_t>(cmd), &got));
  // A broadcast without a packet sends the bare command. The length 0 also tells it from the
  // echoed "hi".
  EXPECT_EQ(got.getDataLength(), 0);
  EXPECT_FALSE(other.cameDuring(map.server, static_cast<uint16_t>(cmd)));

  LogCapture capture;
  EXPECT_FALSE(map.server.broadcastPacketTcp(nullptr, "nothing"));
  map.server.close();
  EXPECT_FALSE(map.server.broadcastPacketTcp(nullptr, "echo"));
  EXPECT_EQ(map.server.getFrequency(cmd), -2);
}

TEST(ServerBaseTest, UserFileDecidesLoginAndVisibleData)
{
  ScratchDir dir;
  // After the version line each line gives a user's name, password and groups; "all" stands for
  // every group.
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser mapper pw1 Map\nuser root pw2 all\n";
  MapServer map;
  ASSERT_TRUE(map.server.loadUserInfo("users.txt", dir.path().c_str()));
  // The server key is part of what the client digests along with the password key and password, so
  // each login below has to pass the same one.
  map.server.setServerKey("serverkey");

  {
    LogCapture capture;
    ServerTestPeer wrong;
    ASSERT_TRUE(wrong.connect(map.server.getTcpPort()));
    RyNetPacket packet;
    ASSERT_TRUE(wrong.take(map.server, 2, &packet));
    wrong.login(wrong.readIntro(packet), "mapper", "nope", "serverkey");
    RyNetPacket rejected;
    ASSERT_TRUE(wrong.take(map.server, 6, &rejected));
    EXPECT_EQ(rejected.readInt16(), 1);
    EXPECT_TRUE(wrong.pumpUntil(map.server, [&]() { return wrong.closed(); }));
    EXPECT_TRUE(LogCapture::contains("Rejected user 'mapper' or password"));
    for (const std::string &line : LogCapture::lines())
    {
      EXPECT_EQ(line.find("pw1"), std::string::npos) << line;
      EXPECT_EQ(line.find("serverkey"), std::string::npos) << line;
    }
  }

  ServerTestPeer mapper;
  ASSERT_TRUE(mapper.connectAndLogin(map.server, "mapper", "pw1", "serverkey"));
  // mapper sees its own group and getBig, which has no group. The ident commands are missing as
  // well as echo, while root gets all seven: four ident commands and the three of MapServer.
  std::vector<std::string> expected = {"getMapName", "getBig"};
  EXPECT_EQ(mapper.listedNames(), expected);
  // A command of a group the user lacks is not served even when sent by number.
  RyNetPacket echo;
  echo.setCommand(static_cast<uint16_t>(map.server.findCommandFromName("echo")));
  echo.writeString("x");
  mapper.send(echo);
  EXPECT_FALSE(mapper.cameDuring(map.server, echo.getCommand()));

  ServerTestPeer root;
  ASSERT_TRUE(root.connectAndLogin(map.server, "root", "pw2", "serverkey"));
  EXPECT_EQ(root.listedNames().size(), 7u);
}

TEST(ServerBaseTest, HostilePacketsNeverBringTheServerDown)
{
  MapServer map;
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  LogCapture capture;

  // Noise, a length beyond the protocol, a bad checksum.
  const unsigned char noise[] = {0x00, 0xFF, 0x0F, 0x0C, 0xFF, 0xFF, 0x10, 0x01};
  peer.sendRaw(noise, sizeof(noise));
  RyNetPacket bad;
  bad.setCommand(static_cast<uint16_t>(peer.command("getMapName")));
  bad.finish();
  // The change comes after finish(), which has already written the checksum at the end. XOR with a
  // value other than zero is sure to alter the byte, and sendRaw() passes the packet on without
  // finishing it again.
  bad.getBuf()[bad.getLength() - 1] ^= 0x5A;
  peer.sendRaw(bad.getBuf(), bad.getLength());
  // Unknown commands, requests for unknown data, cut-short requests.
  RyNetPacket unknown;
  unknown.setCommand(9999);
  peer.send(unknown);
  peer.send(requestPacket(9998, 100));
  RyNetPacket shortRequest;
  shortRequest.setCommand(129);
  // One byte where the two of a command number are due; the stop request below carries none at
  // all.
  shortRequest.writeUInt8(1);
  peer.send(shortRequest);
  RyNetPacket shortStop;
  shortStop.setCommand(130);
  peer.send(shortStop);
  // A second login while connected.
  peer.login(peer.myIntro, "x", "y");
  // A string argument with no end.
  RyNetPacket echo;
  echo.setCommand(static_cast<uint16_t>(peer.command("echo")));
  std::string text(1000, 'e');
  // writeBytes() adds no terminator, unlike writeString(), so the handler's read meets the end of
  // the data before the end of a string.
  echo.writeBytes(text.c_str(), static_cast<int>(text.size()));
  peer.send(echo);

  // Still served.
  RyNetPacket once;
  // TCP keeps the order, so an answer to this request shows that the server got past everything
  // sent above and found the start of a packet again after the noise.
  once.setCommand(static_cast<uint16_t>(peer.command("getMapName")));
  peer.send(once);
  RyNetPacket reply;
  ASSERT_TRUE(peer.take(map.server, once.getCommand(), &reply));
  EXPECT_EQ(readText(reply), "warehouse.map");
  EXPECT_TRUE(LogCapture::contains("which doesn't exist"));
  EXPECT_FALSE(peer.closed());
}

TEST(ServerBaseTest, ShortLoginIsRefusedEvenWithoutUsers)
{
  MapServer map;
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connect(map.server.getTcpPort()));
  ASSERT_TRUE(peer.take(map.server, 2, nullptr));
  RyNetPacket cut;
  // No user file is loaded, and other tests log in to such a server without naming a user. A login
  // that ends after two bytes is still answered with the rejection, command 6.
  cut.setCommand(2);
  cut.writeUInt16(1);
  peer.send(cut);
  RyNetPacket rejected;
  ASSERT_TRUE(peer.take(map.server, 6, &rejected));
  EXPECT_EQ(rejected.readInt16(), 1);
}

TEST(ServerBaseTest, OversizedReplyIsRefusedNotCut)
{
  MapServer map;
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  LogCapture capture;
  RyNetPacket big;
  big.setCommand(static_cast<uint16_t>(peer.command("getBig")));
  // sentOk starts out false, so without this the wait below would end at once, before the handler
  // had run.
  map.sentOk = true;
  peer.send(big);
  ASSERT_TRUE(peer.pumpUntil(map.server, [&]() { return !map.sentOk; }));
  EXPECT_TRUE(LogCapture::contains("packet is bad at"));
  EXPECT_FALSE(peer.cameDuring(map.server, big.getCommand()));
}

TEST(ServerBaseTest, ShutdownReachesTheClient)
{
  MapServer map;
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  map.server.close();
  RyNetPacket bye;
  RyTime start;
  bool got = false;
  while (!got && start.msecSince() < 5000)
  {
    // Only the peer is polled from here on. The server's loop no longer runs, so close() itself
    // has to have sent the farewell, command 1.
    peer.poll();
    for (const RyNetPacket &packet : peer.myPackets)
      got = got || packet.getCommand() == 1;
  }
  EXPECT_TRUE(got);
}

TEST(ServerBaseTest, ConnectionIdsAreHandedOutOncePerClient)
{
  MapServer map;
  ServerTestPeer first;
  ServerTestPeer second;
  ASSERT_TRUE(first.connectAndLogin(map.server));
  ASSERT_TRUE(second.connectAndLogin(map.server));
  uint16_t cmd = static_cast<uint16_t>(first.command("identGetConnectionID"));
  auto ask = [&](ServerTestPeer &peer) {
    RyNetPacket packet;
    packet.setCommand(cmd);
    peer.send(packet);
    RyNetPacket reply;
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this lambda
    // returns one.
    EXPECT_TRUE(peer.take(map.server, cmd, &reply));
    EXPECT_EQ(reply.getDataLength(), 4);
    return reply.readUInt32();
  };
  EXPECT_EQ(ask(first), 1u);
  EXPECT_EQ(ask(second), 2u);
  // Asking again gives the same number: the id belongs to the connection, not to the request.
  EXPECT_EQ(ask(first), 1u);
}

TEST(ServerBaseTest, AnIdSetByTheClientTiesItsConnectionAndIsNotHandedOutAgain)
{
  // A robot's server that both takes ids from a central server's client
  // and hands out its own.
  RyServerBase server(false, "Robot", false, "", "", true, true);
  ASSERT_TRUE(server.open(0, "127.0.0.1", true));
  ServerTestPeer tied;
  ServerTestPeer fresh;
  ASSERT_TRUE(tied.connectAndLogin(server));
  ASSERT_TRUE(fresh.connectAndLogin(server));
  const uint16_t set = static_cast<uint16_t>(tied.command("identSetConnectionID"));
  const uint16_t get = static_cast<uint16_t>(tied.command("identGetConnectionID"));
  ASSERT_NE(set, 0);
  auto ask = [&](ServerTestPeer &peer) {
    RyNetPacket packet;
    packet.setCommand(get);
    peer.send(packet);
    RyNetPacket reply;
    EXPECT_TRUE(peer.take(server, get, &reply));
    return reply.readUInt32();
  };
  RyNetPacket setId;
  setId.setCommand(set);
  // 1 is the id the server would hand out first, so the two would collide if the server did not
  // skip an id already set.
  setId.writeUInt32(1);
  tied.send(setId);
  // A set request without its id changes nothing.
  RyNetPacket empty;
  empty.setCommand(set);
  tied.send(empty);
  // tied asks first. Its packets are handled in order, so its answer shows that the id was set
  // before fresh asks for one.
  EXPECT_EQ(ask(tied), 1u) << "the id set is the connection's own";
  EXPECT_EQ(ask(fresh), 2u) << "the id set elsewhere is skipped";
}

TEST(ServerBaseTest, TcpOnlyServerSaysSoAndAnswersOverTcp)
{
  MapServer map(true);
  ASSERT_TRUE(map.opened);
  EXPECT_EQ(map.server.getUdpPort(), 0);
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  EXPECT_EQ(peer.myIntro.udpPort, 0);
  unsigned int cmd = peer.command("getMapName");
  peer.send(requestPacket(cmd, 100));
  // The handler calls sendPacketUdp() here too; with no UDP port on the server the reply has to
  // come by TCP.
  ASSERT_TRUE(peer.take(map.server, static_cast<uint16_t>(cmd), nullptr));
  EXPECT_TRUE(peer.myUdpPackets.empty());
}

TEST(ServerBaseTest, SlowPacketsRunInTheSlowThread)
{
  MapServer map(false, true, false);
  RyFunctor2C<MapServer, RyServerClient *, RyNetPacket *> slowCB(&map, &MapServer::getMapName);
  ASSERT_TRUE(map.server.addData("slowName", "", &slowCB, "", "", nullptr, "SLOW_PACKET"));
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(map.server));
  RyNetPacket slow;
  slow.setCommand(static_cast<uint16_t>(peer.command("slowName")));
  peer.send(slow);
  RyNetPacket reply;
  ASSERT_TRUE(peer.take(map.server, slow.getCommand(), &reply));
  EXPECT_EQ(readText(reply), "warehouse.map");
}

TEST(ServerBaseTest, AFullSlowQueueDropsCommandsWithALogLineAndRunsTheRest)
{
  // The first command blocks the slow thread until released, so that the
  // queue only fills.
  struct Slow
  {
    std::atomic<bool> released{false};
    std::atomic<int> calls{0};
    std::mutex mutex;
    std::vector<std::string> args;
    void handle(RyServerClient *, RyNetPacket *packet)
    {
      // Eight zeroed bytes and at most seven read leave the text terminated. Seven is the width of
      // the index at the front of each argument.
      char text[8] = {};
      packet->bufToData(text, 7);
      {
        // The test's thread reads args while this one fills it. The lock is given back before the
        // wait, or the test could not look at args while the handler blocks.
        std::lock_guard<std::mutex> guard(mutex);
        args.push_back(text);
      }
      // The cap only keeps a failed test from hanging: a loaded machine
      // (or ThreadSanitizer) may take well over 10 s to fill the queue, and
      // a handler that ends early makes room for one packet too many.
      RyTime start;
      while (!released && start.msecSince() < 60000)
        RyUtil::sleep(1);
      // Counted after the wait, so calls tells how many commands have finished, while the size of
      // args tells how many have started.
      ++calls;
    }
  };
  struct Case
  {
    const char *name;
    size_t argBytes; // beyond the index text
    int queued;      // what the queue takes after the blocking one
  };
  const size_t bigArg = 30000;
  // Length of one big packet: 6 bytes of header, 30000 of padding, 7 digits with their terminator
  // and 2 of checksum, 30016 in all. Dividing the byte limit by it and rounding down gives the
  // number of whole packets that fit.
  const long bigLength = 6 + static_cast<long>(bigArg) + 8 + 2;
  const std::vector<Case> cases = {
    {"count", 0, RyServerClient::MAX_QUEUED_PACKETS},
    {"bytes", bigArg, static_cast<int>(RyServerClient::MAX_QUEUED_BYTES / bigLength)},
  };
  for (const Case &c : cases)
  {
    LogCapture capture(RyLog::Normal);
    // The handler outlives the server, whose slow thread may still run it
    // when a check fails; that thread is let go first.
    Slow slow;
    RyFunctor2C<Slow, RyServerClient *, RyNetPacket *> slowCB(&slow, &Slow::handle);
    MapServer map(false, true, false);
    struct Release
    {
      Slow &slow;
      // Runs before the destructor of map, as the later local goes first, and also when an ASSERT
      // leaves the test early. The slow thread is then free before the server is taken down.
      ~Release() { slow.released = true; }
    } release{slow};
    ASSERT_TRUE(map.server.addData("slowName", "", &slowCB, "", "", nullptr, "SLOW_PACKET"));
    ServerTestPeer peer;
    ASSERT_TRUE(peer.connectAndLogin(map.server)) << c.name;
    const uint16_t command = static_cast<uint16_t>(peer.command("slowName"));
    auto packetBytes = [&](int index) {
      // The 64 extra bytes leave room for the index, header and checksum, which need 16. With
      // 30000 bytes of padding the size is 30064, still within 16 bits.
      RyNetPacket packet(static_cast<uint16_t>(c.argBytes + 64));
      packet.setCommand(command);
      char text[8];
      std::snprintf(text, sizeof(text), "%07d", index);
      std::string arg = text + std::string(c.argBytes, 'a');
      packet.writeString(arg.c_str());
      packet.finish();
      return std::string(packet.getBuf(), packet.getLength());
    };
    ASSERT_TRUE(peer.sendPumping(map.server, packetBytes(0)));
    // Once the handler has noted packet 0, that packet has left the queue and the slow thread is
    // busy. The queue is then empty, and exactly c.queued more packets fit.
    ASSERT_TRUE(peer.pumpUntil(map.server, [&]() {
      std::lock_guard<std::mutex> guard(slow.mutex);
      return slow.args.size() == 1;
    }));
    // Enough to go past the 10th drop, so that a log line for every drop would show up as 25 lines
    // instead of 2.
    const int dropped = 25;
    std::string all;
    for (int i = 1; i <= c.queued + dropped; ++i)
      all += packetBytes(i);
    ASSERT_TRUE(peer.sendPumping(map.server, all)) << c.name;
    // Commands are read in order: once this is answered, all were seen.
    RyNetPacket marker;
    // getMapName carries no slow flag, so the loop answers it while the slow thread is still
    // blocked.
    marker.setCommand(static_cast<uint16_t>(peer.command("getMapName")));
    peer.send(marker);
    ASSERT_TRUE(peer.take(map.server, marker.getCommand(), nullptr)) << c.name;

    // Told at the 1st and 10th drop, not at every one.
    EXPECT_EQ(LogCapture::count("Dropped slow command slowName from 127.0.0.1"), 2) << c.name;
    EXPECT_TRUE(LogCapture::contains("(10 dropped so far)")) << c.name;

    slow.released = true;
    // The queue is worked off on the slow thread, answering nothing: each
    // call is progress.
    ASSERT_TRUE(peer.pumpUntil(
      map.server, [&]() { return slow.calls == c.queued + 1; },
      [&]() { return static_cast<long long>(slow.calls.load()); }))
      << c.name << " ran " << slow.calls;
    EXPECT_FALSE(peer.cameDuring(map.server, 0, 50));
    EXPECT_EQ(slow.calls, c.queued + 1) << c.name;
    std::lock_guard<std::mutex> guard(slow.mutex);
    ASSERT_EQ(slow.args.size(), static_cast<size_t>(c.queued + 1));
    // Arguments 0 to c.queued in sequence show that the queue keeps its order and that a full
    // queue turns away the newest packets, not those already waiting.
    for (int i = 0; i <= c.queued; ++i)
      ASSERT_EQ(std::atoi(slow.args[static_cast<size_t>(i)].c_str()), i) << c.name;
  }
}

TEST(ServerBaseTest, IdlePacketsAndIdleCallbacksOnlyWhereAllowed)
{
  struct Counter
  {
    int calls = 0;
    void call() { ++calls; }
  } counter;
  RyFunctorC<Counter> idleCB(&counter, &Counter::call);

  MapServer plain;
  EXPECT_EQ(plain.server.findCommandFromName("idleProcessingPending"), 0u);
  // A server without idle processing refuses the callback instead of keeping one that would never
  // run.
  EXPECT_FALSE(plain.server.addIdleSingleShotCallback(&idleCB));
  // Without permissions a flagged command runs at once in the loop.
  RyFunctor2C<MapServer, RyServerClient *, RyNetPacket *> plainIdleCB(&plain, &MapServer::getMapName);
  ASSERT_TRUE(plain.server.addData("idleName", "", &plainIdleCB, "", "", nullptr,
                                   "RETURN_SINGLE|IDLE_PACKET"));
  ServerTestPeer plainPeer;
  ASSERT_TRUE(plainPeer.connectAndLogin(plain.server));
  RyNetPacket direct;
  direct.setCommand(static_cast<uint16_t>(plainPeer.command("idleName")));
  plainPeer.send(direct);
  ASSERT_TRUE(plainPeer.take(plain.server, direct.getCommand(), nullptr));

  MapServer idle(false, false, true);
  EXPECT_NE(idle.server.findCommandFromName("idleProcessingPending"), 0u);
  RyFunctor2C<MapServer, RyServerClient *, RyNetPacket *> idleNameCB(&idle, &MapServer::getMapName);
  ASSERT_TRUE(idle.server.addData("idleName", "", &idleNameCB, "", "", nullptr,
                                  "RETURN_SINGLE|IDLE_PACKET"));
  EXPECT_TRUE(idle.server.addIdleSingleShotCallback(&idleCB));
  ServerTestPeer peer;
  ASSERT_TRUE(peer.connectAndLogin(idle.server));
  ASSERT_TRUE(peer.pumpUntil(idle.server, [&]() { return counter.calls == 1; }));
  RyNetPacket queued;
  queued.setCommand(static_cast<uint16_t>(peer.command("idleName")));
  peer.send(queued);
  RyNetPacket reply;
  ASSERT_TRUE(peer.take(idle.server, queued.getCommand(), &reply));
  EXPECT_EQ(readText(reply), "warehouse.map");
  // Still 1 although the loop went on to serve an idle command: a single-shot callback is dropped
  // after its run.
  EXPECT_EQ(counter.calls, 1);
}

TEST(ServerBaseTest, AUserLogsInWhileAnotherUsersSlowCommandRuns)
{
  // A slow command runs on the slow thread as long as it takes; meanwhile
  // the loop goes on, and a newcomer's login is served.
  struct Slow
  {
    std::atomic<bool> started{false};
    std::atomic<bool> released{false};
    void handle(RyServerClient *, RyNetPacket *)
    {
      // Tells the test that the slow thread is now occupied; without waiting for it, the newcomer
      // might log in before the command has begun.
      started = true;
      RyTime start;
      while (!released && start.msecSince() < 60000)
        RyUtil::sleep(1);
    }
  } slow;
  RyFunctor2C<Slow, RyServerClient *, RyNetPacket *> slowCB(&slow, &Slow::handle);
  MapServer map(false, true, false);
  struct Release
  {
    Slow &slow;
    ~Release() { slow.released = true; }
  } release{slow};
  ASSERT_TRUE(map.server.addData("slowName", "", &slowCB, "", "", nullptr, "SLOW_PACKET"));
  ServerTestPeer busy;
  ASSERT_TRUE(busy.connectAndLogin(map.server));
  RyNetPacket request;
  request.setCommand(static_cast<uint16_t>(busy.command("slowName")));
  busy.send(request);
  ASSERT_TRUE(busy.pumpUntil(map.server, [&]() { return slow.started.load(); }));
  ServerTestPeer newcomer;
  EXPECT_TRUE(newcomer.connectAndLogin(map.server));
  // Nobody has released the handler yet, so the login did not have to wait for that.
  EXPECT_FALSE(slow.released.load());
}
