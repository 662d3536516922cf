/*
 * Checks the angle, rounding and trigonometry helpers against tables of inputs and expected
 * results, with angles in degrees.
 */
#include "RyMathUtil.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RyMathUtil, NormalizeAngle)
{
  // Results lie above -180 and up to 180 inclusive, so -180 becomes 180. For 1e6, 2777 full turns
  // are 999720, which leaves 280, or -80.
  const struct
  {
    double in, out;
  } cases[] = {
      {0, 0},       {180, 180},   {-180, 180}, {540, 180},  {-190, 170},
      {725.5, 5.5}, {190, -170},  {-360, 0},   {360, 0},    {-725, -5},
      {-179.5, -179.5}, {-540, 180}, {1e6, 280 - 360},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.in);
    EXPECT_NEAR(c.out, RyMathUtil::normalizeAngle(c.in), 1e-9);
  }
}

TEST(RyMathUtil, AngleSumAndDifferenceWrap)
{
  EXPECT_DOUBLE_EQ(-170, RyMathUtil::angleSum(170, 20));
  EXPECT_DOUBLE_EQ(180, RyMathUtil::angleSum(90, 90));
  // -170 - 170 = -340, which wraps to 20: the short way across 180.
  EXPECT_DOUBLE_EQ(20, RyMathUtil::angleDifference(-170, 170));
  EXPECT_DOUBLE_EQ(-20, RyMathUtil::angleDifference(170, -170));
}

// The range runs upwards from start to end and excludes both. From 160 to -170 it crosses 180;
// from 20 to 0 it covers nearly the full circle, so 30 is inside and 10 is not.
TEST(RyMathUtil, IsAngleBetween)
{
  const struct
  {
    double angle, start, end;
    bool between;
  } cases[] = {
      {10, 0, 20, true},      {0, 0, 20, false},     {20, 0, 20, false},
      {-10, 0, 20, false},    {170, 160, -170, true}, {-175, 160, -170, true},
      {180, 160, -170, true}, {0, 160, -170, false},  {30, 20, 0, true},  {10, 20, 0, false},
      {5, 5, 5, false},       {370, 0, 20, true},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.angle << " in " << c.start << ".." << c.end);
    EXPECT_EQ(c.between, RyMathUtil::isAngleBetween(c.angle, c.start, c.end));
  }
}

// The results match adding 0.49 and rounding down: 2.5 gives 2.99 and so 2, -2.5 gives -2.01 and
// so -3.
TEST(RyMathUtil, RoundingUsesPointFortyNineAndClamps)
{
  const struct
  {
    double in;
    int out;
  } ints[] = {
      {2.5, 2}, {2.51, 3}, {-2.5, -3}, {-0.5, -1}, {0, 0}, {1e12, 2147483647},
      {-1e12, -2147483647 - 1}, {NAN, 0}, {INFINITY, 2147483647},
  };
  for (const auto &c : ints)
  {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(c.out, RyMathUtil::roundToInt(c.in));
  }
  EXPECT_EQ(32767, RyMathUtil::roundToShort(40000));
  EXPECT_EQ(-32768, RyMathUtil::roundToShort(-40000));
  EXPECT_EQ(12, RyMathUtil::roundToShort(11.6));
}

TEST(RyMathUtil, TrigonometryInDegrees)
{
  EXPECT_NEAR(0, RyMathUtil::cosDegrees(90), 1e-12);
  EXPECT_NEAR(-1, RyMathUtil::cosDegrees(180), 1e-12);
  EXPECT_NEAR(0.5, RyMathUtil::sinDegrees(30), 1e-12);
  EXPECT_EQ(1e-8, RyMathUtil::epsilon());
}
