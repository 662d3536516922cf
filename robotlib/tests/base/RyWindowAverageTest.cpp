/*
 * Checks that the average covers just the newest values that fit the window, also after the window
 * is resized or cleared.
 */
#include "RyWindowAverage.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(RyWindowAverageTest, AveragesTheLastValuesOfTheWindow)
{
  RyWindowAverage average(3);
  EXPECT_TRUE(std::isnan(average.getAverage())) << "no values, no average";
  // The fourth value pushes out the first: (2 + 3 + 4) / 3 = 3.
  for (double v : {1.0, 2.0, 3.0, 4.0})
    average.add(v);
  EXPECT_EQ(average.getCount(), 3u);
  EXPECT_DOUBLE_EQ(average.getAverage(), 3);

  // Shrinking keeps the newest value, here 4.
  average.setWindowSize(1);
  EXPECT_EQ(average.getWindowSize(), 1u);
  EXPECT_DOUBLE_EQ(average.getAverage(), 4);
  average.add(10);
  EXPECT_DOUBLE_EQ(average.getAverage(), 10);

  // Growing brings no dropped values back: only 10 and 20 are averaged.
  average.setWindowSize(4);
  average.add(20);
  EXPECT_DOUBLE_EQ(average.getAverage(), 15);

  average.clear();
  EXPECT_EQ(average.getCount(), 0u);
  average.add(5);
  EXPECT_DOUBLE_EQ(average.getAverage(), 5) << "nothing of the old sum is left";
}

TEST(RyWindowAverageTest, EmptyWindowHoldsNothing)
{
  RyWindowAverage average(0);
  average.add(7);
  EXPECT_EQ(average.getCount(), 0u);
  EXPECT_TRUE(std::isnan(average.getAverage()));
}
