#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyLoginThrottle.h"
#include "RyServerBase.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"

namespace
{
const uint32_t HOST_A = 0x0100007f;
const uint32_t HOST_B = 0x0200007f;
}

TEST(LoginThrottleTest, EachFailureFromAnAddressDoublesItsDelayUpToTheCap)
{
  long long clock = 1000;
  RyLoginThrottle throttle;
  throttle.setClock([&]() { return clock; });
  throttle.setDelays(250, 4000, 60000);

  EXPECT_EQ(throttle.checkAllowedAt(HOST_A), clock);
  // One failure at a time, each after the previous refusal went out.
  const std::vector<long long> delays = {250, 500, 1000, 2000, 4000, 4000};
  for (long long delay : delays)
  {
    long long refusal = throttle.failed(HOST_A);
    EXPECT_EQ(refusal, clock + delay);
    // Until then no login from there is checked; other addresses are.
    EXPECT_EQ(throttle.checkAllowedAt(HOST_A), refusal);
    EXPECT_EQ(throttle.checkAllowedAt(HOST_B), clock);
    clock = refusal;
    EXPECT_EQ(throttle.checkAllowedAt(HOST_A), clock);
  }
  // Failures in parallel queue up behind one another.
  long long first = throttle.failed(HOST_A);
  long long second = throttle.failed(HOST_A);
  EXPECT_EQ(second - first, 4000);
  // A quiet minute after the last refusal forgets the address.
  clock = second + 60001;
  EXPECT_EQ(throttle.failed(HOST_A), clock + 250);
  EXPECT_EQ(throttle.failed(HOST_B), clock + 250);
}

TEST(LoginThrottleTest, RefusalsPendingPerAddressAreBounded)
{
  long long clock = 0;
  RyLoginThrottle throttle;
  throttle.setClock([&]() { return clock; });
  throttle.setDelays(250, 4000, 60000);
  throttle.setMaxPendingRefusals(3);

  EXPECT_EQ(throttle.failed(HOST_A), 250);
  EXPECT_EQ(throttle.failed(HOST_A), 750);
  EXPECT_EQ(throttle.failed(HOST_A), 1750);
  EXPECT_EQ(throttle.pendingRefusals(HOST_A), 3);
  // Beyond the bound: no refusal to wait for (the caller closes at once);
  // another address is not affected.
  EXPECT_EQ(throttle.failed(HOST_A), -1);
  EXPECT_EQ(throttle.failed(HOST_B), 250);
  // Once the first refusal went out, one more may wait; the failure beyond
  // the bound still counted, so the delay has doubled once more.
  clock = 250;
  EXPECT_EQ(throttle.pendingRefusals(HOST_A), 2);
  EXPECT_EQ(throttle.failed(HOST_A), 1750 + 4000);
  EXPECT_EQ(throttle.failed(HOST_A), -1);
}

TEST(LoginThrottleTest, RightPasswordGetsInAtOnceWhileRefusalsWait)
{
  LogCapture capture(RyLog::Normal);
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  RyServerBase server(false, "Guarded");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  std::atomic<long long> clock{0};
  server.getLoginThrottle()->setClock([&]() { return clock.load(); });
  server.getLoginThrottle()->setMaxPendingRefusals(8);

  // A good login with no failure before it: accepted at once.
  ServerTestPeer first;
  ASSERT_TRUE(first.connectAndLogin(server, "editor", "pw1"));

  // Twenty connections from the same address send wrong passwords and stay
  // open: the first eight get refusals that wait, the others are closed at
  // once, without a refusal.
  std::vector<std::unique_ptr<ServerTestPeer>> guessers;
  RyNetPacket intro;
  for (int i = 0; i < 20; ++i)
  {
    guessers.emplace_back(new ServerTestPeer);
    ServerTestPeer &guesser = *guessers.back();
    ASSERT_TRUE(guesser.connect(server.getTcpPort()));
    ASSERT_TRUE(guesser.take(server, 2, &intro));
    guesser.login(guesser.readIntro(intro), "editor", "guess" + std::to_string(i));
  }
  for (int i = 0; i < 20; ++i)
  {
    ServerTestPeer &guesser = *guessers[static_cast<size_t>(i)];
    if (i < 8)
      EXPECT_FALSE(guesser.cameDuring(server, 6, 2)) << i;
    else
    {
      EXPECT_TRUE(guesser.pumpUntil(server, [&]() { return guesser.closed(); })) << i;
      EXPECT_FALSE(guesser.cameDuring(server, 6, 1)) << i;
    }
  }
  EXPECT_TRUE(LogCapture::contains("Rejected user 'editor' or password from 127.0.0.1"));
  EXPECT_TRUE(LogCapture::contains("Too many refused logins from 127.0.0.1 are waiting"));
  EXPECT_EQ(server.getLoginThrottle()->pendingRefusals(0x0100007f), 8);

  // The right password from the same address gets in at once, with the
  // clock standing still: it does not wait behind the refusals.
  ServerTestPeer late;
  ASSERT_TRUE(late.connect(server.getTcpPort()));
  ASSERT_TRUE(late.take(server, 2, &intro));
  late.login(late.readIntro(intro), "editor", "pw1");
  ASSERT_TRUE(late.take(server, 5, nullptr));
  EXPECT_FALSE(late.closed());

  // The refusals go out one after another, each waiting longer.
  clock = 249;
  EXPECT_FALSE(guessers[0]->cameDuring(server, 6, 2));
  clock = 250;
  RyNetPacket refusal;
  ASSERT_TRUE(guessers[0]->take(server, 6, &refusal));
  EXPECT_EQ(refusal.readInt16(), 1);
  clock = 749;
  EXPECT_FALSE(guessers[1]->cameDuring(server, 6, 2));
  clock = 750;
  ASSERT_TRUE(guessers[1]->take(server, 6, nullptr));
  EXPECT_FALSE(first.closed());
  EXPECT_FALSE(late.closed());
}
