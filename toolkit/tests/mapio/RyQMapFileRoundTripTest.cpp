// Whole roads through the file producer: loading real maps into map data
// and saving them back unchanged, map object types with their parameters
// and feedback types surviving a save and reload, and the outcome signals
// (also of failures) arriving on the GUI thread.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <list>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyMapInfoInterface.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyQCoordDataSubject.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapioTestSupport.h"
#include "RyQTestWarnings.h"
#include "RyQPoseData.h"

using namespace RyQMapioTest;

namespace {

/// Everything of a map file that a load and a save must keep.
struct MapContents
{
  // Filled first, since points and lines are gathered by walking this list. It is compared as a
  // list, so a changed order counts as a difference.
  std::list<std::string> scanTypes;
  // One text per point, the scan type and then x and y, so a point that moved to another scan type
  // shows up as a change.
  std::vector<std::string> points;
  std::vector<std::string> lines;
  std::vector<std::string> objects;
  // One text per line, led by the name of its section, as in "MapInfo: GoalType ...". The same
  // line in another section therefore differs.
  std::vector<std::string> info;
  std::vector<std::string> remainder;
};

// Reads with RyMapSimple directly instead of through the producer under test, and flattens
// everything to strings that outlive the map. The read is checked with EXPECT because gtest's
// ASSERT macros need a function that returns void.
MapContents readContents(const std::string &path)
{
  MapContents contents;
  RyMapSimple map("");
  EXPECT_TRUE(map.readFile(path.c_str())) << path;
  contents.scanTypes = map.getScanTypes();
  for (const std::string &scanType : contents.scanTypes)
  {
    // A null pointer and an empty vector both add nothing here, so the comparison does not tell
    // them apart. The same holds for the lines below.
    std::vector<RyPose> *points = map.getPoints(scanType.c_str());
    if (points != nullptr)
      for (const RyPose &p : *points)
        contents.points.push_back(scanType + " " + std::to_string(p.getX()) + " " +
                                  std::to_string(p.getY()));
    std::vector<RyLineSegment> *lines = map.getLines(scanType.c_str());
    if (lines != nullptr)
      for (const RyLineSegment &l : *lines)
        contents.lines.push_back(scanType + " " + std::to_string(l.getX1()) + " " +
                                 std::to_string(l.getY1()) + " " + std::to_string(l.getX2()) +
                                 " " + std::to_string(l.getY2()));
  }
  std::list<RyMapObject *> *objects = map.getMapObjects();
  if (objects != nullptr)
    for (RyMapObject *object : *objects)
      contents.objects.push_back(object->toString());
  for (const std::string &name : map.getInfoNames())
  {
    std::list<RyArgumentBuilder *> *lines = map.getInfo(name.c_str());
    if (lines != nullptr)
      for (RyArgumentBuilder *line : *lines)
        contents.info.push_back(name + " " + line->getFullString());
  }
  std::list<RyArgumentBuilder *> *remainder = map.getRemainder();
  if (remainder != nullptr)
    for (RyArgumentBuilder *line : *remainder)
      contents.remainder.push_back(line->getFullString());
  return contents;
}

// Uses EXPECT throughout, so one run shows each part that differs and not just the first.
void expectSameContents(const MapContents &a, const MapContents &b)
{
  EXPECT_EQ(a.scanTypes, b.scanTypes);
  EXPECT_EQ(a.points.size(), b.points.size());
  // EXPECT_TRUE over == reports a mismatch without printing the points; the sizes above give the
  // first hint of what changed.
  EXPECT_TRUE(a.points == b.points);
  EXPECT_EQ(a.lines, b.lines);
  EXPECT_EQ(a.objects, b.objects);
  EXPECT_EQ(a.info, b.info);
  EXPECT_EQ(a.remainder, b.remainder);
}

// Lists the *.map files directly in the directory RY_MAPS_DIR names, sorted by name and without
// descending into subdirectories. Files over 8 MiB (8388608 bytes) are left out. With the variable
// unset the list is empty, and the test that asks for it skips itself.
std::vector<std::string> mapsToCheck()
{
  std::vector<std::string> files;
  const char *dir = std::getenv("RY_MAPS_DIR");
  if (dir == nullptr)
    return files;
  const QFileInfoList entries =
      QDir(QString::fromLocal8Bit(dir)).entryInfoList({"*.map"}, QDir::Files, QDir::Name);
  for (const QFileInfo &entry : entries)
  {
    // The densified map is meant for timing (bench/bench_mapload.cpp);
    // it holds the same building as its sparse twin.
    if (entry.size() > 8 * 1024 * 1024)
      continue;
    files.push_back(entry.absoluteFilePath().toStdString());
  }
  return files;
}

/// Loads a file through the producer and saves it to another path.
void loadAndSave(const std::string &source, const std::string &target, int robotId)
{
  // Each caller passes an id that no other load in these tests is written to use. A failed ASSERT
  // in this helper returns from the helper only; the calling test goes on with its next statement.
  LoadedMap loaded(source, robotId);
  ASSERT_TRUE(loaded.waitRead()) << source;
  EXPECT_TRUE(loaded.outcome().readOk);
  EXPECT_EQ(QString(""), loaded.outcome().readText);
  // The outcome is there only once waitSave() has returned, so saveOk and saveText must not be
  // looked at before that.
  loaded.mapData()->saveAs(QString::fromLocal8Bit(target.c_str()), "", "");
  ASSERT_TRUE(loaded.waitSave()) << target;
  EXPECT_TRUE(loaded.outcome().saveOk) << loaded.outcome().saveText.toStdString();
  EXPECT_TRUE(loaded.outcome().isOnGuiThread);
}

// Mixes quoted and bare arguments, runs of blanks and an unknown keyword, and has seven objects,
// G1 to H2. The two RobotHome lines differ in their corners: H1 has none and is a HomePoint, H2
// has four more numbers and is a HomeArea. Several tests share this text, and the counts they
// expect depend on it.
const char *const TYPED_MAP =
    "2D-Map\n"
    "MinPos: 0 0\n"
    "MaxPos: 1000 1000\n"
    "NumPoints: 3\n"
    "Resolution: 20\n"
    "MapInfo: GoalType Name=Goal\n"
    "MapInfo: GoalType \"Name=Pickup\" \"Label=Pick up\" \"Desc=Where parts are taken\" "
    "Color0=0xff0000 Shape=Cross Heading=Required\n"
    "MapInfo: ArgDesc Name=Speed Parent=Pickup Type=int Priority=Normal \"Desc=Top speed\" "
    "Value=300 Min=0 Max=1000\n"
    "MapInfo: ArgDesc Name=Ratio Parent=Pickup Type=double Priority=Detailed Value=0.1\n"
    "MapInfo: ArgDesc Name=Label Parent=Pickup Type=string Priority=Important "
    "\"Value=two words\" \"Display=a|b\"\n"
    "MapInfo: SectorType Name=Slow \"Label=Slow zone\" Vis=DefaultOff IsData=1 Shape=Arrow "
    "TaskListCount=2 TaskListIds=in|out TaskListLabels=Entering|Leaving TaskClasses=Speed\n"
    "MapInfo: ArgDesc Name=Limit Parent=Slow Type=bool Priority=Normal Value=true\n"
    "MapInfo: LocationType Name=Spot NameRequired=0 Heading=None\n"
    "MapInfo: BoundaryType Name=Wall Color0=0x102030 Size=5 Shape=Measure\n"
    "MapInfo: DockType Name=Charger\n"
    "MapInfo: FeedbackType  Beep   Loud\n"
    "Vizev: Goal 100 200 45.000000 \"\" ICON \"G1\"\n"
    "Vizev: PickupWithHeading 300 400 90.000000 \"a pickup\" ICON \"P1\"\n"
    "Vizev: Slow 0 0 30.000000 \"\" ICON \"S1\" 10 20 110 220\n"
    "Vizev: Wall 0 0 0.000000 \"\" ICON \"W1\" 5 5 500 5\n"
    "Vizev: Charger 700 700 180.000000 \"\" ICON \"C1\"\n"
    "Vizev: RobotHome 10 10 0.000000 \"\" ICON \"H1\"\n"
    "Vizev: RobotHome 0 0 0.000000 \"\" ICON \"H2\" 20 20 60 80\n"
    "CustomKeyword: kept as it is\n"
    "DATA\n"
    "10 10\n"
    "20 20\n"
    "30 30\n";

} // namespace

// Checks each map in three ways: the parsed contents against the source, the object lines as text
// against the source, and a second save against the first.
TEST(RyQMapFileRoundTripTest, EveryBuildingMapLoadsAndSavesBackUnchanged)
{
  const std::vector<std::string> files = mapsToCheck();
  if (files.empty())
    GTEST_SKIP() << "RY_MAPS_DIR holds no maps";
  ScratchDir scratch;
  // Raised before each load, so a map takes two ids: 7101 and 7102 for the first, 7103 and 7104
  // for the second.
  int robotId = 7100;
  for (const std::string &file : files)
  {
    SCOPED_TRACE(file);
    const std::string target = scratch.path("saved.map");
    loadAndSave(file, target, ++robotId);
    // The goals and docks of the built-in kinds bring their kinds' lines,
    // which read back as the built-in kinds; everything else is as read.
    MapContents saved = readContents(target);
    for (const char *line :
         {"MapInfo: DockType \"Name=Dock\" \"Label=Dock\" \"NameRequired=1\" \"Heading=Required\"",
          "MapInfo: GoalType \"Name=Goal\" \"Label=Goal\" \"NameRequired=1\" \"Color2=0x008080\""})
    {
      auto iter = std::find(saved.info.begin(), saved.info.end(), std::string(line));
      // Must stop the test when the line is absent, because erasing end() is undefined. Only the
      // first match is erased, so a built-in line written twice would still fail the comparison
      // below.
      ASSERT_NE(saved.info.end(), iter) << line;
      saved.info.erase(iter);
    }
    expectSameContents(readContents(file), saved);
    // The objects' lines byte for byte (a save sorts them by place), and a
    // second save gives the first one's file.
    EXPECT_EQ(objectLinesOf(readText(target)), objectLinesOf(readText(file)));
    // Compared with the first save and not with the source, as the first save may add the built-in
    // kinds' lines. From then on the file must stay as it is.
    const std::string again = scratch.path("again.map");
    loadAndSave(target, again, ++robotId);
    EXPECT_TRUE(readText(again) == readText(target)) << "saved again differently";
  }
}

// Saves the typed map, reloads the result and asks the prototype manager what came back, then
// saves once more to see that the written form has settled.
TEST(RyQMapFileRoundTripTest, ObjectTypesWithParametersSurviveSaveAndReload)
{
  ScratchDir scratch;
  const std::string source = scratch.path("typed.map");
  const std::string first = scratch.path("first.map");
  const std::string second = scratch.path("second.map");
  ASSERT_TRUE(writeText(source, TYPED_MAP));
  loadAndSave(source, first, 7201);
  {
    // The inner block ends this load before first.map is opened again under the next id.
    LoadedMap reloaded(first, 7202);
    ASSERT_TRUE(reloaded.waitRead());
    EXPECT_TRUE(reloaded.outcome().readOk);
    EXPECT_EQ(QString(""), reloaded.outcome().readText);
    EXPECT_TRUE(reloaded.producer()->loadErrorLines().isEmpty())
        << reloaded.producer()->loadErrorLines().join("\n").toStdString();
    RyQMapPrototypeMgr *mgr = reloaded.mapData()->getPrototypeMgr();
    RyQCoordDataSubject *pickup = mgr->subjectPrototype("Pickup");
    ASSERT_NE(nullptr, pickup);
    ASSERT_NE(nullptr, pickup->params());
    // Speed, Ratio and Label, in the order of their lines. The checks below reach them by front(),
    // next and back(), so that order matters too.
    ASSERT_EQ(3u, pickup->params()->size());
    const RyConfigArg &speed = pickup->params()->front();
    EXPECT_STREQ("Speed", speed.getName());
    EXPECT_EQ(300, speed.getInt());
    EXPECT_EQ(0, speed.getMinInt());
    EXPECT_EQ(1000, speed.getMaxInt());
    // EXPECT_EQ compares doubles exactly: the text written for 0.1 must parse to the very same
    // double, so a value passed through a float would fail.
    EXPECT_EQ(0.1, std::next(pickup->params()->begin())->getDouble());
    EXPECT_STREQ("two words", pickup->params()->back().getString());
    EXPECT_STREQ("a|b", pickup->params()->back().getDisplayHint());
    // Pickup's line gives no NameRequired, so this is the default of a goal type; the Spot line is
    // the one that sets it to 0.
    EXPECT_TRUE(pickup->isNameRequired());
    EXPECT_EQ(QString("Pick up"), mgr->toDisplay("Pickup"));
    EXPECT_EQ(QString("Goal"), mgr->parentType("Pickup"));
    // Mode 0 is what Heading=Required on Pickup's line gives.
    EXPECT_EQ(0, qobject_cast<RyQPoseData *>(pickup)->headingMode());
    EXPECT_EQ(RyQMapPrototypeMgr::DefaultOff, mgr->visibility("Slow"));
    EXPECT_TRUE(mgr->isMapDataItem("Slow"));
    RyQCoordDataSubject *slow = mgr->subjectPrototype("Slow");
    ASSERT_NE(nullptr, slow);
    // TaskListIds=in|out is split at the bar into two entries, while the Display=a|b of a
    // parameter, checked above, stays one string.
    EXPECT_EQ(QStringList({"in", "out"}), slow->getTaskListIds());
    EXPECT_EQ(QStringList({"Speed"}), slow->getTaskClasses());
    // The source line has runs of blanks between its words; the registered form has single ones.
    EXPECT_EQ(QStringList({"FeedbackType Beep Loud"}), mgr->registeredFeedbackTypes());
    // One object for each of the seven types. Pickup is a goal type, yet P1 must count under
    // Pickup alone; counted under Goal as well, the sum would be 8.
    EXPECT_EQ(7, reloaded.mapData()->objects("Pickup", true).size() +
                     reloaded.mapData()->objects("Goal", true).size() +
                     reloaded.mapData()->objects("Slow", true).size() +
                     reloaded.mapData()->objects("Wall", true).size() +
                     reloaded.mapData()->objects("Charger", true).size() +
                     reloaded.mapData()->objects("HomePoint", true).size() +
                     reloaded.mapData()->objects("HomeArea", true).size());
  }
  // A second round changes nothing more: the written form is stable.
  loadAndSave(first, second, 7203);
  const MapContents firstContents = readContents(first);
  expectSameContents(firstContents, readContents(second));
  // Each type's parameters stand right after its own line.
  std::vector<std::string> mapInfo;
  // rfind() from position 0 tests for a prefix, so lines of the inactive "_MapInfo:" section are
  // left out.
  for (const std::string &line : firstContents.info)
    if (line.rfind("MapInfo: ", 0) == 0)
      mapInfo.push_back(line);
  ASSERT_FALSE(mapInfo.empty());
  // Starts one past the last index as "not found". In that case pickupLine + 3 is beyond the size
  // and the ASSERT below stops the test before any indexing.
  size_t pickupLine = mapInfo.size();
  for (size_t i = 0; i < mapInfo.size(); ++i)
    if (mapInfo[i].find("\"Name=Pickup\"") != std::string::npos &&
        mapInfo[i].find("GoalType") != std::string::npos)
      pickupLine = i;
  ASSERT_LT(pickupLine + 3, mapInfo.size());
  // (The parameter lines that nobody edited stay in their unquoted form.)
  EXPECT_NE(std::string::npos, mapInfo[pickupLine + 1].find(" Name=Speed "));
  // With Speed at +1 and Label at +3, exactly one line is left between them for Ratio.
  EXPECT_NE(std::string::npos, mapInfo[pickupLine + 3].find(" Name=Label "));
  // Feedback types come after the types and their parameters, here as the last MapInfo line.
  EXPECT_EQ("MapInfo: FeedbackType Beep Loud", mapInfo.back());
}

TEST(RyQMapFileRoundTripTest, UnreadableFileReportsFailureOnGuiThread)
{
  ScratchDir scratch;
  LoadedMap loaded(scratch.path("missing.map"), 7301);
  // A failed load has to report an outcome as well; without one this wait would not succeed.
  ASSERT_TRUE(loaded.waitRead());
  EXPECT_FALSE(loaded.outcome().readOk);
  EXPECT_FALSE(loaded.outcome().readText.isEmpty());
  EXPECT_TRUE(loaded.outcome().isOnGuiThread);
  EXPECT_FALSE(loaded.mapData()->isInitialized());
}

TEST(RyQMapFileRoundTripTest, UnwritableTargetReportsFailureAndKeepsOldFile)
{
  ScratchDir scratch;
  const std::string source = scratch.path("small.map");
  ASSERT_TRUE(writeText(source, TYPED_MAP));
  LoadedMap loaded(source, 7401);
  ASSERT_TRUE(loaded.waitRead());
  // The directories in this path do not exist, so the write fails with the system's reason
  // expected in the message below.
  const QString target = QString::fromLocal8Bit(scratch.path("no/such/dir/x.map").c_str());
  loaded.mapData()->saveAs(target, "", "");
  ASSERT_TRUE(loaded.waitSave());
  EXPECT_FALSE(loaded.outcome().saveOk);
  // The report names the file and the system's reason.
  EXPECT_EQ(QString("The file %1 could not be written: No such file or directory.").arg(target),
            loaded.outcome().saveText);
  EXPECT_TRUE(loaded.outcome().isOnGuiThread);
  // The map still names its own file, and saving there works.
  loaded.mapData()->save();
  // The argument is the total number of save outcomes since the map was opened. The failed
  // saveAs() was the first, so the good save is the second.
  ASSERT_TRUE(loaded.waitSave(2));
  EXPECT_TRUE(loaded.outcome().saveOk);
}

TEST(RyQMapFileRoundTripTest, SecondSaveWhileOneIsUnderWayIsRefused)
{
  ScratchDir scratch;
  const std::string source = scratch.path("small.map");
  ASSERT_TRUE(writeText(source, TYPED_MAP));
  LoadedMap loaded(source, 7501);
  ASSERT_TRUE(loaded.waitRead());
  // The first save lets the GUI process events while it copies the map;
  // a save asked for then must not start a second copy.
  bool isAskedAgain = false;
  // Queued before save() is called, so it runs as soon as events are processed. It captures locals
  // by reference, which is sound because they outlive the waits below.
  QTimer::singleShot(0, loaded.mapData(), [&]() {
    isAskedAgain = true;
    loaded.mapData()->save();
  });
  loaded.mapData()->save();
  // A refused save reports an outcome too, so two are due: the refusal and the finished save.
  ASSERT_TRUE(loaded.waitSave(2));
  EXPECT_TRUE(isAskedAgain);
  loaded.producer()->waitForWriter();
  // Waits for the writer to be idle and both outcomes to be in. The extra round of events that
  // follows delivers anything still queued, so the count of 2 below means exactly two.
  waitFor([&] { return !loaded.producer()->isSaving() && loaded.outcome().saveCount >= 2; });
  QCoreApplication::processEvents();
  EXPECT_EQ(2, loaded.outcome().saveCount);
  // The refusal comes first, then the finished save.
  EXPECT_EQ(QStringList({"Map save already in progress", ""}), loaded.outcome().saveTexts);
  // Holds the latest outcome, so the earlier refusal no longer shows here.
  EXPECT_TRUE(loaded.outcome().saveOk);
  EXPECT_TRUE(loaded.outcome().isOnGuiThread);
}

// The inactive section is never rewritten: its feedback types stay there as
// they are and are not written into the active section, which keeps its own
// once each, however often the map is opened and saved.  Saved three times
// (each save of a map opened again, and three saves in one go), the file is
// byte for byte the first save's.
TEST(RyQMapFileRoundTripTest, InactiveFeedbackTypesStayInactiveOverSaves)
{
  // The leading underscore marks the inactive section. "Hidden  Two" has two blanks on purpose of
  // the check below: an inactive line must come back with its spacing untouched.
  const std::string map = "2D-Map\n"
                          "MinPos: 0 0\n"
                          "MaxPos: 1000 1000\n"
                          "NumPoints: 1\n"
                          "MapInfo: GoalType Name=Goal\n"
                          "MapInfo: FeedbackType Shown Two\n"
                          "_MapInfo: FeedbackType Hidden One\n"
                          "_MapInfo: GoalType Name=Old\n"
                          "_MapInfo: FeedbackType Hidden  Two\n"
                          "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n"
                          "DATA\n"
                          "10 10\n";
  ScratchDir scratch;
  const std::string source = scratch.path("feedback.map");
  ASSERT_TRUE(writeText(source, map));
  std::vector<std::string> saved;
  std::string from = source;
  for (int round = 0; round < 3; ++round)
  {
    const std::string target = scratch.path("saved" + std::to_string(round) + ".map");
    loadAndSave(from, target, 7601 + round);
    saved.push_back(readText(target));
    // Chains the rounds: saved0 is made from the source, saved1 from saved0 and saved2 from
    // saved1.
    from = target;
  }
  const std::string active = sectionOf(scratch.path("saved0.map"), "MapInfo:");
  // Equal first and last positions mean the line occurs at most once. They are also equal when it
  // is absent, which the next check rules out.
  EXPECT_EQ(active.find("FeedbackType Shown Two"), active.rfind("FeedbackType Shown Two"));
  EXPECT_NE(active.find("MapInfo: FeedbackType Shown Two\n"), std::string::npos) << active;
  EXPECT_EQ(active.find("Hidden"), std::string::npos) << active;
  EXPECT_EQ(sectionOf(scratch.path("saved0.map"), "_MapInfo:"),
            "_MapInfo: FeedbackType Hidden One\n"
            "_MapInfo: GoalType Name=Old\n"
            "_MapInfo: FeedbackType Hidden  Two\n");
  EXPECT_EQ(saved[1], saved[0]);
  EXPECT_EQ(saved[2], saved[0]);
  {
    LoadedMap loaded(scratch.path("saved2.map"), 7610);
    ASSERT_TRUE(loaded.waitRead());
    EXPECT_EQ(QStringList({"FeedbackType Shown Two"}),
              loaded.mapData()->getPrototypeMgr()->registeredFeedbackTypes());
    for (int i = 1; i <= 3; ++i)
    {
      // Marks the section as edited so that the save writes its lines anew, which is where a
      // feedback type could be doubled or pulled in from the inactive section.
      loaded.mapData()->setEdited(RyQMapData::MAP_INFO_DATA, true);
      loaded.mapData()->save();
      // Outcomes add up over the life of the loaded map, so round i waits for the i-th.
      ASSERT_TRUE(loaded.waitSave(i));
      ASSERT_TRUE(loaded.outcome().saveOk);
    }
  }
  // saved2.map has by now been written over in place three more times, and must still match the
  // first save.
  EXPECT_EQ(readText(scratch.path("saved2.map")), saved[0]);
}
