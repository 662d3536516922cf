/*
 * Tests both directions of packet traffic over a fake connection. The sender's command calls are
 * compared with the exact bytes written, including the calls that must be refused and write
 * nothing. The receiver is fed byte streams with garbage, damaged packets and gaps in time, and
 * must find the good packets in them. The timing cases run on a virtual clock shared by connection
 * and receiver, so they do not depend on how fast the test runs.
 */
#include "RyRobotPacketReceiver.h"
#include "RyRobotPacketSender.h"

#include "FakeConnection.h"
#include "LogCapture.h"
#include "SimulatedController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
typedef std::vector<uint8_t> Bytes;

Bytes concat(std::initializer_list<Bytes> parts)
{
  Bytes all;
  for (const Bytes &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}
} // namespace

TEST(RyRobotPacketSenderTest, CommandsGoOutAsFramedBytes)
{
  struct Case
  {
    const char *what;
    std::function<bool(RyRobotPacketSender &)> send;
    Bytes expected;
  };
  const std::string text199(199, 'a');
  // The count of 205 is made up of the id, the argument type, the length byte, 199 characters, the
  // closing zero and two checksum bytes.
  Bytes long199 = {0xFA, 0xFB, 205, 30, 0x2B, 199};
  long199.insert(long199.end(), text199.begin(), text199.end());
  long199.push_back(0);
  // The checksum of that packet as the controller computes it.
  Bytes framed199 = SimulatedController::frame(30, Bytes(long199.begin() + 4, long199.end()));
  // Integers travel as a sign type and a magnitude, low byte first: 0x3B for positive and 0x1B for
  // negative, so -100 is 0x1B 100 0. Two bytes are joined to one such integer: 50 and -50 make
  // 0x32CE, sent as 0xCE 0x32, while -1 and 0 make 0xFF00, which is -256 and goes out as 0x1B 0x00
  // 0x01. Texts carry a length byte after 0x2B; comDataN does not, and passes a zero inside the
  // data through.
  const Case cases[] = {
    {"comInt 18 1", [](RyRobotPacketSender &s) { return s.comInt(18, 1); },
     {0xFA, 0xFB, 6, 0x12, 0x3B, 1, 0, 0x13, 0x3B}},
    {"comInt 11 -100", [](RyRobotPacketSender &s) { return s.comInt(11, -100); },
     {0xFA, 0xFB, 6, 0x0B, 0x1B, 0x64, 0, 0x6F, 0x1B}},
    {"com 0x20", [](RyRobotPacketSender &s) { return s.com(0x20); }, {0xFA, 0xFB, 3, 0x20, 0, 0x20}},
    {"com2Bytes 32 50 -50",
     [](RyRobotPacketSender &s) { return s.com2Bytes(32, 50, static_cast<char>(-50)); },
     SimulatedController::frame(32, {0x3B, 0xCE, 0x32})},
    {"com2Bytes with a high byte of 0x80 or more",
     [](RyRobotPacketSender &s) { return s.com2Bytes(32, static_cast<char>(-1), 0); },
     SimulatedController::frame(32, {0x1B, 0x00, 0x01})},
    {"comStr 199", [text199](RyRobotPacketSender &s) { return s.comStr(30, text199.c_str()); },
     framed199},
    {"comStrN pads a short text",
     [](RyRobotPacketSender &s) { return s.comStrN(31, "ab", 4); },
     SimulatedController::frame(31, {0x2B, 4, 'a', 'b', 0, 0})},
    {"comDataN", [](RyRobotPacketSender &s) { return s.comDataN(33, "\x01\x00\x02", 3); },
     SimulatedController::frame(33, {0x2B, 1, 0, 2})},
  };
  for (const Case &c : cases)
  {
    // A new connection for each case, so that the written bytes belong to this command alone.
    FakeConnection connection;
    RyRobotPacketSender sender(&connection);
    EXPECT_TRUE(c.send(sender)) << c.what;
    EXPECT_EQ(connection.written(), c.expected) << c.what;
  }
}

TEST(RyRobotPacketSenderTest, RefusedArgumentsAndClosedConnectionsSendNothing)
{
  const std::string text200(200, 'b');
  const std::string data201(201, 'c');
  struct Case
  {
    const char *what;
    std::function<bool(RyRobotPacketSender &)> send;
    bool sent;
  };
  // The cases sit on both sides of the limits: 199 characters for texts and 200 bytes for raw
  // data, which needs no length byte. Null and negative lengths are refused as well.
  const Case cases[] = {
    {"comStr 200", [&](RyRobotPacketSender &s) { return s.comStr(30, text200.c_str()); }, false},
    {"comStr null", [](RyRobotPacketSender &s) { return s.comStr(30, nullptr); }, false},
    {"comStrN 199", [&](RyRobotPacketSender &s) { return s.comStrN(30, text200.c_str(), 199); },
     true},
    {"comStrN 200", [&](RyRobotPacketSender &s) { return s.comStrN(30, text200.c_str(), 200); },
     false},
    {"comStrN -1", [&](RyRobotPacketSender &s) { return s.comStrN(30, text200.c_str(), -1); },
     false},
    {"comDataN 200", [&](RyRobotPacketSender &s) { return s.comDataN(30, data201.c_str(), 200); },
     true},
    {"comDataN 201", [&](RyRobotPacketSender &s) { return s.comDataN(30, data201.c_str(), 201); },
     false},
    {"comDataN -1", [&](RyRobotPacketSender &s) { return s.comDataN(30, data201.c_str(), -1); },
     false},
  };
  for (const Case &c : cases)
  {
    FakeConnection connection;
    RyRobotPacketSender sender(&connection);
    EXPECT_EQ(c.send(sender), c.sent) << c.what;
    // A refused command must not leave part of a frame on the line.
    EXPECT_EQ(connection.written().empty(), !c.sent) << c.what;
  }

  RyRobotPacketSender none;
  EXPECT_FALSE(none.connectionIsOpen());
  EXPECT_FALSE(none.com(0));
  FakeConnection closed;
  closed.setStatus(RyDeviceConnection::CLOSED);
  RyRobotPacketSender toClosed(&closed);
  EXPECT_FALSE(toClosed.comInt(11, 5));
  EXPECT_TRUE(closed.written().empty());
  // This connection is open and fails only in the write, so the sender has to pass the result of
  // the write on.
  FakeConnection failing;
  failing.setWriteFails(true);
  RyRobotPacketSender toFailing(&failing);
  EXPECT_FALSE(toFailing.com(0));
}

TEST(RyRobotPacketReceiverTest, FramesPacketsOutOfTheStream)
{
  const Bytes good = SimulatedController::frame(0x32, {1, 2, 3, 4});
  const Bytes other = SimulatedController::frame(0x90, {9, 8});
  Bytes corrupt = SimulatedController::frame(0x33, {5, 6});
  // One flipped bit in the last checksum byte makes the packet invalid while its framing stays
  // intact.
  corrupt.back() ^= 0x01;
  struct Case
  {
    const char *what;
    Bytes stream;
    std::vector<int> ids; ///< ids of the packets received, in order
    bool badChecksumLogged;
  };
  // In the garbage case 0xFB comes without 0xFA before it and 0xFA without 0xFB after it, so
  // neither starts a packet. With 0xFA 0xFA 0xFB the search must keep the second 0xFA as a
  // possible start, or the good packet is lost. Counts below 3 cannot hold an id and a checksum;
  // they are reported as bad and the search goes on to the packet behind them.
  const Case cases[] = {
    {"one packet", good, {0x32}, false},
    {"garbage before the sync bytes", concat({{0x00, 0xFB, 0x17, 0xFA, 0x00}, good}), {0x32}, false},
    {"a doubled first sync byte keeps the packet", concat({{0xFA}, good}), {0x32}, false},
    {"three first sync bytes", concat({{0xFA, 0xFA}, good}), {0x32}, false},
    {"a bad checksum is dropped, the next packet read", concat({corrupt, other}), {0x90}, true},
    {"count 0", concat({{0xFA, 0xFB, 0x00}, other}), {0x90}, true},
    {"count 2", concat({{0xFA, 0xFB, 0x02, 0x20, 0x00}, other}), {0x90}, true},
    {"two packets", concat({good, other}), {0x32, 0x90}, false},
  };
  for (const Case &c : cases)
  {
    LogCapture log;
    FakeConnection connection;
    connection.feed(c.stream);
    RyRobotPacketReceiver receiver(&connection);
    std::vector<int> ids;
    // Ends when 20 ms pass without a packet. Built without the allocation flag, the receiver
    // reuses its packet, so the id is taken before the next call and nothing is deleted here.
    while (RyRobotPacket *packet = receiver.receivePacket(20))
    {
      ids.push_back(packet->getPacketId());
      // The read position must stand at the start of the data, ready for the handlers.
      EXPECT_EQ(packet->getDataReadLength(), 0) << c.what;
    }
    EXPECT_EQ(ids, c.ids) << c.what;
    EXPECT_EQ(log.contains("RyRobotPacketReceiver::receivePacket: bad packet, bad checksum"),
              c.badChecksumLogged)
      << c.what;
  }
}

TEST(RyRobotPacketReceiverTest, ReceivedPacketsCarryTheirDataAndTime)
{
  FakeConnection connection;
  connection.feed(SimulatedController::frame(0x90, {0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
  RyRobotPacketReceiver receiver(&connection, true);
  // Taken before the call, so that the time stamped on the packet cannot be earlier.
  RyTime before;
  std::unique_ptr<RyRobotPacket> packet(receiver.receivePacket(50));
  ASSERT_NE(packet, nullptr);
  EXPECT_EQ(packet->readUInt16(), 0x1234);
  EXPECT_EQ(packet->readInt32(), -1);
  EXPECT_GE(before.msecTo(packet->getReceivedTime()), 0);
  // An allocated packet belongs to the caller and is not reused.
  connection.feed(SimulatedController::frame(0x91, {}));
  std::unique_ptr<RyRobotPacket> second(receiver.receivePacket(50));
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second.get(), packet.get());
  // The first packet must still hold its own contents after the second one was received.
  EXPECT_EQ(packet->getPacketId(), 0x90);
}

TEST(RyRobotPacketReceiverTest, QuietLinesAndSilencesInsideAPacket)
{
  // A wait of 0 on a quiet line: one read attempt, nothing.
  FakeConnection quiet;
  RyRobotPacketReceiver receiver(&quiet);
  EXPECT_EQ(receiver.receivePacket(0), nullptr);
  EXPECT_EQ(quiet.reads(), 1);

  // The packet comes in parts, each due some milliseconds after the call
  // starts. A packet under way is read to its end after the wait, as long
  // as its bytes keep coming; a silence longer than the limit drops it. A
  // reader that gets the processor back late still takes what came
  // meanwhile, but not a line that stays silent.
  const Bytes packet = SimulatedController::frame(0x32, {1, 2, 3, 4, 5, 6});
  // 12 bytes: two sync bytes, count, id, six data bytes and two checksum bytes. A first part of 5
  // thus ends after the first data byte.
  const size_t end = packet.size();
  struct Part
  {
    int dueMs;
    size_t upTo; ///< the part ends before this byte of the packet
  };
  struct Case
  {
    const char *what;
    std::vector<Part> parts;
    unsigned int waitMs;
    int lateMs;
    bool received;
  };
  // A silence of 60 ms is bridged and one of 160 ms is not. The limit counts for each silence and
  // not for the whole packet: the case with parts at 60, 120 and 180 ms takes longer than 160 ms
  // and is still received. The wait governs just the start of a packet, so one that begins at 40
  // ms with a wait of 50 may end at 90.
  const Case cases[] = {
    {"the rest 60 ms after the start", {{0, 5}, {60, end}}, 0, 0, true},
    {"the rest 160 ms after the start", {{0, 5}, {160, end}}, 0, 0, false},
    {"a byte every 60 ms, 180 ms in all", {{0, 5}, {60, 8}, {120, 10}, {180, end}}, 0, 0, true},
    {"silent after the first sync byte", {{0, 1}, {160, end}}, 0, 0, false},
    {"silent after the second sync byte", {{0, 2}, {160, end}}, 0, 0, false},
    {"the packet starts within the wait", {{30, end}}, 50, 0, true},
    {"the packet starts within the wait and ends after it", {{40, 5}, {90, end}}, 50, 0, true},
    {"the packet starts after the wait", {{80, end}}, 50, 0, false},
    {"a late reader takes the rest that came meanwhile", {{0, 5}, {60, end}}, 0, 150, true},
    {"a late reader takes the second sync byte", {{0, 1}, {120, end}}, 0, 150, true},
    {"a late reader on a silent line", {{0, 5}, {400, end}}, 0, 150, false},
  };
  for (const Case &c : cases)
  {
    FakeConnection connection;
    connection.useVirtualClock();
    connection.setLateAfterEmptyReads(c.lateMs);
    RyRobotPacketReceiver slowReceiver(&connection);
    // The receiver must measure with the clock the connection moves on; with its own it would see
    // hardly any time pass and never notice a silence.
    slowReceiver.setClock(connection.virtualClock());
    size_t from = 0;
    // Each part starts where the one before ended: {0, 5} and {60, end} feed bytes 0 to 4 at once
    // and bytes 5 to 11 at 60 ms.
    for (const Part &part : c.parts)
    {
      connection.feed(Bytes(packet.begin() + from, packet.begin() + part.upTo), part.dueMs);
      from = part.upTo;
    }
    RyRobotPacket *got = slowReceiver.receivePacket(c.waitMs);
    EXPECT_EQ(got != nullptr, c.received) << c.what;
    if (got != nullptr)
      EXPECT_EQ(got->getPacketId(), 0x32) << c.what;
    else if (c.parts.front().dueMs > static_cast<int>(c.waitMs))
      EXPECT_EQ(connection.virtualMs(), c.waitMs) << c.what;
    else // given up, not waited out
      EXPECT_LT(connection.virtualMs(), c.parts.back().dueMs) << c.what;
  }

  // No connection, or one that is not open: nothing at once.
  RyRobotPacketReceiver none;
  EXPECT_EQ(none.receivePacket(10), nullptr);
  FakeConnection closed;
  closed.setStatus(RyDeviceConnection::CLOSED);
  closed.feed(packet);
  RyRobotPacketReceiver closedReceiver(&closed, true);
  EXPECT_EQ(closedReceiver.receivePacket(10), nullptr);
  // A whole packet lies ready, but the closed connection is not even read.
  EXPECT_EQ(closed.reads(), 0);
}
