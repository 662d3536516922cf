// The merge command on a map data of its own: scan types the open map
// lacks, the single points notice, and objects in and out.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "KwECmdMapInsertMerge.h"
#include "KwETestSupport.h"
#include "KwEUndoStack.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQGoalData.h"
#include "RyQPoseData.h"

namespace {

class KwECmdMapInsertMergeTest : public ::testing::Test
{
protected:
  KwECmdMapInsertMergeTest() : data(RyQNullableString("merge-test-map")), map(&data)
  {
    QPolygon points;
    points << QPoint(0, 0) << QPoint(100, 100) << QPoint(200, 200);
    data.addPoints(points, "");
    data.updateSummaryScan();
    // The map shows the data before anything is edited, as a window does.
    QObject::connect(&map, &RyQMap::mapItemsCreated, [this] { isShown = true; });
    data.setInitialized(true);
    settle();
  }

  /// Runs the posted notices of the map data.
  static void settle() { QCoreApplication::processEvents(); }

  RyQMapData data;
  RyQMap map;
  KwEUndoStack stack;
  bool isShown = false;
};

} // namespace

TEST_F(KwECmdMapInsertMergeTest, AddsTheScanTypesItLacksAndTellsOfAllPointsOnce)
{
  // A map of named scan types gets the one it lacks.
  data.lock();
  data.addScanType("Laser");
  data.unlock();
  QPolygon laser({QPoint(0, 0), QPoint(100, 100), QPoint(200, 200)});
  data.addPoints(laser, "Laser");
  data.updateSummaryScan();
  std::vector<int> changes;
  QObject::connect(&data, &RyQMapData::pointsChanged,
                   [&](int bits) { changes.push_back(bits); });
  KwECmdMapInsertMerge::PointTable add{{"Sonar", QPolygon({QPoint(5, 5), QPoint(6, 6)})},
                                       {"Laser", QPolygon({QPoint(300, 300)})}};
  KwECmdMapInsertMerge::PointTable remove{{"Laser", QPolygon({QPoint(100, 100)})}};
  const QStringList before = data.scanTypeList();
  stack.push(new KwECmdMapInsertMerge(&map, QStringList{"Laser", "Sonar"}, add, remove, {}, {}));
  settle();
  EXPECT_TRUE(data.hasScanType("Sonar"));
  EXPECT_EQ(data.points("Sonar"), QPolygon({QPoint(5, 5), QPoint(6, 6)}));
  EXPECT_EQ(data.points("Laser"), QPolygon({QPoint(0, 0), QPoint(200, 200), QPoint(300, 300)}));
  EXPECT_EQ(data.maxPos("Laser").x(), 300);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes.front(), RyQMapData::POINTS_ADDED | RyQMapData::POINTS_REMOVED);

  stack.undo();
  settle();
  EXPECT_FALSE(data.hasScanType("Sonar"));
  EXPECT_EQ(data.scanTypeList(), before);
  EXPECT_EQ(data.points("Laser"), QPolygon({QPoint(0, 0), QPoint(200, 200), QPoint(100, 100)}));
  EXPECT_EQ(data.maxPos("Laser").x(), 200) << "the bounds come back too";
  EXPECT_EQ(changes.size(), 2u);

  changes.clear();
  stack.push(new KwECmdMapInsertMerge(&map, QStringList{"Laser"}, {}, {}, {}, {}));
  settle();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes.front(), 0) << "nothing changed";
}

TEST_F(KwECmdMapInsertMergeTest, PointsOfANamedTypeJoinAMapOfTheUnnamedOne)
{
  ASSERT_EQ(data.scanTypeList(), QStringList{""});
  KwECmdMapInsertMerge::PointTable add{{"Sonar", QPolygon({QPoint(5, 5)})}};
  stack.push(new KwECmdMapInsertMerge(&map, QStringList{"Sonar"}, add, {}, {}, {}));
  settle();
  EXPECT_EQ(data.scanTypeList(), QStringList{""});
  EXPECT_EQ(data.points("").size(), 4) << "the map's own points stay";
  stack.undo();
  settle();
  EXPECT_EQ(data.points(""), QPolygon({QPoint(0, 0), QPoint(100, 100), QPoint(200, 200)}));
}

TEST_F(KwECmdMapInsertMergeTest, ObjectsGoInAndOutAndTakenOnesGoWithTheCommand)
{
  ASSERT_TRUE(isShown);
  auto *kept = new RyQGoalData(RyQPoseData::HEADING_OPTIONAL);
  kept->setMapObjectName("Lobby");
  auto *replaced = new RyQGoalData(RyQPoseData::HEADING_OPTIONAL);
  replaced->setMapObjectName("Old");
  data.addObject("Goal", kept, false, true);
  data.addObject("Goal", replaced, false, true);
  auto *first = new RyQGoalData(RyQPoseData::HEADING_OPTIONAL);
  first->setMapObjectName("Lobby");
  auto *second = new RyQGoalData(RyQPoseData::HEADING_OPTIONAL);
  second->setMapObjectName("Lobby");
  second->setType("Goal");
  first->setType("Goal");
  auto *merge = new KwECmdMapInsertMerge(&map, QStringList{""}, {}, {}, {first, second}, {replaced});
  stack.push(merge);
  settle();
  EXPECT_TRUE(merge->hasRenamedObjects());
  // Names are tested against the map, not against each other.
  EXPECT_EQ(first->getMapObjectName(), "Lobby_1");
  EXPECT_EQ(second->getMapObjectName(), "Lobby_2");
  EXPECT_EQ(data.findObject("Old", true), nullptr);
  EXPECT_EQ(replaced->parent(), nullptr);
  // The map shows what went in.
  EXPECT_NE(map.findItemById(first->getObjectNumber()), nullptr);
  EXPECT_NE(map.findItemById(second->getObjectNumber()), nullptr);
  EXPECT_EQ(map.findItemById(replaced->getObjectNumber()), nullptr);
  stack.undo();
  settle();
  EXPECT_EQ(data.findObject("Old", true), replaced);
  EXPECT_EQ(data.findObject("Lobby_1", true), nullptr);
  EXPECT_NE(map.findItemById(replaced->getObjectNumber()), nullptr);
  EXPECT_EQ(map.findItemById(first->getObjectNumber()), nullptr);
  // Undone, the command owns the inserted objects; it deletes them when it
  // goes (the leak checker would tell otherwise).
  stack.clear();
}

TEST_F(KwECmdMapInsertMergeTest, UndoTakesBackOnlyTheAddedCopyOfAPointTheMapKeeps)
{
  // An inserted point thinned to the grid can land on a point of the map
  // that stays (just outside the region): undo must take back the added
  // copy alone.
  KwECmdMapInsertMerge::PointTable add{{"", QPolygon({QPoint(200, 200), QPoint(300, 300)})}};
  KwECmdMapInsertMerge::PointTable remove{{"", QPolygon({QPoint(100, 100)})}};
  stack.push(new KwECmdMapInsertMerge(&map, QStringList{""}, add, remove, {}, {}));
  settle();
  auto sorted = [this] {
    QPolygon points = data.points("");
    std::sort(points.begin(), points.end(), [](const QPoint &a, const QPoint &b) {
      return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
    });
    return points;
  };
  EXPECT_EQ(sorted(), QPolygon({QPoint(0, 0), QPoint(200, 200), QPoint(200, 200),
                                QPoint(300, 300)}));
  stack.undo();
  settle();
  EXPECT_EQ(sorted(), QPolygon({QPoint(0, 0), QPoint(100, 100), QPoint(200, 200)}))
      << "the map's own point stays";
  stack.redo();
  settle();
  EXPECT_EQ(sorted(), QPolygon({QPoint(0, 0), QPoint(200, 200), QPoint(200, 200),
                                QPoint(300, 300)}));
}
