// The packet form of a map file identity: what is written reads back, and
// what a peer sends is bounded before it is used.
#include <gtest/gtest.h>

#include <string>

#include "RyMapFileIdentity.h"
#include "RyNetPacket.h"

namespace
{
/// Sends the packet as a connection would and rewinds it for the reader.
void toWire(RyNetPacket *packet)
{
  packet->finish();
  packet->resetRead();
}
}

TEST(RyMapFileIdentityPacket, IdentitiesReadBackAsWritten)
{
  const unsigned char digest[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                                    0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
  // The zero in the middle would end the data after one byte if the checksum were handled as text,
  // and a length of 3 shows that the length is sent along instead of being taken as 16.
  const unsigned char odd[3] = {1, 0, 2};
  // Between them the cases cover a null source, empty texts, a missing checksum, a large size and
  // the timestamp -1, which must keep its sign on the way.
  const std::vector<RyMapFileIdentity> cases = {
    RyMapFileIdentity("robot1", "maps/office.map", digest, 16, 151416, 1700000000),
    RyMapFileIdentity(nullptr, "plain.map", nullptr, 0, 0, -1),
    RyMapFileIdentity("", "", odd, 3, 12, 0),
    RyMapFileIdentity("src", "big.map", digest, 16, 2000000000, -1),
  };
  for (const RyMapFileIdentity &identity : cases)
  {
    SCOPED_TRACE(identity.getFileName());
    RyNetPacket packet;
    ASSERT_TRUE(RyMapFileIdentity::writeToPacket(identity, &packet));
    // A marker behind the identity: a reader that took a byte too many or too few would not get
    // 4242 back.
    packet.writeUInt16(4242);
    toWire(&packet);
    // The target starts out filled so that a field the reader skips shows up. In the second case
    // the old 16 bytes must give way to a null checksum.
    RyMapFileIdentity read("old", "old.map", digest, 16, 7, 7);
    ASSERT_TRUE(RyMapFileIdentity::readFromPacket(&packet, &read));
    EXPECT_STREQ(read.getSource(), identity.getSource());
    EXPECT_STREQ(read.getFileName(), identity.getFileName());
    ASSERT_EQ(read.getChecksumLength(), identity.getChecksumLength());
    // Without a checksum the pointer is null, so memcmp may run only for a length above 0.
    if (identity.getChecksumLength() > 0)
    {
      EXPECT_EQ(0, memcmp(read.getChecksum(), identity.getChecksum(),
                          static_cast<size_t>(identity.getChecksumLength())));
    }
    else
    {
      EXPECT_EQ(read.getChecksum(), nullptr);
    }
    EXPECT_EQ(read.getSize(), identity.getSize());
    EXPECT_EQ(read.getTimestamp(), identity.getTimestamp());
    // The reader stops right after the identity.
    EXPECT_EQ(packet.readUInt16(), 4242);
    EXPECT_TRUE(packet.isValid());
  }
}

TEST(RyMapFileIdentityPacket, FileNamesUseSlashesAndTextsAreCut)
{
  // Of the 700 characters 511 arrive. The name, size and time behind them must still read
  // correctly, so the cut may not shift later fields.
  std::string longSource(700, 's');
  RyMapFileIdentity identity(longSource.c_str(), "maps\\floor 2\\a.map", nullptr, 0, 5, 9);
  RyNetPacket packet;
  RyMapFileIdentity::writeToPacket(identity, &packet);
  toWire(&packet);
  RyMapFileIdentity read;
  ASSERT_TRUE(RyMapFileIdentity::readFromPacket(&packet, &read));
  EXPECT_EQ(std::string(read.getSource()), std::string(511, 's'));
  EXPECT_STREQ(read.getFileName(), "maps/floor 2/a.map");
  EXPECT_EQ(read.getSize(), 5);
  EXPECT_EQ(read.getTimestamp(), 9);
}

TEST(RyMapFileIdentityPacket, AChecksumLongerThanThePacketIsNotRead)
{
  // Only two 32-bit values follow the length, so even 17 bytes are more than the packet holds. The
  // largest value would be -1 if it were taken as a signed int.
  for (unsigned int length : {17u, 40000u, 0xffffffffu})
  {
    SCOPED_TRACE(length);
    RyNetPacket packet;
    packet.writeString("src");
    packet.writeString("name.map");
    packet.writeUInt32(length);
    packet.writeUInt32(10);
    packet.writeInt32(20);
    toWire(&packet);
    RyMapFileIdentity read("old", "old.map", nullptr, 0, 1, 1);
    // The read returns true although the packet runs out; the failure shows only in isValid().
    // Texts read before the bad length stay, while the size becomes 0, neither the old 1 nor the
    // 10 that was sent.
    ASSERT_TRUE(RyMapFileIdentity::readFromPacket(&packet, &read));
    EXPECT_FALSE(packet.isValid());
    EXPECT_EQ(read.getChecksumLength(), 0);
    EXPECT_STREQ(read.getFileName(), "name.map");
    EXPECT_EQ(read.getSize(), 0);
  }
}

TEST(RyMapFileIdentityPacket, AnEmptyPacketGivesAnEmptyIdentity)
{
  RyNetPacket packet;
  toWire(&packet);
  RyMapFileIdentity read("old", "old.map", nullptr, 0, 1, 1);
  // True does not mean that data was there: the old values are replaced by empty ones.
  ASSERT_TRUE(RyMapFileIdentity::readFromPacket(&packet, &read));
  EXPECT_TRUE(read.isNull());
  EXPECT_EQ(read.getSize(), 0);
  EXPECT_EQ(read.getTimestamp(), 0);
}

TEST(RyMapFileIdentityPacket, MissingArgumentsAreRefused)
{
  RyMapFileIdentity identity;
  RyNetPacket packet;
  // A missing pointer is what makes these calls return false, unlike bad packet contents.
  EXPECT_FALSE(RyMapFileIdentity::writeToPacket(identity, nullptr));
  EXPECT_FALSE(RyMapFileIdentity::readFromPacket(nullptr, &identity));
  EXPECT_FALSE(RyMapFileIdentity::readFromPacket(&packet, nullptr));
}
