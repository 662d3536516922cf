#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyLoginThrottle.h"
#include "RyServerBase.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"

namespace
{
const uint32_t HOST_A = 0x0100007f;
const uint32_t HOST_B = 0x0200007f;
}

TEST(LoginThrottleTest, PausesStartAfterTheFreeFailuresDoubleAndAreCapped)
{
  long long clock = 1000;
  RyLoginThrottle throttle;
  throttle.setClock([&]() { return clock; });
  throttle.setPenalties(1000, 300000, 60000, 2);

  // One failure at a time, each when the pause before it ran out.
  const std::vector<long long> pauses = {0,     0,     1000,   2000,   4000,   8000,  16000,
                                         32000, 64000, 128000, 256000, 300000, 300000};
  for (size_t i = 0; i < pauses.size(); ++i)
  {
    EXPECT_FALSE(throttle.isPenalised(HOST_A)) << i;
    EXPECT_EQ(throttle.failed(HOST_A), pauses[i]) << i;
    EXPECT_EQ(throttle.penaltyLeft(HOST_A), pauses[i]) << i;
    EXPECT_EQ(throttle.isPenalised(HOST_A), pauses[i] > 0) << i;
    // Another address is never held up by this one.
    EXPECT_FALSE(throttle.isPenalised(HOST_B)) << i;
    clock += pauses[i] - 1;
    EXPECT_EQ(throttle.isPenalised(HOST_A), pauses[i] > 0) << i;
    clock += 1;
  }
  EXPECT_EQ(throttle.failures(HOST_B), 0);
  EXPECT_EQ(throttle.failed(HOST_B), 0);
}

TEST(LoginThrottleTest, FailuresAreForgivenOneForEachQuietInterval)
{
  long long clock = 0;
  RyLoginThrottle throttle;
  throttle.setClock([&]() { return clock; });
  throttle.setPenalties(1000, 300000, 60000, 2);
  for (int i = 0; i < 6; ++i)
    throttle.failed(HOST_A);
  EXPECT_EQ(throttle.failures(HOST_A), 6);
  EXPECT_EQ(throttle.penaltyLeft(HOST_A), 8000);

  // The quiet time counts from the end of the pause: waiting out a pause
  // forgives nothing.
  struct Case
  {
    long long quietMs;
    int failuresAfter;
  };
  const std::vector<Case> cases = {{67999, 6}, {1, 5}, {60000, 4}, {120000, 2}, {600000, 0}};
  for (const Case &c : cases)
  {
    clock += c.quietMs;
    EXPECT_EQ(throttle.failures(HOST_A), c.failuresAfter) << clock;
  }
  // Forgiven: the next failures are free again.
  EXPECT_EQ(throttle.failed(HOST_A), 0);
  EXPECT_EQ(throttle.failed(HOST_A), 0);
  EXPECT_EQ(throttle.failed(HOST_A), 1000);

  // The count is bounded, so an address that failed a thousand times is
  // forgiven within a bounded time too: the longest pause, then a quiet
  // interval for each failure that counts.
  for (int i = 0; i < 1000; ++i)
    throttle.failed(HOST_B);
  EXPECT_EQ(throttle.penaltyLeft(HOST_B), 300000);
  clock += 300000 + 12 * 60000;
  EXPECT_EQ(throttle.failures(HOST_B), 0);
  EXPECT_FALSE(throttle.isPenalised(HOST_B));
}

TEST(LoginThrottleTest, TheTableOfAddressesIsBoundedAndKeepsTheMostPenalised)
{
  long long clock = 0;
  RyLoginThrottle throttle;
  throttle.setClock([&]() { return clock; });
  for (int i = 0; i < 8; ++i)
    throttle.failed(HOST_A);
  const long long left = throttle.penaltyLeft(HOST_A);
  ASSERT_GT(left, 0);
  // Many addresses fail once each: the table stays bounded, and the ones
  // with nothing to remember go before the penalised one.
  for (uint32_t i = 0; i < RyLoginThrottle::MAX_ADDRESSES + 500; ++i)
    throttle.failed(0x0a000000u + i);
  EXPECT_LE(throttle.addressCount(), RyLoginThrottle::MAX_ADDRESSES);
  EXPECT_EQ(throttle.penaltyLeft(HOST_A), left);
  EXPECT_EQ(throttle.failures(HOST_A), 8);
  // Once forgiven they are dropped.
  clock += 60LL * 60 * 1000;
  throttle.failed(HOST_B);
  EXPECT_EQ(throttle.addressCount(), 1u);
}

namespace
{
/// A server with one user, its penalties on an injected clock.
struct GuardedServer
{
  GuardedServer()
  {
    std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
    ok = server.loadUserInfo("users.txt", dir.path().c_str()) && server.open(0, "127.0.0.1");
    server.getLoginThrottle()->setClock([this]() { return clock.load(); });
  }

  enum Outcome
  {
    CLOSED_UNANSWERED, ///< closed before the intro, or after the login without an answer
    REFUSED,           ///< the password was judged wrong
    ACCEPTED           ///< the password was judged right
  };

  /// One connection, one login: what came of it.
  Outcome tryLogin(const std::string &password, const char *from = nullptr)
  {
    ServerTestPeer peer;
    if (!peer.connect(server.getTcpPort(), from))
      return CLOSED_UNANSWERED;
    return loginOn(peer, password);
  }

  Outcome loginOn(ServerTestPeer &peer, const std::string &password)
  {
    peer.pumpUntil(server, [&]() { return peer.closed() || has(peer, 2); });
    RyNetPacket intro;
    for (const RyNetPacket &packet : peer.myPackets)
      if (packet.getCommand() == 2)
        intro = packet;
    if (!has(peer, 2))
      return CLOSED_UNANSWERED;
    return loginWithIntro(peer, intro, password);
  }

  Outcome loginWithIntro(ServerTestPeer &peer, const RyNetPacket &intro,
                         const std::string &password)
  {
    peer.login(peer.readIntro(intro), "editor", password);
    peer.pumpUntil(server, [&]() { return peer.closed() || has(peer, 5) || has(peer, 6); });
    if (has(peer, 5))
      return ACCEPTED;
    return has(peer, 6) ? REFUSED : CLOSED_UNANSWERED;
  }

  static bool has(const ServerTestPeer &peer, uint16_t command)
  {
    for (const RyNetPacket &packet : peer.myPackets)
      if (packet.getCommand() == command)
        return true;
    return false;
  }

  ScratchDir dir;
  RyServerBase server{false, "Guarded"};
  std::atomic<long long> clock{0};
  bool ok = false;
};
}

TEST(LoginThrottleTest, AGuesserGetsFewGuessesJudgedAndOthersGetInAtOnce)
{
  LogCapture capture(RyLog::Normal);
  GuardedServer guarded;
  ASSERT_TRUE(guarded.ok);

  // One connection per guess, a guess every 0.3 s for a minute; the
  // password is the 150th of the guesser's list.
  int judged = 0;
  int unanswered = 0;
  bool found = false;
  RyTime took;
  for (int guess = 0; guess < 200; ++guess)
  {
    const std::string password = guess == 149 ? "pw1" : "guess" + std::to_string(guess);
    GuardedServer::Outcome outcome = guarded.tryLogin(password);
    judged += outcome != GuardedServer::CLOSED_UNANSWERED;
    unanswered += outcome == GuardedServer::CLOSED_UNANSWERED;
    found = found || outcome == GuardedServer::ACCEPTED;

    if (guess == 100)
    {
      // Meanwhile the right password from another address gets in at once
      // (the clock stands still).
      ServerTestPeer other;
      EXPECT_TRUE(other.connectAndLogin(guarded.server, "editor", "pw1", "", "127.0.0.2"));
      // And a wrong one from there is judged, as that address's own.
      EXPECT_EQ(guarded.tryLogin("nope", "127.0.0.2"), GuardedServer::REFUSED);
    }
    guarded.clock += 300;
  }
  // Pauses of 1, 2, 4, 8, 16 and 32 s after the first two failures: eight
  // guesses judged in the minute, every other one closed unanswered.
  EXPECT_EQ(judged, 8);
  EXPECT_EQ(unanswered, 192);
  EXPECT_FALSE(found) << "the password was found by guessing";
  EXPECT_TRUE(LogCapture::contains("Too many failed logins from 127.0.0.1"));
  EXPECT_TRUE(LogCapture::contains("Closing a connection from 127.0.0.1 unchecked"));
  // Closings are logged once per interval (10 s), not once per connection.
  int closingLines = 0;
  for (const std::string &line : LogCapture::lines())
    closingLines += line.find("Closing a connection from") != std::string::npos;
  EXPECT_LE(closingLines, 2 + took.msecSince() / 10000);

  // A user at the guesser's address is closed out too, whatever the
  // password, until the pause runs out; then the right one gets in.
  const long long left = guarded.server.getLoginThrottle()->penaltyLeft(0x0100007f);
  ASSERT_GT(left, 0);
  EXPECT_EQ(guarded.tryLogin("pw1"), GuardedServer::CLOSED_UNANSWERED);
  // Our own client sees the connection lost (not a refused password).
  RyClientBase client;
  RyClientBase::NonBlockingConnectReturn ret =
    client.beginConnect("127.0.0.1", guarded.server.getTcpPort(), false, "editor", "pw1");
  for (RyTime start; ret == RyClientBase::CONNECT_PENDING && start.msecSince() < 5000;)
  {
    guarded.server.loopOnce();
    ret = client.continueConnect();
  }
  EXPECT_EQ(ret, RyClientBase::CONNECT_FAILED);
  EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_LOST);
  guarded.clock += left;
  EXPECT_EQ(guarded.tryLogin("pw1"), GuardedServer::ACCEPTED);
}

TEST(LoginThrottleTest, LoginsOnConnectionsOpenedBeforeThePauseAreNotJudged)
{
  GuardedServer guarded;
  ASSERT_TRUE(guarded.ok);
  // Connections opened before any failure, their logins sent once the
  // address is paused: right or wrong, each is closed without an answer
  // and counts nothing.
  const std::vector<std::string> passwords = {"pw1", "wrong", "", "pw1"};
  std::vector<std::unique_ptr<ServerTestPeer>> early;
  std::vector<RyNetPacket> intros(passwords.size());
  for (size_t i = 0; i < passwords.size(); ++i)
  {
    early.emplace_back(new ServerTestPeer);
    ASSERT_TRUE(early.back()->connect(guarded.server.getTcpPort()));
    ASSERT_TRUE(early.back()->take(guarded.server, 2, &intros[i]));
  }
  for (int i = 0; i < 3; ++i)
    ASSERT_EQ(guarded.tryLogin("wrong" + std::to_string(i)), GuardedServer::REFUSED);
  RyLoginThrottle *throttle = guarded.server.getLoginThrottle();
  ASSERT_TRUE(throttle->isPenalised(0x0100007f));
  const int failures = throttle->failures(0x0100007f);
  for (size_t i = 0; i < passwords.size(); ++i)
  {
    ServerTestPeer &peer = *early[i];
    EXPECT_EQ(guarded.loginWithIntro(peer, intros[i], passwords[i]),
              GuardedServer::CLOSED_UNANSWERED)
      << passwords[i];
    EXPECT_TRUE(peer.closed()) << passwords[i];
  }
  EXPECT_EQ(throttle->failures(0x0100007f), failures);
}
