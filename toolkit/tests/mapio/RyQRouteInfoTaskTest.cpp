// Route info task lines through a load and a save: values written in
// their fixed forms (real numbers so that they read back the same), the reading context never reaching another map,
// and tasks that cannot be written reported instead of dropped quietly.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <list>
#include <vector>
#include <sstream>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyMapSimple.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQTestWarnings.h"
#include "RyQRouteData.h"
#include "RyQSectionTestMaps.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

using namespace RyQSectionTest;

namespace {

std::string fileText(const std::string &path)
{
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

RyQTaskListData *routeList(RyQMapData *mapData, const char *name)
{
  RyQTaskData *route = mapData->taskList(RyQMapData::ROUTE_LIST)->findTask(name);
  return (route != nullptr) ? route->taskList(0) : nullptr;
}

class RyQRouteInfoTaskTest : public SectionFixture
{
protected:
  /// Saves the map under a new name; the outcome's success flag.
  bool save(RyQMapioTest::LoadedMap *loaded, const std::string &name)
  {
    const int before = loaded->outcome().saveCount;
    loaded->mapData()->saveAs(QString::fromLocal8Bit(myScratch.path(name).c_str()), "", "");
    EXPECT_TRUE(loaded->waitSave(before + 1));
    return loaded->outcome().saveOk;
  }
};

} // namespace

TEST_F(RyQRouteInfoTaskTest, ValuesAreWrittenInTheirFixedFormsAndTrailingDefaultsLeftOut)
{
  auto loaded = load(basicMap("RouteInfo: Task \"Say\" \"two  spaced\" 0.1 true\n"
                              "RouteInfo: Task \"Say\" \"hello\" 1234567\n"
                              "RouteInfo: Task \"Say\" \"hello\" 0.5 false\n"
                              "RouteInfo: Task \"Say\"\n"),
                     7501);
  ASSERT_TRUE(loaded);
  RyQTaskListData *quick = routeList(loaded->mapData(), "Quick");
  ASSERT_EQ(4, quick->count());
  // A task line with fewer values takes the rest from the definition.
  EXPECT_STREQ("hello", quick->task(3)->params()->front().getString());
  // A step added in the editor, of the definition's values.
  RyQTaskData *definition =
    loaded->mapData()->taskList(RyQMapData::MASTER_TASK_LIST)->findTask("Say");
  ASSERT_NE(nullptr, definition);
  RyQTaskData *added = definition->clone();
  ASSERT_TRUE(quick->append(added, false));
  loaded->mapData()->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
  ASSERT_TRUE(save(loaded.get(), "values.map"));
  const std::string saved = RyQMapioTest::sectionOf(myScratch.path("values.map"), "RouteInfo:");
  // A line whose values come back as they were keeps the file's blanks;
  // one nobody edited stays as it was, also when it leaves values out; a
  // new one whose values are all the definition's gives them all.
  EXPECT_NE(std::string::npos,
            saved.find("RouteInfo: Route \"Quick\"\n"
                       "RouteInfo: Task \"Say\" \"two  spaced\" 0.1 true\n"
                       "RouteInfo: Task \"Say\" \"hello\" 1234567\n"
                       "RouteInfo: Task \"Say\" \"hello\" 0.5 false\n"
                       "RouteInfo: Task \"Say\"\n"
                       "RouteInfo: Task \"Say\" \"hello\" 0.5 false\n"))
      << saved;
}

TEST_F(RyQRouteInfoTaskTest, BadLinesFailAloneAndAreListed)
{
  RyQTestWarnings log;
  auto loaded = load(basicMap("RouteInfo: Task \"Wait\" soon\n"
                              "RouteInfo: Task \"Wait\" 4000\n"
                              "RouteInfo: Task \"Unknown\" 1\n"
                              "RouteInfo: GoalTask \"goto\" \"Nowhere\"\n"
                              "RouteInfo: _goalBefore \"Nowhere\"\n"
                              "RouteInfo: Route \"Patrol\"\n"
                              "RouteInfo: Task \"Wait\" 1\n"
                              "RouteInfo: Route \"Third\"\n"
                              "RouteInfo: Task \"Wait\" 2\n"),
                     7502);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(loaded->outcome().readText.startsWith("Errors were detected in the route"))
      << loaded->outcome().readText.toStdString();
  // The task under the failed list line is read but kept nowhere.
  EXPECT_EQ(6, loaded->producer()->loadErrorLines().size())
      << loaded->producer()->loadErrorLines().join("\n").toStdString();
  EXPECT_EQ(0, routeList(loaded->mapData(), "Quick")->count());
  // The second "Patrol" failed; its task went nowhere, and the next list
  // line started normally.
  EXPECT_EQ(2, routeList(loaded->mapData(), "Patrol")->count());
  EXPECT_EQ(1, routeList(loaded->mapData(), "Third")->count());
}

TEST_F(RyQRouteInfoTaskTest, ASectionNeverReachesTheListsOfAnotherMap)
{
  auto first = load(basicMap(), 7503);
  ASSERT_TRUE(first);
  // The section of the second map begins with task lines, before any list.
  const std::string second =
      "2D-Map\nMinPos: 0 0\nMaxPos: 10 10\nNumPoints: 0\n"
      "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=\"\n"
      "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
      "\"Desc=\" \"Value=1\"\n"
      "RouteInfo: Task \"Wait\" 3\n"
      "RouteInfo: Task \"Wait\" 4\n"
      "RouteInfo: Route \"Own\"\n"
      "RouteInfo: Task \"Wait\" 5\n"
      "DATA\n";
  auto other = load(second, 7504);
  ASSERT_TRUE(other);
  EXPECT_EQ(0, routeList(first->mapData(), "Quick")->count());
  EXPECT_EQ(1, routeList(other->mapData(), "Own")->count());
}

TEST_F(RyQRouteInfoTaskTest, UndefinedMacroReferencesAreRemovedAndListedAsLoadProblems)
{
  RyQTestWarnings log;
  auto loaded = load(basicMap("RouteInfo: MacroTask \"Nowhere\"\n"
                              "RouteInfo: MacroTask \"Inspect\"\n"
                              "RouteInfo: MacroTask \"Defined Later\"\n"
                              "RouteInfo: MacroTask \"Nowhere\"\n"
                              "RouteInfo: MacroTask \"Gone\"\n"
                              "RouteInfo: Macro \"Defined Later\"\n"
                              "RouteInfo: Task \"Wait\" 1\n"),
                     7505);
  ASSERT_TRUE(loaded);
  RyQTaskListData *quick = routeList(loaded->mapData(), "Quick");
  ASSERT_EQ(2, quick->count());
  EXPECT_EQ(QString("Inspect"), quick->task(0)->taskName());
  EXPECT_EQ(QString("Defined Later"), quick->task(1)->taskName());
  EXPECT_TRUE(log.hasWarningStartingWith(
      "RyQRouteInfoMacroTask::resolveMacroRefs() macro Nowhere is not defined"))
      << log.warnings().join("\n").toStdString();
  // The user is told, one line per missing macro, and the map still opens
  // with the route message.
  EXPECT_EQ(QStringList({"RouteInfo: MacroTask \"Nowhere\"", "RouteInfo: MacroTask \"Gone\""}),
            loaded->producer()->loadErrorLines());
  EXPECT_TRUE(loaded->outcome().readOk);
  EXPECT_TRUE(loaded->outcome().readText.startsWith(
      "Errors were detected in the route / macro definitions.\n"))
      << loaded->outcome().readText.toStdString();

  // A map whose references all resolve lists nothing.
  auto clean = load(basicMap("RouteInfo: MacroTask \"Inspect\"\n"), 7506);
  ASSERT_TRUE(clean);
  EXPECT_EQ(QStringList(), clean->producer()->loadErrorLines());
  EXPECT_EQ(QString(""), clean->outcome().readText);
}

TEST_F(RyQRouteInfoTaskTest, TasksThatCannotBeWrittenMakeTheSaveFail)
{
  struct Case
  {
    const char *what;
    std::function<void(RyQMapData *)> change;
    const char *logStart;
  };
  const std::vector<Case> cases = {
      {"definition removed",
       [](RyQMapData *mapData) {
         RyQTaskListData *master = mapData->taskList(RyQMapData::MASTER_TASK_LIST);
         RyQTaskData *say = master->findTask("Say");
         master->remove(say, false);
         delete say;
       },
       "RyQRouteInfoTask::addArgBuilder() cannot save task Say"},
      // White space other than blanks no quoted field can hold.
      {"tab in a route name",
       [](RyQMapData *mapData) {
         mapData->taskList(RyQMapData::ROUTE_LIST)->findTask("Quick")->setTaskName("Qu\tick",
                                                                                  false);
       },
       "RyQRouteInfoList::addArgBuilder() cannot save list Qu\\x09ick"},
      {"line break in a string value",
       [](RyQMapData *mapData) {
         mapData->taskList(RyQMapData::MACRO_TASK_LIST)
             ->findTask("Inspect")
             ->taskList(0)
             ->task(0)
             ->params()
             ->front()
             .setString("two\nlines");
       },
       "RyQRouteInfoTask::addParamArg() parameter Text"},
  };
  int robotId = 7510;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    auto loaded = load(basicMap(), ++robotId);
    ASSERT_TRUE(loaded);
    c.change(loaded->mapData());
    RyQTestWarnings log;
    EXPECT_FALSE(save(loaded.get(), "changed.map"));
    EXPECT_TRUE(log.hasWarningStartingWith(c.logStart)) << log.warnings().join("\n").toStdString();
  }
}

// Route names and text values that a name field would not take, read from
// a file (a double quote, blanks at the ends or doubled, a backslash before
// a blank), are saved so that they read back exactly as they were read: by
// the editor and by the robot library's reader alike, saved again unedited
// or written anew.
TEST_F(RyQRouteInfoTaskTest, QuotesAndOddBlanksReadFromAFileAreSavedAsTheyWereRead)
{
  const char *const texts[] = {"Qu\"ick", "say \"hi\"", "\"", " lead", "trail ",
                               "two  blanks", "a\\ b", "ends in \\", "\xe9t\xe9 \"1\""};
  int robotId = 7520;
  for (const char *text : texts)
  {
    SCOPED_TRACE(text);
    const QString name = QString::fromLatin1(text);
    auto loaded = load(basicMap(), ++robotId);
    ASSERT_TRUE(loaded);
    RyQMapData *mapData = loaded->mapData();
    mapData->taskList(RyQMapData::ROUTE_LIST)->findTask("Quick")->setTaskName(name, false);
    mapData->taskList(RyQMapData::MACRO_TASK_LIST)
        ->findTask("Inspect")
        ->taskList(0)
        ->task(0)
        ->params()
        ->front()
        .setString(text);
    mapData->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    ASSERT_TRUE(save(loaded.get(), "kept.map"));
    const std::string path = myScratch.path("kept.map");

    // The editor reads them back, and saves them again as they were read.
    for (const char *copy : {"kept.map", "again.map"})
    {
      auto again = load(fileText(myScratch.path(copy)), ++robotId);
      ASSERT_TRUE(again);
      EXPECT_TRUE(again->outcome().readText.isEmpty()) << again->outcome().readText.toStdString();
      EXPECT_NE(nullptr, again->mapData()->taskList(RyQMapData::ROUTE_LIST)->findTask(name));
      RyQTaskData *inspect =
          again->mapData()->taskList(RyQMapData::MACRO_TASK_LIST)->findTask("Inspect");
      ASSERT_NE(nullptr, inspect);
      ASSERT_EQ(1, inspect->taskList(0)->count());
      EXPECT_STREQ(text, inspect->taskList(0)->task(0)->params()->front().getString());
      if (std::string(copy) == "kept.map")
      {
        ASSERT_TRUE(save(again.get(), "again.map"));
      }
    }

    // The library reads the file whole, each name one quoted word.
    RyMapSimple map;
    ASSERT_TRUE(map.readFile(path.c_str()));
    EXPECT_EQ(0, map.getUnreadLineCount());
    std::list<RyArgumentBuilder *> *lines = map.getInfo("RouteInfo:");
    ASSERT_NE(nullptr, lines);
    int found = 0;
    for (RyArgumentBuilder *line : *lines)
    {
      const std::string keyword = line->getCount() > 0 ? line->getArg(0) : "";
      const std::string quoted = std::string("\"") + text + "\"";
      if (keyword == "Route" && line->getCount() == 2 && quoted == line->getArg(1))
        ++found;
      if (keyword == "Task" && line->getCount() >= 3 && quoted == line->getArg(2))
        ++found;
    }
    EXPECT_EQ(2, found) << RyQMapioTest::sectionOf(path, "RouteInfo:");
  }
}

// A save changes no real number: the task lines of routes and of schedules
// and the map's rotation, edited, are written in the shortest text that
// reads back as the same value; texts written before in the six-digit
// form read as they always did, and stay as they are while nobody edits
// their lines.
TEST_F(RyQRouteInfoTaskTest, RealNumbersInTaskLinesAndTheRotationReadBackTheSame)
{
  struct Case
  {
    const char *text;
    const char *written;
  };
  const Case cases[] = {
    {"1234567", "1234567"},
    {"2.718281828", "2.718281828"},
    {"123.456789", "123.456789"},
    {"0.1", "0.1"},
    {"-0.30000000000000004", "-0.30000000000000004"},
    {"1.23457e+06", "1234570"},
    {"123.457", "123.457"},
  };
  const std::string schedSections =
      "SchedTaskInfo: TaskDesc \"Name=Beep\" \"Desc=Beep\"\n"
      "SchedTaskInfo: ArgDesc \"Name=Pitch\" \"Parent=Beep\" \"Type=double\" "
      "\"Priority=Normal\" \"Desc=\" \"Value=1\"\n"
      "SchedInfo: Current \"_Monday\"\n"
      "SchedInfo: Task \"Beep\" 07:00 1 ";
  auto mapOf = [&schedSections](const std::string &text) {
    return basicMap(std::string("RouteInfo: Task \"Say\" \"y\" ") + text + "\n",
                    schedSections + text + "\nMetaInfo: Rotation \"Value=" + text + "\"\n");
  };
  int robotId = 7510;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    const double value = std::strtod(c.text, nullptr);
    for (bool isEdited : {false, true})
    {
    // Edited, the values were something else before.
    auto loaded = load(mapOf(isEdited ? "7" : c.text), robotId++);
    ASSERT_TRUE(loaded);
    RyQTaskListData *quick = routeList(loaded->mapData(), "Quick");
    ASSERT_EQ(1, quick->count());
    RyQTaskData *item = loaded->mapData()
                          ->taskList(RyQMapData::CURRENT_SCHEDULE_LIST)
                          ->findTask("_Monday")
                          ->taskList(0)
                          ->task(0);
    ASSERT_NE(nullptr, item);
    if (isEdited)
    {
      std::next(quick->task(0)->params()->begin())->setDouble(value);
      item->params()->front().setDouble(value);
      loaded->mapData()->setDefaultRotation(value);
      loaded->mapData()->setEdited(RyQMapData::ROUTE_INFO_DATA, true);
    }
    EXPECT_EQ(value, std::next(quick->task(0)->params()->begin())->getDouble());
    EXPECT_EQ(value, item->params()->front().getDouble());
    EXPECT_EQ(value, loaded->mapData()->defaultRotation());

    const std::string name = "real" + std::to_string(robotId) + ".map";
    ASSERT_TRUE(save(loaded.get(), name));
    const std::string path = myScratch.path(name);
    const std::string written = isEdited ? c.written : c.text;
    EXPECT_NE(std::string::npos, RyQMapioTest::sectionOf(path, "RouteInfo:")
                                     .find("RouteInfo: Task \"Say\" \"y\" " + written + "\n"))
        << RyQMapioTest::sectionOf(path, "RouteInfo:");
    EXPECT_NE(std::string::npos, RyQMapioTest::sectionOf(path, "SchedInfo:")
                                     .find("SchedInfo: Task \"Beep\" 07:00 1 " + written + "\n"))
        << RyQMapioTest::sectionOf(path, "SchedInfo:");
    EXPECT_NE(std::string::npos, RyQMapioTest::sectionOf(path, "MetaInfo:")
                                     .find("MetaInfo: Rotation \"Value=" + written + "\"\n"))
        << RyQMapioTest::sectionOf(path, "MetaInfo:");
    EXPECT_EQ(value, std::strtod(c.written, nullptr)) << "the written text reads back the same";

    // And read back by the map producer, as the next session would.
    loaded.reset();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    auto again = load(text.str(), robotId++);
    ASSERT_TRUE(again);
    RyQTaskListData *quickAgain = routeList(again->mapData(), "Quick");
    ASSERT_EQ(1, quickAgain->count());
    EXPECT_EQ(value, std::next(quickAgain->task(0)->params()->begin())->getDouble());
    EXPECT_EQ(value, again->mapData()->defaultRotation());
    }
  }
}
