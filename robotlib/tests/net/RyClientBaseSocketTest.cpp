#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "FakeClient.h"
#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyTestNameService.h"
#include "RyTime.h"
#include "RyUtil.h"
#include "ScriptedServer.h"

// A client connecting over real sockets to a server played by the test.

namespace
{
/// A client whose connect clocks the test can set back.
class TestClient : public RyClientBase
{
public:
  void ageConnectStart(int ms) { myConnectStarted.addMsec(-ms); }
  void ageUdpWait(int ms) { myUdpWaitStarted.addMsec(-ms); }
};

/// Runs the client's cycles until the condition holds or a few seconds
/// passed; answers the condition.
bool cycleUntil(RyClientBase &client, const std::function<bool()> &condition)
{
  RyTime start;
  while (!condition() && start.msecSince() < ScriptedServer::STEP_MS)
  {
    client.runCycle();
    RyUtil::sleep(1);
  }
  return condition();
}

/// Disconnects the client the way its cycles do: the first one says goodbye,
/// one more than 100 ms later closes the sockets.
void disconnect(RyClientBase &client)
{
  client.disconnectSoon();
  client.runCycle();
  RyUtil::sleep(130);
  client.runCycle();
}

/// The server's side of a login without UDP up to the data list with
/// "getMapName" as command 256.
bool loginTcpOnly(ScriptedServer &s)
{
  if (!s.accept())
    return false;
  RyNetPacket intro = ScriptedServer::introduction(0);
  RyNetPacket reply;
  if (!s.send(intro) || !s.expect(2, &reply))
    return false;
  RyNetPacket list = ScriptedServer::dataList(256, "getMapName");
  return s.sendCommand(5) && s.send(list);
}

/// The server's side of a login it refuses for a bad user/password;
/// false where the client did not get that far.
bool refuseLogin(ScriptedServer &s)
{
  if (!s.accept())
    return false;
  RyNetPacket intro = ScriptedServer::introduction(0);
  if (!s.send(intro) || !s.expect(2))
    return false;
  RyNetPacket reject;
  reject.setCommand(6);
  reject.writeInt16(1);
  reject.writeString("");
  s.send(reject);
  return true;
}

/// The client's side of that login: it fails and says why.
void expectLoginRefused(RyClientBase &client, int port)
{
  client.setConnectTimeout(5);
  EXPECT_FALSE(client.blockingConnect("127.0.0.1", port, true, "operator", "wrong"));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_REJECTED);
  EXPECT_EQ(client.getRejectionReason(), 1);
}

RyNetPacket textPacket(int command, const char *text)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  packet.writeString(text);
  return packet;
}

/// The bytes of a finished packet.
std::string wire(RyNetPacket packet)
{
  packet.finish();
  return std::string(packet.getBuf(), packet.getLength());
}
}

TEST(RyClientBaseSocketTest, ConnectLoginRequestAndServerShutdown)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> loginChecked{false};
  std::atomic<bool> byeReceived{false};
  server.run([&](ScriptedServer &s) {
    if (!s.accept())
      return;
    RyNetPacket intro = ScriptedServer::introduction(0);
    RyNetPacket reply;
    if (!s.send(intro) || !s.expect(2, &reply))
      return;
    reply.readUInt16();
    char user[64];
    reply.bufToStr(user, sizeof(user));
    char digest[16];
    reply.bufToData(digest, sizeof(digest));
    loginChecked = std::string(user) == "operator" &&
                   std::string(digest, 16) ==
                     ScriptedServer::digest("serverkey", "pwkey", "secret") &&
                   reply.isValid();
    // The client asks for TCP only, since the server offers no UDP.
    if (!s.sendCommand(5) || !s.expect(5))
      return;
    RyNetPacket list = ScriptedServer::dataList(256, "getMapName");
    RyNetPacket request;
    if (!s.send(list) || !s.expect(256, &request))
      return;
    RyNetPacket answer = textPacket(256, "office.map");
    if (!s.send(answer) || !s.sendCommand(1))
      return;
    byeReceived = s.expect(1);
  });

  TestClient client;
  client.setServerKey("serverkey", false);
  client.setConnectTimeout(5);
  CallOrder calls;
  RyFunctorC<CallOrder> shutdown(&calls, &CallOrder::a);
  RyFunctorC<CallOrder> error(&calls, &CallOrder::b);
  client.addServerShutdownCB(&shutdown);
  client.addDisconnectOnErrorCB(&error);

  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port(), true, "operator", "secret"));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  EXPECT_TRUE(loginChecked);
  EXPECT_TRUE(client.isTcpOnly());
  EXPECT_TRUE(client.isTcpOnlyOutgoing());
  EXPECT_STREQ(client.getHost(), "127.0.0.1");
  EXPECT_TRUE(client.hasData("getMapName"));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Client now connected to server (tcp only)."));

  // A second attempt leaves the connection as it is.
  EXPECT_EQ(client.beginConnect("127.0.0.1", server.port()), RyClientBase::CONNECT_FAILED);
  EXPECT_TRUE(
    LogCapture::has("RyClientBase: Connection already established or being connected."));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);

  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);
  ASSERT_TRUE(client.addHandler("getMapName", &handler));
  ASSERT_TRUE(client.requestOnce("getMapName"));
  EXPECT_TRUE(cycleUntil(client, [&] {
    return client.getState() == RyClientBase::STATE_CONNECTION_LOST;
  }));
  server.join();

  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first:office.map"}));
  EXPECT_TRUE(byeReceived);
  // The shutdown callbacks once, then, in the same cycle, those of the lost
  // connection once.
  EXPECT_EQ(calls.order, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_LOST);
  EXPECT_TRUE(client.wasStopRequested());
  EXPECT_TRUE(LogCapture::has("RyClientBase: Server shutting down and closed connection."));
  // A stopped client's cycles only run the cycle callbacks.
  client.runCycle();
  EXPECT_EQ(calls.order.size(), 2u);
  // Nothing is sent on a lost connection.
  EXPECT_FALSE(client.requestOnce("getMapName"));
}

TEST(RyClientBaseSocketTest, UdpHandshakeAndARequestOverUdp)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> authKeyOk{false};
  std::atomic<int> clientUdpPort{0};
  server.run([&](ScriptedServer &s) {
    if (!s.accept() || !s.openUdp())
      return;
    RyNetPacket intro = ScriptedServer::introduction(static_cast<uint16_t>(s.udpPort()));
    RyNetPacket reply;
    if (!s.send(intro) || !s.expect(2, &reply))
      return;
    clientUdpPort = reply.readUInt16();
    RyNetPacket list = ScriptedServer::dataList(256, "getMapName");
    RyNetPacket udpIntro;
    if (!s.sendCommand(5) || !s.send(list) || !s.expect(3, &udpIntro, true))
      return;
    authKeyOk = udpIntro.readUInt32() == 0x1234 && s.lastUdpSenderPort() == clientUdpPort;
    // The client's UDP arrived; and the server's own UDP introduction.
    RyNetPacket serverIntro;
    serverIntro.setCommand(3);
    serverIntro.writeUInt32(0x5678);
    if (!s.sendCommand(4) || !s.sendUdp(serverIntro, clientUdpPort) || !s.expect(4))
      return;
    RyNetPacket request;
    if (!s.expect(256, &request, true))
      return;
    RyNetPacket answer = textPacket(256, "by udp");
    s.sendUdp(answer, clientUdpPort);
    s.expectClosed();
  });

  TestClient client;
  client.setConnectTimeout(5);
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port(), true, "operator", "secret"));
  EXPECT_TRUE(authKeyOk);
  EXPECT_GE(clientUdpPort.load(), 10000);
  EXPECT_FALSE(client.isTcpOnly());
  EXPECT_FALSE(client.isTcpOnlyOutgoing());
  EXPECT_TRUE(LogCapture::contains("RyClientBase: Server connected to us on udp port"));

  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);
  ASSERT_TRUE(client.addHandler("getMapName", &handler));
  ASSERT_TRUE(client.requestOnceUdp("getMapName"));
  EXPECT_TRUE(cycleUntil(client, [&] { return !recorder.calls.empty(); }));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first:by udp"}));

  // The sockets' own counters are part of the long report.
  LogCapture::clearLines();
  client.logPacketCounts(false);
  bool counted = false;
  for (const std::string &line : LogCapture::lines())
    if (line.rfind("Low level Sockets Received", 0) == 0)
      counted = std::atol(line.c_str() + 35) > 0;
  EXPECT_TRUE(counted);

  disconnect(client);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_NOT_CONNECTED);
  server.join();
}

TEST(RyClientBaseSocketTest, ARejectedLogin)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  server.run([&](ScriptedServer &s) {
    if (refuseLogin(s))
      s.expectClosed();
  });
  RyClientBase client;
  expectLoginRefused(client, server.port());
  EXPECT_TRUE(
    LogCapture::has("RyClientBase: Server rejected connection because of bad user/password"));
  server.join();
  EXPECT_TRUE(server.done());
}

// The server closes the connection right behind its refusal (both reach
// the client in one read): the refusal is what the client tells.
TEST(RyClientBaseSocketTest, ARefusalFollowedAtOnceByTheCloseStaysARefusal)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  server.run([&](ScriptedServer &s) {
    if (refuseLogin(s))
      s.hangUp();
  });
  RyClientBase client;
  expectLoginRefused(client, server.port());
  server.join();
}

TEST(RyClientBaseSocketTest, AServerThatNeverAnswersTimesOut)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> closedByClient{false};
  server.run([&](ScriptedServer &s) {
    if (s.accept())
      closedByClient = s.expectClosed();
  });
  TestClient client;
  client.setConnectTimeout(1);
  ASSERT_EQ(client.beginConnect("127.0.0.1", server.port()), RyClientBase::CONNECT_PENDING);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_OPENED_SOCKET);
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
  client.ageConnectStart(1100);
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_FAILED);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECT_FAILED);
  EXPECT_TRUE(LogCapture::has("RyClientBase: Connection timed out."));
  server.join();
  EXPECT_TRUE(closedByClient);
  // The attempt is over.
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_FAILED);
  EXPECT_TRUE(LogCapture::has("Non blocking connect called when it wasn't started"));
}

// A host that never answers the connection itself (here a listening
// socket whose queue is full, so its system drops the client's requests):
// no step of the attempt waits for it, and the connect time-out ends it as
// it ends a login that is never answered.
TEST(RyClientBaseSocketTest, AHostThatNeverAnswersTheConnectionHoldsNoStep)
{
  LogCapture capture;
  RySocket listener;
  ASSERT_TRUE(listener.create(RySocket::TCP));
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ASSERT_EQ(::bind(listener.getFD(), reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
  ASSERT_EQ(::getsockname(listener.getFD(), reinterpret_cast<sockaddr *>(&address), &length), 0);
  ASSERT_EQ(::listen(listener.getFD(), 0), 0);
  const int port = ntohs(address.sin_port);
  // The one connection the queue holds; nothing is ever accepted.
  RySocket filler;
  ASSERT_TRUE(filler.beginConnect("127.0.0.1", port));
  for (RyTime start; filler.finishConnect() == 0 && start.msecSince() < 5000;)
    RyUtil::sleep(1);
  ASSERT_FALSE(filler.isConnecting());

  TestClient client;
  client.setConnectTimeout(1);
  ASSERT_EQ(client.beginConnect("127.0.0.1", port), RyClientBase::CONNECT_PENDING);
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
  sockaddr_in server = {};
  EXPECT_TRUE(client.getServerAddress(&server));
  EXPECT_EQ(ntohs(server.sin_port), port);
  EXPECT_EQ(ntohl(server.sin_addr.s_addr), INADDR_LOOPBACK);
  client.ageConnectStart(1100);
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_FAILED);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECT_FAILED);
  EXPECT_TRUE(LogCapture::has("RyClientBase: Connection timed out."));
}

/// Steps the attempt until it is over or a few seconds passed.
RyClientBase::NonBlockingConnectReturn stepUntilOver(RyClientBase &client)
{
  RyClientBase::NonBlockingConnectReturn ret = client.continueConnect();
  for (RyTime start; ret == RyClientBase::CONNECT_PENDING && start.msecSince() < ScriptedServer::STEP_MS;)
  {
    RyUtil::sleep(1);
    ret = client.continueConnect();
  }
  return ret;
}

// The host name is looked up on a worker that nobody waits for: no step of
// an attempt waits for the name service, the lookup counts in the connect
// time-out, a name the connection's maker found already is not looked up
// again, and every attempt asks afresh where the name is.
TEST(RyClientBaseSocketTest, AHostNameIsLookedUpWithoutHoldingAStep)
{
  enum Road
  {
    SLOW,
    NEVER,
    NO_SUCH_NAME,
    FOUND_BEFORE,
    MOVES
  };
  struct Case
  {
    const char *what;
    Road road;
  };
  const std::vector<Case> cases = {
    {"a name that answers late", SLOW},
    {"a name that never answers", NEVER},
    {"a name that does not resolve", NO_SUCH_NAME},
    {"a name found before the attempt", FOUND_BEFORE},
    {"a name that moves between attempts", MOVES},
  };
  RyTestNameService::install();
  const std::string name = "robot.test";
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyTestNameService::clear();
    LogCapture capture;
    ScriptedServer server;
    ASSERT_TRUE(server.listening());
    std::atomic<bool> isLoggedIn{false};
    if (c.road == SLOW || c.road == FOUND_BEFORE || c.road == MOVES)
      server.run([&](ScriptedServer &s) { isLoggedIn = loginTcpOnly(s); });
    TestClient client;
    client.setConnectTimeout(1);
    sockaddr_in reached = {};
    if (c.road == SLOW)
    {
      ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.1"));
      ASSERT_TRUE(RyTestNameService::hold(name));
      ASSERT_EQ(client.beginConnect(name.c_str(), server.port()), RyClientBase::CONNECT_PENDING);
      for (int i = 0; i < 20; ++i)
        EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
      EXPECT_EQ(client.getState(), RyClientBase::STATE_NOT_CONNECTED);
      EXPECT_FALSE(client.getServerAddress(&reached)) << "nowhere yet";
      RyTestNameService::release(name);
      EXPECT_EQ(stepUntilOver(client), RyClientBase::CONNECT_DONE);
    }
    else if (c.road == NEVER)
    {
      ASSERT_TRUE(RyTestNameService::never(name));
      ASSERT_EQ(client.beginConnect(name.c_str(), server.port()), RyClientBase::CONNECT_PENDING);
      for (RyTime start; RyTestNameService::waiting() == 0 && start.msecSince() < 5000;)
        EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
      ASSERT_EQ(RyTestNameService::waiting(), 1) << "in the name service";
      client.ageConnectStart(1100);
      EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_FAILED);
      EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECT_FAILED);
      EXPECT_TRUE(LogCapture::has("RyClientBase: Connection timed out: no address for "
                                  "robot.test yet."));
      // The next attempt waits for the same worker, still in the name
      // service; none of them holds the client.
      ASSERT_EQ(client.beginConnect(name.c_str(), server.port()), RyClientBase::CONNECT_PENDING);
      EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
      EXPECT_EQ(RyTestNameService::lookups(name), 1);
      EXPECT_EQ(RyTestNameService::waiting(), 1);
    }
    else if (c.road == NO_SUCH_NAME)
    {
      ASSERT_TRUE(RyTestNameService::noSuchName(name));
      EXPECT_EQ(client.beginConnect(name.c_str(), server.port()), RyClientBase::CONNECT_FAILED);
      EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECT_FAILED);
      EXPECT_TRUE(LogCapture::has("RyClientBase: connect: Failed to open TCP socket: host "
                                  "robot.test not found"));
    }
    else if (c.road == FOUND_BEFORE)
    {
      ASSERT_TRUE(RyTestNameService::never(name));
      in_addr found = {};
      found.s_addr = htonl(INADDR_LOOPBACK);
      ASSERT_EQ(client.beginConnect(name.c_str(), server.port(), true, nullptr, nullptr, nullptr,
                                    nullptr, &found),
                RyClientBase::CONNECT_PENDING);
      EXPECT_EQ(stepUntilOver(client), RyClientBase::CONNECT_DONE);
      EXPECT_EQ(RyTestNameService::lookups(name), 0) << "not looked up again";
    }
    else
    {
      // Nothing listens at the first place of the name.
      ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.2"));
      EXPECT_FALSE(client.blockingConnect(name.c_str(), server.port()));
      ASSERT_TRUE(client.getServerAddress(&reached));
      EXPECT_EQ(ntohl(reached.sin_addr.s_addr), 0x7f000002u);
      ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.1"));
      EXPECT_TRUE(client.blockingConnect(name.c_str(), server.port()));
    }
    if (client.getState() == RyClientBase::STATE_CONNECTED)
    {
      ASSERT_TRUE(client.getServerAddress(&reached));
      EXPECT_EQ(ntohl(reached.sin_addr.s_addr), INADDR_LOOPBACK);
      EXPECT_EQ(ntohs(reached.sin_port), server.port());
      EXPECT_EQ(std::string(client.getHost()), name);
      server.join();
      EXPECT_TRUE(isLoggedIn);
      client.disconnect();
    }
  }
  RyTestNameService::clear();
  RyTestNameService::uninstall();
}

TEST(RyClientBaseSocketTest, NothingListening)
{
  LogCapture capture;
  int port;
  {
    RySocket probe;
    ASSERT_TRUE(probe.open(0, RySocket::TCP, "127.0.0.1"));
    port = probe.getPort();
  }
  RyClientBase client;
  EXPECT_FALSE(client.blockingConnect("127.0.0.1", port));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECT_FAILED);
  EXPECT_TRUE(LogCapture::has("RyClientBase: connect: Failed to open TCP socket"));
  // Quiet attempts say nothing of it.
  LogCapture::clearLines();
  EXPECT_FALSE(client.blockingConnect("127.0.0.1", port, false));
  EXPECT_FALSE(LogCapture::has("RyClientBase: connect: Failed to open TCP socket"));
}

TEST(RyClientBaseSocketTest, GarbageFromTheServerIsDroppedAndTheConnectionStays)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> byeReceived{false};
  server.run([&](ScriptedServer &s) {
    if (!loginTcpOnly(s) || !s.expect(256))
      return;
    RyNetPacket corrupt = textPacket(256, "corrupt");
    std::string bad = wire(corrupt);
    bad[9] = '#';
    std::string bytes = "garbage";
    bytes += std::string("\x0f\x0c\x07\x00", 4);
    bytes += std::string("\x0f\x0c\x40\x9c", 4);
    bytes += bad;
    bytes += wire(textPacket(256, "office.map"));
    if (!s.sendRaw(bytes))
      return;
    byeReceived = s.expect(1);
  });
  RyClientBase client;
  client.setConnectTimeout(5);
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port()));
  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);
  ASSERT_TRUE(client.addHandler("getMapName", &handler));
  ASSERT_TRUE(client.requestOnce("getMapName"));
  EXPECT_TRUE(cycleUntil(client, [&] { return !recorder.calls.empty(); }));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first:office.map"}));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  // Each kind is logged once per interval: the second bad length is
  // counted for the next line of its kind, not logged.
  EXPECT_TRUE(LogCapture::contains("bad packet length, it is 7 which"));
  EXPECT_FALSE(LogCapture::contains("bad packet length, it is 40000 which"));
  EXPECT_TRUE(LogCapture::contains("bad packet, bad checksum on packet 256"));

  // The bye goes out at once, without waiting for a cycle.
  EXPECT_TRUE(client.disconnect());
  server.join();
  EXPECT_TRUE(byeReceived);
}

TEST(RyClientBaseSocketTest, AServerClosingInsideAPacketLosesTheConnection)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  server.run([&](ScriptedServer &s) {
    if (!loginTcpOnly(s) || !s.expect(256))
      return;
    s.sendRaw(wire(textPacket(256, "never finished")).substr(0, 12));
    s.closeConnection();
  });
  TestClient client;
  client.setConnectTimeout(5);
  CallOrder calls;
  RyFunctorC<CallOrder> shutdown(&calls, &CallOrder::a);
  RyFunctorC<CallOrder> error(&calls, &CallOrder::b);
  client.addServerShutdownCB(&shutdown);
  client.addDisconnectOnErrorCB(&error);
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.port()));
  ASSERT_TRUE(client.requestOnce("getMapName"));
  EXPECT_TRUE(cycleUntil(client, [&] {
    return client.getState() == RyClientBase::STATE_CONNECTION_LOST;
  }));
  server.join();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(client.wasStopRequested());
  EXPECT_TRUE(LogCapture::has("RyClientBase: Lost connection to server (couldn't recv)."));

  // A new attempt starts afresh: the half packet of the old connection does
  // not swallow the new server's introduction.
  ScriptedServer next;
  ASSERT_TRUE(next.listening());
  next.run([&](ScriptedServer &s) {
    if (loginTcpOnly(s))
      s.expectClosed();
  });
  EXPECT_TRUE(client.blockingConnect("127.0.0.1", next.port()));
  EXPECT_TRUE(
    LogCapture::has("RyClientBase: Trying a connection on a client that'd lost connection."));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  EXPECT_FALSE(client.wasStopRequested());
  disconnect(client);
  next.join();
}

TEST(RyClientBaseSocketTest, ConnectingOverAGivenSocket)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  server.run([&](ScriptedServer &s) {
    if (loginTcpOnly(s))
      s.expectClosed();
  });
  RySocket given;
  ASSERT_TRUE(given.connect("127.0.0.1", server.port(), RySocket::TCP));
  RyClientBase client;
  client.setConnectTimeout(5);
  ASSERT_TRUE(client.blockingConnectOnSocket("127.0.0.1", server.port(), true, nullptr, nullptr,
                                             &given));
  // The client took the connection over.
  EXPECT_LT(given.getFD(), 0);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  disconnect(client);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_NOT_CONNECTED);
  server.join();
}

TEST(RyClientBaseSocketTest, UdpThatNeverConfirmsFallsBackToTcp)
{
  LogCapture capture;
  ScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> askedForTcpOnly{false};
  server.run([&](ScriptedServer &s) {
    // The server announces UDP but never answers on it.
    if (!s.accept() || !s.openUdp())
      return;
    RyNetPacket intro = ScriptedServer::introduction(static_cast<uint16_t>(s.udpPort()));
    RyNetPacket list = ScriptedServer::dataList(256, "getMapName");
    if (!s.send(intro) || !s.expect(2) || !s.sendCommand(5) || !s.send(list))
      return;
    askedForTcpOnly = s.expect(5);
    s.expectClosed();
  });
  TestClient client;
  client.setConnectTimeout(5);
  ASSERT_EQ(client.beginConnect("127.0.0.1", server.port()), RyClientBase::CONNECT_PENDING);
  RyTime start;
  while (client.getState() != RyClientBase::STATE_CONNECTED && start.msecSince() < 3000)
  {
    ASSERT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
    RyUtil::sleep(1);
  }
  ASSERT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  // Waiting for the UDP handshake...
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
  EXPECT_FALSE(client.isTcpOnly());
  // ...until two thirds of the time-out have passed: both directions go TCP.
  client.ageUdpWait(3400);
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_PENDING);
  EXPECT_TRUE(client.isTcpOnly());
  EXPECT_TRUE(client.isTcpOnlyOutgoing());
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: Didn't get confirmation of UDP from server, switching to TCP."));
  EXPECT_TRUE(
    LogCapture::has("RyClientBase: Didn't get confirmation of UDP to server, switching to TCP."));
  EXPECT_EQ(client.continueConnect(), RyClientBase::CONNECT_DONE);
  EXPECT_TRUE(cycleUntil(client, [&] { return askedForTcpOnly.load(); }));
  disconnect(client);
  server.join();
}
