// A map of 100,000 objects read by the robot library alone and through the
// file producer into the toolkit's map data, then saved unedited: the time
// each takes and the heap each holds per object.
//
// The objects are of every shape a map file gives: points (with a heading,
// at fractional coordinates, with another icon name than ICON: docks, a
// few goals, and a point kind of the map's own), forbidden lines (turned
// and unturned), forbidden areas (off their centre, turned, their corners
// the other way round), and lines and areas of the map's own kinds.  Goals
// are one in a hundred: each has a task of its own in the map data.
// Figures are the best of RUNS runs, the two reads taken in turn; heap is
// what malloc holds once the read is through (glibc's mallinfo2), less what
// it held before.
//
// A second part reads a map of NUM_GOALS goals through the producer: each
// goal gets its goal task, one in ten a list of tasks before it, and a
// route drives to that tenth (found by name, as the route and list lines
// name them).  Best of GOAL_RUNS runs.
//
// A third reads such maps of 10,000, 30,000 and 100,000 goals (or the
// counts given after "release") and lets go of each as a closed window
// does, with the event loop running: the time until the map data, its
// last goal and goal task and all that goes in parts are gone, and the
// longest the loop was held at a stretch.  RELEASE_RUNS runs of each.
//
//   bench_mapobjects [objects] [goals] [release [goals ...]]
//                                        (default: every part)
//
// No goal is set here: the figures are compared with the code before a
// change, built the same way.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <malloc.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchSupport.h"
#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQEnv.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQRouteData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQNullableString.h"
#include "RyQReleaseInParts.h"
#include "RyQUmboMapFromFileProducer.h"

namespace
{
const int NUM_OBJECTS = 100000;
const int RUNS = 5;
const int NUM_GOALS = 30000;
const int GOAL_RUNS = 3;
const int RELEASE_RUNS = 3;

double heapBytes()
{
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks) + static_cast<double>(info.hblkhd);
}

unsigned nextRandom(unsigned *seed)
{
  *seed = *seed * 1103515245u + 12345u;
  return (*seed >> 8) & 0xffffff;
}

/// The map text: NUM_OBJECTS object lines of ten forms in turn.
std::string mapText()
{
  std::string text = "2D-Map\nMinPos: -100000 -100000\nMaxPos: 100000 100000\nNumPoints: 2\n"
                     "Resolution: 10\n"
                     "MapInfo: BoundaryType Name=Rail\n"
                     "MapInfo: SectorType Name=Slow\n"
                     "MapInfo: LocationType Name=Spot\n";
  unsigned seed = 7;
  char line[512];
  for (int i = 0; i < NUM_OBJECTS; ++i)
  {
    const int x = static_cast<int>(nextRandom(&seed) % 180000) - 90000;
    const int y = static_cast<int>(nextRandom(&seed) % 180000) - 90000;
    switch (i % 10)
    {
    case 0:
      snprintf(line, sizeof(line), "Vizev: Dock %d %d 90.000000 \"\" ICON \"D%d\"\n", x, y, i);
      break;
    case 1:
      snprintf(line, sizeof(line), "Vizev: Spot %d.4 %d.6 0.000000 \"a spot\" STAR \"S%d\"\n", x,
               y, i);
      break;
    case 2:
      // Goals are few: each gets a task of its own in the map data.
      snprintf(line, sizeof(line), "Vizev: %s %d %d 45.000000 \"\" ICON \"P%d\"\n",
               i % 100 == 2 ? "GoalWithHeading" : "SpotWithHeading", x, y, i);
      break;
    case 3:
      snprintf(line, sizeof(line),
               "Vizev: ForbiddenLine %d %d 0.000000 \"\" ICON \"FL%d\" %d %d %d %d\n", x + 500, y,
               i, x, y, x + 1000, y);
      break;
    case 4:
      snprintf(line, sizeof(line),
               "Vizev: ForbiddenLine 0 0 30.000000 \"\" ICON \"FL%d\" %d %d %d %d\n", i, x, y,
               x + 1000, y + 400);
      break;
    case 5:
      snprintf(line, sizeof(line),
               "Vizev: ForbiddenArea 0 0 0.000000 \"\" ICON \"FA%d\" %d %d %d %d\n", i, x, y,
               x + 2000, y + 1000);
      break;
    case 6:
      snprintf(line, sizeof(line),
               "Vizev: ForbiddenArea 0 0 30.000000 \"\" MyIcon \"FA%d\" %d %d %d %d\n", i,
               x + 2000, y + 1000, x, y);
      break;
    case 7:
      snprintf(line, sizeof(line), "Vizev: Rail 0 0 -20.000000 \"\" ICON \"R%d\" %d %d %d %d\n",
               i, x, y, x + 3000, y);
      break;
    case 8:
      snprintf(line, sizeof(line), "Vizev: Slow %d %d 0.000000 \"\" ICON \"SL%d\" %d %d %d %d\n",
               x + 500, y + 500, i, x, y, x + 1000, y + 1000);
      break;
    default:
      snprintf(line, sizeof(line), "Vizev: Spot %d %d 0.000000 \"\" ICON \"S%d\"\n", x, y, i);
      break;
    }
    text += line;
  }
  text += "DATA\n-100000 -100000\n100000 100000\n";
  return text;
}

/// The goals map: count goals, a list before every tenth and a route
/// through those.
std::string goalsMapText(int count)
{
  std::string text = "2D-Map\nMinPos: -100000 -100000\nMaxPos: 100000 100000\nNumPoints: 2\n"
                     "Resolution: 10\n";
  unsigned seed = 11;
  char line[512];
  for (int i = 0; i < count; ++i)
  {
    const int x = static_cast<int>(nextRandom(&seed) % 180000) - 90000;
    const int y = static_cast<int>(nextRandom(&seed) % 180000) - 90000;
    snprintf(line, sizeof(line), "Vizev: %s %d %d 45.000000 \"\" ICON \"G%d\"\n",
             i % 2 == 0 ? "GoalWithHeading" : "Goal", x, y, i);
    text += line;
  }
  text += "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
          "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
          "\"Priority=Important\" \"Desc=The goal\"\n"
          "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
          "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
          "\"Priority=Important\" \"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n";
  for (int i = 0; i < count; i += 10)
  {
    snprintf(line, sizeof(line), "RouteInfo: GoalBefore \"G%d\"\nRouteInfo: Task \"Wait\" 5\n", i);
    text += line;
  }
  text += "RouteInfo: Route \"Tour\"\n";
  for (int i = 0; i < count; i += 10)
  {
    snprintf(line, sizeof(line), "RouteInfo: GoalTask \"goto\" \"G%d\"\n", i);
    text += line;
  }
  text += "DATA\n-100000 -100000\n100000 100000\n";
  return text;
}

struct Figures
{
  double ms = 0;
  double bytes = 0;
};

Figures libraryRead(const std::string &path)
{
  malloc_trim(0);
  const double before = heapBytes();
  QElapsedTimer timer;
  timer.start();
  auto map = std::make_unique<RyMapSimple>("");
  map->setQuiet(true);
  if (!map->readFile(path.c_str()))
  {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  // The objects as the map hands them out: sorted once.
  map->getMapObjects();
  Figures figures;
  figures.ms = timer.nsecsElapsed() / 1e6;
  figures.bytes = heapBytes() - before;
  return figures;
}

struct ProducerFigures
{
  Figures read;
  double saveMs = 0;
};

/// A map read through a producer of its own.
struct ProducerRead
{
  std::unique_ptr<RyQUmboMapFromFileProducer> producer;
  RyQMapData *mapData = nullptr;
  Figures figures;
};

/// Reads the map through the producer; check, when given, looks at the map
/// data read and stops the program when it fails.
ProducerRead producerRead(const std::string &path, int robotId,
                          const std::function<bool(RyQMapData *)> &check)
{
  malloc_trim(0);
  const double before = heapBytes();
  QElapsedTimer timer;
  timer.start();
  ProducerRead read;
  read.producer =
      std::make_unique<RyQUmboMapFromFileProducer>(robotId, path.c_str(), "", "", true);
  read.producer->initProduction();
  read.mapData = read.producer->getMapData();
  int reads = 0;
  bool isOk = false;
  QObject::connect(read.mapData, &RyQMapData::readComplete, [&](bool ok, const QString &) {
    ++reads;
    isOk = ok;
  });
  if (!RyBench::waitFor([&] { return reads > 0; }) || !isOk)
  {
    std::fprintf(stderr, "producer could not read %s\n", path.c_str());
    std::exit(1);
  }
  read.figures.ms = timer.nsecsElapsed() / 1e6;
  read.figures.bytes = heapBytes() - before;
  QObject::disconnect(read.mapData, &RyQMapData::readComplete, nullptr, nullptr);
  if (check && !check(read.mapData))
  {
    for (const QString &line : read.producer->loadErrorLines())
      std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    std::fprintf(stderr, "the map data read from %s is not what the map holds\n", path.c_str());
    std::exit(1);
  }
  return read;
}

/// Reads the map through the producer and saves it unedited; check, when
/// given, looks at the map data read and stops the program when it fails.
ProducerFigures producerReadAndSave(const std::string &path, const std::string &savedPath,
                                    int robotId,
                                    const std::function<bool(RyQMapData *)> &check = nullptr)
{
  ProducerRead read = producerRead(path, robotId, check);
  ProducerFigures figures;
  figures.read = read.figures;
  int saves = 0;
  bool isOk = false;
  QObject::connect(read.mapData, &RyQMapData::saveComplete, [&](bool ok, const QString &) {
    ++saves;
    isOk = ok;
  });
  QElapsedTimer timer;
  timer.start();
  read.mapData->saveAs(QString::fromStdString(savedPath), "", "");
  if (!RyBench::waitFor([&] { return saves > 0; }) || !isOk)
  {
    std::fprintf(stderr, "producer could not save %s\n", savedPath.c_str());
    std::exit(1);
  }
  figures.saveMs = timer.nsecsElapsed() / 1e6;
  RyBench::releaseMap(&read.producer, read.mapData, robotId);
  return figures;
}

bool writeFile(const std::string &path, const std::string &text)
{
  std::ofstream out(path, std::ios::binary);
  out << text;
  if (!out)
  {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

double best(const std::vector<double> &values)
{
  return *std::min_element(values.begin(), values.end());
}

void objectsPart(const std::string &dir)
{
  const std::string path = dir + "/objects.map";
  const std::string savedPath = dir + "/saved.map";
  if (!writeFile(path, mapText()))
    std::exit(1);
  std::vector<Figures> library;
  std::vector<ProducerFigures> producer;
  for (int run = 0; run < RUNS; ++run)
  {
    // In turn, alternating which goes first.
    if (run % 2 == 0)
    {
      library.push_back(libraryRead(path));
      producer.push_back(producerReadAndSave(path, savedPath, 9100 + run));
    }
    else
    {
      producer.push_back(producerReadAndSave(path, savedPath, 9100 + run));
      library.push_back(libraryRead(path));
    }
    std::printf("run %d: library read %.1f ms %.1f MB; producer read %.1f ms %.1f MB, save %.1f "
                "ms\n",
                run + 1, library.back().ms, library.back().bytes / 1e6, producer.back().read.ms,
                producer.back().read.bytes / 1e6, producer.back().saveMs);
  }
  std::vector<double> libraryMs, libraryBytes, producerMs, producerBytes, saveMs;
  for (const Figures &f : library)
  {
    libraryMs.push_back(f.ms);
    libraryBytes.push_back(f.bytes);
  }
  for (const ProducerFigures &f : producer)
  {
    producerMs.push_back(f.read.ms);
    producerBytes.push_back(f.read.bytes);
    saveMs.push_back(f.saveMs);
  }
  std::printf("%d objects\n", NUM_OBJECTS);
  std::printf("library read: best %.1f ms, %.1f bytes an object held\n", best(libraryMs),
              best(libraryBytes) / NUM_OBJECTS);
  std::printf("producer read into map data: best %.1f ms, %.1f bytes an object held\n",
              best(producerMs), best(producerBytes) / NUM_OBJECTS);
  std::printf("save of the unedited map: best %.1f ms\n", best(saveMs));
}

/// Every one of count goals has its goal task, and the route drives to
/// every tenth goal.
bool goalsRead(RyQMapData *mapData, int count)
{
  RyQTaskListData *goalTasks = mapData->taskList(RyQMapData::GOAL_TASK_LIST);
  RyQTaskListData *routes = mapData->taskList(RyQMapData::ROUTE_LIST);
  RyQRouteData *tour =
      routes != nullptr ? qobject_cast<RyQRouteData *>(routes->findTask("Tour")) : nullptr;
  RyQTaskListData *stops = tour != nullptr ? tour->taskList(0) : nullptr;
  RyQCoordDataSubject *last = mapData->findGoal(QString("G%1").arg(count - 10));
  return mapData->goalCount() == count && goalTasks != nullptr && goalTasks->count() == count &&
         stops != nullptr && stops->count() == count / 10 && last != nullptr &&
         last->taskListCount() > 0 && last->taskList(0) != nullptr &&
         last->taskList(0)->count() == 1;
}

void goalsPart(const std::string &dir)
{
  const std::string path = dir + "/goals.map";
  const std::string savedPath = dir + "/goals-saved.map";
  if (!writeFile(path, goalsMapText(NUM_GOALS)))
    std::exit(1);
  // The task and route lines are read by the section factories the
  // editor registers.
  RyQInfoSectionFactories::registerAll();
  std::vector<double> readMs, readBytes, saveMs;
  for (int run = 0; run < GOAL_RUNS; ++run)
  {
    const ProducerFigures figures = producerReadAndSave(
        path, savedPath, 9200 + run, [](RyQMapData *mapData) { return goalsRead(mapData, NUM_GOALS); });
    readMs.push_back(figures.read.ms);
    readBytes.push_back(figures.read.bytes);
    saveMs.push_back(figures.saveMs);
    std::printf("goals run %d: producer read %.1f ms %.1f MB, save %.1f ms\n", run + 1,
                figures.read.ms, figures.read.bytes / 1e6, figures.saveMs);
  }
  std::printf("%d goals, a list before every tenth and a route through those\n", NUM_GOALS);
  std::printf("goals read into map data: best %.1f ms, %.1f bytes a goal held\n", best(readMs),
              best(readBytes) / NUM_GOALS);
  std::printf("save of the unedited goals map: best %.1f ms\n", best(saveMs));
  RyQInfoSectionFactories::unregisterAll();
}

struct ReleaseFigures
{
  double readMs = 0;
  double releaseMs = 0;
  double longestHoldMs = 0;
};

/// Reads the goals map and lets go of it as a closed window does (the
/// producer, the robot's hold on the map, the map data) inside a running
/// event loop: the time until the map data, its last goal and that goal's
/// task are gone, and the longest the loop was held at a stretch (the
/// longest gap between two turns of a timer of 1 ms, the first gap
/// counting from the release's start).
ReleaseFigures readAndRelease(const std::string &path, int robotId, int count)
{
  ProducerRead read = producerRead(
      path, robotId, [count](RyQMapData *mapData) { return goalsRead(mapData, count); });
  ReleaseFigures figures;
  figures.readMs = read.figures.ms;
  QPointer<RyQMapData> mapData(read.mapData);
  QPointer<RyQCoordDataSubject> lastGoal(read.mapData->findGoal(QString("G%1").arg(count - 1)));
  RyQTaskListData *goalTasks = read.mapData->taskList(RyQMapData::GOAL_TASK_LIST);
  QPointer<RyQTaskData> lastGoalTask(goalTasks->task(goalTasks->count() - 1));
  if (lastGoal.isNull() || lastGoalTask.isNull())
  {
    std::fprintf(stderr, "the goals map holds no last goal and task\n");
    std::exit(1);
  }
  // What the read left to do is done, and what it freed folded by the
  // allocator, now, not counted in the release: the trim folds the small
  // blocks kept aside, the request for a larger block sorts those freed
  // since into their bins.
  for (int i = 0; i < 3; ++i)
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  malloc_trim(0);
  void *volatile block = std::malloc(4096);
  std::free(block);
  QEventLoop loop;
  QElapsedTimer clock;
  qint64 lastTurnNs = 0;
  qint64 longestNs = 0;
  bool isStarted = false;
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  probe.setInterval(1);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (!isStarted)
      return;
    const qint64 now = clock.nsecsElapsed();
    longestNs = std::max(longestNs, now - lastTurnNs);
    lastTurnNs = now;
    if (mapData.isNull() && lastGoal.isNull() && lastGoalTask.isNull() &&
        !RyQReleaseInParts::isPending())
    {
      figures.releaseMs = now / 1e6;
      loop.quit();
    }
    else if (now > 600e9)
    {
      std::fprintf(stderr, "the map of %d goals was not let go of in 600 s\n", count);
      std::exit(1);
    }
  });
  probe.start();
  QTimer::singleShot(0, [&] {
    clock.start();
    isStarted = true;
    const RyQNullableString mapId = read.mapData->mapId();
    read.producer.reset();
    RyQEnv::getIt()->clearRobotMap(robotId);
    RyQEnv::getIt()->deleteMapData(mapId);
  });
  loop.exec();
  figures.longestHoldMs = longestNs / 1e6;
  return figures;
}

void releasePart(const std::string &dir, const std::vector<int> &counts)
{
  RyQInfoSectionFactories::registerAll();
  for (int count : counts)
  {
    const std::string path = dir + "/release-" + std::to_string(count) + ".map";
    if (!writeFile(path, goalsMapText(count)))
      std::exit(1);
    std::vector<double> readMs, releaseMs, holdMs;
    for (int run = 0; run < RELEASE_RUNS; ++run)
    {
      const ReleaseFigures figures = readAndRelease(path, 9300 + run, count);
      readMs.push_back(figures.readMs);
      releaseMs.push_back(figures.releaseMs);
      holdMs.push_back(figures.longestHoldMs);
      std::printf("release %d goals run %d: read %.1f ms, release %.1f ms, longest hold %.1f "
                  "ms\n",
                  count, run + 1, figures.readMs, figures.releaseMs, figures.longestHoldMs);
    }
    std::printf("%d goals: read best %.1f ms; release best %.1f ms (%.2f us a goal), longest "
                "hold %.1f ms at best, %.1f at worst\n",
                count, best(readMs), best(releaseMs), best(releaseMs) * 1000.0 / count,
                best(holdMs), *std::max_element(holdMs.begin(), holdMs.end()));
    std::remove(path.c_str());
  }
  RyQInfoSectionFactories::unregisterAll();
}
} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  RyLog::init(RyLog::StdErr, RyLog::Terse);
  bool isObjects = argc <= 1;
  bool isGoals = argc <= 1;
  bool isRelease = argc <= 1;
  std::vector<int> releaseCounts;
  for (int i = 1; i < argc; ++i)
  {
    const std::string part = argv[i];
    char *end = nullptr;
    const long count = std::strtol(part.c_str(), &end, 10);
    if (part == "objects")
      isObjects = true;
    else if (part == "goals")
      isGoals = true;
    else if (part == "release")
      isRelease = true;
    else if (isRelease && end != part.c_str() && *end == '\0' && count >= 10 && count <= 1000000)
      releaseCounts.push_back(static_cast<int>(count));
    else
    {
      std::fprintf(stderr, "usage: %s [objects] [goals] [release [goals ...]]\n", argv[0]);
      return 2;
    }
  }
  if (releaseCounts.empty())
    releaseCounts = {10000, 30000, 100000};
  const std::string dir = "/tmp/bench_mapobjects." + std::to_string(getpid());
  if (std::system(("mkdir -p " + dir).c_str()) != 0)
    return 1;
  if (isObjects)
    objectsPart(dir);
  if (isGoals)
    goalsPart(dir);
  if (isRelease)
    releasePart(dir, releaseCounts);
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
