/*
 * Checks how the logger takes its settings from a configuration, either through the LogConfig
 * section or through the Log Config section that setUpForFesk adds to the global configuration. A
 * test writes a small file, has parseFile read it and then compares the logger's static members,
 * the captured standard output and the log files. The logger and the global configuration are
 * shared by the whole process, so the fixture restores both after each test.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "RyConfig.h"
#include "LogReset.h"
#include "RyLog.h"
#include "ScratchDir.h"
#include "StdoutCapture.h"
#include "Umbo.h"

namespace
{
// Puts the logger, its configuration mirrors and the library's global
// configuration back as they were, so that each test may configure the log
// freely.
class RyLogConfigTest : public ::testing::Test
{
protected:
  // Clears the variable so that the environment the tests are started from cannot affect the
  // logger through it.
  void SetUp() override { unsetenv("RYLOG_LEVEL"); }
  void TearDown() override
  {
    resetLogToStart();
    RyConfig *global = Umbo::getConfig();
    // Both callbacks are static members and would otherwise stay registered in the global
    // configuration, running again when a later test parses a file with it.
    global->removeProcessFileCB(&RyLog::ourConfigProcessFileCB);
    global->removeProcessFileCB(&RyLog::ourFeskConfigProcessFileCB);
    global->setProcessFileCallbacksLogLevel(RyLog::Verbose);
    std::list<RyConfigSection *> *sections = global->getSections();
    // The list holds plain pointers, so each section is deleted before its entry goes. erase
    // invalidates the iterator, and its return value is the next position.
    for (std::list<RyConfigSection *>::iterator it = sections->begin(); it != sections->end();)
    {
      delete *it;
      it = sections->erase(it);
    }
  }
};

// Returns the whole file as a string. A file that cannot be opened gives an empty string, so check
// exists as well where that difference matters.
std::string readText(const std::string &file)
{
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool exists(const std::string &file)
{
  struct stat info;
  return stat(file.c_str(), &info) == 0;
}
} // namespace

TEST_F(RyLogConfigTest, LogConfigSectionHoldsTheFiveSettings)
{
  RyConfig config;
  RyLog::addConfigSection(&config);
  RyConfigSection *section = config.findSection("LogConfig");
  ASSERT_NE(section, nullptr);

  const struct
  {
    const char *name;
    RyConfigArg::Type type;
    // Compared for INT arguments only; the zeros in the other rows are fillers.
    int minInt, maxInt;
  } expected[] = {
      {"LogType", RyConfigArg::INT, 0, 4},
      {"LogLevel", RyConfigArg::INT, 0, 2},
      {"LogFileName", RyConfigArg::STRING, 0, 0},
      {"LogTime", RyConfigArg::BOOL, 0, 0},
      {"LogAlsoPrint", RyConfigArg::BOOL, 0, 0},
  };
  // The arguments are walked in step with the table, so their order is checked too. This assertion
  // keeps arg from running past the end of the list.
  ASSERT_EQ(section->getParams()->size(), 5u);
  std::list<RyConfigArg>::const_iterator arg = section->getParams()->begin();
  for (const auto &e : expected)
  {
    SCOPED_TRACE(e.name);
    EXPECT_STREQ(arg->getName(), e.name);
    EXPECT_EQ(arg->getType(), e.type);
    EXPECT_EQ(arg->getPriority(), RyPriority::Advanced);
    EXPECT_EQ(arg->getDisplayHint(), nullptr);
    if (e.type == RyConfigArg::INT)
    {
      EXPECT_EQ(arg->getMinInt(), e.minInt);
      EXPECT_EQ(arg->getMaxInt(), e.maxInt);
    }
    ++arg;
  }
  EXPECT_STREQ(section->findParam("LogFileName")->getString(), "log.txt");
  EXPECT_EQ(section->findParam("LogFileName")->getMaxStrLen(), 1024u);
  EXPECT_STREQ(section->findParam("LogLevel")->getDescription(),
               "The level of logging to do, 0 for Terse, 1 for Normal, and 2 for Verbose");
}

TEST_F(RyLogConfigTest, ReadingTheSectionReinitialisesTheLogOnlyWhenSomethingChanged)
{
  ScratchDir scratch;
  const std::string logFile = scratch.file("robot.log");
  const std::string configFile =
      scratch.write("log.p", "Section LogConfig\nLogType 2\nLogLevel 2\nLogFileName " + logFile +
                                 "\nLogTime true\nLogAlsoPrint false\n");
  RyConfig config;
  RyLog::addConfigSection(&config);

  {
    StdoutCapture out;
    ASSERT_TRUE(config.parseFile(configFile.c_str()));
    // This message comes before the log moves to the file, so it is expected on standard output;
    // further down the file is checked not to contain it.
    EXPECT_NE(out.text().find("Initializing log from config"), std::string::npos);
    EXPECT_NE(out.text().find("RyLog::init:  File(" + logFile +
                              ")\t Verbose\t Logging Time\t Not also printing\n"),
              std::string::npos)
        << out.text();
  }
  EXPECT_EQ(RyLog::ourType, RyLog::File);
  EXPECT_EQ(RyLog::ourLevel, RyLog::Verbose);
  EXPECT_EQ(RyLog::ourFileName, logFile);
  EXPECT_TRUE(RyLog::ourLoggingTime);
  EXPECT_FALSE(RyLog::ourAlsoPrint);
  RyLog::log(RyLog::Verbose, "first line");
  EXPECT_NE(readText(logFile).find("first line"), std::string::npos);

  // The same values again: nothing logged, the file neither reopened nor
  // emptied.
  {
    StdoutCapture out;
    ASSERT_TRUE(config.parseFile(configFile.c_str()));
    EXPECT_EQ(out.text(), "");
  }
  const std::string text = readText(logFile);
  EXPECT_NE(text.find("first line"), std::string::npos);
  EXPECT_EQ(text.find("Initializing log from config"), std::string::npos) << text;

  // A value out of its bounds fails the read and leaves the log alone.
  scratch.write("bad.p", "Section LogConfig\nLogLevel 0\nLogType 5\n");
  // LogLevel 0 is valid and comes first, but LogType 5 is above its maximum of 4. The whole read
  // fails, so the good level must not stick either.
  EXPECT_FALSE(config.parseFile(scratch.file("bad.p").c_str()));
  EXPECT_EQ(RyLog::ourType, RyLog::File);
  EXPECT_EQ(RyLog::ourLevel, RyLog::Verbose);
  EXPECT_EQ(RyLog::ourConfigLogLevel, RyLog::Verbose) << "the failed read is undone";
}

TEST_F(RyLogConfigTest, ApplicationManagerModeLogsToRotatingFilesInTheDirectory)
{
  ScratchDir scratch;
  // The directory is accepted with or without a trailing slash, and exactly one slash is stored.
  const struct
  {
    std::string prefix;
    std::string expected;
  } prefixes[] = {{scratch.path(), scratch.path() + "/"},
                  {scratch.path() + "/", scratch.path() + "/"}};
  for (const auto &p : prefixes)
  {
    {
      StdoutCapture out;
      RyLog::setUpForFesk(p.prefix.c_str(), RyLog::Terse, 0.001);
    }
    EXPECT_EQ(RyLog::ourFeskPrefix, p.expected);
  }

  EXPECT_TRUE(RyLog::ourUseFeskBehavior);
  EXPECT_EQ(RyLog::ourType, RyLog::File);
  EXPECT_EQ(RyLog::ourLevel, RyLog::Terse);
  EXPECT_EQ(RyLog::ourFileName, scratch.file("log1.txt"));
  EXPECT_TRUE(RyLog::ourLoggingTime);
  EXPECT_TRUE(RyLog::ourAlsoPrint);
  EXPECT_STREQ(RyLog::ourFeskConfigLogLevel, "Terse");
  EXPECT_EQ(RyLog::ourFeskConfigLogSize, 0.001);
  // The size is configured in millions, so 0.001 becomes a limit of 1000.
  EXPECT_EQ(RyLog::ourFeskLogSize, 1000);

  RyConfigSection *section = Umbo::getConfig()->findSection("Log Config");
  ASSERT_NE(section, nullptr);
  RyConfigArg *level = section->findParam("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getType(), RyConfigArg::STRING);
  EXPECT_STREQ(level->getDisplayHint(), "Choices:Terse;;Normal;;Verbose");
  EXPECT_EQ(level->getPriority(), RyPriority::Advanced);
  RyConfigArg *size = section->findParam("LogFileSize");
  ASSERT_NE(size, nullptr);
  EXPECT_EQ(size->getMinDouble(), 0);
  EXPECT_EQ(size->getMaxDouble(), 20000);

  // A thousand characters fill log1.txt; the files then shift.
  {
    StdoutCapture out;
    // Each line has 46 characters before any time stamp, so 30 lines come to at least 1380 and
    // pass the limit of 1000.
    for (int i = 0; i < 30; ++i)
      RyLog::log(RyLog::Terse, "line %02d of a text long enough to fill the file", i);
  }
  EXPECT_TRUE(exists(scratch.file("log2.txt")));
  // log1.txt remains the file being written: it stays within the limit and holds the newest line,
  // while older text has moved on to log2.txt.
  EXPECT_LE(readText(scratch.file("log1.txt")).size(), 1000u);
  EXPECT_NE(readText(scratch.file("log1.txt")).find("line 29"), std::string::npos);
}

TEST_F(RyLogConfigTest, ApplicationManagerLevelAndSizeComeFromTheGlobalConfiguration)
{
  ScratchDir scratch;
  {
    StdoutCapture out;
    RyLog::setUpForFesk(scratch.path().c_str(), RyLog::Normal, 10);
  }
  const struct
  {
    const char *level;
    const char *size;
    RyLog::LogLevel expected;
    // The configured size times a million: 0.002 gives 2000 and 0 stays 0. 20000 would give
    // 20000000000, which does not fit a 32-bit int, so the limit is held at 2147483647.
    double limit;
    // Level names match whatever their case. An unknown one, here "loud", does not fail the read
    // but falls back to Normal and logs a complaint.
    bool complains;
  } cases[] = {
      {"verbose", "0.002", RyLog::Verbose, 2000, false},
      {"TERSE", "0", RyLog::Terse, 0, false},
      {"Normal", "20000", RyLog::Normal, 2147483647.0, false},
      {"loud", "1", RyLog::Normal, 1000000, true},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.level);
    const std::string file = scratch.write(
        "fesk.p", std::string("Section Log Config\nLevel ") + c.level + "\nLogFileSize " +
                      c.size + "\n");
    // Starts from a level other than the expected one, or the check below would pass even if the
    // read changed nothing.
    RyLog::ourLevel = c.expected == RyLog::Verbose ? RyLog::Terse : RyLog::Verbose;
    bool read;
    {
      StdoutCapture out;
      read = Umbo::getConfig()->parseFile(file.c_str());
    }
    ASSERT_TRUE(read);
    EXPECT_EQ(RyLog::ourLevel, c.expected);
    EXPECT_EQ(RyLog::ourFeskLogSize, c.limit);
    const std::string complaint =
        std::string("RyLog: Bad log level '") + c.level + "' defaulting to Normal";
    // The complaint contains this row's own level name, so text left in the file by earlier rows
    // cannot affect the result.
    EXPECT_EQ(readText(scratch.file("log1.txt")).find(complaint) != std::string::npos,
              c.complains);
  }
}

TEST_F(RyLogConfigTest, ApplicationManagerSettingsApplyBeforeTheLogConfigSection)
{
  ScratchDir scratch;
  RyConfig *global = Umbo::getConfig();
  {
    StdoutCapture out;
    RyLog::setUpForFesk(scratch.path().c_str(), RyLog::Normal, 10);
  }
  RyLog::addConfigSection(global);
  // Terse messages are logged at every level, so the callback lines still appear after the first
  // section has set the level to Terse. The order check below depends on them.
  global->setProcessFileCallbacksLogLevel(RyLog::Terse);

  // Each section asks for another level: the one applied last wins.
  const std::string file = scratch.write(
      "both.p", "Section Log Config\nLevel Terse\nSection LogConfig\nLogType 2\nLogLevel 2\n"
                "LogFileName " + scratch.file("log1.txt") + "\nLogTime true\n"
                "LogAlsoPrint true\n");
  bool read;
  {
    StdoutCapture out;
    read = global->parseFile(file.c_str());
  }
  ASSERT_TRUE(read);
  // Log Config asks for Terse and is applied first; LogLevel 2, which is Verbose, comes last and
  // stays.
  EXPECT_EQ(RyLog::ourLevel, RyLog::Verbose);

  const std::string text = readText(scratch.file("log1.txt"));
  // The number in brackets is the priority, and the higher one runs first: 210 before 200.
  size_t fesk = text.find("Processing functor 'RyLogFesk' (210)");
  size_t logConfig = text.find("Processing functor 'RyLog' (200)");
  ASSERT_NE(fesk, std::string::npos) << text;
  ASSERT_NE(logConfig, std::string::npos) << text;
  EXPECT_LT(fesk, logConfig);
  // Both sections lead to the same log1.txt, so the second initialisation must carry on with it.
  // Starting the file afresh would lose the first functor's line, which the order check needs.
  EXPECT_NE(text.find("RyLog::init: Continuing to log to the same file."), std::string::npos);
}
