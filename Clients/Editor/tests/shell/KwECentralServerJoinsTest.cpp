// Robots joining a central server after the login, against our own central
// server and robot servers on 127.0.0.1.  A flood of joins is worked
// through one robot after another, with nothing of it running inside a
// wait (so whatever the user does meanwhile is handled at once), whatever
// happens on the way: the central server going away, the user cancelling
// or quitting, robots leaving before their turn.  The central server's
// list holds only so many robots.  An entry naming the central server
// itself, or a robot the editor is connected to already, logs in nowhere
// again and replaces no connection: every robot gets one connection.

#include <gtest/gtest.h>

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <string>
#include <vector>

#include "KwETestCentralServer.h"
#include "KwETestSupport.h"
#include "KwEToolkitInitializer.h"
#include "RyQRobotToolkit.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyQTestWarnings.h"

namespace
{

/// Looks at the initialiser from inside the event loop, where whatever
/// the user does is handled: whether a wait ran beneath, and how many
/// joined robots were being brought up at once.
class Probe : public QObject
{
public:
  Probe(KwEToolkitInitializer *initializer, int centralId)
    : myInitializer(initializer), myCentralId(centralId)
  {
    connect(&myTimer, &QTimer::timeout, this, &Probe::look);
    myTimer.start(1);
  }

  int myTurns = 0;
  bool myIsInsideWait = false;
  int myMostComingUp = 0;

private:
  void look()
  {
    ++myTurns;
    myIsInsideWait = myIsInsideWait || myInitializer->isWaiting();
    RyQEnv *env = RyQEnv::getIt();
    const QStringList pending = myInitializer->pendingRobotNames();
    int comingUp = 0;
    for (int robotId : env->getRobotIds())
    {
      RyQRobotToolkit *toolkit = env->getToolkit(robotId);
      if (toolkit != nullptr && toolkit->isSubRobot() &&
          toolkit->getParentRobotId() == myCentralId && !toolkit->isInitialized() &&
          !toolkit->isShutdownStarted() && !pending.contains(toolkit->getRobotName()))
        ++comingUp;
    }
    myMostComingUp = std::max(myMostComingUp, comingUp);
  }

  KwEToolkitInitializer *myInitializer;
  int myCentralId;
  QTimer myTimer;
};

/// The initialiser, keeping the names of the robots it makes toolkits for,
/// and the toolkits.
class RecordingInitializer : public KwEToolkitInitializer
{
public:
  QStringList myMade;

  /// Ends every toolkit made and lets it go (the environment would, a
  /// while after their shutdown).
  void endToolkits()
  {
    for (const QPointer<RyQRobotToolkit> &toolkit : myToolkits)
      if (!toolkit.isNull())
      {
        toolkit->startNonBlockingShutdown();
        toolkit->finishNonBlockingShutdown();
      }
    for (const QPointer<RyQRobotToolkit> &toolkit : myToolkits)
      delete toolkit.data();
    ryqDeliverPostedEvents();
  }

protected:
  RyQRobotToolkit *createToolkit(int robotId, const RyQUserInfo &userInfo,
                                 const RyQRobotServerInfo &serverInfo,
                                 RyQRobotToolkit *centralToolkit) override
  {
    myMade << QString::fromLatin1(serverInfo.getDisplayName());
    RyQRobotToolkit *toolkit =
      KwEToolkitInitializer::createToolkit(robotId, userInfo, serverInfo, centralToolkit);
    myToolkits.emplace_back(toolkit);
    return toolkit;
  }

private:
  std::vector<QPointer<RyQRobotToolkit>> myToolkits;
};

/// A fresh environment, the warnings logged in it, and two robots that
/// answer, Alma and Bea.
struct Scene
{
  bool start() { return alma.start() && bea.start(); }
  int assertions() const { return warnings.warningsContaining("ASSERT:"); }

  RyQTestEnv env;
  // The log is set up before the test's own route for Qt's messages,
  // which it would replace on the first connection.
  bool isLogSet = (env.getLogUserPrefs() != nullptr);
  RyQTestWarnings warnings;
  RyQTestRobotServer alma{{{1000, 1000}}};
  RyQTestRobotServer bea{{{2000, 2000}}};
};

/// Logs in to the central server as "ann" the way the robot login does,
/// with short waits for its robots; the central server's robot id, or 0.
int logInToCentral(KwEToolkitInitializer &initializer, int port, const char *name)
{
  initializer.setWaitTimeouts(40, 2000);
  return initializer.connectToServer(RyQUserInfo("ann", ""),
                                     RyQRobotServerInfo("127.0.0.1", port, name));
}

QString names(const QSet<QString> &set)
{
  QStringList list = set.values();
  list.sort();
  return list.join(' ');
}

} // namespace

TEST(KwECentralServerJoins, AFloodOfJoinsComesUpOneAfterAnotherAndEachServerIsConnectedOnce)
{
  // What happens while the flood is worked through.
  enum Road
  {
    WORKED_THROUGH,
    ROBOTS_LEAVE_FIRST,
    CENTRAL_GOES_AWAY,
    USER_CANCELS,
    USER_QUITS
  };
  struct Case
  {
    const char *what;
    Road road;
  };
  const std::vector<Case> cases = {
    {"every join is worked through", WORKED_THROUGH},
    {"robots leave before their turn", ROBOTS_LEAVE_FIRST},
    {"the central server goes away", CENTRAL_GOES_AWAY},
    {"the user cancels the central server's connection", USER_CANCELS},
    {"the user quits", USER_QUITS},
  };
  // Robots at ports where nothing listens; the list holds 12 robots.
  constexpr int FLOOD = 40;
  constexpr int BOUND = 12;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    Scene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    RyQTestRobotServer &alma = scene.alma;
    RyQTestRobotServer &bea = scene.bea;
    KwEDeadPorts dead(FLOOD);
    ASSERT_EQ(dead.count(), FLOOD);
    KwETestCentralServer central;
    central.setRobots({{"127.0.0.1", alma.port(), "Alma"}});
    ASSERT_TRUE(central.start());

    RecordingInitializer initializer;
    const int hubId = logInToCentral(initializer, central.port(), "hub");
    ASSERT_NE(hubId, 0);
    QPointer<RyQRobotToolkit> hub = env.getToolkit(hubId);
    ASSERT_TRUE(hub && hub->isCentralServer());
    RyQSubRobotListData *list = hub->getSubRobotListData();
    ASSERT_NE(list, nullptr);
    list->setMaxRobots(BOUND);
    QPointer<RyQRobotToolkit> almaToolkit = env.getToolkit(env.findRobotId("Alma"));
    ASSERT_TRUE(almaToolkit && almaToolkit->isConnected());
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));

    Probe probe(&initializer, hubId);
    // The central server itself, and the robot already connected under
    // another name; then a robot that answers and the flood.
    central.announceJoining({"127.0.0.1", central.port(), "hub-again"});
    central.announceJoining({"127.0.0.1", alma.port(), "Alma-twin"});
    central.announceJoining({"127.0.0.1", bea.port(), "Bea"});
    QSet<QString> expectedPending;
    QSet<QString> left;
    for (int i = 0; i < FLOOD; ++i)
    {
      const std::string name = "r" + std::to_string(i);
      central.announceJoining({"127.0.0.1", dead.port(i), name});
      if (c.road == ROBOTS_LEAVE_FIRST && (i == 6 || i == 7))
      {
        central.announceLeaving({"127.0.0.1", dead.port(i), name});
        left << QString::fromStdString(name);
      }
    }
    // Listed: Alma, the two entries naming servers in use, Bea, and then
    // the flood up to the bound (with room again where robots left).
    for (int i = 0; expectedPending.size() < BOUND - 4; ++i)
      if (!left.contains(QString("r%1").arg(i)))
        expectedPending << QString("r%1").arg(i);

    if (c.road == WORKED_THROUGH || c.road == ROBOTS_LEAVE_FIRST)
    {
      ASSERT_TRUE(kweWaitFor([&] {
        const QStringList pending = initializer.pendingRobotNames();
        return QSet<QString>(pending.begin(), pending.end()) == expectedPending &&
               initializer.queuedJoinCount() == 0 && initializer.joiningToolkit() == nullptr;
      })) << "pending: " << initializer.pendingRobotNames().join(' ').toStdString()
          << "\nexpected: " << names(expectedPending).toStdString();
      RyQRobotToolkit *beaToolkit = env.getToolkit(env.findRobotId("Bea"));
      ASSERT_NE(beaToolkit, nullptr);
      EXPECT_TRUE(kweWaitFor([beaToolkit] { return beaToolkit->isConnected(); }));
      EXPECT_TRUE(beaToolkit->isSubRobot());
      EXPECT_EQ(beaToolkit->getParentRobotId(), hubId);
      EXPECT_EQ(list->getRobotServerCount(), BOUND);
      EXPECT_EQ(list->refusedCount(), FLOOD - (BOUND - 4) - left.size());
      // One line per 10 s: once for a burst, not once per robot.
      const int refusalLines = scene.warnings.warningsContaining("list holds 12 robots");
      EXPECT_GE(refusalLines, 1);
      EXPECT_LE(refusalLines, 2) << "the refused robots are told once";
      // A robot that left is not connected (when it left before its turn,
      // it never was).
      for (const QString &name : left)
        EXPECT_EQ(env.findRobotId(name), 0) << name.toStdString();
    }
    else if (c.road == CENTRAL_GOES_AWAY)
    {
      ASSERT_TRUE(kweWaitFor([&] { return initializer.joiningToolkit() != nullptr; }));
      central.stop();
      ASSERT_TRUE(kweWaitFor([&] { return !hub->isConnected(); }));
      ASSERT_TRUE(kweWaitFor([&] {
        return initializer.queuedJoinCount() == 0 && initializer.joiningToolkit() == nullptr;
      }));
    }
    else
    {
      // In the middle of the flood: one of its robots is being brought up
      // after another was passed over.
      ASSERT_TRUE(kweWaitFor([&] {
        RyQRobotToolkit *joining = initializer.joiningToolkit();
        return joining != nullptr && joining->getRobotName().startsWith('r') &&
               !initializer.pendingRobotNames().isEmpty();
      }));
      const int madeBefore = initializer.myMade.size();
      if (c.road == USER_CANCELS)
        initializer.cancelToolkit(hub);
      else
        env.shutdown();
      ASSERT_TRUE(kweWaitFor([&] {
        return initializer.queuedJoinCount() == 0 && initializer.joiningToolkit() == nullptr &&
               env.getRobotIds().isEmpty();
      })) << env.getRobotIds().size() << " robots are still there";
      // Nothing more is connected after that.
      for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      EXPECT_EQ(initializer.myMade.size(), madeBefore) << initializer.myMade.join(' ').toStdString();
      EXPECT_TRUE(almaToolkit.isNull() || almaToolkit->isShutdownStarted());
    }

    EXPECT_GT(probe.myTurns, 0);
    EXPECT_FALSE(probe.myIsInsideWait) << "a join ran inside a wait's event loop";
    EXPECT_LE(probe.myMostComingUp, 1) << "joined robots were brought up side by side";
    // One connection per server: no second login to the central server or
    // to Alma, and Alma's own connection was not replaced.
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(alma.base().getMostClients(), 1);
    EXPECT_LE(bea.base().getMostClients(), 1);
    EXPECT_FALSE(initializer.myMade.contains("hub-again"));
    EXPECT_FALSE(initializer.myMade.contains("Alma-twin"));
    if (c.road != USER_CANCELS && c.road != USER_QUITS)
    {
      EXPECT_TRUE(almaToolkit && !almaToolkit->isShutdownStarted());
      EXPECT_EQ(env.findRobotId("Alma"), almaToolkit ? almaToolkit->robotId() : -1);
    }
    EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

    initializer.endToolkits();
    central.stop();
    alma.stop();
    bea.stop();
  }
}

TEST(KwECentralServerJoins, ARobotListedAgainIsNotConnectedAgainAndStaysWhenAnotherServerGoes)
{
  Scene scene;
  ASSERT_TRUE(scene.start());
  RyQTestEnv &env = scene.env;
  RyQTestRobotServer &alma = scene.alma;
  RyQTestRobotServer &bea = scene.bea;
  KwEDeadPorts dead(1);
  ASSERT_EQ(dead.count(), 1);
  KwETestCentralServer hubA;
  KwETestCentralServer hubB;
  // Bea at its own address under another name; Alma by name at another
  // address.
  hubA.setRobots({{"127.0.0.1", alma.port(), "Alma"}, {"127.0.0.1", bea.port(), "Bea-too"}});
  hubB.setRobots({{"127.0.0.1", dead.port(0), "Alma"}});
  ASSERT_TRUE(hubA.start());
  ASSERT_TRUE(hubB.start());

  RecordingInitializer initializer;
  initializer.setWaitTimeouts(40, 2000);
  const RyQUserInfo ann("ann", "");
  const int beaId =
    initializer.connectToServer(ann, RyQRobotServerInfo("127.0.0.1", bea.port(), QString()));
  ASSERT_NE(beaId, 0);
  const int hubAId =
    initializer.connectToServer(ann, RyQRobotServerInfo("127.0.0.1", hubA.port(), "hubA"));
  ASSERT_NE(hubAId, 0);
  const int hubBId =
    initializer.connectToServer(ann, RyQRobotServerInfo("127.0.0.1", hubB.port(), "hubB"));
  EXPECT_NE(hubBId, 0) << "a central server whose robots are all in use still connects";
  QPointer<RyQRobotToolkit> almaToolkit = env.getToolkit(env.findRobotId("Alma"));
  ASSERT_TRUE(almaToolkit && almaToolkit->isConnected());
  EXPECT_EQ(almaToolkit->getParentRobotId(), hubAId);

  // Robots joining later that name servers in use.
  ASSERT_TRUE(kweWaitFor([&hubB] { return hubB.isListened(); }));
  hubB.announceJoining({"127.0.0.1", bea.port(), "Bea-three"});
  hubB.announceJoining({"127.0.0.1", hubA.port(), "hubA-again"});
  ASSERT_TRUE(kweWaitFor([&] {
    RyQSubRobotListData *list = env.getToolkit(hubBId)->getSubRobotListData();
    return list != nullptr && list->getRobotServerCount() == 3 &&
           initializer.queuedJoinCount() == 0 && initializer.joiningToolkit() == nullptr;
  }));
  EXPECT_EQ(initializer.myMade, QStringList({"127.0.0.1:" + QString::number(bea.port()), "hubA",
                                             "Alma", "hubB"}));
  EXPECT_EQ(alma.base().getMostClients(), 1);
  EXPECT_EQ(bea.base().getMostClients(), 1);
  EXPECT_EQ(hubA.mostClients(), 1);

  // The user ends hubB: Alma, which hubB lists but hubA brought, stays;
  // then hubA: Alma goes, and Bea, which the user logged in to, stays.
  initializer.cancelToolkit(env.getToolkit(hubBId));
  EXPECT_TRUE(almaToolkit && !almaToolkit->isShutdownStarted());
  initializer.cancelToolkit(env.getToolkit(hubAId));
  EXPECT_TRUE(almaToolkit.isNull() || almaToolkit->isShutdownStarted());
  RyQRobotToolkit *beaToolkit = env.getToolkit(beaId);
  ASSERT_NE(beaToolkit, nullptr);
  EXPECT_FALSE(beaToolkit->isShutdownStarted());
  EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

  initializer.endToolkits();
  hubA.stop();
  hubB.stop();
  alma.stop();
  bea.stop();
}

// A central server whose announcements end early, inside or after any of
// their fields: each is refused with a line now and then, connects and
// ends nothing, and logs no failed assertion; the whole ones after them
// are still understood.
TEST(KwECentralServerJoins, AnnouncementsCutShortAnywhereConnectNothingAndAssertNothing)
{
  Scene scene;
  ASSERT_TRUE(scene.start());
  RyQTestEnv &env = scene.env;
  KwETestCentralServer central;
  const KwETestCentralServer::Robot alma{"127.0.0.1", scene.alma.port(), "Alma"};
  const KwETestCentralServer::Robot bea{"127.0.0.1", scene.bea.port(), "Bea"};
  central.setRobots({alma});
  ASSERT_TRUE(central.start());

  RecordingInitializer initializer;
  const int hubId = logInToCentral(initializer, central.port(), "hub");
  ASSERT_NE(hubId, 0);
  QPointer<RyQRobotToolkit> almaToolkit = env.getToolkit(env.findRobotId("Alma"));
  ASSERT_TRUE(almaToolkit && almaToolkit->isConnected());
  ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));

  // Bea joining and Alma leaving, cut to every length short of the whole.
  central.announceCutShort("clientAdded", bea);
  central.announceCutShort("clientRemoved", alma);
  // Whole again: once Bea is up, everything before has been read.
  central.announceJoining(bea);
  ASSERT_TRUE(kweWaitFor([&] {
    RyQRobotToolkit *toolkit = env.getToolkit(env.findRobotId("Bea"));
    return toolkit != nullptr && toolkit->isConnected() && initializer.joiningToolkit() == nullptr;
  }));
  EXPECT_EQ(initializer.myMade, QStringList({"hub", "Alma", "Bea"}));
  EXPECT_TRUE(almaToolkit && !almaToolkit->isShutdownStarted()) << "Alma never left";
  RyQSubRobotListData *list = env.getToolkit(hubId)->getSubRobotListData();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->getRobotServerCount(), 2);
  EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();
  for (const char *name : {"clientAdded", "clientRemoved"})
  {
    const int lines =
      scene.warnings.warningsContaining(QString("refusing a \"%1\" packet").arg(name));
    EXPECT_GE(lines, 1) << name;
    EXPECT_LE(lines, 2) << name << ": one line per interval, not one per packet";
  }

  // And Bea leaving, whole, ends her connection.
  QPointer<RyQRobotToolkit> beaToolkit = env.getToolkit(env.findRobotId("Bea"));
  central.announceLeaving(bea);
  EXPECT_TRUE(kweWaitFor([&] { return beaToolkit.isNull() || beaToolkit->isShutdownStarted(); }));
  EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

  initializer.endToolkits();
  central.stop();
  scene.alma.stop();
  scene.bea.stop();
}
