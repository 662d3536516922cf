/*
 * Exercises RyConfigArg, a named and typed parameter that owns its value, points at a variable of
 * the program or calls functors. A setter checks the value first and then stores it, unless its
 * last argument asks for a dry run; a refusal returns false and can explain itself in the caller's
 * buffer and in the log. Later tests copy, assign, print and compare parameters, also as whole
 * lists, and cover the kinds that hold only text or a separator.
 */
#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <list>
#include <string>

// The limits 0 and 100 are themselves accepted; 101 and -1 lie one step outside and are refused,
// with one text for the caller and another for the log. Ignoring the bounds lets 101 and -5000
// through.
TEST(RyConfigArgTest, IntBoundsAreInclusiveAndRefusalsAreReported)
{
  struct Case
  {
    int value;
    bool ignoreBounds;
    bool ok;
    const char *buffer;
    const char *log;
  };
  const Case cases[] = {
      {0, false, true, "", nullptr},
      {100, false, true, "", nullptr},
      {101, false, false, "Speed value of 101 is above maximum of 100.",
       "RyConfigArg of Speed: setInt value 101 above range [0, 100]"},
      {-1, false, false, "Speed value of -1 is below minimum of 0.",
       "RyConfigArg of Speed: setInt value -1 below range [0, 100]"},
      {101, true, true, "", nullptr},
      {-5000, true, true, "", nullptr},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.value);
    LogCapture log;
    // Starts at 50, a value no row sets, so a refusal that stored something would show.
    int speed = 50;
    RyConfigArg arg("Speed", &speed, "", 0, 100);
    arg.setIgnoreBounds(c.ignoreBounds);
    char buffer[100] = "";
    EXPECT_EQ(arg.setInt(c.value, buffer, sizeof(buffer)), c.ok);
    EXPECT_STREQ(buffer, c.buffer);
    EXPECT_EQ(speed, c.ok ? c.value : 50) << "a refused value leaves the variable alone";
    if (c.log)
    {
      EXPECT_TRUE(log.has(c.log));
    }
    // The flag is up after a refused value too, so it must not be read as "accepted".
    EXPECT_TRUE(arg.isValueSet());
  }
}

TEST(RyConfigArgTest, NarrowVariablesNeverStoreAWrappedValue)
{
  struct Case
  {
    const char *kind;
    int value;
    bool ok;
    int stored;
    const char *buffer;
  };
  // The refused values would wrap if merely cast: 70000 becomes 4464 in 16 bits, 65536 and 256
  // become 0. The limit reported is therefore the type's own, such as 32767, and not the
  // configured 70000. A refused row expects the initial 7.
  const Case cases[] = {
      {"short", 32767, true, 32767, ""},
      {"short", 70000, false, 7, "S value of 70000 is above maximum of 32767."},
      {"short", -32769, false, 7, "S value of -32769 is below minimum of -32768."},
      {"ushort", 65535, true, 65535, ""},
      {"ushort", 65536, false, 7, "S value of 65536 is above maximum of 65535."},
      {"ushort", -1, false, 7, "S value of -1 is below minimum of 0."},
      {"uchar", 255, true, 255, ""},
      {"uchar", 256, false, 7, "S value of 256 is above maximum of 255."},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.value));
    LogCapture log;
    short s = 7;
    unsigned short us = 7;
    unsigned char uc = 7;
    std::string kind = c.kind;
    // Bounds wider than the variable: the variable's own range still holds,
    // with the bounds ignored too.
    for (bool ignore : {false, true})
    {
      // The pointer type of the variable selects the constructor, and with it the range that
      // cannot be switched off.
      RyConfigArg arg = kind == "short"    ? RyConfigArg("S", &s, "", -70000, 70000)
                        : kind == "ushort" ? RyConfigArg("S", &us, "", -70000, 70000)
                                           : RyConfigArg("S", &uc, "", -70000, 70000);
      arg.setIgnoreBounds(ignore);
      char buffer[100] = "";
      EXPECT_EQ(arg.setInt(c.value, buffer, sizeof(buffer)), c.ok);
      EXPECT_STREQ(buffer, c.buffer);
      EXPECT_EQ(arg.getInt(), c.stored);
      if (!c.ok)
      {
        EXPECT_TRUE(log.contains("RyConfigArg of S: setInt value " + std::to_string(c.value)));
      }
    }
  }
}

TEST(RyConfigArgTest, DoubleAndBoolSetters)
{
  LogCapture log;
  double d = 1;
  RyConfigArg arg("Ratio", &d, "", 0.5, 2.5);
  char buffer[100] = "";
  // 2.5 is the upper bound itself. It, 0.5 and 0.25 are exact in binary, so no rounding blurs the
  // checks.
  EXPECT_TRUE(arg.setDouble(2.5, buffer, sizeof(buffer)));
  EXPECT_FALSE(arg.setDouble(3, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "Ratio value of 3 is above maximum of 2.5.");
  EXPECT_FALSE(arg.setDouble(0.25, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "Ratio value of 0.25 is below minimum of 0.5.");
  EXPECT_EQ(d, 2.5);

  // Not a number lies within no bounds: refused against whichever bound
  // there is, and only a parameter without bounds takes it.
  const struct
  {
    // An infinite bound stands for no bound on that side. Where there is a minimum, NaN is
    // reported as below it; the maximum is named only when the minimum is missing.
    double low, high;
    bool taken;
    const char *buffer;
    const char *line;
  } nanCases[] = {
      {0, 10, false, "Bd value of nan is below minimum of 0.",
       "RyConfigArg of Bd: setDouble value nan below range [0, 10]"},
      {-HUGE_VAL, 10, false, "Bd value of nan is above maximum of 10.",
       "RyConfigArg of Bd: setDouble value nan above range [-inf, 10]"},
      {0, HUGE_VAL, false, "Bd value of nan is below minimum of 0.",
       "RyConfigArg of Bd: setDouble value nan below range [0, inf]"},
      {-HUGE_VAL, HUGE_VAL, true, "", nullptr},
  };
  for (const auto &c : nanCases)
  {
    SCOPED_TRACE(c.buffer);
    double value = 5;
    RyConfigArg bounded("Bd", &value, "", c.low, c.high);
    // Cleared because a value that is taken writes no text, and the message of an earlier row
    // would remain.
    buffer[0] = '\0';
    EXPECT_EQ(bounded.setDouble(std::nan(""), buffer, sizeof(buffer)), c.taken);
    EXPECT_STREQ(buffer, c.buffer);
    // NaN is unequal even to itself, so the stored value is tested with isnan instead of a
    // comparison.
    EXPECT_EQ(std::isnan(value), c.taken);
    if (c.line != nullptr)
    {
      EXPECT_TRUE(log.has(c.line));
    }
    if (!c.taken)
    {
      EXPECT_FALSE(bounded.setDouble(-std::nan(""), nullptr, 0, true)) << "a dry run too";
    }
  }

  // The cast selects the constructor for a bool variable; a bare nullptr would not say which type
  // is meant.
  RyConfigArg missing("Gone", static_cast<bool *>(nullptr), "");
  EXPECT_FALSE(missing.setBool(true, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "Gone pointer is NULL.");
  EXPECT_TRUE(log.has("RyConfigArg of Gone: setBool called with NULL pointer."));
}

TEST(RyConfigArgTest, DoNotSetChecksWithoutStoring)
{
  int speed = 5;
  RyConfigArg arg("Speed", &speed, "", 0, 100);
  EXPECT_TRUE(arg.setInt(50, nullptr, 0, true));
  EXPECT_EQ(speed, 5);
  char buffer[100] = "";
  // A dry run applies the same range check and still writes the reason, so a caller can test a
  // value before storing it.
  EXPECT_FALSE(arg.setInt(500, buffer, sizeof(buffer), true));
  EXPECT_STREQ(buffer, "Speed value of 500 is above maximum of 100.");

  char text[8] = "abc";
  RyConfigArg str("Name", text, "", sizeof(text));
  EXPECT_TRUE(str.setString("xyz", nullptr, 0, true));
  EXPECT_STREQ(text, "abc");
}

// The size of 8 includes the closing null character: seven characters fit, while "12345678" would
// need nine bytes.
TEST(RyConfigArgTest, StringBufferTakesOneCharacterLessThanItsSize)
{
  LogCapture log;
  char text[8] = "";
  RyConfigArg arg("Name", text, "", sizeof(text));
  char buffer[100] = "";
  EXPECT_TRUE(arg.setString("1234567", buffer, sizeof(buffer)));
  EXPECT_STREQ(text, "1234567");
  EXPECT_FALSE(arg.setString("12345678", buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "Name string is 8 long when max length is 8.");
  EXPECT_TRUE(
      log.has("RyConfigArg of Name: setString called with argument 8 long, when max length is 8."));
  EXPECT_STREQ(text, "1234567");

  // Without a length the parameter keeps its own copy.
  RyConfigArg own("Own", const_cast<char *>("start"), "", 0);
  EXPECT_TRUE(own.setString("a much longer text than the first one"));
  EXPECT_STREQ(own.getString(), "a much longer text than the first one");
}

TEST(RyConfigArgTest, ErrorBufferIsBoundedByItsLength)
{
  int speed = 0;
  RyConfigArg arg("AVeryLongParameterName", &speed, "", 0, 10);
  // The array has 12 bytes but setInt is told 8, so a write past the given length would hit a
  // known 'x'. The message is cut to seven characters plus the null at index 7, and index 8 stays
  // untouched.
  char buffer[12];
  memset(buffer, 'x', sizeof(buffer));
  EXPECT_FALSE(arg.setInt(11, buffer, 8));
  EXPECT_STREQ(buffer, "AVeryLo");
  EXPECT_EQ(buffer[8], 'x');
}

TEST(RyConfigArgTest, CopiesOwnTheirStorageOrShareTheVariable)
{
  // A plain int gives the parameter storage of its own. Deleting the source before reading the
  // copy shows that the copy does not depend on it.
  RyConfigArg *source = new RyConfigArg("Owned", 17, "", 0, 100);
  RyConfigArg copy(*source);
  delete source;
  EXPECT_EQ(copy.getInt(), 17);
  EXPECT_TRUE(copy.setInt(18));
  EXPECT_EQ(copy.getInt(), 18);

  int variable = 1;
  RyConfigArg pointing("Pointing", &variable, "", 0, 100);
  pointing.setInt(2);
  // Here a copy shares: both parameters refer to the same variable, so the 3 set through one is
  // read through the other.
  RyConfigArg pointingCopy = pointing;
  EXPECT_FALSE(pointingCopy.isValueSet()) << "a copy starts with its value-set flag down";
  pointingCopy.setInt(3);
  EXPECT_EQ(variable, 3);
  EXPECT_EQ(pointing.getInt(), 3);

  RyConfigArg assigned;
  assigned = RyConfigArg("Flag", true, "");
  // Self-assignment has to keep the value; freeing the old storage before copying would destroy
  // the source.
  assigned = assigned;
  EXPECT_TRUE(assigned.getBool());
  EXPECT_EQ(assigned.getType(), RyConfigArg::BOOL);

  // Each kind a parameter owns: a copy's value is its own, and a value
  // assigned over one of another kind leaves nothing of the old kind.
  RyConfigArg number("Ratio", 1.5, "", 0.0, 10.0);
  RyConfigArg numberCopy(number);
  EXPECT_TRUE(numberCopy.setDouble(2.5));
  EXPECT_EQ(number.getDouble(), 1.5);
  EXPECT_EQ(numberCopy.getDouble(), 2.5);
  RyConfigArg flag("On", false, "");
  RyConfigArg flagCopy = flag;
  EXPECT_TRUE(flagCopy.setBool(true));
  EXPECT_FALSE(flag.getBool());
  // The double 2.5 gives way to a bool, type included. A getter for a kind no longer held then
  // returns 0.
  numberCopy = flagCopy;
  EXPECT_EQ(numberCopy.getType(), RyConfigArg::BOOL);
  EXPECT_TRUE(numberCopy.getBool());
  EXPECT_EQ(numberCopy.getDouble(), 0) << "no double left behind";
  copy = numberCopy;
  EXPECT_EQ(copy.getInt(), 0) << "no int left behind";
  EXPECT_TRUE(copy.getBool());
  // The target takes over the link to the variable and not just its value, so the next setInt
  // writes to the variable.
  numberCopy = pointing;
  EXPECT_TRUE(numberCopy.setInt(7));
  EXPECT_EQ(variable, 7) << "a parameter that owned its value can point at a variable";
}

TEST(RyConfigArgTest, SpecialKinds)
{
  LogCapture log;
  // This constructor takes a kind that needs no value, such as DESCRIPTION_HOLDER. INT is not
  // accepted here: the call is logged and the type becomes INVALID.
  RyConfigArg bad("A comment", RyConfigArg::INT);
  EXPECT_EQ(bad.getType(), RyConfigArg::INVALID);
  EXPECT_TRUE(log.has("RyConfigArg: Bad type 1 for 'A comment'"));

  RyConfigArg comment("A comment", RyConfigArg::DESCRIPTION_HOLDER);
  EXPECT_EQ(comment.getType(), RyConfigArg::DESCRIPTION_HOLDER);
  EXPECT_STREQ(comment.getDescription(), "A comment");
  EXPECT_STREQ(comment.getName(), "");

  RyConfigArg separator(RyConfigArg::SEPARATOR);
  EXPECT_EQ(separator.getType(), RyConfigArg::SEPARATOR);

  // A name and a text alone make a STRING_HOLDER, which keeps "1" as text. Even an equal holder
  // does not count as having the same value.
  RyConfigArg holder("Foo", "1");
  EXPECT_EQ(holder.getType(), RyConfigArg::STRING_HOLDER);
  EXPECT_STREQ(holder.getString(), "1");
  EXPECT_FALSE(holder.hasSameValue(RyConfigArg("Foo", "1")));

  EXPECT_EQ(holder.getDisplayHint(), nullptr);
  holder.setDisplayHint("Choices:a;;b");
  EXPECT_STREQ(holder.getDisplayHint(), "Choices:a;;b");
  holder.setDisplayHint(nullptr);
  EXPECT_EQ(holder.getDisplayHint(), nullptr);
}

TEST(RyConfigArgTest, PrintLines)
{
  {
    LogCapture log;
    RyConfigArg("Just a comment", RyConfigArg::DESCRIPTION_HOLDER).print();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"\tType:   description_holder Description: Just a comment",
                                        "\t\tPriority: Intermediate"}));
  }
  {
    LogCapture log;
    RyConfigArg().print();
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"\tType:    invalid.  This argument was not created properly.",
                                        "\t\tPriority: Intermediate"}));
  }
  {
    LogCapture log;
    short s = 3;
    RyConfigArg arg("Short", &s, "Described", 1, 9);
    arg.setPriority(RyPriority::Expert);
    arg.print(true);
    // A short is listed under the type int, with its real width given as intType. Its bounds get a
    // line too, which the description holder and the invalid parameter above do not have.
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{"\tType:        int name:        Short value: 3 intType: Short",
                                        "\t\tDescription: Described",
                                        "\t\tMin:          1     Max:          9",
                                        "\t\tPriority: Expert"}));
  }
}

TEST(RyConfigArgTest, SameValueAndSetValue)
{
  int a = 5, b = 5;
  RyConfigArg first("Speed", &a, "", 0, 10);
  RyConfigArg second("Speed", &b, "", 0, 10);
  EXPECT_TRUE(first.hasSameValue(second));
  EXPECT_FALSE(first.hasSameValue(RyConfigArg("speed", &b, "", 0, 10))) << "names compare exactly";
  b = 6;
  EXPECT_FALSE(first.hasSameValue(second));

  // The value goes into the variable that first points at, so a changes from 5 to 6.
  EXPECT_TRUE(first.setValue(second));
  EXPECT_EQ(a, 6);

  // A value the target refuses makes setValue false; the target keeps its own.
  RyConfigArg wide("Speed", 50, "", 0, 100);
  // The target's own range decides: 50 is fine for wide, which goes up to 100, but above the
  // maximum of 10 in first.
  EXPECT_FALSE(first.setValue(wide));
  EXPECT_EQ(a, 6);

  // The name matches, but a double is not converted for an int parameter, even when it is a whole
  // number.
  EXPECT_FALSE(first.setValue(RyConfigArg("Speed", 1.0, "")));
  EXPECT_TRUE(RyConfigArg(RyConfigArg::SEPARATOR).setValue(RyConfigArg(RyConfigArg::SEPARATOR)));
  EXPECT_FALSE(RyConfigArg("x", "y").setValue(RyConfigArg("x", "y")));

  char text1[16] = "one", text2[16] = "two";
  RyConfigArg s1("T", text1, "", sizeof(text1));
  RyConfigArg s2("T", text2, "", sizeof(text2));
  EXPECT_FALSE(s1.hasSameValue(s2));
  EXPECT_TRUE(s1.setValue(s2));
  EXPECT_STREQ(text1, "two");
}

TEST(RyConfigArgTest, SameParametersAndSameBounds)
{
  // A parameter is the same one by name (exact case) and type; it takes
  // the same values when its bounds are the same as well.
  char text[16] = "a";
  // Holds the same text in 8 bytes instead of 16: the length counts as the bound of a text
  // parameter.
  char shortText[8] = "a";
  struct Case
  {
    const char *what;
    RyConfigArg first;
    RyConfigArg second;
    bool isSameParam;
    bool hasSameBounds;
  };
  RyConfigArg unbounded("Speed", 5, "", 0, 10);
  // The table below stores copies, so its row for ignored bounds relies on this setting being
  // copied with the parameter.
  unbounded.setIgnoreBounds(true);
  const Case cases[] = {
    {"equal ints of other values", RyConfigArg("Speed", 5, "", 0, 10),
     RyConfigArg("Speed", 7, "other text", 0, 10), true, true},
    {"an int of another range", RyConfigArg("Speed", 5, "", 0, 10),
     RyConfigArg("Speed", 5, "", 0, 11), true, false},
    {"an int whose bounds are ignored", RyConfigArg("Speed", 5, "", 0, 10), unbounded, true,
     false},
    {"a real of another range", RyConfigArg("Gain", 1.0, "", 0.0, 2.0),
     RyConfigArg("Gain", 1.0, "", -1.0, 2.0), true, false},
    {"texts of other lengths", RyConfigArg("Name", text, "", sizeof(text)),
     RyConfigArg("Name", shortText, "", sizeof(shortText)), true, false},
    {"names that differ in letter case", RyConfigArg("Speed", 5, "", 0, 10),
     RyConfigArg("speed", 5, "", 0, 10), false, true},
    {"another type", RyConfigArg("Speed", 5, "", 0, 10), RyConfigArg("Speed", 5.0, ""), false,
     false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.isSameParam, c.first.isSameParam(c.second));
    EXPECT_EQ(c.hasSameBounds, c.first.hasSameBounds(c.second));
    // The Flag entries differ in value, which must not matter. They stand first so that a
    // comparison that ended after one entry would miss the pair from the table.
    const std::list<RyConfigArg> first{RyConfigArg("Flag", true, ""), c.first};
    const std::list<RyConfigArg> second{RyConfigArg("Flag", false, ""), c.second};
    EXPECT_EQ(c.isSameParam, RyConfigArg::isSameParams(first, second, false));
    // With true as last argument the bounds must agree on top of name and type. For Speed against
    // speed the bounds alone are equal, yet the lists still differ.
    EXPECT_EQ(c.isSameParam && c.hasSameBounds, RyConfigArg::isSameParams(first, second, true));
  }
  const std::list<RyConfigArg> one{RyConfigArg("Flag", true, "")};
  const std::list<RyConfigArg> two{RyConfigArg("Flag", true, ""), RyConfigArg("Flag", true, "")};
  // The shorter list is the beginning of the longer one, so both orders are tried to catch a
  // leftover entry on either side.
  EXPECT_FALSE(RyConfigArg::isSameParams(one, two, false)) << "another count";
  EXPECT_FALSE(RyConfigArg::isSameParams(two, one, false));
  EXPECT_TRUE(RyConfigArg::isSameParams({}, {}, true));
}

namespace
{
// Plays the program side of a functor parameter. set() records the text of each line and returns
// false for one without arguments; get() returns the address of its own list, which stays the
// property of the Receiver.
struct Receiver
{
  bool set(RyArgumentBuilder *builder)
  {
    lines.push_back(builder->getFullString());
    return builder->getCount() > 0;
  }
  const std::list<RyArgumentBuilder *> *get() { return &values; }
  std::vector<std::string> lines;
  std::list<RyArgumentBuilder *> values;
};
} // namespace

TEST(RyConfigArgTest, FunctorParameters)
{
  Receiver receiver;
  // Both functors are passed to the parameter by address, so they and the receiver must outlive
  // arg and its copy.
  RyRetFunctor1C<bool, Receiver, RyArgumentBuilder *> setCB(&receiver, &Receiver::set);
  RyRetFunctorC<const std::list<RyArgumentBuilder *> *, Receiver> getCB(&receiver,
                                                                        &Receiver::get);
  RyConfigArg arg("Lines", &setCB, &getCB, "Some lines");
  RyArgumentBuilder line;
  line.addSplit("a b c");
  EXPECT_TRUE(arg.setArgWithFunctor(&line, nullptr, 0, true));
  EXPECT_TRUE(receiver.lines.empty()) << "a dry run calls nothing";
  EXPECT_TRUE(arg.setArgWithFunctor(&line));
  EXPECT_EQ(receiver.lines, (std::vector<std::string>{"a b c"}));
  EXPECT_EQ(arg.getFunctorArguments(), &receiver.values);

  RyConfigArg copy(arg);
  EXPECT_TRUE(copy.hasSameValue(arg));

  // The cast tells the compiler which constructor is meant. Without a setter the call fails like
  // one on a null variable, and without a getter the argument list is null.
  RyConfigArg none("None", static_cast<RyConfigArg::SetFunctor *>(nullptr), nullptr, "");
  char buffer[64] = "";
  EXPECT_FALSE(none.setArgWithFunctor(&line, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "None pointer is NULL.");
  EXPECT_EQ(none.getFunctorArguments(), nullptr);
}
