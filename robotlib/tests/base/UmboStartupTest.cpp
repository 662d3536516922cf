/*
 * Checks how the library starts, ends and reacts to signals. Most cases register Marker callbacks,
 * call Umbo in a child process and let it end by _exit, through Umbo or by a signal; the parent
 * then compares the exit status and matches a pattern against standard error. Log lines and Marker
 * texts share that stream, so one pattern can check their order too. The last test calls
 * RySignalHandler directly in the test process.
 */
#include "LogCapture.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RySignalHandler.h"
#include "Umbo.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <signal.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The library starts once per process, and signals end it: each case runs in
// a child process of its own (death tests), which reports on standard error.
namespace
{
// Death tests match their pattern against standard error alone, so log lines sent elsewhere could
// not be checked.
void logToStderr()
{
  RyLog::init(RyLog::StdErr, RyLog::Verbose);
}

// Counts its calls and reports each on standard error.
class Marker
{
public:
  explicit Marker(const char *text) : myText(text) {}
  void mark()
  {
    ++myCount;
    fprintf(stderr, "[%s]", myText);
  }
  bool markWithResult()
  {
    mark();
    return myResult;
  }
  void setResult(bool result) { myResult = result; }
  int count() const { return myCount; }

private:
  const char *myText;
  int myCount = 0;
  bool myResult = true;
};

// Waits for a signal to end the process; gives up after a few seconds.
void waitToBeEnded()
{
  // 500 waits of 10 ms make 5 seconds. No case expects status 7, so a signal that does not end the
  // process fails the test instead of hanging it.
  for (int i = 0; i < 500; ++i)
    usleep(10000);
  fprintf(stderr, "still running");
  _exit(7);
}

class UmboStartupDeathTest : public ::testing::Test
{
protected:
  // In this style the child starts the test program afresh instead of only forking, so code placed
  // before an EXPECT_EXIT in a test runs in the child as well.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
} // namespace

TEST_F(UmboStartupDeathTest, TheEnvironmentCanStartTheSignalThread)
{
  // init is asked for SigHandleNone, so the override has to come from the environment, which must
  // be set before init. The functors stay valid on the child's stack because waitToBeEnded never
  // returns.
  EXPECT_EXIT(
      {
        logToStderr();
        setenv("UMBO_SIGHANDLE_METHOD", "THREAD", 1);
        Marker atExit("exit callback");
        RyFunctorC<Marker> exitCB(&atExit, &Marker::mark);
        Umbo::addExitCallback(&exitCB, 50);
        Umbo::init(Umbo::SigHandleNone, false, true);
        // Sent to the process: only the signal thread takes it.
        kill(getpid(), SIGTERM);
        waitToBeEnded();
      },
      ::testing::ExitedWithCode(0),
      "Overriding signal handler method with THREAD from UMBO_SIGHANDLE_METHOD environment "
      "variable\\..*Umbo: Received signal 'SIGTERM'\\. Exiting\\..*\\[exit callback\\]");

  // Only the exact words count; anything else is reported and ignored.
  EXPECT_EXIT(
      {
        logToStderr();
        setenv("UMBO_SIGHANDLE_METHOD", "thread", 1);
        Umbo::init(Umbo::SigHandleNone, false, true);
        kill(getpid(), SIGTERM);
        waitToBeEnded();
      },
      ::testing::KilledBySignal(SIGTERM), "Overriding signal handler method with thread");
}

// The last argument of init picks the reaction: true exits with status 0, false shuts down and
// lets the process go on. raise returns only after the handler has run in this thread, so the
// second case can read the count at once; status 5 shows that the case ended itself.
TEST_F(UmboStartupDeathTest, ASignalExitsOrShutsDownAsAsked)
{
  EXPECT_EXIT(
      {
        logToStderr();
        unsetenv("UMBO_SIGHANDLE_METHOD");
        Marker atExit("exit callback");
        RyFunctorC<Marker> exitCB(&atExit, &Marker::mark);
        Umbo::addExitCallback(&exitCB, 50);
        Umbo::init(Umbo::SigHandleSingle, false, true);
        raise(SIGINT);
        waitToBeEnded();
      },
      ::testing::ExitedWithCode(0),
      "Umbo: Received signal 'SIGINT'\\. Exiting\\..*\\[exit callback\\]");

  // Shutting down stops the robots, runs the uninit callbacks once, and the
  // process goes on; a second signal during the shutdown does nothing.
  EXPECT_EXIT(
      {
        logToStderr();
        unsetenv("UMBO_SIGHANDLE_METHOD");
        Marker atUninit("uninit");
        RyFunctorC<Marker> uninitCB(&atUninit, &Marker::mark);
        Umbo::addUninitCallback(&uninitCB, 2);
        Umbo::init(Umbo::SigHandleSingle, false, false);
        raise(SIGHUP);
        raise(SIGTERM);
        fprintf(stderr, "uninit=%d running=%d", atUninit.count(), Umbo::getRunning());
        _exit(5);
      },
      ::testing::ExitedWithCode(5),
      "Umbo: Received signal 'SIGHUP'\\. Shutting down\\..*uninit=1 running=0");
}

// A fault of the running code ends the process by that fault: the process
// cannot go on, and exiting with status 0 would report success.
TEST_F(UmboStartupDeathTest, AFaultSignalEndsTheProcessByThatSignal)
{
  // init is told to exit on signals here too, yet SIGFPE must still end the child after the log
  // line. KilledBySignal accepts no ordinary exit, whatever its status.
  EXPECT_EXIT(
      {
        logToStderr();
        unsetenv("UMBO_SIGHANDLE_METHOD");
        Umbo::init(Umbo::SigHandleSingle, false, true);
        raise(SIGFPE);
        waitToBeEnded();
      },
      ::testing::KilledBySignal(SIGFPE), "Umbo: Received signal 'SIGFPE'");
}

TEST_F(UmboStartupDeathTest, InitRunsOnceAndFindsTheDirectory)
{
  // The second init meets a changed UMBO and must do nothing: the count stays 1, and both
  // directories keep the first value with its separator added (/opt/robot becomes /opt/robot/).
  EXPECT_EXIT(
      {
        logToStderr();
        unsetenv("UMBO_SIGHANDLE_METHOD");
        setenv("UMBO", "/opt/robot", 1);
        Marker atInit("init");
        RyFunctorC<Marker> initCB(&atInit, &Marker::mark);
        Umbo::addInitCallback(&initCB, 2);
        Umbo::init(Umbo::SigHandleNone, true, true);
        setenv("UMBO", "/elsewhere", 1);
        Umbo::init(Umbo::SigHandleNone, true, true);
        fprintf(stderr, "init=%d dir=%s config=%s running=%d", atInit.count(),
                Umbo::getDirectory(), Umbo::getConfig()->getBaseDirectory(),
                Umbo::getRunning());
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "init=1 dir=/opt/robot/ config=/opt/robot/ running=1");

  EXPECT_EXIT(
      {
        logToStderr();
        setenv("UMBO", "", 1);
        Umbo::init(Umbo::SigHandleNone, false, true);
        fprintf(stderr, "dir=%s", Umbo::getDirectory());
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "dir=/$");

  if (access("/etc/Umbo", F_OK) != 0)
  {
    EXPECT_EXIT(
        {
          logToStderr();
          unsetenv("UMBO");
          Umbo::init(Umbo::SigHandleNone, false, true);
          fprintf(stderr, "dir=[%s]", Umbo::getDirectory());
          _exit(0);
        },
        ::testing::ExitedWithCode(0),
        "NonCritical Error: UMBO could not find where it is located\\..*dir=\\[\\]");
  }
}

TEST_F(UmboStartupDeathTest, ShutdownRunsOnceWhenTwoThreadsAsk)
{
  // The count is read after both joins, when neither thread can still change it; a second run of
  // the callback would give 2.
  EXPECT_EXIT(
      {
        Marker atUninit("uninit");
        RyFunctorC<Marker> uninitCB(&atUninit, &Marker::mark);
        Umbo::addUninitCallback(&uninitCB, 2);
        std::thread one(&Umbo::shutdown);
        std::thread two(&Umbo::shutdown);
        one.join();
        two.join();
        fprintf(stderr, "uninit=%d", atUninit.count());
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "uninit=1$");
}

namespace
{
void exitNowWithCallbacks()
{
  Marker atExit("exit callback");
  Marker atUninit("uninit");
  RyFunctorC<Marker> exitCB(&atExit, &Marker::mark);
  RyFunctorC<Marker> uninitCB(&atUninit, &Marker::mark);
  Umbo::addExitCallback(&exitCB, 50);
  Umbo::addUninitCallback(&uninitCB, 2);
  Umbo::exitNow(4);
}

// A function of its own because EXPECT_EXIT is a macro: the commas between the declarations and in
// the template arguments would split its argument.
void parseWithARefusalAtFifty()
{
  logToStderr();
  Marker ten("10"), thirty("30"), fifty("50"), seventy("70");
  fifty.setResult(false);
  typedef RyRetFunctorC<bool, Marker> Parse;
  Parse at10(&ten, &Marker::markWithResult);
  Parse at30(&thirty, &Marker::markWithResult);
  Parse at50(&fifty, &Marker::markWithResult);
  Parse at70(&seventy, &Marker::markWithResult);
  at10.setName("ten");
  // Added out of order on purpose: the calls must follow the positions 10, 30, 50. The one at 50
  // returns false, so 70 is not called and parseArgs returns false. Only at10 has a name, which
  // covers both wordings of the log.
  Umbo::addParseArgsCB(&at30, 30);
  Umbo::addParseArgsCB(&at70, 70);
  Umbo::addParseArgsCB(&at10, 10);
  Umbo::addParseArgsCB(&at50, 50);
  Umbo::setParseArgLogLevel(RyLog::Terse);
  bool ok = Umbo::parseArgs();
  fprintf(stderr, "result=%d", ok);
  _exit(0);
}
} // namespace

TEST_F(UmboStartupDeathTest, ExitNowSkipsTheExitCallbacks)
{
  EXPECT_EXIT(exitNowWithCallbacks(), ::testing::ExitedWithCode(4), "^\\[uninit\\]$");
}

TEST_F(UmboStartupDeathTest, ParsingArgumentsStopsAtTheFirstRefusal)
{
  EXPECT_EXIT(parseWithARefusalAtFifty(), ::testing::ExitedWithCode(0),
              "Umbo: Parsing arguments\nUmbo: Calling parse arg functor 'ten' \\(10\\)\n\\[10\\]"
              "Umbo: Calling unnamed parse arg functor \\(30\\)\n\\[30\\]"
              "Umbo: Calling unnamed parse arg functor \\(50\\)\n\\[50\\]result=0$");
}

TEST(RySignalHandlerTest, HandlersAreCalledInListOrderWithTheSignal)
{
  LogCapture log;
  std::vector<std::string> calls;
  struct Recorder
  {
    std::vector<std::string> *calls;
    const char *name;
    void handle(int sig) { calls->push_back(std::string(name) + ":" + std::to_string(sig)); }
  } first{&calls, "first"}, last{&calls, "last"};
  RyFunctor1C<Recorder, int> firstCB(&first, &Recorder::handle), lastCB(&last, &Recorder::handle);

  // signalCB is called as a plain function, so no signal is really sent. This step needs an empty
  // handler list and so comes before addHandler.
  RySignalHandler::signalCB(SIGUSR1);
  EXPECT_TRUE(log.has(
      "RySignalHandler::runThread: No handler function. Unhandled signal 'SIGUSR1' Number 10"));

  // Position 2 goes in before 1, so the order of the calls must come from the positions, not from
  // the order of adding. Position 3 is refused, which is why "last" is noted only once.
  RySignalHandler::addHandler(&lastCB, 2);
  RySignalHandler::addHandler(&firstCB, 1);
  RySignalHandler::addHandler(&lastCB, 3);
  EXPECT_TRUE(log.has("RySignalHandler::addHandler: Invalid position."));
  RySignalHandler::signalCB(SIGUSR2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first:12", "last:12"}));
  EXPECT_TRUE(log.has("RySignalHandler::runThread: Received signal 'SIGUSR2' Number 12 "));
  // The handler list outlives this test while the functors are its locals, so they must be taken
  // out before it returns.
  RySignalHandler::removeHandler(&firstCB);
  RySignalHandler::removeHandler(&lastCB);
  calls.clear();
  RySignalHandler::signalCB(SIGUSR2);
  EXPECT_TRUE(calls.empty());

  const struct
  {
    int sig;
    const char *name;
  } names[] = {{1, "SIGHUP"}, {6, "SIGIOT"}, {15, "SIGTERM"}, {16, ""},
               {17, "SIGCHLD"}, {30, "SIGPWR"}, {31, ""}, {0, ""}};
  for (const auto &n : names)
    EXPECT_STREQ(RySignalHandler::signalName(n.sig), n.name) << n.sig;

  RySignalHandler::logHandlerThread();
  EXPECT_TRUE(log.has("No signal handler thread running"));
}
