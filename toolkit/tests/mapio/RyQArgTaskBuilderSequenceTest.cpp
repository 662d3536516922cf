// The composite writers: the sequence asks every member until one fails,
// the switch takes the first member that handles the item, and both share
// one map data with their members.

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyQArgTaskBuilderSequence.h"
#include "RyQArgTaskBuilderSwitch.h"
#include "RyQTestWarnings.h"

namespace {

// A member that answers a fixed status, appends a line named after itself
// when it answers 1, and records that it was asked.
class RyQScriptedBuilder : public RyQArgTaskBuilder
{
public:
  // The call log is borrowed and shared by the members of one test, so it records the order in
  // which different members were asked; it has to outlive them.
  RyQScriptedBuilder(const char *name, int answer, std::vector<std::string> *calls,
                     RyQMapData *mapData = nullptr)
      : myName(name), myAnswer(answer), myCalls(calls), myMapData(mapData)
  {
  }
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, RyQTaskListData *, RyQTaskData *,
                    RyConfigArg *) override
  {
    myCalls->push_back(myName);
    // Only a member that answers ADDED leaves a line, so the list shows which members succeeded. A
    // null list is tolerated, and the answer stays the same.
    if ((myAnswer == ADDED) && (lines != nullptr))
    {
      RyArgumentBuilder *line = new RyArgumentBuilder(512, '\0');
      line->addSplit(myName.c_str());
      // The list takes over the raw pointer; the tests free it through Lines.
      lines->push_back(line);
    }
    return myAnswer;
  }
  RyQMapData *mapData() override { return myMapData; }
  void setMapData(RyQMapData *mapData) override { myMapData = mapData; }

  std::string myName;
  int myAnswer;
  std::vector<std::string> *myCalls;
  RyQMapData *myMapData;
};

// Makes distinct non-null pointers, for example address 16 for 1 and 32 for 2. Nothing lives
// there, so they may only be compared, not dereferenced; 0 would give a null pointer.
RyQMapData *fakeMap(int n) { return reinterpret_cast<RyQMapData *>(static_cast<intptr_t>(n * 16)); }

struct Lines
{
  // Runs as well when a failed ASSERT leaves the test early, so the lines are freed on that path
  // too.
  ~Lines()
  {
    for (RyArgumentBuilder *line : myLines)
      delete line;
  }
  std::list<RyArgumentBuilder *> myLines;
};

} // namespace

TEST(RyQArgTaskBuilderSequenceTest, AsksEveryMemberUntilOneFails)
{
  struct Case
  {
    // One answer per member, in the order they are added; the names array below limits a case to
    // three.
    std::vector<int> answers;
    int expected;
    std::vector<std::string> asked;
  };
  // A 0 does not stop the sequence, a 2 does, and the result is the answer of the last member
  // asked. So {1, 0} gives 0 although the first member added a line, and {1, 2, 1} gives 2 without
  // asking "c".
  const std::vector<Case> cases = {
      {{}, 0, {}},
      {{1, 0}, 0, {"a", "b"}},
      {{0, 1}, 1, {"a", "b"}},
      {{2, 1}, 2, {"a"}},
      {{1, 2, 1}, 2, {"a", "b"}},
  };
  for (const Case &c : cases)
  {
    std::vector<std::string> calls;
    // Owns the members, while the sequence is handed raw pointers. Being declared first, they are
    // destroyed after it.
    std::vector<std::unique_ptr<RyQScriptedBuilder>> members;
    RyQArgTaskBuilderSequence sequence;
    const char *names[] = {"a", "b", "c"};
    for (size_t i = 0; i < c.answers.size(); ++i)
    {
      members.emplace_back(new RyQScriptedBuilder(names[i], c.answers[i], &calls));
      sequence.addTaskBuilder(members.back().get());
    }
    Lines lines;
    EXPECT_EQ(c.expected, sequence.addArgBuilder(&lines.myLines, nullptr, nullptr, nullptr));
    EXPECT_EQ(c.asked, calls);
  }
}

TEST(RyQArgTaskBuilderSequenceTest, LinesOfEarlierMembersStayAfterAFailure)
{
  std::vector<std::string> calls;
  RyQScriptedBuilder first("first", 1, &calls);
  RyQScriptedBuilder second("second", 2, &calls);
  RyQArgTaskBuilderSequence sequence;
  sequence.addTaskBuilder(&first);
  sequence.addTaskBuilder(&second);
  Lines lines;
  EXPECT_EQ(2, sequence.addArgBuilder(&lines.myLines, nullptr, nullptr, nullptr));
  // Has to be an ASSERT, because front() on an empty list is undefined.
  ASSERT_EQ(1u, lines.myLines.size());
  EXPECT_STREQ("first", lines.myLines.front()->getFullString());
}

TEST(RyQArgTaskBuilderSwitchTest, FirstHandlingMemberWinsElseTheDefault)
{
  struct Case
  {
    std::vector<int> answers;
    bool hasDefault;
    int expected;
    std::vector<std::string> asked;
  };
  // Here a 0 passes the item on, while 1 and 2 both end the search, so a failure in {2, 1} reaches
  // neither "b" nor the default. With {0, 0} the 1 can only come from the default; without one the
  // result is 0.
  const std::vector<Case> cases = {
      {{0, 1}, true, 1, {"a", "b"}},
      {{2, 1}, true, 2, {"a"}},
      {{0, 0}, true, 1, {"a", "b", "default"}},
      {{0, 0}, false, 0, {"a", "b"}},
      {{}, false, 0, {}},
  };
  for (const Case &c : cases)
  {
    std::vector<std::string> calls;
    RyQScriptedBuilder defaultBuilder("default", 1, &calls);
    // The default is given to the constructor and not added as a member, so it is asked last
    // whatever the number of members.
    RyQArgTaskBuilderSwitch sw(c.hasDefault ? &defaultBuilder : nullptr);
    std::vector<std::unique_ptr<RyQScriptedBuilder>> members;
    const char *names[] = {"a", "b"};
    for (size_t i = 0; i < c.answers.size(); ++i)
    {
      members.emplace_back(new RyQScriptedBuilder(names[i], c.answers[i], &calls));
      sw.addTaskBuilder(members.back().get());
    }
    Lines lines;
    EXPECT_EQ(c.expected, sw.addArgBuilder(&lines.myLines, nullptr, nullptr, nullptr));
    EXPECT_EQ(c.asked, calls);
  }
}

TEST(RyQArgTaskBuilderTest, CompositesShareOneMapDataWithTheirMembers)
{
  std::vector<std::string> calls;
  // A composite without map data takes the first member's.
  RyQScriptedBuilder withMap("with", 0, &calls, fakeMap(1));
  RyQScriptedBuilder withoutMap("without", 0, &calls);
  RyQArgTaskBuilderSequence sequence;
  sequence.addTaskBuilder(&withoutMap);
  EXPECT_EQ(nullptr, sequence.mapData());
  sequence.addTaskBuilder(&withMap);
  EXPECT_EQ(fakeMap(1), sequence.mapData());
  // A later member without map data is given the composite's.
  RyQScriptedBuilder late("late", 0, &calls);
  sequence.addTaskBuilder(&late);
  EXPECT_EQ(fakeMap(1), late.mapData());

  // The switch starts with its default's map data and hands a new one to
  // every member and the default.
  RyQScriptedBuilder defaultBuilder("default", 0, &calls, fakeMap(2));
  RyQArgTaskBuilderSwitch sw(&defaultBuilder);
  EXPECT_EQ(fakeMap(2), sw.mapData());
  // The sequence already holds map 1, yet the switch's map 2 replaces it and travels on to the
  // sequence's own members.
  sw.addTaskBuilder(&sequence);
  EXPECT_EQ(fakeMap(2), sequence.mapData());
  EXPECT_EQ(fakeMap(2), withoutMap.mapData());
  sw.setMapData(fakeMap(3));
  // Three of these are reached through the nested sequence, and the default directly by the
  // switch.
  for (RyQScriptedBuilder *b : {&withMap, &withoutMap, &late, &defaultBuilder})
    EXPECT_EQ(fakeMap(3), b->mapData()) << b->myName;
}

TEST(RyQArgTaskBuilderTest, NullMemberIsRefused)
{
  RyQTestWarnings log;
  RyQArgTaskBuilderSequence sequence;
  RyQArgTaskBuilderSwitch sw;
  sequence.addTaskBuilder(nullptr);
  sw.addTaskBuilder(nullptr);
  // One warning from each composite.
  EXPECT_EQ(2, log.assertCount("builder != NULL"));
  // With the null not stored, both behave as if empty and answer 0; a stored one would be called
  // through here.
  EXPECT_EQ(0, sequence.addArgBuilder(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(0, sw.addArgBuilder(nullptr, nullptr, nullptr, nullptr));
}
