// Scan-point tiles: binning over the grid, composites, drawing per detail
// level, point editing and the tile builder.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapTile.h"
#include "RyQMapTileComposite.h"
#include "RyQMapTileCreatorThread.h"

namespace {

// Adds up the points of a scan-point layer. A null list counts as 0, so a missing layer shows up
// as a wrong total instead of a crash. The cast requires that the list holds nothing but tiles. A
// composite reports the count from its creation, so points removed later still count here.
int totalPoints(const RyQMap::ItemList *tiles)
{
  int count = 0;
  if (tiles != nullptr)
    for (RyQMapItem *item : *tiles)
      count += static_cast<RyQMapTile *>(item)->pointCount();
  return count;
}

/// Draws the tile at 1 pixel per millimetre with the map's point colour.
QImage drawTile(RyQMapTile *tile, RyQMapView *view, int level, int size = 60)
{
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  QPen pen(Qt::black);
  // A cosmetic pen keeps its width in device pixels whatever the painter's transform, so a point
  // does not grow with the scale.
  pen.setCosmetic(true);
  painter.setPen(pen);
  painter.setBrush(Qt::black);
  // The painter has no transform, so the map point (10, 10) falls on pixel (10, 10). The tests
  // rely on this when they read the image at map coordinates.
  tile->drawPoints(view, RyQRect(0, 0, size, size), &painter, level, false);
  return image;
}

bool isBlack(const QImage &image, int x, int y)
{
  return image.pixelColor(x, y) == QColor(Qt::black);
}

// Builds a finished tile that the caller owns. The points go in with false and finish() is called
// once at the end; after that the bounds fit the points rather than the 100 by 100 rectangle
// passed in.
RyQMapTile *tileWith(const std::vector<QPoint> &points, int resolution = 0)
{
  RyQMapTile *tile = new RyQMapTile(RyQRect(0, 0, 100, 100), resolution, -70, "Laser");
  for (const QPoint &p : points)
    tile->addPoint(p, false);
  tile->finish();
  return tile;
}

// Fixture with a view that has no map, enough for drawing single tiles. Tests that need a map
// build their own from map data.
class RyQMapTileTest : public ::testing::Test
{
protected:
  RyQMapTileTest() : myPrefs(QString(), false) { myView = makeView(nullptr, &myPrefs); }
  // The view holds the address of the preferences, so it is deleted here, before the members go.
  ~RyQMapTileTest() override { delete myView; }

  RyQMapViewUserPrefs myPrefs;
  RyQMapView *myView;
};

} // namespace

TEST_F(RyQMapTileTest, EveryPointLandsInATileIncludingTheFarEdges)
{
  // Extents whose width leaves a large remainder after division by 99:
  // the integer cell size would put the last millimetres beyond row 99.
  const int widths[] = {593, 1, 2, 98, 99, 100, 197, 9899, 12345};
  // Example for 593: a cell of 593 / 99 = 5 mm would put the last offset, 592, into cell 118, far
  // outside the grid.
  for (int width : widths) {
    std::vector<QPoint> points;
    // The step limits wide extents to a few hundred points. The shift by 300 gives negative
    // coordinates too, and y stays within 0 to 210.
    for (int x = 0; x < width; x += std::max(1, width / 300))
      points.emplace_back(x - 300, 7 * x % 211);
    // The stepping can miss the last column: for 12345 the step is 41 and the loop ends at 12341,
    // while the far edge is 12344. These points pin the edge down, along with both ends of y.
    points.emplace_back(width - 1 - 300, 0);
    points.emplace_back(width - 1 - 300, 210);
    points.emplace_back(-300, 210);
    std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", points}}));
    RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
    const RyQMap::ItemList *tiles = map.layerItems(-70);
    ASSERT_NE(tiles, nullptr) << width;
    // Coinciding points count separately. For width 1 the loop and the three extra points give
    // four points on two positions, and the total must be 4.
    EXPECT_EQ(totalPoints(tiles), static_cast<int>(points.size())) << "width " << width;
    for (RyQMapItem *tile : *tiles)
      EXPECT_TRUE(tile->isVisible());
  }
}

TEST_F(RyQMapTileTest, EqualMinimumAndMaximumGiveOneTile)
{
  std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", {{5, 5}, {5, 5}, {5, 5}}}}));
  RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
  const RyQMap::ItemList *tiles = map.layerItems(-70);
  ASSERT_NE(tiles, nullptr);
  // The extent has neither width nor height here, so there is nothing to divide into cells, yet
  // the three equal points must be kept in one tile.
  ASSERT_EQ(tiles->size(), 1);
  EXPECT_EQ(totalPoints(tiles), 3);
  EXPECT_EQ(tiles->at(0)->boundingRect(), RyQRect(5, 5, 5, 5));
}

TEST_F(RyQMapTileTest, ScanTypesGetLayersInListOrder)
{
  std::unique_ptr<RyQMapData> mapData(
      makeMapData({{"Laser", {{0, 0}, {10, 10}}}, {"Sonar", {{0, 0}, {50, 50}, {20, 20}}}}));
  RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
  // The first scan type in the list gets layer -70 and the next -69. With two types, -68 belongs
  // to none and its name is null.
  EXPECT_EQ(totalPoints(map.layerItems(-70)), 2);
  EXPECT_EQ(totalPoints(map.layerItems(-69)), 3);
  EXPECT_EQ(map.scanTypeOfLayer(-69), QString("Sonar"));
  EXPECT_TRUE(map.scanTypeOfLayer(-68).isNull());
  EXPECT_EQ(map.tilesIn(RyQRect(40, 40, 60, 60)).size(), 1);
  EXPECT_TRUE(map.tilesIn(RyQRect(40, 40, 60, 60), true).isEmpty());
}

TEST_F(RyQMapTileTest, DenseTilesBecomeCompositesAboveTheThreshold)
{
  struct Case { int count; bool isComposite; };
  // The counts straddle the limit: 100 points stay a plain tile, 101 become a composite.
  const Case cases[] = {{100, false}, {101, true}, {2000, true}};
  for (const Case &c : cases) {
    std::vector<QPoint> points;
    // The pattern has 40 * 37 = 1480 positions, so the case with 2000 points holds some of them
    // twice and the counts below also cover duplicates.
    for (int i = 0; i < c.count; ++i)
      points.emplace_back(i % 40, (i * 7) % 37);
    // one main cell: the points sit in a corner of a large extent
    points.emplace_back(100000, 100000);
    std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", points}}));
    RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
    const RyQMap::ItemList *tiles = map.layerItems(-70);
    ASSERT_NE(tiles, nullptr);
    // The extent of 100000 mm makes main cells of about 1010 mm, so the whole block shares the
    // first cell and the far point sits alone in the last.
    ASSERT_EQ(tiles->size(), 2);
    RyQMapTileComposite *composite = dynamic_cast<RyQMapTileComposite *>(tiles->at(0));
    EXPECT_EQ(composite != nullptr, c.isComposite) << c.count;
    EXPECT_EQ(totalPoints(tiles), c.count + 1);
    if (composite == nullptr)
      continue;
    // The sub-grid is 3 by 3, so there are at most nine direct children.
    EXPECT_LE(composite->childCount(), 9);
    EXPECT_EQ(composite->points().size(), c.count) << "the sub-tiles hold every point";
    // every sub-tile that is still dense and wide enough was split again;
    // an inner sub-tile's children lie within it
    const std::vector<RyQMapTileComposite::Node> &nodes = composite->nodes();
    int leafPoints = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const RyQMapTileComposite::Node &node = nodes[i];
      if (node.isLeaf()) {
        leafPoints += node.keptCount();
        // A leaf may hold more than 100 points only when it is 2 mm or less in one direction and
        // cannot usefully be divided.
        EXPECT_TRUE(node.keptCount() <= 100 || node.myBounds.width() <= 2 ||
                    node.myBounds.height() <= 2);
        continue;
      }
      EXPECT_GT(node.myPointCount, 100u);
      // The children of a node lie next to each other in the node list, so a first index and a
      // count are enough to find them.
      for (quint32 k = node.myFirstChild; k < node.myFirstChild + node.myChildCount; ++k)
        EXPECT_TRUE(node.myBounds.contains(nodes[k].myBounds)) << i << " " << k;
    }
    // Counting the leaves alone gives the full number: a point lies in exactly one leaf, and inner
    // nodes add none of their own.
    EXPECT_EQ(leafPoints, c.count);
  }
}

TEST_F(RyQMapTileTest, ResolutionWidensPointsAtNearLevels)
{
  struct Case { int resolution; int level; std::vector<QPoint> black; std::vector<QPoint> white; };
  // Widening starts at resolution 10 and reaches half of it: at level 1 the point (10, 10) also
  // marks 15 in x, in y and in both, while level 2 keeps just the diagonal one. Resolution 9 adds
  // nothing, so the pixels at 10 + 9 / 2 = 14 stay white.
  const Case cases[] = {
    {9, 1, {{10, 10}}, {{14, 10}, {10, 14}, {14, 14}}},
    {10, 1, {{10, 10}, {15, 10}, {10, 15}, {15, 15}}, {}},
    {10, 2, {{10, 10}, {15, 15}}, {{15, 10}, {10, 15}}},
    {9, 2, {{10, 10}}, {{14, 14}}}};
  for (const Case &c : cases) {
    std::unique_ptr<RyQMapTile> tile(tileWith({{10, 10}}, c.resolution));
    const QImage image = drawTile(tile.get(), myView, c.level);
    for (const QPoint &p : c.black)
      EXPECT_TRUE(isBlack(image, p.x(), p.y())) << c.resolution << "/" << c.level;
    for (const QPoint &p : c.white)
      EXPECT_FALSE(isBlack(image, p.x(), p.y())) << c.resolution << "/" << c.level;
  }
}

TEST_F(RyQMapTileTest, FarLevelsFillTinyTilesAndSkipSparseOnes)
{
  // four points on a vertical line: the smallest side is 1 mm, 1 pixel here
  const std::vector<QPoint> four = {{10, 10}, {10, 20}, {10, 30}, {10, 40}};
  std::unique_ptr<RyQMapTile> line(tileWith(four));
  EXPECT_DOUBLE_EQ(line->smallestSide(), 1.0);
  // Pixel (10, 25) lies between two points, so it can turn black only if the tile's rectangle is
  // filled. With three points the same pixel stays white and the points themselves are drawn.
  EXPECT_TRUE(isBlack(drawTile(line.get(), myView, 3), 10, 25)) << "filled";
  std::unique_ptr<RyQMapTile> three(tileWith({{10, 10}, {10, 20}, {10, 30}}));
  EXPECT_FALSE(isBlack(drawTile(three.get(), myView, 3), 10, 25)) << "points only";
  EXPECT_TRUE(isBlack(drawTile(three.get(), myView, 3), 10, 20));

  // larger than 2 pixels: 4 or 5 points draw nothing at level 4, 6 draw
  std::vector<QPoint> spread = {{10, 10}, {40, 40}, {10, 40}, {40, 10}};
  std::unique_ptr<RyQMapTile> sparse(tileWith(spread));
  EXPECT_FALSE(isBlack(drawTile(sparse.get(), myView, 4), 10, 10));
  spread.emplace_back(20, 20);
  spread.emplace_back(30, 30);
  std::unique_ptr<RyQMapTile> six(tileWith(spread));
  // The box is 30 pixels wide, too large to be filled: six points are drawn one by one and the
  // middle at (25, 25) stays white. At level 7 even these are left out.
  EXPECT_TRUE(isBlack(drawTile(six.get(), myView, 4), 10, 10));
  EXPECT_FALSE(isBlack(drawTile(six.get(), myView, 4), 25, 25));
  EXPECT_FALSE(isBlack(drawTile(six.get(), myView, 7), 10, 10));
}

TEST_F(RyQMapTileTest, ResetDrawsNothingUntilTheNextPoint)
{
  std::unique_ptr<RyQMapTile> tile(tileWith({{10, 10}, {20, 20}}));
  tile->reset();
  EXPECT_TRUE(tile->boundingRect().isNull());
  QImage image(60, 60, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  tile->draw(myView, RyQRect(0, 0, 60, 60), &painter, 1);
  painter.end();
  EXPECT_FALSE(isBlack(image, 10, 10));
  // With true the bounds follow the point at once, without a call of finish(). They start afresh,
  // so the points from before the reset do not widen them.
  tile->addPoint(QPoint(30, 30), true);
  EXPECT_EQ(tile->points(), QPolygon({QPoint(30, 30)}));
  EXPECT_EQ(tile->boundingRect(), RyQRect(30, 30, 30, 30));
}

TEST_F(RyQMapTileTest, RemovingAndRestoringMovesPointsInSelectionOrder)
{
  std::unique_ptr<RyQMapTile> tile(tileWith({{1, 1}, {2, 2}, {3, 3}}));
  EXPECT_EQ(tile->removePoints(QPolygon({QPoint(50, 50)})), 0) << "outside the bounds";
  // (9, 9) is not in the tile and is not counted. The removed list follows the order of the
  // selection, (3, 3) before (1, 1), not the order in the tile.
  EXPECT_EQ(tile->removePoints(QPolygon({QPoint(3, 3), QPoint(9, 9), QPoint(1, 1)})), 2);
  EXPECT_EQ(tile->points(), QPolygon({QPoint(2, 2)}));
  EXPECT_EQ(tile->removedPoints(), QPolygon({QPoint(3, 3), QPoint(1, 1)}));
  EXPECT_EQ(tile->pointsIn(RyQRect(0, 0, 2, 2), true), QPolygon({QPoint(2, 2)}));
  // With false the removed points are searched too and come after the kept ones. (3, 3) is also
  // removed but lies outside the rectangle.
  EXPECT_EQ(tile->pointsIn(RyQRect(0, 0, 2, 2), false), QPolygon({QPoint(2, 2), QPoint(1, 1)}));
  EXPECT_EQ(tile->restorePoints(QPolygon({QPoint(1, 1)})), 1);
  // A restored point is appended, so the original order is not brought back.
  EXPECT_EQ(tile->points(), QPolygon({QPoint(2, 2), QPoint(1, 1)}));
  tile->removeAllPoints();
  EXPECT_TRUE(tile->points().isEmpty());
  // (3, 3) was still removed from before; the two points taken out now join it.
  EXPECT_EQ(tile->removedPoints().size(), 3);
  tile->restoreAllPoints();
  EXPECT_EQ(tile->points().size(), 3);

  // a point held twice is moved once per selected occurrence: no copy is
  // lost and none is made
  std::unique_ptr<RyQMapTile> twice(tileWith({{1, 1}, {2, 2}, {1, 1}}));
  EXPECT_EQ(twice->removePoints(QPolygon({QPoint(1, 1)})), 1);
  // The first of the two copies was moved, which leaves (2, 2) in front.
  EXPECT_EQ(twice->points(), QPolygon({QPoint(2, 2), QPoint(1, 1)}));
  EXPECT_EQ(twice->removedPoints(), QPolygon({QPoint(1, 1)}));
  // Two occurrences are selected but one copy is left, so one is moved. In the same way, restoring
  // three finds just two.
  EXPECT_EQ(twice->removePoints(QPolygon({QPoint(1, 1), QPoint(1, 1)})), 1);
  EXPECT_EQ(twice->removedPoints(), QPolygon({QPoint(1, 1), QPoint(1, 1)}));
  EXPECT_EQ(twice->restorePoints(QPolygon({QPoint(1, 1), QPoint(1, 1), QPoint(1, 1)})), 2);
  EXPECT_EQ(twice->points(), QPolygon({QPoint(2, 2), QPoint(1, 1), QPoint(1, 1)}));
}

namespace {

// Sorts by x, then y, so that two lists can be compared without regard to order. Duplicates stay
// in, so a lost or doubled copy still makes the lists differ.
std::vector<QPoint> sortedPoints(const QPolygon &points)
{
  std::vector<QPoint> out(points.begin(), points.end());
  std::sort(out.begin(), out.end(), [](const QPoint &a, const QPoint &b) {
    return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
  });
  return out;
}

// Works out the expected answer for pointsIn() by testing the points one by one, independent of
// how a composite divides its area.
std::vector<QPoint> inRect(const std::vector<QPoint> &points, const RyQRect &rect)
{
  std::vector<QPoint> out;
  for (const QPoint &p : points)
    if (rect.contains(p.x(), p.y()))
      out.push_back(p);
  return sortedPoints(QPolygon(QList<QPoint>(out.begin(), out.end())));
}

/// A composite over scattered points, with a few points held twice.
RyQMapTileComposite *denseComposite(std::vector<QPoint> *points)
{
  // x runs from 0 to 210 and y from 0 to 96, which is why the images below measure 220 by 100. The
  // pattern repeats only after 211 * 97 steps and does not reach (5, 5) within 1500, so the two
  // points added next are the sole duplicates.
  for (int i = 0; i < 1500; ++i)
    points->emplace_back((i * 37) % 211, (i * 53) % 97);
  points->emplace_back(5, 5);
  points->emplace_back(5, 5);
  std::unique_ptr<RyQMapTile> tile(new RyQMapTile(RyQRect(0, 0, 300, 300), 0, -70, "Laser"));
  for (const QPoint &p : *points)
    tile->addPoint(p, false);
  tile->finish();
  // The source tile is destroyed when this function returns, so the composite has to manage
  // without it from then on.
  RyQMapTileComposite *composite = new RyQMapTileComposite(tile.get(), 3, 3, 100);
  composite->finish();
  return composite;
}

} // namespace

TEST_F(RyQMapTileTest, CompositeDrawsEveryPointItsSourceTileDraws)
{
  std::vector<QPoint> points;
  std::unique_ptr<RyQMapTileComposite> composite(denseComposite(&points));
  // One split gives at most nine nodes, so a larger number proves that a sub-tile was split again.
  ASSERT_GT(composite->nodes().size(), 9u) << "split more than once";
  RyQMapTile plain(RyQRect(0, 0, 300, 300), 0, -70, "Laser");
  for (const QPoint &p : points)
    plain.addPoint(p, false);
  plain.finish();
  const RyQRect all(0, 0, 300, 300);
  // The comparison stops at level 2. From level 3 on a tile may be filled or skipped depending on
  // its size and count, and a sub-tile need not share those with the whole tile.
  for (int level = 0; level <= 2; ++level) {
    QImage a(220, 100, QImage::Format_ARGB32);
    QImage b(220, 100, QImage::Format_ARGB32);
    for (QImage *image : {&a, &b}) {
      image->fill(Qt::white);
      QPainter painter(image);
      painter.setPen(Qt::black);
      if (image == &a)
        composite->draw(myView, all, &painter, level);
      else
        plain.draw(myView, all, &painter, level);
    }
    EXPECT_EQ(a, b) << level;
    EXPECT_TRUE(isBlack(a, 5, 5));
    EXPECT_TRUE(isBlack(a, points[700].x(), points[700].y()));
  }
  // a repaint of a small area draws only the sub-tiles that meet it
  QImage part(220, 100, QImage::Format_ARGB32);
  part.fill(Qt::white);
  QPainter painter(&part);
  painter.setPen(Qt::black);
  composite->draw(myView, RyQRect(0, 0, 20, 20), &painter, 1);
  painter.end();
  EXPECT_TRUE(isBlack(part, 5, 5));
  // The result is dereferenced unchecked, so the pattern must contain a match. The first is
  // points[5]: 185 and 265 % 97 = 71, well away from the painted corner.
  const QPoint far = *std::find_if(points.begin(), points.end(),
                                   [](const QPoint &p) { return p.x() > 150 && p.y() > 50; });
  EXPECT_FALSE(isBlack(part, far.x(), far.y())) << "far sub-tile not drawn";
}

TEST_F(RyQMapTileTest, CompositeEditingKeepsEveryPointExactlyOnce)
{
  std::vector<QPoint> points;
  std::unique_ptr<RyQMapTileComposite> composite(denseComposite(&points));
  const int total = static_cast<int>(points.size());
  EXPECT_EQ(sortedPoints(composite->points()), sortedPoints(QPolygon(QList<QPoint>(points.begin(), points.end()))));

  // one of the two copies of (5, 5), a point selected twice, one outside
  const QPolygon gone({QPoint(5, 5), points[10], points[10], points[900], QPoint(500, 500)});
  // Three of the five selected points count: one copy of (5, 5), points[10] once although it is
  // selected twice, and points[900]. (500, 500) is not in the composite.
  EXPECT_EQ(composite->removePoints(gone), 3);
  EXPECT_EQ(composite->pointCount(), total) << "fixed at creation";
  std::vector<QPoint> kept = points;
  // Mirrors the removal in a plain list. Erasing the first match takes out a single copy, so one
  // (5, 5) remains in it.
  for (const QPoint &p : {QPoint(5, 5), points[10], points[900]})
    kept.erase(std::find(kept.begin(), kept.end(), p));
  EXPECT_EQ(sortedPoints(composite->points()), sortedPoints(QPolygon(QList<QPoint>(kept.begin(), kept.end()))));
  EXPECT_EQ(sortedPoints(composite->removedPoints()),
            sortedPoints(QPolygon({QPoint(5, 5), points[10], points[900]})));

  // points in a rectangle: the kept ones, whatever sub-tiles it cuts
  const RyQRect rects[] = {RyQRect(0, 0, 300, 300), RyQRect(3, 3, 40.5, 60), RyQRect(100, 10, 100, 90),
                           RyQRect(50.2, 50.2, 50.8, 50.8), RyQRect(400, 400, 500, 500)};
  // Besides the full area, the rectangles cover a fractional edge, one without width, one lying
  // between whole coordinates that can hold no point, and one outside the composite.
  for (const RyQRect &r : rects)
    EXPECT_EQ(sortedPoints(composite->pointsIn(r, true)), inRect(kept, r)) << r.left() << "," << r.top();

  // drawn: the removed copy of (5, 5) leaves the other; a removed point
  // without copy is not drawn
  QImage image(220, 100, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  composite->draw(myView, RyQRect(0, 0, 300, 300), &painter, 1);
  painter.end();
  EXPECT_TRUE(isBlack(image, 5, 5));
  // The spot may be black only if another kept point shares it, so the expected value is taken
  // from the plain list.
  EXPECT_EQ(isBlack(image, points[900].x(), points[900].y()),
            std::count(kept.begin(), kept.end(), points[900]) > 0);

  // (5, 5) is asked for twice but was removed once, so two points return. points[10] is then the
  // one still missing, hence total - 1.
  EXPECT_EQ(composite->restorePoints(QPolygon({points[900], QPoint(5, 5), QPoint(5, 5)})), 2);
  EXPECT_EQ(composite->points().size(), total - 1);
  composite->removeAllPoints();
  EXPECT_TRUE(composite->points().isEmpty());
  // Includes points[10], which was already removed; removing everything must not drop it from the
  // list.
  EXPECT_EQ(composite->removedPoints().size(), total);
  composite->restoreAllPoints();
  EXPECT_EQ(sortedPoints(composite->points()), sortedPoints(QPolygon(QList<QPoint>(points.begin(), points.end()))));
  EXPECT_TRUE(composite->removedPoints().isEmpty());

  // handing the removed points over forgets them for good
  EXPECT_EQ(composite->removePoints(QPolygon({points[20], points[21]})), 2);
  composite->clearRemoved();
  composite->restoreAllPoints();
  // The cleared points can no longer be restored, so the two stay missing.
  EXPECT_EQ(composite->points().size(), total - 2);
  EXPECT_TRUE(composite->removedPoints().isEmpty());
}

TEST_F(RyQMapTileTest, ResetCompositeDrawsNothing)
{
  std::vector<QPoint> points;
  std::unique_ptr<RyQMapTileComposite> composite(denseComposite(&points));
  composite->reset();
  // A reset composite falls back to its grid rectangle, whereas a plain tile gets a null one. The
  // area painted below still meets it, so the bounds alone do not keep the old points from being
  // drawn.
  EXPECT_EQ(composite->boundingRect(), composite->gridRect());
  QImage image(220, 100, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setPen(Qt::black);
  composite->draw(myView, RyQRect(0, 0, 300, 300), &painter, 1);
  painter.end();
  EXPECT_FALSE(isBlack(image, 5, 5));
}

TEST_F(RyQMapTileTest, CompositeKeepsItsCountAndHandsRemovedPointsToTheMapData)
{
  std::vector<QPoint> points;
  // Gives 300 different points with x and y from 0 to 29. The far point added next makes the cells
  // large, so the block becomes one composite.
  for (int i = 0; i < 300; ++i)
    points.emplace_back(i % 30, i / 10);
  points.emplace_back(100000, 100000);
  std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", points}}));
  RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
  RyQMapTileComposite *composite =
      dynamic_cast<RyQMapTileComposite *>(map.layerItems(-70)->at(0));
  ASSERT_NE(composite, nullptr);
  const QPolygon gone({QPoint(0, 0), QPoint(29, 29), QPoint(25, 5), QPoint(31, 0)});
  // (0, 0), (29, 29) and (25, 5) come from i = 0, 299 and 55; x = 31 does not occur, so three are
  // removed.
  EXPECT_EQ(composite->removePoints(gone), 3);
  EXPECT_EQ(composite->pointCount(), 300);
  EXPECT_EQ(composite->removedPoints().size(), 3);
  // Passes the removed points on and empties the composite's list of them, while the 297 kept
  // points stay as they are.
  map.processChanges();
  EXPECT_TRUE(composite->removedPoints().isEmpty());
  EXPECT_EQ(composite->points().size(), 297);
}

TEST_F(RyQMapTileTest, BuilderRunsOnlyOnce)
{
  RyQTestWarnings warnings;
  std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", {{0, 0}, {5, 5}}}}));
  // CREATE_TILES is left out, so the builders below can be run by hand on this map.
  RyQMap map(mapData.get(), nullptr, nullptr, false, 0);
  RyQMapTileCreatorThread builder(&map, 1);
  // Calling run() directly does the work in the test's own thread, so the lists can be read as
  // soon as it returns.
  builder.run();
  EXPECT_EQ(builder.tileLists()->size(), 1u);
  builder.run();
  EXPECT_EQ(warnings.debugCount("RyQMapTileCreatorThread should only be run once per map; exiting"), 1);
  RyQMapTileCreatorThread quitting(&map, 1);
  // The request comes before the start, so the run has to end without delivering a list.
  quitting.requestQuit();
  quitting.run();
  EXPECT_TRUE(quitting.tileLists()->empty());
}

TEST_F(RyQMapTileTest, ViewShowsEveryPointOfDenseTilesAtNearZooms)
{
  // a dense block (many points per pixel once zoomed out) and a sparse
  // diagonal, drawn through the view's buffer, straight and rotated
  std::vector<QPoint> points;
  for (int x = 0; x < 80; ++x)
    for (int y = 0; y < 80; ++y)
      points.emplace_back(x, y);
  for (int i = 0; i < 400; ++i)
    points.emplace_back(200 + 3 * i, 150 + (i * 13) % 90);
  // far off, so the main cells are large and the block becomes a composite
  points.emplace_back(30000, 30000);
  std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", points}}));
  RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
  // Makes sure the view really draws through sub-tiles; with a plain tile the rest would pass
  // without testing them.
  ASSERT_NE(dynamic_cast<RyQMapTileComposite *>(map.layerItems(-70)->at(0)), nullptr);
  struct Case { double zoom; double rotation; };
  const Case cases[] = {{1, 0}, {0.1, 0}, {0.07, 0}, {1, 30}, {0.1, 30}};
  for (const Case &c : cases) {
    // Fresh preferences for each case, declared before the view so that they outlive it.
    RyQMapViewUserPrefs prefs(QString(), false);
    std::unique_ptr<RyQMapView> view(makeView(&map, &prefs, 300, 300, QPointF(600, 100), c.zoom));
    view->setUserDegreesRotated(c.rotation);
    // A precondition of the count below: at farther levels tiles may leave points out, and a
    // missing point would then mean nothing.
    ASSERT_LE(view->detailLevel(view->zoom()), 2) << c.zoom;
    const QImage image = renderView(view.get());
    int missing = 0;
    for (const QPoint &p : points) {
      const QPointF s = view->mapToScreen(QPointF(p));
      // Points outside the 300 by 300 screen have no pixel to check and are passed over.
      if (s.x() >= 0 && s.y() >= 0 && s.x() < 300 && s.y() < 300 &&
          pixelAt(view.get(), image, p.x(), p.y()) != QColor(Qt::black))
        ++missing;
    }
    EXPECT_EQ(missing, 0) << "zoom " << c.zoom << " rotation " << c.rotation;
    // An empty spot, 130 mm from the lowest y of the diagonal. Even at zoom 0.07 that is about 9
    // pixels, so it must stay white, which rules out a view that simply paints everything black.
    EXPECT_EQ(pixelAt(view.get(), image, 600, 20), QColor(Qt::white)) << c.zoom;
  }
}

TEST_F(RyQMapTileTest, PointsAtTheEndsOfTheIntegerRangeAreBinnedAndDrawn)
{
  // a file may put points anywhere: the sizes of grid and sub-grid must
  // not overflow, and every point still lands in a tile
  std::vector<QPoint> points;
  for (int i = 0; i < 300; ++i)
    points.emplace_back(i * 7, (i * 11) % 50);
  // Written as a subtraction because 2147483648 does not fit an int. Together with the next points
  // this makes an extent of 4294967295 mm, about twice the largest int.
  points.emplace_back(-2147483647 - 1, -2147483647 - 1);
  points.emplace_back(2147483647, 2147483647);
  points.emplace_back(2147483647, -2147483647 - 1);
  std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", points}}));
  RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
  EXPECT_EQ(totalPoints(map.layerItems(-70)), static_cast<int>(points.size()));
  std::vector<QPoint> cluster(points.begin(), points.begin() + 300);
  // The x range now spans all of int while y stays within 0 to 49, so the sub-grid has to cope
  // with a very wide and flat area.
  cluster.push_back(QPoint(-2147483647 - 1, 0));
  cluster.push_back(QPoint(2147483647, 1));
  RyQMapTile tile(RyQRect(0, 0, 1, 1), 0, -70, "Laser");
  for (const QPoint &p : cluster)
    tile.addPoint(p, false);
  tile.finish();
  RyQMapTileComposite composite(&tile, 3, 3, 100);
  composite.finish();
  EXPECT_EQ(composite.points().size(), static_cast<int>(cluster.size()));
  // Sides of 1e300 cannot be converted to int as they stand, yet the query must return all 302
  // points.
  EXPECT_EQ(composite.pointsIn(RyQRect(-1e300, -1e300, 1e300, 1e300), true).size(),
            static_cast<int>(cluster.size()));
  RyQMapViewUserPrefs prefs(QString(), false);
  // At zoom 0.0001 the test asks just for a finished image of the right size; the pixels are not
  // looked at.
  std::unique_ptr<RyQMapView> view(makeView(&map, &prefs, 200, 200, QPointF(0, 0), 0.0001));
  EXPECT_EQ(renderView(view.get()).size(), QSize(200, 200));
}

// The map's extent, handed back to the map data, holds every point, also
// those of tiles with no width or height (a lone point, a straight wall),
// beside a drawn item that covers only part of the map.
TEST_F(RyQMapTileTest, TilesOfALonePointOrAStraightWallCountInTheMapsExtent)
{
  // Three lone points give tiles without width or height, and the row added next, eleven points at
  // y = 10000, gives one without height.
  std::vector<QPoint> points = {{0, 0}, {20000, 20000}, {20000, 0}};
  for (int x = 5000; x <= 5100; x += 10)
    points.emplace_back(x, 10000);
  std::unique_ptr<RyQMapData> mapData(makeMapData({{"Laser", points}}));
  RyQMap map(mapData.get(), nullptr, nullptr, false, RyQMap::CREATE_TILES);
  ASSERT_NE(map.layerItems(-70), nullptr);
  auto *item = new RyQTestRectItem(nullptr, &map, 5);
  // Lies well inside the extent of the points. If the flat tiles were left out of the union, the
  // result would shrink to this rectangle.
  item->setBounds(RyQRect(9000, 9000, 11000, 11000));
  item->setVisible(true);
  EXPECT_EQ(map.boundingRect(RyQ::NULL_LAYER_ID), RyQRect(0, 0, 20000, 20000));
  EXPECT_EQ(mapData->boundingRect("Laser"), RyQRect(0, 0, 20000, 20000));
}
