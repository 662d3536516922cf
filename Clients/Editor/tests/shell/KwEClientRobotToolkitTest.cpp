// The editor's networked toolkits: the robot's map found among the local
// copies by the name the server gives, the central server's merged task
// list, the sub-robot's fall-backs, the commander's signals, and the
// initialiser's choice of toolkit.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <cmath>
#include <limits>
#include <thread>

#include "KwEClientRobotCommander.h"
#include "KwEClientRobotToolkit.h"
#include "KwEClientSubRobotToolkit.h"
#include "KwEMainWindow.h"
#include "KwEShellTestStore.h"
#include "KwEToolkitInitializer.h"
#include "RyConfigArg.h"
#include "RyQEnv.h"
#include "RyQEventTypes.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQSubRobotListData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestClient.h"

namespace {

// Drives the toolkits without a network: a test client records the packets sent, answers are
// delivered by hand, and pump() then runs the Qt events that follow from them. The fixture's
// window holds the records that lead from a robot's name and remote path to a local file. The map
// tests share one order: keep a toolkit, give it a client, ask for the map, deliver the name,
// pump, check. Toolkits handed to keep() and maps made by localCopy() are cleaned up in
// TearDown().
class TestMainWindow : public KwEMainWindow
{
public:
  TestMainWindow() { init(); }
};

// Keeps each call as one string, such as "a.map false", so a single comparison covers the number
// of calls, their order and both arguments. The tests connect through SLOT(), which looks the slot
// up by its text, so the class needs Q_OBJECT and the .moc include at the end.
class Receiver : public QObject
{
  Q_OBJECT
public slots:
  void onMapDataLoaded(const QString &name, bool isLoaded)
  {
    myCalls.append(name + (isLoaded ? " true" : " false"));
  }

public:
  QStringList myCalls;
};

/// An editor toolkit on a test connection, whose lists a test hands it.
template <class Base>
class Testable : public Base
{
public:
  using Base::Base;
  // Puts the client where a real connection would be. The offered names must be set before
  // checkDataExists(), which is run again here because the toolkit had no test client when it was
  // constructed. The members need "this->" since Base is a template parameter and its names are
  // not looked up otherwise.
  RyQTestClient *useClient(std::initializer_list<const char *> offered)
  {
    auto *client = new RyQTestClient;
    client->offer(offered);
    this->myClientBase = client;
    this->checkDataExists();
    return client;
  }
  // Sets both lists at once; a test passes null for the one its hub should lack.
  void setLists(RyQSubRobotListData *robots, RyQTaskListData *schedTasks)
  {
    this->mySubRobotListData = robots;
    this->mySchedTaskListData = schedTasks;
  }
};
using TestToolkit = Testable<KwEClientRobotToolkit>;
using TestSubToolkit = Testable<KwEClientSubRobotToolkit>;

/// A robot of a central server with a task list.
class TaskToolkit : public RyQRobotToolkit
{
public:
  TaskToolkit(int robotId, const QString &name) : RyQRobotToolkit(robotId), myName(name)
  {
    myTaskListData = new RyQTaskListData(robotId);
  }
  QString getRobotName() override { return myName; }
  void init() override {}
  // A paramCount of 3 gives the parameters p0, p1 and p2, and 0 gives none. The classes come as
  // one string, with "|" between them: "Move|Long" is two classes.
  void addTask(const char *name, const char *classes, int paramCount)
  {
    auto *task = new RyQTaskData(name, "", classes, 0, nullptr);
    for (int i = 0; i < paramCount; ++i)
      task->addParam(RyConfigArg(QString("p%1").arg(i).toLatin1().constData(), i));
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this helper but not
    // the test that called it.
    ASSERT_TRUE(myTaskListData->append(task, false));
  }
  QString myName;
};

void deliverName(RyQTestClient *client, const char *mapName)
{
  RyNetPacket packet;
  packet.writeString(mapName);
  client->deliver("getMapName", &packet);
}

// Handling one event can post the next, hence several rounds. Deferred deletions are sent
// explicitly at the end, because processEvents() does not carry them out when no event loop is
// running around it.
void pump()
{
  for (int i = 0; i < 3; ++i)
  {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

RyQRobotServerInfo server(const char *host, const char *name)
{
  return RyQRobotServerInfo(QString(host), 7272, QString(name));
}

class KwEClientRobotToolkitTest : public KwEShellTestStore
{
protected:
  // Toolkits go first, then the map data, and the pump lets pending deletions finish before the
  // base class takes its store down. A toolkit that a test has deleted itself shows up as a null
  // QPointer and is skipped.
  void TearDown() override
  {
    RyQEnv *env = RyQEnv::getIt();
    for (const QPointer<RyQRobotToolkit> &toolkit : myToolkits)
    {
      if (toolkit.isNull())
        continue;
      // A toolkit may be kept without being registered, so the environment's entry is removed only
      // if it is this very object. That happens before the delete, so the environment is not left
      // with a dangling pointer.
      if (env->getToolkit(toolkit->robotId()) == toolkit.data())
        env->removeToolkit(toolkit->robotId(), false);
      delete toolkit.data();
    }
    for (const QString &name : myMapNames)
      env->deleteMapData(RyQNullableString(name));
    pump();
    KwEShellTestStore::TearDown();
  }

  // Hands the toolkit to TearDown() and returns it with its own type. With isRegistered false it
  // is cleaned up just the same but not entered as the toolkit of its id.
  template <class T>
  T *keep(T *toolkit, bool isRegistered = true)
  {
    myToolkits.append(toolkit);
    if (isRegistered)
      RyQRobotToolkit::setIt(toolkit);
    return toolkit;
  }
  // The record and the map data share the full local path as their key; that is how a remote name
  // such as "maps/a.map" can end at this object. No file is written here.
  RyQMapData *localCopy(const char *robotName, const char *remotePath, const char *fileName)
  {
    const QString local = myDir.filePath(fileName);
    myWindow.recordRemoteFile(robotName, remotePath, local);
    myMapNames.append(local);
    return RyQEnv::getIt()->createMapData(RyQNullableString(local), nullptr);
  }

  // As a member it outlives TearDown(), so the toolkits are deleted while the window and its
  // records still exist.
  TestMainWindow myWindow;
  QList<QPointer<RyQRobotToolkit>> myToolkits;
  QStringList myMapNames;
};

} // namespace

TEST_F(KwEClientRobotToolkitTest, TheMapNameIsAskedOnceAndTheLocalCopyAnnounced)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *toolkit = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                       server("robohost", "alpha")));
  RyQTestClient *client = toolkit->useClient({"getMapName", "mapUpdated"});
  RyQMapData *mapData = localCopy("alpha", "maps/a.map", "a.map");
  Receiver receiver;
  // The second call must neither send another request nor connect the receiver again; with two
  // connections, one delivery would be recorded twice.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(toolkit->getMapData(&receiver, SLOT(onMapDataLoaded(QString,bool))), nullptr);
  EXPECT_EQ(client->sentOnce("getMapName").size(), 1u);
  int interval = 0;
  EXPECT_EQ(client->requests("mapUpdated", &interval), 1);
  EXPECT_EQ(interval, -1);

  deliverName(client, "maps/a.map");
  pump();
  ASSERT_EQ(receiver.myCalls.size(), 1) << "one handler, one connection";
  EXPECT_EQ(receiver.myCalls[0], myDir.filePath("a.map") + " false");
  EXPECT_EQ(toolkit->getMapData(), mapData);
  EXPECT_EQ(client->sentOnce("getMapName").size(), 1u) << "a known name is not asked again";

  // An update makes the known name stale: the second request goes out without another getMapData()
  // call. The same name is then announced again, this time with true.
  RyNetPacket update;
  client->deliver("mapUpdated", &update);
  EXPECT_EQ(client->sentOnce("getMapName").size(), 2u);
  deliverName(client, "maps/a.map");
  pump();
  ASSERT_EQ(receiver.myCalls.size(), 2);
  EXPECT_EQ(receiver.myCalls[1], myDir.filePath("a.map") + " true");
}

TEST_F(KwEClientRobotToolkitTest, AMapNameFromTheConnectionsThreadIsLookedUpOnTheGuiThread)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *toolkit = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                       server("robohost", "alpha")));
  RyQTestClient *client = toolkit->useClient({"getMapName"});
  localCopy("alpha", "maps/a.map", "a.map");
  Receiver receiver;
  toolkit->getMapData(&receiver, SLOT(onMapDataLoaded(QString,bool)));
  // The join comes before the pump, so the delivery is over by then and the test thread alone
  // touches the receiver when the result is checked.
  std::thread network([client] { deliverName(client, "maps/a.map"); });
  network.join();
  pump();
  EXPECT_EQ(receiver.myCalls, QStringList({myDir.filePath("a.map") + " false"}));
}

TEST_F(KwEClientRobotToolkitTest, AfterConnectingOnlyTheReducedDataIsAskedFor)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *toolkit = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                       server("robohost", "alpha")));
  RyQTestClient *client = toolkit->useClient(
      {"listDrawings", "getMapName", "getMapWithMaxCategory", "getRoutes", "listCommands",
       "listStringCommands", "identGetConnectionID"});
  // Stands in for the outcome of a real connection attempt; the toolkit takes up its work when
  // pump() delivers the event.
  QCoreApplication::postEvent(toolkit,
                              new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
  pump();
  EXPECT_TRUE(toolkit->isConnected());
  EXPECT_FALSE(toolkit->isInitialized()) << "the drawing list is awaited";
  // Command numbers are turned back into names for comparison. A command without a name becomes
  // "?", so an unexpected packet still makes the lists differ. Of the seven names offered, one may
  // be asked for.
  std::vector<std::string> sent;
  for (RyNetPacket &packet : client->mySent)
  {
    const char *name = client->getDataName(packet.getCommand());
    sent.push_back(name != nullptr ? name : "?");
  }
  EXPECT_EQ(sent, std::vector<std::string>({"listDrawings"}));

  RyNetPacket list;
  // The answer holds nothing but a zero, and that is enough to end the wait: what counts is that a
  // reply came.
  list.writeUInt16(0);
  client->deliver("listDrawings", &list);
  pump();
  EXPECT_TRUE(toolkit->isInitialized());
}

TEST_F(KwEClientRobotToolkitTest, AMapWithoutALocalCopyIsNotShown)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *toolkit = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                       server("robohost", "alpha")));
  RyQTestClient *client = toolkit->useClient({"getMapName"});
  // The remote path is the one alpha will report, but the record belongs to beta. A match on the
  // path alone would wrongly find this copy.
  localCopy("beta", "maps/a.map", "a.map");
  Receiver receiver;
  EXPECT_EQ(toolkit->getMapData(&receiver, SLOT(onMapDataLoaded(QString,bool))), nullptr);
  EXPECT_EQ(client->requests("mapUpdated"), 0) << "the server does not offer it";
  deliverName(client, "maps/a.map");
  pump();
  EXPECT_TRUE(receiver.myCalls.isEmpty());
  EXPECT_EQ(toolkit->getMapData(), nullptr);

  // A server without "getMapName" is never asked.
  auto *silent = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                      server("otherhost", "gamma")));
  RyQTestClient *silentClient = silent->useClient({});
  EXPECT_EQ(silent->getMapData(), nullptr);
  EXPECT_TRUE(silentClient->mySent.empty());

  // Nor is a toolkit without a connection.
  auto *unconnected = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                           server("nohost", "delta")));
  EXPECT_EQ(unconnected->getMapData(), nullptr);
}

TEST_F(KwEClientRobotToolkitTest, ARobotBehindACentralServerUsesTheServersCopyAndLists)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *hub = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(), server("hubhost", "hub")));
  auto *schedTasks = new RyQTaskListData(hub->robotId());
  hub->setLists(nullptr, schedTasks);
  auto *robot = keep(new TestSubToolkit(env->getNextRobotId(), RyQUserInfo(),
                                        server("robohost", "alpha"), hub));
  RyQTestClient *client = robot->useClient({"getMapName"});
  // Recorded under the hub's name, not under alpha's, so the robot can find it only by way of its
  // parent.
  RyQMapData *mapData = localCopy("hub", "maps/site.map", "site.map");
  Receiver receiver;
  robot->getMapData(&receiver, SLOT(onMapDataLoaded(QString,bool)));
  deliverName(client, "maps/site.map");
  pump();
  EXPECT_EQ(receiver.myCalls, QStringList({myDir.filePath("site.map") + " false"}));
  EXPECT_EQ(robot->getMapData(), mapData);

  EXPECT_TRUE(robot->isSubRobot());
  EXPECT_FALSE(hub->isSubRobot());
  EXPECT_EQ(robot->getParentRobotId(), hub->robotId());
  EXPECT_EQ(robot->getSchedTaskListData(), schedTasks) << "the server's list";
  EXPECT_EQ(robot->getServerConfigData(), nullptr);

  // The robot outlives its hub here. Afterwards its getters must answer 0 and null instead of
  // reaching for the deleted parent.
  env->removeToolkit(hub->robotId(), false);
  delete hub;
  pump();
  EXPECT_EQ(robot->getParentRobotId(), 0);
  EXPECT_EQ(robot->getSchedTaskListData(), nullptr);
}

TEST_F(KwEClientRobotToolkitTest, ACentralServersTaskListIsTheUnionOfItsRobotsLists)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *hub = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(), server("hubhost", "hub")));
  auto *robots = new RyQSubRobotListData(hub->robotId(), nullptr);
  hub->setLists(robots, nullptr);
  EXPECT_TRUE(hub->isCentralServer());
  EXPECT_EQ(hub->getTaskListData(), nullptr) << "no robots";

  // Three robots are listed but toolkits are made for just r1 and r2, so the merge has to pass
  // over the third entry.
  robots->append(server("host1", "r1"));
  robots->append(server("host2", "r2"));
  robots->append(server("host3", "unconnected"));
  // These toolkits carry no host, so the name is what ties them to the entries of the hub's list.
  auto *first = keep(new TaskToolkit(env->getNextRobotId(), "r1"));
  auto *second = keep(new TaskToolkit(env->getNextRobotId(), "r2"));
  EXPECT_EQ(hub->getTaskListData(), nullptr) << "no robot has tasks";

  // Each task covers one case of the merge. For patrol, 1 parameter meets 3, so the second robot's
  // version wins but keeps the first place in the list. For charge, 2 meets 1 and the first stays,
  // without gaining the class "Other". The task beep exists on one robot and is added at the end.
  first->addTask("patrol", "Move", 1);
  first->addTask("charge", "Dock", 2);
  second->addTask("patrol", "Move|Long", 3);
  second->addTask("charge", "Other", 1);
  second->addTask("beep", "", 0);
  RyQTaskListData *merged = hub->getTaskListData();
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(merged->isInitialized());
  EXPECT_EQ(merged->taskNames(), QStringList({"patrol", "charge", "beep"}));
  RyQTaskData *patrol = merged->findTask("patrol");
  EXPECT_EQ(patrol->params()->size(), 3u) << "replaced by the version with more parameters";
  EXPECT_EQ(patrol->taskClasses(), QStringList({"Move", "Long"}));
  RyQTaskData *charge = merged->findTask("charge");
  EXPECT_EQ(charge->params()->size(), 2u) << "kept: the other has fewer";
  EXPECT_EQ(charge->taskClasses(), QStringList({"Dock"}));
  EXPECT_NE(patrol, second->getTaskListData()->findTask("patrol")) << "copies";

  // The pointer stays the same across calls, and the count of 3 shows that rebuilding replaces the
  // entries instead of adding to them.
  EXPECT_EQ(hub->getTaskListData(), merged) << "made again in the same list";
  EXPECT_EQ(merged->count(), 3);
}

TEST_F(KwEClientRobotToolkitTest, TheCommanderTellsWhatItSent)
{
  RyQEnv *env = RyQEnv::getIt();
  auto *toolkit = keep(new TestToolkit(env->getNextRobotId(), RyQUserInfo(),
                                       server("robohost", "alpha")));
  toolkit->useClient({"driveJoystick"});
  auto *commander = qobject_cast<KwEClientRobotCommander *>(toolkit->getRobotCommander());
  ASSERT_NE(commander, nullptr);
  EXPECT_EQ(toolkit->getRobotCommander(), commander);

  QStringList emitted;
  QObject::connect(commander, &KwEClientRobotCommander::turnSent, [&] { emitted << "turn"; });
  QObject::connect(commander, &KwEClientRobotCommander::moveSent, [&] { emitted << "move"; });
  QObject::connect(commander, &KwEClientRobotCommander::goToGoalSent,
                   [&](const QString &goal) { emitted << "goal " + goal; });
  // NaN is unequal to every number, 0 included, but neither greater nor less than any. The rows
  // using it expect the same signal as an ordinary nonzero value.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Row
  {
    std::function<void()> send;
    QStringList expected;
  };
  using C = RyQRobotCommander;
  // At most one signal is expected for each command. DRIVE with 3 and 5 both turns and moves, yet
  // reports just the move; with 3 and 0 it reports the turn, and with two zeros nothing.
  // RATIO_DRIVE takes its arguments the other way round, translation first, and its third value,
  // 50, causes no signal by itself. The last two rows show that the command decides, not the
  // arguments: a string or a nonzero number under another command stays silent.
  const std::vector<Row> rows = {
      // DRIVE: rotation, then translation.
      {[&] { commander->sendCommand(C::DRIVE, 0, 5); }, {"move"}},
      {[&] { commander->sendCommand(C::DRIVE, 0, -5); }, {"move"}},
      {[&] { commander->sendCommand(C::DRIVE, 3, 0); }, {"turn"}},
      {[&] { commander->sendCommand(C::DRIVE, 3, 5); }, {"move"}},
      {[&] { commander->sendCommand(C::DRIVE, 0, 0); }, {}},
      {[&] { commander->sendCommand(C::RATIO_DRIVE, nan, 0.0, 0.0, 0.0); }, {"move"}},
      {[&] { commander->sendCommand(C::RATIO_DRIVE, 0.0, nan, 0.0, 0.0); }, {"turn"}},
      {[&] { commander->sendCommand(C::RATIO_DRIVE, 0.0, -2.5, 0.0, 0.0); }, {"turn"}},
      {[&] { commander->sendCommand(C::RATIO_DRIVE, 0.0, 0.0, 50.0, 0.0); }, {}},
      {[&] { commander->sendCommand(C::GO_TO_GOAL, QString("dock")); }, {"goal dock"}},
      {[&] { commander->sendCommand(C::START_MAPPING, QString("new")); }, {}},
      {[&] { commander->sendCommand(C::GO_TO_POINT, 0, 5); }, {}},
  };
  for (size_t i = 0; i < rows.size(); ++i)
  {
    // All rows share one commander and one list, so what the previous row emitted must go first.
    emitted.clear();
    rows[i].send();
    EXPECT_EQ(emitted, rows[i].expected) << "row " << i;
  }
}

namespace {

// The using-declaration in the public section lets a test call createToolkit() directly.
class FactoryInitializer : public KwEToolkitInitializer
{
public:
  using KwEToolkitInitializer::createToolkit;
};

} // namespace

TEST_F(KwEClientRobotToolkitTest, TheInitializerMakesTheEditorsToolkits)
{
  RyQEnv *env = RyQEnv::getIt();
  FactoryInitializer initializer;
  RyQRobotToolkit *hub = initializer.createToolkit(env->getNextRobotId(), RyQUserInfo("ann", "pw"),
                                                   server("hubhost", "hub"), nullptr);
  // Kept at once, so that a failing ASSERT below still leaves it to TearDown(). It stays
  // unregistered until the last step, which needs it in the environment.
  keep(hub, false);
  ASSERT_NE(qobject_cast<KwEClientRobotToolkit *>(hub), nullptr);
  EXPECT_EQ(qobject_cast<KwEClientSubRobotToolkit *>(hub), nullptr);
  EXPECT_STREQ(static_cast<KwEClientRobotToolkit *>(hub)->userInfo().getUserName(), "ann");

  // The last argument makes the difference: with a parent toolkit the result is a sub-robot's
  // toolkit, with null it was the plain one.
  RyQRobotToolkit *robot = initializer.createToolkit(
      env->getNextRobotId(), RyQUserInfo(), server("robohost", "alpha"), hub);
  keep(robot, false);
  auto *subRobot = qobject_cast<KwEClientSubRobotToolkit *>(robot);
  ASSERT_NE(subRobot, nullptr);
  EXPECT_EQ(subRobot->getParentRobotId(), hub->robotId());
  EXPECT_EQ(subRobot->getRobotName(), "alpha");

  // An id the environment has already gives its toolkit, of the class asked.
  keep(hub);
  // The host and name "x" and "y" differ from the hub's, yet the existing object comes back, so
  // the id decides. Asking for a sub-robot's toolkit under that id gives null, since the hub is
  // not of that class. The hub is now kept twice, but deleting it once clears both QPointers.
  EXPECT_EQ(KwEClientRobotToolkit::getIt(hub->robotId(), RyQUserInfo(), server("x", "y")), hub);
  EXPECT_EQ(KwEClientSubRobotToolkit::getIt(hub->robotId(), RyQUserInfo(), server("x", "y"), nullptr),
            nullptr);
}

#include "KwEClientRobotToolkitTest.moc"
