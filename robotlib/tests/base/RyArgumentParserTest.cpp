/*
 * Feeds small argument lists to RyArgumentParser and checks the results, the words left over and,
 * in some tests, the log. Argv supplies an argc/argv pair that the parser shortens as options are
 * taken, so left() shows the caller's array, while remaining() asks the parser itself. The two can
 * differ once the parser works on a builder, such as its own after default arguments are loaded.
 * LogCapture has to exist before the call whose log lines are checked.
 */
#include "RyArgumentBuilder.h"
#include "RyArgumentParser.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// An argc/argv pair the parser can change in place.
class Argv
{
public:
  // The strings are copied because the literals passed in are read-only. myPointers points into
  // myStrings, so the two must stay together, and an Argv must outlive the parser that was given
  // its addresses.
  Argv(std::initializer_list<const char *> args)
  {
    for (const char *arg : args)
      myStrings.push_back(arg);
    // A second loop is needed: pushing another string can reallocate myStrings, and pointers to
    // short strings taken before that would dangle.
    for (std::string &s : myStrings)
      myPointers.push_back(&s[0]);
    myPointers.push_back(nullptr);
    myArgc = static_cast<int>(myStrings.size());
  }
  int *argc() { return &myArgc; }
  char **argv() { return myPointers.data(); }
  std::vector<std::string> left() const
  {
    return std::vector<std::string>(myPointers.begin(), myPointers.begin() + myArgc);
  }

private:
  std::vector<std::string> myStrings;
  std::vector<char *> myPointers;
  int myArgc;
};

std::vector<std::string> remaining(const RyArgumentParser &parser)
{
  std::vector<std::string> args;
  for (size_t i = 0; i < parser.getCount(); i++)
    args.push_back(parser.getArg(i));
  return args;
}
} // namespace

TEST(RyArgumentParserTest, FlagsMatchWithOrWithoutOneDashIgnoringCase)
{
  Argv args{"prog", "--ROBOTPORT", "-Verbose", "x"};
  RyArgumentParser parser(args.argc(), args.argv());
  EXPECT_FALSE(parser.takeFlag("robotPort")) << "two dashes are not one dash plus the name";
  // One dash put before "-robotPort" gives "--robotPort", which equals "--ROBOTPORT" when case is
  // ignored. The refused call above must have left that word in place.
  EXPECT_TRUE(parser.takeFlag("-robotPort"));
  EXPECT_TRUE(parser.takeFlag("verbose"));
  EXPECT_FALSE(parser.takeFlag("verbose")) << "a flag is consumed";
  EXPECT_EQ(args.left(), (std::vector<std::string>{"prog", "x"}));
}

TEST(RyArgumentParserTest, LastOccurrenceWinsAndEveryOccurrenceIsConsumed)
{
  {
    Argv args{"prog", "-x", "1", "-x", "2"};
    RyArgumentParser parser(args.argc(), args.argv());
    EXPECT_STREQ(parser.takeValue("x"), "2");
    EXPECT_EQ(args.left(), (std::vector<std::string>{"prog"}));
  }
  {
    Argv args{"prog", "-x", "1", "-x", "2"};
    RyArgumentParser parser(args.argc(), args.argv());
    // With true as second argument the search ends at the first match: "1" is returned and the
    // later pair stays for another call.
    EXPECT_STREQ(parser.takeValue("x", true), "1");
    EXPECT_EQ(args.left(), (std::vector<std::string>{"prog", "-x", "2"}));
  }
  {
    // Whatever follows an option is its value, also a dash word.
    Argv args{"prog", "-name", "-odd"};
    RyArgumentParser parser(args.argc(), args.argv());
    EXPECT_STREQ(parser.takeValue("name"), "-odd");
    EXPECT_EQ(parser.takeValue("absent"), nullptr);
  }
}

TEST(RyArgumentParserTest, TypedValues)
{
  // A row holds the conversion to try, the value for -opt and the outcome; expected is a double so
  // that one field serves all four kinds.
  struct Case
  {
    const char *kind;
    const char *value; // null: option last, without a value
    bool ok;
    double expected;
    const char *message;
  };
  // An integer must fill the whole word, so 12abc fails, and 99999999999 fails because it exceeds
  // 2147483647, the largest 32-bit int. A double only has to begin with a number: 1.5m/s gives
  // 1.5. The value 0.25 is exact in binary, so passing through float loses nothing.
  const Case cases[] = {
      {"int", "8101", true, 8101, nullptr},
      {"int", "-7", true, -7, nullptr},
      {"int", "12abc", false, 0, "Argument given to opt was not an integer it was the string 12abc"},
      {"int", "99999999999", false, 0, "Argument given to opt was not an integer it was the string 99999999999"},
      {"int", nullptr, false, 0, "No argument given to opt"},
      {"double", "1.5m/s", true, 1.5, nullptr},
      {"double", "abc", false, 0, "Argument given with opt was not a valid number"},
      {"double", nullptr, false, 0, "No argument given with opt"},
      {"float", "0.25", true, 0.25, nullptr},
      {"bool", "TRUE", true, 1, nullptr},
      {"bool", "1", true, 1, nullptr},
      {"bool", "false", true, 0, nullptr},
      {"bool", "0", true, 0, nullptr},
      {"bool", "yes", false, 0, "Argument given to opt was not a bool (true, false, 1, 0) it was the string yes"},
      {"bool", "True1", false, 0, "Argument given to opt was not a bool (true, false, 1, 0) it was the string True1"},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(std::string(c.kind) + " " + (c.value ? c.value : "(none)"));
    LogCapture log;
    // Without a value -opt must come last, since any word after it would be taken as its value.
    // The -v shows that neighbouring words survive.
    Argv args = c.value ? Argv{"prog", "-opt", c.value, "-v"} : Argv{"prog", "-v", "-opt"};
    RyArgumentParser parser(args.argc(), args.argv());
    bool found = false;
    bool ret = false;
    double got = -1;
    std::string kind = c.kind;
    if (kind == "int")
    {
      int v = -1;
      ret = parser.takeIntValue(&found, &v, "%s", "opt");
      got = v;
    }
    else if (kind == "double")
    {
      double v = -1;
      ret = parser.takeDoubleValue(&found, &v, "opt");
      got = v;
    }
    else if (kind == "float")
    {
      float v = -1;
      ret = parser.takeFloatValue(&found, &v, "opt");
      got = v;
    }
    else
    {
      bool v = false;
      ret = parser.takeBoolValue(&found, &v, "opt");
      got = v ? 1 : 0;
      if (!c.ok)
        got = 0;
    }
    EXPECT_EQ(ret, c.ok);
    // The option is present in each row, so found is false only when its value is bad or missing.
    EXPECT_EQ(found, c.ok);
    if (c.ok)
    {
      EXPECT_DOUBLE_EQ(got, c.expected);
    }
    if (c.message)
    {
      EXPECT_TRUE(log.has(c.message)) << c.message;
    }
    // A refused value is consumed as well: after "-opt 12abc" only prog and -v remain.
    EXPECT_EQ(remaining(parser), (std::vector<std::string>{"prog", "-v"}));
  }
}

// An absent option is not an error: the call returns true and reports the absence through found,
// so a default preset in the destination survives.
TEST(RyArgumentParserTest, AbsentOptionLeavesDestinationAlone)
{
  Argv args{"prog"};
  RyArgumentParser parser(args.argc(), args.argv());
  int value = 42;
  bool found = true;
  EXPECT_TRUE(parser.takeIntValue("port", &value, &found));
  EXPECT_FALSE(found);
  EXPECT_EQ(value, 42);
  const char *text = "kept";
  EXPECT_TRUE(parser.takeStringValue(&found, &text, "name"));
  EXPECT_STREQ(text, "kept");
}

TEST(RyArgumentParserTest, RemoveArgOutOfRangeChangesNothing)
{
  LogCapture log;
  Argv args{"prog", "a", "b"};
  RyArgumentParser parser(args.argc(), args.argv());
  parser.removeArg(7);
  EXPECT_TRUE(log.has(
      "RyArgumentParser::removeArg: 7 is greater than the number of arguments which is 3"));
  EXPECT_EQ(args.left(), (std::vector<std::string>{"prog", "a", "b"}));
  // Three arguments have indexes 0 to 2, so 3 is the first one past the end and gives null.
  EXPECT_EQ(parser.getArg(3), nullptr);
}

TEST(RyArgumentParserTest, WorksOnABuilderWithoutTouchingCallerArray)
{
  RyArgumentBuilder builder;
  builder.addSplit("prog -speed 300 -x");
  RyArgumentParser parser(&builder);
  int speed = 0;
  bool found = false;
  EXPECT_TRUE(parser.takeIntValue("speed", &speed, &found));
  EXPECT_TRUE(found);
  EXPECT_EQ(speed, 300);
  EXPECT_EQ(remaining(parser), (std::vector<std::string>{"prog", "-x"}));
  EXPECT_NE(parser.getArgumentsText(), nullptr);
}

TEST(RyArgumentParserTest, HelpAndUnhandledArguments)
{
  {
    LogCapture log;
    Argv args{"prog", "a", "b"};
    RyArgumentParser parser(args.argc(), args.argv());
    EXPECT_TRUE(parser.checkHelpAndRemainingArgs());
    EXPECT_TRUE(log.has("Unhandled arguments to program: a b"));
    EXPECT_TRUE(log.has("Program will continue but to see the help listing type 'prog -help'"));
  }
  {
    LogCapture log;
    Argv args{"prog", "a", "b"};
    RyArgumentParser parser(args.argc(), args.argv());
    // With 2 passed, the two leftover words a and b bring no complaint.
    EXPECT_TRUE(parser.checkHelpAndRemainingArgs(2));
    EXPECT_FALSE(log.contains("Unhandled"));
  }
  for (const char *help : {"-H", "--help", "/?", "-/h"})
  {
    Argv args{"prog", help};
    RyArgumentParser parser(args.argc(), args.argv());
    // False tells the caller to stop, whereas unhandled words alone still return true.
    EXPECT_FALSE(parser.checkHelpAndRemainingArgs()) << help;
  }
}

TEST(RyArgumentParserTest, DefaultArgumentsComeBeforeTheCommandLine)
{
  // The location list is process-wide and never emptied: register each
  // location once for the whole test program.
  static bool registered = false;
  const char *tmp = getenv("RY_TEST_TMP");
  std::string base = tmp ? std::string(tmp) : std::string("/tmp");
  mkdir(base.c_str(), 0700);
  std::string templ = base + "/ryargsXXXXXX";
  // mkdtemp overwrites the X characters in place, so it needs a writable buffer ending in a null
  // character.
  std::vector<char> dir(templ.begin(), templ.end());
  dir.push_back('\0');
  ASSERT_NE(mkdtemp(dir.data()), nullptr);
  std::string file = std::string(dir.data()) + "/default.args";
  {
    std::ofstream out(file);
    out << "-fromFile 1 -n 1\nsecond line ignored\n";
  }
  // Static storage keeps the pointer from c_str() valid for as long as the location list lives.
  static std::string fileName;
  if (!registered)
  {
    fileName = file;
    RyArgumentParser::addDefaultArgsFile(fileName.c_str());
    RyArgumentParser::addDefaultArgsVariable("RY_TEST_DEFAULT_ARGS");
    RyArgumentParser::addDefaultArgsVariable("RY_TEST_UNSET_DEFAULT_ARGS");
    registered = true;
  }
  // Setting it after registration works because the variable is read when the defaults are loaded.
  setenv("RY_TEST_DEFAULT_ARGS", "-name \"two words\" -n 3", 1);
  unsetenv("RY_TEST_UNSET_DEFAULT_ARGS");

  LogCapture log;
  Argv args{"prog", "-n", "4"};
  RyArgumentParser parser(args.argc(), args.argv());
  parser.loadDefaultArgs(1);
  // The defaults go in at index 1, behind the program name. The variable, registered after the
  // file, lands before it, so the values of -n stand in the order 3, 1, 4. As the last one wins,
  // the file overrides the variable and the command line overrides both.
  EXPECT_EQ(remaining(parser), (std::vector<std::string>{"prog", "-name", "two words", "-n",
                                                         "3", "-fromFile", "1", "-n", "1",
                                                         "-n", "4"}));
  EXPECT_TRUE(log.has("Added arguments from file '" + fileName + "'"));
  EXPECT_TRUE(log.has("Added arguments from environmental variable 'RY_TEST_DEFAULT_ARGS'"));
  EXPECT_TRUE(log.has(
      "Could not load from environmental variable or file 'RY_TEST_UNSET_DEFAULT_ARGS'"));
  EXPECT_STREQ(parser.takeValue("n"), "4") << "the command line overrides the defaults";
  EXPECT_EQ(args.left(), (std::vector<std::string>{"prog", "-n", "4"}))
      << "after switching to its own builder the caller's array is left alone";

  // rmdir removes only an empty directory, so the file goes first.
  unlink(file.c_str());
  rmdir(dir.data());
  unsetenv("RY_TEST_DEFAULT_ARGS");
}
