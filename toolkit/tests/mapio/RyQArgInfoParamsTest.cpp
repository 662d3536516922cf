// Typed parameters in info lines: positional values by parameter order, and
// "ArgDesc" lines that describe one parameter each, read and written back.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <memory>

#include "RyArgumentBuilder.h"
#include "RyConfigArg.h"
#include "RyQArgInfoHasParamsHelper.h"
#include "RyQArgInfoParamDescHelper.h"
#include "RyQHasParams.h"
#include "RyQTestWarnings.h"

namespace {

class RyQFakeParamHolder : public RyQHasParams
{
public:
  std::list<RyConfigArg> *params() override { return myHasList ? &myParams : nullptr; }
  bool isParamsInitialized() override { return myIsResolved; }
  void paramsChanged(bool) override {}
  void setParamsInitialized(bool isInitialized) override { myIsResolved = isInitialized; }
  bool addParam(const RyConfigArg &param) override
  {
    myHasList = true;
    myParams.push_back(param);
    return true;
  }
  std::list<RyConfigArg> myParams;
  bool myHasList = true;
  bool myIsResolved = false;
};

class RyQTestParamDesc : public RyQArgInfoParamDescHelper
{
public:
  RyQTestParamDesc() : RyQArgInfoParamDescHelper(nullptr, "ArgDesc", "MapInfo") {}
  bool processParams() override { return parseParamDesc(&myHolder, "Thing"); }
  RyQFakeParamHolder myHolder;
};

std::unique_ptr<RyArgumentBuilder> line(const char *text)
{
  auto arg = std::make_unique<RyArgumentBuilder>(512, '\0');
  arg->addSplit(text);
  arg->joinQuoted(false);
  return arg;
}

RyQFakeParamHolder threeParams()
{
  RyQFakeParamHolder holder;
  holder.addParam(RyConfigArg("Count", 1, "", 0, 10));
  holder.addParam(RyConfigArg("Flag", false, ""));
  char text[] = "old";
  holder.addParam(RyConfigArg("Text", text, "", 0));
  return holder;
}

} // namespace

TEST(RyQArgInfoParamsTest, PositionalValuesFollowTheParameterOrder)
{
  struct Case
  {
    const char *text;
    bool result;
    int count;
    bool flag;
    const char *value;
    bool resolved;
    const char *reason;
  };
  // A line is taken whole or not at all: a refused one leaves every value.
  const Case cases[] = {
      {"Params obj 7 TRUE \"two words\"", true, 7, true, "two words", true, ""},
      {"Params obj 0x3 0", true, 3, false, "old", true, ""},           // fewer values
      {"Params obj 2 1 \"x\" extra", false, 1, false, "old", false,    // more values
       "obj has 3 parameters, the line gives 4 values"},
      {"Params obj 4 maybe \"x\"", false, 1, false, "old", false,      // bad second value
       "its parameter Flag cannot take the value maybe"},
      {"Params obj 11 true \"x\"", false, 1, false, "old", false,      // outside the bounds
       "its parameter Count cannot take the value 11"},
      {"Params obj \"\"\"\"", false, 1, false, "old", false,           // not a number
       "its parameter Count cannot take the value \"\"\"\""},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    RyQFakeParamHolder holder = threeParams();
    RyQArgInfoHasParamsHelper helper;
    QString reason = "before";
    EXPECT_EQ(c.result, helper.parseParams(&holder, "obj", line(c.text).get(), 2, &reason));
    EXPECT_EQ(QString(c.reason), reason);
    auto iter = holder.myParams.begin();
    EXPECT_EQ(c.count, (iter++)->getInt());
    EXPECT_EQ(c.flag, (iter++)->getBool());
    EXPECT_STREQ(c.value, iter->getString());
    EXPECT_EQ(c.resolved, holder.myIsResolved);
  }
}

TEST(RyQArgInfoParamsTest, AValueRefusedIsLoggedEscaped)
{
  // A map may come from a robot: its names and values reach the log with
  // their control characters escaped.
  RyQTestWarnings log;
  RyQFakeParamHolder holder = threeParams();
  RyQArgInfoHasParamsHelper helper;
  EXPECT_FALSE(helper.parseParams(&holder, "ob\x1bj", line("P o 1 \x1b[2J").get(), 2));
  const QStringList debugs = log.debugs();
  ASSERT_EQ(1, debugs.size());
  EXPECT_EQ("RyQArgInfoHasParamsHelper::parseParams() ob\\x1bj parameter Flag is in error "
            "(\\x1b[2J)",
            debugs.front());
}

TEST(RyQArgInfoParamsTest, PositionalValuesWrittenReadBack)
{
  RyQFakeParamHolder holder = threeParams();
  RyQArgInfoHasParamsHelper helper;
  ASSERT_TRUE(helper.parseParams(&holder, "obj", line("P o 9 true \"a  b\"").get(), 2));
  RyArgumentBuilder out(512, '\0');
  out.addSplit("Params");
  out.addSplit("\"obj\"");
  ASSERT_TRUE(helper.addParams(&holder, nullptr, &out));
  EXPECT_STREQ("Params \"obj\" 9 true \"a b\"", out.getFullString());

  RyArgumentBuilder firstOnly(512, '\0');
  ASSERT_TRUE(helper.addParams(&holder, &holder.myParams.front(), &firstOnly));
  EXPECT_STREQ("9", firstOnly.getFullString());

  RyQFakeParamHolder none;
  none.myHasList = false;
  EXPECT_TRUE(helper.addParams(&none, nullptr, &out));
  EXPECT_FALSE(helper.parseParams(&none, "obj", line("P o 1").get(), 2))
      << "a value nothing takes would be lost";
  EXPECT_FALSE(none.myIsResolved);
  EXPECT_TRUE(helper.parseParams(&none, "obj", line("P o").get(), 2));
  EXPECT_TRUE(none.myIsResolved);
}

TEST(RyQArgInfoParamsTest, ParameterDescriptionsAreReadByType)
{
  RyQTestWarnings log;
  struct Case
  {
    const char *text;
    int result;
    const char *warning; // start of the expected warning, or nullptr
  };
  const Case cases[] = {
      {"ArgDesc Name=S Parent=T Type=int Priority=Normal", 1, nullptr},
      {"ArgDesc Name=S Parent=T Type=Int Priority=Normal", 2,
       "RyQArgInfoParamDescHelper::parseParamDesc() invalid type = Int"},
      {"ArgDesc Name=S Parent=T Type=int Priority=normal", 2,
       "RyQArgInfoParamDescHelper::parseParamDesc() invalid priority = normal"},
      {"ArgDesc Parent=T Type=int Priority=Normal", 2,
       "RyQArgInfoParamDescHelper::parseParamDesc() cannot add arg with no name"},
      {"ArgDesc Name=S Type=int Priority=Normal", 2,
       "RyQArgInfoParamDescHelper::parseParamDesc() cannot add arg with no parent"},
      {"ArgDesc Name=S Parent=T Type=string Priority=Normal Value=abc Length=5", 1,
       "RyQTaskInfoArgDesc::processParams() string arg (abc) is unexpected length (5)"},
      {"ArgDesc Name=S Parent=T Type=string Priority=Normal Value=abc Length=x", 2,
       "RyQTaskInfoArgDesc::processParams() error processing param S in object Thing"},
      {"ArgDesc Name=S Parent=T Type=bool Priority=Normal", 2,
       "RyQTaskInfoArgDesc::processParams() error processing param S in object Thing"},
      {"ArgDesc Name=S Parent=T Type=bool Priority=Normal Value=yes", 1, nullptr},
      {"ArgDesc Name=S Parent=T Type=double Priority=Detailed Min=abc Max=5.5", 1, nullptr},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    RyQTestParamDesc desc;
    EXPECT_EQ(c.result, desc.process(line(c.text).get()));
    EXPECT_EQ(c.result == 1 ? 1u : 0u, desc.myHolder.myParams.size());
    if (c.warning != nullptr)
    {
      EXPECT_TRUE(log.hasWarningStartingWith(c.warning));
    }
  }
  RyQTestParamDesc desc;
  ASSERT_EQ(1, desc.process(line("ArgDesc Name=I Parent=T Type=int Priority=Important").get()));
  EXPECT_EQ(INT_MIN, desc.myHolder.myParams.back().getMinInt());
  EXPECT_EQ(INT_MAX, desc.myHolder.myParams.back().getMaxInt());
  EXPECT_EQ(0, desc.myHolder.myParams.back().getPriority());
  ASSERT_EQ(1, desc.process(line("ArgDesc Name=D Parent=T Type=double Priority=Normal Min=abc")
                                .get()));
  EXPECT_TRUE(std::isinf(desc.myHolder.myParams.back().getMinDouble()));
  ASSERT_EQ(1, desc.process(line("ArgDesc Name=B Parent=T Type=bool Priority=Normal Value=yes")
                                .get()));
  EXPECT_FALSE(desc.myHolder.myParams.back().getBool());
}

TEST(RyQArgInfoParamsTest, DescriptionsWrittenReadBackTheSameParameter)
{
  RyQFakeParamHolder holder;
  holder.addParam(RyConfigArg("Speed", 300, "Top speed", 0, 1000));
  holder.addParam(RyConfigArg("Open", 7, "", INT_MIN, INT_MAX));
  holder.addParam(RyConfigArg("Ratio", 0.1, "a ratio", -HUGE_VAL, 2.5));
  holder.addParam(RyConfigArg("On", true, "switch"));
  char text[] = "two words";
  holder.addParam(RyConfigArg("Text", text, "", 0));
  holder.myParams.back().setDisplayHint("x|y");
  holder.myParams.front().setPriority(1);
  RyQTestParamDesc writer;
  std::list<RyArgumentBuilder *> lines;
  for (RyConfigArg &param : holder.myParams)
    ASSERT_EQ(1, writer.addArgBuilder(&lines, &holder, "Goal", &param));
  ASSERT_EQ(5u, lines.size());
  EXPECT_STREQ("ArgDesc \"Name=Speed\" \"Parent=Goal\" \"Type=int\" \"Priority=Normal\" "
               "\"Desc=Top speed\" \"Value=300\" \"Min=0\" \"Max=1000\"",
               lines.front()->getFullString());
  RyQTestParamDesc reader;
  for (RyArgumentBuilder *written : lines)
  {
    EXPECT_EQ(1, reader.process(line(written->getFullString()).get()))
        << written->getFullString();
    delete written;
  }
  ASSERT_EQ(5u, reader.myHolder.myParams.size());
  auto original = holder.myParams.begin();
  for (const RyConfigArg &read : reader.myHolder.myParams)
  {
    SCOPED_TRACE(read.getName());
    EXPECT_STREQ(original->getName(), read.getName());
    EXPECT_EQ(original->getType(), read.getType());
    EXPECT_STREQ(original->getDescription(), read.getDescription());
    EXPECT_EQ(original->getPriority(), read.getPriority());
    EXPECT_EQ(original->getMinInt(), read.getMinInt());
    EXPECT_EQ(original->getMaxInt(), read.getMaxInt());
    EXPECT_EQ(original->getMinDouble(), read.getMinDouble());
    EXPECT_EQ(original->getMaxDouble(), read.getMaxDouble());
    ++original;
  }
  EXPECT_EQ(0.1, std::next(reader.myHolder.myParams.begin(), 2)->getDouble());
  EXPECT_STREQ("two words", reader.myHolder.myParams.back().getString());
  EXPECT_STREQ("x|y", reader.myHolder.myParams.back().getDisplayHint());
}

TEST(RyQArgInfoParamsTest, ParameterWithoutPriorityWordIsNotWritten)
{
  RyQFakeParamHolder holder;
  holder.addParam(RyConfigArg("Speed", 1, ""));
  holder.myParams.back().setPriority(3);
  RyQTestParamDesc writer;
  std::list<RyArgumentBuilder *> lines;
  EXPECT_EQ(2, writer.addArgBuilder(&lines, &holder, "Goal", &holder.myParams.back()));
  EXPECT_TRUE(lines.empty());
  RyQTestWarnings log;
  EXPECT_EQ(0, writer.addArgBuilder(&lines, nullptr, "Goal", &holder.myParams.back()));
  EXPECT_EQ(1, log.assertCount("(holder != NULL) && (param != NULL)"));
}
