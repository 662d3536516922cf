// The toolkit initialiser with scripted robot toolkits: direct robots that
// connect or fail, replacing a connection, central servers whose robots
// come up, come up late or not at all, cancelling in the middle of a
// request, the status display, and the map file's info sections that the
// initialiser registers for the whole program.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMap>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>
#include <functional>
#include <vector>

#include "KwEMainWindow.h"
#include "KwESubRobotListDialog.h"
#include "KwEShowsToolkitInitStatus.h"
#include "KwETestSupport.h"
#include "KwEToolkitInitStatusMonitor.h"
#include "KwEToolkitInitializer.h"
#include "RyQEnv.h"
#include "RyQInfoSectionFactories.h"
#include "RyQListBox.h"
#include "RyQRobotToolkit.h"
#include "RyQServerAddress.h"
#include "RyQSubRobotListData.h"
#include "RyQUmboMapProducer.h"
#include "RyTestNameService.h"

namespace
{
class TestInitializer;

/// A robot whose connection follows a script chosen by its host name:
/// "up" connects at once, "late" connects after a while, "down" ends its
/// attempt without a connection, "never" does not answer, "loading" reports
/// a map download and then connects after the ordinary limit, "cancel"
/// makes the user cancel the request while it is waited for.
class ScriptedToolkit : public RyQRobotToolkit
{
public:
  ScriptedToolkit(int robotId, const QString &name, const QString &script,
                  TestInitializer *initializer, int parentRobotId)
    : RyQRobotToolkit(robotId), myName(name), myScript(script), myInitializer(initializer),
      myParentRobotId(parentRobotId)
  {
  }
  ~ScriptedToolkit() override { delete myList; }

  QString getRobotName() override { return myName; }
  void init() override;
  RyQSubRobotListData *getSubRobotListData() override { return myList; }
  bool isSubRobot() override { return myParentRobotId != 0; }
  int getParentRobotId() override { return myParentRobotId; }

  /// A central server's list of robots, when the test gave it one.
  RyQSubRobotListData *myList = nullptr;

  int myWaitTimeoutAtStart = -2;
  int myWaitTimeoutWhileLoading = -2;

private:
  void connectNow()
  {
    setConnected(true);
    setInit(true);
  }

  QString myName;
  QString myScript;
  TestInitializer *myInitializer;
  int myParentRobotId;
};

class TestInitializer : public KwEToolkitInitializer
{
public:
  TestInitializer() { setWaitTimeouts(150, 5000); }

  /// The robots each central server (by name) lists.
  QMap<QString, QList<RyQRobotServerInfo>> myCentralServers;
  /// Central servers get a robot list of their own, filled with the
  /// robots above, which the test may change later.
  bool myIsGivingLists = false;
  std::vector<QPointer<ScriptedToolkit>> myMade;

protected:
  RyQRobotToolkit *createToolkit(int robotId, const RyQUserInfo &,
                                 const RyQRobotServerInfo &serverInfo,
                                 RyQRobotToolkit *centralToolkit) override
  {
    const QString name = QString::fromLatin1(serverInfo.getDisplayName());
    QString script = QString::fromLatin1(serverInfo.getHostName());
    script.chop(QStringLiteral(".test").size());
    auto *toolkit = new ScriptedToolkit(robotId, name, script, this,
                                        centralToolkit != nullptr ? centralToolkit->robotId() : 0);
    if (myIsGivingLists && myCentralServers.contains(name))
    {
      toolkit->myList = new RyQSubRobotListData(robotId, nullptr);
      for (const RyQRobotServerInfo &robot : myCentralServers.value(name))
        toolkit->myList->append(robot);
      toolkit->myList->setInitialized(true);
    }
    myMade.emplace_back(toolkit);
    return toolkit;
  }

  bool getSubRobotServerInfos(RyQRobotToolkit *toolkit,
                              QList<RyQRobotServerInfo> *serverInfos) override
  {
    auto found = myCentralServers.find(toolkit->getRobotName());
    if (found == myCentralServers.end())
      return false;
    *serverInfos = found.value();
    return true;
  }
};

void ScriptedToolkit::init()
{
  myWaitTimeoutAtStart = myInitializer->waitTimeout();
  setStatusMessage(QStringLiteral("Connecting to %1").arg(myName));
  if (myScript == "up")
    QTimer::singleShot(0, this, [this] { connectNow(); });
  else if (myScript == "late")
    QTimer::singleShot(300, this, [this] { connectNow(); });
  else if (myScript == "down")
    QTimer::singleShot(0, this, [this] {
      setErrorMessage(QStringLiteral("Could not reach %1").arg(myName));
      setInit(true);
    });
  else if (myScript == "loading")
  {
    QTimer::singleShot(20, this, [this] {
      myInitializer->handleDownloadingMapData(robotId());
      myWaitTimeoutWhileLoading = myInitializer->waitTimeout();
    });
    QTimer::singleShot(400, this, [this] { connectNow(); });
  }
  else if (myScript == "cancel")
    QTimer::singleShot(20, myInitializer, [this] { myInitializer->cancelAll(); });
}

/// A status display that keeps what it was shown.
class RecordingDisplay : public QObject, public KwEShowsToolkitInitStatus
{
  Q_OBJECT
public:
  QStringList myTexts;
  int myResets = 0;

public slots:
  void handleStatusMessageChanged(const QString &text) override { myTexts << "status: " + text; }
  void handleErrorMessageChanged(const QString &text) override { myTexts << "error: " + text; }
  void reset() override { ++myResets; }
  void clear() override {}
};

/// A robot whose host name is its script under ".test": the stand-in name
/// service knows none of them, and answers so at once.
RyQRobotServerInfo robot(const char *script, int port, const QString &name)
{
  const QString host =
    script[0] != '\0' ? QString::fromLatin1(script) + QStringLiteral(".test") : QString();
  return RyQRobotServerInfo(host, port, name);
}

RyQRobotServerInfo server(const char *script, const char *name)
{
  return robot(script, 7272, QString::fromLatin1(name));
}

class KwEToolkitInitializerTest : public ::testing::Test
{
protected:
  static void SetUpTestSuite() { RyTestNameService::install(); }
  static void TearDownTestSuite() { RyTestNameService::uninstall(); }
  void TearDown() override
  {
    for (const QPointer<ScriptedToolkit> &toolkit : myInitializer.myMade)
      if (!toolkit.isNull() && !toolkit->isShutdownStarted())
        toolkit->shutdown();
    settle();
  }

public:
  /// Lets the shut-down toolkits go: the environment deletes them.
  static void settle()
  {
    for (int i = 0; i < 5; ++i)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    RyQEnv::getIt()->deleteToolkits();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

protected:

  ScriptedToolkit *made(int index) { return myInitializer.myMade.at(index).data(); }

  TestInitializer myInitializer;
  RecordingDisplay myDisplay;
};
} // namespace

TEST(KwEToolkitInitializerSections, MakingTheInitializerRegistersTheMapInfoSections)
{
  // The program's initializer may have been made by an earlier test (one
  // that watches a robot): one made here registers them again.
  RyQInfoSectionFactories::unregisterAll();
  KwEToolkitInitializer made;
  KwEToolkitInitializer *initializer = KwEToolkitInitializer::getIt();
  ASSERT_NE(initializer, nullptr);
  EXPECT_EQ(KwEToolkitInitializer::getIt(), initializer);
  for (const char *section :
       {"TaskInfo", "RouteInfo", "SchedTaskInfo", "SchedInfo", "MetaInfo", "RedavUzov"})
    EXPECT_NE(RyQUmboMapProducer::sectionFactory(section), nullptr) << section;
}

TEST_F(KwEToolkitInitializerTest, DirectRobotsConnectOrReportWhyNot)
{
  myInitializer.setStatusDisplay(&myDisplay);

  const int robotId = myInitializer.connectToServer(RyQUserInfo("ann", "secret"),
                                                     server("up", "alpha"));
  ASSERT_NE(robotId, 0);
  EXPECT_EQ(RyQEnv::getIt()->getToolkit(robotId), made(0));
  EXPECT_TRUE(made(0)->isConnected());
  EXPECT_TRUE(myDisplay.myTexts.contains("status: alpha initialization complete."))
    << qPrintable(myDisplay.myTexts.join('|'));
  // The toolkit's own texts reached the display while it was waited for.
  EXPECT_TRUE(myDisplay.myTexts.contains("status: Connecting to alpha"));

  myDisplay.myTexts.clear();
  EXPECT_EQ(myInitializer.connectToServer(RyQUserInfo(), server("down", "beta")), 0);
  EXPECT_TRUE(myDisplay.myTexts.contains("error: Could not reach beta"))
    << qPrintable(myDisplay.myTexts.join('|'));
  EXPECT_TRUE(made(1)->isShutdownStarted());
  EXPECT_TRUE(myInitializer.connectingToolkits().isEmpty());

  // No host: no toolkit at all.
  EXPECT_EQ(myInitializer.connectToServer(RyQUserInfo(), server("", "gamma")), 0);
  EXPECT_EQ(myInitializer.myMade.size(), 2u);
}

TEST_F(KwEToolkitInitializerTest, ConnectingAgainToARobotReplacesItsToolkit)
{
  const int first = myInitializer.connectToServer(RyQUserInfo(), server("up", "alpha"));
  const int second = myInitializer.connectToServer(RyQUserInfo(), server("up", "alpha"));
  ASSERT_NE(first, 0);
  ASSERT_NE(second, 0);
  EXPECT_NE(first, second);
  EXPECT_TRUE(made(0) == nullptr || made(0)->isShutdownStarted());
  EXPECT_EQ(RyQEnv::getIt()->findRobotId("alpha"), second);
}

TEST_F(KwEToolkitInitializerTest, CentralServerRobotsGetTheirTimeLimits)
{
  struct Case
  {
    const char *what;
    QList<RyQRobotServerInfo> robots;
    QList<int> waitTimeouts; // the limit each robot was given
    QStringList pending;     // robots whose start-up was postponed
  };
  const QList<Case> cases = {
    {"none of the first two comes up: the last one is waited for without limit",
     {server("never", "r1"), server("never", "r2"), server("late", "r3")},
     {150, 150, -1},
     {"r1", "r2"}},
    {"the first comes up: the others are limited",
     {server("up", "r1"), server("up", "r2"), server("never", "r3")},
     {150, 150, 150},
     {"r3"}},
    {"a robot downloading its map gets the longer limit",
     {server("loading", "r1"), server("up", "r2")},
     {150, 150},
     {}},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    TestInitializer initializer;
    initializer.setStatusDisplay(&myDisplay);
    initializer.myCentralServers.insert("hub", c.robots);
    const int robotId = initializer.connectToServer(RyQUserInfo(), server("up", "hub"));
    EXPECT_NE(robotId, 0);
    ASSERT_EQ(initializer.myMade.size(), static_cast<size_t>(c.robots.size() + 1));
    for (int i = 0; i < c.waitTimeouts.size(); ++i)
      EXPECT_EQ(initializer.myMade.at(i + 1)->myWaitTimeoutAtStart, c.waitTimeouts.at(i)) << i;
    EXPECT_EQ(initializer.pendingRobotNames(), c.pending);
    for (const QString &name : c.pending)
      EXPECT_TRUE(myDisplay.myTexts.contains("status: Postponing initialization of robot " +
                                             name + "."));
    if (QString::fromLatin1(c.robots.at(0).getHostName()) == "loading")
    {
      EXPECT_EQ(initializer.myMade.at(1)->myWaitTimeoutWhileLoading, 5000);
      EXPECT_TRUE(initializer.myMade.at(1)->isInitialized());
    }
    for (const QPointer<ScriptedToolkit> &toolkit : initializer.myMade)
      if (!toolkit.isNull())
        toolkit->shutdown();
    settle();
  }
}

TEST_F(KwEToolkitInitializerTest, RobotsJoiningAndLeavingTheCentralServerComeAndGo)
{
  myInitializer.myIsGivingLists = true;
  myInitializer.myCentralServers.insert("hub", {server("up", "r1")});
  const int hubId = myInitializer.connectToServer(RyQUserInfo("ann", "pw"), server("up", "hub"));
  ASSERT_NE(hubId, 0);
  RyQSubRobotListData *list = made(0)->myList;
  ASSERT_NE(list, nullptr);
  RyQEnv *env = RyQEnv::getIt();
  ASSERT_NE(env->findRobotId("r1"), 0);

  // A robot the central server lists after the login is connected through
  // it and can be picked for the robot pane.
  // (Each robot has a port of its own: the list drops robots by address.)
  const RyQRobotServerInfo r2Info = robot("up", 7301, "r2");
  list->append(r2Info);
  ASSERT_TRUE(kweWaitFor([env] { return env->findRobotId("r2") != 0; }));
  const int r2 = env->findRobotId("r2");
  RyQRobotToolkit *joined = env->getToolkit(r2);
  ASSERT_NE(joined, nullptr);
  EXPECT_TRUE(kweWaitFor([joined] { return joined->isConnected(); }));
  EXPECT_TRUE(joined->isSubRobot());
  EXPECT_EQ(joined->getParentRobotId(), hubId);
  {
    KwESubRobotListDialog dialog("r2", QString(), hubId, "Pick");
    ASSERT_NE(dialog.listBox(), nullptr);
    ASSERT_EQ(dialog.listBox()->count(), 2);
    ASSERT_NE(dialog.listBox()->currentItem(), nullptr);
    EXPECT_EQ(dialog.listBox()->currentItem()->text(), "r2");
    dialog.accept();
    EXPECT_EQ(dialog.getSelectedRobotId(), r2);
  }

  // One that leaves it goes: its connection is shut down, the other stays.
  QPointer<RyQRobotToolkit> leaving = joined;
  list->remove(r2Info);
  ASSERT_TRUE(kweWaitFor([&] { return leaving.isNull() || leaving->isShutdownStarted(); }));
  RyQRobotToolkit *staying = env->getToolkit(env->findRobotId("r1"));
  ASSERT_NE(staying, nullptr);
  EXPECT_FALSE(staying->isShutdownStarted());
  {
    KwESubRobotListDialog dialog(QString(), QString(), hubId, "Pick");
    ASSERT_NE(dialog.listBox(), nullptr);
    ASSERT_EQ(dialog.listBox()->count(), 1);
    EXPECT_EQ(dialog.listBox()->item(0)->text(), "r1");
  }

  // A robot that never answers is given up after the central server's
  // limit, not waited for without end.
  list->append(robot("never", 7302, "r3"));
  ASSERT_TRUE(kweWaitFor([this] { return myInitializer.pendingRobotNames().contains("r3"); }));
}

TEST_F(KwEToolkitInitializerTest, AJoinedRobotHasTheCentralServersLimitAndIsFinishedWhenItComesUp)
{
  struct Case
  {
    const char *what;
    const char *script;
    bool isPostponed; // when its limit was up
  };
  const QList<Case> cases = {
    {"a robot that comes up after its limit is postponed, then finished", "late", true},
    {"a robot downloading its map gets the longer limit", "loading", false},
    {"a robot that cannot be reached ends its join at once", "down", false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    TestInitializer initializer;
    initializer.myIsGivingLists = true;
    initializer.myCentralServers.insert("hub", {});
    ASSERT_NE(initializer.connectToServer(RyQUserInfo(), server("up", "hub")), 0);
    RyQSubRobotListData *list = initializer.myMade.at(0)->myList;
    ASSERT_NE(list, nullptr);
    list->append(robot(c.script, 7301, "r1"));
    ASSERT_TRUE(kweWaitFor([&initializer] { return initializer.myMade.size() == 2; }));
    ScriptedToolkit *joined = initializer.myMade.at(1).data();
    ASSERT_NE(joined, nullptr);
    ASSERT_TRUE(kweWaitFor([&] { return initializer.runningJoinCount() == 0; }));
    EXPECT_EQ(initializer.pendingRobotNames().contains("r1"), c.isPostponed);
    EXPECT_TRUE(kweWaitFor([joined] { return joined->isInitialized(); }));
    EXPECT_TRUE(initializer.pendingRobotNames().isEmpty()) << "finished once it came up";
    for (const QPointer<ScriptedToolkit> &toolkit : initializer.myMade)
      if (!toolkit.isNull())
        toolkit->shutdown();
    settle();
  }
}

TEST_F(KwEToolkitInitializerTest, JoinedRobotsComeUpSideBySideAndOneThatLeavesMeanwhileIsNeverConnected)
{
  // A limit no wait reaches here: a robot that never answers keeps its
  // place for the whole test.
  myInitializer.setWaitTimeouts(3600000, 3600000);
  myInitializer.myIsGivingLists = true;
  myInitializer.myCentralServers.insert("hub", {});
  ASSERT_NE(myInitializer.connectToServer(RyQUserInfo(), server("up", "hub")), 0);
  RyQSubRobotListData *list = made(0)->myList;
  ASSERT_NE(list, nullptr);
  // Each on a port of its own: the list drops robots by address.
  list->append(robot("never", 7301, "r1"));
  list->append(robot("up", 7302, "r2"));
  list->append(robot("up", 7303, "r3"));
  list->remove(robot("up", 7302, "r2"));
  // r3 comes up while r1 still does not answer.
  RyQEnv *env = RyQEnv::getIt();
  ASSERT_TRUE(kweWaitFor([env] {
    RyQRobotToolkit *r3 = env->getToolkit(env->findRobotId("r3"));
    return r3 != nullptr && r3->isInitialized();
  }));
  const QList<RyQRobotToolkit *> joining = myInitializer.joiningToolkits();
  ASSERT_EQ(joining.size(), 1);
  EXPECT_EQ(joining.at(0)->getRobotName(), "r1");
  EXPECT_EQ(myInitializer.queuedJoinCount(), 0);
  EXPECT_TRUE(myInitializer.pendingRobotNames().isEmpty());
  QStringList names;
  for (const QPointer<ScriptedToolkit> &toolkit : myInitializer.myMade)
    if (!toolkit.isNull())
      names << toolkit->getRobotName();
  // Each made when its server's lookup answered, in whatever order.
  names.sort();
  EXPECT_EQ(names, QStringList({"hub", "r1", "r3"})) << "r2 left before its turn";
}

TEST_F(KwEToolkitInitializerTest, AtMostABoundOfJoinsIsUnderWayAndEachThatEndsLetsTheNextIn)
{
  myInitializer.setWaitTimeouts(3600000, 3600000);
  myInitializer.myIsGivingLists = true;
  myInitializer.myCentralServers.insert("hub", {});
  ASSERT_NE(myInitializer.connectToServer(RyQUserInfo(), server("up", "hub")), 0);
  RyQSubRobotListData *list = made(0)->myList;
  ASSERT_NE(list, nullptr);
  constexpr int MOST = KwEToolkitInitializer::MAX_JOINS_AT_ONCE;
  for (int i = 0; i < MOST + 3; ++i)
    list->append(robot("never", 7400 + i, QString("n%1").arg(i)));
  list->append(robot("up", 7300, "last"));
  ASSERT_TRUE(kweWaitFor([&] { return myInitializer.runningJoinCount() == MOST; }));
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  EXPECT_EQ(myInitializer.runningJoinCount(), MOST);
  EXPECT_EQ(myInitializer.queuedJoinCount(), 4);
  EXPECT_EQ(RyQEnv::getIt()->findRobotId("last"), 0) << "it waits for a place";

  // Places come free as joins end: robots leaving, or given up.
  list->remove(robot("never", 7400, "n0"));
  list->remove(robot("never", 7401, "n1"));
  myInitializer.setWaitTimeouts(0, 0);
  list->append(robot("never", 7500, "limited"));
  ASSERT_TRUE(kweWaitFor([] {
    RyQRobotToolkit *last = RyQEnv::getIt()->getToolkit(RyQEnv::getIt()->findRobotId("last"));
    return last != nullptr && last->isInitialized();
  }));
  EXPECT_TRUE(kweWaitFor([&] { return myInitializer.pendingRobotNames().contains("limited"); }));
  EXPECT_LE(myInitializer.runningJoinCount(), MOST);
}

TEST_F(KwEToolkitInitializerTest, CentralServerWithoutRobotsConnects)
{
  myInitializer.myCentralServers.insert("hub", {});
  EXPECT_NE(myInitializer.connectToServer(RyQUserInfo(), server("up", "hub")), 0);
}

TEST_F(KwEToolkitInitializerTest, CancellingShutsDownTheWholeRequest)
{
  myInitializer.myCentralServers.insert("hub", {server("up", "r1"), server("cancel", "r2")});
  EXPECT_EQ(myInitializer.connectToServer(RyQUserInfo(), server("up", "hub")), 0);
  EXPECT_TRUE(myInitializer.isCancelled());
  ASSERT_EQ(myInitializer.myMade.size(), 3u);
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(made(i) == nullptr || made(i)->isShutdownStarted()) << i;
  EXPECT_EQ(myInitializer.currentRobotId(), 0);

  // A new request starts afresh.
  EXPECT_NE(myInitializer.connectToServer(RyQUserInfo(), server("up", "alpha")), 0);
  EXPECT_FALSE(myInitializer.isCancelled());
}

TEST_F(KwEToolkitInitializerTest, WithoutADisplayNothingIsShownOrConnected)
{
  EXPECT_EQ(myInitializer.statusDisplay(), nullptr);
  myInitializer.myCentralServers.insert("hub", {server("never", "r1"), server("up", "r2")});
  EXPECT_NE(myInitializer.connectToServer(RyQUserInfo(), server("up", "hub")), 0);
  EXPECT_EQ(myInitializer.pendingRobotNames(), QStringList{"r1"});
  EXPECT_TRUE(myDisplay.myTexts.isEmpty());

  // Setting no display falls back to the status bar of the main window.
  myInitializer.setStatusDisplay(nullptr);
  EXPECT_EQ(myInitializer.statusDisplay(), myInitializer.monitor());
  KwEMainWindow window;
  KwEToolkitInitStatusMonitor *monitor = myInitializer.monitor();
  monitor->handleErrorMessageChanged("Login refused");
  EXPECT_EQ(window.statusBar()->currentMessage(), "Login refused");
  monitor->clear();
  EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
}

#include "KwEToolkitInitializerTest.moc"
