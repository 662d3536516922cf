// The eraser: a stroke removes exactly the points under the square's path,
// cuts the data lines it crosses, and is one undo step; the smallest sizes
// still erase and never hang.

#include <algorithm>
#include <set>

#include "KwEMapEditSupport.h"
#include "KwEMapViewMouseEraseHandler.h"
#include "RyQLineData.h"
#include "RyQMapTile.h"

namespace {
using PointSet = std::set<std::pair<int, int>>;

class KwEMapEraseHandlerTest : public KwEMapEditTest
{
protected:
  void SetUp() override
  {
    KwEMapEditTest::SetUp();
    eraser = qobject_cast<KwEMapViewMouseEraseHandler *>(
        manager->handler(KwEMapViewModeManager::ERASE_HANDLER));
    ASSERT_NE(eraser, nullptr);
    manager->activate(KwEMapViewModeManager::ERASE_POINTS_MODE);
    ASSERT_TRUE(manager->isActive(KwEMapViewModeManager::ERASE_POINTS_MODE));
  }

  /// The points the map's tiles show.
  PointSet shown()
  {
    PointSet result;
    const RyQRect all(-1e6, -1e6, 1e6, 1e6);
    for (RyQMapItem *item : map->tilesIn(all))
      if (auto *tile = dynamic_cast<RyQMapTile *>(item))
        for (const QPoint &p : tile->pointsIn(all, true))
          result.insert({p.x(), p.y()});
    return result;
  }
  static PointSet allPoints()
  {
    PointSet result;
    for (int x = 6000; x <= 7000; x += 100)
      for (int y = 7500; y <= 8500; y += 100)
        result.insert({x, y});
    return result;
  }
  QList<RyQLineData *> dataLines()
  {
    QList<RyQLineData *> result;
    for (RyQCoordDataSubject *subject : data->objects(data->getDataLineType(""), true))
      result.append(qobject_cast<RyQLineData *>(subject));
    return result;
  }

  KwEMapViewMouseEraseHandler *eraser = nullptr;
};
} // namespace

TEST_F(KwEMapEraseHandlerTest, AStrokeErasesOnlyThePointsUnderTheSquaresPathAsOneStep)
{
  manager->setEraserSize(250);
  // A stroke along y = 8000 from x = 6000 to 6900: the square reaches
  // 124 mm either side of the path, so y 7900..8100 goes, from x 5900 to
  // 7000 at the far end.
  drag(at(6000, 8000), at(6900, 8000), 3);
  PointSet expected = allPoints();
  for (auto it = expected.begin(); it != expected.end();) {
    const bool isUnder = it->second >= 7900 && it->second <= 8100 && it->first <= 7000;
    it = isUnder ? expected.erase(it) : std::next(it);
  }
  EXPECT_EQ(shown(), expected);
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Erase map points"});
  EXPECT_EQ(data->points("").size(), 121) << "the data keeps the points until the map is saved";
  stack->undo();
  EXPECT_EQ(shown(), allPoints());
  stack->redo();
  EXPECT_EQ(shown(), expected);
}

TEST_F(KwEMapEraseHandlerTest, TheSmallestSizesEraseTheCellUnderTheMouseAndNeverHang)
{
  // Half a millimetre a pixel, so that the mouse can be put on the very
  // millimetre of a row of points.
  view->setZoom(QPointF(6250, 7500), 2.0);
  settle();
  auto pixelOf = [this](int x, int y) {
    QPoint p = at(x, y);
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const QPointF m = view->mapFromScreen(QPointF(p + QPoint(dx, dy)));
        if (static_cast<int>(m.x()) == x && static_cast<int>(m.y()) == y)
          return p + QPoint(dx, dy);
      }
    return p;
  };
  for (int size : {1, 2, 3, 5}) {
    SCOPED_TRACE(size);
    stack->clear();
    manager->setEraserSize(size);
    EXPECT_EQ(eraser->eraserSize(), size);
    // The walk between the two points takes 300 steps of a millimetre.
    drag(pixelOf(6100, 7500), pixelOf(6400, 7500), 2);
    const PointSet points = shown();
    for (int x = 6100; x <= 6400; x += 100)
      EXPECT_EQ(points.count({x, 7500}), 0u) << x;
    EXPECT_EQ(points.count({6000, 7500}), 1u);
    EXPECT_EQ(points.count({6100, 7600}), 1u);
    stack->undo();
    EXPECT_EQ(shown(), allPoints());
  }
  // A size of 0 or less is refused.
  manager->setEraserSize(0);
  EXPECT_EQ(eraser->eraserSize(), 5);
}

TEST_F(KwEMapEraseHandlerTest, AStrokeAcrossADataLineCutsItAndUndoRestoresIt)
{
  ASSERT_EQ(dataLines().size(), 1);
  manager->setEraserSize(500);
  drag(at(5000, 8800), at(5000, 9200), 2);
  QList<RyQLineData *> pieces = dataLines();
  ASSERT_EQ(pieces.size(), 2);
  std::sort(pieces.begin(), pieces.end(), [](RyQLineData *a, RyQLineData *b) {
    return a->getStartPoint().x() < b->getStartPoint().x();
  });
  EXPECT_EQ(pieces.at(0)->getStartPoint(), QPoint(1000, 9000));
  EXPECT_EQ(pieces.at(0)->getEndPoint().y(), 9000);
  EXPECT_NEAR(pieces.at(0)->getEndPoint().x(), 4750, 25);
  EXPECT_NEAR(pieces.at(1)->getStartPoint().x(), 5250, 25);
  EXPECT_EQ(pieces.at(1)->getEndPoint(), QPoint(9000, 9000));
  EXPECT_EQ(stack->undoDescriptions(), QStringList{"Erase map points"});
  stack->undo();
  ASSERT_EQ(dataLines().size(), 1);
  EXPECT_EQ(dataLines().first()->getStartPoint(), QPoint(1000, 9000));
  EXPECT_EQ(dataLines().first()->getEndPoint(), QPoint(9000, 9000));
}

TEST_F(KwEMapEraseHandlerTest, TheSquareFollowsTheMouseAndHidesWhenItLeaves)
{
  manager->setEraserSize(300);
  hover(at(3000, 3000));
  ASSERT_NE(eraser->eraser(), nullptr);
  EXPECT_TRUE(eraser->eraser()->isVisible());
  const QRect square = eraser->eraserRect();
  EXPECT_NEAR(square.center().x(), 3000, 25);
  EXPECT_EQ(square.width(), 300);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(view, &leave);
  EXPECT_FALSE(eraser->eraser()->isVisible());
  manager->activate(KwEMapViewModeManager::SELECT_MODE);
  EXPECT_FALSE(eraser->isEnabled());
  EXPECT_FALSE(stack->canUndo());
}
