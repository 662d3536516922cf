#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "ServerTestPeer.h"

// One pass of the server's loop reads no more requests in all than its
// budget, however many clients are busy, and the clients a pass leaves
// out come first in the next: so a user who asks for one thing is answered
// within as many passes as the busy clients fill, and every busy client
// gets its turn.

namespace
{
/// A server whose one command counts, per client, the requests it got.
struct CountingServer
{
  CountingServer() : countCB(this, &CountingServer::count)
  {
    server.addData("count", "counts the requests", &countCB, "none", "none", nullptr, nullptr);
    opened = server.open(0, "127.0.0.1");
  }
  ~CountingServer() { server.close(); }
  void count(RyServerClient *client, RyNetPacket *)
  {
    ++perClient[client];
    ++all;
    // Each request takes so long of the server's clock (a costly one, as
    // a listing that reads a folder).
    clock += costMs;
  }

  /// Logs in busyClients clients and then a user, and has each busy
  /// client send `each` requests, then the user one, so that they wait in
  /// the server's sockets in that order; the user is the last of *peers.
  ::testing::AssertionResult busyThenUserAsk(int busyClients, int each,
                                             std::vector<std::unique_ptr<ServerTestPeer>> *peers)
  {
    for (int i = 0; i <= busyClients; ++i)
    {
      peers->emplace_back(new ServerTestPeer);
      if (!peers->back()->connectAndLogin(server))
        return ::testing::AssertionFailure() << "client " << i << " could not log in";
    }
    const uint16_t command = static_cast<uint16_t>(peers->back()->command("count"));
    if (command == 0)
      return ::testing::AssertionFailure() << "no command \"count\"";
    RyNetPacket request;
    request.setCommand(command);
    request.finish();
    const std::string one(request.getBuf(), request.getLength());
    std::string many;
    for (int i = 0; i < each; ++i)
      many += one;
    for (int i = 0; i < busyClients; ++i)
      (*peers)[i]->sendRaw(many.data(), many.size());
    peers->back()->sendRaw(one.data(), one.size());
    return ::testing::AssertionSuccess();
  }

  RyServerBase server{false, "Share"};
  RyFunctor2C<CountingServer, RyServerClient *, RyNetPacket *> countCB;
  bool opened = false;
  std::map<RyServerClient *, int> perClient;
  long all = 0;
  long long clock = 0;
  long long costMs = 0;
};
}

TEST(LoopPassShareTest, APassReadsItsBudgetInAllAndTheClientsLeftOutGoFirstNext)
{
  struct Case
  {
    const char *name;
    int budget;
    int busy;
  };
  const Case cases[] = {
    {"more busy clients than the budget", 16, 40},
    {"a budget of a few requests each", 128, 40},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    CountingServer robot;
    ASSERT_TRUE(robot.opened);
    robot.server.setPassBudget(c.budget, 16L * 1024 * 1024);
    std::vector<std::unique_ptr<ServerTestPeer>> peers;
    ASSERT_TRUE(robot.busyThenUserAsk(c.busy, 500, &peers));

    const int clients = c.busy + 1;
    const int each = std::max(1, c.budget / clients);
    const int passes = (clients * each + c.budget - 1) / c.budget;
    for (int pass = 0; pass < passes; ++pass)
    {
      const long before = robot.all;
      robot.server.loopOnce();
      EXPECT_LE(robot.all - before, c.budget) << "pass " << pass;
    }
    // As many passes as all of them fill: each had its turn, the user too.
    int served = 0;
    for (const auto &entry : robot.perClient)
      served += entry.second >= 1 ? 1 : 0;
    EXPECT_EQ(served, clients);
    // And no pass read less than the budget or the shares allowed.
    EXPECT_EQ(robot.all, std::min(static_cast<long>(passes) * c.budget,
                                  static_cast<long>(passes) * c.busy * each + 1));
  }
}

TEST(LoopPassShareTest, APassStopsReadingOnceItsRequestsTookItsTimeAndTheNextBeginsWithTheRest)
{
  // Requests that each cost much (a listing reads a folder) would make a
  // pass of the whole budget long, and every user's step waits for the
  // passes it needs: a pass reads requests for so long at most.
  struct Case
  {
    const char *name;
    long long costMs;
    // Clients whose requests one pass reads at most.
    int clientsPerPass;
  };
  const Case cases[] = {
    {"requests that cost nothing: the budget bounds the pass", 0, 41},
    {"requests of 5 ms: two clients' shares fill the pass's 20 ms", 5, 2},
    {"requests of 30 ms: one client's share passes the pass's time", 30, 1},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    LogCapture capture(RyLog::Terse);
    CountingServer robot;
    ASSERT_TRUE(robot.opened);
    robot.costMs = c.costMs;
    robot.server.setClock([&robot]() { return robot.clock; });
    const int busyClients = 40;
    const int clients = busyClients + 1;
    // Two requests each.
    robot.server.setPassBudget(2 * clients, 16L * 1024 * 1024);
    robot.server.setPassTime(20);
    std::vector<std::unique_ptr<ServerTestPeer>> peers;
    ASSERT_TRUE(robot.busyThenUserAsk(busyClients, 100, &peers));

    // A pass reads requests until they have taken its time (the last
    // client's share may pass it), and the next begins with those it left
    // out: in as many passes as they fill, each had its turn, the user too.
    const int passes = (clients + c.clientsPerPass - 1) / c.clientsPerPass;
    for (int pass = 0; pass < passes; ++pass)
    {
      const long long clockBefore = robot.clock;
      const long allBefore = robot.all;
      robot.server.loopOnce();
      EXPECT_LE(robot.all - allBefore, 2 * clients) << "pass " << pass;
      if (c.costMs > 0)
      {
        EXPECT_LT(robot.clock - clockBefore, 20 + 2 * c.costMs) << "pass " << pass;
      }
    }
    int served = 0;
    for (const auto &entry : robot.perClient)
      served += entry.second >= 1 ? 1 : 0;
    EXPECT_EQ(served, clients);
  }
}
