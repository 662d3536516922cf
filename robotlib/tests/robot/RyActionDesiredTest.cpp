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
