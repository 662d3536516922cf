/*
 * Checks how server modes hand control to one another: through a lock and queue, pending idle work
 * or a default mode, and how a client hears of it. The active mode and the queue belong to the
 * RyServerMode class and are read through static calls, so the modes of a test share them. Some
 * handovers happen inside activate() and deactivate(), others when the test calls modeUserTask().
 * Idle work runs on a thread other than the test's, so its effects are polled for.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>

#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyRobot.h"
#include "RyServerBase.h"
#include "RyServerMode.h"
#include "RyServerModeIdle.h"
#include "RyUtil.h"

namespace
{
// The condition is evaluated once more after the loop, so one that turns true just at the limit
// still counts. It must therefore give the same answer when asked again.
bool waitFor(const std::function<bool()> &done, int msecs = 5000)
{
  RyTime start;
  while (!done() && start.msecSince() < msecs)
    RyUtil::sleep(1);
  return done();
}

// The hooks only count or follow a flag: a request to unlock is recorded but not acted on, so a
// locked mode stays active until the test deactivates it.
class TestMode : public RyServerMode
{
public:
  TestMode(RyRobot *robot, RyServerBase *server, const char *name)
    : RyServerMode(robot, server, name)
  {
  }
  void activate() override { baseActivate(); }
  void deactivate() override { baseDeactivate(); }
  void requestUnlock() override { ++unlockRequests; }
  void checkDefault() override
  {
    if (wantsDefault)
      activate();
  }
  int unlockRequests = 0;
  bool wantsDefault = false;
};

/// An idle callback that holds the server's idle processing pending until
/// it is released.
struct IdleWork
{
  IdleWork() : cb(this, &IdleWork::run) {}
  void run()
  {
    while (!released)
      RyUtil::sleep(1);
  }
  std::atomic<bool> released{false};
  RyFunctorC<IdleWork> cb;
};

struct ModeFixture : public ::testing::Test
{
  // The robot and the server outlive the modes of each test.
  RyRobot robot{"modes", false, true, false};
  RyServerBase server{false, "Modes", false, "", "", false, false, false, false, true};
};
}

TEST_F(ModeFixture, ALockedModeQueuesTheNextOneUntilItDeactivates)
{
  TestMode a(&robot, &server, "a");
  TestMode b(&robot, &server, "b");
  ASSERT_NE(RyServerMode::getIdleMode(), nullptr);
  a.activate();
  // The argument becomes the answer of willUnlockIfRequested(): false here, while the client test
  // locks with true and is told 1.
  a.lockMode(false);
  EXPECT_FALSE(RyServerMode::willUnlockIfRequested());

  // As a is locked, b is queued instead of activated, and a is asked once to unlock.
  b.activate();
  EXPECT_EQ(RyServerMode::getActiveMode(), &a);
  ASSERT_EQ(RyServerMode::getRequestedActivateModes()->size(), 1u);
  EXPECT_EQ(RyServerMode::getRequestedActivateModes()->front(), &b);
  EXPECT_EQ(a.unlockRequests, 1);

  // The deactivation itself takes b from the queue and activates it; no modeUserTask() is needed.
  a.deactivate();
  EXPECT_EQ(RyServerMode::getActiveMode(), &b);
  EXPECT_TRUE(b.isActive());
  EXPECT_FALSE(a.isActive());
  EXPECT_TRUE(RyServerMode::getRequestedActivateModes()->empty());
  EXPECT_EQ(RyServerMode::getLastActiveMode(), &a);

  // Activating the active mode again goes through a deactivation.
  b.activate();
  EXPECT_EQ(RyServerMode::getActiveMode(), &b);
}

TEST_F(ModeFixture, TheIdleModeTakesOverWhileIdleProcessingIsPending)
{
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  TestMode a(&robot, &server, "a");
  TestMode b(&robot, &server, "b");
  RyServerModeIdle *idle = RyServerMode::getIdleMode();
  ASSERT_NE(idle, nullptr);
  a.activate();

  IdleWork work;
  ASSERT_TRUE(server.addIdleSingleShotCallback(&work.cb));
  ASSERT_TRUE(server.isIdleProcessingPending());
  // Since a is not locked, only the pending work keeps b from taking over. The idle mode remembers
  // a as interrupted, while the queue holds b alone.
  b.activate();
  EXPECT_EQ(RyServerMode::getActiveMode(), idle);
  EXPECT_EQ(idle->getModeInterrupted(), &a);
  EXPECT_FALSE(a.isActive());
  ASSERT_EQ(RyServerMode::getRequestedActivateModes()->size(), 1u);
  EXPECT_EQ(RyServerMode::getRequestedActivateModes()->front(), &b);

  // Still pending: the idle mode stays.
  RyServerMode::modeUserTask();
  EXPECT_EQ(RyServerMode::getActiveMode(), idle);

  work.released = true;
  ASSERT_TRUE(waitFor([&]() { return !server.isIdleProcessingPending(); }));
  RyServerMode::modeUserTask();
  EXPECT_EQ(RyServerMode::getActiveMode(), &b);
  EXPECT_TRUE(RyServerMode::getRequestedActivateModes()->empty());
}

TEST_F(ModeFixture, IdleWorkWaitsUntilTheActiveModeHasBeenQuietForTwoSeconds)
{
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  TestMode a(&robot, &server, "a");
  a.activate();
  std::atomic<int> runs{0};
  struct Counter
  {
    std::atomic<int> *runs;
    void run() { ++*runs; }
  } counter{&runs};
  RyFunctorC<Counter> work(&counter, &Counter::run);
  ASSERT_TRUE(server.addIdleSingleShotCallback(&work));

  // While the mode reports activity every 50 ms, the idle work waits.
  RyTime busy;
  while (busy.msecSince() < 1200)
  {
    a.setActivityTimeToNow();
    RyUtil::sleep(50);
  }
  EXPECT_EQ(runs.load(), 0) << "idle work ran while the mode was busy";
  EXPECT_TRUE(server.isIdleProcessingPending());

  // Quiet for two whole seconds: it runs.
  ASSERT_TRUE(waitFor([&]() { return runs.load() == 1; }));
  // Counted from the last report in the busy loop. The wait allows 5 s, which leaves about 3 s
  // beyond the two quiet seconds.
  EXPECT_GE(a.getActivityTime().msecSince(), 2000);

  // With no mode active, idle work runs whatever an inactive mode reports.
  ASSERT_TRUE(server.addIdleSingleShotCallback(&work));
  a.deactivate();
  ASSERT_EQ(RyServerMode::getActiveMode(), nullptr);
  // Each poll renews a's activity time, so two quiet seconds counted from it could not pass during
  // this wait. The count carries on from the first run, hence 2.
  ASSERT_TRUE(waitFor([&]() {
    a.setActivityTimeToNow();
    return runs.load() == 2;
  }));
}

TEST_F(ModeFixture, ADefaultModeStepsInWhenNothingIsActive)
{
  LogCapture capture;
  TestMode a(&robot, &server, "a");
  TestMode fallback(&robot, &server, "fallback");
  fallback.addAsDefaultMode();
  fallback.wantsDefault = true;
  RyServerMode::modeUserTask();
  EXPECT_EQ(RyServerMode::getActiveMode(), &fallback);
  // With the default already active, a second pass must not activate it again: one log line over
  // both passes.
  RyServerMode::modeUserTask();
  int lines = 0;
  for (const std::string &line : LogCapture::lines())
    lines += line.find("Activated fallback mode as default") != std::string::npos;
  EXPECT_EQ(lines, 1);

  // When the active mode goes, the default mode is asked again.
  a.activate();
  EXPECT_EQ(RyServerMode::getActiveMode(), &a);
  // The fallback returns here without another modeUserTask().
  a.deactivate();
  EXPECT_EQ(RyServerMode::getActiveMode(), &fallback);
}

TEST_F(ModeFixture, ClientsAreToldTheActiveModeAndItsLock)
{
  TestMode a(&robot, &server, "a");
  RyGlobalFunctor2<RyServerClient *, RyNetPacket *> none;
  ASSERT_TRUE(a.addModeData("aCommand", "", &none, "none", "none"));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  server.runAsync();
  RyClientBase client;
  ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));

  struct Info
  {
    Info() : cb(this, &Info::got) {}
    void got(RyNetPacket *packet)
    {
      char name[64];
      packet->bufToStr(name, sizeof(name));
      mode = name;
      locked = packet->readUInt8();
      willUnlock = packet->readUInt8();
      ++count;
    }
    std::string mode;
    int locked = -1;
    int willUnlock = -1;
    int count = 0;
    RyFunctor1C<Info, RyNetPacket *> cb;
  } info;
  ASSERT_TRUE(client.addHandler("getModeInfo", &info.cb));
  // Asked for once; later changes of mode and lock arrive without a new request.
  ASSERT_TRUE(client.request("getModeInfo", -1));
  // waitFor() only sleeps, but this client handles its packets when the test runs its cycle, so
  // the wait has to turn it between checks.
  auto cycleUntil = [&](const std::function<bool()> &done) {
    RyTime start;
    while (!done() && start.msecSince() < 5000)
    {
      client.runCycle();
      RyUtil::sleep(1);
    }
    return done();
  };
  ASSERT_TRUE(cycleUntil([&]() { return info.count >= 1; }));
  EXPECT_EQ(info.mode, "");

  a.activate();
  ASSERT_TRUE(cycleUntil([&]() { return info.mode == "a"; }));
  EXPECT_EQ(info.locked, 0);
  a.lockMode(true);
  ASSERT_TRUE(cycleUntil([&]() { return info.locked == 1; }));
  EXPECT_EQ(info.willUnlock, 1);
  a.unlockMode();
  ASSERT_TRUE(cycleUntil([&]() { return info.locked == 0; }));
  client.disconnect();
  server.stopRunning();
}
