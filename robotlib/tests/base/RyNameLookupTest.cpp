// Host names looked up on workers that nobody waits for, against the
// stand-in name service: a slow name, one that never answers, one that
// moves between lookups, lookups given up before their answer, many names
// at once, and a process that ends while lookups still sit in the name
// service.  Nothing here waits for a name longer than the test decides.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "RyNameLookup.h"
#include "RySocket.h"
#include "RyTestNameService.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace
{
/// The stand-in, installed and emptied for each test.
class RyNameLookupTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    RyTestNameService::clear();
    RyTestNameService::install();
  }
  void TearDown() override
  {
    RyTestNameService::clear();
    RyTestNameService::uninstall();
    // The workers held by the test's names are free again.
    EXPECT_TRUE(waitUntil([] { return RyNameLookup::activeCount() == 0; }));
  }

  /// Polls for up to 10 s.
  static bool waitUntil(const std::function<bool()> &condition)
  {
    for (RyTime start; start.msecSince() < 10000; RyUtil::sleep(1))
      if (condition())
        return true;
    return condition();
  }

  static std::string text(const in_addr &address)
  {
    char buffer[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &address, buffer, sizeof(buffer));
    return buffer;
  }
};
} // namespace

TEST_F(RyNameLookupTest, AnswersThatNeedNoWaitingComeAtOnce)
{
  ASSERT_TRUE(RyTestNameService::answer("alma.test", "127.0.0.5"));
  ASSERT_TRUE(RyTestNameService::noSuchName("gone.test"));
  struct Case
  {
    const char *host;
    RyNameLookup::State state;
    const char *address;
  };
  const std::vector<Case> cases = {
    {"127.0.0.1", RyNameLookup::FOUND, "127.0.0.1"},
    {"alma.test", RyNameLookup::FOUND, "127.0.0.5"},
    {"ALMA.Test", RyNameLookup::FOUND, "127.0.0.5"},
    {"gone.test", RyNameLookup::NOT_FOUND, "0.0.0.0"},
    {"unknown.test", RyNameLookup::NOT_FOUND, "0.0.0.0"},
    {"", RyNameLookup::NOT_FOUND, "0.0.0.0"},
    {nullptr, RyNameLookup::NOT_FOUND, "0.0.0.0"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.host != nullptr ? c.host : "(null)");
    RyNameLookup lookup(c.host);
    EXPECT_EQ(lookup.state(), c.state) << "answered without a worker";
    EXPECT_EQ(text(lookup.address()), c.address);
  }
  EXPECT_EQ(RyNameLookup().state(), RyNameLookup::IDLE);
  EXPECT_EQ(RyNameLookup::activeCount(), 0);
}

// A slow name keeps its lookup pending, without holding the one who asked,
// until it answers; lookups of the name meanwhile share its worker, and
// one given up before the answer gets nothing (its late answer is dropped)
// while the others get it.
TEST_F(RyNameLookupTest, ASlowNameIsLookedUpOnceForAllWhoAskMeanwhile)
{
  ASSERT_TRUE(RyTestNameService::answer("slow.test", "127.0.0.9"));
  ASSERT_TRUE(RyTestNameService::hold("slow.test"));
  RyNameLookup first("slow.test");
  RyNameLookup dropped("slow.test");
  ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == 1; }));
  RyNameLookup second("SLOW.test");
  EXPECT_EQ(first.state(), RyNameLookup::PENDING);
  EXPECT_EQ(first.wait(20), RyNameLookup::PENDING) << "a wait ends at its own limit";
  EXPECT_EQ(second.state(), RyNameLookup::PENDING);
  EXPECT_EQ(text(first.address()), "0.0.0.0");
  dropped.cancel();
  EXPECT_EQ(dropped.state(), RyNameLookup::IDLE);

  RyTestNameService::release("slow.test");
  EXPECT_EQ(first.wait(10000), RyNameLookup::FOUND);
  EXPECT_EQ(second.wait(10000), RyNameLookup::FOUND);
  EXPECT_EQ(text(second.address()), "127.0.0.9");
  EXPECT_EQ(dropped.state(), RyNameLookup::IDLE);
  EXPECT_EQ(RyTestNameService::lookups("slow.test"), 1) << "one worker for all who asked";
}

// A name that never answers holds its worker, and nothing else: whoever
// asked gives up when he will, another name is answered meanwhile, and
// when every lookup of it has been given up its late answer goes nowhere.
TEST_F(RyNameLookupTest, ANameThatNeverAnswersHoldsOnlyItsOwnWorker)
{
  ASSERT_TRUE(RyTestNameService::never("ghost.test"));
  ASSERT_TRUE(RyTestNameService::answer("late.test", "127.0.0.3", 1));
  {
    RyNameLookup ghost("ghost.test");
    EXPECT_EQ(ghost.wait(30), RyNameLookup::PENDING);
    RyNameLookup late("late.test");
    EXPECT_EQ(late.wait(10000), RyNameLookup::FOUND);
    EXPECT_EQ(ghost.state(), RyNameLookup::PENDING);
  }
  // Given up: still in the name service, answering nobody.
  EXPECT_EQ(RyTestNameService::waiting(), 1);
  EXPECT_EQ(RyNameLookup::activeCount(), 1);
  // A new lookup of it waits for the same worker.
  RyNameLookup again("ghost.test");
  EXPECT_EQ(again.state(), RyNameLookup::PENDING);
  EXPECT_EQ(RyTestNameService::lookups("ghost.test"), 1);
}

// A name that moves between two lookups is found where it is now: an
// answer read is never kept for the next lookup.
TEST_F(RyNameLookupTest, ANameThatMovesIsFoundWhereItIsNow)
{
  for (int delay : {0, 1})
  {
    SCOPED_TRACE(delay != 0 ? "answered by a worker" : "answered at once");
    ASSERT_TRUE(RyTestNameService::answer("moving.test", "127.0.0.11", delay));
    RyNameLookup before("moving.test");
    ASSERT_EQ(before.wait(10000), RyNameLookup::FOUND);
    EXPECT_EQ(text(before.address()), "127.0.0.11");
    ASSERT_TRUE(RyTestNameService::answer("moving.test", "127.0.0.12", delay));
    RyNameLookup after("moving.test");
    ASSERT_EQ(after.wait(10000), RyNameLookup::FOUND);
    EXPECT_EQ(text(after.address()), "127.0.0.12");
    EXPECT_EQ(text(before.address()), "127.0.0.11");
    // Held, it takes where the name is when it answers.
    ASSERT_TRUE(RyTestNameService::hold("moving.test"));
    RyNameLookup held("moving.test");
    ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == 1; }));
    ASSERT_TRUE(RyTestNameService::answer("moving.test", "127.0.0.13", delay));
    ASSERT_EQ(held.wait(10000), RyNameLookup::FOUND);
    EXPECT_EQ(text(held.address()), "127.0.0.13");
  }
}

// More names than workers: the bounds of names looked up side by side (in
// all, and of one group) hold, the others wait their turn and are
// answered as workers come free; lookups that nobody waits for any more by
// their turn are never asked.  A group whose names never answer holds only
// its own workers: another group's name is looked up at once.
TEST_F(RyNameLookupTest, AtMostABoundOfNamesIsLookedUpSideBySide)
{
  static constexpr int PER_GROUP = RyNameLookup::MAX_WORKERS_PER_GROUP;
  static constexpr int MOST = RyNameLookup::MAX_WORKERS;
  // Groups filling every worker, the last one perhaps in part.
  constexpr int GROUPS = (MOST + PER_GROUP - 1) / PER_GROUP;
  static_assert(MOST > PER_GROUP, "room for more than one group");
  auto sizeOf = [](int group) { return std::min(PER_GROUP, MOST - group * PER_GROUP); };
  std::vector<RyNameLookup> held;
  auto holdGroup = [&held, &sizeOf](int group) {
    for (int i = 0; i < sizeOf(group); ++i)
    {
      const std::string name = "held" + std::to_string(group) + "-" + std::to_string(i) + ".test";
      ASSERT_TRUE(RyTestNameService::answer(name, "127.0.1.1"));
      ASSERT_TRUE(RyTestNameService::hold(name));
      held.emplace_back(name.c_str(), "group " + std::to_string(group));
    }
  };
  // The first group's names never answer (as far as the test goes): its
  // next name waits, another group's does not.
  holdGroup(0);
  ASSERT_TRUE(RyTestNameService::answer("group0-next.test", "127.0.1.4", 1));
  ASSERT_TRUE(RyTestNameService::answer("other.test", "127.0.1.5", 1));
  ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == PER_GROUP; }));
  RyNameLookup groupNext("group0-next.test", "group 0");
  RyNameLookup other("other.test");
  EXPECT_EQ(other.wait(10000), RyNameLookup::FOUND) << "another group's name waits for none";
  EXPECT_EQ(groupNext.state(), RyNameLookup::PENDING);
  EXPECT_EQ(RyTestNameService::waiting(), PER_GROUP) << "no more workers of one group than its bound";

  // Every worker held: a name of a group with room waits too.
  for (int group = 1; group < GROUPS; ++group)
    holdGroup(group);
  const int most = MOST;
  ASSERT_TRUE(waitUntil([most] { return RyTestNameService::waiting() == most; }));
  ASSERT_TRUE(RyTestNameService::answer("next.test", "127.0.1.2", 1));
  ASSERT_TRUE(RyTestNameService::answer("forgotten.test", "127.0.1.3", 1));
  RyNameLookup next("next.test");
  {
    RyNameLookup forgotten("forgotten.test");
  }
  EXPECT_EQ(RyNameLookup::activeCount(), most + 3);
  EXPECT_EQ(next.state(), RyNameLookup::PENDING);
  EXPECT_EQ(RyTestNameService::waiting(), most) << "no more workers than the bound";

  // A worker of the last group comes free: the next name that may go
  // takes it (the first group's stays behind its bound).
  RyTestNameService::release("held" + std::to_string(GROUPS - 1) + "-0.test");
  EXPECT_EQ(next.wait(10000), RyNameLookup::FOUND);
  EXPECT_EQ(text(next.address()), "127.0.1.2");
  EXPECT_EQ(groupNext.state(), RyNameLookup::PENDING);
  // A worker of the first group comes free: its next name goes.
  RyTestNameService::release("held0-0.test");
  EXPECT_EQ(groupNext.wait(10000), RyNameLookup::FOUND);
  EXPECT_EQ(text(groupNext.address()), "127.0.1.4");
  for (int group = 0; group < GROUPS; ++group)
    for (int i = 0; i < sizeOf(group); ++i)
      RyTestNameService::release("held" + std::to_string(group) + "-" + std::to_string(i) + ".test");
  for (RyNameLookup &lookup : held)
    EXPECT_EQ(lookup.wait(10000), RyNameLookup::FOUND);
  EXPECT_TRUE(waitUntil([] { return RyNameLookup::activeCount() == 0; }));
  EXPECT_EQ(RyTestNameService::lookups("forgotten.test"), 0) << "asked of nobody";
}

// The process ends while lookups sit in the name service, and while one
// comes back from it as the program's statics go: it ends at once, and
// under the sanitizers with nothing touched after it was freed and no leak.
TEST_F(RyNameLookupTest, AProcessEndsWhileItsLookupsStillWait)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_EXIT(
    {
      RyTestNameService::install();
      RyTestNameService::never("ghost.test");
      RyTestNameService::answer("slow.test", "127.0.0.9");
      RyTestNameService::hold("slow.test");
      // The held answer comes back while the program ends, after the
      // lookup that asked for it has gone (the lookups below go first:
      // they are made after this is registered).
      std::atexit([] {
        RyTestNameService::release("slow.test");
        RyUtil::sleep(20);
      });
      static RyNameLookup ghost("ghost.test");
      static RyNameLookup slow("slow.test");
      for (RyTime start; RyTestNameService::waiting() < 2 && start.msecSince() < 10000;)
        RyUtil::sleep(1);
      std::exit(RyTestNameService::waiting() == 2 ? 0 : 3);
    },
    ::testing::ExitedWithCode(0), "");
}

// The stand-in answers for names under ".test" only, with addresses of this
// machine only, and a program takes it only from the environment variable
// of the test seam, in its one form: it can never redirect another name.
TEST(RyTestNameService, OnlyTestNamesGoToTheStandInAndOnlyAsTheSeamSays)
{
  struct Case
  {
    const char *entries;
    bool isTaken;
  };
  const std::vector<Case> cases = {
    {"a.test=127.0.0.2", true},
    {"a.test=127.0.0.2@250;b.test=never;c.test=none;", true},
    {"A.TEST=127.1.2.3@0", true},
    {"", true},
    {"example.com=127.0.0.2", false},
    {"localhost=127.0.0.2", false},
    {"test=127.0.0.2", false},
    {".test=127.0.0.2", false},
    {"a.test.example=127.0.0.2", false},
    {"a.test=10.0.0.2", false},
    {"a.test=192.168.1.1", false},
    {"a.test=localhost", false},
    {"a.test=127.0.0.2@", false},
    {"a.test=127.0.0.2@-5", false},
    {"a.test=127.0.0.2@99999999999", false},
    {"a.test=127.0.0.2@1e3", false},
    {"a.test", false},
    {"=127.0.0.2", false},
    {"a.test=127.0.0.2;evil.example=127.0.0.2", false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.entries);
    RyTestNameService::clear();
    EXPECT_EQ(RyTestNameService::addEntries(c.entries), c.isTaken);
    if (!c.isTaken)
    {
      EXPECT_FALSE(RyTestNameService::hold("a.test")) << "nothing of a refused text is kept";
    }
  }
  EXPECT_FALSE(RyTestNameService::answer("example.com", "127.0.0.2"));
  EXPECT_FALSE(RyTestNameService::answer("a.test", "8.8.8.8"));
  EXPECT_FALSE(RyTestNameService::never("localhost"));

  // Off unless the variable is set; refused as a whole when one entry is
  // not the seam's.
  RyTestNameService::clear();
  ::unsetenv(RyTestNameService::ENVIRONMENT_VARIABLE);
  EXPECT_FALSE(RyTestNameService::installFromEnvironment());
  ::setenv(RyTestNameService::ENVIRONMENT_VARIABLE, "a.test=127.0.0.2;localhost=127.0.0.9", 1);
  EXPECT_FALSE(RyTestNameService::installFromEnvironment());
  in_addr address = {};
  EXPECT_EQ(RySocket::resolveNameAtOnce("a.test", &address), -1) << "not installed";
  ::setenv(RyTestNameService::ENVIRONMENT_VARIABLE, "a.test=127.0.0.2;b.test=never", 1);
  EXPECT_TRUE(RyTestNameService::installFromEnvironment());
  ::unsetenv(RyTestNameService::ENVIRONMENT_VARIABLE);
  EXPECT_EQ(RySocket::resolveNameAtOnce("a.test", &address), 1);
  EXPECT_EQ(ntohl(address.s_addr), 0x7f000002u);
  EXPECT_EQ(RySocket::resolveNameAtOnce("b.test", &address), -1) << "b never answers";
  // Other names still go to the system's resolver.
  ASSERT_TRUE(RySocket::resolveName("localhost", &address));
  EXPECT_EQ(ntohl(address.s_addr) >> 24, 127u);
  EXPECT_EQ(RySocket::resolveNameAtOnce("localhost", &address), -1);
  EXPECT_FALSE(RySocket::resolveName("unknown.test", &address));
  RyTestNameService::clear();
  RyTestNameService::uninstall();
}
