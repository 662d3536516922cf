/*
 * Checks the packets a client builds for requests and stop requests, what it refuses to send, and
 * the packet counts it logs. Most tests share a fixture whose FakeClient starts connected with
 * three named commands and keeps outgoing packets in its tcp and udp lists instead of needing a
 * server. A test makes a request, then reads those lists for command, data and transport, and
 * LogCapture for the logged lines. The lists grow until cleared, so expected sizes depend on
 * earlier sends in the same test. One test uses a plain RyClientBase to cover the state before any
 * connection.
 */
#include <gtest/gtest.h>

#include "FakeClient.h"
#include "LogCapture.h"
#include "RyClientBase.h"

namespace
{
using Bytes = std::vector<unsigned char>;

class RyClientBaseRequestTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // The numbers become the expected bytes below: 300 travels low byte first as 0x2C, 0x01, and
    // 0x1234 as 0x34, 0x12.
    client.connectWith({{256, "getMapName"}, {300, "update"}, {0x1234, "gotoGoal"}});
    // Drops whatever connecting recorded, so that the tests can count from zero.
    client.tcp.clear();
    client.udp.clear();
  }

  // Declared before the client, so it is constructed first and destroyed last and is in place for
  // the client's whole life.
  LogCapture capture;
  FakeClient client;
};
}

TEST_F(RyClientBaseRequestTest, RequestsBuildTheirPackets)
{
  struct Case
  {
    const char *what;
    // A plain function pointer, so the lambdas cannot capture; each one builds its argument packet
    // itself.
    bool (*send)(FakeClient &);
    int command;
    // The payload alone, without the 6 bytes in front of it and the 2 checksum bytes behind it.
    Bytes data;
  };
  // Periodic requests travel as command 129: two bytes of requested command, four bytes of
  // interval, then the argument's payload. An interval of -1 gives four 0xFF bytes. One-time
  // requests use the requested command as the packet's own and carry just the argument.
  const Case cases[] = {
    {"periodic", [](FakeClient &c) { return c.request("update", 100); }, 129,
     {0x2C, 0x01, 100, 0, 0, 0}},
    {"when changed", [](FakeClient &c) { return c.request("update", -1); }, 129,
     {0x2C, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"periodic with argument", [](FakeClient &c) {
       RyNetPacket arg;
       arg.writeUInt16(7);
       arg.writeString("x");
       return c.request("gotoGoal", 50, &arg);
     },
     129, {0x34, 0x12, 50, 0, 0, 0, 7, 0, 'x', 0}},
    {"periodic with a finished argument", [](FakeClient &c) {
       RyNetPacket arg;
       arg.writeUInt8(9);
       // The argument already has its footer here, yet the expected data ends at the 9: the
       // checksum must not be copied into the request.
       arg.finish();
       return c.request("gotoGoal", 50, &arg);
     },
     129, {0x34, 0x12, 50, 0, 0, 0, 9}},
    {"by number", [](FakeClient &c) { return c.requestByNumber(777, 1); }, 129,
     {0x09, 0x03, 1, 0, 0, 0}},
    {"once", [](FakeClient &c) { return c.requestOnce("getMapName"); }, 256, {}},
    {"once with argument", [](FakeClient &c) {
       RyNetPacket arg;
       arg.writeInt16(-2);
       return c.requestOnce("gotoGoal", &arg);
     },
     0x1234, {0xFE, 0xFF}},
    {"once by number", [](FakeClient &c) { return c.requestOnceByNumber(300); }, 300, {}},
    {"once with text", [](FakeClient &c) { return c.requestOnceWithText("gotoGoal", "dock"); },
     0x1234, {'d', 'o', 'c', 'k', 0}},
    {"once with null text", [](FakeClient &c) { return c.requestOnceWithText("gotoGoal", nullptr); },
     0x1234, {0}},
  };
  for (const Case &c : cases)
  {
    client.tcp.clear();
    EXPECT_TRUE(c.send(client)) << c.what;
    // Fatal, because the next line takes a reference to the first element.
    ASSERT_EQ(client.tcp.size(), 1u) << c.what;
    RyNetPacket &sent = client.tcp[0];
    EXPECT_EQ(sent.getCommand(), c.command) << c.what;
    EXPECT_TRUE(sent.checksumMatches()) << c.what;
    EXPECT_EQ(dataOf(sent), c.data) << c.what;
  }
  // The udp list is not cleared in the loop, so this covers all the cases at once.
  EXPECT_TRUE(client.udp.empty());
}

TEST_F(RyClientBaseRequestTest, ANameTheServerDoesNotListFailsAndSendsNothing)
{
  struct Case
  {
    const char *what;
    bool (*send)(FakeClient &);
  };
  const Case cases[] = {
    {"periodic", [](FakeClient &c) { return c.request("nothing", 10); }},
    {"once", [](FakeClient &c) { return c.requestOnce("nothing"); }},
    {"once with argument", [](FakeClient &c) {
       RyNetPacket arg;
       arg.writeUInt8(1);
       return c.requestOnce("nothing", &arg);
     }},
    {"once over UDP", [](FakeClient &c) { return c.requestOnceUdp("nothing"); }},
    {"null name", [](FakeClient &c) { return c.requestOnce(nullptr); }},
    {"stop", [](FakeClient &c) {
       // There is no result to pass on, so the lambda supplies the false; for this case the empty
       // lists are the real check.
       c.stopRequest("nothing");
       return false;
     }},
  };
  for (const Case &c : cases)
  {
    // Clearing on each round means that the log check after the loop sees the lines of the last
    // case, the stop request.
    LogCapture::clearLines();
    EXPECT_FALSE(c.send(client)) << c.what;
    EXPECT_TRUE(client.tcp.empty()) << c.what;
    EXPECT_TRUE(client.udp.empty()) << c.what;
  }
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: Finding command for \"nothing\" but no data with that name exists"));
}

TEST_F(RyClientBaseRequestTest, StopRequestsAndUdp)
{
  client.stopRequest("update");
  // 5 is not among the listed commands: stopping by number needs no name and still sends a packet.
  client.stopRequestByCommand(5);
  ASSERT_EQ(client.tcp.size(), 2u);
  EXPECT_EQ(client.tcp[0].getCommand(), 130);
  EXPECT_EQ(dataOf(client.tcp[0]), (Bytes{0x2C, 0x01}));
  EXPECT_EQ(dataOf(client.tcp[1]), (Bytes{5, 0}));
  client.tcp.clear();

  RyNetPacket arg;
  arg.writeUInt8(1);
  EXPECT_TRUE(client.requestOnceUdp("update", &arg));
  ASSERT_EQ(client.udp.size(), 1u);
  EXPECT_EQ(client.udp[0].getCommand(), 300);
  EXPECT_EQ(dataOf(client.udp[0]), (Bytes{1}));
  // The caller's packet was finished in place.
  EXPECT_TRUE(arg.isFooterAdded());
  EXPECT_EQ(arg.getCommand(), 300);

  // From here UDP requests must go out by TCP: the udp list stays at one while tcp grows from zero
  // to two.
  client.setTcpOnlyOutgoing();
  EXPECT_TRUE(client.requestOnceUdp("getMapName", nullptr, true));
  EXPECT_EQ(client.udp.size(), 1u);
  ASSERT_EQ(client.tcp.size(), 1u);
  EXPECT_EQ(client.tcp[0].getCommand(), 256);
  EXPECT_TRUE(client.requestOnceByNumberUdp(300));
  EXPECT_EQ(client.tcp.size(), 2u);
}

TEST_F(RyClientBaseRequestTest, UnknownTextRequestSendsNothing)
{
  EXPECT_FALSE(client.requestOnceWithText("nothing", "x"));
  EXPECT_FALSE(client.requestOnceWithText(nullptr, "x"));
  EXPECT_TRUE(client.tcp.empty());
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: Requesting data for \"nothing\" but no data with that name exists"));
}

TEST_F(RyClientBaseRequestTest, SetupPacketRefusesWhatCannotGoOnTheWire)
{
  // The longest packet the wire allows goes; two bytes more do not.
  RyNetPacket longest;
  // 6 bytes of header and 2 of checksum come on top of the payload: 31992 + 8 = 32000.
  for (int i = 0; i < 32000 - 8; ++i)
    longest.writeUInt8(1);
  EXPECT_TRUE(client.requestOnceByNumber(256, &longest));
  EXPECT_EQ(longest.getLength(), 32000);

  RyNetPacket tooLong;
  // Counts only the 6 header bytes, so the length is 32001 before any checksum is added, which is
  // the number in the log line.
  for (int i = 0; i < 32001 - 6; ++i)
    tooLong.writeUInt8(1);
  EXPECT_FALSE(client.requestOnce("getMapName", &tooLong));
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: : setupPacket packet for command getMapName packet is bad at 32001"));

  // A periodic request whose argument no longer fits is refused, not cut.
  RyNetPacket bigArg;
  // Alone this would fit, at 31990 + 8 = 31998. The periodic request puts 6 more bytes in front,
  // the command and the interval, which makes 32004.
  for (int i = 0; i < 31990; ++i)
    bigArg.writeUInt8(2);
  EXPECT_FALSE(client.request("update", 10, &bigArg));
  // The one packet is still the longest one sent above.
  EXPECT_EQ(client.tcp.size(), 1u);
  // So is one whose own writes did not all fit.
  RyNetPacket cutArg(10);
  cutArg.writeUInt32(1);
  cutArg.writeUInt32(2);
  EXPECT_FALSE(cutArg.isValid());
  LogCapture::clearLines();
  EXPECT_FALSE(client.request("update", 10, &cutArg));
  EXPECT_FALSE(client.requestOnce("update", &cutArg));
  EXPECT_EQ(client.tcp.size(), 1u);
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{
              "RyClientBase: Requesting data for \"update\"",
              "RyClientBase: : setupPacket packet for command update packet is bad at 10",
              "RyClientBase: Requesting data once for \"update\"",
              "RyClientBase: : setupPacket packet for command update packet is bad at 10"}));

  // Unconnected states refuse silently.
  for (RyClientBase::ClientState state :
       {RyClientBase::STATE_NOT_CONNECTED, RyClientBase::STATE_CONNECT_FAILED,
        RyClientBase::STATE_CONNECTION_REJECTED, RyClientBase::STATE_CONNECTION_LOST})
  {
    client.setState(state);
    LogCapture::clearLines();
    RyNetPacket packet;
    EXPECT_FALSE(client.setupPacket(&packet)) << state;
    EXPECT_FALSE(client.requestOnce("getMapName", nullptr, true)) << state;
    // A refused packet stays unfinished, so the refusal comes before the footer is written.
    EXPECT_FALSE(packet.isFooterAdded());
    EXPECT_TRUE(LogCapture::lines().empty()) << state;
  }
  EXPECT_EQ(client.tcp.size(), 1u);
  EXPECT_FALSE(client.setupPacket(nullptr));
}

TEST(RyClientBaseUnconnectedTest, EveryRequestAnswersFalse)
{
  LogCapture capture;
  RyClientBase client;
  EXPECT_EQ(client.getState(), RyClientBase::STATE_NOT_CONNECTED);
  EXPECT_STREQ(client.getHost(), "");
  RyNetPacket arg;
  EXPECT_FALSE(client.request("x", 10));
  EXPECT_FALSE(client.requestOnce("x", &arg));
  EXPECT_FALSE(arg.isFooterAdded());
  EXPECT_FALSE(client.requestOnceUdp("x"));
  EXPECT_FALSE(client.requestOnceWithText("x", "y"));
  EXPECT_FALSE(client.requestByNumber(300, 10));
  EXPECT_FALSE(client.disconnect());
  EXPECT_FALSE(client.hasData("x"));
  EXPECT_EQ(client.findCommandFromName("x"), 0u);
  // These two return nothing to check; they only have to get through without a connection.
  client.stopRequest("x");
  client.runCycle();
}

TEST_F(RyClientBaseRequestTest, PacketCounts)
{
  client.requestOnce("getMapName");
  client.requestOnce("getMapName");
  client.requestOnceUdp("update");
  client.stopRequestByCommand(300); // reserved, no name
  RyNetPacket unnamed;
  unnamed.setCommand(999);
  client.sendPacketTcp(&unnamed);

  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);
  client.addHandler("update", &handler);
  RyNetPacket data;
  data.setCommand(300);
  data.writeString("abc");
  // The flag selects the transport: the long report below counts one packet for each. Both carry
  // "abc" and its terminator, 4 + 8 = 12 bytes.
  client.receive(data, true);
  client.receive(data, false);

  LogCapture::clearLines();
  client.logPacketCounts(true);
  const std::vector<std::string> shortLines = LogCapture::lines();
  // The stop request has no row of its own but counts in the total: 16 + 8 + 8 + 10 = 42 bytes in
  // 5 packets. With 1 active second, each rate equals its byte count.
  const std::vector<std::string> expected = {
    "",
    "RyClientBase: Received tracking (active 1 seconds):",
    "                             update       2 pkts         24 B      24 B/sec",
    "",
    "Total Received                            2 pkts         24 B      24 B/sec",
    "",
    "RyClientBase: Sent tracking (active 1 seconds):",
    "                         getMapName       2 pkts         16 B      16 B/sec",
    "                             update       1 pkts          8 B       8 B/sec",
    "                               #999       1 pkts          8 B       8 B/sec",
    "",
    "Total Sent                                5 pkts         42 B      42 B/sec",
    "",
    "Total Sent and Received                   7 pkts         66 B      66 B/sec",
    "",
  };
  EXPECT_EQ(shortLines, expected);

  LogCapture::clearLines();
  client.logPacketCounts(false);
  EXPECT_TRUE(LogCapture::has("                             update       1 tcp pkts         12 "
                              "tcp B      12 tcp B/S       1 udp pkts         12 udp B      12 "
                              "udp B/s "));
  EXPECT_TRUE(LogCapture::has("Total Received                            1 tcp pkts         12 "
                              "tcp B      12 tcp B/S       1 udp pkts         12 udp B      12 "
                              "udp B/sec"));
  // Each direction's total comes before its sockets' own counts.
  std::vector<std::string> totals;
  // Comparing at position 0 makes this a prefix test. "Total Sent and Received " has to be tried
  // before "Total Sent ", which it also begins with, and the break keeps a line from being
  // recorded twice.
  for (const std::string &line : LogCapture::lines())
    for (const char *label : {"Total Sent and Received ", "Total Received ", "Total Sent ",
                              "Low level Sockets Received ", "Low level Sockets Sent "})
      if (line.rfind(label, 0) == 0)
      {
        totals.push_back(label);
        break;
      }
  EXPECT_EQ(totals, (std::vector<std::string>{"Total Received ", "Low level Sockets Received ",
                                              "Total Sent ", "Low level Sockets Sent ",
                                              "Total Sent and Received "}));

  // A reset zeroes the numbers but keeps the rows: getMapName is still listed, with 0 packets.
  client.resetPacketCounts();
  LogCapture::clearLines();
  client.logPacketCounts(true);
  EXPECT_TRUE(LogCapture::has("RyClientBase: Received tracking (active 1 seconds):"));
  EXPECT_TRUE(LogCapture::has(
    "Total Sent and Received                   0 pkts          0 B       0 B/sec"));
  EXPECT_TRUE(LogCapture::has(
    "                         getMapName       0 pkts          0 B       0 B/sec"));
}
