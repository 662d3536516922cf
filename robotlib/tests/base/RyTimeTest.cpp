/*
 * Checks RyTime's millisecond arithmetic and its differences, both between fixed times and against
 * the current time. Tests that involve the present allow a minute of slack, so a slow machine does
 * not fail them.
 */
#include "RyTime.h"
#include "RyElapsed.h"

#include "CapturedLog.h"

#include <gtest/gtest.h>

namespace
{
RyTime at(long sec, long msec)
{
  RyTime t;
  t.setSec(sec);
  t.setMSec(msec);
  return t;
}
}

// Milliseconds carry into seconds and borrow from them: 1 s 600 plus 2500 is 4100 ms, so 4 s 100;
// 5 s 250 minus 251 is 4999 ms, so 4 s 999. Going below zero stops at 0 s 0 and logs, while
// landing exactly on zero (1 s minus 1000) does not log.
TEST(RyTime, AddMsec)
{
  const struct
  {
    long sec, msec, add;
    long outSec, outMSec;
    bool logs;
  } cases[] = {
      {1, 600, 2500, 4, 100, false},   {1, 0, -1000, 0, 0, false}, {1, 0, -1500, 0, 0, true},
      {5, 250, -250, 5, 0, false},     {5, 250, -251, 4, 999, false},
      {0, 0, 0, 0, 0, false},          {2000000, 999, 1, 2000001, 0, false},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.sec << "s" << c.msec << " + " << c.add);
    RyTime t = at(c.sec, c.msec);
    CapturedLog log;
    t.addMsec(c.add);
    EXPECT_EQ(c.outSec, t.getSec());
    EXPECT_EQ(c.outMSec, t.getMSec());
    EXPECT_EQ(c.logs, log.contains("RyTime::addMsec: tried to subtract too many milliseconds"));
  }
}

TEST(RyTime, DifferencesAreSignedMilliseconds)
{
  const RyTime early = at(10, 900);
  const RyTime late = at(12, 100);
  EXPECT_EQ(1200, early.msecTo(late));
  EXPECT_EQ(-1200, late.msecTo(early));
  EXPECT_EQ(0, late.msecTo(late));
}

TEST(RyTime, SinceAndUntilAreMeasuredAgainstNow)
{
  RyTime past;
  past.addMsec(-5000);
  EXPECT_GE(past.msecSince(), 5000);
  EXPECT_LT(past.msecSince(), 65000);
  EXPECT_GE(past.secondsSince(), 5);
  EXPECT_LE(past.msecUntil(), -5000);

  RyTime future;
  future.addMsec(60000);
  EXPECT_GT(future.msecUntil(), 0);
  EXPECT_LE(future.msecUntil(), 60000);
  EXPECT_LT(future.msecSince(), 0);
}

TEST(RyTime, ReadingsNeverGoBackwards)
{
  RyTime first;
  RyTime second;
  EXPECT_GE(first.msecTo(second), 0);
  EXPECT_GE(second.getMSec(), 0);
  EXPECT_LE(second.getMSec(), 999);
}

// A server's clocks run for months: the time since a start weeks ago is
// counted in full, where an int of milliseconds stops at about 24.8 days.
TEST(RyTime, ElapsedTimeKeepsCountingPastAnIntOfMilliseconds)
{
  RyTime start;
  start.setSec(start.getSec() - 30L * 24 * 3600);
  const long long elapsed = ryMsecSince(start);
  EXPECT_GE(elapsed, 30LL * 24 * 3600 * 1000);
  EXPECT_LT(elapsed, 30LL * 24 * 3600 * 1000 + 60000);
  // Thirty days are 2,592,000,000 ms, more than an int holds, so msecSince stays at the largest
  // int while ryMsecSince gives the full count.
  EXPECT_EQ(start.msecSince(), 2147483647) << "the int difference stops";
}
