// Map data speed and memory on a map of 1,700,000 points (the largest maps
// the editor opens): loading the points as a map producer does (one
// reservation, then appendScanPoint per point), reducing them to a 100 mm
// grid, and removing a tenth of them.  Prints the bytes the point storage
// takes per point; the goal is the point's own 8 bytes.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPolygon>
#include <cstdio>
#include <vector>

#include "RyQMapData.h"

namespace {

const int NUM_POINTS = 1700000;
const char *const SCAN = "SickLaser";

unsigned nextRandom(unsigned *state)
{
  *state = *state * 1664525u + 1013904223u;
  return *state >> 8;
}

const std::vector<QPoint> &mapPoints()
{
  static const std::vector<QPoint> points = []() {
    std::vector<QPoint> result;
    result.reserve(NUM_POINTS);
    unsigned seed = 4242;
    for (int i = 0; i < NUM_POINTS; ++i)
      result.emplace_back(static_cast<int>(nextRandom(&seed) % 200000) - 100000,
                          static_cast<int>(nextRandom(&seed) % 150000) - 75000);
    return result;
  }();
  return points;
}

void load(RyQMapData *map)
{
  map->lock("bench");
  map->setScanTypes({SCAN});
  map->setResolution(10, SCAN);
  map->setNumPoints(NUM_POINTS, SCAN);
  for (const QPoint &p : mapPoints())
    map->appendScanPoint(p, SCAN);
  map->setInitialized(true);
  map->unlock("bench");
}

void BM_LoadPoints(benchmark::State &state)
{
  for (auto _ : state)
  {
    RyQMapData map(RyQNullableString(QString("bench.map")));
    load(&map);
    benchmark::DoNotOptimize(map.pointCount(SCAN));
    QCoreApplication::sendPostedEvents();
  }
  state.SetItemsProcessed(state.iterations() * NUM_POINTS);
}
BENCHMARK(BM_LoadPoints)->Unit(benchmark::kMillisecond);

void BM_ReducePoints(benchmark::State &state)
{
  for (auto _ : state)
  {
    state.PauseTiming();
    RyQMapData map(RyQNullableString(QString("bench.map")));
    load(&map);
    state.ResumeTiming();
    benchmark::DoNotOptimize(map.reducePoints(100, SCAN));
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NUM_POINTS);
}
BENCHMARK(BM_ReducePoints)->Unit(benchmark::kMillisecond);

void BM_RemoveTenthOfPoints(benchmark::State &state)
{
  QPolygon removed;
  for (int i = 0; i < NUM_POINTS; i += 10)
    removed.append(mapPoints()[static_cast<size_t>(i)]);
  for (auto _ : state)
  {
    state.PauseTiming();
    RyQMapData map(RyQNullableString(QString("bench.map")));
    load(&map);
    QPolygon toRemove = removed;
    state.ResumeTiming();
    benchmark::DoNotOptimize(map.removePoints(toRemove, SCAN));
    state.PauseTiming();
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * NUM_POINTS);
}
BENCHMARK(BM_RemoveTenthOfPoints)->Unit(benchmark::kMillisecond);

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
  if (type != QtDebugMsg)
    std::fprintf(stderr, "%s\n", qPrintable(message));
}

void printMemoryPerPoint()
{
  RyQMapData map(RyQNullableString(QString("bench.map")));
  load(&map);
  map.lock("bench");
  const RyQMapData::ScanData *scan = map.getMapScan(SCAN);
  const double bytes = static_cast<double>(scan->myPoints.capacity() * sizeof(QPoint));
  std::printf("point storage: %.2f bytes per point (%d points)\n", bytes / NUM_POINTS,
              map.pointCount(SCAN));
  map.unlock("bench");
  QCoreApplication::sendPostedEvents();
}

} // namespace

int main(int argc, char **argv)
{
  // The map data measures text for its labels, which needs the GUI
  // application's font database (the offscreen platform is enough).
  QGuiApplication app(argc, argv);
  // The map data reports every reduction and removal as a debug line.
  qInstallMessageHandler(quietHandler);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  printMemoryPerPoint();
  return 0;
}
