#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "HostilePeers.h"
#include "LogCapture.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerHandlerFiles.h"
#include "ScratchDir.h"
#include "ServerTestPeer.h"

// One user, or one address, must not take every connection the server can
// hold: logged in connections are bounded per user and per address, and a
// login beyond a bound is refused with words the user is shown.

namespace
{
/// Logs in as the user from the address: 5 in, 6 refused (reason and
/// text kept), 0 neither.
struct Login
{
  std::unique_ptr<ServerTestPeer> peer{new ServerTestPeer};
  int answer = 0;
  int reason = 0;
  std::string text;

  Login(RyServerBase &server, const char *user, const char *password, const char *from)
  {
    RyNetPacket packet;
    if (!peer->connect(server.getTcpPort(), from) || !peer->take(server, 2, &packet))
      return;
    peer->login(peer->readIntro(packet), user, password);
    peer->pumpUntil(server, [&]() {
      for (const RyNetPacket &got : peer->myPackets)
        if (got.getCommand() == 5 || got.getCommand() == 6)
          return true;
      return peer->closed();
    });
    for (RyNetPacket &got : peer->myPackets)
      if (got.getCommand() == 5)
        answer = 5;
      else if (got.getCommand() == 6)
      {
        answer = 6;
        got.resetRead();
        reason = got.readInt16();
        char buf[2048];
        got.bufToStr(buf, sizeof(buf));
        text = buf;
      }
  }
};
}

TEST(LoggedInBoundsTest, BeyondTheBoundOfItsUserOrItsAddressALoginIsRefusedInWords)
{
  struct Case
  {
    const char *name;
    bool users;
    // The first login beyond its bound, and the words of its refusal.
    int accepted;
    const char *refusal;
  };
  const Case cases[] = {
    {"users checked: the user's bound", true, 3,
     "User ann has as many connections to this server as it allows one user (3); close one "
     "and try again."},
    {"anyone may log in: the address's bound", false, 5,
     "Your address (127.0.0.2) has as many connections to this server as it allows one "
     "address (5); close one and try again."},
  };
  for (const Case &c : cases)
  {
    LogCapture capture(RyLog::Normal);
    ScratchDir dir;
    std::ofstream(dir.path() + "/users.txt")
      << "UserInfoVersion1\nuser ann pw1 FileDownloading\nuser bob pw2 FileDownloading\n";
    RyServerBase server(false, "Bounded");
    if (c.users)
    {
      ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
    }
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.setLoggedInBounds(3, 5);

    std::vector<std::unique_ptr<Login>> ann;
    for (int i = 0; i < 8; ++i)
    {
      ann.emplace_back(new Login(server, "ann", "pw1", "127.0.0.2"));
      const Login &login = *ann.back();
      if (i < c.accepted)
      {
        EXPECT_EQ(login.answer, 5) << c.name << " " << i;
        continue;
      }
      EXPECT_EQ(login.answer, 6) << c.name << " " << i;
      EXPECT_EQ(login.reason, RyServerClient::REJECT_TOO_MANY_CONNECTIONS) << c.name;
      EXPECT_EQ(login.text, c.refusal) << c.name;
      // The refused connection ends; the loop is not held up for it.
      EXPECT_TRUE(login.peer->pumpUntil(server, [&]() { return login.peer->closed(); }))
        << c.name;
    }
    EXPECT_EQ(server.getLoggedInCount(), c.accepted) << c.name;
    // Five refusals, one line (with the count of the others when the next
    // is logged).
    EXPECT_EQ(LogCapture::count("Refused a login from 127.0.0.2"), 1) << c.name;

    // Another user, from the same address while it has room, and from
    // another address in any case, gets in.
    Login bobHere(server, "bob", "pw2", "127.0.0.2");
    EXPECT_EQ(bobHere.answer, c.users ? 5 : 6) << c.name;
    Login bobThere(server, "bob", "pw2", "127.0.0.3");
    EXPECT_EQ(bobThere.answer, 5) << c.name;

    // One of ann's connections goes: its place is free again.
    const int loggedIn = server.getLoggedInCount();
    ann[0]->peer.reset();
    ASSERT_TRUE(ann[1]->peer->pumpUntil(
      server, [&]() { return server.getLoggedInCount() == loggedIn - 1; }))
      << c.name;
    Login again(server, "ann", "pw1", "127.0.0.2");
    EXPECT_EQ(again.answer, 5) << c.name;
    if (c.users)
    {
      // A wrong password of a user at its bound is judged as wrong: the
      // bound tells a guesser nothing.
      Login wrong(server, "ann", "nope", "127.0.0.5");
      EXPECT_EQ(wrong.answer, 6) << c.name;
      EXPECT_EQ(wrong.reason, RyServerClient::REJECT_BAD_LOGIN) << c.name;
    }
    server.close();
  }
}

TEST(LoggedInBoundsTest, AnotherUserLogsInWhileOneUserOpensAllTheConnectionsItCan)
{
  // A user with the download right alone logs in again and again from one
  // address, keeping every connection it gets, as fast as it can: by its
  // name as the users file gives it, or by every spelling of it in other
  // letter cases (the file's names match without case, and so does the
  // bound: it counts the account).
  struct Case
  {
    const char *name;
    bool changesCase;
  };
  for (const Case &c : {Case{"its name", false}, Case{"its name in every letter case", true}})
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    ScratchDir dir;
    std::ofstream(dir.path() + "/users.txt")
      << "UserInfoVersion1\nuser ann pw1 FileDownloading\nuser bob pw2 FileDownloading\n";
    dir.write("served/notes.txt", "notes\n");
    RyServerBase server(false, "Hogged");
    ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
    RyServerHandlerFiles files(&server, dir.file("served").c_str());
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();

    std::atomic<bool> stop{false};
    std::atomic<int> in{0};
    std::atomic<int> refused{0};
    std::atomic<int> wrongReason{0};
    std::thread hog([&]() {
      std::vector<std::unique_ptr<hostilepeers::RawPeer>> kept;
      for (unsigned attempt = 0; !stop.load() && in.load() + refused.load() < 1019; ++attempt)
      {
        std::string user = "ann";
        if (c.changesCase)
          for (size_t letter = 0; letter < user.size(); ++letter)
            if ((attempt >> letter) & 1)
              user[letter] = static_cast<char>(std::toupper(user[letter]));
        std::unique_ptr<hostilepeers::RawPeer> peer(new hostilepeers::RawPeer);
        const int answer = peer->login(server.getTcpPort(), user.c_str(), "pw1", 5000, "127.0.0.2");
        if (answer == 5)
        {
          ++in;
          kept.push_back(std::move(peer));
        }
        else if (answer == 6)
        {
          ++refused;
          wrongReason += peer->myRefusalReason != RyServerClient::REJECT_TOO_MANY_CONNECTIONS;
        }
      }
    });
    RyTime hogging;
    while (refused.load() < 20 && hogging.msecSince() < 30000)
      RyUtil::sleep(5);
    ASSERT_GE(refused.load(), 20) << "the bound was never met";
    // Another user logs in and is served, again and again, while the first
    // goes on.
    int served = 0;
    for (int i = 0; i < 10; ++i)
    {
      int entries = 0;
      served += hostilepeers::listTopFolder(server.getTcpPort(), "127.0.0.3", "bob", "pw2", 10,
                                            &entries) >= 0 &&
                entries == 1;
    }
    const int refusedDuring = refused.load();
    stop = true;
    hog.join();
    EXPECT_EQ(served, 10);
    EXPECT_EQ(in.load(), 64) << "the default bound of one user";
    EXPECT_EQ(wrongReason.load(), 0);
    EXPECT_GT(refusedDuring, 20) << "the attack went on";
    server.close();
  }
}

TEST(LoggedInBoundsTest, ABurstOfOneUsersLoginsAtOnceGetsExactlyItsBoundIn)
{
  // Many connections of one user arrive at the same moment, each from a
  // thread of its own, in every letter case of its name, while some that
  // got in close again and log in anew: the connections in at once never
  // pass the bound, and once the burst is over exactly the bound's
  // connections are in.
  struct Case
  {
    const char *name;
    bool churns;
  };
  for (const Case &c : {Case{"all keep their connections", false},
                        Case{"some close theirs and log in again", true}})
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    ScratchDir dir;
    std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser ann pw1 FileDownloading\n";
    RyServerBase server(false, "Burst");
    ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.setLoggedInBounds(16, 1000);
    server.runAsync();

    constexpr int THREADS = 24;
    constexpr int EACH = 3;
    std::atomic<int> ready{0};
    std::atomic<bool> go{false};
    std::atomic<int> inNow{0};
    std::atomic<int> mostInNow{0};
    std::atomic<int> refused{0};
    std::atomic<int> wrongReason{0};
    std::atomic<int> noAnswer{0};
    std::vector<std::vector<std::unique_ptr<hostilepeers::RawPeer>>> kept(THREADS);
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
      threads.emplace_back([&, t]() {
        ++ready;
        while (!go.load())
          std::this_thread::yield();
        for (int attempt = 0; attempt < EACH; ++attempt)
        {
          std::string user = "ann";
          for (size_t letter = 0; letter < user.size(); ++letter)
            if (((t + attempt) >> letter) & 1)
              user[letter] = static_cast<char>(std::toupper(user[letter]));
          std::unique_ptr<hostilepeers::RawPeer> peer(new hostilepeers::RawPeer);
          const int answer = peer->login(server.getTcpPort(), user.c_str(), "pw1", 10000,
                                         "127.0.0.2");
          if (answer == 5)
          {
            // Counted in before its place could be given to another: the
            // server took it before its answer was sent.
            const int now = ++inNow;
            int most = mostInNow.load();
            while (now > most && !mostInNow.compare_exchange_weak(most, now))
            {
            }
            if (c.churns && attempt == 0 && t % 2 == 0)
            {
              // Counted out before it closes: the server may give its
              // place to another only once it has seen the close.
              --inNow;
              peer.reset();
              continue;
            }
            kept[static_cast<size_t>(t)].push_back(std::move(peer));
          }
          else if (answer == 6)
          {
            ++refused;
            wrongReason += peer->myRefusalReason != RyServerClient::REJECT_TOO_MANY_CONNECTIONS;
          }
          else
            ++noAnswer;
        }
      });
    while (ready.load() < THREADS)
      std::this_thread::yield();
    go = true;
    for (std::thread &thread : threads)
      thread.join();
    EXPECT_EQ(noAnswer.load(), 0);
    EXPECT_EQ(wrongReason.load(), 0);
    EXPECT_LE(mostInNow.load(), 16) << "more of one user's connections in at once than its bound";
    int keptBurst = 0;
    for (const auto &each : kept)
      keptBurst += static_cast<int>(each.size());
    EXPECT_LE(keptBurst, 16);
    RyTime seen;
    while (server.getLoggedInCount() != keptBurst && seen.msecSince() < 10000)
      RyUtil::sleep(2);
    ASSERT_EQ(server.getLoggedInCount(), keptBurst) << "the server saw every close";
    // The places the closed ones left are taken by one login after another
    // until one is refused: the bound's connections are in, no more.
    std::vector<std::unique_ptr<hostilepeers::RawPeer>> after;
    for (int i = 0; i < 20; ++i)
    {
      std::unique_ptr<hostilepeers::RawPeer> peer(new hostilepeers::RawPeer);
      const int answer = peer->login(server.getTcpPort(), "ANN", "pw1", 10000, "127.0.0.2");
      if (answer != 5)
      {
        EXPECT_EQ(answer, 6);
        break;
      }
      after.push_back(std::move(peer));
    }
    EXPECT_EQ(keptBurst + static_cast<int>(after.size()), 16) << "the bound held, and filled";
    EXPECT_EQ(server.getLoggedInCount(), 16);
    EXPECT_GT(refused.load(), 0) << "the burst met the bound";
    server.close();
  }
}
