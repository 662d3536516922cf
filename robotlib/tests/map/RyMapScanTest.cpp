// One scan's keywords, header handlers, data lines, replacement with change
// recording, copying and uniting.
#include <gtest/gtest.h>

#include <cstring>

#include "MapTestHelpers.h"
#include "RyFileParser.h"
#include "RyMapChangeDetails.h"
#include "RyMapScan.h"

namespace
{
// Returns the parent lines in the set's order. The summary lines compared through it carry no line
// ending, unlike the header lines that a LineCollector receives, which end with the given "\n".
std::vector<std::string> lineTexts(const RyMapFileLineSet *set)
{
  std::vector<std::string> texts;
  for (const RyMapFileLineGroup &group : *set)
    texts.push_back(group.getParentLine()->getLineText());
  return texts;
}

// parseLine is given a writable buffer, so the literal is copied first; the + 1 takes its
// terminating zero along. The result tells whether the line was accepted.
bool parse(RyFileParser *parser, const char *text)
{
  std::vector<char> line(text, text + std::strlen(text) + 1);
  return parser->parseLine(line.data());
}
}

TEST(RyMapScan, KeywordsAndTagsFollowTheScanType)
{
  // This type gets the plain keywords without a prefix, yet still shows its own name as display
  // string.
  RyMapScan sick("sicklaser");
  EXPECT_STREQ("DATA", sick.getPointsKeyword());
  EXPECT_STREQ("LINES", sick.getLinesKeyword());
  EXPECT_STREQ("sicklaser", sick.getDisplayString());

  // Another type name becomes a prefix, joined with an underscore for the data keywords but
  // directly for the header lines, as in "Rear_DATA" and "RearMinPos:".
  RyMapScan rear("Rear");
  EXPECT_STREQ("Rear_DATA", rear.getPointsKeyword());
  EXPECT_STREQ("Rear_LINES", rear.getLinesKeyword());
  std::vector<RyPose> points = {RyPose(1, 2)};
  rear.setPoints(&points);
  maptest::LineCollector header;
  rear.writeScanToFunctor(&header, "\n");
  // Stops the test before the indexing below if fewer than two lines were written.
  ASSERT_GE(header.myLines.size(), 2u);
  EXPECT_EQ("RearDisplay: \"Rear\"\n", header.myLines[0]);
  EXPECT_EQ("RearMinPos: 1 2\n", header.myLines[1]);

  // A null type makes the summary scan, which the later tests use to gather other scans.
  RyMapScan summary(nullptr);
  EXPECT_TRUE(summary.isSummaryScan());
  EXPECT_FALSE(sick.isSummaryScan());
}

TEST(RyMapScan, HeaderHandlersAcceptAndRefuse)
{
  struct Case
  {
    const char *line;
    bool accepted;
  };
  // Positions need exactly two numbers, and a resolution exactly one. The point count tolerates
  // words after its number, and the display string ignores what follows its first field but
  // refuses to be missing. Numbers may be hexadecimal, and a flag may be TRUE or 0 but not yes.
  const Case cases[] = {
    {"RearMinPos: 1 2", true},         {"RearMinPos: 1 2 3", false},
    {"RearMaxPos: 1", false},          {"RearMaxPos: 0x10 -3", true},
    {"RearNumPoints: 0x10", true},     {"RearNumPoints: ten", false},
    {"RearNumPoints: 5 extra", true},  {"RearPointsAreSorted: TRUE", true},
    {"RearPointsAreSorted: yes", false}, {"RearResolution: 20", true},
    {"RearResolution: 20 mm", false},  {"RearNumLines: 3", true},
    {"RearLinesAreSorted: 0", true},   {"RearLineMinPos: a b", false},
    {"RearDisplay: \"Back  laser\" x", true}, {"RearDisplay:", false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.line);
    // A new scan and parser for each line keep one case from affecting the next.
    RyMapScan scan("Rear");
    RyFileParser parser;
    parser.clearCommentDelimiters();
    ASSERT_TRUE(scan.addToFileParser(&parser));
    EXPECT_EQ(c.accepted, parse(&parser, c.line));
  }

  RyMapScan scan("Rear");
  RyFileParser parser;
  ASSERT_TRUE(scan.addToFileParser(&parser));
  parse(&parser, "RearNumPoints: 0x10");
  // 0x10 is read as hexadecimal, hence 16.
  EXPECT_EQ(16, scan.getNumPoints());
  parse(&parser, "RearDisplay: \"Back  laser\" x");
  // The quotes go, the word after them is ignored, and the two blanks come back as one.
  EXPECT_STREQ("Back laser", scan.getDisplayString());
  parse(&parser, "RearMinPos: -4 7");
  EXPECT_DOUBLE_EQ(-4, scan.getMinPose().getX());
  EXPECT_DOUBLE_EQ(7, scan.getMinPose().getY());

  // Unprefixed keywords belong to a default scan, not to this one.
  RyMapScan defaultScan("");
  RyFileParser defaultParser;
  ASSERT_TRUE(defaultScan.addToFileParser(&defaultParser));
  parse(&defaultParser, "Resolution: 55");
  EXPECT_EQ(55, defaultScan.getResolution());
  // Once its handlers are removed, the same keyword no longer reaches the scan, so the resolution
  // stays at 55 when 66 is parsed.
  ASSERT_TRUE(defaultScan.remFromFileParser(&defaultParser));
  parse(&defaultParser, "Resolution: 66");
  EXPECT_EQ(55, defaultScan.getResolution());
}

TEST(RyMapScan, DataLinesAreReadStrictly)
{
  struct Case
  {
    const char *line;
    bool accepted;
  };
  // A point line must start with its first number and end with a newline; without one, the last
  // number may have been cut short. A blank or a tab separates the numbers, and text after the
  // second one is allowed. Fractions are refused, and so is a value outside the 32-bit range:
  // 2147483647 passes, 2147483648 does not.
  const Case points[] = {
    {"12 34\n", true},        {"12 34", false},        {" 12 34\n", false},
    {"12.5 3\n", false},      {"-12\t-34\n", true},    {"12 34 trailing\n", true},
    {"12\n", false},          {"12 \n", false},        {"- 3\n", false},
    {"2147483647 -2147483648\n", true}, {"2147483648 0\n", false},
    {"99999999999999999999 1\n", false}, {"", false},
  };
  for (const Case &c : points)
  {
    SCOPED_TRACE(c.line);
    RyMapScan scan("");
    EXPECT_EQ(c.accepted, scan.readDataPoint(c.line));
    // A refused line must leave nothing behind, not even a point made from its first number.
    EXPECT_EQ(c.accepted ? 1u : 0u, scan.getPoints()->size());
  }
  // Segments follow the same rule with four whole numbers and a closing newline.
  const Case segments[] = {
    {"1 2 3 4\n", true}, {"1 2 3\n", false}, {"1 2 3 4", false}, {"1 2 3 x\n", false},
  };
  for (const Case &c : segments)
  {
    SCOPED_TRACE(c.line);
    RyMapScan scan("");
    EXPECT_EQ(c.accepted, scan.readLineSegment(c.line));
  }
  // A null line is refused like a malformed one.
  RyMapScan scan("");
  EXPECT_FALSE(scan.readDataPoint(nullptr));
}

TEST(RyMapScan, LoadingWidensBoundsWithoutTouchingCounts)
{
  RyMapScan scan("");
  RyFileParser parser;
  ASSERT_TRUE(scan.addToFileParser(&parser));
  parse(&parser, "NumPoints: 0");
  scan.loadDataPoint(5, -3);
  scan.loadDataPoint(-2, 8);
  // The count stays as the header gave it. The bounds widen per coordinate, so the minimum (-2,
  // -3) takes its x from the second point and its y from the first, and is itself no point of the
  // scan.
  EXPECT_EQ(0, scan.getNumPoints());
  EXPECT_DOUBLE_EQ(-2, scan.getMinPose().getX());
  EXPECT_DOUBLE_EQ(-3, scan.getMinPose().getY());
  EXPECT_DOUBLE_EQ(5, scan.getMaxPose().getX());
  EXPECT_DOUBLE_EQ(8, scan.getMaxPose().getY());

  parse(&parser, "NumLines: -4");
  // Both ends of a segment widen the line bounds: the minimum x of -7 and the maximum y of 9 come
  // from the second end.
  scan.loadLineSegment(1, 2, -7, 9);
  EXPECT_EQ(0, scan.getNumLines()) << "a negative count means no lines";
  EXPECT_DOUBLE_EQ(-7, scan.getLineMinPose().getX());
  EXPECT_DOUBLE_EQ(9, scan.getLineMaxPose().getY());
}

TEST(RyMapScan, HeaderCountReservesOnlyWithinItsLimit)
{
  RyMapScan scan("");
  // At most 100 points and 10 lines may be reserved on the word of a header. The count itself is
  // kept as read, but room for two billion entries must not be set aside before any data line has
  // arrived.
  scan.setReserveLimits(100, 10);
  RyFileParser parser;
  ASSERT_TRUE(scan.addToFileParser(&parser));
  parse(&parser, "NumPoints: 2000000000");
  parse(&parser, "NumLines: 2000000000");
  EXPECT_EQ(2000000000, scan.getNumPoints());
  EXPECT_LE(scan.getPoints()->capacity(), 100u);
  EXPECT_LE(scan.getLines()->capacity(), 10u);
}

TEST(RyMapScan, SetPointsSortsAndRecordsExactlyTheDifferences)
{
  RyMapScan scan("Rear");
  std::vector<RyPose> first = {RyPose(3, 3), RyPose(1, 1), RyPose(2, 2)};
  // The points are given unsorted with false for the third argument; the scan then holds them in
  // order and reports itself as sorted.
  scan.setPoints(&first, nullptr, false);
  ASSERT_EQ(3u, scan.getPoints()->size());
  EXPECT_DOUBLE_EQ(1, scan.getPoints()->front().getX());
  EXPECT_TRUE(scan.isSortedPoints());

  RyMapChangeDetails details;
  // Two of the three points are the same as before, in another order. Only (3, 3) leaving and (4,
  // 4) arriving may be recorded, since order makes no difference.
  std::vector<RyPose> second = {RyPose(4, 4), RyPose(2, 2), RyPose(1, 1)};
  scan.setPoints(&second, nullptr, false, &details);
  std::vector<RyPose> *deleted = details.getChangedPoints(RyMapChangeDetails::DELETED_LINES, "Rear");
  std::vector<RyPose> *added = details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "Rear");
  // Asserted rather than expected, because calling front() on an empty vector would be undefined.
  ASSERT_EQ(1u, deleted->size());
  EXPECT_DOUBLE_EQ(3, deleted->front().getX());
  ASSERT_EQ(1u, added->size());
  EXPECT_DOUBLE_EQ(4, added->front().getX());
  // The count did not change; only the maximum moved.
  EXPECT_EQ((std::vector<std::string>{"RearMaxPos: 3 3"}),
            lineTexts(details.getChangedSummaryLines(RyMapChangeDetails::DELETED_LINES, "Rear")));
  // The summary lines are compared as well: the minimum stays 1 1 and the count 3, so neither
  // appears on either side.
  EXPECT_EQ((std::vector<std::string>{"RearMaxPos: 4 4"}),
            lineTexts(details.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "Rear")));

  // Emptying records every stored point as deleted and writes no bounds.
  RyMapChangeDetails cleared;
  scan.setPoints(nullptr, nullptr, false, &cleared);
  EXPECT_EQ(3u, cleared.getChangedPoints(RyMapChangeDetails::DELETED_LINES, "Rear")->size());
  EXPECT_EQ(0, scan.getNumPoints());
  // All three summary lines go, while only the new count of zero is added, as an empty scan has no
  // bounds to write.
  EXPECT_EQ((std::vector<std::string>{"RearNumPoints: 3", "RearMinPos: 1 1", "RearMaxPos: 4 4"}),
            lineTexts(cleared.getChangedSummaryLines(RyMapChangeDetails::DELETED_LINES, "Rear")));
  EXPECT_EQ((std::vector<std::string>{"RearNumPoints: 0"}),
            lineTexts(cleared.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "Rear")));
  // With no points left, the header drops the count and the bounds and keeps only the display
  // string and the resolution.
  maptest::LineCollector header;
  scan.writeScanToFunctor(&header, "\n");
  EXPECT_EQ((std::vector<std::string>{"RearDisplay: \"Rear\"\n", "RearResolution: 0\n"}),
            header.myLines);
}

TEST(RyMapScan, SetPointsAcceptsItsOwnList)
{
  RyMapScan scan("");
  std::vector<RyPose> points = {RyPose(2, 2), RyPose(1, 1)};
  scan.setPoints(&points);
  // The argument points to the scan's own list. Clearing that list before reading from it would
  // lose both points.
  scan.setPoints(scan.getPoints(), nullptr, false);
  EXPECT_EQ(2u, scan.getPoints()->size());
}

TEST(RyMapScan, SetLinesRecordsSegmentsAndBounds)
{
  RyMapScan scan("");
  RyMapChangeDetails details;
  // The first segment runs to a smaller x and a larger y. With both ends of both segments counted,
  // x spans -1 to 5 and y spans 0 to 7.
  std::vector<RyLineSegment> lines = {RyLineSegment(5, 5, -1, 7), RyLineSegment(0, 0, 1, 1)};
  scan.setLines(&lines, nullptr, false, &details);
  EXPECT_EQ(2, scan.getNumLines());
  EXPECT_DOUBLE_EQ(-1, scan.getLineMinPose().getX());
  EXPECT_DOUBLE_EQ(7, scan.getLineMaxPose().getY());
  EXPECT_EQ(2u, details.getChangedLineSegments(RyMapChangeDetails::ADDED_LINES, "")->size());
  EXPECT_EQ((std::vector<std::string>{"NumLines: 2", "LineMinPos: -1 0", "LineMaxPos: 5 7"}),
            lineTexts(details.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "")));
}

TEST(RyMapScan, ResolutionChangeIsRecordedAndRenewsTheChangeTime)
{
  RyMapScan scan("");
  RyTime before = scan.getTimeChanged();
  RyMapChangeDetails unchanged;
  // A new scan already has resolution 0, so setting 0 is no change: nothing is recorded and the
  // change time stays as it was.
  scan.setResolution(0, nullptr, &unchanged);
  EXPECT_TRUE(unchanged.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "")->empty());
  EXPECT_EQ(0, before.msecTo(scan.getTimeChanged()));

  RyMapChangeDetails details;
  // A real change records the old value as deleted and the new one as added, and moves the change
  // time past the one saved at the start.
  scan.setResolution(50, nullptr, &details);
  EXPECT_EQ(50, scan.getResolution());
  EXPECT_EQ((std::vector<std::string>{"Resolution: 0"}),
            lineTexts(details.getChangedSummaryLines(RyMapChangeDetails::DELETED_LINES, "")));
  EXPECT_EQ((std::vector<std::string>{"Resolution: 50"}),
            lineTexts(details.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "")));
  EXPECT_GT(before.msecTo(scan.getTimeChanged()), 0);
}

TEST(RyMapScan, CopyTakesCountsFromTheListsExceptForTheSummary)
{
  RyMapScan scan("");
  RyFileParser parser;
  ASSERT_TRUE(scan.addToFileParser(&parser));
  // The header claims ten points but only three are loaded, which lets the checks tell a count
  // taken from the header from one taken from the list.
  parse(&parser, "NumPoints: 10");
  scan.loadDataPoint(1, 1);
  scan.loadDataPoint(2, 2);
  scan.loadDataPoint(3, 3);
  RyMapScan copy(scan);
  // The copy counts the points it holds, while the original keeps the number from its header.
  EXPECT_EQ(3, copy.getNumPoints());
  EXPECT_EQ(10, scan.getNumPoints());

  RyMapScan summary(nullptr);
  // A summary adds up counts without holding points. Copying or assigning it must therefore carry
  // the number over; counting its empty list would give 0.
  summary.unite(&scan);
  EXPECT_EQ(10, summary.getNumPoints());
  RyMapScan summaryCopy(summary);
  EXPECT_EQ(10, summaryCopy.getNumPoints());
  // Starts as an ordinary scan with a type of its own, so the assignment has to turn it into a
  // summary as well.
  RyMapScan assigned("x");
  assigned = summary;
  EXPECT_EQ(10, assigned.getNumPoints());
  EXPECT_TRUE(assigned.isSummaryScan());

  // The copy's handlers fill the copy, not the original.
  RyFileParser copyParser;
  ASSERT_TRUE(copy.addToFileParser(&copyParser));
  parse(&copyParser, "Resolution: 77");
  EXPECT_EQ(77, copy.getResolution());
  EXPECT_EQ(0, scan.getResolution());
}

TEST(RyMapScan, UniteWidensBoundsAndAddsCounts)
{
  RyMapScan a("A");
  RyMapScan b("B");
  // Each scan holds an extreme that the other lacks, so the united bounds are right only if both
  // are taken in: x from -5 to 10, y from 0 to 20.
  std::vector<RyPose> pa = {RyPose(0, 0), RyPose(10, 5)};
  std::vector<RyPose> pb = {RyPose(-5, 2), RyPose(3, 20)};
  a.setPoints(&pa);
  b.setPoints(&pb);
  a.setResolution(20);
  b.setResolution(50);
  RyMapScan summary(nullptr);
  summary.unite(&a);
  summary.unite(&b);
  EXPECT_EQ(4, summary.getNumPoints());
  EXPECT_DOUBLE_EQ(-5, summary.getMinPose().getX());
  EXPECT_DOUBLE_EQ(20, summary.getMaxPose().getY());
  EXPECT_EQ(50, summary.getResolution());
  // Without the second argument only the header values are united; the points stay with their
  // scans.
  EXPECT_TRUE(summary.getPoints()->empty());
  EXPECT_FALSE(summary.unite(nullptr));

  RyMapScan withData("");
  // With true the points come along too. b is added last, yet its (-5, 2) has to end up in front.
  withData.unite(&a, true);
  withData.unite(&b, true);
  EXPECT_EQ(4u, withData.getPoints()->size());
  EXPECT_DOUBLE_EQ(-5, withData.getPoints()->front().getX()) << "kept sorted";
}

TEST(RyMapScan, BlockWriterGivesTheSameBytesAsLineWriter)
{
  RyMapScan scan("");
  // Six thousand points with signs and varying lengths, enough that the block writer must show
  // itself in fewer calls than the line writer.
  std::vector<RyPose> points;
  for (int i = -3000; i < 3000; i++)
    points.push_back(RyPose(i * 7, -i * 13));
  scan.setPoints(&points);
  std::vector<RyLineSegment> lines = {RyLineSegment(1, 2, 3, 4), RyLineSegment(-5, 6, 7, -8)};
  scan.setLines(&lines);

  maptest::LineCollector byLine;
  // Segments first and points second, in both passes, because the joined texts are compared as a
  // whole.
  scan.writeLinesDataToFunctor(&byLine, "\n");
  scan.writePointsDataToFunctor(&byLine, "\n");
  maptest::LineCollector inBlocks;
  scan.writeLinesDataInBlocks(&inBlocks);
  scan.writePointsDataInBlocks(&inBlocks);
  EXPECT_EQ(byLine.joined(), inBlocks.joined());
  // Equal bytes alone would also pass if each line were handed over singly; fewer pieces show that
  // lines were grouped.
  EXPECT_LT(inBlocks.myLines.size(), byLine.myLines.size());

  // Values outside the whole-number range are written rounded, both ways.
  std::vector<RyPose> huge = {RyPose(3e9, 0.5), RyPose(1, 1)};
  scan.setPoints(&huge);
  maptest::LineCollector hugeByLine;
  scan.writePointsDataToFunctor(&hugeByLine, "\n");
  maptest::LineCollector hugeInBlocks;
  scan.writePointsDataInBlocks(&hugeInBlocks);
  EXPECT_EQ(hugeByLine.joined(), hugeInBlocks.joined());
  // Sorting puts (1, 1) first. 3e9 lies beyond a 32-bit integer and is still written in full, and
  // 0.5 becomes 0 because the half is rounded to the even neighbour.
  EXPECT_EQ("DATA\n1 1\n3000000000 0\n", hugeInBlocks.joined());
}
