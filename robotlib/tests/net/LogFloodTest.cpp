#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "HostilePeers.h"
#include "LogCapture.h"
#include "RyLogLimiter.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"
#include "SocketPair.h"

// A peer that repeats what the server logs a line for (stray packets,
// requests before its login, unknown commands, refused requests, new
// connections) cannot grow the log beyond a line per interval and kind,
// with the count of those left out; many peers together cannot either.
// The floods are those of an attacker, at a size that runs in seconds; the
// log is measured where its lines go out (the logger's hook).

namespace
{
std::string repeated(const std::string &bytes, int times)
{
  std::string all;
  all.reserve(bytes.size() * static_cast<size_t>(times));
  for (int i = 0; i < times; ++i)
    all += bytes;
  return all;
}

std::string bytesOf(RyNetPacket packet)
{
  packet.finish();
  return std::string(packet.getBuf(), packet.getLength());
}

struct LogFlood : public ::testing::Test
{
  void SetUp() override
  {
    base.write("notes.txt", "notes\n");
    files.reset(new RyServerHandlerFiles(&server, base.path().c_str()));
    // The limiters' clock stands still unless a test moves it.
    server.getPeerLog()->setClock([this] { return clock.load(); });
    server.getActivityLog()->setClock([this] { return clock.load(); });
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
  }
  void TearDown() override { server.close(); }

  /// Logs the peer in once what it sent before has been read: the
  /// server's answer tells that it has.
  bool loginAfter(ServerTestPeer &peer)
  {
    peer.login(peer.myIntro, "", "");
    return peer.take(server, 5, nullptr) && peer.take(server, 129, &peer.myList);
  }
  /// A request with an answer, sent after the flood: when it comes, every
  /// packet of the flood has been read.
  bool answeredAfter(ServerTestPeer &peer)
  {
    RyNetPacket ask;
    ask.setCommand(static_cast<uint16_t>(peer.command("getDefaultUploadDownloadDir")));
    peer.send(ask);
    return peer.take(server, ask.getCommand(), nullptr);
  }

  std::atomic<long long> clock{1000000};
  ScratchDir base;
  RyServerBase server{false, "Flood"};
  std::unique_ptr<RyServerHandlerFiles> files;
};
}

TEST_F(LogFlood, APeersFloodsAreLoggedOncePerIntervalWithTheirCount)
{
  const int flood = 20000;
  struct Case
  {
    const char *name;
    bool loggedIn;
    bool answered;
    std::function<std::string(ServerTestPeer &)> packet;
    const char *line;
  };
  const std::vector<Case> cases = {
    {"unknown command before login", false, false,
     [](ServerTestPeer &) { return wire(300, ""); }, "Rogue packet command"},
    {"request before login", false, false,
     [](ServerTestPeer &) {
       RyNetPacket request;
       request.setCommand(129);
       request.writeUInt16(300);
       request.writeInt32(-1);
       return bytesOf(request);
     },
     "Got a request while not connected"},
    {"unknown command of a user", true, false,
     [](ServerTestPeer &) { return wire(9999, ""); }, "which doesn't exist"},
    {"refused deletion of a missing long name", true, true,
     [](ServerTestPeer &peer) {
       return wire(static_cast<int>(peer.command("deleteFile")), std::string(1000, 'x'));
     },
     "RyServerHandlerFiles: Delete of 'xxx"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Normal);
    ServerTestPeer peer;
    RyNetPacket intro;
    if (c.loggedIn)
      ASSERT_TRUE(peer.connectAndLogin(server));
    else
    {
      ASSERT_TRUE(peer.connect(server.getTcpPort()));
      ASSERT_TRUE(peer.take(server, 2, &intro));
      peer.myIntro = peer.readIntro(intro);
    }
    clock += 60000;
    LogCapture::clearLines();

    const std::string packet = c.packet(peer);
    // In slices; the answers (refusals) are counted and dropped as they
    // come, all of them before the request that ends the flood.
    const std::string slice = repeated(packet, 500);
    size_t answers = 0;
    for (int sent = 0; sent < flood; sent += 500)
    {
      ASSERT_TRUE(peer.sendPumping(server, slice));
      answers += peer.myPackets.size();
      peer.myPackets.clear();
    }
    if (c.answered)
    {
      ASSERT_TRUE(peer.pumpUntil(server, [&]() {
        answers += peer.myPackets.size();
        peer.myPackets.clear();
        return answers >= static_cast<size_t>(flood);
      }));
    }
    ASSERT_TRUE(c.loggedIn ? answeredAfter(peer) : loginAfter(peer));
    EXPECT_EQ(LogCapture::count(c.line), 1);
    if (c.loggedIn)
    {
      // One more after the interval: its line tells how many were left out.
      clock += 10000;
      ASSERT_TRUE(peer.sendPumping(server, packet));
      ASSERT_TRUE(answeredAfter(peer));
      EXPECT_EQ(LogCapture::count(c.line), 2);
      EXPECT_EQ(LogCapture::count("(" + std::to_string(flood - 1) + " more not logged)"), 1);
    }
    // Without the bound: a line per packet, more than a megabyte.
    EXPECT_LT(LogCapture::bytes(), 16u * 1024);
    EXPECT_FALSE(peer.closed());
  }
}

TEST_F(LogFlood, ManyPeersTogetherAreBoundedAsOne)
{
  LogCapture capture(RyLog::Normal);
  server.getPeerLog()->setKeyedBounds(1, 20);
  server.getActivityLog()->setKeyedBounds(8, 30);
  const int peers = 60;
  std::vector<std::unique_ptr<ServerTestPeer>> all;
  const std::string stray = repeated(wire(300, ""), 50);
  for (int i = 0; i < peers; ++i)
  {
    all.emplace_back(new ServerTestPeer);
    ServerTestPeer &peer = *all.back();
    const std::string from = "127.0.5." + std::to_string(i + 1);
    RyNetPacket intro;
    ASSERT_TRUE(peer.connect(server.getTcpPort(), from.c_str())) << from;
    ASSERT_TRUE(peer.take(server, 2, &intro)) << from;
    peer.myIntro = peer.readIntro(intro);
    ASSERT_TRUE(peer.sendPumping(server, stray)) << from;
  }
  for (auto &peer : all)
    ASSERT_TRUE(loginAfter(*peer));
  // Each address had its line until the lines of all of them were used up.
  EXPECT_EQ(LogCapture::count("Rogue packet command"), 20);
  EXPECT_EQ(LogCapture::count("New connection from"), 30);

  // The next interval: the bound of all holds for every kind of line.
  clock += 10000;
  LogCapture::clearLines();
  for (auto &peer : all)
    ASSERT_TRUE(peer->sendPumping(server, wire(9999, "")));
  for (auto &peer : all)
    ASSERT_TRUE(answeredAfter(*peer));
  EXPECT_EQ(LogCapture::count("which doesn't exist"), 20);
}

TEST_F(LogFlood, ConnectionsAndDatagramsFromOneAddressAreBounded)
{
  LogCapture capture(RyLog::Normal);
  // Connections opened and closed as fast as the server takes them.
  for (int i = 0; i < 300; ++i)
  {
    ServerTestPeer peer;
    RyNetPacket intro;
    ASSERT_TRUE(peer.connect(server.getTcpPort(), "127.0.6.1"));
    ASSERT_TRUE(peer.take(server, 2, &intro));
  }
  for (int i = 0; i < 20; ++i)
    server.loopOnce();
  EXPECT_EQ(LogCapture::count("New connection from 127.0.6.1"), 8);
  EXPECT_LE(LogCapture::count("Connection to 127.0.6.1 closed"), 1);

  // Datagrams from a stranger, and broken ones.
  ServerTestPeer stranger;
  ASSERT_TRUE(stranger.connect(server.getTcpPort(), "127.0.6.2"));
  for (int batch = 0; batch < 40; ++batch)
  {
    for (int i = 0; i < 50; ++i)
      stranger.sendUdp(RyNetPacket(), server.getUdpPort());
    for (int i = 0; i < 3; ++i)
      server.loopOnce();
  }
  EXPECT_EQ(LogCapture::count("from bogus source"), 1);
  EXPECT_LT(LogCapture::bytes(), 16u * 1024);
}

TEST_F(LogFlood, PeersThatResetOrIntroduceUdpOverTcpBeforeTheirLoginAreBounded)
{
  // Each connection sends something before its login and goes: one byte
  // and a reset before the server took the connection in (its introduction
  // then cannot be written, and is dropped with the connection), or a UDP
  // introduction over TCP and a close.
  struct Case
  {
    const char *name;
    std::string bytes;
    bool resets;
    std::vector<const char *> lines;
  };
  const Case cases[] = {
    {"one byte and a reset", std::string(1, '\x0f'), true,
     {"Linux failed write with error", "Deleted 1 packets"}},
    {"a udp introduction over tcp", wire(3, ""), false, {"Got UDP introduction over tcp"}},
  };
  LogCapture capture(RyLog::Normal);
  int round = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ++round;
    // The next interval for every case.
    clock += 10000;
    LogCapture::clearLines();
    // From one address, then from many: a line per address and kind, and
    // no more than the bound of all together.
    const auto flood = [&](int addresses, int perAddress) {
      for (int i = 0; i < perAddress; ++i)
      {
        for (int a = 0; a < addresses; ++a)
        {
          const uint32_t from = (127u << 24) | (static_cast<uint32_t>(round) << 16) |
                                (static_cast<uint32_t>(addresses) << 8) |
                                static_cast<uint32_t>(a + 1);
          const int fd = hostilepeers::connectFrom(from, server.getTcpPort());
          ASSERT_GE(fd, 0);
          ASSERT_EQ(::write(fd, c.bytes.data(), c.bytes.size()),
                    static_cast<ssize_t>(c.bytes.size()));
          if (c.resets)
            hostilepeers::resetConnection(fd);
          else
          {
            // Read before it goes.
            server.loopOnce();
            server.loopOnce();
            ::close(fd);
          }
        }
        for (int pass = 0; pass < 3; ++pass)
          server.loopOnce();
      }
      for (int pass = 0; pass < 10; ++pass)
        server.loopOnce();
    };
    flood(1, 200);
    for (const char *line : c.lines)
      EXPECT_EQ(LogCapture::count(line), 1) << line;
    flood(100, 2);
    for (const char *line : c.lines)
      EXPECT_LE(LogCapture::count(line), 64) << line;
    EXPECT_LT(LogCapture::bytes(), 64u * 1024);
  }
}
