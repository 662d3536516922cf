/*
 * Checks parameter sets from the outside: defaults, unit lines, reading and writing of parameter
 * files, and the table of built-in models. Values go in through a parse method, a setter or a file
 * in a scratch directory, and come back through the getters or as unit lines turned into text.
 * Tests that write a file construct a LibraryDirectory first and look for the result under its
 * params path. Refusals are checked three ways: by the return value, by the logged message and by
 * what the set holds afterwards.
 */
#include "RyArgumentBuilder.h"
#include "RyRobotGeneric.h"
#include "RyRobotModelValues.h"
#include "RyRobotModels.h"
#include "RyRobotParams.h"
#include "Umbo.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// The unit lines of a table as texts.
std::vector<std::string> texts(const std::list<RyArgumentBuilder *> *lines)
{
  // The strings are copies, so a result stays usable when a later call makes the set rebuild its
  // list.
  std::vector<std::string> out;
  for (RyArgumentBuilder *line : *lines)
    out.push_back(line->getFullString());
  return out;
}

// The parser comes in as a member pointer, so one helper serves the sonar, IR and ranging IR
// lines. The builder is gone on return, so a parser has to take the values out of it and must not
// keep the pointer.
bool parseLine(RyRobotParams &params, bool (RyRobotParams::*parse)(RyArgumentBuilder *),
               const char *values)
{
  RyArgumentBuilder builder;
  // The values are an argument to "%s", so a percent sign in them is not taken for a format. The
  // keyword, such as SonarUnit, is not part of the line.
  builder.add("%s", values);
  return (params.*parse)(&builder);
}

// Lines of a written parameter file that begin with the text.
int countLinesStarting(const std::string &text, const std::string &start)
{
  int n = 0;
  size_t at = 0;
  while (at < text.size())
  {
    // The last line may lack its newline. For "a\nb" the second round starts at 2, finds no
    // newline, takes 3 as the end and moves on to 4, which ends the loop.
    size_t end = text.find('\n', at);
    if (end == std::string::npos)
      end = text.size();
    // Comparing at the line start only keeps "IRUnit " from counting "RangingIRUnit " lines, or
    // lines that mention the word further in.
    if (text.compare(at, start.size(), start) == 0)
      ++n;
    at = end + 1;
  }
  return n;
}

} // namespace

TEST(RyRobotParamsTest, FreshSetHasTheDefaultsAndNoUnits)
{
  RyRobotGeneric params;
  EXPECT_STREQ(params.getSubClassName(), "");
  EXPECT_DOUBLE_EQ(params.getRobotRadius(), 250);
  EXPECT_DOUBLE_EQ(params.getRobotWidth(), 400);
  EXPECT_DOUBLE_EQ(params.getRobotLength(), 500);
  EXPECT_DOUBLE_EQ(params.getAngleConvFactor(), 0.001534);
  EXPECT_DOUBLE_EQ(params.getVel2Divisor(), 20);
  EXPECT_EQ(params.getSwitchToBaudRate(), 38400);
  EXPECT_TRUE(params.getHasMoveCommand());
  EXPECT_TRUE(params.getSettableVelMaxes());
  EXPECT_FALSE(params.getHasLatVel());
  EXPECT_EQ(params.getNumFrontBumpers(), 5);
  EXPECT_STREQ(params.getLaserPort(), "COM3");
  EXPECT_STREQ(params.getGPSType(), "standard");
  EXPECT_EQ(params.getGPSBaud(), 9600);
  // A set without units still has to return a list, since the pointer is used here without a null
  // check.
  EXPECT_TRUE(params.getSonarUnits()->empty());
  EXPECT_TRUE(params.getIRUnits()->empty());
  EXPECT_TRUE(params.getRangingIRUnits()->empty());
}

TEST(RyRobotParamsTest, UnitLinesAreCheckedBeforeAnythingIsStored)
{
  struct Case
  {
    const char *values;
    bool accepted;
  };
  // A good line is exactly four integers. The refused rows are one value short, one too many, a
  // fraction and nothing at all. A negative and a hexadecimal unit number pass, so count and form
  // are checked, not range.
  const Case cases[] = {
    {"1 100 50 90", true}, {"1 100 50", false}, {"1 100 50 90 7", false},
    {"1 1.5 50 90", false}, {"", false},     {"-3 10 20 30", true},
    {"0x2 10 20 30", true},
  };
  for (const Case &c : cases)
  {
    // Log and set are new for each row, so a message or unit from an earlier row cannot decide
    // this one.
    LogCapture log;
    RyRobotGeneric params;
    EXPECT_EQ(parseLine(params, &RyRobotParams::parseSonarUnit, c.values), c.accepted)
      << c.values;
    EXPECT_EQ(log.contains("RyRobotParams: SonarUnit parameters invalid"), !c.accepted)
      << c.values;
    // A refused line must leave no half-filled unit behind.
    EXPECT_EQ(params.getSonarUnits()->size(), c.accepted ? 1u : 0u) << c.values;
  }

  LogCapture log;
  RyRobotGeneric params;
  // Four values would do for a sonar, but an IR line has five: the unit number and four fields.
  EXPECT_FALSE(parseLine(params, &RyRobotParams::parseIRUnit, "1 2 3 4"));
  EXPECT_TRUE(log.contains("RyRobotParams: IRUnit parameters invalid"));
  // The count is right here; only the last value is not a number.
  EXPECT_FALSE(parseLine(params, &RyRobotParams::parseRangingIRUnit, "1 2 3 4 x"));
  EXPECT_TRUE(log.contains("RyRobotParams: RangingIRUnit parameters invalid"));
  EXPECT_FALSE(params.parseSonarUnit(nullptr));
}

TEST(RyRobotParamsTest, UnitsAreListedInUnitOrderOncePerNumber)
{
  RyRobotGeneric params;
  ASSERT_TRUE(parseLine(params, &RyRobotParams::parseSonarUnit, "5 1 2 3"));
  ASSERT_TRUE(parseLine(params, &RyRobotParams::parseSonarUnit, "0 4 5 6"));
  ASSERT_TRUE(parseLine(params, &RyRobotParams::parseSonarUnit, "2 7 8 9"));
  // A second line for unit 2 replaces the first one completely: 7 8 9 must leave no trace and the
  // list stays at three entries.
  ASSERT_TRUE(parseLine(params, &RyRobotParams::parseSonarUnit, "2 70 80 90"));
  const std::vector<std::string> expected = {"0 4 5 6", "2 70 80 90", "5 1 2 3"};
  EXPECT_EQ(texts(params.getSonarUnits()), expected);
  // Rebuilt, not appended to.
  EXPECT_EQ(texts(params.getSonarUnits()), expected);
  EXPECT_EQ(params.getSonarUnitX(2), 70);
  EXPECT_EQ(params.getSonarUnitY(2), 80);
  EXPECT_EQ(params.getSonarUnitHeading(2), 90);

  // An IR line's values go to their own indexes and come back in line order.
  ASSERT_TRUE(parseLine(params, &RyRobotParams::parseIRUnit, "3 1 4 100 -50"));
  // After the unit number the line gives fields 2, 3, 0 and 1 in that order, so 1 and 4 land in 2
  // and 3, and 100 and -50 in 0 and 1. Storing them straight through would put 1 into field 0.
  EXPECT_EQ(params.getIRUnitField(3, 0), 100);
  EXPECT_EQ(params.getIRUnitField(3, 1), -50);
  EXPECT_EQ(params.getIRUnitField(3, 2), 1);
  EXPECT_EQ(params.getIRUnitField(3, 3), 4);
  EXPECT_EQ(texts(params.getIRUnits()), std::vector<std::string>{"3 1 4 100 -50"});
  ASSERT_TRUE(parseLine(params, &RyRobotParams::parseRangingIRUnit, "1 10 20 30 40"));
  EXPECT_EQ(texts(params.getRangingIRUnits()), std::vector<std::string>{"1 10 20 30 40"});
}

TEST(RyRobotParamsTest, LookingUpAMissingSonarAddsNothing)
{
  RyRobotGeneric params;
  // The units are 0 to 6, so 7 is the first missing number. Unit 0 holds only zeros, so an answer
  // of 0 does not tell a missing sonar from one at the origin.
  for (int i = 0; i < 7; ++i)
    params.setSonarUnit(i, 10 * i, 20 * i, 30 * i);
  EXPECT_EQ(params.getSonarUnitX(7), 0);
  EXPECT_EQ(params.getSonarUnitY(7), 0);
  EXPECT_EQ(params.getSonarUnitHeading(7), 0);
  // Checked after the lookups, because a lookup that inserted an empty entry, as a map's
  // operator[] does, would show up as an eighth unit.
  EXPECT_EQ(params.getSonarUnits()->size(), 7u);
}

TEST(RyRobotParamsTest, FileValuesAndUnitsReadOverTheDefaults)
{
  ScratchDir dir;
  std::string file = dir.write("robot.p", "Section General settings\n"
                                          "Subclass test-bot\n"
                                          "RobotRadius 321.5\n"
                                          "Section Movement control parameters\n"
                                          "HasLatVel true\n"
                                          "Section Sonar parameters\n"
                                          "SonarNum 2\n"
                                          "SonarUnit 1 -10 20 90\n"
                                          "SonarUnit 0 100 0 0\n"
                                          "Section Laser parameters\n"
                                          "LaserPort /dev/ttyUSB3\n");
  RyRobotGeneric params;
  ASSERT_TRUE(params.parseFile(file.c_str(), false, true));
  EXPECT_STREQ(params.getSubClassName(), "test-bot");
  EXPECT_DOUBLE_EQ(params.getRobotRadius(), 321.5);
  EXPECT_TRUE(params.getHasLatVel());
  EXPECT_EQ(params.getSonarNum(), 2);
  EXPECT_EQ(params.getSonarUnitX(1), -10);
  EXPECT_EQ(params.getSonarUnitHeading(1), 90);
  EXPECT_STREQ(params.getLaserPort(), "/dev/ttyUSB3");

  // A bad unit line is refused, the good lines around it still count.
  std::string bad = dir.write("bad.p", "Section Sonar parameters\nSonarUnit 4 1 2\n"
                                       "Section General settings\nRobotWidth 999\n");
  LogCapture log;
  // Read into the same set as before. The result is false although the RobotWidth after the bad
  // line is taken, so a failed parse does not mean an unchanged set.
  EXPECT_FALSE(params.parseFile(bad.c_str(), true, true));
  EXPECT_TRUE(log.contains("RyRobotParams: SonarUnit parameters invalid"));
  EXPECT_DOUBLE_EQ(params.getRobotWidth(), 999);
  // These are units 0 and 1 of the first file: the refused unit 4 added nothing, and reading a
  // second file did not clear them.
  EXPECT_EQ(params.getSonarUnits()->size(), 2u);
}

TEST(RyRobotParamsTest, WrittenFileReadsBackIntoAnEqualSet)
{
  LibraryDirectory library;
  // The caller owns the model that create returns, hence the unique_ptr.
  std::unique_ptr<RyRobotParams> model(RyRobotModels::create("courier"));
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->writeParamFile());
  const std::string text = ScratchDir::read(library.params("courier.p"));
  ASSERT_FALSE(text.empty());

  // The comment comes first, then the sections in the order of the set.
  EXPECT_LT(text.find("Robot parameter file"), text.find("Section "));
  const char *sections[] = {"General settings",       "Conversion factors",
                            "Accessories the robot has", "Sonar parameters",
                            "IR parameters",          "Ranging IR parameters",
                            "Laser parameters",       "Second laser parameters",
                            "Movement control parameters", "GPS parameters"};
  // Each heading must lie beyond the one before it. Starting at 0 also requires some text ahead of
  // the first section.
  size_t last = 0;
  for (const char *section : sections)
  {
    // With "Section " in front, "IR parameters" cannot match inside "Ranging IR parameters".
    size_t at = text.find(std::string("Section ") + section);
    ASSERT_NE(at, std::string::npos) << section;
    EXPECT_GT(at, last) << section;
    last = at;
  }
  EXPECT_NE(text.find("if these are 0 the parameters from robot flash will be used"),
            std::string::npos);
  EXPECT_EQ(countLinesStarting(text, "SonarUnit "), 16);
  EXPECT_EQ(countLinesStarting(text, "IRUnit "), 0);

  RyRobotGeneric readBack;
  ASSERT_TRUE(readBack.parseFile(library.params("courier.p").c_str(), false, false));
  EXPECT_STREQ(readBack.getSubClassName(), "courier");
  EXPECT_DOUBLE_EQ(readBack.getRobotRadius(), model->getRobotRadius());
  EXPECT_DOUBLE_EQ(readBack.getDiffConvFactor(), model->getDiffConvFactor());
  EXPECT_EQ(readBack.getTransVelMax(), model->getTransVelMax());
  EXPECT_EQ(readBack.getSonarNum(), 16);
  // Compared as texts because the lists hold pointers, which would differ even for equal units.
  EXPECT_EQ(texts(readBack.getSonarUnits()), texts(model->getSonarUnits()));
  EXPECT_STREQ(readBack.getLaserPort(), model->getLaserPort());
}

TEST(RyRobotParamsTest, AFreshSetIsWrittenWithoutUnitLines)
{
  LibraryDirectory library;
  RyRobotGeneric fresh;
  // A fresh set needs a name to be written under.
  ScratchDir dir;
  std::string file = dir.write("n.p", "Section General settings\nSubclass fresh\n");
  ASSERT_TRUE(fresh.parseFile(file.c_str()));
  ASSERT_TRUE(fresh.writeParamFile());
  const std::string text = ScratchDir::read(library.params("fresh.p"));
  EXPECT_EQ(countLinesStarting(text, "SonarUnit "), 0);
  EXPECT_EQ(countLinesStarting(text, "IRUnit "), 0);
  EXPECT_EQ(countLinesStarting(text, "RangingIRUnit "), 0);
  // The description of the line is written even without units. It was not counted above, so it
  // does not stand at the start of its line.
  EXPECT_NE(text.find("SonarUnit <sonarNumber>"), std::string::npos);
}

TEST(RyRobotParamsTest, OnlySafeNamesBecomeFileNames)
{
  struct Case
  {
    const char *name;
    bool safe;
  };
  // Letters, digits, '-', '_' and '.' pass, but a leading dot does not. Separators of either kind,
  // spaces, line breaks, bytes outside ASCII, an empty name and null are refused.
  const Case cases[] = {
    {"scout", true},      {"Scout-LX_2.v1", true}, {"", false},       {".", false},
    {"..", false},        {".hidden", false},      {"a/b", false},    {"../x", false},
    {"a\\b", false},      {"a b", false},          {"a\nb", false},   {"caf\xc3\xa9", false},
    {nullptr, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RyRobotParams::isSafeFileName(c.name), c.safe) << (c.name ? c.name : "(null)");
  // The length limit is inclusive: 100 characters pass, 101 do not.
  EXPECT_TRUE(RyRobotParams::isSafeFileName(std::string(100, 'a').c_str()));
  EXPECT_FALSE(RyRobotParams::isSafeFileName(std::string(101, 'a').c_str()));

  // A set whose Subclass would leave params/ is not written.
  LibraryDirectory library;
  ScratchDir dir;
  RyRobotGeneric params;
  std::string file = dir.write("evil.p", "Section General settings\nSubclass ../escaped\n");
  // Reading such a name succeeds; it is refused only when the set is to be written. The log is
  // opened after this, so the message comes from the writing.
  ASSERT_TRUE(params.parseFile(file.c_str()));
  LogCapture log;
  EXPECT_FALSE(params.writeParamFile());
  EXPECT_TRUE(log.contains("only letters, digits"));
  EXPECT_TRUE(ScratchDir::read(library.params("../escaped.p")).empty());
}

TEST(RyRobotModelsTest, EveryModelWritesItsUniqueCodeAndFitsItsBody)
{
  // Adding or removing a model changes this number and also the index 35 below, which is the first
  // one past the end.
  ASSERT_EQ(RyRobotModels::getCount(), 35);
  std::set<std::string> codes;
  for (int i = 0; i < RyRobotModels::getCount(); ++i)
  {
    const char *code = RyRobotModels::getCode(i);
    ASSERT_NE(code, nullptr);
    // insert reports false in second when the code is already in the set, which is how a duplicate
    // is caught.
    EXPECT_TRUE(codes.insert(code).second) << code;
    EXPECT_TRUE(RyRobotParams::isSafeFileName(code)) << code;
    std::unique_ptr<RyRobotParams> model(RyRobotModels::create(code));
    ASSERT_NE(model, nullptr) << code;
    EXPECT_STREQ(model->getSubClassName(), code);
    EXPECT_GT(model->getMaxVelocity(), 0) << code;
    EXPECT_GT(model->getMaxRVelocity(), 0) << code;
    EXPECT_GT(model->getDiffConvFactor(), 0) << code;
    EXPECT_GT(model->getDistConvFactor(), 0) << code;
    // Holds in both directions: a model with the flag needs a lateral speed above 0, and one
    // without it must not have any.
    EXPECT_EQ(model->getHasLatVel(), model->getMaxLatVelocity() > 0) << code;
    // Every sonar the model counts has a unit, and every unit lies inside
    // the robot's outline.
    EXPECT_EQ(static_cast<int>(model->getSonarUnits()->size()), model->getSonarNum()) << code;
    for (int s = 0; s < model->getSonarNum(); ++s)
    {
      // Units may stand 50 beyond the length but not beyond the width. A body of 500 by 400 would
      // allow 300 along x and 200 along y.
      EXPECT_LE(std::abs(model->getSonarUnitX(s)), model->getRobotLength() / 2 + 50) << code;
      EXPECT_LE(std::abs(model->getSonarUnitY(s)), model->getRobotWidth() / 2) << code;
    }
  }
  EXPECT_EQ(RyRobotModels::getCode(35), nullptr);
  EXPECT_EQ(RyRobotModels::getCode(-1), nullptr);
}

TEST(RyRobotModelsTest, SubtypesSelectModelsIgnoringCase)
{
  struct Case
  {
    const char *subtype;
    const char *model;
  };
  // The whole name has to match, so a prefix or a trailing space finds nothing. Only case is
  // ignored, and the model still reports its own lower-case name.
  const Case cases[] = {
    {"scout", "scout"}, {"SCOUT", "scout"}, {"Courier-HD", "courier-hd"},
    {"scou", nullptr},  {"scout ", nullptr}, {"", nullptr}, {nullptr, nullptr},
  };
  for (const Case &c : cases)
  {
    std::unique_ptr<RyRobotParams> model(RyRobotModels::create(c.subtype));
    if (c.model == nullptr)
      EXPECT_EQ(model, nullptr) << (c.subtype ? c.subtype : "(null)");
    else
    {
      ASSERT_NE(model, nullptr) << c.subtype;
      EXPECT_STREQ(model->getSubClassName(), c.model);
    }
  }

  // The one model with lateral motion, and a round model's ring of sonar.
  std::unique_ptr<RyRobotParams> omni(RyRobotModels::create("omni"));
  EXPECT_TRUE(omni->getHasLatVel());
  std::unique_ptr<RyRobotParams> ring(RyRobotModels::create("ringbot"));
  // Twenty-four sonar spread evenly stand 15 degrees apart. Unit 0 faces 90 and the numbers run
  // clockwise, so unit 6 faces 90 - 6 * 15 = 0.
  EXPECT_EQ(ring->getSonarNum(), 24);
  EXPECT_EQ(ring->getSonarUnitHeading(0), 90);
  EXPECT_EQ(ring->getSonarUnitHeading(6), 0);
}
