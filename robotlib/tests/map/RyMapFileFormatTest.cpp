// Reading and writing map files: the exact text written, round trips,
// checksums, malformed files and failed writes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>

#include "../common/LogCapture.h"
#include "MapTestHelpers.h"
#include "PeerTextCheck.h"
#include "RyArgumentBuilder.h"
#include "RyMD5Calculator.h"
#include "RyMapObject.h"
#include "RyMapScan.h"
#include "RyMapSimple.h"

using maptest::readText;
using maptest::ScratchDir;
using maptest::writeText;
using maptest::LineCollector;

namespace
{
// Gives the sixteen raw digest bytes as a string so that gtest can compare them with ==. The
// length is passed to the string because a digest may hold zero bytes, and the buffer starts
// zeroed so that its content is defined whatever calculateChecksum returns.
std::string fileDigest(const std::string &path)
{
  unsigned char digest[16] = {0};
  RyMD5Calculator::calculateChecksum(path.c_str(), digest, sizeof(digest));
  return std::string(reinterpret_cast<char *>(digest), sizeof(digest));
}

// Reads exactly 16 bytes, so the buffer passed in must hold at least that many. Of a longer buffer
// the rest is ignored, as with the 32-byte one in DigestBufferIsFilledToItsLength.
std::string bytes(const unsigned char *digest)
{
  return std::string(reinterpret_cast<const char *>(digest), 16);
}

// The bounds in the header follow from the data: points (-1000, -500) and (2000, 1500) give MinPos
// and MaxPos, and the one segment from (0, 0) to (1000, 0) gives LineMinPos and LineMaxPos. A
// change to a data line therefore needs the matching header lines and buildWorkedExample changed
// too.
const char WORKED_EXAMPLE[] =
  "2D-Map\n"
  "MinPos: -1000 -500\n"
  "MaxPos: 2000 1500\n"
  "NumPoints: 2\n"
  "PointsAreSorted: true\n"
  "Resolution: 20\n"
  "LineMinPos: 0 0\n"
  "LineMaxPos: 1000 0\n"
  "NumLines: 1\n"
  "LinesAreSorted: true\n"
  "MapInfo: GoalType Goal\n"
  "Vizev: Goal 500 250 90.000000 \"\" ICON \"G1\"\n"
  "LINES\n"
  "0 0 1000 0\n"
  "DATA\n"
  "-1000 -500\n"
  "2000 1500\n";

/// Builds the worked example through the map's setters.
void buildWorkedExample(RyMapSimple *map)
{
  // The points go in with the larger one first and false as the last argument. The expected text
  // lists them in ascending order under "PointsAreSorted: true", so the map has to sort them
  // itself.
  std::vector<RyPose> points = {RyPose(2000, 1500), RyPose(-1000, -500)};
  map->setPoints(&points, "", false);
  std::vector<RyLineSegment> lines = {RyLineSegment(0, 0, 1000, 0)};
  map->setLines(&lines, "", false);
  map->setResolution(20, "");
  // The builder, the object and both lists are locals that end with this function, while the
  // callers write the map afterwards. The helper thus works only as long as the setters keep
  // copies and not the pointers they are given.
  RyArgumentBuilder info;
  info.addSplit("GoalType Goal");
  std::list<RyArgumentBuilder *> infoList = {&info};
  map->setMapInfo(&infoList);
  RyMapObject goal("Goal", RyPose(500, 250, 90), "", "ICON", "G1", false, RyPose(), RyPose());
  std::list<RyMapObject *> objects = {&goal};
  map->setMapObjects(&objects);
}
}

TEST(RyMapFileFormat, WorkedExampleIsWrittenByteForByte)
{
  ScratchDir dir;
  RyMapSimple map(nullptr);
  buildWorkedExample(&map);

  std::string path = dir.file("example.map");
  unsigned char digest[16];
  // The last argument is the modification time for the file: WriteThroughALinkKeepsTheLink passes
  // 1000000000 and finds it in st_mtime. Here -1 is passed and the time is not looked at.
  ASSERT_TRUE(map.writeFile(path.c_str(), false, digest, sizeof(digest), -1));
  EXPECT_EQ(WORKED_EXAMPLE, readText(path));

  // The digest given back, the one the map keeps and calculateChecksum all
  // are the MD5 of the bytes written.
  EXPECT_EQ(fileDigest(path), bytes(digest));
  unsigned char recalculated[16];
  ASSERT_TRUE(map.calculateChecksum(recalculated, sizeof(recalculated)));
  EXPECT_EQ(bytes(digest), bytes(recalculated));
  RyMapFileIdentity id;
  ASSERT_TRUE(map.getMapId(&id));
  ASSERT_EQ(16, static_cast<int>(id.getChecksumLength()));
  EXPECT_EQ(bytes(digest), bytes(id.getChecksum()));
  // sizeof counts the NUL that ends the literal, which is not in the file, hence the minus one.
  EXPECT_EQ(static_cast<long>(sizeof(WORKED_EXAMPLE) - 1), static_cast<long>(id.getSize()));
  EXPECT_STREQ(path.c_str(), map.getFileName());
}

TEST(RyMapFileFormat, WorkedExampleReadsBackIntoTheSameMap)
{
  ScratchDir dir;
  std::string path = dir.file("in.map");
  writeText(path, WORKED_EXAMPLE);

  RyMapSimple map(nullptr);
  char error[500] = "untouched";
  unsigned char digest[16];
  ASSERT_TRUE(map.readFile(path.c_str(), error, sizeof(error), digest, sizeof(digest)));
  EXPECT_EQ(fileDigest(path), bytes(digest));
  EXPECT_EQ(2, map.getNumPoints(""));
  EXPECT_EQ(1, map.getNumLines(""));
  EXPECT_EQ(20, map.getResolution(""));
  ASSERT_EQ(2u, map.getPoints("")->size());
  // One coordinate of each point is enough to show the order: the smaller point is first, as in
  // the file.
  EXPECT_DOUBLE_EQ(-1000, map.getPoints("")->at(0).getX());
  EXPECT_DOUBLE_EQ(1500, map.getPoints("")->at(1).getY());
  RyMapObject *goal = map.findMapObject("G1", "Goal");
  ASSERT_NE(nullptr, goal);
  EXPECT_DOUBLE_EQ(90, goal->getPose().getTh());
  EXPECT_TRUE(map.isPointsSectionRead());
  EXPECT_TRUE(map.isLinesSectionRead());

  // The functor gets the same lines a file would get, so the text can be compared without writing
  // a second file.
  LineCollector written;
  map.writeToFunctor(&written, "\n");
  EXPECT_EQ(WORKED_EXAMPLE, written.joined());
}

TEST(RyMapFileFormat, EmptyMapWritesCategoryResolutionAndPointsTag)
{
  ScratchDir dir;
  RyMapSimple map(nullptr);
  std::string path = dir.file("empty.map");
  ASSERT_TRUE(map.writeFile(path.c_str()));
  // Without points or segments the bounds and counts are left out, but the DATA tag has to stay: a
  // file with no data tag is refused with "no data section", and the empty map could not be read
  // back.
  EXPECT_EQ("2D-Map\nResolution: 0\nDATA\n", readText(path));

  RyMapSimple back(nullptr);
  ASSERT_TRUE(back.readFile(path.c_str()));
  EXPECT_EQ(0, back.getNumPoints());
  EXPECT_EQ(0, back.getNumLines());
}

namespace
{
// Two scan types; the second one has lines and a point at the lowest
// integer, so its sections use the general (rounding) form.  Info sections
// are out of order, there are inactive lines, an unknown line, a line
// before the category and a line with a quoted argument.
const char MULTI_SCAN_INPUT[] =
  "A line before the category\n"
  "2D-Map-Ex\n"
  "Sources: SickLaser Rear\n"
  "MinPos: 0 0\n"
  "MaxPos: 10 10\n"
  "NumPoints: 2\n"
  "PointsAreSorted: true\n"
  "Resolution: 20\n"
  "RearDisplay: \"Rear Laser\"\n"
  "RearMinPos: -2147483648 -5\n"
  "RearMaxPos: 5 5\n"
  "RearNumPoints: 2\n"
  "RearPointsAreSorted: true\n"
  "RearResolution: 30\n"
  "RearLineMinPos: 1 2\n"
  "RearLineMaxPos: 3 4\n"
  "RearNumLines: 1\n"
  "RearLinesAreSorted: true\n"
  "OriginLatLongAlt: 42.500000 -71.250000 10.500000\n"
  "TaskInfo: Task1 \"a  quoted   arg\" x\n"
  "MapInfo: Key value\n"
  "RedavUzov: Name=x\n"
  "Vizev: Goal 100 200 90.000000 \"desc here\" ICON \"G1\"\n"
  "Vizev: ForbiddenArea 0 0 0.000000 \"\" ICON \"FA1\" -10 -10 10 10\n"
  "_MapInfo: Old value\n"
  "_Vizev: Goal 1 2 0.000000 \"\" ICON \"Gold\"\n"
  "SomethingUnknown a   b\n"
  "Rear_LINES\n"
  "1 2 3 4\n"
  "DATA\n"
  "0 0\n"
  "10 10\n"
  "Rear_DATA\n"
  "-2147483648 -5\n"
  "5 5\n";

// What the map writes back: a category raised by the "RedavUzov:" line, the
// display text of the first scan, "RedavUzov:" first among the info
// sections, runs of blanks collapsed in argument lines, the objects in
// sorted order (looking one up sorts them), the line before the category
// gone.
const char MULTI_SCAN_OUTPUT[] =
  "2D-Map-Ex2\n"
  "Sources: SickLaser Rear\n"
  "Display: \"SickLaser\"\n"
  "MinPos: 0 0\n"
  "MaxPos: 10 10\n"
  "NumPoints: 2\n"
  "PointsAreSorted: true\n"
  "Resolution: 20\n"
  "RearDisplay: \"Rear Laser\"\n"
  "RearMinPos: -2147483648 -5\n"
  "RearMaxPos: 5 5\n"
  "RearNumPoints: 2\n"
  "RearPointsAreSorted: true\n"
  "RearResolution: 30\n"
  "RearLineMinPos: 1 2\n"
  "RearLineMaxPos: 3 4\n"
  "RearNumLines: 1\n"
  "RearLinesAreSorted: true\n"
  "OriginLatLongAlt: 42.500000 -71.250000 10.500000\n"
  "RedavUzov: Name=x\n"
  "MapInfo: Key value\n"
  "TaskInfo: Task1 \"a quoted arg\" x\n"
  "Vizev: ForbiddenArea 0 0 0.000000 \"\" ICON \"FA1\" -10 -10 10 10\n"
  "Vizev: Goal 100 200 90.000000 \"desc here\" ICON \"G1\"\n"
  "_MapInfo: Old value\n"
  "_Vizev: Goal 1 2 0.000000 \"\" ICON \"Gold\"\n"
  "SomethingUnknown a b\n"
  "Rear_LINES\n"
  "1 2 3 4\n"
  "DATA\n"
  "0 0\n"
  "10 10\n"
  "Rear_DATA\n"
  "-2147483648 -5\n"
  "5 5\n";
}

TEST(RyMapFileFormat, MultiScanMapRoundTrips)
{
  ScratchDir dir;
  std::string in = dir.file("multi.map");
  writeText(in, MULTI_SCAN_INPUT);

  RyMapSimple map(nullptr);
  char error[500] = "";
  unsigned char readDigest[16];
  ASSERT_TRUE(map.readFile(in.c_str(), error, sizeof(error), readDigest, 16)) << error;
  EXPECT_EQ(fileDigest(in), bytes(readDigest));

  EXPECT_EQ((std::list<std::string>{"SickLaser", "Rear"}), map.getScanTypes());
  EXPECT_STREQ("Rear Laser", map.getDisplayString("Rear"));
  EXPECT_EQ(2, map.getNumPoints("SickLaser"));
  EXPECT_EQ(2, map.getNumPoints("Rear"));
  // Two points from each scan type: 2 + 2 = 4.
  EXPECT_EQ(4, map.getNumPoints(nullptr)) << "the summary unites both scans";
  // SickLaser has resolution 20 and Rear has 30, so the summary shows the larger of the two here,
  // not the first.
  EXPECT_EQ(30, map.getResolution(nullptr));
  EXPECT_TRUE(map.hasOriginLatLongAlt());
  // The origin is a pose whose second coordinate holds the second number of the line, -71.250000.
  EXPECT_DOUBLE_EQ(-71.25, map.getOriginLatLong().getY());
  // The remainder holds the "SomethingUnknown" line. The line before the category is not counted
  // here, as it is dropped and not kept.
  EXPECT_EQ(1u, map.getRemainder()->size());
  EXPECT_EQ(1u, map.getInactiveObjects()->getMapObjects()->size());
  // The inactive section is looked up by its name without the leading underscore, although the
  // file spells it "_MapInfo:".
  EXPECT_EQ(1u, map.getInactiveInfo()->getInfo("MapInfo:")->size());
  // This lookup also fixes the order of the output. The input names Goal before ForbiddenArea, and
  // the expected text has them the other way round because the search sorts the objects. Removing
  // or moving it past the write would change what is being compared.
  RyMapObject *area = map.findMapObject("FA1", "ForbiddenArea");
  ASSERT_NE(nullptr, area);
  // The object line ends with two extra corners, -10 -10 and 10 10, which the Goal line does not
  // have.
  EXPECT_TRUE(area->isLineOrRegion());

  std::string out = dir.file("multi-out.map");
  unsigned char writeDigest[16];
  ASSERT_TRUE(map.writeFile(out.c_str(), false, writeDigest, 16));
  EXPECT_EQ(MULTI_SCAN_OUTPUT, readText(out));
  EXPECT_EQ(fileDigest(out), bytes(writeDigest));

  // What was written reads back and writes out unchanged.
  RyMapSimple again(nullptr);
  // No object is looked up in this second map. The order still matches because the file it reads
  // already lists the objects sorted.
  ASSERT_TRUE(again.readFile(out.c_str()));
  LineCollector lines;
  again.writeToFunctor(&lines, "\n");
  EXPECT_EQ(MULTI_SCAN_OUTPUT, lines.joined());
}

TEST(RyMapFileFormat, DataFormsFastTruncatesAndGeneralRounds)
{
  RyMapSimple map(nullptr);
  // Both signs are needed to tell the two forms apart: 1.6 and -1.6 become 1 and -1 when cut
  // towards zero, and 2 and -2 when rounded. Cutting downwards would give -2 for the second number
  // in the first form.
  std::vector<RyPose> points = {RyPose(1.6, -1.6)};
  map.setPoints(&points);

  LineCollector fast;
  map.writeToFunctor(&fast, "\n");
  // The data section is written last, so the last collected line is the point.
  EXPECT_EQ("1 -1\n", fast.myLines.back()) << "whole-number form cuts towards zero";

  LineCollector general;
  map.writeToFunctor(&general, "\r\n");
  EXPECT_EQ("2 -2\r\n", general.myLines.back()) << "any other line end rounds";

  // One line per call, also for the data lines, whatever the line end.
  for (const std::string &line : fast.myLines)
    EXPECT_EQ(1, std::count(line.begin(), line.end(), '\n')) << line;
}

TEST(RyMapFileFormat, HeaderIsWrittenWithoutDataOrInactiveLines)
{
  ScratchDir dir;
  std::string in = dir.file("multi.map");
  writeText(in, MULTI_SCAN_INPUT);
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(in.c_str()));

  LineCollector single;
  // With true the header describes the map as one scan. It has no Sources line, and the bounds and
  // counts come from the summary of SickLaser and Rear together. The category is 2D-Map here,
  // although the file read says 2D-Map-Ex.
  map.writeHeaderToFunctor(&single, "\n", true, nullptr);
  ASSERT_FALSE(single.myLines.empty());
  EXPECT_EQ("2D-Map\n", single.myLines[0]);
  // Each coordinate is the smaller of the two scans taken by itself: x from 0 and -2147483648, y
  // from 0 and -5.
  EXPECT_EQ("MinPos: -2147483648 -5\n", single.myLines[1]) << "the summary of both scans";
  EXPECT_EQ("NumPoints: 4\n", single.myLines[3]);

  LineCollector full;
  // With false the scan types keep their own sections, and the category passed in is the one
  // written, where writing the whole map gives 2D-Map-Ex2.
  map.writeHeaderToFunctor(&full, "\n", false, "2D-Map-Ex");
  EXPECT_EQ("2D-Map-Ex\n", full.myLines[0]);
  EXPECT_EQ("Sources: SickLaser Rear\n", full.myLines[1]);
  std::string text = full.joined();
  EXPECT_EQ(std::string::npos, text.find("_Vizev:"));
  EXPECT_EQ(std::string::npos, text.find("SomethingUnknown"));
  // This search also covers "Rear_DATA", since that tag contains the same letters.
  EXPECT_EQ(std::string::npos, text.find("DATA"));
  EXPECT_NE(std::string::npos, text.find("Vizev: Goal 100 200"));
}

TEST(RyMapFileFormat, LastLineWithoutLineBreakIsRead)
{
  ScratchDir dir;
  std::string path = dir.file("nobreak.map");
  // The header gives no NumPoints here. That matters: when a count is given and not met, a last
  // line without its break is taken as cut and is not read, as
  // DataShortOfTheHeaderOrCutInsideALineIsListed shows.
  writeText(path, "2D-Map\nDATA\n1 2\n3 4");
  RyMapSimple map(nullptr);
  unsigned char digest[16];
  ASSERT_TRUE(map.readFile(path.c_str(), nullptr, 0, digest, 16));
  ASSERT_EQ(2u, map.getPoints()->size());
  EXPECT_DOUBLE_EQ(3, map.getPoints()->at(1).getX());
  EXPECT_DOUBLE_EQ(4, map.getPoints()->at(1).getY());
  // The digest is that of the bytes in the file, so the reader must not add the absent line break
  // to it.
  EXPECT_EQ(fileDigest(path), bytes(digest));
}

TEST(RyMapFileFormat, DataTagsMatchWithoutCaseAndAsPrefix)
{
  ScratchDir dir;
  std::string path = dir.file("tags.map");
  // The tag "data and more" opens the points section because its first letters match. "bad line"
  // lies between two good points, which shows that reading goes on after a line that cannot be
  // parsed.
  writeText(path, "2D-Map\nlines\n0 0 5 5\ndata and more\n1 1\nbad line\n2 2\n");
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(path.c_str()));
  EXPECT_EQ(1u, map.getLines()->size());
  EXPECT_EQ(2u, map.getPoints()->size()) << "a malformed data line is skipped";
}

TEST(RyMapFileFormat, HeaderCountsAreKeptAsReadUntilDataIsSet)
{
  ScratchDir dir;
  std::string path = dir.file("counts.map");
  writeText(path, "2D-Map\nNumPoints: 10\nDATA\n1 1\n2 2\n3 3\n");
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(path.c_str()));
  // The header says 10 while three points follow. The count stays what the header said until
  // setPoints replaces it.
  EXPECT_EQ(10, map.getNumPoints());
  EXPECT_EQ(3u, map.getPoints()->size());
  // A copy is handed back, so setPoints is not given the vector it is about to replace. The three
  // points are in ascending order, which is what the true in the next call states.
  std::vector<RyPose> same = *map.getPoints();
  map.setPoints(&same, "", true);
  EXPECT_EQ(3, map.getNumPoints());
}

TEST(RyMapFileFormat, LyingCountsReserveNoMoreThanTheFileCanHold)
{
  ScratchDir dir;
  std::string path = dir.file("liar.map");
  // Both counts claim two thousand million entries in a file of 73 bytes. Reserving by the header
  // alone would ask for gigabytes before the first data line was read.
  writeText(path, "2D-Map\nNumPoints: 2000000000\nNumLines: 2000000000\nLINES\n1 2 3 4\nDATA\n1 2\n");
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(path.c_str()));
  EXPECT_EQ(1u, map.getPoints()->size());
  long fileSize = static_cast<long>(readText(path).size());
  // Elements are compared with bytes on purpose: a data line takes several bytes, so a file can
  // never hold more entries than it has bytes, and the file's size is a generous upper limit for
  // the reservation.
  EXPECT_LE(static_cast<long>(map.getPoints()->capacity()), fileSize);
  EXPECT_LE(static_cast<long>(map.getLines()->capacity()), fileSize);
}

TEST(RyMapFileFormat, DataLinesOfEveryFormReadAsTheirNumbersSay)
{
  // Point lines mostly come as the writer makes them; every other form
  // reads the same as ever, and a points line in a lines section is no
  // segment.
  ScratchDir dir;
  std::string path = dir.file("forms.map");
  // Nine of the thirteen lines after DATA are points. Left out are "2147483648 0", one above the
  // largest int, "- 3", a sign without a digit, "11", which has one number, and "12 x". Tabs,
  // repeated blanks, a vertical tab, leading zeros, a carriage return and words after the second
  // number do no harm.
  writeText(path, "2D-Map\n"
                  "LINES\n"
                  "1 2\n"
                  "1 2 3 4\n"
                  "DATA\n"
                  "1 2\n"
                  "-3\t4\n"
                  "5  -6\n"
                  "7 8 more\n"
                  "9 10\r\n"
                  "2147483647 -2147483648\n"
                  "2147483648 0\n"
                  "00000000000012 3\n"
                  "- 3\n"
                  "11\n"
                  "12 x\n"
                  "13\v14\n"
                  "15 16");
  // The last line, "15 16", has no break and is still expected, as the header gives no count that
  // could be missed.
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(path.c_str()));
  std::vector<std::string> points;
  for (const RyPose &p : *map.getPoints())
    points.push_back(std::to_string(static_cast<long long>(p.getX())) + "," +
                     std::to_string(static_cast<long long>(p.getY())));
  EXPECT_EQ((std::vector<std::string>{"1,2", "-3,4", "5,-6", "7,8", "9,10",
                                      "2147483647,-2147483648", "12,3", "13,14", "15,16"}),
            points);
  // The first line of the LINES section, "1 2", has two numbers where a segment needs four, so one
  // segment remains.
  ASSERT_EQ(1u, map.getLines()->size());
  EXPECT_EQ(RyLineSegment(1, 2, 3, 4), map.getLines()->front());
}

TEST(RyMapFileFormat, ALineTooLongToReadIsSkippedWhole)
{
  // The line buffer holds 9,999 characters with the line break: a longer
  // line is reported and skipped, never cut into lines of its own.
  struct Case
  {
    const char *name;
    std::string text;
    // How many MapInfo lines the map must hold after the read: 2 when the long line fits and 1
    // when just the "next" line is left.
    size_t mapInfoLines;
    std::vector<std::string> points;
    bool isSkipped;
  };
  // "MapInfo: " and the line break take 10 characters, which leaves 9,989 for the text, so the
  // whole line has exactly 9,999. The case with one more letter has 10,000 and is skipped.
  const std::string fits(9999 - std::strlen("MapInfo: \n"), 'x');
  // The lengths are chosen so that cutting the line would show. The line of numbers begins with "5
  // 5" and 10,000 blanks, so its first bufferful alone would read as a point (5, 5). The 25,000
  // letters fill the buffer more than twice, so skipping one further bufferful would not be
  // enough.
  const std::vector<Case> cases = {
    {"header line", "2D-Map\nMapInfo: " + std::string(25000, 'x') + "\nMapInfo: next\nDATA\n1 2\n",
     1, {"1,2"}, true},
    {"header line one too long", "2D-Map\nMapInfo: " + fits + "y\nMapInfo: next\nDATA\n1 2\n", 1,
     {"1,2"}, true},
    {"header line that just fits", "2D-Map\nMapInfo: " + fits + "\nMapInfo: next\nDATA\n1 2\n", 2,
     {"1,2"}, false},
    {"data line", "2D-Map\nDATA\n1 2\n" + std::string(12000, '7') + "\n3 4\n", 0,
     {"1,2", "3,4"}, true},
    {"data line of numbers", "2D-Map\nDATA\n1 2\n5 5" + std::string(10000, ' ') + "9\n3 4\n",
     0, {"1,2", "3,4"}, true},
    {"last data line without a break", "2D-Map\nDATA\n1 2\n" + std::string(12000, '7'), 0, {"1,2"},
     true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    std::string path = dir.file("long.map");
    writeText(path, c.text);
    RyMapSimple map(nullptr);
    unsigned char digest[16];
    LogCapture log;
    ASSERT_TRUE(map.readFile(path.c_str(), nullptr, 0, digest, 16));
    // The digest covers the bytes of the skipped line too, because it stands for the file and not
    // for what was understood of it.
    EXPECT_EQ(fileDigest(path), bytes(digest));
    EXPECT_EQ(c.isSkipped, log.contains("too long to read"));
    EXPECT_EQ(c.mapInfoLines, map.getMapInfo()->size());
    if (c.mapInfoLines > 0)
    {
      // The last MapInfo line is "next" whether or not the long line before it was kept, so one
      // check serves both counts.
      EXPECT_STREQ("next", map.getMapInfo()->back()->getFullString());
    }
    // A tail of the long line read as a line of its own would begin with no known keyword and turn
    // up here.
    EXPECT_TRUE(map.getRemainder()->empty());
    std::vector<std::string> points;
    for (const RyPose &p : *map.getPoints())
      points.push_back(std::to_string(static_cast<int>(p.getX())) + "," +
                       std::to_string(static_cast<int>(p.getY())));
    EXPECT_EQ(c.points, points);
  }
}

TEST(RyMapFileFormat, AWrittenLineKeepsItsLineBreak)
{
  // Written lines are at most 9,998 characters with their line break; a
  // longer text is cut, never the break, so no line runs into the next.
  for (size_t length : {9980u, 9984u, 9985u, 9986u, 9987u, 9999u, 12000u})
  {
    // The lengths lie around the limit. "CustomInfo: " is 12 characters, so 9,985 letters and the
    // break make 12 + 9,985 + 1 = 9,998, the longest line allowed, and 9,986 letters are one too
    // many. "Unknown: " is three shorter and goes over the limit with the two largest lengths.
    SCOPED_TRACE(length);
    ScratchDir dir;
    RyMapSimple map(nullptr);
    RyArgumentBuilder custom;
    custom.addSplit(std::string(length, 'c').c_str());
    RyArgumentBuilder remainder;
    remainder.addSplit((std::string("Unknown: ") + std::string(length, 'r')).c_str());
    RyArgumentBuilder next;
    next.addSplit("next");
    std::list<RyArgumentBuilder *> customList = {&custom};
    std::list<RyArgumentBuilder *> nextList = {&next};
    map.setInfo("CustomInfo:", &customList);
    map.setInfo("MapInfo:", &nextList);
    // The remainder list stores the pointer itself, so it is given a copy on the heap and not the
    // address of the local builder.
    map.getRemainder()->push_back(new RyArgumentBuilder(remainder));
    std::string path = dir.file("cut.map");
    ASSERT_TRUE(map.writeFile(path.c_str()));

    std::string text = readText(path);
    size_t start = 0;
    while (start < text.size())
    {
      size_t end = text.find('\n', start);
      // This has to stop the test and not just record a failure: with npos, end + 1 wraps to 0 and
      // the loop would start again from the beginning for ever.
      ASSERT_NE(std::string::npos, end);
      // The limit is one below the 9,999 characters the reader can take, so a line cut by the
      // writer still reads back whole.
      EXPECT_LE(end + 1 - start, 9998u);
      start = end + 1;
    }
    // The leading line break in the search proves that the section starts a line of its own and
    // was not joined to the cut line before it.
    EXPECT_NE(std::string::npos, text.find("\nMapInfo: next\n"));
    EXPECT_NE(std::string::npos, text.find("\nUnknown: r"));

    RyMapSimple back(nullptr);
    ASSERT_TRUE(back.readFile(path.c_str()));
    ASSERT_EQ(1u, back.getMapInfo()->size());
    EXPECT_STREQ("next", back.getMapInfo()->front()->getFullString());
    // One entry each for the custom section and the remainder shows that the cut lines came back
    // as single lines, with no stray piece filed as unknown.
    EXPECT_EQ(1u, back.getInfo("CustomInfo:")->size());
    EXPECT_EQ(1u, back.getRemainder()->size());
  }
}

TEST(RyMapFileFormat, DigestBufferIsFilledToItsLength)
{
  ScratchDir dir;
  std::string path = dir.file("d.map");
  writeText(path, WORKED_EXAMPLE);
  std::string expected = fileDigest(path);
  RyMapSimple map(nullptr);

  unsigned char small[8];
  // A buffer shorter than a digest is no error for readFile: it gets the first 8 of the 16 bytes.
  ASSERT_TRUE(map.readFile(path.c_str(), nullptr, 0, small, sizeof(small)));
  EXPECT_EQ(expected.substr(0, 8), std::string(reinterpret_cast<char *>(small), 8));

  unsigned char large[32];
  // The buffer is filled with a nonzero byte first, so the zeros found past byte 16 must have been
  // put there by writeFile.
  std::memset(large, 0xAA, sizeof(large));
  // The map writes over the file it was read from. The expected digest still holds because the
  // worked example writes back byte for byte.
  ASSERT_TRUE(map.writeFile(path.c_str(), false, large, sizeof(large)));
  EXPECT_EQ(expected, bytes(large));
  for (int i = 16; i < 32; i++)
    EXPECT_EQ(0, large[i]);

  unsigned char tooSmall[8];
  // Unlike readFile and writeFile, calculateChecksum refuses a buffer that cannot hold a whole
  // digest.
  EXPECT_FALSE(map.calculateChecksum(tooSmall, sizeof(tooSmall)));
}

TEST(RyMapFileFormat, WritingTwiceGivesTheSameDigest)
{
  ScratchDir dir;
  RyMapSimple map(nullptr);
  buildWorkedExample(&map);
  unsigned char first[16];
  unsigned char second[16];
  unsigned char calculated[16];
  // Two different names are used so that the equal digests also show that the file's name does not
  // enter the checksum.
  ASSERT_TRUE(map.writeFile(dir.file("a.map").c_str(), false, first, 16));
  ASSERT_TRUE(map.writeFile(dir.file("b.map").c_str(), false, second, 16));
  ASSERT_TRUE(map.calculateChecksum(calculated, 16));
  EXPECT_EQ(bytes(first), bytes(second));
  EXPECT_EQ(bytes(first), bytes(calculated));
}

TEST(RyMapFileFormat, ChecksumIsThatOfTheFileWrittenNow)
{
  // Writing brings the category up to date first; the checksum taken
  // before a save must already see the category the file will name.
  struct Case
  {
    const char *name;
    std::list<std::string> scanTypes;
    // A null name means that the case adds no info section of its own and keeps the GoalType line
    // of the worked example.
    const char *infoName;
    const char *infoLine;
    const char *category;
  };
  // The category follows from the content: a scan type other than the unnamed one gives 2D-Map-Ex,
  // and a custom section or an ArgDesc line in MapInfo gives 2D-Map-Ex2. The last case replaces
  // MapInfo with a plain line and must stay 2D-Map.
  const std::vector<Case> cases = {
    {"two scan types", {"SickLaser", "Rear"}, nullptr, nullptr, "2D-Map-Ex"},
    {"one special scan type", {"Rear"}, nullptr, nullptr, "2D-Map-Ex"},
    {"custom info", {""}, "CustomInfo:", "Colour blue", "2D-Map-Ex2"},
    {"map info argument", {""}, "MapInfo:", "ArgDesc speed int", "2D-Map-Ex2"},
    {"nothing special", {""}, "MapInfo:", "GoalType Goal", "2D-Map"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    RyMapSimple map(nullptr);
    buildWorkedExample(&map);
    ASSERT_TRUE(map.setScanTypes(c.scanTypes));
    std::vector<RyPose> points = {RyPose(3, 4)};
    // The points go to the last scan type of the case, "Rear" in the first two and the unnamed one
    // in the others. It has to be a type that setScanTypes was just given.
    map.setPoints(&points, c.scanTypes.back().c_str(), false);
    if (c.infoName != nullptr)
    {
      RyArgumentBuilder info;
      info.addSplit(c.infoLine);
      std::list<RyArgumentBuilder *> infoList = {&info};
      map.setInfo(c.infoName, &infoList);
    }
    unsigned char calculated[16];
    // The checksum must be taken before the write. After it the category would already be up to
    // date, and the test would pass even if calculateChecksum did not bring it up to date itself.
    ASSERT_TRUE(map.calculateChecksum(calculated, sizeof(calculated)));
    std::string path = dir.file("now.map");
    unsigned char written[16];
    ASSERT_TRUE(map.writeFile(path.c_str(), false, written, sizeof(written)));
    EXPECT_EQ(c.category, readText(path).substr(0, readText(path).find('\n')));
    EXPECT_EQ(fileDigest(path), bytes(written));
    EXPECT_EQ(bytes(written), bytes(calculated));
  }
}

namespace
{
// Lets a lambda stand where the map wants a RyFunctor, so that one list of changes serves both as
// direct calls and as pre-write callbacks.
class ChangeCallback : public RyFunctor
{
public:
  // myChange must be set before the map runs the callback, since calling an empty std::function
  // throws.
  void invoke() override { myChange(); }
  std::function<void()> myChange;
};
}

TEST(RyMapFileFormat, ARenderedFileIsSavedOnlyWhileTheMapIsUnchanged)
{
  // A save just after its checksum was checked puts the file that was
  // checked in place; whatever changed the map since writes it anew.
  struct Change
  {
    const char *name;
    std::function<void(RyMapSimple *)> change;
  };
  // Works on a copy of the points and hands it back through setPoints, in contrast to the "points
  // added in place" case.
  auto addPoint = [](RyMapSimple *map) {
    std::vector<RyPose> points = *map->getPoints();
    points.push_back(RyPose(-7, 9));
    map->setPoints(&points);
  };
  auto addInfo = [](RyMapSimple *map) {
    RyArgumentBuilder info;
    info.addSplit("Note changed");
    std::list<RyArgumentBuilder *> lines = {&info};
    map->setInfo("MetaInfo:", &lines);
  };
  // The case "points added in place" pushes into the vector that getPoints returns and so passes
  // no setter. A map that noted changes only in its setters would miss it and save the stale
  // rendered file.
  const std::vector<Change> changes = {
    {"nothing", [](RyMapSimple *) {}},
    {"points set", addPoint},
    {"points added in place", [](RyMapSimple *map) { map->getPoints()->push_back(RyPose(-7, 9)); }},
    {"info set", addInfo},
    {"objects set",
     [](RyMapSimple *map) {
       RyMapObject dock("Dock", RyPose(1, 2, 90), "", "ICON", "D1", false, RyPose(), RyPose());
       std::list<RyMapObject *> objects = {&dock};
       map->setMapObjects(&objects);
     }},
    {"origin set", [](RyMapSimple *map) { map->setOriginLatLongAlt(true, RyPose(1, 2), 3); }},
    {"resolution set", [](RyMapSimple *map) { map->setResolution(45); }},
  };
  for (const Change &c : changes)
  {
    // Each change is made once before the save and once from within it. In the second run the map
    // is still unchanged when writeRenderedFile is called, so the decision to reuse the rendered
    // file has to fall after the callbacks have run.
    for (bool isInCallback : {false, true})
    {
      SCOPED_TRACE(std::string(c.name) + (isInCallback ? " by a pre-write callback" : ""));
      ScratchDir dir;
      std::string path = dir.file("rendered.map");
      writeText(path, "old\n");
      RyMapSimple map(nullptr);
      buildWorkedExample(&map);
      unsigned char rendered[16];
      // Makes the complete file and its digest but leaves the target alone. The new text waits in
      // a temporary file in the same folder until writeRenderedFile takes it or drops it.
      ASSERT_TRUE(map.renderFile(path.c_str(), rendered, sizeof(rendered)));
      unsigned char calculated[16];
      ASSERT_TRUE(map.calculateChecksum(calculated, sizeof(calculated)));
      EXPECT_EQ(bytes(calculated), bytes(rendered));
      EXPECT_EQ("old\n", readText(path)) << "the target stays as it was until the save";

      ChangeCallback callback;
      callback.myChange = [&]() { c.change(&map); };
      if (isInCallback)
        map.addPreWriteFileCB(&callback);
      else
        c.change(&map);
      ASSERT_TRUE(map.writeRenderedFile(path.c_str(), false, -1));
      // The callback must go before the plain write below, which would run it again: a case that
      // adds a point would add it twice, and the two files would differ for that reason alone. In
      // the runs without a callback there is nothing to remove.
      map.remPreWriteFileCB(&callback);

      // The file is what a plain write of the map gives now, and the map's
      // identity carries the file's own checksum.
      ASSERT_TRUE(map.writeFile(dir.file("plain.map").c_str()));
      EXPECT_EQ(readText(dir.file("plain.map")), readText(path));
      RyMapFileIdentity identity;
      map.getMapId(&identity);
      // The plain write came last, so the map's identity no longer describes this path. Saving
      // here once more, now with no rendered file waiting, must work and bring the identity back
      // to this file.
      ASSERT_TRUE(map.writeRenderedFile(path.c_str(), false, -1));
      map.getMapId(&identity);
      ASSERT_EQ(16, identity.getChecksumLength());
      EXPECT_EQ(fileDigest(path), bytes(identity.getChecksum()));
      // The rendered digest matches the saved file in the "nothing" case and in no other. This
      // makes sure that each listed change really alters the text, without which the comparisons
      // above would prove little.
      EXPECT_EQ(std::string(c.name) == "nothing", bytes(rendered) == fileDigest(path));
      std::vector<std::string> entries = dir.entries();
      // Sorted first, as the order in which a folder lists its entries is not fixed.
      std::sort(entries.begin(), entries.end());
      EXPECT_EQ((std::vector<std::string>{"plain.map", "rendered.map"}), entries);
    }
  }
}

TEST(RyMapFileFormat, ARenderedFileNotSavedLeavesNoTemporaryFile)
{
  ScratchDir dir;
  std::string path = dir.file("target.map");
  {
    // The inner block ends the map's life while a rendered file is still waiting, which is the
    // second way such a file has to disappear.
    RyMapSimple map(nullptr);
    buildWorkedExample(&map);
    unsigned char digest[16];
    ASSERT_TRUE(map.renderFile(path.c_str(), digest, sizeof(digest)));
    // The target does not exist yet, so the one entry is the temporary file itself.
    EXPECT_EQ(1u, dir.entries().size());
    // Saved under another name: written anew there, the rendered file goes.
    ASSERT_TRUE(map.writeRenderedFile(dir.file("other.map").c_str(), false, -1));
    EXPECT_EQ((std::vector<std::string>{"other.map"}), dir.entries());
    // Rendered again and deliberately not saved: the check after the block finds just other.map,
    // so the destructor must have removed the file.
    ASSERT_TRUE(map.renderFile(path.c_str(), digest, sizeof(digest)));
  }
  EXPECT_EQ((std::vector<std::string>{"other.map"}), dir.entries());
  RyMapSimple map(nullptr);
  unsigned char digest[16];
  // The temporary file is made beside the target, so a folder that does not exist makes rendering
  // fail at once and not at the save.
  EXPECT_FALSE(map.renderFile(dir.file("missing/target.map").c_str(), digest, sizeof(digest)));
}

namespace
{
// The array holds NUL bytes in its middle, so the test passes its length as sizeof(GARBAGE) - 1.
// Built from the pointer alone, the string would end at the first of them.
const char GARBAGE[] = "\x01\x02\0\xff\n2D-Map\0junk\n\0\0\n";

struct MalformedCase
{
  const char *name;
  std::string text;
  // A piece the reported reason must contain, not the whole of it, so the surrounding wording may
  // change.
  const char *reasonPart;
};
}

TEST(RyMapFileFormat, MalformedFilesFailWithAOneLineReason)
{
  const std::vector<MalformedCase> cases = {
    {"empty file", "", "was not a map file"},
    {"no category line", "MinPos: 1 2\nDATA\n1 2\n", "was not a map file"},
    {"category only", "2D-Map\n", "no data section"},
    {"header without data tag", "2D-Map\nMinPos: 1 2\nMaxPos: 3 4\n", "no data section"},
    {"three numbers for MinPos", "2D-Map\nMinPos: 1 2 3\nDATA\n", "Line 2: MinPos: 1 2 3"},
    {"word for Resolution", "2D-Map\nResolution: 20 mm\nDATA\n", "Line 2"},
    {"NumPoints not a number", "2D-Map\nNumPoints: many\nDATA\n", "not a valid map"},
    {"PointsAreSorted not a boolean", "2D-Map\nPointsAreSorted: yes\nDATA\n", "not a valid map"},
    {"short object line", "2D-Map\nVizev: Goal 1 2\nDATA\n", "Line 2: Vizev: Goal 1 2"},
    {"object with bad number", "2D-Map\nVizev: Goal x 2 0 \"\" ICON \"G\"\nDATA\n", "Line 2"},
    {"origin with two numbers", "2D-Map\nOriginLatLongAlt: 1 2\nDATA\n", "Line 2"},
    {"sources without types", "2D-Map\nSources:\nDATA\n", "Line 2"},
    {"points tag of a scan the sources removed", "2D-Map\nSources: Rear\nDATA\n1 2\n",
     "no data section"},
    {"binary garbage", std::string(GARBAGE, sizeof(GARBAGE) - 1), "Map invalid"},
  };
  ScratchDir dir;
  for (const MalformedCase &c : cases)
  {
    SCOPED_TRACE(c.name);
    std::string path = dir.file("bad.map");
    writeText(path, c.text);
    RyMapSimple map(nullptr);
    char error[500];
    // Filled with a letter so that a reason written without its ending NUL is noticed and not
    // hidden by a zeroed buffer.
    std::memset(error, 'z', sizeof(error));
    EXPECT_FALSE(map.readFile(path.c_str(), error, sizeof(error), nullptr, 0));
    // Must stop the test on failure: the string made from the buffer below would otherwise read
    // past its end.
    ASSERT_NE(nullptr, std::memchr(error, '\0', sizeof(error)));
    std::string reason = error;
    EXPECT_NE(std::string::npos, reason.find(c.reasonPart)) << "[" << reason << "]";
    EXPECT_EQ(std::string::npos, reason.find('\n')) << reason;
    EXPECT_STREQ("", map.getFileName()) << "a failed read does not name the map";
  }
}

TEST(RyMapFileFormat, MissingFileIsReported)
{
  ScratchDir dir;
  RyMapSimple map(nullptr);
  char error[500] = "";
  EXPECT_FALSE(map.readFile(dir.file("absent.map").c_str(), error, sizeof(error)));
  // The reason names the failed open, which tells an absent file apart from one that was opened
  // and found malformed.
  EXPECT_NE(std::string::npos, std::string(error).find("Map invalid: cannot open file"));
}

TEST(RyMapFileFormat, FileNameIsResolvedAgainstTheBaseDirectory)
{
  ScratchDir dir;
  writeText(dir.file("based.map"), WORKED_EXAMPLE);
  // The folder given to the constructor is put before relative names for reading and for writing
  // alike.
  RyMapSimple map(dir.path().c_str());
  ASSERT_TRUE(map.readFile("based.map"));
  // The map keeps the name as it was passed in, without the base directory.
  EXPECT_STREQ("based.map", map.getFileName());
  ASSERT_TRUE(map.writeFile("copy.map"));
  EXPECT_EQ(WORKED_EXAMPLE, readText(dir.file("copy.map")));
}

TEST(RyMapFileFormat, FailedWriteLeavesTheOldFileAndNoTemporaryFile)
{
  ScratchDir dir;
  std::string path = dir.file("keep.map");
  writeText(path, WORKED_EXAMPLE);

  RyMapSimple map(nullptr);
  std::vector<RyPose> many;
  // 20,000 lines of at least four characters come to more than 80,000 bytes, well past the limit
  // of 4,096 set below, so the write must fail part way.
  for (int i = 0; i < 20000; i++)
    many.push_back(RyPose(i, -i));
  map.setPoints(&many, "", true);
  maptest::CallCounter post;
  RyFunctorC<maptest::CallCounter> postCB(&post, &maptest::CallCounter::invoke);
  map.addPostWriteFileCB(&postCB);

  // A limit on the size of files makes every write past it fail, as a full
  // disk does.
  struct rlimit old;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  struct rlimit small = old;
  // Just the soft limit is lowered. The hard limit keeps its value, so the process may raise the
  // soft one again afterwards.
  small.rlim_cur = 4096;
  // By default SIGXFSZ ends the process. With the signal ignored, a write past the limit returns
  // EFBIG, which is the error the map is expected to keep.
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  bool written = map.writeFile(path.c_str());
  // The limit is lifted before the first check, as it holds for every file this process writes. It
  // is also lifted before the signal handler is put back, so no write can meet the limit with the
  // default action in force.
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(EFBIG, map.getLastWriteError()) << "the system's reason is kept for the caller";
  EXPECT_EQ(WORKED_EXAMPLE, readText(path));
  EXPECT_EQ(std::vector<std::string>{"keep.map"}, dir.entries());
  EXPECT_EQ(1, post.myCount) << "post-write callbacks run on failure too";
  // The map had no name before, and a write that failed must not give it one.
  EXPECT_STREQ("", map.getFileName());

  EXPECT_FALSE(map.writeFile(dir.file("no/such/dir/x.map").c_str()));
  // Each failure replaces the reason of the one before: EFBIG gives way to ENOENT here, a success
  // sets it to 0, and a path that runs through the plain file keep.map gives ENOTDIR.
  EXPECT_EQ(ENOENT, map.getLastWriteError());
  EXPECT_EQ(2, post.myCount);
  ASSERT_TRUE(map.writeFile(dir.file("fine.map").c_str()));
  EXPECT_EQ(0, map.getLastWriteError()) << "a write that succeeded has no reason";
  EXPECT_FALSE(map.writeFile(dir.file("keep.map/x.map").c_str()));
  EXPECT_EQ(ENOTDIR, map.getLastWriteError());

  // Written whole, but the name is a folder's: the copy cannot take its
  // place, and goes.
  ASSERT_EQ(0, mkdir(dir.file("folder.map").c_str(), 0755));
  EXPECT_FALSE(map.writeFile(dir.file("folder.map").c_str()));
  // Here the test asks just for some reason and does not tie itself to one error number.
  EXPECT_NE(0, map.getLastWriteError());
  std::vector<std::string> left = dir.entries();
  std::sort(left.begin(), left.end());
  EXPECT_EQ((std::vector<std::string>{"fine.map", "folder.map", "keep.map"}), left);
}

namespace
{
/// The text of a map of some megabytes, in the form the map writes it:
/// sorted points and segments, counts and bounds to match, so that it
/// reads and writes back byte for byte.  Its pieces pass through the file
/// writer many at a time.
std::string largeMapText(int pointCount, int firstX)
{
  // Points run up columns of 1,000, 7 apart in x and 131 apart in y, which is already the sorted
  // order. For 450,000 points from x = -200000 there are 450 columns, the last at -200000 + 449 *
  // 7 = -196857, and y goes from -70000 to 60869.
  const int perColumn = 1000;
  const int lineCount = 2000;
  auto pointX = [&](int i) { return firstX + (i / perColumn) * 7; };
  auto pointY = [&](int i) { return -70000 + (i % perColumn) * 131; };
  char buf[200];
  std::string text = "2D-Map\n";
  // The upper y bound is taken from the top of a full column, so pointCount must be at least 1,000
  // for MaxPos to be right. With fewer points the text would not write back unchanged.
  snprintf(buf, sizeof(buf),
           "MinPos: %d %d\nMaxPos: %d %d\nNumPoints: %d\nPointsAreSorted: true\n"
           "Resolution: 20\n",
           pointX(0), pointY(0), pointX(pointCount - 1), pointY(perColumn - 1), pointCount);
  text += buf;
  // Segments start 5 apart and lean 300 to the right, so the largest x is the end of the last one:
  // -5000 + 1999 * 5 + 300 = 5295.
  snprintf(buf, sizeof(buf),
           "LineMinPos: %d %d\nLineMaxPos: %d %d\nNumLines: %d\nLinesAreSorted: true\n",
           -5000, -900, -5000 + (lineCount - 1) * 5 + 300, 900, lineCount);
  text += buf;
  text += "MapInfo: GoalType Goal\nVizev: Goal 500 250 90.000000 \"\" ICON \"G1\"\nLINES\n";
  for (int i = 0; i < lineCount; i++)
  {
    snprintf(buf, sizeof(buf), "%d -900 %d 900\n", -5000 + i * 5, -5000 + i * 5 + 300);
    text += buf;
  }
  text += "DATA\n";
  for (int i = 0; i < pointCount; i++)
  {
    snprintf(buf, sizeof(buf), "%d %d\n", pointX(i), pointY(i));
    text += buf;
  }
  return text;
}
}

TEST(RyMapFileFormat, ALargeMapReplacesALargeFileByteForByte)
{
  ScratchDir dir;
  const std::string path = dir.file("big.map");
  const std::string text = largeMapText(450000, -200000);
  // Guards the premise of the test: a change to largeMapText that made the text small would
  // otherwise go unnoticed, and the file would no longer be written in many pieces.
  ASSERT_GT(text.size(), 6u << 20);
  writeText(path, text);

  RyMapSimple map(nullptr);
  char error[500] = "";
  ASSERT_TRUE(map.readFile(path.c_str(), error, sizeof(error))) << error;
  ASSERT_EQ(450000u, map.getPoints()->size());

  // Saved over the file it was read from, then over that one through the
  // file rendered for a checksum, then as a new file.
  unsigned char written[16];
  ASSERT_TRUE(map.writeFile(path.c_str(), false, written, 16));
  // Compared with == inside EXPECT_TRUE, because EXPECT_EQ would print both texts, megabytes of
  // them, on a failure.
  EXPECT_TRUE(readText(path) == text) << "written back differently";
  EXPECT_EQ(fileDigest(path), bytes(written));

  unsigned char rendered[16];
  ASSERT_TRUE(map.renderFile(path.c_str(), rendered, 16));
  ASSERT_TRUE(map.writeRenderedFile(path.c_str(), false, -1));
  EXPECT_TRUE(readText(path) == text) << "rendered file differs";
  // The file rendered ahead of its save must carry the digest that the direct write gave for the
  // same map.
  EXPECT_EQ(bytes(written), bytes(rendered));

  unsigned char calculated[16];
  ASSERT_TRUE(map.calculateChecksum(calculated, 16));
  EXPECT_EQ(bytes(written), bytes(calculated));

  ASSERT_TRUE(map.writeFile(dir.file("new.map").c_str(), false, written, 16));
  EXPECT_TRUE(readText(dir.file("new.map")) == text);
  EXPECT_EQ(bytes(calculated), bytes(written));
  std::vector<std::string> entries = dir.entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ((std::vector<std::string>{"big.map", "new.map"}), entries);
}

TEST(RyMapFileFormat, ALargeMapFailingPartWayLeavesTheOldFile)
{
  // The write fails after several pieces of the text went to the file and
  // to the digest; the old file, itself large, stays as it was.
  ScratchDir dir;
  const std::string path = dir.file("keep.map");
  // The old file has another point count and another first x than the map being written, so any
  // part of the new text in its place would show.
  const std::string oldText = largeMapText(400000, -300000);
  writeText(path, oldText);
  const std::string other = dir.file("other.map");
  writeText(other, largeMapText(450000, -200000));
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(other.c_str()));
  // The map has its data in memory now. The source file is removed so that the folder listing at
  // the end can be compared with keep.map alone.
  ASSERT_EQ(0, unlink(other.c_str()));

  struct rlimit old;
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &old));
  struct rlimit small = old;
  // 3 MiB is below half of the text, which ALargeMapReplacesALargeFileByteForByte finds to be over
  // 6 MiB for the same arguments. The failure thus comes after much has been written and not at
  // the first piece.
  small.rlim_cur = 3u << 20;
  void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
  unsigned char digest[16];
  // A known pattern shows whether either failed call touched the buffer.
  std::memset(digest, 0xAA, sizeof(digest));
  bool written = map.writeFile(path.c_str(), false, digest, 16);
  // Rendering is tried under the same limit, since it writes a complete temporary file of its own
  // and has to remove it on failure in the same way.
  bool rendered = map.renderFile(path.c_str(), digest, 16);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(written);
  EXPECT_FALSE(rendered);
  EXPECT_EQ(std::string(16, '\xAA'), bytes(digest)) << "no digest for a file not written";
  EXPECT_TRUE(readText(path) == oldText);
  EXPECT_EQ(std::vector<std::string>{"keep.map"}, dir.entries());
}

TEST(RyMapFileFormat, WriteGoesThroughAHiddenTemporaryFileAndNeverThroughALink)
{
  ScratchDir dir;
  std::string victim = dir.file("victim.txt");
  writeText(victim, "precious");
  // Links of the temporary files' form, all pointing at the victim.
  const char *letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int i = 0; i < 62; i++)
  {
    // Six characters follow the fixed part of the name, five equal ones and one from the other end
    // of the alphabet: i = 0 gives "AAAAA9" and i = 61 gives "99999A". The 62 names differ, so
    // each symlink call can succeed.
    std::string link = dir.file(".out.map.part.") + std::string(5, letters[i]) + letters[61 - i];
    ASSERT_EQ(0, symlink(victim.c_str(), link.c_str()));
  }
  RyMapSimple map(nullptr);
  buildWorkedExample(&map);
  ASSERT_TRUE(map.writeFile(dir.file("out.map").c_str()));
  // Had the map text been written through one of the links, it would stand in this file now.
  EXPECT_EQ("precious", readText(victim));
  EXPECT_EQ(WORKED_EXAMPLE, readText(dir.file("out.map")));
  // Nothing is left beside the map but what was there.
  EXPECT_EQ(dir.entries().size(), 64u);
}

TEST(RyMapFileFormat, WriteThroughALinkKeepsTheLink)
{
  ScratchDir dir;
  std::string real = dir.file("real.map");
  std::string link = dir.file("link.map");
  writeText(real, "old");
  // Set explicitly so that the mode does not depend on the umask, and to a value that a newly made
  // file would not normally have.
  chmod(real.c_str(), 0640);
  ASSERT_EQ(0, symlink(real.c_str(), link.c_str()));
  RyMapSimple map(nullptr);
  buildWorkedExample(&map);
  // The null buffer with length 0 asks for no digest. The last argument sets the file's
  // modification time, checked below in seconds.
  ASSERT_TRUE(map.writeFile(link.c_str(), false, nullptr, 0, 1000000000));
  struct stat st;
  // lstat looks at the link itself, where stat further down follows it to the real file. Replacing
  // the link by a plain file would fail this check.
  ASSERT_EQ(0, lstat(link.c_str(), &st));
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(WORKED_EXAMPLE, readText(real));
  ASSERT_EQ(0, stat(real.c_str(), &st));
  // The mask drops the file type bits and keeps the permission bits.
  EXPECT_EQ(0640u, st.st_mode & 07777) << "the replaced file keeps its permissions";
  EXPECT_EQ(1000000000, st.st_mtime);
}

// The lines a read skips are listed with their numbers, so that whoever
// shows the map can tell the user what was left out.
TEST(RyMapFileFormat, SkippedLinesAreListedWithTheirNumbers)
{
  const std::string longText(12000, 'x');
  // Two-byte letters after an odd number of bytes: byte 200 of the line
  // would fall inside a letter.
  std::string longLetters = "z";
  // After the single "z" the letters take bytes 2 and 3, 4 and 5, and so on, so the first 199
  // bytes end on a whole letter (1 + 99 * 2) and byte 200 is the first half of the next one. The
  // listed text must therefore stop at 199.
  while (longLetters.size() < 12000)
    longLetters += "\xC3\xBC";
  std::string manyBad = "2D-Map\nDATA\n";
  for (int i = 0; i < 150; ++i)
    manyBad += "bad\n";
  struct Case
  {
    const char *name;
    std::string text;
    std::vector<std::string> unread;
    // The number of lines skipped in all, which may exceed the number listed, as the list is
    // capped at MAX_UNREAD_LINES.
    int count;
    size_t points;
  };
  // Listed lines are cut to 200 bytes plus "...", and the keyword counts: "MapInfo: " is 9 bytes,
  // which leaves 191 of the long text. Blank lines are passed over without being listed. The
  // strings of the "many" case are empty because they give just the expected size of the list.
  const std::vector<Case> cases = {
    {"clean", "2D-Map\nDATA\n1 2\n3 4\n", {}, 0, 2},
    {"last line cut", "2D-Map\nMinPos: 0 0\nDATA\n1 2\n3 4\n50", {"Line 6: 50"}, 1, 2},
    {"malformed segment", "2D-Map\nLINES\n0 0 5 5\n1 2 3\nDATA\n1 1\n", {"Line 4: 1 2 3"}, 1, 1},
    {"blank lines", "2D-Map\nDATA\n1 2\n\n  \n3 4\n", {}, 0, 2},
    {"data line too long", "2D-Map\nDATA\n" + longText + "\n1 2\n",
     {"Line 3: " + longText.substr(0, 200) + "..."}, 1, 1},
    {"header line too long", "2D-Map\nMapInfo: " + longText + "\nDATA\n1 2\nfoo\n",
     {"Line 2: MapInfo: " + longText.substr(0, 191) + "...", "Line 5: foo"}, 2, 1},
    {"UTF-8 line too long, cut between letters", "2D-Map\nDATA\n" + longLetters + "\n1 2\n",
     {"Line 3: " + longLetters.substr(0, 199) + "..."}, 1, 1},
    {"many", manyBad, std::vector<std::string>(RyMapSimple::MAX_UNREAD_LINES), 150, 0},
  };
  ScratchDir dir;
  // One map reads all the files in turn, so the list and the count must start afresh with each
  // read. The case "blank lines" expects none right after a case that listed one.
  RyMapSimple map(nullptr);
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("skipped.map");
    writeText(path, c.text);
    ASSERT_TRUE(map.readFile(path.c_str()));
    EXPECT_EQ(c.points, map.getPoints()->size());
    EXPECT_EQ(c.count, map.getUnreadLineCount());
    const std::list<std::string> unread = map.getUnreadLines();
    ASSERT_EQ(c.unread.size(), unread.size());
    if (std::string(c.name) == "many")
    {
      EXPECT_EQ("Line 3: bad", unread.front());
      EXPECT_EQ("Line 102: bad", unread.back());
    }
    else
    {
      EXPECT_EQ(c.unread, std::vector<std::string>(unread.begin(), unread.end()));
    }
  }
}

// A file that lost its end (a copy cut short, a full disk) still opens with
// what it holds, but the reader says what is missing: the sections whose
// data falls short of (or runs past) the header's count, and the last line
// when the file ends inside it, which is not read: its numbers are most
// likely cut too ("5075 30" of "5075 30475").
TEST(RyMapFileFormat, DataShortOfTheHeaderOrCutInsideALineIsListed)
{
  // Added to a listed line when the file stops within it. This tells a line that was cut off from
  // one that is merely malformed.
  const char *const CUT = " (the file ends inside this line)";
  struct Case
  {
    const char *name;
    std::string text;
    size_t points;
    size_t lines;
    std::vector<std::string> unread;
    // One text for each section whose header count differs from the data read, in the order
    // points, then segments. A scan type's name comes before the keyword, as in "RearNumPoints".
    std::vector<std::string> mismatches;
  };
  // "5075 30" would parse as a point, so the numbers alone cannot show the cut. Two things
  // together do: no line break at the end and a count that is not met. With NumPoints 2 and a last
  // line "3 4" the count is met by that line, and it is read as usual.
  const std::vector<Case> cases = {
    {"points cut inside a line",
     "2D-Map\nNumPoints: 5\nDATA\n5075 30275\n5075 30325\n5075 30",
     2, 0, {std::string("Line 6: 5075 30") + CUT},
     {"NumPoints: 5 in the header, 2 in the data"}},
    {"points cut after a line",
     "2D-Map\nNumPoints: 5\nDATA\n1 2\n3 4\n5 6\n",
     3, 0, {}, {"NumPoints: 5 in the header, 3 in the data"}},
    {"more points than counted",
     "2D-Map\nNumPoints: 1\nDATA\n1 2\n3 4\n",
     2, 0, {}, {"NumPoints: 1 in the header, 2 in the data"}},
    {"line segments cut inside a line",
     "2D-Map\nNumPoints: 2\nNumLines: 3\nLINES\n0 0 5 5\n1 1 2",
     0, 1, {std::string("Line 6: 1 1 2") + CUT},
     {"NumPoints: 2 in the header, 0 in the data",
      "NumLines: 3 in the header, 1 in the data"}},
    // A tag is known by its first letters: the count tells what is missing.
    {"cut inside the points tag",
     "2D-Map\nNumPoints: 2\nNumLines: 1\nLINES\n0 0 5 5\nDA",
     0, 1, {}, {"NumPoints: 2 in the header, 0 in the data"}},
    {"a second scan type cut short",
     "2D-Map-Ex\nSources: SickLaser Rear\nNumPoints: 1\nRearNumPoints: 3\nDATA\n1 1\n"
     "Rear_DATA\n2 2\n3 3",
     2, 0, {std::string("Line 9: 3 3") + CUT},
     {"RearNumPoints: 3 in the header, 1 in the data"}},
    // Whole files: no line break after the last line is no loss when the
    // count is met by it, or when the header gives no count at all.
    {"whole without a last line break", "2D-Map\nNumPoints: 2\nDATA\n1 2\n3 4", 2, 0, {}, {}},
    {"no count, no last line break", "2D-Map\nDATA\n1 2\n3 4", 2, 0, {}, {}},
    {"whole", "2D-Map\nNumPoints: 2\nNumLines: 1\nLINES\n0 0 5 5\nDATA\n1 2\n3 4\n", 2, 1, {}, {}},
  };
  ScratchDir dir;
  RyMapSimple map(nullptr);
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    const std::string path = dir.file("cut.map");
    writeText(path, c.text);
    char error[500] = "";
    ASSERT_TRUE(map.readFile(path.c_str(), error, sizeof(error))) << error;
    size_t points = 0;
    size_t lines = 0;
    // The expected sizes are totals over the scan types, so that the case with SickLaser and Rear,
    // one point each, fits the same table as the files with a single scan.
    for (const std::string &scanType : map.getScanTypes())
    {
      points += map.getPoints(scanType.c_str())->size();
      lines += map.getLines(scanType.c_str())->size();
    }
    EXPECT_EQ(c.points, points);
    EXPECT_EQ(c.lines, lines);
    const std::list<std::string> unread = map.getUnreadLines();
    EXPECT_EQ(c.unread, std::vector<std::string>(unread.begin(), unread.end()));
    EXPECT_EQ(static_cast<int>(c.unread.size()), map.getUnreadLineCount());
    const std::list<std::string> mismatches = map.getDataCountMismatches();
    EXPECT_EQ(c.mismatches, std::vector<std::string>(mismatches.begin(), mismatches.end()));
  }
}

// A point of a file cut inside its last line is not written back: a map
// saved after such a read holds the points that were whole, and counts them.
TEST(RyMapFileFormat, ACutLastLineIsNotWrittenBack)
{
  ScratchDir dir;
  const std::string in = dir.file("cut.map");
  writeText(in, "2D-Map\nNumPoints: 12855\nDATA\n5075 30275\n5075 30");
  RyMapSimple map(nullptr);
  ASSERT_TRUE(map.readFile(in.c_str()));
  std::vector<RyPose> points = *map.getPoints();
  // The header count of 12855 is kept after the read. Setting the points again makes the map count
  // them, which is how NumPoints becomes 1 in the file written.
  map.setPoints(&points, "", false);
  const std::string out = dir.file("out.map");
  ASSERT_TRUE(map.writeFile(out.c_str()));
  const std::string text = readText(out);
  EXPECT_NE(std::string::npos, text.find("NumPoints: 1\n")) << text;
  // The line break in the search matters: "5075 30" alone is also the start of the whole point
  // "5075 30275", which must be there.
  EXPECT_EQ(std::string::npos, text.find("5075 30\n")) << text;
}

// Headings of map objects and the geographic origin read back as written:
// the fixed six-decimal form stays where it is exact, and a value it would
// round is written in full.
TEST(RyMapFileFormat, HeadingsAndOriginReadBackAsTheSameValue)
{
  struct Case
  {
    const char *heading;
    const char *writtenHeading;
    const char *origin;
  };
  // Six decimals would turn 12.3456789 into 12.345679, -179.99999999 into -180.000000 and 1e-07
  // into 0.000000, so these need more digits. The heading 0.1 would be exact as 0.100000, but the
  // short text is expected because the object's line is unchanged.
  const Case cases[] = {
    {"90.000000", "90.000000", "42.500000 -71.250000 10.500000"},
    // An object that did not change keeps its line as it was read.
    {"0.1", "0.1", "0.000000 0.000000 0.000000"},
    {"12.3456789", "12.3456789", "42.36011234567 -71.09416789012 3.14159265358979"},
    {"-179.99999999", "-179.99999999", "1e-07 -2.5e-07 0.000001"},
  };
  ScratchDir dir;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.heading);
    const std::string in = dir.file("in.map");
    writeText(in, std::string("2D-Map\nOriginLatLongAlt: ") + c.origin + "\nVizev: Goal 1 2 " +
                    c.heading + " \"\" ICON \"G1\"\nDATA\n");
    RyMapSimple map(nullptr);
    ASSERT_TRUE(map.readFile(in.c_str()));
    // The values are taken before the write, so they are those of the first read and can be held
    // against the second one.
    const double heading = map.findMapObject("G1", "Goal")->getPose().getTh();
    const RyPose origin = map.getOriginLatLong();
    const double altitude = map.getOriginAltitude();
    const std::string out = dir.file("out.map");
    ASSERT_TRUE(map.writeFile(out.c_str()));
    // The blank after the heading in the search makes sure that the number ends there: "0.1 " does
    // not match "0.100000".
    EXPECT_NE(std::string::npos,
              readText(out).find(std::string("Vizev: Goal 1 2 ") + c.writtenHeading + " "))
      << readText(out);

    RyMapSimple again(nullptr);
    ASSERT_TRUE(again.readFile(out.c_str()));
    // EXPECT_EQ asks for exactly the same double. EXPECT_DOUBLE_EQ would accept a small
    // difference, and a value that drifts slightly at each save would pass.
    EXPECT_EQ(heading, again.findMapObject("G1", "Goal")->getPose().getTh());
    EXPECT_EQ(origin.getX(), again.getOriginLatLong().getX());
    EXPECT_EQ(origin.getY(), again.getOriginLatLong().getY());
    EXPECT_EQ(altitude, again.getOriginAltitude());
  }
}

// A map file may be a robot's (a copy of its map), and so may its name:
// the lines the reader logs of an unknown keyword, an object it cannot
// read and a data line it cannot parse, and the file's name, hold what the
// file says escaped, so that no line of the file can start a line of the
// log or drive the terminal that shows it.
TEST(RyMapFileFormat, WhatAMapFileSaysStandsInTheLogEscaped)
{
  ScratchDir dir;
  for (const peertext::Text &t : peertext::texts())
  {
    SCOPED_TRACE(t.what);
    const std::string text = std::string(peertext::MARK) + t.body;
    const std::string path = dir.file("hostile.map");
    // The same text goes in at three places: as a line with an unknown keyword, as the rest of an
    // object line, and as the second number of a point. The good point "3 4" after them shows that
    // the read carries on.
    writeText(path, "2D-Map\n" + text + "\nCairn: " + text + "\nDATA\n1 " + text + "\n3 4\n");
    LogCapture log(RyLog::Verbose);
    RyMapSimple map(nullptr);
    ASSERT_TRUE(map.readFile(path.c_str()));
    EXPECT_EQ(map.getPoints()->size(), 1u);
    // The reader splits the file at its line breaks.
    const std::string line = t.body.substr(0, t.body.find_first_of("\r\n"));
    peertext::expectShownEscaped(LogCapture::lines(), {line}, std::min<size_t>(40, line.size()));
  }
  // A file name holds any byte but "/" and NUL.
  for (const peertext::Text &t : peertext::texts())
  {
    SCOPED_TRACE(std::string("the file's name: ") + t.what);
    // Cut to 200 bytes because common file systems allow 255 bytes for a name.
    std::string name = std::string(peertext::MARK) + t.body.substr(0, 200);
    // A slash would make the name a path through folders that do not exist.
    std::replace(name.begin(), name.end(), '/', '_');
    const std::string path = dir.file(name);
    writeText(path, "2D-Map\nDATA\n1 2\n");
    // The level is Normal here, where the loop above uses Verbose, so the file's name is expected
    // in the log without any extra detail switched on.
    LogCapture log(RyLog::Normal);
    RyMapSimple map(nullptr);
    ASSERT_TRUE(map.readFile(path.c_str()));
    peertext::expectShownEscaped(LogCapture::lines(), {name.substr(std::strlen(peertext::MARK))});
  }
}
