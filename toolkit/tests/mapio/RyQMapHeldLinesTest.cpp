// Type lines a map's MapInfo section may hold that cannot become types as
// they stand (a name that differs from another only in letter case, a
// built-in kind's name, a name an object's line cannot carry, no name, a
// name given twice), and the object lines of such types: the map opens
// with a word on each, keeps the built-in kinds and the objects it can
// make, and every save writes the lines it could not use back as they
// were read.  Also: the built-in goal and dock written as type lines and
// read back as the built-in kinds, and sizes, font sizes and colours
// beyond what can be drawn, bounded for drawing and written as read.

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "RyQCoordDataSubject.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapioTestSupport.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQTestWarnings.h"

using namespace RyQMapioTest;

namespace {

std::string mapText(const std::string &body)
{
  return "2D-Map\nMinPos: 0 0\nMaxPos: 10000 10000\nNumPoints: 2\nPointsAreSorted: true\n"
         "Resolution: 10\n" +
         body + "DATA\n0 0\n10000 10000\n";
}

QByteArray fileBytes(const std::string &path)
{
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly))
    return QByteArray();
  return file.readAll();
}

QStringList fileLines(const std::string &path)
{
  return QString::fromLatin1(fileBytes(path)).split('\n', Qt::SkipEmptyParts);
}

struct Case
{
  const char *what;
  std::string body;
  /// Lines of the map that the map keeps without using them; each is in
  /// every saved file as it stands here.
  std::vector<std::string> held;
  /// Lines of objects the map shows that are saved as they stand here.
  std::vector<std::string> kept;
  /// Objects the map shows, and their types.
  std::vector<std::pair<const char *, const char *>> shown;
  /// Types registered after the load; types that must not be.
  std::vector<const char *> types;
  std::vector<const char *> notTypes;
  /// A part of the word on the refused type at opening.
  const char *refusal;
};

} // namespace

TEST(RyQMapHeldLinesTest, LinesThatCannotBecomeTypesOrObjectsAreKeptAndToldOf)
{
  const std::vector<Case> cases = {
      {"two names equal but for case",
       "MapInfo: GoalType Name=Pickup\n"
       "MapInfo: GoalType Name=pickup\n"
       "Vizev: Pickup 1000 1000 0.000000 \"\" ICON \"P1\"\n"
       "Vizev: pickup 2000 1000 0.000000 \"\" ICON \"P2\"\n",
       {"MapInfo: GoalType Name=pickup", "Vizev: pickup 2000 1000 0.000000 \"\" ICON \"P2\""},
       {},
       {{"P1", "Pickup"}},
       {"Pickup"},
       {"pickup", "Goal"},
       "only in letter case"},
      {"a point kind named like a built-in area",
       "MapInfo: LocationType \"Name=ForbiddenArea\" Color0=0xff0000\n"
       "Vizev: ForbiddenArea -1103 10910 30.000000 \"\" ICON \"FA1\" 3000 9000 6000 11000\n",
       {"MapInfo: LocationType \"Name=ForbiddenArea\" Color0=0xff0000"},
       {"Vizev: ForbiddenArea -1103 10910 30.000000 \"\" ICON \"FA1\" 3000 9000 6000 11000"},
       {{"FA1", "ForbiddenArea"}},
       {"ForbiddenArea", "Goal", "Dock"},
       {},
       "ForbiddenArea is a built-in kind"},
      {"a line kind named like a built-in area",
       "MapInfo: BoundaryType Name=ForbiddenArea\n"
       "Vizev: ForbiddenArea -1103 10910 30.000000 \"\" ICON \"FA1\" 3000 9000 6000 11000\n",
       {"MapInfo: BoundaryType Name=ForbiddenArea"},
       {"Vizev: ForbiddenArea -1103 10910 30.000000 \"\" ICON \"FA1\" 3000 9000 6000 11000"},
       {{"FA1", "ForbiddenArea"}},
       {"ForbiddenArea"},
       {},
       "is a built-in kind"},
      {"a point kind and an area kind named like the home area",
       "MapInfo: LocationType Name=HomeArea\n"
       "MapInfo: SectorType Name=RobotHome\n"
       "Vizev: RobotHome 3000 3000 0.000000 \"\" ICON \"H1\" 2000 2000 4000 4000\n",
       {"MapInfo: LocationType Name=HomeArea", "MapInfo: SectorType Name=RobotHome"},
       {"Vizev: RobotHome 3000 3000 0.000000 \"\" ICON \"H1\" 2000 2000 4000 4000"},
       {{"H1", "HomeArea"}},
       {"HomeArea", "HomePoint"},
       {"RobotHome"},
       "HomeArea is a built-in kind"},
      {"a goal line of its own beside the built-in goal",
       "MapInfo: GoalType Name=Pickup\n"
       "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n"
       "Vizev: Pickup 2000 1000 0.000000 \"\" ICON \"P1\"\n",
       {},
       {"Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\""},
       {{"G1", "Goal"}, {"P1", "Pickup"}},
       {"Goal", "Pickup", "Dock"},
       {},
       nullptr},
      {"a dock type named like the built-in goal",
       "MapInfo: DockType Name=Goal Color0=0xff0000\n"
       "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n",
       {"MapInfo: DockType Name=Goal Color0=0xff0000"},
       {"Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\""},
       {{"G1", "Goal"}},
       {"Goal"},
       {},
       "Goal is a built-in kind"},
      {"a point kind named like the built-in dock",
       "MapInfo: LocationType Name=Dock\n"
       "Vizev: Dock 1000 1000 90.000000 \"\" ICON \"D1\"\n",
       {"MapInfo: LocationType Name=Dock"},
       {"Vizev: Dock 1000 1000 90.000000 \"\" ICON \"D1\""},
       {{"D1", "Dock"}},
       {"Dock"},
       {},
       "Dock is a built-in kind"},
      {"the goal kind defined twice",
       "MapInfo: GoalType Name=Goal Color0=0xff0000\n"
       "MapInfo: GoalType Name=Goal Color0=0x00ff00\n"
       "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n",
       {"MapInfo: GoalType Name=Goal Color0=0x00ff00"},
       {"Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\""},
       {{"G1", "Goal"}},
       {"Goal"},
       {},
       "an earlier line defines the type Goal"},
      {"a type whose name ends as a heading's",
       "MapInfo: LocationType Name=DoorWithHeading\n"
       "Vizev: DoorWithHeading 1000 1000 0.000000 \"\" ICON \"D1\"\n",
       {"MapInfo: LocationType Name=DoorWithHeading",
        "Vizev: DoorWithHeading 1000 1000 0.000000 \"\" ICON \"D1\""},
       {},
       {},
       {},
       {"DoorWithHeading", "Door"},
       "other kinds"},
      {"names with a blank",
       "MapInfo: LocationType \"Name=Big Charger\" \"Label=Big Charger\"\n"
       "MapInfo: SectorType \"Name=Zone A\" \"Desc=a \\\"quoted\\\" zone, Zoné\"\n",
       {"MapInfo: LocationType \"Name=Big Charger\" \"Label=Big Charger\"",
        "MapInfo: SectorType \"Name=Zone A\" \"Desc=a \\\"quoted\\\" zone, Zoné\""},
       {},
       {},
       {},
       {"Big Charger", "Zone A"},
       "cannot carry a type name with a blank"},
      {"a type without a name",
       "MapInfo: LocationType Label=NoName\n"
       "Vizev: NoName 1000 1000 0.000000 \"\" ICON \"NN1\"\n",
       {"MapInfo: LocationType Label=NoName", "Vizev: NoName 1000 1000 0.000000 \"\" ICON \"NN1\""},
       {},
       {},
       {},
       {"NoName"},
       nullptr},
      {"one name for a point kind and an area kind",
       "MapInfo: LocationType Name=Dup2\n"
       "MapInfo: SectorType Name=Dup2\n"
       "Vizev: Dup2 1000 1000 0.000000 \"\" ICON \"DP1\"\n"
       "Vizev: Dup2 5000 5000 0.000000 \"\" ICON \"DA1\" 4000 4000 6000 6000\n",
       {"MapInfo: SectorType Name=Dup2",
        "Vizev: Dup2 5000 5000 0.000000 \"\" ICON \"DA1\" 4000 4000 6000 6000"},
       {"Vizev: Dup2 1000 1000 0.000000 \"\" ICON \"DP1\""},
       {{"DP1", "Dup2"}},
       {"Dup2"},
       {},
       "an earlier line defines the type Dup2"},
      {"a parameter of a type that was not made",
       "MapInfo: GoalType Name=Pickup\n"
       "MapInfo: GoalType Name=PICKUP\n"
       "MapInfo: ArgDesc Name=Speed Parent=PICKUP Type=int Priority=Normal Value=3\n",
       {"MapInfo: GoalType Name=PICKUP",
        "MapInfo: ArgDesc Name=Speed Parent=PICKUP Type=int Priority=Normal Value=3"},
       {},
       {},
       {"Pickup"},
       {"PICKUP"},
       "only in letter case"},
  };
  int robotId = 9400;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTestWarnings log;
    ScratchDir scratch;
    const std::string source = scratch.path("source.map");
    ASSERT_TRUE(writeText(source, mapText(c.body)));
    const std::string first = scratch.path("first.map");
    {
      LoadedMap loaded(source, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      RyQMapData *data = loaded.mapData();
      RyQMapPrototypeMgr *mgr = data->getPrototypeMgr();
      for (const char *type : c.types)
        EXPECT_TRUE(mgr->registeredTypes().contains(type)) << type;
      for (const char *type : c.notTypes)
        EXPECT_EQ(nullptr, mgr->subjectPrototype(type)) << type;
      for (const auto &object : c.shown)
      {
        RyQCoordDataSubject *subject = data->findObject(object.first, true);
        ASSERT_NE(nullptr, subject) << object.first;
        EXPECT_EQ(QString(object.second), subject->getType()) << object.first;
      }
      // The map says what it keeps without using it.
      EXPECT_EQ(static_cast<int>(c.held.size()), loaded.producer()->heldLineCount());
      const QStringList errors = loaded.producer()->loadErrorLines();
      if (c.refusal != nullptr)
      {
        EXPECT_TRUE(errors.join("\n").contains(c.refusal)) << errors.join("\n").toStdString();
      }
      ASSERT_TRUE(loaded.saveAs(first));
    }
    const QStringList firstLines = fileLines(first);
    for (const std::string &line : c.held)
      EXPECT_TRUE(firstLines.contains(QString::fromLatin1(line.c_str())))
          << line << "\n" << firstLines.join("\n").toStdString();
    for (const std::string &line : c.kept)
      EXPECT_TRUE(firstLines.contains(QString::fromLatin1(line.c_str())))
          << line << "\n" << firstLines.join("\n").toStdString();

    // Saved again without edits, the file stays as it is, byte for byte,
    // also when the types and the objects are written anew (as an edit of
    // either has them written).
    const std::string second = scratch.path("second.map");
    {
      LoadedMap again(first, ++robotId);
      ASSERT_TRUE(again.waitRead());
      EXPECT_EQ(static_cast<int>(c.held.size()), again.producer()->heldLineCount());
      ASSERT_TRUE(again.saveAs(second, true));
    }
    EXPECT_EQ(fileBytes(first), fileBytes(second));
    EXPECT_EQ(QStringList(), assertsIn(log));
  }
}

TEST(RyQMapHeldLinesTest, TheMapOfTwoNamesEqualButForCaseIsSavedAsItWasRead)
{
  // The map as the editor writes it: saved without edits, byte-identical.
  const std::string text =
      mapText("MapInfo: DockType \"Name=Dock\" \"Label=Dock\" \"NameRequired=1\" "
              "\"Heading=Required\"\n"
              "MapInfo: GoalType \"Name=Pickup\" \"Label=Pickup\" \"NameRequired=1\" "
              "\"Color2=0x008080\"\n"
              "MapInfo: GoalType Name=pickup\n"
              "MetaInfo: Rotation \"Value=0\"\n"
              "MetaInfo: Feature \"Name=changeprocessing\"\n"
              "RouteInfo: EveryBefore \"_everyBefore\"\n"
              "RouteInfo: EveryAfter \"_everyAfter\"\n"
              "Vizev: Pickup 1000 1000 0.000000 \"\" ICON \"P1\"\n"
              "Vizev: pickup 2000 1000 0.000000 \"\" ICON \"P2\"\n");
  RyQTestWarnings log;
  ScratchDir scratch;
  const std::string source = scratch.path("source.map");
  ASSERT_TRUE(writeText(source, text));
  const std::string target = scratch.path("saved.map");
  LoadedMap loaded(source, 9501);
  ASSERT_TRUE(loaded.waitRead());
  EXPECT_EQ(2, loaded.producer()->heldLineCount());
  ASSERT_TRUE(loaded.saveAs(target));
  EXPECT_EQ(QByteArray::fromStdString(text).toStdString(), fileBytes(target).toStdString());
  EXPECT_EQ(QStringList(), assertsIn(log));
}

TEST(RyQMapHeldLinesTest, TheBuiltInGoalAndDockAreWrittenAsTypeLinesAndReadBackAsThemselves)
{
  RyQTestWarnings log;
  ScratchDir scratch;
  const std::string source = scratch.path("source.map");
  ASSERT_TRUE(writeText(source, mapText("Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n"
                                        "Vizev: Dock 2000 1000 90.000000 \"\" ICON \"D1\"\n")));
  const std::string first = scratch.path("first.map");
  {
    LoadedMap loaded(source, 9601);
    ASSERT_TRUE(loaded.waitRead());
    ASSERT_TRUE(loaded.saveAs(first));
  }
  const std::string mapInfo = sectionOf(first, "MapInfo:");
  EXPECT_NE(std::string::npos, mapInfo.find("MapInfo: GoalType \"Name=Goal\" \"Label=Goal\""))
      << mapInfo;
  EXPECT_NE(std::string::npos, mapInfo.find("MapInfo: DockType \"Name=Dock\" \"Label=Dock\""))
      << mapInfo;

  const std::string second = scratch.path("second.map");
  {
    LoadedMap again(first, 9602);
    ASSERT_TRUE(again.waitRead());
    EXPECT_EQ(QString(""), again.outcome().readText);
    EXPECT_EQ(0, again.producer()->heldLineCount());
    RyQMapPrototypeMgr *mgr = again.mapData()->getPrototypeMgr();
    // The built-in kinds themselves, not a type of the goal or dock kind.
    EXPECT_EQ(QString(""), mgr->parentType("Goal"));
    EXPECT_EQ(QString(""), mgr->parentType("Dock"));
    EXPECT_TRUE(mgr->subTypes("Goal").isEmpty());
    EXPECT_TRUE(mgr->subTypes("Dock").isEmpty());
    EXPECT_EQ(1, again.mapData()->objects("Goal", true).size());
    EXPECT_EQ(1, again.mapData()->objects("Dock", true).size());
    ASSERT_TRUE(again.saveAs(second));
  }
  EXPECT_EQ(fileBytes(first), fileBytes(second));

  // A map of goal types of its own and no goal has no goal kind of its
  // own: the built-in goal goes, and is not written.
  const std::string own = scratch.path("own.map");
  ASSERT_TRUE(writeText(own, mapText("MapInfo: GoalType Name=Pickup\n"
                                     "Vizev: Pickup 1000 1000 0.000000 \"\" ICON \"P1\"\n")));
  const std::string ownSaved = scratch.path("own-saved.map");
  {
    LoadedMap loaded(own, 9603);
    ASSERT_TRUE(loaded.waitRead());
    EXPECT_EQ(nullptr, loaded.mapData()->getPrototypeMgr()->subjectPrototype("Goal"));
    ASSERT_TRUE(loaded.saveAs(ownSaved));
  }
  EXPECT_EQ(std::string::npos, sectionOf(ownSaved, "MapInfo:").find("Name=Goal"));
  EXPECT_EQ(QStringList(), assertsIn(log));
}

// A GoalType line named Goal, or a DockType line named Dock, that says
// more of the kind than the built-in kind is (its colours, its heading
// rule, its shape) defines the map's goal or dock kind: the map opens
// without a word, its goals and docks are drawn as the line says, and the
// file is saved as it was read.  Lines of other families with those names
// stay refused (LinesThatCannotBecomeTypesOrObjectsAreKeptAndToldOf).
TEST(RyQMapHeldLinesTest, AGoalOrDockLineOfTheKindsOwnNameDefinesTheMapsKind)
{
  struct Kind
  {
    const char *type;
    QColor color;
    int headingMode;
    const char *shape;
  };
  struct Case
  {
    const char *what;
    std::string body;
    std::vector<Kind> kinds;
    /// Objects and their types.
    std::vector<std::pair<const char *, const char *>> shown;
  };
  const std::vector<Case> cases = {
      {"the goal kind with its colour and a heading it requires",
       "MapInfo: GoalType \"Name=Goal\" \"Color0=0xff0000\" \"Heading=Required\"\n"
       "Vizev: Goal 1000 1000 30.000000 \"\" ICON \"G1\"\n"
       "Vizev: GoalWithHeading 2000 1000 -90.000000 \"\" ICON \"G2\"\n",
       {{"Goal", QColor(255, 0, 0), 0, "Plain"}},
       {{"G1", "Goal"}, {"G2", "Goal"}}},
      {"the goal kind in another shape, beside a goal kind of the map's own",
       "MapInfo: GoalType Name=Goal Color0=0xff0000 Shape=Cross\n"
       "MapInfo: GoalType Name=Pickup\n"
       "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n"
       "Vizev: Pickup 3000 1000 0.000000 \"\" ICON \"P1\"\n",
       {{"Goal", QColor(255, 0, 0), 1, "Cross"}, {"Pickup", QColor(0, 128, 128), 1, "Plain"}},
       {{"G1", "Goal"}, {"P1", "Pickup"}}},
      {"the dock kind and the goal kind, named in UTF-8 and with blanks",
       "MapInfo: DockType \"Name=Dock\" \"Label=Ladestation Süd\" \"Color0=0x00ff00\" "
       "\"Color1=0x0000ff\"\n"
       "MapInfo: GoalType \"Name=Goal\" \"Desc=a \\\"quoted\\\" goal\" \"Heading=None\"\n"
       "Vizev: Dock 4000 4000 90.000000 \"\" ICON \"D1\"\n"
       "Vizev: Goal 5000 5000 0.000000 \"\" ICON \"G1\"\n",
       {{"Dock", QColor(0, 255, 0), 0, "Plain"}, {"Goal", QColor(0, 128, 128), 2, "Plain"}},
       {{"D1", "Dock"}, {"G1", "Goal"}}},
      {"the goal kind beside an inactive line of it, kept for other programs",
       "MapInfo: GoalType \"Name=Goal\" \"Color0=0xff0000\"\n"
       "_MapInfo: GoalType \"Name=Goal\" \"Color0=0x0000ff\"\n"
       "Vizev: Goal 1000 1000 0.000000 \"\" ICON \"G1\"\n",
       {{"Goal", QColor(255, 0, 0), 1, "Plain"}},
       {{"G1", "Goal"}}},
      {"the goal kind of a map without goals",
       "MapInfo: GoalType \"Name=Goal\" \"Color0=0x123456\"\n",
       {{"Goal", QColor(0x12, 0x34, 0x56), 1, "Plain"}},
       {}},
  };
  int robotId = 9800;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyQTestWarnings log;
    ScratchDir scratch;
    const std::string source = scratch.path("source.map");
    ASSERT_TRUE(writeText(source, mapText(c.body)));
    auto expectKinds = [&c](LoadedMap &loaded) {
      EXPECT_EQ(QString(""), loaded.outcome().readText);
      EXPECT_EQ(0, loaded.producer()->heldLineCount());
      EXPECT_EQ(QStringList(), loaded.producer()->loadErrorLines());
      RyQMapPrototypeMgr *mgr = loaded.mapData()->getPrototypeMgr();
      for (const Kind &kind : c.kinds)
      {
        SCOPED_TRACE(kind.type);
        EXPECT_EQ(mgr->parentType(kind.type), kind.type == std::string("Pickup")
                                                  ? QString("Goal")
                                                  : QString(kind.type));
        RyQMapCoordItem *item = mgr->itemPrototype(kind.type);
        ASSERT_NE(nullptr, item);
        ASSERT_NE(nullptr, item->userPrefs());
        EXPECT_EQ(kind.color, item->userPrefs()->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR));
        auto *shape = qobject_cast<RyQMapPose *>(item->realItem());
        ASSERT_NE(nullptr, shape);
        EXPECT_EQ(QString(kind.shape), shape->shapeId());
        auto *pose = qobject_cast<RyQPoseData *>(mgr->subjectPrototype(kind.type));
        ASSERT_NE(nullptr, pose);
        EXPECT_EQ(kind.headingMode, pose->headingMode());
      }
      for (const auto &object : c.shown)
      {
        RyQCoordDataSubject *subject = loaded.mapData()->findObject(object.first, true);
        ASSERT_NE(nullptr, subject) << object.first;
        EXPECT_EQ(QString(object.second), subject->getType()) << object.first;
      }
    };
    const std::string first = scratch.path("first.map");
    {
      LoadedMap loaded(source, ++robotId);
      ASSERT_TRUE(loaded.waitRead());
      expectKinds(loaded);
      ASSERT_TRUE(loaded.saveAs(first));
    }
    // The first save writes the map's form (every section); the objects
    // keep their lines, and the kind's line what it said.
    EXPECT_EQ(objectLinesOf(readText(source)), objectLinesOf(readText(first)));
    const std::string second = scratch.path("second.map");
    const std::string third = scratch.path("third.map");
    {
      LoadedMap again(first, ++robotId);
      ASSERT_TRUE(again.waitRead());
      expectKinds(again);
      ASSERT_TRUE(again.saveAs(second));
    }
    EXPECT_EQ(fileBytes(first), fileBytes(second));
    {
      // Written anew, the lines come out the same.
      LoadedMap again(second, ++robotId);
      ASSERT_TRUE(again.waitRead());
      ASSERT_TRUE(again.saveAs(third, true));
    }
    EXPECT_EQ(fileBytes(first), fileBytes(third));
    EXPECT_EQ(QStringList(), assertsIn(log));
  }
}

TEST(RyQMapHeldLinesTest, ValuesBeyondWhatCanBeDrawnAreBoundedAndWrittenAsRead)
{
  struct Case
  {
    const char *line;
    const char *type;
    int dimension;
    const char *written;
  };
  const std::vector<Case> cases = {
      {"LocationType Name=Huge Size=1000000000", "Huge", 100000, "\"Size=1000000000\""},
      {"LocationType Name=HugeFixed Size=1000000000 FtFix=1 FtSize=12", "HugeFixed", 100000,
       "\"Size=1000000000\" \"FtFix=1\" \"FtSize=12\""},
      {"LocationType Name=BigFont FtSize=99999999999 Color0=0x1ff0000", "BigFont", 500,
       "\"Color0=0x1ff0000\""},
      {"LocationType Name=Small Size=-1000000000 FtFix=1 FtSize=2000000000", "Small", -100000,
       "\"Size=-1000000000\" \"FtFix=1\" \"FtSize=2000000000\""},
      {"BoundaryType Name=Wide Size=2147483647", "Wide", 100, "\"Size=2147483647\""},
  };
  std::string body;
  for (const Case &c : cases)
    body += std::string("MapInfo: ") + c.line + "\n";
  body += "Vizev: HugeFixed 1000 1000 0.000000 \"\" ICON \"" + std::string(2000, 'W') + "\"\n";
  RyQTestWarnings log;
  ScratchDir scratch;
  const std::string source = scratch.path("source.map");
  ASSERT_TRUE(writeText(source, mapText(body)));
  const std::string target = scratch.path("saved.map");
  {
    LoadedMap loaded(source, 9701);
    ASSERT_TRUE(loaded.waitRead());
    RyQMapPrototypeMgr *mgr = loaded.mapData()->getPrototypeMgr();
    for (const Case &c : cases)
    {
      SCOPED_TRACE(c.line);
      RyQMapCoordItem *item = mgr->itemPrototype(c.type);
      ASSERT_NE(nullptr, item);
      ASSERT_NE(nullptr, item->userPrefs());
      EXPECT_EQ(c.dimension, item->userPrefs()->getDimension());
      EXPECT_LE(item->userPrefs()->getFont().pointSize(), 10000);
    }
    // The item of the object with the long name in the large fixed font
    // measures itself without overflowing.
    RyQCoordDataSubject *object = loaded.mapData()->findObject(QString(2000, 'W'), true);
    ASSERT_NE(nullptr, object);
    std::unique_ptr<RyQMapCoordItem> drawn(mgr->itemPrototype("HugeFixed")->clone(object));
    ASSERT_NE(nullptr, drawn);
    drawn->computeBoundingRect();
    // Unedited, each line goes back whole as it was read.
    ASSERT_TRUE(loaded.saveAs(target));
    const std::string asRead = sectionOf(target, "MapInfo:");
    for (const Case &c : cases)
      EXPECT_NE(std::string::npos, asRead.find(std::string("MapInfo: ") + c.line + "\n"))
        << c.line << "\n" << asRead;
    // Edited, a type's line keeps the values as they were read.
    for (const Case &c : cases)
    {
      RyQCoordDataSubject *prototype = mgr->subjectPrototype(c.type);
      ASSERT_NE(nullptr, prototype);
      if (!prototype->setTaskClasses({"Edited"}))
        prototype->setTaskListInfo(prototype->taskListCount(), prototype->getTaskListIds(),
                                   prototype->getTaskListLabels(), {"Edited"});
    }
    loaded.mapData()->setEdited(RyQMapData::MAP_INFO_DATA, true);
    ASSERT_TRUE(loaded.saveAs(target));
  }
  const std::string mapInfo = sectionOf(target, "MapInfo:");
  for (const Case &c : cases)
    EXPECT_NE(std::string::npos, mapInfo.find(c.written)) << c.line << "\n" << mapInfo;
  EXPECT_EQ(QStringList(), assertsIn(log));
}
