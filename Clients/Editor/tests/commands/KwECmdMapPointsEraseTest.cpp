// Erasing scan points and cutting data lines undoably: records per tile,
// merging within a stroke, and exact restoration after the map handed its
// erased points to its data (a failed save, a rebuild of the tiles).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <algorithm>
#include <memory>

#include "KwECmdMapDataLinesReplace.h"
#include "KwECmdMapPointsErase.h"
#include "KwECommand.h"
#include "KwELineData.h"
#include "KwEUndoStack.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapTile.h"
#include "RyQNullableString.h"

namespace {

/// The points sorted, so that two multisets compare equal.
std::vector<std::pair<int, int>> sorted(const QPolygon &points)
{
  std::vector<std::pair<int, int>> result;
  for (const QPoint &p : points)
    result.emplace_back(p.x(), p.y());
  std::sort(result.begin(), result.end());
  return result;
}

class KwECmdMapPointsEraseTest : public ::testing::Test
{
protected:
  KwECmdMapPointsEraseTest()
  {
    // A grid of points 100 mm apart over 10 m by 10 m.
    data = new RyQMapData(RyQNullableString(QString("erase.map")));
    data->lock();
    data->addScanType("");
    data->setNumPoints(101 * 101, "");
    for (int x = 0; x <= 10000; x += 100)
      for (int y = 0; y <= 10000; y += 100) {
        data->appendScanPoint(QPoint(x, y), "");
        original.append(QPoint(x, y));
      }
    data->setMinPos(QPoint(0, 0), "");
    data->setMaxPos(QPoint(10000, 10000), "");
    data->unlock();
    data->setInitialized(true);
    map = new RyQMap(data);
    settle();
  }
  ~KwECmdMapPointsEraseTest() override
  {
    stack.clear();
    delete map;
    delete data;
    settle();
  }
  static void settle()
  {
    for (int i = 0; i < 3; ++i)
      QCoreApplication::sendPostedEvents();
  }

  /// The points the tiles show.
  QPolygon shown()
  {
    QPolygon result;
    for (RyQMapItem *item : map->tilesIn(RyQRect(-1e6, -1e6, 1e6, 1e6)))
      if (auto *tile = dynamic_cast<RyQMapTile *>(item))
        result += tile->pointsIn(RyQRect(-1e6, -1e6, 1e6, 1e6), true);
    return result;
  }

  /// A command erasing what the tiles show in the rectangle.
  KwECmdMapPointsErase *eraseIn(const RyQRect &rect)
  {
    auto *command = new KwECmdMapPointsErase(map, rect);
    for (RyQMapItem *item : map->tilesIn(rect))
      if (auto *tile = dynamic_cast<RyQMapTile *>(item)) {
        const QPolygon points = tile->pointsIn(rect, true);
        if (!points.isEmpty())
          command->addTilePoints(tile, points);
      }
    return command;
  }

  /// One stroke as the eraser pushes it: markers, commands, notify flags.
  void stroke(const QList<RyQRect> &rects)
  {
    stack.push(new KwECommand(QtCommand::MacroBegin, "Erase map points", false));
    QPointer<KwECmdMapPointsErase> last;
    for (int i = 0; i < rects.size(); ++i) {
      KwECmdMapPointsErase *command = eraseIn(rects.at(i));
      if (i == 0)
        command->setNotifyOnUndo(true);
      last = command;
      stack.push(command);
    }
    if (last) {
      last->setNotifyOnRedo(true);
    } else {
      auto *empty = new KwECmdMapPointsErase(map, RyQRect());
      empty->setNotifyOnRedo(true);
      stack.push(empty);
    }
    stack.push(new KwECommand(QtCommand::MacroEnd, "Erase map points", false));
  }

  RyQMapData *data;
  RyQMap *map;
  QPolygon original;
  KwEUndoStack stack;
};

} // namespace

TEST_F(KwECmdMapPointsEraseTest, AStrokeIsOneStepOnTheTilesWithFullCommandsSplit)
{
  // 30 positions that each erase one point of the same tile: the first
  // command takes 21 records and refuses more, a second one takes the rest.
  QList<RyQRect> rects;
  for (int i = 1; i <= 30; ++i)
    rects.append(RyQRect(100 * i, 100, 100 * i, 100));
  rects.append(RyQRect(2000, 2000, 2300, 2300));
  auto *first = eraseIn(rects.first());
  QPointer<KwECmdMapPointsErase> firstPtr = first;
  stack.push(new KwECommand(QtCommand::MacroBegin, "Erase map points", false));
  stack.push(first);
  for (int i = 1; i < rects.size(); ++i)
    stack.push(eraseIn(rects.at(i)));
  stack.push(new KwECommand(QtCommand::MacroEnd, "Erase map points", false));
  ASSERT_FALSE(firstPtr.isNull());
  EXPECT_TRUE(firstPtr->isFull());
  EXPECT_EQ(firstPtr->tileEntryCount(""), 21);
  EXPECT_EQ(firstPtr->pointCount(), 21);

  // 30 points of the row and 4 x 4 of the square.
  EXPECT_EQ(shown().size(), original.size() - 46);
  EXPECT_EQ(data->points("").size(), original.size()) << "the data keeps its points meanwhile";
  stack.undo();
  EXPECT_TRUE(sorted(shown()) == sorted(original));
  stack.redo();
  EXPECT_EQ(shown().size(), original.size() - 46);
}

TEST_F(KwECmdMapPointsEraseTest, UndoRestoresExactlyTheErasedPointsAfterTheDataTookThem)
{
  struct Case {
    const char *name;
    std::function<void()> handOver;
  };
  const std::vector<Case> cases = {
      // A save hands the tiles' erased points to the data whether it then
      // succeeds or fails; a failed save keeps the history.
      {"save failed", [this] { map->processChanges(); }},
      // A change of the data's points rebuilds the tiles (a map inserted).
      {"points changed",
       [this] {
         QPolygon added{QPoint(20000, 20000)};
         QPolygon none;
         data->changePoints(added, none, "", true);
         settle();
       }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    stroke({RyQRect(950, 950, 1250, 1250), RyQRect(1150, 950, 1450, 1250)});
    stroke({RyQRect(5000, 5000, 5000, 5000)});
    stack.undo(); // the second stroke is undone before the hand-over
    const QPolygon before = shown();
    ASSERT_EQ(before.size(), original.size() - 15); // 3 x 3, then 3 x 2 more
    c.handOver();
    QPolygon expected = original;
    if (std::string(c.name) == "points changed")
      expected.append(QPoint(20000, 20000));
    stack.undo();
    settle();
    EXPECT_TRUE(sorted(data->points("")) == sorted(expected));
    EXPECT_TRUE(sorted(shown()) == sorted(expected));
    stack.redo();
    settle();
    EXPECT_EQ(data->points("").size(), expected.size() - 15);
    EXPECT_EQ(shown().size(), expected.size() - 15);
    stack.redo(); // the second stroke, now on the data
    settle();
    EXPECT_EQ(data->points("").size(), expected.size() - 16);
    stack.undo(2);
    settle();
    EXPECT_TRUE(sorted(data->points("")) == sorted(expected));
    stack.clear();
    // Back to the grid for the next case.
    QPolygon extra;
    for (const QPoint &p : data->points(""))
      if (p.x() > 10000)
        extra.append(p);
    if (!extra.isEmpty()) {
      data->changePoints(QPolygon(), extra, "", true);
      settle();
    }
  }
}

TEST_F(KwECmdMapPointsEraseTest, CutLinesMergeIntoOneReplacementThatUndoesToTheOldLine)
{
  auto *line = new RyQLineData(QPoint(0, 500), QPoint(10000, 500));
  line->setType(data->getDataLineType(""));
  ASSERT_TRUE(data->addObject(line->getType(), line, false, true));
  settle();
  QPointer<RyQLineData> linePtr = line;

  // The first cut splits the line into two precise pieces.
  auto *piece = new KwELineData(line);
  ASSERT_EQ(KwELineData::clipToRect(piece, RyQRect(4000, 0, 6000, 1000)), 1);
  auto *left = new KwELineData(line);
  left->setPrecisePoints(QPointF(0, 500), piece->preciseStartPoint());
  auto *right = new KwELineData(line);
  right->setPrecisePoints(piece->preciseEndPoint(), QPointF(10000, 500));
  delete piece;
  stack.push(new KwECmdMapDataLinesReplace(map, {line}, {left, right}));
  QPointer<KwELineData> rightPtr = right;
  // The second erases the right piece whole.
  stack.push(new KwECmdMapDataLinesReplace(map, {right}, {}));
  EXPECT_EQ(stack.undoDescriptions(), QStringList{"Erase map lines"});
  EXPECT_TRUE(rightPtr.isNull()) << "made and erased within the step";
  EXPECT_EQ(data->objects(line->getType(), true), QList<RyQCoordDataSubject *>{left});
  EXPECT_EQ(left->getEndPoint(), QPoint(4000, 500));

  stack.undo();
  EXPECT_EQ(data->objects(line->getType(), true), QList<RyQCoordDataSubject *>{line});
  stack.redo();
  stack.clear();
  EXPECT_TRUE(linePtr.isNull()) << "the done step owned the old line";
}

TEST(KwELineDataTest, RepeatedClipsKeepThePrecisePoints)
{
  KwELineData line(0, false);
  line.setPrecisePoints(QPointF(0.5, 0.25), QPointF(1000.75, 333.6));
  EXPECT_EQ(line.getStartPoint(), QPoint(0, 0));
  EXPECT_EQ(line.getEndPoint(), QPoint(1000, 333));
  // Two overlapping rectangles, one after the other, give the clip by
  // their intersection.
  KwELineData once(0, false);
  once.setPrecisePoints(line.preciseStartPoint(), line.preciseEndPoint());
  EXPECT_EQ(KwELineData::clipToRect(&line, RyQRect(100.3, -50, 900.1, 500)), 1);
  EXPECT_EQ(KwELineData::clipToRect(&line, RyQRect(200.7, -50, 950, 500)), 1);
  EXPECT_EQ(KwELineData::clipToRect(&once, RyQRect(200.7, -50, 900.1, 500)), 1);
  EXPECT_DOUBLE_EQ(line.preciseStartPoint().x(), once.preciseStartPoint().x());
  EXPECT_NEAR(line.preciseEndPoint().y(), once.preciseEndPoint().y(), 1e-9);
  EXPECT_EQ(line.getEndPoint(), QPoint(static_cast<int>(once.preciseEndPoint().x()),
                                       static_cast<int>(once.preciseEndPoint().y())));
  // Inside and outside leave it alone; an integer setter resets the
  // precise point.
  const QPointF start = line.preciseStartPoint();
  EXPECT_EQ(KwELineData::clipToRect(&line, RyQRect(-1e5, -1e5, 1e5, 1e5)), 2);
  EXPECT_EQ(KwELineData::clipToRect(&line, RyQRect(5e4, 5e4, 6e4, 6e4)), 0);
  EXPECT_EQ(line.preciseStartPoint(), start);
  line.setEndPoint(QPoint(7, 8));
  EXPECT_EQ(line.preciseEndPoint(), QPointF(7, 8));
  std::unique_ptr<RyQCoordDataSubject> copy(line.clone());
  auto *preciseCopy = dynamic_cast<KwELineData *>(copy.get());
  ASSERT_NE(preciseCopy, nullptr);
  EXPECT_EQ(preciseCopy->preciseStartPoint(), start);
}
