#include "RyArgumentBuilder.h"
#include "RyArgumentParser.h"
#include "RyConfig.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
std::string pad25(const std::string &head)
{
  return head + std::string(head.size() < 25 ? 25 - head.size() : 0, ' ');
}

const std::string CONT = std::string(25, ' ') + ";";

// A scratch directory per test, removed afterwards.
class RyConfigFileTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const char *tmp = getenv("RY_TEST_TMP");
    std::string base = tmp ? tmp : "/tmp";
    mkdir(base.c_str(), 0700);
    std::string templ = base + "/rycfgXXXXXX";
    std::vector<char> dir(templ.begin(), templ.end());
    dir.push_back('\0');
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    myDir = dir.data();
  }
  void TearDown() override
  {
    for (const std::string &name : entries())
      unlink((myDir + "/" + name).c_str());
    rmdir(myDir.c_str());
  }

  std::string path(const std::string &name) const { return myDir + "/" + name; }
  std::vector<std::string> entries() const
  {
    std::vector<std::string> names;
    DIR *dir = opendir(myDir.c_str());
    if (dir == nullptr)
      return names;
    while (struct dirent *entry = readdir(dir))
      if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0)
        names.push_back(entry->d_name);
    closedir(dir);
    return names;
  }
  static std::string readText(const std::string &file)
  {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void writeText(const std::string &file, const std::string &text)
  {
    std::ofstream out(file, std::ios::binary);
    out << text;
  }

  std::string myDir;
};

// The example configuration: a section with a comment, flags, an int with
// bounds and a description, and a bool.
struct Motion
{
  int maxSpeed = 500;
  bool enabled = true;
  double ratio = 1.5;
  char name[16] = "robot";

  void addTo(RyConfig *config, bool withExtras)
  {
    config->setSectionComment("Motion", "Motion settings");
    config->addSectionFlags("Motion", "Main|Advanced");
    config->addParam(RyConfigArg("MaxSpeed", &maxSpeed, "Maximum speed in mm per second", 0,
                                 2000),
                     "Motion");
    config->addParam(RyConfigArg("Enabled", &enabled, ""), "Motion");
    if (!withExtras)
      return;
    config->addParam(RyConfigArg("Ratio", &ratio, "", 0, 10), "Motion");
    config->addParam(RyConfigArg("Name", name, "", sizeof(name)), "Motion");
  }
};

class ValueCB : public RyRetFunctor<bool>
{
public:
  explicit ValueCB(const int *value) : myValue(value) { setName("value"); }
  bool invokeWithResult() override
  {
    seen.push_back(*myValue);
    return true;
  }
  std::vector<int> seen;

private:
  const int *myValue;
};
} // namespace

TEST_F(RyConfigFileTest, WritesTheExampleByteForByteAndReadsItBack)
{
  Motion motion;
  RyConfig config;
  motion.addTo(&config, false);
  ASSERT_TRUE(config.writeFile(path("motion.p").c_str(), false, nullptr, true));
  const std::string expected = "Section Motion\n"
                               ";  Motion settings\n"
                               ";SectionFlags for Motion: Main|Advanced\n" +
                               pad25("MaxSpeed 500") +
                               "; range [0, 2000],  Maximum speed in mm per second\n" + CONT +
                               " Priority: Intermediate\n"
                               "\n" +
                               pad25("Enabled true") + ";\n" + CONT +
                               " Priority: Intermediate\n"
                               "\n";
  EXPECT_EQ(readText(path("motion.p")), expected);

  Motion other;
  other.maxSpeed = 1;
  other.enabled = false;
  RyConfig reader;
  other.addTo(&reader, false);
  char buffer[256] = "junk";
  EXPECT_TRUE(reader.parseFile(path("motion.p").c_str(), false, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(other.maxSpeed, 500);
  EXPECT_TRUE(other.enabled);
  EXPECT_STREQ(reader.getFileName(), path("motion.p").c_str());
}

TEST_F(RyConfigFileTest, EveryKindRoundTripsByteForByte)
{
  struct Values
  {
    int count = -12;
    int low = 3;
    int high = 9;
    short small = -300;
    unsigned char byte = 200;
    double precise = 1234567;
    double fraction = 0.1234567;
    double tiny = 2.5e-7;
    double third = 1.0 / 3;
    double huge = 1e300;
    bool flag = false;
    char text[64] = "some words here";
    char empty[8] = "";
    int spaced = 42;
  };
  auto build = [](RyConfig *config, Values *v) {
    config->addComment("Top level comment", "");
    config->addParam(RyConfigArg("Count", &v->count), "");
    config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), "");
    config->addParam(RyConfigArg("Low", &v->low, "only a minimum", 1), "Numbers");
    config->addParam(RyConfigArg("High", &v->high, "only a maximum", INT_MIN, 10), "Numbers");
    config->addParam(RyConfigArg("Small", &v->small, "", -1000, 1000), "Numbers");
    config->addParam(RyConfigArg("Byte", &v->byte), "Numbers");
    config->addParam(RyConfigArg("Precise", &v->precise, "", -HUGE_VAL, 9999999), "Numbers");
    config->addParam(RyConfigArg("Fraction", &v->fraction, "", 0), "Numbers");
    config->addParam(RyConfigArg("Tiny", &v->tiny), "Numbers");
    config->addParam(RyConfigArg("Third", &v->third, "", 0.125, 0.875), "Numbers");
    config->addParam(RyConfigArg("Huge", &v->huge), "Numbers");
    config->addComment("", "Numbers");
    config->addParam(RyConfigArg("Flag", &v->flag,
                                 "A long description that goes on and on so that it has to be "
                                 "wrapped onto a second line and perhaps a third one as well "
                                 "because it keeps going"),
                     "Texts");
    config->addParam(RyConfigArg("Text", v->text, "", sizeof(v->text)), "Texts");
    config->addParam(RyConfigArg("Empty", v->empty, "", sizeof(v->empty)), "Texts");
    config->addParam(RyConfigArg("Spaced Name", &v->spaced), "Texts");
    config->addComment("A comment that also is long enough to need wrapping because it is "
                       "longer than one line of the file can hold",
                       "Texts");
  };

  Values first;
  RyConfig writer;
  build(&writer, &first);
  ASSERT_TRUE(writer.writeFile(path("a.p").c_str(), false, nullptr, true));
  const std::string written = readText(path("a.p"));
  EXPECT_NE(written.find(pad25("Precise 1234567") + "; Maximum 9999999, \n"), std::string::npos)
      << written;
  EXPECT_NE(written.find(pad25("Fraction 0.1234567") + "; minimum 0, \n"), std::string::npos);
  EXPECT_NE(written.find(pad25("Tiny 2.5e-07") + ";\n"), std::string::npos);
  EXPECT_NE(written.find(pad25("Low 3") + "; minumum 1,  only a minimum\n"), std::string::npos);
  EXPECT_NE(written.find(pad25("High 9") + "; maximum 10,  only a maximum\n"), std::string::npos);
  EXPECT_NE(written.find(pad25("\"Spaced Name\" 42") + ";\n"), std::string::npos);
  EXPECT_NE(written.find(";SectionFlags for : \n"), std::string::npos);
  EXPECT_NE(written.find(";  Top level comment\n"), std::string::npos);
  EXPECT_EQ(written.find("Section \n"), std::string::npos) << "the unnamed section has no line";
  for (std::istringstream lines(written); !lines.eof();)
  {
    std::string line;
    std::getline(lines, line);
    EXPECT_LE(line.size(), 80u) << line;
  }

  Values second;
  second.count = 0;
  second.low = 0;
  second.small = 0;
  second.byte = 0;
  second.precise = second.fraction = second.tiny = second.third = second.huge = 0;
  second.flag = true;
  strcpy(second.text, "x");
  strcpy(second.empty, "y");
  second.spaced = 0;
  RyConfig reader;
  build(&reader, &second);
  char buffer[256];
  ASSERT_TRUE(reader.parseFile(path("a.p").c_str(), false, false, buffer, sizeof(buffer)))
      << buffer;
  EXPECT_EQ(second.count, first.count);
  EXPECT_EQ(second.small, first.small);
  EXPECT_EQ(second.byte, first.byte);
  EXPECT_EQ(second.precise, first.precise);
  EXPECT_EQ(second.fraction, first.fraction);
  EXPECT_EQ(second.tiny, first.tiny);
  EXPECT_EQ(second.third, first.third) << "every digit survives";
  EXPECT_EQ(second.huge, first.huge);
  EXPECT_EQ(second.flag, first.flag);
  EXPECT_STREQ(second.text, first.text);
  EXPECT_STREQ(second.empty, "");
  EXPECT_EQ(second.spaced, 42) << "a quoted name is read back as one keyword";

  ASSERT_TRUE(reader.writeFile(path("b.p").c_str(), false, nullptr, true));
  EXPECT_EQ(readText(path("b.p")), written);
}

TEST_F(RyConfigFileTest, RealNumbersAreWrittenInTheShortestExactForm)
{
  const struct
  {
    double value;
    const char *text;
  } cases[] = {{1234567, "1234567"},    {0.1234567, "0.1234567"}, {0.1, "0.1"},
               {1e20, "1e+20"},         {-2.5, "-2.5"},           {0, "0"},
               {123456789.125, "123456789.125"}, {HUGE_VAL, "inf"}};
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.text);
    double value = c.value;
    RyConfig config(nullptr, true);
    config.addParam(RyConfigArg("V", &value), "S");
    ASSERT_TRUE(config.writeFile(path("d.p").c_str()));
    EXPECT_EQ(readText(path("d.p")),
              "Section S\n;SectionFlags for S: \n" + pad25(std::string("V ") + c.text) + ";\n");
    value = 99;
    ASSERT_TRUE(config.parseFile(path("d.p").c_str()));
    EXPECT_EQ(value, c.value);
  }
}

TEST_F(RyConfigFileTest, TextsTheFormatCannotCarryAreWrittenWithAWarning)
{
  const struct
  {
    const char *value;
    const char *readBack;
  } cases[] = {{"two  blanks", "two blanks"}, {"a;comment", "a"}, {"a#hash", "a"},
               {" leading", "leading"},       {"tab\there", "tab here"},
               {"trailing ", "trailing"},     {"back\\ slash", "back slash"}};
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.value);
    LogCapture log;
    char text[32];
    strcpy(text, c.value);
    RyConfig config;
    config.addParam(RyConfigArg("Text", text, "", sizeof(text)), "S");
    ASSERT_TRUE(config.writeFile(path("t.p").c_str()));
    // The value stands escaped, as any text that may be a peer's.
    EXPECT_TRUE(log.contains("RyConfig: The value '" + RyLog::escaped(c.value) +
                            "' of parameter 'Text' in section 'S' will not read back as written"));
    ASSERT_TRUE(config.parseFile(path("t.p").c_str()));
    EXPECT_STREQ(text, c.readBack);
  }
  LogCapture log;
  char text[32] = "plain words";
  RyConfig config;
  config.addParam(RyConfigArg("Text", text, "", sizeof(text)), "S");
  ASSERT_TRUE(config.writeFile(path("t.p").c_str()));
  EXPECT_FALSE(log.contains("will not read back"));
}

TEST_F(RyConfigFileTest, MalformedFilesFailClearlyAndApplyNothing)
{
  const struct
  {
    const char *name;
    std::string text;
    bool failOnBadSection;
    const char *buffer;
  } cases[] = {
      {"non-integer",
       "Section Motion\nEnabled false\n; a comment\nMaxSpeed abc\nRatio 2\n", false,
       "Line 4: MaxSpeed is an integer parameter but was given non-integer argument of 'abc'"},
      {"out of bounds", "Section Motion\nEnabled false\nMaxSpeed 5000\n", false,
       "Line 3: MaxSpeed value of 5000 is above maximum of 2000."},
      {"non-double", "Section Motion\nName other\nRatio fast\n", false,
       "Line 3: Ratio is a double parameter but was given non-double argument of 'fast'"},
      {"non-bool", "Section Motion\nMaxSpeed 7\nEnabled maybe\n", false,
       "Line 3: Enabled is a bool parameter but was given non-bool argument of 'maybe'"},
      {"text too long", "Section Motion\nMaxSpeed 7\nName a text much too long for it\n", false,
       "Line 3: Name could not be set to 'a text much too long for it'."},
      {"not a number", "Section Motion\nMaxSpeed 7\nRatio nan\n", false,
       "Line 3: Ratio value of nan is below minimum of 0."},
      {"unknown section kept then bad line",
       "Section Extra\nFoo 1\nSection Motion\nMaxSpeed 7\nRatio 11\n", false,
       "Line 5: Ratio value of 11 is above maximum of 10."},
      {"unknown section refused", "Section Motion\nMaxSpeed 7\nSection Nowhere\nFoo 1\n", true,
       "Line 3: RyConfig: Could not find section 'Nowhere'"},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture log;
    writeText(path("bad.p"), c.text);
    Motion motion;
    RyConfig config(nullptr, false, false, c.failOnBadSection, true);
    motion.addTo(&config, true);
    ValueCB callback(&motion.maxSpeed);
    config.addProcessFileCB(&callback);
    size_t sections = config.getSections()->size();
    char buffer[256] = "junk";
    EXPECT_FALSE(config.parseFile(path("bad.p").c_str(), false, false, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, c.buffer);
    EXPECT_EQ(motion.maxSpeed, 500);
    EXPECT_TRUE(motion.enabled);
    EXPECT_EQ(motion.ratio, 1.5);
    EXPECT_STREQ(motion.name, "robot");
    EXPECT_EQ(config.getSections()->size(), sections) << "no section was left behind";
    EXPECT_TRUE(callback.seen.empty());
    EXPECT_EQ(config.findSection("Motion")->getParams()->size(), 4u);
    EXPECT_FALSE(config.findSection("Motion")->findParam("MaxSpeed")->isValueSet());
  }

  char buffer[256] = "junk";
  RyConfig config;
  EXPECT_FALSE(config.parseFile(path("missing.p").c_str(), false, true, buffer, sizeof(buffer)));
  EXPECT_EQ(std::string(buffer), "cannot open file " + path("missing.p"));
}

TEST_F(RyConfigFileTest, ContinuingOnErrorsReadsTheRest)
{
  writeText(path("bad.p"), "Section Motion\nMaxSpeed abc\nEnabled false\nRatio 20\nName ok\n");
  Motion motion;
  RyConfig config;
  motion.addTo(&config, true);
  ValueCB callback(&motion.maxSpeed);
  config.addProcessFileCB(&callback);
  char buffer[256];
  EXPECT_FALSE(config.parseFile(path("bad.p").c_str(), true, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer,
               "Line 2: MaxSpeed is an integer parameter but was given non-integer argument of 'abc'")
      << "the first message is kept";
  EXPECT_FALSE(motion.enabled);
  EXPECT_EQ(motion.ratio, 1.5);
  EXPECT_STREQ(motion.name, "ok");
  EXPECT_EQ(callback.seen, (std::vector<int>{500}));
}

TEST_F(RyConfigFileTest, UnknownSectionsAndLinesAreKeptAsText)
{
  writeText(path("u.p"), "Section Motion\nMaxSpeed 7\nSection Custom\nFoo 1 2\nBar\nFoo 3\n");
  Motion motion;
  RyConfig config(nullptr, true, false, false, true);
  motion.addTo(&config, false);
  ASSERT_TRUE(config.parseFile(path("u.p").c_str()));
  RyConfigSection *custom = config.findSection("Custom");
  ASSERT_NE(custom, nullptr);
  ASSERT_EQ(custom->getParams()->size(), 2u);
  EXPECT_STREQ(custom->getParams()->front().getName(), "Foo");
  EXPECT_STREQ(custom->getParams()->front().getString(), "1") << "a later line changes nothing";
  EXPECT_STREQ(custom->getParams()->back().getName(), "Bar");
  EXPECT_STREQ(custom->getParams()->back().getString(), "");

  std::list<std::string> only{"custom"};
  ASSERT_TRUE(config.writeFile(path("out.p").c_str(), false, nullptr, false, &only));
  EXPECT_EQ(readText(path("out.p")),
            "Section Custom\n;SectionFlags for Custom: \nFoo 1\nBar \n");

  // Without keeping unknowns, nothing is made.
  RyConfig strict;
  Motion other;
  other.addTo(&strict, false);
  ASSERT_TRUE(strict.parseFile(path("u.p").c_str()));
  EXPECT_EQ(strict.findSection("Custom"), nullptr);
  EXPECT_EQ(other.maxSpeed, 7);
}

TEST_F(RyConfigFileTest, SectionListLimitsTheRead)
{
  writeText(path("s.p"), "Section Motion\nMaxSpeed 7\nSection Other\nValue 3\n");
  Motion motion;
  int value = 1;
  RyConfig config(nullptr, false, false, false, true);
  motion.addTo(&config, false);
  config.addParam(RyConfigArg("Value", &value), "Other");
  std::list<std::string> sections{"motion"};
  ASSERT_TRUE(config.parseFile(path("s.p").c_str(), false, false, nullptr, 0, &sections));
  EXPECT_EQ(motion.maxSpeed, 7);
  EXPECT_EQ(value, 1);

  std::list<std::string> none{"Other"};
  motion.maxSpeed = 1;
  ASSERT_TRUE(config.parseFile(path("s.p").c_str(), false, false, nullptr, 0, &none));
  EXPECT_EQ(motion.maxSpeed, 1);
  EXPECT_EQ(value, 3);
}

TEST_F(RyConfigFileTest, CommandLineOverridesTheFileBeforeCallbacksRun)
{
  writeText(path("c.p"), "Section Motion\nMaxSpeed 600\nEnabled false\n");
  Motion motion;
  RyConfig config;
  motion.addTo(&config, false);
  ValueCB callback(&motion.maxSpeed);
  config.addProcessFileCB(&callback);

  RyArgumentBuilder args;
  args.addSplit("prog -maxspeed 700 -x");
  RyArgumentParser parser(&args);
  config.setArgumentParser(&parser);
  ASSERT_TRUE(config.parseFile(path("c.p").c_str()));
  EXPECT_EQ(motion.maxSpeed, 700);
  EXPECT_FALSE(motion.enabled);
  EXPECT_EQ(callback.seen, (std::vector<int>{700}));
  ASSERT_EQ(parser.getCount(), 2u);
  EXPECT_STREQ(parser.getArg(0), "prog");
  EXPECT_STREQ(parser.getArg(1), "-x");

  // A refused command-line value fails the read and applies nothing.
  RyArgumentBuilder badArgs;
  badArgs.addSplit("prog -MaxSpeed 9000");
  RyArgumentParser badParser(&badArgs);
  config.setArgumentParser(&badParser);
  motion.maxSpeed = 1;
  motion.enabled = true;
  char buffer[128];
  EXPECT_FALSE(config.parseFile(path("c.p").c_str(), false, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "MaxSpeed value of 9000 is above maximum of 2000.");
  EXPECT_EQ(motion.maxSpeed, 1);
  EXPECT_TRUE(motion.enabled);
}

TEST_F(RyConfigFileTest, AppendingAndNamesAlreadyWritten)
{
  int a = 1, b = 2, c = 3;
  RyConfig first(nullptr, true);
  first.addParam(RyConfigArg("Speed", &a), "One");
  first.addParam(RyConfigArg("Speed", &b), "Two");
  RyConfig second(nullptr, true);
  second.addParam(RyConfigArg("Speed", &c), "Three");
  second.addParam(RyConfigArg("Other", &c), "Three");

  writeText(path("w.p"), "; existing\n");
  std::set<std::string> written;
  ASSERT_TRUE(first.writeFile(path("w.p").c_str(), true, &written));
  ASSERT_TRUE(second.writeFile(path("w.p").c_str(), true, &written));
  EXPECT_EQ(readText(path("w.p")), "; existing\n"
                                   "Section One\n;SectionFlags for One: \n" +
                                       pad25("Speed 1") + ";\n" +
                                       "Section Two\n;SectionFlags for Two: \n"
                                       "Section Three\n;SectionFlags for Three: \n" +
                                       pad25("Other 3") + ";\n");
}

TEST_F(RyConfigFileTest, WritingReplacesTheFileThroughARename)
{
  LogCapture log;
  int a = 1;
  RyConfig config(myDir.c_str(), true);
  config.addParam(RyConfigArg("A", &a), "S");

  writeText(path("real.p"), "old\n");
  chmod(path("real.p").c_str(), 0640);
  ASSERT_EQ(symlink("real.p", path("link.p").c_str()), 0);
  ASSERT_TRUE(config.writeFile("link.p"));
  struct stat info;
  ASSERT_EQ(lstat(path("link.p").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode)) << "a link stays a link";
  ASSERT_EQ(stat(path("real.p").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "the file keeps its permissions";
  EXPECT_EQ(readText(path("real.p")), "Section S\n;SectionFlags for S: \n" + pad25("A 1") + ";\n");
  std::vector<std::string> names = entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"link.p", "real.p"})) << "no temporary file is left";

  EXPECT_FALSE(config.writeFile("no/such/dir/x.p"));
  EXPECT_TRUE(log.has("RyConfig: Cannot open file '" + myDir + "/no/such/dir/x.p' for writing"));
}

TEST_F(RyConfigFileTest, RelativeNamesUseTheBaseDirectoryWithOrWithoutSlash)
{
  int a = 4;
  for (std::string base : {myDir, myDir + "/"})
  {
    SCOPED_TRACE(base);
    RyConfig config(base.c_str());
    config.addParam(RyConfigArg("A", &a), "S");
    a = 4;
    ASSERT_TRUE(config.writeFile("rel.p"));
    EXPECT_FALSE(readText(path("rel.p")).empty());
    a = 0;
    ASSERT_TRUE(config.parseFile("rel.p"));
    EXPECT_EQ(a, 4);
    unlink(path("rel.p").c_str());
  }
}

TEST_F(RyConfigFileTest, DuplicateNamesOutsideASectionNeedAnUpgrade)
{
  int a = 0, b = 0;
  RyConfig config;
  config.addParam(RyConfigArg("Speed", &a), "One");
  config.addParam(RyConfigArg("Speed", &b), "Two");
  writeText(path("dup.p"), "Section Two\nSpeed 2\n");
  ASSERT_TRUE(config.parseFile(path("dup.p").c_str()));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);

  // A later file starts in the unnamed section again.
  writeText(path("dup2.p"), "Section One\nSection Two\nSpeed 5\n");
  ASSERT_TRUE(config.parseFile(path("dup2.p").c_str()));
  writeText(path("dup3.p"), "Speed 9\n");
  char buffer[128];
  EXPECT_FALSE(config.parseFile(path("dup3.p").c_str(), false, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "Line 1: speed not in section, client needs an upgrade");
  EXPECT_EQ(b, 5);
}

// Cleared parameters leave no keyword behind: a line that names one reads as
// any other unknown line, whatever names the configuration once had (a
// robot asked again and again could otherwise grow the table without
// bound), and parameters added afterwards are read from the next file.
TEST_F(RyConfigFileTest, ClearedParametersAreKeywordsNoMore)
{
  int a = 0, b = 0, c = 0;
  RyConfig config;
  config.addParam(RyConfigArg("Speed", &a), "One");
  config.addParam(RyConfigArg("Speed", &b), "Two");
  writeText(path("dup.p"), "Section Two\nSpeed 2\n");
  ASSERT_TRUE(config.parseFile(path("dup.p").c_str()));
  ASSERT_EQ(b, 2);

  config.clearSections();
  writeText(path("bare.p"), "Speed 9\nOther 3\n");
  char buffer[128] = "";
  EXPECT_TRUE(config.parseFile(path("bare.p").c_str(), false, false, buffer, sizeof(buffer)))
    << buffer;
  EXPECT_STREQ(buffer, "");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 2);

  config.addParam(RyConfigArg("speed", &c), "One");
  writeText(path("again.p"), "Section One\nSPEED 4\n");
  ASSERT_TRUE(config.parseFile(path("again.p").c_str()));
  EXPECT_EQ(c, 4);
  EXPECT_EQ(b, 2);
}

// A kept unknown line whose name is longer than the parser's keywords comes
// back through the unknown-line handler on every read, which replaces the
// kept setting.  When such a read fails and is undone, the settings that
// were kept before it come back, whole, and nothing freed is touched.
TEST_F(RyConfigFileTest, AFailedReadIsUndoneAfterKeptLinesWereReplaced)
{
  const std::string longName(600, 'L');
  int maxSpeed = 500;
  RyConfig config(nullptr, false, false, false, true);
  config.addParam(RyConfigArg("MaxSpeed", &maxSpeed, "", 0, 2000), "S");
  config.addParam(RyConfigArg("Owned", 3, "", 0, 10), "S");

  writeText(path("first.p"), "Section S\n" + longName + " one\nShort kept\nOwned 4\n");
  ASSERT_TRUE(config.parseFile(path("first.p").c_str()));

  writeText(path("second.p"), "Section S\n" + longName + " two\nShort other\nOwned 7\n"
                              "Section New\nFoo 1\nSection S\nMaxSpeed 9\nMaxSpeed abc\n");
  char buffer[256];
  EXPECT_FALSE(config.parseFile(path("second.p").c_str(), false, false, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer,
               "Line 9: MaxSpeed is an integer parameter but was given non-integer argument "
               "of 'abc'");

  EXPECT_EQ(maxSpeed, 500);
  EXPECT_EQ(config.findSection("New"), nullptr);
  ASSERT_EQ(config.getSections()->size(), 1u);
  std::vector<std::string> kept;
  for (const RyConfigArg &arg : *config.findSection("S")->getParams())
    kept.push_back(std::string(arg.getName()) + "=" +
                   (arg.getType() == RyConfigArg::STRING_HOLDER ? arg.getString()
                                                                : std::to_string(arg.getInt())));
  EXPECT_EQ(kept, (std::vector<std::string>{"MaxSpeed=500", "Owned=4", longName + "=one",
                                            "Short=kept"}));

  // The undone configuration still reads and writes as before.
  ASSERT_TRUE(config.writeFile(path("out.p").c_str()));
  const std::string written = readText(path("out.p"));
  EXPECT_NE(written.find(longName + " one\n"), std::string::npos) << written;
  EXPECT_NE(written.find("Short kept\n"), std::string::npos) << written;
}
