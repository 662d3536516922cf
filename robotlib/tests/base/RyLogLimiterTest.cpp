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
