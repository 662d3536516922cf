/*
 * Checks how RyArgumentBuilder turns text into an argument list and keeps it in step with the full
 * string and the null-ended argv. Most tests build a list with the add calls, flatten it with
 * argsOf() and compare it as a whole. Tables cover splitting, typed getters and quote joining,
 * with SCOPED_TRACE naming the row that failed. The full string needs separate checks because some
 * operations change the arguments and leave it alone. Where input is refused, the log text and
 * count are compared too.
 */
#include "RyArgumentBuilder.h"

#include "CapturedLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Copies the arguments into strings, so that lists are compared by text and not by pointer.
std::vector<std::string> argsOf(const RyArgumentBuilder &builder)
{
  std::vector<std::string> args;
  for (size_t i = 0; i < builder.getCount(); ++i)
    args.push_back(builder.getArg(i));
  return args;
}

using Args = std::vector<std::string>;
}

TEST(RyArgumentBuilder, Splitting)
{
  const struct
  {
    const char *text;
    char separator;
    Args args;
    const char *full;
  } cases[] = {
      {"  a   b\tc  ", '\0', {"a", "b", "c"}, "a b c"},
      {"a\\ b c", '\0', {"a b", "c"}, "a b c"},
      {"\\ b", '\0', {" b"}, " b"},
      {"x \\ y", '\0', {"x", "y"}, "x y"},
      {"trailing\\", '\0', {"trailing\\"}, "trailing\\"},
      {"A|B||C", '|', {"A", "B", "C"}, "A|B|C"},
      {"|A", '|', {"", "A"}, "|A"},
      {" a | b ", '|', {"a", "b"}, "a|b"},
      {"\"quoted words\" stay apart", '\0', {"\"quoted", "words\"", "stay", "apart"},
       "\"quoted words\" stay apart"},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.text);
    RyArgumentBuilder builder(512, c.separator);
    builder.addSplit(c.text);
    EXPECT_EQ(c.args, argsOf(builder));
    EXPECT_STREQ(c.full, builder.getFullString());
    // The list ends with a null pointer, as code that takes an argv without a count expects.
    EXPECT_EQ(nullptr, builder.getArgv()[builder.getCount()]);
  }
}

TEST(RyArgumentBuilder, WhiteSpaceOnlyAddsNothingAndIsReportedUnlessQuiet)
{
  {
    // The scope ends this capture before the quiet case starts its own.
    CapturedLog log;
    RyArgumentBuilder builder;
    builder.addSplit(" \t ");
    builder.addSplit("");
    EXPECT_EQ(0u, builder.getCount());
    EXPECT_EQ(2, log.count("All white space add for argument builder."));
  }
  CapturedLog log;
  RyArgumentBuilder builder;
  builder.setQuiet(true);
  builder.addSplit("   ");
  EXPECT_FALSE(log.contains("All white space"));
}

TEST(RyArgumentBuilder, FormattedAddsAndFullStringGrowth)
{
  RyArgumentBuilder builder;
  // The text is formatted first and split afterwards, so this single call adds two arguments.
  builder.add("%s %d", "speed", 500);
  builder.add("%.1f", 2.5);
  EXPECT_EQ((Args{"speed", "500", "2.5"}), argsOf(builder));
  EXPECT_STREQ("speed 500 2.5", builder.getFullString());

  // Over-long texts are cut at 9,999 characters before splitting.
  RyArgumentBuilder longText;
  longText.addSplit(std::string(12000, 'w').c_str());
  ASSERT_EQ(1u, longText.getCount());
  EXPECT_EQ(9999u, std::string(longText.getArg(0)).size());
}

TEST(RyArgumentBuilder, CapacityKeepsOneSlotFree)
{
  std::string words;
  for (int i = 0; i < 600; ++i)
    words += "w" + std::to_string(i) + " ";
  CapturedLog log;
  RyArgumentBuilder builder(512);
  builder.addSplit(words.c_str());
  // One of the 512 slots is kept for the closing null. Of the 600 words, w0 to w510 fit, and the
  // remaining 89 are refused with one message apiece.
  EXPECT_EQ(511u, builder.getCount());
  EXPECT_STREQ("w510", builder.getArg(510));
  EXPECT_EQ(89, log.count("RyArgumentBuilder::Add: could not add argument since argc (511) has "
                          "grown beyond the argv given in the constructor (512)"));
  EXPECT_EQ(nullptr, builder.getArgv()[511]);
  // Its slots grow as arguments come, inserted ones too, and a copy holds
  // them all.
  RyArgumentBuilder growing(512);
  // Inserting at position 0 reverses the order: the last number added, 99, ends up first and 0
  // last.
  for (int i = 0; i < 100; ++i)
    growing.addSplit(std::to_string(i).c_str(), 0);
  EXPECT_EQ(100u, growing.getCount());
  EXPECT_STREQ("99", growing.getArg(0));
  EXPECT_STREQ("0", growing.getArg(99));
  EXPECT_EQ(nullptr, growing.getArgv()[100]);
  RyArgumentBuilder copy(growing);
  copy.addSplit("more");
  EXPECT_EQ(101u, copy.getCount());
  EXPECT_STREQ("0", copy.getArg(99));
  EXPECT_STREQ("more", copy.getArg(100));
  EXPECT_EQ(nullptr, copy.getArgv()[101]);
  EXPECT_EQ(512u, copy.getArgvLen());

  // The limits at their smallest: 2 slots hold one argument and the null, and 0 slots hold no
  // argument at all.
  RyArgumentBuilder tiny(2);
  tiny.addUnsplit("one");
  tiny.addUnsplit("two");
  EXPECT_EQ(1u, tiny.getCount());
  RyArgumentBuilder none(0);
  none.addSplit("x");
  EXPECT_EQ(0u, none.getCount());
}

TEST(RyArgumentBuilder, InsertingAtPositions)
{
  RyArgumentBuilder builder;
  builder.addSplit("a b");
  // The words of one call go in as a group and keep their order, "p q" and not "q p".
  builder.addSplit("p q", 0);
  EXPECT_EQ((Args{"p", "q", "a", "b"}), argsOf(builder));
  EXPECT_STREQ("p q a b", builder.getFullString());

  builder.addUnsplit("x y", 2);
  EXPECT_EQ((Args{"p", "q", "x y", "a", "b"}), argsOf(builder));
  // Position 5 equals the count and so appends; a position far past the end, 99, appends as well.
  builder.addSplit("end", 5);
  builder.addSplit("past", 99);
  EXPECT_EQ((Args{"p", "q", "x y", "a", "b", "end", "past"}), argsOf(builder));

  RyArgumentBuilder separated(512, '|');
  separated.addSplit("b|c");
  separated.addSplit("a", 0);
  // After an insertion the full string is rebuilt with spaces, although this builder splits on
  // '|'. Plain appending keeps the separator, as in "A|B|C" above.
  EXPECT_STREQ("a b c", separated.getFullString());

  const char *texts[] = {"one two", "three"};
  RyArgumentBuilder strings;
  strings.addSplit("z");
  // The strings are split too, and the position moves on with the words added, so "three" follows
  // "two" ahead of the old "z".
  strings.addStrings(2, texts, 0);
  EXPECT_EQ((Args{"one", "two", "three", "z"}), argsOf(strings));
  RyArgumentBuilder other;
  other.addStrings(texts, 2);
  EXPECT_EQ((Args{"one", "two", "three"}), argsOf(other));
  RyArgumentBuilder unsplit;
  unsplit.addStringsUnsplit(2, texts);
  EXPECT_EQ((Args{"one two", "three"}), argsOf(unsplit));
  EXPECT_STREQ("one two three", unsplit.getFullString());
  // Both strings go in between the two already there, which leaves the old "three" at the end.
  unsplit.addStringsUnsplit(2, texts, 1);
  EXPECT_EQ((Args{"one two", "one two", "three", "three"}), argsOf(unsplit));
}

TEST(RyArgumentBuilder, RemoveArg)
{
  RyArgumentBuilder builder;
  builder.addSplit("a b c");
  builder.removeArg(1);
  EXPECT_EQ((Args{"a", "c"}), argsOf(builder));
  // Without the second argument a removal leaves the full string untouched. Passing true, as
  // below, brings it in line with the remaining arguments.
  EXPECT_STREQ("a b c", builder.getFullString());
  builder.removeArg(0, true);
  EXPECT_EQ((Args{"c"}), argsOf(builder));
  EXPECT_STREQ("c", builder.getFullString());
  // Adding after a removal must neither lose nor leak the removed copy.
  builder.addSplit("d e");
  EXPECT_EQ((Args{"c", "d", "e"}), argsOf(builder));

  CapturedLog log;
  // An index equal to the count is already out of range, so 0 is refused on an empty builder.
  // Neither call may change the list.
  builder.removeArg(5);
  RyArgumentBuilder empty;
  empty.removeArg(0);
  EXPECT_EQ(3u, builder.getCount());
  EXPECT_TRUE(log.contains(
      "RyArgumentBuilder::removeArg: 5 is greater than the number of arguments which is 3"));
  EXPECT_TRUE(log.contains(
      "RyArgumentBuilder::removeArg: 0 is greater than the number of arguments which is 0"));
}

TEST(RyArgumentBuilder, TypedGetters)
{
  RyArgumentBuilder builder;
  builder.addSplit("42 -7 +3 0x1F 0X10 0x 4.0 12abc 99999999999 1e3 -0.5 INF -INF inf 1.5x "
                   "TRUE False 1 0 yes 2");
  // Added unsplit because addSplit() adds nothing for an empty text.
  builder.addUnsplit("");
  enum
  {
    // The names stand for positions and must stay in the order of the words above. EMPTY is 21,
    // the argument added separately, and PAST is 22, one beyond the last.
    N42, NEG7, PLUS3, HEX1F, HEX10, HEXBARE, FOUR, ABC, HUGE_INT, E3, HALF, INF_, NINF, LINF,
    X15, TRUE_, FALSE_, ONE, ZERO, YES, TWO, EMPTY, PAST
  };
  // A number must use up the whole argument and fit an int: 0x1F is 31, but 0x has no digits,
  // 12abc has a tail, 4.0 has a fraction part and 99999999999 is too large. Failures return 0,
  // also for an index past the end.
  const struct
  {
    int index;
    bool isInt;
    int intValue;
  } ints[] = {
      {N42, true, 42},    {NEG7, true, -7},   {PLUS3, true, 3},    {HEX1F, true, 31},
      {HEX10, true, 16},  {HEXBARE, false, 0}, {FOUR, false, 0},  {ABC, false, 0},
      {HUGE_INT, false, 0}, {EMPTY, false, 0}, {PAST, false, 0},  {ONE, true, 1},
  };
  for (const auto &c : ints)
  {
    SCOPED_TRACE(c.index);
    // Starts as the opposite of the expected result, so the check fails if the getter does not
    // write it.
    bool ok = !c.isInt;
    EXPECT_EQ(c.isInt, builder.isIntAt(c.index));
    EXPECT_EQ(c.intValue, builder.getIntAt(c.index, &ok));
    EXPECT_EQ(c.isInt, ok);
  }

  const struct
  {
    int index;
    bool isDouble;
    double value;
  } doubles[] = {
      {E3, true, 1000},   {HALF, true, -0.5}, {INF_, true, HUGE_VAL}, {NINF, true, -HUGE_VAL},
      {X15, false, 0},    {EMPTY, false, 0},  {N42, true, 42},        {PAST, false, 0},
  };
  for (const auto &c : doubles)
  {
    SCOPED_TRACE(c.index);
    bool ok = !c.isDouble;
    EXPECT_EQ(c.isDouble, builder.isDoubleAt(c.index));
    EXPECT_EQ(c.value, builder.getDoubleAt(c.index, &ok));
    EXPECT_EQ(c.isDouble, ok);
  }

  // Letter case does not matter for the words, and 1 and 0 count as well, but yes and 2 are
  // refused.
  const struct
  {
    int index;
    bool isBool;
    bool value;
  } bools[] = {
      {TRUE_, true, true}, {FALSE_, true, false}, {ONE, true, true},   {ZERO, true, false},
      {YES, false, false}, {TWO, false, false},   {PAST, false, false},
  };
  for (const auto &c : bools)
  {
    SCOPED_TRACE(c.index);
    bool ok = !c.isBool;
    EXPECT_EQ(c.isBool, builder.isBoolAt(c.index));
    EXPECT_EQ(c.value, builder.getBoolAt(c.index, &ok));
    EXPECT_EQ(c.isBool, ok);
  }
}

TEST(RyArgumentBuilder, JoinQuoted)
{
  // Splitting first breaks "my long name" into three arguments, and joinQuoted() puts them
  // together again with spaces, dropping the quotes if strip is set. A quote that never closes
  // takes in the rest of the list, but a lone quote mark is left as an ordinary argument.
  const struct
  {
    const char *text;
    bool strip;
    Args args;
  } cases[] = {
      {"\"my long name\" x", true, {"my long name", "x"}},
      {"\"my long name\" x", false, {"\"my long name\"", "x"}},
      {"\"one\"", true, {"one"}},
      {"\"one\"", false, {"\"one\""}},
      {"\" a b", true, {"\"", "a", "b"}},
      {"\"never closed a b", true, {"never closed a b"}},
      {"a \"b c\" \"d e\"", true, {"a", "b c", "d e"}},
      {"\"\"", true, {""}},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.text << " strip " << c.strip);
    RyArgumentBuilder builder;
    builder.addSplit(c.text);
    // Kept as a copy to show that joining changes the arguments and not the full string.
    const std::string full = builder.getFullString();
    builder.joinQuoted(c.strip);
    EXPECT_EQ(c.args, argsOf(builder));
    EXPECT_EQ(full, builder.getFullString());
  }

  // An empty argument does not close a quote.
  RyArgumentBuilder withEmpty;
  withEmpty.addUnsplit("\"a");
  withEmpty.addUnsplit("");
  withEmpty.addUnsplit("c\"");
  withEmpty.addUnsplit("d");
  withEmpty.joinQuoted(true);
  // The empty argument still gets a space on either side when joined, hence the two spaces in "a
  // c".
  EXPECT_EQ((Args{"a  c", "d"}), argsOf(withEmpty));
}

TEST(RyArgumentBuilder, CopyKeepsEverything)
{
  RyArgumentBuilder original(64, '|');
  original.addSplit("A|B");
  original.setKeyword("key");
  original.setQuiet(true);
  RyArgumentBuilder copy(original);
  // Both builders are added to after the copy, so shared storage would show up as an X in the
  // copy.
  original.addSplit("X");
  copy.addSplit("C");
  EXPECT_EQ((Args{"A", "B", "C"}), argsOf(copy));
  EXPECT_STREQ("A|B|C", copy.getFullString());
  EXPECT_STREQ("key", copy.getKeyword());
  EXPECT_EQ(64u, copy.getArgvLen());
  // Equal text at different addresses: the copy owns its strings and does not depend on the
  // original's lifetime.
  EXPECT_NE(original.getArg(0), copy.getArg(0));

  CapturedLog log;
  // No message may appear, which shows that the quiet setting was copied along.
  copy.addSplit("  ");
  EXPECT_FALSE(log.contains("All white space"));
}

TEST(RyArgumentBuilder, Log)
{
  RyArgumentBuilder builder;
  builder.addSplit("one two");
  // The listing has to appear even at the Terse level, and as one message with line breaks inside
  // it.
  CapturedLog log(RyLog::Terse);
  builder.log();
  EXPECT_TRUE(log.contains("Num arguments: 2\nArg 0: one\nArg 1: two\n"));
}
