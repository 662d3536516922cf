// Insert Map with object types of the maps' own: a type of the open map
// keeps its line and its objects whatever the inserted map says of a type
// of that name, a name given to another kind of object refuses the insert
// with the types named, new types keep what their lines said, and one undo
// gives back the map as it was saved, byte for byte.

#include <QRegularExpression>

#include "KwEInfoLineForms.h"
#include "KwEInsertSupport.h"
#include "RyQInfoSectionFactories.h"
#include "RyQTestWarnings.h"

namespace {

/// A map of a 4 m square of scan points 500 mm apart, with the type lines
/// and object lines given.
QByteArray mapWith(const QByteArray &types, const QByteArray &objects)
{
  QByteArray points;
  int count = 0;
  for (int x = 0; x <= 4000; x += 500)
    for (int y = 0; y <= 4000; y += 500) {
      points += QByteArray::number(x) + ' ' + QByteArray::number(y) + '\n';
      ++count;
    }
  return "2D-Map\nMinPos: 0 0\nMaxPos: 4000 4000\nNumPoints: " + QByteArray::number(count) +
         "\nResolution: 100\n" + types + objects + "DATA\n" + points;
}

bool writeFile(const QString &path, const QByteArray &text)
{
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

/// The type and object lines of a saved map.
QList<QByteArray> typeAndObjectLines(const QByteArray &file)
{
  QList<QByteArray> lines;
  for (const QByteArray &line : file.split('\n'))
    if (line.startsWith("MapInfo:") || line.startsWith("Vizev:"))
      lines.append(line);
  return lines;
}

/// The line of the type in a saved map; empty when it has none.
QByteArray typeLine(const QByteArray &file, const QByteArray &type)
{
  for (const QByteArray &line : file.split('\n'))
    if (line.startsWith("MapInfo:") && (line.contains(" \"Name=" + type + "\"") ||
                                        line.contains(" Name=" + type + " ") ||
                                        line.endsWith(" Name=" + type)))
      return line;
  return QByteArray();
}

/// Whether the saved map holds an object of the type with the name.
bool hasObject(const QByteArray &file, const QByteArray &type, const QByteArray &name)
{
  for (const QByteArray &line : file.split('\n'))
    if (line.startsWith("Vizev: " + type + " ") && line.contains(" \"" + name + "\""))
      return true;
  return false;
}

const QByteArray BEACON_POINT = "MapInfo: LocationType Name=Beacon Color0=0xff0000 Shape=X\n";
const QByteArray BEACON_POINT_DATA =
    "MapInfo: LocationType Name=Beacon IsData=1 Color0=0xff0000 Shape=X\n";
const QByteArray BEACONS = "Vizev: Beacon 1000 700 0.000000 \"\" ICON \"B1\"\n"
                           "Vizev: Beacon 2000 3200 0.000000 \"\" ICON \"B2\"\n";
const QByteArray BEACON_AREA_DATA =
    "MapInfo: SectorType Name=Beacon IsData=1 Color0=0x0000ff\n";
const QByteArray BEACON_AREA = "MapInfo: SectorType Name=Beacon Color0=0x0000ff\n";
const QByteArray BEACON_AREAS =
    "Vizev: Beacon 2000 2000 0.000000 \"\" ICON \"BA1\" 1500 1500 2500 2500\n";
const QByteArray BUILT_IN_OBJECTS =
    "Vizev: Goal 1500 1500 0.000000 \"\" ICON \"G1\"\n"
    "Vizev: ForbiddenArea 3000 3000 0.000000 \"\" ICON \"FA1\" 2500 2500 3500 3500\n"
    "Vizev: ForbiddenLine 500 2000 0.000000 \"\" ICON \"FL1\" 0 2000 1000 2000\n";

struct Case {
  const char *what;
  QByteArray openMap;
  QByteArray insertedMap;
  /// The types a refusal names; none when the insert goes through.
  QStringList refusedTypes;
  /// Objects of the inserted map that the merged map holds (type, name).
  QList<QPair<QByteArray, QByteArray>> inserted;
  /// Types new to the open map whose lines the merged map holds as the
  /// inserted map's own save writes them.
  QList<QByteArray> newTypes;
  /// Placed over the open map (its objects of map-data types there are
  /// replaced) instead of beside it.
  bool isOver = false;
  /// Parameter values of objects that the merged map, read back, holds
  /// ("type name", values as KwEMapContent words them).
  std::map<QString, QString> values = {};
};

class KwEMapInsertOwnKindsTest : public KwEInsertTest
{
protected:
  QByteArray save(const QString &name)
  {
    const QString path = myDir.filePath(name);
    EXPECT_TRUE(window->saveAsAndWait(path, "", "", "Map (*.map)")) << qPrintable(name);
    settle();
    return kweReadFile(path);
  }

  /// The inserted map as this program writes it: opened and saved in a
  /// window of its own, which is closed again.
  QByteArray savedInsertedMap(const QString &path)
  {
    KwEEditMapWindow *own = window;
    myMain->addEditWindow(path);
    auto *other = qobject_cast<KwEEditMapWindow *>(myMain->activeEditWindow());
    EXPECT_NE(other, own);
    if (other == nullptr || other == own)
      return QByteArray();
    EXPECT_TRUE(kweWaitFor(
        [&] { return other->mapData() != nullptr && other->mapData()->isInitialized(); }));
    const QString savedPath = myDir.filePath("inserted-saved.map");
    EXPECT_TRUE(other->saveAsAndWait(savedPath, "", "", "Map (*.map)"));
    for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
      if (sub->widget() == other)
        sub->close();
    for (QMdiSubWindow *sub : myMain->getWorkspace()->subWindowList())
      if (sub->widget() == own)
        myMain->getWorkspace()->setActiveSubWindow(sub);
    settle();
    return kweReadFile(savedPath);
  }

  void run(const Case &c)
  {
    SCOPED_TRACE(c.what);
    const QString openPath = myDir.filePath("open.map");
    const QString insertPath = myDir.filePath("insert.map");
    ASSERT_TRUE(writeFile(openPath, c.openMap));
    ASSERT_TRUE(writeFile(insertPath, c.insertedMap));
    openMap(openPath);
    ASSERT_FALSE(HasFatalFailure());
    KwEBoxAnswers answers;
    const QByteArray insertedSaved = c.newTypes.isEmpty() ? QByteArray() : savedInsertedMap(insertPath);
    const QByteArray original = save("original.map");
    RyQTestWarnings warnings;

    inserter->startInsert(insertPath);
    ASSERT_TRUE(kweWaitFor([&] {
      return inserter->state() == KwEMapInserter::INSERTING || !answers.texts.isEmpty();
    }));
    settle();
    if (!c.refusedTypes.isEmpty()) {
      ASSERT_EQ(answers.texts.size(), 1);
      for (const QString &type : c.refusedTypes)
        EXPECT_TRUE(answers.texts.first().contains(type)) << qPrintable(answers.texts.first());
      EXPECT_EQ(inserter->state(), KwEMapInserter::NO_INSERT);
      EXPECT_FALSE(window->isInserting());
      EXPECT_EQ(QApplication::overrideCursor(), nullptr);
      EXPECT_FALSE(window->undoStack()->canUndo());
      EXPECT_EQ(save("after.map"), original) << "a refused insert changes nothing";
    } else {
      ASSERT_EQ(inserter->state(), KwEMapInserter::INSERTING)
          << qPrintable(answers.texts.value(0));
      auto placeAndMerge = [&] {
        KwEMapInsertData *placement = inserter->mapInsertData();
        placement->moveBy((c.isOver ? 0 : 20000) - placement->offsetX(), -placement->offsetY());
        merge();
      };
      placeAndMerge();
      ASSERT_FALSE(HasFatalFailure());
      // A save ends the history: the merge is undone, redone and undone
      // first, then inserted again to be saved.
      const KwEMapContent once = KwEMapContent::of(window->mapData());
      EXPECT_EQ(window->undoStack()->undoDescription(), "Merge inserted map");
      window->undoStack()->undo();
      settle();
      window->undoStack()->redo();
      settle();
      EXPECT_TRUE(KwEMapContent::of(window->mapData()) == once);
      window->undoStack()->undo();
      settle();
      EXPECT_EQ(save("undone.map"), original) << "one undo gives back the map as it was";
      startInsert(insertPath);
      ASSERT_FALSE(HasFatalFailure());
      placeAndMerge();
      ASSERT_FALSE(HasFatalFailure());
      EXPECT_TRUE(KwEMapContent::of(window->mapData()) == once);
      const QByteArray merged = save("merged.map");
      // Types always keep their lines; objects too where nothing of the
      // open map was covered.
      for (const QByteArray &line : typeAndObjectLines(original)) {
        if (!c.isOver || line.startsWith("MapInfo:")) {
          EXPECT_TRUE(merged.contains(line + '\n')) << "kept: " << line.constData();
        }
      }
      for (const auto &object : c.inserted)
        EXPECT_TRUE(hasObject(merged, object.first, object.second))
            << object.first.constData() << " " << object.second.constData() << "\n"
            << merged.left(2000).constData();
      for (const QByteArray &type : c.newTypes) {
        const QByteArray line = typeLine(insertedSaved, type);
        EXPECT_FALSE(line.isEmpty()) << type.constData();
        EXPECT_EQ(typeLine(merged, type), line) << type.constData();
      }
      // Read back, the merged map holds what the window shows.
      const KwEMapContent shown = KwEMapContent::of(window->mapData());
      const KwEMapContent reread = kweReadMapContent(myDir.filePath("merged.map"));
      EXPECT_TRUE(reread == shown) << reread.diff(shown);
      for (const auto &object : c.values) {
        EXPECT_EQ(reread.values.count(object.first), 1u) << qPrintable(object.first);
        if (reread.values.count(object.first) == 1)
        {
          EXPECT_EQ(reread.values.at(object.first), object.second) << qPrintable(object.first);
        }
      }
    }
    for (const QString &w : warnings.warnings())
      EXPECT_FALSE(w.startsWith("ASSERT")) << qPrintable(w);
    myMain.reset();
    window = nullptr;
    inserter = nullptr;
    settle();
  }
};

} // namespace

TEST_F(KwEMapInsertOwnKindsTest, ATypeOfAnotherKindIsRefusedAndTheOpenMapsTypesStay)
{
  const Case cases[] = {
      {"a point kind open, an area kind of that name inserted (map data)",
       mapWith(BEACON_POINT, BEACONS), mapWith(BEACON_AREA_DATA, BEACON_AREAS), {"Beacon"}, {}, {}},
      {"both map data, point and area", mapWith(BEACON_POINT_DATA, BEACONS),
       mapWith(BEACON_AREA_DATA, BEACON_AREAS), {"Beacon"}, {}, {}},
      {"an area kind open (map data), a point kind inserted", mapWith(BEACON_AREA_DATA, BEACON_AREAS),
       mapWith(BEACON_POINT, BEACONS), {"Beacon"}, {}, {}},
      {"a line kind open, an area kind inserted",
       mapWith("MapInfo: BoundaryType Name=Wall IsData=1\n",
               "Vizev: Wall 500 2000 0.000000 \"\" ICON \"W1\" 0 2000 1000 2000\n"),
       mapWith("MapInfo: SectorType Name=Wall IsData=1\n"
               "MapInfo: SectorType Name=Room IsData=1\n",
               "Vizev: Wall 2000 2000 0.000000 \"\" ICON \"WA\" 1500 1500 2500 2500\n"),
       {"Wall"}, {}, {}},
      {"a goal kind open, a point kind of that name inserted",
       mapWith("MapInfo: GoalType Name=Stop IsData=1\n",
               "Vizev: Stop 1000 1000 0.000000 \"\" ICON \"S1\"\n"),
       mapWith("MapInfo: LocationType Name=Stop IsData=1\n",
               "Vizev: Stop 1000 1000 0.000000 \"\" ICON \"S2\"\n"),
       {"Stop"}, {}, {}},
      {"names that differ only in letter case", mapWith(BEACON_POINT_DATA, BEACONS),
       mapWith("MapInfo: LocationType Name=beacon IsData=1\n",
               "Vizev: beacon 1000 1000 0.000000 \"\" ICON \"b1\"\n"),
       {"beacon", "Beacon"}, {}, {}},
      // The inserted map itself refuses a type named like a built-in kind
      // and keeps its lines; the insert would leave them out, so it is
      // refused.
      {"an area kind named like a built-in point kind of the open map", mapWith("", BUILT_IN_OBJECTS),
       mapWith("MapInfo: SectorType Name=Goal IsData=1\n",
               "Vizev: Goal 2000 2000 0.000000 \"\" ICON \"GA\" 1500 1500 2500 2500\n"),
       {"could not be made (2 of them)"}, {}, {}},
  };
  for (const Case &c : cases) {
    run(c);
    if (HasFatalFailure())
      return;
  }
}

TEST_F(KwEMapInsertOwnKindsTest, TypesOfTheSameKindKeepTheOpenMapsLinesAndNewTypesTheirOwn)
{
  const QByteArray newTypes =
      "MapInfo: LocationType Name=Star IsData=1 Shape=Star Color0=0x00ff00\n"
      "MapInfo: LocationType Name=Plain IsData=1\n"
      "MapInfo: LocationType \"Name=Gro\u00dfe\" IsData=1 Size=900 FtFix=1 FtSize=20\n"
      "MapInfo: BoundaryType Name=Fence IsData=1 Color0=0x123456\n"
      "MapInfo: SectorType Name=Zone IsData=1 Color0=0x654321 \"Desc=a zone, \\\"quoted\\\"\"\n";
  const QByteArray newObjects =
      "Vizev: Star 1000 1000 0.000000 \"\" ICON \"ST1\"\n"
      "Vizev: Plain 1200 1000 0.000000 \"\" ICON \"PL1\"\n"
      "Vizev: Fence 500 2000 0.000000 \"\" ICON \"FE1\" 0 2000 1000 2000\n"
      "Vizev: Zone 2000 2000 0.000000 \"\" ICON \"ZO1\" 1500 1500 2500 2500\n";
  const Case cases[] = {
      {"a point kind open, the same kind inserted as map data, in another colour",
       mapWith(BEACON_POINT, BEACONS),
       mapWith("MapInfo: LocationType Name=Beacon IsData=1 Color0=0x0000ff Shape=Star\n",
               "Vizev: Beacon 1000 1500 0.000000 \"\" ICON \"I1\"\n"),
       {}, {{"Beacon", "I1"}}, {}},
      {"the same point kind, map data in both", mapWith(BEACON_POINT_DATA, BEACONS),
       mapWith("MapInfo: LocationType Name=Beacon IsData=1 Color0=0x0000ff\n",
               "Vizev: Beacon 1000 1500 0.000000 \"\" ICON \"I1\"\n"),
       {}, {{"Beacon", "I1"}}, {}},
      {"the same point kind placed over the open map's", mapWith(BEACON_POINT_DATA, BEACONS),
       mapWith("MapInfo: LocationType Name=Beacon IsData=1 Color0=0x0000ff\n",
               "Vizev: Beacon 1000 1500 0.000000 \"\" ICON \"I1\"\n"),
       {}, {{"Beacon", "I1"}}, {}, true},
      {"a point kind open, the same kind inserted, neither map data", mapWith(BEACON_POINT, BEACONS),
       mapWith(BEACON_POINT, "Vizev: Beacon 1000 1500 0.000000 \"\" ICON \"I1\"\n"), {}, {}, {}},
      {"kinds of other families, neither map data: nothing of them is merged",
       mapWith(BEACON_POINT, BEACONS), mapWith(BEACON_AREA, BEACON_AREAS), {}, {}, {}},
      {"new kinds of every family, with shapes, fonts and texts", mapWith(BEACON_POINT, BEACONS),
       mapWith(newTypes, newObjects), {},
       {{"Star", "ST1"}, {"Plain", "PL1"}, {"Fence", "FE1"}, {"Zone", "ZO1"}},
       {"Star", "Plain", "Gro\u00dfe", "Fence", "Zone"}},
      {"new kinds placed over a map of built-in kinds", mapWith("", BUILT_IN_OBJECTS),
       mapWith(newTypes, newObjects + BUILT_IN_OBJECTS), {},
       {{"Star", "ST1"}, {"Fence", "FE1"}, {"Zone", "ZO1"}}, {"Star", "Zone"}, true},
  };
  for (const Case &c : cases) {
    run(c);
    if (HasFatalFailure())
      return;
  }
}

namespace {

const QByteArray TAG_LEVEL = "MapInfo: LocationType Name=Tag IsData=1 Color0=0x00ff00\n"
                             "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal "
                             "Value=1\n";
const QByteArray TAG_ZONE_LEVEL =
    "MapInfo: LocationType Name=Tag IsData=1 Color0=0x00ff00\n"
    "MapInfo: ArgDesc Name=Zone Parent=Tag Type=string Priority=Normal Value=none\n"
    "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal Value=1\n";
const QByteArray OPEN_TAGS = "Vizev: Tag 500 500 0.000000 \"\" ICON \"T1\"\n"
                             "RedavUzov: Params \"T1\" 3\n";
const QByteArray OPEN_ZONE_TAGS = "Vizev: Tag 500 500 0.000000 \"\" ICON \"T1\"\n"
                                  "RedavUzov: Params \"T1\" \"east\" 3\n";
const QByteArray INSERTED_TAGS = "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"
                                 "RedavUzov: Params \"T2\" \"north\" 42\n";

/// The sections' readers and writers registered for the test, as the
/// program registers them, so that object values are read and written.
struct WithSections {
  WithSections() { RyQInfoSectionFactories::registerAll(); }
  ~WithSections() { RyQInfoSectionFactories::unregisterAll(); }
};

} // namespace

// A type both maps have comes in under the open map's line: an inserted map
// that gives it other parameters would have its objects' values written
// where the next open cannot read them, and is refused with the type
// named; the same parameters carry the inserted values over.
TEST_F(KwEMapInsertOwnKindsTest, ATypeWithOtherParametersIsRefusedAndTheSameCarriesItsValues)
{
  WithSections sections;
  const Case cases[] = {
      {"a parameter more in the inserted map", mapWith(TAG_LEVEL, OPEN_TAGS),
       mapWith(TAG_ZONE_LEVEL, INSERTED_TAGS),
       {"Tag (other parameters: Zone, Level in the inserted map, Level in the open map)"},
       {},
       {}},
      {"a parameter fewer in the inserted map", mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_LEVEL, "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"
                          "RedavUzov: Params \"T2\" 42\n"),
       {"Tag (other parameters: Level in the inserted map, Zone, Level in the open map)"},
       {},
       {}},
      {"the same parameters in another order", mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith("MapInfo: LocationType Name=Tag IsData=1\n"
               "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal Value=1\n"
               "MapInfo: ArgDesc Name=Zone Parent=Tag Type=string Priority=Normal Value=none\n",
               "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"
               "RedavUzov: Params \"T2\" 42 \"north\"\n"),
       {"Tag (other parameters"},
       {},
       {}},
      {"a parameter of another kind of value", mapWith(TAG_LEVEL, OPEN_TAGS),
       mapWith("MapInfo: LocationType Name=Tag IsData=1\n"
               "MapInfo: ArgDesc Name=Level Parent=Tag Type=double Priority=Normal Value=1.5\n",
               "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"
               "RedavUzov: Params \"T2\" 2.5\n"),
       {"Tag (other parameters"},
       {},
       {}},
      {"other bounds", mapWith(TAG_LEVEL, OPEN_TAGS),
       mapWith("MapInfo: LocationType Name=Tag IsData=1\n"
               "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal Value=1 Max=9\n",
               "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"),
       {"Tag (other parameters"},
       {},
       {}},
      {"map data in the inserted map only", mapWith("MapInfo: LocationType Name=Tag\n"
                                                    "MapInfo: ArgDesc Name=Level Parent=Tag "
                                                    "Type=int Priority=Normal Value=1\n",
                                                    OPEN_TAGS),
       mapWith(TAG_ZONE_LEVEL, INSERTED_TAGS), {"Tag (other parameters"}, {}, {}},
      {"names with a blank, letters outside ASCII and quotes",
       mapWith("MapInfo: LocationType Name=Tag IsData=1\n"
               "MapInfo: ArgDesc \"Name=Floor Level\" Parent=Tag Type=int Priority=Normal\n",
               "Vizev: Tag 500 500 0.000000 \"\" ICON \"T1\"\n"),
       mapWith("MapInfo: LocationType Name=Tag IsData=1\n"
               "MapInfo: ArgDesc \"Name=Etage\xe9\" Parent=Tag Type=int Priority=Normal\n",
               "Vizev: Tag 1000 1000 0.000000 \"\" ICON \"T2\"\n"),
       {"Tag (other parameters: Etage\u00e9 in the inserted map, Floor Level in the open map)"},
       {},
       {}},
      // Neither map takes the type as map data: its objects stay out.
      {"other parameters of a type that is not map data",
       mapWith("MapInfo: LocationType Name=Tag\n"
               "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal Value=1\n",
               OPEN_TAGS),
       mapWith("MapInfo: LocationType Name=Tag\n"
               "MapInfo: ArgDesc Name=Zone Parent=Tag Type=string Priority=Normal Value=none\n"
               "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Normal Value=1\n",
               INSERTED_TAGS),
       {},
       {},
       {},
       false,
       {{"Tag T1", "Level=3"}}},
      {"the same parameters, other defaults and descriptions", mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith("MapInfo: LocationType Name=Tag IsData=1\n"
               "MapInfo: ArgDesc Name=Zone Parent=Tag Type=string Priority=Important "
               "\"Desc=the zone\" Value=west\n"
               "MapInfo: ArgDesc Name=Level Parent=Tag Type=int Priority=Detailed Value=8\n",
               INSERTED_TAGS + "Vizev: Tag 1500 1000 0.000000 \"\" ICON \"T3\"\n"),
       {},
       {{"Tag", "T2"}, {"Tag", "T3"}},
       {},
       false,
       {{"Tag T1", "Zone=east Level=3"},
        {"Tag T2", "Zone=north Level=42"},
        {"Tag T3", "Zone=west Level=8"}}},
      {"the same parameters, placed over the open map's object", mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL, "Vizev: Tag 500 500 0.000000 \"\" ICON \"T1\"\n"
                               "RedavUzov: Params \"T1\" \"north\" 42\n"),
       {},
       {{"Tag", "T1"}},
       {},
       true,
       {{"Tag T1", "Zone=north Level=42"}}},
  };
  for (const Case &c : cases) {
    run(c);
    if (HasFatalFailure())
      return;
  }
}

// The inserted map's lines that it could not make into types, objects or
// values refuse the insert only where they hold what the insert would take
// (a map data type of either map, or one a kept type line marks as map
// data); lines of goals, docks, other types and values naming no object
// leave the insert to go through.
TEST_F(KwEMapInsertOwnKindsTest, OnlyLinesOfWhatTheInsertTakesRefuseIt)
{
  WithSections sections;
  const QByteArray tagT5 = "Vizev: Tag 1200 1200 0.000000 \"\" ICON \"T5\"\n"
                           "RedavUzov: Params \"T5\" \"south\" 5\n";
  const QByteArray refused = "could not be made (1 of them)";
  const Case cases[] = {
      {"lines of goal and dock types, a point type, values naming no object",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL + "MapInfo: GoalType Name=Pickup\n"
                                "MapInfo: GoalType Name=pickup\n"
                                "MapInfo: DockType Name=Charger\n"
                                "MapInfo: DockType Name=CHARGER\n"
                                "MapInfo: LocationType Label=NoName\n"
                                "MapInfo: LocationType Name=Beacon\n"
                                "MapInfo: ArgDesc Name=Speed Parent=Beacon Type=int "
                                "Priority=Normal Value=5\n",
               tagT5 + "Vizev: pickup 2000 1000 0.000000 \"\" ICON \"P2\"\n"
                       "Vizev: CHARGER 2000 1500 0.000000 \"\" ICON \"C2\"\n"
                       "Vizev: NoName 2000 2000 0.000000 \"\" ICON \"NN1\"\n"
                       "Vizev: Beacon 2000 2500 0.000000 \"\" ICON \"B1\"\n"
                       "RedavUzov: Params \"B1\" 300 7\n"
                       "RedavUzov: Params \"NN1\" 9\n"
                       "RedavUzov: Params \"G\xe4st\" \"a \\\"b\\\"\"\n"),
       {},
       {{"Tag", "T5"}},
       {},
       false,
       {{"Tag T5", "Zone=south Level=5"}}},
      {"an object line of a map data type that could not be made",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL,
               tagT5 + "Vizev: Tag 2000 2000 0.000000 \"\" ICON \"TA\" 1500 1500 2500 2500\n"),
       {refused},
       {},
       {}},
      {"values of an object of a map data type that it could not take",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL, tagT5 + "Vizev: Tag 1500 1500 0.000000 \"\" ICON \"T6\"\n"
                                       "RedavUzov: Params \"T6\" \"west\" high\n"),
       {refused},
       {},
       {}},
      {"a parameter line of a map data type that could not be read",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL + "MapInfo: ArgDesc Name=Floor Parent=Tag Type=int\n", tagT5),
       {refused},
       {},
       {}},
      {"a type line marked as map data that could not be made",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL + "MapInfo: SectorType Name=Room IsData=1\n"
                                "MapInfo: SectorType Name=ROOM IsData=true\n",
               tagT5),
       {refused},
       {},
       {}},
      {"values of an object of a kept map data type",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith(TAG_ZONE_LEVEL + "MapInfo: SectorType Name=Room\n"
                                "MapInfo: SectorType Name=ROOM IsData=1\n",
               tagT5 + "Vizev: ROOM 3000 3000 0.000000 \"\" ICON \"R1\" 2500 2500 3500 3500\n"
                       "RedavUzov: Params \"R1\" 4\n"),
       {"could not be made (3 of them)"},
       {},
       {}},
      {"an object of a type the open map takes as map data and the inserted map lacks",
       mapWith(TAG_ZONE_LEVEL, OPEN_ZONE_TAGS),
       mapWith("", "Vizev: Tag 1200 1200 0.000000 \"\" ICON \"T5\"\n"), {refused}, {}, {}},
  };
  for (const Case &c : cases) {
    run(c);
    if (HasFatalFailure())
      return;
  }
}

// Insert Map into a map made elsewhere whose info lines take forms of
// their own: merged and undone, then saved (the first save, which writes
// every section), each line of the open map is as its file held it, byte
// for byte; merged again and saved, so it still is, and the inserted
// type's line is the inserted file's own, its key the editor does not use
// included.
TEST_F(KwEMapInsertOwnKindsTest, TheOpenMapsInfoLinesAndAnInsertedTypesLineStayAsTheirFilesHeldThem)
{
  WithSections sections;
  QList<QByteArray> openLines = kweInfoLinesInFormsOfTheirOwn();
  openLines.append("MapInfo: LocationType Name=Beacon IsData=1 Color0=0xff0000 Shape=X Foo=bar");
  QByteArray info;
  for (const QByteArray &line : openLines)
    info += line + "\n";
  const QByteArray starLine = "MapInfo: LocationType Name=Star IsData=1 Shape=Star Foo=1";
  const QString openPath = myDir.filePath("elsewhere.map");
  const QString insertPath = myDir.filePath("insert.map");
  ASSERT_TRUE(writeFile(openPath, mapWith(info, BEACONS + "Vizev: Pickup 3000 1000 0.000000 "
                                                          "\"\" ICON \"P1\"\n")));
  ASSERT_TRUE(writeFile(insertPath,
                        mapWith(starLine + "\n", "Vizev: Star 1000 1000 0.000000 \"\" ICON "
                                                 "\"ST1\"\n")));
  openMap(openPath);
  ASSERT_FALSE(HasFatalFailure());
  auto insertBeside = [&] {
    startInsert(insertPath);
    ASSERT_FALSE(HasFatalFailure());
    inserter->mapInsertData()->moveBy(20000 - inserter->mapInsertData()->offsetX(),
                                      -inserter->mapInsertData()->offsetY());
    merge();
  };
  // Merged and undone (a save ends the history), then saved: the first
  // save writes every section.
  insertBeside();
  ASSERT_FALSE(HasFatalFailure());
  window->undoStack()->undo();
  settle();
  const QByteArray undone = save("undone.map");
  for (const QByteArray &line : openLines)
    EXPECT_TRUE(undone.contains(line + '\n')) << line.constData();
  EXPECT_FALSE(undone.contains(starLine));

  insertBeside();
  ASSERT_FALSE(HasFatalFailure());
  const QByteArray merged = save("merged.map");
  for (const QByteArray &line : openLines)
    EXPECT_TRUE(merged.contains(line + '\n')) << line.constData();
  EXPECT_TRUE(merged.contains(starLine + '\n')) << merged.left(3000).constData();
  EXPECT_TRUE(hasObject(merged, "Star", "ST1"));
}
