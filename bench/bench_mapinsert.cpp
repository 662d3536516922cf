// Map insertion on the dense real map (1.7 million points): the time of
// merging the building's ordinary map, turned by 30 degrees, into the
// dense one, from the Insert command until the map has rebuilt its items,
// against the robot library's read of the dense map.  The goal is at most
// twice that read.  Two cases: the whole placed map, and a region of two
// rectangles (the turned bounds clipped to them are tested as polygons).
//
// Run with bench/run.sh bench_mapinsert (release build, offscreen platform).
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "KwEEditMapWindow.h"
#include "KwEMapInsertData.h"
#include "KwEMapInserter.h"
#include "KwEUndoStack.h"
#include "RyQEnv.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQRectData.h"

using RyBench::waitFor;

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  const std::string densePath = RyBench::mapPath("utexas-gdc-3f-dense.map");
  const std::string insertPath = RyBench::mapPath("utexas-gdc-3f.map");
  std::vector<double> reads;
  for (int i = 0; i < 3; ++i)
    reads.push_back(RyBench::libraryReadMs(densePath));
  const double readMs = RyBench::median(reads);
  std::printf("library read of %s: %.1f ms\n", densePath.c_str(), readMs);

  RyQEnv::getIt()->setAutoDeleteMapData(true);
  auto *window = new KwEEditMapWindow(QString::fromLocal8Bit(densePath.c_str()));
  window->resize(1100, 850);
  window->show();
  window->polish();
  if (!waitFor([&] { return window->map() != nullptr && window->map()->hasPoints(); })) {
    std::fprintf(stderr, "bench_mapinsert: cannot open %s\n", densePath.c_str());
    return 1;
  }
  RyQMapData *data = window->mapData();
  KwEMapInserter *inserter = window->mapInserter();
  std::printf("%d points in the open map\n", data->pointCount(""));

  bool isComplete = false;
  QObject::connect(inserter, &KwEMapInserter::insertComplete, [&] { isComplete = true; });
  for (bool isRegion : {false, true}) {
    // Each merge is measured three times (undone between), as the read is,
    // and the median is taken: one merge alone varies by half on a shared
    // machine.
    std::vector<double> merges;
    int before = 0;
    int after = 0;
    for (int run = 0; run < 3; ++run) {
      inserter->startInsert(QString::fromLocal8Bit(insertPath.c_str()));
      if (!waitFor([&] { return inserter->state() == KwEMapInserter::INSERTING; })) {
        std::fprintf(stderr, "bench_mapinsert: cannot insert %s\n", insertPath.c_str());
        return 1;
      }
      inserter->rotateInsert(30, true);
      if (isRegion) {
        inserter->setCreateRegion(true);
        const RyQRect placed = inserter->mapInsertData()->getBoundingRect();
        const int cx = static_cast<int>((placed.left() + placed.right()) / 2);
        const int cy = static_cast<int>((placed.top() + placed.bottom()) / 2);
        for (QPoint offset : {QPoint(-30000, -20000), QPoint(0, 0)}) {
          auto *rect = new RyQRectData();
          rect->setGlobalCorners(QPoint(cx, cy) + offset,
                                 QPoint(cx, cy) + offset + QPoint(30000, 20000));
          data->addObject(KwEMapInserter::REGION_TYPE, rect, true, true);
        }
        waitFor([&] { return inserter->state() == KwEMapInserter::REGION_DEFINED; });
        inserter->setCreateRegion(false);
      }
      QCoreApplication::processEvents();
      isComplete = false;
      before = data->pointCount("");
      QElapsedTimer timer;
      timer.start();
      inserter->mergeInsert();
      waitFor([&] { return isComplete; });
      merges.push_back(timer.nsecsElapsed() / 1e6);
      after = data->pointCount("");
      KwEUndoStack::getIt()->undo();
      QCoreApplication::processEvents();
      if (data->pointCount("") != before)
        std::printf("  undo left %d points, not %d\n", data->pointCount(""), before);
    }
    const double mergeMs = RyBench::median(merges);
    const double ratio = mergeMs / readMs;
    // The points before and after: under the placed map the dense map's
    // points (10 mm apart) give way to the inserted map's (50 mm apart), so
    // the merged map holds far fewer.
    std::printf("merge, turned 30 degrees, %-24s %8.1f ms  %5.2f x the read  %s  "
                "(points %d -> %d; median of %zu)\n",
                isRegion ? "two region rectangles:" : "whole map:", mergeMs, ratio,
                ratio <= 2.0 ? "within 2x" : "OVER 2x", before, after, merges.size());
  }
  KwEUndoStack::getIt()->clear();
  delete window;
  QCoreApplication::processEvents();
  return 0;
}
