// Inserting the map of one building into the map of another: where the
// merged points and objects land, what the region clips, and that one undo
// gives back the map as its file holds it.

#include <cmath>
#include <set>

#include "KwEInsertSupport.h"
#include "KwEMapInsertRegion.h"
#include "RyQLineData.h"
#include "RyQRectData.h"

namespace {

using PointSet = std::multiset<std::pair<int, int>>;

PointSet pointSet(const QPolygon &points)
{
  PointSet set;
  for (const QPoint &p : points)
    set.emplace(p.x(), p.y());
  return set;
}

/// The inserted map's points placed by the transform and thinned to the
/// open map's grid, worked out here on their own.
PointSet expectedInserted(RyQMapData *inserted, const QTransform &k, int resolution,
                          RyQMapData *open)
{
  std::vector<QPoint> placed;
  for (const QPoint &p : inserted->points(""))
    placed.push_back(k.map(QPointF(p)).toPoint());
  std::vector<QPoint> reduced;
  EXPECT_TRUE(open->reducePoints(resolution, placed, reduced));
  PointSet set;
  for (const QPoint &p : reduced)
    set.emplace(p.x(), p.y());
  return set;
}

class KwEMapInsertBuildingsTest : public KwEInsertTest
{
protected:
  void SetUp() override
  {
    KwEInsertTest::SetUp();
    if (kweMapsDir().isEmpty())
      GTEST_SKIP() << "RY_MAPS_DIR is not set";
    myOpenPath = kweCopyMap("mit-csail.map", myDir.path());
    myInsertPath = kweCopyMap("intel-lab.map", myDir.path());
    openMap(myOpenPath);
    if (HasFatalFailure())
      return;
    myOriginal = KwEMapContent::of(window->mapData());
  }

  /// Places the inserted map with its bounds' lower left corner at (x, y)
  /// of the open map, turned by the angle about that corner's side.
  void place(int x, int y, double angle)
  {
    KwEMapInsertData *placement = inserter->mapInsertData();
    placement->moveBy(-placement->offsetX(), -placement->offsetY());
    if (angle != 0)
      inserter->rotateInsert(angle, true);
    const RyQRect bounds = placement->getBoundingRect();
    placement->moveBy(x - static_cast<int>(bounds.left()), y - static_cast<int>(bounds.top()));
  }

  /// One undo gives back the map as the file holds it; then a redo, a save
  /// under another name, and that file holds what the window shows.
  void checkUndoAndSave()
  {
    const KwEMapContent merged = KwEMapContent::of(window->mapData());
    EXPECT_FALSE(merged == myOriginal);
    KwEUndoStack *stack = window->undoStack();
    EXPECT_EQ(stack->undoDescription(), "Merge inserted map");
    stack->undo();
    settle();
    const KwEMapContent file = kweReadMapContent(myOpenPath);
    EXPECT_TRUE(KwEMapContent::of(window->mapData()) == file)
        << "one undo restores the map as its file holds it: "
        << KwEMapContent::of(window->mapData()).diff(file);
    stack->redo();
    settle();
    EXPECT_TRUE(KwEMapContent::of(window->mapData()) == merged)
        << "redo merges again: " << KwEMapContent::of(window->mapData()).diff(merged);
    const QString saved = myDir.filePath("merged.map");
    ASSERT_TRUE(window->saveAsAndWait(saved, "", "", "Map (*.map)"));
    const KwEMapContent reread = kweReadMapContent(saved);
    EXPECT_TRUE(reread == merged) << "the merged map saves and reads back: " << reread.diff(merged);
  }

  QString myOpenPath;
  QString myInsertPath;
  KwEMapContent myOriginal;
};

} // namespace

TEST_F(KwEMapInsertBuildingsTest, TheWholeTurnedMapReplacesWhatLiesUnderIt)
{
  startInsert(myInsertPath);
  place(30000, 5000, 30);
  EXPECT_EQ(inserter->mapInsertRotation(), 30);
  EXPECT_EQ(window->undoStack(), inserter->undoStack()) << "placing is undone on its own";
  RyQMapData *open = window->mapData();
  RyQMapData *inserted = inserter->mapInsertData()->mapData();
  const QTransform k = inserter->mapInsertData()->transform();
  const QTransform kInverse = k.inverted();
  const RyQRect bounds = KwEMapInsertData::mapBounds(inserted);
  auto isUnder = [&](const QPoint &p) {
    const QPoint q = kInverse.map(QPointF(p)).toPoint();
    return bounds.contains(q.x(), q.y());
  };
  const PointSet before = pointSet(open->points(""));
  const PointSet added = expectedInserted(inserted, k, open->resolution(""), open);
  ASSERT_FALSE(added.empty());
  // Map objects are not inserted, data lines are: one is drawn into the
  // inserted map.
  const QList<RyQCoordDataSubject *> openGoals = open->objects("Goal", true);
  const int insertedGoals = static_cast<int>(inserted->objects("Goal", true).size());
  ASSERT_GT(insertedGoals, 0);
  auto *line = new RyQLineData(QPoint(10000, 10000), QPoint(20000, 12000));
  inserted->addObject("DataLine", line, false, true);
  const QPointF lineStart = k.map(QPointF(10000, 10000));
  const QPointF lineEnd = k.map(QPointF(20000, 12000));

  merge();
  EXPECT_EQ(inserter->state(), KwEMapInserter::NO_INSERT);
  EXPECT_EQ(window->undoStack(), window->KwEEditWindow::undoStack());

  const PointSet after = pointSet(open->points(""));
  PointSet expected;
  for (const auto &p : before)
    if (!isUnder(QPoint(p.first, p.second)))
      expected.insert(p);
  expected.insert(added.begin(), added.end());
  EXPECT_EQ(after, expected) << "points under the placed map are replaced by its own";

  EXPECT_EQ(open->objects("Goal", true), openGoals) << "the goals stay as they were";
  // The data line is where the transform puts it (to the unit: coordinates
  // are cut to whole millimetres).
  QList<RyQCoordDataSubject *> lines = open->objects("DataLine", true);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_NEAR(lines.first()->getPoint(0).x(), lineStart.x(), 1);
  EXPECT_NEAR(lines.first()->getPoint(0).y(), lineStart.y(), 1);
  EXPECT_NEAR(lines.first()->getPoint(1).x(), lineEnd.x(), 1);
  EXPECT_NEAR(lines.first()->getPoint(1).y(), lineEnd.y(), 1);
  checkUndoAndSave();
}

TEST_F(KwEMapInsertBuildingsTest, ATurnedRegionClipsPointsAndObjects)
{
  startInsert(myInsertPath);
  place(20000, 10000, 30);
  // Region creation: the rectangle is drawn as a map object of the region
  // type, which the inserter takes into the region.
  inserter->setCreateRegion(true);
  EXPECT_EQ(inserter->state(), KwEMapInserter::REGION_EMPTY);
  RyQMapData *open = window->mapData();
  auto *rect = new RyQRectData();
  rect->setGlobalCorners(QPoint(30000, 15000), QPoint(50000, 35000));
  open->addObject(KwEMapInserter::REGION_TYPE, rect, true, true);
  ASSERT_TRUE(kweWaitFor([this] { return inserter->state() == KwEMapInserter::REGION_DEFINED; }));
  // A data line of the open map across the region's border is cut there.
  auto *wall = new RyQLineData(QPoint(25000, 30000), QPoint(40000, 30000));
  open->addObject("DataLine", wall, true, true);
  settle();
  myOriginal = KwEMapContent::of(open);
  myOriginal.objects.erase(KwEMapInserter::REGION_TYPE);
  inserter->setCreateRegion(false);

  RyQMapData *inserted = inserter->mapInsertData()->mapData();
  const QTransform k = inserter->mapInsertData()->transform();
  const QPolygon turned = k.map(QPolygon(KwEMapInsertData::mapBounds(inserted).toQRect()));
  const QRect region(QPoint(30000, 15000), QPoint(50000, 35000));
  auto isIn = [&](const QPoint &p) {
    return region.contains(p) && turned.containsPoint(p, Qt::OddEvenFill);
  };
  const PointSet before = pointSet(open->points(""));
  merge();

  // Points near the region's edges may fall either way; the others are
  // clearly in or out.
  auto isClearly = [&](const QPoint &p, bool in) {
    for (const QPoint &d : {QPoint(0, 0), QPoint(2, 0), QPoint(-2, 0), QPoint(0, 2), QPoint(0, -2)})
      if (isIn(p + d) != in)
        return false;
    return true;
  };
  const PointSet after = pointSet(open->points(""));
  int kept = 0;
  for (const auto &p : before)
    if (isClearly(QPoint(p.first, p.second), false)) {
      EXPECT_EQ(after.count(p), before.count(p)) << p.first << "," << p.second;
      ++kept;
    }
  EXPECT_GT(kept, 1000);
  int added = 0;
  for (const auto &p : after)
    if (before.count(p) == 0) {
      EXPECT_FALSE(isClearly(QPoint(p.first, p.second), false))
          << "inserted points only inside the region: " << p.first << "," << p.second;
      ++added;
    }
  EXPECT_GT(added, 100);
  // The wall keeps its piece left of the region; the rest lies inside the
  // placed map's turned bounds and the region, so it goes.
  QList<QPolygon> walls;
  for (RyQCoordDataSubject *line : open->objects("DataLine", true))
    if (line->getPoint(0).y() == 30000)
      walls.append(line->getPoints());
  ASSERT_EQ(walls.size(), 1) << (walls.isEmpty() ? 0 : walls.first().at(0).x());
  EXPECT_EQ(walls.first().at(0), QPoint(25000, 30000));
  EXPECT_NEAR(walls.first().at(1).x(), 30000, 1);
  EXPECT_EQ(walls.first().at(1).y(), 30000);
  EXPECT_TRUE(open->objects(KwEMapInserter::REGION_TYPE, true).isEmpty())
      << "the region's rectangles never stay in the map";
  window->undoStack()->undo();
  settle();
  EXPECT_TRUE(KwEMapContent::of(open) == myOriginal);
}

TEST_F(KwEMapInsertBuildingsTest, AQuarterTurnKeepsTheRegionUpright)
{
  startInsert(myInsertPath);
  place(40000, 10000, 90);
  EXPECT_EQ(inserter->mapInsertRotation(), 90);
  inserter->setCreateRegion(true);
  RyQMapData *open = window->mapData();
  auto *rect = new RyQRectData();
  rect->setGlobalCorners(QPoint(45000, 15000), QPoint(60000, 30000));
  open->addObject(KwEMapInserter::REGION_TYPE, rect, true, true);
  ASSERT_TRUE(kweWaitFor([this] { return inserter->state() == KwEMapInserter::REGION_DEFINED; }));
  RyQMapData *inserted = inserter->mapInsertData()->mapData();
  const QTransform k = inserter->mapInsertData()->transform();
  const RyQRect placed = RyQWMatrix(k).mapRect(KwEMapInsertData::mapBounds(inserted));
  const QRect region = QRect(QPoint(45000, 15000), QPoint(60000, 30000))
                           .intersected(QRect(QPoint(qRound(placed.left()), qRound(placed.top())),
                                              QPoint(qRound(placed.right()),
                                                     qRound(placed.bottom()))));
  ASSERT_FALSE(region.isEmpty());
  const PointSet before = pointSet(open->points(""));
  PointSet added;
  for (const auto &p : expectedInserted(inserted, k, open->resolution(""), open))
    if (region.contains(QPoint(p.first, p.second)))
      added.insert(p);
  merge();
  PointSet expected;
  for (const auto &p : before)
    if (!region.contains(QPoint(p.first, p.second)))
      expected.insert(p);
  expected.insert(added.begin(), added.end());
  EXPECT_EQ(pointSet(open->points("")), expected) << "exactly the region's points change";
  checkUndoAndSave();
}
