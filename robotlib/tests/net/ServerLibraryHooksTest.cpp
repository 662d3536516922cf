// What a server gives the library when it is asked to: a callback that
// closes it at the library's exit, and its backup time-out as a parameter
// of the library's configuration; and that it takes them back when it goes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "LogCapture.h"
#include "RyConfig.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "ScratchDir.h"
#include "SocketPair.h"
#include "Umbo.h"

namespace
{
const char *SECTION = "Connection timeouts";
const char *NAME = "HooksTestTimeoutInMins";
const char *DESCRIPTION = "Minutes a backed-up client connection is kept";

RyConfigArg *findParam(const char *name)
{
  RyConfigSection *section = Umbo::getConfig()->findSection(SECTION);
  return section != nullptr ? section->findParam(name) : nullptr;
}

/// Reads a configuration file that sets the parameter.
bool readConfig(ScratchDir &dir, const std::string &value)
{
  dir.write("server.cfg", std::string("Section ") + SECTION + "\n" + NAME + " " + value + "\n");
  return Umbo::getConfig()->parseFile(dir.file("server.cfg").c_str(), true, true);
}

/// Prints whether the server still answers a broadcast of one of its own
/// data (false once it is closed), after a mark.
struct OpenProbe
{
  OpenProbe(RyServerBase *server, const char *mark) : server(server), mark(mark) {}
  void probe()
  {
    std::fprintf(stderr, "[%s:%d]", mark, server->broadcastPacketTcp(nullptr, "identSetHereGoal"));
  }
  RyServerBase *server;
  const char *mark;
};
}

TEST(ServerLibraryHooksDeathTest, TheLibrarysExitClosesAServerThatAskedForIt)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto exitWith = [](bool addExitCallback) {
    RyServerBase server(addExitCallback, "Leaving");
    if (!server.open(0, "127.0.0.1"))
      std::_Exit(9);
    // Callbacks just before and just after the server's own (20).
    OpenProbe before(&server, "19"), after(&server, "21");
    RyFunctorC<OpenProbe> beforeCB(&before, &OpenProbe::probe), afterCB(&after, &OpenProbe::probe);
    Umbo::addExitCallback(&beforeCB, 19);
    Umbo::addExitCallback(&afterCB, 21);
    Umbo::exit(0);
  };
  EXPECT_EXIT(exitWith(true), ::testing::ExitedWithCode(0), "\\[19:1\\]\\[21:0\\]");
  EXPECT_EXIT(exitWith(false), ::testing::ExitedWithCode(0), "\\[19:1\\]\\[21:1\\]");
}

TEST(ServerLibraryHooksDeathTest, AServerThatGoesTakesItsExitCallbackBack)
{
  LogCapture log;
  {
    RyServerBase server(true, "Brief");
  }
  // Its name was given when it was added; once the server is gone, the
  // library's exit has nothing of it left to call.
  EXPECT_TRUE(log.contains("Adding callback at position 20 with name 'RyServerBaseExit'"));
  EXPECT_EXIT(Umbo::exit(4), ::testing::ExitedWithCode(4), "");
}

TEST(ServerLibraryHooksTest, TheBackupTimeoutIsAConfigurationParameterAppliedAfterReading)
{
  ScratchDir dir;
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  {
    RyServerBase server(false, "Configured", true, NAME, DESCRIPTION);
    RyConfigArg *param = findParam(NAME);
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->getType(), RyConfigArg::DOUBLE);
    EXPECT_STREQ(param->getDescription(), DESCRIPTION);
    EXPECT_EQ(param->getDouble(), 10);
    EXPECT_EQ(param->getMinDouble(), -1);
    EXPECT_EQ(param->getMaxDouble(), HUGE_VAL);
    EXPECT_EQ(param->getPriority(), RyPriority::Advanced);
    EXPECT_EQ(param->getDisplayHint(), nullptr);

    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    RyServerClient *client = server.adoptClientSocket(&pair.near, true);
    ASSERT_NE(client, nullptr);
    server.loopOnce();
    EXPECT_EQ(client->getBackupTimeout(), 10);

    // A file read sets the value, and the server's callback, run after the
    // reading, hands it to the clients already connected.
    Umbo::getConfig()->setProcessFileCallbacksLogLevel(RyLog::Normal);
    {
      LogCapture log(RyLog::Normal);
      ASSERT_TRUE(readConfig(dir, "2.5"));
      EXPECT_TRUE(log.contains("Processing functor 'RyServerBase' (-100)"));
    }
    EXPECT_EQ(param->getDouble(), 2.5);
    EXPECT_EQ(client->getBackupTimeout(), 2.5);
    // Below the lowest value it is refused and stays.
    readConfig(dir, "-3");
    EXPECT_EQ(client->getBackupTimeout(), 2.5);
    server.close();
  }
  // Gone with the server: the parameter, and the callback (a file read now
  // neither writes into the server nor calls it; the sanitizer would say).
  EXPECT_EQ(findParam(NAME), nullptr);
  LogCapture log(RyLog::Normal);
  readConfig(dir, "4");
  EXPECT_FALSE(log.contains("'RyServerBase'"));
  Umbo::getConfig()->setProcessFileCallbacksLogLevel(RyLog::Verbose);
}

TEST(ServerLibraryHooksTest, WithoutTheFlagsTheLibraryIsLeftAlone)
{
  LogCapture log;
  const char *name = "HooksTestPlainTimeoutInMins";
  RyServerBase server(false, "Plain", false, name, DESCRIPTION);
  EXPECT_EQ(findParam(name), nullptr);
  EXPECT_FALSE(log.contains("RyServerBaseExit"));
  SocketPair pair;
  ASSERT_TRUE(pair.ok);
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  RyServerClient *client = server.adoptClientSocket(&pair.near, true);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->getBackupTimeout(), -1);
}
