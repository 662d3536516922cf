// What a robot toolkit owns besides its state: the commander that getIt
// finds through the toolkit, the map producer that getMapData makes and
// starts once, the task and sub-robot lists, and their release when the
// toolkit goes; and the commander's announcements on the GUI thread.
#include <gtest/gtest.h>

#include <QPointer>

#include "RyQGlobal.h"
#include "RyQMapProducer.h"
#include "RyQSignalSpy.h"
#include "RyQSubRobotListData.h"
#include "RyQTaskListData.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

// Counts starts in itself but stops through a pointer, because the toolkit deletes the producer
// right after stopping it and the count must still be readable then.
class CountingProducer : public RyQMapProducer
{
public:
  void startProduction() override { ++myStartCount; }
  void stopProduction() override { ++*myStopCount; }
  void saveData() override {}
  void saveDataAs(const QString &, const QString &, const QString &) override {}
  int myStartCount = 0;
  // Has to be set before the producer is stopped, as stopProduction() writes through it unchecked.
  int *myStopCount = nullptr;
};

// Offers every command and sends none, which is enough to test the lookup and the announcements
// made by the base class.
class Commander : public RyQRobotCommander
{
public:
  using RyQRobotCommander::RyQRobotCommander;
  bool isCommandAvailable(int) override { return true; }
  bool isCommandEnabled(int) override { return true; }
  bool sendCommand(int, const QString &) override { return false; }
};

/// A toolkit with map data, whose producer and commander it makes on first
/// request, and whose lists a test hands it.
class OwningToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  bool hasData(const QString &key) override { return key == "mapData"; }
  // Deliberately keeps no producer for reuse: each call makes another. A request count of one
  // therefore proves that getMapData() holds on to the first.
  RyQMapProducer *getMapProducer() override
  {
    ++myProducerRequests;
    auto *producer = new CountingProducer;
    producer->myStopCount = &myStopCount;
    myProducer = producer;
    return producer;
  }
  // Stores the commander in the member of the base class, which returns it to later callers and
  // sees to its end.
  RyQRobotCommander *getRobotCommander() override
  {
    if (myRobotCommander == nullptr)
      myRobotCommander = new Commander(robotId());
    return myRobotCommander;
  }
  // The toolkit owns both lists from here on, and the caller must not delete them.
  void setLists(RyQTaskListData *tasks, RyQSubRobotListData *robots)
  {
    myTaskListData = tasks;
    mySubRobotListData = robots;
  }
  int myProducerRequests = 0;
  int myStopCount = 0;
  // Turns null when the producer is deleted, so it can be tested after that without touching freed
  // memory.
  QPointer<CountingProducer> myProducer;
};

} // namespace

TEST(RyQRobotToolkitMembers, MapProducerIsMadeAndStartedOnceAndReleasedWithTheToolkit)
{
  RyQTestEnv env;
  auto *toolkit = new OwningToolkit(env.getNextRobotId());
  EXPECT_EQ(toolkit->getMapData(), nullptr) << "the producer holds no map data yet";
  EXPECT_EQ(toolkit->getMapData(), nullptr);
  // Two calls of getMapData() led to one request, although both returned null because the producer
  // has no map data.
  EXPECT_EQ(toolkit->myProducerRequests, 1);
  ASSERT_FALSE(toolkit->myProducer.isNull());
  EXPECT_EQ(toolkit->myProducer->myStartCount, 1);

  QPointer<CountingProducer> producer = toolkit->myProducer;
  int stopCount = 0;
  // Moves the count to a local variable. OwningToolkit has no destructor of its own, so the
  // producer is released in a base class, when the members declared here are already gone.
  producer->myStopCount = &stopCount;
  delete toolkit;
  EXPECT_TRUE(producer.isNull()) << "the toolkit deletes its map producer";
  EXPECT_EQ(stopCount, 1) << "after stopping it";
}

TEST(RyQRobotToolkitMembers, CommanderIsFoundThroughTheToolkitAndDestroyedWithIt)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  const int robotId = env.getNextRobotId();
  auto *toolkit = new OwningToolkit(robotId);
  // Registers the toolkit under its id; the static getIt() of the commander finds its way through
  // this entry.
  RyQRobotToolkit::setIt(toolkit);
  RyQRobotCommander *commander = RyQRobotCommander::getIt(robotId);
  ASSERT_NE(commander, nullptr);
  EXPECT_EQ(commander, toolkit->getRobotCommander());
  EXPECT_EQ(RyQRobotCommander::getIt(RyQ::NULL_ROBOT_ID), nullptr)
      << "the null toolkit has no commander";
  // An id without a toolkit gives null too, not a commander for an unknown robot.
  EXPECT_EQ(RyQRobotCommander::getIt(robotId + 100), nullptr);

  QPointer<RyQRobotCommander> guard(commander);
  int destroyedCount = 0;
  QObject::connect(commander, &QObject::destroyed, [&destroyedCount] { ++destroyedCount; });
  // Takes the toolkit out of the environment first, so that its id does not lead to a deleted
  // object.
  env.removeToolkit(robotId, false);
  delete toolkit;
  EXPECT_FALSE(guard.isNull()) << "a commander is destroyed through the event loop";
  ryqDeliverPostedEvents();
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(destroyedCount, 1);
}

TEST(RyQRobotToolkitMembers, ListsAreWhatTheToolkitMadeAndGoWithIt)
{
  RyQTestEnv env;
  const int robotId = env.getNextRobotId();
  auto *toolkit = new OwningToolkit(robotId);
  // A toolkit that was given no lists answers null and does not make them on request.
  EXPECT_EQ(toolkit->getTaskListData(), nullptr);
  EXPECT_EQ(toolkit->getSchedTaskListData(), nullptr);
  EXPECT_EQ(toolkit->getSubRobotListData(), nullptr);
  EXPECT_EQ(toolkit->getServerConfigData(), nullptr);
  EXPECT_FALSE(toolkit->isSubRobot());

  // Watched through QPointers, since the test hands the lists over and must be able to see them
  // disappear. The delivery of events after the delete lets deferred deletions take place.
  QPointer<RyQTaskListData> tasks = new RyQTaskListData(robotId);
  QPointer<RyQSubRobotListData> robots = new RyQSubRobotListData(robotId, nullptr);
  toolkit->setLists(tasks, robots);
  EXPECT_EQ(toolkit->getTaskListData(), tasks.data());
  EXPECT_EQ(toolkit->getSubRobotListData(), robots.data());
  delete toolkit;
  ryqDeliverPostedEvents();
  EXPECT_TRUE(tasks.isNull());
  EXPECT_TRUE(robots.isNull());
}

TEST(RyQRobotCommanderSignals, AnnouncementsArriveLaterOnTheGuiThread)
{
  RyQTestEnv env;
  // The id 7 returns below as the first argument of commandEnabledChanged.
  Commander commander(7);
  RyQSignalSpy sent(&commander, &RyQRobotCommander::robotCommandSent);
  RyQSignalSpy enabled(&commander, &RyQRobotCommander::commandEnabledChanged);
  RyQSignalSpy complete(&commander, &RyQRobotCommander::commandComplete);
  EXPECT_EQ(commander.getLastCommandSent(), -1);

  // The value changes within the call while the signal waits for the event loop, so a caller sees
  // the new command before the listeners hear of it.
  commander.setLastCommandSent(12);
  EXPECT_EQ(commander.getLastCommandSent(), 12);
  EXPECT_EQ(sent.size(), 0) << "not from within the call";
  // Of these two calls the first has type -1 and is dropped, so one announcement remains, with
  // type 9.
  commander.postCommandEnabledChanged(-1, true);
  commander.postCommandEnabledChanged(9, false);
  commander.postCommandComplete(33, true);
  ryqDeliverPostedEvents();
  ASSERT_EQ(sent.size(), 1);
  EXPECT_EQ(sent[0][0].toInt(), 12);
  ASSERT_EQ(enabled.size(), 1) << "a negative type announces nothing";
  EXPECT_EQ(enabled[0], (QVariantList{7, 9, false}));
  ASSERT_EQ(complete.size(), 1);
  // This signal carries the command and its result but no robot id, unlike the one before.
  EXPECT_EQ(complete[0], (QVariantList{33, true}));
}
