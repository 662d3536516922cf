/*
 * Builds packets in memory and compares them byte by byte with the format on the wire: the sync
 * bytes 0F 0C, a 16-bit length and a 16-bit command, both low byte first, then the data and a
 * two-byte checksum. Writers append data, finish adds the checksum as a footer, and resetRead goes
 * back to the start of the data, so the tests call them in that order. Further tests cover numbers
 * sent as text, copies, and buffers too small for the footer.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "RyNetPacket.h"

namespace
{
using Bytes = std::vector<unsigned char>;

// Takes getLength() bytes, not the length stated in the header, so an unfinished packet can be
// compared too. Holding them as unsigned char lets bytes such as 0x81 equal the tables even where
// char is signed.
Bytes bytesOf(RyNetPacket &p)
{
  Bytes out;
  for (int i = 0; i < p.getLength(); ++i)
    out.push_back(static_cast<unsigned char>(p.getBuf()[i]));
  return out;
}
}

TEST(RyNetPacketTest, FinishedPacketsMatchTheWireFormat)
{
  struct Case
  {
    const char *what;
    void (*build)(RyNetPacket &);
    Bytes expected;
  };
  // The expected checksums add up everything from the command on as 16-bit values, low byte first,
  // and store the sum high byte first. Command 129 with 5 and 1000 gives 129 + 5 + 1000 = 1134 =
  // 0x046E, stored as 04 6E. The length counts the footer too: 6 + 2 + 4 + 2 = 14 = 0x0E.
  const Case cases[] = {
    {"command 1, no data", [](RyNetPacket &p) { p.setCommand(1); },
     {0x0F, 0x0C, 0x08, 0x00, 0x01, 0x00, 0x00, 0x01}},
    {"odd length, 0x41", [](RyNetPacket &p) {
       p.setCommand(2);
       p.writeUInt8(0x41);
     },
     {0x0F, 0x0C, 0x09, 0x00, 0x02, 0x00, 0x41, 0x00, 0x02}},
    {"odd length, last byte not covered", [](RyNetPacket &p) {
       p.setCommand(2);
       // Only the data byte differs from the case before, and the footer is 00 02 in both: a last
       // byte without a partner stays out of the sum.
       p.writeUInt8(0x42);
     },
     {0x0F, 0x0C, 0x09, 0x00, 0x02, 0x00, 0x42, 0x00, 0x02}},
    {"command 129 with uint16 and int32", [](RyNetPacket &p) {
       p.setCommand(129);
       p.writeUInt16(5);
       p.writeInt32(1000);
     },
     {0x0F, 0x0C, 0x0E, 0x00, 0x81, 0x00, 0x05, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x04, 0x6E}},
    {"finished twice", [](RyNetPacket &p) {
       p.setCommand(129);
       p.writeUInt16(5);
       p.writeInt32(1000);
       // The loop below finishes each packet once more, so here finish runs twice and must not add
       // a second footer.
       p.finish();
     },
     {0x0F, 0x0C, 0x0E, 0x00, 0x81, 0x00, 0x05, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x04, 0x6E}},
    {"new command after finish", [](RyNetPacket &p) {
       p.setCommand(7);
       p.finish();
       p.setCommand(1);
     },
     {0x0F, 0x0C, 0x08, 0x00, 0x01, 0x00, 0x00, 0x01}},
    {"more data after finish", [](RyNetPacket &p) {
       p.setCommand(129);
       p.writeUInt16(5);
       p.finish();
       // Data written after finish has to land where the footer stood, so that the result equals
       // the packet built in one go. Otherwise the old checksum would stay behind as two stray
       // data bytes.
       p.writeInt32(1000);
     },
     {0x0F, 0x0C, 0x0E, 0x00, 0x81, 0x00, 0x05, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x04, 0x6E}},
    {"a string after finish", [](RyNetPacket &p) {
       p.setCommand(3);
       p.finish();
       // The closing zero of the text is the high byte of its pair, so the sum is 3 + 0x0061 =
       // 0x64.
       p.writeString("a");
     },
     {0x0F, 0x0C, 0x0A, 0x00, 0x03, 0x00, 'a', 0x00, 0x00, 0x64}},
    {"emptied", [](RyNetPacket &p) {
       p.setCommand(9);
       p.writeString("abc");
       p.finish();
       p.empty();
       p.setCommand(1);
     },
     {0x0F, 0x0C, 0x08, 0x00, 0x01, 0x00, 0x00, 0x01}},
  };
  for (const Case &c : cases)
  {
    RyNetPacket p;
    c.build(p);
    p.finish();
    EXPECT_EQ(bytesOf(p), c.expected) << c.what;
    EXPECT_TRUE(p.checksumMatches()) << c.what;
    EXPECT_TRUE(p.isValid()) << c.what;
  }
}

TEST(RyNetPacketTest, FreshPacketAndReadingBack)
{
  RyNetPacket p;
  EXPECT_EQ(p.getLength(), 6);
  EXPECT_EQ(p.getMaxLength(), 32005);
  EXPECT_EQ(p.getCommand(), 0);
  EXPECT_EQ(p.getTransport(), RyNetPacket::Tcp);
  EXPECT_STREQ(p.getLogText(), "");
  // Only the six header bytes are present, yet the length field already reads 8, the size of the
  // smallest finished packet.
  EXPECT_EQ((Bytes{bytesOf(p)}), (Bytes{0x0F, 0x0C, 0x08, 0x00, 0x00, 0x00}));

  // Below 8 bytes resetRead finds no command and keeps the packet valid.
  p.resetRead();
  EXPECT_EQ(p.getCommand(), 0);
  EXPECT_TRUE(p.isValid());
  EXPECT_FALSE(p.checksumMatches());

  // A received packet: the command comes from the header.
  RyNetPacket sent;
  sent.setCommand(300);
  sent.writeString("name");
  sent.writeInt16(-5);
  sent.finish();
  RyNetPacket received;
  received.setBuf(nullptr, 0);
  // The loop writes straight through getBuf, so the room has to be there first: 6 header bytes, 5
  // for the text with its zero, 2 for the number and 2 for the footer take 15 of the 64.
  received.setMaxLength(64);
  for (int i = 0; i < sent.getLength(); ++i)
    received.getBuf()[i] = sent.getBuf()[i];
  // The raw copy bypasses the writers, so the length must be set by hand before resetRead, which
  // finds a command only from 8 bytes up.
  received.setLength(sent.getLength());
  received.resetRead();
  EXPECT_EQ(received.getCommand(), 300);
  EXPECT_TRUE(received.checksumMatches());
  char name[16];
  received.bufToStr(name, sizeof(name));
  EXPECT_STREQ(name, "name");
  EXPECT_EQ(received.readInt16(), -5);
  EXPECT_TRUE(received.isValid());
  // The checksum is footer: never read as data.
  EXPECT_EQ(received.readUInt8(), 0);
  EXPECT_FALSE(received.isValid());

  // Offset 7 is the second letter of the text: 'a' (0x61) becomes 'q' (0x71), which moves the sum
  // by 0x1000 while the stored checksum stays.
  received.getBuf()[7] ^= 0x10;
  EXPECT_FALSE(received.checksumMatches());
}

TEST(RyNetPacketTest, ChecksumMatchesOnShortPacketsReadsNothingOutside)
{
  // Header and checksum need 6 + 2 = 8 bytes, so no length from 0 to 7 can hold a packet that
  // matches.
  for (int len = 0; len <= 7; ++len)
  {
    RyNetPacket p(8);
    p.setLength(static_cast<uint16_t>(len));
    EXPECT_FALSE(p.checksumMatches()) << len;
  }
}

TEST(RyNetPacketTest, DoublesTravelAsText)
{
  struct Case
  {
    double value;
    const char *text;
  };
  const Case cases[] = {{1.5, "1.5"},
                        {-0.25, "-0.25"},
                        {1e20, "1e+20"},
                        {HUGE_VAL, "INF"},
                        {-HUGE_VAL, "-INF"},
                        {3.14159265, "3.14159"}};
  for (const Case &c : cases)
  {
    RyNetPacket p;
    p.writeDoubleText(c.value);
    p.finish();
    p.resetRead();
    char text[32];
    p.bufToStr(text, sizeof(text));
    EXPECT_STREQ(text, c.text);
    p.resetRead();
    // Compared with what the text says, not with the number written, because only six significant
    // digits travel: 3.14159265 comes back as 3.14159.
    EXPECT_DOUBLE_EQ(p.readDoubleText(), std::stod(c.text == std::string("INF") ? "inf"
                                                   : c.text == std::string("-INF") ? "-inf"
                                                                                   : c.text));
  }

  struct Read
  {
    const char *text;
    double value;
  };
  // The whole text has to be a number: 12.5abc gives 0, not 12.5.
  const Read reads[] = {{"12.5abc", 0}, {"", 0}, {"abc", 0}, {"-INF", -HUGE_VAL},
                        {"INF", HUGE_VAL}, {"42", 42}, {"-7.25", -7.25}};
  for (const Read &r : reads)
  {
    RyNetPacket p;
    p.writeString(r.text);
    p.finish();
    p.resetRead();
    EXPECT_EQ(p.readDoubleText(), r.value) << r.text;
  }
}

TEST(RyNetPacketTest, DoublesKeepTheDotUnderAnotherLocale)
{
  // setlocale returns null when a locale is not installed. Under a comma locale the C library
  // itself would print 2,5 and would stop reading 0.75 at the dot, giving 0.
  const char *set = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  if (set == nullptr)
    set = std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  RyNetPacket p;
  p.writeDoubleText(2.5);
  p.writeString("0.75");
  p.finish();
  p.resetRead();
  char text[16];
  p.bufToStr(text, sizeof(text));
  double back = p.readDoubleText();
  // The locale belongs to the whole process, so it is put back before later tests run, but only
  // after both the writing and the reading were done under it.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_STREQ(text, "2.5");
  EXPECT_EQ(back, 0.75);
  if (set == nullptr)
    GTEST_LOG_(INFO) << "no comma locale installed; checked under the C locale only";
}

TEST(RyNetPacketTest, CopiesCarryCommandFooterAndLogText)
{
  RyNetPacket src;
  src.setCommand(77);
  src.writeString("payload");
  src.setLogText("caption");
  src.setTransport(RyNetPacket::Udp);
  src.finish();

  // Ten bytes are too few for the source's 6 + 8 + 2 = 16, so copyFrom has to enlarge the buffer.
  RyNetPacket small(10);
  small.copyFrom(&src);
  EXPECT_GE(small.getMaxLength(), src.getLength());
  EXPECT_EQ(bytesOf(small), bytesOf(src));
  EXPECT_EQ(small.getCommand(), 77);
  EXPECT_STREQ(small.getLogText(), "caption");
  EXPECT_TRUE(small.isFooterAdded());
  EXPECT_TRUE(small.checksumMatches());
  // Finishing the copy again changes nothing.
  small.finish();
  EXPECT_EQ(bytesOf(small), bytesOf(src));

  RyNetPacket copy(src);
  EXPECT_EQ(copy.getTransport(), RyNetPacket::Udp);
  EXPECT_EQ(copy.getCommand(), 77);
  EXPECT_EQ(bytesOf(copy), bytesOf(src));
  RyNetPacket assigned;
  assigned = src;
  EXPECT_STREQ(assigned.getLogText(), "caption");
  EXPECT_TRUE(assigned.isFooterAdded());
  EXPECT_EQ(bytesOf(assigned), bytesOf(src));
}

TEST(RyNetPacketTest, CompactCopiesHoldOnlyTheBytesPresent)
{
  // A received packet (finished, read position inside) and one still being
  // written: both copy whole into a buffer of their own size.
  RyNetPacket received;
  received.setCommand(300);
  received.writeString("abc");
  received.writeUInt16(7);
  received.setTransport(RyNetPacket::Udp);
  received.finish();
  received.resetRead();
  char text[8];
  received.bufToStr(text, sizeof(text));
  RyNetPacket unfinished;
  unfinished.setCommand(301);
  unfinished.writeUInt32(0x01020304);

  for (RyNetPacket *original : {&received, &unfinished})
  {
    std::unique_ptr<RyNetPacket> copy(original->newCompactCopy());
    // The received packet has 14 bytes and gets room for 16; the unfinished one has 10 and gets
    // 12, just enough for its own finish later.
    EXPECT_EQ(copy->getMaxLength(), original->getLength() + RyNetPacket::FOOTER_LENGTH);
    EXPECT_EQ(bytesOf(*copy), bytesOf(*original));
    EXPECT_EQ(copy->getCommand(), original->getCommand());
    EXPECT_EQ(copy->getReadLength(), original->getReadLength());
    EXPECT_EQ(copy->getTransport(), original->getTransport());
  }
  std::unique_ptr<RyNetPacket> copy(received.newCompactCopy());
  EXPECT_TRUE(copy->checksumMatches());
  // Reading goes on after "abc", where the original's read position stood when it was copied.
  EXPECT_EQ(copy->readUInt16(), 7);
  // Finishing the unfinished copy fits its checksum in.
  std::unique_ptr<RyNetPacket> rest(unfinished.newCompactCopy());
  rest->finish();
  unfinished.finish();
  EXPECT_EQ(bytesOf(*rest), bytesOf(unfinished));
}

TEST(RyNetPacketTest, ChecksumThatDoesNotFitIsNotMarkedAdded)
{
  // A buffer with room for the header and one data byte only.
  RyNetPacket p(8);
  p.writeUInt8(1);
  p.writeUInt8(2);
  // The two data bytes bring the length to 6 + 2 = 8, the whole buffer, so the checksum finds no
  // room.
  p.finish();
  EXPECT_FALSE(p.isValid());
  EXPECT_FALSE(p.isFooterAdded());
  EXPECT_EQ(p.getLength(), 8);
  // A second finish does not eat the data.
  p.finish();
  EXPECT_EQ(p.getLength(), 8);
  EXPECT_EQ(static_cast<unsigned char>(p.getBuf()[6]), 1);
  EXPECT_EQ(static_cast<unsigned char>(p.getBuf()[7]), 2);
}

TEST(RyNetPacketTest, CopiesTakeOnlyWhatTheLengthCovers)
{
  // A packet being written has nothing after its length: a copy, a compact
  // copy and a copy taken over hold its bytes and, past them, zeros.
  RyNetPacket unfinished;
  unfinished.setCommand(302);
  unfinished.writeUInt8(3);
  const std::vector<unsigned char> written = bytesOf(unfinished);
  RyNetPacket taken(16);
  taken.copyFrom(&unfinished);
  std::unique_ptr<RyNetPacket> compact(unfinished.newCompactCopy());
  for (RyNetPacket *copy : {&taken, compact.get()})
  {
    EXPECT_EQ(bytesOf(*copy), written);
    // The length grows from 7 to 9 without a write, which uncovers two bytes the original never
    // covered. For the compact copy 9 is also the full size of its buffer.
    ASSERT_TRUE(copy->setLength(static_cast<uint16_t>(unfinished.getLength() + 2)));
    std::vector<unsigned char> longer = written;
    longer.insert(longer.end(), 2, 0);
    EXPECT_EQ(bytesOf(*copy), longer);
  }
}
