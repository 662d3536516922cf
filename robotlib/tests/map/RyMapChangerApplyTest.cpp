// Applying change details to a map: the result equals the sender's edited
// map byte for byte, a change set that does not apply leaves map and file
// alone, and the point, object and info steps behave as the record says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "../common/LogCapture.h"
#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMD5Calculator.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"

namespace
{
// Gives the path of a map below RY_MAPS_DIR, or an empty string when the variable is unset or
// blank or when the file yields no text. Callers turn the empty string into a skipped test, so the
// suite still runs on a machine without these large maps.
std::string realMapPath(const char *name)
{
  const char *dir = std::getenv("RY_MAPS_DIR");
  if (dir == nullptr || dir[0] == '\0')
    return "";
  std::string path = std::string(dir) + "/" + name;
  return maptest::readText(path).empty() ? "" : path;
}

// Many tests count on this exact text: four points with one equal pair, three objects of which one
// is named, one nameless and one nameless with line ends, and two routes with tasks below them.
// AMapNotInSortedOrderAppliesAsTheSenderSavedIt also cuts it up by searching for literal lines, so
// a changed line here has to be changed there too.
const char *SMALL_MAP =
  "2D-Map\n"
  "MinPos: 0 0\n"
  "MaxPos: 10 10\n"
  "NumPoints: 4\n"
  "PointsAreSorted: true\n"
  "Resolution: 100\n"
  "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n"
  "Vizev: Dock 300 400 90.000000 \"\" ICON \"\"\n"
  "Vizev: ForbiddenLine 500 500 0.000000 \"\" ICON \"\" 400 500 600 500\n"
  "RouteInfo: Route R1\n"
  "RouteInfo: Task Stop 1\n"
  "RouteInfo: Task Wait 2\n"
  "RouteInfo: Route R2\n"
  "RouteInfo: Task Stop 3\n"
  "DATA\n"
  "0 0\n"
  "5 5\n"
  "5 5\n"
  "10 10\n";

// Turns points into short texts such as "5,5", so that a failed comparison prints readable values.
// The casts drop fractions, which loses nothing for the whole-number points compared through it.
std::vector<std::string> pointTexts(std::vector<RyPose> *points)
{
  std::vector<std::string> out;
  for (const RyPose &p : *points)
    out.push_back(std::to_string(static_cast<int>(p.getX())) + "," +
                  std::to_string(static_cast<int>(p.getY())));
  return out;
}

// Collects the map's info lines through the functor the map calls with its output, so a test can
// compare two maps in memory without saving either.
std::string infoText(RyMapSimple *map)
{
  maptest::LineCollector lines;
  map->writeInfoToFunctor(&lines, "\n");
  return lines.joined();
}

std::string objectText(RyMapSimple *map)
{
  maptest::LineCollector lines;
  map->writeObjectListToFunctor(&lines, "\n");
  return lines.joined();
}

// Builds one heap-allocated argument builder per line, split into its words; the first word, such
// as Route or Task, tells what kind of line it is. The caller owns the builders and releases them
// with freeInfo once setInfo has returned.
std::list<RyArgumentBuilder *> makeInfo(const std::vector<std::string> &lines)
{
  std::list<RyArgumentBuilder *> info;
  for (const std::string &line : lines)
  {
    RyArgumentBuilder *arg = new RyArgumentBuilder(512);
    arg->addSplit(line.c_str());
    info.push_back(arg);
  }
  return info;
}

// Deletes the builders and empties the list, so no dangling pointers stay in it and a second call
// does nothing. The tests call it straight after setInfo and go on using the map, which therefore
// has to hold its own copy of the lines.
void freeInfo(std::list<RyArgumentBuilder *> *info)
{
  for (RyArgumentBuilder *arg : *info)
    delete arg;
  info->clear();
}

/// Exposes the conversions so that a change set can take the way a server
/// gets it: details to packets and back.
class ChangerProbe : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  using RyMapChanger::convertChangeDetailsToPacketList;
  using RyMapChanger::convertPacketListToChangeDetails;
};

/// A map file in a scratch directory, read twice: once as the editor's
/// copy that gets edited, once as the copy a changer applies details to.
class ApplyTest : public testing::Test
{
protected:
  // Copies the real map into the scratch directory and works on the copy, because applying changes
  // rewrites the file at myPath. False means the map is not there, which the tests answer with a
  // skip, or that reading it failed.
  bool loadReal(const char *name)
  {
    std::string source = realMapPath(name);
    if (source.empty())
      return false;
    myPath = myDir.file("building.map");
    maptest::writeText(myPath, maptest::readText(source));
    return loadBoth();
  }

  bool loadSmall() { return loadText(SMALL_MAP); }

  // Writes the text over any earlier small.map and reads both maps again, so a test that loops
  // over cases can call it at the top of each round and start from the same state, whatever the
  // round before applied.
  bool loadText(const std::string &text, bool isEditor = true)
  {
    myPath = myDir.file("small.map");
    maptest::writeText(myPath, text);
    return loadBoth(isEditor);
  }

  /// Reads the file as the sender's and as the target's map; a sender that
  /// is an editor hands its objects out, which sorts them, long before it
  /// saves, while a plain program may leave them as read.
  bool loadBoth(bool isEditor = true)
  {
    // Both maps read the same file before any edit. The differences the editor records are then
    // differences from exactly what the target holds, and that is what lets them be applied there.
    if (!myEditor.readFile(myPath.c_str()) || !myTarget.readFile(myPath.c_str()))
      return false;
    if (isEditor)
      myEditor.getMapObjects();
    return true;
  }

  /// Gives the details the identities an editor would: the file it started
  /// from, and the checksum and size of the file its edits give.
  void setIdentities(RyMapChangeDetails *details)
  {
    // Must follow the last edit, since the checksum and size describe the finished map; an edit
    // made later would leave the details with an identity the applied map cannot reach. A failed
    // assertion in here leaves just this helper: the test is marked as failed but runs on.
    ASSERT_TRUE(maptest::setEditorIdentities(&myEditor, &myTarget, myDir.file("editor.map"),
                                             details, &myEditedText));
  }

  maptest::ScratchDir myDir;
  // The file both maps were read from and the one the changer rewrites; the editor's own result is
  // saved apart from it as editor.map.
  std::string myPath;
  // The text of the editor's saved map, filled by setIdentities. It is what the file at myPath has
  // to equal after the changes are applied.
  std::string myEditedText;
  RyMapSimple myEditor{nullptr};
  RyMapSimple myTarget{nullptr};
};
}

// Runs one change set with points, line segments, objects, routes and origin together, so that the
// steps also have to get on with each other. Each setter gets the same details object and adds its
// own differences to it.
TEST_F(ApplyTest, EditsOfEveryKindReachTheFileByteForByte)
{
  if (!loadReal("intel-lab.map"))
    GTEST_SKIP() << "RY_MAPS_DIR holds no intel-lab.map";
  std::string scan = myEditor.getScanTypes().front();
  RyMapChangeDetails details;

  // Points: every tenth one goes, a few new ones come, one of them twice.
  std::vector<RyPose> points;
  std::vector<RyPose> *oldPoints = myEditor.getPoints(scan.c_str());
  // Leaves out indexes 0, 10, 20 and so on, which spreads the deletions over the whole list
  // instead of cutting off one end.
  for (size_t i = 0; i < oldPoints->size(); i++)
    if (i % 10 != 0)
      points.push_back((*oldPoints)[i]);
  for (int i = 0; i < 2500; i++)
    points.push_back(RyPose(100000 + i * 3, -7000 - i, 0));
  points.push_back(RyPose(100000, -7000, 0));
  myEditor.setPoints(&points, scan.c_str(), false, &details);

  std::vector<RyLineSegment> lines = {RyLineSegment(0, 0, 1000, 0),
                                      RyLineSegment(-50, 20, -50, 900)};
  myEditor.setLines(&lines, scan.c_str(), false, &details);

  // Objects: a named one goes, a new one comes.
  std::list<RyMapObject *> objects;
  for (RyMapObject *object : *myEditor.getMapObjects())
    if (std::strcmp(object->getName(), "G2") != 0)
      objects.push_back(object);
  RyMapObject added("Goal", RyPose(1234, 5678, 45), "a new goal", "ICON", "G9", false, RyPose(),
                    RyPose());
  // The new object lives on the stack and joins a list of heap objects. It has to be taken out
  // again before the loop below deletes what the list holds, or delete would be called on a local
  // variable.
  objects.push_back(&added);
  myEditor.setMapObjects(&objects, false, &details);
  // The map kept copies; the objects handed in stay ours.
  objects.remove(&added);
  for (RyMapObject *object : objects)
    delete object;

  std::list<RyArgumentBuilder *> routes =
    makeInfo({"Route Patrol", "Task Stop 3", "Task Say \"hello there\"", "Route Home"});
  myEditor.setInfo("RouteInfo:", &routes, &details);
  freeInfo(&routes);
  myEditor.setOriginLatLongAlt(true, RyPose(47.6, -122.3), 56.5, &details);
  // Comes after the origin, the last edit, so the recorded checksum covers all five kinds of
  // change.
  setIdentities(&details);

  RyMapChanger changer(&myTarget);
  ASSERT_TRUE(changer.applyMapChanges(&details));
  EXPECT_EQ(maptest::readText(myPath), myEditedText);
  EXPECT_EQ(myTarget.getNumPoints(scan.c_str()), static_cast<int>(points.size()));

  // The details now carry the identity of the file as written.
  RyMapFileIdentity written;
  // The expected identity is computed afresh from the file on disk, so the check does not lean on
  // what the changer believes it wrote. The length is asserted first because an identity without a
  // checksum would make the comparison of the display texts say little.
  RyMapFileIdentity expected;
  details.getNewMapId(&written);
  ASSERT_TRUE(RyMapFileIdentity::createFromFile(myPath.c_str(), &expected));
  EXPECT_EQ(written.getSize(), expected.getSize());
  ASSERT_EQ(written.getChecksumLength(), 16);
  EXPECT_STREQ(written.getDisplayChecksum(), expected.getDisplayChecksum());
}

TEST_F(ApplyTest, ALargeMapTakesItsChangesByteForByte)
{
  // Megabytes of text: the save goes through the file writer in many
  // pieces and replaces a large file.
  if (!loadReal("utexas-gdc-3f-dense.map"))
    GTEST_SKIP() << "RY_MAPS_DIR holds no utexas-gdc-3f-dense.map";
  std::string scan = myEditor.getScanTypes().front();
  RyMapChangeDetails details;
  std::vector<RyPose> points;
  // Points at the editor's own list, so it is read for the copy and for the count of additions
  // before setPoints gives the editor its new points.
  std::vector<RyPose> *oldPoints = myEditor.getPoints(scan.c_str());
  for (size_t i = 0; i < oldPoints->size(); i++)
    if (i % 100 != 0)
      points.push_back((*oldPoints)[i]);
  const size_t added = oldPoints->size() / 100;
  // The x values run from 0 to 34993 and start over after 5000 points, while y falls by one each
  // time. No two added points are equal, yet many share an x and have to be ordered by y.
  for (size_t i = 0; i < added; i++)
    points.push_back(RyPose(static_cast<double>(i % 5000) * 7, -1000.0 - static_cast<double>(i)));
  myEditor.setPoints(&points, scan.c_str(), false, &details);
  setIdentities(&details);
  // Asks for more than 8 MiB, or 8388608 bytes, of saved text. Without it a smaller map under the
  // same name would let the test pass without exercising a large save.
  ASSERT_GT(myEditedText.size(), 8u << 20);

  RyMapChanger changer(&myTarget);
  ASSERT_TRUE(changer.applyMapChanges(&details));
  // Compares with == inside EXPECT_TRUE, as EXPECT_EQ would print both texts of several megabytes
  // when they differ.
  EXPECT_TRUE(maptest::readText(myPath) == myEditedText) << "saved differently";
  EXPECT_EQ(myTarget.getNumPoints(scan.c_str()), static_cast<int>(points.size()));
  // The names are sorted because a directory listing has no fixed order. Finding just these two
  // files shows that the save left no temporary file beside the map it replaced.
  std::vector<std::string> entries = myDir.entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ((std::vector<std::string>{"building.map", "editor.map"}), entries);
}

// Sends the change set through packets before applying it, so what is lost or altered on the way
// shows up as a difference in the saved file or as a checksum that does not match.
TEST_F(ApplyTest, ChangesThatTravelAsPacketsApplyTheSame)
{
  if (!loadReal("willow-garage.map"))
    GTEST_SKIP() << "RY_MAPS_DIR holds no willow-garage.map";
  std::string scan = myEditor.getScanTypes().front();
  RyMapChangeDetails details;
  std::vector<RyPose> points(*myEditor.getPoints(scan.c_str()));
  // Needs a scan type with at least 3000 points, since the end of the range would otherwise lie
  // past the end of the vector. The 1500 points added below are more than the 1000 one packet
  // carries, so the set also needs a continuation packet.
  points.erase(points.begin(), points.begin() + 3000);
  for (int i = 0; i < 1500; i++)
    points.push_back(RyPose(-i, i * 2, 0));
  myEditor.setPoints(&points, scan.c_str(), false, &details);
  std::list<RyArgumentBuilder *> map = makeInfo({"ArgDesc a int \"the first\"", "Note one"});
  myEditor.setInfo("MapInfo:", &map, &details);
  freeInfo(&map);
  myEditor.setOriginLatLongAlt(true, RyPose(1.5, 2.5), 3.5, &details);
  setIdentities(&details);

  // The sender has no map and is given the info names instead, because an info set travels as an
  // index into that list. Sender and receiver need the same names in the same order. The cast
  // picks the constructor, which a bare nullptr would leave ambiguous.
  ChangerProbe sender(static_cast<RyClientBase *>(nullptr), myEditor.getInfoNames());
  std::list<RyNetPacket *> packets;
  ASSERT_TRUE(sender.convertChangeDetailsToPacketList(&details, &packets));
  // As they arrive: with header and checksum.
  for (RyNetPacket *packet : packets)
    packet->finish();
  ChangerProbe receiver(&myTarget);
  RyMapChangeDetails received;
  // Expected rather than asserted, so that the packets are deleted below even when the conversion
  // fails. They can go before the changes are applied because the received details hold the
  // content by then.
  EXPECT_TRUE(receiver.convertPacketListToChangeDetails(&packets, &received));
  for (RyNetPacket *packet : packets)
    delete packet;

  ASSERT_TRUE(receiver.applyMapChanges(&received));
  EXPECT_EQ(maptest::readText(myPath), myEditedText);
}

// The single new point would be applied without trouble, but the checksum in the details cannot
// match the result. The changer has to notice this before the file is written and has to put the
// map in memory back as it was.
TEST_F(ApplyTest, AChecksumThatDiffersLeavesMapAndFileAlone)
{
  ASSERT_TRUE(loadSmall());
  RyMapChangeDetails details;
  std::vector<RyPose> points = {RyPose(1, 1)};
  myEditor.setPoints(&points, "", false, &details);
  setIdentities(&details);
  // Takes the correct identity and swaps just its checksum, so file name and size still match and
  // the failure can come from nothing but the checksum. The bytes after 1, 2, 3 are zero.
  RyMapFileIdentity newId;
  details.getNewMapId(&newId);
  unsigned char wrong[16] = {1, 2, 3};
  newId.setChecksum(wrong, sizeof(wrong));
  details.setNewMapId(newId);

  // Taken from the map in memory, so the comparison below covers the whole content of the target,
  // while the later checks look at the file and at the number of points.
  unsigned char before[16];
  ASSERT_TRUE(myTarget.calculateChecksum(before, sizeof(before)));
  LogCapture log;
  RyMapChanger changer(&myTarget);
  EXPECT_FALSE(changer.applyMapChanges(&details));
  EXPECT_TRUE(log.contains("Map Checksums different after applying changes"));
  EXPECT_TRUE(log.contains("An error occurred while applying changes to map"));

  unsigned char after[16];
  ASSERT_TRUE(myTarget.calculateChecksum(after, sizeof(after)));
  EXPECT_EQ(0, std::memcmp(before, after, sizeof(before)));
  EXPECT_EQ(maptest::readText(myPath), SMALL_MAP);
  EXPECT_EQ(myTarget.getNumPoints(""), 4);
}

// The identity carries no checksum, so the comparison of map content has nothing to object to. The
// failure has to come from the later comparison with the identity of the written file, as the
// different log message shows.
TEST_F(ApplyTest, ANewIdentityThatDiffersFromTheWrittenFileFails)
{
  ASSERT_TRUE(loadSmall());
  RyMapChangeDetails details;
  RyMapFileIdentity other("robot", "elsewhere.map", nullptr, 0, 10, -1);
  details.setNewMapId(other);
  LogCapture log;
  RyMapChanger changer(&myTarget);
  EXPECT_FALSE(changer.applyMapChanges(&details));
  EXPECT_TRUE(log.contains("Map IDs different after applying changes"));
}

// Writes the deleted and added points straight into the details, without an editor, so that each
// rule can be fed input an editor might not produce. With neither identity nor summary lines
// present, nothing but the point step decides the outcome.
TEST_F(ApplyTest, PointChangesFollowTheSortedRules)
{
  struct Case
  {
    const char *name;
    std::vector<RyPose> deleted;
    std::vector<RyPose> added;
    std::vector<std::string> expected;
  };
  // Order goes by x first: 6,-1 lands after 5,5 although its y is smaller. A deletion takes one
  // point of an equal pair. In the third case four deletions meet four points, so the map's points
  // are all replaced, although not one of the deleted points is among them.
  const std::vector<Case> cases = {
    {"one deleted of a pair stays once", {RyPose(5, 5)}, {}, {"0,0", "5,5", "10,10"}},
    {"deleted points missing from the map change nothing",
     {RyPose(7, 7)},
     {},
     {"0,0", "5,5", "5,5", "10,10"}},
    {"as many deletions as points: the added ones replace them",
     {RyPose(1, 1), RyPose(2, 2), RyPose(3, 3), RyPose(4, 4)},
     {RyPose(9, 9)},
     {"9,9"}},
    {"added without deletions merge in order, equal ones kept",
     {},
     {RyPose(10, 10), RyPose(2, 3)},
     {"0,0", "2,3", "5,5", "5,5", "10,10", "10,10"}},
    {"deletions and additions together",
     {RyPose(0, 0)},
     {RyPose(6, -1)},
     {"5,5", "5,5", "6,-1", "10,10"}},
    {"more added than deleted, at both ends and between equal ones",
     {RyPose(5, 5), RyPose(10, 10)},
     {RyPose(11, 0), RyPose(-1, -1), RyPose(5, 5), RyPose(0, 0)},
     {"-1,-1", "0,0", "0,0", "5,5", "5,5", "11,0"}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    // Reloads both maps for each case, since the case before has changed the target and its file.
    ASSERT_TRUE(loadSmall());
    RyMapChangeDetails details;
    *details.getChangedPoints(RyMapChangeDetails::DELETED_LINES, "") = c.deleted;
    *details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "") = c.added;
    LogCapture log;
    RyMapChanger changer(&myTarget);
    EXPECT_TRUE(changer.applyMapChanges(&details));
    // The recorded count stays 4, so a mismatch is logged when the result has another size. One
    // deletion and one addition give 4 - 1 + 1 = 4 and no message; two deletions and four
    // additions give 6 and a message. Applying succeeds either way.
    EXPECT_EQ(pointTexts(myTarget.getPoints("")), c.expected);
    // No summary line told the new count: the mismatch is reported only.
    EXPECT_EQ(log.contains("Error changing points: map's numPoints = 4"),
              c.expected.size() != 4);
  }
}

// The counterpart to the test above: here setPoints records the summary lines along with the
// points, so the count goes from 4 to 5 without a mismatch being logged. The point at -20 also
// moves the lower bound, which the comparison of the files covers.
TEST_F(ApplyTest, SummaryLinesSetTheRecordedCountsAndBounds)
{
  ASSERT_TRUE(loadSmall());
  RyMapChangeDetails details;
  std::vector<RyPose> points = {RyPose(-20, 3), RyPose(0, 0), RyPose(5, 5), RyPose(5, 5),
                                RyPose(10, 10)};
  myEditor.setPoints(&points, "", false, &details);
  myEditor.setResolution(25, "", &details);
  setIdentities(&details);
  LogCapture log;
  RyMapChanger changer(&myTarget);
  ASSERT_TRUE(changer.applyMapChanges(&details));
  EXPECT_FALSE(log.contains("Error changing points"));
  EXPECT_EQ(myTarget.getNumPoints(""), 5);
  EXPECT_EQ(myTarget.getResolution(""), 25);
  EXPECT_EQ(maptest::readText(myPath), myEditedText);
}

// Applies two change sets in a row. The first fills a map that has no segments; the second keeps
// 3,3 to 4,4, drops the other two and adds one, which leaves 3 - 2 + 1 = 2.
TEST_F(ApplyTest, LineSegmentsAreDeletedAndAdded)
{
  ASSERT_TRUE(loadSmall());
  RyMapChangeDetails details;
  std::vector<RyLineSegment> lines = {RyLineSegment(0, 0, 5, 0), RyLineSegment(1, 1, 2, 2),
                                      RyLineSegment(3, 3, 4, 4)};
  myEditor.setLines(&lines, "", false, &details);
  setIdentities(&details);
  RyMapChanger first(&myTarget);
  ASSERT_TRUE(first.applyMapChanges(&details));

  // The editor reads back what the changer wrote, so the second set is recorded against the file
  // the target now has, and its starting identity fits that file.
  ASSERT_TRUE(myEditor.readFile(myPath.c_str()));
  RyMapChangeDetails second;
  lines = {RyLineSegment(3, 3, 4, 4), RyLineSegment(7, 0, 7, 9)};
  myEditor.setLines(&lines, "", false, &second);
  setIdentities(&second);
  RyMapChanger changer(&myTarget);
  ASSERT_TRUE(changer.applyMapChanges(&second));
  EXPECT_EQ(myTarget.getNumLines(""), 2);
  EXPECT_EQ(maptest::readText(myPath), myEditedText);
}

// Covers the rule for finding the object a deleted line means. A line with a name matches by name
// alone and without regard to case, so g1 at 1 2 finds G1 at 100 200. A line without a name has to
// agree in every value, the line ends included.
TEST_F(ApplyTest, ObjectsToDeleteAreMatchedByNameOrByEveryValue)
{
  struct Case
  {
    const char *name;
    const char *deletedLine;
    bool isRemoved;
  };
  const std::vector<Case> cases = {
    {"a named object matches by name whatever its pose",
     "Vizev: Goal 1 2 3.000000 \"\" ICON \"g1\"\n", true},
    {"a nameless object matches an equal one", "Vizev: Dock 300 400 90.000000 \"\" ICON \"\"\n",
     true},
    {"a nameless object at another pose matches nothing",
     "Vizev: Dock 301 400 90.000000 \"\" ICON \"\"\n", false},
    {"a nameless line matches with its ends",
     "Vizev: ForbiddenLine 500 500 0.000000 \"\" ICON \"\" 400 500 600 500\n", true},
    {"a nameless line with other ends matches nothing",
     "Vizev: ForbiddenLine 500 500 0.000000 \"\" ICON \"\" 400 500 600 501\n", false},
    {"a line that makes no object is skipped", "Vizev: Goal 1 2\n", false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(loadSmall());
    std::string before = objectText(&myTarget);
    RyMapChangeDetails details;
    // The line number is 1 in every case, wherever the object stands in the map, so the match has
    // to come from the text and not from the position.
    details.getObjectLineSet(RyMapChangeDetails::DELETED_LINES)
      ->push_back(RyMapFileLineGroup(RyMapFileLine(1, c.deletedLine)));
    LogCapture log;
    RyMapChanger changer(&myTarget);
    // True even where nothing matches or the line makes no object: a deletion that finds no target
    // is passed over and does not fail the change set.
    EXPECT_TRUE(changer.applyMapChanges(&details));
    EXPECT_EQ(myTarget.getMapObjects()->size(), c.isRemoved ? 2u : 3u);
    if (!c.isRemoved)
    {
      EXPECT_EQ(objectText(&myTarget), before);
    }
  }
}

TEST_F(ApplyTest, APeersObjectLinesAreLoggedOnceAndEscaped)
{
  // What the changer logs of a line it was sent shows the line's control
  // characters escaped, and each line is read once, however many of the
  // set's steps use it.
  const std::string clear = "\x1b[2J";
  struct Case
  {
    const char *what;
    RyMapChangeDetails::ChangeType type;
    std::string line;
    const char *logged;
  };
  const std::vector<Case> cases = {
    {"an added line too short for an object", RyMapChangeDetails::ADDED_LINES,
     "Vizev: Goal 1 2 \"" + clear + "\"\n", "RyMapObject: 'Vizev:' insufficient arguments"},
    {"a deleted object the map has not", RyMapChangeDetails::DELETED_LINES,
     "Vizev: Goal 1 1 0 \"\" ICON \"x" + clear + "\"\n", "Vizev:Goal 1 1 0 \"\" ICON \"x\\x1b[2J\""},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(loadSmall());
    RyMapChangeDetails details;
    details.getObjectLineSet(c.type)->push_back(RyMapFileLineGroup(RyMapFileLine(1, c.line.c_str())));
    LogCapture log;
    RyMapChanger changer(&myTarget);
    changer.applyMapChanges(&details);
    // A count of exactly one shows that the line was turned into an object once. Parsing it again
    // in a later step would log the same complaint a second time.
    EXPECT_EQ(LogCapture::count(c.logged), 1);
    EXPECT_GE(LogCapture::count("\\x1b[2J"), 1) << "the peer's text is still there to read";
    // Checks every captured line, not just the expected message, because a raw escape character
    // written anywhere in the log would reach the terminal of whoever reads it.
    for (const std::string &line : LogCapture::lines())
      EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
  }
}

TEST_F(ApplyTest, InfoGroupsAreDeletedWithTheirChildrenAndAddedInPlace)
{
  struct Case
  {
    const char *name;
    std::vector<std::string> newRoutes;
  };
  // Each entry is the complete new route list, and setInfo works out the difference from the
  // routes in SMALL_MAP. In the first case R1 has to go together with Stop 1 and Wait 2, while R2
  // keeps its task.
  const std::vector<Case> cases = {
    {"first route and its tasks deleted", {"Route R2", "Task Stop 3"}},
    {"a task changes inside the first route",
     {"Route R1", "Task Stop 1", "Task Wait 5", "Route R2", "Task Stop 3"}},
    {"a route added between the two",
     {"Route R1", "Task Stop 1", "Task Wait 2", "Route R9", "Task Go \"to the door\"",
      "Route R2", "Task Stop 3"}},
    {"a route added at the end", {"Route R1", "Task Stop 1", "Task Wait 2", "Route R2",
                                  "Task Stop 3", "Route R3"}},
    {"everything deleted", {}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(loadSmall());
    RyMapChangeDetails details;
    std::list<RyArgumentBuilder *> routes = makeInfo(c.newRoutes);
    myEditor.setInfo("RouteInfo:", &routes, &details);
    freeInfo(&routes);
    setIdentities(&details);
    RyMapChanger changer(&myTarget);
    EXPECT_TRUE(changer.applyMapChanges(&details));
    // Compares the maps in memory as well as the files, so a target that saves the right text but
    // keeps something else in memory is caught too.
    EXPECT_EQ(infoText(&myTarget), infoText(&myEditor));
    EXPECT_EQ(maptest::readText(myPath), myEditedText);
  }
}

TEST_F(ApplyTest, SectionsThatBeginWithChildLinesApplyAsTheSenderWroteThem)
{
  // A child line with no line before it in its section is a group of its
  // own, with the child lines after it as its children.
  struct Case
  {
    const char *name;
    const char *infoName;
    std::vector<std::string> oldLines;
    std::vector<std::string> newLines;
  };
  const std::vector<Case> cases = {
    {"task argument dropped, item added", "TaskInfo:",
     {"ArgDesc p", "ArgDesc q", "Macro M2"},
     {"ArgDesc p", "Item new", "Macro M2"}},
    {"task argument changed", "TaskInfo:",
     {"ArgDesc p", "ArgDesc q", "Macro M2"},
     {"ArgDesc p", "ArgDesc r", "Macro M2"}},
    {"leading line itself changed", "TaskInfo:",
     {"ArgDesc p", "ArgDesc q", "Macro M2"},
     {"ArgDesc z", "ArgDesc q", "Macro M2"}},
    {"schedule task after a leading route changed", "SchedInfo:",
     {"Route R1", "SchedTask T1", "Sched S1", "SchedTask T2"},
     {"Route R1", "SchedTask T9", "Sched S1", "SchedTask T2"}},
    {"leading schedule tasks dropped", "SchedInfo:",
     {"SchedTask T1", "SchedTask T2", "Sched S1"},
     {"Sched S1"}},
  };
  for (const Case &c : cases)
  {
    // With a checksum a wrong result makes the changer refuse the set. Without one the changer has
    // less to compare with, so the second round leaves it to the text comparisons below to show
    // that the lines ended up in the right place.
    for (bool isWithChecksum : {true, false})
    {
      SCOPED_TRACE(std::string(c.name) + (isWithChecksum ? ", with checksum" : ", no checksum"));
      // Builds the smallest map that holds the section: the header line, the info lines and an
      // empty DATA part.
      std::string text = "2D-Map\n";
      for (const std::string &line : c.oldLines)
        text += std::string(c.infoName) + " " + line + "\n";
      text += "DATA\n";
      ASSERT_TRUE(loadText(text));
      RyMapChangeDetails details;
      std::list<RyArgumentBuilder *> lines = makeInfo(c.newLines);
      myEditor.setInfo(c.infoName, &lines, &details);
      freeInfo(&lines);
      // Called in both rounds because it also fills myEditedText. The round without a checksum
      // then replaces the new identity with an empty one.
      setIdentities(&details);
      if (!isWithChecksum)
        details.setNewMapId(RyMapFileIdentity());
      RyMapChanger changer(&myTarget);
      EXPECT_TRUE(changer.applyMapChanges(&details));
      EXPECT_EQ(infoText(&myTarget), infoText(&myEditor));
      EXPECT_EQ(maptest::readText(myPath), myEditedText);
    }
  }
}

TEST_F(ApplyTest, AMapNotInSortedOrderAppliesAsTheSenderSavedIt)
{
  // The target reads the same file as the sender.  A sender that changes
  // one part leaves the others as read, unsorted and uncounted; an editor
  // sorts and counts them all.  Either way the applied file is the sender's.
  struct Case
  {
    const char *name;
    std::string text;
  };
  // Swaps the first two points and says so in the header, which gives 5 5, 0 0, 5 5, 10 10.
  std::string unsortedPoints = SMALL_MAP;
  unsortedPoints.replace(unsortedPoints.find("PointsAreSorted: true"), 21,
                         "PointsAreSorted: false");
  unsortedPoints.replace(unsortedPoints.find("0 0\n5 5\n"), 8, "5 5\n0 0\n");
  // Drops the bounds and the sorted flag and turns the points around to 10 10, 5 5, 5 5, 0 0. The
  // last replacement searches from the end because the first one has just put another 10 10 at the
  // front.
  std::string unbounded = SMALL_MAP;
  for (const char *line : {"MinPos: 0 0\n", "MaxPos: 10 10\n", "PointsAreSorted: true\n"})
    unbounded.erase(unbounded.find(line), std::strlen(line));
  unbounded.replace(unbounded.find("0 0\n5 5\n"), 8, "10 10\n5 5\n");
  unbounded.replace(unbounded.rfind("10 10\n"), 6, "0 0\n");
  // Made from the map without bounds: the flag comes back and the points are in order again, so
  // the bounds are the one thing the header still lacks.
  std::string boundedSorted = unbounded;
  boundedSorted.insert(boundedSorted.find("Resolution:"), "PointsAreSorted: true\n");
  boundedSorted.replace(boundedSorted.find("10 10\n5 5\n5 5\n0 0\n"), 20,
                        "0 0\n5 5\n5 5\n10 10\n");
  // Moves the goal from first to last among the objects by taking its line out and putting it back
  // in front of the first route.
  std::string unsortedObjects = SMALL_MAP;
  const std::string goal = "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n";
  unsortedObjects.erase(unsortedObjects.find(goal), goal.size());
  unsortedObjects.insert(unsortedObjects.find("RouteInfo:"), goal);
  const std::vector<Case> cases = {
    {"points unsorted", unsortedPoints},
    {"points without bounds", unbounded},
    {"sorted points without bounds", boundedSorted},
    {"objects unsorted", unsortedObjects},
  };
  enum Change
  {
    INFO,
    OBJECTS,
    POINTS
  };
  for (const Case &c : cases)
  {
    for (bool isEditor : {false, true})
    {
      // Four texts, two kinds of sender and three kinds of change make 24 rounds. The trace shows
      // the change as its enum number, so 0 is INFO, 1 is OBJECTS and 2 is POINTS.
      for (Change change : {INFO, OBJECTS, POINTS})
      {
        SCOPED_TRACE(std::string(c.name) + (isEditor ? ", editor" : ", plain sender") +
                     ", change " + std::to_string(change));
        ASSERT_TRUE(loadText(c.text, isEditor));
        // Hands the editor its own points back to have them sorted and counted. The null details
        // keep this out of the record, so the target has to arrive at the same order without being
        // told of it.
        if (isEditor)
        {
          std::vector<RyPose> points(*myEditor.getPoints(""));
          myEditor.setPoints(&points, "", false, nullptr);
        }
        RyMapChangeDetails details;
        if (change == INFO)
        {
          std::list<RyArgumentBuilder *> routes = makeInfo({"Route R1"});
          myEditor.setInfo("RouteInfo:", &routes, &details);
          freeInfo(&routes);
        }
        else if (change == OBJECTS)
        {
          // Appended last although its x of -50 lies below the 100, 300 and 500 of the other
          // objects, so its place in the saved file depends on whether the objects get sorted.
          RyMapObject added("Goal", RyPose(-50, 20, 0), "", "ICON", "G7", false, RyPose(),
                            RyPose());
          std::list<RyMapObject *> objects = myEditor.findMapObjectsOfType(nullptr, false);
          objects.push_back(&added);
          myEditor.setMapObjects(&objects, false, &details);
          // The map kept copies; the objects handed in are ours to free.
          objects.remove(&added);
          for (RyMapObject *object : objects)
            delete object;
        }
        else
        {
          std::vector<RyPose> points(*myEditor.getPoints(""));
          points.push_back(RyPose(7, 3));
          myEditor.setPoints(&points, "", false, &details);
        }
        setIdentities(&details);
        RyMapChanger changer(&myTarget);
        EXPECT_TRUE(changer.applyMapChanges(&details));
        EXPECT_EQ(myEditedText, maptest::readText(myPath));
      }
    }
  }
}

// One changer applies both sets in turn. The removal is recorded against an editor that already
// has the origin, and the target has it as well after the first set, so the two still agree.
TEST_F(ApplyTest, TheOriginIsSetAndRemoved)
{
  ASSERT_TRUE(loadSmall());
  RyMapChangeDetails details;
  myEditor.setOriginLatLongAlt(true, RyPose(10.25, 20.5), 30, &details);
  setIdentities(&details);
  RyMapChanger changer(&myTarget);
  ASSERT_TRUE(changer.applyMapChanges(&details));
  EXPECT_TRUE(myTarget.hasOriginLatLongAlt());
  EXPECT_EQ(maptest::readText(myPath), myEditedText);

  RyMapChangeDetails removal;
  myEditor.setOriginLatLongAlt(false, RyPose(), 0, &removal);
  setIdentities(&removal);
  ASSERT_TRUE(changer.applyMapChanges(&removal));
  EXPECT_FALSE(myTarget.hasOriginLatLongAlt());
  EXPECT_EQ(maptest::readText(myPath), myEditedText);
}

// The changer holds the callbacks and the map calls them during a write the changer starts. An
// empty change set is enough for this, because the file is written even when nothing has changed.
TEST_F(ApplyTest, WriteCallbacksAreLentOnlyWhileTheFileIsWritten)
{
  ASSERT_TRUE(loadSmall());
  maptest::CallCounter pre;
  maptest::CallCounter post;
  RyMapChanger changer(&myTarget);
  changer.addPreWriteFileCB(&pre);
  // Position 1 is accepted although the list is still empty; position 3, tried further down on an
  // empty list, is refused.
  changer.addPostWriteFileCB(&post, 1);
  RyMapChangeDetails details;
  ASSERT_TRUE(changer.applyMapChanges(&details));
  EXPECT_EQ(pre.myCount, 1);
  EXPECT_EQ(post.myCount, 1);

  // Writes the map directly, past the changer. The counts must not move, which shows that the map
  // gave the callbacks back after the first write.
  ASSERT_TRUE(myTarget.writeFile(myPath.c_str()));
  EXPECT_EQ(pre.myCount, 1);
  EXPECT_EQ(post.myCount, 1);

  // Taking out the callback for the time before the write leaves the other one in place, so the
  // next run raises the second count alone.
  changer.remPreWriteFileCB(&pre);
  ASSERT_TRUE(changer.applyMapChanges(&details));
  EXPECT_EQ(pre.myCount, 1);
  EXPECT_EQ(post.myCount, 2);

  LogCapture log;
  changer.addPreWriteFileCB(&pre, 3);
  changer.addPreWriteFileCB(nullptr);
  changer.remPostWriteFileCB(nullptr);
  EXPECT_TRUE(log.contains("RyMapChanger::addToCallbackList invalid position (3)"));
  EXPECT_TRUE(log.contains("RyMapChanger::addToCallbackList cannot add null functor"));
  EXPECT_TRUE(log.contains("RyMapChanger::remFromCallbackList cannot remove null functor"));
}

// A missing map and missing details each lead to a plain false. The cast picks the constructor
// that takes a map, since a bare nullptr fits more than one.
TEST(RyMapChangerApply, NoMapOrNoDetailsIsRefused)
{
  RyMapChanger withoutMap(static_cast<RyMapInterface *>(nullptr));
  RyMapChangeDetails details;
  EXPECT_FALSE(withoutMap.applyMapChanges(&details));
  RyMapSimple map(nullptr);
  RyMapChanger changer(&map);
  EXPECT_FALSE(changer.applyMapChanges(nullptr));
}
