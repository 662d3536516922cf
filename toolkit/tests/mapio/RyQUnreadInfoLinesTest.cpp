// A line of a task, route, schedule or meta info section that the editor
// makes nothing of (its words refused, a keyword it does not know, a list
// kind it no longer writes, a second line of something the editor writes
// once) goes back into the file as the file held it, in its place among
// the section's lines, whatever road writes the section anew: the first
// save of a map made elsewhere, a save after an edit of another line of
// the section (over the file and Save As), a save after an edit that was
// undone.  A route's or a schedule's line stays in its list: it follows
// the line it followed, or its list's line where that one went; with the
// list deleted it goes too.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RyQInfoLineEdits.h"
#include "RyQMapData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestWarnings.h"

using namespace RyQMapioTest;
using namespace RyQInfoLineTest;

namespace {

/// Lines of every section that holds tasks, routes, schedules and meta
/// info, in the editor's own form.
const char *SOURCE_BODY =
  "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n"
  "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=x\"\n"
  "TaskInfo: ArgDesc \"Name=Text\" \"Parent=Speak\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=\" \"Value=hi\"\n"
  "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=w\"\n"
  "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
  "\"Desc=\" \"Value=10\"\n"
  "TaskInfo: TaskDesc \"Name=Beep\" \"Desc=\"\n"
  "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=n\"\n"
  "SchedTaskInfo: TaskDesc \"Name=Daily\" \"Desc=d\"\n"
  "RouteInfo: Route \"Patrol\"\n"
  "RouteInfo: Task \"Wait\" 10\n"
  "RouteInfo: Task \"Speak\" \"hello\"\n"
  "RouteInfo: Route \"Quick\"\n"
  "RouteInfo: Task \"Wait\" 5\n"
  "SchedInfo: Saved \"Weekend\"\n"
  "SchedInfo: Route \"Patrol\" 08:30 60\n"
  "SchedInfo: Route \"Quick\" 10:00 30\n"
  "MetaInfo: Scan \"File=map.2d\" \"LastModified=2020-01-02T03:04:05\" \"Size=1234\" "
  "\"Processsed=2020-01-02T04:00:00\" \"Duration=60\" \"Mode=Normal\"\n"
  "MetaInfo: Rotation \"Value=0\"\n"
  "MetaInfo: Feature \"Name=foo\"\n";

const char *CHANGE_PROCESSING = "MetaInfo: Feature \"Name=changeprocessing\"";

/// A line the editor makes nothing of, the line of the editor's own form
/// it follows in the file, and an edit of another line of its section
/// with the edit that undoes it.
struct Case
{
  const char *section;
  const char *form;
  std::string after;
  std::string unread;
  Edit other;
  Edit undo;
  /// Whether the map's report lists the line as one it could not read.
  bool isListed;
};

/// The first line of the text that begins with the words.
std::string lineStarting(const std::string &text, const std::string &words)
{
  const size_t at = ("\n" + text).find("\n" + words);
  return at == std::string::npos ? std::string()
                                 : text.substr(at, text.find('\n', at) - at);
}

std::vector<Case> cases(const std::string &own)
{
  const int master = RyQMapData::MASTER_TASK_LIST;
  const int sched = RyQMapData::SCHEDULE_TASK_LIST;
  const std::string beep = "TaskInfo: TaskDesc \"Name=Beep\" \"Desc=\"";
  const std::string nightly = "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=n\"";
  const std::string wait = "RouteInfo: Task \"Wait\" 10";
  const std::string quickWait = "RouteInfo: Task \"Wait\" 5";
  const std::string item = "SchedInfo: Route \"Patrol\" 08:30 60";
  const std::string rotate = "MetaInfo: Rotation \"Value=0\"";
  const std::string foo = "MetaInfo: Feature \"Name=foo\"";
  const Edit speakY = description(master, "Speak", "y");
  const Edit speakX = description(master, "Speak", "x");
  const Edit dailyE = description(sched, "Daily", "e");
  const Edit dailyD = description(sched, "Daily", "d");
  const Edit bye = stepText("Patrol", 1, "bye");
  const Edit hello = stepText("Patrol", 1, "hello");
  const Edit longer = itemDuration(1, 45);
  const Edit shorter = itemDuration(1, 30);
  const Edit bar = feature("bar", true);
  const Edit noBar = feature("bar", false);
  return {
    {"tasks", "a definition without a name", beep, "TaskInfo: TaskDesc \"Desc=nameless\"",
     speakY, speakX, true},
    {"tasks", "a keyword the editor does not know", beep, "TaskInfo: Gadget \"Name=Fan\"",
     speakY, speakX, true},
    {"schedule tasks", "a keyword the editor does not know", nightly,
     "SchedTaskInfo: Gadget \"Name=Fan\"", dailyE, dailyD, true},
    {"routes", "a step of a task no line defines", wait, "RouteInfo: Task \"Fly\" 3", bye,
     hello, true},
    {"routes", "a keyword the editor does not know", wait, "RouteInfo: Teleport \"Roof\" 3", bye,
     hello, false},
    {"routes", "a list kind the editor no longer writes", quickWait,
     "RouteInfo: OldTasks \"G1\"", bye, hello, false},
    {"schedules", "a time that is no time", item, "SchedInfo: Route \"Quick\" 25:99 30", longer,
     shorter, true},
    {"schedules", "a route nobody defines", item, "SchedInfo: Route \"Nowhere\" 09:00 30",
     longer, shorter, true},
    {"meta info", "a rotation that is no number", rotate, "MetaInfo: Rotation \"Value=abc\"",
     bar, noBar, true},
    {"meta info", "a keyword the editor does not know", rotate,
     "MetaInfo: Author \"Name=Ann\"", bar, noBar, true},
    {"meta info", "a second rotation", rotate, "MetaInfo: Rotation \"Value=90\"", bar, noBar,
     false},
    {"meta info", "a second scan", lineStarting(own, "MetaInfo: Scan "),
     "MetaInfo: Scan \"File=older.2d\"", bar, noBar, false},
    {"meta info", "a second line of a feature", foo, "MetaInfo: Feature \"Name=Foo\"", bar,
     noBar, false},
  };
}

std::string insertedAfter(const std::string &text, const std::string &after,
                          const std::string &line)
{
  return replaced(text, after, after + "\n" + line);
}

class UnreadInfoLinesTest : public InfoLinesFixture
{
protected:
  UnreadInfoLinesTest() : InfoLinesFixture(14000) {}
};

} // namespace

TEST_F(UnreadInfoLinesTest, ALineTheEditorMakesNothingOfIsSavedInItsPlaceOnEveryRoad)
{
  RyQTestWarnings log;
  const std::string own = saved(twoPointMapText(SOURCE_BODY), {}, true);
  ASSERT_TRUE(hasLine(own, CHANGE_PROCESSING)) << own;
  for (const Case &c : cases(own))
  {
    SCOPED_TRACE(std::string(c.section) + ", " + c.form + ": " + c.unread);
    ASSERT_FALSE(c.after.empty()) << own;
    ASSERT_TRUE(hasLine(own, c.after)) << own;
    const std::string odd = insertedAfter(own, c.after, c.unread);

    // Made elsewhere and saved over its file: every section is written.
    QStringList report;
    const std::string first = saved(replaced(odd, CHANGE_PROCESSING, ""), {}, false, nullptr,
                                    &report);
    EXPECT_TRUE(first == odd) << first;
    if (c.isListed)
    {
      EXPECT_TRUE(report.join("\n").contains(QString::fromStdString(c.unread)))
        << report.join("\n").toStdString();
    }

    // Another line of the section edited: only that line changes.
    const std::string otherOwn = saved(own, {c.other}, false);
    ASSERT_NE(own, otherOwn);
    const std::string expected = insertedAfter(otherOwn, c.after, c.unread);
    const std::string other = saved(odd, {c.other}, false);
    EXPECT_TRUE(other == expected) << other;
    const std::string otherAs = saved(odd, {c.other}, true);
    EXPECT_TRUE(otherAs == expected) << otherAs;
    const std::string otherFirst = saved(replaced(odd, CHANGE_PROCESSING, ""), {c.other}, true);
    EXPECT_TRUE(otherFirst == expected) << otherFirst;

    // The edit undone: the file as it was.
    const std::string undone = saved(odd, {c.other, c.undo}, false);
    EXPECT_TRUE(undone == odd) << undone;
  }
  EXPECT_EQ("", assertsIn(log).join("\n").toStdString());
}

namespace {

/// Takes the task at index out of the list and deletes it.
Edit removed(int list, const char *owner, int index)
{
  return [list, owner, index](RyQMapData *map) {
    RyQTaskListData *tasks = map->taskList(list);
    ASSERT_NE(nullptr, tasks);
    if (owner != nullptr)
    {
      RyQTaskData *parent = tasks->findTask(owner);
      ASSERT_NE(nullptr, parent);
      tasks = parent->taskList(0);
    }
    RyQTaskData *task = tasks->task(index);
    ASSERT_NE(nullptr, task);
    ASSERT_TRUE(tasks->remove(task, false));
    delete task;
    map->setEdited(list == RyQMapData::MASTER_TASK_LIST ? RyQMapData::TASK_INFO_DATA
                   : list == RyQMapData::ROUTE_LIST     ? RyQMapData::ROUTE_INFO_DATA
                                                        : RyQMapData::SCHED_INFO_DATA,
                   true);
  };
}

Edit renamed(const char *from, const char *to)
{
  return [from, to](RyQMapData *map) {
    RyQTaskData *route = task(map, RyQMapData::ROUTE_LIST, from);
    ASSERT_NE(nullptr, route);
    ASSERT_TRUE(route->setTaskName(to, true));
    map->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    map->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  };
}

} // namespace

// What a line that makes nothing follows may go: it then follows the
// nearest line before it that is still written, in its list while the list
// stays (renamed too); a list deleted takes it along, as it takes its
// steps; a task line goes after the nearest task line before it, and at
// the end of its section when none is left.
TEST_F(UnreadInfoLinesTest, ALineWhoseNeighboursGoStaysInItsList)
{
  RyQTestWarnings log;
  const std::string own = saved(twoPointMapText(SOURCE_BODY), {}, true);
  const std::string teleport = "RouteInfo: Teleport \"Roof\" 3";
  const std::string fly = "RouteInfo: Task \"Fly\" 3";
  const std::string patrol = "RouteInfo: Route \"Patrol\"";
  const std::string wait = "RouteInfo: Task \"Wait\" 10";
  const std::string speak = "RouteInfo: Task \"Speak\" \"hello\"";
  // Both after Patrol's Wait, the second after the first.
  const std::string odd = insertedAfter(own, wait, teleport + "\n" + fly);
  ASSERT_TRUE(hasLine(odd, fly)) << odd;

  // Patrol's Wait deleted: they follow the route's line.
  const std::string noWait = saved(odd, {removed(RyQMapData::ROUTE_LIST, "Patrol", 0)}, false);
  EXPECT_TRUE(noWait == insertedAfter(replaced(own, wait + "\n" + speak, speak), patrol,
                                      teleport + "\n" + fly))
    << noWait;
  // Renamed, Patrol keeps them in their place.
  const std::string tour = saved(odd, {renamed("Patrol", "Tour")}, false);
  const std::string ownTour = saved(own, {renamed("Patrol", "Tour")}, false);
  EXPECT_TRUE(tour == insertedAfter(ownTour, wait, teleport + "\n" + fly)) << tour;
  // Patrol deleted: they go with it, and Quick keeps its own.
  const std::string noPatrol = saved(odd, {removed(RyQMapData::ROUTE_LIST, nullptr, 0)}, false);
  const std::string ownNoPatrol = saved(own, {removed(RyQMapData::ROUTE_LIST, nullptr, 0)}, false);
  ASSERT_FALSE(hasLine(ownNoPatrol, patrol)) << ownNoPatrol;
  EXPECT_TRUE(noPatrol == ownNoPatrol) << noPatrol;

  // A task line after Beep, the first definition written: Beep deleted, or
  // every task, it is its section's last.
  const std::string beep = "TaskInfo: TaskDesc \"Name=Beep\" \"Desc=\"";
  const std::string gadget = "TaskInfo: Gadget \"Name=Fan\"";
  const std::string tasks = insertedAfter(own, beep, gadget);
  const std::string noBeep =
    saved(tasks, {removed(RyQMapData::MASTER_TASK_LIST, nullptr, 0)}, false);
  const std::string ownNoBeep =
    saved(own, {removed(RyQMapData::MASTER_TASK_LIST, nullptr, 0)}, false);
  ASSERT_FALSE(hasLine(ownNoBeep, beep)) << ownNoBeep;
  const std::string seconds = "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
                              "\"Priority=Important\" \"Desc=\" \"Value=10\"";
  ASSERT_TRUE(hasLine(ownNoBeep, seconds)) << ownNoBeep;
  EXPECT_TRUE(noBeep == insertedAfter(ownNoBeep, seconds, gadget)) << noBeep;
  const Edit first = removed(RyQMapData::MASTER_TASK_LIST, nullptr, 0);
  const std::string none = saved(tasks, {first, first, first}, false);
  EXPECT_TRUE(none.find("\nTaskInfo: TaskDesc") == std::string::npos) << none;
  EXPECT_TRUE(hasLine(none, gadget)) << none;
  EXPECT_EQ("", assertsIn(log).join("\n").toStdString());
}
