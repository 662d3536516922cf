/*
 * Pins down what the RyUtil text, path, file and date helpers give back for ordinary input and at
 * the edges: null or empty text, buffers that are too small, missing files. Many tests walk a
 * table of cases, with SCOPED_TRACE naming the one that failed. File tests build their input in a
 * ScratchDir, and expected messages are read through a CapturedLog created before the call that
 * logs.
 */
#include "RyUtil.h"

#include "CapturedLog.h"
#include "RyFunctor.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// The descriptor must be open: on failure fcntl returns -1, which has every bit set and would read
// as true. That is why the tests assert the descriptor before asking.
bool hasCloseOnExec(int fd)
{
  return (fcntl(fd, F_GETFD) & FD_CLOEXEC) != 0;
}
}

TEST(RyUtil, CompareWithAndWithoutCase)
{
  const std::string abc("abc");
  EXPECT_EQ(0, RyUtil::compare("abc", "abc"));
  EXPECT_LT(RyUtil::compare("abc", "abd"), 0);
  // Only the sign of the result counts. Lower case letters have the higher codes ('a' is 97, 'A'
  // is 65), so "abc" comes after "ABC".
  EXPECT_GT(RyUtil::compare(abc, "ABC"), 0);
  EXPECT_NE(0, RyUtil::compare("ABC", abc));
  EXPECT_EQ(0, RyUtil::compare(abc, abc));
  EXPECT_EQ(0, RyUtil::compareNoCase("ABC", abc));
  EXPECT_EQ(0, RyUtil::compareNoCase(abc, "aBc"));
  EXPECT_EQ(0, RyUtil::compareNoCase(std::string("X"), std::string("x")));
  EXPECT_LT(RyUtil::compareNoCase("abc", "ABD"), 0);
  // An absent text compares as empty instead of crashing.
  EXPECT_EQ(0, RyUtil::compare(nullptr, ""));
  EXPECT_LT(RyUtil::compareNoCase(nullptr, "a"), 0);
}

TEST(RyUtil, TextTests)
{
  EXPECT_TRUE(RyUtil::isEmptyText(nullptr));
  EXPECT_TRUE(RyUtil::isEmptyText(""));
  EXPECT_FALSE(RyUtil::isEmptyText(" "));
  // Null passes because it contains no character that could break the rule.
  EXPECT_TRUE(RyUtil::isAlphanumericOnly(nullptr));
  EXPECT_TRUE(RyUtil::isAlphanumericOnly("Abc123"));
  EXPECT_FALSE(RyUtil::isAlphanumericOnly("a b"));
  EXPECT_FALSE(RyUtil::isAlphanumericOnly("a_b"));
  // Bytes above 127 don't count as letters, even where a single-byte character set has an accented
  // letter there.
  EXPECT_FALSE(RyUtil::isAlphanumericOnly("\xe9t\xe9"));
  EXPECT_STREQ("true", RyUtil::boolText(true));
  EXPECT_STREQ("false", RyUtil::boolText(false));
}

TEST(RyUtil, ToDouble)
{
  EXPECT_EQ(HUGE_VAL, RyUtil::toDouble("inf"));
  EXPECT_EQ(HUGE_VAL, RyUtil::toDouble("INF"));
  EXPECT_EQ(-HUGE_VAL, RyUtil::toDouble("-INF"));
  EXPECT_EQ(-HUGE_VAL, RyUtil::toDouble("-inf"));
  EXPECT_DOUBLE_EQ(2.5, RyUtil::toDouble("2.5"));
  // Reading stops at the first character that can't belong to the number. Text without any number
  // gives 0, so the result alone can't tell "abc" from "0".
  EXPECT_DOUBLE_EQ(3, RyUtil::toDouble("3abc"));
  EXPECT_DOUBLE_EQ(0, RyUtil::toDouble("abc"));
}

// Quotes go only as a pair around the whole text. A lone quote character stays, since it can't be
// both the opening and the closing one.
TEST(RyUtil, StripQuotes)
{
  const struct
  {
    const char *src;
    const char *out;
  } cases[] = {
      {"\"a b\"", "a b"}, {"\"", "\""}, {"\"\"", ""}, {"plain", "plain"},
      {"\"open", "\"open"}, {"close\"", "close\""},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.src);
    char dest[32];
    EXPECT_TRUE(RyUtil::stripQuotes(dest, c.src, sizeof(dest)));
    EXPECT_STREQ(c.out, dest);
  }
  char small[5];
  CapturedLog log;
  // The room is measured by the source, not by the result: the quoted text has 5 characters and
  // needs 6 bytes with its terminator, although the stripped "a b" would fit in 4.
  EXPECT_FALSE(RyUtil::stripQuotes(small, "\"a b\"", 5));
  EXPECT_TRUE(log.contains("RyUtil::stripQuotes: destLen isn't long enough to fit copy its 5 should be 6"));
}

// A space becomes two characters, and both are written or neither. For "a b" a limit of 3 takes
// the letter and the whole escape; a limit of 2 leaves one place after the letter, so the copy
// ends at "a".
TEST(RyUtil, EscapeSpacesNeverEndsInsideAnEscape)
{
  const struct
  {
    const char *src;
    size_t maxLen;
    const char *out;
  } cases[] = {
      {"a b c", 100, "a\\ b\\ c"}, {"a b", 3, "a\\ "}, {"a b", 2, "a"},
      {"ab", 1, "a"},              {"", 10, ""},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.src << " max " << c.maxLen);
    // maxLen does not count the terminator, hence the extra byte. The 'x' filling makes a missing
    // terminator show up in the comparison.
    std::vector<char> dest(c.maxLen + 1, 'x');
    RyUtil::escapeSpaces(dest.data(), c.src, c.maxLen);
    EXPECT_STREQ(c.out, dest.data());
  }
}

TEST(RyUtil, ToLowerCopy)
{
  char dest[8];
  RyUtil::toLowerCopy(dest, "HeLLo", 7);
  EXPECT_STREQ("hello", dest);
  // The limit of 7 counts characters, and the eighth byte of dest is for the terminator.
  RyUtil::toLowerCopy(dest, "ABCDEFGHIJ", 7);
  EXPECT_STREQ("abcdefg", dest);
}

// A trailing backslash already counts as a separator and is neither doubled nor replaced. Empty
// text becomes "/". The buffer and string versions must agree on every case.
TEST(RyUtil, SeparatorsInBuffersAndStrings)
{
  const struct
  {
    const char *in;
    const char *out;
  } cases[] = {{"dir", "dir/"}, {"dir/", "dir/"}, {"dir\\", "dir\\"}, {"", "/"}};
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.in);
    char buf[16];
    std::strcpy(buf, c.in);
    RyUtil::ensureTrailingSeparator(buf, sizeof(buf));
    EXPECT_STREQ(c.out, buf);
    std::string s(c.in);
    RyUtil::ensureTrailingSeparator(s);
    EXPECT_EQ(c.out, s);
  }
  // A buffer with no room for the separator is left alone.
  char full[4] = "abc";
  RyUtil::ensureTrailingSeparator(full, sizeof(full));
  EXPECT_STREQ("abc", full);
  // One byte more than above: three letters, the separator and the terminator fill it exactly.
  char room[5] = "abc";
  RyUtil::ensureTrailingSeparator(room, sizeof(room));
  EXPECT_STREQ("abc/", room);

  char path[] = "a\\b\\c";
  // Works in place, swapping one character for another, so the length never changes.
  RyUtil::normalizeSeparators(path, sizeof(path));
  EXPECT_STREQ("a/b/c", path);
  RyUtil::toBackslashSeparators(path, sizeof(path));
  EXPECT_STREQ("a\\b\\c", path);
  std::string s("x\\y\\");
  RyUtil::normalizeSeparators(s);
  EXPECT_EQ("x/y/", s);
}

TEST(RyUtil, JoinDirectories)
{
  char dest[64];
  RyUtil::joinDirectories(dest, sizeof(dest), "base", "in\\side");
  EXPECT_STREQ("base/in/side/", dest);
  RyUtil::joinDirectories(dest, sizeof(dest), "base/", "inside/");
  EXPECT_STREQ("base/inside/", dest);
  char small[8];
  // The result is cut to fit: "base/in" is 7 characters, which with the terminator fills the 8
  // bytes.
  RyUtil::joinDirectories(small, sizeof(small), "base", "inside");
  EXPECT_STREQ("base/in", small);
}

// The directory comes back without its trailing separator and with backslashes turned into
// slashes. A path with no separator has an empty directory, and one that ends in a separator has
// an empty file name.
TEST(RyUtil, DirectoryAndFileNameOfAPath)
{
  const struct
  {
    const char *path;
    const char *dir;
    const char *file;
  } cases[] = {
      {"a/b/c.txt", "a/b", "c.txt"},
      {"c.txt", "", "c.txt"},
      {"a\\b\\c.txt", "a/b", "c.txt"},
      {"/abs/x.map", "/abs", "x.map"},
      {"dir/", "dir", ""},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.path);
    char dir[64];
    char file[64];
    EXPECT_TRUE(RyUtil::getDirectory(c.path, dir, sizeof(dir)));
    EXPECT_STREQ(c.dir, dir);
    EXPECT_TRUE(RyUtil::getFileName(c.path, file, sizeof(file)));
    EXPECT_STREQ(c.file, file);
  }
  char file[5];
  EXPECT_TRUE(RyUtil::getFileName("d/abcdef", file, sizeof(file)));
  EXPECT_STREQ("abc", file);
  EXPECT_TRUE(RyUtil::getFileName("abcdef", file, sizeof(file)));
  EXPECT_STREQ("abcd", file);

  CapturedLog log;
  char buf[8];
  // An empty path, a length of zero and a null path are each refused with false and one message,
  // which gives the counts of 2 and 1 below.
  EXPECT_FALSE(RyUtil::getDirectory("", buf, sizeof(buf)));
  EXPECT_FALSE(RyUtil::getDirectory("a/b", buf, 0));
  EXPECT_FALSE(RyUtil::getFileName(nullptr, buf, sizeof(buf)));
  EXPECT_EQ(2, log.count("RyUtil: getDirectory, bad setup"));
  EXPECT_EQ(1, log.count("RyUtil: getFileName, bad setup"));
}

TEST(RyUtil, SplitFileName)
{
  using List = std::list<std::string>;
  // A leading separator gives an empty first part that marks the path as absolute. Repeated
  // separators count as one, and a trailing one adds nothing.
  EXPECT_EQ((List{"", "a", "b"}), RyUtil::splitFileName("/a//b/"));
  EXPECT_EQ((List{"a", "b"}), RyUtil::splitFileName("a//b/"));
  EXPECT_EQ((List{"x"}), RyUtil::splitFileName("x"));
  EXPECT_EQ((List{"", "x"}), RyUtil::splitFileName("//x"));
  EXPECT_EQ(List{}, RyUtil::splitFileName(""));
  EXPECT_EQ(List{}, RyUtil::splitFileName(nullptr));

  CapturedLog log;
  const std::string longName(3000, 'n');
  const List parts = RyUtil::splitFileName(("d/" + longName + "/f").c_str());
  ASSERT_EQ(3u, parts.size());
  // An overlong part is cut to 2047 characters and logged, but the split goes on: the "f" after it
  // is still the third part.
  EXPECT_EQ(2047u, std::next(parts.begin())->size());
  EXPECT_TRUE(log.contains("RyUtil::splitFileName: some directory or file too long"));
}

// Only the part after the base is looked up and returned, spelled as on disk. A leading "./" is
// dropped, while "." alone and paths with ".." are refused.
TEST(RyUtil, MatchCaseFindsTheRealSpelling)
{
  ScratchDir dir;
  dir.write("maps/office.map", "x");
  dir.write("maps/Lab/Floor1.map", "x");
  const std::string base = dir.path();
  const std::string baseSlash = dir.path() + "/";

  const struct
  {
    std::string base;
    const char *file;
    bool ok;
    const char *result;
  } cases[] = {
      {base, "MAPS/Office.MAP", true, "maps/office.map"},
      {baseSlash, "MAPS/Office.MAP", true, "maps/office.map"},
      {base, "./maps/lab/FLOOR1.map", true, "maps/Lab/Floor1.map"},
      {base, "Maps", true, "maps"},
      {base, "maps/none.map", false, ""},
      {base, ".", false, ""},
      {base, "maps/../maps/office.map", false, ""},
      {base + "/missing", "maps", false, ""},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.base << " + " << c.file);
    char result[256];
    EXPECT_EQ(c.ok, RyUtil::matchCase(c.base.c_str(), c.file, result, sizeof(result)));
    // The result is compared only on success; the empty texts in the failing rows are just
    // fillers.
    if (c.ok)
    {
      EXPECT_STREQ(c.result, result);
    }
  }

  CapturedLog log;
  char tiny[8];
  EXPECT_FALSE(RyUtil::matchCase(base.c_str(), "maps/office.map", tiny, sizeof(tiny)));
  EXPECT_TRUE(log.contains("RyUtil::matchCase: result not long enough"));
}

TEST(RyUtil, FileHelpers)
{
  ScratchDir dir;
  const std::string file = dir.write("first.txt", "line one\r\nline two\n");
  // 8 + 2 + 8 + 1 bytes: both line ends are counted, the carriage return included.
  EXPECT_EQ(19, RyUtil::sizeFile(file));
  EXPECT_EQ(19, RyUtil::sizeFile(file.c_str()));
  // A directory gives -1 just like a missing file, so -1 means that there is no regular file to
  // measure.
  EXPECT_EQ(-1, RyUtil::sizeFile(dir.path()));
  EXPECT_EQ(-1, RyUtil::sizeFile(dir.file("missing")));
  EXPECT_TRUE(RyUtil::findFile(file.c_str()));
  EXPECT_FALSE(RyUtil::findFile(dir.file("missing").c_str()));

  char line[64];
  EXPECT_TRUE(RyUtil::readFirstLine(file.c_str(), line, sizeof(line)));
  EXPECT_STREQ("line one", line);
  char shortLine[5];
  EXPECT_TRUE(RyUtil::readFirstLine(file.c_str(), shortLine, sizeof(shortLine)));
  EXPECT_STREQ("line", shortLine);
  // The buffer still holds "line one" from the earlier call, so the empty text checked next shows
  // that a failure clears it.
  EXPECT_FALSE(RyUtil::readFirstLine(dir.file("missing").c_str(), line, sizeof(line)));
  EXPECT_STREQ("", line);

  const std::string empty = dir.write("empty.txt", "");
  // An empty file is a success with an empty line; only the return value sets it apart from a
  // missing file.
  EXPECT_TRUE(RyUtil::readFirstLine(empty.c_str(), line, sizeof(line)));
  EXPECT_STREQ("", line);
}

TEST(RyUtil, SetFileTimestamp)
{
  ScratchDir dir;
  const std::string file = dir.write("stamp.txt", "x");
  {
    // The inner scope ends this capture before the second one below begins.
    CapturedLog log;
    EXPECT_TRUE(RyUtil::setFileTimestamp(file.c_str(), 1000000000));
    EXPECT_TRUE(log.contains("Changing file " + file + " modified time to "));
  }
  struct stat st;
  ASSERT_EQ(0, stat(file.c_str(), &st));
  EXPECT_EQ(1000000000, st.st_mtime);
  // The access time is set along with the modification time.
  EXPECT_EQ(1000000000, st.st_atime);

  CapturedLog log;
  EXPECT_FALSE(RyUtil::setFileTimestamp("", 0));
  EXPECT_TRUE(log.contains("Cannot change date on file with empty name"));
  // A file that is not there is a failure, not a success.
  EXPECT_FALSE(RyUtil::setFileTimestamp(dir.file("missing").c_str(), 0));
}

TEST(RyUtil, OpenersSetCloseOnExec)
{
  ScratchDir dir;
  const std::string file = dir.write("f.txt", "text\n");

  FILE *fp = RyUtil::openFile(file.c_str(), "r", true);
  ASSERT_NE(nullptr, fp);
  EXPECT_TRUE(hasCloseOnExec(fileno(fp)));
  // The flag can be changed after opening, through the FILE as here or through the bare descriptor
  // further down.
  RyUtil::setFileCloseOnExec(fp, false);
  EXPECT_FALSE(hasCloseOnExec(fileno(fp)));
  fclose(fp);

  fp = RyUtil::openFile(file.c_str(), "r", false);
  ASSERT_NE(nullptr, fp);
  EXPECT_FALSE(hasCloseOnExec(fileno(fp)));
  fclose(fp);

  int fd = RyUtil::openDescriptor(file.c_str(), O_RDONLY, true);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(hasCloseOnExec(fd));
  close(fd);

  fd = RyUtil::createDescriptor(dir.file("new.txt").c_str(), 0600, true);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(hasCloseOnExec(fd));
  RyUtil::setFileCloseOnExec(fd, false);
  EXPECT_FALSE(hasCloseOnExec(fd));
  RyUtil::setFileCloseOnExec(fd, true);
  EXPECT_TRUE(hasCloseOnExec(fd));
  close(fd);

  // O_CREAT makes the file, so the permission bits have to be passed as well.
  fd = RyUtil::openDescriptor(dir.file("other.txt").c_str(), O_CREAT | O_WRONLY,
                              static_cast<mode_t>(0600), true);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(hasCloseOnExec(fd));
  close(fd);

  fp = RyUtil::openPipe("echo piped", "r", true);
  ASSERT_NE(nullptr, fp);
  EXPECT_TRUE(hasCloseOnExec(fileno(fp)));
  char line[32] = "";
  EXPECT_NE(nullptr, fgets(line, sizeof(line), fp));
  EXPECT_STREQ("piped\n", line);
  // A stream from a pipe is closed with pclose, which also waits for the command to end; fclose
  // would not.
  pclose(fp);

  EXPECT_EQ(nullptr, RyUtil::openFile(dir.file("missing").c_str(), "r", true));
}

namespace
{
// Appends each piece it is given, so text delivered in several calls would be gathered in order.
struct Collector
{
  std::string text;
  void take(const char *line) { text += line; }
};
}

TEST(RyUtil, FormatToFunctorAndWriteToFile)
{
  Collector collector;
  RyFunctor1C<Collector, const char *> functor(&collector, &Collector::take);
  RyUtil::formatToFunctor(&functor, "%s=%d;", "x", 5);
  EXPECT_EQ("x=5;", collector.text);

  collector.text.clear();
  RyUtil::formatToFunctor(&functor, "%s", std::string(20000, 'z').c_str());
  // Formatted text is cut at 9999 characters, so longer output reaches the functor shortened.
  EXPECT_EQ(9999u, collector.text.size());

  ScratchDir dir;
  const std::string file = dir.file("out.txt");
  FILE *fp = RyUtil::openFile(file.c_str(), "w", true);
  ASSERT_NE(nullptr, fp);
  // The functor stores both arguments. Each invoke supplies a new line in place of the null first
  // one, while the file stays the same.
  RyGlobalFunctor2<const char *, FILE *> writer(&RyUtil::writeToFile, nullptr, fp);
  writer.invoke("one\n");
  writer.invoke("two\n");
  // Output to the file is buffered, so it has to be closed before its first line and size are
  // read.
  fclose(fp);
  char line[16];
  ASSERT_TRUE(RyUtil::readFirstLine(file.c_str(), line, sizeof(line)));
  EXPECT_STREQ("one", line);
  EXPECT_EQ(8, RyUtil::sizeFile(file));
}

TEST(RyUtil, CurrentDateTexts)
{
  struct tm now;
  ASSERT_TRUE(RyUtil::localTimeNow(&now));
  char year[8];
  RyUtil::currentYearText(year, sizeof(year));
  EXPECT_EQ(4u, std::strlen(year));
  // Two digits and the terminator: months before October need a leading zero to reach the length
  // of 2.
  char month[3];
  RyUtil::currentMonthText(month, sizeof(month));
  EXPECT_EQ(2u, std::strlen(month));
  EXPECT_GE(std::atoi(month), 1);
  EXPECT_LE(std::atoi(month), 12);
  // A buffer too short is cut and still terminated at its last byte.
  char cut[3];
  RyUtil::currentYearText(cut, sizeof(cut));
  EXPECT_EQ(2u, std::strlen(cut));

  struct tm epoch;
  ASSERT_TRUE(RyUtil::localTime(0, &epoch));
  // tm_year counts from 1900. Second 0 is 1 January 1970 in UTC, but still 31 December 1969 in
  // time zones west of it.
  EXPECT_TRUE(epoch.tm_year == 70 || epoch.tm_year == 69);
}

TEST(RyUtil, SleepAndMillisecondCounterReturn)
{
  // Only that it returns; durations belong to benchmarks.
  RyUtil::sleep(0);
  RyUtil::sleep(11);
  const unsigned int a = RyUtil::getTime();
  const unsigned int b = RyUtil::getTime();
  // The unsigned difference stays right even if the counter wraps between the readings: from
  // 4294967290 to 4 it is 10.
  EXPECT_LT(b - a, 1000u);
}
