/*
 * Drives the logger through its static functions and reads the result back from captured lines,
 * standard output or files in a scratch directory. The logger's settings are static and shared by
 * the whole program, so the fixture resets them after each test and the tests set what they need
 * before they log. Calls to init choose level and destination, log and logUnlocked write, and the
 * rotation tests also set the size limit and the character count directly. The count has to be set
 * after startRotation, which puts it back to 0.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "LogReset.h"
#include "RyLog.h"
#include "ScratchDir.h"
#include "StdoutCapture.h"

namespace
{
// Saves and restores every setting of the logger, so that tests may call
// init freely.
class RyLogTest : public ::testing::Test
{
protected:
  // A level set in the shell that runs the tests would override the levels they pass to init.
  void SetUp() override { unsetenv("RYLOG_LEVEL"); }
  void TearDown() override { resetLogToStart(); }
};

// Splits at newlines. A newline at the very end adds no empty line, while an empty line in between
// is kept: "a\n\nb" gives "a", "" and "b". A last line without a newline is returned too.
std::vector<std::string> splitLines(const std::string &text)
{
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size())
  {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    // When no newline was left, end is the text's size, so start lands beyond it and the loop
    // ends.
    start = end + 1;
  }
  return lines;
}

// "Wed Jun 30 21:49:08 ": day, month, day of month, time, one blank.
bool looksLikeTimePrefix(const std::string &p)
{
  // In the shape, A stands for an upper-case letter, a for a lower-case one, 9 for a digit and #
  // for a digit or a blank, as a day below 10 is padded. Other characters must match as they are.
  // The shape is 20 characters long, the prefix length that the line length test cuts off.
  const char *shape = "Aaa Aaa #9 99:99:99 ";
  if (p.size() != strlen(shape))
    return false;
  for (size_t i = 0; i < p.size(); ++i)
  {
    // The character functions are defined only for values of an unsigned char (and EOF), so a
    // negative char must not reach them.
    unsigned char c = p[i];
    switch (shape[i])
    {
    case 'A': if (!isupper(c)) return false; break;
    case 'a': if (!islower(c)) return false; break;
    case '9': if (!isdigit(c)) return false; break;
    case '#': if (!isdigit(c) && c != ' ') return false; break;
    default: if (c != static_cast<unsigned char>(shape[i])) return false;
    }
  }
  return true;
}
}

TEST_F(RyLogTest, MessageIsWrittenOnlyAtOrBelowTheCurrentLevel)
{
  const RyLog::LogLevel levels[] = {RyLog::Terse, RyLog::Normal, RyLog::Verbose};
  for (RyLog::LogLevel current : levels)
  {
    for (RyLog::LogLevel message : levels)
    {
      LogCapture capture(current);
      RyLog::log(message, "locked %d", message);
      RyLog::logUnlocked(message, "unlocked %d", message);
      // Levels compare as numbers, the more severe being the smaller. Both calls write or neither
      // does, hence 2 or 0.
      size_t expected = message <= current ? 2 : 0;
      EXPECT_EQ(LogCapture::lines().size(), expected)
        << "level " << current << " message " << message;
    }
  }
}

TEST_F(RyLogTest, LongLinesAreCutAtTheBufferLimits)
{
  // Longer than both limits, so that either way of logging has to cut it.
  const std::string huge(20000, 'x');
  struct Case
  {
    bool locked;
    bool time;
    // The length of the whole line, time included: with the time on, a locked line holds 20
    // characters of time and 9977 of the text.
    size_t lineLength;
  } cases[] = {
    {true, false, 9997},
    {true, true, 9997},
    {false, false, 2047},
    {false, true, 2047},
  };
  for (const Case &c : cases)
  {
    LogCapture capture;
    RyLog::ourLoggingTime = c.time;
    if (c.locked)
      RyLog::log(RyLog::Normal, "%s", huge.c_str());
    else
      RyLog::logUnlocked(RyLog::Normal, "%s", huge.c_str());
    auto lines = LogCapture::lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::string &line = lines[0];
    EXPECT_EQ(line.size(), c.lineLength) << "locked " << c.locked << " time " << c.time;
    size_t prefix = c.time ? 20 : 0;
    if (c.time)
    {
      EXPECT_TRUE(looksLikeTimePrefix(line.substr(0, 20))) << line.substr(0, 20);
    }
    // Nothing but the text may follow the prefix, so a cut line carries no mark that it was cut.
    EXPECT_EQ(line.find_first_not_of('x', prefix), std::string::npos);
  }
}

TEST_F(RyLogTest, OutsideTextPassedAsArgumentIsWrittenLiterally)
{
  LogCapture capture;
  const char *outside = "100% %s %n %x";
  // Only the format is searched for conversions, not the arguments put into it, so the percent
  // signs come out unchanged. Passed as the format itself, this text would make the logger read
  // arguments that do not exist.
  RyLog::log(RyLog::Normal, "name: %s", outside);
  ASSERT_EQ(LogCapture::lines().size(), 1u);
  EXPECT_EQ(LogCapture::lines()[0], "name: 100% %s %n %x");
}

// A peer's text in a log line can neither begin a line of its own nor send
// a terminal its control sequences; readable text, UTF-8 included, stays.
TEST_F(RyLogTest, EscapedTextKeepsPrintableCharactersAndShowsEveryOtherByte)
{
  struct Case
  {
    std::string text;
    std::string shown;
  };
  // A doubled backslash in these literals is a single one in the string: "\\x0a" is the four
  // characters shown in place of one newline byte.
  const std::vector<Case> cases = {
    {"alice", "alice"},
    {"", ""},
    {"Kitchen #1; 50% \"best\"", "Kitchen #1; 50% \"best\""},
    {"alice\nFileServerClient_10.0.0.9: Client connected",
     "alice\\x0aFileServerClient_10.0.0.9: Client connected"},
    {"a\rb\tc", "a\\x0db\\x09c"},
    {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
    {"del\x7f", "del\\x7f"},
    // A backslash is doubled, so that an escape cannot be forged either.
    {"C:\\x0a", "C:\\\\x0a"},
    // UTF-8 stays readable.
    {"K\xc3\xa4rtchen \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
     "K\xc3\xa4rtchen \xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
    // C1 controls (U+009B is a terminal's one-byte CSI), bytes that are no
    // UTF-8, a sequence cut short, an overlong form and a surrogate.
    {"\xc2\x9b" "2J", "\\xc2\\x9b2J"},
    {"\x9b\xff\xfe", "\\x9b\\xff\\xfe"},
    {"end\xe2\x82", "end\\xe2\\x82"},
    {"\xc0\xaf\xe0\x80\xaf", "\\xc0\\xaf\\xe0\\x80\\xaf"},
    {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RyLog::escaped(c.text), c.shown) << c.text;
  // The cast selects the overload that takes a pointer; null is shown as empty text.
  EXPECT_EQ(RyLog::escaped(static_cast<const char *>(nullptr)), "");
  // Bytes of a given length may hold a NUL; a lone byte is shown as such.
  EXPECT_EQ(RyLog::escaped("a\0b\x1b", 4), "a\\x00b\\x1b");
  // 0xc3 begins a two-byte UTF-8 sequence, and with a length of 1 its second byte is not there.
  EXPECT_EQ(RyLog::escaped("\xc3", 1), "\\xc3");
  EXPECT_EQ(RyLog::escaped("?", 1), "?");
}

// Upper and lower case count alike. A value whose first letter names no level, such as "loud",
// leaves the given level in force, as do an empty and an unset variable.
TEST_F(RyLogTest, EnvironmentLevelOverridesTheGivenLevelByFirstLetter)
{
  struct Case
  {
    const char *env;
    RyLog::LogLevel given;
    RyLog::LogLevel expected;
  } cases[] = {
    {"verbose", RyLog::Terse, RyLog::Verbose},
    {"Verbose", RyLog::Normal, RyLog::Verbose},
    {"t", RyLog::Verbose, RyLog::Terse},
    {"NORMAL", RyLog::Terse, RyLog::Normal},
    {"loud", RyLog::Terse, RyLog::Terse},
    {"", RyLog::Verbose, RyLog::Verbose},
    {nullptr, RyLog::Terse, RyLog::Terse},
  };
  for (const Case &c : cases)
  {
    if (c.env)
      setenv("RYLOG_LEVEL", c.env, 1);
    else
      unsetenv("RYLOG_LEVEL");
    // The changed variable takes effect in each pass, so init has to read it on every call and not
    // just once per process.
    EXPECT_TRUE(RyLog::init(RyLog::None, c.given));
    EXPECT_EQ(RyLog::ourLevel, c.expected) << (c.env ? c.env : "(unset)");
  }
}

TEST_F(RyLogTest, DestinationTypeAndAlsoPrintDecideWhatReachesStandardOutput)
{
  struct Case
  {
    RyLog::LogType type;
    bool alsoPrint;
    // Standard output gets a line once as the destination and once more for alsoPrint, so both
    // together give two copies.
    size_t copies;
  } cases[] = {
    {RyLog::StdOut, false, 1},
    {RyLog::StdOut, true, 2},
    {RyLog::None, false, 0},
    {RyLog::None, true, 1},
    {RyLog::StdErr, false, 0},
    {RyLog::Quillet, false, 0}, // no hook installed: nothing
  };
  for (const Case &c : cases)
  {
    RyLog::init(RyLog::StdOut, RyLog::Normal);
    StdoutCapture out;
    ASSERT_TRUE(RyLog::init(c.type, RyLog::Normal, nullptr, false, c.alsoPrint));
    RyLog::log(RyLog::Normal, "marker line");
    const std::string text = out.text();
    size_t copies = 0;
    // Counts the marker alone, so that other text on standard output, such as a message from init,
    // does not matter.
    for (size_t pos = text.find("marker line"); pos != std::string::npos;
         pos = text.find("marker line", pos + 1))
      ++copies;
    EXPECT_EQ(copies, c.copies) << "type " << c.type << " alsoPrint " << c.alsoPrint;
  }
}

TEST_F(RyLogTest, FileLoggingKeepsTheSameFileAndTruncatesANewOne)
{
  ScratchDir scratch;
  std::string dir = scratch.path();
  std::string first = dir + "/first.log";
  std::string second = dir + "/second.log";
  {
    FILE *fp = fopen(second.c_str(), "w");
    fputs("stale content\n", fp);
    fclose(fp);
  }

  ASSERT_TRUE(RyLog::init(RyLog::File, RyLog::Normal, first.c_str()));
  int flags = fcntl(fileno(RyLog::ourFP), F_GETFD);
  EXPECT_TRUE(flags & FD_CLOEXEC) << "log file must not leak into child processes";
  RyLog::log(RyLog::Normal, "line one");

  // The same name again: the file stays open and keeps its lines.
  ASSERT_TRUE(RyLog::init(RyLog::File, RyLog::Normal, first.c_str()));
  RyLog::log(RyLog::Normal, "line two");
  // The log is still open when it is read here, so a line has to reach the file without waiting
  // for close.
  EXPECT_EQ(ScratchDir::read(first),
            "line one\nRyLog::init: Continuing to log to the same file.\nline two\n");

  // Another name: a fresh, truncated file.
  ASSERT_TRUE(RyLog::init(RyLog::File, RyLog::Normal, second.c_str()));
  RyLog::log(RyLog::Normal, "line three");
  EXPECT_EQ(ScratchDir::read(second), "line three\n");
  EXPECT_EQ(RyLog::ourFileName, second);

  RyLog::close();
  EXPECT_EQ(RyLog::ourFP, nullptr);
  EXPECT_TRUE(RyLog::ourFileName.empty());
}

TEST_F(RyLogTest, FileThatCannotBeOpenedFailsAndKeepsTheSettings)
{
  LogCapture capture(RyLog::Normal);
  ScratchDir scratch;
  std::string bad = scratch.path() + "/missing/dir/x.log";
  // The level, the time and alsoPrint given here all differ from the current settings, so one that
  // was applied before the file failed to open would show below.
  EXPECT_FALSE(RyLog::init(RyLog::File, RyLog::Verbose, bad.c_str(), true, true));
  EXPECT_EQ(RyLog::ourType, RyLog::Quillet);
  EXPECT_EQ(RyLog::ourLevel, RyLog::Normal);
  EXPECT_FALSE(RyLog::ourLoggingTime);
  EXPECT_FALSE(RyLog::ourAlsoPrint);
  EXPECT_EQ(RyLog::ourFP, nullptr);
  // The message arrives through the capture, which works only because the old destination is still
  // in place after the failure.
  EXPECT_TRUE(LogCapture::contains("RyLog::init: Could not open file " + bad + " for logging."));
}

TEST_F(RyLogTest, LinesFromManyThreadsStayWhole)
{
  ScratchDir scratch;
  std::string path = scratch.path() + "/threads.log";
  ASSERT_TRUE(RyLog::init(RyLog::File, RyLog::Normal, path.c_str()));
  const int threads = 4, perThread = 200;
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([t] {
      // A const int initialized with a constant can be read in the lambda without being captured;
      // t does need its capture.
      for (int i = 0; i < perThread; ++i)
        RyLog::log(RyLog::Normal, "thread %d line %03d end", t, i);
    });
  for (auto &w : workers)
    w.join();
  RyLog::close();

  std::set<std::string> expected;
  char buf[64];
  for (int t = 0; t < threads; ++t)
    for (int i = 0; i < perThread; ++i)
    {
      snprintf(buf, sizeof(buf), "thread %d line %03d end", t, i);
      expected.insert(buf);
    }
  auto lines = splitLines(ScratchDir::read(path));
  // The set shows lines that are missing or mixed together, but not doubled ones. The size check
  // below finds those: 4 * 200 = 800 lines.
  EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
  EXPECT_EQ(lines.size(), expected.size());
}

namespace
{
// Turns on the application-manager mode in dir with the given size limit.
void startRotation(const std::string &dir, double limit)
{
  RyLog::ourUseFeskBehavior = true;
  // File names are joined straight onto the prefix, so it has to end with the slash.
  RyLog::ourFeskPrefix = dir + "/";
  RyLog::ourFeskLogSize = limit;
  RyLog::ourCharsLogged = 0;
  std::string first = RyLog::ourFeskPrefix + "log1.txt";
  // ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper: the
  // calling test goes on.
  ASSERT_TRUE(RyLog::init(RyLog::File, RyLog::Normal, first.c_str()));
}
}

TEST_F(RyLogTest, RotationShiftsTheFilesAfterTheLineThatFillsLogOne)
{
  ScratchDir scratch;
  std::string dir = scratch.path();
  // Each old file holds its own number, so its content tells where the shift has moved it.
  for (int i = 2; i <= 6; ++i)
  {
    FILE *fp = fopen((dir + "/log" + std::to_string(i) + ".txt").c_str(), "w");
    fprintf(fp, "old%d\n", i);
    fclose(fp);
  }
  startRotation(dir, 1000);

  const std::string text(99, 'a'); // 100 characters a line with its newline
  for (int i = 0; i < 10; ++i)
    RyLog::log(RyLog::Normal, "%s", text.c_str());
  // 1,000 characters: not above the limit yet.
  EXPECT_EQ(splitLines(ScratchDir::read(dir + "/log1.txt")).size(), 10u);
  EXPECT_EQ(ScratchDir::read(dir + "/log2.txt"), "old2\n");

  // These 22 characters and the newline bring the count from 1000 to 1023, above the limit. The
  // line is still written to the full file, followed by the notice, and only then do the files
  // move up, which makes 10 + 1 + 1 = 12 lines in log2.txt.
  RyLog::log(RyLog::Normal, "the line that fills it");
  auto full = splitLines(ScratchDir::read(dir + "/log2.txt"));
  ASSERT_EQ(full.size(), 12u);
  EXPECT_EQ(full[10], "the line that fills it");
  EXPECT_EQ(full[11], "RyLog: Log filled, starting new file");
  EXPECT_EQ(ScratchDir::read(dir + "/log1.txt"), "");
  EXPECT_EQ(ScratchDir::read(dir + "/log3.txt"), "old2\n");
  // The files end at log6.txt in this check: its former "old6" has given way to "old5".
  EXPECT_EQ(ScratchDir::read(dir + "/log6.txt"), "old5\n");
  EXPECT_EQ(RyLog::ourCharsLogged, 0);

  RyLog::log(RyLog::Normal, "next");
  EXPECT_EQ(ScratchDir::read(dir + "/log1.txt"), "next\n");
}

// A log that runs for long passes 2 GiB: its count goes on past the range
// of an int, and a rotation limit beyond it still starts a new file there.
TEST_F(RyLogTest, TheCountOfCharactersLoggedGoesOnPastTwoGibibytes)
{
  ScratchDir scratch;
  // This is 1530 below the largest int, so the 2007 characters logged next take the count 477 past
  // it.
  const long long nearIntLimit = 2147482117LL;
  // With a limit of 0 no new file is started here, or the count would be back at 0 instead of
  // growing.
  startRotation(scratch.path(), 0);
  RyLog::ourCharsLogged = nearIntLimit;
  const std::string text(2006, 'a'); // 2,007 characters with its newline
  RyLog::log(RyLog::Normal, "%s", text.c_str());
  EXPECT_EQ(RyLog::ourCharsLogged, nearIntLimit + 2007);

  RyLog::ourFeskLogSize = 3.0 * 1024 * 1024 * 1024;
  // Setting the count stands in for writing 3 GiB. It starts 10 below the limit, and one line of
  // 2007 characters passes it.
  RyLog::ourCharsLogged = 3LL * 1024 * 1024 * 1024 - 10;
  RyLog::log(RyLog::Normal, "%s", text.c_str());
  EXPECT_EQ(RyLog::ourCharsLogged, 0) << "the limit was passed: a new file";
  EXPECT_TRUE(splitLines(ScratchDir::read(scratch.path() + "/log2.txt")).size() >= 1u);
}

TEST_F(RyLogTest, RotationThatCannotReopenFallsBackToStandardOutput)
{
  ScratchDir scratch;
  std::string dir = scratch.path();
  startRotation(dir, 10);
  // Take the directory away under the open file.
  unlink((dir + "/log1.txt").c_str());
  // rmdir takes only an empty directory, hence the unlink first. The open log file can still be
  // written after that, but a new log1.txt can no longer be created at this path.
  ASSERT_EQ(rmdir(dir.c_str()), 0);

  StdoutCapture out;
  // With its newline this line is 20 characters, above the limit of 10, so it sets off the
  // rotation that fails.
  RyLog::log(RyLog::Normal, "this fills the file");
  RyLog::log(RyLog::Normal, "after the fall-back");
  const std::string text = out.text();
  EXPECT_EQ(RyLog::ourType, RyLog::StdOut);
  EXPECT_NE(text.find("RyLog: Couldn't reopen file '" + dir + "/log1.txt', failing back to stdout"),
            std::string::npos)
    << text;
  EXPECT_NE(text.find("after the fall-back"), std::string::npos) << text;
}

TEST_F(RyLogTest, LimitReachedOnAStandardStreamNeverClosesIt)
{
  RyLog::ourUseFeskBehavior = true;
  RyLog::ourFeskLogSize = 10;
  RyLog::ourCharsLogged = 0;
  ASSERT_TRUE(RyLog::init(RyLog::StdErr, RyLog::Normal));
  RyLog::log(RyLog::Normal, "a line well over ten characters");
  EXPECT_EQ(RyLog::ourFP, stderr);
  // The pointer would still equal stderr after an fclose, so the descriptor itself is asked: fcntl
  // returns -1 for a closed one.
  EXPECT_NE(fcntl(STDERR_FILENO, F_GETFD), -1);
}
