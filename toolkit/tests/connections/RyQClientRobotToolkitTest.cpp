// The networked toolkit: its identity and login, the data-availability
// table, the start-up requests and their counting, and the connection's
// end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "RyQClientRobotCommander.h"
#include "RyQClientRobotToolkit.h"
#include "RyQEventTypes.h"
#include "RyQGlobal.h"
#include "RyQSignalSpy.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

/// A networked toolkit on a test connection.
class TestToolkit : public RyQClientRobotToolkit
{
public:
  // The base class takes the user before the server, this constructor the server first, so that a
  // test not concerned with the login can leave the user out and gets one with a password.
  TestToolkit(int robotId, const RyQRobotServerInfo &info,
              const RyQUserInfo &user = RyQUserInfo("ann", "s3cret"))
    : RyQClientRobotToolkit(robotId, user, info)
  {
  }
  /// The toolkit owns the connection from now on.
  RyQTestClient *useClient()
  {
    // The client goes straight into the toolkit's own member, so no login takes place. The
    // returned pointer is for scripting the server's side and must not be deleted by the test.
    auto *client = new RyQTestClient;
    myClientBase = client;
    return client;
  }
  // Opens the toolkit's count of start-up requests to the tests.
  int requested() const { return myNumDataRequested; }
};

/// Delivers the events posted so far and those their handling posts.
void pump()
{
  // The number of rounds is fixed, so a chain of events that keeps posting new ones cannot hang a
  // test. A chain longer than three rounds needs another pump().
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

// Takes the first argument of each recorded call, so it suits signals whose first argument reads
// as text. Comparing the whole list checks the number and the order of the calls along with their
// wording.
QStringList texts(const RyQSignalSpy &spy)
{
  QStringList result;
  for (const QVariantList &call : spy.myCalls)
    result.append(call[0].toString());
  return result;
}

} // namespace

TEST(RyQClientRobotToolkit, IdentityLoginAndBrokenPreconditions)
{
  RyQTestEnv env;
  // Exists before the first toolkit, so that what the constructors print is captured too.
  RyQTestWarnings warnings;
  {
    // The third argument, the robot's name, is empty here, so the toolkit names itself after the
    // host. With port 7272 the name is the host alone.
    TestToolkit toolkit(env.getNextRobotId(), RyQRobotServerInfo("robohost", 7272, ""));
    EXPECT_EQ(toolkit.getRobotName(), "robohost");
    EXPECT_TRUE(toolkit.hasPassword());
    EXPECT_STREQ(toolkit.userInfo().getUserName(), "ann");
    EXPECT_EQ(toolkit.getServerHostName(), "robohost");
    EXPECT_EQ(toolkit.getServerPort(), 7272);
    EXPECT_FALSE(toolkit.isCentralServer());
  }
  {
    // Again no name is given, but with port 7000 the port becomes part of the name. The empty
    // password is what hasPassword() has to notice.
    TestToolkit toolkit(env.getNextRobotId(), RyQRobotServerInfo("robohost", 7000, ""),
                        RyQUserInfo("bob", ""));
    EXPECT_EQ(toolkit.getRobotName(), "robohost:7000");
    EXPECT_FALSE(toolkit.hasPassword());
  }
  // Breaks two preconditions at once, a null id and an empty host. Each is reported once, and the
  // toolkit is still built and takes the name it was given.
  TestToolkit nameless(RyQ::NULL_ROBOT_ID, RyQRobotServerInfo("", 7272, "lost"));
  EXPECT_EQ(warnings.assertCount("robotId != RyQ::NULL_ROBOT_ID"), 1);
  EXPECT_EQ(warnings.assertCount("serverInfo.serverHostName()"), 1);
  EXPECT_EQ(nameless.getRobotName(), "lost");
  // Goes through all captured output, that of the broken toolkit included, since the password must
  // not reach a log by any route.
  for (const QString &line : warnings.debugs() + warnings.warnings())
    EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
}

TEST(RyQClientRobotToolkit, TheDataTableFollowsTheServersRequestsAndFallBacks)
{
  RyQTestEnv env;
  TestToolkit toolkit(env.getNextRobotId(), RyQRobotServerInfo("robohost", 7272, ""));
  RyQTestClient *client = toolkit.useClient();
  // These are names of requests the server answers, whereas the rows below are keys of data. The
  // table under test leads from one set of names to the other.
  client->offer({"getMap", "getTaskList", "getStringsInfo", "beep", "requestClientScreenshot",
                 "update", "listDrawings", "getCameraList", "getVideo"});
  // Fills the table by hand, because this test posts no connect result. It has to come after
  // offer(), as the answers depend on what the server offers.
  toolkit.checkDataExists();
  struct Row
  {
    const char *key;
    bool isAvailable;
  };
  // An offered request does not by itself make its data available: getVideo is offered, yet
  // videoData stays false. The empty and the unknown key must answer false as well.
  const Row rows[] = {
      {"mapData", true},          {"taskListData", true},     {"auxTextData", false},
      {"ClientActionData", true}, {"robotData", true},        {"auxPolyData", true},
      {"cameraCollectionData", true}, {"cameraData", false},  {"videoData", false},
      {"subRobotListData", false}, {"audioRecLev", false},    {"", false},
      {"unknownKey", false},
  };
  // Both ways of asking must agree for each key, and the key is printed because a failure in a
  // loop would not tell its row.
  for (const Row &row : rows)
  {
    EXPECT_EQ(toolkit.isDataAvailable(row.key), row.isAvailable) << row.key;
    EXPECT_EQ(toolkit.hasData(row.key), row.isAvailable) << row.key;
  }
  EXPECT_TRUE(toolkit.hasMapData());
}

TEST(RyQClientRobotToolkit, AConnectionWaitsForItsListsAndEndsOnceWhenTheServerCloses)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  // The toolkit lives on the heap so that the test can choose when it ends. The QPointer turns
  // null should it be deleted earlier, and the delete at the end then does nothing.
  QPointer<TestToolkit> toolkit =
      new TestToolkit(env.getNextRobotId(), RyQRobotServerInfo("robohost", 7272, "alpha"));
  RyQTestClient *client = toolkit->useClient();
  // Two requests for a list of drawings are offered together, to show that one of them is sent and
  // the other left alone.
  client->offer({"getDrawingList", "listDrawings", "gotoGoal"});
  // The spies are attached before the connect result is posted, so the very first announcements
  // are recorded.
  RyQSignalSpy status(toolkit.data(), &RyQRobotToolkit::statusMessageChanged);
  RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
  RyQSignalSpy connection(toolkit.data(),
                          qOverload<int, bool>(&RyQRobotToolkit::connectionChanged));
  RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);

  // Plays the part of a finished login. The event queue owns the posted event, so it must come
  // from new and is not deleted here.
  QCoreApplication::postEvent(toolkit,
                              new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
  pump();
  EXPECT_EQ(texts(status), QStringList({"Connected to alpha, waiting for data..."}));
  EXPECT_EQ(connection.size(), 1);
  EXPECT_EQ(toolkit->requested(), 2) << "the drawing list, and the cameras (none, complete)";
  EXPECT_EQ(client->sentOnce("getDrawingList").size(), 1u);
  EXPECT_TRUE(client->sentOnce("listDrawings").empty()) << "the first list request is enough";
  // The drawing list is still outstanding, so being connected is not yet being initialised.
  EXPECT_EQ(initialized.size(), 0);
  ASSERT_NE(toolkit->getRobotCommander(), nullptr);
  EXPECT_TRUE(toolkit->getRobotCommander()->isCommandAvailable(RyQRobotCommander::GO_TO_GOAL));

  // An empty packet ends the drawing list.
  RyNetPacket list;
  client->deliver("getDrawingList", &list);
  pump();
  EXPECT_EQ(initialized.size(), 1);
  EXPECT_EQ(status.size(), 2);
  EXPECT_EQ(status[1][0].toString(), "Initialization complete.");

  // The end is reported twice, as a shutdown and then as an error. The first report wins: one
  // error message, and one change to "not connected".
  toolkit->handleServerShutdown();
  toolkit->handleServerDisconnectOnError();
  pump();
  EXPECT_EQ(texts(errors), QStringList({"Connection closed by robot alpha."}));
  EXPECT_FALSE(toolkit->isConnected());
  ASSERT_EQ(connection.size(), 2);
  // Entry 0 is the announcement of the connection, entry 1 that of its end.
  EXPECT_EQ(connection[1], (QVariantList{toolkit->robotId(), false}));
  delete toolkit.data();
  pump();
}

TEST(RyQClientRobotToolkit, ACommanderAskedForBeforeTheConnectionCommandsTheRobotOnceItIsUp)
{
  RyQTestEnv env;
  RyQTestWarnings warnings;
  QPointer<TestToolkit> toolkit =
      new TestToolkit(env.getNextRobotId(), RyQRobotServerInfo("robohost", 7272, "alpha"));
  // A window that follows the current robot can ask before the login ends.
  RyQRobotCommander *early = toolkit->getRobotCommander();
  // The commander exists before there is any client, but has no command to offer yet.
  ASSERT_NE(early, nullptr);
  EXPECT_FALSE(early->isCommandAvailable(RyQRobotCommander::GO_TO_GOAL));
  RyQSignalSpy enabled(early, &RyQRobotCommander::commandEnabledChanged);

  RyQTestClient *client = toolkit->useClient();
  client->offer({"getDrawingList", "gotoGoal", "stop"});
  QCoreApplication::postEvent(toolkit,
                              new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
  pump();

  ASSERT_EQ(toolkit->getRobotCommander(), early) << "the windows keep the commander they hold";
  EXPECT_TRUE(early->isCommandAvailable(RyQRobotCommander::GO_TO_GOAL));
  EXPECT_TRUE(early->isCommandAvailable(RyQRobotCommander::STOP));
  EXPECT_FALSE(early->isCommandAvailable(RyQRobotCommander::DOCK)) << "not offered";
  bool heardGoal = false;
  // The arguments are robot id, command type and enabled flag. Other commands may be announced
  // too, so the loop looks for the one that matters instead of expecting a fixed position.
  for (const QVariantList &call : enabled.myCalls)
    if (call[1].toInt() == RyQRobotCommander::GO_TO_GOAL && call[2].toBool())
      heardGoal = true;
  EXPECT_TRUE(heardGoal) << "bound actions hear that the command is there now";

  // The commander was made before the client, so the request arriving there shows that it uses the
  // connection attached later.
  EXPECT_TRUE(early->sendCommand(RyQRobotCommander::GO_TO_GOAL, QString("dock1")));
  EXPECT_EQ(client->sentOnce("gotoGoal").size(), 1u);
  delete toolkit.data();
  pump();
}

TEST(RyQClientRobotToolkit, AServerThatOffersNothingAwaitedIsInitialisedAtOnce)
{
  RyQTestEnv env;
  QPointer<TestToolkit> toolkit =
      new TestToolkit(env.getNextRobotId(), RyQRobotServerInfo("robohost", 7272, ""));
  toolkit->useClient()->offer({"gotoGoal"});
  RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
  RyQSignalSpy connection(toolkit.data(), qOverload<bool>(&RyQRobotToolkit::connectionChanged));
  // Both lambdas append to one list, which shows the order of the two signals; separate spies
  // could give only their counts.
  QStringList order;
  QObject::connect(toolkit.data(), qOverload<bool>(&RyQRobotToolkit::connectionChanged),
                   [&order] { order << "connected"; });
  QObject::connect(toolkit.data(), &RyQRobotToolkit::initialized,
                   [&order] { order << "initialized"; });
  QCoreApplication::postEvent(toolkit,
                              new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
  // The camera collection, empty here, becomes initialised on the event
  // loop's next turns.
  pump();
  pump();
  EXPECT_EQ(order, QStringList({"connected", "initialized"}));

  // A connect result after the shutdown started is ignored.
  QPointer<TestToolkit> late =
      new TestToolkit(env.getNextRobotId(), RyQRobotServerInfo("latehost", 7272, ""));
  late->useClient()->offer({"gotoGoal"});
  // The shutdown starts before the result is even posted, so the toolkit handles the event while
  // already closing and must become neither connected nor initialised.
  late->startNonBlockingShutdown();
  QCoreApplication::postEvent(late, new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
  pump();
  EXPECT_FALSE(late->isConnected());
  EXPECT_FALSE(late->isInitialized());
  delete late.data();
  delete toolkit.data();
  pump();
}
