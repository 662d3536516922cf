/*
 * Checks an MD5 calculator in its three uses: fed line by line, run over a file by name or open
 * descriptor, and turned into hex text. The file checksums are held against calculators fed the
 * same content through append(), so both ways have to agree on how lines, long lines and NUL bytes
 * count. A calculator gathers input until getDigest() finishes it, and takes new input only after
 * restart(). Most digests are compared as hex through one helper, so a failure shows readable
 * text.
 */
#include "RyMD5Calculator.h"

#include "CapturedLog.h"
#include "ScratchDir.h"
#include "RyFunctor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
std::string hexOf(const unsigned char *digest)
{
  char text[RyMD5Calculator::HEX_TEXT_SIZE];
  RyMD5Calculator::toHexText(digest, RyMD5Calculator::DIGEST_SIZE, text, sizeof(text));
  return text;
}

struct Sink
{
  std::vector<std::string> lines;
  void take(const char *line) { lines.push_back(line); }
};

// Expected whenever the digest is taken with nothing appended since the last restart.
const char *const EMPTY_MD5 = "d41d8cd98f00b204e9800998ecf8427e";
}

TEST(RyMD5Calculator, LinesGoIntoTheDigestAndOnToTheForwardFunctor)
{
  Sink sink;
  RyFunctor1C<Sink, const char *> forward(&sink, &Sink::take);
  RyMD5Calculator calculator(&forward);
  EXPECT_EQ(&forward, calculator.getForwardFunctor());
  RyFunctor1<const char *> *lineFunctor = calculator.getLineFunctor();
  // One piece goes in through the line functor and one through append(). Both feed the same digest
  // with nothing put between them, so the result is that of "message digest", while the sink still
  // sees two separate lines.
  lineFunctor->invoke("message ");
  calculator.append("digest");
  EXPECT_EQ((std::vector<std::string>{"message ", "digest"}), sink.lines);
  EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", hexOf(calculator.getDigest()));

  // Frozen once finished: lines are still forwarded but change nothing.
  calculator.append("more");
  EXPECT_EQ("f96b697d7cb7938d525a2f31aaf161d0", hexOf(calculator.getDigest()));
  EXPECT_EQ(3u, sink.lines.size());

  // Only a restart ends the frozen state; the digest is then that of no input, with no trace of
  // the earlier lines.
  calculator.restart();
  EXPECT_EQ(EMPTY_MD5, hexOf(calculator.getDigest()));

  CapturedLog log;
  calculator.restart();
  // A null line is logged and dropped: it reaches neither the sink, which stays at 3 lines, nor
  // the digest.
  calculator.append(nullptr);
  EXPECT_TRUE(log.contains("RyMD5Calculator::append cannot append null string"));
  EXPECT_EQ(3u, sink.lines.size());
  EXPECT_EQ(EMPTY_MD5, hexOf(calculator.getDigest()));
  // Without a forward functor, append() must still work and simply not pass the line on.
  calculator.setForwardFunctor(nullptr);
  calculator.append("x");
}

TEST(RyMD5Calculator, FileChecksumEqualsTheDigestOfItsLines)
{
  ScratchDir dir;
  std::string content;
  for (int i = 0; i < 2000; ++i)
    content += "DATA " + std::to_string(i * 7) + " " + std::to_string(i) + "\n";
  // The 15000-letter line is longer than a 10,000-byte line buffer, and the last line has no
  // newline, so the file covers both a split line and an unfinished end.
  content += std::string(15000, 'L') + "\nlast line without end";
  const std::string path = dir.write("big.map", content);

  unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
  CapturedLog log;
  ASSERT_TRUE(RyMD5Calculator::calculateChecksum(path.c_str(), digest, sizeof(digest)));
  EXPECT_TRUE(log.contains("RyMD5Calculator::calculateChecksum(" + path + ") took "));

  RyMD5Calculator whole;
  // The whole content goes in as one append. Equal digests show that the pieces a file is read in
  // do not affect the result.
  whole.append(content.c_str());
  EXPECT_EQ(hexOf(whole.getDigest()), hexOf(digest));

  // A short buffer gets the first bytes; a long one is zero-padded.
  unsigned char shortBuffer[4];
  ASSERT_TRUE(RyMD5Calculator::calculateChecksum(path.c_str(), shortBuffer, sizeof(shortBuffer)));
  EXPECT_EQ(0, std::memcmp(digest, shortBuffer, 4));
  unsigned char longBuffer[20];
  std::memset(longBuffer, 0xff, sizeof(longBuffer));
  ASSERT_TRUE(RyMD5Calculator::calculateChecksum(path.c_str(), longBuffer, sizeof(longBuffer)));
  EXPECT_EQ(0, std::memcmp(digest, longBuffer, 16));
  EXPECT_EQ(0, longBuffer[16] | longBuffer[17] | longBuffer[18] | longBuffer[19]);
}

// The checksum of an open file is the one its name gives, whatever its
// lines hold (NUL bytes, lines longer than a line buffer, lines of just
// the buffer's length), and the descriptor keeps its offset.
TEST(RyMD5Calculator, TheChecksumOfAnOpenFileIsTheOneOfItsName)
{
  // Built by count because a string made from a "\0" literal would be empty.
  const std::string nul(1, '\0');
  const std::vector<std::pair<const char *, std::string>> texts = {
      {"empty", ""},
      {"lines", "2D-Map\nDATA\n1 2\n"},
      {"a NUL inside a line", "Vizev: Goal" + nul + "hidden\nnext\n"},
      {"NULs in a row, and at the end", nul + nul + "x\n" + nul},
      {"a line of the buffer's length", std::string(9999, 'a') + "\nb\n"},
      {"a long line with a NUL past the first piece",
       std::string(12000, 'c') + nul + std::string(9000, 'd') + "\n"},
      {"a long line with a NUL in its first piece",
       std::string(100, 'e') + nul + std::string(20000, 'f') + "\nend"},
  };
  ScratchDir dir;
  for (const auto &text : texts)
  {
    SCOPED_TRACE(text.first);
    const std::string path = dir.write("f.txt", text.second);
    unsigned char byName[RyMD5Calculator::DIGEST_SIZE];
    ASSERT_TRUE(RyMD5Calculator::calculateChecksum(path.c_str(), byName, sizeof(byName)));

    // What a line buffer of 10,000 bytes gives, line by line.
    FILE *file = std::fopen(path.c_str(), "r");
    ASSERT_NE(file, nullptr);
    RyMD5Calculator lines;
    char line[10000];
    // fgets() stores a NUL like any other byte, but append() gets only a C string, so the rest of
    // that piece does not count. With 12000 c, a NUL and 9000 d, the pieces are 9999 c, then 2001
    // c, the NUL and 7997 d, then 1003 d and the newline; the digest covers 12000 c, 1003 d and
    // the newline.
    while (std::fgets(line, sizeof(line), file) != nullptr)
      lines.append(line);
    EXPECT_EQ(hexOf(lines.getDigest()), hexOf(byName));

    // The offset is moved off the start to show that the checksum still covers the whole file and
    // puts the offset back. For the empty text, 3 lies past the end, which fseek() allows.
    ASSERT_EQ(std::fseek(file, 3, SEEK_SET), 0);
    unsigned char byDescriptor[RyMD5Calculator::DIGEST_SIZE];
    ASSERT_TRUE(
      RyMD5Calculator::calculateChecksumOf(fileno(file), byDescriptor, sizeof(byDescriptor)));
    EXPECT_EQ(hexOf(byName), hexOf(byDescriptor));
    EXPECT_EQ(std::ftell(file), 3);
    std::fclose(file);
  }
  unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
  EXPECT_FALSE(RyMD5Calculator::calculateChecksumOf(-1, digest, sizeof(digest)));
}

TEST(RyMD5Calculator, FileChecksumFailures)
{
  ScratchDir dir;
  unsigned char digest[16];
  // The fill pattern shows that a failed call leaves the caller's buffer as it was; the first and
  // last bytes are checked after all the failures.
  std::memset(digest, 0xab, sizeof(digest));
  EXPECT_FALSE(RyMD5Calculator::calculateChecksum(nullptr, digest, sizeof(digest)));
  EXPECT_FALSE(RyMD5Calculator::calculateChecksum("", digest, sizeof(digest)));
  EXPECT_FALSE(RyMD5Calculator::calculateChecksum(dir.file("missing").c_str(), digest,
                                                  sizeof(digest)));
  // A directory opens for reading but cannot be read.
  EXPECT_FALSE(RyMD5Calculator::calculateChecksum(dir.path().c_str(), digest, sizeof(digest)));
  EXPECT_EQ(0xab, digest[0]);
  EXPECT_EQ(0xab, digest[15]);
}

TEST(RyMD5Calculator, HexText)
{
  unsigned char bytes[16];
  // 17 is 0x11, so each byte has two equal digits: 00, 11, 22 up to ff.
  for (int i = 0; i < 16; ++i)
    bytes[i] = static_cast<unsigned char>(i * 17);
  // One byte of the buffer is kept for the ending NUL and only whole digit pairs are written. Size
  // 33 just holds all 32 digits; size 10 leaves room for 9 characters, so 4 pairs fit; size 2
  // leaves room for 1, so none does.
  const struct
  {
    size_t bufferSize;
    const char *text;
  } cases[] = {
      {33, "00112233445566778899aabbccddeeff"},
      {40, "00112233445566778899aabbccddeeff"},
      {10, "00112233"},
      {11, "0011223344"},
      {3, "00"},
      {2, ""},
      {1, ""},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.bufferSize);
    std::vector<char> buffer(c.bufferSize, 'x');
    RyMD5Calculator::toHexText(bytes, 16, buffer.data(), buffer.size());
    EXPECT_STREQ(c.text, buffer.data());
    // The unused rest must be zeroed too, not just ended by one NUL: at size 40, positions 32 to
    // 39.
    for (size_t i = std::strlen(c.text); i < buffer.size(); ++i)
      EXPECT_EQ('\0', buffer[i]);
  }
  char untouched[1] = {'x'};
  // With size 0 there is no room even for the NUL, so nothing may be written. A null digest
  // likewise leaves the buffer alone, though it has room for one byte.
  RyMD5Calculator::toHexText(bytes, 16, untouched, 0);
  EXPECT_EQ('x', untouched[0]);
  RyMD5Calculator::toHexText(nullptr, 16, untouched, 1);
  EXPECT_EQ('x', untouched[0]);
}
