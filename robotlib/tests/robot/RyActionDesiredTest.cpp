/*
 * Checks how strengths are limited and how requests are merged, averaged and turned into heading
 * changes, first on single channels and then on whole records. The channel tests walk through
 * tables and build fresh channels for each row, so no earlier value or override carries over. The
 * record tests cover what spans several channels, such as which kind of rotation a merge accepts.
 * Averaging follows a fixed order of calls: begin, one add for each source, finish.
 */
#include "RyActionDesired.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(RyActionDesiredTest, StrengthsStayInTheirRange)
{
  struct Case
  {
    double strength;
    double stored;
  };
  // Strengths end up between 0 and 1, with a cut-off near zero: 0.000001 is kept, half of that is
  // stored as 0.
  const Case cases[] = {{2.0, 1.0},    {0.5, 0.5},   {0.0000005, 0.0},
                        {-1.0, 0.0},   {0.000001, 0.000001},
                        {std::numeric_limits<double>::quiet_NaN(), 0.0}};
  for (const Case &c : cases)
  {
    RyActionDesiredChannel channel;
    channel.setDesired(100, c.strength);
    EXPECT_DOUBLE_EQ(channel.getStrength(), c.stored) << c.strength;
  }
}

TEST(RyActionDesiredTest, MergingGivesLowerPrioritiesWhatStrengthIsLeft)
{
  struct Case
  {
    double value1, strength1;
    bool override1;
    double value2, strength2;
    bool override2;
    bool takesLower;
    double value, strength;
  };
  // The receiving channel counts first and the other gets only the strength left below 1.0. With
  // 0.7 and 0.6 the second weighs 0.3, so 100 * 0.7 + 300 * 0.3 = 160. With 0.4 twice nothing is
  // cut: (40 + 120) / 0.8 = 200.
  const Case cases[] = {
    {100, 1.0, false, 300, 0.5, false, true, 100, 1.0},
    {100, 0.4, false, 300, 0.4, false, true, 200, 0.8},
    {100, 0.7, false, 300, 0.6, false, true, 160, 1.0},
    {300, 1.0, true, 200, 1.0, true, true, 200, 1.0},
    {300, 1.0, true, 200, 1.0, true, false, 300, 1.0},
    {0, 0.0, true, 250, 0.6, true, true, 250, 0.6},
  };
  for (const Case &c : cases)
  {
    RyActionDesiredChannel mine, other;
    mine.setOverrideTakesLower(c.takesLower);
    // A row with strength 0 leaves this channel unset, so the merge starts from an untouched one.
    if (c.strength1 > 0)
      mine.setDesired(c.value1, c.strength1, c.override1);
    other.setDesired(c.value2, c.strength2, c.override2);
    mine.merge(&other);
    EXPECT_NEAR(mine.getDesired(), c.value, 1e-9) << c.value1 << " " << c.value2;
    EXPECT_NEAR(mine.getStrength(), c.strength, 1e-9) << c.value1 << " " << c.value2;
  }
}

TEST(RyActionDesiredTest, RecordsMergeTheRotationTheyAlreadyHold)
{
  RyActionDesired record, other;
  other.setRotVel(30, 1.0);
  other.setDeltaHeading(10, 1.0);
  record.setDeltaHeading(5, 0.5);
  // The record already holds a heading change, so only that kind is merged, raising 0.5 to 1.0,
  // and the other's rotational velocity is dropped. The empty record below takes both.
  record.merge(&other);
  EXPECT_DOUBLE_EQ(record.getRotVelStrength(), 0);
  EXPECT_DOUBLE_EQ(record.getDeltaHeadingStrength(), 1.0);

  RyActionDesired empty;
  EXPECT_FALSE(empty.hasDesires());
  empty.merge(&other);
  EXPECT_DOUBLE_EQ(empty.getRotVel(), 30);
  EXPECT_DOUBLE_EQ(empty.getDeltaHeading(), 10);
  EXPECT_TRUE(empty.hasDesires());
  empty.merge(nullptr);

  // Decelerations keep the strongest braking; the lateral one does not.
  RyActionDesired brakes, harder;
  brakes.setTransDecel(300, 1.0, true);
  brakes.setLatDecel(300, 1.0, true);
  harder.setTransDecel(200, 1.0, true);
  harder.setLatDecel(200, 1.0, true);
  brakes.merge(&harder);
  EXPECT_DOUBLE_EQ(brakes.getTransDecel(), 300);
  EXPECT_DOUBLE_EQ(brakes.getLatDecel(), 200);

  RyActionDesired right;
  right.setRightLatVel(100, 1.0);
  EXPECT_DOUBLE_EQ(right.getLatVel(), -100);
  right.reset();
  EXPECT_FALSE(right.hasDesires());
}

TEST(RyActionDesiredTest, AveragingBlendsByStrengthOrLetsTheLastOverride)
{
  struct Case
  {
    double value1, strength1, value2, strength2;
    bool override;
    double value, strength;
  };
  // The value is weighted by the full sum of strengths, and only the resulting strength is capped:
  // 0.8 twice gives (80 + 240) / 1.6 = 200 at 1.0.
  const Case cases[] = {
    {100, 0.5, 300, 0.5, false, 200, 1.0},
    {100, 0.25, 300, 0.25, false, 200, 0.5},
    {100, 0.8, 300, 0.8, false, 200, 1.0},
    // Overriding limits on a reset channel: the last one with strength.
    {200, 1.0, 400, 1.0, true, 400, 1.0},
    {200, 1.0, 400, 0.0, true, 200, 1.0},
    // Nothing with strength: no strength, the value stays.
    {100, 0.0, 300, 0.0, false, 0, 0.0},
  };
  for (const Case &c : cases)
  {
    RyActionDesiredChannel average, first, second;
    first.setDesired(c.value1, c.strength1, c.override);
    second.setDesired(c.value2, c.strength2, c.override);
    average.beginAverage();
    average.addToAverage(&first);
    average.addToAverage(&second);
    average.finishAverage();
    EXPECT_NEAR(average.getDesired(), c.value, 1e-9) << c.value1 << " " << c.strength1;
    EXPECT_NEAR(average.getStrength(), c.strength, 1e-9) << c.value1 << " " << c.strength1;
  }

  // Records average the rotation this record holds, a velocity first.
  RyActionDesired record, turning, heading;
  turning.setRotVel(20, 0.5);
  heading.setDeltaHeading(40, 1.0);
  record.beginAverage();
  record.addToAverage(&turning);
  record.addToAverage(&heading);
  record.addToAverage(nullptr);
  record.finishAverage();
  EXPECT_DOUBLE_EQ(record.getRotVel(), 20);
  EXPECT_DOUBLE_EQ(record.getRotVelStrength(), 0.5);
  EXPECT_DOUBLE_EQ(record.getDeltaHeading(), 40);
}

TEST(RyActionDesiredTest, HeadingRequestsBecomeOneHeadingChange)
{
  RyActionDesired record;
  record.setHeading(-170, 1.0);
  // Taken straight, -170 - 170 is -340 degrees; it has to wrap to the short turn of 20.
  record.convertHeading(170);
  EXPECT_DOUBLE_EQ(record.getDeltaHeading(), 20);
  EXPECT_DOUBLE_EQ(record.getDeltaHeadingStrength(), 1.0);
  record.setDeltaHeading(5, 1.0);
  // The full-strength change of 5 must survive this call, not give way to the -170 that the
  // earlier heading would mean from 0.
  record.convertHeading(0);
  EXPECT_DOUBLE_EQ(record.getDeltaHeading(), 5);

  RyActionDesired half;
  half.setHeading(90, 0.5);
  half.convertHeading(80);
  EXPECT_DOUBLE_EQ(half.getDeltaHeading(), 10);
  EXPECT_DOUBLE_EQ(half.getDeltaHeadingStrength(), 0.5);

  // A heading's strength is held to the range of every other strength,
  // and a request or value that is not a number asks for nothing.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  RyActionDesired strong;
  strong.setHeading(10, 7);
  EXPECT_DOUBLE_EQ(strong.getHeadingStrength(), 1.0);
  // The bad value replaces the valid heading of 10 set before it; were it merely ignored, the
  // record would still have a desire.
  strong.setHeading(nan, 1.0);
  EXPECT_FALSE(strong.hasDesires());
  strong.convertHeading(0);
  EXPECT_DOUBLE_EQ(strong.getDeltaHeadingStrength(), 0);
  strong.setVel(nan, 1.0);
  strong.setMaxTransVel(nan, 1.0, true);
  EXPECT_FALSE(strong.hasDesires());
}
