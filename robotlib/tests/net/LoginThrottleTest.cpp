#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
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

TEST(LoginThrottleTest, ServerWithholdsRefusalsAndChecksNoGuessMeanwhile)
{
  LogCapture capture(RyLog::Normal);
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  RyServerBase server(false, "Guarded");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  std::atomic<long long> clock{0};
  server.getLoginThrottle()->setClock([&]() { return clock.load(); });

  // A good login with no failure before it: accepted at once.
  ServerTestPeer first;
  ASSERT_TRUE(first.connectAndLogin(server, "editor", "pw1"));

  // A wrong password: refused, but only when its delay has passed.
  ServerTestPeer guesser;
  RyNetPacket intro;
  ASSERT_TRUE(guesser.connect(server.getTcpPort()));
  ASSERT_TRUE(guesser.take(server, 2, &intro));
  guesser.login(guesser.readIntro(intro), "editor", "guess1");
  EXPECT_FALSE(guesser.cameDuring(server, 6));
  EXPECT_TRUE(LogCapture::contains("Rejected user 'editor' or password from 127.0.0.1"));

  // A second guess from the same address meanwhile, on another connection,
  // and a good login: neither is checked before the first refusal.
  ServerTestPeer second;
  ASSERT_TRUE(second.connect(server.getTcpPort()));
  ASSERT_TRUE(second.take(server, 2, &intro));
  second.login(second.readIntro(intro), "editor", "guess2");
  ServerTestPeer late;
  ASSERT_TRUE(late.connect(server.getTcpPort()));
  ASSERT_TRUE(late.take(server, 2, &intro));
  late.login(late.readIntro(intro), "editor", "pw1");
  clock = 249;
  EXPECT_FALSE(guesser.cameDuring(server, 6));
  EXPECT_FALSE(late.cameDuring(server, 5));

  clock = 250;
  RyNetPacket refusal;
  ASSERT_TRUE(guesser.take(server, 6, &refusal));
  EXPECT_EQ(refusal.readInt16(), 1);
  // Then the waiting logins are checked one at a time: the second guess
  // fails and is refused twice as late, and the good login waits for that.
  clock = 749;
  EXPECT_FALSE(second.cameDuring(server, 6));
  EXPECT_FALSE(late.cameDuring(server, 5));
  clock = 750;
  ASSERT_TRUE(second.take(server, 6, nullptr));
  ASSERT_TRUE(late.take(server, 5, nullptr));
  EXPECT_FALSE(first.closed());
}
