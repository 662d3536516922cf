// Points changed in part of a map: the tiles of the cells the noted points
// fall in are built again in place, and the map's tiles and pictures come
// out as those of a map that builds all its tiles from the changed data.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdlib>

#include "RyMapSimple.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapTile.h"
#include "RyQMapTileComposite.h"

namespace {

const char *const SCAN = "Laser";

/// The points of a building's map, or none where the maps are not to be
/// had.
std::vector<QPoint> buildingPoints(const char *name)
{
  const char *dir = std::getenv("RY_MAPS_DIR");
  const QString path = QDir(dir != nullptr ? QString::fromLocal8Bit(dir)
                                           : QString("/work/shared/maps"))
                           .filePath(name);
  std::vector<QPoint> points;
  if (!QFileInfo::exists(path))
    return points;
  RyMapSimple map("");
  map.setQuiet(true);
  if (!map.readFile(path.toLocal8Bit().constData()))
    return points;
  for (const RyPose &p : *map.getPoints())
    points.emplace_back(static_cast<int>(p.getX()), static_cast<int>(p.getY()));
  return points;
}

/// A dense made-up floor: walls three points thick, 10 mm apart, around
/// and across a 40 by 30 m area, so that many tiles become composites.
std::vector<QPoint> madeUpPoints()
{
  std::vector<QPoint> points;
  for (int t = 0; t <= 20; t += 10) {
    for (int x = 0; x <= 40000; x += 10) {
      points.emplace_back(x, t);
      points.emplace_back(x, 30000 - t);
      if (x % 5000 < 2000)
        points.emplace_back(x, 15000 + (x % 700) + t);
    }
    for (int y = 30; y < 29970; y += 10) {
      points.emplace_back(t, y);
      points.emplace_back(40000 - t, y);
      points.emplace_back(12000 + (y % 300) + t, y);
    }
  }
  return points;
}

/// The map data's points in the rectangle, as the data holds them.
QPolygon pointsIn(RyQMapData *data, const QRect &rect)
{
  QPolygon result;
  for (const QPoint &p : data->points(SCAN))
    if (rect.contains(p))
      result.append(p);
  return result;
}

/// Points of a turned grid 50 mm apart filling the rectangle.
QPolygon turnedGrid(const QRect &rect)
{
  QPolygon result;
  for (int x = rect.left(); x <= rect.right(); x += 50)
    for (int y = rect.top(); y <= rect.bottom(); y += 50) {
      const int dx = (y - rect.top()) / 3;
      if (x + dx <= rect.right())
        result.append(QPoint(x + dx, y));
    }
  return result;
}

void expectSameTiles(RyQMap &updated, RyQMap &built)
{
  const RyQMap::ItemList *a = updated.layerItems(-70);
  const RyQMap::ItemList *b = built.layerItems(-70);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(a->size(), b->size());
  for (int i = 0; i < a->size(); ++i) {
    auto *x = dynamic_cast<RyQMapTile *>(a->at(i));
    auto *y = dynamic_cast<RyQMapTile *>(b->at(i));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    ASSERT_EQ(x->gridRect(), y->gridRect()) << "tile " << i;
    EXPECT_EQ(x->boundingRect(), y->boundingRect()) << "tile " << i;
    EXPECT_EQ(x->pointCount(), y->pointCount()) << "tile " << i;
    EXPECT_EQ(x->points(), y->points()) << "tile " << i;
    EXPECT_EQ(x->smallestSide(), y->smallestSide()) << "tile " << i;
    EXPECT_EQ(x->isVisible(), y->isVisible()) << "tile " << i;
    auto *cx = dynamic_cast<RyQMapTileComposite *>(x);
    auto *cy = dynamic_cast<RyQMapTileComposite *>(y);
    EXPECT_EQ(cx != nullptr, cy != nullptr) << "tile " << i;
    if (cx != nullptr && cy != nullptr)
    {
      EXPECT_EQ(cx->nodes().size(), cy->nodes().size()) << "tile " << i;
    }
  }
}

/// Both maps drawn over the whole data and near the changed area.
void expectSamePictures(RyQMap &updated, RyQMap &built, const QRect &area)
{
  RyQMapViewUserPrefs prefs(QString(), false);
  const RyQRect all = updated.mapData()->boundingRect(nullptr);
  const QPointF whole((all.left() + all.right()) / 2, (all.top() + all.bottom()) / 2);
  const QPointF near(area.center());
  struct Look {
    QPointF centre;
    double zoom;
  };
  const Look looks[] = {{whole, 300.0 / (all.right() - all.left() + 1)},
                        {whole, 0.02},
                        {near, 0.1},
                        {QPointF(area.topLeft()), 1}};
  for (const Look &look : looks) {
    std::unique_ptr<RyQMapView> a(makeView(&updated, &prefs, 320, 240, look.centre, look.zoom));
    std::unique_ptr<RyQMapView> b(makeView(&built, &prefs, 320, 240, look.centre, look.zoom));
    EXPECT_TRUE(renderView(a.get()) == renderView(b.get())) << "zoom " << look.zoom;
  }
}

struct Change {
  const char *what;
  QRect removed;        ///< the data's points in it go
  QRect added;          ///< a turned grid of points in it comes
  bool isErasedElsewhere; ///< a point is erased on a far tile first
  bool isInPlace;       ///< the tiles outside the change are kept
};

} // namespace

TEST(RyQMapTileUpdateTest, NotedChangesRebuildOnlyTheirTilesAndMatchAWholeBuild)
{
  struct Floor {
    const char *what;
    std::vector<QPoint> points;
  };
  std::vector<Floor> floors;
  floors.push_back({"made-up floor", madeUpPoints()});
  std::vector<QPoint> building = buildingPoints("utexas-gdc-3f.map");
  if (!building.empty())
    floors.push_back({"utexas-gdc-3f.map", building});

  for (const Floor &floor : floors) {
    SCOPED_TRACE(floor.what);
    QRect extent;
    for (const QPoint &p : floor.points)
      extent = extent.isNull() ? QRect(p, p) : extent.united(QRect(p, p));
    const QPoint c = extent.center();
    const int w = extent.width() / 4;
    const int h = extent.height() / 4;
    const QRect middle(c - QPoint(w / 2, h / 2), QSize(w, h));
    const QRect corner(extent.topLeft(), QSize(w / 3, h / 3));
    const Change changes[] = {
      {"a region replaced by other points", middle, middle, false, true},
      {"points only taken out", corner, QRect(), false, true},
      {"points only put in, across cell borders", QRect(), middle.adjusted(w / 4, 0, 0, 0), false,
       true},
      {"a region replaced while a point is erased elsewhere", middle, middle, true, true},
      // Points beyond the extent widen the grid: every tile is built again.
      {"points put in beyond the extent", QRect(),
       QRect(extent.bottomRight() + QPoint(100, 100), QSize(2000, 1000)), false, false},
    };
    for (const Change &change : changes) {
      SCOPED_TRACE(change.what);
      std::unique_ptr<RyQMapData> data(makeMapData({{SCAN, floor.points}}, 50));
      RyQMap updated(data.get());
      const RyQMap::ItemList *tiles = updated.layerItems(-70);
      ASSERT_NE(tiles, nullptr);
      ASSERT_GT(tiles->size(), 10);
      // A tile at the far corner from the change, to see whether it stays.
      RyQMapTile *far = dynamic_cast<RyQMapTile *>(tiles->last());
      ASSERT_NE(far, nullptr);
      if (change.isErasedElsewhere) {
        RyQMapTile *first = dynamic_cast<RyQMapTile *>(tiles->first());
        ASSERT_EQ(first->removePoints(QPolygon({first->points().at(0)})), 1);
      }
      int created = 0;
      QObject::connect(&updated, &RyQMap::mapItemsCreated, [&] { ++created; });

      QPolygon removed = change.removed.isNull() ? QPolygon() : pointsIn(data.get(), change.removed);
      const QPolygon added = change.added.isNull() ? QPolygon() : turnedGrid(change.added);
      ASSERT_FALSE(removed.isEmpty() && added.isEmpty());
      const QPolygon noted = removed;
      ASSERT_TRUE(data->changePoints(added, removed, SCAN, true));
      updated.notePointsChanged(SCAN, added);
      updated.notePointsChanged(SCAN, noted);
      QCoreApplication::processEvents();
      EXPECT_EQ(created, 1);
      // In place the layer keeps its list and the far tile; a whole build
      // puts a new list in.
      const RyQMap::ItemList *after = updated.layerItems(-70);
      ASSERT_NE(after, nullptr);
      if (change.isInPlace) {
        ASSERT_EQ(after, tiles);
        EXPECT_TRUE(tiles->contains(far));
      } else {
        EXPECT_NE(after, tiles);
      }

      RyQMap built(data.get());
      expectSameTiles(updated, built);
      expectSamePictures(updated, built, change.removed.isNull() ? change.added : change.removed);
    }
  }
}

TEST(RyQMapTileUpdateTest, ChangesNobodyNotedRebuildEveryTile)
{
  // A change announced without notes, one noted for a scan type the tiles
  // were not built for, and one after the tile parameters changed: each
  // builds every tile, which still take in the change.
  struct Case {
    const char *what;
    bool isNoted;
    QString notedType;
    bool isParamsChanged;
  };
  const Case cases[] = {
    {"not noted", false, QString(), false},
    {"noted for another scan type", true, "Sonar", false},
    {"tile parameters changed", true, QString(), true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<RyQMapData> data(makeMapData({{SCAN, madeUpPoints()}}, 50));
    RyQMap updated(data.get());
    const RyQMap::ItemList *tiles = updated.layerItems(-70);
    QPolygon removed = pointsIn(data.get(), QRect(0, 0, 3000, 3000));
    const QPolygon added = turnedGrid(QRect(1000, 1000, 1000, 1000));
    const QPolygon noted = removed;
    ASSERT_TRUE(data->changePoints(added, removed, SCAN, true));
    if (c.isParamsChanged)
    {
      ASSERT_TRUE(updated.setTileParams(50, 50, 100, 3, 3, 100));
    }
    if (c.isNoted) {
      updated.notePointsChanged(c.notedType, added);
      updated.notePointsChanged(c.notedType, noted);
    }
    QCoreApplication::processEvents();
    EXPECT_NE(updated.layerItems(-70), tiles) << "a whole build puts a new list in";
    RyQMap built(data.get());
    if (c.isParamsChanged)
    {
      ASSERT_TRUE(built.setTileParams(50, 50, 100, 3, 3, 100));
    }
    built.createMapItems(RyQMap::CREATE_TILES);
    expectSameTiles(updated, built);
  }
}
