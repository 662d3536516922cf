/*
 * Checks how map file identities are compared, copied, logged and built from a file on disk. The
 * comparisons run from tables that hold the expected answer for each pair, and both operand orders
 * are tried because the result may not depend on which side is asked. Three degrees of strictness
 * are kept apart: full equality, the same file whatever its source, and the same file where a
 * checksum may be missing. The file test writes a scratch map and holds the identity against stat
 * and a separately computed MD5. Log texts are compared literally, so rewording a message breaks
 * these tests.
 */
#include "RyMapFileIdentity.h"

#include "CapturedLog.h"
#include "ScratchDir.h"
#include "RyMD5Calculator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/stat.h>

namespace
{
// The two sums differ only in their last byte, so a comparison that stops early would take them
// for equal.
const unsigned char SUM_A[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const unsigned char SUM_B[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99};

RyMapFileIdentity identity(const char *source, const char *name, const unsigned char *sum,
                           int size, time_t time)
{
  // The length follows from the pointer: 16 with a sum, 0 without. Rows that need a shorter sum
  // call the constructor directly.
  return RyMapFileIdentity(source, name, sum, sum ? 16 : 0, size, time);
}
}

TEST(RyMapFileIdentity, Comparisons)
{
  const RyMapFileIdentity base = identity("robot1", "maps/Office.map", SUM_A, 100, 5000);
  const struct
  {
    const char *what;
    RyMapFileIdentity other;
    // The expected results of operator==, matchesFile() and isSameSourceAndName(). The second
    // ignores the source; the third ignores size, time and checksum. A missing or shorter checksum
    // counts as a difference for the first two.
    bool equal, matchesFile, sameSourceAndName;
  } cases[] = {
      {"same", identity("robot1", "maps/Office.map", SUM_A, 100, 5000), true, true, true},
      {"case of names", identity("ROBOT1", "MAPS/office.MAP", SUM_A, 100, 5000), true, true, true},
      {"unknown time", identity("robot1", "maps/Office.map", SUM_A, 100, -1), true, true, true},
      {"other time", identity("robot1", "maps/Office.map", SUM_A, 100, 5001), false, false, true},
      {"other size", identity("robot1", "maps/Office.map", SUM_A, 101, 5000), false, false, true},
      {"other sum", identity("robot1", "maps/Office.map", SUM_B, 100, 5000), false, false, true},
      {"no sum", identity("robot1", "maps/Office.map", nullptr, 100, 5000), false, false, true},
      {"other source", identity("robot2", "maps/Office.map", SUM_A, 100, 5000), false, true, false},
      {"other name", identity("robot1", "maps/Lab.map", SUM_A, 100, 5000), false, false, false},
      {"short sum", RyMapFileIdentity("robot1", "maps/Office.map", SUM_A, 8, 100, 5000), false,
       false, true},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.equal, base == c.other);
    // Equality has to be symmetric, also where -1 stands for an unknown time on one side only.
    EXPECT_EQ(c.equal, c.other == base);
    EXPECT_EQ(!c.equal, base != c.other);
    EXPECT_EQ(c.matchesFile, base.matchesFile(c.other));
    EXPECT_EQ(c.sameSourceAndName, base.isSameSourceAndName(c.other));
  }
  // An unknown time on the left matches too.
  EXPECT_TRUE(identity("robot1", "maps/Office.map", SUM_A, 100, -1) == base);
  // A null source equals an empty one, and the case of the name does not matter.
  EXPECT_TRUE(identity(nullptr, "x", nullptr, 0, 0) == identity("", "X", nullptr, 0, 0));
}

TEST(RyMapFileIdentity, TheSameFileWhereItsChecksumIsKnown)
{
  // The receiver of a change set compares its map with the sender's
  // original: checksums count only when both sides have one.
  const struct
  {
    const char *what;
    // The sources differ in each row, so a match also shows that the source plays no part here.
    RyMapFileIdentity mine, theirs;
    bool matches;
  } cases[] = {
    {"both sums equal", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "office.MAP", SUM_A, 100, 5000), true},
    {"both sums differ", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "Office.map", SUM_B, 100, 5000), false},
    {"theirs without sum", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "Office.map", nullptr, 100, 5000), true},
    {"mine without sum", identity("", "Office.map", nullptr, 100, 5000),
     identity("robot1", "Office.map", SUM_A, 100, 5000), true},
    {"neither has one", identity("", "Office.map", nullptr, 100, 5000),
     identity("robot1", "Office.map", nullptr, 100, 5000), true},
    {"short sum against a whole one",
     RyMapFileIdentity("", "Office.map", SUM_A, 8, 100, 5000),
     identity("robot1", "Office.map", SUM_A, 100, 5000), false},
    {"without sum, other size", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "Office.map", nullptr, 101, 5000), false},
    {"without sum, other time", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "Office.map", nullptr, 100, 5001), false},
    {"without sum, unknown time", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "Office.map", nullptr, 100, -1), true},
    {"without sum, other name", identity("", "Office.map", SUM_A, 100, 5000),
     identity("robot1", "Lab.map", nullptr, 100, 5000), false},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.matches, c.mine.matchesFileWhereKnown(c.theirs));
    EXPECT_EQ(c.matches, c.theirs.matchesFileWhereKnown(c.mine));
    // The strict comparison still tells a missing checksum apart.
    const bool sameSums = c.mine.getChecksumLength() == c.theirs.getChecksumLength() &&
                          (c.mine.getChecksumLength() == 0 ||
                           std::memcmp(c.mine.getChecksum(), c.theirs.getChecksum(),
                                       c.mine.getChecksumLength()) == 0);
    // The strict result is the lenient one plus equal sums. For "theirs without sum" the lengths
    // are 16 and 0, so the lenient call gives true and the strict one false. With "neither has
    // one" both lengths are 0 and both calls give true.
    EXPECT_EQ(c.matches && sameSums, c.mine.matchesFile(c.theirs));
  }
}

TEST(RyMapFileIdentity, ChecksumCopiesAndText)
{
  unsigned char sum[16];
  std::memcpy(sum, SUM_A, 16);
  RyMapFileIdentity id(nullptr, nullptr, sum, 16, 1, 2);
  EXPECT_STREQ("", id.getSource());
  EXPECT_STREQ("", id.getFileName());
  // Source and file name decide whether an identity is null; the checksum, size and time set here
  // do not count.
  EXPECT_TRUE(id.isNull());
  // Changing the caller's array must not reach the identity, which keeps its own bytes.
  sum[0] = 0xee;
  EXPECT_EQ(1, id.getChecksum()[0]);
  EXPECT_STREQ("0102030405060708090a0b0c0d0e0f10", id.getDisplayChecksum());

  RyMapFileIdentity copy(id);
  // The copy must own its checksum as well: after this change it still ends in 10 (hex for 16),
  // while the original ends in 63 (hex for 99).
  id.setChecksum(SUM_B, 16);
  EXPECT_STREQ("0102030405060708090a0b0c0d0e0f63", id.getDisplayChecksum());
  EXPECT_STREQ("0102030405060708090a0b0c0d0e0f10", copy.getDisplayChecksum());
  copy = id;
  EXPECT_STREQ("0102030405060708090a0b0c0d0e0f63", copy.getDisplayChecksum());

  // A length of 0 removes the checksum even when the pointer is valid. The display text is then
  // null, not empty, so callers must check it before using it as a string.
  id.setChecksum(SUM_A, 0);
  EXPECT_EQ(nullptr, id.getChecksum());
  EXPECT_EQ(0, id.getChecksumLength());
  EXPECT_EQ(nullptr, id.getDisplayChecksum());

  id.setFileName("a.map");
  EXPECT_FALSE(id.isNull());
  id.setFileName(nullptr);
  // The name is empty again at this point, so the source alone keeps the identity from being null.
  id.setSource("robot");
  EXPECT_FALSE(id.isNull());
  id.setChecksum(SUM_A, 16);
  id.clear();
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(nullptr, id.getChecksum());
  EXPECT_EQ(0, id.getSize());
  EXPECT_EQ(0, id.getTimestamp());
  EXPECT_TRUE(id == RyMapFileIdentity());
}

TEST(RyMapFileIdentity, LogLine)
{
  {
    // Each capture has its own block, so the exact comparison in the next one sees only its own
    // line.
    CapturedLog log;
    identity("robot1", "office.map", SUM_A, 42, -1).log("Prefix");
    EXPECT_EQ("Prefix map office.map source robot1 checksum = "
              "\"0102030405060708090a0b0c0d0e0f10\" size = 42  time = NULL\n",
              log.text());
  }
  {
    CapturedLog log;
    // A null prefix adds nothing, not even a space. An empty source drops the word "source" and
    // leaves two spaces, and the time -1 is printed as NULL.
    identity("", "office.map", nullptr, 0, -1).log(nullptr);
    EXPECT_EQ("map office.map  checksum = \"\" size = 0  time = NULL\n", log.text());
  }
  CapturedLog log;
  identity("", "office.map", nullptr, 0, 86400 * 365).log("");
  // A real time is printed as some other text, so only the part in front of it is compared;
  // position 0 also proves that an empty prefix adds nothing.
  EXPECT_EQ(0u, log.text().find("map office.map  checksum = \"\" size = 0  time = "));
  EXPECT_EQ(std::string::npos, log.text().find("NULL"));
}

TEST(RyMapFileIdentity, CreateFromFile)
{
  ScratchDir dir;
  // The text contains no zero byte, so the calculator below, which gets a C string, sees the same
  // 34 bytes as the file holds.
  const std::string content = "2D-Map\nLineMinPos: 0 0\nDATA\n10 20\n";
  const std::string path = dir.write("office.map", content);
  struct stat st;
  ASSERT_EQ(0, stat(path.c_str(), &st));

  RyMapFileIdentity id;
  id.setSource("robot1");
  ASSERT_TRUE(RyMapFileIdentity::createFromFile(path.c_str(), &id));
  // A successful call fills in the file's data but keeps the source set beforehand. The name is
  // the full path as passed, not just its last part.
  EXPECT_STREQ("robot1", id.getSource());
  EXPECT_STREQ(path.c_str(), id.getFileName());
  EXPECT_EQ(static_cast<int>(content.size()), id.getSize());
  EXPECT_EQ(st.st_mtime, id.getTimestamp());
  RyMD5Calculator calculator;
  calculator.append(content.c_str());
  ASSERT_EQ(16, id.getChecksumLength());
  EXPECT_EQ(0, std::memcmp(calculator.getDigest(), id.getChecksum(), 16));

  {
    CapturedLog log;
    // An empty name counts as success and gives a null identity, source included, so true alone
    // does not mean that a file was read.
    EXPECT_TRUE(RyMapFileIdentity::createFromFile("", &id));
    EXPECT_TRUE(id.isNull());
    EXPECT_EQ(nullptr, id.getChecksum());
    EXPECT_TRUE(log.contains("Returning null map ID for null file name"));
  }
  {
    // The source is set again so that isNull() proves the failed call cleared it.
    id.setSource("robot1");
    CapturedLog log;
    EXPECT_FALSE(RyMapFileIdentity::createFromFile(dir.file("missing.map").c_str(), &id));
    EXPECT_TRUE(id.isNull());
    EXPECT_TRUE(log.contains("Map file " + dir.file("missing.map") + " not not found"));
  }
  {
    CapturedLog log;
    // A directory exists but cannot be read as a file, so this call fails at the checksum and not
    // at the lookup.
    EXPECT_FALSE(RyMapFileIdentity::createFromFile(dir.path().c_str(), &id));
    EXPECT_FALSE(RyMapFileIdentity::createFromFile(path.c_str(), nullptr));
    EXPECT_TRUE(log.contains("Error calculating checksum for map file"));
    EXPECT_TRUE(log.contains("Cannot create null map ID"));
  }
}
