// Lines: ready when made from points, and clipped to a rectangle.

#include <gtest/gtest.h>

#include "RyQTestWarnings.h"
#include "RyQLineData.h"

TEST(RyQLineData, LineMadeFromPointsIsReadyAtOnce)
{
  RyQLineData empty;
  EXPECT_FALSE(empty.isInitialized());
  // A line has its two points even before it is given any; only the initialized state tells
  // whether they mean something.
  EXPECT_EQ(2, empty.getPointCount());
  RyQLineData line(QPoint(1, 2), QPoint(3, 4));
  EXPECT_TRUE(line.isInitialized());
  EXPECT_EQ(QPoint(1, 2), line.getStartPoint());
  EXPECT_EQ(QPoint(3, 4), line.getEndPoint());
}

TEST(RyQLineData, ClipToRectChangesOnlyALineThatCrossesTheBorder)
{
  struct Case
  {
    const char *what;
    QPoint start;
    QPoint end;
    // Expected result: 1 if the line was cut, 2 if it lies inside and 0 if it misses the
    // rectangle. With 2 and 0 the points stay as they were.
    int expected;
    QPoint clippedStart;
    QPoint clippedEnd;
  };
  const RyQRect rect(0, 0, 100, 100);
  const Case cases[] = {
      {"crossing", QPoint(-50, 50), QPoint(50, 50), 1, QPoint(0, 50), QPoint(50, 50)},
      {"through", QPoint(50, -20), QPoint(50, 300), 1, QPoint(50, 0), QPoint(50, 100)},
      {"inside", QPoint(10, 10), QPoint(90, 20), 2, QPoint(10, 10), QPoint(90, 20)},
      {"outside", QPoint(200, 0), QPoint(300, 50), 0, QPoint(200, 0), QPoint(300, 50)},
  };
  for (const Case &c : cases)
  {
    // A fresh line for each case, because clipping works in place: the crossing line from x -50 to
    // 50 starts at x 0 afterwards.
    RyQLineData line(c.start, c.end);
    EXPECT_EQ(c.expected, RyQLineData::clipToRect(&line, rect)) << c.what;
    EXPECT_EQ(c.clippedStart, line.getStartPoint()) << c.what;
    EXPECT_EQ(c.clippedEnd, line.getEndPoint()) << c.what;
  }

  RyQTestWarnings warnings;
  // A null line returns 0, the same as a miss, and only the reported assertion tells the two
  // apart.
  EXPECT_EQ(0, RyQLineData::clipToRect(nullptr, rect));
  EXPECT_EQ(1, warnings.assertCount("lineData != NULL"));
}
