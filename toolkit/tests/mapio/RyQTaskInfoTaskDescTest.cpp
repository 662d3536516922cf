// Task definition lines: what a line may leave out, what it may not, and
// the written section that reads back to the same definitions.

#include <gtest/gtest.h>

#include <string>

#include "RyConfigArg.h"
#include "RyQCoordDataSubject.h"
#include "RyQGoalTaskData.h"
#include "RyQMapData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestWarnings.h"

using namespace RyQSectionTest;
using RyQMapioTest::sectionOf;

namespace {

const char *const HEAD = "2D-Map\nMinPos: 0 0\nMaxPos: 10 10\nNumPoints: 0\n";

class RyQTaskInfoTaskDescTest : public SectionFixture
{
};

} // namespace

TEST_F(RyQTaskInfoTaskDescTest, DefinitionLinesFailAloneAndKeepTheFirstDefinition)
{
  RyQTestWarnings log;
  auto loaded = load(std::string(HEAD) +
                         "TaskInfo: ArgDesc \"Name=Early\" \"Parent=Plain\" \"Type=int\" "
                         "\"Priority=Normal\"\n"
                         "TaskInfo: TaskDesc \"Name=Plain\" \"Class=a||b\"\n"
                         "TaskInfo: TaskDesc \"Name=Plain\" \"Desc=second\"\n"
                         "TaskInfo: TaskDesc \"Name=Counted\" \"NumArgs=two\"\n"
                         "TaskInfo: TaskDesc \"Desc=no name\"\n"
                         "TaskInfo: ArgDesc \"Name=Flag\" \"Parent=Plain\" \"Type=bool\" "
                         "\"Priority=Normal\"\n"
                         "TaskInfo: ArgDesc \"Name=Level\" \"Parent=Plain\" \"Type=int\" "
                         "\"Priority=important\"\n"
                         "TaskInfo: ArgDesc \"Name=Level\" \"Parent=Plain\" \"Type=int\" "
                         "\"Priority=Important\"\n"
                         "TaskInfo: ArgDesc \"Name=Speed\" \"Parent=Plain\" \"Type=double\" "
                         "\"Priority=Detailed\"\n"
                         "TaskInfo: GoalTaskDesc \"Name=go\"\n"
                         "DATA\n",
                     7701);
  ASSERT_TRUE(loaded);
  // The early ArgDesc, the second Plain, the bad NumArgs, the nameless
  // line, the bool without value and the priority in the wrong case.
  EXPECT_EQ(6, loaded->producer()->loadErrorLines().size())
      << loaded->producer()->loadErrorLines().join("\n").toStdString();
  RyQTaskListData *master = loaded->mapData()->taskList(RyQMapData::MASTER_TASK_LIST);
  RyQTaskData *plain = master->findTask("Plain");
  ASSERT_NE(nullptr, plain);
  EXPECT_EQ(QStringList({"a", "b"}), plain->taskClasses());
  EXPECT_EQ(QString(""), plain->description());
  ASSERT_EQ(2u, plain->params()->size());
  EXPECT_EQ(0, plain->params()->front().getInt());
  EXPECT_DOUBLE_EQ(0.0, plain->params()->back().getDouble());
  RyQGoalTaskData *go = qobject_cast<RyQGoalTaskData *>(master->findTask("go"));
  ASSERT_NE(nullptr, go);
  EXPECT_TRUE(go->params()->empty());
  EXPECT_EQ(nullptr, master->findTask("Counted"));

  // Written back unedited: the definitions' lines as they were read, no
  // parameter line for the goal task; the lines that failed as they were
  // read, each after the line it followed (the first one first).
  const std::string failed =
      "TaskInfo: TaskDesc \"Name=Plain\" \"Desc=second\"\n"
      "TaskInfo: TaskDesc \"Name=Counted\" \"NumArgs=two\"\n"
      "TaskInfo: TaskDesc \"Desc=no name\"\n"
      "TaskInfo: ArgDesc \"Name=Flag\" \"Parent=Plain\" \"Type=bool\" \"Priority=Normal\"\n"
      "TaskInfo: ArgDesc \"Name=Level\" \"Parent=Plain\" \"Type=int\" \"Priority=important\"\n";
  const std::string early =
      "TaskInfo: ArgDesc \"Name=Early\" \"Parent=Plain\" \"Type=int\" \"Priority=Normal\"\n";
  const std::string target = myScratch.path("defs.map");
  loaded->mapData()->saveAs(QString::fromLocal8Bit(target.c_str()), "", "");
  ASSERT_TRUE(loaded->waitSave());
  EXPECT_TRUE(loaded->outcome().saveOk);
  EXPECT_EQ(early +
            "TaskInfo: GoalTaskDesc \"Name=go\"\n"
            "TaskInfo: TaskDesc \"Name=Plain\" \"Class=a||b\"\n" +
            failed +
            "TaskInfo: ArgDesc \"Name=Level\" \"Parent=Plain\" \"Type=int\" "
            "\"Priority=Important\"\n"
            "TaskInfo: ArgDesc \"Name=Speed\" \"Parent=Plain\" \"Type=double\" "
            "\"Priority=Detailed\"\n",
            sectionOf(target, "TaskInfo:"));
  // Edited, written anew: classes joined, every key given.
  plain->setDescription("plain");
  plain->params()->front().setInt(3);
  go->setDescription("go there");
  loaded->mapData()->setEdited(RyQMapData::TASK_INFO_DATA, true);
  loaded->mapData()->saveAs(QString::fromLocal8Bit(target.c_str()), "", "");
  ASSERT_TRUE(loaded->waitSave(2));
  EXPECT_TRUE(loaded->outcome().saveOk);
  EXPECT_EQ(early +
            "TaskInfo: GoalTaskDesc \"Name=go\" \"Desc=go there\"\n"
            "TaskInfo: TaskDesc \"Name=Plain\" \"Desc=plain\" \"Class=a|b\"\n" +
            failed +
            "TaskInfo: ArgDesc \"Name=Level\" \"Parent=Plain\" \"Type=int\" "
            "\"Priority=Important\" \"Desc=\" \"Value=3\"\n"
            "TaskInfo: ArgDesc \"Name=Speed\" \"Parent=Plain\" \"Type=double\" "
            "\"Priority=Detailed\"\n",
            sectionOf(target, "TaskInfo:"));
}

TEST_F(RyQTaskInfoTaskDescTest, AParameterWithoutAPriorityWordFailsTheSave)
{
  auto loaded = load(std::string(HEAD) +
                         "TaskInfo: TaskDesc \"Name=Plain\"\n"
                         "TaskInfo: ArgDesc \"Name=Level\" \"Parent=Plain\" \"Type=int\" "
                         "\"Priority=Important\"\n"
                         "DATA\n",
                     7702);
  ASSERT_TRUE(loaded);
  RyQTaskData *plain =
      loaded->mapData()->taskList(RyQMapData::MASTER_TASK_LIST)->findTask("Plain");
  ASSERT_NE(nullptr, plain);
  plain->params()->front().setPriority(3);
  RyQTestWarnings log;
  loaded->mapData()->saveAs(QString::fromLocal8Bit(myScratch.path("p.map").c_str()), "", "");
  ASSERT_TRUE(loaded->waitSave());
  EXPECT_FALSE(loaded->outcome().saveOk);
}

TEST_F(RyQTaskInfoTaskDescTest, MetaAndObjectParameterLinesCheckTheirValues)
{
  RyQTestWarnings log;
  auto loaded = load(std::string(HEAD) +
                         "MapInfo: DockType Name=Dock\n"
                         "MapInfo: ArgDesc Name=Power Parent=Dock Type=int Priority=Normal "
                         "Value=5 Min=0 Max=10\n"
                         "MapInfo: ArgDesc Name=On Parent=Dock Type=bool Priority=Normal "
                         "Value=false\n"
                         "Vizev: Dock 500 500 0.000000 \"\" ICON \"D1\"\n"
                         "MetaInfo: Scan \"File=x\" \"Size=abc\"\n"
                         "MetaInfo: Rotation \"Value=abc\"\n"
                         "MetaInfo: Rotation\n"
                         "MetaInfo: Feature \"Name=Foo\"\n"
                         "MetaInfo: Feature \"Name=FOO\"\n"
                         "RedavUzov: Params \"d1\" 7 true 99\n"
                         "RedavUzov: Params \"Nobody\" 1\n"
                         "RedavUzov: Params \"D1\" 3 maybe\n"
                         "RedavUzov: Params\n"
                         "DATA\n",
                     7703);
  ASSERT_TRUE(loaded);
  RyQMapData *mapData = loaded->mapData();
  // A "Rotation" with nothing after the keyword is not a line to apply,
  // and no failure either.  Each values line no object takes is listed
  // with the reason.
  EXPECT_EQ(9, loaded->producer()->loadErrorLines().size())
      << loaded->producer()->loadErrorLines().join("\n").toStdString();
  EXPECT_EQ(4, loaded->producer()->heldLineCount());
  EXPECT_TRUE(log.hasWarningStartingWith("RyQMetaInfoScan::processParams() scan file size"));
  EXPECT_DOUBLE_EQ(0.0, mapData->defaultRotation());
  EXPECT_EQ(QStringList({"foo"}), mapData->featureList());
  // The name matches without regard to case; a line with a value too many
  // or a bad value gives the object none of its values.
  RyQCoordDataSubject *dock = mapData->findObject("D1", true);
  ASSERT_NE(nullptr, dock);
  EXPECT_EQ(5, dock->params()->front().getInt());
  EXPECT_FALSE(dock->params()->back().getBool());
}
