// Every info section of a map file through the real load and save: task
// definitions, routes with every kind of task line, schedules, vizev
// parameters and meta info are read into the map data and written back,
// each section as the file held it where its order is fixed.

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <cstdio>
#include <string>
#include <vector>

#include "RyConfigArg.h"
#include "RyQCoordDataSubject.h"
#include "RyQGoalTaskData.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQMapioTestSupport.h"
#include "RyQRouteData.h"
#include "RyQRouteInfo.h"
#include "RyQScanFileInfo.h"
#include "RyQSchedGroupData.h"
#include "RyQScheduleData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestWarnings.h"

using namespace RyQMapioTest;

namespace {

// The start of every test map here, with the info sections appended after it. Dock declares Power
// before Mode, so a "Params" line gives its values in that order: in "Dock 1" 300 "two words" the
// 300 is Power and the text is Mode. G1 and G2 are the goals that the route lines name, so
// renaming an object here means changing those lines too.
const char *const HEAD =
    "2D-Map\n"
    "MinPos: 0 0\n"
    "MaxPos: 1000 1000\n"
    "NumPoints: 2\n"
    "Resolution: 20\n"
    "MapInfo: GoalType Name=Goal\n"
    "MapInfo: DockType Name=Dock\n"
    "MapInfo: ArgDesc Name=Power Parent=Dock Type=int Priority=Normal Value=5\n"
    "MapInfo: ArgDesc Name=Mode Parent=Dock Type=string Priority=Normal Value=fast\n"
    "Vizev: Goal 100 200 45.000000 \"\" ICON \"G1\"\n"
    "Vizev: Goal 300 400 0.000000 \"\" ICON \"G2\"\n"
    "Vizev: Dock 500 500 0.000000 \"\" ICON \"Dock 1\"\n"
    "Vizev: Dock 600 600 0.000000 \"\" ICON \"A dock\"\n";

// Compared with the saved section as one string, so the order of lines and of quoted fields
// matters. The order of a task's ArgDesc lines is also the order of the values on its route lines:
// Say takes Text, Volume, Loud, as in "hello" 0.5 false.
const char *const TASK_INFO =
    "TaskInfo: GoalTaskDesc \"Name=goto\" \"Desc=Go to a goal\"\n"
    "TaskInfo: ArgDesc \"Name=Goal\" \"Parent=goto\" \"Type=string\" \"Priority=Important\" "
    "\"Desc=The goal\"\n"
    "TaskInfo: TaskDesc \"Name=Say\" \"Desc=Speak\"\n"
    "TaskInfo: ArgDesc \"Name=Text\" \"Parent=Say\" \"Type=string\" \"Priority=Normal\" "
    "\"Desc=\" \"Value=hello\"\n"
    "TaskInfo: ArgDesc \"Name=Volume\" \"Parent=Say\" \"Type=double\" \"Priority=Detailed\" "
    "\"Desc=\" \"Value=0.5\"\n"
    "TaskInfo: ArgDesc \"Name=Loud\" \"Parent=Say\" \"Type=bool\" \"Priority=Normal\" "
    "\"Desc=\" \"Value=false\"\n"
    "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\" \"Class=Basic|Timed\"\n"
    "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
    "\"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n";

// Written order: every-goal lists, object lists (G1 before G2), macros by
// name, routes by name.  "Later" is used before the line that defines it.
const char *const ROUTE_INFO =
    "RouteInfo: EveryBefore \"_everyBefore\"\n"
    "RouteInfo: Task \"Say\" \"before it\"\n"
    "RouteInfo: EveryAfter \"_everyAfter\"\n"
    "RouteInfo: GoalBefore \"G1\"\n"
    "RouteInfo: Task \"Wait\" 5\n"
    "RouteInfo: GoalAfter \"G2\"\n"
    "RouteInfo: Task \"Say\" \"hello\" 0.5 false\n"
    "RouteInfo: Macro \"Inspect\"\n"
    "RouteInfo: Task \"Say\" \"look around\" 0.75 true\n"
    "RouteInfo: MacroTask \"Later\"\n"
    "RouteInfo: Macro \"Later\"\n"
    "RouteInfo: Task \"Wait\" 10\n"
    "RouteInfo: Route \"Patrol\"\n"
    "RouteInfo: GoalTask \"goto\" \"G1\"\n"
    "RouteInfo: _goalBefore \"G1\"\n"
    "RouteInfo: _goto \"G1\"\n"
    "RouteInfo: GoalTask \"goto\" \"G2\"\n"
    "RouteInfo: _everyBefore \"G2\"\n"
    "RouteInfo: _goto \"G2\"\n"
    "RouteInfo: _goalAfter \"G2\"\n"
    "RouteInfo: MacroTask \"Inspect\"\n"
    "RouteInfo: Route \"Quick\"\n";

// Charge is defined here and not in TASK_INFO because it is used as a schedule item. Its Monday
// line in the schedules ends in 45, which differs from the default of 30, so a lost value would
// show in the saved text.
const char *const SCHED_TASK_INFO =
    "SchedTaskInfo: TaskDesc \"Name=Charge\" \"Desc=Charge the battery\"\n"
    "SchedTaskInfo: ArgDesc \"Name=Minutes\" \"Parent=Charge\" \"Type=int\" "
    "\"Priority=Normal\" \"Desc=\" \"Value=30\"\n";

// The Monday items stand out of time order; "9:00" is typed by hand, and
// stays so while nobody edits its item.
const char *const SCHED_INFO_IN =
    "SchedInfo: Saved \"Weekend\"\n"
    "SchedInfo: Route \"Patrol\" 08:30 60\n"
    "SchedInfo: Holiday \"Christmas\" 2009-12-25\n"
    "SchedInfo: Group \"Route List\" 10:00 90 true false\n"
    "SchedInfo: GroupRoute \"Patrol\"\n"
    "SchedInfo: GroupRoute \"Quick\"\n"
    "SchedInfo: Current \"_Monday\"\n"
    "SchedInfo: Route \"Quick\" 9:00 15\n"
    "SchedInfo: Task \"Charge\" 07:00 20 45\n";

// Differs from the input in two ways. All seven weekdays get a Current line, in name order from
// _Friday to _Wednesday, even those without items. The Monday items are put in order of time, so
// Charge at 07:00 moves ahead of Quick at 9:00, whose text is still written without a leading
// zero.
const char *const SCHED_INFO_OUT =
    "SchedInfo: Saved \"Weekend\"\n"
    "SchedInfo: Route \"Patrol\" 08:30 60\n"
    "SchedInfo: Holiday \"Christmas\" 2009-12-25\n"
    "SchedInfo: Group \"Route List\" 10:00 90 true false\n"
    "SchedInfo: GroupRoute \"Patrol\"\n"
    "SchedInfo: GroupRoute \"Quick\"\n"
    "SchedInfo: Current \"_Friday\"\n"
    "SchedInfo: Current \"_Monday\"\n"
    "SchedInfo: Task \"Charge\" 07:00 20 45\n"
    "SchedInfo: Route \"Quick\" 9:00 15\n"
    "SchedInfo: Current \"_Saturday\"\n"
    "SchedInfo: Current \"_Sunday\"\n"
    "SchedInfo: Current \"_Thursday\"\n"
    "SchedInfo: Current \"_Tuesday\"\n"
    "SchedInfo: Current \"_Wednesday\"\n";

// Has no changeprocessing feature, so the one in the expected output can only come from the load
// or the save. It lands between alpha and pro because the features are written in name order.
const char *const META_INFO =
    "MetaInfo: Scan \"File=run 1.2d\" \"LastModified=2009-05-14T16:02:33\" \"Size=1234\" "
    "\"Processsed=2009-05-15T08:00:00\" \"Duration=42\" \"Mode=fast\"\n"
    "MetaInfo: Rotation \"Value=123.457\"\n"
    "MetaInfo: Feature \"Name=alpha\"\n"
    "MetaInfo: Feature \"Name=pro\"\n";

// A saved map also records that it supports change processing.
const char *const META_INFO_OUT =
    "MetaInfo: Scan \"File=run 1.2d\" \"LastModified=2009-05-14T16:02:33\" \"Size=1234\" "
    "\"Processsed=2009-05-15T08:00:00\" \"Duration=42\" \"Mode=fast\"\n"
    "MetaInfo: Rotation \"Value=123.457\"\n"
    "MetaInfo: Feature \"Name=alpha\"\n"
    "MetaInfo: Feature \"Name=changeprocessing\"\n"
    "MetaInfo: Feature \"Name=pro\"\n";

// Objects of a type with parameters, by name: "A dock" before "Dock 1".
const char *const VIZEV_INFO =
    "RedavUzov: Params \"A dock\" 5 \"fast\"\n"
    "RedavUzov: Params \"Dock 1\" 300 \"two words\"\n";

// Goes last, after every info section. Its two points agree with "NumPoints: 2" in the header, so
// a point added here needs the count changed as well.
const char *const TAIL = "DATA\n10 10\n20 20\n";

// Adds nothing to its base; it gives these tests a suite name of their own.
class RyQInfoSectionFactoriesTest : public RyQSectionTest::SectionFixture
{
};

// Answers null for a null list, so a lookup that failed earlier reaches the caller's ASSERT_NE as
// null instead of crashing the test. The casts wrapped around it pass a null pointer through
// unchanged.
RyQTaskData *taskAt(RyQTaskListData *list, int index)
{
  return (list != nullptr) ? list->task(index) : nullptr;
}

} // namespace

// Joins the constants into one map, checks what the load made of each section, saves under a
// second name and compares the file section by section. Only the schedules and the meta info have
// a separate expected text; the other sections must come back exactly as they went in.
TEST_F(RyQInfoSectionFactoriesTest, EverySectionLoadsIntoTheMapDataAndSavesBack)
{
  // Declared outside the inner block because the saved file is read again after the loaded map is
  // gone.
  ScratchDir scratch;
  const std::string source = scratch.path("sections.map");
  const std::string target = scratch.path("saved.map");
  // The std::string around HEAD is needed: two plain char pointers cannot be added, and it turns
  // the whole chain into string concatenation.
  ASSERT_TRUE(writeText(source, std::string(HEAD) + TASK_INFO + ROUTE_INFO + SCHED_TASK_INFO +
                                    SCHED_INFO_IN + META_INFO + VIZEV_INFO + TAIL));
  {
    LoadedMap loaded(source, 7301);
    ASSERT_TRUE(loaded.waitRead());
    EXPECT_TRUE(loaded.outcome().readOk) << loaded.outcome().readText.toStdString();
    // A line the reader could not use is reported here by its text, which explains a failure
    // further down better than a missing task would.
    EXPECT_TRUE(loaded.producer()->loadErrorLines().isEmpty())
        << loaded.producer()->loadErrorLines().join("\n").toStdString();
    RyQMapData *mapData = loaded.mapData();
    ASSERT_NE(nullptr, mapData);

    // Task definitions.
    RyQTaskListData *master = mapData->taskList(RyQMapData::MASTER_TASK_LIST);
    // Eight TaskInfo lines give three tasks: the five ArgDesc lines become parameters of the task
    // named in Parent.
    ASSERT_EQ(3, master->count());
    RyQTaskData *wait = master->findTask("Wait");
    ASSERT_NE(nullptr, wait);
    // The Class field is split at the bar, and the order of its parts is kept.
    EXPECT_EQ(QStringList({"Basic", "Timed"}), wait->taskClasses());
    // Stops the test before front() is called on an empty container, which would be undefined
    // behaviour.
    ASSERT_EQ(1u, wait->params()->size());
    EXPECT_EQ(3600, wait->params()->front().getMaxInt());
    // GoalTaskDesc, unlike TaskDesc, must produce the goal task class; a plain task of the same
    // name would fail the cast.
    EXPECT_NE(nullptr, qobject_cast<RyQGoalTaskData *>(master->findTask("goto")));

    // Routes: goal tasks with their switches, then the macro reference.
    RyQRouteData *patrol = qobject_cast<RyQRouteData *>(
        mapData->taskList(RyQMapData::ROUTE_LIST)->findTask("Patrol"));
    ASSERT_NE(nullptr, patrol);
    RyQTaskListData *patrolList = patrol->taskList(0);
    // Eight lines follow the Route line but only three are steps. Those starting with an
    // underscore set switches on the goal task above them.
    ASSERT_EQ(3, patrolList->count());
    RyQGoalTaskData *toG1 = qobject_cast<RyQGoalTaskData *>(taskAt(patrolList, 0));
    RyQGoalTaskData *toG2 = qobject_cast<RyQGoalTaskData *>(taskAt(patrolList, 1));
    ASSERT_NE(nullptr, toG1);
    ASSERT_NE(nullptr, toG2);
    // List 0 belongs to _everyBefore, 1 to _goalBefore and 2 to _goalAfter. G1 has only the
    // _goalBefore line of these, so 0 is off and 1 is on; G2 has _everyBefore and _goalAfter, so 0
    // and 2 are on.
    EXPECT_FALSE(toG1->isTaskListEnabled(0));
    EXPECT_TRUE(toG1->isTaskListEnabled(1));
    EXPECT_TRUE(toG2->isTaskListEnabled(0));
    EXPECT_TRUE(toG2->isTaskListEnabled(2));
    // A non-empty goal list without its attribute line stays off.
    EXPECT_FALSE(toG2->isTaskListEnabled(1) && !toG2->isTaskListEmpty(1));
    RyQMacroRefTaskData *ref = qobject_cast<RyQMacroRefTaskData *>(taskAt(patrolList, 2));
    ASSERT_NE(nullptr, ref);
    EXPECT_EQ(QString("Inspect"), ref->taskName());

    // The forward reference points at the macro defined below it.
    RyQTaskListData *macros = mapData->taskList(RyQMapData::MACRO_TASK_LIST);
    RyQMacroTaskData *inspect = qobject_cast<RyQMacroTaskData *>(macros->findTask("Inspect"));
    ASSERT_NE(nullptr, inspect);
    RyQMacroRefTaskData *laterRef =
        qobject_cast<RyQMacroRefTaskData *>(taskAt(inspect->taskList(0), 1));
    ASSERT_NE(nullptr, laterRef);
    // Compares pointers: the reference must lead to the very macro in the list, not to a copy or a
    // placeholder with the same name.
    EXPECT_EQ(macros->findTask("Later"), laterRef->getRefTask());
    RyQTaskData *say = taskAt(inspect->taskList(0), 0);
    ASSERT_NE(nullptr, say);
    ASSERT_EQ(3u, say->params()->size());
    EXPECT_STREQ("look around", say->params()->front().getString());

    // Schedules: the hand-typed 9:00 reads as nine o'clock.
    RyQScheduleData *christmas = qobject_cast<RyQScheduleData *>(
        mapData->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST)->findTask("Christmas"));
    ASSERT_NE(nullptr, christmas);
    EXPECT_EQ(QDate(2009, 12, 25), christmas->date());
    RyQSchedGroupData *group =
        qobject_cast<RyQSchedGroupData *>(taskAt(christmas->taskList(0), 0));
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(group->isOrdered());
    // The GroupRoute lines belong to the group's own list, not to the Christmas schedule that
    // holds the group.
    EXPECT_EQ(2, group->taskList(0)->count());
    RyQScheduleData *monday = qobject_cast<RyQScheduleData *>(
        mapData->taskList(RyQMapData::CURRENT_SCHEDULE_LIST)->findTask("_Monday"));
    ASSERT_NE(nullptr, monday);
    ASSERT_EQ(2, monday->taskList(0)->count());
    // Quick is still first here although it starts later than Charge: loading keeps the file's
    // order, and the sorted order is expected only in the saved text.
    RyQHasSchedTime *quick = dynamic_cast<RyQHasSchedTime *>(taskAt(monday->taskList(0), 0));
    ASSERT_NE(nullptr, quick);
    // Only the clock part is compared, whatever date the item carries.
    EXPECT_EQ(QTime(9, 0), quick->time().time());

    // Meta info and vizev parameters.
    EXPECT_DOUBLE_EQ(123.457, mapData->defaultRotation());
    RyQScanFileInfo scan;
    ASSERT_TRUE(mapData->scanFileInfo(&scan));
    // The space in the name survives because the quotes enclose the whole File=run 1.2d argument.
    EXPECT_EQ(std::string("run 1.2d"), scan.myFileName);
    EXPECT_EQ(1234u, scan.myFileSize);
    RyQCoordDataSubject *dock = mapData->findObject("Dock 1", true);
    ASSERT_NE(nullptr, dock);
    ASSERT_EQ(2u, dock->params()->size());
    EXPECT_STREQ("two words", dock->params()->back().getString());

    mapData->saveAs(QString::fromLocal8Bit(target.c_str()), "", "");
    // The outcome of the save may be read only after this wait has succeeded.
    ASSERT_TRUE(loaded.waitSave());
    EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
  }
  EXPECT_EQ(TASK_INFO, sectionOf(target, "TaskInfo:"));
  EXPECT_EQ(ROUTE_INFO, sectionOf(target, "RouteInfo:"));
  EXPECT_EQ(SCHED_TASK_INFO, sectionOf(target, "SchedTaskInfo:"));
  EXPECT_EQ(SCHED_INFO_OUT, sectionOf(target, "SchedInfo:"));
  EXPECT_EQ(META_INFO_OUT, sectionOf(target, "MetaInfo:"));
  EXPECT_EQ(VIZEV_INFO, sectionOf(target, "RedavUzov:"));
}

// Objects the map keeps inactive (for another program) keep their
// parameter values through a save: their "Params" lines are written with
// those of the active objects, whatever their type; a line that a reader
// would give to another object of the same name is not written.
TEST_F(RyQInfoSectionFactoriesTest, InactiveObjectsKeepTheirParameterLines)
{
  ScratchDir scratch;
  const std::string source = scratch.path("inactive.map");
  const std::string target = scratch.path("inactive-saved.map");
  // A leading underscore marks a line as inactive. Z9 has an inactive type with one parameter,
  // Spare is an inactive object of the active type Dock, and "dock 1" differs from the active
  // "Dock 1" only in case and has no Params line.
  ASSERT_TRUE(writeText(
      source, std::string(HEAD) +
                  "_MapInfo: DockType Name=OldDock\n"
                  "_MapInfo: ArgDesc Name=Power Parent=OldDock Type=int Priority=Normal "
                  "Value=5\n"
                  "_Vizev: OldDock 700 700 0.000000 \"\" ICON \"Z9\"\n"
                  "_Vizev: Dock 800 800 0.000000 \"\" ICON \"Spare\"\n"
                  "_Vizev: Dock 900 900 0.000000 \"\" ICON \"dock 1\"\n"
                  "RedavUzov: Params \"A dock\" 5 \"fast\"\n"
                  "RedavUzov: Params \"Dock 1\" 300 \"two words\"\n"
                  "RedavUzov: Params \"Spare\" 77 \"slow\"\n"
                  "RedavUzov: Params \"Z9\" 9\n" +
                  TAIL));
  // Reads the first parameter, which is Power for both Dock and OldDock. A missing object or one
  // without parameters gives -1, a value no line in this map uses, so the comparison fails instead
  // of dereferencing null.
  auto powerOf = [](RyQMapData *mapData, const char *name, bool active) {
    RyQCoordDataSubject *object = mapData->findObject(name, active);
    return (object != nullptr) && (object->params() != nullptr) && !object->params()->empty()
               ? object->params()->front().getInt()
               : -1;
  };
  {
    LoadedMap loaded(source, 7311);
    ASSERT_TRUE(loaded.waitRead());
    EXPECT_TRUE(loaded.producer()->loadErrorLines().isEmpty())
        << loaded.producer()->loadErrorLines().join("\n").toStdString();
    // Both types default Power to 5, so 9 and 77 can only come from the Params lines. Checked
    // before saving, so that a fault in loading is not taken for one in saving.
    ASSERT_EQ(9, powerOf(loaded.mapData(), "Z9", false));
    ASSERT_EQ(77, powerOf(loaded.mapData(), "Spare", false));
    loaded.mapData()->saveAs(QString::fromLocal8Bit(target.c_str()), "", "");
    ASSERT_TRUE(loaded.waitSave());
    EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
  }
  // Sorted by name as ever; the inactive "dock 1" has no line of its own,
  // since a reader gives a "Dock 1" line to the active object.
  EXPECT_EQ("RedavUzov: Params \"A dock\" 5 \"fast\"\n"
            "RedavUzov: Params \"Dock 1\" 300 \"two words\"\n"
            "RedavUzov: Params \"Spare\" 77 \"slow\"\n"
            "RedavUzov: Params \"Z9\" 9\n",
            sectionOf(target, "RedavUzov:"));
  // Reads the saved file back, since correct text alone does not show that each line reaches the
  // right object again.
  LoadedMap again(target, 7312);
  ASSERT_TRUE(again.waitRead());
  EXPECT_EQ(9, powerOf(again.mapData(), "Z9", false));
  EXPECT_EQ(77, powerOf(again.mapData(), "Spare", false));
  // The active dock must keep its 300; a line written for the inactive "dock 1" would have been
  // read into this object.
  EXPECT_EQ(300, powerOf(again.mapData(), "Dock 1", true));
}
