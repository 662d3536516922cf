#include <gtest/gtest.h>

#include "RyClientIdleTimeout.h"

// The wait runs out only while armed, counts from the last touch, and a
// time-out of 0 or less never runs out.
TEST(RyClientIdleTimeoutTest, RunsOutOnlyWhileArmedAfterTheTimeOutSinceTheLastTouch)
{
  long long clock = 1000;
  RyClientIdleTimeout wait(500);
  wait.setClock([&]() { return clock; });
  EXPECT_FALSE(wait.isArmed());
  clock += 10000;
  EXPECT_FALSE(wait.hasRunOut()) << "not armed: nothing is waited for";

  wait.arm();
  EXPECT_TRUE(wait.isArmed());
  clock += 499;
  EXPECT_FALSE(wait.hasRunOut());
  // A packet of its own: the wait starts again.
  wait.touch();
  clock += 499;
  EXPECT_FALSE(wait.hasRunOut());
  clock += 1;
  EXPECT_TRUE(wait.hasRunOut());
  EXPECT_TRUE(wait.isArmed()) << "its owner decides what running out ends";

  wait.disarm();
  EXPECT_FALSE(wait.isArmed());
  EXPECT_FALSE(wait.hasRunOut());

  // Armed again, the wait counts from then, whatever came before.
  wait.arm();
  EXPECT_FALSE(wait.hasRunOut());
  for (int timeout : {0, -1})
  {
    SCOPED_TRACE(timeout);
    wait.setTimeout(timeout);
    EXPECT_EQ(wait.getTimeout(), timeout);
    clock += 1000000;
    EXPECT_FALSE(wait.hasRunOut()) << "no limit";
  }
  wait.setTimeout(500);
  EXPECT_TRUE(wait.hasRunOut()) << "the limit counts the wait so far";
}
