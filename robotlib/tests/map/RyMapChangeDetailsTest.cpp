// Line sets, their comparison, the change record and the map-changed
// callbacks.
#include <gtest/gtest.h>

#include "../common/LogCapture.h"
#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMapChangeDetails.h"
#include "RyMapChangedHelper.h"
#include "RyMapFileLineSet.h"
#include "RyMapFileLineSetWriter.h"

namespace
{
// Builds a set from short notation: two leading spaces mark a child of the parent before it and
// are cut off, so "  t1" is stored as the child "t1". The writer has to be told the kind before it
// gets the line, as the line itself no longer shows it.
RyMapFileLineSet makeSet(const std::vector<std::string> &lines)
{
  RyMapFileLineSet set;
  RyMapFileLineSetWriter writer(&set);
  for (const std::string &line : lines)
  {
    bool isChild = line.compare(0, 2, "  ") == 0;
    writer.setAddingChildren(isChild);
    writer.invoke(line.c_str() + (isChild ? 2 : 0));
  }
  return set;
}

/// "number:text" of each parent, children as "  number:text".
std::vector<std::string> describe(const RyMapFileLineSet &set)
{
  std::vector<std::string> out;
  for (const RyMapFileLineGroup &group : set)
  {
    out.push_back(std::to_string(group.getParentLine()->getLineNum()) + ":" +
                  group.getParentLine()->getLineText());
    for (const RyMapFileLine &child : *group.getChildLines())
      out.push_back("  " + std::to_string(child.getLineNum()) + ":" + child.getLineText());
  }
  return out;
}

// The old and new lines use the notation of makeSet(), the expected ones that of describe(), where
// each line carries its number.
struct ChangeCase
{
  const char *name;
  std::vector<std::string> oldLines;
  std::vector<std::string> newLines;
  std::vector<std::string> deleted;
  std::vector<std::string> added;
};
}

// Parents are matched by text, not by position, so a mere reordering is no change. Each old line
// can be matched once: of x, x, y against x, y the second x is left over and reported as 2:x,
// while y matches although it moved from 3 to 2. Children do compare in order, and one differing
// child puts the whole group, unchanged children included, into both results.
TEST(RyMapFileLineSet, CalculateChanges)
{
  const std::vector<ChangeCase> cases = {
    {"same lines in another order", {"a", "b", "c"}, {"c", "a", "b"}, {}, {}},
    {"changed line keeps its numbers", {"a", "b", "c"}, {"a", "B", "c"}, {"2:b"}, {"2:B"}},
    {"duplicate parent, one removed", {"x", "x", "y"}, {"x", "y"}, {"2:x"}, {}},
    {"changed child records the group twice",
     {"route", "  t1", "  t2", "other"},
     {"other", "route", "  t1", "  t3"},
     {"1:route", "  1:t1", "  2:t2"},
     {"2:route", "  1:t1", "  2:t3"}},
    {"moved child counts as changed",
     {"route", "  t1", "  t2"},
     {"route", "  t2", "  t1"},
     {"1:route", "  1:t1", "  2:t2"},
     {"1:route", "  1:t2", "  2:t1"}},
    {"deleted and added sorted by number", {"d", "c", "b", "a"}, {"z", "c", "y"},
     {"1:d", "3:b", "4:a"}, {"1:z", "3:y"}},
  };
  for (const ChangeCase &c : cases)
  {
    SCOPED_TRACE(c.name);
    RyMapFileLineSet oldSet = makeSet(c.oldLines);
    RyMapFileLineSet newSet = makeSet(c.newLines);
    RyMapFileLineSet deleted;
    RyMapFileLineSet added;
    // The last argument turns on the comparison of children, which the route cases depend on.
    ASSERT_TRUE(RyMapFileLineSet::calculateChanges(oldSet, newSet, &deleted, &added, true));
    EXPECT_EQ(c.deleted, describe(deleted));
    EXPECT_EQ(c.added, describe(added));
  }
  RyMapFileLineSet a = makeSet({"a"});
  RyMapFileLineSet b = makeSet({"b"});
  RyMapFileLineSet out;
  // Both result sets are required; leaving out either one makes the call fail.
  EXPECT_FALSE(RyMapFileLineSet::calculateChanges(a, b, nullptr, &out));
  EXPECT_FALSE(RyMapFileLineSet::calculateChanges(a, b, &out, nullptr));
}

TEST(RyMapFileLineSet, ChildrenAreIgnoredWhenNotChecked)
{
  RyMapFileLineSet oldSet = makeSet({"route", "  t1"});
  RyMapFileLineSet newSet = makeSet({"route", "  t2"});
  RyMapFileLineSet deleted;
  RyMapFileLineSet added;
  // With the child check off, the two groups match on "route" alone, so t1 against t2 goes
  // unreported.
  ASSERT_TRUE(RyMapFileLineSet::calculateChanges(oldSet, newSet, &deleted, &added, false));
  EXPECT_TRUE(deleted.empty());
  EXPECT_TRUE(added.empty());
}

TEST(RyMapFileLineSetWriter, NumbersParentsAcrossAllLinesAndChildrenPerParent)
{
  // A child with no parent before it becomes a parent itself. Children use up numbers in the
  // overall count but are numbered from 1 within their group: c1 and c2 take places 3 and 4, so p2
  // is 5.
  RyMapFileLineSet set = makeSet({"  orphan", "p1", "  c1", "  c2", "p2", "  c3"});
  EXPECT_EQ((std::vector<std::string>{"1:orphan", "2:p1", "  1:c1", "  2:c2", "5:p2", "  1:c3"}),
            describe(set));
  RyMapFileLineSet::iterator found = set.find(RyMapFileLine(5, "p2"));
  ASSERT_NE(set.end(), found);
  EXPECT_STREQ("p2", found->getParentLine()->getLineText());
  // 3 is the overall place of c1, but no parent has that number, so nothing is found. The text
  // given to find() plays no part, as the next check shows.
  EXPECT_EQ(set.end(), set.find(RyMapFileLine(3, "c1")));
  EXPECT_NE(set.end(), set.find(RyMapFileLine(2, "other text"))) << "found by number";
}

TEST(RyMapFileLineGroup, LogsItsLinesEscapedWithoutTheirLineEnds)
{
  // A group may hold a peer's lines: its control characters must not reach
  // a terminal that shows the log.
  RyMapFileLineGroup group(RyMapFileLine(3, "RouteInfo: Route \"R\x1b[2J\"\r\n"));
  group.addChild(RyMapFileLine(1, "RouteInfo: Task Stop \x07\xc3\xa9\n"));
  LogCapture log(RyLog::Normal);
  // Control characters come out as visible \x text, while the two bytes of the UTF-8 letter pass
  // unchanged. The line ends, "\r\n" as well as "\n", are dropped.
  group.log();
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"#3   : RouteInfo: Route \"R\\x1b[2J\"",
                                      "     #1   : RouteInfo: Task Stop \\x07\xc3\xa9"}));
}

TEST(RyMapChangeDetails, RecordsPerScanTypeAndInfoName)
{
  RyMapChangeDetails details;
  // Change types outside the enum give null instead of a list.
  EXPECT_EQ(nullptr, details.getChangedPoints(static_cast<RyMapChangeDetails::ChangeType>(2), ""));
  EXPECT_EQ(nullptr, details.getObjectLineSet(static_cast<RyMapChangeDetails::ChangeType>(-1)));

  // Asking for a scan type creates its point list, so the result can be filled directly. A scan
  // type is listed once, in order of first use, even when it is asked for again under the other
  // change type; the empty name counts as a scan type of its own.
  details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "Rear")->push_back(RyPose(1, 2));
  details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "")->push_back(RyPose(3, 4));
  details.getChangedPoints(RyMapChangeDetails::DELETED_LINES, "Rear");
  EXPECT_EQ((std::list<std::string>{"Rear", ""}), *details.getScanTypeList());
  // A null scan type still gives a usable list, unlike the empty name, which is listed.
  details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, nullptr)->push_back(RyPose());
  EXPECT_EQ(2u, details.getScanTypeList()->size()) << "no scan type is not listed";

  // Asking for a line set does not mark its info name as changed; only a set that holds lines
  // does.
  RyMapFileLineSet *empty = details.getInfoLineSet("TaskInfo:", RyMapChangeDetails::ADDED_LINES);
  ASSERT_NE(nullptr, empty);
  EXPECT_TRUE(details.getChangedInfoNames().empty());
  RyMapFileLineSetWriter writer(details.getInfoLineSet("MapInfo:", RyMapChangeDetails::DELETED_LINES));
  writer.invoke("MapInfo: x");
  RyMapFileLineSetWriter writer2(details.getInfoLineSet("CustomInfo:", RyMapChangeDetails::ADDED_LINES));
  writer2.invoke("CustomInfo: y");
  // MapInfo: was filled first yet comes second, so callers must not take this list as the order of
  // recording. Deleted and added lines both make a name count as changed.
  EXPECT_EQ((std::list<std::string>{"CustomInfo:", "MapInfo:"}), details.getChangedInfoNames());

  // The copy has to own its point lists: clearing the original's "Rear" list leaves the copy's one
  // point in place.
  RyMapChangeDetails copy(details);
  details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "Rear")->clear();
  EXPECT_EQ(1u, copy.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "Rear")->size());
  EXPECT_EQ((std::list<std::string>{"CustomInfo:", "MapInfo:"}), copy.getChangedInfoNames());
  details.log();
}

TEST(RyMapChangeDetails, ChildArguments)
{
  RyMapChangeDetails details;
  struct Case
  {
    const char *infoName;
    const char *arg;
    bool isChild;
  };
  // Whether a word starts a child line depends on the info name: ArgDesc does under MapInfo: but
  // not under RouteInfo: or MetaInfo:. Case matters, and an empty name or word never matches.
  const Case cases[] = {
    {"MapInfo:", "ArgDesc", true},   {"MapInfo:", "argdesc", false},
    {"RouteInfo:", "_goto", true},   {"RouteInfo:", "ArgDesc", false},
    {"SchedInfo:", "SchedTask", true}, {"MetaInfo:", "ArgDesc", false},
    {"", "ArgDesc", false},          {"MapInfo:", "", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.isChild, details.isChildArg(c.infoName, c.arg)) << c.infoName << " " << c.arg;
  RyArgumentBuilder arg;
  arg.addSplit("Task goto G1");
  EXPECT_TRUE(details.isChildArg("RouteInfo:", &arg));
  // A builder with no arguments has no word to look up, so the answer is false.
  RyArgumentBuilder none;
  EXPECT_FALSE(details.isChildArg("RouteInfo:", &none));
  EXPECT_FALSE(details.getOrigMapId(nullptr));
}

TEST(RyMapChangedHelper, CallsPreCallbacksFirstInPositionOrder)
{
  std::vector<std::string> calls;
  // Writes its name into a vector it does not own, so the order of calls can be read back; the
  // vector has to outlive it.
  struct Recorder : public RyFunctor
  {
    Recorder(std::vector<std::string> *out, const char *name) : myOut(out), myText(name) {}
    void invoke() override { myOut->push_back(myText); }
    std::vector<std::string> *myOut;
    std::string myText;
  };
  Recorder a(&calls, "a");
  Recorder b(&calls, "b");
  Recorder pre(&calls, "pre");
  RyMapChangedHelper helper;
  helper.addMapChangedCB(&a, 2);
  helper.addMapChangedCB(&b, 1);
  // Adding a callback again must not make it run twice or move it to position 0. After all three
  // adds a is called once, and still after b at position 1.
  helper.addMapChangedCB(&a, 0);
  helper.addMapChangedCB(&a, 3);
  // Pre callbacks are ordered apart from the others: pre at position 2 still runs before b at
  // position 1.
  helper.addPreMapChangedCB(&pre, 2);
  helper.invokeMapChangedCallbacks();
  EXPECT_EQ((std::vector<std::string>{"pre", "b", "a"}), calls);

  calls.clear();
  helper.addMapChangedCB(&b, 2);
  // One removal is enough although b was added twice, leaving only a.
  helper.remMapChangedCB(&b);
  helper.remPreMapChangedCB(&pre);
  helper.invokeMapChangedCallbacks();
  EXPECT_EQ(std::vector<std::string>{"a"}, calls);
  EXPECT_EQ(RyLog::Verbose, helper.getMapChangedLogLevel());
}

TEST(RyMapChangedHelper, ChangeTimesAlwaysIncrease)
{
  RyTime previous = RyMapChangedHelper::newChangeTime();
  for (int i = 0; i < 1000; i++)
  {
    RyTime next = RyMapChangedHelper::newChangeTime();
    // The loop can ask for times faster than the clock moves on, so the function has to step past
    // the last time it gave. It is called without a helper object, so that last time belongs to no
    // single helper.
    ASSERT_GT(previous.msecTo(next), 0);
    previous = next;
  }
}
