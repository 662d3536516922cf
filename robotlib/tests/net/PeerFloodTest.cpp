#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RyNetPacketReceiverUdp.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RySocket.h"
#include "RyTime.h"
#include "ScriptedServer.h"
#include "ServerTestPeer.h"
#include "SocketPair.h"

// A peer that never stops sending must not hold the loop that serves
// everybody else: every read takes a bounded share and the loop goes on.

namespace
{
struct Commands
{
  std::vector<int> got;
  void tcp(RyNetPacket *packet) { got.push_back(packet->getCommand()); }
  void udp(RyNetPacket *packet, sockaddr_in *) { got.push_back(packet->getCommand()); }
};

/// Connects to the port and writes zeros from a thread of its own, as fast
/// as the server takes them, until the server drops it, the test stops it,
/// or (a test that failed) 15 s pass.
class ZeroStreamer
{
public:
  ~ZeroStreamer()
  {
    myStop = true;
    if (myThread.joinable())
      myThread.join();
  }
  bool start(int port)
  {
    if (!mySocket.connect("127.0.0.1", port, RySocket::TCP) || !mySocket.setNonBlocking())
      return false;
    myThread = std::thread([this] {
      const std::string zeros(65536, '\0');
      RyTime begin;
      while (!myStop)
      {
        if (begin.msecSince() > 15000)
        {
          myRanOut = true;
          return;
        }
        int n = mySocket.write(zeros.data(), static_cast<unsigned int>(zeros.size()));
        if (n < 0)
        {
          myDropped = true;
          return;
        }
        if (n > 0)
          myBytes += n;
        else
        {
          pollfd entry = {};
          entry.fd = mySocket.getFD();
          entry.events = POLLOUT;
          ::poll(&entry, 1, 10);
        }
      }
    });
    return true;
  }
  bool dropped() const { return myDropped; }
  bool ranOut() const { return myRanOut; }
  long long bytes() const { return myBytes; }

private:
  RySocket mySocket;
  std::thread myThread;
  std::atomic<bool> myStop{false};
  std::atomic<bool> myDropped{false};
  std::atomic<bool> myRanOut{false};
  std::atomic<long long> myBytes{0};
};

struct NameServer
{
  NameServer() : server(false, "Flood"), nameCB(this, &NameServer::getMapName)
  {
    server.addData("getMapName", "the map's name", &nameCB, "none", "string", nullptr,
                   "RETURN_SINGLE");
    opened = server.open(0, "127.0.0.1");
  }
  void getMapName(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString("warehouse.map");
    client->sendPacketTcp(&reply);
  }
  RyServerBase server;
  RyFunctor2C<NameServer, RyServerClient *, RyNetPacket *> nameCB;
  bool opened = false;
};

bool hasCommand(const std::deque<RyNetPacket> &packets, int command)
{
  for (const RyNetPacket &packet : packets)
    if (packet.getCommand() == command)
      return true;
  return false;
}
}

TEST(PeerFloodTest, TcpReceiverTakesABoundedShareOfAStreamEachCall)
{
  LogCapture capture(RyLog::Normal);
  // Noise: one call reads its share and leaves the rest in the socket.
  {
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    RyNetPacketReceiverTcp receiver;
    receiver.setSocket(&pair.near);
    const std::string zeros(65536, '\0');
    long written = 0;
    while (written < 1024 * 1024)
    {
      int n = pair.far.write(zeros.data(), static_cast<unsigned int>(zeros.size()));
      if (n <= 0)
        break;
      written += n;
    }
    ASSERT_GT(written, 2L * RyNetPacketReceiverTcp::MAX_BYTES_PER_CALL);
    ASSERT_TRUE(waitReadable(pair.near.getFD(), 1000));
    EXPECT_TRUE(receiver.receivePacket());
    EXPECT_GE(pair.near.getBytesRecvd(), RyNetPacketReceiverTcp::MAX_BYTES_PER_CALL);
    // At most the share and the chunk it was reading.
    EXPECT_LE(pair.near.getBytesRecvd(),
              RyNetPacketReceiverTcp::MAX_BYTES_PER_CALL + RyNetPacket::MAX_LENGTH);
    EXPECT_TRUE(waitReadable(pair.near.getFD(), 0));
  }
  // Many small packets: a bounded number per call, all of them in order.
  {
    SocketPair pair;
    ASSERT_TRUE(pair.ok);
    Commands commands;
    RyFunctor1C<Commands, RyNetPacket *> callback(commands, &Commands::tcp);
    RyNetPacketReceiverTcp receiver;
    receiver.setSocket(&pair.near);
    receiver.setPacketCallback(&callback);
    std::string bytes;
    const int total = 2 * RyNetPacketReceiverTcp::MAX_PACKETS_PER_CALL + 100;
    for (int i = 0; i < total; ++i)
      bytes += wire(300 + i % 50, "");
    ASSERT_TRUE(pair.farWrites(bytes));
    EXPECT_TRUE(receiver.receivePacket());
    EXPECT_EQ(commands.got.size(), static_cast<size_t>(RyNetPacketReceiverTcp::MAX_PACKETS_PER_CALL));
    RyTime start;
    while (commands.got.size() < static_cast<size_t>(total) && start.msecSince() < 2000)
    {
      waitReadable(pair.near.getFD(), 10);
      ASSERT_TRUE(receiver.receivePacket());
    }
    ASSERT_EQ(commands.got.size(), static_cast<size_t>(total));
    for (int i = 0; i < total; ++i)
      ASSERT_EQ(commands.got[static_cast<size_t>(i)], 300 + i % 50) << i;
  }
}

TEST(PeerFloodTest, UdpReceiverTakesABoundedNumberOfDatagramsEachCall)
{
  UdpPair udp;
  ASSERT_TRUE(udp.ok);
  Commands commands;
  RyFunctor2C<Commands, RyNetPacket *, sockaddr_in *> callback(commands, &Commands::udp);
  RyNetPacketReceiverUdp receiver;
  receiver.setSocket(&udp.receiving);
  receiver.setPacketCallback(&callback);
  const int total = RyNetPacketReceiverUdp::MAX_DATAGRAMS_PER_CALL + 36;
  for (int i = 0; i < total; ++i)
    ASSERT_TRUE(udp.send(wire(400 + i, "")));
  ASSERT_TRUE(waitReadable(udp.receiving.getFD(), 1000));
  EXPECT_TRUE(receiver.receivePacket());
  EXPECT_EQ(commands.got.size(), static_cast<size_t>(RyNetPacketReceiverUdp::MAX_DATAGRAMS_PER_CALL));
  EXPECT_TRUE(receiver.receivePacket());
  ASSERT_EQ(commands.got.size(), static_cast<size_t>(total));
  EXPECT_EQ(commands.got.back(), 400 + total - 1);
}

TEST(PeerFloodTest, ServerServesEveryoneElseWhileAPeerStreamsZeros)
{
  LogCapture capture(RyLog::Normal);
  NameServer robot;
  ASSERT_TRUE(robot.opened);
  robot.server.setLoginTimeLimit(1000);
  ServerTestPeer loggedIn;
  ASSERT_TRUE(loggedIn.connectAndLogin(robot.server));

  ZeroStreamer streamer;
  ASSERT_TRUE(streamer.start(robot.server.getTcpPort()));
  // The streamer is being served (and read from) before the others act.
  RyTime start;
  while (streamer.bytes() < 1024 * 1024 && !streamer.ranOut() && start.msecSince() < 10000)
  {
    robot.server.loopOnce();
    loggedIn.poll();
  }
  ASSERT_GE(streamer.bytes(), 1024 * 1024);

  RyNetPacket once;
  once.setCommand(static_cast<uint16_t>(loggedIn.command("getMapName")));
  loggedIn.send(once);
  ServerTestPeer newcomer;
  ASSERT_TRUE(newcomer.connect(robot.server.getTcpPort()));

  bool answered = false;
  bool introduced = false;
  while (!(answered && introduced && newcomer.closed() && streamer.dropped()) &&
         !streamer.ranOut() && start.msecSince() < 15000)
  {
    robot.server.loopOnce();
    loggedIn.poll();
    newcomer.poll();
    answered = answered || hasCommand(loggedIn.myPackets, once.getCommand());
    introduced = introduced || hasCommand(newcomer.myPackets, 2);
  }
  // All of it while the zeros kept coming: the streamer never ran out.
  EXPECT_FALSE(streamer.ranOut());
  EXPECT_TRUE(answered);
  EXPECT_TRUE(introduced);
  // Neither the newcomer, who never logs in, nor the streamer outlives the
  // login time limit.
  EXPECT_TRUE(newcomer.closed());
  EXPECT_TRUE(streamer.dropped());
  EXPECT_FALSE(loggedIn.closed());
}

TEST(PeerFloodTest, ConnectTimeOutHoldsWhileTheServerStreamsNoise)
{
  LogCapture capture(RyLog::Normal);
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<int> outcome{-1};
  server.run([&](ScriptedServer &s) {
    if (s.accept())
      outcome = s.streamUntilClosed(std::string(65536, '\x55'), 6000) ? 1 : 0;
  });
  RyClientBase client;
  client.setConnectTimeout(1);
  EXPECT_FALSE(client.blockingConnect("127.0.0.1", server.port(), true));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECT_FAILED);
  EXPECT_TRUE(LogCapture::has("RyClientBase: Connection timed out."));
  server.join();
  // The client gave up and closed while the noise still came.
  EXPECT_EQ(outcome.load(), 1);
}
