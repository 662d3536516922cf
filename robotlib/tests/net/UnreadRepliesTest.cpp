#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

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
/// A robot server with the file services, a status of 8,000 bytes that a
/// client may ask for once or periodically, and a tick of as many that the
/// server broadcasts, on a test clock.
struct StatusServer
{
  StatusServer() : statusCB(this, &StatusServer::status)
  {
    std::ofstream(dir.path() + "/users.txt")
      << "UserInfoVersion1\nuser ann pw1 Status\nuser bob pw2 FileDownloading\n";
    dir.write("served/notes.txt", "notes\n");
    server.addData("status", "a status of 8,000 bytes", &statusCB, "none", "string", "Status",
                   "RETURN_SINGLE");
    // Sent to all who asked for it (broadcastPacketTcp, broadcastPacketUdp).
    server.addData("tick", "8,000 bytes for all who ask", nullptr, "none", "string", "Status",
                   "RETURN_SINGLE");
    server.setClock([this]() { return clock.load(); });
    files.reset(new RyServerHandlerFiles(&server, dir.file("served").c_str()));
  }
  ~StatusServer() { server.close(); }
  /// runLoop false: the test turns the loop itself (loopOnce).
  bool open(bool runLoop = true)
  {
    if (!server.loadUserInfo("users.txt", dir.path().c_str()) || !server.open(0, "127.0.0.1"))
      return false;
    if (runLoop)
      server.runAsync();
    return true;
  }
  /// Serves a file of 4 MB, with the bound of all the replies and each
  /// one's share at allClients and room for 1,000 logins; opens.
  bool openServingBig(long allClients)
  {
    dir.write("served/big.bin", std::string(4 * 1024 * 1024, 'b'));
    server.setSendQueueBounds(allClients, allClients, 60000);
    server.setLoggedInBounds(1000, 1000);
    return open();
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

/// The server's test clock going four times as fast as the wall clock,
/// from a start on, until stopped (or gone): far from the time-outs, but
/// fast enough that room is made from those that have held more than their
/// share for a second.  Each tick may also look at the server.
class FastTime
{
public:
  FastTime(StatusServer &robot, long long from, std::function<void()> eachTick = {})
    : myThread([this, &robot, from, eachTick]() {
        RyTime ticked;
        while (!myIsStopped.load())
        {
          robot.clock = from + 4 * ticked.msecSince();
          if (eachTick)
            eachTick();
          RyUtil::sleep(1);
        }
      })
  {
  }
  ~FastTime() { stop(); }
  FastTime(const FastTime &) = delete;
  FastTime &operator=(const FastTime &) = delete;
  void stop()
  {
    myIsStopped = true;
    if (myThread.joinable())
      myThread.join();
  }

private:
  std::atomic<bool> myIsStopped{false};
  std::thread myThread;
};

/// Writes the bytes on every peer's connection (each once, to their end)
/// as fast as each takes them, until stop.
std::thread askingAll(const std::vector<std::unique_ptr<hostilepeers::RawPeer>> &peers,
                      const std::string &bytes, const std::atomic<bool> &stop)
{
  return std::thread([&peers, &bytes, &stop]() {
    std::vector<long> offsets(peers.size(), 0);
    while (!stop.load())
    {
      for (size_t i = 0; i < peers.size(); ++i)
        if (offsets[i] >= 0 && offsets[i] < static_cast<long>(bytes.size()))
          offsets[i] = peers[i]->writeSome(bytes, offsets[i]);
      RyUtil::sleep(1);
    }
  });
}

/// Samples what the server's replies hold (the most into most) until
/// reached(held) has answered true once and at least minMs have passed,
/// 20 s at most; whether it was reached.
bool watchHeld(RyServerBase &server, int minMs, long *most,
               const std::function<bool(long)> &reached)
{
  bool seen = false;
  RyTime watching;
  while (watching.msecSince() < 20000)
  {
    const long held = server.getQueuedReplyBytesNow();
    *most = std::max(*most, held);
    seen = seen || reached(held);
    if (seen && watching.msecSince() > minMs)
      break;
    RyUtil::sleep(2);
  }
  return seen;
}

/// A StatusServer with a 4 MB and a 100 KB file, a bound of all of 96 KB
/// (each one's share less than a reply), whose loop a thread turns until
/// the test stops it to turn it itself.
struct TurnedServer
{
  TurnedServer()
  {
    robot.dir.write("served/big.bin", std::string(4 * 1024 * 1024, 'b'));
    robot.dir.write("served/small.bin", std::string(100 * 1024, 's'));
    robot.server.setSendQueueBounds(2L * 1024 * 1024, ALL_CLIENTS, 60000);
    opened = robot.open(false);
    if (opened)
      pump = std::thread([this]() {
        while (pumping.load())
        {
          robot.server.loopOnce();
          RyUtil::sleep(1);
        }
      });
  }
  ~TurnedServer() { stopPump(); }
  /// Each of the peers asks for the 4 MB file, until they hold all the
  /// room there is (the most held into most); then the pump stops.
  /// Whether they came to hold it.
  bool fill(const std::vector<hostilepeers::RawPeer *> &peers, long *most)
  {
    RyNetPacket download;
    download.setCommand(static_cast<uint16_t>(peers.front()->command("getFile")));
    download.writeString("big.bin");
    for (hostilepeers::RawPeer *peer : peers)
      peer->send(download);
    const bool reached = watchHeld(robot.server, 200, most, [](long held) {
      return held > ALL_CLIENTS - RyServerClient::LARGEST_REPLY;
    });
    stopPump();
    return reached;
  }
  void stopPump()
  {
    if (pumping.exchange(false) && pump.joinable())
      pump.join();
  }
  static constexpr long ALL_CLIENTS = 96L * 1024;
  StatusServer robot;
  bool opened = false;
  std::atomic<bool> pumping{true};
  std::thread pump;
};

/// Logs count more peers in as bob, from 127.0.8.(first + 1) on, each
/// keeping its system from buffering more than receiveBuffer bytes of
/// what it is sent (0: as the system buffers); whether all logged in.
bool loginPeers(int port, int count, int first, int receiveBuffer,
                std::vector<std::unique_ptr<hostilepeers::RawPeer>> *peers)
{
  for (int i = first; i < first + count; ++i)
  {
    peers->emplace_back(new hostilepeers::RawPeer);
    const std::string from = "127.0.8." + std::to_string(i + 1);
    if (peers->back()->login(port, "bob", "pw2", 10000, from.c_str()) != 5)
      return false;
    if (receiveBuffer > 0)
      peers->back()->setReceiveBuffer(receiveBuffer);
  }
  return true;
}

/// Whether the packets read so far hold the whole of a download of the
/// file: the last packet of a download carries no bytes.
bool downloaded(const std::deque<RyNetPacket> &packets, const std::string &file, long bytes)
{
  long got = 0;
  for (RyNetPacket packet : packets)
  {
    packet.resetRead();
    char name[64];
    if (packet.readUInt16() != 0)
      continue;
    packet.bufToStr(name, sizeof(name));
    const uint32_t length = packet.readUInt32();
    if (name == file && packet.isValid() && length == 0)
      return got == bytes;
    got += length;
  }
  return false;
}

/// The most the server may hold for one client: its bound, the reply that
/// took it over, and one periodic reply.
const long MOST_HELD = 2L * 1024 * 1024 + 2 * (8000 + 8 + RyServerClient::QUEUED_PACKET_COST);
}

TEST(UnreadRepliesTest, APeerThatNeverReadsItsRepliesHoldsABoundAndIsDroppedInTime)
{
  // Whatever way the server comes to send to it: answers to its requests,
  // periodic data, broadcasts (over TCP, or meant for UDP and sent over
  // TCP to a peer that takes TCP only) and the answers to its UDP
  // introductions.
  enum Way
  {
    REQUESTS,
    PERIODIC,
    BROADCASTS_TCP,
    BROADCASTS_UDP,
    UDP_INTRODUCTIONS
  };
  struct Case
  {
    const char *name;
    Way way;
  };
  const Case cases[] = {
    {"a million requests, each answered once", REQUESTS},
    {"one request for the status every 0 ms", PERIODIC},
    {"broadcasts it asked for, sent over TCP", BROADCASTS_TCP},
    {"broadcasts sent over UDP, to a peer that takes TCP only", BROADCASTS_UDP},
    {"UDP introductions, each confirmed over TCP", UDP_INTRODUCTIONS},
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
    const bool broadcasts = c.way == BROADCASTS_TCP || c.way == BROADCASTS_UDP;

    // What it asks for, as fast as the connection takes it; nothing read.
    std::atomic<bool> stop{false};
    std::thread asking([&]() {
      RyNetPacket request;
      if (c.way == PERIODIC || broadcasts)
      {
        // Broadcasts only: a negative interval.
        request.setCommand(129);
        request.writeUInt16(static_cast<uint16_t>(broadcasts ? ann.command("tick") : status));
        request.writeInt32(broadcasts ? -1 : 0);
      }
      else
        request.setCommand(static_cast<uint16_t>(status));
      request.finish();
      const std::string one(request.getBuf(), request.getLength());
      if (c.way == UDP_INTRODUCTIONS)
      {
        RyNetPacket intro;
        intro.setCommand(3);
        intro.writeUInt32(ann.myAuthKey);
        intro.finish();
        const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in to = {};
        to.sin_family = AF_INET;
        to.sin_port = htons(ann.myUdpPort);
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        while (!stop.load())
        {
          for (int i = 0; i < 100; ++i)
            ::sendto(udp, intro.getBuf(), intro.getLength(), 0,
                     reinterpret_cast<const sockaddr *>(&to), sizeof(to));
          RyUtil::sleep(1);
        }
        ::close(udp);
        return;
      }
      std::string all;
      for (int i = 0; i < (c.way == REQUESTS ? 1000000 : 1); ++i)
        all += one;
      long offset = 0;
      while (!stop.load() && offset >= 0 && offset < static_cast<long>(all.size()))
      {
        offset = ann.writeSome(all, offset);
        RyUtil::sleep(1);
      }
    });
    // The server's periodic data for all who asked for it.
    std::thread broadcasting([&]() {
      RyNetPacket tick;
      tick.writeString(std::string(7999, 't').c_str());
      while (broadcasts && !stop.load())
      {
        if (c.way == BROADCASTS_TCP)
          robot.server.broadcastPacketTcp(&tick, "tick");
        else
          robot.server.broadcastPacketUdp(&tick, "tick");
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
    broadcasting.join();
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
  std::thread asking = askingAll(slow, all, stop);

  // A reply is queued only where it fits within the bound of all or the
  // client's share of it: whatever the number of peers, twice the bound.
  const long mostHeld = 2 * allClients;
  long most = 0;
  // The room of all taken: no room left for another reply, or a peer over
  // its own bound dropped at once for it (which frees the room in the same
  // turn).
  const bool reached = watchHeld(robot.server, 1500, &most, [&](long held) {
    return held > allClients - RyServerClient::LARGEST_REPLY ||
           std::any_of(slow.begin(), slow.end(),
                       [](const std::unique_ptr<hostilepeers::RawPeer> &peer) {
                         return peer->closedWithoutReading();
                       });
  });
  EXPECT_TRUE(reached) << "the peers never held the bound of all";
  EXPECT_LE(most, mostHeld);

  // Meanwhile another user is served: room is made for it once the peers
  // have read none of their replies for a second. Time goes on meanwhile
  // (four times as fast, far from the time-out): peers whose connections
  // took what they were sent hold nothing and are given room as the user
  // is, so that those that have held more than their share for a second
  // are not all from before the user came.
  FastTime time(robot, 1000);
  for (int i = 0; i < 3; ++i)
  {
    int entries = 0;
    EXPECT_GE(hostilepeers::listTopFolder(port, "127.0.0.3", "bob", "pw2", 10, &entries), 0);
    EXPECT_EQ(entries, 1);
  }
  time.stop();
  EXPECT_LE(robot.server.getQueuedReplyBytes(), mostHeld);

  // Their replies stay unread: past the time-out every one is dropped
  // (one that got room only once others had gone holds it a time-out
  // from then on).
  RyTime dropping;
  const auto dropped = [&]() {
    int count = 0;
    for (auto &peer : slow)
      count += peer->closedWithoutReading();
    return count;
  };
  while (dropped() < peers && dropping.msecSince() < 10000)
  {
    robot.clock += 60001;
    RyUtil::sleep(20);
  }
  EXPECT_EQ(dropped(), peers);
  stop = true;
  asking.join();
  EXPECT_EQ(robot.queuedOnceEmptied(), 0);
}

TEST(UnreadRepliesTest, TheRepliesOfAllStayWithinTwiceTheirBoundHoweverManyPeersHoldThem)
{
  // So many peers that the bound of all, shared among them, is less than
  // one reply each: each of them ready to hold at least a reply would take
  // the server far past its bound. A user is served meanwhile, by room
  // made from those that read nothing.
  const long allClients = 256L * 1024;
  const int peers = 48;
  struct Case
  {
    const char *name;
    const char *user;
    const char *password;
    // What each peer asks for, after its login.
    std::function<std::string(hostilepeers::RawPeer *)> requests;
  };
  const auto bytesOf = [](RyNetPacket packet, int times) {
    packet.finish();
    std::string all;
    for (int i = 0; i < times; ++i)
      all.append(packet.getBuf(), packet.getLength());
    return all;
  };
  const auto download = [bytesOf](hostilepeers::RawPeer *peer) {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(peer->command("getFile")));
    packet.writeString("big.bin");
    return bytesOf(packet, 1);
  };
  const Case cases[] = {
    {"requests answered with 8,000 bytes each", "ann", "pw1",
     [bytesOf](hostilepeers::RawPeer *peer) {
       RyNetPacket packet;
       packet.setCommand(static_cast<uint16_t>(peer->command("status")));
       return bytesOf(packet, 2000);
     }},
    {"a download of 4 MB", "bob", "pw2", download},
    {"a download and 30 listings", "bob", "pw2",
     [bytesOf, download](hostilepeers::RawPeer *peer) {
       RyNetPacket packet;
       packet.setCommand(static_cast<uint16_t>(peer->command("getDirListing")));
       packet.writeString("");
       return download(peer) + bytesOf(packet, 30);
     }},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    StatusServer robot;
    ASSERT_TRUE(robot.openServingBig(allClients));
    const int port = robot.server.getTcpPort();
    // Logged in four at a time.
    std::vector<std::unique_ptr<hostilepeers::RawPeer>> slow(peers);
    std::atomic<int> loggedIn{0};
    std::vector<std::thread> logins;
    for (int t = 0; t < 4; ++t)
      logins.emplace_back([&, t]() {
        for (int i = t; i < peers; i += 4)
        {
          std::unique_ptr<hostilepeers::RawPeer> peer(new hostilepeers::RawPeer);
          const std::string from = "127.0.8." + std::to_string(t + 1);
          if (peer->login(port, c.user, c.password, 10000, from.c_str()) != 5)
            continue;
          peer->setReceiveBuffer(4096);
          slow[static_cast<size_t>(i)] = std::move(peer);
          ++loggedIn;
        }
      });
    for (std::thread &login : logins)
      login.join();
    ASSERT_EQ(loggedIn.load(), peers);
    const std::string requests = c.requests(slow[0].get());
    std::atomic<bool> stop{false};
    std::thread asking = askingAll(slow, requests, stop);

    // They take what room there is, and no more.
    long most = 0;
    const bool reached = watchHeld(robot.server, 1000, &most, [&](long held) {
      return held >= allClients - RyServerClient::LARGEST_REPLY;
    });
    EXPECT_TRUE(reached) << "the peers never took the room there is";
    EXPECT_LE(most, 2 * allClients);

    // From a second later on, as time goes (four times as fast, far from
    // the time-out), room is made for a user from those that have read
    // none of their replies for a second, and the user is served while the
    // rest go on asking.
    FastTime time(robot, 1000,
                  [&]() { most = std::max(most, robot.server.getQueuedReplyBytesNow()); });
    int entries = 0;
    EXPECT_GE(hostilepeers::listTopFolder(port, "127.0.0.3", "bob", "pw2", 10, &entries), 0);
    EXPECT_EQ(entries, 2);
    time.stop();
    EXPECT_LE(most, 2 * allClients);

    // Once they go, so does what they held.
    stop = true;
    asking.join();
    slow.clear();
    EXPECT_EQ(robot.queuedOnceEmptied(), 0);
  }
}

TEST(UnreadRepliesTest, AUserWhoHoldsNothingIsServedWithinAFewTurnsBesidePeersThatReadNothing)
{
  // Peers that read nothing keep downloads going, which take whatever room
  // there is at the end of every turn of the server; a peer that reads
  // frees room during each turn as its replies go out, after the user's
  // place in the turn. The user, who holds nothing, asks for something:
  // it is served from the room freed during a turn, within a few turns,
  // and not only once peers have been dropped (the clock stands still: no
  // one has held anything for long). While the system's buffers still
  // take what is sent to the peers, they wait for room as the user does,
  // and each is served in turn; but their connections hold what they took
  // unread, so the user, who reads, comes before all ten of them, however
  // long they have waited and however lately they took a reply. The test
  // turns the server's loop itself, one turn at a time.
  struct Case
  {
    const char *name;
    // What the user sends, once logged in (none: another user logs in).
    std::function<std::string(hostilepeers::RawPeer *)> request;
    // Whether what it has read so far is the whole answer.
    std::function<bool(const std::deque<RyNetPacket> &)> answered;
    int mostTurns;
  };
  const auto finished = [](RyNetPacket packet) {
    packet.finish();
    return std::string(packet.getBuf(), packet.getLength());
  };
  const auto has = [](uint16_t command) {
    return [command](const std::deque<RyNetPacket> &packets) {
      return std::any_of(packets.begin(), packets.end(),
                         [command](const RyNetPacket &p) { return p.getCommand() == command; });
    };
  };
  const Case cases[] = {
    {"a login from elsewhere", nullptr, nullptr, 6},
    {"a listing of the top folder",
     [finished](hostilepeers::RawPeer *peer) {
       RyNetPacket listing;
       listing.setCommand(static_cast<uint16_t>(peer->command("getDirListing")));
       listing.writeString("");
       return finished(listing);
     },
     nullptr, 4},
    {"a download of 100 KB",
     [finished](hostilepeers::RawPeer *peer) {
       RyNetPacket download;
       download.setCommand(static_cast<uint16_t>(peer->command("getFile")));
       download.writeString("small.bin");
       return finished(download);
     },
     [](const std::deque<RyNetPacket> &packets) {
       return downloaded(packets, "small.bin", 100 * 1024);
     },
     // Each of its five packets has room within a few turns.
     20},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    TurnedServer turned;
    ASSERT_TRUE(turned.opened);
    StatusServer &robot = turned.robot;
    const long allClients = TurnedServer::ALL_CLIENTS;
    const int port = robot.server.getTcpPort();
    // The user first, so that it comes first in every turn.
    hostilepeers::RawPeer user;
    ASSERT_EQ(user.login(port, "bob", "pw2", 10000, "127.0.0.3"), 5);
    std::vector<std::unique_ptr<hostilepeers::RawPeer>> slow;
    ASSERT_TRUE(loginPeers(port, 10, 0, 4096, &slow));
    hostilepeers::RawPeer reader;
    ASSERT_EQ(reader.login(port, "bob", "pw2", 10000, "127.0.8.99"), 5);
    // Until they hold all the room there is (the reader too, which reads
    // nothing yet).
    std::vector<hostilepeers::RawPeer *> filling;
    for (auto &peer : slow)
      filling.push_back(peer.get());
    filling.push_back(&reader);
    long most = 0;
    EXPECT_TRUE(turned.fill(filling, &most));

    // Each turn begins once what was sent has reached the server's system.
    if (c.request)
    {
      ASSERT_TRUE(user.writeAll(c.request(&user)) && user.delivered(5000));
    }
    hostilepeers::RawPeer late;
    hostilepeers::RawPeer &asking = c.request ? user : late;
    if (!c.request)
    {
      ASSERT_TRUE(late.open(port, "127.0.0.4"));
    }
    bool loggingIn = !c.request;
    int turns = 0;
    bool done = false;
    while (!done && turns < 200)
    {
      reader.drain();
      robot.server.loopOnce();
      ++turns;
      if (loggingIn)
      {
        // The introduction came with the accepting turn: the login goes
        // in the next.
        if (late.sendLogin("bob", "pw2", 1))
        {
          loggingIn = false;
          ASSERT_TRUE(late.delivered(5000));
        }
        continue;
      }
      EXPECT_TRUE(asking.poll());
      done = c.request ? (c.answered ? c.answered(asking.myPackets)
                                     : has(static_cast<uint16_t>(user.command("getDirListing")))(
                                         asking.myPackets))
                       : has(5)(asking.myPackets);
    }
    EXPECT_TRUE(done);
    EXPECT_LE(turns, c.mostTurns);
    EXPECT_LE(robot.server.getQueuedReplyBytesNow(), 2 * allClients);
  }
}

TEST(UnreadRepliesTest, AUserGivenALittleComesBeforeManyNotYetServedWhoseBuffersStillTakeReplies)
{
  // At first, connections that read nothing pass for readers while the
  // system's buffers still take what is sent to them; many of them wait
  // for room, none yet given any. A user who came after them and was
  // given room for a listing downloads 100 KB: it has been given little,
  // as they have, and comes before them all rather than waiting its turn
  // behind each of them for every packet (a turn serves one of those
  // waiting, as the bound of all is full). The clock stands still: no one
  // is dropped for room, and all took a reply lately. The test turns the
  // server's loop itself.
  const int waiting = 30;
  LogCapture capture(RyLog::Terse);
  TurnedServer turned;
  ASSERT_TRUE(turned.opened);
  StatusServer &robot = turned.robot;
  const long allClients = TurnedServer::ALL_CLIENTS;
  const int port = robot.server.getTcpPort();
  // Those holding the room, those that will wait for it, and the user, in
  // the order they connect.
  std::vector<std::unique_ptr<hostilepeers::RawPeer>> holders, quiet;
  ASSERT_TRUE(loginPeers(port, 10, 0, 4096, &holders));
  ASSERT_TRUE(loginPeers(port, waiting, 10, 0, &quiet));
  hostilepeers::RawPeer user;
  ASSERT_EQ(user.login(port, "bob", "pw2", 10000, "127.0.0.3"), 5);
  std::vector<hostilepeers::RawPeer *> filling;
  for (auto &peer : holders)
    filling.push_back(peer.get());
  long most = 0;
  EXPECT_TRUE(turned.fill(filling, &most));

  RyNetPacket download;
  download.setCommand(static_cast<uint16_t>(user.command("getFile")));
  download.writeString("big.bin");
  RyNetPacket listing;
  listing.setCommand(static_cast<uint16_t>(user.command("getDirListing")));
  listing.writeString("");
  for (auto &peer : quiet)
  {
    peer->send(download);
    peer->send(listing);
    ASSERT_TRUE(peer->delivered(5000));
  }
  RyNetPacket small;
  small.setCommand(static_cast<uint16_t>(user.command("getFile")));
  small.writeString("small.bin");
  const uint16_t listed = static_cast<uint16_t>(user.command("getDirListing"));
  const struct
  {
    RyNetPacket *request;
    std::function<bool(const std::deque<RyNetPacket> &)> answered;
    int mostTurns;
  } steps[] = {
    {&listing,
     [listed](const std::deque<RyNetPacket> &packets) {
       return std::any_of(packets.begin(), packets.end(),
                          [listed](const RyNetPacket &p) { return p.getCommand() == listed; });
     },
     4},
    // A packet a turn or so.
    {&small,
     [](const std::deque<RyNetPacket> &packets) {
       return downloaded(packets, "small.bin", 100 * 1024);
     },
     12},
  };
  for (const auto &step : steps)
  {
    SCOPED_TRACE(step.mostTurns);
    user.myPackets.clear();
    user.send(*step.request);
    ASSERT_TRUE(user.delivered(5000));
    int turns = 0;
    bool answered = false;
    while (!answered && turns < 200)
    {
      robot.server.loopOnce();
      ++turns;
      EXPECT_TRUE(user.poll());
      user.acknowledgeAtOnce();
      answered = step.answered(user.myPackets);
    }
    EXPECT_TRUE(answered);
    EXPECT_LE(turns, step.mostTurns);
  }
  EXPECT_LE(robot.server.getQueuedReplyBytesNow(), 2 * allClients);
}

TEST(UnreadRepliesTest, PeersThatAskAsTheyLogInOneByOneHoldNoMoreThanTwiceTheBoundOfAll)
{
  // Each peer that reads nothing asks for a download as soon as it is in,
  // before the next logs in: each takes its share of the bound of all as
  // it stands then, the share of fewer connections than there come to be.
  // What all hold together stays within the bound of all and its shares.
  const long allClients = 256L * 1024;
  LogCapture capture(RyLog::Terse);
  StatusServer robot;
  ASSERT_TRUE(robot.openServingBig(allClients));
  const int port = robot.server.getTcpPort();
  std::vector<std::unique_ptr<hostilepeers::RawPeer>> slow;
  // Time goes (four times as fast, far from the time-out), so that room is
  // made for each login from those that held more than their share.
  FastTime time(robot, 0);
  long most = 0;
  for (int i = 0; i < 48 && !HasFatalFailure(); ++i)
  {
    if (!loginPeers(port, 1, i, 4096, &slow))
    {
      ADD_FAILURE() << "peer " << i << " could not log in";
      break;
    }
    RyNetPacket download;
    download.setCommand(static_cast<uint16_t>(slow.back()->command("getFile")));
    download.writeString("big.bin");
    slow.back()->send(download);
    // Until its share is taken, or no more of it comes.
    long before = -1;
    RyTime taking;
    while (taking.msecSince() < 2000)
    {
      const long held = robot.server.getQueuedReplyBytesNow();
      most = std::max(most, held);
      if (held == before && taking.msecSince() > 50)
        break;
      before = held;
      RyUtil::sleep(10);
    }
  }
  time.stop();
  EXPECT_LE(most, 2 * allClients);
}

TEST(UnreadRepliesTest, TheRepliesOfAllStayWithinTwiceTheirBoundBesideGreedyReaders)
{
  // Peers that read nothing hold what room there is, while greedy peers
  // read every reply and ask again at once, for status answers, listings
  // and downloads, and a user lists: what all hold together never passes
  // the bound of all and every connection's share of it.
  const long allClients = 256L * 1024;
  LogCapture capture(RyLog::Terse);
  StatusServer robot;
  ASSERT_TRUE(robot.openServingBig(allClients));
  const int port = robot.server.getTcpPort();
  std::vector<std::unique_ptr<hostilepeers::RawPeer>> slow;
  ASSERT_TRUE(loginPeers(port, 40, 0, 4096, &slow));
  std::vector<std::unique_ptr<hostilepeers::RawPeer>> greedy;
  ASSERT_TRUE(loginPeers(port, 8, 100, 0, &greedy));
  const auto bytesOf = [](RyNetPacket packet, int times) {
    packet.finish();
    std::string all;
    for (int i = 0; i < times; ++i)
      all.append(packet.getBuf(), packet.getLength());
    return all;
  };
  RyNetPacket download;
  download.setCommand(static_cast<uint16_t>(slow[0]->command("getFile")));
  download.writeString("big.bin");
  RyNetPacket listing;
  listing.setCommand(static_cast<uint16_t>(slow[0]->command("getDirListing")));
  listing.writeString("");
  const std::string slowAsks = bytesOf(download, 1) + bytesOf(listing, 30);
  const std::string greedyAsks = bytesOf(download, 1) + bytesOf(listing, 200);
  std::atomic<bool> stop{false};
  std::thread asking = askingAll(slow, slowAsks, stop);
  std::thread reading([&]() {
    std::vector<long> offsets(greedy.size(), 0);
    while (!stop.load())
    {
      for (size_t i = 0; i < greedy.size(); ++i)
      {
        greedy[i]->drain();
        if (offsets[i] >= static_cast<long>(greedyAsks.size()))
          offsets[i] = 0;
        if (offsets[i] >= 0)
          offsets[i] = greedy[i]->writeSome(greedyAsks, offsets[i]);
      }
      RyUtil::sleep(1);
    }
  });
  long most = 0;
  FastTime time(robot, 0, [&]() { most = std::max(most, robot.server.getQueuedReplyBytesNow()); });
  RyTime running;
  int listed = 0;
  while (running.msecSince() < 4000)
  {
    int entries = 0;
    listed += hostilepeers::listTopFolder(port, "127.0.0.3", "bob", "pw2", 10, &entries) >= 0;
  }
  stop = true;
  asking.join();
  reading.join();
  time.stop();
  EXPECT_GT(listed, 0);
  EXPECT_LE(most, 2 * allClients);
}
