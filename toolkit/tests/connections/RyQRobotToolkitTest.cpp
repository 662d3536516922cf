// The robot toolkit's state signals, its shutdown and its end, and the
// null and start-up union toolkits.

#include <gtest/gtest.h>

#include <QPointer>

#include "RyQEmitSignalEvent.h"
#include "RyQTestWarnings.h"
#include "RyQNullRobotToolkit.h"
#include "RyQRobotUnionStartupToolkit.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"

namespace {

// Each test gets an environment of its own, so ids handed out and toolkits registered in one test
// do not show up in the next.
class RobotToolkitTest : public ::testing::Test
{
protected:
  RyQTestEnv myEnv;
};

} // namespace

TEST_F(RobotToolkitTest, InitialisationIsAnnouncedOnceOnTheEventLoop)
{
  RyQFakeToolkit toolkit(1, "one");
  RyQSignalSpy initialized(&toolkit, &RyQRobotToolkit::initialized);
  RyQSignalSpy status(&toolkit, &RyQRobotToolkit::statusMessageChanged);
  // Of the three calls the first changes nothing, as a new toolkit is not initialised, and the
  // last repeats the state. One change is left to announce.
  toolkit.setInit(false);
  toolkit.setInit(true);
  toolkit.setInit(true);
  EXPECT_EQ(0, initialized.size()) << "not before the event loop";
  ryqDeliverPostedEvents();
  EXPECT_EQ(1, initialized.size());
  ASSERT_EQ(1, status.size());
  EXPECT_EQ(QString("Initialization complete."), status[0][0].toString());
  EXPECT_TRUE(toolkit.isInitialized());

  // After an error message, no completion status.
  RyQFakeToolkit failed(2, "two");
  RyQSignalSpy failedStatus(&failed, &RyQRobotToolkit::statusMessageChanged);
  // The error is set before initialisation ends. The usual completion message would hide it from
  // the user, so it must not follow.
  failed.setErrorMessage("no route to host");
  failed.setInit();
  ryqDeliverPostedEvents();
  EXPECT_EQ(0, failedStatus.size());
  EXPECT_EQ(QString("no route to host"), failed.getErrorMessage());
}

TEST_F(RobotToolkitTest, ConnectionStateStopsChangingOnceShutdownStarts)
{
  RyQFakeToolkit toolkit(3, "three");
  RyQSignalSpy byId(&toolkit, qOverload<int, bool>(&RyQRobotToolkit::connectionChanged));
  RyQSignalSpy plain(&toolkit, qOverload<bool>(&RyQRobotToolkit::connectionChanged));
  RyQSignalSpy about(&toolkit, &RyQRobotToolkit::aboutToShutdown);
  RyQSignalSpy complete(&toolkit, &RyQRobotToolkit::shutdownComplete);
  // The second call repeats the state and must stay silent.
  toolkit.setConnected(true);
  toolkit.setConnected(true);
  ryqDeliverPostedEvents();
  ASSERT_EQ(1, byId.size());
  EXPECT_EQ(3, byId[0][0].toInt());
  EXPECT_TRUE(byId[0][1].toBool());
  // The signal exists with and without the robot id, and both forms are emitted for one change.
  EXPECT_EQ(1, plain.size());

  // Posted before the start, delivered after it: dropped.
  toolkit.setStatusMessage("late");
  // Started twice to show that the announcement is made once.
  toolkit.startNonBlockingShutdown();
  toolkit.startNonBlockingShutdown();
  toolkit.setConnected(false);
  // Attached after the message was set but before events are delivered, so it would still catch
  // the message if it were not dropped.
  RyQSignalSpy status(&toolkit, &RyQRobotToolkit::statusMessageChanged);
  ryqDeliverPostedEvents();
  EXPECT_EQ(0, status.size());
  // The call with false came after the start, so the toolkit keeps its last state and announces no
  // second change.
  EXPECT_TRUE(toolkit.isConnected());
  EXPECT_EQ(1, byId.size());
  EXPECT_EQ(1, about.size());
  // Both ways of finishing are called in turn, and the completion is still announced once, with
  // the robot's id.
  toolkit.finishNonBlockingShutdown();
  toolkit.shutdown();
  ASSERT_EQ(1, complete.size());
  EXPECT_EQ(3, complete[0][0].toInt());
}

// The route list's loading is announced by a signal event that others
// post to the toolkit; it is emitted on the event loop with the value the
// event carries (false when it carries none), and dropped once the
// shutdown has started.
TEST_F(RobotToolkitTest, RouteListLoadingIsAnnouncedFromItsSignalEvent)
{
  RyQFakeToolkit toolkit(6, "six");
  RyQSignalSpy loaded(&toolkit, &RyQRobotToolkit::routeListDataLoaded);
  // The value is passed by pointer so that a null one can stand for an event that carries nothing.
  // The queue takes over the event.
  const auto post = [&toolkit](QVariant *value) {
    QCoreApplication::postEvent(
        &toolkit, new RyQEmitSignalEvent(RyQRobotToolkit::ROUTE_LIST_DATA_LOADED_SIGNAL_ID, value));
  };
  post(new QVariant(true));
  post(new QVariant(false));
  post(nullptr);
  EXPECT_EQ(0, loaded.size()) << "not before the event loop";
  ryqDeliverPostedEvents();
  ASSERT_EQ(3, loaded.size());
  EXPECT_TRUE(loaded[0][0].toBool());
  EXPECT_FALSE(loaded[1][0].toBool());
  EXPECT_FALSE(loaded[2][0].toBool());

  toolkit.startNonBlockingShutdown();
  // The same event that was announced above is now dropped, so the count stays at three.
  post(new QVariant(true));
  ryqDeliverPostedEvents();
  EXPECT_EQ(3, loaded.size());
  toolkit.finishNonBlockingShutdown();
  toolkit.shutdown();
}

TEST_F(RobotToolkitTest, DestroyAnnouncesTheEndAndCutsConnectionsBeforeDeletion)
{
  // Made with new, because destroy() ends in the toolkit's deletion. A toolkit on the stack would
  // be destroyed twice.
  auto *toolkit = new RyQFakeToolkit(4, "four");
  QPointer<RyQRobotToolkit> guard(toolkit);
  RyQSignalSpy destroyed(toolkit, &QObject::destroyed);
  RyQSignalSpy initialized(toolkit, &RyQRobotToolkit::initialized);
  toolkit->startNonBlockingShutdown();
  toolkit->destroy();
  // destroy() returns with the object still alive; the announcement and the deletion come from the
  // event loop.
  EXPECT_FALSE(guard.isNull());
  QCoreApplication::sendPostedEvents();
  ASSERT_EQ(1, destroyed.size());
  EXPECT_EQ(toolkit, destroyed[0][0].value<QObject *>());
  // Deferred deletions are requested by their type, so the toolkit is gone by the check that
  // follows. QObject's own destructor emits destroyed again, which would make the count 2 if the
  // connections still stood.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(guard.isNull());
  EXPECT_EQ(1, destroyed.size()) << "connections were cut first";
}

TEST_F(RobotToolkitTest, DescriptionsNameTheRobotOrTheCentralServer)
{
  RyQFakeToolkit robot(5, "Rex");
  // True gives the form with a capital, for the start of a sentence, and false the one for its
  // middle.
  EXPECT_EQ(QString("Robot Rex"), robot.getRobotDescription(true));
  EXPECT_EQ(QString("robot Rex"), robot.getRobotDescription(false));
  robot.myIsCentral = true;
  // For a central server the capital form says "Central", the other "central server"; the two
  // differ by more than their first letter.
  EXPECT_EQ(QString("Central Rex"), robot.getRobotDescription(true));
  EXPECT_EQ(QString("central server Rex"), robot.getRobotDescription(false));
}

TEST_F(RobotToolkitTest, NullToolkitIsConnectedAndInitialisedByItsInit)
{
  RyQNullRobotToolkit nullToolkit;
  EXPECT_EQ(0, nullToolkit.robotId());
  EXPECT_TRUE(nullToolkit.getRobotName().isEmpty());
  // One call is enough: no login and no delivery of events is needed before the states below hold.
  nullToolkit.init();
  EXPECT_TRUE(nullToolkit.isConnected());
  EXPECT_TRUE(nullToolkit.isInitialized());
  // Holds although no shutdown was started.
  EXPECT_TRUE(nullToolkit.isReadyToDelete());
}

TEST_F(RobotToolkitTest, StartupUnionIsRegisteredButNotARobot)
{
  RyQTestWarnings messages;
  // A fresh environment hands out 1 as its first id. The debug message and the lookups below count
  // on it.
  RyQRobotUnionStartupToolkit startup(myEnv.getNextRobotId());
  EXPECT_EQ(1, messages.debugCount("RyQRobotUnionStartupToolkit creating toolkit id 1"));
  EXPECT_EQ(QString("Start-up"), startup.getRobotName());
  RyQRobotToolkit::setIt(&startup);
  EXPECT_EQ(&startup, RyQRobotToolkit::getIt(1));
  // Found by id and by name, but left out of the list of robots, so code that walks through the
  // robots does not meet it.
  EXPECT_TRUE(myEnv.getRobotIds(false).isEmpty());
  EXPECT_EQ(1, myEnv.findRobotId("Start-up"));
  // The toolkit is a local variable and ends before the environment of the fixture, which must not
  // keep a pointer to it.
  myEnv.removeToolkit(1);
}
