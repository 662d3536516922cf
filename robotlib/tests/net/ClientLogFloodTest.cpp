/*
 * Floods the client with packets and then counts the captured log lines that hold a given text.
 * Two tests do so over a loopback connection, with a scripted server in the background and the
 * client running asynchronously, so what both sides share is atomic. The table test instead hands
 * packets straight to a fake client. Where the interval has to pass, a replaceable clock is moved
 * by hand, so no test waits for it. Captured lines are read through static functions of
 * LogCapture, so a capture must be in scope before anything is logged.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>

#include "FakeClient.h"
#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyClientFileLister.h"
#include "RyClientHandlerConfig.h"
#include "RyUtil.h"
#include "ScriptedServer.h"

// A robot that repeats what the library's client logs a line for (packets
// of commands it never listed or that nothing handles, connection commands
// out of turn, bad datagrams, answers nobody asked for) cannot grow the
// client's log beyond a line per interval and kind, with the count of those
// left out.

namespace
{
/// The lines that hold the text.
std::vector<std::string> linesWith(const std::string &text)
{
  std::vector<std::string> found;
  for (const std::string &line : LogCapture::lines())
    if (line.find(text) != std::string::npos)
      found.push_back(line);
  return found;
}

// Takes the packet by value: finish() completes the copy, and the caller can pass the same
// unfinished packet again, as the flood does a hundred times.
std::string wire(RyNetPacket packet)
{
  packet.finish();
  return std::string(packet.getBuf(), packet.getLength());
}

struct ConfigArrived
{
  void got() { ++count; }
  // Atomic because the running client raises it while the test's own loop polls it.
  std::atomic<int> count{0};
};

/// A client connected to the scripted robot, with a configuration handler
/// that counts the configurations arrived.
struct ConfigClient
{
  // The callback is in place before the tests start the client and ask for a configuration, so
  // none arrives uncounted. The identity given here is the "robot: " in front of the expected log
  // line.
  explicit ConfigClient(int port) : handler(&client), gotCB(&arrived, &ConfigArrived::got)
  {
    client.setLogIdentity("robot");
    isConnected = client.blockingConnect("127.0.0.1", port, false);
    handler.addGotConfigCB(&gotCB);
  }
  // The handler keeps to this client, so the client is declared first: it is built before the
  // handler and destroyed after it.
  RyClientBase client;
  RyClientHandlerConfig handler;
  ConfigArrived arrived;
  RyFunctorC<ConfigArrived> gotCB;
  bool isConnected = false;
};
}

// The robot lists the configuration requests and, while the client waits
// for its configuration, sends thousands of packets (1 KB each) of a
// command it never listed: the log holds a line of them, not their bytes,
// and the configuration that follows them arrives.
TEST(ClientLogFloodTest, ARobotsPacketsOfACommandItNeverListedLeaveTheLogSmall)
{
  LogCapture capture(RyLog::Normal);
  // 3000 packets of 1008 bytes are about 3 MB, well above the 1 MB the log may reach at the end. A
  // log that took in the packets' bytes would fail that check.
  const int flood = 3000;
  RyNetPacket unlisted;
  unlisted.setCommand(999);
  const std::string kilobyte(1000, '\x07');
  unlisted.writeBytes(kilobyte.data(), static_cast<int>(kilobyte.size()));
  // A hundred finished packets are joined into one string, so the whole flood takes 30 sends.
  const std::string hundred = [&] {
    std::string bytes;
    for (int i = 0; i < 100; ++i)
      bytes += wire(unlisted);
    return bytes;
  }();

  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> flooded{false};
  std::atomic<bool> stop{false};
  server.run([&](ScriptedServer &s) {
    // The script waits for the request for the flags and then for the one for the sections. The
    // flood starts after both, when the client is already waiting for its answer.
    if (!s.logIn({{256, "getConfigBySections"}, {257, "getConfigSectionFlags"}}) ||
        !s.expect(257) || !s.expect(256))
      return;
    for (int sent = 0; sent < flood; sent += 100)
      if (!s.sendRaw(hundred))
        return;
    // Set before the answer goes out, so it is true by the time the client can have its
    // configuration.
    flooded = true;
    RyNetPacket flags;
    flags.setCommand(257);
    flags.writeInt32(0);
    // A packet of the sections command with nothing in it ends the configuration and lets the
    // handler report it.
    RyNetPacket end;
    end.setCommand(256);
    if (!s.send(flags) || !s.send(end))
      return;
    // Keeps the script from ending while the test still needs the connection.
    while (!stop)
      RyUtil::sleep(1);
  });
  ConfigClient robot(server.port());
  ASSERT_TRUE(robot.isConnected);
  robot.client.runAsync();
  robot.handler.requestConfigFromServer();
  RyTime start;
  // Gives up after 30 seconds, so a lost configuration shows up as a failed count and not as a
  // hang.
  while (robot.arrived.count == 0 && start.msecSince() < 30000)
    RyUtil::sleep(1);
  // Has to come before server.join(): the script sleeps until it sees this flag, and the join
  // would wait for it forever.
  stop = true;
  robot.client.stopRunning();
  robot.client.disconnect();
  server.join();

  EXPECT_TRUE(flooded);
  EXPECT_EQ(robot.arrived.count, 1) << "the configuration after the flood arrived";
  EXPECT_LT(LogCapture::bytes(), 1024u * 1024u);
  const std::vector<std::string> told = linesWith("Got packet for 999 which doesn't exist");
  ASSERT_EQ(told.size(), 1u);
  // The length is the 1000 data bytes and 8 more of the packet itself. Just the first few data
  // bytes are shown, which keeps the line short whatever the packet's size.
  EXPECT_EQ(told[0], "robot: Got packet for 999 which doesn't exist, packet was 1008 long (data: 07 "
                     "07 07 07 07 07 07 07 07 07 07 07 07 07 07 07 ...), dropped");
}

// A robot answers each configuration request with 100,000 parameter records
// of a type the client does not know (ESC): the log holds a line of them,
// with the robot's byte escaped, not a line a record, also at the next
// request; once the interval has passed, one more line tells how many were
// left out. The configurations still arrive.
TEST(ClientLogFloodTest, ARobotsRecordsOfAnUnknownTypeLeaveTheLogSmall)
{
  LogCapture capture(RyLog::Normal);
  // 100,000 records at 2000 a packet make 50 packets for each request, and three rounds bring
  // 300,000 records in all.
  const int records = 100000;
  const int perPacket = 2000;
  const int rounds = 3;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> stop{false};
  server.run([&](ScriptedServer &s) {
    if (!s.logIn({{256, "getConfigBySections"}}))
      return;
    for (int round = 0; round < rounds; ++round)
    {
      if (!s.expect(256))
        return;
      for (int sent = 0; sent < records; sent += perPacket)
      {
        RyNetPacket packet;
        packet.setCommand(256);
        for (int i = 0; i < perPacket; ++i)
        {
          packet.writeInt8('P');
          packet.writeString("p");
          packet.writeString("");
          packet.writeInt8(1);
          // The type the client does not know. As a control character it must not reach the log
          // raw, so the line shows it as \x1b.
          packet.writeInt8('\x1b');
        }
        if (!s.send(packet))
          return;
      }
      RyNetPacket end;
      end.setCommand(256);
      if (!s.send(end))
        return;
    }
    while (!stop)
      RyUtil::sleep(1);
  });
  ConfigClient robot(server.port());
  ASSERT_TRUE(robot.isConnected);
  std::atomic<long long> now{1000000};
  // The clock is set before runAsync, so it is not exchanged under a running client. Its value is
  // atomic because the client may read it while the loop below moves it on.
  robot.handler.setClock([&] { return now.load(); });
  robot.client.runAsync();
  for (int round = 0; round < rounds; ++round)
  {
    // Time stands still for the first two rounds and passes the interval just before the last, so
    // the first record of that round is the one that may be logged again.
    if (round == rounds - 1)
      now += 10001;
    robot.handler.requestConfigFromServer();
    RyTime start;
    // The count equals the round's number until that round's configuration has arrived, so the
    // next request is not sent early.
    while (robot.arrived.count == round && start.msecSince() < 30000)
      RyUtil::sleep(1);
  }
  stop = true;
  robot.client.stopRunning();
  robot.client.disconnect();
  server.join();

  EXPECT_EQ(robot.arrived.count, rounds);
  EXPECT_LT(LogCapture::bytes(), 1024u * 1024u);
  const std::vector<std::string> told = linesWith("RyClientArg::createArg() unsupported param type");
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0], "RyClientArg::createArg() unsupported param type \\x1b");
  // The first round leaves out 99,999 records after the one logged, and the second all 100,000,
  // which makes 199,999. The first record of the third round brings this line, and the rest of
  // that round is held back again.
  EXPECT_EQ(told[1],
            "RyClientArg::createArg() unsupported param type \\x1b (199999 more not logged)");
  // The handler logs a line of its own for the same records. It is held back in the same way, so
  // it too appears once at the start and once after the interval.
  EXPECT_EQ(linesWith("RyClientHandlerConfig unknown param type").size(), 2u);
}

namespace
{
/// A client and the services a case needs, their log limiters on one clock.
struct Scene
{
  // The clocks capture this and read now at each call, so moving now moves all of them at once,
  // and a scene has to stay where it was built.
  Scene()
  {
    client.getPeerLog()->setClock([this] { return now; });
    client.setServerAddress(0x7F000001);
  }
  FakeClient client;
  // The two services are declared after the client they use, so they are destroyed before it.
  std::unique_ptr<RyClientHandlerConfig> config;
  std::unique_ptr<RyClientFileLister> lister;
  long long now = 1000000;

  // The scene stays the owner, and the pointer returned is good until the next call or the scene's
  // end.
  RyClientHandlerConfig *makeConfig()
  {
    config.reset(new RyClientHandlerConfig(&client));
    config->setClock([this] { return now; });
    return config.get();
  }
  RyClientFileLister *makeLister()
  {
    lister.reset(new RyClientFileLister(&client));
    lister->setLogClock([this] { return now; });
    return lister.get();
  }
  void receiveUdp(RyNetPacket packet, uint32_t fromIp, uint16_t fromPort)
  {
    // A packet just written has to look like one that arrived: it is completed, set back to the
    // start for reading and marked as Udp. The address and port are given in host order and turned
    // into network order for the socket structure.
    packet.finish();
    packet.resetRead();
    packet.setTransport(RyNetPacket::Udp);
    sockaddr_in from = {};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(fromIp);
    from.sin_port = htons(fromPort);
    client.processPacketUdp(&packet, &from);
  }
};

// An empty text adds nothing to the packet, not even an empty string, so command(256) has no
// content at all.
RyNetPacket command(int number, const std::string &text = "")
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(number));
  if (!text.empty())
    packet.writeString(text.c_str());
  return packet;
}
}

// Each line a robot can make the client repeat, packet after packet: the
// first is logged, the next thousand are counted, and once the interval
// has passed one more line tells how many were left out.
TEST(ClientLogFloodTest, EachLineARobotCanRepeatIsLoggedOncePerIntervalWithItsCount)
{
  // setUp brings a new client into the state in which the packet is out of place, send delivers
  // that packet once, and line is a part of the log line it causes.
  struct Case
  {
    const char *what;
    std::function<void(Scene &)> setUp;
    std::function<void(Scene &)> send;
    const char *line;
  };
  const std::vector<Case> cases = {
    {"a command never listed", [](Scene &s) { s.client.connectWith({{256, "data"}}); },
     [](Scene &s) { s.client.receive(command(999, "x")); }, "Got packet for 999 which doesn't exist"},
    {"a listed command nothing handles", [](Scene &s) { s.client.connectWith({{256, "data"}}); },
     [](Scene &s) { s.client.receive(command(256)); }, "No functor to handle command 256"},
    {"an introduction once connected", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) { s.client.receive(command(2)); }, "Introduction received when not in"},
    {"a udp introduction over tcp", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) { s.client.receive(command(3)); }, "Client got udp introduction over tcp"},
    {"connected again", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) { s.client.receive(command(5)); }, "Connected packet received not during"},
    {"rejected once connected", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) { s.client.receive(command(6)); }, "Rejected packet received after connected"},
    {"told to use tcp only again", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) { s.client.receive(command(7)); }, "Client told to only use tcp."},
    {"udp confirmed again", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) { s.client.receive(command(4)); }, "udp connection to server confirmed"},
    {"a list entry of a command never listed", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) {
       // The list holds one entry, for 999. The client was connected without any commands, so
       // there is nothing the entry could belong to.
       RyNetPacket list = command(131);
       list.writeUInt16(1);
       list.writeUInt16(999);
       list.writeString("arg");
       list.writeString("ret");
       s.client.receive(list);
     },
     "buildList: Unknown command"},
    {"a list entry that renames another", [](Scene &s) { s.client.connectWith({{256, "a"}}); },
     [](Scene &s) {
       // 256 is known from the connection, so already the first packet meets an existing entry,
       // and each repeat does so again.
       RyNetPacket list = command(130);
       list.writeUInt16(256);
       list.writeString("a");
       list.writeString("again");
       s.client.receive(list);
     },
     "buildList: Entry number 256 for data a replaces data a"},
    {"a packet before the introduction",
     [](Scene &s) { s.client.setState(RyClientBase::STATE_OPENED_SOCKET); },
     [](Scene &s) { s.client.receive(command(256)); },
     "Packet other than introduction received when in STATE_OPENED_SOCKET"},
    {"a packet before the acceptance",
     [](Scene &s) { s.client.setState(RyClientBase::STATE_EXCHANGED_INTROS); },
     [](Scene &s) { s.client.receive(command(256)); }, "In STATE_EXCHANGE_INTROS and received"},
    {"data before the data list",
     [](Scene &s) { s.client.setState(RyClientBase::STATE_AWAITING_DATA_LIST); },
     [](Scene &s) { s.client.receive(command(256)); }, "Bogus packet of 256 command"},
    {"a udp confirmation before the data list",
     [](Scene &s) { s.client.setState(RyClientBase::STATE_AWAITING_DATA_LIST); },
     [](Scene &s) { s.client.receive(command(4)); }, "Udp Confirmation received when not in"},
    {"a udp introduction before the connection", [](Scene &) {},
     [](Scene &s) {
       RyNetPacket intro = command(3);
       intro.writeUInt32(1);
       s.receiveUdp(intro, 0x7F000001, 7000);
     },
     "Udp introduction packet received while not connected"},
    {"a udp introduction with a wrong key", [](Scene &s) { s.client.connectWith({}); },
     [](Scene &s) {
       // The client is connected and the sender's address is right, which leaves the key as the
       // reason for the refusal.
       RyNetPacket intro = command(3);
       intro.writeUInt32(0xdeadbeef);
       s.receiveUdp(intro, 0x7F000001, 7000);
     },
     "Udp introduction packet received with wrong introKey"},
    {"datagrams from another address", [](Scene &s) { s.client.connectWith({{256, "data"}}); },
     [](Scene &s) { s.receiveUdp(command(256), 0x7F000009, 7005); },
     "Bogus UDP packet from 127.0.0.9 7005"},
    {"configuration packets nobody asked for",
     [](Scene &s) {
       // The one request made here is answered by the first empty packet. The thousand that follow
       // have no request behind them.
       s.client.connectWith({{300, "getConfigBySections"}});
       s.makeConfig()->requestConfigFromServer();
     },
     [](Scene &s) { s.client.receive(command(300)); }, "Got config from server."},
    {"records of a type the client does not know",
     [](Scene &s) {
       s.client.connectWith({{305, "getConfigBySections"}});
       s.makeConfig()->requestConfigFromServer();
     },
     [](Scene &s) {
       RyNetPacket record = command(305);
       record.writeInt8('P');
       record.writeString("p");
       record.writeString("");
       record.writeInt8(1);
       // A printable type appears in the line as it is, unlike the escaped control character in
       // the test above.
       record.writeInt8('?');
       s.client.receive(record);
     },
     "RyClientArg::createArg() unsupported param type ?"},
    {"answers to a save nobody made",
     [](Scene &s) {
       s.client.connectWith({{301, "setConfig"}, {303, "getConfigBySections"}});
       s.makeConfig()->requestConfigFromServer();
     },
     [](Scene &s) { s.client.receive(command(301, "refused\nagain")); },
     "Saving config to server had error: refused\\x0aagain"},
    {"defaults nobody asked for",
     [](Scene &s) {
       s.client.connectWith({{302, "getConfigDefaults"}, {303, "getConfigBySections"}});
       RyClientHandlerConfig *config = s.makeConfig();
       config->requestConfigFromServer();
       config->requestDefaultConfigFromServer();
     },
     [](Scene &s) { s.client.receive(command(302)); }, "received default config"},
    {"a listing past the limits, sent again and again",
     [](Scene &s) {
       s.client.connectWith({{304, "getDirListing"}});
       RyClientFileLister *lister = s.makeLister();
       lister->setLimits(1, 0);
       lister->listDirectory("big");
     },
     [](Scene &s) {
       RyNetPacket reply = command(304);
       reply.writeUInt16(0);
       reply.writeString("big");
       reply.writeUInt16(0);
       // Announces the two entries that follow, each a name and three numbers. They go past the
       // limits of 1 and 0 set above, so the listing is refused each time it is sent.
       reply.writeUInt16(2);
       for (const char *name : {"a", "b"})
       {
         reply.writeString(name);
         reply.writeUInt32(1);
         reply.writeUInt32(2);
         reply.writeUInt32(3);
       }
       s.client.receive(reply);
     },
     "RyClientFileLister: Refused the listing of 'big'"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // Captures at the Verbose level, so that cases whose line is logged below the normal level are
    // counted too.
    LogCapture capture(RyLog::Verbose);
    // A new scene for each case starts with limiters that have counted nothing yet.
    Scene scene;
    scene.client.setLogIdentity("robot", true, 0);
    c.setUp(scene);
    // Drops what the set-up logged, so that only lines caused by the sent packets are counted.
    LogCapture::clearLines();
    // The clock does not move during these 1001 packets: one is logged and 1000 are held back. The
    // packet sent after the clock has moved is logged itself and is not part of that 1000.
    for (int i = 0; i < 1001; ++i)
      c.send(scene);
    EXPECT_EQ(linesWith(c.line).size(), 1u);
    scene.now += 10001;
    c.send(scene);
    const std::vector<std::string> told = linesWith(c.line);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1].find(" (1000 more not logged)"), std::string::npos) << told[1];
  }
}
