// Routing of Qt's messages into the library's log.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "RyLog.h"
#include "RyQMessageHandler.h"

namespace {

// Sends the log to a scratch file for one test and reads it back.
class RyQMessageHandlerTest : public ::testing::Test
{
protected:
  // Each test gets a directory of its own, so runs side by side do not share a log file. Without
  // RY_TEST_TMP, or when it names a directory that is not there, the directory is made under /tmp.
  void SetUp() override
  {
    const char *base = std::getenv("RY_TEST_TMP");
    std::string pattern = std::string(base ? base : "/tmp") + "/ryqlogXXXXXX";
    // The build's scratch directory may not exist yet.
    if (base != nullptr && access(base, F_OK) != 0)
      pattern = "/tmp/ryqlogXXXXXX";
    // mkdtemp writes the chosen name over the six X in place, so it needs a writable buffer that
    // ends in a zero byte.
    std::vector<char> dir(pattern.begin(), pattern.end());
    dir.push_back('\0');
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    myDir = dir.data();
    myFile = myDir + "/log.txt";
    const char *level = std::getenv("RYLOG_LEVEL");
    if (level != nullptr) {
      // The variable is gone while the test runs, and TearDown puts the saved value back.
      mySavedLevel = level;
      unsetenv("RYLOG_LEVEL");
    }
  }

  void TearDown() override
  {
    // A null handler brings back Qt's default one. This also covers a test that stopped before its
    // own reset.
    qInstallMessageHandler(nullptr);
    RyLog::init(RyLog::StdOut, RyLog::Normal);
    // rmdir removes only an empty directory, so the file has to go first.
    std::remove(myFile.c_str());
    rmdir(myDir.c_str());
    if (!mySavedLevel.empty())
      setenv("RYLOG_LEVEL", mySavedLevel.c_str(), 1);
  }

  void startLog(RyLog::LogLevel level)
  {
    ASSERT_TRUE(RyLog::init(RyLog::File, level, myFile.c_str()));
  }

  // Closes the log before reading, so whatever was still buffered is in the file. A test that
  // wants to log more has to call startLog() again.
  std::string readLog()
  {
    RyLog::close();
    std::ifstream in(myFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::string myDir;
  std::string myFile;
  std::string mySavedLevel;
};

const QMessageLogContext NO_CONTEXT;

} // namespace

TEST_F(RyQMessageHandlerTest, QtMessagesReachTheLogUnchanged)
{
  startLog(RyLog::Verbose);
  qInstallMessageHandler(RyQ::qtMessageHandler);
  // The percent signs arrive as finished text. A handler that used the message as a format again
  // would look for arguments that do not exist.
  qWarning("%s", "100% done: %s %n %d");
  qDebug("debug %d", 7);
  qDebug("%s", "map \xD0\x9A\xD0\xB0.map");
  qInstallMessageHandler(nullptr);
  EXPECT_EQ(readLog(), "100% done: %s %n %d\ndebug 7\nmap \xD0\x9A\xD0\xB0.map\n");
}

// The handler is called directly because a real qFatal() would end the process after the handler
// returns.
TEST_F(RyQMessageHandlerTest, LevelsFollowTheMessageType)
{
  startLog(RyLog::Terse);
  RyQ::qtMessageHandler(QtDebugMsg, NO_CONTEXT, "debug line");
  RyQ::qtMessageHandler(QtWarningMsg, NO_CONTEXT, "warning line");
  RyQ::qtMessageHandler(QtFatalMsg, NO_CONTEXT, "it broke %1 %s");
  // 42 is no value of QtMsgType. Such a message is dropped here and also at Verbose below, where
  // debug lines do pass.
  RyQ::qtMessageHandler(static_cast<QtMsgType>(42), NO_CONTEXT, "unknown kind");
  EXPECT_EQ(readLog(), "RyQFatal: it broke %1 %s\n");

  // The same file is opened again, and the text expected below holds nothing of the Terse round,
  // so init() has to start the file afresh.
  startLog(RyLog::Normal);
  RyQ::qtMessageHandler(QtDebugMsg, NO_CONTEXT, "debug line");
  RyQ::qtMessageHandler(QtWarningMsg, NO_CONTEXT, "warning line");
  RyQ::qtMessageHandler(QtCriticalMsg, NO_CONTEXT, "critical line");
  RyQ::qtMessageHandler(QtInfoMsg, NO_CONTEXT, "info line");
  EXPECT_EQ(readLog(), "warning line\ncritical line\n");

  startLog(RyLog::Verbose);
  RyQ::qtMessageHandler(QtDebugMsg, NO_CONTEXT, "debug line");
  RyQ::qtMessageHandler(QtInfoMsg, NO_CONTEXT, "info line");
  RyQ::qtMessageHandler(static_cast<QtMsgType>(42), NO_CONTEXT, "unknown kind");
  EXPECT_EQ(readLog(), "debug line\ninfo line\n");
}
