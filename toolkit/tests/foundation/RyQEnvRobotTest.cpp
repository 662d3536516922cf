// The environment's robots: robot ids, the current robot and its
// listeners, toolkit registration, deferred deletion and the ordered
// shutdown.

#include <gtest/gtest.h>

#include <QPointer>
#include "RyQSignalSpy.h"
#include <memory>
#include <thread>
#include <vector>

#include "RyQGlobal.h"
#include "RyQHasModifiableRobotId.h"
#include "RyQNullRobotToolkit.h"
#include "RyQRobotUnionStartupToolkit.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

/// An object that follows the current robot.
class Follower : public QObject, public RyQHasModifiableRobotId
{
  Q_OBJECT
public:
  int robotId() override { return myRobotId; }
public slots:
  void setRobotId(int robotId) override
  {
    myRobotId = robotId;
    // Every call is recorded, repeats included, so an object connected twice would show the same
    // id twice.
    mySeen.push_back(robotId);
  }

public:
  // Starts at 0, the id of the null robot.
  int myRobotId = 0;
  std::vector<int> mySeen;
};

/// A Qt object with a setRobotId slot that is not a robot-id mixin.
class PlainFollower : public QObject
{
  Q_OBJECT
public slots:
  // Reached when the listener is added without naming a slot.
  void setRobotId(int robotId) { mySeen.push_back(robotId); }
  // Reached only through a connection that names this slot.
  void otherSlot(int robotId) { myOther.push_back(robotId); }

public:
  std::vector<int> mySeen;
  std::vector<int> myOther;
};

// Toolkits are created on the heap because the environment may delete them itself after a
// shutdown; the fixture only cleans up what is left.
class EnvRobotTest : public ::testing::Test
{
protected:
  /// A toolkit with a new id, registered.
  RyQFakeToolkit *addRobot(const QString &name)
  {
    // Ids come from the new environment in order of creation, so the first robot of a test is 1
    // and the second 2. Several tests rely on these numbers.
    auto *toolkit = new RyQFakeToolkit(myEnv.getNextRobotId(), name);
    // Held as a QPointer, which reads as null once the environment has deleted the toolkit, so
    // TearDown cannot delete it twice.
    myToolkits.emplace_back(toolkit);
    RyQRobotToolkit::setIt(toolkit);
    return toolkit;
  }

  // Destroyed only after TearDown, so the toolkits deleted there still have an environment to
  // leave.
  RyQTestEnv myEnv;
  // Toolkits that the environment did not delete are deleted here, first.
  std::vector<QPointer<RyQRobotToolkit>> myToolkits;

  void TearDown() override
  {
    for (QPointer<RyQRobotToolkit> &toolkit : myToolkits)
      delete toolkit.data();
  }
};

} // namespace

TEST_F(EnvRobotTest, RobotIdsStartAtOneAndAreNeverHandedOutTwice)
{
  // The counter only moves forward: 1 and 2 are used up without a toolkit, the robot gets 3, and
  // removing it does not free the 3, so the next id is 4.
  EXPECT_EQ(1, myEnv.getNextRobotId());
  EXPECT_EQ(2, myEnv.getNextRobotId());
  RyQFakeToolkit *robot = addRobot("r3");
  EXPECT_EQ(3, robot->robotId());
  myEnv.removeToolkit(robot->robotId());
  EXPECT_EQ(4, myEnv.getNextRobotId());
}

TEST_F(EnvRobotTest, CurrentRobotChangesOnlyThroughKnownToolkits)
{
  RyQFakeToolkit *one = addRobot("one");
  RyQFakeToolkit *two = addRobot("two");
  RyQSignalSpy changed(&myEnv, &RyQEnv::currentRobotIdChanged);

  {
    RyQTestWarnings messages;
    myEnv.setCurrentRobotId(one->robotId(), false);
    EXPECT_EQ(1, messages.debugs().filter("new current robot is one").size());
    // The robot before was robot 0, so the message has no previous robot to name.
    EXPECT_TRUE(messages.debugs().filter("previous robot was").isEmpty());
  }
  {
    RyQTestWarnings messages;
    myEnv.setCurrentRobotId(two->robotId(), false);
    EXPECT_EQ(1, messages.debugs().filter("previous robot was one").size());
  }
  {
    // The current robot again: nothing at all.
    RyQTestWarnings messages;
    myEnv.setCurrentRobotId(two->robotId(), false);
    EXPECT_TRUE(messages.debugs().isEmpty());
  }
  // With true as second argument the signal is sent even though the robot stays the same; with
  // false, as just before, nothing happens.
  myEnv.setCurrentRobotId(two->robotId(), true);
  {
    RyQTestWarnings messages;
    // No toolkit has this id, so the request is refused with a warning and no signal is sent.
    myEnv.setCurrentRobotId(99, false);
    EXPECT_EQ(1, messages.warnings()
                     .filter("RyQEnv::setCurrentRobotId(99) cannot set robot, toolkit does not "
                             "exist")
                     .size());
  }
  // Robot 0 is always accepted, which is how the environment is left without a current robot.
  myEnv.setCurrentRobotId(RyQ::NULL_ROBOT_ID, false);

  // Four signals: to one, to two, the forced repeat of two, and to robot 0. The unforced repeat
  // and the unknown id 99 add none.
  ASSERT_EQ(4, changed.size());
  EXPECT_EQ(one->robotId(), changed[0][0].toInt());
  EXPECT_EQ(two->robotId(), changed[1][0].toInt());
  EXPECT_EQ(two->robotId(), changed[2][0].toInt());
  EXPECT_EQ(RyQ::NULL_ROBOT_ID, changed[3][0].toInt());
  EXPECT_EQ(RyQ::NULL_ROBOT_ID, myEnv.getCurrentRobotId());
}

TEST_F(EnvRobotTest, ListenersMayCallBackWhileTheCurrentRobotChanges)
{
  RyQFakeToolkit *robot = addRobot("one");
  // No robot has the id -1, so finding it afterwards would mean that the listener never ran.
  int seenInside = -1;
  // The connection belongs to this object and ends with it at the end of the test, before the
  // environment goes.
  QObject context;
  QObject::connect(&myEnv, &RyQEnv::currentRobotIdChanged, &context, [&](int) {
    // Another thread's view: the lock must be free while listeners run.
    std::thread other([&] {
      // Locking from the listener's own thread would prove nothing if the lock lets its holder in
      // again. If it were still held, this would block and the test would hang instead of failing.
      myEnv.lock();
      seenInside = myEnv.getCurrentRobotId();
      myEnv.unlock();
    });
    // Waiting inside the listener makes sure the value was read while the change was still being
    // announced.
    other.join();
  });
  myEnv.setCurrentRobotId(robot->robotId());
  // The new id is already stored when the listeners are called, so they may ask the environment
  // for it.
  EXPECT_EQ(robot->robotId(), seenInside);
}

TEST_F(EnvRobotTest, ListenersFollowTheCurrentRobotOncePerConnection)
{
  RyQFakeToolkit *robot = addRobot("one");
  Follower follower;
  PlainFollower plain;
  myEnv.addRobotIdListener(&follower);
  // Adding the same object again must not connect it a second time: one change gives one entry in
  // mySeen below.
  myEnv.addRobotIdListener(&follower);
  {
    RyQTestWarnings messages;
    // The object lacks the mixin, which is only worth a debug line; it is connected to its
    // setRobotId slot all the same.
    myEnv.addRobotIdListener(&plain);
    EXPECT_EQ(1, messages.debugs()
                     .filter("RyQEnv::addRobotIdListener() listener is not "
                             "RyQHasModifiableRobotId, is a PlainFollower")
                     .size());
  }
  // The same object may have a second connection to another slot, and both are called on a change.
  myEnv.addRobotIdListener(&plain, SLOT(otherSlot(int)));
  {
    RyQTestWarnings messages;
    myEnv.addRobotIdListener(nullptr);
    EXPECT_EQ(1, messages.assertCount("listener != NULL"));
  }

  myEnv.setCurrentRobotId(robot->robotId());
  EXPECT_EQ(std::vector<int>({robot->robotId()}), follower.mySeen);
  EXPECT_EQ(std::vector<int>({robot->robotId()}), plain.mySeen);
  EXPECT_EQ(std::vector<int>({robot->robotId()}), plain.myOther);

  // Takes no slot name and cuts all connections of the object, so both of its lists stay at one
  // entry after the next change.
  myEnv.removeRobotIdListener(&plain);
  myEnv.setCurrentRobotId(RyQ::NULL_ROBOT_ID);
  // The follower is still connected and gets the 0 of the null robot as a value like any other.
  EXPECT_EQ(std::vector<int>({robot->robotId(), 0}), follower.mySeen);
  EXPECT_EQ(1u, plain.mySeen.size());
  EXPECT_EQ(1u, plain.myOther.size());
}

TEST_F(EnvRobotTest, LookupsByNameAndTheListOfRobots)
{
  RyQFakeToolkit *first = addRobot("twin");
  RyQFakeToolkit *second = addRobot("twin");
  // This toolkit is registered under an id like the others, but it is left out of the list of
  // robots checked below.
  auto *union_ = new RyQRobotUnionStartupToolkit(myEnv.getNextRobotId());
  myToolkits.emplace_back(union_);
  RyQRobotToolkit::setIt(union_);

  // Two robots share the name, and the one with the lower id is found.
  EXPECT_EQ(first->robotId(), myEnv.findRobotId("twin"));
  EXPECT_EQ(0, myEnv.findRobotId("nobody"));
  // A null name finds nobody, and 0 stands for no robot, as it does for an unknown name.
  EXPECT_EQ(0, myEnv.findRobotId(QString()));
  EXPECT_EQ(QList<int>({first->robotId(), second->robotId()}), myEnv.getRobotIds(false));

  second->setConnected(true);
  EXPECT_EQ(QList<int>({second->robotId()}), myEnv.getRobotIds(true));

  EXPECT_EQ(QString(""), myEnv.getRobotName(RyQ::NULL_ROBOT_ID));
  // Comparing QStrings cannot tell null from empty, so this is checked apart: robot 0 has an empty
  // name, while the unknown robot 77 below has a null one.
  EXPECT_FALSE(myEnv.getRobotName(RyQ::NULL_ROBOT_ID).isNull());
  EXPECT_EQ(QString("twin"), myEnv.getRobotName(first->robotId()));
  RyQTestWarnings messages;
  EXPECT_TRUE(myEnv.getRobotName(77).isNull());
}

TEST_F(EnvRobotTest, MultiRobotMeansSeveralRobotsOneCentralServerOrForced)
{
  EXPECT_FALSE(myEnv.isMultiRobot());
  RyQFakeToolkit *one = addRobot("one");
  EXPECT_FALSE(myEnv.isMultiRobot());
  one->myIsCentral = true;
  EXPECT_TRUE(myEnv.isMultiRobot());
  // Put back so that the next step depends on the number of robots alone.
  one->myIsCentral = false;
  addRobot("two");
  EXPECT_TRUE(myEnv.isMultiRobot());
  // The second robot has id 2, since ids are handed out in order from 1.
  myEnv.removeToolkit(2);
  EXPECT_FALSE(myEnv.isMultiRobot());
  // One ordinary robot is left, so only the forced setting can make the answer true.
  myEnv.setMultiRobot(true);
  EXPECT_TRUE(myEnv.isMultiRobot());
}

TEST_F(EnvRobotTest, RegistrationRefusesDuplicatesAndRemembersClearedIds)
{
  RyQFakeToolkit *robot = addRobot("one");
  // Never gets into the registry, so it may simply go out of scope at the end of the test.
  RyQFakeToolkit duplicate(robot->robotId(), "again");
  {
    RyQTestWarnings messages;
    RyQRobotToolkit::setIt(&duplicate);
    // Both layers speak up: the environment's check fails on the id that is already taken, and
    // setIt warns that the toolkit was not set.
    EXPECT_EQ(1, messages.assertCount("iter == myImpl->myIdToToolkitMap.end()"));
    EXPECT_EQ(1, messages.warnings()
                     .filter("RyQRobotToolkit::setIt(), error setting toolkit for robot 1")
                     .size());
  }
  // The first registration stands; a duplicate does not replace it.
  EXPECT_EQ(robot, myEnv.getToolkit(robot->robotId()));
  {
    RyQTestWarnings messages;
    RyQRobotToolkit::setIt(nullptr);
    EXPECT_FALSE(myEnv.addToolkit(nullptr));
    EXPECT_EQ(1, messages.assertCount("it != NULL"));
    // Counted once, for the direct call to addToolkit: setIt stops at its own check and does not
    // pass the null on.
    EXPECT_EQ(1, messages.assertCount("toolkit != NULL"));
  }

  {
    // An id never handed out: the look-up warns.
    RyQTestWarnings messages;
    EXPECT_EQ(nullptr, RyQRobotToolkit::getIt(42));
    EXPECT_EQ(1, messages.warnings()
                     .filter("RyQRobotToolkit::getIt(42) called before toolkit initialized")
                     .size());
  }
  // False although the toolkit is registered: hasRobotId tells whether an id was once cleared, not
  // whether the robot exists now.
  EXPECT_FALSE(myEnv.hasRobotId(robot->robotId()));
  myEnv.removeToolkit(robot->robotId());
  EXPECT_TRUE(myEnv.hasRobotId(robot->robotId()));
  {
    // A removed robot: silence.
    RyQTestWarnings messages;
    // Late look-ups for a removed robot are expected, and the remembered id is what tells them
    // from a look-up made too early, which warns as above.
    EXPECT_EQ(nullptr, RyQRobotToolkit::getIt(robot->robotId()));
    EXPECT_TRUE(messages.warnings().isEmpty());
    myEnv.clearRobotToolkit(robot->robotId());
    EXPECT_EQ(1, messages.warnings().filter("RyQEnv::clearRobotToolkit(1) toolkit already erased").size());
  }
  // Registered again under the same id: still known as once cleared.
  RyQRobotToolkit::setIt(robot);
  EXPECT_EQ(robot, myEnv.getToolkit(robot->robotId()));
  EXPECT_TRUE(myEnv.hasRobotId(robot->robotId()));

  // Robot 0 always has the environment's own null toolkit.
  RyQRobotToolkit *nullToolkit = myEnv.getToolkit(RyQ::NULL_ROBOT_ID);
  // An ASSERT, because the next line uses the pointer.
  ASSERT_NE(nullptr, dynamic_cast<RyQNullRobotToolkit *>(nullToolkit));
  EXPECT_EQ(0, nullToolkit->robotId());
  EXPECT_EQ(nullToolkit, RyQRobotToolkit::getIt(RyQ::NULL_ROBOT_ID));
  // The null toolkit is registered but is not counted as a robot.
  EXPECT_EQ(QList<int>({robot->robotId()}), myEnv.getRobotIds(false));
}

TEST_F(EnvRobotTest, RemovingTheCurrentRobotLeavesNoRobotCurrent)
{
  RyQFakeToolkit *one = addRobot("one");
  RyQFakeToolkit *two = addRobot("two");
  myEnv.setCurrentRobotId(two->robotId());
  // Both spies are attached after two became current, so their counts start with the removals.
  RyQSignalSpy changed(&myEnv, &RyQEnv::currentRobotIdChanged);
  RyQSignalSpy removed(&myEnv, &RyQEnv::robotToolkitShutdown);

  // Another robot goes: the current one stays.
  myEnv.removeToolkit(one->robotId());
  EXPECT_EQ(two->robotId(), myEnv.getCurrentRobotId());
  EXPECT_EQ(0, changed.size());

  RyQFakeToolkit *three = addRobot("three");
  // Removing the current robot switches to robot 0 and sends one signal with that id, so listeners
  // do not go on following a robot that is gone.
  myEnv.removeToolkit(two->robotId());
  EXPECT_EQ(RyQ::NULL_ROBOT_ID, myEnv.getCurrentRobotId());
  ASSERT_EQ(1, changed.size());
  EXPECT_EQ(0, changed[0][0].toInt());

  // The last robot goes while robot 0 is current: nothing to change.
  myEnv.removeToolkit(three->robotId());
  EXPECT_EQ(1, changed.size());
  ASSERT_EQ(3, removed.size());
  // The signals come in order of removal, so entry 1 belongs to the second robot. The name is sent
  // along because the toolkit can no longer be looked up by then.
  EXPECT_EQ(QString("two"), removed[1][1].toString());

  // Removing robot 0 or a robot without a toolkit does nothing.
  RyQTestWarnings messages;
  // Robot 0 keeps its toolkit, and three was already removed, so neither call adds to the count of
  // 3.
  myEnv.removeToolkit(RyQ::NULL_ROBOT_ID);
  myEnv.removeToolkit(three->robotId());
  EXPECT_EQ(3, removed.size());
}

TEST_F(EnvRobotTest, ToolkitSignalsReachTheEnvironment)
{
  RyQFakeToolkit *robot = addRobot("one");
  RyQSignalSpy initialized(&myEnv, &RyQEnv::robotToolkitInitialized);
  RyQSignalSpy connection(&myEnv, &RyQEnv::robotConnectionChanged);
  robot->setConnected(true);
  robot->setInit(true);
  ryqDeliverPostedEvents();
  ASSERT_EQ(1, initialized.size());
  EXPECT_EQ(robot->robotId(), initialized[0][0].toInt());
  EXPECT_EQ(QString("one"), initialized[0][1].toString());
  ASSERT_EQ(1, connection.size());
  EXPECT_TRUE(connection[0][1].toBool());

  RyQTestWarnings messages;
  // Called directly instead of through a signal, so there is no sender, and the check has to stop
  // the call before it is used.
  myEnv.handleToolkitInitialized();
  myEnv.toolkitInitialized(nullptr);
  EXPECT_EQ(1, messages.assertCount("senderObj != NULL"));
  EXPECT_EQ(1, messages.assertCount("toolkit != NULL"));
  EXPECT_EQ(1, initialized.size());
}

TEST_F(EnvRobotTest, ShutDownToolkitsAreDeletedOnceReady)
{
  RyQFakeToolkit *ready = addRobot("ready");
  RyQFakeToolkit *waiting = addRobot("waiting");
  // This toolkit can finish its shutdown and leave the registry, but it may not be deleted yet.
  waiting->myIsReady = false;
  QPointer<RyQRobotToolkit> readyPtr(ready);
  QPointer<RyQRobotToolkit> waitingPtr(waiting);
  RyQSignalSpy destroyed(ready, &QObject::destroyed);

  // A toolkit whose shutdown completes is removed and queued for deletion.
  ready->shutdown();
  waiting->shutdown();
  // The raw pointers may still be used here: the ready toolkit is only queued for deletion until
  // the events are delivered.
  EXPECT_EQ(nullptr, myEnv.getToolkit(ready->robotId()));
  EXPECT_EQ(nullptr, myEnv.getToolkit(waiting->robotId()));

  {
    RyQTestWarnings messages;
    // Runs one pass of the timer's work by hand, so the test need not wait for the timer. Only
    // robot 2 is reported as waiting.
    myEnv.handleToolkitTimeout();
    EXPECT_EQ(1, messages.debugs()
                     .filter("RyQEnv:deleteToolkits() still waiting to delete toolkit for 2")
                     .size());
  }
  ryqDeliverPostedEvents();
  EXPECT_TRUE(readyPtr.isNull());
  EXPECT_GE(destroyed.size(), 1);
  EXPECT_FALSE(waitingPtr.isNull());

  // Ready later: the next pass takes it.
  waiting->myIsReady = true;
  // The waiting toolkit stayed on the list, so a later pass finds it ready and queues its
  // deletion.
  myEnv.handleToolkitTimeout();
  ryqDeliverPostedEvents();
  EXPECT_TRUE(waitingPtr.isNull());
}

TEST_F(EnvRobotTest, ToolkitDeletedElsewhereIsDroppedFromTheDeleteList)
{
  RyQFakeToolkit *robot = addRobot("one");
  // Keeps the toolkit on the environment's delete list after its shutdown, so that it can be
  // deleted there by someone else.
  robot->myIsReady = false;
  robot->shutdown();
  delete robot;
  // There is no value to check: the test passes if this pass notices that the toolkit is gone and
  // does not touch it.
  myEnv.handleToolkitTimeout();
  ryqDeliverPostedEvents();
}

TEST_F(EnvRobotTest, ShutdownStopsEveryToolkitInOrderAndCompletes)
{
  RyQFakeToolkit *one = addRobot("one");
  RyQFakeToolkit *two = addRobot("two");
  QPointer<RyQRobotToolkit> onePtr(one);
  QPointer<RyQRobotToolkit> twoPtr(two);
  // Holds a plain id for the start of a toolkit's shutdown and the negated id for its end, so one
  // list shows the order of both.
  std::vector<int> order;
  // Declared after the list, so it is destroyed first and cuts the connections before the list
  // they write to is gone.
  QObject context;
  for (RyQFakeToolkit *toolkit : {one, two})
  {
    QObject::connect(toolkit, &RyQRobotToolkit::aboutToShutdown, &context,
                     [&order](int id) { order.push_back(id); });
    QObject::connect(toolkit, &RyQRobotToolkit::shutdownComplete, &context,
                     [&order](int id) { order.push_back(-id); });
  }
  RyQSignalSpy complete(&myEnv, &RyQEnv::shutdownComplete);
  RyQSignalSpy changed(&myEnv, &RyQEnv::currentRobotIdChanged);
  myEnv.setCurrentRobotId(one->robotId());

  myEnv.shutdown();
  EXPECT_TRUE(myEnv.isShuttingDown());
  // All robots are told before the first one completes; stopping them one after the other would
  // give 1, -1, 2, -2.
  EXPECT_EQ(std::vector<int>({1, 2, -1, -2}), order);
  EXPECT_EQ(0, complete.size()) << "announced through the event loop";
  // The one signal comes from choosing robot one above. Shutdown sets the current robot to 0
  // without announcing it.
  EXPECT_EQ(1, changed.size()) << "no current-robot signal while shutting down";
  EXPECT_EQ(RyQ::NULL_ROBOT_ID, myEnv.getCurrentRobotId());

  ryqDeliverPostedEvents();
  EXPECT_EQ(1, complete.size());
  // The toolkits are deleted by the event loop as well, so pointers to them stay valid until
  // shutdown() has returned.
  EXPECT_TRUE(onePtr.isNull());
  EXPECT_TRUE(twoPtr.isNull());

  // A second call does nothing.
  myEnv.shutdown();
  ryqDeliverPostedEvents();
  EXPECT_EQ(1, complete.size());
}

TEST_F(EnvRobotTest, ShutdownWithoutToolkitsCompletesAtOnce)
{
  RyQSignalSpy complete(&myEnv, &RyQEnv::shutdownComplete);
  // With no toolkit to wait for, the wait must not be applied: a single delivery of events is
  // enough for completion.
  myEnv.setShutdownWait(60000);
  myEnv.shutdown();
  ryqDeliverPostedEvents();
  EXPECT_EQ(1, complete.size());
}

TEST_F(EnvRobotTest, ShutdownNeverCompletesWhileAToolkitIsNotReady)
{
  RyQFakeToolkit *stuck = addRobot("stuck");
  // Completes its shutdown but never becomes ready to be deleted.
  stuck->myIsReady = false;
  RyQFakeToolkit *silent = addRobot("silent");
  // Is asked to finish but never does, so it also stays registered, as the last check shows.
  silent->myIsFinishing = false;
  RyQSignalSpy complete(&myEnv, &RyQEnv::shutdownComplete);
  myEnv.shutdown();
  ryqDeliverPostedEvents();
  // The toolkit timer does nothing while shutting down.
  myEnv.handleToolkitTimeout();
  ryqDeliverPostedEvents();
  // Either toolkit is enough to hold completion back, and neither is given up on here.
  EXPECT_EQ(0, complete.size());
  EXPECT_EQ(1, stuck->myStartShutdownCount);
  EXPECT_EQ(1, silent->myFinishShutdownCount);
  EXPECT_EQ(silent, myEnv.getToolkit(silent->robotId()));
}

#include "RyQEnvRobotTest.moc"
