// Host names looked up on workers that nobody waits for, against the
// stand-in name service: a slow name, one that never answers, one that
// moves between lookups, lookups given up before their answer, many names
// at once, and a process that ends while lookups still sit in the name
// service.  Nothing here waits for a name longer than the test decides.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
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

// More names of one group than its workers: the bound of its names looked
// up side by side holds, the others wait their turn and are answered as
// places come free; lookups that nobody waits for any more leave the queue
// at once and are never asked.  A group whose names never answer holds
// only its own workers: another group's name, and the user's own, are
// looked up at once, however many groups are full.
TEST_F(RyNameLookupTest, EachGroupLooksUpABoundOfNamesSideBySideOnWorkersOfItsOwn)
{
  static constexpr int PER_GROUP = RyNameLookup::MAX_WORKERS_PER_GROUP;
  constexpr int GROUPS = 4;
  std::vector<RyNameLookup> held;
  auto heldName = [](int group, int i) {
    return "held" + std::to_string(group) + "-" + std::to_string(i) + ".test";
  };
  for (int group = 0; group < GROUPS; ++group)
    for (int i = 0; i < PER_GROUP; ++i)
    {
      ASSERT_TRUE(RyTestNameService::answer(heldName(group, i), "127.0.1.1"));
      ASSERT_TRUE(RyTestNameService::hold(heldName(group, i)));
      held.emplace_back(heldName(group, i).c_str(), "group " + std::to_string(group));
    }
  ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == GROUPS * PER_GROUP; }));
  ASSERT_TRUE(RyTestNameService::answer("group0-next.test", "127.0.1.4", 1));
  ASSERT_TRUE(RyTestNameService::answer("other.test", "127.0.1.5", 1));
  ASSERT_TRUE(RyTestNameService::answer("own.test", "127.0.1.6", 1));
  ASSERT_TRUE(RyTestNameService::answer("forgotten.test", "127.0.1.3", 1));
  RyNameLookup groupNext("group0-next.test", "group 0");
  {
    RyNameLookup forgotten("forgotten.test", "group 0");
  }
  RyNameLookup other("other.test", "group 9");
  RyNameLookup own("own.test");
  EXPECT_EQ(other.wait(10000), RyNameLookup::FOUND) << "another group's name waits for none";
  EXPECT_EQ(own.wait(10000), RyNameLookup::FOUND) << "the user's own name waits for none";
  EXPECT_EQ(groupNext.state(), RyNameLookup::PENDING);
  EXPECT_EQ(RyTestNameService::waiting(), GROUPS * PER_GROUP)
    << "no more workers of one group than its bound";
  EXPECT_EQ(RyNameLookup::activeCount(), GROUPS * PER_GROUP + 1) << "the dropped one is queued";

  // A place of the first group comes free: its next name goes.
  RyTestNameService::release(heldName(0, 0));
  EXPECT_EQ(groupNext.wait(10000), RyNameLookup::FOUND);
  EXPECT_EQ(text(groupNext.address()), "127.0.1.4");
  for (int group = 0; group < GROUPS; ++group)
    for (int i = 0; i < PER_GROUP; ++i)
      RyTestNameService::release(heldName(group, i));
  for (RyNameLookup &lookup : held)
    EXPECT_EQ(lookup.wait(10000), RyNameLookup::FOUND);
  EXPECT_TRUE(waitUntil([] { return RyNameLookup::activeCount() == 0; }));
  EXPECT_EQ(RyTestNameService::lookups("forgotten.test"), 0) << "asked of nobody";
}

namespace
{
/// The threads of this process now.
int processThreads()
{
  int count = 0;
  if (DIR *tasks = ::opendir("/proc/self/task"))
  {
    while (dirent *entry = ::readdir(tasks))
      count += entry->d_name[0] != '.' ? 1 : 0;
    ::closedir(tasks);
  }
  return count;
}
} // namespace

// A lookup that has run its time in the name service, or that nobody
// waits for any more, holds no place of its group: the group's next name
// goes, though the late one's worker is still in the name service, and its
// answer still reaches whoever waits for it.  However many names of a
// group never answer, its workers stay bounded: 10,000 of them, each given
// up at once, leave the queue empty and the threads few.
TEST_F(RyNameLookupTest, ALookupPastItsTimeHoldsNoPlaceAndThreadsStayBounded)
{
  static constexpr int PER_GROUP = RyNameLookup::MAX_WORKERS_PER_GROUP;
  static constexpr int THREADS = RyNameLookup::MAX_THREADS_PER_GROUP;
  enum Road
  {
    TIME_RUNS_OUT,
    NOBODY_WAITS
  };
  for (Road road : {TIME_RUNS_OUT, NOBODY_WAITS})
  {
    SCOPED_TRACE(road == TIME_RUNS_OUT ? "their time runs out" : "nobody waits for them");
    RyTestNameService::clear();
    ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == 0; }));
    // A limit of a minute is never reached here; 50 ms is.
    const int limit = road == TIME_RUNS_OUT ? 50 : 60000;
    std::vector<RyNameLookup> stuck;
    for (int i = 0; i < PER_GROUP; ++i)
    {
      const std::string name = "stuck" + std::to_string(i) + ".test";
      ASSERT_TRUE(RyTestNameService::answer(name, "127.0.2.1"));
      ASSERT_TRUE(RyTestNameService::hold(name));
      stuck.emplace_back(name.c_str(), "hub", limit);
    }
    ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == PER_GROUP; }));
    ASSERT_TRUE(RyTestNameService::answer("next.test", "127.0.2.2", 1));
    RyNameLookup next("next.test", "hub", limit);
    if (road == NOBODY_WAITS)
    {
      EXPECT_EQ(next.wait(100), RyNameLookup::PENDING) << "the group's share was not full";
      // Given up and asked again at once (as a join that ran its time
      // does): the worker in the name service is shared, and holds no
      // place.
      for (int i = 0; i < PER_GROUP; ++i)
        stuck[i].start(("stuck" + std::to_string(i) + ".test").c_str(), "hub", limit);
    }
    EXPECT_EQ(next.wait(10000), RyNameLookup::FOUND) << "the late ones held the group's place";
    EXPECT_EQ(RyTestNameService::waiting(), PER_GROUP) << "the late ones are still asked";
    EXPECT_EQ(RyTestNameService::lookups("stuck0.test"), 1);
    RyTestNameService::release("stuck0.test");
    EXPECT_EQ(stuck[0].wait(10000), RyNameLookup::FOUND) << "a late answer reaches who waits";
  }

  // A flood of names that never answer, each given up at once or after a
  // moment: the group's workers stay within its bound, the queue holds
  // only what is waited for, and other groups go on.
  RyTestNameService::clear();
  ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == 0; }));
  const int threadsBefore = processThreads();
  const int workersBefore = RyNameLookup::workerCount();
  constexpr int FLOOD = 10000;
  auto ghost = [](int i) { return "ghost" + std::to_string(i) + ".test"; };
  // Set before the first is in the name service, which each new entry
  // would wake.
  for (int i = 0; i < FLOOD; ++i)
    ASSERT_TRUE(RyTestNameService::never(ghost(i)));
  // Of every 20, one is waited for: more than the group's threads, which
  // they come to fill, however many given up the workers took before.
  std::vector<RyNameLookup> waited;
  for (int i = 0; i < FLOOD; ++i)
  {
    RyNameLookup lookup(ghost(i).c_str(), "hub", 1);
    if (i % 20 == 0)
      waited.push_back(std::move(lookup));
  }
  static_assert(FLOOD / 20 > THREADS, "enough waited for to fill the group's threads");
  ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == THREADS; }));
  EXPECT_LE(RyNameLookup::activeCount(), static_cast<int>(waited.size()) + THREADS)
    << "lookups nobody waits for stayed queued";
  // Workers made for names given up before they came stay idle a while.
  EXPECT_LE(RyNameLookup::workerCount(), workersBefore + THREADS + PER_GROUP + 2);
  EXPECT_LE(processThreads(), threadsBefore + THREADS + PER_GROUP + 2);
  ASSERT_TRUE(RyTestNameService::answer("own.test", "127.0.2.3", 1));
  ASSERT_TRUE(RyTestNameService::answer("other.test", "127.0.2.4", 1));
  EXPECT_EQ(RyNameLookup("own.test").wait(10000), RyNameLookup::FOUND);
  EXPECT_EQ(RyNameLookup("other.test", "another hub", 1).wait(10000), RyNameLookup::FOUND);
  waited.clear();
  EXPECT_EQ(RyNameLookup::activeCount(), THREADS) << "only those in the name service";
}

// Every kind of name (answered at once by a worker, late, never, once and
// then never) asked by every kind of group (the user's own, a server's,
// several servers', a server's whose share is full and the user's own
// together), while three servers have filled their shares with names that
// never answer and more wait behind them: each lookup is answered as its
// name is, none waits behind a full share, and the user's own names and
// another server's are still looked up at once afterwards, threads
// bounded.
TEST_F(RyNameLookupTest, EveryNameInEveryGroupIsAnsweredBesideFullServers)
{
  static constexpr int PER_GROUP = RyNameLookup::MAX_WORKERS_PER_GROUP;
  enum Name
  {
    AT_ONCE,
    LATE,
    NEVER,
    ONCE_THEN_NEVER
  };
  enum Asker
  {
    OWN,
    ONE_SERVER,
    SEVERAL_SERVERS,
    FULL_SERVER_AND_OWN
  };
  struct Case
  {
    const char *what;
    Name name;
  };
  const std::vector<Case> names = {{"a name answered by a worker", AT_ONCE},
                                   {"a name that answers late", LATE},
                                   {"a name that never answers", NEVER},
                                   {"a name that answers once, then never", ONCE_THEN_NEVER}};
  const std::vector<std::pair<const char *, Asker>> askers = {
    {"the user's own", OWN},
    {"a server's", ONE_SERVER},
    {"several servers'", SEVERAL_SERVERS},
    {"a full server's and the user's own", FULL_SERVER_AND_OWN}};

  const int threadsBefore = processThreads();
  // Three servers whose names never answer, their shares full for as
  // long as the test goes (a limit of an hour), more waiting behind.
  std::vector<RyNameLookup> full;
  for (int server = 0; server < 3; ++server)
    for (int i = 0; i < PER_GROUP + 10; ++i)
    {
      const std::string name = "full" + std::to_string(server) + "-" + std::to_string(i) + ".test";
      ASSERT_TRUE(RyTestNameService::never(name));
      full.emplace_back(name.c_str(), "full " + std::to_string(server), 3600000);
    }
  ASSERT_TRUE(waitUntil([] { return RyTestNameService::waiting() == 3 * PER_GROUP; }));

  int n = 0;
  for (const Case &c : names)
    for (const auto &asker : askers)
    {
      SCOPED_TRACE(std::string(c.what) + ", asked as " + asker.first);
      const std::string name = "name" + std::to_string(++n) + ".test";
      const int waitingBefore = RyTestNameService::waiting();
      if (c.name == AT_ONCE)
        ASSERT_TRUE(RyTestNameService::answer(name, "127.0.3.1", 1));
      else if (c.name == LATE)
        ASSERT_TRUE(RyTestNameService::answer(name, "127.0.3.1", 200));
      else if (c.name == NEVER)
        ASSERT_TRUE(RyTestNameService::never(name));
      else
        ASSERT_TRUE(RyTestNameService::answerOnce(name, "127.0.3.1", 1));
      std::vector<std::string> groups;
      if (asker.second == OWN)
        groups = {""};
      else if (asker.second == ONE_SERVER)
        groups = {"hub " + std::to_string(n)};
      else if (asker.second == SEVERAL_SERVERS)
        groups = {"full 0", "hub " + std::to_string(n), "full 1"};
      else
        groups = {"full 2", ""};
      // Held until every group has asked: each shares the one lookup (an
      // answer given is never handed to a later asker).
      if (c.name != NEVER)
      {
        ASSERT_TRUE(RyTestNameService::hold(name));
      }
      std::vector<RyNameLookup> lookups;
      for (const std::string &group : groups)
        lookups.emplace_back(name.c_str(), group, 10000);
      RyTestNameService::release(name);
      for (RyNameLookup &lookup : lookups)
      {
        if (c.name == NEVER)
        {
          EXPECT_EQ(lookup.wait(20), RyNameLookup::PENDING);
        }
        else
        {
          EXPECT_EQ(lookup.wait(10000), RyNameLookup::FOUND);
          EXPECT_EQ(text(lookup.address()), "127.0.3.1");
        }
      }
      ASSERT_TRUE(waitUntil([&] { return RyTestNameService::lookups(name) >= 1; }));
      EXPECT_EQ(RyTestNameService::lookups(name), 1) << "one worker for all who asked";
      EXPECT_EQ(RyTestNameService::waiting(), waitingBefore + (c.name == NEVER ? 1 : 0));
      if (c.name == ONCE_THEN_NEVER)
      {
        // Asked again by a group with room.
        const std::string roomy =
          asker.second == OWN || asker.second == FULL_SERVER_AND_OWN ? "" : groups[1 % groups.size()];
        RyNameLookup again(name.c_str(), roomy, 10000);
        ASSERT_TRUE(waitUntil([&] { return RyTestNameService::lookups(name) == 2; }));
        EXPECT_EQ(again.wait(20), RyNameLookup::PENDING) << "its name server has gone";
      }
      // The user's own, and another server's, still go at once.
      const std::string own = "own" + std::to_string(n) + ".test";
      ASSERT_TRUE(RyTestNameService::answer(own, "127.0.3.2", 1));
      EXPECT_EQ(RyNameLookup(own.c_str()).wait(10000), RyNameLookup::FOUND);
      EXPECT_EQ(RyNameLookup(own.c_str(), "another hub", 10).wait(10000), RyNameLookup::FOUND);
    }
  // Three full shares, a worker for each name that never answered or no
  // longer does, and a few idle.
  EXPECT_EQ(RyTestNameService::waiting(), 3 * PER_GROUP + 2 * static_cast<int>(askers.size()));
  EXPECT_LE(processThreads(), threadsBefore + 3 * PER_GROUP + 3 * static_cast<int>(askers.size()) + 8);
}

// How long a lookup took: from its start to its answer, or so far.
TEST_F(RyNameLookupTest, ALookupTellsHowLongItTook)
{
  ASSERT_TRUE(RyTestNameService::answer("slow.test", "127.0.0.9"));
  ASSERT_TRUE(RyTestNameService::hold("slow.test"));
  ASSERT_TRUE(RyTestNameService::answer("quick.test", "127.0.0.8"));
  EXPECT_EQ(RyNameLookup().elapsedMs(), 0);
  RyNameLookup quick("quick.test");
  RyNameLookup slow("slow.test");
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_LT(quick.elapsedMs(), 30) << "answered at once";
  EXPECT_GE(slow.elapsedMs(), 30) << "still waiting";
  RyTestNameService::release("slow.test");
  ASSERT_EQ(slow.wait(10000), RyNameLookup::FOUND);
  const long long took = slow.elapsedMs();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(slow.elapsedMs(), took) << "the answer's time stays";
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
    {"a.test=once:127.0.0.2;b.test=once:127.0.0.3@20", true},
    {"a.test=once:", false},
    {"a.test=once:never", false},
    {"a.test=once:10.0.0.2", false},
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
