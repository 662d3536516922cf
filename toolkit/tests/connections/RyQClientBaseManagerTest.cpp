// The client-base manager: the order of the connections' cycles with the
// current robot's extra cycles, registration, the slow-connection warning,
// and the process-wide task really running the cycles.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyQClientBaseManager.h"
#include "RyQLogLines.h"
#include "RyQTestEnv.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace {

/// A manager whose passes the test runs itself, with the current robot and
/// the clock set by the test and no pauses.
class TestManager : public RyQClientBaseManager
{
public:
  using RyQClientBaseManager::runPass;
  int currentRobotId() override { return myCurrent; }
  double clockMs() override { return myNow; }
  void pause(unsigned int) override {}

  int myCurrent = 0;
  double myNow = 0;
};

/// An unconnected connection whose cycle notes its name and takes the
/// given time on the manager's clock.
class CycledClient
{
public:
  CycledClient(const std::string &name, TestManager *manager, std::vector<std::string> *order,
               double cycleMs = 0)
    : myName(name), myManager(manager), myOrder(order), myCycleMs(cycleMs),
      myCycleCB(this, &CycledClient::cycle)
  {
    myClient.setLogIdentity(name.c_str());
    myClient.addCycleCallback(&myCycleCB);
  }
  ~CycledClient() { myClient.removeCycleCallback(&myCycleCB); }

  void cycle()
  {
    myOrder->push_back(myName);
    myManager->myNow += myCycleMs;
  }

  RyClientBase myClient;
  std::string myName;
  TestManager *myManager;
  std::vector<std::string> *myOrder;
  double myCycleMs;
  RyFunctorC<CycledClient> myCycleCB;
};

std::vector<std::string> names(std::initializer_list<const char *> list)
{
  return std::vector<std::string>(list.begin(), list.end());
}

const char *const SLOW_TEXT = "The connection to robot B appears to be unusually slow";

} // namespace

TEST(RyQClientBaseManager, CyclesRunInOrderAndTheCurrentRobotGetsItsExtraCycles)
{
  struct Row
  {
    const char *what;
    int others;
    int current; // robot id of the current robot, 0 for none
    std::vector<std::string> firstPass;
    std::vector<std::string> secondPass;
  };
  const Row rows[] = {
      {"current first, two others", 2, 1, names({"A", "B1", "B2"}), names({"A", "B1", "B2"})},
      {"current first, nine others", 9, 1,
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "A", "B9"}),
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "A", "B9"})},
      {"no current robot, nine others", 9, 0,
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}),
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"})},
      // The counter runs on across passes: with the current robot in the
      // middle, its extra cycle comes in the second pass.
      {"current in the middle, nine others", 9, 6,
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}),
       names({"A", "B1", "B2", "B3", "B5", "B4", "B5", "B6", "B7", "B8", "B9"})},
      {"current last, eight others", 8, 9,
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B8"}),
       names({"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B8"})},
  };
  for (const Row &row : rows)
  {
    TestManager manager;
    std::vector<std::string> order;
    std::vector<std::unique_ptr<CycledClient>> clients;
    clients.emplace_back(new CycledClient("A", &manager, &order));
    for (int i = 1; i <= row.others; ++i)
      clients.emplace_back(new CycledClient("B" + std::to_string(i), &manager, &order));
    int robotId = 0;
    for (auto &client : clients)
      ASSERT_TRUE(manager.add(++robotId, &client->myClient));
    manager.myCurrent = row.current;
    manager.runPass();
    const std::vector<std::string> first = order;
    order.clear();
    manager.runPass();
    EXPECT_EQ(first, row.firstPass) << row.what;
    EXPECT_EQ(order, row.secondPass) << row.what;
  }
}

TEST(RyQClientBaseManager, RegistrationIsByConnectionAndStoppedConnectionsAreSkipped)
{
  TestManager manager;
  std::vector<std::string> order;
  CycledClient a("A", &manager, &order);
  CycledClient b("B", &manager, &order);
  EXPECT_TRUE(manager.add(1, &a.myClient));
  EXPECT_FALSE(manager.add(7, &a.myClient)) << "the same connection twice";
  EXPECT_FALSE(manager.add(2, nullptr));
  EXPECT_TRUE(manager.add(2, &b.myClient));
  EXPECT_EQ(manager.getClientCount(), 2);
  manager.runPass();
  EXPECT_EQ(order, names({"A", "B"}));

  b.myClient.stopRunning();
  order.clear();
  manager.runPass();
  EXPECT_EQ(order, names({"A"})) << "a connection told to stop is skipped";

  EXPECT_TRUE(manager.remove(&a.myClient));
  EXPECT_FALSE(manager.remove(&a.myClient));
  EXPECT_FALSE(manager.remove(nullptr));
  EXPECT_EQ(manager.getClientCount(), 1);
  order.clear();
  manager.runPass();
  EXPECT_TRUE(order.empty());
}

TEST(RyQClientBaseManager, RemovingTheCurrentRobotsConnectionEndsItsExtraCycles)
{
  TestManager manager;
  std::vector<std::string> order;
  std::vector<std::unique_ptr<CycledClient>> clients;
  for (const char *name : {"A", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"})
    clients.emplace_back(new CycledClient(name, &manager, &order));
  int robotId = 0;
  for (auto &client : clients)
    manager.add(++robotId, &client->myClient);
  manager.myCurrent = 1;
  manager.runPass();
  ASSERT_EQ(order.size(), 11u);
  manager.remove(&clients[0]->myClient);
  order.clear();
  manager.runPass();
  EXPECT_EQ(order, names({"B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9"}));
}

TEST(RyQClientBaseManager, AHandlerMayRemoveAConnectionDuringAPass)
{
  TestManager manager;
  std::vector<std::string> order;
  CycledClient a("A", &manager, &order);
  CycledClient b("B", &manager, &order);
  CycledClient c("C", &manager, &order);
  manager.add(1, &a.myClient);
  manager.add(2, &b.myClient);
  manager.add(3, &c.myClient);
  // A's cycle takes B and itself out, as a connection's callback might.
  struct Remover
  {
    TestManager *manager;
    RyClientBase *first;
    RyClientBase *second;
    void run()
    {
      manager->remove(first);
      manager->remove(second);
    }
  } remover{&manager, &b.myClient, &a.myClient};
  RyFunctorC<Remover> removeCB(&remover, &Remover::run);
  a.myClient.addCycleCallback(&removeCB);
  manager.runPass();
  a.myClient.removeCycleCallback(&removeCB);
  EXPECT_EQ(order, names({"A", "C"}));
  EXPECT_EQ(manager.getClientCount(), 1);
  order.clear();
  manager.runPass();
  EXPECT_EQ(order, names({"C"}));
}

namespace {

/// A manager that, at the first pause of a pass, lets the test act from
/// another thread as the GUI thread does.
class PausingManager : public TestManager
{
public:
  void pause(unsigned int) override
  {
    if (myAtPause)
    {
      std::function<void()> act = std::move(myAtPause);
      myAtPause = nullptr;
      act();
    }
  }
  std::function<void()> myAtPause;
};

} // namespace

// Between two connections' cycles another thread (the GUI thread) adds and
// removes connections without waiting for the rest of the pass: the pass
// goes on where it was, a connection removed meanwhile is not cycled any
// more, one added is cycled at the end.
TEST(RyQClientBaseManager, AddingAndRemovingWaitForOneCycleNotForAWholePass)
{
  PausingManager manager;
  std::vector<std::string> order;
  CycledClient a("A", &manager, &order);
  CycledClient b("B", &manager, &order);
  CycledClient c("C", &manager, &order);
  CycledClient d("D", &manager, &order);
  manager.add(1, &a.myClient);
  manager.add(2, &b.myClient);
  manager.add(3, &c.myClient);
  bool isDoneInTime = false;
  std::future<void> done;
  manager.myAtPause = [&] {
    done = std::async(std::launch::async, [&] {
      EXPECT_TRUE(manager.remove(&b.myClient));
      EXPECT_TRUE(manager.add(4, &d.myClient));
    });
    isDoneInTime = done.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  };
  manager.runPass();
  done.wait();
  EXPECT_TRUE(isDoneInTime) << "they waited for the pass";
  EXPECT_EQ(order, names({"A", "C", "D"}));
  EXPECT_EQ(manager.getClientCount(), 3);
  order.clear();
  manager.runPass();
  EXPECT_EQ(order, names({"A", "C", "D"}));
}

TEST(RyQClientBaseManager, ASlowConnectionIsWarnedAboutOnceAtTheThirdFindingInAMinute)
{
  RyLogLines log;
  TestManager manager;
  std::vector<std::string> order;
  CycledClient a("A", &manager, &order, 10);
  CycledClient b("B", &manager, &order, 30);
  manager.add(1, &a.myClient);
  manager.add(2, &b.myClient);
  manager.myCurrent = 1;
  // Each pass takes 40 ms of the clock, so 101 passes are about 4 s: three
  // findings lie well within a minute of each other.
  auto runChecks = [&manager](int checks) {
    for (int i = 0; i < checks * 101; ++i)
      manager.runPass();
  };
  runChecks(2);
  EXPECT_EQ(RyLogLines::count(SLOW_TEXT), 0);
  runChecks(1);
  EXPECT_EQ(RyLogLines::count(SLOW_TEXT), 1);
  EXPECT_EQ(RyLogLines::count("(avg loop time = 30.0 msecs)"), 1);
  runChecks(5);
  EXPECT_EQ(RyLogLines::count(SLOW_TEXT), 1) << "warned once";

  // A finding more than a minute after the previous one starts counting
  // again: three more findings warn again.
  manager.myNow += 61000;
  runChecks(2);
  EXPECT_EQ(RyLogLines::count(SLOW_TEXT), 1);
  runChecks(1);
  EXPECT_EQ(RyLogLines::count(SLOW_TEXT), 2);
}

TEST(RyQClientBaseManager, NoSlowCheckWithoutACurrentRobotOrWithOneConnection)
{
  RyLogLines log;
  {
    TestManager manager;
    std::vector<std::string> order;
    CycledClient a("A", &manager, &order, 10);
    CycledClient b("B", &manager, &order, 30);
    manager.add(1, &a.myClient);
    manager.add(2, &b.myClient);
    for (int i = 0; i < 5 * 101; ++i)
      manager.runPass();
  }
  {
    TestManager manager;
    std::vector<std::string> order;
    CycledClient b("B", &manager, &order, 30);
    manager.add(2, &b.myClient);
    manager.myCurrent = 1;
    for (int i = 0; i < 5 * 101; ++i)
      manager.runPass();
  }
  {
    // The current robot is the slow one.
    TestManager manager;
    std::vector<std::string> order;
    CycledClient a("A", &manager, &order, 10);
    CycledClient b("B", &manager, &order, 30);
    manager.add(1, &a.myClient);
    manager.add(2, &b.myClient);
    manager.myCurrent = 2;
    for (int i = 0; i < 5 * 101; ++i)
      manager.runPass();
  }
  EXPECT_EQ(RyLogLines::count(SLOW_TEXT), 0);
}

TEST(RyQClientBaseManager, TheProcessWideTaskRunsCyclesUntilShutdownAndAgainAfterAnAdd)
{
  // The task asks the environment for the current robot.
  RyQTestEnv env;
  RyQClientBaseManager *manager = RyQClientBaseManager::getIt();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager, RyQClientBaseManager::getIt());
  RyClientBase client;
  std::atomic<int> cycles{0};
  struct Counter
  {
    std::atomic<int> *cycles;
    void count() { ++*cycles; }
  } counter{&cycles};
  RyFunctorC<Counter> countCB(&counter, &Counter::count);
  client.addCycleCallback(&countCB);
  auto waitForCycles = [&cycles](int atLeast) {
    RyTime start;
    while (cycles.load() < atLeast && start.msecSince() < 5000)
      RyUtil::sleep(1);
    return cycles.load() >= atLeast;
  };
  ASSERT_TRUE(manager->add(5, &client));
  EXPECT_TRUE(waitForCycles(3));

  RyQClientBaseManager::shutdown();
  // The stopped task comes back for the next connection.
  RyQClientBaseManager *again = RyQClientBaseManager::getIt();
  EXPECT_EQ(again, manager);
  const int before = cycles.load();
  EXPECT_TRUE(waitForCycles(before + 3));
  EXPECT_TRUE(manager->remove(&client));
  client.removeCycleCallback(&countCB);
}
