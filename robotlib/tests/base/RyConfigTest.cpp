#include "RyConfig.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Process-file callbacks that record their calls.

class PlainCB : public RyRetFunctor<bool>
{
public:
  PlainCB(std::vector<std::string> *calls, const char *name, bool result)
      : myCalls(calls), myResult(result)
  {
    setName(name);
  }
  bool invokeWithResult() override
  {
    myCalls->push_back(getName());
    return myResult;
  }

private:
  std::vector<std::string> *myCalls;
  bool myResult;
};

class ErrorCB : public RyRetFunctor2<bool, char *, size_t>
{
public:
  ErrorCB(std::vector<std::string> *calls, const char *name, const char *message)
      : myCalls(calls), myMessage(message)
  {
    setName(name);
  }
  bool invokeWithResult() override { return invokeWithResult(nullptr, 0); }
  bool invokeWithResult(char *buffer) override { return invokeWithResult(buffer, 0); }
  bool invokeWithResult(char *buffer, size_t len) override
  {
    myCalls->push_back(std::string(getName()) + (buffer ? "+buffer" : "-buffer"));
    if (myMessage == nullptr)
      return true;
    if (buffer != nullptr && len > 0)
      snprintf(buffer, len, "%s", myMessage);
    return false;
  }

private:
  std::vector<std::string> *myCalls;
  const char *myMessage;
};

class CountingConfig : public RyConfig
{
public:
  bool processFile() override
  {
    processed++;
    return true;
  }
  int processed = 0;
};

size_t paramCount(RyConfig &config, const char *section)
{
  RyConfigSection *found = config.findSection(section);
  return found ? found->getParams()->size() : 0;
}
} // namespace

TEST(RyConfigTest, LogPrefixFollowsTheNames)
{
  RyConfig config;
  EXPECT_STREQ(config.getLogPrefix(), "RyConfig: ");
  config.setConfigName("Main", "robot1");
  EXPECT_STREQ(config.getLogPrefix(), "robot1: RyConfig (Main): ");
  config.setConfigName("Main");
  EXPECT_STREQ(config.getLogPrefix(), "RyConfig (Main): ");
  config.setConfigName(nullptr, nullptr);
  EXPECT_STREQ(config.getLogPrefix(), "RyConfig: ");
}

TEST(RyConfigTest, SectionsAreFoundWithoutRegardToCase)
{
  RyConfig config;
  int a = 0;
  config.addParam(RyConfigArg("A", &a), "Motion");
  ASSERT_NE(config.findSection("motion"), nullptr);
  EXPECT_STREQ(config.findSection("MOTION")->getName(), "Motion");
  EXPECT_EQ(config.findSection("Other"), nullptr);
  EXPECT_EQ(config.findSection("Motion")->findParam("a")->getInt(), 0);
}

TEST(RyConfigTest, DuplicateNamesAcrossSectionsAreKeptAndFlagged)
{
  LogCapture log;
  RyConfig config;
  int a = 0, b = 0;
  EXPECT_TRUE(config.addParam(RyConfigArg("MaxSpeed", &a), "Motion"));
  EXPECT_FALSE(config.hasDuplicateParams());
  EXPECT_TRUE(config.addParam(RyConfigArg("MaxSpeed", &b), "Safety"));
  EXPECT_TRUE(config.hasDuplicateParams());
  EXPECT_TRUE(log.has("RyConfig: Parameter MaxSpeed duplicated in section Motion and Safety"));
  // The names become the file parser's keywords when it reads: the second
  // is the same keyword.
  config.parseFile("/nonexistent/config.p", true, true);
  EXPECT_TRUE(
      log.has("RyConfig: Could not add parameter 'MaxSpeed' to file parser, probably already there."));
  EXPECT_EQ(paramCount(config, "Motion"), 1u);
  EXPECT_EQ(paramCount(config, "Safety"), 1u);
}

TEST(RyConfigTest, SeparatorsDoNotRepeat)
{
  RyConfig config;
  int a = 0;
  config.addParam(RyConfigArg(RyConfigArg::SEPARATOR), "S");
  EXPECT_EQ(paramCount(config, "S"), 1u) << "an empty section takes a separator";
  config.addParam(RyConfigArg(RyConfigArg::SEPARATOR), "S");
  EXPECT_EQ(paramCount(config, "S"), 1u);
  config.addParam(RyConfigArg("A", &a), "S");
  config.addParam(RyConfigArg(RyConfigArg::SEPARATOR), "S");
  EXPECT_EQ(paramCount(config, "S"), 3u);
}

TEST(RyConfigTest, AddedParameterTakesConfigSettings)
{
  RyConfig config(nullptr, false, true);
  int a = 0;
  config.addParam(RyConfigArg("A", &a, "", 0, 10), "S", RyPriority::Expert, "Hint");
  RyConfigArg *arg = config.findSection("S")->findParam("A");
  ASSERT_NE(arg, nullptr);
  EXPECT_EQ(arg->getPriority(), RyPriority::Expert);
  EXPECT_STREQ(arg->getDisplayHint(), "Hint");
  EXPECT_TRUE(arg->setInt(50)) << "the configuration ignores bounds";
}

TEST(RyConfigTest, RealParameterReplacesAKeptUnknownOne)
{
  RyConfig config;
  config.addParam(RyConfigArg("foo", "1"), "S");
  EXPECT_EQ(config.findSection("S")->findParam("foo"), nullptr)
      << "string holders are passed over";
  int foo = 0;
  config.addParam(RyConfigArg("Foo", &foo), "S");
  EXPECT_EQ(paramCount(config, "S"), 1u);
  EXPECT_EQ(config.findSection("S")->getParams()->front().getType(), RyConfigArg::INT);
}

// Lookups by name follow the lists also where they were changed from
// outside: a section taken out, copies, a clear, and kept unknown settings
// replaced in their own section only.
TEST(RyConfigTest, NamesAreFoundAgainAfterTheListsChange)
{
  RyConfig config;
  int a = 0, b = 0, c = 0;
  config.addParam(RyConfigArg("Speed", &a), "Motion");
  config.addParam(RyConfigArg("limit", "7"), "Motion");
  config.addParam(RyConfigArg("limit", "8"), "Safety");
  config.setSectionComment("Extra", "made for a comment");

  // A section taken out through the list is gone for lookups, and so are
  // its parameters.
  std::list<RyConfigSection *> *sections = config.getSections();
  RyConfigSection *motion = config.findSection("MOTION");
  ASSERT_NE(motion, nullptr);
  sections->remove(motion);
  delete motion;
  EXPECT_EQ(config.findSection("motion"), nullptr);
  config.addParam(RyConfigArg("Speed", &b), "Safety");
  EXPECT_FALSE(config.hasDuplicateParams()) << "the other holder of Speed is gone";

  // The unknown "limit" of Safety is replaced there; a copy finds all.
  config.addParam(RyConfigArg("LIMIT", &c), "Safety");
  EXPECT_EQ(paramCount(config, "Safety"), 2u);
  EXPECT_EQ(config.findSection("Safety")->findParam("limit")->getType(), RyConfigArg::INT);
  RyConfig copy(config);
  ASSERT_NE(copy.findSection("extra"), nullptr);
  EXPECT_STREQ(copy.findSection("extra")->getComment(), "made for a comment");
  copy.addParam(RyConfigArg("Speed", &a), "Extra");
  EXPECT_TRUE(copy.hasDuplicateParams());

  config.clearSections();
  EXPECT_EQ(config.findSection("Safety"), nullptr);
  config.addSectionFlags("Safety", "ReadOnly");
  EXPECT_STREQ(config.findSection("safety")->getFlags(), "ReadOnly");
  EXPECT_EQ(config.getSections()->size(), 1u);
}

TEST(RyConfigTest, SectionFlagsAndComments)
{
  RyConfig config;
  EXPECT_TRUE(config.addSectionFlags("Motion", "Main|Advanced"));
  EXPECT_TRUE(config.addSectionFlags("motion", "Main Extra"));
  RyConfigSection *section = config.findSection("Motion");
  ASSERT_NE(section, nullptr);
  EXPECT_STREQ(section->getFlags(), "Main|Advanced|Extra");
  EXPECT_TRUE(section->hasFlag("Advanced"));
  EXPECT_FALSE(section->hasFlag("advanced")) << "flags compare exactly";
  EXPECT_TRUE(config.removeSectionFlag("Motion", "Advanced"));
  EXPECT_STREQ(section->getFlags(), "Main|Extra");
  EXPECT_FALSE(config.removeSectionFlag("Nowhere", "Main"));

  config.setSectionComment("Motion", "Motion settings");
  EXPECT_STREQ(section->getComment(), "Motion settings");
  config.setSectionComment("New", "Made for a comment");
  ASSERT_NE(config.findSection("new"), nullptr);
  EXPECT_STREQ(config.findSection("new")->getComment(), "Made for a comment");

  RyConfigSection copy(*section);
  section->addFlags("Later");
  EXPECT_STREQ(copy.getFlags(), "Main|Extra");
}

TEST(RyConfigTest, CallbacksRunByDescendingPriorityThenInOrderAdded)
{
  std::vector<std::string> calls;
  PlainCB a(&calls, "a10", true), b(&calls, "b50", true), c(&calls, "c10", true),
      d(&calls, "d200", true);
  RyConfig config;
  config.addProcessFileCB(&a, 10);
  config.addProcessFileCB(&b, 50);
  config.addProcessFileCB(&c, 10);
  config.addProcessFileCB(&d, 200);
  EXPECT_TRUE(config.runProcessFileCallbacks(false));
  EXPECT_EQ(calls, (std::vector<std::string>{"d200", "b50", "a10", "c10"}));

  calls.clear();
  config.removeProcessFileCB(&b);
  EXPECT_TRUE(config.runProcessFileCallbacks(false));
  EXPECT_EQ(calls, (std::vector<std::string>{"d200", "a10", "c10"}));
}

TEST(RyConfigTest, FirstCallbackMessageIsKept)
{
  for (bool continueOnErrors : {true, false})
  {
    SCOPED_TRACE(continueOnErrors);
    LogCapture log;
    std::vector<std::string> calls;
    ErrorCB first(&calls, "first", "bad");
    ErrorCB second(&calls, "second", "worse");
    CountingConfig config;
    config.addProcessFileWithErrorCB(&first, 20);
    config.addProcessFileWithErrorCB(&second, 10);
    char buffer[64] = "old";
    EXPECT_FALSE(config.runProcessFileCallbacks(continueOnErrors, buffer, sizeof(buffer)));
    EXPECT_STREQ(buffer, "bad");
    if (continueOnErrors)
    {
      EXPECT_EQ(calls, (std::vector<std::string>{"first+buffer", "second-buffer"}));
      EXPECT_EQ(config.processed, 1);
      EXPECT_TRUE(
          log.has("RyConfig: Failed but continuing, the 'first' process file callback failed"));
    }
    else
    {
      EXPECT_EQ(calls, (std::vector<std::string>{"first+buffer"}));
      EXPECT_EQ(config.processed, 0);
      EXPECT_TRUE(
          log.has("RyConfig: Failed, stopping because the 'first' process file callback failed"));
    }
  }
}

TEST(RyConfigTest, ErrorCallbackGivenAsPlainIsStillCalledWithTheBuffer)
{
  LogCapture log;
  std::vector<std::string> calls;
  ErrorCB cb(&calls, "handler", "msg");
  RyConfig config;
  config.addProcessFileCB(&cb, 5);
  EXPECT_TRUE(log.has("RyConfig::addProcessFileCB: Adding error handler callback handler that "
                      "should have used addProcessFileWithErrorCB"));
  char buffer[16] = "";
  EXPECT_FALSE(config.runProcessFileCallbacks(true, buffer, sizeof(buffer)));
  EXPECT_STREQ(buffer, "msg");
  config.removeProcessFileCB(&cb);
  EXPECT_TRUE(config.runProcessFileCallbacks(true));
}

TEST(RyConfigTest, RemoveAllUnsetValuesKeepsCommentsAndSeparators)
{
  RyConfig config;
  int a = 0, b = 0, c = 0;
  config.addComment("A comment", "S");
  config.addParam(RyConfigArg("A", &a), "S");
  config.addParam(RyConfigArg(RyConfigArg::SEPARATOR), "S");
  config.addParam(RyConfigArg("B", &b), "S");
  config.addParam(RyConfigArg("C", &c), "S");
  config.clearValueSetFlags();
  config.findSection("S")->findParam("B")->setInt(4);
  config.removeAllUnsetValues();
  std::vector<int> types;
  for (const RyConfigArg &arg : *config.findSection("S")->getParams())
    types.push_back(arg.getType());
  EXPECT_EQ(types, (std::vector<int>{RyConfigArg::DESCRIPTION_HOLDER, RyConfigArg::SEPARATOR,
                                     RyConfigArg::INT}));
  EXPECT_NE(config.findSection("S")->findParam("B"), nullptr);
}

TEST(RyConfigTest, CopiesAreDeepAndKeepTheirOwnCallbacks)
{
  int shared = 1;
  RyConfig config(nullptr, true, false, false, true);
  config.setConfigName("Main", "robot");
  config.addParam(RyConfigArg("Shared", &shared), "S");
  config.addParam(RyConfigArg("Owned", 5), "S");
  std::vector<std::string> calls;
  PlainCB cb(&calls, "cb", true);
  config.addProcessFileCB(&cb);

  RyConfig copy(config);
  EXPECT_STREQ(copy.getLogPrefix(), "RyConfig: ") << "names are not copied";
  EXPECT_TRUE(copy.getNoBlanksBetweenParams());
  copy.findSection("S")->findParam("Shared")->setInt(2);
  EXPECT_EQ(shared, 2) << "a pointing parameter writes the same variable";
  copy.findSection("S")->findParam("Owned")->setInt(6);
  EXPECT_EQ(config.findSection("S")->findParam("Owned")->getInt(), 5);
  EXPECT_TRUE(copy.runProcessFileCallbacks(false));
  EXPECT_TRUE(calls.empty()) << "callbacks are not copied";

  RyConfig assigned;
  PlainCB own(&calls, "own", true);
  assigned.addProcessFileCB(&own);
  int gone = 0;
  assigned.addParam(RyConfigArg("Gone", &gone), "Old");
  assigned = config;
  EXPECT_EQ(assigned.findSection("Old"), nullptr);
  EXPECT_NE(assigned.findSection("S"), nullptr);
  EXPECT_TRUE(assigned.runProcessFileCallbacks(false));
  EXPECT_EQ(calls, (std::vector<std::string>{"own"}));
  assigned = assigned;
  EXPECT_NE(assigned.findSection("S"), nullptr);
}

TEST(RyConfigTest, LogSummaryAndFull)
{
  LogCapture log;
  RyConfig config;
  int a = 3;
  config.addParam(RyConfigArg("A", &a), "S");
  log.clearLines();
  config.log(true);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"RyConfig: log", "    Section S has 1 params",
                                                   "RyConfig: end"}));
  log.clearLines();
  config.log(false);
  EXPECT_TRUE(log.has("    Section S:"));
  EXPECT_TRUE(log.contains("value: 3"));
}
