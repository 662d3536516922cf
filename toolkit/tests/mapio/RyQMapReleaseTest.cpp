// The release of a map read through the file producer, as a closed window
// lets go of it (the producer, the robot's hold on the map, the map data):
// nothing the map held is left, and observers are told what they were told
// when the map data went in one step, whether the release takes one part,
// a part per thing or parts of the usual length.  Each thing announces its
// end once; the steps of routes, macros and every-goal lists, which went
// after the objects, hear of the end of the objects they name; the lists
// of such steps announce their emptying; nothing else is told.  A table
// over what the map holds: goals, goal tasks in routes, macros and the
// every-goal lists, the map's own kinds, the tasks that goals hold in
// their own lists, and a goal taken out as an undoable deletion takes it,
// going before the map or after it, while a step still names it.  Beside
// it: a map that another robot still uses is kept whole, and a map read
// again while the old one still goes is read afresh.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaMethod>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RyQCoordDataSubject.h"
#include "RyQCoordTaskData.h"
#include "RyQEnv.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQReleaseInParts.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestWarnings.h"

using namespace RyQSectionTest;

namespace {

/// Every signal of the objects it watches, counted by the kind of the
/// object ("goal", "step of a route", ...) and the signal's name.
class Recorder : public QObject
{
  Q_OBJECT

public:
  /// False for an object watched already.
  bool watch(QObject *object, const QString &kind)
  {
    if (myKinds.count(object) != 0)
      return false;
    myKinds[object] = kind;
    myWatched.emplace_back(object);
    ++myWatchedCounts[kind];
    const QMetaObject *meta = object->metaObject();
    const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record()"));
    for (int i = 0; i < meta->methodCount(); ++i)
    {
      const QMetaMethod method = meta->method(i);
      if (method.methodType() != QMetaMethod::Signal ||
          (method.attributes() & QMetaMethod::Cloned) != 0)
        continue;
      mySignalNames[{object, method.methodIndex()}] = QString::fromLatin1(method.name());
      QObject::connect(object, method, this, slot);
    }
    return true;
  }

  /// Whether every object watched is gone (those watched as kept aside
  /// apart).
  bool isAllGone() const
  {
    for (const QPointer<QObject> &watched : myWatched)
      if (!watched.isNull() && myKeptAside.count(watched.data()) == 0)
        return false;
    return true;
  }
  void keepAside(QObject *object) { myKeptAside[object] = true; }
  int goneCount() const
  {
    int count = 0;
    for (const QPointer<QObject> &watched : myWatched)
      count += watched.isNull() ? 1 : 0;
    return count;
  }

  /// "kind signal" -> how often.
  std::map<std::string, int> myTold;
  /// kind -> how many were watched.
  std::map<QString, int> myWatchedCounts;
  /// What observers are to be told beyond each thing's end, from what the
  /// map held: a step of a route or macro that names an object of the map
  /// hears of its end (as a goal task and as a coordinate task), and a
  /// list of such steps that held any posts the change of its emptying.
  std::map<std::string, int> myExtra;

public slots:
  void record()
  {
    QObject *from = sender();
    const QString name = mySignalNames[{from, senderSignalIndex()}];
    ++myTold[(myKinds[from] + " " + name).toStdString()];
  }

private:
  std::map<QObject *, QString> myKinds;
  std::map<std::pair<QObject *, int>, QString> mySignalNames;
  std::vector<QPointer<QObject>> myWatched;
  std::map<QObject *, bool> myKeptAside;
};

const char *const LIST_KINDS[RyQMapData::TASK_LIST_COUNT] = {
    "task definition", "special task", "goal task",         "macro",            "route",
    "schedule task",   "saved schedule", "holiday schedule", "current schedule"};

void watchList(Recorder *recorder, RyQTaskListData *list, const QString &kind,
               RyQMapData *mapData);

void watchTask(Recorder *recorder, RyQTaskData *task, const QString &kind, RyQMapData *mapData)
{
  if (!recorder->watch(task, kind))
    return;
  // Only a macro's list is its own: a coordinate task's lists are its
  // object's, a goal task's the every-goal tasks' as well, a reference's
  // the macro's.
  if (task->isCoordTask() || task->isGoalTask())
  {
    auto *coordTask = qobject_cast<RyQCoordTaskData *>(task);
    RyQCoordDataSubject *object = coordTask != nullptr ? coordTask->coordData() : nullptr;
    if (kind.startsWith("step of") && object != nullptr && object->parent() == mapData)
    {
      ++recorder->myExtra[(kind + " coordDataDestroyed").toStdString()];
      if (task->isGoalTask())
        ++recorder->myExtra[(kind + " goalDestroyed").toStdString()];
    }
    return;
  }
  if (qobject_cast<RyQMacroTaskData *>(task) == nullptr)
    return;
  for (int i = 0; i < task->taskListCount(); ++i)
    if (RyQTaskListData *list = task->taskList(i))
      watchList(recorder, list, "step of a " + kind, mapData);
}

void watchList(Recorder *recorder, RyQTaskListData *list, const QString &kind,
               RyQMapData *mapData)
{
  if (!recorder->watch(list, "list of " + kind + "s"))
    return;
  if (kind.startsWith("step of") && list->count() > 0)
    ++recorder->myExtra[("list of " + kind + "s dataChanged").toStdString()];
  for (int i = 0; i < list->count(); ++i)
    watchTask(recorder, list->task(i), kind, mapData);
}

/// The map data, its lists and their tasks, its objects (active and not)
/// and their lists and tasks.
void watchMap(Recorder *recorder, RyQMapData *mapData)
{
  recorder->watch(mapData, "map");
  for (int i = 0; i < RyQMapData::TASK_LIST_COUNT; ++i)
    if (RyQTaskListData *list = mapData->taskList(i))
      watchList(recorder, list, LIST_KINDS[i], mapData);
  for (QObject *child : mapData->children())
  {
    auto *object = qobject_cast<RyQCoordDataSubject *>(child);
    if (object == nullptr)
      continue;
    recorder->watch(object, "object " + object->getType());
    for (int i = 0; i < object->taskListCount(); ++i)
      if (RyQTaskListData *list = object->taskList(i))
        watchList(recorder, list, "goal's own task", mapData);
  }
}

/// Handles the posted events, the deferred deletions among them, until
/// none is left.
void settle()
{
  for (int i = 0; i < 5; ++i)
  {
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

/// Runs an event loop, as the program's, until the condition holds (false
/// when it still does not after the time-out).
bool runLoopUntil(const std::function<bool()> &condition, int timeoutMs = 20000)
{
  QEventLoop loop;
  QElapsedTimer clock;
  clock.start();
  bool isMet = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    isMet = condition();
    if (isMet || clock.elapsed() > timeoutMs)
      loop.quit();
  });
  poll.start(0);
  loop.exec();
  return isMet;
}

/// Lets go of a map as a closed window does, from inside the event loop,
/// and runs it until everything the recorder watches is gone.
bool release(RyQMapioTest::LoadedMap *loaded, int robotId, Recorder *recorder)
{
  const RyQNullableString mapId = loaded->mapData()->mapId();
  QTimer::singleShot(0, [loaded, robotId, mapId] {
    loaded->resetProducer();
    RyQEnv::getIt()->clearRobotMap(robotId);
    RyQEnv::getIt()->deleteMapData(mapId);
  });
  return runLoopUntil(
      [recorder] { return recorder->isAllGone() && !RyQReleaseInParts::isPending(); });
}

const std::string TASKS = "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
                          "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" "
                          "\"Priority=Important\" \"Desc=The goal\"\n"
                          "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
                          "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
                          "\"Priority=Important\" \"Desc=How long\" \"Value=10\" \"Min=0\" "
                          "\"Max=3600\"\n";

/// A map of count goals of the built-in kinds, G0 ... , and the lines given.
std::string goalsMap(int count, const std::string &typeLines, const std::string &lines)
{
  std::string text = "2D-Map\nMinPos: 0 0\nMaxPos: 100000 100000\nNumPoints: 1\n" + typeLines;
  for (int i = 0; i < count; ++i)
    text += "Vizev: " + std::string(i % 2 == 0 ? "GoalWithHeading" : "Goal") + " " +
            std::to_string(10 * i) + " 100 45.000000 \"\" ICON \"G" + std::to_string(i) + "\"\n";
  return text + lines + "DATA\n10 10\n";
}

/// A route Tour through every second of count goals.
std::string tourLines(int count)
{
  std::string lines = "RouteInfo: Route \"Tour\"\n";
  for (int i = 0; i < count; i += 2)
    lines += "RouteInfo: GoalTask \"goto\" \"G" + std::to_string(i) + "\"\n";
  return lines;
}

struct Case
{
  const char *name;
  std::function<std::string(int count)> map;
  /// A goal taken out of the map before the release, as a deletion that
  /// can be undone holds it; it goes before the map or after it.
  const char *takenGoal = nullptr;
  bool isTakenGoalDeletedFirst = false;
};

const int MANY = 120;

const std::vector<Case> &cases()
{
  static const std::vector<Case> table = {
      {"goals", [](int count) { return goalsMap(count, "", ""); }},
      {"goal tasks in routes",
       [](int count) { return goalsMap(count, "", TASKS + tourLines(count)); }},
      {"macros and the every-goal lists",
       [](int count) {
         return goalsMap(count, "",
                         TASKS +
                             "RouteInfo: EveryBefore \"_everyBefore\"\n"
                             "RouteInfo: Task \"Wait\" 1\n"
                             "RouteInfo: EveryAfter \"_everyAfter\"\n"
                             "RouteInfo: Task \"Wait\" 2\n"
                             "RouteInfo: Macro \"Inspect\"\n"
                             "RouteInfo: Task \"Wait\" 3\n"
                             "RouteInfo: GoalTask \"goto\" \"G1\"\n" +
                             tourLines(count) + "RouteInfo: MacroTask \"Inspect\"\n");
       }},
      {"the map's own kinds",
       [](int count) {
         std::string own;
         for (int i = 0; i < count; ++i)
           own += "Vizev: " + std::string(i % 2 == 0 ? "Stop" : "Spot") + " " +
                  std::to_string(10 * i) + " 900 0.000000 \"\" ICON \"K" + std::to_string(i) +
                  "\"\n";
         own += "Vizev: Rail 0 0 0.000000 \"\" ICON \"R1\" 0 0 1000 0\n"
                "Vizev: Slow 500 500 0.000000 \"\" ICON \"S1\" 0 0 1000 1000\n";
         std::string route = "RouteInfo: Route \"Stops\"\n";
         for (int i = 0; i < count; i += 2)
           route += "RouteInfo: GoalTask \"goto\" \"K" + std::to_string(i) + "\"\n";
         return goalsMap(2,
                         "MapInfo: GoalType Name=Stop\n"
                         "MapInfo: LocationType Name=Spot\n"
                         "MapInfo: BoundaryType Name=Rail\n"
                         "MapInfo: SectorType Name=Slow\n",
                         own + TASKS + route);
       }},
      {"tasks that goals hold in their own lists",
       [](int count) {
         std::string lines = TASKS;
         for (int i = 0; i < count; i += 3)
           lines += "RouteInfo: GoalBefore \"G" + std::to_string(i) +
                    "\"\nRouteInfo: Task \"Wait\" 5\n"
                    "RouteInfo: GoalAfter \"G" +
                    std::to_string(i) + "\"\nRouteInfo: Task \"Wait\" 6\n";
         return goalsMap(count, "", lines + tourLines(count));
       }},
      {"a goal taken out by a deletion that can be undone, going first",
       [](int count) { return goalsMap(count, "", TASKS + tourLines(count)); }, "G0", true},
      {"a goal taken out by a deletion that can be undone, going last",
       [](int count) { return goalsMap(count, "", TASKS + tourLines(count)); }, "G0", false},
  };
  return table;
}

class RyQMapReleaseTest : public SectionFixture
{
protected:
  void SetUp() override
  {
    SectionFixture::SetUp();
    // What earlier tests let go of outside an event loop goes now: each
    // test here runs its releases in the loop, as the program does.
    RyQReleaseInParts::finishAll();
  }
  void TearDown() override
  {
    RyQReleaseInParts::setPartMs(myPartMs);
    SectionFixture::TearDown();
  }

  const int myPartMs = RyQReleaseInParts::partMs();
};

} // namespace

TEST_F(RyQMapReleaseTest, NothingIsLeftAndObserversAreToldWhatTheyWereToldInOneStep)
{
  struct Parts
  {
    const char *name;
    int partMs;
  };
  // One part (the whole map at once), a part per thing, parts of the usual
  // length.
  const Parts partsTable[] = {{"one part", 1000000}, {"a part per thing", 0},
                              {"usual parts", RyQReleaseInParts::partMs()}};
  int robotId = 8810;
  for (const Case &c : cases())
  {
    for (const Parts &parts : partsTable)
    {
      SCOPED_TRACE(std::string(c.name) + ", " + parts.name);
      RyQTestWarnings warnings;
      RyQReleaseInParts::setPartMs(parts.partMs);
      ++robotId;
      auto loaded = load(c.map(MANY), robotId);
      ASSERT_NE(loaded, nullptr);
      ASSERT_TRUE(loaded->outcome().readOk) << qUtf8Printable(loaded->outcome().readText);
      RyQMapData *mapData = loaded->mapData();
      std::unique_ptr<RyQCoordDataSubject> taken;
      if (c.takenGoal != nullptr)
      {
        RyQCoordDataSubject *goal = mapData->findGoal(c.takenGoal);
        ASSERT_NE(goal, nullptr);
        ASSERT_TRUE(mapData->takeObject(goal, true));
        taken.reset(goal);
      }
      settle();
      Recorder recorder;
      watchMap(&recorder, mapData);
      if (taken)
      {
        recorder.watch(taken.get(), "taken goal");
        recorder.keepAside(taken.get());
      }
      // What the watching made (lists made on first use) is announced
      // before the release.
      settle();
      recorder.myTold.clear();
      std::map<std::string, int> expected = recorder.myExtra;
      if (c.isTakenGoalDeletedFirst)
      {
        // The step that names it hears of its end now.
        taken.reset();
        ++expected["step of a route goalDestroyed"];
        ++expected["step of a route coordDataDestroyed"];
      }
      ASSERT_TRUE(release(loaded.get(), robotId, &recorder)) << "something of the map is left";
      taken.reset();
      settle();

      for (const auto &kind : recorder.myWatchedCounts)
        expected[(kind.first + " destroyed").toStdString()] += kind.second;
      // The robot's hold let go of first.
      expected["map robotRemoved"] = 1;
      EXPECT_EQ(recorder.myTold, expected);
      EXPECT_EQ(warnings.assertLines(), "");
    }
  }
}

// A window closed on a map that a robot still uses lets go of its hold
// only: the map stays whole and nobody is told a thing; the robot's letting
// go then releases it, in parts.
TEST_F(RyQMapReleaseTest, AMapAnotherRobotStillUsesIsKeptWhole)
{
  RyQTestWarnings warnings;
  RyQReleaseInParts::setPartMs(0);
  RyQEnv *env = RyQEnv::getIt();
  const bool wasAutoDelete = env->isAutoDeleteMapData();
  env->setAutoDeleteMapData(true);
  const int window = 8840;
  const int robot = 8841;
  auto loaded = load(goalsMap(MANY, "", TASKS + tourLines(MANY)), window);
  ASSERT_NE(loaded, nullptr);
  RyQMapData *mapData = loaded->mapData();
  const RyQNullableString mapId = mapData->mapId();
  env->setRobotMap(robot, mapId);
  settle();
  Recorder recorder;
  watchMap(&recorder, mapData);
  settle();
  recorder.myTold.clear();

  loaded->resetProducer();
  env->clearRobotMap(window);
  settle();
  EXPECT_EQ(env->getMapData(mapId), mapData);
  EXPECT_EQ(mapData->goalCount(), MANY);
  EXPECT_EQ(mapData->taskList(RyQMapData::GOAL_TASK_LIST)->count(), MANY);
  EXPECT_EQ(recorder.myTold, (std::map<std::string, int>{{"map robotRemoved", 1}}));

  QTimer::singleShot(0, [env, robot] { env->clearRobotMap(robot); });
  EXPECT_TRUE(runLoopUntil(
      [&recorder] { return recorder.isAllGone() && !RyQReleaseInParts::isPending(); }));
  EXPECT_EQ(recorder.myTold["map robotRemoved"], 2);
  EXPECT_EQ(recorder.myTold["object Goal destroyed"], MANY);
  env->setAutoDeleteMapData(wasAutoDelete);
  EXPECT_EQ(warnings.assertLines(), "");
}

// The file opened again while the map data of its closed window still goes
// in parts is read afresh into new map data, which the old one's release
// leaves whole.
TEST_F(RyQMapReleaseTest, AMapReadAgainWhileTheOldOneGoesIsReadAfresh)
{
  RyQTestWarnings warnings;
  RyQReleaseInParts::setPartMs(0);
  const std::string path = myScratch.path("again.map");
  ASSERT_TRUE(RyQMapioTest::writeText(path, goalsMap(MANY, "", TASKS + tourLines(MANY))));
  auto first = std::make_unique<RyQMapioTest::LoadedMap>(path, 8850);
  ASSERT_TRUE(first->waitRead());
  Recorder recorder;
  watchMap(&recorder, first->mapData());
  settle();
  const RyQNullableString mapId = first->mapData()->mapId();
  // Closed; once a few of its parts went, opened again.  All in the event
  // loop, as in the program.
  QTimer::singleShot(0, [&first, mapId] {
    first->resetProducer();
    RyQEnv::getIt()->clearRobotMap(8850);
    RyQEnv::getIt()->deleteMapData(mapId);
  });
  std::unique_ptr<RyQMapioTest::LoadedMap> second;
  bool wasAllGoneAtReopen = true;
  EXPECT_TRUE(runLoopUntil([&] {
    if (!second && recorder.goneCount() >= 10)
    {
      first.reset();
      wasAllGoneAtReopen = recorder.isAllGone();
      second = std::make_unique<RyQMapioTest::LoadedMap>(path, 8851);
    }
    return second && second->outcome().readCount > 0 && recorder.isAllGone() &&
           !RyQReleaseInParts::isPending();
  }));
  ASSERT_TRUE(second);
  EXPECT_FALSE(wasAllGoneAtReopen) << "the old map was gone before it was opened again";
  ASSERT_TRUE(second->outcome().readOk);
  RyQMapData *again = second->mapData();
  ASSERT_EQ(RyQEnv::getIt()->getMapData(mapId), again);
  EXPECT_EQ(again->goals().size(), MANY);
  EXPECT_EQ(again->taskList(RyQMapData::GOAL_TASK_LIST)->count(), MANY);
  RyQTaskData *tour = again->taskList(RyQMapData::ROUTE_LIST)->findTask("Tour");
  ASSERT_NE(tour, nullptr);
  EXPECT_EQ(tour->taskList(0)->count(), (MANY + 1) / 2);
  EXPECT_EQ(warnings.assertLines(), "");
}

#include "RyQMapReleaseTest.moc"
