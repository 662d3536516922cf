// The map container: scan types, category rules, change notification,
// copying, callbacks and line-by-line loading.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMapObject.h"
#include "RyMapScan.h"
#include "RyMapSimple.h"

using maptest::CallCounter;

namespace
{
// The builder and the list end with this function, while the tests go on reading the section
// afterwards, so they rely on the map keeping copies of its own.
void addInfo(RyMapSimple *map, const char *infoName, const char *text)
{
  RyArgumentBuilder arg;
  arg.addSplit(text);
  std::list<RyArgumentBuilder *> lines = {&arg};
  map->setInfo(infoName, &lines);
}

// parseLine takes a writable buffer, so a literal cannot go in directly. The + 1 copies the
// terminating null along, without which the parser would read past the end of the vector.
bool feed(RyMapSimple *map, const char *text)
{
  std::vector<char> line(text, text + std::strlen(text) + 1);
  return map->parseLine(line.data());
}
}

// The one scan of a new map has the empty name. With a single scan there is no summary, so a null
// name and an empty name lead to the same object.
TEST(RyMapSimple, NewMapHasOneDefaultScan)
{
  RyMapSimple map(nullptr);
  EXPECT_EQ(std::list<std::string>{""}, map.getScanTypes());
  EXPECT_STREQ("2D-Map", map.getMapCategory());
  ASSERT_NE(nullptr, map.findScan(nullptr));
  EXPECT_EQ(map.findScan(""), map.findScan(nullptr));
  std::vector<RyPose> points = {RyPose(1, 1), RyPose(2, 2)};
  map.setPoints(&points, "");
  EXPECT_EQ(2, map.getNumPoints(nullptr));
  EXPECT_EQ(nullptr, map.findScan("Rear"));
  EXPECT_EQ(0, map.getNumPoints("Rear")) << "a missing scan gives neutral values";
  EXPECT_EQ(nullptr, map.getPoints("Rear"));
}

// A refused list has to leave the map as it was. Refused are an empty list, names that differ only
// in case, and the empty name next to another one, since it may only stand alone.
TEST(RyMapSimple, ScanTypesAreCheckedAndFound)
{
  RyMapSimple map(nullptr);
  EXPECT_FALSE(map.setScanTypes({}));
  EXPECT_FALSE(map.setScanTypes({"A", "a"}));
  EXPECT_FALSE(map.setScanTypes({"", "B"}));
  EXPECT_EQ(std::list<std::string>{""}, map.getScanTypes());

  ASSERT_TRUE(map.setScanTypes({"SickLaser", "Rear"}));
  // With several scan types the empty name and null part ways: "" leads to the SickLaser scan
  // here, null to the summary.
  EXPECT_EQ(map.findScan("SickLaser"), map.findScan(""));
  EXPECT_EQ(map.findScan("sicklaser"), map.findScan("SICKLASER"));
  RyMapScan *summary = map.findScan(nullptr);
  ASSERT_NE(nullptr, summary);
  EXPECT_TRUE(summary->isSummaryScan());
  // The summary has no points, lines or display string of its own to hand out. Callers that pass
  // null must expect null pointers here once a map has two scan types.
  EXPECT_EQ(nullptr, map.getPoints(nullptr));
  EXPECT_EQ(nullptr, map.getLines(nullptr));
  EXPECT_STREQ("", map.getDisplayString(nullptr));
  EXPECT_NE(nullptr, map.getPoints("Rear"));

  ASSERT_TRUE(map.setScanTypes({"Only"}));
  EXPECT_EQ(map.findScan("Only"), map.findScan(nullptr)) << "no summary with one scan type";
}

// Each row sets up the scan types and at most one info section, then asks for the category. A null
// infoName leaves the sections empty. The rows for argument descriptions show that the keyword
// counts in any case of letters, but in MapInfo only: the same word in TaskInfo leaves "2D-Map".
TEST(RyMapSimple, CategoryRules)
{
  struct Case
  {
    const char *name;
    std::list<std::string> scanTypes;
    const char *infoName;
    const char *infoText;
    const char *expected;
  };
  const Case cases[] = {
    {"default scan", {""}, nullptr, nullptr, "2D-Map"},
    {"SickLaser alone", {"SickLaser"}, nullptr, nullptr, "2D-Map"},
    {"one other scan type", {"Rear"}, nullptr, nullptr, "2D-Map-Ex"},
    {"two scan types", {"SickLaser", "Rear"}, nullptr, nullptr, "2D-Map-Ex"},
    {"custom info", {""}, "CustomInfo:", "anything", "2D-Map-Ex2"},
    {"vizev info", {""}, "RedavUzov:", "anything", "2D-Map-Ex2"},
    {"argument descriptions", {""}, "MapInfo:", "argdesc Goal x", "2D-Map-Ex2"},
    {"ordinary map info", {""}, "MapInfo:", "GoalType Goal", "2D-Map"},
    {"argument descriptions of tasks", {""}, "TaskInfo:", "ArgDesc x", "2D-Map"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each row needs a new map, because a category once raised can stay raised and would leak into
    // the next row.
    RyMapSimple map(nullptr);
    ASSERT_TRUE(map.setScanTypes(c.scanTypes));
    if (c.infoName != nullptr)
      addInfo(&map, c.infoName, c.infoText);
    map.updateMapCategory();
    EXPECT_STREQ(c.expected, map.getMapCategory());
  }

  // Extended content keeps the category up when it goes away.
  RyMapSimple map(nullptr);
  // Setting the section does not raise the category by itself. That takes an updateMapCategory
  // call which looks at this section, or one without a name.
  addInfo(&map, "CustomInfo:", "x");
  map.updateMapCategory("MapInfo:");
  EXPECT_STREQ("2D-Map", map.getMapCategory()) << "only the named section is looked at";
  map.updateMapCategory("CustomInfo:");
  EXPECT_STREQ("2D-Map-Ex2", map.getMapCategory());
  // Null empties the section. The category is kept all the same, so it tells what the map has
  // held, not just what it holds now.
  map.setInfo("CustomInfo:", nullptr);
  map.updateMapCategory();
  EXPECT_STREQ("2D-Map-Ex2", map.getMapCategory());

  // Several scan types never go back to "2D-Map" through the rule...
  RyMapSimple multi(nullptr);
  // Two scan types raise the category to "2D-Map-Ex", and the single type "Other" after them does
  // not lower it, being no default scan.
  ASSERT_TRUE(multi.setScanTypes({"A", "B"}));
  multi.updateMapCategory();
  ASSERT_TRUE(multi.setScanTypes({"Other"}));
  multi.updateMapCategory();
  EXPECT_STREQ("2D-Map-Ex", multi.getMapCategory());
  // ...but one default scan type is written as "2D-Map".
  ASSERT_TRUE(multi.setScanTypes({"SickLaser"}));
  // No updateMapCategory comes before this check, so setScanTypes itself has put the category
  // back.
  EXPECT_STREQ("2D-Map", multi.getMapCategory());
}

// The first file has no extended content at all, yet its "2D-Map-Ex2" survives reading and
// writing. "2D-Map-Ex" does not: with just the default scan it is written as "2D-Map". Both files
// go through the same map, so a read also has to drop the category left by the file before.
TEST(RyMapSimple, ExtendedCategoryReadStaysWhenWritten)
{
  maptest::ScratchDir dir;
  std::string path = dir.file("ex2.map");
  maptest::writeText(path, "2D-Map-Ex2\nDATA\n");
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(path.c_str()));
  maptest::LineCollector lines;
  map.writeToFunctor(&lines, "\n");
  EXPECT_EQ("2D-Map-Ex2\n", lines.myLines.front());

  maptest::writeText(path, "2D-Map-Ex\nDATA\n");
  ASSERT_TRUE(map.readFile(path.c_str()));
  maptest::LineCollector back;
  map.writeToFunctor(&back, "\n");
  EXPECT_EQ("2D-Map\n", back.myLines.front());
}

// mapChanged calls the callbacks only if something is newer than the last announcement. A new map
// has nothing to tell, so the first call leaves the count at 0, and a second call after a change
// adds nothing.
TEST(RyMapSimple, MapChangedAnnouncesEachChangeOnce)
{
  RyMapSimple map(nullptr);
  CallCounter changed;
  RyFunctorC<CallCounter> changedCB(&changed, &CallCounter::invoke);
  map.addMapChangedCB(&changedCB);
  map.mapChanged();
  EXPECT_EQ(0, changed.myCount);

  struct Step
  {
    const char *name;
    std::function<void()> change;
  };
  std::vector<RyPose> points = {RyPose(1, 1)};
  RyMapObject goal("Goal", RyPose(), "", "ICON", "G", false, RyPose(), RyPose());
  std::list<RyMapObject *> objects = {&goal};
  // The steps capture the map and the locals above by reference, and run in this order on the one
  // map. Each has to be noticed by itself, because the step before it was already announced.
  const std::vector<Step> steps = {
    {"points", [&] { map.setPoints(&points); }},
    {"resolution", [&] { map.setResolution(25); }},
    {"objects", [&] { map.setMapObjects(&objects); }},
    {"info", [&] { addInfo(&map, "TaskInfo:", "t"); }},
    {"origin", [&] { map.setOriginLatLongAlt(true, RyPose(1, 2), 3); }},
  };
  int expected = 0;
  for (const Step &step : steps)
  {
    SCOPED_TRACE(step.name);
    step.change();
    map.mapChanged();
    EXPECT_EQ(++expected, changed.myCount);
    map.mapChanged();
    EXPECT_EQ(expected, changed.myCount) << "nothing new the second time";
  }

  // Only the second of two scans changes.
  ASSERT_TRUE(map.setScanTypes({"A", "B"}));
  // Announces whatever the new scan types brought, so that the count taken next is a clean base
  // and the one further call can only come from scan B.
  map.mapChanged();
  int count = changed.myCount;
  map.setPoints(&points, "B");
  map.mapChanged();
  EXPECT_EQ(count + 1, changed.myCount);
  // The summary's count follows from the scans: none in A and one in B give 1 after mapChanged.
  EXPECT_EQ(1, map.getNumPoints(nullptr)) << "the summary was brought up to date";

  // The resolution does change after this, so an unchanged count shows that the callback is gone,
  // not that there was nothing to announce.
  map.remMapChangedCB(&changedCB);
  map.setResolution(99, "A");
  map.mapChanged();
  EXPECT_EQ(count + 1, changed.myCount);
}

// clear() announces by itself, with no mapChanged call from the outside. The scan types stay,
// while the points, the file name and the map id go back to empty.
TEST(RyMapSimple, ClearKeepsScanTypesAndAnnouncesTheChange)
{
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.setScanTypes({"Rear"}));
  std::vector<RyPose> points = {RyPose(1, 1)};
  map.setPoints(&points, "Rear");
  map.setSourceFileName("robot", "x.map", false);
  CallCounter changed;
  RyFunctorC<CallCounter> changedCB(&changed, &CallCounter::invoke);
  map.addMapChangedCB(&changedCB);
  map.clear();
  EXPECT_EQ(1, changed.myCount);
  EXPECT_EQ(std::list<std::string>{"Rear"}, map.getScanTypes());
  EXPECT_EQ(0, map.getNumPoints("Rear"));
  EXPECT_STREQ("", map.getFileName());
  RyMapFileIdentity id;
  ASSERT_TRUE(map.getMapId(&id));
  EXPECT_TRUE(id.isNull());
}

TEST(RyMapSimple, CopiesCarryContentButNoCallbacks)
{
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.setScanTypes({"SickLaser", "Rear"}));
  std::vector<RyPose> points = {RyPose(5, 6)};
  map.setPoints(&points, "Rear");
  addInfo(&map, "MapInfo:", "Key value");
  RyArgumentBuilder unknown;
  unknown.addSplit("Unknown line");
  // The builder is handed over: the map owns the lines in its remainder, which is why the test
  // allocates one and never deletes it.
  map.getRemainder()->push_back(new RyArgumentBuilder(unknown));
  CallCounter changed;
  RyFunctorC<CallCounter> changedCB(&changed, &CallCounter::invoke);
  map.addMapChangedCB(&changedCB);

  map.updateMapCategory();
  RyMapInterface *clone = map.clone();
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(1u, clone->getRemainder()->size());
  EXPECT_EQ(1, clone->getNumPoints("Rear"));
  EXPECT_EQ(1u, clone->getMapInfo()->size());
  // The change is made and announced in the clone alone. The silent counter shows that the
  // callback was not copied, and the differing texts further down show that the scans are not
  // shared.
  clone->setResolution(5, "Rear");
  clone->mapChanged();
  EXPECT_EQ(0, changed.myCount);
  maptest::LineCollector original;
  map.writeToFunctor(&original, "\n");
  maptest::LineCollector copied;
  clone->writeToFunctor(&copied, "\n");
  EXPECT_NE(original.joined(), copied.joined());

  RyMapSimple assigned(nullptr);
  assigned = map;
  maptest::LineCollector assignedLines;
  assigned.writeToFunctor(&assignedLines, "\n");
  EXPECT_EQ(original.joined(), assignedLines.joined());

  // Assignment and set() are checked against the text of the untouched original, so both must
  // carry over the scans, the info lines and the remainder.
  RyMapSimple setFrom(nullptr);
  ASSERT_TRUE(setFrom.set(&map));
  maptest::LineCollector setLines;
  setFrom.writeToFunctor(&setLines, "\n");
  EXPECT_EQ(original.joined(), setLines.joined());
  // clone() returns a new map that belongs to the caller.
  delete clone;
}

TEST(RyMapSimple, MovingTakesTheContentOverAndKeepsTheCallbacks)
{
  auto text = [](RyMapSimple *map) {
    maptest::LineCollector lines;
    map->writeToFunctor(&lines, "\n");
    return lines.joined();
  };
  RyMapSimple target(nullptr);
  std::vector<RyPose> targetPoints = {RyPose(1, 1)};
  target.setPoints(&targetPoints);
  addInfo(&target, "MapInfo:", "Old line");
  CallCounter changed;
  RyFunctorC<CallCounter> changedCB(&changed, &CallCounter::invoke);
  target.addMapChangedCB(&changedCB);
  target.mapChanged();
  // The target's own content is announced and the counter set back first, so that a later count of
  // 1 can only stand for the content moved in.
  changed.myCount = 0;

  RyMapSimple source(nullptr);
  ASSERT_TRUE(source.setScanTypes({"SickLaser", "Rear"}));
  std::vector<RyPose> points = {RyPose(7, 8), RyPose(5, 6)};
  source.setPoints(&points, "Rear");
  addInfo(&source, "CustomInfo:", "Colour red");
  RyMapObject goal("Goal", RyPose(3, 4), "", "ICON", "G1", false, RyPose(), RyPose());
  std::list<RyMapObject *> objects = {&goal};
  source.setMapObjects(&objects);
  RyArgumentBuilder unknown;
  unknown.addSplit("Unknown line");
  source.getRemainder()->push_back(new RyArgumentBuilder(unknown));
  source.updateMapCategory();
  // Both texts are taken before the move, since afterwards each map holds the content of the
  // other.
  const std::string sourceText = text(&source);
  const std::string targetText = text(&target);

  // The move works as an exchange: the scans, sections, objects and remainder change places, while
  // the callbacks stay with the map they were added to.
  target = std::move(source);
  EXPECT_EQ(sourceText, text(&target));
  EXPECT_EQ(2, target.getNumPoints("Rear"));
  EXPECT_EQ(targetText, text(&source)) << "the other map holds the former content";
  // The content is newer than the last announcement: it is announced once.
  target.mapChanged();
  EXPECT_EQ(1, changed.myCount);
  // Both maps still read and write files as maps of their own.
  maptest::ScratchDir dir;
  // Nothing taken over may still lead back to the map it came from. The target therefore writes a
  // file, and both a new map and the former source read it.
  ASSERT_TRUE(target.writeFile(dir.file("moved.map").c_str()));
  RyMapSimple back(nullptr);
  ASSERT_TRUE(back.readFile(dir.file("moved.map").c_str()));
  EXPECT_EQ(sourceText, text(&back));
  ASSERT_TRUE(source.readFile(dir.file("moved.map").c_str()));
  EXPECT_EQ(sourceText, text(&source));
}

// set() compares the number of info sections before it touches anything. The overridden count of 3
// does not match the plain map's, so the call fails and the "kept" line is still there. A null map
// is refused in the same way.
TEST(RyMapSimple, SetRefusesAMapWithOtherInfoSections)
{
  class FewerInfos : public RyMapSimple
  {
  public:
    FewerInfos() : RyMapSimple(nullptr) {}
    int getInfoCount() override { return 3; }
  };
  FewerInfos other;
  RyMapSimple map(nullptr);
  addInfo(&map, "MapInfo:", "kept");
  EXPECT_FALSE(map.set(&other));
  EXPECT_FALSE(map.set(nullptr));
  EXPECT_EQ(1u, map.getMapInfo()->size());
}

TEST(RyMapSimple, WriteCallbacksAndTheirPositions)
{
  maptest::ScratchDir dir;
  RyMapSimple map(nullptr);
  std::vector<std::string> calls;
  struct Recorder : public RyFunctor
  {
    Recorder(std::vector<std::string> *out, const char *text) : myOut(out), myText(text) {}
    void invoke() override { myOut->push_back(myText); }
    std::vector<std::string> *myOut;
    std::string myText;
  };
  Recorder pre1(&calls, "pre1");
  Recorder pre2(&calls, "pre2");
  Recorder post(&calls, "post");
  // Lower positions are called first, so pre2 at 1 comes before pre1. Adding pre1 a second time
  // does not make it run twice, and as 2 and 3 both lie behind 1, the order is the same for
  // either. The null callback is ignored.
  map.addPreWriteFileCB(&pre1, 2);
  map.addPreWriteFileCB(&pre2, 1);
  map.addPreWriteFileCB(&pre1, 3);
  map.addPreWriteFileCB(nullptr, 1);
  map.addPostWriteFileCB(&post, 2);
  ASSERT_TRUE(map.writeFile(dir.file("cb.map").c_str()));
  EXPECT_EQ((std::vector<std::string>{"pre2", "pre1", "post"}), calls);
  // One removal is enough, although pre1 was added twice.
  map.remPreWriteFileCB(&pre1);
  calls.clear();
  ASSERT_TRUE(map.writeFile(dir.file("cb.map").c_str()));
  EXPECT_EQ((std::vector<std::string>{"pre2", "post"}), calls);
}

// A path below the base directory is stored relative to it: "/maps/floor/one.map" with base
// "/maps/" becomes "floor/one.map". A path elsewhere stays whole.
TEST(RyMapSimple, SourceFileNameLosesTheBaseDirectory)
{
  RyMapSimple map("/maps/");
  map.setSourceFileName("robot1", "/maps/floor/one.map");
  RyMapFileIdentity id;
  ASSERT_TRUE(map.getMapId(&id));
  EXPECT_STREQ("robot1", id.getSource());
  EXPECT_STREQ("floor/one.map", id.getFileName());
  map.setSourceFileName(nullptr, "/elsewhere/two.map", false);
  ASSERT_TRUE(map.getMapId(&id));
  EXPECT_STREQ("/elsewhere/two.map", id.getFileName());
  EXPECT_FALSE(map.getMapId(nullptr));
}

// Backslashes become slashes and a closing slash is added, so a file name can be appended
// directly. Null means no directory and is given back as null.
TEST(RyMapSimple, TempDirectoryIsNormalised)
{
  RyMapSimple map(nullptr, "C:\\temp");
  EXPECT_STREQ("C:/temp/", map.getTempDirectory());
  map.setTempDirectory(nullptr);
  EXPECT_EQ(nullptr, map.getTempDirectory());
}

TEST(RyMapSimple, LinesFedOneByOneLoadTheMap)
{
  RyMapSimple map(nullptr);
  // A scan's name stands directly before the keyword, as in "ANumPoints:" or "B_DATA". A section
  // line decides where the bare numbers after it go: "1 2" and "3 4" are points of A, "0 0 9 9" is
  // a line of B and "5 5" a point of B.
  const char *lines[] = {"2D-Map-Ex", "Sources: A B",  "ANumPoints: 2", "BResolution: 40",
                         "MapInfo: Key value", "A_DATA", "1 2", "3 4", "B_LINES", "0 0 9 9",
                         "B_DATA", "5 5"};
  for (const char *line : lines)
    feed(&map, line);
  // The callback is added after the last line, so the single call it counts comes from
  // parsingComplete.
  CallCounter changed;
  RyFunctorC<CallCounter> changedCB(&changed, &CallCounter::invoke);
  map.addMapChangedCB(&changedCB);
  map.parsingComplete();
  EXPECT_EQ(1, changed.myCount);
  EXPECT_EQ(2u, map.getPoints("A")->size());
  EXPECT_EQ(1u, map.getLines("B")->size());
  EXPECT_EQ(1u, map.getPoints("B")->size());
  EXPECT_EQ(40, map.getResolution("B"));
  EXPECT_EQ(1u, map.getMapInfo()->size());
  EXPECT_TRUE(map.isPointsSectionRead());
  EXPECT_TRUE(map.isLinesSectionRead());

  // B_DATA was the last section begun, so this point joins "5 5" in scan B and makes two.
  map.loadDataPoint(7, 7);
  EXPECT_EQ(2u, map.getPoints("B")->size()) << "loading goes to the scan being read";
}

// A map that holds many lets go of them in parts, in a set order, and stays
// whole meanwhile; the last call says so.
TEST(RyMapSimple, ContentGoesInPartsObjectsFirst)
{
  maptest::ScratchDir dir;
  // A leading underscore sends an entry to the inactive part, and the unknown keyword "Mystery:"
  // ends up in the remainder. That way each of the five parts holds something to delete.
  std::string text = "2D-Map\nMinPos: 0 0\nMaxPos: 100 100\nNumPoints: 1\n"
                     "MapInfo: GoalType Name=Stop\n"
                     "_MapInfo: SectorType Name=Old\n"
                     "Mystery: a line the map keeps as it is\n";
  for (int i = 0; i < 7; ++i)
    text += "Vizev: Goal " + std::to_string(i) + " 1 0.000000 \"\" ICON \"G" + std::to_string(i) +
            "\"\n";
  for (int i = 0; i < 2; ++i)
    text += "_Vizev: Goal " + std::to_string(i) + " 2 0.000000 \"\" ICON \"Old" +
            std::to_string(i) + "\"\n";
  text += "RouteInfo: Route \"Tour\"\nRouteInfo: GoalTask \"goto\" \"G1\"\nDATA\n1 1\n";
  const std::string path = dir.file("many.map");
  maptest::writeText(path, text);
  RyMapSimple map(nullptr);
  map.setQuiet(true);
  ASSERT_TRUE(map.readFile(path.c_str()));

  auto infoLines = [](RyMapInfoInterface *info) {
    size_t count = 0;
    for (const std::string &name : info->getInfoNames())
      if (std::list<RyArgumentBuilder *> *lines = info->getInfo(name.c_str()))
        count += lines->size();
    return count;
  };
  // The five counts stand in the order in which the map gives up its parts. The order check below
  // compares by index and depends on this.
  auto held = [&] {
    return std::vector<size_t>{map.getMapObjects()->size(),
                               map.getInactiveObjects()->getMapObjects()->size(),
                               infoLines(&map), infoLines(map.getInactiveInfo()),
                               map.getRemainder()->size()};
  };
  const std::vector<size_t> before = held();
  ASSERT_EQ(before[0], 7u);
  ASSERT_EQ(before[1], 2u);
  ASSERT_GE(before[2], 3u);
  ASSERT_GE(before[3], 1u);
  ASSERT_GE(before[4], 1u);
  size_t total = 0;
  for (size_t count : before)
    total += count;

  // Three at a time: the objects first (7 in three calls), then the
  // inactive ones, the info lines, the inactive info lines and the
  // remainder; each call but the last takes exactly three.
  size_t calls = 0;
  size_t left = total;
  // The call that finishes the job returns true and is not counted. With the fewest entries the
  // checks above allow, 7 + 2 + 3 + 1 + 1 = 14, four calls take twelve and the fifth takes the
  // last two, so calls is 14 / 3 = 4.
  while (!map.deleteSomeContent(3))
  {
    ++calls;
    // The counts are unsigned, so subtracting from fewer than three would wrap around to a huge
    // number.
    ASSERT_GE(left, 3u);
    left -= 3;
    const std::vector<size_t> now = held();
    size_t sum = 0;
    for (size_t count : now)
      sum += count;
    EXPECT_EQ(sum, left);
    // Nothing goes before all that comes earlier in the order is gone.
    for (size_t i = 1; i < now.size(); ++i)
      if (now[i] < before[i])
      {
        for (size_t j = 0; j < i; ++j)
          EXPECT_EQ(now[j], 0u) << "part " << i << " went before part " << j;
      }
    // Ends the test if the map never reports that it is done, instead of looping forever.
    ASSERT_LT(calls, total);
  }
  EXPECT_EQ(calls, total / 3);
  EXPECT_EQ(held(), std::vector<size_t>(5, 0));
  // A map with nothing left to delete says so at once.
  EXPECT_TRUE(map.deleteSomeContent(1));

  // Whole: it is written as a map of no objects.
  maptest::LineCollector lines;
  map.writeToFunctor(&lines, "\n");
  ASSERT_FALSE(lines.myLines.empty());
  EXPECT_EQ("2D-Map\n", lines.myLines.front());
  for (const std::string &line : lines.myLines)
    EXPECT_EQ(line.rfind("Vizev:", 0), std::string::npos) << line;
}
