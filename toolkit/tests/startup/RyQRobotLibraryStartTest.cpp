// The robot library starts with the program's first robot connection: a
// networked toolkit connecting to our own server on 127.0.0.1 starts it
// once (its start-up callbacks run, it counts as running), a second
// connection does not start it again, and the program's signal handling
// stays as it was.  A process of its own, so that nothing started the
// library before.

#include <gtest/gtest.h>

#include <QPointer>
#include <csignal>
#include <cstring>
#include <vector>

#include "RyFunctor.h"
#include "RyQLiveToolkit.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyQWaitFor.h"
#include "Umbo.h"

namespace {

int ourStarts = 0;
void countStart() { ++ourStarts; }

/// The handlers of the signals the library would take over.
std::vector<void (*)(int)> signalHandlers()
{
  std::vector<void (*)(int)> handlers;
  for (int sig : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) {
    struct sigaction action;
    std::memset(&action, 0, sizeof(action));
    sigaction(sig, nullptr, &action);
    handlers.push_back(action.sa_handler);
  }
  return handlers;
}

} // namespace

TEST(RyQRobotLibraryStart, TheFirstRobotConnectionStartsTheLibraryOnceKeepingTheSignals)
{
  ASSERT_FALSE(Umbo::getRunning()) << "nothing may start the library before the first connection";
  static RyGlobalFunctor started(&countStart);
  Umbo::addInitCallback(&started, 2);
  // The program's own handler of one signal, and the others as they are.
  struct sigaction own;
  std::memset(&own, 0, sizeof(own));
  own.sa_handler = SIG_IGN;
  struct sigaction previous;
  sigaction(SIGHUP, &own, &previous);
  const std::vector<void (*)(int)> before = signalHandlers();

  RyQTestEnv env;
  RyQTestRobotServer robot({{1000, 1000}, {1100, 1000}});
  ASSERT_TRUE(robot.start());
  QPointer<RyQLiveToolkit> first = new RyQLiveToolkit(env.getNextRobotId(), robot.port());
  RyQRobotToolkit::setIt(first);
  first->init();
  ASSERT_TRUE(ryqWaitFor([&] { return first->isInitialized(); }));
  EXPECT_TRUE(first->getErrorMessage().isEmpty()) << first->getErrorMessage().toStdString();
  EXPECT_TRUE(Umbo::getRunning());
  EXPECT_EQ(ourStarts, 1);
  EXPECT_EQ(signalHandlers(), before) << "the library took over a signal";

  // Another connection finds the library running.
  QPointer<RyQLiveToolkit> second = new RyQLiveToolkit(env.getNextRobotId(), robot.port());
  RyQRobotToolkit::setIt(second);
  second->init();
  ASSERT_TRUE(ryqWaitFor([&] { return second->isInitialized(); }));
  EXPECT_EQ(ourStarts, 1);
  EXPECT_EQ(signalHandlers(), before);

  for (RyQLiveToolkit *toolkit : {first.data(), second.data()}) {
    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    env.removeToolkit(toolkit->robotId());
    delete toolkit;
  }
  robot.stop();
  sigaction(SIGHUP, &previous, nullptr);
}
