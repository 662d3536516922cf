// Robots joining a central server after the login, against our own central
// server and robot servers on 127.0.0.1.  A flood of joins is worked
// through a bounded number of robots at a time, with nothing of it running
// inside a wait (so whatever the user does meanwhile is handled at once), whatever
// happens on the way: the central server going away, the user cancelling
// or quitting, robots leaving before their turn.  The central server's
// list holds only so many robots.  An entry naming the central server
// itself, or a robot the editor is connected to already, logs in nowhere
// again and replaces no connection: every robot gets one connection.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "KwESubRobotListDialog.h"
#include "KwETestCentralServer.h"
#include "KwETestPopupServer.h"
#include "KwETestSupport.h"
#include "KwEToolkitInitializer.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQListBox.h"
#include "RyQMessageBox.h"
#include "RyQPushButton.h"
#include "RyQRobotToolkit.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"
#include "RyQTestMessageBoxes.h"
#include "RyQTestRobotServer.h"
#include "RyNameLookup.h"
#include "RyQTestWarnings.h"
#include "RyQUnansweringPorts.h"
#include "RySocket.h"
#include "RyTestNameService.h"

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
  /// Lets every robot go and stops the servers.
  void end(RecordingInitializer &initializer, KwETestCentralServer &central)
  {
    initializer.endToolkits();
    central.stop();
    alma.stop();
    bea.stop();
  }
  int assertions() const { return warnings.warningsContaining("ASSERT:"); }
  /// The end of every road: the central server saw one login, nothing
  /// failed an assertion; then end.
  void endChecked(RecordingInitializer &initializer, KwETestCentralServer &central)
  {
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(assertions(), 0) << warnings.warnings().join('\n').toStdString();
    end(initializer, central);
  }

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

TEST(KwECentralServerJoins, AFloodOfJoinsComesUpABoundAtATimeAndEachServerIsConnectedOnce)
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
               initializer.queuedJoinCount() == 0 && initializer.runningJoinCount() == 0;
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
      ASSERT_TRUE(kweWaitFor([&] { return !initializer.joiningToolkits().isEmpty(); }));
      central.stop();
      ASSERT_TRUE(kweWaitFor([&] { return !hub->isConnected(); }));
      ASSERT_TRUE(kweWaitFor([&] {
        return initializer.queuedJoinCount() == 0 && initializer.runningJoinCount() == 0;
      }));
    }
    else
    {
      // In the middle of the flood: one of its robots is being brought up
      // after another was passed over.
      ASSERT_TRUE(kweWaitFor([&] {
        bool isFloodJoining = false;
        for (RyQRobotToolkit *joining : initializer.joiningToolkits())
          isFloodJoining = isFloodJoining || joining->getRobotName().startsWith('r');
        return isFloodJoining && !initializer.pendingRobotNames().isEmpty();
      }));
      const int madeBefore = initializer.myMade.size();
      if (c.road == USER_CANCELS)
        initializer.cancelToolkit(hub);
      else
        env.shutdown();
      ASSERT_TRUE(kweWaitFor([&] {
        return initializer.queuedJoinCount() == 0 && initializer.runningJoinCount() == 0 &&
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
    EXPECT_LE(probe.myMostComingUp, KwEToolkitInitializer::MAX_JOINS_AT_ONCE)
      << "more joined robots were brought up at once than the bound";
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
  // Bea at its own address under another name (one with control
  // characters, as a server may send); Alma by name at another address.
  hubA.setRobots(
    {{"127.0.0.1", alma.port(), "Alma"}, {"127.0.0.1", bea.port(), "Bea \"too\"\n\x07"}});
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
           initializer.queuedJoinCount() == 0 && initializer.runningJoinCount() == 0;
  }));
  EXPECT_EQ(initializer.myMade, QStringList({"127.0.0.1:" + QString::number(bea.port()), "hubA",
                                             "Alma", "hubB"}));
  EXPECT_EQ(alma.base().getMostClients(), 1);
  EXPECT_EQ(bea.base().getMostClients(), 1);
  EXPECT_EQ(hubA.mostClients(), 1);
  // The central server's name for a robot in use is logged escaped.
  EXPECT_EQ(scene.warnings.debugsContaining(
              "connectToRobots() Bea \"too\"\\x0a\\x07 is connected already as"),
            1)
    << scene.warnings.debugs().filter("connectToRobots").join('\n').toStdString();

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
    return toolkit != nullptr && toolkit->isConnected() && initializer.runningJoinCount() == 0;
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

  scene.end(initializer, central);
}

// A central server that adds and removes robots without end, one name
// over and over and new names: none of them stays connected, the list
// keeps only the robots that stay, and a robot that joins after the flood
// comes up as usual.
TEST(KwECentralServerJoins, RobotsAddedAndRemovedInAFloodLeaveNothingConnected)
{
  Scene scene;
  ASSERT_TRUE(scene.start());
  RyQTestEnv &env = scene.env;
  constexpr int NAMES = 40;
  constexpr int FLAPS = 2000;
  KwEDeadPorts dead(NAMES + 1);
  ASSERT_EQ(dead.count(), NAMES + 1);
  KwETestCentralServer central;
  central.setRobots({{"127.0.0.1", scene.alma.port(), "Alma"}});
  ASSERT_TRUE(central.start());
  RecordingInitializer initializer;
  const int hubId = logInToCentral(initializer, central.port(), "hub");
  ASSERT_NE(hubId, 0);
  RyQSubRobotListData *list = env.getToolkit(hubId)->getSubRobotListData();
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));

  for (int i = 0; i < FLAPS; ++i)
  {
    const KwETestCentralServer::Robot flap{"127.0.0.1", dead.port(NAMES), "flap"};
    central.announceJoining(flap);
    central.announceLeaving(flap);
    if (i < NAMES)
    {
      const std::string name = "r" + std::to_string(i);
      central.announceJoining({"127.0.0.1", dead.port(i), name});
      central.announceLeaving({"127.0.0.1", dead.port(i), name});
    }
  }
  central.announceJoining({"127.0.0.1", scene.bea.port(), "Bea"});

  ASSERT_TRUE(kweWaitFor([&] {
    RyQRobotToolkit *bea = env.getToolkit(env.findRobotId("Bea"));
    return bea != nullptr && bea->isConnected() && initializer.queuedJoinCount() == 0 &&
           initializer.runningJoinCount() == 0 && list->getRobotServerCount() == 2;
  })) << list->getRobotServerCount() << " listed, " << initializer.queuedJoinCount() << " queued";
  // A toolkit made for a robot handled before its leaving is shut down.
  EXPECT_TRUE(kweWaitFor([&] {
    for (int robotId : env.getRobotIds())
    {
      RyQRobotToolkit *toolkit = env.getToolkit(robotId);
      const QString name = toolkit != nullptr ? toolkit->getRobotName() : QString();
      if (toolkit != nullptr && !toolkit->isShutdownStarted() && name != "Alma" &&
          name != "Bea" && name != "hub")
        return false;
    }
    return true;
  })) << [&] {
    QStringList state;
    for (int robotId : env.getRobotIds())
    {
      RyQRobotToolkit *toolkit = env.getToolkit(robotId);
      if (toolkit != nullptr)
        state << QString("%1 (sub %2, shutdown %3, initialized %4, connected %5)")
                   .arg(toolkit->getRobotName())
                   .arg(toolkit->isSubRobot())
                   .arg(toolkit->isShutdownStarted())
                   .arg(toolkit->isInitialized())
                   .arg(toolkit->isConnected());
    }
    QStringList listed;
    for (int i = 0; i < list->getRobotServerCount(); ++i)
      listed << list->getRobotServerInfo(i).getDisplayName();
    return ("made: " + initializer.myMade.join(' ') + "\nlisted: " + listed.join(' ') +
            "\ntoolkits: " + state.join("; "))
      .toStdString();
  }();
  EXPECT_EQ(central.mostClients(), 1);
  EXPECT_EQ(scene.alma.base().getMostClients(), 1);
  EXPECT_EQ(scene.bea.base().getMostClients(), 1);
  EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

  scene.end(initializer, central);
}

namespace
{

/// The central server's robots' toolkits by name that are neither shut
/// down nor gone.
QStringList workingNames(int centralId)
{
  QStringList names;
  RyQEnv *env = RyQEnv::getIt();
  for (int robotId : env->getRobotIds())
  {
    RyQRobotToolkit *toolkit = env->getToolkit(robotId);
    if (toolkit != nullptr && toolkit->isSubRobot() && toolkit->getParentRobotId() == centralId &&
        !toolkit->isShutdownStarted())
      names << toolkit->getRobotName();
  }
  names.sort();
  return names;
}

} // namespace

// Robots that never come up join before one that answers: one that takes
// the connection and never says a word, one whose host never answers the
// connection, 255 whose ports refuse it, or as many silent ones as there
// are places of which one then leaves.  The one that answers is connected
// while they still do not answer: the time limits here (an hour, and a
// minute for each attempt) are never reached.  Then the user cancels the
// central server's connection, or quits, or goes on; either way at once,
// with nothing more connected, and nothing run inside a wait.
TEST(KwECentralServerJoins, ARobotJoiningBehindOnesThatNeverComeUpIsConnectedWithoutWaitingForThem)
{
  enum Blocker
  {
    SILENT,
    FAR,
    REFUSED,
    SILENT_IN_EVERY_PLACE
  };
  enum End
  {
    GOES_ON,
    USER_CANCELS,
    USER_QUITS
  };
  struct Case
  {
    const char *what;
    Blocker blocker;
    int count;
    End end;
  };
  constexpr int PLACES = KwEToolkitInitializer::MAX_JOINS_AT_ONCE;
  const std::vector<Case> cases = {
    {"a robot that takes the connection and never answers", SILENT, 1, USER_CANCELS},
    {"a host that never answers the connection", FAR, 1, USER_QUITS},
    {"255 robots whose ports refuse the connection", REFUSED, 255, GOES_ON},
    {"silent robots in every place, one of which leaves", SILENT_IN_EVERY_PLACE, PLACES, USER_QUITS},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    Scene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    KwEConnectTimeout timeout(60);
    KwEDeadPorts refused(c.blocker == REFUSED ? c.count : 0);
    RyQUnansweringPorts silent(RyQUnansweringPorts::SILENT,
                               c.blocker == SILENT || c.blocker == SILENT_IN_EVERY_PLACE ? c.count
                                                                                        : 0);
    RyQUnansweringPorts far(RyQUnansweringPorts::FAR, c.blocker == FAR ? c.count : 0);
    auto blockerPort = [&](int i) {
      return c.blocker == REFUSED ? refused.port(i)
                                  : c.blocker == FAR ? far.port(i) : silent.port(i);
    };
    ASSERT_EQ(refused.count() + silent.count() + far.count(), c.count);
    KwETestCentralServer central;
    ASSERT_TRUE(central.start());

    RecordingInitializer initializer;
    const int hubId = logInToCentral(initializer, central.port(), "hub");
    ASSERT_NE(hubId, 0);
    initializer.setWaitTimeouts(3600000, 3600000);
    QPointer<RyQRobotToolkit> hub = env.getToolkit(hubId);
    ASSERT_TRUE(hub && hub->isCentralServer());
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
    Probe probe(&initializer, hubId);

    for (int i = 0; i < c.count; ++i)
      central.announceJoining({"127.0.0.1", blockerPort(i), "b" + std::to_string(i)});
    if (c.blocker != REFUSED)
    {
      // They are under way when the robot that answers joins.
      ASSERT_TRUE(kweWaitFor([&] {
        return initializer.joiningToolkits().size() == std::min(c.count, PLACES);
      }));
    }
    central.announceJoining({"127.0.0.1", scene.bea.port(), "Bea"});
    if (c.blocker == SILENT_IN_EVERY_PLACE)
    {
      RyQSubRobotListData *list = hub->getSubRobotListData();
      ASSERT_TRUE(kweWaitFor([list] { return list->findIndex(QString("Bea")) >= 0; }));
      for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      EXPECT_EQ(initializer.queuedJoinCount(), 1) << "Bea waits for a place";
      EXPECT_EQ(env.findRobotId("Bea"), 0);
      central.announceLeaving({"127.0.0.1", blockerPort(3), "b3"});
    }
    ASSERT_TRUE(kweWaitFor([&] {
      RyQRobotToolkit *bea = env.getToolkit(env.findRobotId("Bea"));
      return bea != nullptr && bea->isConnected();
    })) << initializer.runningJoinCount() << " under way, " << initializer.queuedJoinCount()
        << " queued, " << initializer.pendingRobotNames().size() << " postponed";
    // Bea may still take in her start-up data: the user may end it all
    // right then.
    if (c.blocker == REFUSED)
    {
      // Each gave its place up at its first refusal; they go on trying.
      EXPECT_TRUE(kweWaitFor([&] { return initializer.pendingRobotNames().size() == c.count; }));
    }
    else
    {
      // Still under way, long before their time is up.
      QStringList joining;
      for (RyQRobotToolkit *toolkit : initializer.joiningToolkits())
        if (toolkit->getRobotName() != "Bea")
          joining << toolkit->getRobotName();
      EXPECT_EQ(joining.size(), c.blocker == SILENT_IN_EVERY_PLACE ? PLACES - 1 : c.count)
        << joining.join(' ').toStdString();
      EXPECT_FALSE(joining.contains("b3"));
      EXPECT_TRUE(initializer.pendingRobotNames().isEmpty());
    }

    const int madeBefore = initializer.myMade.size();
    if (c.end == USER_CANCELS)
      initializer.cancelToolkit(hub);
    else if (c.end == USER_QUITS)
      env.shutdown();
    if (c.end != GOES_ON)
    {
      EXPECT_TRUE(kweWaitFor([&] {
        return initializer.runningJoinCount() == 0 && initializer.queuedJoinCount() == 0 &&
               workingNames(hubId).isEmpty();
      })) << workingNames(hubId).join(' ').toStdString();
      for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      EXPECT_EQ(initializer.myMade.size(), madeBefore) << "connected after the end";
    }
    EXPECT_FALSE(probe.myIsInsideWait) << "a join ran inside a wait's event loop";
    EXPECT_LE(probe.myMostComingUp, PLACES);
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(scene.bea.base().getMostClients(), 1);
    EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

    scene.end(initializer, central);
  }
}

// Logged in to the central server at 127.0.0.1, which lists Alma at
// 127.0.0.1 too, the central server names itself and Alma again under the
// other names of this machine ("localhost" and its own host name), in its
// list at the login or in robots joining later.  Nothing more is logged in
// to, and a question of Alma comes up in one box; picking such an entry
// in the list of the central server's robots is Alma's connection.
TEST(KwECentralServerJoins, AServerNamedAgainUnderAnotherOfItsNamesIsNotLoggedInToAgain)
{
  const std::string own = RySocket::getOwnHostName();
  ASSERT_FALSE(own.empty());
  for (bool isAtLogin : {true, false})
  {
    SCOPED_TRACE(isAtLogin ? "listed at the login" : "joining later");
    Scene scene;
    KwETestPopupServer popups(scene.alma.base());
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    KwETestCentralServer central;
    ASSERT_TRUE(central.start());
    const int hubPort = central.port();
    const int almaPort = scene.alma.port();
    const std::vector<KwETestCentralServer::Robot> twins = {
      {"localhost", hubPort, "hub-local"},
      {"localhost", almaPort, "Alma-local"},
      {own, hubPort, "hub-named"},
      {own, almaPort, "Alma-named"},
    };
    std::vector<KwETestCentralServer::Robot> listed = {{"127.0.0.1", almaPort, "Alma"}};
    if (isAtLogin)
      listed.insert(listed.end(), twins.begin(), twins.end());
    central.setRobots(listed);

    RecordingInitializer initializer;
    const int hubId = logInToCentral(initializer, hubPort, "hub");
    ASSERT_NE(hubId, 0);
    RyQSubRobotListData *list = env.getToolkit(hubId)->getSubRobotListData();
    ASSERT_NE(list, nullptr);
    QPointer<RyQRobotToolkit> alma = env.getToolkit(env.findRobotId("Alma"));
    ASSERT_FALSE(alma.isNull());
    // At the login it was given its short limit, and may come up later.
    ASSERT_TRUE(kweWaitFor([&alma] { return alma && alma->isInitialized(); }));
    ASSERT_TRUE(alma->isConnected());
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
    if (!isAtLogin)
      for (const KwETestCentralServer::Robot &twin : twins)
        central.announceJoining(twin);
    ASSERT_TRUE(kweWaitFor([&] {
      return list->getRobotServerCount() == 5 && initializer.runningJoinCount() == 0 &&
             initializer.queuedJoinCount() == 0;
    })) << list->getRobotServerCount() << " listed";
    EXPECT_EQ(initializer.myMade, QStringList({"hub", "Alma"}));
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(scene.alma.base().getMostClients(), 1);

    // One question, one box; answered, none is left.
    ASSERT_TRUE(kweWaitFor([&popups] { return popups.isListened(); }));
    popups.closeWhenAnswered("Thank you.");
    popups.popUp(7, "Twin", {"Yes", "No"});
    ASSERT_TRUE(kweWaitFor([] { return !ryqMessageBoxes().isEmpty(); }));
    for (int i = 0; i < 20; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    ASSERT_EQ(ryqMessageBoxes().size(), 1);
    QPointer<RyQMessageBox> box = ryqMessageBoxes().first();
    EXPECT_EQ(box->text(), "Twin");
    ASSERT_NE(box->button(0), nullptr);
    box->button(0)->click();
    ASSERT_TRUE(kweWaitFor([&popups] { return popups.clicks().size() == 1; }));
    EXPECT_TRUE(kweWaitFor([] {
      ryqEndClosingBoxes();
      return ryqMessageBoxes().isEmpty();
    }));
    EXPECT_EQ(popups.clicks(), std::vector<std::string>{"7:0"});

    // Picked in the central server's list, a twin is Alma's connection.
    {
      KwESubRobotListDialog dialog("Alma-local", QString(), hubId, "Pick");
      ASSERT_NE(dialog.listBox(), nullptr);
      ASSERT_NE(dialog.listBox()->currentItem(), nullptr);
      EXPECT_EQ(dialog.listBox()->currentItem()->text(), "Alma-local");
      dialog.accept();
      EXPECT_EQ(dialog.getSelectedRobotId(), alma->robotId());
    }
    EXPECT_EQ(scene.alma.base().getMostClients(), 1);
    EXPECT_TRUE(alma && !alma->isShutdownStarted());
    EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

    scene.end(initializer, central);
  }
}

// A robot that joins and leaves again many times, and then says its last
// word: the editor's connections follow that word, once the words are
// through, however they met the editor's letting the robot go.
TEST(KwECentralServerJoins, ARobotThatJoinsAndLeavesManyTimesEndsAsItsLastWordSays)
{
  struct Case
  {
    int pairs;
    bool isStaying;
  };
  const std::vector<Case> cases = {{50, true}, {500, true}, {5000, true}, {500, false}};
  for (const Case &c : cases)
  {
    SCOPED_TRACE(std::to_string(c.pairs) + (c.isStaying ? " pairs, then stays" : " pairs"));
    Scene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    KwETestCentralServer central;
    ASSERT_TRUE(central.start());
    RecordingInitializer initializer;
    const int hubId = logInToCentral(initializer, central.port(), "hub");
    ASSERT_NE(hubId, 0);
    RyQSubRobotListData *list = env.getToolkit(hubId)->getSubRobotListData();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
    Probe probe(&initializer, hubId);

    const KwETestCentralServer::Robot bea{"127.0.0.1", scene.bea.port(), "robotFa"};
    for (int i = 0; i < c.pairs; ++i)
    {
      central.announceJoining(bea);
      central.announceLeaving(bea);
    }
    if (c.isStaying)
      central.announceJoining(bea);
    // The words are through once a robot announced after them is listed.
    central.announceJoining({"127.0.0.1", scene.alma.port(), "Alma"});
    ASSERT_TRUE(kweWaitFor([&] {
      return list->findIndex(QString("Alma")) >= 0 && initializer.runningJoinCount() == 0 &&
             initializer.queuedJoinCount() == 0 && scene.alma.base().getNumClients() == 1 &&
             (!c.isStaying || scene.bea.base().getNumClients() == 1);
    })) << "listed: " << list->getRobotServerCount() << ", robotFa's connections "
        << scene.bea.base().getNumClients();
    EXPECT_EQ(list->findIndex(QString("robotFa")) >= 0, c.isStaying);
    EXPECT_EQ(workingNames(hubId),
              c.isStaying ? QStringList({"Alma", "robotFa"}) : QStringList({"Alma"}));
    // Connections to robotFa that were let go end too.
    EXPECT_TRUE(kweWaitFor(
      [&] { return scene.bea.base().getNumClients() == (c.isStaying ? 1 : 0); }));
    EXPECT_EQ(scene.warnings.warningsContaining("duplicate"), 0);
    EXPECT_EQ(scene.warnings.debugsContaining("main entry not found"), 0);
    EXPECT_FALSE(probe.myIsInsideWait);
    EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

    scene.end(initializer, central);
  }
}

namespace
{

/// The stand-in name service for a test's host names (under ".test"),
/// empty at the start and at the end, when every lookup still held or
/// never answered in it answers "no such name".
struct StandInNames
{
  StandInNames()
  {
    RyTestNameService::clear();
    RyTestNameService::install();
  }
  ~StandInNames()
  {
    RyTestNameService::clear();
    RyTestNameService::uninstall();
  }
};

/// A scene whose host names under ".test" go to the stand-in name
/// service, and whose connections' attempts never reach their time-out.
struct NamedScene : Scene
{
  StandInNames names;
  KwEConnectTimeout timeout{60};
};

/// Lets the event loop run a little, as the user interface does between
/// two things a person does.
void runEventsAWhile()
{
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

// Robots named by host names that answer late, or never, join before one
// named by its address.  Their lookups take no place: the one named by its
// address is connected while all of them still wait for the name service,
// and nothing waits for them when the names answer, a robot leaves, the
// central server goes away, the user cancels the central server's
// connection or quits.  A name that answers once its robot has left, or
// once the user has let its central server go, connects nothing.
TEST(KwECentralServerJoins, RobotsBehindSlowNamesHoldNoPlaceAndNothingWaitsForThem)
{
  enum End
  {
    NAMES_ANSWER,
    ROBOTS_LEAVE,
    CENTRAL_GOES_AWAY,
    USER_CANCELS,
    USER_QUITS
  };
  struct Case
  {
    const char *what;
    End end;
  };
  const std::vector<Case> cases = {
    {"the names answer", NAMES_ANSWER},
    {"robots leave while their names are looked up", ROBOTS_LEAVE},
    {"the central server goes away", CENTRAL_GOES_AWAY},
    {"the user cancels the central server's connection", USER_CANCELS},
    {"the user quits", USER_QUITS},
  };
  constexpr int PLACES = KwEToolkitInitializer::MAX_JOINS_AT_ONCE;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    NamedScene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    KwEDeadPorts dead(PLACES);
    ASSERT_EQ(dead.count(), PLACES);
    KwETestCentralServer central;
    ASSERT_TRUE(central.start());
    RecordingInitializer initializer;
    const int hubId = logInToCentral(initializer, central.port(), "hub");
    ASSERT_NE(hubId, 0);
    initializer.setWaitTimeouts(3600000, 3600000);
    QPointer<RyQRobotToolkit> hub = env.getToolkit(hubId);
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
    Probe probe(&initializer, hubId);

    // As many slow names as there are places, and one that never answers.
    auto slow = [](int i) { return "slow" + std::to_string(i) + ".test"; };
    for (int i = 0; i < PLACES; ++i)
    {
      ASSERT_TRUE(RyTestNameService::answer(slow(i), "127.0.0.1"));
      ASSERT_TRUE(RyTestNameService::hold(slow(i)));
      central.announceJoining({slow(i), dead.port(i), "s" + std::to_string(i)});
    }
    ASSERT_TRUE(RyTestNameService::never("ghost.test"));
    central.announceJoining({"ghost.test", scene.alma.port(), "ghost"});
    ASSERT_TRUE(kweWaitFor([&] {
      return initializer.lookingUpJoinCount() == PLACES + 1 &&
             RyTestNameService::waiting() == PLACES + 1;
    })) << initializer.lookingUpJoinCount() << " looked up";
    central.announceJoining({"127.0.0.1", scene.bea.port(), "Bea"});
    ASSERT_TRUE(kweWaitFor([&] {
      RyQRobotToolkit *bea = env.getToolkit(env.findRobotId("Bea"));
      return bea != nullptr && bea->isConnected();
    })) << initializer.runningJoinCount() << " in a place, " << initializer.queuedJoinCount()
        << " without";
    EXPECT_EQ(initializer.lookingUpJoinCount(), PLACES + 1);
    EXPECT_EQ(initializer.myMade, QStringList({"hub", "Bea"}));

    if (c.end == NAMES_ANSWER || c.end == ROBOTS_LEAVE || c.end == CENTRAL_GOES_AWAY)
    {
      QSet<QString> left;
      if (c.end == ROBOTS_LEAVE)
      {
        for (int i : {3, 9})
        {
          central.announceLeaving({slow(i), dead.port(i), "s" + std::to_string(i)});
          left << QString("s%1").arg(i);
        }
        central.announceLeaving({"ghost.test", scene.alma.port(), "ghost"});
        ASSERT_TRUE(kweWaitFor([&] { return initializer.lookingUpJoinCount() == PLACES - 2; }));
      }
      if (c.end == CENTRAL_GOES_AWAY)
      {
        central.stop();
        ASSERT_TRUE(kweWaitFor([&] { return !hub->isConnected(); }));
      }
      for (int i = 0; i < PLACES; ++i)
        RyTestNameService::release(slow(i));
      // Each robot whose name answered is made, refuses, and is postponed.
      QSet<QString> expected;
      for (int i = 0; i < PLACES; ++i)
        if (!left.contains(QString("s%1").arg(i)))
          expected << QString("s%1").arg(i);
      ASSERT_TRUE(kweWaitFor([&] {
        const QStringList made = initializer.myMade;
        QSet<QString> madeSet(made.begin(), made.end());
        return madeSet.contains(expected) && initializer.runningJoinCount() == 0;
      })) << initializer.myMade.join(' ').toStdString();
      for (const QString &name : left)
        EXPECT_FALSE(initializer.myMade.contains(name)) << name.toStdString();
      EXPECT_FALSE(initializer.myMade.contains("ghost"));
      EXPECT_EQ(initializer.lookingUpJoinCount(), c.end == ROBOTS_LEAVE ? 0 : 1);
    }
    else
    {
      const int madeBefore = initializer.myMade.size();
      if (c.end == USER_CANCELS)
        initializer.cancelToolkit(hub);
      else
        env.shutdown();
      // Let go with every name still unanswered.
      EXPECT_EQ(RyTestNameService::waiting(), PLACES + 1);
      ASSERT_TRUE(kweWaitFor([&] {
        return initializer.queuedJoinCount() == 0 && initializer.runningJoinCount() == 0 &&
               workingNames(hubId).isEmpty();
      })) << workingNames(hubId).join(' ').toStdString();
      for (int i = 0; i < PLACES; ++i)
        RyTestNameService::release(slow(i));
      ASSERT_TRUE(kweWaitFor([] { return RyTestNameService::waiting() == 1; }));
      runEventsAWhile();
      EXPECT_EQ(initializer.myMade.size(), madeBefore) << "connected after the end";
    }
    EXPECT_FALSE(probe.myIsInsideWait);
    EXPECT_LE(probe.myMostComingUp, PLACES);
    EXPECT_EQ(central.mostClients(), 1);
    EXPECT_EQ(scene.bea.base().getMostClients(), 1);
    EXPECT_EQ(scene.alma.base().getMostClients(), 0) << "the name that never answered";
    EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();

    scene.end(initializer, central);
  }
}

// A join's time limit counts the lookup of its robot's name: a name that
// has not answered when the limit is up postpones the robot, which is
// looked up again (sharing the name service's answer still to come) and
// comes up once its name answers, its first attempt going where the lookup
// found it (the name is not asked twice).  A name that moves between two
// joins of a robot is looked up afresh each time.
TEST(KwECentralServerJoins, AJoinsLimitCountsTheLookupOfItsRobotsName)
{
  NamedScene scene;
  ASSERT_TRUE(scene.start());
  RyQTestEnv &env = scene.env;
  KwETestCentralServer central;
  ASSERT_TRUE(central.start());
  RecordingInitializer initializer;
  const int hubId = logInToCentral(initializer, central.port(), "hub");
  ASSERT_NE(hubId, 0);
  ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));

  {
    SCOPED_TRACE("a name that answers after its robot's limit");
    initializer.setWaitTimeouts(100, 100);
    ASSERT_TRUE(RyTestNameService::answer("late.test", "127.0.0.1"));
    ASSERT_TRUE(RyTestNameService::hold("late.test"));
    central.announceJoining({"late.test", scene.bea.port(), "Bea"});
    ASSERT_TRUE(kweWaitFor([&] { return initializer.pendingRobotNames().contains("Bea"); }));
    // Past several limits, it is still the one lookup, and nothing else.
    for (int i = 0; i < 3; ++i)
      runEventsAWhile();
    EXPECT_EQ(initializer.lookingUpJoinCount(), 1);
    EXPECT_EQ(RyTestNameService::lookups("late.test"), 1);
    EXPECT_EQ(initializer.runningJoinCount(), 0) << "it holds no place";
    EXPECT_FALSE(initializer.myMade.contains("Bea"));
    initializer.setWaitTimeouts(3600000, 3600000);
    RyTestNameService::release("late.test");
    ASSERT_TRUE(kweWaitFor([&] {
      RyQRobotToolkit *bea = env.getToolkit(env.findRobotId("Bea"));
      return bea != nullptr && bea->isConnected();
    }));
    EXPECT_FALSE(initializer.pendingRobotNames().contains("Bea"));
    EXPECT_EQ(RyTestNameService::lookups("late.test"), 1) << "the name was asked twice";
  }
  {
    SCOPED_TRACE("a name that moves between two joins");
    // Nothing listens where the name first leads.
    ASSERT_TRUE(RyTestNameService::answer("mover.test", "127.0.0.2"));
    const KwETestCentralServer::Robot alma{"mover.test", scene.alma.port(), "Alma"};
    central.announceJoining(alma);
    ASSERT_TRUE(kweWaitFor([&] { return initializer.pendingRobotNames().contains("Alma"); }));
    QPointer<RyQRobotToolkit> first = env.getToolkit(env.findRobotId("Alma"));
    ASSERT_FALSE(first.isNull());
    EXPECT_FALSE(first->isConnected());
    central.announceLeaving(alma);
    ASSERT_TRUE(kweWaitFor([&] { return first.isNull() || first->isShutdownStarted(); }));
    ASSERT_TRUE(RyTestNameService::answer("mover.test", "127.0.0.1"));
    central.announceJoining(alma);
    ASSERT_TRUE(kweWaitFor([&] { return scene.alma.base().getNumClients() == 1; }));
    RyQRobotToolkit *second = env.getToolkit(env.findRobotId("Alma"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(kweWaitFor([second] { return second->isConnected(); }));
    EXPECT_EQ(scene.alma.base().getMostClients(), 1);
  }
  scene.endChecked(initializer, central);
}

// The login walks through the central server's robots with all their names
// looked up at once: a robot whose name has not answered in its turn is
// passed over to the end, and left to join later (postponed) once another
// robot came up, or once its own limit is up when none did; it comes up
// when its name answers.  The user may cancel while the login waits for a
// name: the login ends at once.
TEST(KwECentralServerJoins, TheLoginPassesOverARobotWhoseNameHasNotAnswered)
{
  enum Road
  {
    ANOTHER_COMES_UP,
    NONE_COMES_UP,
    USER_CANCELS
  };
  struct Case
  {
    const char *what;
    Road road;
  };
  const std::vector<Case> cases = {
    {"the first robot's name never answers, the next robot's does", ANOTHER_COMES_UP},
    {"the only robot's name answers after its limit", NONE_COMES_UP},
    {"the user cancels while the login waits for a name", USER_CANCELS},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    NamedScene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    ASSERT_TRUE(RyTestNameService::never("ghost.test"));
    ASSERT_TRUE(RyTestNameService::answer("late.test", "127.0.0.1"));
    ASSERT_TRUE(RyTestNameService::hold("late.test"));
    KwETestCentralServer central;
    if (c.road == ANOTHER_COMES_UP)
      central.setRobots({{"ghost.test", scene.bea.port(), "Ghost"},
                         {"127.0.0.1", scene.alma.port(), "Alma"}});
    else if (c.road == NONE_COMES_UP)
      central.setRobots({{"late.test", scene.bea.port(), "Bea"}});
    else
      central.setRobots({{"ghost.test", scene.bea.port(), "Ghost"}});
    ASSERT_TRUE(central.start());
    RecordingInitializer initializer;
    // Limits no wait reaches but the one of the road without another robot.
    initializer.setWaitTimeouts(c.road == NONE_COMES_UP ? 100 : 3600000, 3600000);
    initializer.setLookupGrace(20);
    // The user cancels once the login waits for the name in the name
    // service.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, &initializer, [&initializer] {
      if (initializer.isWaiting() && RyTestNameService::waiting() == 1)
        initializer.cancelAll();
    });
    if (c.road == USER_CANCELS)
      cancel.start(5);
    const int hubId = initializer.connectToServer(
      RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", central.port(), "hub"));
    if (c.road == USER_CANCELS)
    {
      EXPECT_EQ(hubId, 0);
      EXPECT_TRUE(initializer.isCancelled());
      EXPECT_EQ(RyTestNameService::waiting(), 1) << "the name is left as it is";
      ASSERT_TRUE(kweWaitFor([&] { return env.getRobotIds().isEmpty(); }));
      EXPECT_EQ(initializer.myMade, QStringList({"hub"}));
      scene.end(initializer, central);
      continue;
    }
    ASSERT_NE(hubId, 0);
    if (c.road == ANOTHER_COMES_UP)
    {
      RyQRobotToolkit *alma = env.getToolkit(env.findRobotId("Alma"));
      ASSERT_NE(alma, nullptr);
      EXPECT_TRUE(alma->isConnected()) << "waited for as the login's robot";
      EXPECT_EQ(initializer.pendingRobotNames(), QStringList({"Ghost"}));
      EXPECT_EQ(initializer.lookingUpJoinCount(), 1) << "it joins later";
      EXPECT_EQ(initializer.myMade, QStringList({"hub", "Alma"}));
    }
    else
    {
      EXPECT_EQ(initializer.pendingRobotNames(), QStringList({"Bea"}));
      EXPECT_EQ(initializer.myMade, QStringList({"hub"}));
      initializer.setWaitTimeouts(3600000, 3600000);
      RyTestNameService::release("late.test");
      ASSERT_TRUE(kweWaitFor([&] {
        RyQRobotToolkit *bea = env.getToolkit(env.findRobotId("Bea"));
        return bea != nullptr && bea->isConnected();
      }));
      EXPECT_TRUE(initializer.pendingRobotNames().isEmpty());
    }
    scene.endChecked(initializer, central);
  }
}

// While the user's own login waits (for a robot that takes the connection
// and never answers, or for a name that never answers), robots joining a
// central server the editor is logged in to come up beside it.
TEST(KwECentralServerJoins, RobotsJoinWhileTheUsersOwnLoginWaits)
{
  enum Wait
  {
    SILENT_ROBOT,
    SILENT_NAME
  };
  struct Case
  {
    const char *what;
    Wait wait;
  };
  const std::vector<Case> cases = {
    {"the login waits for a robot that never answers", SILENT_ROBOT},
    {"the login waits for a name that never answers", SILENT_NAME},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    NamedScene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    RyQUnansweringPorts silent(RyQUnansweringPorts::SILENT, 1);
    ASSERT_EQ(silent.count(), 1);
    ASSERT_TRUE(RyTestNameService::never("ghost.test"));
    KwETestCentralServer central;
    ASSERT_TRUE(central.start());
    RecordingInitializer initializer;
    const int hubId = logInToCentral(initializer, central.port(), "hub");
    ASSERT_NE(hubId, 0);
    ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));

    // Inside the login's wait: Bea joins, and once she is up (or after a
    // while) the user cancels.
    bool isUpInTheWait = false;
    QElapsedTimer clock;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &initializer, [&] {
      if (!initializer.isWaiting())
        return;
      if (!clock.isValid())
      {
        clock.start();
        central.announceJoining({"127.0.0.1", scene.bea.port(), "Bea"});
      }
      RyQRobotToolkit *bea = env.getToolkit(env.findRobotId("Bea"));
      isUpInTheWait = isUpInTheWait || (bea != nullptr && bea->isConnected());
      if (isUpInTheWait || clock.elapsed() > 20000)
        initializer.cancelAll();
    });
    look.start(5);
    if (c.wait == SILENT_ROBOT)
    {
      EXPECT_EQ(initializer.connectToServer(RyQUserInfo("ann", ""),
                                            RyQRobotServerInfo("127.0.0.1", silent.port(0), "")),
                0);
    }
    else
    {
      RyQServerAddress address;
      EXPECT_EQ(initializer.findServerInUse(RyQRobotServerInfo("ghost.test", 7272, ""), &address),
                nullptr);
      EXPECT_FALSE(address.isValid());
    }
    look.stop();
    EXPECT_TRUE(isUpInTheWait) << "the joined robot waited for the user's login";
    EXPECT_EQ(scene.bea.base().getMostClients(), 1);
    scene.endChecked(initializer, central);
  }
}

namespace
{

/// A scene whose host names under ".test" go to the stand-in name
/// service, and whose lookups hold their places for the connect time-out
/// of a second.
struct QuickScene : Scene
{
  StandInNames names;
  KwEConnectTimeout timeout{1};
};

/// The threads of this process now.
int processThreads()
{
  return static_cast<int>(QDir(QStringLiteral("/proc/self/task"))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
                            .size());
}

/// The descriptors this process holds open now.
int processDescriptors()
{
  return static_cast<int>(QDir(QStringLiteral("/proc/self/fd"))
                            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                            .size());
}

/// Whether the robot's server has the editor logged in, and had it once.
bool isLoggedInOnce(RyQTestRobotServer &robot)
{
  return robot.base().getNumClients() == 1 && robot.base().getMostClients() == 1;
}

} // namespace

// The login waits for all its central server's robots' names at once, as
// many as there are that never answer: with a robot that answers listed
// first, or after 70 that never do, the robot file chooser would come a
// moment after that robot is up; with none, once the time limit since the
// start is up, not after a turn of each name.  Those names join later, and
// one of them that answers then comes up.  The user may cancel, or quit,
// while the login waits for them: it ends at once.
TEST(KwECentralServerJoins, TheLoginWaitsForAllItsRobotsNamesAtOnce)
{
  enum Road
  {
    ANSWERING_FIRST,
    ANSWERING_AFTER_70,
    NONE_ANSWERS,
    USER_CANCELS,
    USER_QUITS
  };
  struct Case
  {
    const char *what;
    Road road;
  };
  const std::vector<Case> cases = {
    {"a robot that answers, then 100 names that never do", ANSWERING_FIRST},
    {"70 names that never answer, a robot that does, 30 more", ANSWERING_AFTER_70},
    {"100 names that never answer", NONE_ANSWERS},
    {"the user cancels while the login waits for the names", USER_CANCELS},
    {"the user quits while the login waits for the names", USER_QUITS},
  };
  constexpr int GHOSTS = 100;
  // A name's turn of its own, were each given one, would take the login
  // GHOSTS times this.
  constexpr int GRACE_MSECS = 200;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    QuickScene scene;
    ASSERT_TRUE(scene.start());
    RyQTestEnv &env = scene.env;
    std::vector<KwETestCentralServer::Robot> robots;
    for (int i = 0; i < GHOSTS; ++i)
    {
      const std::string name = "ghost" + std::to_string(i) + ".test";
      if (i == GHOSTS / 2)
      {
        // One that answers once the login is over.
        ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.1"));
        ASSERT_TRUE(RyTestNameService::hold(name));
        robots.push_back({name, scene.bea.port(), "Bea"});
      }
      else
      {
        ASSERT_TRUE(RyTestNameService::never(name));
        robots.push_back({name, 7272, "g" + std::to_string(i)});
      }
    }
    const KwETestCentralServer::Robot alma{"127.0.0.1", scene.alma.port(), "Alma"};
    if (c.road == ANSWERING_FIRST)
      robots.insert(robots.begin(), alma);
    else if (c.road == ANSWERING_AFTER_70)
      robots.insert(robots.begin() + 70, alma);
    KwETestCentralServer central;
    central.setRobots(robots);
    ASSERT_TRUE(central.start());
    RecordingInitializer initializer;
    const bool isAnswering = c.road == ANSWERING_FIRST || c.road == ANSWERING_AFTER_70;
    // Limits no wait reaches, but the one of the road where no robot
    // answers.
    initializer.setWaitTimeouts(isAnswering ? 3600000 : 300, 3600000);
    initializer.setLookupGrace(GRACE_MSECS);
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, &initializer, [&] {
      if (!initializer.isWaiting() || RyTestNameService::waiting() < 24)
        return;
      user.stop();
      if (c.road == USER_CANCELS)
        initializer.cancelAll();
      else
        env.shutdown();
    });
    if (c.road == USER_CANCELS || c.road == USER_QUITS)
      user.start(5);
    QElapsedTimer clock;
    clock.start();
    const int hubId = initializer.connectToServer(
      RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", central.port(), "hub"));
    const qint64 took = clock.elapsed();
    EXPECT_LT(took, GHOSTS * GRACE_MSECS / 4) << "the names were waited for one after another";
    if (c.road == USER_CANCELS || c.road == USER_QUITS)
    {
      EXPECT_EQ(hubId, 0);
      ASSERT_TRUE(kweWaitFor([&] {
        for (int robotId : env.getRobotIds())
          if (RyQRobotToolkit *toolkit = env.getToolkit(robotId))
            if (!toolkit->isShutdownStarted())
              return false;
        return true;
      }));
      EXPECT_EQ(scene.alma.base().getMostClients(), 0);
      scene.end(initializer, central);
      continue;
    }
    ASSERT_NE(hubId, 0);
    if (isAnswering)
    {
      RyQRobotToolkit *toolkit = env.getToolkit(env.findRobotId("Alma"));
      ASSERT_NE(toolkit, nullptr);
      EXPECT_TRUE(toolkit->isConnected()) << "waited for as the login's robot";
    }
    EXPECT_EQ(initializer.pendingRobotNames().size(), GHOSTS) << "the names join later";
    EXPECT_EQ(initializer.lookingUpJoinCount(), GHOSTS);
    // The one that answers comes up as a robot joining does.
    initializer.setWaitTimeouts(3600000, 3600000);
    RyTestNameService::release("ghost" + std::to_string(GHOSTS / 2) + ".test");
    EXPECT_TRUE(kweWaitFor([&] { return isLoggedInOnce(scene.bea); }));
    scene.endChecked(initializer, central);
  }
}

// Three central servers whose robots' names never answer have filled their
// shares, more of their robots waiting behind: a robot of a fourth server,
// the user's own login, a robot that two servers list (one of them full)
// and one that a full server lists and the user logs in to, whatever their
// names do (answer at once, late, never, or once and then never while the
// robot comes up only later), get their names' answers as those come, none
// waiting behind a full share, one connection each, and the threads stay
// bounded.
TEST(KwECentralServerJoins, ServersWhoseNamesNeverAnswerHoldOnlyTheirOwnWorkers)
{
  enum Name
  {
    AT_ONCE,
    LATE,
    NEVER,
    ONCE_THEN_NEVER
  };
  enum Asker
  {
    OWN_LOGIN,
    ONE_SERVER,
    SEVERAL_SERVERS,
    FULL_SERVER_AND_OWN_LOGIN
  };
  const std::vector<std::pair<const char *, Name>> kinds = {
    {"a name that answers at once", AT_ONCE},
    {"a name that answers late", LATE},
    {"a name that never answers", NEVER},
    {"a name that answers once, then never, its robot coming up later", ONCE_THEN_NEVER}};
  const std::vector<std::pair<const char *, Asker>> askers = {
    {"the user's own login", OWN_LOGIN},
    {"a robot of a fourth server", ONE_SERVER},
    {"a robot two servers list, one of them full", SEVERAL_SERVERS},
    {"a robot a full server lists, and the user's own login", FULL_SERVER_AND_OWN_LOGIN}};
  constexpr int PER_GROUP = RyNameLookup::MAX_WORKERS_PER_GROUP;
  constexpr int FULL_ROBOTS = 100;
  NamedScene scene;
  RyQTestEnv &env = scene.env;
  const int threadsBefore = processThreads();
  RecordingInitializer initializer;
  std::vector<std::unique_ptr<KwETestCentralServer>> hubs;
  {
    // The full servers' lookups hold their places for an hour.
    KwEConnectTimeout hour(3600);
    for (int h = 0; h < 4; ++h)
    {
      hubs.push_back(std::make_unique<KwETestCentralServer>());
      ASSERT_TRUE(hubs.back()->start());
      ASSERT_NE(logInToCentral(initializer, hubs.back()->port(), ("hub" + std::to_string(h)).c_str()),
                0);
      ASSERT_TRUE(kweWaitFor([&] { return hubs.back()->isListened(); }));
    }
    initializer.setWaitTimeouts(3600000, 3600000);
    for (int h = 0; h < 3; ++h)
      for (int i = 0; i < FULL_ROBOTS; ++i)
      {
        const std::string name = "full" + std::to_string(h) + "-" + std::to_string(i) + ".test";
        ASSERT_TRUE(RyTestNameService::never(name));
        hubs[h]->announceJoining({name, 7272, "f" + std::to_string(h) + "-" + std::to_string(i)});
      }
    ASSERT_TRUE(kweWaitFor([&] {
      return RyTestNameService::waiting() == 3 * PER_GROUP &&
             initializer.lookingUpJoinCount() == 3 * FULL_ROBOTS;
    })) << RyTestNameService::waiting() << " in the name service";
  }
  // The rows' own lookups hold theirs for a second, the user's login
  // waits for its name as long.
  KwEConnectTimeout second(1);

  int n = 0;
  for (const auto &kind : kinds)
    for (const auto &asker : askers)
    {
      SCOPED_TRACE(std::string(kind.first) + ", " + asker.first);
      const std::string name = "name" + std::to_string(++n) + ".test";
      RyQTestRobotServer robot{{{1000, 1000}}};
      // Its port, held refusing until the robot listens on it: from the
      // start, or (for the name that answers once) only once it has been
      // tried a few times.
      RyQUnansweringPorts refusing(RyQUnansweringPorts::REFUSED, 1);
      ASSERT_EQ(refusing.count(), 1);
      const int port = refusing.port(0);
      if (kind.second != ONCE_THEN_NEVER)
      {
        refusing.release(0);
        ASSERT_TRUE(robot.start(port));
      }
      if (kind.second == AT_ONCE)
        ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.1", 1));
      else if (kind.second == LATE)
        ASSERT_TRUE(RyTestNameService::answer(name, "127.0.0.1", 300));
      else if (kind.second == NEVER)
        ASSERT_TRUE(RyTestNameService::never(name));
      else
        ASSERT_TRUE(RyTestNameService::answerOnce(name, "127.0.0.1", 1));
      bool isUp = kind.second != ONCE_THEN_NEVER;
      // Up once the connection to it has been refused twice.
      QTimer upLater;
      QObject::connect(&upLater, &QTimer::timeout, &initializer, [&] {
        if (isUp)
          return;
        for (int robotId : env.getRobotIds())
        {
          auto *client = qobject_cast<RyQClientRobotToolkit *>(env.getToolkit(robotId));
          if (client != nullptr && client->getServerPort() == port &&
              client->getFailedConnectAttempts() >= 2)
          {
            refusing.release(0);
            isUp = robot.start(port);
            ASSERT_TRUE(isUp);
          }
        }
      });
      upLater.start(5);
      const std::string robotName = "R" + std::to_string(n);
      if (asker.second == SEVERAL_SERVERS)
        hubs[0]->announceJoining({name, port, robotName + "-full"});
      if (asker.second == ONE_SERVER || asker.second == SEVERAL_SERVERS)
        hubs[3]->announceJoining({name, port, robotName});
      if (asker.second == FULL_SERVER_AND_OWN_LOGIN)
      {
        const int before = initializer.lookingUpJoinCount();
        hubs[1]->announceJoining({name, port, robotName + "-full"});
        ASSERT_TRUE(kweWaitFor([&] { return initializer.lookingUpJoinCount() == before + 1; }));
      }
      if (asker.second == OWN_LOGIN || asker.second == FULL_SERVER_AND_OWN_LOGIN)
      {
        const RyQRobotServerInfo info(name.c_str(), port, "");
        RyQServerAddress address;
        RyQRobotToolkit *held = initializer.findServerInUse(info, &address);
        EXPECT_EQ(address.isValid(), kind.second != NEVER)
          << "the user's own lookup waited behind a full server's share";
        if (kind.second != NEVER && held == nullptr)
        {
          EXPECT_NE(initializer.connectToServer(RyQUserInfo("ann", ""), info, address), 0);
        }
      }
      if (kind.second == NEVER)
      {
        EXPECT_TRUE(kweWaitFor([&] { return RyTestNameService::lookups(name) == 1; }))
          << "its name waited behind a full share";
        runEventsAWhile();
        EXPECT_EQ(robot.base().getMostClients(), 0);
      }
      else
      {
        EXPECT_TRUE(kweWaitFor([&] { return isUp && isLoggedInOnce(robot); }))
          << initializer.myMade.join(' ').toStdString();
        runEventsAWhile();
        EXPECT_EQ(robot.base().getMostClients(), 1) << "two logins at one robot";
      }
      // Looked up again (and hanging) only by a connection whose group
      // has room.
      EXPECT_GE(RyTestNameService::lookups(name), 1);
      EXPECT_LE(RyTestNameService::lookups(name), kind.second == ONCE_THEN_NEVER ? 2 : 1)
        << "the name was asked again";
      upLater.stop();
      // Let go before the next: the robot's toolkits shut down.
      for (int robotId : env.getRobotIds())
        if (RyQRobotToolkit *toolkit = env.getToolkit(robotId))
          if (QString(toolkit->getRobotName()).startsWith(QString::fromStdString(robotName)) ||
              toolkit->getRobotName().contains(QString::number(port)))
            toolkit->shutdown();
      if (asker.second == SEVERAL_SERVERS)
        hubs[0]->announceLeaving({name, port, robotName + "-full"});
      if (asker.second == ONE_SERVER || asker.second == SEVERAL_SERVERS)
        hubs[3]->announceLeaving({name, port, robotName});
      if (asker.second == FULL_SERVER_AND_OWN_LOGIN)
        hubs[1]->announceLeaving({name, port, robotName + "-full"});
      ASSERT_TRUE(kweWaitFor([&] {
        return robot.base().getNumClients() == 0 &&
               initializer.lookingUpJoinCount() == 3 * FULL_ROBOTS;
      }));
      robot.stop();
    }
  // Three full shares, a thread for each name that never answered, or no
  // longer does, and a few more (idle workers, connections).
  EXPECT_EQ(initializer.lookingUpJoinCount(), 3 * FULL_ROBOTS) << "the full servers' robots";
  EXPECT_LE(processThreads(), threadsBefore + 3 * PER_GROUP + 16 + 40);
  EXPECT_EQ(scene.assertions(), 0) << scene.warnings.warnings().join('\n').toStdString();
  initializer.endToolkits();
  for (auto &hub : hubs)
    hub->stop();
}

// A central server announces 10,000 robots whose names never answer, each
// leaving again at once: the editor's threads and descriptors stay
// bounded, lookups nobody waits for leave at once, and the user's own login
// by a name finds it at once.
TEST(KwECentralServerJoins, TenThousandNamesThatNeverAnswerLeaveTheThreadsBounded)
{
  QuickScene scene;
  ASSERT_TRUE(scene.start());
  const int threadsBefore = processThreads();
  const int descriptorsBefore = processDescriptors();
  const int lookupsBefore = RyNameLookup::activeCount();
  KwETestCentralServer central;
  ASSERT_TRUE(central.start());
  RecordingInitializer initializer;
  const int hubId = logInToCentral(initializer, central.port(), "hub");
  ASSERT_NE(hubId, 0);
  ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
  initializer.setWaitTimeouts(60000, 60000);
  constexpr int FLOOD = 10000;
  auto ghost = [](int i) { return "ghost" + std::to_string(i) + ".test"; };
  for (int i = 0; i < FLOOD; ++i)
    ASSERT_TRUE(RyTestNameService::never(ghost(i)));
  for (int i = 0; i < FLOOD; ++i)
  {
    central.announceJoining({ghost(i), 7272, "g" + std::to_string(i)});
    central.announceLeaving({ghost(i), 7272, "g" + std::to_string(i)});
  }
  central.announceJoining({"127.0.0.1", scene.bea.port(), "Bea"});
  ASSERT_TRUE(kweWaitFor([&] { return isLoggedInOnce(scene.bea); }))
    << "the robot after the flood";
  EXPECT_EQ(initializer.queuedJoinCount(), 0);
  EXPECT_LE(RyNameLookup::activeCount(), lookupsBefore + RyNameLookup::MAX_THREADS_PER_GROUP)
    << "lookups nobody waits for stayed";
  EXPECT_LE(processThreads(), threadsBefore + RyNameLookup::MAX_THREADS_PER_GROUP + 40);
  // The central server's connection and Bea's, and the servers' own.
  EXPECT_LE(processDescriptors(), descriptorsBefore + 40);
  ASSERT_TRUE(RyTestNameService::answer("own.test", "127.0.0.1", 1));
  RyQServerAddress address;
  EXPECT_EQ(initializer.findServerInUse(RyQRobotServerInfo("own.test", scene.alma.port(), ""),
                                        &address),
            nullptr);
  EXPECT_TRUE(address.isValid());
  scene.endChecked(initializer, central);
}

// A central server lists as many robots as the editor holds, and their
// names never answer: every join's lookup runs its time and is looked up
// again, round after round.  The lookups queued are only those the joins
// wait for, however many rounds went by.
TEST(KwECentralServerJoins, RoundsOfLookupsAgainQueueOnlyWhatTheJoinsWaitFor)
{
  QuickScene scene;
  const int lookupsBefore = RyNameLookup::activeCount();
  KwETestCentralServer central;
  ASSERT_TRUE(central.start());
  RecordingInitializer initializer;
  const int hubId = logInToCentral(initializer, central.port(), "hub");
  ASSERT_NE(hubId, 0);
  ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
  // Each join's lookup runs its time every 50 ms.
  initializer.setWaitTimeouts(50, 50);
  constexpr int ROBOTS = 256;
  for (int i = 0; i < ROBOTS; ++i)
  {
    const std::string name = "ghost" + std::to_string(i) + ".test";
    ASSERT_TRUE(RyTestNameService::never(name));
    central.announceJoining({name, 7272, "g" + std::to_string(i)});
  }
  ASSERT_TRUE(kweWaitFor([&] { return initializer.lookingUpJoinCount() == ROBOTS; }));
  // Twenty rounds and more.
  QElapsedTimer rounds;
  rounds.start();
  int most = 0;
  while (rounds.elapsed() < 1000)
  {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    most = std::max(most, RyNameLookup::activeCount() - lookupsBefore);
  }
  EXPECT_LE(most, ROBOTS + RyNameLookup::MAX_THREADS_PER_GROUP)
    << "lookups given up stayed queued";
  EXPECT_EQ(initializer.lookingUpJoinCount(), ROBOTS);
  scene.endChecked(initializer, central);
}

// A central server lists robots whose names never answer, as many as its
// share of lookups, and then one whose name answers: once their lookups
// have run their time (the connect time-out, a second here) they hold no
// place, and that robot is looked up and comes up within its own limit
// (it is never postponed), at the login and as a robot joining later.
TEST(KwECentralServerJoins, ARobotBehindItsServersNamesThatNeverAnswerComesUpInItsTime)
{
  constexpr int PER_GROUP = RyNameLookup::MAX_WORKERS_PER_GROUP;
  for (bool isAtLogin : {true, false})
  {
    SCOPED_TRACE(isAtLogin ? "listed at the login" : "joining later");
    QuickScene scene;
    ASSERT_TRUE(scene.start());
    std::vector<KwETestCentralServer::Robot> ghosts;
    for (int i = 0; i < PER_GROUP; ++i)
    {
      const std::string name = "ghost" + std::to_string(i) + ".test";
      ASSERT_TRUE(RyTestNameService::never(name));
      ghosts.push_back({name, 7272, "g" + std::to_string(i)});
    }
    ASSERT_TRUE(RyTestNameService::answer("bea.test", "127.0.0.1", 1));
    const KwETestCentralServer::Robot bea{"bea.test", scene.bea.port(), "Bea"};
    KwETestCentralServer central;
    if (isAtLogin)
    {
      std::vector<KwETestCentralServer::Robot> robots = ghosts;
      robots.push_back(bea);
      central.setRobots(robots);
    }
    ASSERT_TRUE(central.start());
    RecordingInitializer initializer;
    // Limits of a minute: the robot's own is never reached.
    initializer.setWaitTimeouts(60000, 60000);
    const int hubId = initializer.connectToServer(
      RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", central.port(), "hub"));
    ASSERT_NE(hubId, 0);
    if (!isAtLogin)
    {
      ASSERT_TRUE(kweWaitFor([&central] { return central.isListened(); }));
      for (const KwETestCentralServer::Robot &ghost : ghosts)
        central.announceJoining(ghost);
      ASSERT_TRUE(kweWaitFor([] { return RyTestNameService::waiting() == PER_GROUP; }));
      central.announceJoining(bea);
    }
    EXPECT_TRUE(kweWaitFor([&] { return isLoggedInOnce(scene.bea); }));
    EXPECT_FALSE(initializer.pendingRobotNames().contains("Bea")) << "postponed";
    EXPECT_EQ(RyTestNameService::waiting(), PER_GROUP);
    scene.endChecked(initializer, central);
  }
}
