#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "ScratchDir.h"
#include "ServerLoad.h"
#include "HostilePeers.h"
#include "ServerTestPeer.h"

// Connections that never log in must not take the room of those who do:
// they are bounded per peer address and in all.

namespace
{
bool hasPacket(const ServerTestPeer &peer, uint16_t command)
{
  for (const RyNetPacket &packet : peer.myPackets)
    if (packet.getCommand() == command)
      return true;
  return false;
}

/// Connects from the address and turns the loop until the introduction
/// came or the server closed the connection: whether it came.
bool introduced(RyServerBase &server, ServerTestPeer &peer, const char *from)
{
  if (!peer.connect(server.getTcpPort(), from))
    return false;
  peer.pumpUntil(server, [&]() { return peer.closed() || hasPacket(peer, 2); });
  return hasPacket(peer, 2);
}
}

TEST(WaitingLoginBoundsTest, BeyondItsAddressBoundTheNewestGoesBeyondTheTotalTheBusiestsOldest)
{
  LogCapture capture(RyLog::Normal);
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  RyServerBase server(false, "Bounded");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  // Every waiting connection counts against its address at once.
  server.setWaitingLoginBounds(4, 16, 0);

  // Six connections from one address that do not log in: the first four
  // are introduced, the two beyond the bound closed at once.
  std::vector<std::unique_ptr<ServerTestPeer>> first;
  for (int i = 0; i < 6; ++i)
  {
    first.emplace_back(new ServerTestPeer);
    EXPECT_EQ(introduced(server, *first.back(), nullptr), i < 4) << i;
  }
  EXPECT_EQ(server.getWaitingLoginCount(), 4);
  EXPECT_TRUE(first[4]->closed());
  EXPECT_TRUE(first[5]->closed());

  // A connection that logs in no longer counts: the address has room for
  // one more.
  RyNetPacket intro;
  ASSERT_TRUE(first[0]->take(server, 2, &intro));
  first[0]->login(first[0]->readIntro(intro), "editor", "pw1");
  ASSERT_TRUE(first[0]->take(server, 5, nullptr));
  EXPECT_EQ(server.getWaitingLoginCount(), 3);
  ServerTestPeer again;
  EXPECT_TRUE(introduced(server, again, nullptr));

  // Four addresses with four waiting each fill the total of 16 ...
  std::vector<std::unique_ptr<ServerTestPeer>> others;
  for (const char *from : {"127.0.0.2", "127.0.0.3", "127.0.0.4"})
    for (int i = 0; i < 4; ++i)
    {
      others.emplace_back(new ServerTestPeer);
      EXPECT_TRUE(introduced(server, *others.back(), from)) << from;
    }
  EXPECT_EQ(server.getWaitingLoginCount(), 16);
  // ... so a fifth address's connection pushes out the oldest waiting one
  // of the busiest (all four alike), not a logged in one, and is
  // introduced itself.
  ServerTestPeer fifth;
  EXPECT_TRUE(introduced(server, fifth, "127.0.0.5"));
  EXPECT_TRUE(first[1]->pumpUntil(server, [&]() { return first[1]->closed(); }));
  for (int pass = 0; pass < 5; ++pass)
  {
    server.loopOnce();
    first[2]->poll();
  }
  EXPECT_FALSE(first[2]->closed());
  EXPECT_FALSE(first[0]->closed());
  EXPECT_EQ(server.getWaitingLoginCount(), 16);
  // The one introduced last logs in.
  ASSERT_TRUE(fifth.take(server, 2, &intro));
  fifth.login(fifth.readIntro(intro), "editor", "pw1");
  EXPECT_TRUE(fifth.take(server, 5, nullptr));

  // Many more closings of each kind: each is logged once per interval.
  std::vector<std::unique_ptr<ServerTestPeer>> more;
  for (int i = 0; i < 10; ++i)
  {
    more.emplace_back(new ServerTestPeer);
    introduced(server, *more.back(), "127.0.0.2");
    more.emplace_back(new ServerTestPeer);
    introduced(server, *more.back(), "127.0.0.6");
  }
  EXPECT_EQ(LogCapture::count("from there have waited to log in"), 1);
  EXPECT_EQ(LogCapture::count("Closing a connection not logged in"), 1);
}

TEST(WaitingLoginBoundsTest, ManyLoggingInAtOnceFromOneAddressGetInThoseWhoHoldOnDoNot)
{
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  RyServerBase server(false, "Bounded");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  std::atomic<long long> clock{0};
  server.getLoginThrottle()->setClock([&]() { return clock.load(); });
  server.setWaitingLoginBounds(4, 16, 2000);

  // Ten at once from one address: more than its bound, but none has
  // waited long, so all are introduced (and could log in).
  std::vector<std::unique_ptr<ServerTestPeer>> burst;
  for (int i = 0; i < 10; ++i)
  {
    burst.emplace_back(new ServerTestPeer);
    EXPECT_TRUE(introduced(server, *burst.back(), nullptr)) << i;
  }
  // Two seconds on, none of them logged in: the address holds them, and a
  // further connection from there is closed at once.
  clock = 2000;
  ServerTestPeer held;
  EXPECT_FALSE(introduced(server, held, nullptr));
  // Other addresses fill the total; beyond it the busiest address (ten
  // waiting) loses its oldest, not the newcomer's neighbours.
  std::vector<std::unique_ptr<ServerTestPeer>> others;
  for (int i = 0; i < 7; ++i)
  {
    others.emplace_back(new ServerTestPeer);
    EXPECT_TRUE(introduced(server, *others.back(), "127.0.0.2")) << i;
  }
  EXPECT_EQ(server.getWaitingLoginCount(), 16);
  EXPECT_TRUE(burst[0]->pumpUntil(server, [&]() { return burst[0]->closed(); }));
  for (int pass = 0; pass < 5; ++pass)
    server.loopOnce();
  for (size_t i = 1; i < burst.size(); ++i)
  {
    burst[i]->poll();
    EXPECT_FALSE(burst[i]->closed()) << i;
  }
  for (auto &other : others)
  {
    other->poll();
    EXPECT_FALSE(other->closed());
  }
}

TEST(WaitingLoginBoundsTest, BeyondTheTotalLongWaitingGoBeforeJustAcceptedAndABurstFromOneAddressStays)
{
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  RyServerBase server(false, "Bounded");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  std::atomic<long long> clock{0};
  server.getLoginThrottle()->setClock([&]() { return clock.load(); });
  server.setWaitingLoginBounds(4, 16, 2000);
  const auto from = [](int i) { return "127.0.1." + std::to_string(i); };

  // Eight addresses, one silent connection each, wait two seconds.
  std::vector<std::unique_ptr<ServerTestPeer>> waited;
  for (int i = 0; i < 8; ++i)
  {
    waited.emplace_back(new ServerTestPeer);
    ASSERT_TRUE(introduced(server, *waited.back(), from(i).c_str())) << i;
  }
  clock = 2000;
  // Eight users log in at once from one address: the table is full.
  std::vector<std::unique_ptr<ServerTestPeer>> burst;
  for (int i = 0; i < 8; ++i)
  {
    burst.emplace_back(new ServerTestPeer);
    ASSERT_TRUE(introduced(server, *burst.back(), nullptr)) << i;
  }
  EXPECT_EQ(server.getWaitingLoginCount(), 16);
  // Newcomers from other addresses push out those that waited long, the
  // oldest first, never one of the burst, though its address has the most.
  std::vector<std::unique_ptr<ServerTestPeer>> newcomers;
  for (int i = 0; i < 8; ++i)
  {
    newcomers.emplace_back(new ServerTestPeer);
    ASSERT_TRUE(introduced(server, *newcomers.back(), from(100 + i).c_str())) << i;
    EXPECT_TRUE(waited[static_cast<size_t>(i)]->pumpUntil(
      server, [&]() { return waited[static_cast<size_t>(i)]->closed(); }))
      << i;
  }
  for (auto &peer : burst)
  {
    peer->poll();
    EXPECT_FALSE(peer->closed());
  }
  // Every waiting one was just accepted: a further newcomer pushes out the
  // oldest of them, the burst's first.
  ServerTestPeer last;
  ASSERT_TRUE(introduced(server, last, from(200).c_str()));
  EXPECT_TRUE(burst[0]->pumpUntil(server, [&]() { return burst[0]->closed(); }));
  EXPECT_EQ(server.getWaitingLoginCount(), 16);
  // The rest of the burst logs in.
  for (size_t i = 1; i < burst.size(); ++i)
  {
    RyNetPacket intro;
    ASSERT_TRUE(burst[i]->take(server, 2, &intro)) << i;
    burst[i]->login(burst[i]->readIntro(intro), "editor", "pw1");
    EXPECT_TRUE(burst[i]->take(server, 5, nullptr)) << i;
  }
  for (auto &peer : newcomers)
  {
    peer->poll();
    EXPECT_FALSE(peer->closed());
  }
}

TEST(WaitingLoginBoundsTest, BeyondTheTotalTheLongestWaitingGoesFirstAndALoginThatArrivedIsServed)
{
  // Four addresses with one waiting connection each fill the total; the
  // oldest has sent its login, which the server has not read yet, or part
  // of a packet, which is no better than nothing.
  struct Case
  {
    const char *name;
    bool sendsLogin; // else the bytes, which are no packet yet
    const char *bytes;
    bool oldestLogsIn;
  };
  const Case cases[] = {
    {"its login", true, "", true},
    {"part of a packet", false, "\x0f\x0c\x20", false},
    {"one byte", false, "\x0f", false},
    {"nothing", false, "", false},
  };
  LogCapture capture(RyLog::Terse);
  for (const Case &c : cases)
  {
    ScratchDir dir;
    std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
    RyServerBase server(false, "Bounded");
    ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.setWaitingLoginBounds(4, 4, 0);
    std::vector<std::unique_ptr<ServerTestPeer>> peers;
    for (const char *from : {"127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"})
    {
      peers.emplace_back(new ServerTestPeer);
      ASSERT_TRUE(introduced(server, *peers.back(), from)) << c.name;
    }
    ServerTestPeer &oldest = *peers[0];
    if (c.sendsLogin)
    {
      RyNetPacket intro;
      ASSERT_TRUE(oldest.take(server, 2, &intro));
      oldest.login(oldest.readIntro(intro), "editor", "pw1");
    }
    else if (c.bytes[0] != '\0')
      oldest.sendRaw(c.bytes, std::strlen(c.bytes));
    // Sent (loopback hands it over at once), but not yet read by the
    // server: the newcomer comes first.
    ServerTestPeer newcomer;
    ASSERT_TRUE(newcomer.connect(server.getTcpPort(), "127.0.0.6")) << c.name;
    // The newcomer is let in; the oldest goes unless its login made room.
    EXPECT_TRUE(newcomer.pumpUntil(server, [&]() { return hasPacket(newcomer, 2); })) << c.name;
    for (int pass = 0; pass < 5; ++pass)
    {
      server.loopOnce();
      for (auto &peer : peers)
        peer->poll();
    }
    EXPECT_EQ(!oldest.closed(), c.oldestLogsIn) << c.name;
    EXPECT_EQ(hasPacket(oldest, 5), c.oldestLogsIn) << c.name;
    EXPECT_FALSE(peers[1]->closed()) << c.name;
    EXPECT_FALSE(peers[2]->closed()) << c.name;
    EXPECT_FALSE(peers[3]->closed()) << c.name;
    EXPECT_EQ(server.getWaitingLoginCount(), 4) << c.name;
    server.close();
  }
}

namespace
{
int lowestFreeDescriptor()
{
  int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ::close(fd);
  return fd;
}

/// The server's side, in a child process with a low descriptor limit: a
/// file server as users run it, its loop turned until the parent says
/// stop. 0 when it served to the end without ever running out of
/// descriptors.
int serveWithFewDescriptors(const std::string &dir, int toParent, int fromParent)
{
  LogCapture capture(RyLog::Normal);
  RyServerBase server(false, "Flooded");
  if (!server.loadUserInfo("users.txt", dir.c_str()))
    return 1;
  RyServerHandlerFiles files(&server, dir.c_str());
  if (!server.open(0, "127.0.0.1"))
    return 1;
  rlimit limit;
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = static_cast<rlim_t>(lowestFreeDescriptor() + 200);
  if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
    return 2;
  const int told[2] = {server.getTcpPort(), static_cast<int>(limit.rlim_cur)};
  if (::write(toParent, told, sizeof(told)) != static_cast<ssize_t>(sizeof(told)))
    return 2;
  RyTime running;
  pollfd stop = {fromParent, POLLIN, 0};
  while (::poll(&stop, 1, 0) == 0 && running.msecSince() < 60000)
  {
    server.loopOnce();
    RyUtil::sleep(1);
  }
  if (LogCapture::count("Could not accept a connection") != 0)
    return 3;
  server.close();
  return 0;
}

/// Connections from 127.0.0.1 that never send a byte.
std::vector<int> silentConnections(int port, int count)
{
  std::vector<int> fds;
  sockaddr_in to = {};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < count; ++i)
  {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
      break;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof(to)) != 0)
    {
      ::close(fd);
      break;
    }
    fds.push_back(fd);
  }
  return fds;
}

bool logsIn(int port, const char *from)
{
  RyClientBase client;
  client.setConnectTimeout(10);
  bool in = client.blockingConnect("127.0.0.1", port, false, "editor", "pw1", from);
  client.disconnect();
  return in;
}
}

TEST(WaitingLoginBoundsTest, ConnectionsThatNeverLogInLeaveRoomForAUserFromElsewhere)
{
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  int toParent[2];
  int toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  // The server runs in a child with a low descriptor limit, so that the
  // attack takes place in full while this process keeps its own.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0)
    _exit(serveWithFewDescriptors(dir.path(), toParent[1], toChild[0]));
  ::close(toParent[1]);
  ::close(toChild[0]);
  int told[2] = {0, 0};
  bool opened = ::read(toParent[0], told, sizeof(told)) == static_cast<ssize_t>(sizeof(told));
  ::close(toParent[0]);
  const int port = told[0];

  std::vector<int> silent;
  if (opened)
  {
    // Half again as many connections as the server may hold descriptors,
    // from one address, none of which ever logs in.
    silent = silentConnections(port, told[1] * 3 / 2);
    EXPECT_EQ(static_cast<int>(silent.size()), told[1] * 3 / 2);
    // The server keeps only a few of them: at most a quarter of its
    // descriptors wait to log in once it has taken in all that came (on a
    // busy machine that takes a while; the rest waits in the backlog
    // meanwhile, open but not yet seen by the server).
    const auto heldNow = [&]() {
      int held = 0;
      for (int fd : silent)
        held += !serverload::closedByServer(fd);
      return held;
    };
    int held = heldNow();
    RyTime takingIn;
    while (held > told[1] / 4 && takingIn.msecSince() < 30000)
    {
      RyUtil::sleep(5);
      held = heldNow();
    }
    EXPECT_GE(held, 1);
    EXPECT_LE(held, told[1] / 4);
    // A user from another address logs in while they are held.
    EXPECT_TRUE(logsIn(port, "127.0.0.2"));
    // Those it holds go away one by one: the server notes each departure.
    for (int fd : silent)
      ::close(fd);
    EXPECT_TRUE(logsIn(port, "127.0.0.3"));
  }
  if (::write(toChild[1], "x", 1) != 1)
    ADD_FAILURE() << "could not tell the server to stop";
  ::close(toChild[1]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(opened) << "the server did not open";
  ASSERT_TRUE(WIFEXITED(status)) << "the server died";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed";
}

TEST(WaitingLoginBoundsTest, AUserIsServedWhileSilentConnectionsFromThousandsOfAddressesChurn)
{
  // Three attackers, a thousand addresses each, one connection per address
  // that never sends a byte and is reset once 300 newer ones are open: every
  // waiting connection comes from an address of its own, so all tie, and
  // the user's connection (from 127.0.0.2, its login sent) must not be the
  // one closed to make room.
  const int threads = 3;
  const int keep = 300;
  ASSERT_GE(hostilepeers::raiseDescriptorLimit(4096), threads * keep + 1024)
    << "too few descriptors for the attack";
  LogCapture capture(RyLog::Terse);
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt")
    << "UserInfoVersion1\nuser editor pw1 FileDownloading\n";
  dir.write("served/notes.txt", "notes\n");
  RyServerBase server(false, "Churned");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  RyServerHandlerFiles files(&server, dir.file("served").c_str());
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  server.runAsync();

  hostilepeers::SilentChurn churn;
  churn.start(server.getTcpPort(), threads, 1000, keep);
  // The table of waiting connections is full and churning before the user
  // comes.
  RyTime filling;
  while (churn.opened() < 2000 && filling.msecSince() < 20000)
    RyUtil::sleep(5);
  ASSERT_GE(churn.opened(), 2000);
  const long before = churn.opened();
  int served = 0;
  for (int i = 0; i < 10; ++i)
  {
    int entries = 0;
    const int ms = hostilepeers::listTopFolder(server.getTcpPort(), "127.0.0.2", "editor", "pw1",
                                               10, &entries);
    served += ms >= 0 && entries == 1;
  }
  const long during = churn.opened() - before;
  churn.stop();
  EXPECT_EQ(served, 10);
  // The churn went on all along.
  EXPECT_GE(during, 1000);
  server.close();
}

TEST(WaitingLoginBoundsTest, AUserFarAwayLogsInWhileOneByteConnectionsChurn)
{
  // The table of waiting connections is filled with connections that each
  // send one byte, and one more comes every 10 ms from eight addresses; a
  // user whose login arrives 50 ms after its connection (a network away)
  // must not be the one closed to make room.
  ASSERT_GE(hostilepeers::raiseDescriptorLimit(2048), 1024) << "too few descriptors";
  LogCapture capture(RyLog::Terse);
  ScratchDir dir;
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1\n";
  RyServerBase server(false, "OneBytes");
  ASSERT_TRUE(server.loadUserInfo("users.txt", dir.path().c_str()));
  ASSERT_TRUE(server.open(0, "127.0.0.1"));
  server.runAsync();
  const int port = server.getTcpPort();

  std::atomic<bool> stop{false};
  std::atomic<long> opened{0};
  std::thread attacker([&]() {
    std::deque<int> kept;
    const auto oneMore = [&]() {
      const uint32_t from = (127u << 24) | (9u << 16) | static_cast<uint32_t>(opened % 8 + 1);
      const int fd = hostilepeers::connectFrom(from, port);
      if (fd < 0)
        return;
      if (::write(fd, "\x0f", 1) != 1)
      {
        ::close(fd);
        return;
      }
      kept.push_back(fd);
      ++opened;
      // The server has closed the oldest long since: their descriptors go.
      while (kept.size() > 600)
      {
        ::close(kept.front());
        kept.pop_front();
      }
    };
    for (int i = 0; i < 256; ++i)
      oneMore();
    while (!stop)
    {
      oneMore();
      RyUtil::sleep(10);
    }
    for (int fd : kept)
      ::close(fd);
  });
  RyTime filling;
  while (opened.load() < 300 && filling.msecSince() < 20000)
    RyUtil::sleep(5);
  ASSERT_GE(opened.load(), 300);

  int in = 0;
  for (int user = 0; user < 10; ++user)
  {
    RyTime trying;
    bool loggedIn = false;
    while (!loggedIn && trying.msecSince() < 2000)
    {
      hostilepeers::RawPeer peer;
      if (!peer.open(port, "127.0.0.2"))
        continue;
      // Its login is on its way for 50 ms.
      RyUtil::sleep(50);
      loggedIn = peer.sendLogin("editor", "pw1", 1000) && peer.answer(1000) == 5;
    }
    in += loggedIn;
  }
  const long during = opened.load();
  stop = true;
  attacker.join();
  EXPECT_EQ(in, 10);
  // The attack went on all along.
  EXPECT_GT(during, 300);
  server.close();
}
