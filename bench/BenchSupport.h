#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// Shared by the benchmarks that measure against the robot library's read of
// a real map: where the maps are, the read itself, the median of runs, the
// wait for what the editor does in its event loop (and how long the GUI
// thread stayed away from that loop meanwhile), and the end of a map read
// into map data.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RyMapSimple.h"
#include "RyQEnv.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQReleaseInParts.h"

namespace RyBench
{

/// A map of ../shared/maps, or of $RY_MAPS_DIR when set.
inline std::string mapPath(const char *name)
{
  const char *dir = std::getenv("RY_MAPS_DIR");
  return std::string(dir != nullptr ? dir : "../shared/maps") + "/" + name;
}

/// Milliseconds the robot library takes to read the map file (checksum
/// included); stops the program when the file does not read.
inline double libraryReadMs(const std::string &path)
{
  QElapsedTimer timer;
  timer.start();
  RyMapSimple map("");
  map.setQuiet(true);
  if (!map.readFile(path.c_str()))
  {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  return timer.nsecsElapsed() / 1e6;
}

/// Handles the events until the condition holds; false when it still does
/// not after ms milliseconds.
inline bool waitFor(const std::function<bool()> &condition, int ms = 300000)
{
  QElapsedTimer timer;
  timer.start();
  while (!condition())
  {
    if (timer.elapsed() > ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

/// What the event loop did while a condition was awaited (watchUntil).
struct LoopWatch
{
  /// The GUI thread's longest absence from its event loop: a 10 ms timer's
  /// longest gap, which is how long a click would wait.
  double longestGapMs = 0;
  double elapsedMs = 0;
  bool isDone = false;
};

/// Runs the event loop until the condition holds (at most timeoutMs),
/// looking at the loop with a 10 ms timer; onTick, when given, runs at
/// each of its ticks.
inline LoopWatch watchUntil(const std::function<bool()> &condition, int timeoutMs,
                            const std::function<void()> &onTick = std::function<void()>())
{
  LoopWatch watch;
  QElapsedTimer clock;
  clock.start();
  QElapsedTimer sinceTick;
  sinceTick.start();
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] {
    watch.longestGapMs = std::max(watch.longestGapMs, sinceTick.nsecsElapsed() / 1e6);
    sinceTick.restart();
    if (onTick)
      onTick();
  });
  tick.start(10);
  while (!(watch.isDone = condition()) && clock.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  watch.elapsedMs = clock.nsecsElapsed() / 1e6;
  return watch;
}

/// Deletes a map producer and the map data it read for the robot, and lets
/// the deletions they post run, to the end of those that go in parts.
template <class Producer>
inline void releaseMap(std::unique_ptr<Producer> *producer, RyQMapData *mapData, int robotId)
{
  const RyQNullableString mapId = mapData->mapId();
  const QPointer<RyQMapData> held(mapData);
  producer->reset();
  RyQEnv::getIt()->clearRobotMap(robotId);
  RyQEnv::getIt()->deleteMapData(mapId);
  for (int i = 0; i < 20 || !held.isNull() || RyQReleaseInParts::isPending(); ++i)
  {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
}

inline double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace RyBench

#endif // BENCHSUPPORT_H
