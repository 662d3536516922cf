// Map display speed: building the scan-point tiles of a 1.7 million point
// map, the memory they take against the points' own, and a full redraw of
// a 1024 x 768 view into its off-screen buffer at "fit to window", at 1:1,
// at the deepest zoom and at zooms in between.
//
// Run with bench/run.sh bench_display (release build, offscreen platform).
#include <malloc.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RyMapSimple.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapTile.h"
#include "RyQMapTileComposite.h"
#include "RyQMapView.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQNullableString.h"

namespace {

const int BUILD_RUNS = 3;
// An odd count gives the median an exact middle: sorted index 15 / 2 = 7, with seven runs on
// either side.
const int DRAW_RUNS = 15;

// uordblks counts the bytes in use inside malloc's arenas, hblkhd those in blocks that malloc maps
// separately. Large arrays usually land in the second group, so a reading without it would miss
// them.
size_t heapInUse()
{
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

/// The view, with the full redraw into its buffer reachable.
class BenchView : public RyQMapView
{
public:
  using RyQMapView::RyQMapView;
  // Passes the whole widget and the whole visible map area, so each call pays for a full view and
  // not just a changed part.
  void redraw()
  {
    drawBuffer(QRect(0, 0, width(), height()), visibleMapRect());
  }
};

// The caller owns the returned object. When the file cannot be read the result is null and
// *pointCount keeps its old value.
RyQMapData *loadMapData(const char *fileName, long *pointCount)
{
  RyMapSimple map;
  if (!map.readFile(fileName)) {
    std::fprintf(stderr, "bench_display: cannot read %s\n", fileName);
    return nullptr;
  }
  RyQMapData *mapData = new RyQMapData(RyQNullableString(QString("bench")), nullptr);
  // The lock is held while all scan types are filled in, and the data is marked initialized only
  // after it is released and complete.
  mapData->lock();
  *pointCount = 0;
  for (const std::string &scanType : map.getScanTypes()) {
    const QString name = RyQ::toQString(scanType);
    // A scan type that the map data already lists is not added a second time; its points are still
    // loaded below.
    if (!mapData->scanTypeList().contains(name))
      mapData->addScanType(name);
    const char *scan = scanType.c_str();
    std::vector<RyPose> *points = map.getPoints(scan);
    // A scan type without a point list counts as zero points: the append loop is skipped, but its
    // bounds and resolution are still set.
    const int count = points != nullptr ? static_cast<int>(points->size()) : 0;
    mapData->setNumPoints(count, scan);
    for (int i = 0; i < count; ++i)
      mapData->appendScanPoint(QPoint(static_cast<int>((*points)[i].getX()),
                                      static_cast<int>((*points)[i].getY())),
                               scan);
    // The casts to int cut toward zero, so 12.9 becomes 12 and -12.9 becomes -12, for the bounds
    // in the same way as for the points.
    const RyPose minPose = map.getMinPose(scan);
    const RyPose maxPose = map.getMaxPose(scan);
    mapData->setMinPos(QPoint(static_cast<int>(minPose.getX()), static_cast<int>(minPose.getY())),
                       scan);
    mapData->setMaxPos(QPoint(static_cast<int>(maxPose.getX()), static_cast<int>(maxPose.getY())),
                       scan);
    mapData->setResolution(map.getResolution(scan), scan);
    *pointCount += count;
  }
  mapData->unlock();
  mapData->setInitialized(true);
  return mapData;
}

// Both values are in milliseconds.
struct Figures
{
  double median;
  double worst;
};

Figures timeRedraws(BenchView *view)
{
  std::vector<double> times;
  view->redraw(); // warm-up
  for (int i = 0; i < DRAW_RUNS; ++i) {
    QElapsedTimer timer;
    timer.start();
    view->redraw();
    // Nanoseconds divided by 1e6 keep the fraction of a millisecond: 2,500,000 ns are stored as
    // 2.5.
    times.push_back(timer.nsecsElapsed() / 1e6);
  }
  std::sort(times.begin(), times.end());
  return Figures{times[times.size() / 2], times.back()};
}

} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  const char *dir = std::getenv("RY_MAPS_DIR");
  const std::string fileName =
      std::string(dir != nullptr ? dir : "../shared/maps") + "/utexas-gdc-3f-dense.map";

  long pointCount = 0;
  // Declared before the map and the view, so it is destroyed after them; the map is built on this
  // raw pointer.
  std::unique_ptr<RyQMapData> mapData(loadMapData(fileName.c_str(), &pointCount));
  if (!mapData)
    return 1;
  std::printf("map: %s, %ld points\n", fileName.c_str(), pointCount);

  // Tile building, timed on fresh maps; the memory is what one map keeps.
  double best = 1e9;
  std::unique_ptr<RyQMap> map;
  size_t tileBytes = 0;
  for (int run = 0; run < BUILD_RUNS; ++run) {
    // The old map has to go before the heap is read. Otherwise the reset below would build the new
    // map first and then free the old one, and the difference would come out near zero.
    map.reset();
    const size_t before = heapInUse();
    QElapsedTimer timer;
    timer.start();
    map.reset(new RyQMap(mapData.get(), nullptr, "bench", false, RyQMap::CREATE_TILES));
    best = std::min(best, timer.nsecsElapsed() / 1e6);
    // Overwritten on each run, so the figure printed is the last map's, while the time is the best
    // of all runs.
    tileBytes = heapInUse() - before;
  }
  // A QPoint is two ints, 8 bytes: 1.7 million points make 13.6 MB, which puts the goal of 2x at
  // 27.2 MB.
  const double pointBytes = static_cast<double>(pointCount) * sizeof(QPoint);
  std::printf("tile building: %.1f ms (best of %d; goal <= 1000 ms), %d tiles\n", best,
              BUILD_RUNS, RyQMapTile::tileCount());
  std::printf("tile memory: %.1f MB against %.1f MB of points: %.2fx (goal <= 2x)\n",
              tileBytes / 1e6, pointBytes / 1e6, tileBytes / pointBytes);

  // The densest tile: the deeper zooms look at it.
  const RyQMap::ItemList *tiles = map->layerItems(-70);
  RyQMapTile *densest = nullptr;
  int composites = 0;
  size_t subTiles = 0;
  for (RyQMapItem *item : *tiles) {
    // This cast is unchecked and relies on the layer holding nothing but tiles.
    RyQMapTile *tile = static_cast<RyQMapTile *>(item);
    // The dynamic cast yields null for a plain tile. A composite is a tile too, so it also takes
    // part in the search for the densest one.
    if (RyQMapTileComposite *composite = dynamic_cast<RyQMapTileComposite *>(tile)) {
      ++composites;
      subTiles += composite->nodes().size();
    }
    // Only a strictly larger count replaces the choice, so the first of several equal tiles stays.
    if (densest == nullptr || tile->pointCount() > densest->pointCount())
      densest = tile;
  }
  std::printf("main tiles %lld (%d composites holding %zu sub-tiles of %zu bytes each), tile "
              "object %zu bytes, composite %zu bytes\n",
              static_cast<long long>(tiles->size()), composites, subTiles,
              sizeof(RyQMapTileComposite::Node), sizeof(RyQMapTile), sizeof(RyQMapTileComposite));

  RyQMapViewUserPrefs prefs(QString(), false);
  BenchView view(map.get(), &prefs);
  view.resize(1024, 768);
  // Qt holds back the resize event of a widget that is not shown yet. The view is never shown
  // here, so the event is sent by hand to let it react to its size.
  QResizeEvent resize(QSize(1024, 768), QSize(0, 0));
  QCoreApplication::sendEvent(&view, &resize);
  const RyQRect bounds = mapData->boundingRect(nullptr);
  const RyQRect &dense = densest->boundingRect();
  const QPointF middle((dense.left() + dense.right()) / 2, (dense.top() + dense.bottom()) / 2);
  view.setPaletteBackgroundColor(Qt::white);

  struct Case { const char *name; double zoom; };
  // The zoom and centre that fit the whole map are read back from the view, so this has to come
  // before any other change of zoom.
  view.moveAround(bounds, 1.0);
  const double fitZoom = view.zoom();
  const QPointF fitCenter = view.center();
  const Case cases[] = {{"fit to window", fitZoom}, {"zoom 0.005", 0.005}, {"zoom 0.02", 0.02},
                        {"zoom 0.05", 0.05},       {"zoom 0.1", 0.1},     {"zoom 0.3", 0.3},
                        {"1:1", 1.0},              {"deepest (10)", 10.0}};
  // With this variable set, to whatever value, the program only redraws the fitted view 300 times
  // and leaves, so that a profile is not mixed with the timed cases.
  if (std::getenv("RY_BENCH_PROFILE") != nullptr) {
    view.setZoom(fitCenter, fitZoom);
    for (int i = 0; i < 300; ++i)
      view.redraw();
    return 0;
  }
  double worst = 0;
  for (const Case &c : cases) {
    // The exact comparison of doubles works because the first case holds a copy of fitZoom. That
    // case looks at the centre of the map, the others at the middle of the densest tile.
    view.setZoom(c.zoom == fitZoom ? fitCenter : middle, c.zoom);
    const Figures f = timeRedraws(&view);
    worst = std::max(worst, f.worst);
    // The picture is taken after the timing, so saving it does not affect the figures.
    if (std::getenv("RY_BENCH_SAVE") != nullptr)
      view.grab().save(QString("/tmp/bench_%1.png").arg(c.zoom));
    std::printf("full redraw %-14s zoom %.5f level %d: median %.2f ms, worst %.2f ms\n", c.name,
                view.zoom(), view.detailLevel(view.zoom()), f.median, f.worst);
  }
  std::printf("worst full redraw: %.2f ms (goal <= 16 ms)\n", worst);
  // The view outlives the map, which is deleted on the next line, so it has to let go of it first.
  view.setMap(nullptr);
  map.reset();
  return 0;
}
