#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "RyCondition.h"

namespace
{
using Clock = std::chrono::steady_clock;

long msSince(Clock::time_point start)
{
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Keeps signalling until every waiter has returned; a signal given before a
// waiter reached its wait is lost by design, so one is not enough.
template <class Fn> void wakeUntil(std::atomic<int> &done, int expected, Fn wake)
{
  auto start = Clock::now();
  while (done < expected && msSince(start) < 10000)
  {
    wake();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
}

TEST(RyConditionTest, TimedWaitWithoutSignalTimesOut)
{
  RyCondition c;
  EXPECT_EQ(c.timedWait(0), 4);
  // Waits start at any fraction of a second, so some cross into the next one.
  for (int i = 0; i < 3; ++i)
  {
    auto start = Clock::now();
    EXPECT_EQ(c.timedWait(120), 4);
    EXPECT_GE(msSince(start), 120);
  }
}

TEST(RyConditionTest, SignalWakesOneWaiterAndBroadcastWakesAll)
{
  RyCondition c;
  EXPECT_EQ(c.signal(), 0) << "nobody waiting is fine";

  std::atomic<int> done{0};
  int result = -1;
  std::thread waiter([&] {
    result = c.wait();
    ++done;
  });
  wakeUntil(done, 1, [&] { c.signal(); });
  waiter.join();
  EXPECT_EQ(result, 0);

  done = 0;
  std::vector<int> results(3, -1);
  std::vector<std::thread> waiters;
  for (int i = 0; i < 3; ++i)
    waiters.emplace_back([&, i] {
      results[i] = c.timedWait(20000);
      ++done;
    });
  wakeUntil(done, 3, [&] { c.broadcast(); });
  for (auto &w : waiters)
    w.join();
  EXPECT_EQ(results, (std::vector<int>{0, 0, 0}));
}

TEST(RyConditionTest, StatusTexts)
{
  RyCondition c;
  EXPECT_STREQ(c.getError(2), "Another thread is waiting on this condition so it can not be destroyed");
  EXPECT_STREQ(c.getError(3), "Failed to initialize thread. Requested action is imposesible");
  EXPECT_STREQ(c.getError(7), "The underlying mutex failed in some fashion");
  EXPECT_EQ(c.getError(4), nullptr);
  EXPECT_EQ(c.getError(9), nullptr);
}
