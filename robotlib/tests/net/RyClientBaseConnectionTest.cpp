/*
 * Takes RyClientBase through login, UDP handshake, rejection, shutdown and disconnect by feeding
 * it hand-built packets and checking the state, the packets it sends and its log lines. Most tests
 * go through FakeClient, whose tcp and udp lists hold what the client sent, so a login needs no
 * server: set a state, call receive, look at the lists. The order of the packets matters, because
 * the client judges a packet by the state the step before left it in. Expected log lines are
 * compared as text, so a change of wording in the client shows up here.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "FakeClient.h"
#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyUtil.h"
#include "md5.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// Works out the digest with the md5 library directly, so that the expected login reply does not
// come from the code under test. The result is the 16 raw bytes, not hex text, because that is how
// the reply carries them.
Bytes md5Of(const std::string &text)
{
  md5_state state;
  uint8_t digest[16];
  md5_init(&state);
  md5_append(&state, reinterpret_cast<const uint8_t *>(text.data()),
             static_cast<int32_t>(text.size()));
  md5_finish(&state, digest);
  return Bytes(digest, digest + 16);
}

// Builds the server's introduction, command 2, with its fields in the order the client reads them.
// Of the two 32-bit keys, 0x11223344 is the one the client sends back in its UDP introduction, and
// 0x55667788 is the one the server has to show in its own. A udpPort of 0 tells the client that
// there is no UDP.
RyNetPacket introduction(uint16_t udpPort)
{
  RyNetPacket intro;
  intro.setCommand(2);
  intro.writeString("5.1");
  intro.writeUInt16(udpPort);
  intro.writeUInt32(0x11223344);
  intro.writeUInt32(0x55667788);
  intro.writeString("pwkey");
  return intro;
}

// The packet has a command number and no data yet; callers append what the command needs, as
// Rejections does with the reason and the text.
RyNetPacket command(int number)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(number));
  return packet;
}
}

TEST(RyClientBaseConnectionTest, LogPrefixForms)
{
  RyClientBase client;
  EXPECT_STREQ(client.getLogPrefix(), "RyClientBase: ");
  client.setLogIdentity("robot1", true, 4);
  EXPECT_STREQ(client.getLogName(), "robot1");
  EXPECT_STREQ(client.getLogPrefix(), "robot1[4]: ");
  EXPECT_TRUE(client.getDetailedLogging());
  // The name is text, not a format. If it were used as one, %s and %n would make the logger read
  // and write through arguments that are not there. The number 0 leaves out the brackets that 4
  // gave above.
  client.setLogIdentity("%s%n", false, 0);
  EXPECT_STREQ(client.getLogPrefix(), "%s%n: ");
  client.setLogIdentity(nullptr, false, 2);
  EXPECT_STREQ(client.getLogName(), "");
  EXPECT_STREQ(client.getLogPrefix(), "");
  // A negative timeout is accepted and held at 0.
  client.setConnectTimeout(-3);
  EXPECT_EQ(client.getConnectTimeout(), 0);
}

TEST(RyClientBaseConnectionTest, LoginSequenceOnThePacketLevel)
{
  LogCapture capture;
  FakeClient client;
  client.setServerKey("serverkey", false);
  client.setState(RyClientBase::STATE_OPENED_SOCKET);

  // Anything but the introduction is logged and changes nothing.
  client.receive(command(5));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_OPENED_SOCKET);
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: Packet other than introduction received when in STATE_OPENED_SOCKET"));

  client.receive(introduction(7000));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_EXCHANGED_INTROS);
  // ASSERT and not EXPECT, because the next line indexes the list and must not run when it is
  // empty.
  ASSERT_EQ(client.tcp.size(), 1u);
  RyNetPacket &reply = client.tcp[0];
  EXPECT_EQ(reply.getCommand(), 2);
  // Client UDP port 0 (no socket yet), empty user, then the digest of
  // server key, password key and password.
  Bytes expected = {0, 0, 0};
  // No password is set in this test, so the text to hash is just the server key followed directly
  // by the password key, with nothing between them. Together with the three bytes above, the
  // reply's data is 19 bytes long.
  Bytes digest = md5Of("serverkeypwkey");
  expected.insert(expected.end(), digest.begin(), digest.end());
  EXPECT_EQ(dataOf(reply), expected);
  EXPECT_FALSE(client.isTcpOnly());
  EXPECT_TRUE(LogCapture::has("RyClientBase: Connection to version 5.1 with udp port 7000"));

  // Acceptance: the UDP introduction carries the auth key.
  client.receive(command(17));
  EXPECT_TRUE(LogCapture::has("RyClientBase: In STATE_EXCHANGE_INTROS and received something "
                              "other than connected or rejected."));
  // The same command 5 was turned away before the introduction. It counts as the acceptance now
  // because the state is STATE_EXCHANGED_INTROS.
  client.receive(command(5));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_AWAITING_DATA_LIST);
  EXPECT_TRUE(LogCapture::has("RyClientBase: Client now connected to server."));
  ASSERT_EQ(client.udp.size(), 1u);
  EXPECT_EQ(client.udp[0].getCommand(), 3);
  // This is 0x11223344 from the introduction with its lowest byte first.
  EXPECT_EQ(dataOf(client.udp[0]), (Bytes{0x44, 0x33, 0x22, 0x11}));

  // The first data list connects and makes the command key.
  unsigned char key[16] = {};
  client.copyConnectionRecord(key);
  EXPECT_EQ(Bytes(key, key + 16), Bytes(16, 0));
  // Command 129 starts with the count of its entries, here 1, and then gives number, name and
  // description. The acceptance alone was not enough to connect: the state waits for this list.
  RyNetPacket list = command(129);
  list.writeUInt16(1);
  list.writeUInt16(256);
  list.writeString("getMapName");
  list.writeString("");
  client.receive(list);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  EXPECT_TRUE(client.hasData("getMapName"));
  client.copyConnectionRecord(key);
  EXPECT_NE(Bytes(key, key + 16), Bytes(16, 0));

  // Connection commands in the connected state.
  LogCapture::clearLines();
  // These four are out of place once the client is connected. Each costs one log line, and the
  // state must stay as it is.
  client.receive(command(2));
  client.receive(command(3));
  client.receive(command(5));
  client.receive(command(6));
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{
              "RyClientBase: Introduction received when not in STATE_OPENED_SOCKET",
              "RyClientBase: Client got udp introduction over tcp...",
              "RyClientBase: Connected packet received not during STATE_EXCHANGED_INTROS",
              "RyClientBase: Rejected packet received after connected"}));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  EXPECT_FALSE(client.isTcpOnlyOutgoing());
  // Unlike the four before it, command 7 does act in the connected state.
  client.receive(command(7));
  EXPECT_TRUE(client.isTcpOnlyOutgoing());
  EXPECT_TRUE(LogCapture::has("RyClientBase: Client told to only use tcp."));
}

TEST(RyClientBaseConnectionTest, ServerWithoutUdpGivesTcpOnlyBothWays)
{
  LogCapture capture;
  FakeClient client;
  client.setState(RyClientBase::STATE_OPENED_SOCKET);
  client.receive(introduction(0));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Connection to version 5.1"));
  // One introduction leads to two TCP packets here: the usual reply, and then command 5, because
  // the server named port 0.
  ASSERT_EQ(client.tcp.size(), 2u);
  EXPECT_EQ(client.tcp[1].getCommand(), 5);
  EXPECT_TRUE(client.isTcpOnly());
  EXPECT_TRUE(client.isTcpOnlyOutgoing());
  client.receive(command(5));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Client now connected to server (tcp only)."));
}

TEST(RyClientBaseConnectionTest, Rejections)
{
  // The reason and the text go into the packet in that order; line is the log entry the client has
  // to make of them.
  struct Case
  {
    int16_t reason;
    const char *text;
    const char *line;
  };
  // Reasons 1 and 2 have a wording of their own, and 2 puts the text in as the place of the
  // central server. The unknown 9 falls through to a line that shows both number and text, where
  // the printf conversions must come out as they were sent.
  const Case cases[] = {
    {1, "", "r: Server rejected connection because of bad user/password"},
    {2, "central.example", "r: Server rejected connection since it is using the centralserver at central.example"},
    {9, "%s%n odd", "r: Server rejected connection for unknown reason 9 '%s%n odd'"},
  };
  for (const Case &c : cases)
  {
    // A rejected client has left STATE_EXCHANGED_INTROS, so the next case needs a new one.
    LogCapture capture;
    FakeClient client;
    client.setLogIdentity("r");
    client.setState(RyClientBase::STATE_EXCHANGED_INTROS);
    RyNetPacket rejected = command(6);
    rejected.writeInt16(c.reason);
    rejected.writeString(c.text);
    client.receive(rejected);
    EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_REJECTED);
    EXPECT_EQ(client.getRejectionReason(), c.reason);
    EXPECT_STREQ(client.getRejectionText(), c.text);
    EXPECT_TRUE(LogCapture::has(c.line)) << c.line;
  }
}

TEST(RyClientBaseConnectionTest, ServerShutdownRunsItsCallbacksOnce)
{
  LogCapture capture;
  FakeClient client;
  CallOrder calls;
  RyFunctorC<CallOrder> a(&calls, &CallOrder::a);
  RyFunctorC<CallOrder> b(&calls, &CallOrder::b);
  RyFunctorC<CallOrder> c(&calls, &CallOrder::c);
  client.addServerShutdownCB(&a);
  // Position 1 puts b in front of a, which was added earlier, so the order below is B, A.
  client.addServerShutdownCB(&b, 1);
  // With two callbacks in the list position 3 is refused, as is position 0 on the other list. A
  // refused callback is not kept, so C is missing from the order.
  client.addServerShutdownCB(&c, 3);
  EXPECT_TRUE(LogCapture::has("RyClientBase: addServerShutdownCB: Invalid position"));
  client.addDisconnectOnErrorCB(&c, 0);
  EXPECT_TRUE(LogCapture::has("RyClientBase: addDisconnectOnErrorCB: Invalid position"));

  client.connectWith({{256, "data"}});
  // Cleared so that the count below covers nothing but what the shutdown sends.
  client.tcp.clear();
  client.receive(command(1));
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_LOST);
  EXPECT_TRUE(client.wasStopRequested());
  EXPECT_EQ(calls.order, (std::vector<std::string>{"B", "A"}));
  // The bye went out before the connection was given up.
  ASSERT_EQ(client.tcp.size(), 1u);
  EXPECT_EQ(client.tcp[0].getCommand(), 1);
  EXPECT_TRUE(LogCapture::has("RyClientBase: Server shutting down and closed connection."));

  // Removed callbacks are not run; the lost connection sends nothing more.
  client.removeServerShutdownCallback(&a);
  // The callbacks that are left do run again on a second command 1: the order grows from two names
  // to three.
  client.receive(command(1));
  EXPECT_EQ(calls.order, (std::vector<std::string>{"B", "A", "B"}));
  EXPECT_EQ(client.tcp.size(), 1u);
}

TEST(RyClientBaseConnectionTest, CycleCallbacksRunNewestFirst)
{
  LogCapture capture;
  FakeClient client;
  CallOrder calls;
  RyFunctorC<CallOrder> a(&calls, &CallOrder::a);
  RyFunctorC<CallOrder> b(&calls, &CallOrder::b);
  RyFunctorC<CallOrder> c(&calls, &CallOrder::c);
  client.addCycleCallback(&a);
  client.addCycleCallback(&b);
  client.addCycleCallback(&c);
  client.runCycle();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"C", "B", "A"}));
  // Taking out the middle callback must not disturb the order of the two around it.
  client.removeCycleCallback(&b);
  calls.order.clear();
  client.runCycle();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"C", "A"}));
}

TEST(RyClientBaseConnectionTest, DisconnectSoonSendsByeThenCloses)
{
  LogCapture capture;
  FakeClient client;
  CallOrder calls;
  RyFunctorC<CallOrder> a(&calls, &CallOrder::a);
  client.addCycleCallback(&a);
  client.connectWith({{256, "data"}});
  client.tcp.clear();
  // This call only asks for the disconnect; the cycles do the work. The first sends the bye and
  // stays connected, the following ones wait, one past the wait closes the connection, and the
  // callbacks run again from the cycle after that.
  client.disconnectSoon();
  client.runCycle();
  ASSERT_EQ(client.tcp.size(), 1u);
  EXPECT_EQ(client.tcp[0].getCommand(), 1);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTED);
  // A cycle within the wait must neither send a second bye nor run the cycle callbacks.
  client.runCycle();
  EXPECT_EQ(client.tcp.size(), 1u);
  EXPECT_TRUE(calls.order.empty());
  // The bye gets a tenth of a second before the connection is given up.
  RyUtil::sleep(115);
  client.runCycle();
  EXPECT_EQ(client.getState(), RyClientBase::STATE_NOT_CONNECTED);
  // The cycle that closes the connection still leaves the callbacks out.
  EXPECT_TRUE(calls.order.empty());
  client.runCycle();
  EXPECT_EQ(calls.order, (std::vector<std::string>{"A"}));
}

TEST(RyClientBaseConnectionTest, OwnThreadRunsCyclesUntilStopped)
{
  LogCapture capture;
  CallOrder calls;
  RyFunctorC<CallOrder> a(&calls, &CallOrder::a);
  {
    // The client lives in an inner block because its thread may call a, and through it calls,
    // until the destructor is done. Both must outlive it.
    RyClientBase client;
    client.addCycleCallback(&a);
    client.runAsync();
    // Waits for the thread to report itself started, but for 2000 rounds of 1 ms at most, so that
    // a thread which does not start cannot hang the test here.
    for (int i = 0; i < 2000 && !client.isStarted(); ++i)
      RyUtil::sleep(1);
    client.stopRunning();
    EXPECT_TRUE(client.wasStopRequested());
    // The destructor waits for the thread.
  }
  // Getting here is the result: a thread that did not stop would keep the destructor waiting. How
  // often a ran is left open, as it depends on timing.
  SUCCEED();
}

namespace
{
// Takes address and port in host order and stores them in network order, as a socket would deliver
// them: 0x7F000009 becomes 127.0.0.9.
sockaddr_in from(uint32_t ip, uint16_t port)
{
  sockaddr_in sin = {};
  sin.sin_family = AF_INET;
  sin.sin_addr.s_addr = htonl(ip);
  sin.sin_port = htons(port);
  return sin;
}

// The packet comes by value because it is finished, rewound and marked as UDP here, while callers
// send the same one several times, as with udpIntro. The sender goes along because the client
// checks it.
void receiveUdp(FakeClient &client, RyNetPacket packet, sockaddr_in sin)
{
  packet.finish();
  packet.resetRead();
  packet.setTransport(RyNetPacket::Udp);
  client.processPacketUdp(&packet, &sin);
}
}

TEST(RyClientBaseConnectionTest, UdpHandshake)
{
  LogCapture capture;
  FakeClient client;
  const uint32_t server = 0x7F000001;
  client.setServerAddress(server);

  RyNetPacket udpIntro = command(3);
  // The second key of introduction(), so this packet is right in itself. At first it fails only
  // because no introduction has come yet.
  udpIntro.writeUInt32(0x55667788);
  receiveUdp(client, udpIntro, from(server, 7000));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Udp introduction packet received while not connected"));

  client.setState(RyClientBase::STATE_OPENED_SOCKET);
  client.receive(introduction(7000));
  // Drops the reply to the introduction, so that an empty list below means the wrong key got no
  // answer.
  client.tcp.clear();

  RyNetPacket wrongKey = command(3);
  wrongKey.writeUInt32(1);
  receiveUdp(client, wrongKey, from(server, 7000));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Udp introduction packet received with wrong introKey"));
  EXPECT_TRUE(client.tcp.empty());

  // The right key from another port: that port is the server's from now on.
  receiveUdp(client, udpIntro, from(server, 7005));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Ports don't match, said from server 7000 and given was 7005"));
  EXPECT_TRUE(LogCapture::has("RyClientBase: Server connected to us on udp port 7005"));
  ASSERT_EQ(client.tcp.size(), 1u);
  // Command 4 confirms the UDP introduction and goes over TCP.
  EXPECT_EQ(client.tcp[0].getCommand(), 4);
  // Once confirmed, further introductions are ignored.
  receiveUdp(client, udpIntro, from(server, 7005));
  EXPECT_EQ(client.tcp.size(), 1u);

  client.receive(command(5));
  client.connectWith({{256, "data"}});
  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);
  client.addHandler("data", &handler);
  RyNetPacket data = command(256);
  data.writeString("by udp");
  receiveUdp(client, data, from(server, 7005));
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first:by udp"}));

  // From the announced port, which the server no longer uses, or another host.
  LogCapture::clearLines();
  receiveUdp(client, data, from(server, 7000));
  // Address and port must both match: the packet before had the right host with the old port, this
  // one has the right port with a wrong host.
  receiveUdp(client, data, from(0x7F000009, 7005));
  EXPECT_EQ(recorder.calls.size(), 1u);
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"RyClientBase: Bogus UDP packet from 127.0.0.1 7000",
                                      "RyClientBase: Bogus UDP packet from 127.0.0.9 7005"}));
}
