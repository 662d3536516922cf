// The networked toolkit against our own servers on 127.0.0.1: the
// configuration of a robot server and of a central server, what the
// start-up waits for, this computer's name and nearest goal told to the
// robot, and the cameras' subjects and producers with their request
// intervals from the user's preferences.

#include <gtest/gtest.h>

#include <QPointer>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyConfigSection.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyClientBase.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQCameraProducer.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQClientVideoProducer.h"
#include "RyQConfigData.h"
#include "RyQDirData.h"
#include "RyQLocationUserPrefs.h"
#include "RyQNullRobotToolkit.h"
#include "RyQRobotServerInfo.h"
#include "RyQTestEnv.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"
#include "RyQVideoData.h"
#include "RyQWaitFor.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerClientIdentifier.h"
#include "RyServerHandlerConfig.h"
#include "RyServerHandlerFiles.h"

#include <QTemporaryDir>

namespace
{

/// One of our servers on 127.0.0.1, run in a thread of its own, with the
/// requests a test gives it;
/// "clientList" makes it a central server (it lists no robot).
class TestServer
{
public:
  // The callbacks are bound to this object, so it has to stay where it is for as long as the
  // server may call them.
  explicit TestServer(bool isCentral = false)
    : myListCB(this, &TestServer::list), myWhoAmICB(this, &TestServer::whoAmI),
      myQuietCB(this, &TestServer::quiet)
  {
    if (isCentral)
      myServer.addData("clientList", "the robots", &myListCB, "none", "robots", "Central");
  }
  // The thread is stopped and joined before the members go. The callbacks and the mutex are
  // declared after myServer and so are destroyed before it, and a thread still running could use
  // them. If start() failed there is no thread to join.
  ~TestServer()
  {
    if (myIsRunning)
    {
      myServer.stopRunning();
      myServer.join();
    }
  }
  /// A configuration with one parameter, served by our configuration
  /// handler.
  void addConfig()
  {
    // The parameter refers to myMaxSpeed, so the member has to outlive the configuration's use.
    // Its 900 lies within the limits 0 and 2000 and is the value a client should receive.
    myConfig.addParam(RyConfigArg("MaxSpeed", &myMaxSpeed, "top speed", 0, 2000), "Speed", 0);
    myConfigHandler.reset(new RyServerHandlerConfig(&myServer, &myConfig));
  }
  /// A request that is never answered.
  void addQuietRequest(const char *name)
  {
    // The request counts as offered, so the toolkit sets up what depends on it, while no data
    // arrives to disturb the test.
    myServer.addData(name, "not answered", &myQuietCB, "none", "none", "Test");
  }
  /// "whoAmI": records what the server knows of the asking connection (its
  /// self identifier and nearest goal, which every one of our servers
  /// takes).
  void addWhoAmI()
  {
    myServer.addData("whoAmI", "the connection's identity", &myWhoAmICB, "none", "none", "Test");
  }
  bool start()
  {
    // Port 0 lets the system pick a free one, so tests running side by side do not collide. The
    // number is known only after opening, hence port() is for use after start().
    if (!myServer.open(0, "127.0.0.1", true))
      return false;
    myServer.runAsync();
    myIsRunning = true;
    return true;
  }
  int port() { return myServer.getTcpPort(); }
  /// What "whoAmI" recorded last: self identifier and nearest goal; and
  /// how often it was asked.
  std::pair<std::string, std::string> identity()
  {
    // The callback writes from the server's thread while the test reads from its own, so the pair
    // is copied out under the lock.
    std::lock_guard<std::mutex> guard(myMutex);
    return myIdentity;
  }
  int whoAmICount()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myWhoAmICount;
  }

  RyServerBase myServer{false, "Test", false, "", "", true, false};
  RyConfig myConfig;
  int myMaxSpeed = 900;
  // Declared after the server and the configuration it refers to, so it is destroyed before both.
  std::unique_ptr<RyServerHandlerConfig> myConfigHandler;

private:
  void list(RyServerClient *client, RyNetPacket *)
  {
    // The reply is a bare count of zero: a valid list that holds no robot.
    RyNetPacket reply;
    reply.writeUInt16(0);
    client->sendPacketTcp(&reply);
  }
  void whoAmI(RyServerClient *client, RyNetPacket *)
  {
    const RyServerClientIdentifier identifier = client->getIdentifier();
    std::lock_guard<std::mutex> guard(myMutex);
    // Identity and count change under one lock. A test that has seen the new count therefore reads
    // the identity that belongs to that request, or a later one.
    myIdentity = {identifier.getSelfIdentifier(), identifier.getHereGoal()};
    ++myWhoAmICount;
  }
  void quiet(RyServerClient *, RyNetPacket *) {}

  RyFunctor2C<TestServer, RyServerClient *, RyNetPacket *> myListCB;
  RyFunctor2C<TestServer, RyServerClient *, RyNetPacket *> myWhoAmICB;
  RyFunctor2C<TestServer, RyServerClient *, RyNetPacket *> myQuietCB;
  std::mutex myMutex;
  std::pair<std::string, std::string> myIdentity;
  int myWhoAmICount = 0;
  bool myIsRunning = false;
};

class NetToolkit : public RyQClientRobotToolkit
{
public:
  NetToolkit(int robotId, int port)
    : RyQClientRobotToolkit(robotId, RyQUserInfo("ann", ""),
                            RyQRobotServerInfo("127.0.0.1", port, ""))
  {
    // Without retries, a connection that fails stays failed, and the test ends with the toolkit's
    // error message instead of a string of new attempts.
    getClientRobotUserPrefs()->setRetryConnect(false);
  }
  bool isAllDataRequested() const { return myIsAllDataRequested; }
  // Returns the bare member. Looking at it does not go through a getter, so the check itself
  // cannot bring the object into being.
  RyQDirData *dirMember() const { return myDirData; }
  RyClientBase *client() const { return myClientBase; }
  RyQConfigData *configMember() const { return myConfigData; }
};

/// Shuts the toolkit down and deletes it when the test ends, before the
/// server goes.
struct ToolkitGuard
{
  // Turns null by itself if the toolkit is deleted elsewhere, and the destructor then has nothing
  // left to do.
  QPointer<NetToolkit> toolkit;
  ~ToolkitGuard()
  {
    if (toolkit.isNull())
      return;
    // The shutdown is started and finished before the delete, and the events still waiting are
    // delivered afterwards. Declared after the server and the environment, the guard runs while
    // both still exist.
    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    delete toolkit.data();
    for (int i = 0; i < 3; ++i)
      ryqDeliverPostedEvents();
  }
};

// The server has to be started already, as its port is read here. The toolkit is registered before
// init(), and the caller owns it, which is why the tests hand it straight to a ToolkitGuard.
NetToolkit *connectTo(RyQTestEnv &env, TestServer &server)
{
  auto *toolkit = new NetToolkit(env.getNextRobotId(), server.port());
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  return toolkit;
}

/// Puts a preferred request interval of the process-wide preferences back
/// when the test ends.
struct IntervalGuard
{
  RyQClientRobotUserPrefs *prefs;
  QString type;
  int old;
  // The old value is read in the initializer list, before the body overwrites it. Guards on the
  // same type may be nested: with 250 set first and 350 later, the inner one restores 250 and the
  // outer one the original.
  IntervalGuard(RyQClientRobotUserPrefs *p, const QString &t, int interval)
    : prefs(p), type(t), old(p->getRequestInterval(t))
  {
    prefs->setRequestInterval(type, interval);
  }
  ~IntervalGuard() { prefs->setRequestInterval(type, old); }
};

} // namespace

TEST(RyQClientRobotToolkitServerData, TheConfigurationIsTheRobotsOrTheCentralServersOwn)
{
  // Both roles run through the same checks, each with an environment, server and toolkit of its
  // own, so nothing is carried over from the first round.
  for (bool isCentral : {false, true})
  {
    SCOPED_TRACE(isCentral ? "central server" : "robot server");
    RyQTestEnv env;
    TestServer server(isCentral);
    server.addConfig();
    ASSERT_TRUE(server.start());
    ToolkitGuard guard{connectTo(env, server)};
    NetToolkit *toolkit = guard.toolkit;
    ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }))
        << toolkit->getErrorMessage().toStdString();
    EXPECT_EQ(toolkit->isCentralServer(), isCentral);
    RyQConfigData *robotConfig = toolkit->getConfigData();
    RyQConfigData *serverConfig = toolkit->getServerConfigData();
    // Just one of the two getters gives an object: the robot's configuration for a robot server,
    // the server's own for a central one. The other has to stay null.
    RyQConfigData *config = isCentral ? serverConfig : robotConfig;
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(isCentral ? robotConfig : serverConfig, nullptr) << "the other kind is null";
    EXPECT_EQ(config->objectName(), isCentral ? "Server Config Data" : "Config Data");
    ASSERT_TRUE(config->isInitialized()) << "the start-up waited for it";
    // The server's own values arrived.
    RyConfigSection *section = config->config(RyQConfigData::SERVER_CONFIG)->findSection("Speed");
    ASSERT_NE(section, nullptr);
    RyConfigArg *param = section->findParam("MaxSpeed");
    ASSERT_NE(param, nullptr);
    // 900 is the value of myMaxSpeed in the test server, so this shows that the values came over
    // the connection, not just the parameter's name.
    EXPECT_EQ(param->getInt(), 900);
    EXPECT_EQ(isCentral ? toolkit->getServerConfigData() : toolkit->getConfigData(), config)
        << "made once";
  }
}

TEST(RyQClientRobotToolkitServerData, TheStartUpWaitsForTheConfigurationAndTheFolders)
{
  RyQTestEnv env;
  TestServer server;
  server.addConfig();
  QTemporaryDir base;
  ASSERT_TRUE(base.isValid());
  // The folder handler adds its requests to the server, so it is made before the start. The
  // toolkit then finds them offered when it connects.
  RyServerHandlerFiles files(&server.myServer, base.path().toLocal8Bit().constData());
  ASSERT_TRUE(server.start());

  // The server's configuration handler is held: it cannot answer yet.
  server.myConfigHandler->lock();
  ToolkitGuard guard{connectTo(env, server)};
  NetToolkit *toolkit = guard.toolkit;
  bool isDirReadyAtInit = false;
  QObject::connect(toolkit, &RyQRobotToolkit::initialized, toolkit, [&] {
    // The state is noted inside the signal. Looked at only after the wait, a listing that arrived
    // a moment too late would pass as well.
    isDirReadyAtInit = toolkit->dirMember() != nullptr && toolkit->dirMember()->isInitialized();
  });
  // Waits for the point where all requests are out. Before that, a toolkit that is not initialized
  // would say nothing about what the start-up waits for.
  const bool isRequested = ryqWaitFor([&] { return toolkit->isAllDataRequested(); });
  EXPECT_TRUE(isRequested) << toolkit->getErrorMessage().toStdString();
  EXPECT_TRUE(toolkit->isConnected());
  EXPECT_FALSE(toolkit->isInitialized()) << "the configuration has not come yet";
  ASSERT_NE(toolkit->configMember(), nullptr);
  EXPECT_FALSE(toolkit->configMember()->isInitialized());
  server.myConfigHandler->unlock();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
  EXPECT_TRUE(toolkit->getConfigData()->isInitialized());
  EXPECT_TRUE(isDirReadyAtInit) << "the folder listing was awaited too";
}

TEST(RyQClientRobotToolkitServerData, TheComputersNameAndNearestGoalAreToldToTheRobot)
{
  RyQTestEnv env;
  // The log set-up takes Qt's messages when it starts: it starts first.
  env.getLogUserPrefs();
  RyQTestWarnings log;
  RyQLocationUserPrefs *location = env.getLocationUserPrefs();
  ASSERT_NE(location, nullptr);
  // Set before connecting, so the name is there to be sent during the start-up, without a call
  // from the test.
  location->setComputerName("desk-7");
  TestServer server;
  server.addWhoAmI();
  ASSERT_TRUE(server.start());
  ToolkitGuard guard{connectTo(env, server)};
  NetToolkit *toolkit = guard.toolkit;
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isAllDataRequested(); }))
      << toolkit->getErrorMessage().toStdString();
  // What the server knows of this connection once everything sent before
  // has arrived.
  int asked = 0;
  // "whoAmI" sends no reply, so the server's counter shows when it was handled. Comparing it with
  // the number of requests made here keeps the result of an earlier one from being taken for this
  // one.
  auto identity = [&] {
    toolkit->client()->requestOnce("whoAmI");
    ++asked;
    EXPECT_TRUE(ryqWaitFor([&] { return server.whoAmICount() == asked; }));
    return server.identity();
  };
  using Identity = std::pair<std::string, std::string>;
  // No nearest goal is set: only the name goes out.
  EXPECT_EQ(identity(), Identity("desk-7", ""));

  // Each change goes out; what the robot was told already does not go out
  // again.
  location->setNearestGoalName("Kitchen");
  // Asks for the sending explicitly, on top of the change just made. The goal still has to appear
  // only once in the log checked below.
  toolkit->setLocationInfo(true);
  EXPECT_EQ(identity(), Identity("desk-7", "Kitchen"));
  // Clearing the goal is a change like any other: an empty name has to go out, or the robot would
  // keep "Kitchen". No explicit call follows, so both changes have to be sent on their own.
  location->setNearestGoalName("");
  location->setComputerName("desk-9");
  EXPECT_EQ(identity(), Identity("desk-9", ""));
  QStringList sent;
  for (const QString &line : log.debugs())
    if (line.contains("setLocationInfo setting"))
      sent.append(line.mid(line.indexOf("setLocationInfo")));
  // Four real changes give four lines. The empty goal at the start is missing, since nothing had
  // to be told, while the later empty one is there because it replaces "Kitchen".
  EXPECT_EQ(sent, QStringList({"setLocationInfo setting self ID to 'desk-7'",
                               "setLocationInfo setting nearest goal name to 'Kitchen'",
                               "setLocationInfo setting nearest goal name to ''",
                               "setLocationInfo setting self ID to 'desk-9'"}));
}

TEST(RyQClientRobotToolkitServerData, TheBuiltInCamerasSubjectsAndProducers)
{
  RyQTestEnv env;
  TestServer server;
  // The server offers camera requests but no camera list, so the toolkit falls back to its one
  // built-in camera. Leaving the requests unanswered keeps pictures and positions out of the test.
  server.addQuietRequest("cameraUpdate");
  server.addQuietRequest("sendVideo");
  ASSERT_TRUE(server.start());
  // The connection completes on the event loop: the intervals are set
  // before.
  ToolkitGuard guard{connectTo(env, server)};
  NetToolkit *toolkit = guard.toolkit;
  RyQClientRobotUserPrefs *prefs = toolkit->getClientRobotUserPrefs();
  IntervalGuard video(prefs, "videoData", 250);
  IntervalGuard slowVideo(prefs, "slowVideoData", 1500);
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isAllDataRequested(); }))
      << toolkit->getErrorMessage().toStdString();

  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  ASSERT_EQ(cameras->getCameraNames(), QStringList({"Camera"}));
  EXPECT_EQ(cameras->getCommandNames("Camera"), QStringList({"getCameraDataInt", "getVideo"}));
  // The pictures' interval is the user's, not the built-in default.
  EXPECT_EQ(cameras->getCommandInterval("Camera", "getVideo"), 250);
  EXPECT_EQ(cameras->getCommandInterval("Camera", "getCameraDataInt"),
            prefs->getRequestInterval("cameraData"));

  RyQCameraData *cameraData = toolkit->getCameraData("Camera");
  ASSERT_NE(cameraData, nullptr);
  RyQCameraProducer *cameraProducer = toolkit->getCameraProducer("Camera");
  ASSERT_NE(cameraProducer, nullptr);
  // The camera data hands out its producer as the base type, so the pointer is converted before
  // the two are compared.
  EXPECT_EQ(static_cast<RyQDataProducer *>(cameraProducer), cameraData->getCameraProducer());

  RyQVideoData *videoData = toolkit->getVideoData("Camera");
  ASSERT_NE(videoData, nullptr);
  EXPECT_EQ(videoData, cameras->getVideoData("Camera"));
  RyQVideoProducer *videoProducer = toolkit->getVideoProducer("Camera");
  ASSERT_NE(videoProducer, nullptr);
  EXPECT_EQ(videoProducer, videoData->getSource());
  auto *clientVideo = dynamic_cast<RyQClientVideoProducer *>(videoProducer);
  ASSERT_NE(clientVideo, nullptr);
  EXPECT_EQ(clientVideo->getRequestInterval(), 250) << "the producer reads what was kept";
  // Switching to slow video changes which preference the producer reports, 1500 instead of 250,
  // and switching back restores the first.
  clientVideo->setSlowVideo(true);
  EXPECT_EQ(clientVideo->getRequestInterval(), 1500);
  clientVideo->setSlowVideo(false);
  // A repeated call has to leave existing producers alone, as others may already hold pointers to
  // them, like the video data with its source.
  toolkit->createVideoProducers();
  EXPECT_EQ(toolkit->getVideoProducer("Camera"), videoProducer) << "made once";

  // An unknown name and an empty one both give null. Neither falls back to the built-in camera.
  for (const char *unknown : {"Mast", ""})
  {
    EXPECT_EQ(toolkit->getVideoData(unknown), nullptr) << unknown;
    EXPECT_EQ(toolkit->getCameraProducer(unknown), nullptr) << unknown;
    EXPECT_EQ(toolkit->getVideoProducer(unknown), nullptr) << unknown;
  }
}

TEST(RyQClientRobotToolkitServerData, ACamerasRequestIntervalsComeFromThePreferences)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({});
  ASSERT_NE(toolkit->getCameraCollectionData(), nullptr);
  RyQClientRobotUserPrefs *prefs = toolkit->getClientRobotUserPrefs();
  IntervalGuard video(prefs, "videoData", 250);
  IntervalGuard slowVideo(prefs, "slowVideoData", 1500);
  IntervalGuard camera(prefs, "cameraData", 600);
  // Each case has a camera of its own: the preferences serve the process.
  prefs->setRequestInterval(toolkit->getIntervalKey("kept_VideoData"), 450);
  prefs->setRequestInterval(toolkit->getIntervalKey("fast_VideoData"), 300);
  struct Case
  {
    const char *camera;
    const char *command;
    int defaultMs;
    int expected;
    int expectedSlow; // -1: the command has no slow interval
  };
  // For "ptz1" the user's 250 replaces the default of 100. "ptz3" gets 100 and a slow interval of
  // ten times that, 1000. For "fast", ten times 300 would be 3000, so the limit of 2000 applies.
  // "ptz4" keeps -1, and "ptz5" has no preference and takes the 70 passed in.
  const Case cases[] = {
      {"ptz1", "getVideo", 100, 250, 1500},
      {"ptz2", "getCameraDataInt", 100, 600, -1},
      {"ptz3", "getPicture", 200, 100, 1000},
      {"fast", "getPicture", 200, 300, 2000}, // ten times, at most 2000
      {"kept", "getVideo", 100, 450, 1500},
      {"ptz4", "setCameraAbsInt", -1, -1, -1},
      {"ptz5", "getCameraInfoInt", 70, 70, -1},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(std::string(c.camera) + " " + c.command);
    EXPECT_EQ(toolkit->getCameraRequestInterval(c.camera, c.command, c.defaultMs), c.expected);
    const QString name = toolkit->getCameraCollectionData()->getDataTypeName(
        c.camera, c.command, false);
    // A command without a data type has no key of its own, so there is no stored value to compare.
    if (!name.isEmpty())
    {
      // Asking for an interval also stores it under the camera's key. Later calls and the
      // producers read it from there.
      EXPECT_EQ(prefs->getRequestInterval(toolkit->getIntervalKey(name)), c.expected) << "kept";
    }
    const QString slowName =
        toolkit->getCameraCollectionData()->getDataTypeName(c.camera, c.command, true);
    if (c.expectedSlow >= 0)
    {
      EXPECT_EQ(prefs->getRequestInterval(toolkit->getIntervalKey(slowName)), c.expectedSlow);
    }
  }
  // Asked again, the kept value stands even when the general one changes.
  IntervalGuard changed(prefs, "videoData", 350);
  EXPECT_EQ(toolkit->getCameraRequestInterval("ptz1", "getVideo", 100), 250);
}

TEST(RyQClientRobotToolkitServerData, ListedCamerasTakeTheirIntervalsFromThePreferences)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getCameraList"});
  // Set before the list is delivered, because a camera's intervals are settled when the list is
  // decoded.
  IntervalGuard video(toolkit->getClientRobotUserPrefs(), "videoData", 250);
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  RyNetPacket list;
  // The packet holds one camera with four strings, then two commands of two strings and an
  // interval each, then a zero count. The fields carry no names, so order and integer widths have
  // to match what the reader expects.
  list.writeInt16(1);
  list.writeString("listedMast");
  list.writeString("ptz");
  list.writeString("");
  list.writeString("");
  list.writeInt16(2);
  list.writeString("getVideo");
  list.writeString("mastVideo");
  // The server proposes 100, and the user's 250 is expected to win. The -1 of the second command
  // is no interval and has to stay as it is.
  list.writeInt32(100);
  list.writeString("setCameraAbs");
  list.writeString("mastAbs");
  list.writeInt32(-1);
  list.writeInt16(0);
  toolkit->client()->deliver("getCameraList", &list);
  // The list is decoded on the GUI thread through posted events, and handling one may post more,
  // hence several rounds before the cameras are looked at.
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
  ASSERT_EQ(cameras->getCameraNames(), QStringList({"listedMast"}));
  EXPECT_EQ(cameras->getCommandInterval("listedMast", "getVideo"), 250);
  EXPECT_EQ(cameras->getCommandInterval("listedMast", "setCameraAbs"), -1);
  auto *mastVideo = dynamic_cast<RyQClientVideoProducer *>(toolkit->getVideoProducer("listedMast"));
  ASSERT_NE(mastVideo, nullptr);
  EXPECT_EQ(mastVideo->getRequestInterval(), 250);
  EXPECT_EQ(toolkit->getCameraProducer("listedMast"), nullptr) << "no position command";
}

TEST(RyQClientRobotToolkitServerData, AToolkitWithoutCamerasAndItsCustomFlag)
{
  RyQTestEnv env;
  // The id for no robot still gives a usable toolkit, so callers need no null check on the toolkit
  // itself. They do need one on its camera objects, which are all null here.
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(RyQ::NULL_ROBOT_ID);
  ASSERT_NE(toolkit, nullptr);
  EXPECT_EQ(toolkit->getVideoData("Camera"), nullptr);
  EXPECT_EQ(toolkit->getCameraProducer("Camera"), nullptr);
  EXPECT_EQ(toolkit->getVideoProducer("Camera"), nullptr);
  EXPECT_FALSE(toolkit->getCustomFlag());
  // The flag starts out false and is set back at the end, so a later user of the same toolkit
  // finds it as it was.
  toolkit->setCustomFlag(true);
  EXPECT_TRUE(toolkit->getCustomFlag());
  toolkit->setCustomFlag(false);
  EXPECT_FALSE(toolkit->getCustomFlag());
}
