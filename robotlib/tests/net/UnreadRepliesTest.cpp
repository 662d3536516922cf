#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostilePeers.h"
#include "LogCapture.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerHandlerFiles.h"
#include "ScratchDir.h"

// A logged in peer that asks and never reads the answers must not make the
// server hold its answers without bound: while a client's replies wait, its
// requests wait in the system's buffers, and a client whose replies stay
// unread is dropped.

namespace
{
/// A robot server with the file services and a status of 8,000 bytes that a
/// client may ask for once or periodically, on a test clock.
struct StatusServer
{
  StatusServer() : statusCB(this, &StatusServer::status)
  {
    std::ofstream(dir.path() + "/users.txt")
      << "UserInfoVersion1\nuser ann pw1 Status\nuser bob pw2 FileDownloading\n";
    dir.write("served/notes.txt", "notes\n");
    server.addData("status", "a status of 8,000 bytes", &statusCB, "none", "string", "Status",
                   "RETURN_SINGLE");
    server.setClock([this]() { return clock.load(); });
    files.reset(new RyServerHandlerFiles(&server, dir.file("served").c_str()));
  }
  ~StatusServer() { server.close(); }
  bool open()
  {
    if (!server.loadUserInfo("users.txt", dir.path().c_str()) || !server.open(0, "127.0.0.1"))
      return false;
    server.runAsync();
    return true;
  }
  /// What the replies waiting hold once the dropped clients have gone
  /// (10 s at most).
  long queuedOnceEmptied()
  {
    RyTime emptying;
    while (server.getQueuedReplyBytes() > 0 && emptying.msecSince() < 10000)
      RyUtil::sleep(5);
    return server.getQueuedReplyBytes();
  }
  void status(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString(std::string(7999, 's').c_str());
    client->sendPacketTcp(&reply);
  }

  ScratchDir dir;
  std::atomic<long long> clock{0};
  RyServerBase server{false, "Unread"};
  RyFunctor2C<StatusServer, RyServerClient *, RyNetPacket *> statusCB;
  std::unique_ptr<RyServerHandlerFiles> files;
};

/// The most the server may hold for one client: its bound, the reply that
/// took it over, and one periodic reply.
const long MOST_HELD = 2L * 1024 * 1024 + 2 * (8000 + 8 + RyServerClient::QUEUED_PACKET_COST);
}

TEST(UnreadRepliesTest, APeerThatNeverReadsItsRepliesHoldsABoundAndIsDroppedInTime)
{
  struct Case
  {
    const char *name;
    bool periodic;
  };
  const Case cases[] = {
    {"a million requests, each answered once", false},
    {"one request for the status every 0 ms", true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    StatusServer robot;
    ASSERT_TRUE(robot.open());
    const int port = robot.server.getTcpPort();
    hostilepeers::RawPeer ann;
    ASSERT_EQ(ann.login(port, "ann", "pw1", 10000), 5);
    // The system's buffers do not grow meanwhile: what it took of the
    // replies while the clock stood still would make the queue dip under
    // its bound and start its time-out again.
    ann.setReceiveBuffer(4096);
    const unsigned int status = ann.command("status");
    ASSERT_NE(status, 0u);

    // The requests, as fast as the connection takes them; nothing read.
    std::atomic<bool> stop{false};
    std::thread asking([&]() {
      RyNetPacket request;
      if (c.periodic)
      {
        request.setCommand(129);
        request.writeUInt16(static_cast<uint16_t>(status));
        request.writeInt32(0);
      }
      else
        request.setCommand(static_cast<uint16_t>(status));
      request.finish();
      const std::string one(request.getBuf(), request.getLength());
      std::string all;
      for (int i = 0; i < (c.periodic ? 1 : 1000000); ++i)
        all += one;
      long offset = 0;
      while (!stop.load() && offset >= 0 && offset < static_cast<long>(all.size()))
      {
        offset = ann.writeSome(all, offset);
        RyUtil::sleep(1);
      }
    });

    // The server answers as far as its bound, and holds no more however
    // long the peer goes on.
    long most = 0;
    RyTime watching;
    bool over = false;
    while (watching.msecSince() < 20000)
    {
      const long held = robot.server.getQueuedReplyBytes();
      most = std::max(most, held);
      over = over || held > 2L * 1024 * 1024;
      // Over the bound for a good while: the peer's writes have stopped
      // or keep filling the system's buffers, the server reads no more.
      if (over && watching.msecSince() > 1500)
        break;
      RyUtil::sleep(5);
    }
    EXPECT_TRUE(over) << "the server never held its bound";
    EXPECT_LE(most, MOST_HELD);

    // Meanwhile another user is served.
    int entries = 0;
    EXPECT_GE(hostilepeers::listTopFolder(port, "127.0.0.3", "bob", "pw2", 10, &entries), 0);
    EXPECT_EQ(entries, 1);
    EXPECT_LE(robot.server.getQueuedReplyBytes(), MOST_HELD);

    // Its replies stay unread: past the time-out it is dropped.
    EXPECT_FALSE(ann.closedWithoutReading());
    robot.clock = 60001;
    RyTime dropping;
    while (!ann.closedWithoutReading() && dropping.msecSince() < 10000)
      RyUtil::sleep(5);
    EXPECT_TRUE(ann.closedWithoutReading());
    stop = true;
    asking.join();
    EXPECT_EQ(robot.queuedOnceEmptied(), 0);
  }
}

TEST(UnreadRepliesTest, ManyPeersThatNeverReadHoldTheBoundOfAllTogetherAndAreDroppedInTime)
{
  // Each peer asks as fast as its connection takes it and reads nothing;
  // alone, each would stay under its own bound, but together they would
  // hold many times the bound of all.
  const long perClient = 256L * 1024;
  const long allClients = 1024L * 1024;
  const int peers = 40;
  LogCapture capture(RyLog::Terse);
  StatusServer robot;
  robot.server.setSendQueueBounds(perClient, allClients, 60000);
  ASSERT_TRUE(robot.open());
  const int port = robot.server.getTcpPort();
  std::vector<std::unique_ptr<hostilepeers::RawPeer>> slow;
  for (int i = 0; i < peers; ++i)
  {
    slow.emplace_back(new hostilepeers::RawPeer);
    const std::string from = "127.0.8." + std::to_string(i % 4 + 1);
    ASSERT_EQ(slow.back()->login(port, "ann", "pw1", 10000, from.c_str()), 5) << i;
    slow.back()->setReceiveBuffer(4096);
  }
  RyNetPacket request;
  request.setCommand(static_cast<uint16_t>(slow[0]->command("status")));
  request.finish();
  const std::string one(request.getBuf(), request.getLength());
  std::string all;
  for (int i = 0; i < 100000; ++i)
    all += one;
  std::atomic<bool> stop{false};
  std::thread asking([&]() {
    std::vector<long> offsets(slow.size(), 0);
    while (!stop.load())
    {
      for (size_t i = 0; i < slow.size(); ++i)
        if (offsets[i] >= 0 && offsets[i] < static_cast<long>(all.size()))
          offsets[i] = slow[i]->writeSome(all, offsets[i]);
      RyUtil::sleep(1);
    }
  });

  // What one client may hold past its share: the reply that took it over,
  // and the packet's cost.
  const long reply = 8000 + 8 + RyServerClient::QUEUED_PACKET_COST;
  const long mostHeld = 2 * allClients + (peers + 1) * 2 * reply;
  long most = 0;
  bool over = false;
  RyTime watching;
  while (watching.msecSince() < 20000)
  {
    const long held = robot.server.getQueuedReplyBytes();
    most = std::max(most, held);
    over = over || held > allClients;
    if (over && watching.msecSince() > 1500)
      break;
    RyUtil::sleep(5);
  }
  EXPECT_TRUE(over) << "the peers never held the bound of all";
  EXPECT_LE(most, mostHeld);

  // Meanwhile another user is served.
  for (int i = 0; i < 3; ++i)
  {
    int entries = 0;
    EXPECT_GE(hostilepeers::listTopFolder(port, "127.0.0.3", "bob", "pw2", 10, &entries), 0);
    EXPECT_EQ(entries, 1);
  }
  EXPECT_LE(robot.server.getQueuedReplyBytes(), mostHeld);

  // Their replies stay unread: past the time-out every one is dropped.
  robot.clock = 60001;
  RyTime dropping;
  const auto dropped = [&]() {
    int count = 0;
    for (auto &peer : slow)
      count += peer->closedWithoutReading();
    return count;
  };
  while (dropped() < peers && dropping.msecSince() < 10000)
    RyUtil::sleep(5);
  EXPECT_EQ(dropped(), peers);
  stop = true;
  asking.join();
  EXPECT_EQ(robot.queuedOnceEmptied(), 0);
}
