// The notices of a robot's configuration downloads: when our own server on
// 127.0.0.1 announces a new configuration or new defaults, the notice of
// the update and the notice of the finished download reach the robot's
// download status and, for a central server, each of its robots.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "RyClientBase.h"
#include "RyConfig.h"
#include "RyConfigArg.h"
#include "RyFunctor.h"
#include "RyQClientConfigData.h"
#include "RyQDownloadStatusData.h"
#include "RyQFileServerFixture.h"
#include "RyQRobotServerInfo.h"
#include "RyQSignalSpy.h"
#include "RyQSubRobotListData.h"
#include "RyQTestWarnings.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerHandlerConfig.h"

namespace {

using Notice = std::pair<QString, int>;

/// A toolkit with a list of sub-robots when the test gives it one.
class HubToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  // Null until a test sets myRobots, and null again once that list is deleted, because a QPointer
  // follows the life of its object.
  RyQSubRobotListData *getSubRobotListData() override { return myRobots.data(); }
  QPointer<RyQSubRobotListData> myRobots;
};

/// The notices a download status takes in, without their time stamps.
class Notices : public QObject
{
public:
  explicit Notices(RyQDownloadStatusData *status)
  {
    // Passing this object as the context makes the slot run in its thread and ends the connection
    // when it is destroyed. Notices added before the collector was made are not seen.
    connect(status, &RyQDownloadStatusData::downloadInfoAdded, this,
            [this](const QString &line, int type) {
              // Keeps what follows the first " - ", which drops the time stamp: a stamp followed
              // by " - Configuration updated" is stored as "Configuration updated". Any later " -
              // " stays in the text.
              myNotices.push_back({line.section(" - ", 1), type});
            });
  }
  // Hands over what has come so far and leaves the store empty, so the next wait on size() counts
  // from zero again.
  std::vector<Notice> take()
  {
    std::vector<Notice> notices;
    std::swap(notices, myNotices);
    return notices;
  }
  size_t size() const { return myNotices.size(); }

private:
  std::vector<Notice> myNotices;
};

struct Announcements
{
  // Gives addData() a callback that sends no reply. The announcements need no more, and the mute
  // server uses it to leave a listed request unanswered.
  void ignore(RyServerClient *, RyNetPacket *) {}
};

// An announcement travels from the server to the client, whose configuration data adds notices to
// the toolkit's download status, and a Notices object collects them there. start() is separate
// from SetUp() so that a test can first turn the toolkit into a central server with robots.
class ConfigDownloadInfoTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    robotId = env.getNextRobotId();
    toolkit = new HubToolkit(robotId, "Hub");
    RyQRobotToolkit::setIt(toolkit);
    config.addParam(RyConfigArg("MaxSpeed", &maxSpeed, "mm/s", 0, 2000), "Motion", 1);
    defaults.addParam(RyConfigArg("MaxSpeed", 750, "mm/s", 0, 2000), "Motion", 1);
    handler.reset(new RyServerHandlerConfig(
        &server, &config, dir.filePath("server.cfg").toLocal8Bit().constData(), &defaults));
    // Our server announces changes of its configuration and of its
    // defaults, as a robot server does.
    server.addData("configUpdated", "the configuration changed", &ignoreCB, "none", "none");
    server.addData("configDefaultsUpdated", "the defaults changed", &ignoreCB, "none", "none");
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
    client.runAsync();
  }
  void TearDown() override
  {
    // The data holds a pointer to the client, so it goes first. The client is then stopped and
    // disconnected, and what is still posted is delivered before the toolkits are deleted.
    data.reset();
    client.stopRunning();
    client.disconnect();
    ryqDeliverPostedEvents();
    for (QPointer<RyQRobotToolkit> robot : robots)
    {
      if (robot)
        env.removeToolkit(robot->robotId());
      delete robot.data();
    }
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
    ryqDeliverPostedEvents();
  }
  void start()
  {
    data.reset(new RyQClientConfigData(robotId, &client));
    data->startInit();
    ASSERT_TRUE(ryqWaitUntil([&] { return data->isInitialized(); }));
    // Delivers what the first download still has queued, so that a collector made after start()
    // begins with later notices.
    ryqDeliverPostedEvents();
  }
  /// A robot of the central server, with a toolkit of its own.
  RyQRobotToolkit *addRobot(const QString &name)
  {
    auto *robot = new RyQFakeToolkit(env.getNextRobotId(), name);
    RyQRobotToolkit::setIt(robot);
    robots.append(robot);
    return robot;
  }
  void announce(const char *name)
  {
    // The packet is empty: its name alone tells the client what changed, and the content is
    // fetched by a request of the client's.
    RyNetPacket packet;
    ASSERT_TRUE(server.broadcastPacketTcp(&packet, name));
  }

  RyQTestEnv env;
  int robotId = 0;
  QPointer<HubToolkit> toolkit;
  QList<QPointer<RyQRobotToolkit>> robots;
  QTemporaryDir dir;
  int maxSpeed = 1000;
  RyConfig config;
  RyConfig defaults;
  // Declared ahead of the callback that points to it, and both ahead of the server that is given
  // the callback, so that each outlives its user.
  Announcements announcements;
  RyFunctor2C<Announcements, RyServerClient *, RyNetPacket *> ignoreCB{&announcements,
                                                                        &Announcements::ignore};
  RyServerBase server{false, "Config"};
  std::unique_ptr<RyServerHandlerConfig> handler;
  RyClientBase client;
  std::unique_ptr<RyQClientConfigData> data;
};

} // namespace

TEST_F(ConfigDownloadInfoTest, TheRobotsDownloadStatusHearsOfEachUpdate)
{
  start();
  RyQDownloadStatusData *status = toolkit->getDownloadStatusData();
  ASSERT_NE(status, nullptr);
  Notices notices(status);

  announce("configUpdated");
  // Waiting for at least two, not exactly two, lets a surplus notice show up in the comparison
  // below and not as a time-out.
  ASSERT_TRUE(ryqWaitUntil([&] { return notices.size() >= 2; }));
  // Type 2 is ADD_END: it closes the download that the update notice of type 0 began, as the next
  // check confirms.
  EXPECT_EQ(notices.take(), (std::vector<Notice>{{"Configuration updated", 0},
                                                 {"Configuration download complete", 2}}));
  EXPECT_FALSE(status->isDownloadInProgress()) << "the download that started has ended";

  announce("configDefaultsUpdated");
  ASSERT_TRUE(ryqWaitUntil([&] { return notices.size() >= 2; }));
  EXPECT_EQ(notices.take(), (std::vector<Notice>{{"Default configuration updated", 0},
                                                 {"Default configuration download complete", 2}}));
  EXPECT_FALSE(status->isDownloadInProgress());
  const QStringList lines = status->getDownloadInfo();
  // take() empties only the collector, not the status. Two announcements with two notices each
  // make 4, so the first download in start() leaves no line.
  ASSERT_EQ(lines.size(), 4) << "the history keeps every notice";
  EXPECT_TRUE(lines.last().endsWith(" - Default configuration download complete"));
}

TEST_F(ConfigDownloadInfoTest, ACentralServersNoticesReachEachOfItsRobots)
{
  RyQTestWarnings warnings;
  RyQRobotToolkit *ana = addRobot("Ana");
  RyQRobotToolkit *bo = addRobot("Bo");
  // The central role and the list of robots are in place before start() creates the configuration
  // data.
  toolkit->myIsCentral = true;
  toolkit->myRobots = new RyQSubRobotListData(robotId, nullptr);
  // The last argument repeats the name given to addRobot(), which is all that this entry and Ana's
  // toolkit have in common here.
  toolkit->myRobots->append(RyQRobotServerInfo("ana.local", 7272, "Ana"));
  toolkit->myRobots->append(RyQRobotServerInfo("bo.local", 7272, "Bo"));
  start();
  Notices hub(toolkit->getDownloadStatusData());
  Notices anaNotices(ana->getDownloadStatusData());
  Notices boNotices(bo->getDownloadStatusData());

  // The hub gets the same texts as an ordinary robot. Its robots get texts that name the central
  // server, and their update notice has type 1 where the hub's has 0.
  const struct
  {
    const char *announcement;
    std::vector<Notice> hub;
    std::vector<Notice> robot;
  } cases[] = {
    {"configUpdated",
     {{"Configuration updated", 0}, {"Configuration download complete", 2}},
     {{"Central server configuration updated", 1},
      {"Central server configuration download complete", 2}}},
    {"configDefaultsUpdated",
     {{"Default configuration updated", 0}, {"Default configuration download complete", 2}},
     {{"Central server default configuration updated", 1},
      {"Central server default configuration download complete", 2}}},
  };
  for (const auto &c : cases)
  {
    announce(c.announcement);
    // All three collectors must be full before any is emptied, or a late notice would be counted
    // in the next case.
    ASSERT_TRUE(ryqWaitUntil([&] {
      return hub.size() >= 2 && anaNotices.size() >= 2 && boNotices.size() >= 2;
    })) << c.announcement;
    EXPECT_EQ(hub.take(), c.hub) << c.announcement;
    EXPECT_EQ(anaNotices.take(), c.robot) << c.announcement;
    EXPECT_EQ(boNotices.take(), c.robot) << c.announcement;
    EXPECT_FALSE(ana->getDownloadStatusData()->isDownloadInProgress());
  }

  // A robot of the list without a toolkit here (one the editor reaches
  // under another name, or not yet) is skipped, and no failed assertion.
  toolkit->myRobots->append(RyQRobotServerInfo("ghost.local", 7272, "Ghost"));
  announce("configUpdated");
  ASSERT_TRUE(ryqWaitUntil([&] { return hub.size() >= 2 && anaNotices.size() >= 2; }));
  EXPECT_EQ(anaNotices.take().size(), 2u);
  // Assertion reports come through Qt's message handler, so the collector made at the top of the
  // test covers every announcement, not just the one with Ghost.
  EXPECT_EQ(warnings.warningsContaining("ASSERT"), 0)
      << warnings.warnings().join('\n').toStdString();
  // The toolkit's QPointer does not own the list, so the test deletes it; the pointer is null by
  // the time TearDown() runs.
  delete toolkit->myRobots.data();
}

TEST_F(ConfigDownloadInfoTest, ADownloadStatusFirstAskedForOnTheNetworkThreadStillTakesNotices)
{
  RyQRobotToolkit *ana = addRobot("Ana");
  RyQDownloadStatusData *status = nullptr;
  // A QObject belongs to the thread that creates it, and this thread has ended after join(). A
  // status left tied to it would not get its queued events, so the notice below arrives only if
  // the status does not depend on that thread.
  std::thread network([&] { status = ana->getDownloadStatusData(); });
  network.join();
  ASSERT_NE(status, nullptr);
  Notices notices(status);
  status->addDownloadInfo("Configuration download complete", RyQDownloadStatusData::ADD_END);
  ASSERT_TRUE(ryqWaitUntil([&] { return notices.size() >= 1; }, 2000));
  EXPECT_EQ(notices.take(), (std::vector<Notice>{{"Configuration download complete", 2}}));
}

// A configuration past the client's limits is refused: the download status
// says so in the user's words and the download has ended; within the
// limits the next update downloads it again.
TEST_F(ConfigDownloadInfoTest, AConfigurationPastTheLimitsIsToldAsAFailedDownload)
{
  start();
  Notices notices(toolkit->getDownloadStatusData());
  RyQTestWarnings warnings;
  // Set after start(), so the first download is not held to the limit of 1 entry. The 0 does not
  // mean zero bytes: the message expected below names 33554432.
  data->setDownloadLimits(1, 0);
  announce("configUpdated");
  ASSERT_TRUE(ryqWaitUntil([&] { return notices.size() >= 2; }));
  EXPECT_EQ(notices.take(),
            (std::vector<Notice>{{"Configuration updated", 0},
                                 {"Configuration download failed: The configuration the robot "
                                  "sent passed 1 entries or 33554432 bytes.",
                                  2}}));
  EXPECT_FALSE(toolkit->getDownloadStatusData()->isDownloadInProgress());

  // The same data object is used again without a new start(), which shows that a refused download
  // does not block the next one.
  data->setDownloadLimits(100, 0);
  announce("configUpdated");
  ASSERT_TRUE(ryqWaitUntil([&] { return notices.size() >= 2; }));
  EXPECT_EQ(notices.take(), (std::vector<Notice>{{"Configuration updated", 0},
                                                 {"Configuration download complete", 2}}));
}

namespace {
/// Answers a section-flags request with the flags of one section.
struct FlagsOnly
{
  void answer(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    // The count comes first and says how many pairs of section name and flags follow.
    reply.writeInt32(1);
    reply.writeString("Motion");
    reply.writeString("ReadOnly");
    client->sendPacketTcp(&reply);
  }
};
} // namespace

// A robot that lists the configuration requests and answers them with
// nothing, or only with the section flags: the download fails within the
// time-out and the robot's download status says so.
TEST_F(ConfigDownloadInfoTest, AConfigurationTheRobotDoesNotSendIsToldAsAFailedDownload)
{
  // The first round lists only the configuration request, the second also answers the flags. The
  // expected notice is the same, so flags alone do not count as a configuration.
  for (bool withFlags : {false, true})
  {
    SCOPED_TRACE(withFlags ? "only the section flags" : "nothing");
    RyQTestWarnings warnings;
    FlagsOnly flags;
    RyFunctor2C<FlagsOnly, RyServerClient *, RyNetPacket *> flagsCB{&flags, &FlagsOnly::answer};
    // Made anew for each round, and declared after the callback it is given so that it is
    // destroyed before it.
    RyServerBase mute{false, "Mute"};
    mute.addData("getConfigBySections", "the configuration", &ignoreCB, "none", "none",
                 "ConfigViewing");
    if (withFlags)
      mute.addData("getConfigSectionFlags", "the flags", &flagsCB, "none", "none",
                   "ConfigViewing");
    ASSERT_TRUE(mute.open(0, "127.0.0.1"));
    mute.runAsync();
    RyClientBase muteClient;
    ASSERT_TRUE(muteClient.blockingConnect("127.0.0.1", mute.getTcpPort(), false));
    muteClient.runAsync();
    // start() is not called in this test, so the fixture's own data does not exist and cannot add
    // notices to this status.
    Notices notices(toolkit->getDownloadStatusData());
    auto muteData = std::make_unique<RyQClientConfigData>(robotId, &muteClient);
    // Has to be set before startInit() to apply to the first download; the 50 returns in the
    // expected text.
    muteData->setDownloadTimeout(50);
    muteData->startInit();
    EXPECT_TRUE(ryqWaitUntil([&] { return notices.size() >= 1; }));
    // A failed first download gives a single ADD_INFO notice: no update notice came before it. In
    // the limits test the failure follows one and has type 2, which ends that download.
    EXPECT_EQ(notices.take(),
              (std::vector<Notice>{{"Configuration download failed: The robot sent no "
                                    "configuration for 50 ms.",
                                    RyQDownloadStatusData::ADD_INFO}}));
    EXPECT_FALSE(muteData->isInitialized());
    // The data goes before the client it points to, and the client disconnects before the server
    // closes. Delivering events last keeps leftovers of this round out of the next.
    muteData.reset();
    muteClient.stopRunning();
    muteClient.disconnect();
    mute.close();
    ryqDeliverPostedEvents();
  }
}
