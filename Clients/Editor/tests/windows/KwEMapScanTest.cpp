// The map of a scan being processed, filled point by point into a growing
// grid of tiles, and the robot that draws its trail.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <memory>

#include "KwEMap.h"
#include "KwEMapRobotWithTrail.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapTile.h"
#include "RyQRobotData.h"

TEST(KwEMapScanTest, PointsGrowTheGridWithoutLosingTiles)
{
  KwEMap map;
  EXPECT_TRUE(map.hasPoints());
  ASSERT_TRUE(map.setTileBounds(0, 0, 2999, 4999));
  EXPECT_FALSE(map.setTileBounds(-10, -10, 10, 10)) << "the grid exists";
  EXPECT_EQ(map.tileRowCount(), 11);
  EXPECT_EQ(map.tileColCount(), 11);

  EXPECT_TRUE(map.addTilePoint(QPoint(100, 100), QString()));
  EXPECT_TRUE(map.addTilePoint(QPoint(2900, 4900), QString()));
  EXPECT_EQ(map.tileCount(), 2);

  // Left of the grid: the grid grows, aligned so that the old tiles keep
  // their cells.
  EXPECT_FALSE(map.addTilePoint(QPoint(-2000, 100), QString()));
  const QRect grown = map.gridBounds();
  EXPECT_LT(grown.left(), -2000);
  EXPECT_EQ((0 - grown.left()) % KwEMap::TILE_WIDTH, 0);
  EXPECT_EQ(map.tileCount(), 3);
  // Inside the grown grid but outside the points' extent: the extent
  // widens, the grid stays.
  EXPECT_FALSE(map.addTilePoint(QPoint(-2100, 100), QString()));
  EXPECT_EQ(map.gridBounds(), grown);
  // A later point of the first tile's cell lands in the same tile.
  const int tiles = map.tileCount();
  EXPECT_TRUE(map.addTilePoint(QPoint(150, 150), QString()));
  EXPECT_EQ(map.tileCount(), tiles);
  const RyQRect extent = map.extent();
  EXPECT_EQ(extent.left(), -2100);
  EXPECT_EQ(extent.bottom(), 4999);
}

TEST(KwEMapScanTest, RepaintsAreCollectedUntilFlushed)
{
  KwEMap map;
  map.flushChangedArea();
  map.updateRect(RyQRect(0, 0, 10, 10));
  map.updateRect(RyQRect(100, 100, 200, 300));
  EXPECT_EQ(map.changedArea(), RyQRect(0, 0, 200, 300));
  map.flushChangedArea();
  EXPECT_TRUE(map.changedArea().isNull());
  map.updateRect(RyQRect(5, 5, 6, 6));
  EXPECT_EQ(map.changedArea(), RyQRect(5, 5, 6, 6));
  map.setUpdatesEnabled(false);
  map.flushChangedArea();
  map.updateRect(RyQRect(1, 1, 2, 2));
  EXPECT_TRUE(map.changedArea().isNull()) << "nothing while repainting is off";
}

TEST(KwEMapScanTest, TheTrailKeepsSegmentsOf200PointsThatJoin)
{
  RyQRobotData robot(0);
  RyQMapItemUserPrefs prefs("robot", QColor(204, 0, 0), 500, false);
  robot.setInitialized(true);
  KwEMapRobotWithTrail item(&robot, &prefs);
  auto moveTo = [&](int x, int y) {
    robot.setPose(x, y, 0);
    QCoreApplication::sendPostedEvents();
  };
  moveTo(0, 0);
  EXPECT_EQ(item.currentSegment(), nullptr) << "the pose before the first real one";
  for (int i = 1; i <= 200; ++i)
    moveTo(i * 10, 0);
  ASSERT_EQ(item.closedSegmentCount(), 1);
  EXPECT_EQ(item.closedSegment(0).size(), 200);
  ASSERT_NE(item.currentSegment(), nullptr);
  ASSERT_EQ(item.currentSegment()->size(), 1);
  EXPECT_EQ(item.currentSegment()->first(), item.closedSegment(0).last());
  moveTo(3000, 0);
  EXPECT_EQ(item.currentSegment()->size(), 2);
  item.clearTrail();
  EXPECT_EQ(item.closedSegmentCount(), 0);
  EXPECT_EQ(item.currentSegment(), nullptr);
  item.setTrailActive(false);
  EXPECT_EQ(item.trailColor(), QColor(175, 210, 246));
}
