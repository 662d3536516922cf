// A networked toolkit really connecting to a scripted robot server (and to
// our own server) on
// 127.0.0.1: the login through the connect thread, the connection's cycles
// in the client-base manager, the failure texts and exit codes, retrying,
// and shutting down while the thread still connects.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNameLookup.h"
#include "RyNetPacket.h"
#include "RyQClientBaseManager.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQLogLines.h"
#include "RyQRobotServerUserPrefs.h"
#include "RyQScriptedServer.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQUnansweringPorts.h"
#include "RyQWaitFor.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RySocket.h"
#include "RyThread.h"
#include "RyTime.h"
#include "RyUtil.h"
#include "RyTestNameService.h"

namespace {

const char *const PASSWORD = "s3cret-pw";

/// A networked toolkit whose connection the test can reach.
class TestToolkit : public RyQClientRobotToolkit
{
public:
  TestToolkit(int robotId, int port, bool isRetry = false, const char *user = "ann")
    : RyQClientRobotToolkit(robotId, RyQUserInfo(user, PASSWORD),
                            RyQRobotServerInfo("127.0.0.1", port, "alpha"))
  {
    RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
    prefs->setRetryConnect(isRetry);
    prefs->setConnectTimeout(5);
  }
  RyClientBase *client() { return myClientBase; }
};

QStringList texts(const RyQSignalSpy &spy)
{
  QStringList result;
  for (const QVariantList &call : spy.myCalls)
    result.append(call[0].toString());
  return result;
}

/// A port on 127.0.0.1 nobody listens on.
int freePort()
{
  RySocket socket;
  if (!socket.open(0, RySocket::TCP, "127.0.0.1"))
    return 0;
  const int port = socket.getPort();
  socket.close();
  return port;
}

/// Notes the map name a "getMapName" answer carries and on which thread.
struct MapNameHandler
{
  void handle(RyNetPacket *packet)
  {
    char buf[512];
    packet->bufToStr(buf, sizeof(buf));
    std::lock_guard<std::mutex> guard(mutex);
    mapName = buf;
    threadName = RyThread::currentName();
    isGuiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    ++calls;
  }
  int count()
  {
    std::lock_guard<std::mutex> guard(mutex);
    return calls;
  }
  std::mutex mutex;
  std::string mapName;
  std::string threadName;
  bool isGuiThread = true;
  int calls = 0;
};

void expectNoPassword(const RyQTestWarnings &warnings)
{
  for (const QString &line : warnings.debugs() + warnings.warnings())
    EXPECT_FALSE(line.contains(PASSWORD)) << line.toStdString();
}

} // namespace

TEST(RyQClientConnectThread, AToolkitLogsInAndItsHandlersRunInTheManagersCycles)
{
  RyQTestEnv env;
  env.getLogUserPrefs();
  RyQTestWarnings warnings;
  RyQScriptedServer server;
  ASSERT_TRUE(server.listening());
  std::atomic<bool> isPasswordInClear{true};
  std::atomic<bool> isByeReceived{false};
  server.run([&](RyQScriptedServer &s) {
    RyNetPacket reply;
    if (!s.login({"getMapName"}, &reply))
      return;
    const std::string bytes(reply.getBuf(), reply.getLength());
    isPasswordInClear = bytes.find(PASSWORD) != std::string::npos;
    if (!s.expect(RyQScriptedServer::FIRST_COMMAND))
      return;
    s.sendText(RyQScriptedServer::FIRST_COMMAND, "office.map");
    isByeReceived = s.expect(1);
  });

  QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), server.port());
  RyQSignalSpy status(toolkit.data(), &RyQRobotToolkit::statusMessageChanged);
  RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
  RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
  RyQSignalSpy connection(toolkit.data(), qOverload<int, bool>(&RyQRobotToolkit::connectionChanged));
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }));
  EXPECT_EQ(texts(status), QStringList({"Connecting to alpha...",
                                        "Connected to alpha, waiting for data...",
                                        "Initialization complete."}));
  EXPECT_TRUE(errors.myCalls.empty());
  ASSERT_EQ(connection.size(), 1);
  EXPECT_EQ(connection[0], (QVariantList{toolkit->robotId(), true}));
  EXPECT_TRUE(toolkit->isConnected());
  EXPECT_FALSE(isPasswordInClear) << "the login carries a digest, not the password";
  EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); }));

  MapNameHandler names;
  RyFunctor1C<MapNameHandler, RyNetPacket *> handler(&names, &MapNameHandler::handle);
  ASSERT_TRUE(toolkit->client()->addHandler("getMapName", &handler));
  ASSERT_TRUE(toolkit->client()->requestOnce("getMapName"));
  ASSERT_TRUE(ryqWaitFor([&] { return names.count() == 1; }));
  EXPECT_EQ(names.mapName, "office.map");
  EXPECT_EQ(names.threadName, "RyQClientBaseManager");
  EXPECT_FALSE(names.isGuiThread);

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  toolkit->client()->remHandler("getMapName", &handler);
  server.join();
  EXPECT_TRUE(isByeReceived) << "the connection says goodbye";
  EXPECT_FALSE(RyQClientBaseManager::getIt()->remove(toolkit->client()))
      << "taken out of the manager";
  delete toolkit.data();
  ryqDeliverPostedEvents();
  expectNoPassword(warnings);
}

TEST(RyQClientConnectThread, ARefusedLoginEndsWithTheServersReason)
{
  const std::string longReason(31000, 'w');
  const std::string longMessage = "The connection to alpha was rejected for unknown reasons.  "
                                  "Please consult your robot administrator. (" +
                                  std::string(160, 'w') + "...)";
  struct Row
  {
    int reason;
    const char *text;
    const char *message;
    int code;
  };
  const Row rows[] = {
      {1, "", "Invalid user/password for alpha", 1},
      {2, "central.example:7272",
       "Robot alpha does not allow direct connections. Use the central server "
       "(central.example:7272) instead.",
       3},
      {9, "",
       "The connection to alpha was rejected for unknown reasons.  Please consult your robot "
       "administrator.",
       4},
      // The server's reason after the fixed text, as it stands (a "%1" in
      // it stays, and so does what rich text would read as markup).
      {4, "User ann has as many connections to this server as it allows one user (64); %1",
       "The connection to alpha was rejected for unknown reasons.  Please consult your robot "
       "administrator. (User ann has as many connections to this server as it allows one user "
       "(64); %1)",
       4},
      {4, "<b>full</b>\tnow\r\nsecond line\nthird",
       "The connection to alpha was rejected for unknown reasons.  Please consult your robot "
       "administrator. (<b>full</b> now)",
       4},
      // Tens of thousands of bytes: one line of 160 characters.
      {4, longReason.c_str(), longMessage.c_str(), 4},
      {2, "central.example:7272\n<a href=x>more</a>",
       "Robot alpha does not allow direct connections. Use the central server "
       "(central.example:7272) instead.",
       3},
  };
  for (const Row &row : rows)
  {
    RyQTestEnv env;
    env.getLogUserPrefs();
    RyQTestWarnings warnings;
    RyQScriptedServer server;
    ASSERT_TRUE(server.listening());
    server.run([&](RyQScriptedServer &s) { s.reject(row.reason, row.text); });
    QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), server.port());
    RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
    RyQSignalSpy codes(toolkit.data(), &RyQRobotToolkit::exitErrorCodeChanged);
    RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
    toolkit->init();
    ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; })) << row.reason;
    EXPECT_EQ(texts(errors), QStringList({row.message})) << row.reason;
    ASSERT_EQ(codes.size(), 1) << row.reason;
    EXPECT_EQ(codes[0][0].toInt(), row.code);
    EXPECT_EQ(toolkit->getExitErrorCode(), row.code);
    EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); })) << row.reason;
    EXPECT_FALSE(toolkit->isConnected()) << "no connect result";
    delete toolkit.data();
    ryqDeliverPostedEvents();
    server.join();
    expectNoPassword(warnings);
  }
}

TEST(RyQClientConnectThread, NobodyListeningOrAConnectionLostInTheLoginEndsTheAttempt)
{
  RyQTestEnv env;
  {
    const int port = freePort();
    ASSERT_NE(port, 0);
    QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), port);
    RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
    RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
    toolkit->init();
    ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }));
    EXPECT_EQ(texts(errors), QStringList({"Cannot connect to robot alpha."}));
    EXPECT_EQ(toolkit->getExitErrorCode(), 2);
    EXPECT_FALSE(toolkit->isConnected());
    toolkit->init();
    EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); }));
    delete toolkit.data();
  }
  {
    RyQScriptedServer server;
    ASSERT_TRUE(server.listening());
    server.run([](RyQScriptedServer &s) {
      if (s.accept())
        s.closeConnection();
    });
    QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), server.port());
    RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
    RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
    toolkit->init();
    ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }));
    EXPECT_EQ(texts(errors), QStringList({"The connection to alpha was lost."}));
    EXPECT_EQ(toolkit->getExitErrorCode(), 2);
    delete toolkit.data();
    server.join();
  }
  ryqDeliverPostedEvents();
}

TEST(RyQClientConnectThread, RetryingAddsADotPerAttemptUntilTheToolkitShutsDown)
{
  RyQTestEnv env;
  const int port = freePort();
  ASSERT_NE(port, 0);
  QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), port, true);
  toolkit->setConnectionTimeout(5);
  RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
  RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
  RyQSignalSpy failed(toolkit.data(), &RyQClientRobotToolkit::connectAttemptFailed);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return errors.size() >= 3; }));
  // Each failed attempt is told as it fails, before its retry.
  EXPECT_GE(failed.size(), errors.size());
  EXPECT_GE(toolkit->getFailedConnectAttempts(), failed.size());
  const QString first = "Could not connect to robot alpha.\nRetrying...";
  EXPECT_EQ(errors[0][0].toString(), first);
  EXPECT_EQ(errors[1][0].toString(), first + ".");
  EXPECT_EQ(errors[2][0].toString(), first + "..");

  toolkit->startNonBlockingShutdown();
  EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); }));
  const int seen = errors.size();
  RyUtil::sleep(20);
  ryqDeliverPostedEvents();
  EXPECT_EQ(errors.size(), seen) << "nothing more after the shutdown";
  const int failedSeen = failed.size();
  RyUtil::sleep(20);
  ryqDeliverPostedEvents();
  EXPECT_EQ(failed.size(), failedSeen);
  EXPECT_EQ(initialized.size(), 0);
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  ryqDeliverPostedEvents();
}

// A shutdown while the attempt waits for a server that never answers, in
// the login (the server takes the connection and never introduces itself)
// or in the connection itself (a host far away that is switched off): the
// thread ends at once, not after the connect time-out (a minute here) nor
// after the system gives the connection up (minutes).
TEST(RyQClientConnectThread, AShutdownWhileTheAttemptWaitsEndsTheThreadAtOnce)
{
  RyQTestEnv env;
  // The log is set up before the test's own route for Qt's messages,
  // which it would replace on the first connection.
  ASSERT_NE(env.getLogUserPrefs(), nullptr);
  RyQTestWarnings warnings;
  RyQUnansweringPorts far(RyQUnansweringPorts::FAR, 1);
  ASSERT_EQ(far.count(), 1);
  for (bool isConnectionAnswered : {true, false})
    for (bool isThroughEnvironment : {false, true})
    {
      SCOPED_TRACE(isConnectionAnswered ? "the login is never answered"
                                        : "the connection is never answered");
      SCOPED_TRACE(isThroughEnvironment ? "the environment tells" : "the toolkit shuts down");
      RyQScriptedServer server;
      ASSERT_TRUE(server.listening());
      std::atomic<bool> isAccepted{false};
      server.run([&](RyQScriptedServer &s) {
        isAccepted = s.accept();
        s.expect(9999);
      });
      const int port = isConnectionAnswered ? server.port() : far.port(0);
      QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), port);
      RyQSignalSpy errors(toolkit.data(), &RyQRobotToolkit::errorMessageChanged);
      RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
      toolkit->getClientRobotUserPrefs()->setConnectTimeout(60);
      toolkit->init();
      const QString attempt = QString("blockingConnect (127.0.0.1:%1)").arg(port);
      if (isConnectionAnswered)
        ASSERT_TRUE(ryqWaitFor([&] { return isAccepted.load(); }));
      else
        ASSERT_TRUE(ryqWaitFor([&] { return warnings.debugsContaining(attempt) > 0; }));
      EXPECT_FALSE(toolkit->isReadyToDelete());
      // Told to stop, the thread ends by itself: finishing the shutdown
      // (which waits for it) then has nothing to wait for.
      if (isThroughEnvironment)
        emit env.robotToolkitShutdown(toolkit->robotId(), toolkit->getRobotName());
      else
        toolkit->startNonBlockingShutdown();
      EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); }));
      toolkit->finishNonBlockingShutdown();
      EXPECT_TRUE(errors.myCalls.empty());
      EXPECT_EQ(initialized.size(), 0);
      EXPECT_FALSE(toolkit->isConnected());
      EXPECT_FALSE(toolkit->getServerAddress().isValid());
      delete toolkit.data();
      server.stop();
      server.join();
    }
  ryqDeliverPostedEvents();
}

// A host that never answers the connection is given up after the connect
// time-out like a login that is never answered: the attempt fails, and is
// told as such at once.
TEST(RyQClientConnectThread, AConnectionNeverAnsweredFailsAfterTheConnectTimeout)
{
  RyQTestEnv env;
  RyQUnansweringPorts far(RyQUnansweringPorts::FAR, 1);
  ASSERT_EQ(far.count(), 1);
  QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), far.port(0), true);
  toolkit->getClientRobotUserPrefs()->setConnectTimeout(1);
  RyQSignalSpy failed(toolkit.data(), &RyQClientRobotToolkit::connectAttemptFailed);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return failed.size() >= 1; }, 20000));
  EXPECT_EQ(failed[0][0].toInt(), toolkit->robotId());
  EXPECT_GE(toolkit->getFailedConnectAttempts(), 1);
  EXPECT_FALSE(toolkit->isConnected());
  EXPECT_FALSE(toolkit->isInitialized());
  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  ryqDeliverPostedEvents();
}

namespace {

/// Our own robot server, answering "getMapName".
struct OwnRobotServer
{
  OwnRobotServer() : mapNameCB(this, &OwnRobotServer::getMapName)
  {
    server.addData("getMapName", "the map's name", &mapNameCB, "none", "string: map name", "Map",
                   "RETURN_SINGLE");
  }
  void getMapName(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString("warehouse.map");
    client->sendPacketTcp(&reply);
  }
  RyServerBase server{false, "Robot"};
  RyFunctor2C<OwnRobotServer, RyServerClient *, RyNetPacket *> mapNameCB;
};

/// A networked toolkit whose server is named by a host name.
class NamedToolkit : public RyQClientRobotToolkit
{
public:
  NamedToolkit(int robotId, const char *host, int port, bool isRetry, int connectTimeout)
    : RyQClientRobotToolkit(robotId, RyQUserInfo("ann", PASSWORD),
                            RyQRobotServerInfo(host, port, "alpha"))
  {
    RyQClientRobotUserPrefs *prefs = getClientRobotUserPrefs();
    prefs->setRetryConnect(isRetry);
    prefs->setConnectTimeout(connectTimeout);
  }
};

} // namespace

// A robot whose server's name answers late or never is let go at once, as
// its shutdown starts or the environment announces it: no step of its
// connect thread waits for the name service, so finishing the shutdown
// (which waits for the thread) has nothing to wait for, and an answer that
// comes afterwards connects nothing.  The name's lookup counts in the
// connect time-out, so an attempt whose name has not answered fails and is
// retried like one the server refused; an address found before the first
// attempt is not looked up again.
TEST(RyQClientConnectThread, ARobotWhoseNameIsSlowIsLetGoAtOnce)
{
  enum Road
  {
    LET_GO,
    LET_GO_BY_THE_ENVIRONMENT,
    ANSWERED_AFTER_THE_SHUTDOWN,
    TIMED_OUT_AND_RETRIED,
    FOUND_BEFORE
  };
  struct Case
  {
    const char *what;
    Road road;
  };
  const std::vector<Case> cases = {
    {"a name that never answers, the toolkit shutting down", LET_GO},
    {"a name that never answers, the environment announcing the shutdown",
     LET_GO_BY_THE_ENVIRONMENT},
    {"a name that answers after the shutdown", ANSWERED_AFTER_THE_SHUTDOWN},
    {"a name that never answers within the connect time-out", TIMED_OUT_AND_RETRIED},
    {"a name found before the first attempt", FOUND_BEFORE},
  };
  RyQTestEnv env;
  ASSERT_NE(env.getLogUserPrefs(), nullptr);
  RyQTestWarnings warnings;
  RyTestNameService::install();
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    // The case before may have left a lookup in the name service.
    RyTestNameService::clear();
    ASSERT_TRUE(ryqWaitFor([] { return RyTestNameService::waiting() == 0; }));
    OwnRobotServer robot;
    ASSERT_TRUE(robot.server.open(0, "127.0.0.1", true));
    robot.server.runAsync();
    const int port = robot.server.getTcpPort();
    if (c.road == ANSWERED_AFTER_THE_SHUTDOWN)
    {
      ASSERT_TRUE(RyTestNameService::answer("alpha.test", "127.0.0.1"));
      ASSERT_TRUE(RyTestNameService::hold("alpha.test"));
    }
    else
    {
      ASSERT_TRUE(RyTestNameService::never("alpha.test"));
    }
    QPointer<NamedToolkit> toolkit = new NamedToolkit(
      env.getNextRobotId(), "alpha.test", port, c.road == TIMED_OUT_AND_RETRIED,
      c.road == TIMED_OUT_AND_RETRIED ? 1 : 60);
    RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
    RyQSignalSpy failed(toolkit.data(), &RyQClientRobotToolkit::connectAttemptFailed);
    if (c.road == FOUND_BEFORE)
      toolkit->setFoundAddress(RyQServerAddress(0x7f000001, port));
    toolkit->init();
    if (c.road == FOUND_BEFORE)
    {
      ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }));
      EXPECT_TRUE(toolkit->isConnected());
      EXPECT_EQ(toolkit->getServerAddress(), RyQServerAddress(0x7f000001, port));
      EXPECT_EQ(RyTestNameService::lookups("alpha.test"), 0) << "looked up again";
    }
    else
    {
      // The attempt waits for the name service.
      ASSERT_TRUE(ryqWaitFor([] { return RyTestNameService::waiting() == 1; }));
      EXPECT_FALSE(toolkit->isReadyToDelete());
    }
    if (c.road == TIMED_OUT_AND_RETRIED)
    {
      ASSERT_TRUE(ryqWaitFor([&] { return failed.size() >= 1; }, 20000));
      EXPECT_FALSE(toolkit->isInitialized()) << "it goes on trying";
      EXPECT_EQ(RyTestNameService::lookups("alpha.test"), 1) << "one lookup for every attempt";
    }
    if (c.road == LET_GO_BY_THE_ENVIRONMENT)
      emit env.robotToolkitShutdown(toolkit->robotId(), toolkit->getRobotName());
    else
      toolkit->startNonBlockingShutdown();
    EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); }));
    toolkit->finishNonBlockingShutdown();
    delete toolkit.data();
    EXPECT_EQ(RyTestNameService::waiting(), c.road == FOUND_BEFORE ? 0 : 1)
      << "the lookup is left to the name service";
    if (c.road == ANSWERED_AFTER_THE_SHUTDOWN)
    {
      RyTestNameService::release("alpha.test");
      ASSERT_TRUE(ryqWaitFor([] { return RyTestNameService::waiting() == 0; }));
      for (int i = 0; i < 20; ++i)
      {
        ryqDeliverPostedEvents();
        RyUtil::sleep(2);
      }
    }
    EXPECT_EQ(robot.server.getMostClients(), c.road == FOUND_BEFORE ? 1 : 0);
    robot.server.stopRunning();
    robot.server.join();
  }
  RyTestNameService::clear();
  RyTestNameService::uninstall();
  ryqDeliverPostedEvents();
}


namespace {

/// A named toolkit of a peer's lookup group, whose connection in use at an
/// address the test says.
class GroupedToolkit : public NamedToolkit
{
public:
  GroupedToolkit(int robotId, const char *host, int port, const std::string &group)
    : NamedToolkit(robotId, host, port, true, 1)
  {
    setLookupGroup(group);
  }
  int findConnectionInUse(const RyQServerAddress &address) override
  {
    ++myChecks;
    return address == myInUseAddress ? myInUseId : 0;
  }
  RyQServerAddress myInUseAddress;
  int myInUseId = 0;
  int myChecks = 0;
};

/// Lets the toolkit go as the program does.
void letGo(QPointer<GroupedToolkit> &toolkit)
{
  if (toolkit.isNull())
    return;
  toolkit->startNonBlockingShutdown();
  ryqWaitFor([&] { return toolkit->isReadyToDelete(); });
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
}

} // namespace

// Every kind of name a robot's server may have, as its connect thread
// meets it, each attempt's lookup counting in the connect time-out (1 s):
// a name that answers at once, or late (after the first attempt's time),
// is connected to, its lookup shared by the attempts; one that never
// answers is retried without another lookup; one that answered once and
// then hangs (its name server gone) is tried where it was found while it
// is looked up again, and connects once its server is up.  A name that
// answers late with the address of a server that another connection
// works with ends the attempt with that connection noted, and nothing
// logs in.
TEST(RyQClientConnectThread, EachKindOfNameIsTriedAsItAnswers)
{
  enum Name
  {
    AT_ONCE,
    LATE,
    NEVER,
    ONCE_THEN_NEVER,
    LATE_AND_IN_USE
  };
  struct Case
  {
    const char *what;
    Name name;
  };
  const std::vector<Case> cases = {
    {"a name that answers at once", AT_ONCE},
    {"a name that answers after the first attempt's time", LATE},
    {"a name that never answers", NEVER},
    {"a name that answers once, then never, its server coming up later", ONCE_THEN_NEVER},
    {"a late name of a server another connection works with", LATE_AND_IN_USE},
  };
  RyQTestEnv env;
  ASSERT_NE(env.getLogUserPrefs(), nullptr);
  RyQTestWarnings warnings;
  RyTestNameService::install();
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    RyTestNameService::clear();
    ASSERT_TRUE(ryqWaitFor([] { return RyTestNameService::waiting() == 0; }));
    // The server's port, held refusing until the server listens on it:
    // from the start, or (for the name that answers once) only after a few
    // attempts were refused.
    RyQUnansweringPorts refusing(RyQUnansweringPorts::REFUSED, 1);
    ASSERT_EQ(refusing.count(), 1);
    const int port = refusing.port(0);
    OwnRobotServer robot;
    if (c.name != ONCE_THEN_NEVER)
    {
      refusing.release(0);
      ASSERT_TRUE(robot.server.open(port, "127.0.0.1", true));
      robot.server.runAsync();
    }
    if (c.name == AT_ONCE)
      ASSERT_TRUE(RyTestNameService::answer("alpha.test", "127.0.0.1"));
    else if (c.name == LATE || c.name == LATE_AND_IN_USE)
      ASSERT_TRUE(RyTestNameService::answer("alpha.test", "127.0.0.1", 1300));
    else if (c.name == NEVER)
      ASSERT_TRUE(RyTestNameService::never("alpha.test"));
    else
      ASSERT_TRUE(RyTestNameService::answerOnce("alpha.test", "127.0.0.1"));
    QPointer<GroupedToolkit> toolkit =
      new GroupedToolkit(env.getNextRobotId(), "alpha.test", port, "hub");
    // The connection in use, as the environment holds it.
    std::unique_ptr<TestToolkit> other;
    if (c.name == LATE_AND_IN_USE)
    {
      other = std::make_unique<TestToolkit>(env.getNextRobotId(), port);
      RyQRobotToolkit::setIt(other.get());
      toolkit->myInUseAddress = RyQServerAddress(0x7f000001, port);
      toolkit->myInUseId = other->robotId();
    }
    RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
    RyQSignalSpy failed(toolkit.data(), &RyQClientRobotToolkit::connectAttemptFailed);
    toolkit->init();
    if (c.name == AT_ONCE || c.name == LATE)
    {
      ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }, 20000));
      EXPECT_TRUE(toolkit->isConnected());
      EXPECT_EQ(toolkit->getServerAddress(), RyQServerAddress(0x7f000001, port));
      EXPECT_EQ(failed.size(), c.name == LATE ? 1 : 0) << "the late name failed one attempt";
      EXPECT_EQ(toolkit->myChecks, 1) << "asked about before the first login there";
      EXPECT_EQ(RyQServerAddress::known("alpha.test", port), RyQServerAddress(0x7f000001, port))
        << "kept for the comparison of the others";
    }
    else if (c.name == NEVER)
    {
      ASSERT_TRUE(ryqWaitFor([&] { return failed.size() >= 2; }, 20000));
      EXPECT_FALSE(toolkit->isInitialized()) << "it goes on trying";
      EXPECT_EQ(toolkit->myChecks, 0);
    }
    else if (c.name == ONCE_THEN_NEVER)
    {
      // Refused at the address found, then tried there again and again
      // while the name's second lookup hangs.
      ASSERT_TRUE(ryqWaitFor([&] { return failed.size() >= 5; }, 20000));
      EXPECT_EQ(RyTestNameService::lookups("alpha.test"), 2) << "one lookup under way at a time";
      EXPECT_EQ(RyTestNameService::waiting(), 1);
      refusing.release(0);
      ASSERT_TRUE(robot.server.open(port, "127.0.0.1", true));
      robot.server.runAsync();
      ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }, 20000));
      EXPECT_TRUE(toolkit->isConnected());
      EXPECT_EQ(toolkit->myChecks, 1);
    }
    else
    {
      ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }, 20000));
      EXPECT_FALSE(toolkit->isConnected());
      EXPECT_EQ(toolkit->getExitErrorCode(), 5);
      EXPECT_EQ(toolkit->getConnectionInUse(), toolkit->myInUseId);
      EXPECT_EQ(toolkit->getErrorMessage(), "Robot alpha is connected already as alpha.");
    }
    EXPECT_EQ(RyTestNameService::lookups("alpha.test"),
              c.name == ONCE_THEN_NEVER ? 2 : 1) << "the name was asked more than once";
    letGo(toolkit);
    if (other)
    {
      other->startNonBlockingShutdown();
      other->finishNonBlockingShutdown();
      other.reset();
      ryqDeliverPostedEvents();
    }
    EXPECT_EQ(robot.server.getMostClients(), c.name == NEVER || c.name == LATE_AND_IN_USE ? 0 : 1);
    robot.server.stopRunning();
    robot.server.join();
  }
  RyTestNameService::clear();
  RyTestNameService::uninstall();
  ryqDeliverPostedEvents();
}

// The retries of a peer's robots (their names answered once and hang
// since, their ports refuse) look their names up with that peer's names:
// however many there are, the user's own lookups are answered at once,
// and each robot goes on trying where its name was found.
TEST(RyQClientConnectThread, RetriesOfAPeersRobotsLeaveTheUsersOwnLookupsFree)
{
  RyQTestEnv env;
  ASSERT_NE(env.getLogUserPrefs(), nullptr);
  RyQTestWarnings warnings;
  RyTestNameService::clear();
  RyTestNameService::install();
  constexpr int ROBOTS = 30;
  RyQUnansweringPorts refusing(RyQUnansweringPorts::REFUSED, ROBOTS);
  ASSERT_EQ(refusing.count(), ROBOTS);
  std::vector<QPointer<GroupedToolkit>> robots;
  for (int i = 0; i < ROBOTS; ++i)
  {
    const std::string name = "r" + std::to_string(i) + ".test";
    ASSERT_TRUE(RyTestNameService::answerOnce(name, "127.0.0.1"));
    robots.emplace_back(
      new GroupedToolkit(env.getNextRobotId(), name.c_str(), refusing.port(i), "hub"));
  }
  std::vector<std::unique_ptr<RyQSignalSpy>> failed;
  for (QPointer<GroupedToolkit> &robot : robots)
  {
    failed.push_back(
      std::make_unique<RyQSignalSpy>(robot.data(), &RyQClientRobotToolkit::connectAttemptFailed));
    robot->init();
  }
  ASSERT_TRUE(ryqWaitFor([] { return RyTestNameService::waiting() == ROBOTS; }, 20000))
    << RyTestNameService::waiting() << " looked up again";
  const std::vector<int> before = [&] {
    std::vector<int> counts;
    for (const auto &spy : failed)
      counts.push_back(spy->size());
    return counts;
  }();
  ASSERT_TRUE(RyTestNameService::answer("own.test", "127.0.0.1", 1));
  RyNameLookup own("own.test");
  EXPECT_EQ(own.wait(5000), RyNameLookup::FOUND) << "the user's own lookup waited";
  ASSERT_TRUE(ryqWaitFor([&] {
    for (size_t i = 0; i < failed.size(); ++i)
      if (failed[i]->size() <= before[i])
        return false;
    return true;
  })) << "a robot stopped trying while its name was looked up again";
  for (QPointer<GroupedToolkit> &robot : robots)
    letGo(robot);
  RyTestNameService::clear();
  RyTestNameService::uninstall();
  ryqDeliverPostedEvents();
}

TEST(RyQClientConnectThread, AToolkitConnectsToOurOwnServer)
{
  RyQTestEnv env;
  OwnRobotServer robot;
  ASSERT_TRUE(robot.server.open(0, "127.0.0.1", true));
  robot.server.runAsync();
  QPointer<TestToolkit> toolkit = new TestToolkit(env.getNextRobotId(), robot.server.getTcpPort());
  RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }));
  EXPECT_TRUE(toolkit->isConnected());
  EXPECT_EQ(toolkit->getErrorMessage(), QString());
  EXPECT_EQ(toolkit->getServerAddress(),
            RyQServerAddress(0x7f000001, robot.server.getTcpPort()));
  EXPECT_EQ(toolkit->getFailedConnectAttempts(), 0);

  MapNameHandler names;
  RyFunctor1C<MapNameHandler, RyNetPacket *> handler(&names, &MapNameHandler::handle);
  ASSERT_TRUE(toolkit->client()->addHandler("getMapName", &handler));
  ASSERT_TRUE(toolkit->client()->requestOnce("getMapName"));
  ASSERT_TRUE(ryqWaitFor([&] { return names.count() == 1; }));
  EXPECT_EQ(names.mapName, "warehouse.map");
  EXPECT_EQ(names.threadName, "RyQClientBaseManager");

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  toolkit->client()->remHandler("getMapName", &handler);
  delete toolkit.data();
  ryqDeliverPostedEvents();
}

// A robot (our own server, with a user file that does not know the user)
// refuses the login.  With the robot-server preference for user details set
// the log names the robot and the user, escaped as outside text; with it
// clear no such line is written.  The password is in no line either way.
TEST(RyQClientConnectThread, ARefusedLoginNamesTheRobotAndUserOnlyWhenAskedTo)
{
  struct Row
  {
    bool isShown;
    const char *user;
    const char *logged;
  };
  const Row rows[] = {
      {true, "ann", "Robot alpha refused the login of user \"ann\" (invalid user name or password)"},
      {false, "ann", nullptr},
      {true, "Zo\xc3\xab \"Z\"\n", "refused the login of user \"Zo\xc3\xab \"Z\"\\x0a\""},
      {false, "Zo\xc3\xab \"Z\"\n", nullptr},
  };
  for (const Row &row : rows)
  {
    SCOPED_TRACE(std::string(row.user) + (row.isShown ? " shown" : " not shown"));
    RyQTestEnv env;
    // The log is set up from its preferences before it is caught.
    env.getLogUserPrefs();
    env.getRobotServerUserPrefs()->setShowAndLogUserDetails(row.isShown);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString users = QDir(dir.path()).filePath("users.txt");
    QFile file(users);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("UserInfoVersion1\nuser bob otherpw Map\n");
    file.close();
    OwnRobotServer robot;
    ASSERT_TRUE(robot.server.loadUserInfo(QFile::encodeName(users).constData()));
    ASSERT_TRUE(robot.server.open(0, "127.0.0.1", true));
    robot.server.runAsync();

    RyLogLines log(RyLog::Verbose);
    RyQTestWarnings warnings;
    QPointer<TestToolkit> toolkit =
        new TestToolkit(env.getNextRobotId(), robot.server.getTcpPort(), false, row.user);
    RyQSignalSpy initialized(toolkit.data(), &RyQRobotToolkit::initialized);
    toolkit->init();
    ASSERT_TRUE(ryqWaitFor([&] { return initialized.size() == 1; }));
    EXPECT_EQ(toolkit->getExitErrorCode(), 1);
    EXPECT_EQ(toolkit->getErrorMessage(), QString("Invalid user/password for alpha"));
    if (row.logged != nullptr)
    {
      EXPECT_EQ(RyLogLines::count(row.logged), 1);
    }
    EXPECT_EQ(RyLogLines::count("refused the login of user"), row.logged != nullptr ? 1 : 0);
    EXPECT_EQ(RyLogLines::count(PASSWORD), 0);
    EXPECT_EQ(RyLogLines::count("otherpw"), 0);
    expectNoPassword(warnings);

    EXPECT_TRUE(ryqWaitFor([&] { return toolkit->isReadyToDelete(); }));
    delete toolkit.data();
    ryqDeliverPostedEvents();
    robot.server.stopRunning();
    robot.server.join();
  }
}
