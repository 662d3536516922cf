// Names and descriptions and the map file: the one rule of what a field
// may take so that the file reads it back as typed, the texts of a file
// that no field would take (kept as they were read when the map is saved,
// and told when it is opened), and what no line can hold, too long or of
// more words than a reader takes (the save is refused and the file left
// as it was, never cut).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "RyArgumentBuilder.h"
#include "RyMapInterface.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQInfoSectionFactories.h"
#include "RyQMapData.h"
#include "RyQMapFileText.h"
#include "RyQMapioTestSupport.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQUmboMapProducer.h"

using namespace RyQMapioTest;

namespace {

/// Objects of every shape (a goal, a dock, a goal of the map's own kind, a
/// forbidden line and area), a route and two schedules, each with a text
/// that a field would not take, escaped in the file so that it reads as it
/// stands in the comment; and one object whose texts are ordinary.
const char *const ODD_MAP =
  "2D-Map\n"
  "MinPos: 0 0\n"
  "MaxPos: 10000 10000\n"
  "NumPoints: 1\n"
  "MapInfo: GoalType Name=Goal\n"
  "MapInfo: GoalType Name=Station\n"
  "TaskInfo: TaskDesc \"Name=Wait\" \"Desc=Wait a while\"\n"
  "TaskInfo: ArgDesc \"Name=Seconds\" \"Parent=Wait\" \"Type=int\" \"Priority=Important\" "
  "\"Desc=How long\" \"Value=10\" \"Min=0\" \"Max=3600\"\n"
  // " lead", described "two  blanks"
  "Vizev: Goal 100 200 45.000000 \"two\\ \\ blanks\" ICON \"\\ lead\"\n"
  // "a\ b"
  "Vizev: Dock 300 200 0.000000 \"\" ICON \"a\\\\ b\"\n"
  // "say "hi""
  "Vizev: Station 500 200 0.000000 \"\" ICON \"say\\ \"hi\"\"\n"
  // "\"", described "lead\"" (what an old save made of a goal named " lead")
  "Vizev: Goal 700 200 0.000000 \"\" ICON \" lead\"\n"
  // "line  two"
  "Vizev: ForbiddenLine 600 200 0.000000 \"\" ICON \"line\\ \\ two\" 100 200 1100 200\n"
  // "trail ", described "bell" with a control character
  "Vizev: ForbiddenArea 2000 1500 0.000000 \"bell\x07\" ICON \"trail\\ \" 1000 1000 3000 2000\n"
  "Vizev: Goal 900 900 0.000000 \"plain\" ICON \"Plain\"\n"
  // " route"
  "RouteInfo: Route \"\\ route\"\n"
  // "a  saved"
  "SchedInfo: Saved \"a\\ \\ saved\"\n"
  // "holiday "
  "SchedInfo: Holiday \"holiday\\ \" 2009-12-25\n"
  "DATA\n"
  "10 10\n";

struct Kept
{
  const char *kind;
  QString name;
  QString description;
};

std::vector<Kept> keptObjects()
{
  return {{"Goal", QStringLiteral(" lead"), QStringLiteral("two  blanks")},
          {"Dock", QStringLiteral("a\\ b"), QString()},
          {"Station", QStringLiteral("say \"hi\""), QString()},
          {"Goal", QStringLiteral("\""), QStringLiteral("lead\"")},
          {"ForbiddenLine", QStringLiteral("line  two"), QString()},
          {"ForbiddenArea", QStringLiteral("trail "), QStringLiteral("bell\x07")}};
}

/// The map's names and descriptions, objects, routes and schedules.
void expectTextsOf(RyQMapData *mapData)
{
  for (const Kept &k : keptObjects())
  {
    SCOPED_TRACE(k.kind + std::string(" ") + k.name.toStdString());
    RyQCoordDataSubject *object = mapData->findObject(k.name, true);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getType(), k.kind);
    EXPECT_EQ(object->getDescription(), k.description);
  }
  EXPECT_NE(mapData->taskList(RyQMapData::ROUTE_LIST)->findTask(" route"), nullptr);
  EXPECT_NE(mapData->taskList(RyQMapData::SAVED_SCHEDULE_LIST)->findTask("a  saved"), nullptr);
  EXPECT_NE(mapData->taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST)->findTask("holiday "), nullptr);
}

} // namespace

TEST(RyQMapFileText, TheRuleOfWhatReadsBackAsTyped)
{
  struct Case
  {
    QString text;
    RyQMapFileText::Problem problem;
  };
  const Case cases[] = {
    {QString(), RyQMapFileText::NO_PROBLEM},
    {QString::fromUtf8("Küche à l'est #1; 50%"), RyQMapFileText::NO_PROBLEM},
    {QStringLiteral("a\\b c\\"), RyQMapFileText::NO_PROBLEM},
    {QString::fromUtf8("Кухня"), RyQMapFileText::OUTSIDE_LATIN1},
    {QString::fromUtf8("Gate → A"), RyQMapFileText::OUTSIDE_LATIN1},
    {QString::fromUtf8("Gate ← A"), RyQMapFileText::OUTSIDE_LATIN1},
    {QStringLiteral("say \"hi\""), RyQMapFileText::REFUSED_CHARACTER},
    {QStringLiteral("two\nlines"), RyQMapFileText::REFUSED_CHARACTER},
    {QString::fromUtf8("c1\u0085"), RyQMapFileText::REFUSED_CHARACTER},
    {QStringLiteral(" lead"), RyQMapFileText::BLANK_AT_END},
    {QStringLiteral("trail "), RyQMapFileText::BLANK_AT_END},
    {QStringLiteral(" "), RyQMapFileText::BLANK_AT_END},
    {QStringLiteral("two  blanks"), RyQMapFileText::DOUBLED_BLANK},
    {QStringLiteral("a\\ b"), RyQMapFileText::BACKSLASH_BEFORE_BLANK},
  };
  for (const Case &c : cases)
  {
    EXPECT_EQ(RyQMapFileText::problem(c.text), c.problem) << c.text.toStdString();
    EXPECT_FALSE(RyQMapFileText::problemWords(c.problem).isEmpty() !=
                 (c.problem == RyQMapFileText::NO_PROBLEM));
  }
  EXPECT_EQ(RyQMapFileText::problem(QString(10, QLatin1Char('x')), 10), RyQMapFileText::NO_PROBLEM);
  EXPECT_EQ(RyQMapFileText::problem(QString(11, QLatin1Char('x')), 10), RyQMapFileText::TOO_LONG);

  // The room of each kind of name: the line that carries it, counted by
  // hand, and its line break.
  const int line = static_cast<int>(RyMapInterface::MAX_LINE_LENGTH) - 1;
  EXPECT_EQ(RyQMapFileText::maxRouteNameLength(),
            line - static_cast<int>(std::strlen("SchedInfo: Route \"\" 00:00 -2147483648")));
  EXPECT_EQ(RyQMapFileText::maxMacroNameLength(),
            line - static_cast<int>(std::strlen("RouteInfo: MacroTask \"\"")));
  EXPECT_EQ(RyQMapFileText::maxScheduleNameLength(false),
            line - static_cast<int>(std::strlen("SchedInfo: Saved \"\"")));
  EXPECT_EQ(RyQMapFileText::maxScheduleNameLength(true),
            line - static_cast<int>(std::strlen("SchedInfo: Holiday \"\" 2009-12-25")));
}

// A map whose file holds texts that no field would take opens with them as
// they were read, says which they are, and saves them as they were read,
// every kind of object, routes and schedules alike, also when each section
// is written anew.
TEST(RyQMapObjectTextWrite, TextsReadFromAFileAreKeptAsTheyWereRead)
{
  // The sections of routes and schedules are read and written by their
  // factories, as in the editor.
  RyQInfoSectionFactories::registerAll();
  struct Unregister
  {
    ~Unregister() { RyQInfoSectionFactories::unregisterAll(); }
  } unregister;
  ScratchDir scratch;
  const std::string path = scratch.path("odd.map");
  ASSERT_TRUE(writeText(path, ODD_MAP));
  {
    LoadedMap loaded(path, 7602);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.outcome().readOk);
    expectTextsOf(loaded.mapData());

    const QStringList told = RyQMapFileText::findTextsNotKept(loaded.mapData());
    EXPECT_EQ(told.size(), 12) << told.join("\n").toStdString();
    EXPECT_TRUE(told.contains("Goal \" lead\": its name begins or ends with a blank"))
      << told.join("\n").toStdString();
    EXPECT_TRUE(told.contains("Goal \" lead\": its description holds two blanks in a row"));
    EXPECT_FALSE(told.join("\n").contains("Plain"));

    // Every section written anew from the map data.
    RyQMapData *mapData = loaded.mapData();
    mapData->findObject(QStringLiteral("Plain"), true)->setDescription(QStringLiteral("moved"));
    for (int data : {int(RyQMapData::MAP_OBJECT_DATA), int(RyQMapData::ROUTE_INFO_DATA),
                     int(RyQMapData::SCHED_INFO_DATA)})
      mapData->setEdited(static_cast<RyQMapData::EditType>(data), true);
    mapData->save();
    ASSERT_TRUE(loaded.waitSave());
    ASSERT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
  }
  {
    LoadedMap again(path, 7603);
    ASSERT_TRUE(again.waitRead());
    expectTextsOf(again.mapData());
    EXPECT_EQ(again.mapData()->findObject(QStringLiteral("Plain"), true)->getDescription(),
              "moved");
  }
  // The robot library reads them so too, and the untouched texts are
  // written plainly as before.
  RyMapSimple saved;
  ASSERT_TRUE(saved.readFile(path.c_str()));
  int found = 0;
  for (RyMapObject *object : *saved.getMapObjects())
    found += (std::string(object->getName()) == " lead" &&
              std::string(object->getDescription()) == "two  blanks") +
             (std::string(object->getName()) == "say \"hi\"");
  EXPECT_EQ(found, 2);
  EXPECT_NE(readText(path).find("Vizev: Goal 900 900 0.000000 \"moved\" ICON \"Plain\"\n"),
            std::string::npos)
    << readText(path);
}

// What no line can keep is refused at the save with the reason, and the
// file stays as it was: white space other than blanks, and a name and a
// description together longer than the object's line holds (exactly: at
// the room the save goes through).
TEST(RyQMapObjectTextWrite, WhatNoLineCanKeepIsRefusedAndTheFileStays)
{
  static const char *const GOAL_MAP = "2D-Map\n"
                               "MinPos: 0 0\n"
                               "MaxPos: 1000 1000\n"
                               "NumPoints: 1\n"
                               "Vizev: ForbiddenArea 2000 1500 0.000000 \"\" ICON \"A1\" "
                               "1000 1000 3000 2000\n"
                               "DATA\n"
                               "10 10\n";
  struct Case
  {
    QString name;
    QString description;
    bool isSaved;
    const char *reason;
  };
  const int room = [] {
    ScratchDir scratch;
    const std::string path = scratch.path("room.map");
    writeText(path, GOAL_MAP);
    LoadedMap loaded(path, 7604);
    if (!loaded.waitRead())
      return -1;
    return RyQUmboMapProducer::maxObjectTextLength(
      loaded.mapData()->findObject(QStringLiteral("A1"), true), QStringLiteral("ForbiddenArea"));
  }();
  ASSERT_GT(room, 9800);
  auto words = [](size_t count) {
    QString text;
    for (size_t i = 0; i < count; ++i)
      text += (i > 0 ? QStringLiteral(" w") : QStringLiteral("w")) + QString::number(i % 10);
    return text;
  };
  // An area's name and description share 502 words of its line.
  const size_t areaWords = RyMapObject::maxTextWords(true);
  ASSERT_EQ(areaWords, 502u);
  const Case cases[] = {
    {QStringLiteral("tab\there"), QString(), false, "cannot keep"},
    {QStringLiteral("A1"), QStringLiteral("two\nlines"), false, "cannot keep"},
    {QString(room - 2, QLatin1Char('n')), QStringLiteral("dd"), true, ""},
    // A line that is longer only at its widest numbers is written.
    {QString(room - 1, QLatin1Char('n')), QStringLiteral("dd"), true, ""},
    {QString(room + 200, QLatin1Char('n')), QStringLiteral("dd"), false, "too long"},
    // As many words as a reader takes, and one more (a reader would lose
    // the description's closing quote, and the map).
    {QStringLiteral("A1"), words(areaWords - 1), true, ""},
    {QStringLiteral("two words"), words(areaWords - 2), true, ""},
    {QStringLiteral("A1"), words(areaWords), false, "more words"},
    {words(3), words(areaWords - 2), false, "more words"},
    {QStringLiteral("A1"), words(600), false, "more words than the object's line"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name.left(20).toStdString() + " " + std::to_string(c.name.size()) + " " +
                 std::to_string(c.description.size()));
    ScratchDir scratch;
    const std::string path = scratch.path("goal.map");
    ASSERT_TRUE(writeText(path, GOAL_MAP));
    LoadedMap loaded(path, 7601);
    ASSERT_TRUE(loaded.waitRead());
    RyQCoordDataSubject *area = loaded.mapData()->findObject(QStringLiteral("A1"), true);
    ASSERT_NE(area, nullptr);
    area->setMapObjectName(c.name);
    area->setDescription(c.description);
    loaded.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    loaded.mapData()->save();
    ASSERT_TRUE(loaded.waitSave());
    EXPECT_EQ(loaded.outcome().saveOk, c.isSaved) << loaded.outcome().saveText.toStdString();
    if (c.isSaved)
    {
      RyMapSimple saved;
      ASSERT_TRUE(saved.readFile(path.c_str()));
      ASSERT_EQ(saved.getMapObjects()->size(), 1u);
      EXPECT_EQ(saved.getMapObjects()->front()->getName(), c.name.toStdString());
      EXPECT_EQ(saved.getMapObjects()->front()->getDescription(), c.description.toStdString());
    }
    else
    {
      EXPECT_TRUE(loaded.outcome().saveText.contains(c.reason))
        << loaded.outcome().saveText.toStdString();
      EXPECT_EQ(readText(path), GOAL_MAP) << "the file is left as it was";
    }
  }
}

TEST(RyQMapObjectTextWrite, InfoLinesOfMoreWordsThanAReaderTakesAreRefused)
{
  // A route's or a schedule's line: a reader takes 511 words after its
  // keyword and drops the rest.
  ScratchDir scratch;
  const std::string path = scratch.path("info.map");
  ASSERT_TRUE(
    writeText(path, "2D-Map\nMinPos: 0 0\nMaxPos: 1000 1000\nNumPoints: 1\nDATA\n10 10\n"));
  LoadedMap loaded(path, 7611);
  ASSERT_TRUE(loaded.waitRead());
  for (size_t words : {RyMapInterface::MAX_LINE_WORDS, RyMapInterface::MAX_LINE_WORDS + 1})
  {
    SCOPED_TRACE(words);
    std::string text = "Task \"Say";
    for (size_t i = 2; i < words; ++i)
      text += " w" + std::to_string(i % 10);
    RyArgumentBuilder line(words + 2);
    line.addSplit((text + "\"").c_str());
    ASSERT_EQ(words, line.getCount());
    const std::list<RyArgumentBuilder *> lines = {&line};
    const bool isTaken = loaded.producer()->checkInfoLines("RouteInfo:", lines);
    EXPECT_EQ(words <= RyMapInterface::MAX_LINE_WORDS, isTaken);
    if (!isTaken)
    {
      EXPECT_TRUE(loaded.producer()->updateError().contains(
        "more words than a map file's line holds (511 at most)"))
        << loaded.producer()->updateError().toStdString();
    }
  }
}

namespace {

std::string mapWith(const std::string &lines)
{
  return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 1\n" + lines + "DATA\n10 10\n";
}

} // namespace

// Every map that opens also saves, and its objects' lines come back byte
// for byte when nothing was edited, whatever form their texts had in the
// file (a run of blanks, a tab, a double quote, every blank escaped as an
// older save wrote them, UTF-8 bytes, a line near the longest, inactive
// objects): the texts stay as the file held them, and the box at opening
// names every text that a field would not take as the file holds it.  A
// save after an edit of another object keeps them too, and a second save
// gives the first one's file again.
TEST(RyQMapObjectTextWrite, EveryMapThatOpensSavesItsObjectLinesAsRead)
{
  std::string longDescription = "say\"so";
  for (int i = 0; i < 480; ++i)
    longDescription += " abcdefghijklmnopqrs";
  struct Case
  {
    const char *what;
    std::string text;
    /// Lines the box at opening holds.
    std::vector<QString> told;
  };
  const Case cases[] = {
    {"a doubled blank",
     mapWith("Vizev: Goal 2000 6000 0.000000 \"\" ICON \"gtwo  blanks\"\n"
             "Vizev: Goal 3000 6000 0.000000 \"\" ICON \"G1\"\n"),
     {QStringLiteral("Goal \"gtwo  blanks\": its name holds two blanks in a row")}},
    {"a double quote and 480 blanks, the line near the longest",
     mapWith("Vizev: Goal 900 900 0.000000 \"" + longDescription + "\" ICON \"Long\"\n" +
             "Vizev: Goal 3000 6000 0.000000 \"\" ICON \"G1\"\n"),
     {QStringLiteral("Goal \"Long\": its description holds a double quote or a control "
                     "character")}},
    {"runs of blanks and tabs in every kind",
     mapWith("MapInfo: GoalType Name=Goal\n"
             "MapInfo: LocationType Name=Spot\n"
             "Vizev: Dock 100 200 0.000000 \"a\tb\" ICON \"tab\there\"\n"
             "Vizev: ForbiddenArea 2000 1500 0.000000 \"x   y\" ICON \"A  1\" 1000 1000 3000 "
             "2000\n"
             "Vizev: ForbiddenLine 600 200 0.000000 \"\" ICON \"L  1\" 100 200 1100 200\n"
             "Vizev: Spot 700 700 0.000000 \"\" ICON \"S  1\"\n"
             "Vizev: RobotHome 10 10 0.000000 \"\" ICON \"H  1\"\n"
             "_Vizev: Goal 800 800 0.000000 \"\" ICON \"hidden  one\"\n"),
     {QStringLiteral("Spot \"S  1\": its name holds two blanks in a row"),
      QStringLiteral("Dock \"tab\there\": its name holds a double quote or a control character"),
      QStringLiteral("Dock \"tab\there\": its description holds a double quote or a control "
                     "character")}},
    {"escaped texts of an older save, UTF-8 bytes",
     mapWith("Vizev: Goal 100 200 45.000000 \"two\\ \\ blanks\" ICON \"\\ lead\"\n"
             "Vizev: Goal 500 200 0.000000 \"\" ICON \"say\\ \"hi\"\"\n"
             "Vizev: Goal 600 200 0.000000 \"\" ICON \"say \"so\"\"\n"
             "Vizev: Goal 700 200 0.000000 \"\" ICON \"K\xc3\xbc" "che\"\n"
             "Vizev: ForbiddenArea 2000 1500 0.000000 \"bell\x07\" ICON \"trail\\ \" 1000 1000 "
             "3000 2000\n"),
     {}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    ScratchDir scratch;
    const std::string source = scratch.path("source.map");
    const std::string first = scratch.path("first.map");
    const std::string second = scratch.path("second.map");
    ASSERT_TRUE(writeText(source, c.text));
    {
      LoadedMap loaded(source, 7610);
      ASSERT_TRUE(loaded.waitRead());
      ASSERT_TRUE(loaded.outcome().readOk) << loaded.outcome().readText.toStdString();
      const QStringList told = RyQMapFileText::findTextsNotKept(loaded.mapData());
      for (const QString &line : c.told)
        EXPECT_TRUE(told.contains(line)) << told.join("\n").toStdString();
      loaded.mapData()->saveAs(QString::fromLocal8Bit(first.c_str()), "", "");
      ASSERT_TRUE(loaded.waitSave());
      ASSERT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    }
    EXPECT_EQ(objectLinesOf(readText(first)), objectLinesOf(c.text));
    {
      LoadedMap loaded(first, 7611);
      ASSERT_TRUE(loaded.waitRead());
      loaded.mapData()->saveAs(QString::fromLocal8Bit(second.c_str()), "", "");
      ASSERT_TRUE(loaded.waitSave());
      ASSERT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    }
    EXPECT_EQ(readText(second), readText(first));
    {
      // Another object moved: every object's line is written anew.
      LoadedMap loaded(second, 7612);
      ASSERT_TRUE(loaded.waitRead());
      RyQCoordDataSubject *moved = loaded.mapData()->findObject(QStringLiteral("G1"), true);
      if (moved != nullptr)
        moved->setDescription(QStringLiteral("moved"));
      loaded.mapData()->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
      loaded.mapData()->save();
      ASSERT_TRUE(loaded.waitSave());
      ASSERT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
    }
    std::vector<std::string> expected = objectLinesOf(c.text);
    for (std::string &line : expected)
      if (line == "Vizev: Goal 3000 6000 0.000000 \"\" ICON \"G1\"")
        line = "Vizev: Goal 3000 6000 0.000000 \"moved\" ICON \"G1\"";
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(objectLinesOf(readText(second)), expected);
  }
}
