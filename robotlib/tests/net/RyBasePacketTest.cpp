#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyBasePacket.h"
#include "RyLog.h"
#include "RyLogLimiter.h"

namespace
{
std::vector<unsigned char> bytesOf(RyBasePacket &p, int from = 0)
{
  std::vector<unsigned char> out;
  for (int i = from; i < p.getLength(); ++i)
    out.push_back(static_cast<unsigned char>(p.getBuf()[i]));
  return out;
}

using Bytes = std::vector<unsigned char>;
}

TEST(RyBasePacketTest, WritersAppendLittleEndianBytes)
{
  struct Case
  {
    const char *what;
    void (*write)(RyBasePacket &);
    Bytes expected;
  };
  const Case cases[] = {
    {"int8 -1", [](RyBasePacket &p) { p.writeInt8(-1); }, {0xFF}},
    {"int16 -2", [](RyBasePacket &p) { p.writeInt16(-2); }, {0xFE, 0xFF}},
    {"int32 -2", [](RyBasePacket &p) { p.writeInt32(-2); }, {0xFE, 0xFF, 0xFF, 0xFF}},
    {"uint8 200", [](RyBasePacket &p) { p.writeUInt8(200); }, {0xC8}},
    {"uint16 0x1234", [](RyBasePacket &p) { p.writeUInt16(0x1234); }, {0x34, 0x12}},
    {"uint32 0x01020304", [](RyBasePacket &p) { p.writeUInt32(0x01020304); },
     {0x04, 0x03, 0x02, 0x01}},
    {"string", [](RyBasePacket &p) { p.writeString("ab"); }, {'a', 'b', 0}},
    {"null string", [](RyBasePacket &p) { p.writeString(nullptr); }, {0}},
    {"bytes", [](RyBasePacket &p) { p.writeBytes("abc", 2); }, {'a', 'b'}},
    {"null bytes", [](RyBasePacket &p) { p.writeBytes(nullptr, 2); }, {}},
    {"padded long", [](RyBasePacket &p) { p.writePaddedString("abcdef", 4); },
     {'a', 'b', 'c', 'd'}},
    {"padded short", [](RyBasePacket &p) { p.writePaddedString("ab", 4); }, {'a', 'b', 0, 0}},
    {"padded null", [](RyBasePacket &p) { p.writePaddedString(nullptr, 2); }, {0, 0}},
    {"data", [](RyBasePacket &p) { p.dataToBuf("\x01\x00\x02", 3); }, {1, 0, 2}},
  };
  for (const Case &c : cases)
  {
    RyBasePacket p(32, 2, nullptr, 1);
    c.write(p);
    EXPECT_EQ(bytesOf(p, 2), c.expected) << c.what;
    EXPECT_TRUE(p.isValid()) << c.what;
  }
}

TEST(RyBasePacketTest, ReadersConsumeLittleEndianAndStopAtTheFooter)
{
  RyBasePacket p(32);
  p.dataToBuf("\xFE\xFF\xFE\xFF\x04\x03\x02\x01\x80", 9);
  EXPECT_EQ(p.readInt16(), -2);
  p.setReadLength(0);
  EXPECT_EQ(p.readUInt16(), 65534);
  EXPECT_EQ(p.readInt16(), -2);
  EXPECT_EQ(p.readUInt32(), 0x01020304u);
  EXPECT_EQ(p.readInt8(), -128);
  EXPECT_TRUE(p.isValid());
  EXPECT_EQ(p.readUInt8(), 0);
  EXPECT_FALSE(p.isValid());

  // Header 6, footer 2, length 8: nothing readable.
  RyBasePacket f(16, 6, nullptr, 2);
  f.writeUInt16(7);
  EXPECT_EQ(f.getLength(), 8);
  EXPECT_EQ(f.readUInt16(), 0);
  EXPECT_FALSE(f.isValid());
  EXPECT_EQ(f.getReadLength(), 6);
  f.resetRead();
  EXPECT_TRUE(f.isValid());
}

TEST(RyBasePacketTest, OverlongWritesAndReadsAreRefusedWhole)
{
  LogCapture capture;
  RyBasePacket p(5);
  p.writeUInt32(1);
  p.writeUInt16(2); // would need 6
  EXPECT_EQ(p.getLength(), 4);
  EXPECT_FALSE(p.isValid());
  p.writeUInt8(9); // fits: written, the packet stays invalid
  EXPECT_EQ(p.getLength(), 5);
  EXPECT_FALSE(p.isValid());
  p.empty();
  EXPECT_TRUE(p.isValid());
  p.writeString("hello"); // needs 6
  EXPECT_EQ(p.getLength(), 0);
  p.resetValid();
  p.writePaddedString("ab", 6);
  EXPECT_EQ(p.getLength(), 0);

  // A read that does not fit leaves the destination and position untouched.
  RyBasePacket r(8);
  r.dataToBuf("abc", 3);
  char out[4] = {'x', 'x', 'x', 'x'};
  r.bufToData(out, 4);
  EXPECT_EQ(out[0], 'x');
  EXPECT_EQ(r.getReadLength(), 0);
  EXPECT_FALSE(r.isValid());

  // Negative sizes and null pointers change nothing and keep validity.
  r.resetValid();
  r.writeBytes("a", -1);
  r.dataToBuf(static_cast<const char *>(nullptr), 2);
  r.bufToData(static_cast<char *>(nullptr), 1);
  r.bufToStr(nullptr, 4);
  EXPECT_EQ(r.getLength(), 3);
  EXPECT_TRUE(r.isValid());
  EXPECT_TRUE(LogCapture::has("RyBasePacket::hasWriteCapacity(-1) cannot write negative amount"));
  EXPECT_TRUE(LogCapture::has("RyBasePacket::dataToBuf(NULL, 2) cannot add from null address"));
  EXPECT_TRUE(LogCapture::has("RyBasePacket::bufToData(NULL, 1) cannot write to null address"));
  EXPECT_TRUE(LogCapture::has("RyBasePacket::bufToStr(NULL, 4) cannot write to null address"));
  EXPECT_FALSE(r.canRead(0));
  EXPECT_TRUE(r.isValid());
}

namespace
{
/// Sets the clock of the cut-string lines' limiter for one test and gives
/// the real one back after it. The lines an earlier test left out are
/// counted off first (long before the test's time), so that the test's
/// first line carries no count of them.
struct CutStringClock
{
  explicit CutStringClock(long long *ms)
  {
    RyLogLimiter &limiter = RyBasePacket::cutStringLogLimiter();
    const long long before = *ms - 1000000;
    limiter.setClock([before] { return before; });
    limiter.allow();
    limiter.setClock([ms] { return *ms; });
  }
  ~CutStringClock() { RyBasePacket::cutStringLogLimiter().setClock(nullptr); }
};
}

TEST(RyBasePacketTest, BufToStrCutsSkipsAndBounds)
{
  LogCapture capture;
  // Far past any line an earlier test logged.
  long long ms = 1LL << 40;
  CutStringClock clock(&ms);
  {
    // Too long for the output: cut, logged, the rest skipped.
    RyBasePacket p(32);
    p.writeString("hello");
    p.writeUInt8(7);
    char out[4];
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "hel");
    EXPECT_TRUE(p.isValid());
    EXPECT_EQ(p.readUInt8(), 7);
    EXPECT_TRUE(LogCapture::has(
      "RyBasePacket::bufToStr(buf, 4) output buf is not large enough for packet string hel"));
  }
  {
    // Data ends without a NUL: what is there, NUL-ended, and invalid.
    RyBasePacket p(32);
    p.writeBytes("abc", 3);
    char out[16];
    std::memset(out, 'x', sizeof(out));
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "abc");
    EXPECT_FALSE(p.isValid());
  }
  {
    // A string that runs into the footer is not read through the footer.
    RyBasePacket p(32, 0, nullptr, 2);
    p.writeBytes("abcd", 4);
    char out[16];
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "ab");
    EXPECT_FALSE(p.isValid());
  }
  {
    // Nothing to read: empty output.
    RyBasePacket p(32);
    char out[8] = "junk";
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(p.isValid());
  }
  {
    // Two strings in a row; an exact fit is not a cut.
    RyBasePacket p(32);
    p.writeString("abc");
    p.writeString("");
    p.writeString("z");
    char out[4];
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "abc");
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "");
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "z");
    EXPECT_TRUE(p.isValid());
  }
}

TEST(RyBasePacketTest, CopiesAndBuffers)
{
  RyBasePacket src(64, 2, nullptr, 1);
  src.writeString("copy me");
  src.readUInt8();

  RyBasePacket copy(src);
  EXPECT_EQ(copy.getLength(), src.getLength());
  EXPECT_EQ(copy.getReadLength(), src.getReadLength());
  EXPECT_EQ(copy.getMaxLength(), 64);
  EXPECT_NE(copy.getBuf(), src.getBuf());
  EXPECT_EQ(bytesOf(copy), bytesOf(src));

  RyBasePacket assigned(4);
  assigned = src;
  EXPECT_EQ(bytesOf(assigned), bytesOf(src));
  assigned = assigned;
  EXPECT_EQ(bytesOf(assigned), bytesOf(src));

  // copyFrom grows the buffer, keeps its own header and footer lengths.
  RyBasePacket small(3, 1, nullptr, 0);
  small.copyFrom(&src);
  EXPECT_GE(small.getMaxLength(), src.getLength());
  EXPECT_EQ(bytesOf(small), bytesOf(src));
  EXPECT_EQ(small.getHeaderLength(), 1);
  EXPECT_EQ(small.getFooterLength(), 0);

  // Setters refuse what the buffer cannot hold.
  RyBasePacket p(10, 2);
  EXPECT_FALSE(p.setLength(11));
  EXPECT_TRUE(p.setLength(10));
  EXPECT_FALSE(p.setHeaderLength(11));
  EXPECT_EQ(p.getHeaderLength(), 2);

  // A caller's buffer is used, not owned; a shorter one bounds reads.
  char mine[4] = {1, 2, 3, 4};
  RyBasePacket caller(0, 0, mine);
  EXPECT_EQ(caller.getMaxLength(), 0);
  caller.setBuf(mine, 4);
  EXPECT_TRUE(caller.setLength(4));
  EXPECT_EQ(caller.readUInt32(), 0x04030201u);
  RyBasePacket big(32);
  big.setLength(30);
  char two[2] = {5, 6};
  big.setBuf(two, 2);
  EXPECT_EQ(big.readUInt16(), 0x0605);
  EXPECT_EQ(big.readUInt8(), 0);
  EXPECT_FALSE(big.isValid());

  // No buffer at all: nothing is read or written.
  RyBasePacket none(0, 6);
  none.writeUInt8(1);
  EXPECT_EQ(none.readUInt8(), 0);
  EXPECT_FALSE(none.isValid());
}

TEST(RyBasePacketTest, LengthsAndDumps)
{
  LogCapture capture;
  RyBasePacket p(16, 2, nullptr, 1);
  p.writeUInt8(255);
  p.writeUInt8(16);
  p.writeUInt8(0);
  EXPECT_EQ(p.getDataLength(), 2);
  p.readUInt8();
  EXPECT_EQ(p.getDataReadLength(), 1);
  LogCapture::clearLines();
  RyBasePacket q(3);
  q.writeUInt8(255);
  q.writeUInt8(16);
  q.log();
  q.logHex();
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"Packet: (length = 2)", "  [000]   255\t0xff",
                                      "  [001]    16\t0x10", "\n", "Packet: (length = 2)",
                                      "  [0] 0xff ", "  [1] 0x10 ", "\n"}));
}

TEST(RyBasePacketTest, EveryByteALengthCoversWasWrittenOrIsZero)
{
  // A fresh buffer is not zeroed as a whole (it is written before it is
  // read); what a length comes to cover without a write reads as zeros,
  // never as what the allocator left there (the sanitizers fill fresh
  // memory with a pattern, which these would show).
  struct Case
  {
    const char *name;
    std::function<void(RyBasePacket &)> make;
    Bytes expected;
  };
  const Case cases[] = {
    {"a fresh packet's header", [](RyBasePacket &) {}, Bytes(4, 0)},
    {"a length set past what was written",
     [](RyBasePacket &p) {
       p.writeUInt8(7);
       p.setLength(10);
     },
     {0, 0, 0, 0, 7, 0, 0, 0, 0, 0}},
    {"emptied and set longer than before: what was written stays",
     [](RyBasePacket &p) {
       p.writeUInt16(0x0201);
       p.empty();
       p.setLength(8);
     },
     {0, 0, 0, 0, 1, 2, 0, 0}},
    {"a copy of a short packet made longer",
     [](RyBasePacket &p) {
       RyBasePacket source(64, 4);
       source.writeUInt8(9);
       p = source;
       p.setLength(7);
     },
     {0, 0, 0, 0, 9, 0, 0}},
    {"a copy taken over and made longer",
     [](RyBasePacket &p) {
       RyBasePacket source(64, 4);
       source.writeUInt8(5);
       p.copyFrom(&source);
       p.setLength(6);
     },
     {0, 0, 0, 0, 5, 0}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    RyBasePacket p(4096, 4);
    c.make(p);
    EXPECT_EQ(bytesOf(p), c.expected);
    RyBasePacket copied(p);
    EXPECT_EQ(bytesOf(copied), c.expected);
  }
}

TEST(RyBasePacketTest, StringsCutOverAndOverAreLoggedOncePerIntervalEscaped)
{
  LogCapture capture;
  long long ms = 1LL << 41;
  CutStringClock clock(&ms);
  const std::string cut = "RyBasePacket::bufToStr(buf, 8) output buf is not large enough";
  // A peer that sends an over-long string, with a line break, in every
  // packet: one line for the first, then none until the interval is over,
  // and that one counts the strings left out.
  for (int i = 0; i < 1000; ++i)
  {
    RyBasePacket p(64);
    p.writeString("ab\ncdefghijklmnop");
    char out[8];
    p.bufToStr(out, sizeof(out));
    EXPECT_STREQ(out, "ab\ncdef");
    EXPECT_TRUE(p.isValid());
  }
  EXPECT_EQ(LogCapture::count(cut), 1);
  EXPECT_TRUE(LogCapture::has(cut + " for packet string " + RyLog::escaped("ab\ncdef")));
  for (const std::string &line : LogCapture::lines())
    EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  ms += 10001;
  RyBasePacket p(64);
  p.writeString("0123456789");
  char out[8];
  p.bufToStr(out, sizeof(out));
  EXPECT_EQ(LogCapture::count(cut), 2);
  EXPECT_TRUE(LogCapture::has(cut + " for packet string 0123456 (999 more not logged)"));
}
