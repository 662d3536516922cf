#include <gtest/gtest.h>

#include "RyLogLimiter.h"

TEST(RyLogLimiterTest, TheFirstGoesOutThenOnePerIntervalWithTheCountLeftOut)
{
  long long clock = 5000;
  RyLogLimiter limiter(1000);
  limiter.setClock([&]() { return clock; });
  long leftOut = -1;
  ASSERT_TRUE(limiter.allow(&leftOut));
  EXPECT_EQ(leftOut, 0);
  // A flood within the interval: nothing goes out.
  for (int i = 0; i < 500; ++i)
  {
    clock += 1;
    EXPECT_FALSE(limiter.allow(&leftOut));
  }
  clock = 5999;
  EXPECT_FALSE(limiter.allow(&leftOut));
  // The interval has passed: one line, telling how many were left out.
  clock = 6000;
  ASSERT_TRUE(limiter.allow(&leftOut));
  EXPECT_EQ(leftOut, 501);
  EXPECT_FALSE(limiter.allow(nullptr));
  // After a quiet time the next one goes out at once.
  clock = 60000;
  ASSERT_TRUE(limiter.allow(&leftOut));
  EXPECT_EQ(leftOut, 1);
}

TEST(RyLogLimiterTest, KeysAreCountedApartAndAllTogetherWithinABound)
{
  long long clock = 0;
  RyLogLimiter limiter(1000);
  limiter.setClock([&]() { return clock; });
  limiter.setKeyedBounds(2, 5);
  long leftOut = -1;
  // One key flooding: its first two lines, then nothing until the interval
  // has passed, when the count of those left out comes along.
  EXPECT_TRUE(limiter.allow("a", &leftOut));
  EXPECT_EQ(leftOut, 0);
  EXPECT_TRUE(limiter.allow("a", &leftOut));
  for (int i = 0; i < 300; ++i)
    EXPECT_FALSE(limiter.allow("a", &leftOut));
  // Another key is not held up by it...
  EXPECT_TRUE(limiter.allow("b", &leftOut));
  EXPECT_EQ(leftOut, 0);
  EXPECT_TRUE(limiter.allow("c"));
  EXPECT_TRUE(limiter.allow("d"));
  // ...until all of them together have had their lines for the interval.
  EXPECT_FALSE(limiter.allow("e"));
  EXPECT_FALSE(limiter.allow("b"));
  clock = 999;
  EXPECT_FALSE(limiter.allow("f"));
  clock = 1000;
  ASSERT_TRUE(limiter.allow("a", &leftOut));
  EXPECT_EQ(leftOut, 300);
  ASSERT_TRUE(limiter.allow("e", &leftOut));
  EXPECT_EQ(leftOut, 1);
  ASSERT_TRUE(limiter.allow("b", &leftOut));
  EXPECT_EQ(leftOut, 1);
  // Keyed counting leaves the plain count alone.
  EXPECT_TRUE(limiter.allow(&leftOut));
}

TEST(RyLogLimiterTest, AFloodOfNewKeysHoldsABoundedTable)
{
  long long clock = 0;
  RyLogLimiter limiter(1000);
  limiter.setClock([&]() { return clock; });
  limiter.setKeyedBounds(1, 1000000);
  const size_t keys = RyLogLimiter::MAX_KEYS;
  for (size_t i = 0; i < keys; ++i)
    EXPECT_TRUE(limiter.allow("peer" + std::to_string(i))) << i;
  // The table is full: new keys share one count within the interval...
  EXPECT_TRUE(limiter.allow("late1"));
  EXPECT_FALSE(limiter.allow("late2"));
  EXPECT_FALSE(limiter.allow("late3"));
  // ...while the keys known keep theirs.
  EXPECT_FALSE(limiter.allow("peer7"));
  // Once their interval has passed, quiet keys make room.
  clock = 1000;
  long leftOut = -1;
  EXPECT_TRUE(limiter.allow("late4", &leftOut));
  EXPECT_EQ(leftOut, 0);
  EXPECT_FALSE(limiter.allow("late4"));
  EXPECT_TRUE(limiter.allow("late5"));
}
