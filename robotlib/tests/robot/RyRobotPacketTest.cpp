/*
 * Tests the packet on its own, without a connection. Packets are either built through the write
 * calls and finish(), or filled with raw bytes as they would arrive, and then checked byte by
 * byte, by checksum, by reading back and through their log output. A frame is two header bytes, a
 * count, the id, the data and two checksum bytes; the count covers everything after itself.
 */
#include "RyRobotPacket.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The cast keeps 0xFA at 250 where a signed char would make it -6.
std::vector<int> bytesOf(RyRobotPacket &packet)
{
  std::vector<int> bytes;
  for (int i = 0; i < packet.getLength(); ++i)
    bytes.push_back(static_cast<unsigned char>(packet.getBuf()[i]));
  return bytes;
}

// Puts raw bytes into a packet as the receiver does.
void fill(RyRobotPacket &packet, const std::vector<int> &bytes)
{
  packet.empty();
  // The bytes passed in already hold header and checksum, so writing must start at the very first
  // position of the buffer.
  packet.setLength(0);
  for (int b : bytes)
    packet.writeUInt8(static_cast<uint8_t>(b));
  packet.resetRead();
}
} // namespace

TEST(RyRobotPacketTest, FinishFramesIdAndDataWithTheChecksum)
{
  struct Case
  {
    int id;
    std::vector<int> data;
    std::vector<int> frame;
  };
  // The checksum adds up 16-bit pairs, high byte first, starting with the id: 0x123B + 0x0100 =
  // 0x133B. A single byte left over is XORed into the low byte, which gives 0x0020 for id 0x20
  // alone.
  const Case cases[] = {
    {18, {0x3B, 1, 0}, {0xFA, 0xFB, 6, 0x12, 0x3B, 1, 0, 0x13, 0x3B}},
    {11, {0x1B, 100, 0}, {0xFA, 0xFB, 6, 0x0B, 0x1B, 0x64, 0, 0x6F, 0x1B}},
    {0x20, {}, {0xFA, 0xFB, 3, 0x20, 0, 0x20}},
    {0, {}, {0xFA, 0xFB, 3, 0, 0, 0}},
  };
  for (const Case &c : cases)
  {
    RyRobotPacket packet;
    packet.empty();
    packet.setPacketId(static_cast<uint8_t>(c.id));
    for (int b : c.data)
      packet.writeUInt8(static_cast<uint8_t>(b));
    packet.finish();
    EXPECT_EQ(bytesOf(packet), c.frame) << c.id;
    EXPECT_TRUE(packet.checksumMatches()) << c.id;
    EXPECT_EQ(packet.getPacketId(), c.id);
  }
}

TEST(RyRobotPacketTest, ChecksumsAreCheckedOverWhatWasReceived)
{
  struct Case
  {
    const char *what;
    std::vector<int> bytes;
    bool matches;
  };
  // A count must be at least 3, for the id and the two checksum bytes, and may not reach beyond
  // the bytes present. Smaller or larger ones are a mismatch, not a read outside the packet.
  const Case cases[] = {
    {"good", {0xFA, 0xFB, 6, 0x12, 0x3B, 1, 0, 0x13, 0x3B}, true},
    {"one bit off", {0xFA, 0xFB, 6, 0x12, 0x3B, 1, 0, 0x13, 0x3A}, false},
    {"count 0", {0xFA, 0xFB, 0}, false},
    {"count 1", {0xFA, 0xFB, 1, 0}, false},
    {"count 2", {0xFA, 0xFB, 2, 0, 0}, false},
    {"count beyond the bytes", {0xFA, 0xFB, 200, 0x20, 0, 0x20}, false},
    {"empty", {}, false},
  };
  for (const Case &c : cases)
  {
    RyRobotPacket packet;
    fill(packet, c.bytes);
    EXPECT_EQ(packet.checksumMatches(), c.matches) << c.what;
  }
}

TEST(RyRobotPacketTest, IdOfAShortPacketIsZeroAndReadsStopAtTheChecksum)
{
  RyRobotPacket packet;
  fill(packet, {0xFA, 0xFB, 1});
  EXPECT_EQ(packet.getPacketId(), 0);

  // Data 0x34 0x12, then the checksum: a third 16-bit read is past the end.
  RyRobotPacket full;
  full.empty();
  full.setPacketId(0x90);
  full.writeUInt16(0x1234);
  full.finish();
  full.resetRead();
  EXPECT_EQ(full.getDataLength(), 2);
  EXPECT_EQ(full.readUInt16(), 0x1234);
  EXPECT_EQ(full.readUInt16(), 0);
  // The failed read returned 0, which could also be data; the packet turning invalid tells the two
  // apart.
  EXPECT_FALSE(full.isValid());
}

TEST(RyRobotPacketTest, LogsEveryByteWithItsLabel)
{
  RyRobotPacket packet;
  packet.empty();
  packet.setPacketId(0x20);
  packet.writeUInt8(7);
  packet.finish();
  LogCapture log;
  packet.log();
  const std::vector<std::string> lines = log.lines();
  // The packet has 7 bytes, with a count of 4 for id, one data byte and checksum. Each byte line
  // shows offset, decimal value, hex value and label; plain data has an empty label after the tab.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Robot Packet: (length = 7)");
  EXPECT_EQ(lines[1], "  [000]   250\t0xfa\t[header0]");
  EXPECT_EQ(lines[3], "  [002]     4\t0x4\t[packet data length]");
  EXPECT_EQ(lines[4], "  [003]    32\t0x20\t[packet id]");
  EXPECT_EQ(lines[5], "  [004]     7\t0x7\t");
  EXPECT_EQ(lines[6].substr(0, 7), "  [005]");
  EXPECT_NE(lines[6].find("[first checksum byte]"), std::string::npos);
  EXPECT_NE(lines[7].find("[second checksum byte]"), std::string::npos);
}
