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
//   bench_mapobjects [objects] [goals]   (default: both parts)
//
// No goal is set here: the figures are compared with the code before a
// change, built the same way.
#include <QApplication>
#include <QElapsedTimer>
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
#include "RyQTaskListData.h"
#include "RyQNullableString.h"
#include "RyQUmboMapFromFileProducer.h"

namespace
{
const int NUM_OBJECTS = 100000;
const int RUNS = 5;
const int NUM_GOALS = 30000;
const int GOAL_RUNS = 3;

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

/// The goals map: NUM_GOALS goals, a list before every tenth and a route
/// through those.
std::string goalsMapText()
{
  std::string text = "2D-Map\nMinPos: -100000 -100000\nMaxPos: 100000 100000\nNumPoints: 2\n"
                     "Resolution: 10\n";
  unsigned seed = 11;
  char line[512];
  for (int i = 0; i < NUM_GOALS; ++i)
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
  for (int i = 0; i < NUM_GOALS; i += 10)
  {
    snprintf(line, sizeof(line), "RouteInfo: GoalBefore \"G%d\"\nRouteInfo: Task \"Wait\" 5\n", i);
    text += line;
  }
  text += "RouteInfo: Route \"Tour\"\n";
  for (int i = 0; i < NUM_GOALS; i += 10)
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

/// Reads the map through the producer and saves it unedited; check, when
/// given, looks at the map data read and stops the program when it fails.
ProducerFigures producerReadAndSave(const std::string &path, const std::string &savedPath,
                                    int robotId,
                                    const std::function<bool(RyQMapData *)> &check = nullptr)
{
  malloc_trim(0);
  const double before = heapBytes();
  QElapsedTimer timer;
  timer.start();
  auto producer = std::make_unique<RyQUmboMapFromFileProducer>(robotId, path.c_str(), "", "", true);
  producer->initProduction();
  RyQMapData *mapData = producer->getMapData();
  int reads = 0;
  int saves = 0;
  bool isOk = false;
  QObject::connect(mapData, &RyQMapData::readComplete, [&](bool ok, const QString &) {
    ++reads;
    isOk = ok;
  });
  QObject::connect(mapData, &RyQMapData::saveComplete, [&](bool ok, const QString &) {
    ++saves;
    isOk = ok;
  });
  if (!RyBench::waitFor([&] { return reads > 0; }) || !isOk)
  {
    std::fprintf(stderr, "producer could not read %s\n", path.c_str());
    std::exit(1);
  }
  ProducerFigures figures;
  figures.read.ms = timer.nsecsElapsed() / 1e6;
  figures.read.bytes = heapBytes() - before;
  if (check && !check(mapData))
  {
    for (const QString &line : producer->loadErrorLines())
      std::fprintf(stderr, "%s\n", qUtf8Printable(line));
    std::fprintf(stderr, "the map data read from %s is not what the map holds\n", path.c_str());
    std::exit(1);
  }
  timer.restart();
  mapData->saveAs(QString::fromStdString(savedPath), "", "");
  if (!RyBench::waitFor([&] { return saves > 0; }) || !isOk)
  {
    std::fprintf(stderr, "producer could not save %s\n", savedPath.c_str());
    std::exit(1);
  }
  figures.saveMs = timer.nsecsElapsed() / 1e6;
  RyBench::releaseMap(&producer, mapData, robotId);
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

/// Every goal has its goal task, and the route drives to every tenth goal.
bool goalsRead(RyQMapData *mapData)
{
  RyQTaskListData *goalTasks = mapData->taskList(RyQMapData::GOAL_TASK_LIST);
  RyQTaskListData *routes = mapData->taskList(RyQMapData::ROUTE_LIST);
  RyQRouteData *tour =
      routes != nullptr ? qobject_cast<RyQRouteData *>(routes->findTask("Tour")) : nullptr;
  RyQTaskListData *stops = tour != nullptr ? tour->taskList(0) : nullptr;
  RyQCoordDataSubject *last = mapData->findGoal(QString("G%1").arg(NUM_GOALS - 10));
  return mapData->goalCount() == NUM_GOALS && goalTasks != nullptr &&
         goalTasks->count() == NUM_GOALS && stops != nullptr &&
         stops->count() == NUM_GOALS / 10 && last != nullptr && last->taskListCount() > 0 &&
         last->taskList(0) != nullptr && last->taskList(0)->count() == 1;
}

void goalsPart(const std::string &dir)
{
  const std::string path = dir + "/goals.map";
  const std::string savedPath = dir + "/goals-saved.map";
  if (!writeFile(path, goalsMapText()))
    std::exit(1);
  // The task and route lines are read by the section factories the
  // editor registers.
  RyQInfoSectionFactories::registerAll();
  std::vector<double> readMs, readBytes, saveMs;
  for (int run = 0; run < GOAL_RUNS; ++run)
  {
    const ProducerFigures figures = producerReadAndSave(path, savedPath, 9200 + run, goalsRead);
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
} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  RyLog::init(RyLog::StdErr, RyLog::Terse);
  bool isObjects = argc <= 1;
  bool isGoals = argc <= 1;
  for (int i = 1; i < argc; ++i)
  {
    const std::string part = argv[i];
    if (part == "objects")
      isObjects = true;
    else if (part == "goals")
      isGoals = true;
    else
    {
      std::fprintf(stderr, "usage: %s [objects] [goals]\n", argv[0]);
      return 2;
    }
  }
  const std::string dir = "/tmp/bench_mapobjects." + std::to_string(getpid());
  if (std::system(("mkdir -p " + dir).c_str()) != 0)
    return 1;
  if (isObjects)
    objectsPart(dir);
  if (isGoals)
    goalsPart(dir);
  std::system(("rm -rf " + dir).c_str());
  return 0;
}
