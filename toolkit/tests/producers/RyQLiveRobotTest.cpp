// A robot watched over the network, as the editor watches one: a
// networked toolkit connects to our own server on 127.0.0.1, whose robot
// drives along waypoints on a real building's map; the producers fill the
// subjects, the robot's item moves on the map and the robot box shows its
// status.  A scripted peer then sends malformed and truncated packets,
// which are refused with a log line and change nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <atomic>
#include <functional>
#include <memory>

#include "../display/RyQDisplayTestSupport.h"
#include "RyConfigArg.h"
#include "RyMapSimple.h"
#include "RyQCameraCollectionData.h"
#include "RyQClientRobotToolkit.h"
#include "RyQLiveToolkit.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapRobot.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQPolyData.h"
#include "RyQRobotAuxTextData.h"
#include "RyQRobotBox.h"
#include "RyQRobotData.h"
#include "RyQRobotMapMgr.h"
#include "RyQRobotStatusData.h"
#include "RyQRouteListData.h"
#include "RyQSubRobotListData.h"
#include "RyQWaitFor.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQScriptedServer.h"
#include "RyQTestEnv.h"
#include "RyQTestRobotServer.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace {

/// A real building's map (its points), or null where the maps are not to
/// be had.
RyQMapData *buildingMap(QRect *bounds)
{
  const char *dir = std::getenv("RY_MAPS_DIR");
  const QString path = QDir(dir != nullptr ? QString::fromLocal8Bit(dir) : QString("../shared/maps"))
                           .filePath("intel-lab.map");
  RyMapSimple map;
  if (!QFileInfo::exists(path) || !map.readFile(path.toLocal8Bit().constData()))
    return nullptr;
  std::vector<QPoint> points;
  for (const RyPose &p : *map.getPoints())
    points.emplace_back(static_cast<int>(p.getX()), static_cast<int>(p.getY()));
  *bounds = QRect(QPoint(static_cast<int>(map.getMinPose().getX()),
                         static_cast<int>(map.getMinPose().getY())),
                  QPoint(static_cast<int>(map.getMaxPose().getX()),
                         static_cast<int>(map.getMaxPose().getY())));
  return makeMapData({{QString("Laser"), points}});
}

} // namespace

TEST(RyQLiveRobot, ARobotDrivingOnARealMapIsFollowedByItsItemAndBox)
{
  QRect bounds;
  std::unique_ptr<RyQMapData> mapData(buildingMap(&bounds));
  if (!mapData)
    GTEST_SKIP() << "the building maps are not to be had";
  const QPoint c = bounds.center();
  std::vector<RyQTestRobotServer::Waypoint> route;
  for (int i = 0; i < 400; ++i)
    route.push_back({c.x() - 4000 + 20 * i, c.y() + 10 * i});

  RyQTestEnv env;
  RyQTestRobotServer robot(route);
  ASSERT_TRUE(robot.start());
  QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), robot.port());
  RyQRobotToolkit::setIt(toolkit);
  RyQMap map(mapData.get());
  RyQMapViewUserPrefs viewPrefs(QString(), false);
  auto mgr = std::make_unique<RyQRobotMapMgr>(toolkit->robotId(), &map, mapData.get(), &viewPrefs,
                                              nullptr, "live", true, false);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
  // As the application does once its own start-up is done: the producers
  // held back since their first data flow again.
  toolkit->setStartupComplete();
  ASSERT_TRUE(toolkit->getErrorMessage().isEmpty()) << toolkit->getErrorMessage().toStdString();

  RyQRobotData *robotData = toolkit->getRobotData();
  ASSERT_NE(robotData, nullptr);
  RyQRobotBox box(robotData, nullptr, nullptr, Qt::WindowFlags(),
                  RyQRobotBox::SHOW_STATUS | RyQRobotBox::SHOW_MODE | RyQRobotBox::SHOW_POSE |
                      RyQRobotBox::SHOW_VOLTAGE,
                  RyQRobotBox::HEADING_IN_DEGREES);
  ASSERT_TRUE(ryqWaitFor([&] { return box.isEnabled() && !box.statusText().isEmpty(); }));
  EXPECT_EQ(box.modeText(), "Goto goal");
  EXPECT_TRUE(box.statusText().startsWith("Going to Kitchen") ||
              box.statusText().startsWith("Arrived"));
  EXPECT_TRUE(box.velocityText().endsWith("mm/sec"));
  EXPECT_FALSE(box.voltageText().isEmpty());

  ASSERT_TRUE(ryqWaitFor([&] { return mgr->robotItem() != nullptr; }));
  RyQMapRobot *item = mgr->robotItem();
  // The item follows the robot from waypoint to waypoint.
  const int firstX = robotData->x();
  ASSERT_TRUE(ryqWaitFor([&] { return robotData->x() > firstX + 100; }));
  ASSERT_TRUE(ryqWaitFor([&] {
    const QPointF at = item->position();
    return std::abs(at.x() - robotData->x()) < 200 && at.x() > firstX + 100;
  }));
  EXPECT_TRUE(bounds.adjusted(-5000, -5000, 5000, 5000).contains(item->position().toPoint()));

  RyQPolyData *path = toolkit->getPathData();
  ASSERT_NE(path, nullptr);
  ASSERT_TRUE(ryqWaitFor([&] { return path->getPoints().size() == 400; }));
  RyQRobotStatusData *status = toolkit->getRobotStatusData();
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->getLocalizationState(), 2);
  EXPECT_DOUBLE_EQ(status->getLocalizationScore(), 0.93);
  EXPECT_EQ(toolkit->getAuxDataNames(), QStringList{"laserCurrent"});
  RyQPolyData *laser = toolkit->getAuxData("laserCurrent");
  ASSERT_NE(laser, nullptr);
  ASSERT_TRUE(ryqWaitFor([&] { return laser->getPoints().size() == 2; }));

  // Its routes and tasks came over the same connection before the start
  // was complete.
  RyQRouteListData *routes = toolkit->getRouteListData();
  ASSERT_NE(routes, nullptr);
  EXPECT_TRUE(routes->isInitialized());
  EXPECT_EQ(routes->routeNames(), QStringList({"Patrol", "Home"}));
  RyQTaskListData *tasks = toolkit->getTaskListData();
  ASSERT_NE(tasks, nullptr);
  EXPECT_TRUE(tasks->isInitialized());
  EXPECT_EQ(tasks->taskNames(), QStringList({"say"}));
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(cameras->getCameraNames(), QStringList({"mast"}));
  EXPECT_EQ(cameras->getDisplayName("mast"), "Mast camera");
  EXPECT_EQ(cameras->getCommandName("mast", "getCameraData"), "mastData");

  mgr.reset();
  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  robot.stop();
  ryqDeliverPostedEvents();
}

TEST(RyQLiveRobot, MalformedPacketsFromAPeerAreRefusedAndChangeNothing)
{
  RyQTestEnv env;
  RyQScriptedServer server;
  ASSERT_TRUE(server.listening());
  const std::vector<std::string> names = {"getPath", "getStringsInfo", "getStrings",
                                          "getDrawingList", "update"};
  auto command = [&](const char *name) {
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name)
        return RyQScriptedServer::FIRST_COMMAND + static_cast<int>(i);
    return 0;
  };
  std::atomic<int> step{0};
  server.run([&](RyQScriptedServer &s) {
    // Data pushed only once the client asks (periodic requests are command
    // 129): before that it would arrive during the login and find no
    // handler.
    if (!s.login(names) || !s.expect(129))
      return;
    // A good path, labels and values first.
    RyNetPacket path;
    path.setCommand(static_cast<uint16_t>(command("getPath")));
    path.writeInt16(2);
    for (int v : {100, 200, 300, 400})
      path.writeInt32(v);
    RyNetPacket info;
    info.setCommand(static_cast<uint16_t>(command("getStringsInfo")));
    info.writeUInt16(1);
    info.writeString("Battery");
    info.writeUInt16(10);
    RyNetPacket end;
    end.setCommand(static_cast<uint16_t>(command("getDrawingList")));
    s.send(path);
    s.send(info);
    s.send(end);
    step = 1;
    while (step.load() == 1 && !s.done())
      RyUtil::sleep(2);
    // Then the same data, lying about its counts or cut short.
    RyNetPacket longPath;
    longPath.setCommand(static_cast<uint16_t>(command("getPath")));
    longPath.writeInt16(3000);
    longPath.writeInt32(1);
    RyNetPacket longInfo;
    longInfo.setCommand(static_cast<uint16_t>(command("getStringsInfo")));
    longInfo.writeUInt16(65535);
    longInfo.writeString("x");
    RyNetPacket shortDrawing;
    shortDrawing.setCommand(static_cast<uint16_t>(command("getDrawingList")));
    shortDrawing.writeString("ghost");
    // And a good path last: once it shows, the others have been handled.
    RyNetPacket lastPath;
    lastPath.setCommand(static_cast<uint16_t>(command("getPath")));
    lastPath.writeInt16(3);
    for (int v : {1, 2, 3, 4, 5, 6})
      lastPath.writeInt32(v);
    s.send(longPath);
    s.send(longInfo);
    s.send(shortDrawing);
    s.send(lastPath);
    step = 3;
    while (step.load() == 3)
      RyUtil::sleep(2);
  });

  QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), server.port());
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isConnected() && toolkit->getPathData() != nullptr; }));
  RyQPolyData *path = toolkit->getPathData();
  RyQRobotAuxTextData *text = toolkit->getAuxTextData();
  ASSERT_NE(text, nullptr);
  ASSERT_TRUE(ryqWaitFor([&] { return step.load() == 1 && path->getPoints().size() == 2; }));
  ASSERT_TRUE(ryqWaitFor([&] { return text->labelCount() == 1; }));
  step = 2;
  ASSERT_TRUE(ryqWaitFor([&] { return step.load() == 3; }));
  ASSERT_TRUE(ryqWaitFor([&] { return path->getPoints().size() == 3; }))
      << "the packets after the malformed ones were not handled";
  EXPECT_EQ(text->labelCount(), 1);
  EXPECT_EQ(text->label(0), "Battery");
  EXPECT_TRUE(toolkit->getAuxDataNames().isEmpty());
  EXPECT_TRUE(toolkit->getErrorMessage().isEmpty());
  step = 4;

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  server.stop();
  server.join();
  ryqDeliverPostedEvents();
}

namespace {

// Our own server playing a central server that manages two robots, one of
// them on the central server's own host; its list may claim more robots
// than it holds.
class CentralServer
{
public:
  explicit CentralServer(int claimedCount = 2)
    : myClaimedCount(claimedCount), myListCB(this, &CentralServer::list),
      myMapsCB(this, &CentralServer::maps)
  {
    myServer.addData("clientList", "the robots", &myListCB, "none", "robots", "Central");
    myServer.addData("clientAdded", "a robot came", nullptr, "none", "robot", "Central");
    myServer.addData("clientRemoved", "a robot went", nullptr, "none", "robot", "Central");
    myServer.addData("getClientMapNames", "the robots' maps", &myMapsCB, "none", "maps",
                     "Central");
  }
  ~CentralServer()
  {
    myServer.stopRunning();
    myServer.join();
  }
  bool start()
  {
    if (!myServer.open(0, "127.0.0.1", true))
      return false;
    myServer.runAsync();
    return true;
  }
  int port() const { return myServer.getTcpPort(); }

private:
  static void writeRobot(RyNetPacket *packet, const char *host, int port, const char *name)
  {
    packet->writeString(host);
    packet->writeUInt16(static_cast<uint16_t>(port));
    packet->writeString(name);
    packet->writeString("");
    packet->writeString("");
  }
  void list(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeUInt16(static_cast<uint16_t>(myClaimedCount));
    writeRobot(&reply, "", 7300, "Kara");
    writeRobot(&reply, "127.0.0.2", 7301, "Lou");
    client->sendPacketTcp(&reply);
  }
  void maps(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket kara;
    kara.writeString("Kara");
    kara.writeString("hall.map");
    client->sendPacketTcp(&kara);
    RyNetPacket end;
    client->sendPacketTcp(&end);
  }

  int myClaimedCount;
  RyServerBase myServer{false, "Central"};
  RyFunctor2C<CentralServer, RyServerClient *, RyNetPacket *> myListCB;
  RyFunctor2C<CentralServer, RyServerClient *, RyNetPacket *> myMapsCB;
};

} // namespace

TEST(RyQLiveRobot, ACentralServersRobotsAndTheirMapsArriveBeforeTheStartIsComplete)
{
  // A list that claims more robots than it holds still brings the two it
  // holds, and the start completes.
  for (int claimed : {2, 60000})
  {
    SCOPED_TRACE(claimed);
    RyQTestEnv env;
    CentralServer central(claimed);
    ASSERT_TRUE(central.start());
    QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), central.port());
    RyQRobotToolkit::setIt(toolkit);
    toolkit->init();
    ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
    ASSERT_TRUE(toolkit->getErrorMessage().isEmpty()) << toolkit->getErrorMessage().toStdString();
    EXPECT_TRUE(toolkit->isCentralServer());
    RyQSubRobotListData *robots = toolkit->getSubRobotListData();
    ASSERT_NE(robots, nullptr);
    EXPECT_TRUE(robots->isInitialized());
    robots->lock("test");
    ASSERT_EQ(robots->getRobotServerCount(), 2);
    EXPECT_STREQ(robots->getRobotServerInfo(0).getHostName(), "127.0.0.1");
    EXPECT_EQ(robots->getRobotServerInfo(1).getPort(), 7301);
    robots->unlock("test");
    EXPECT_EQ(robots->mapName("Kara"), "hall.map");

    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    delete toolkit.data();
    ryqDeliverPostedEvents();
  }
}

namespace {

// Our own server offering a robot's tasks, one of whose parameters no
// client can read, and one task that claims more parameters than it holds;
// the list ends with an empty name, or with a packet without data bytes.
class TaskServer
{
public:
  explicit TaskServer(bool isEndWithoutData)
    : myIsEndWithoutData(isEndWithoutData), myTasksCB(this, &TaskServer::tasks)
  {
    myServer.addData("getRobotTaskList", "the tasks", &myTasksCB, "none", "tasks", "Robot");
  }
  ~TaskServer()
  {
    myServer.stopRunning();
    myServer.join();
  }
  bool start()
  {
    if (!myServer.open(0, "127.0.0.1", true))
      return false;
    myServer.runAsync();
    return true;
  }
  int port() const { return myServer.getTcpPort(); }

private:
  static void writeTask(RyNetPacket *packet, const char *name, int count)
  {
    packet->writeString(name);
    packet->writeString("");
    packet->writeString("Speech");
    packet->writeInt16(static_cast<int16_t>(count));
  }
  static void writeText(RyNetPacket *packet, const char *name, const char *value)
  {
    packet->writeString(name);
    packet->writeString("");
    packet->writeInt8(0);
    packet->writeInt8('s');
    packet->writeString(value);
    packet->writeString("");
  }
  void tasks(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket say;
    writeTask(&say, "say", 3);
    writeText(&say, "text", "hello");
    say.writeString("voice"); // a type of a later version
    say.writeString("");
    say.writeInt8(0);
    say.writeInt8('V');
    say.writeString("alto");
    writeText(&say, "language", "en");
    client->sendPacketTcp(&say);
    RyNetPacket liar;
    writeTask(&liar, "liar", 20000);
    writeText(&liar, "text", "hi");
    client->sendPacketTcp(&liar);
    RyNetPacket wait;
    writeTask(&wait, "wait", 0);
    client->sendPacketTcp(&wait);
    RyNetPacket end;
    if (!myIsEndWithoutData)
      end.writeString("");
    client->sendPacketTcp(&end);
  }

  bool myIsEndWithoutData;
  RyServerBase myServer{false, "Tasks"};
  RyFunctor2C<TaskServer, RyServerClient *, RyNetPacket *> myTasksCB;
};

/// The robot's tasks arrive through our server: "say" without the
/// parameter of a later version, "liar" with the one parameter it carries,
/// "wait"; the list completes.
void expectTasksOffered(bool isEndWithoutData)
{
  RyQTestEnv env;
  TaskServer server(isEndWithoutData);
  ASSERT_TRUE(server.start());
  QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), server.port());
  RyQRobotToolkit::setIt(toolkit);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
  RyQTaskListData *tasks = toolkit->getTaskListData();
  ASSERT_NE(tasks, nullptr);
  ASSERT_TRUE(ryqWaitFor([&] { return tasks->isInitialized(); }));
  EXPECT_EQ(tasks->taskNames(), QStringList({"say", "liar", "wait"}));
  for (const char *name : {"say", "liar"})
  {
    RyQTaskData *task = tasks->findTask(name);
    if (task == nullptr)
      continue;
    QStringList params;
    task->lock("test");
    for (const RyConfigArg &p : *task->params())
      params << p.getName();
    task->unlock("test");
    EXPECT_EQ(params, QStringList({"text"})) << name;
  }

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  ryqDeliverPostedEvents();
}

} // namespace

TEST(RyQLiveRobot, ATaskWithAParameterOfALaterVersionIsStillOffered)
{
  for (bool isEndWithoutData : {false, true})
  {
    SCOPED_TRACE(isEndWithoutData ? "ended by a packet without data" : "ended by an empty name");
    expectTasksOffered(isEndWithoutData);
  }
}
