// The info-line grammar: splitting and joining as the map file reader does
// it, key=value pairs with and without quotes, defaults and typed getters,
// and the written form reading back as the same values.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "RyArgumentBuilder.h"
#include "RyQArgInfo.h"
#include "RyQTestWarnings.h"

namespace {

class RyQTestArgInfo : public RyQArgInfo
{
public:
  RyQTestArgInfo() : RyQArgInfo(nullptr, "Thing", "TestInfo") {}
  bool processParams() override
  {
    ++myCalls;
    return myResult;
  }
  int myCalls = 0;
  bool myResult = true;
};

/// A line as the map producer hands it to a parser: split at white space,
/// quoted runs joined with their quotes kept.
std::unique_ptr<RyArgumentBuilder> line(const char *text)
{
  auto arg = std::make_unique<RyArgumentBuilder>(512, '\0');
  arg->addSplit(text);
  arg->joinQuoted(false);
  return arg;
}

} // namespace

TEST(RyQArgInfoTest, KeywordOnlyLineIsABadCallAndNotProcessed)
{
  RyQTestWarnings log;
  RyQTestArgInfo info;
  EXPECT_EQ(0, info.process(line("ArgDesc").get()));
  EXPECT_EQ(0, info.process(nullptr));
  EXPECT_EQ(0, info.myCalls);
  EXPECT_EQ(2, log.assertCount("(arg != NULL) && (arg->getArgc() > 1)") +
                   log.assertCount("(arg != NULL) && (arg->getCount() > 1)"));
}

TEST(RyQArgInfoTest, ProcessReportsTheParsersVerdict)
{
  RyQTestArgInfo info;
  EXPECT_EQ(1, info.process(line("Thing Name=a").get()));
  info.myResult = false;
  EXPECT_EQ(2, info.process(line("Thing Name=a").get()));
  EXPECT_EQ(2, info.myCalls);
}

TEST(RyQArgInfoTest, PairsReadFromLines)
{
  struct Case
  {
    const char *text;
    const char *key;
    const char *value; // nullptr: the key is not given
  };
  const Case cases[] = {
      {"Thing \"Name=My Goal\"", "Name", "My Goal"},
      {"Thing Name=My Goal", "Name", "My"},
      {"Thing \"Name=My   Goal\"", "Name", "My Goal"},
      {"Thing \"Name=My\tGoal\"", "Name", "My Goal"},
      {"Thing Name=a", "Name", "a"},
      {"Thing \"Name=a\"", "Name", "a"},
      {"Thing \"Name=a", "Name", "a"},
      {"Thing Name=a\"", "Name", "a"},
      {"Thing a=b=c", "a", "b=c"},
      {"Thing name=x", "Name", nullptr},
      {"Thing Name=first Name=second", "Name", "second"},
      {"Thing Name\\ A=x", "Name A", "x"},
      {"Thing =x x \"=x\"", "x", nullptr},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.text);
    RyQTestArgInfo info;
    ASSERT_EQ(1, info.process(line(c.text).get()));
    bool ok = false;
    const QString value = info.getParamValue(c.key, &ok);
    EXPECT_EQ(c.value != nullptr, info.isParamGiven(c.key));
    if (c.value != nullptr)
    {
      EXPECT_TRUE(ok);
      EXPECT_EQ(QString(c.value), value);
    }
    else
    {
      EXPECT_FALSE(ok);
    }
  }
}

TEST(RyQArgInfoTest, ArgumentsWithoutKeyAreSkippedWithDebugMessage)
{
  RyQTestWarnings log;
  RyQTestArgInfo info;
  ASSERT_EQ(1, info.process(line("Thing =x Name=a x \"=x\" Goal").get()));
  EXPECT_EQ(1, log.debugCount("RyQArgInfo::process() arg #1 null param name"));
  EXPECT_EQ(1, log.debugCount("RyQArgInfo::process() arg #3 null param name"));
  EXPECT_EQ(1, log.debugCount("RyQArgInfo::process() arg #4 null param name"));
  EXPECT_EQ(1, log.debugCount("RyQArgInfo::process() arg #5 null param name"));
  EXPECT_EQ(QString("a"), info.getParamValue("Name"));
}

TEST(RyQArgInfoTest, EmptyValueFallsBackToDefault)
{
  RyQTestArgInfo info;
  info.setParamDefault("Desc", QString(""));
  info.setParamDefault("Label", "fallback");
  ASSERT_EQ(1, info.process(line("Thing Desc= \"Label=\"").get()));
  EXPECT_TRUE(info.isParamGiven("Desc"));
  bool ok = true;
  EXPECT_EQ(QString(""), info.getParamValue("Desc", &ok));
  EXPECT_FALSE(ok);
  EXPECT_EQ(QString("fallback"), info.getParamValue("Label", &ok));
  EXPECT_TRUE(ok);
  bool hasDefault = false;
  EXPECT_EQ(QString(""), info.getParamDefault("Desc", &hasDefault));
  EXPECT_TRUE(hasDefault);
  EXPECT_EQ(QString(""), info.getParamDefault("Other", &hasDefault));
  EXPECT_FALSE(hasDefault);
}

TEST(RyQArgInfoTest, ValuesOfThePreviousLineAreNotSeen)
{
  RyQTestArgInfo info;
  info.setParamDefault("Size", 400);
  ASSERT_EQ(1, info.process(line("Thing Name=a Size=5").get()));
  EXPECT_EQ(5, info.getParamInt("Size"));
  ASSERT_EQ(1, info.process(line("Thing Other=b").get()));
  bool ok = true;
  info.getParamValue("Name", &ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(info.isParamGiven("Name"));
  EXPECT_EQ(400, info.getParamInt("Size"));
}

TEST(RyQArgInfoTest, SetParamValueDoesNotMarkGiven)
{
  RyQTestArgInfo info;
  ASSERT_EQ(1, info.process(line("Thing Name=a").get()));
  info.setParamValue("Color2", "0xff0000");
  EXPECT_EQ(QString("0xff0000"), info.getParamValue("Color2"));
  EXPECT_FALSE(info.isParamGiven("Color2"));
}

TEST(RyQArgInfoTest, TypedGetters)
{
  struct Case
  {
    const char *value;
    bool boolValue;
    bool boolOk;
    int intValue;
    bool intOk;
  };
  const Case cases[] = {
      {"TRUE", true, true, 0, false},   {"True", true, true, 0, false},
      {"1", true, true, 1, true},       {"yes", false, true, 0, false},
      {"false", false, true, 0, false}, {"12abc", false, true, 0, false},
      {"-42", false, true, -42, true},  {"0x10", false, true, 0, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.value);
    RyQTestArgInfo info;
    info.setParamValue("K", c.value);
    bool ok = false;
    EXPECT_EQ(c.boolValue, info.getParamBool("K", &ok));
    EXPECT_EQ(c.boolOk, ok);
    EXPECT_EQ(c.intValue, info.getParamInt("K", &ok));
    EXPECT_EQ(c.intOk, ok);
  }
  RyQTestArgInfo info;
  bool ok = true;
  EXPECT_FALSE(info.getParamBool("Missing", &ok));
  EXPECT_FALSE(ok);
  info.setParamValue("D", "2.5e3");
  EXPECT_DOUBLE_EQ(2500.0, info.getParamDouble("D", &ok));
  EXPECT_TRUE(ok);
  info.setParamValue("D", "abc");
  EXPECT_EQ(0.0, info.getParamDouble("D", &ok));
  EXPECT_FALSE(ok);
}

TEST(RyQArgInfoTest, EmptyKeyIsABrokenPrecondition)
{
  RyQTestWarnings log;
  RyQTestArgInfo info;
  bool ok = true;
  EXPECT_EQ(QString(""), info.getParamValue(QString(), &ok));
  EXPECT_FALSE(ok);
  info.setParamDefault(QString(""), QString("x"));
  info.setParamValue(QString(""), QString("x"));
  EXPECT_FALSE(info.isParamGiven(QString()));
  EXPECT_EQ(4, log.assertCount("!RyQ::isStringEmpty(paramName)") +
                   log.assertCount("!RyQ::isStringEmpty(key)"));
}

TEST(RyQArgInfoTest, SplitHelpers)
{
  EXPECT_EQ(QString(""), RyQArgInfo::argKey(""));
  EXPECT_TRUE(RyQArgInfo::argKey("abc").isNull());
  EXPECT_TRUE(RyQArgInfo::argKey("=abc").isNull());
  EXPECT_EQ(QString("a"), RyQArgInfo::argKey("\"a=b\""));
  EXPECT_TRUE(RyQArgInfo::argValue("abc").isNull());
  EXPECT_EQ(QString(""), RyQArgInfo::argValue("a=\""));
  EXPECT_EQ(QString("b=c"), RyQArgInfo::argValue("\"a=b=c\""));

  EXPECT_EQ(QString(""), RyQArgInfo::unquote("\"\""));
  EXPECT_EQ(QString("\""), RyQArgInfo::unquote("\""));
  EXPECT_EQ(QString("a\"b"), RyQArgInfo::unquote("\"a\"b\""));
  EXPECT_EQ(QString("\"ab"), RyQArgInfo::unquote("\"ab"));
  EXPECT_EQ(QString("ab"), RyQArgInfo::unquote("'ab'", QChar('\'')));
}

TEST(RyQArgInfoTest, WrittenLineReadsBackAsTheSameValues)
{
  const double reals[] = {0.1, 1.0 / 3.0, 123456789.123, -1e-7, 2.5, 1e300, 0.0};
  RyQTestArgInfo writer;
  RyArgumentBuilder out(RyQArgInfo::ARG_CAPACITY, '\0');
  writer.addKeyword(&out);
  writer.addArg(&out, "Desc", QString("Top speed of the robot"));
  writer.addArg(&out, "Empty", QString(""));
  writer.addArg(&out, "Count", -17);
  writer.addArg(&out, "Flag", true);
  for (size_t i = 0; i < sizeof(reals) / sizeof(reals[0]); ++i)
    writer.addArg(&out, QString("R%1").arg(i), reals[i]);

  // The map file holds the full string; reading splits and joins it again.
  RyQTestArgInfo reader;
  ASSERT_EQ(1, reader.process(line(out.getFullString()).get()));
  EXPECT_EQ(QString("Thing"), QString(out.getArg(0)));
  EXPECT_EQ(QString("Top speed of the robot"), reader.getParamValue("Desc"));
  EXPECT_TRUE(reader.isParamGiven("Empty"));
  EXPECT_EQ(QString(""), reader.getParamValue("Empty"));
  EXPECT_EQ(-17, reader.getParamInt("Count"));
  EXPECT_TRUE(reader.getParamBool("Flag"));
  for (size_t i = 0; i < sizeof(reals) / sizeof(reals[0]); ++i)
  {
    bool ok = false;
    EXPECT_EQ(reals[i], reader.getParamDouble(QString("R%1").arg(i), &ok)) << i;
    EXPECT_TRUE(ok);
  }
  EXPECT_EQ(std::string("Thing \"Desc=Top speed of the robot\" \"Empty=\" \"Count=-17\" "
                        "\"Flag=true\" \"R0=0.1\""),
            std::string(out.getFullString()).substr(0, 77));
  EXPECT_EQ(QString("0.1"), RyQArgInfo::doubleText(0.1));
  EXPECT_EQ(QString("2.5"), RyQArgInfo::doubleText(2.5));
}

TEST(RyQArgInfoTest, DefaultsKeepTheirTypedText)
{
  RyQTestArgInfo info;
  info.setParamDefault("I", 300);
  info.setParamDefault("D", 1.0 / 3.0);
  info.setParamDefault("C", "text");
  info.setParamDefault("N", QString());
  bool ok = false;
  EXPECT_EQ(QString("300"), info.getParamDefault("I"));
  EXPECT_EQ(1.0 / 3.0, info.getParamDouble("D", &ok));
  EXPECT_EQ(QString("text"), info.getParamValue("C"));
  EXPECT_EQ(QString(""), info.getParamDefault("N", &ok));
  EXPECT_TRUE(ok);
}

TEST(RyQArgInfoTest, WritersRefuseNullBuilder)
{
  RyQTestWarnings log;
  RyQTestArgInfo info;
  info.addKeyword(nullptr);
  info.addArg(nullptr, "K", 1);
  EXPECT_EQ(2, log.assertCount("builder != NULL"));
  EXPECT_EQ(0, info.addArgBuilder(nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(QString("TestInfo"), info.infoName());
  EXPECT_EQ(QString("Thing"), info.keyword());
}
