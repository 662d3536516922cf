// Loading a large map file into the toolkit's map data through the file
// producer, measured side by side with the robot library's own read of the
// same file, and how long the GUI thread is kept from its event loop while
// the map loads.
//
// The GUI thread's longest stall is measured by a QTimer that ticks every
// 10 ms on the GUI thread during the load: the longest gap between two
// ticks (or between the start and the first tick, or the last tick and the
// end of the load) is the longest time the event loop was blocked.
//
// Goals: producer load at most twice the library's read; no stall above
// 100 ms.  Input: $RY_MAPS_DIR/utexas-gdc-3f-dense.map (1.7 million points).
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQUmboMapFromFileProducer.h"

namespace
{
const int RUNS = 5;
const int TICK_MS = 10;

struct LoadFigures
{
  double totalMs = 0;
  double longestStallMs = 0;
  int points = 0;
};

LoadFigures producerLoad(const std::string &path, int robotId)
{
  LoadFigures figures;
  QElapsedTimer clock;
  qint64 lastTickNs = 0;
  qint64 longestGapNs = 0;
  QTimer ticker;
  ticker.setInterval(TICK_MS);
  QObject::connect(&ticker, &QTimer::timeout, [&]() {
    const qint64 now = clock.nsecsElapsed();
    longestGapNs = std::max(longestGapNs, now - lastTickNs);
    lastTickNs = now;
  });
  bool isDone = false;
  bool isOk = false;
  clock.start();
  ticker.start();
  auto producer = std::make_unique<RyQUmboMapFromFileProducer>(robotId, path.c_str(), "", "", true);
  producer->initProduction();
  RyQMapData *mapData = producer->getMapData();
  QObject::connect(mapData, &RyQMapData::readComplete, [&](bool ok, const QString &) {
    isDone = true;
    isOk = ok;
  });
  while (!isDone)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  const qint64 endNs = clock.nsecsElapsed();
  ticker.stop();
  longestGapNs = std::max(longestGapNs, endNs - lastTickNs);
  figures.totalMs = endNs / 1e6;
  figures.longestStallMs = longestGapNs / 1e6;
  figures.points = mapData->pointCount("");
  if (!isOk)
  {
    std::fprintf(stderr, "producer could not load %s\n", path.c_str());
    std::exit(1);
  }
  RyBench::releaseMap(&producer, mapData, robotId);
  return figures;
}
} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  RyLog::init(RyLog::StdErr, RyLog::Terse);
  const std::string path = RyBench::mapPath("utexas-gdc-3f-dense.map");

  std::vector<double> libraryMs;
  std::vector<double> producerMs;
  std::vector<double> stallMs;
  int points = 0;
  for (int run = 0; run < RUNS; ++run)
  {
    // Side by side in each run, alternating which goes first.
    LoadFigures figures;
    if (run % 2 == 0)
    {
      libraryMs.push_back(RyBench::libraryReadMs(path));
      figures = producerLoad(path, 9000 + run);
    }
    else
    {
      figures = producerLoad(path, 9000 + run);
      libraryMs.push_back(RyBench::libraryReadMs(path));
    }
    producerMs.push_back(figures.totalMs);
    stallMs.push_back(figures.longestStallMs);
    points = figures.points;
    std::printf("run %d: library read %.1f ms, producer load %.1f ms, longest GUI stall %.1f ms\n",
                run + 1, libraryMs.back(), figures.totalMs, figures.longestStallMs);
  }
  const double ratio = RyBench::median(producerMs) / RyBench::median(libraryMs);
  const double worstStall = *std::max_element(stallMs.begin(), stallMs.end());
  std::printf("map: %s (%d points)\n", path.c_str(), points);
  std::printf("median library read: %.1f ms\n", RyBench::median(libraryMs));
  std::printf("median producer load into map data: %.1f ms (%.2fx the library read; goal <= 2x) %s\n",
              RyBench::median(producerMs), ratio, ratio <= 2.0 ? "OK" : "MISSED");
  std::printf("longest GUI-thread stall over all runs: %.1f ms (goal <= 100 ms) %s\n", worstStall,
              worstStall <= 100.0 ? "OK" : "MISSED");
  return 0;
}
