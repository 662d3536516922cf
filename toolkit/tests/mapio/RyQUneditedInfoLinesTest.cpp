// A line of an info section that nobody edited goes back into the file as
// it held it, byte for byte, whatever road writes its section anew: the
// first save of a map made elsewhere (which writes every section), a save
// after an edit of another line of the section, a save after an edit of
// the line that was undone, Save As.  A line that is edited keeps the keys
// and the words of the file's line that the editor does not use.  The
// sections: types, values, tasks, schedule tasks, routes, schedules, meta
// info and inactive lines; the forms: keys and words the editor does not
// use, unquoted words, leading zeros, a time without its zero, more words
// than a robot reads, blanks and tabs.  Every save is also read back as a
// robot reads it.  An edited line that would hold more than a robot reads
// is refused with its reason.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <functional>
#include <list>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyMapInfoInterface.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQInfoLineEdits.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestWarnings.h"

using namespace RyQMapioTest;
using namespace RyQInfoLineTest;

namespace {

/// One line or more of every section, in the editor's own form.
const char *SOURCE_BODY =
  "MapInfo: SectorType \"Name=Slow\" \"Label=Slow\"\n"
  "MapInfo: SectorType \"Name=Fast\" \"Label=Fast\"\n"
  "MapInfo: GoalType \"Name=Pickup\" \"Label=Pickup\" \"NameRequired=1\" "
  "\"Color2=0x008080\"\n"
  "MapInfo: ArgDesc \"Name=Speed\" \"Parent=Pickup\" \"Type=int\" \"Priority=Normal\" "
  "\"Desc=\" \"Value=300\"\n"
  "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n"
  "Vizev: Pickup 2000 1000 0.000000 \"\" ICON \"P1\"\n"
  "Vizev: Pickup 3000 1000 0.000000 \"\" ICON \"P2\"\n"
  "Vizev: Slow 0 0 0.000000 \"\" ICON \"S1\" 500 500 900 900\n"
  "RedavUzov: Params \"P1\" 300\n"
  "RedavUzov: Params \"P2\" 500\n"
  "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=x\"\n"
  "TaskInfo: ArgDesc \"Name=Text\" \"Parent=Speak\" \"Type=string\" \"Priority=Important\" "
  "\"Desc=\" \"Value=hi\"\n"
  "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=w\"\n"
  "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
  "\"Desc=\" \"Value=10\"\n"
  "TaskInfo: TaskDesc \"Name=Beep\" \"Desc=\"\n"
  "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=n\"\n"
  "SchedTaskInfo: ArgDesc \"Name=Level\" \"Parent=Nightly\" \"Type=int\" "
  "\"Priority=Important\" \"Desc=\" \"Value=1\"\n"
  "SchedTaskInfo: TaskDesc \"Name=Daily\" \"Desc=d\"\n"
  "RouteInfo: Route \"Patrol\"\n"
  "RouteInfo: Task \"Wait\" 10\n"
  "RouteInfo: Task \"Speak\" \"hello\"\n"
  "RouteInfo: Route \"Quick\"\n"
  "RouteInfo: Task \"Wait\" 5\n"
  "SchedInfo: Saved \"Weekend\"\n"
  "SchedInfo: Route \"Patrol\" 08:30 60\n"
  "SchedInfo: Route \"Quick\" 10:00 30\n"
  "SchedInfo: Task \"Nightly\" 23:00 10 2\n"
  "MetaInfo: Rotation \"Value=0\"\n"
  "MetaInfo: Feature \"Name=foo\"\n"
  "_MapInfo: SectorType \"Name=Old\" \"Foo=1\"\n";

const char *CHANGE_PROCESSING = "MetaInfo: Feature \"Name=changeprocessing\"";

std::string words(size_t count)
{
  std::string text;
  for (size_t i = 0; i < count; ++i)
    text += (i > 0 ? " w" : "w") + std::to_string(i);
  return text;
}

void setFirstValue(RyQTaskData *task, int value)
{
  ASSERT_NE(nullptr, task);
  task->params()->front().setInt(value);
  task->paramsChanged(false);
}

/// A type's colour set, and set back to what it was.
std::pair<Edit, Edit> typeColor(const char *type, QColor color)
{
  auto was = std::make_shared<QColor>();
  auto set = [type](RyQMapData *map, const QColor &to, QColor *from) {
    RyQMapCoordItem *item = map->getPrototypeMgr()->itemPrototype(type);
    ASSERT_NE(nullptr, item);
    if (from != nullptr)
      *from = item->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR);
    item->userPrefs()->setColor(RyQMapItemUserPrefs::PRIMARY_COLOR, to);
    map->setEdited(RyQMapData::MAP_INFO_DATA, true);
  };
  return {[set, color, was](RyQMapData *map) { set(map, color, was.get()); },
          [set, was](RyQMapData *map) { set(map, *was, nullptr); }};
}

Edit objectValue(const char *name, int value)
{
  return [name, value](RyQMapData *map) {
    RyQCoordDataSubject *object = map->findObject(name, true);
    ASSERT_NE(nullptr, object);
    object->params()->front().setInt(value);
    map->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
  };
}

Edit definitionValue(const char *name, int value)
{
  return [name, value](RyQMapData *map) {
    setFirstValue(task(map, RyQMapData::MASTER_TASK_LIST, name), value);
    map->setEdited(RyQMapData::TASK_INFO_DATA, true);
  };
}

Edit stepValue(const char *route, int index, int value)
{
  return [route, index, value](RyQMapData *map) {
    setFirstValue(step(map, RyQMapData::ROUTE_LIST, route, index), value);
    map->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
  };
}

Edit renameRoute(const char *from, const char *to)
{
  return [from, to](RyQMapData *map) {
    RyQTaskData *route = task(map, RyQMapData::ROUTE_LIST, from);
    ASSERT_NE(nullptr, route);
    ASSERT_TRUE(route->setTaskName(to, true));
    map->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    map->setEdited(RyQMapData::SCHED_INFO_DATA, true);
  };
}

/// One line of the editor's own form, the same line in another form, and
/// the edits of the table.
struct Case
{
  const char *section;
  const char *form;
  /// The line as the editor writes it, and as the file holds it.
  std::string own;
  std::string odd;
  /// An edit of another line of the section.
  Edit other;
  /// An edit of the line itself and the edit that undoes it (none where
  /// nobody can edit the line); the line the edit writes on the editor's
  /// own map, and the one it writes from the odd line (empty: the same).
  Edit edit;
  Edit undo;
  std::string edited;
  std::string editedFromOdd;
};

std::vector<Case> cases()
{
  const QColor red(255, 0, 0);
  const Edit fastRed = typeColor("Fast", red).first;
  const std::pair<Edit, Edit> slowRed = typeColor("Slow", red);
  const int master = RyQMapData::MASTER_TASK_LIST;
  const int sched = RyQMapData::SCHEDULE_TASK_LIST;
  const std::string slow = "MapInfo: SectorType \"Name=Slow\" \"Label=Slow\"";
  const std::string slowInRed = slow + " \"Color0=0xff0000\"";
  const std::string speed = "MapInfo: ArgDesc \"Name=Speed\" \"Parent=Pickup\" \"Type=int\" "
                            "\"Priority=Normal\" \"Desc=\" \"Value=300\"";
  const std::string p1 = "RedavUzov: Params \"P1\" 300";
  const std::string speak = "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=x\"";
  const std::string beep = "TaskInfo: TaskDesc \"Name=Beep\" \"Desc=\"";
  const std::string seconds = "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" "
                              "\"Priority=Important\" \"Desc=\" \"Value=10\"";
  const std::string nightly = "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=n\"";
  const std::string patrol = "RouteInfo: Route \"Patrol\"";
  const std::string wait = "RouteInfo: Task \"Wait\" 10";
  const std::string say = "RouteInfo: Task \"Speak\" \"hello\"";
  const std::string weekend = "SchedInfo: Saved \"Weekend\"";
  const std::string item = "SchedInfo: Route \"Patrol\" 08:30 60";
  const std::string rotate = "MetaInfo: Rotation \"Value=0\"";
  const std::string foo = "MetaInfo: Feature \"Name=foo\"";
  const std::string old = "_MapInfo: SectorType \"Name=Old\" \"Foo=1\"";
  return {
    {"types", "a key the editor does not use", slow,
     "MapInfo: SectorType \"Name=Slow\" \"Foo=bar\"", fastRed, slowRed.first,
     slowRed.second, slowInRed, slowInRed + " \"Foo=bar\""},
    {"types", "unquoted words", slow, "MapInfo: SectorType Name=Slow", fastRed, slowRed.first,
     slowRed.second, slowInRed, ""},
    {"types", "blanks and tabs", slow, "MapInfo:\tSectorType   \"Name=Slow\"\t \"Label=Slow\"",
     fastRed, slowRed.first, slowRed.second, slowInRed, ""},
    {"types", "more words than a robot reads", slow,
     "MapInfo: SectorType \"Name=Slow\" \"Label=Slow\" \"Note=" + words(600) + "\"", fastRed,
     slowRed.first, slowRed.second, slowInRed, "refused"},
    {"types", "more words than a robot reads, in a key the editor reads", slow,
     "MapInfo: SectorType \"Name=Slow\" \"Label=" + words(600) + "\"", fastRed, slowRed.first,
     slowRed.second, slowInRed, "refused"},
    {"types", "leading zeros", speed,
     "MapInfo: ArgDesc Name=Speed Parent=Pickup Type=int Priority=Normal Value=0300", fastRed,
     nullptr, nullptr, "", ""},
    {"values", "unquoted words, leading zeros", p1, "RedavUzov: Params P1 0300",
     objectValue("P2", 7), objectValue("P1", 42), objectValue("P1", 300),
     "RedavUzov: Params \"P1\" 42", ""},
    {"values", "blanks and tabs", p1, "RedavUzov:  Params\t\"P1\"   300", objectValue("P2", 7),
     objectValue("P1", 42), objectValue("P1", 300), "RedavUzov: Params \"P1\" 42", ""},
    {"tasks", "a key the editor does not use", speak,
     "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=x\" \"Extra=7\"", description(master, "Beep", "b"),
     description(master, "Speak", "y"), description(master, "Speak", "x"),
     "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=y\"",
     "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=y\" \"Extra=7\""},
    {"tasks", "unquoted words", beep, "TaskInfo: TaskDesc Name=Beep",
     description(master, "Speak", "y"), description(master, "Beep", "b"),
     description(master, "Beep", ""), "TaskInfo: TaskDesc \"Name=Beep\" \"Desc=b\"", ""},
    {"tasks", "more words than a robot reads", speak,
     "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=" + words(600) + "\"",
     description(master, "Beep", "b"), description(master, "Speak", "y"), nullptr,
     "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=y\"", ""},
    {"tasks", "leading zeros", seconds,
     "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
     "\"Desc=\" \"Value=010\"",
     description(master, "Speak", "y"), definitionValue("Wait", 20),
     definitionValue("Wait", 10),
     "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
     "\"Desc=\" \"Value=20\"",
     ""},
    {"tasks", "blanks and tabs", speak, "TaskInfo:\tTaskDesc  \"Name=Speak\"  \"Desc=x\"  ",
     description(master, "Beep", "b"), description(master, "Speak", "y"),
     description(master, "Speak", "x"), "TaskInfo: TaskDesc \"Name=Speak\" \"Desc=y\"", ""},
    {"schedule tasks", "a key the editor does not use", nightly,
     "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=n\" Extra", description(sched, "Daily", "e"),
     description(sched, "Nightly", "m"), description(sched, "Nightly", "n"),
     "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=m\"",
     "SchedTaskInfo: TaskDesc \"Name=Nightly\" \"Desc=m\" Extra"},
    {"routes", "leading zeros", wait, "RouteInfo: Task \"Wait\" 010", stepText("Patrol", 1, "bye"),
     stepValue("Patrol", 0, 20), stepValue("Patrol", 0, 10), "RouteInfo: Task \"Wait\" 20", ""},
    {"routes", "a word the editor does not use", wait, "RouteInfo: Task \"Wait\" 10 slowly",
     stepText("Patrol", 1, "bye"), stepValue("Patrol", 0, 20), stepValue("Patrol", 0, 10),
     "RouteInfo: Task \"Wait\" 20", "RouteInfo: Task \"Wait\" 20 slowly"},
    {"routes", "unquoted words", patrol, "RouteInfo: Route Patrol", stepText("Patrol", 1, "bye"),
     renameRoute("Patrol", "Tour"), renameRoute("Tour", "Patrol"), "RouteInfo: Route \"Tour\"",
     ""},
    {"routes", "a word the editor does not use, renamed", patrol,
     "RouteInfo: Route \"Patrol\" nightly", stepText("Patrol", 1, "bye"),
     renameRoute("Patrol", "Tour"), renameRoute("Tour", "Patrol"), "RouteInfo: Route \"Tour\"",
     "RouteInfo: Route \"Tour\" nightly"},
    {"routes", "more words than a robot reads", say,
     "RouteInfo: Task \"Speak\" \"" + words(600) + "\"", stepValue("Patrol", 0, 20),
     stepText("Patrol", 1, "bye"), nullptr, "RouteInfo: Task \"Speak\" \"bye\"", ""},
    {"routes", "blanks and tabs", wait, "RouteInfo:\tTask\t\"Wait\"   10",
     stepText("Patrol", 1, "bye"), stepValue("Patrol", 0, 20), stepValue("Patrol", 0, 10),
     "RouteInfo: Task \"Wait\" 20", ""},
    {"schedules", "a time without its zero", item, "SchedInfo: Route \"Patrol\" 8:30 60",
     itemDuration(1, 45), itemDuration(0, 45), itemDuration(0, 60),
     "SchedInfo: Route \"Patrol\" 08:30 45", ""},
    {"schedules", "unquoted words, leading zeros", item, "SchedInfo: Route Patrol 08:30 060",
     itemDuration(1, 45), itemDuration(0, 45), itemDuration(0, 60),
     "SchedInfo: Route \"Patrol\" 08:30 45", ""},
    {"schedules", "a word the editor does not use", item,
     "SchedInfo: Route \"Patrol\" 08:30 60 weekly", itemDuration(1, 45), itemDuration(0, 45),
     itemDuration(0, 60), "SchedInfo: Route \"Patrol\" 08:30 45",
     "SchedInfo: Route \"Patrol\" 08:30 45 weekly"},
    {"schedules", "unquoted schedule, blanks and tabs", weekend, "SchedInfo:\tSaved  Weekend",
     itemDuration(1, 45), nullptr, nullptr, "", ""},
    {"meta info", "a key the editor does not use", rotate,
     "MetaInfo: Rotation \"Value=0\" \"Other=1\"", feature("bar"), rotation(90), rotation(0),
     "MetaInfo: Rotation \"Value=90\"", "MetaInfo: Rotation \"Value=90\" \"Other=1\""},
    {"meta info", "unquoted words", rotate, "MetaInfo: Rotation Value=0", feature("bar"),
     rotation(90), rotation(0), "MetaInfo: Rotation \"Value=90\"", ""},
    {"meta info", "leading zeros", rotate, "MetaInfo: Rotation \"Value=00\"", feature("bar"),
     rotation(90), rotation(0), "MetaInfo: Rotation \"Value=90\"", ""},
    {"meta info", "unquoted feature, blanks and tabs", foo, "MetaInfo:\tFeature  Name=foo",
     rotation(90), nullptr, nullptr, "", ""},
    {"inactive lines", "a key the editor does not use, unquoted, tabs", old,
     "_MapInfo:\tSectorType Name=Old  Foo=1", fastRed, nullptr, nullptr, "", ""},
  };
}

/// The info lines of the file as a robot reads them: each section's lines
/// as the library map's reader splits them.
std::string robotRead(const std::string &path)
{
  RyMapSimple map("");
  if (!map.readFile(path.c_str()))
    return "(not read)";
  std::string text;
  for (const char *section : {"MapInfo:", "TaskInfo:", "SchedTaskInfo:", "RouteInfo:",
                              "SchedInfo:", "MetaInfo:", "RedavUzov:"})
  {
    const std::list<RyArgumentBuilder *> *lines = map.getInfo(section);
    if (lines == nullptr)
      continue;
    for (const RyArgumentBuilder *line : *lines)
      text += std::string(section) + " " + std::to_string(line->getCount()) + " " +
              line->getFullString() + "\n";
  }
  return text;
}

class UneditedInfoLinesTest : public InfoLinesFixture
{
protected:
  UneditedInfoLinesTest() : InfoLinesFixture(12000) {}

  /// The editor's own form of the map, as its first save writes it.
  std::string ownForm()
  {
    return saved(twoPointMapText(SOURCE_BODY), {}, true);
  }
};

} // namespace

TEST_F(UneditedInfoLinesTest, ALineNobodyEditedIsSavedAsTheFileHeldItOnEveryRoad)
{
  RyQTestWarnings log;
  const std::string own = ownForm();
  ASSERT_FALSE(own.empty());
  ASSERT_TRUE(hasLine(own, CHANGE_PROCESSING)) << own;
  const std::string elsewhere = replaced(own, CHANGE_PROCESSING, "");
  // Made elsewhere and saved once, the editor's own form is what it was.
  ASSERT_EQ(own, saved(elsewhere, {}, false));

  for (const Case &c : cases())
  {
    SCOPED_TRACE(std::string(c.section) + ", " + c.form + ": " + c.odd.substr(0, 80));
    ASSERT_TRUE(hasLine(own, c.own)) << own;
    const std::string odd = replaced(own, c.own, c.odd);
    const std::string expectedRobot = [&] {
      const std::string path = myScratch.path("expected.map");
      writeText(path, odd);
      return robotRead(path);
    }();

    // The first save of a map made elsewhere writes every section; the
    // line goes back as it was, and the feature is added.
    const std::string first = saved(replaced(odd, CHANGE_PROCESSING, ""), {}, false);
    EXPECT_TRUE(first == odd) << first;
    EXPECT_EQ(expectedRobot, robotRead(myLastSaved));

    // Another line of the section edited, saved over the file: only that
    // line changes.
    const std::string otherOwn = saved(own, {c.other}, false);
    ASSERT_FALSE(otherOwn.empty());
    ASSERT_NE(own, otherOwn);
    const std::string otherOdd = saved(odd, {c.other}, false);
    EXPECT_TRUE(otherOdd == replaced(otherOwn, c.own, c.odd)) << otherOdd;
    // And on the first save of a map made elsewhere.
    const std::string otherFirst =
      saved(replaced(odd, CHANGE_PROCESSING, ""), {c.other}, true);
    EXPECT_TRUE(otherFirst == replaced(otherOwn, c.own, c.odd)) << otherFirst;

    if (!c.edit)
      continue;
    // The line edited (Save As): written anew, with what the editor does
    // not use of the file's line.
    const std::string editedOwn = saved(own, {c.edit}, true);
    ASSERT_TRUE(hasLine(editedOwn, c.edited)) << editedOwn;
    if (c.editedFromOdd == "refused")
    {
      QString failure;
      EXPECT_EQ("", saved(odd, {c.edit}, true, &failure));
      EXPECT_TRUE(failure.contains("more words than a map file's line holds (511 at most)"))
        << failure.toStdString();
    }
    else
    {
      const std::string editedOdd = saved(odd, {c.edit}, true);
      const std::string fromOdd = c.editedFromOdd.empty() ? c.edited : c.editedFromOdd;
      EXPECT_TRUE(editedOdd == replaced(editedOwn, c.edited, fromOdd)) << editedOdd;
      const std::string path = myScratch.path("expected.map");
      writeText(path, replaced(editedOwn, c.edited, fromOdd));
      EXPECT_EQ(robotRead(path), robotRead(myLastSaved));
    }

    // The edit undone: the line is the file's again, byte for byte.
    if (c.undo)
    {
      const std::string undone = saved(odd, {c.edit, c.undo}, false);
      EXPECT_TRUE(undone == odd) << undone;
      EXPECT_EQ(expectedRobot, robotRead(myLastSaved));
    }
  }
  EXPECT_EQ(QStringList(), assertsIn(log));
}

// An edit that leaves a line more words than a robot reads of it (its own
// words, or the words of the file's line that the editor does not use and
// keeps) is refused with the reason, and the file stays as it was; a line
// of as many words as a robot reads is saved.
TEST_F(UneditedInfoLinesTest, AnEditedLineOfMoreWordsThanARobotReadsIsRefused)
{
  struct Refusal
  {
    const char *what;
    std::string own;
    std::string odd;
    Edit edit;
    const char *section;
  };
  const int master = RyQMapData::MASTER_TASK_LIST;
  const std::vector<Refusal> refusals = {
    {"a task's description", "", "", description(master, "Speak", words(600)),
     "TaskInfo:"},
    {"a route step's text", "", "", stepText("Patrol", 1, words(600)), "RouteInfo:"},
    {"a rotation whose line keeps a long key", "MetaInfo: Rotation \"Value=0\"",
     "MetaInfo: Rotation \"Value=0\" \"Note=" + words(600) + "\"", rotation(90), "MetaInfo:"},
    {"a scheduled route whose line keeps many words",
     "SchedInfo: Route \"Patrol\" 08:30 60",
     "SchedInfo: Route \"Patrol\" 08:30 60 " + words(600), itemDuration(0, 45), "SchedInfo:"},
  };
  const std::string own = ownForm();
  ASSERT_FALSE(own.empty());
  for (const Refusal &r : refusals)
  {
    SCOPED_TRACE(r.what);
    const std::string text = r.own.empty() ? own : replaced(own, r.own, r.odd);
    ASSERT_TRUE(r.own.empty() || hasLine(own, r.own)) << own;
    QString failure;
    EXPECT_EQ("", saved(text, {r.edit}, false, &failure));
    EXPECT_TRUE(failure.contains(QString("A line of the map's %1 section has more words than a "
                                         "map file's line holds (511 at most)")
                                   .arg(r.section)))
      << failure.toStdString();
    EXPECT_TRUE(readText(myScratch.path("in" + std::to_string(myRobotId) + ".map")) == text)
      << "a refused save leaves the file as it was";
  }
  // The most words a robot reads are saved.
  const std::string most = saved(own, {stepText("Patrol", 1, words(509))}, true);
  EXPECT_TRUE(hasLine(most, "RouteInfo: Task \"Speak\" \"" + words(509) + "\"")) << most;
}
