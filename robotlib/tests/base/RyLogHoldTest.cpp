// Lines a thread logs while it holds them: written when the hold is
// released, gone when it is dropped, bounded in number whatever is logged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../common/LogCapture.h"
#include "RyLogHold.h"

namespace
{
/// The captured lines that start with the prefix.
std::vector<std::string> linesOf(const std::string &prefix)
{
  // A line shorter than the prefix compares unequal, so it is passed over without a length check
  // of its own.
  std::vector<std::string> found;
  for (const std::string &line : LogCapture::lines())
    if (line.compare(0, prefix.size(), prefix) == 0)
      found.push_back(line);
  return found;
}
}

// The three cases log the same lines and differ only in how the hold ends. The last one does
// nothing with it, so leaving the scope must discard the lines just as drop does.
TEST(RyLogHoldTest, HeldLinesAreWrittenOnReleaseAndGoneOtherwise)
{
  struct Case
  {
    const char *what;
    std::function<void(RyLogHold &)> end;
    bool isWritten;
  };
  const std::vector<Case> cases = {
    {"released", [](RyLogHold &hold) { hold.release(); }, true},
    {"dropped", [](RyLogHold &hold) { hold.drop(); }, false},
    {"gone with its scope", [](RyLogHold &) {}, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    LogCapture log(RyLog::Normal);
    {
      RyLogHold hold;
      RyLog::log(RyLog::Normal, "held: %s %i", "first", 1);
      RyLog::log(RyLog::Verbose, "held: above the level");
      RyLog::log(RyLog::Terse, "held: %s", "second");
      EXPECT_TRUE(linesOf("held:").empty()) << "nothing is written while held";
      // Three lines were logged, but the Verbose one is above the captured Normal level and takes
      // no place in the hold.
      EXPECT_EQ(hold.getKeptCount(), 2u);
      c.end(hold);
    }
    // Lines after the hold ended are written as ever.
    RyLog::log(RyLog::Normal, "after");
    const std::vector<std::string> expected =
      c.isWritten ? std::vector<std::string>{"held: first 1", "held: second"}
                  : std::vector<std::string>{};
    EXPECT_EQ(linesOf("held:"), expected);
    EXPECT_TRUE(log.has("after"));
  }
}

TEST(RyLogHoldTest, AFloodKeepsTheFirstLinesAndCountsTheRestAtTheirMostSevereLevel)
{
  struct Case
  {
    const char *what;
    RyLog::LogLevel lastLevel;
    RyLog::LogLevel captured;
  };
  const std::vector<Case> cases = {
    {"all ordinary", RyLog::Normal, RyLog::Normal},
    {"one error last, the log terse", RyLog::Terse, RyLog::Terse},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    LogCapture log(c.captured);
    RyLogHold hold(3);
    // Of 100000 lines the hold has room for 3, so 100000 - 3 = 99997 are counted as left out. In
    // the terse case the 99999 Normal lines are above the level and use up no room, so the last
    // line is still kept although it comes after the flood.
    for (int i = 0; i < 100000; ++i)
      RyLog::log(i == 99999 ? c.lastLevel : RyLog::Normal, "line %i", i);
    EXPECT_EQ(hold.getKeptCount(), c.captured == RyLog::Terse ? 1u : 3u);
    hold.release();
    const std::vector<std::string> lines = LogCapture::lines();
    if (c.captured == RyLog::Terse)
    {
      EXPECT_EQ(lines, std::vector<std::string>{"line 99999"});
      continue;
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"line 0", "line 1", "line 2",
                                               "(99997 more lines not logged)"}));
  }
  // The count's own level: a terse log shows it when a terse line was
  // left out (a line above the log's level is neither kept nor counted).
  LogCapture terse(RyLog::Terse);
  {
    // With room for one line, "kept" fills the hold, the Normal line changes nothing and the
    // second Terse line makes the count 1, which the summary words in the singular.
    RyLogHold hold(1);
    RyLog::log(RyLog::Terse, "kept");
    RyLog::log(RyLog::Normal, "above the level");
    RyLog::log(RyLog::Terse, "left out, an error");
    hold.release();
  }
  EXPECT_EQ(LogCapture::lines(), (std::vector<std::string>{"kept", "(1 more line not logged)"}));
}

TEST(RyLogHoldTest, HoldsNestAndOtherThreadsAreNotHeld)
{
  LogCapture log(RyLog::Normal);
  {
    RyLogHold outer;
    RyLog::log(RyLog::Normal, "outer 1");
    {
      RyLogHold inner;
      RyLog::log(RyLog::Normal, "inner kept");
      // Releasing an inner hold hands its lines to the outer one, not to the log. They keep their
      // place there, between "outer 1" and "outer 2".
      inner.release();
    }
    {
      RyLogHold inner;
      RyLog::log(RyLog::Normal, "inner dropped");
    }
    std::thread other([] {
      EXPECT_FALSE(RyLogHold::isHolding());
      RyLog::log(RyLog::Normal, "another thread");
    });
    // Joining here puts the other thread's line in the log before the outer release, which fixes
    // the order expected below.
    other.join();
    EXPECT_EQ(LogCapture::lines(), std::vector<std::string>{"another thread"});
    RyLog::log(RyLog::Normal, "outer 2");
    outer.release();
    // A second release writes nothing again: the list below has each line once.
    outer.release();
  }
  EXPECT_FALSE(RyLogHold::isHolding());
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"another thread", "outer 1", "inner kept", "outer 2"}));
}
