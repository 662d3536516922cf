// Info sections and the geographic origin.
#include <gtest/gtest.h>

#include <cstring>

#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyFileParser.h"
#include "RyMapChangeDetails.h"
#include "RyMapInfo.h"
#include "RyMapSupplement.h"

namespace
{
// Feeds one line to the parser the way a file reader would and returns whether the parser took it.
bool parse(RyFileParser *parser, const char *text)
{
  // parseLine takes a writable char pointer, so the literal is copied first; the + 1 brings the
  // terminating null along.
  std::vector<char> line(text, text + std::strlen(text) + 1);
  return parser->parseLine(line.data());
}

// Flattens the groups of a change set into one list, each parent followed by its children with two
// blanks in front, so that a single comparison checks text, order and nesting.
std::vector<std::string> lineTexts(const RyMapFileLineSet *set)
{
  std::vector<std::string> texts;
  for (const RyMapFileLineGroup &group : *set)
  {
    texts.push_back(group.getParentLine()->getLineText());
    for (const RyMapFileLine &child : *group.getChildLines())
      texts.push_back(std::string("  ") + child.getLineText());
  }
  return texts;
}

// Allocates one builder per text. The caller owns them all and frees them with deleteLines.
std::list<RyArgumentBuilder *> makeLines(const std::vector<const char *> &texts)
{
  std::list<RyArgumentBuilder *> lines;
  for (const char *text : texts)
  {
    RyArgumentBuilder *arg = new RyArgumentBuilder();
    arg->addSplit(text);
    lines.push_back(arg);
  }
  return lines;
}

void deleteLines(std::list<RyArgumentBuilder *> *lines)
{
  for (RyArgumentBuilder *arg : *lines)
    delete arg;
  lines->clear();
}
}

TEST(RyMapInfo, SectionsAreFoundWithoutCaseAndWrittenInTheirOrder)
{
  RyMapInfo info;
  RyFileParser parser;
  // With no comment delimiters, the "; # kept" at the end of the first map line stays part of the
  // line.
  parser.clearCommentDelimiters();
  ASSERT_TRUE(info.addToFileParser(&parser));
  // The sections arrive in an order other than the one they are written in, some keywords have
  // other letters, and MapInfo comes twice.
  const char *input[] = {"taskinfo: T1", "MAPINFO: M1 \"two  words\" ; # kept",
                         "CustomInfo: C1", "SchedInfo: S1", "SchedTaskInfo: ST1",
                         "RouteInfo: R1", "MetaInfo: X1", "RedavUzov: A1", "MapInfo: M2"};
  for (const char *line : input)
    ASSERT_TRUE(parse(&parser, line)) << line;

  ASSERT_NE(nullptr, info.getInfo("MAPINFO:"));
  EXPECT_EQ(2u, info.getInfo("mapinfo:")->size());
  EXPECT_EQ(2u, info.getMapInfo()->size());
  // Compares pointers: a name and its type number lead to the same list. The number is not the
  // place in the written order, since number 2 is written last.
  EXPECT_EQ(info.getInfo("TaskInfo:"), info.getInfo(2));

  maptest::LineCollector lines;
  info.writeInfoToFunctor(&lines, "\n");
  // Lines come out by section, not by arrival. Within a section they keep their order, and each
  // keeps its keyword as it was read and the two blanks inside the quotes.
  EXPECT_EQ((std::vector<std::string>{
              "RedavUzov: A1\n", "CustomInfo: C1\n", "MAPINFO: M1 \"two  words\" ; # kept\n",
              "MapInfo: M2\n", "MetaInfo: X1\n", "RouteInfo: R1\n", "SchedInfo: S1\n",
              "SchedTaskInfo: ST1\n", "taskinfo: T1\n"}),
            lines.myLines);
  std::list<std::string> names = info.getInfoNames();
  EXPECT_EQ("RedavUzov:", names.front());
  EXPECT_EQ("TaskInfo:", names.back());
}

TEST(RyMapInfo, TypeNumbersAndUnknownNames)
{
  RyMapInfo info;
  EXPECT_EQ(8, info.getInfoCount());
  EXPECT_STREQ("SchedTaskInfo:", info.getInfoName(4));
  // Eight sections have the numbers 0 to 7, so 8 is the first one past the end.
  EXPECT_EQ(nullptr, info.getInfoName(8));
  EXPECT_EQ(nullptr, info.getInfoName(-1));
  EXPECT_EQ(nullptr, info.getInfo(8));
  EXPECT_EQ(nullptr, info.getInfo(""));
  EXPECT_EQ(nullptr, info.getInfo("NoSuchInfo:"));
  EXPECT_FALSE(info.setInfo(8, nullptr));
  EXPECT_FALSE(info.setInfo("NoSuchInfo:", nullptr));
  EXPECT_FALSE(info.setInfo("MapInfo:", info.getMapInfo()))
    << "a section cannot be set to its own list";

  const char *names[] = {"Alpha:", "", "Beta:"};
  RyMapInfo custom(names, 3, "_");
  EXPECT_EQ(2, custom.getInfoCount());
  // Type numbers belong to fixed section names, not to places in the array given: 0 means MapInfo:
  // and finds nothing here, although Alpha: comes first.
  EXPECT_EQ(nullptr, custom.getInfo(0)) << "MapInfo: is not one of its names";
  RyFileParser parser;
  ASSERT_TRUE(custom.addToFileParser(&parser));
  // The prefix belongs to the keyword in the file only; lookups use the bare name.
  ASSERT_TRUE(parse(&parser, "_beta: x"));
  EXPECT_EQ(1u, custom.getInfo("Beta:")->size());
}

TEST(RyMapInfo, SetInfoRecordsChangedGroupsWithTheirChildren)
{
  RyMapInfo info;
  std::list<RyArgumentBuilder *> oldLines =
    makeLines({"Route R1", "Task goto G1", "Task goto G2", "Route R2", "Task goto G3"});
  // Without change details this call just sets the starting state.
  ASSERT_TRUE(info.setInfo("RouteInfo:", &oldLines));

  RyMapChangeDetails details;
  // The R2 group only moves, so it is not recorded. R1 has G9 in place of G2, so its whole group
  // appears as deleted and as added, the unchanged G1 included.
  std::list<RyArgumentBuilder *> newLines =
    makeLines({"Route R2", "Task goto G3", "Route R1", "Task goto G1", "Task goto G9"});
  // The section is found in lower-case letters, but its changes are recorded under its proper
  // name.
  ASSERT_TRUE(info.setInfo("routeinfo:", &newLines, &details));
  EXPECT_EQ((std::vector<std::string>{"RouteInfo: Route R1", "  RouteInfo: Task goto G1",
                                      "  RouteInfo: Task goto G2"}),
            lineTexts(details.getInfoLineSet("RouteInfo:", RyMapChangeDetails::DELETED_LINES)));
  EXPECT_EQ((std::vector<std::string>{"RouteInfo: Route R1", "  RouteInfo: Task goto G1",
                                      "  RouteInfo: Task goto G9"}),
            lineTexts(details.getInfoLineSet("RouteInfo:", RyMapChangeDetails::ADDED_LINES)));
  EXPECT_EQ(std::list<std::string>{"RouteInfo:"}, details.getChangedInfoNames());
  // The builders are freed while info is still alive, so setInfo must have left them to the caller
  // and kept copies.
  deleteLines(&oldLines);
  deleteLines(&newLines);
}

TEST(RyMapInfo, ChildLineWithoutParentIsKeptInTheChangeSet)
{
  RyMapInfo info;
  // No parent line stands ahead of the ArgDesc line, so it is expected as a group of its own,
  // without the two blanks of a child.
  std::list<RyArgumentBuilder *> oldLines = makeLines({"ArgDesc first", "Name value"});
  ASSERT_TRUE(info.setInfo("MapInfo:", &oldLines));
  RyMapChangeDetails details;
  std::list<RyArgumentBuilder *> newLines = makeLines({"ArgDesc changed", "Name value"});
  ASSERT_TRUE(info.setInfo("MapInfo:", &newLines, &details));
  EXPECT_EQ(std::vector<std::string>{"MapInfo: ArgDesc first"},
            lineTexts(details.getInfoLineSet("MapInfo:", RyMapChangeDetails::DELETED_LINES)));
  EXPECT_EQ(std::vector<std::string>{"MapInfo: ArgDesc changed"},
            lineTexts(details.getInfoLineSet("MapInfo:", RyMapChangeDetails::ADDED_LINES)));
  deleteLines(&oldLines);
  deleteLines(&newLines);
}

TEST(RyMapInfo, CopyIsDeepAndKeepsReadingIntoItself)
{
  RyMapInfo info;
  RyFileParser parser;
  ASSERT_TRUE(info.addToFileParser(&parser));
  ASSERT_TRUE(parse(&parser, "MapInfo: one"));
  RyMapInfo copy(info);
  // Emptying the original shows that the copy has its own list.
  info.clear();
  EXPECT_TRUE(info.getMapInfo()->empty());
  ASSERT_EQ(1u, copy.getMapInfo()->size());
  // The first parser feeds info, so the copy registers with a parser of its own; line two must
  // then reach the copy alone.
  RyFileParser copyParser;
  ASSERT_TRUE(copy.addToFileParser(&copyParser));
  ASSERT_TRUE(parse(&copyParser, "MapInfo: two"));
  EXPECT_EQ(2u, copy.getMapInfo()->size());
  EXPECT_TRUE(info.getMapInfo()->empty());
}

TEST(RyMapSupplement, OriginLines)
{
  struct Case
  {
    const char *line;
    bool accepted;
    bool hasOrigin;
  };
  // A keyword with no values is accepted but gives no origin, and a fourth value does no harm. Two
  // values, or one that is not a number, make the line fail.
  const Case cases[] = {
    {"OriginLatLongAlt: 1.5 -2.5 3", true, true},
    {"OriginLatLongAlt: 1 2 3 4", true, true},
    {"OriginLatLongAlt:", true, false},
    {"OriginLatLongAlt: 1 2", false, false},
    {"OriginLatLongAlt: 1 x 3", false, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.line);
    // A new supplement for each case keeps one case's origin out of the next.
    RyMapSupplement supplement;
    RyFileParser parser;
    ASSERT_TRUE(supplement.addToFileParser(&parser));
    EXPECT_EQ(c.accepted, parse(&parser, c.line));
    EXPECT_EQ(c.hasOrigin, supplement.hasOriginLatLongAlt());
  }
  RyMapSupplement supplement;
  RyFileParser parser;
  ASSERT_TRUE(supplement.addToFileParser(&parser));
  parse(&parser, "OriginLatLongAlt: 1.5 -2.5 3");
  maptest::LineCollector lines;
  supplement.writeSupplementToFunctor(&lines, "\n");
  // Numbers are written with six decimals, so 1.5 comes back as 1.500000.
  EXPECT_EQ(std::vector<std::string>{"OriginLatLongAlt: 1.500000 -2.500000 3.000000\n"},
            lines.myLines);
}

TEST(RyMapSupplement, SettingTheOriginRecordsOnlyRealChanges)
{
  RyMapSupplement supplement;
  RyMapChangeDetails details;
  supplement.setOriginLatLongAlt(true, RyPose(10, 20), 30, &details);
  // Taken before the same origin is set again; a difference of 0 ms shows that the repeat did not
  // count as a change.
  RyTime changed = supplement.getTimeChanged();
  supplement.setOriginLatLongAlt(true, RyPose(10, 20), 30, &details);
  EXPECT_EQ(0, changed.msecTo(supplement.getTimeChanged()));
  supplement.setOriginLatLongAlt(false, RyPose(), 0, &details);
  // Three calls leave two entries in each set: none to 10 20 30, then 10 20 30 to none. A missing
  // origin is recorded as the bare keyword.
  EXPECT_EQ((std::vector<std::string>{"OriginLatLongAlt:", "OriginLatLongAlt: 10.000000 20.000000 30.000000"}),
            lineTexts(details.getSupplementLineSet(RyMapChangeDetails::DELETED_LINES)));
  EXPECT_EQ((std::vector<std::string>{"OriginLatLongAlt: 10.000000 20.000000 30.000000", "OriginLatLongAlt:"}),
            lineTexts(details.getSupplementLineSet(RyMapChangeDetails::ADDED_LINES)));
  EXPECT_FALSE(supplement.hasOriginLatLongAlt());
}
