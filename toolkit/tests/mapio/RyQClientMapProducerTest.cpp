// Downloading the map a robot server uses: our own server on 127.0.0.1
// serves a map file in the text, binary, multi-scan and extended forms and
// the producer asks for the best one the server offers; the map that
// arrives is compared with the file (points, lines, objects, info lines).
// A "mapUpdated" announcement brings a new download; announcements that
// come during a download collapse into one more; a robot whose central
// server decides its map waits for that map's data on the retry timer;
// broken packets are refused with a clear message and leave no map.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QVariant>
#include <type_traits>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RyArgumentBuilder.h"
#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"
#include "RyQClientMapProducer.h"
#include "RyQClientRobotToolkit.h"
#include "RyQDownloadStatusData.h"
#include "RyQLiveToolkit.h"
#include "RyQMapData.h"
#include "RyQMapioTestSupport.h"
#include "RyQRobotServerInfo.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"
#include "RyQWaitFor.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerHandlerMap.h"

using namespace RyQMapioTest;

namespace {

const char *const ONE_SCAN_MAP =
  "2D-Map\n"
  "MinPos: -1200 -50\n"
  "MaxPos: 5000 4000\n"
  "NumPoints: 6\n"
  "LineMinPos: 0 0\n"
  "LineMaxPos: 5000 4000\n"
  "NumLines: 3\n"
  "Resolution: 100\n"
  "MapInfo: DockType Name=Dock\n"
  "Vizev: Dock 4000 500 180.000000 \"\" ICON \"Charger\"\n"
  "Vizev: Goal 1000 2000 0.000000 \"by the window\" ICON \"Kitchen\"\n"
  "Vizev: GoalWithHeading 2500 1500 90.000000 \"\" ICON \"Lab\"\n"
  "Vizev: ForbiddenLine 0 0 0.000000 \"\" ICON \"Stairs\" 100 100 2000 100\n"
  "Vizev: ForbiddenArea 0 0 0.000000 \"\" ICON \"Lift\" 3000 3000 3500 3600\n"
  "LINES\n"
  "0 0 5000 0\n"
  "0 0 0 4000\n"
  "5000 0 5000 4000\n"
  "DATA\n"
  "-1200 -50\n"
  "0 0\n"
  "1000 1000\n"
  "2000 1500\n"
  "3000 200\n"
  "5000 4000\n";

const char *const TWO_SCAN_MAP =
  "2D-Map-Ex\n"
  "Sources: SickLaser Rear\n"
  "MinPos: 0 0\n"
  "MaxPos: 4000 3000\n"
  "NumPoints: 3\n"
  "LineMinPos: 0 0\n"
  "LineMaxPos: 4000 0\n"
  "NumLines: 1\n"
  "Resolution: 100\n"
  "RearMinPos: -500 -500\n"
  "RearMaxPos: 700 800\n"
  "RearNumPoints: 2\n"
  "RearLineMinPos: 10 20\n"
  "RearLineMaxPos: 30 40\n"
  "RearNumLines: 2\n"
  "RearResolution: 50\n"
  "Vizev: Goal 100 200 90.000000 \"\" ICON \"Dock side\"\n"
  "LINES\n"
  "0 0 4000 0\n"
  "Rear_LINES\n"
  "10 20 30 40\n"
  "30 40 10 20\n"
  "DATA\n"
  "0 0\n"
  "2000 2000\n"
  "4000 3000\n"
  "Rear_DATA\n"
  "-500 -500\n"
  "700 800\n";

/// Records each emission of a signal with its arguments.
class Spy : public QObject
{
public:
  int count() const { return static_cast<int>(calls.size()); }
  const QVariantList &at(int i) const { return calls.at(i); }
  QList<QVariantList> calls;
};

template <typename Sender, typename Base, typename... Args>
std::unique_ptr<Spy> spyOn(Sender *sender, void (Base::*signal)(Args...))
{
  auto spy = std::make_unique<Spy>();
  Spy *raw = spy.get();
  QObject::connect(sender, signal, raw, [raw](Args... args) {
    raw->calls.append(QVariantList{QVariant::fromValue(std::decay_t<Args>(args))...});
  });
  return spy;
}

using PointList = std::vector<std::pair<int, int>>;
using LineList = std::vector<std::vector<int>>;

PointList pointsOf(RyMapSimple *map, const char *scanType)
{
  PointList points;
  if (std::vector<RyPose> *list = map->getPoints(scanType))
    for (const RyPose &p : *list)
      points.emplace_back(static_cast<int>(p.getX()), static_cast<int>(p.getY()));
  std::sort(points.begin(), points.end());
  return points;
}

LineList linesOf(RyMapSimple *map, const char *scanType)
{
  LineList lines;
  if (std::vector<RyLineSegment> *list = map->getLines(scanType))
    for (const RyLineSegment &s : *list)
      lines.push_back({static_cast<int>(s.getX1()), static_cast<int>(s.getY1()),
                       static_cast<int>(s.getX2()), static_cast<int>(s.getY2())});
  std::sort(lines.begin(), lines.end());
  return lines;
}

std::vector<std::string> objectsOf(RyMapSimple *map)
{
  std::vector<std::string> objects;
  for (RyMapObject *object : *map->getMapObjects())
    objects.push_back(object->toString());
  std::sort(objects.begin(), objects.end());
  return objects;
}

std::vector<std::string> mapInfoOf(RyMapSimple *map)
{
  std::vector<std::string> lines;
  for (RyArgumentBuilder *arg : *map->getMapInfo())
    lines.push_back(arg->getFullString());
  return lines;
}

PointList pointsOf(RyQMapData *mapData, const char *scanType)
{
  PointList points;
  mapData->lock();
  const int count = mapData->numPoints(scanType);
  for (int i = 0; i < count; ++i)
  {
    const QPoint p = mapData->pointAt(i, scanType);
    points.emplace_back(p.x(), p.y());
  }
  mapData->unlock();
  std::sort(points.begin(), points.end());
  return points;
}

/// A map request answered by the test's own script instead of a map.
class ScriptedRequest
{
public:
  using Script = std::function<void(RyServerClient *)>;
  ScriptedRequest(RyServerBase *server, const char *name, Script script)
    : myScript(std::move(script)), myCB(this, &ScriptedRequest::handle)
  {
    server->addData(name, "scripted", &myCB, "none", "scripted", "Map");
  }

private:
  void handle(RyServerClient *client, RyNetPacket *) { myScript(client); }
  Script myScript;
  RyFunctor2C<ScriptedRequest, RyServerClient *, RyNetPacket *> myCB;
};

void sendText(RyServerClient *client, const char *text)
{
  RyNetPacket packet;
  packet.writeString(text);
  client->sendPacketTcp(&packet);
}

void sendInts(RyServerClient *client, const std::vector<int> &values)
{
  RyNetPacket packet;
  for (int value : values)
    packet.writeInt32(value);
  client->sendPacketTcp(&packet);
}

/// A robot server that serves a map file under a name, and a connection
/// to it; the producer under test works on the connection.
class MapServerTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    robotId = env.getNextRobotId();
    toolkit = new RyQFakeToolkit(robotId, "Kara");
    RyQRobotToolkit::setIt(toolkit);
  }
  void TearDown() override
  {
    producer.reset();
    client.stopRunning();
    client.disconnect();
    server.stopRunning();
    server.join();
    ryqDeliverPostedEvents();
    if (toolkit)
      env.removeToolkit(toolkit->robotId());
    delete toolkit.data();
    ryqDeliverPostedEvents();
  }

  /// Loads the map text into the server's map.
  void loadServerMap(const char *text)
  {
    const std::string path = scratch.path("server.map");
    ASSERT_TRUE(writeText(path, text));
    ASSERT_TRUE(serverMap.readFile(path.c_str()));
    ASSERT_TRUE(fileMap.readFile(path.c_str()));
  }
  /// Serves the map in the forms, connects and starts the producer.
  void start(int forms, const char *mapName = "kitchen.map")
  {
    if (forms != 0)
      handler = std::make_unique<RyServerHandlerMap>(&server, &serverMap, mapName, forms);
    ASSERT_TRUE(server.open(0, "127.0.0.1", true));
    server.runAsync();
    ASSERT_TRUE(client.blockingConnect("127.0.0.1", server.getTcpPort(), false));
    client.runAsync();
    producer = std::make_unique<RyQClientMapProducer>(robotId, &client, false);
    if (prepare)
      prepare(producer.get());
    downloading = spyOn(producer.get(), &RyQClientMapProducer::downloadingMapData);
    complete = spyOn(producer.get(), &RyQClientMapProducer::downloadMapDataComplete);
    statuses = spyOn(producer.get(), &RyQClientMapProducer::statusMessageChanged);
    producer->startProduction();
  }
  /// Answers the request by the script (before start()).
  void script(const char *name, ScriptedRequest::Script script)
  {
    scripts.push_back(std::make_unique<ScriptedRequest>(&server, name, std::move(script)));
  }
  /// Waits until the n-th download has been processed.
  bool waitForDownloads(int n)
  {
    return ryqWaitFor([&] { return complete->count() >= n && !producer->isUpdateInProgress(); });
  }
  /// Waits until the producer's update has ended, however it ended.
  bool waitForIdle()
  {
    return ryqWaitFor([&] { return !producer->isUpdateInProgress(); });
  }
  QStringList statusTexts()
  {
    QStringList texts;
    for (const QVariantList &args : statuses->calls)
      texts.append(args.at(0).toString());
    return texts;
  }
  /// The downloaded map equals the file, scan by scan.
  void expectSameMap(RyMapSimple *map, const std::list<std::string> &scanTypes)
  {
    for (const std::string &scanType : scanTypes)
    {
      SCOPED_TRACE("scan type '" + scanType + "'");
      EXPECT_EQ(pointsOf(map, scanType.c_str()), pointsOf(&fileMap, scanType.c_str()));
      EXPECT_EQ(linesOf(map, scanType.c_str()), linesOf(&fileMap, scanType.c_str()));
    }
    EXPECT_EQ(objectsOf(map), objectsOf(&fileMap));
    EXPECT_EQ(mapInfoOf(map), mapInfoOf(&fileMap));
  }

  RyQTestEnv env;
  int robotId = 0;
  QPointer<RyQFakeToolkit> toolkit;
  ScratchDir scratch;
  RyMapSimple serverMap;
  RyMapSimple fileMap;
  RyServerBase server{false, "Robot"};
  std::unique_ptr<RyServerHandlerMap> handler;
  std::vector<std::unique_ptr<ScriptedRequest>> scripts;
  RyClientBase client;
  std::unique_ptr<RyQClientMapProducer> producer;
  std::unique_ptr<Spy> downloading;
  std::unique_ptr<Spy> complete;
  std::unique_ptr<Spy> statuses;
  /// Runs on the producer before its production starts.
  std::function<void(RyQClientMapProducer *)> prepare;
};

struct FormCase
{
  const char *name;
  const char *mapText;
  int offered;
  int expectedForm;
};
void PrintTo(const FormCase &form, std::ostream *out) { *out << form.name; }

class MapFormTest : public MapServerTest, public ::testing::WithParamInterface<FormCase>
{
};

} // namespace

// Each form downloads the whole map; the producer asks for the best form
// the server offers and for no other.
TEST_P(MapFormTest, TheBestOfferedFormDownloadsTheWholeMap)
{
  const FormCase &form = GetParam();
  loadServerMap(form.mapText);
  start(form.offered);
  ASSERT_TRUE(waitForDownloads(1)) << producer->lastError().toStdString();

  for (int each : {RyServerHandlerMap::TEXT, RyServerHandlerMap::BINARY,
                   RyServerHandlerMap::MULTI_SCANS, RyServerHandlerMap::MAX_CATEGORY})
  {
    EXPECT_EQ(handler->getRequestCount(each), each == form.expectedForm ? 1 : 0) << each;
  }
  if (form.expectedForm == RyServerHandlerMap::MAX_CATEGORY)
  {
    EXPECT_EQ(handler->getLastMaxCategory(), "2D-Map-Ex2");
  }

  RyQMapData *mapData = env.getRobotMapData(robotId);
  ASSERT_NE(mapData, nullptr);
  EXPECT_EQ(mapData, producer->getMapData());
  EXPECT_EQ(mapData->mapId().toQString(), QString("kitchen.map"));
  EXPECT_TRUE(mapData->isInitialized());
  RyMapSimple *map = producer->getUmboMap();
  ASSERT_NE(map, nullptr);
  const std::list<std::string> scanTypes = fileMap.getScanTypes();
  if (form.expectedForm == RyServerHandlerMap::BINARY && scanTypes.size() > 1)
  {
    // The binary form holds one scan: every scan's data together.
    PointList all;
    LineList allLines;
    for (const std::string &scanType : scanTypes)
    {
      const PointList points = pointsOf(&fileMap, scanType.c_str());
      all.insert(all.end(), points.begin(), points.end());
      const LineList lines = linesOf(&fileMap, scanType.c_str());
      allLines.insert(allLines.end(), lines.begin(), lines.end());
    }
    std::sort(all.begin(), all.end());
    std::sort(allLines.begin(), allLines.end());
    EXPECT_EQ(pointsOf(map, ""), all);
    EXPECT_EQ(linesOf(map, ""), allLines);
    EXPECT_EQ(objectsOf(map), objectsOf(&fileMap));
  }
  else
  {
    EXPECT_EQ(map->getScanTypes(), scanTypes);
    expectSameMap(map, scanTypes);
    // And what the windows show: the map data holds the same points.
    for (const std::string &scanType : scanTypes)
      EXPECT_EQ(pointsOf(mapData, scanType.c_str()), pointsOf(&fileMap, scanType.c_str()))
          << scanType;
  }
  EXPECT_FALSE(mapData->goals().isEmpty());

  EXPECT_EQ(downloading->count(), 1);
  EXPECT_EQ(downloading->at(0).at(0).toInt(), robotId);
  EXPECT_EQ(complete->at(0).at(0).toInt(), robotId);
  EXPECT_EQ(statusTexts(), QStringList({"Downloading map...", "Map download complete"}));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, MapFormTest,
    ::testing::Values(
        FormCase{"Extended", ONE_SCAN_MAP, RyServerHandlerMap::ALL_FORMS,
                 RyServerHandlerMap::MAX_CATEGORY},
        FormCase{"MultiScans", ONE_SCAN_MAP,
                 RyServerHandlerMap::MULTI_SCANS | RyServerHandlerMap::BINARY |
                     RyServerHandlerMap::TEXT,
                 RyServerHandlerMap::MULTI_SCANS},
        FormCase{"Binary", ONE_SCAN_MAP, RyServerHandlerMap::BINARY | RyServerHandlerMap::TEXT,
                 RyServerHandlerMap::BINARY},
        FormCase{"Text", ONE_SCAN_MAP, RyServerHandlerMap::TEXT, RyServerHandlerMap::TEXT},
        FormCase{"ExtendedTwoScans", TWO_SCAN_MAP, RyServerHandlerMap::ALL_FORMS,
                 RyServerHandlerMap::MAX_CATEGORY},
        FormCase{"MultiScansTwoScans", TWO_SCAN_MAP, RyServerHandlerMap::MULTI_SCANS,
                 RyServerHandlerMap::MULTI_SCANS},
        FormCase{"BinaryTwoScans", TWO_SCAN_MAP, RyServerHandlerMap::BINARY,
                 RyServerHandlerMap::BINARY},
        FormCase{"TextTwoScans", TWO_SCAN_MAP, RyServerHandlerMap::TEXT,
                 RyServerHandlerMap::TEXT}),
    [](const ::testing::TestParamInfo<FormCase> &info) { return std::string(info.param.name); });

// The server announces a new map: the robot's old map is let go, the new
// name asked for and the new map downloaded, with the notices of both
// steps in the robot's download status.
TEST_F(MapServerTest, AMapUpdateDownloadsTheNewMap)
{
  loadServerMap(ONE_SCAN_MAP);
  start(RyServerHandlerMap::ALL_FORMS);
  ASSERT_TRUE(waitForDownloads(1));
  auto notices =
      spyOn(toolkit->getDownloadStatusData(), &RyQDownloadStatusData::downloadInfoAdded);

  const std::string second = scratch.path("second.map");
  ASSERT_TRUE(writeText(second, TWO_SCAN_MAP));
  ASSERT_TRUE(serverMap.readFile(second.c_str()));
  ASSERT_TRUE(fileMap.readFile(second.c_str()));
  handler->mapChanged("second.map");

  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(handler->getRequestCount(0), 2);
  EXPECT_EQ(handler->getRequestCount(RyServerHandlerMap::MAX_CATEGORY), 2);
  RyQMapData *mapData = env.getRobotMapData(robotId);
  ASSERT_NE(mapData, nullptr);
  EXPECT_EQ(mapData->mapId().toQString(), QString("second.map"));
  expectSameMap(producer->getUmboMap(), fileMap.getScanTypes());
  EXPECT_EQ(pointsOf(mapData, "Rear"), pointsOf(&fileMap, "Rear"));

  ASSERT_EQ(notices->count(), 2);
  // Each line carries the time it was added before the text.
  EXPECT_TRUE(notices->at(0).at(0).toString().endsWith(" - Map updated"))
      << notices->at(0).at(0).toString().toStdString();
  EXPECT_EQ(notices->at(0).at(1).toInt(), 0);
  EXPECT_TRUE(notices->at(1).at(0).toString().endsWith(" - Map download complete"))
      << notices->at(1).at(0).toString().toStdString();
  EXPECT_EQ(notices->at(1).at(1).toInt(), 2);
}

// The same map name again: with the map data let go when no robot uses it
// any more, the map is downloaded anew.
TEST_F(MapServerTest, AnUpdateOfTheSameMapNameDownloadsItAgain)
{
  env.setAutoDeleteMapData(true);
  loadServerMap(ONE_SCAN_MAP);
  start(RyServerHandlerMap::BINARY);
  ASSERT_TRUE(waitForDownloads(1));
  handler->mapChanged();
  ASSERT_TRUE(waitForDownloads(2));
  EXPECT_EQ(handler->getRequestCount(RyServerHandlerMap::BINARY), 2);
  ASSERT_NE(env.getRobotMapData(robotId), nullptr);
  EXPECT_EQ(pointsOf(env.getRobotMapData(robotId), ""), pointsOf(&fileMap, ""));
}

// Announcements during a download are not lost and not repeated: however
// many arrive, one more update follows.
TEST_F(MapServerTest, AnnouncementsDuringAnUpdateLeadToExactlyOneMore)
{
  env.setAutoDeleteMapData(true);
  loadServerMap(ONE_SCAN_MAP);
  start(RyServerHandlerMap::TEXT);
  // The first update (the start) is still under way.
  producer->handleMapUpdatePacket(nullptr);
  producer->handleMapUpdatePacket(nullptr);
  producer->handleMapUpdatePacket(nullptr);
  ASSERT_TRUE(waitForDownloads(2));
  // Nothing more comes.
  ryqWaitFor([] { return false; }, 200);
  EXPECT_EQ(complete->count(), 2);
  EXPECT_EQ(handler->getRequestCount(0), 2);
  EXPECT_EQ(handler->getRequestCount(RyServerHandlerMap::TEXT), 2);
}

// Map data that another window made under the name is used as it is: the
// robot shows it and nothing is downloaded.
TEST_F(MapServerTest, ExistingMapDataIsUsedWithoutADownload)
{
  loadServerMap(ONE_SCAN_MAP);
  QPointer<RyQMapData> existing =
      env.createMapData(RyQNullableString(QString("kitchen.map")), nullptr);
  start(RyServerHandlerMap::ALL_FORMS);
  auto loaded = spyOn(producer.get(), &RyQUmboMapProducer::mapDataLoaded);
  ASSERT_TRUE(waitForIdle());
  ASSERT_TRUE(ryqWaitFor([&] { return env.getRobotMapData(robotId) != nullptr; }));
  EXPECT_EQ(env.getRobotMapData(robotId), existing.data());
  ASSERT_EQ(loaded->count(), 1);
  EXPECT_FALSE(loaded->at(0).at(0).toBool());
  EXPECT_EQ(downloading->count(), 0);
  for (int each : {RyServerHandlerMap::TEXT, RyServerHandlerMap::BINARY,
                   RyServerHandlerMap::MULTI_SCANS, RyServerHandlerMap::MAX_CATEGORY})
    EXPECT_EQ(handler->getRequestCount(each), 0);
  delete existing.data();
}

namespace {

/// A robot reached through a central server that decides its map.
class SubRobotToolkit : public RyQFakeToolkit
{
public:
  SubRobotToolkit(int robotId, int parentId) : RyQFakeToolkit(robotId, "Rover"), myParent(parentId)
  {
  }
  bool isSubRobot() override { return true; }
  int getParentRobotId() override { return myParent; }
  bool isConnected() override { return true; }
  int myParent;
};

} // namespace

// The central server decides the robot's map: the robot's own map name is
// overruled by the central server's, nothing is downloaded, and the
// create-map step waits on the "RetryCreateMap" timer until the central
// server's map data exists.
TEST_F(MapServerTest, ARobotWhoseMapIsPushedWaitsForTheCentralServersMap)
{
  // This robot is a sub-robot of a central server whose map is "hq.map".
  env.removeToolkit(robotId);
  delete toolkit.data();
  const int centralId = env.getNextRobotId();
  auto *central = new RyQFakeToolkit(centralId, "HQ");
  RyQRobotToolkit::setIt(central);
  env.setRobotMap(centralId, RyQNullableString(QString("hq.map")));
  toolkit = new SubRobotToolkit(robotId, centralId);
  RyQRobotToolkit::setIt(toolkit);

  script("centralServerPushMap", [](RyServerClient *) {});
  loadServerMap(ONE_SCAN_MAP);
  start(RyServerHandlerMap::ALL_FORMS, "own.map");
  // A long pause, so that the test decides when the retry comes.
  producer->setRetryCreateMapInterval(60000);

  QPointer<QTimer> timer;
  ASSERT_TRUE(ryqWaitFor([&] {
    timer = producer->findChild<QTimer *>("RetryCreateMap");
    return timer && timer->isActive();
  }));
  EXPECT_TRUE(timer->isSingleShot());
  EXPECT_EQ(env.getRobotMapData(robotId), nullptr);
  // A mapUpdated of the robot's own server is not followed.
  producer->handleMapUpdatePacket(nullptr);
  ryqDeliverPostedEvents();
  EXPECT_EQ(handler->getRequestCount(0), 1);

  // Still no map data: the retry schedules the next attempt.
  timer->stop();
  producer->handleRetryCreateMapTimeout();
  ASSERT_TRUE(ryqWaitFor([&] { return timer->isActive(); }));

  // The central server's producer has made its map.
  QPointer<RyQMapData> hq = env.createMapData(RyQNullableString(QString("hq.map")), nullptr);
  timer->stop();
  producer->handleRetryCreateMapTimeout();
  ASSERT_TRUE(ryqWaitFor([&] { return env.getRobotMapData(robotId) == hq.data(); }));
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(downloading->count(), 0);
  for (int each : {RyServerHandlerMap::TEXT, RyServerHandlerMap::BINARY,
                   RyServerHandlerMap::MULTI_SCANS, RyServerHandlerMap::MAX_CATEGORY})
    EXPECT_EQ(handler->getRequestCount(each), 0);
  EXPECT_EQ(env.getRobotMapName(robotId).toQString(), QString("hq.map"));

  // The central server's producer passes on a new map name.
  QPointer<RyQMapData> next = env.createMapData(RyQNullableString(QString("hq2.map")), nullptr);
  producer->updateMapName("hq2.map");
  ASSERT_TRUE(ryqWaitFor([&] { return env.getRobotMapData(robotId) == next.data(); }));

  producer.reset();
  env.removeToolkit(centralId);
  delete central;
  delete hq.data();
  delete next.data();
}

namespace {

/// A central server whose list holds the robots it manages.
class CentralToolkit : public RyQFakeToolkit
{
public:
  CentralToolkit(int robotId) : RyQFakeToolkit(robotId, "HQ"), myList(robotId, nullptr) {}
  bool isCentralServer() override { return true; }
  RyQSubRobotListData *getSubRobotListData() override { return &myList; }
  RyQSubRobotListData myList;
};

} // namespace

// A central server's producer leads the robots whose map it decides: its
// map's name reaches them, and its map update makes them follow, with the
// central server's notice in their download status; they download nothing.
TEST_F(MapServerTest, ARobotFollowsItsCentralServersMap)
{
  env.setAutoDeleteMapData(true);
  env.removeToolkit(robotId);
  delete toolkit.data();
  const int centralId = env.getNextRobotId();
  auto *central = new CentralToolkit(centralId);
  central->myList.append(RyQRobotServerInfo("127.0.0.1", 7272, "Rover"));
  RyQRobotToolkit::setIt(central);
  toolkit = new SubRobotToolkit(robotId, centralId);
  RyQRobotToolkit::setIt(toolkit);
  ASSERT_EQ(env.findRobotId("Rover"), robotId);

  script("centralServerPushMap", [](RyServerClient *) {});
  loadServerMap(ONE_SCAN_MAP);
  start(RyServerHandlerMap::ALL_FORMS, "own.map");

  // The central server and its own map.
  RyMapSimple centralMap;
  ASSERT_TRUE(writeText(scratch.path("hq.map"), TWO_SCAN_MAP));
  ASSERT_TRUE(centralMap.readFile(scratch.path("hq.map").c_str()));
  RyServerBase centralServer(false, "Central");
  RyServerHandlerMap centralHandler(&centralServer, &centralMap, "hq.map");
  ASSERT_TRUE(centralServer.open(0, "127.0.0.1", true));
  centralServer.runAsync();
  RyClientBase centralClient;
  ASSERT_TRUE(centralClient.blockingConnect("127.0.0.1", centralServer.getTcpPort(), false));
  centralClient.runAsync();
  auto centralProducer = std::make_unique<RyQClientMapProducer>(centralId, &centralClient, false);
  auto centralComplete =
      spyOn(centralProducer.get(), &RyQClientMapProducer::downloadMapDataComplete);
  centralProducer->startProduction();

  ASSERT_TRUE(ryqWaitFor([&] {
    return centralComplete->count() == 1 && env.getRobotMapData(robotId) != nullptr &&
           !producer->isUpdateInProgress();
  }));
  EXPECT_EQ(env.getRobotMapData(robotId), env.getRobotMapData(centralId));
  EXPECT_EQ(env.getRobotMapName(robotId).toQString(), QString("hq.map"));

  // The central server's map changes.
  auto notices =
      spyOn(toolkit->getDownloadStatusData(), &RyQDownloadStatusData::downloadInfoAdded);
  centralHandler.mapChanged("hq2.map");
  ASSERT_TRUE(ryqWaitFor([&] {
    return centralComplete->count() == 2 &&
           env.getRobotMapName(robotId).toQString() == QString("hq2.map") &&
           env.getRobotMapData(robotId) != nullptr && !producer->isUpdateInProgress();
  }));
  EXPECT_EQ(env.getRobotMapData(robotId), env.getRobotMapData(centralId));
  ASSERT_GE(notices->count(), 1);
  EXPECT_TRUE(notices->at(0).at(0).toString().endsWith(" - Central server map updated"))
      << notices->at(0).at(0).toString().toStdString();
  EXPECT_EQ(notices->at(0).at(1).toInt(), 1);

  // The robot's own server was asked for its map's name only at the start,
  // and for no map at all.
  EXPECT_EQ(handler->getRequestCount(0), 1);
  EXPECT_EQ(downloading->count(), 0);
  for (int each : {RyServerHandlerMap::TEXT, RyServerHandlerMap::BINARY,
                   RyServerHandlerMap::MULTI_SCANS, RyServerHandlerMap::MAX_CATEGORY})
    EXPECT_EQ(handler->getRequestCount(each), 0);

  centralProducer.reset();
  centralClient.stopRunning();
  centralClient.disconnect();
  centralServer.stopRunning();
  centralServer.join();
  producer.reset();
  ryqDeliverPostedEvents();
  env.removeToolkit(centralId);
  delete central;
}

namespace {

struct BrokenCase
{
  const char *name;
  const char *request;
  std::function<void(RyServerClient *)> script;
  const char *reason;
};
void PrintTo(const BrokenCase &broken, std::ostream *out) { *out << broken.name; }

class BrokenPacketTest : public MapServerTest, public ::testing::WithParamInterface<BrokenCase>
{
};

const char *const HEADER[] = {"2D-Map", "MinPos: 0 0", "MaxPos: 10 10", "NumPoints: 3"};

void sendHeader(RyServerClient *client)
{
  for (const char *line : HEADER)
    sendText(client, line);
}

} // namespace

// A broken or short packet ends the download with a message that says
// why; nothing of the half map is shown, and the next update works again.
TEST_P(BrokenPacketTest, IsRefusedWithAClearMessage)
{
  const BrokenCase &broken = GetParam();
  script(broken.request, broken.script);
  script("getMapName", [](RyServerClient *client) { sendText(client, "broken.map"); });
  script("mapUpdated", [](RyServerClient *) {});
  start(0);
  ASSERT_TRUE(waitForIdle());
  EXPECT_EQ(producer->lastError().toStdString(), broken.reason);
  EXPECT_EQ(complete->count(), 0);
  EXPECT_TRUE(statusTexts().contains(QString("Map download failed: %1").arg(broken.reason)))
      << statusTexts().join(" | ").toStdString();
  RyQMapData *mapData = env.getRobotMapData(robotId);
  ASSERT_NE(mapData, nullptr);
  EXPECT_FALSE(mapData->isInitialized());
}

INSTANTIATE_TEST_SUITE_P(
    Packets, BrokenPacketTest,
    ::testing::Values(
        BrokenCase{"BinaryPointsShorterThanTheirCount", "getMapBinary",
                   [](RyServerClient *client) {
                     sendHeader(client);
                     sendText(client, "DATA");
                     sendInts(client, {3, 1, 2, 3});
                   },
                   "a data block shorter than its count"},
        BrokenCase{"BinaryHugeCount", "getMapBinary",
                   [](RyServerClient *client) {
                     sendHeader(client);
                     sendText(client, "DATA");
                     sendInts(client, {2000000000, 1, 2});
                   },
                   "a data block shorter than its count"},
        BrokenCase{"BinaryBlockWithoutCount", "getMapBinary",
                   [](RyServerClient *client) {
                     sendHeader(client);
                     sendText(client, "DATA");
                     RyNetPacket empty;
                     client->sendPacketTcp(&empty);
                   },
                   "a data block without its count"},
        BrokenCase{"LinesShorterThanTheirCount", "getMapMultiScans",
                   [](RyServerClient *client) {
                     sendHeader(client);
                     sendText(client, "LINES");
                     sendInts(client, {2, 0, 0, 10, 10, 5});
                   },
                   "a data block shorter than its count"},
        BrokenCase{"TextLineWithoutItsEnd", "getMap",
                   [](RyServerClient *client) {
                     sendText(client, "2D-Map");
                     RyNetPacket cut;
                     cut.writeBytes("MinPos: 0", 9);
                     client->sendPacketTcp(&cut);
                   },
                   "a map line without its end"},
        BrokenCase{"ExtendedLineWithoutItsEnd", "getMapWithMaxCategory",
                   [](RyServerClient *client) {
                     RyNetPacket cut;
                     cut.writeBytes("2D-Map-Ex2", 10);
                     client->sendPacketTcp(&cut);
                   },
                   "a map line without its end"}),
    [](const ::testing::TestParamInfo<BrokenCase> &info) { return std::string(info.param.name); });

// The networked toolkit makes the producer when the robot's map is first
// asked for, waits for the map in its start-up and passes the producer's
// signals on.
TEST(RyQClientMapProducerToolkit, TheToolkitDownloadsTheRobotsMapAtStartUp)
{
  RyQTestEnv env;
  ScratchDir scratch;
  const std::string path = scratch.path("server.map");
  ASSERT_TRUE(writeText(path, ONE_SCAN_MAP));
  RyMapSimple serverMap;
  ASSERT_TRUE(serverMap.readFile(path.c_str()));
  RyServerBase server(false, "Robot");
  RyServerHandlerMap handler(&server, &serverMap, "office.map");
  ASSERT_TRUE(server.open(0, "127.0.0.1", true));
  server.runAsync();

  QPointer<RyQLiveToolkit> toolkit = new RyQLiveToolkit(env.getNextRobotId(), server.getTcpPort());
  RyQRobotToolkit::setIt(toolkit);
  auto downloading = spyOn(toolkit.data(), &RyQClientRobotToolkit::downloadingMapData);
  auto complete = spyOn(toolkit.data(), &RyQClientRobotToolkit::downloadMapDataComplete);
  auto loaded = spyOn(toolkit.data(), &RyQRobotToolkit::mapDataLoaded);
  auto statuses = spyOn(toolkit.data(), &RyQRobotToolkit::statusMessageChanged);
  toolkit->init();
  ASSERT_TRUE(ryqWaitFor([&] { return toolkit->isInitialized(); }));
  ASSERT_TRUE(ryqWaitFor([&] { return complete->count() == 1; }));
  EXPECT_EQ(downloading->count(), 1);
  EXPECT_EQ(complete->at(0).at(0).toInt(), toolkit->robotId());
  auto *producer = qobject_cast<RyQClientMapProducer *>(toolkit->getMapProducer());
  ASSERT_NE(producer, nullptr);
  EXPECT_EQ(RyQClientMapProducer::findProducer(toolkit->robotId()), producer);
  RyQMapData *mapData = toolkit->getMapData();
  ASSERT_NE(mapData, nullptr);
  EXPECT_EQ(mapData->mapId().toQString(), QString("office.map"));
  EXPECT_TRUE(mapData->isInitialized());
  EXPECT_EQ(pointsOf(mapData, ""), pointsOf(&serverMap, ""));
  ASSERT_GE(loaded->count(), 1);
  EXPECT_EQ(loaded->at(0).at(0).toString(), QString("office.map"));
  QStringList texts;
  for (const QVariantList &args : statuses->calls)
    texts.append(args.at(0).toString());
  EXPECT_TRUE(texts.contains("Map download complete")) << texts.join(" | ").toStdString();

  toolkit->startNonBlockingShutdown();
  toolkit->finishNonBlockingShutdown();
  delete toolkit.data();
  server.stopRunning();
  server.join();
  ryqDeliverPostedEvents();
}

// Whether a robot shows the named map: its recorded map name must be the
// same text and the same null-ness, and its toolkit must exist.
TEST(RyQClientMapProducerMatch, ARobotMatchesOnlyTheMapItRecords)
{
  RyQTestEnv env;
  const int robotId = env.getNextRobotId();
  auto *toolkit = new RyQFakeToolkit(robotId, "Kara");
  RyQRobotToolkit::setIt(toolkit);
  RyClientBase client;
  RyQClientMapProducer producer(robotId, &client, false);
  const RyQNullableString office(QString("office.map"));
  EXPECT_FALSE(producer.matchesRobotMap(robotId, office));
  env.setRobotMap(robotId, office);
  EXPECT_TRUE(producer.matchesRobotMap(robotId, office));
  EXPECT_FALSE(producer.matchesRobotMap(robotId, RyQNullableString(QString("lab.map"))));
  env.setRobotMap(robotId, RyQNullableString(QString("")));
  EXPECT_FALSE(producer.matchesRobotMap(robotId, RyQNullableString()));
  EXPECT_TRUE(producer.matchesRobotMap(robotId, RyQNullableString(QString(""))));
  // No toolkit, no match.
  const int otherId = env.getNextRobotId();
  env.setRobotMap(otherId, office);
  EXPECT_FALSE(producer.matchesRobotMap(otherId, office));
  env.removeToolkit(robotId);
  delete toolkit;
}

// A map name packet without a name ends the update, so that the next
// announcement of the server is followed.
TEST_F(MapServerTest, AMapNamePacketWithoutANameEndsTheUpdate)
{
  std::atomic<int> names{0};
  script("getMapName", [&names](RyServerClient *client) {
    if (names++ == 0)
    {
      RyNetPacket empty;
      client->sendPacketTcp(&empty);
    }
    else
    {
      sendText(client, "late.map");
    }
  });
  script("getMap", [](RyServerClient *client) {
    for (const char *line : {"2D-Map", "DATA", "1 2", ""})
      sendText(client, line);
  });
  script("mapUpdated", [](RyServerClient *) {});
  start(0);
  ASSERT_TRUE(ryqWaitFor([&] { return names.load() == 1 && !producer->isUpdateInProgress(); }));
  EXPECT_EQ(env.getRobotMapData(robotId), nullptr);
  producer->handleMapUpdatePacket(nullptr);
  ASSERT_TRUE(waitForDownloads(1));
  ASSERT_NE(env.getRobotMapData(robotId), nullptr);
  EXPECT_EQ(env.getRobotMapData(robotId)->mapId().toQString(), QString("late.map"));
  EXPECT_EQ(pointsOf(env.getRobotMapData(robotId), ""), PointList({{1, 2}}));
}

namespace {

struct TextEndCase
{
  const char *name;
  bool isWithoutData; // else a packet holding a lone NUL
};
void PrintTo(const TextEndCase &end, std::ostream *out) { *out << end.name; }

class TextMapEndTest : public MapServerTest, public ::testing::WithParamInterface<TextEndCase>
{
};

} // namespace

// The text form's map ends with an empty line: a reply without any data
// bytes is one, as much as a reply holding a lone NUL.  Either way the map
// is complete with its point and shown.
TEST_P(TextMapEndTest, AnEmptyReplyEndsTheMap)
{
  const bool isWithoutData = GetParam().isWithoutData;
  script("getMapName", [](RyServerClient *client) { sendText(client, "ended.map"); });
  script("getMap", [isWithoutData](RyServerClient *client) {
    for (const char *line : {"2D-Map", "MinPos: 5 6", "MaxPos: 5 6", "NumPoints: 1", "DATA", "5 6"})
      sendText(client, line);
    RyNetPacket end;
    if (!isWithoutData)
      end.writeString("");
    client->sendPacketTcp(&end);
  });
  script("mapUpdated", [](RyServerClient *) {});
  start(0);
  ASSERT_TRUE(waitForDownloads(1)) << producer->lastError().toStdString();
  EXPECT_TRUE(producer->lastError().isEmpty()) << producer->lastError().toStdString();
  RyQMapData *mapData = env.getRobotMapData(robotId);
  ASSERT_NE(mapData, nullptr);
  EXPECT_TRUE(mapData->isInitialized());
  EXPECT_EQ(mapData->mapId().toQString(), QString("ended.map"));
  EXPECT_EQ(pointsOf(mapData, ""), PointList({{5, 6}}));
  EXPECT_EQ(statusTexts(), QStringList({"Downloading map...", "Map download complete"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TextMapEndTest,
    ::testing::Values(TextEndCase{"NoDataBytes", true}, TextEndCase{"LoneNul", false}),
    [](const ::testing::TestParamInfo<TextEndCase> &info) { return std::string(info.param.name); });

// A map identity packet names the map to show; a short one changes nothing.
TEST_F(MapServerTest, AMapIdentityPacketNamesTheMapToShow)
{
  loadServerMap(ONE_SCAN_MAP);
  start(RyServerHandlerMap::ALL_FORMS);
  ASSERT_TRUE(waitForDownloads(1));
  QPointer<RyQMapData> other =
      env.createMapData(RyQNullableString(QString("other.map")), nullptr);
  const auto identity = [](const char *fileName, uint32_t checksumLength, int checksumBytes) {
    RyNetPacket packet;
    packet.writeString("Kara");
    packet.writeString(fileName);
    packet.writeUInt32(checksumLength);
    for (int i = 0; i < checksumBytes; ++i)
      packet.writeUInt8(static_cast<uint8_t>(i));
    packet.writeUInt32(1234);
    packet.writeInt32(99);
    // As it comes off the wire: with its header and checksum.
    packet.finish();
    packet.resetRead();
    return packet;
  };
  RyNetPacket shortPacket = identity("other.map", 4000, 2);
  producer->handleMapIdPacket(&shortPacket);
  ryqDeliverPostedEvents();
  EXPECT_EQ(env.getRobotMapName(robotId).toQString(), QString("kitchen.map"));

  RyNetPacket packet = identity("other.map", 16, 16);
  producer->handleMapIdPacket(&packet);
  ASSERT_TRUE(ryqWaitFor([&] { return env.getRobotMapData(robotId) == other.data(); }));
  EXPECT_EQ(downloading->count(), 1);
  delete other.data();
}

namespace {

struct LimitCase
{
  const char *name;
  int form;
  qint64 maxPoints;
  qint64 maxLines;
  qint64 maxTextBytes;
  const char *reason;
};
void PrintTo(const LimitCase &limit, std::ostream *out) { *out << limit.name; }

class MapLimitTest : public MapServerTest, public ::testing::WithParamInterface<LimitCase>
{
};

} // namespace

// The server decides how much map it sends, the producer how much of it it
// holds: past its limit of points, line segments or text a download is
// refused in every form with a message that says which, nothing of it is
// shown, and with limits just at the map's size the robot's next map is
// shown whole.
TEST_P(MapLimitTest, AMapPastTheLimitsIsRefused)
{
  const LimitCase &limit = GetParam();
  loadServerMap(ONE_SCAN_MAP);
  prepare = [&limit](RyQClientMapProducer *p) {
    p->setDownloadLimits(limit.maxPoints, limit.maxLines, limit.maxTextBytes);
  };
  start(limit.form);
  ASSERT_TRUE(waitForIdle());
  EXPECT_EQ(producer->lastError().toStdString(), limit.reason);
  EXPECT_EQ(complete->count(), 0);
  EXPECT_TRUE(statusTexts().contains(QString("Map download failed: %1").arg(limit.reason)))
      << statusTexts().join(" | ").toStdString();
  RyQMapData *mapData = env.getRobotMapData(robotId);
  ASSERT_NE(mapData, nullptr);
  EXPECT_FALSE(mapData->isInitialized());

  // Limits just at the map's size (6 points, 3 line segments), and the
  // robot's next map.
  producer->setDownloadLimits(6, 3, 100000);
  handler->mapChanged("kitchen2.map");
  ASSERT_TRUE(waitForDownloads(1)) << producer->lastError().toStdString();
  EXPECT_EQ(producer->getMapData()->mapId().toQString(), QString("kitchen2.map"));
  EXPECT_TRUE(producer->lastError().isEmpty());
  RyMapSimple *map = producer->getUmboMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(pointsOf(map, ""), pointsOf(&fileMap, ""));
  EXPECT_EQ(linesOf(map, ""), linesOf(&fileMap, ""));
}

INSTANTIATE_TEST_SUITE_P(
    Limits, MapLimitTest,
    ::testing::Values(
        LimitCase{"TextPoints", RyServerHandlerMap::TEXT, 5, 0, 0,
                  "the map holds more than 5 points"},
        LimitCase{"TextLines", RyServerHandlerMap::TEXT, 0, 2, 0,
                  "the map holds more than 2 lines"},
        LimitCase{"TextText", RyServerHandlerMap::TEXT, 0, 0, 100,
                  "the map holds more than 100 bytes of text"},
        LimitCase{"BinaryPoints", RyServerHandlerMap::BINARY, 5, 0, 0,
                  "the map holds more than 5 points"},
        LimitCase{"BinaryText", RyServerHandlerMap::BINARY, 0, 0, 100,
                  "the map holds more than 100 bytes of text"},
        LimitCase{"MultiScansPoints", RyServerHandlerMap::MULTI_SCANS, 5, 0, 0,
                  "the map holds more than 5 points"},
        LimitCase{"MultiScansLines", RyServerHandlerMap::MULTI_SCANS, 0, 2, 0,
                  "the map holds more than 2 lines"},
        LimitCase{"ExtendedPoints", RyServerHandlerMap::MAX_CATEGORY, 5, 0, 0,
                  "the map holds more than 5 points"},
        LimitCase{"ExtendedLines", RyServerHandlerMap::MAX_CATEGORY, 0, 2, 0,
                  "the map holds more than 2 lines"},
        LimitCase{"ExtendedText", RyServerHandlerMap::MAX_CATEGORY, 0, 0, 100,
                  "the map holds more than 100 bytes of text"}),
    [](const ::testing::TestParamInfo<LimitCase> &info) { return std::string(info.param.name); });

// A server that sends points without end in the binary form while the GUI
// thread is busy: the packets that wait for it are bounded by what the
// limits allow (12 bytes a point, 20 a line segment, the text, one packet
// more), and the download is refused on the network thread once they pass
// that, however far behind the GUI thread is.
TEST_F(MapServerTest, AnEndlessBinaryMapIsRefusedWhileItsPacketsWait)
{
  std::atomic<int> blocks{0};
  script("getMapBinary", [&blocks](RyServerClient *client) {
    sendText(client, "2D-Map");
    sendText(client, "DATA");
    std::vector<int> block{500};
    for (int i = 0; i < 500; ++i)
    {
      block.push_back(i);
      block.push_back(-i);
    }
    // Far past the limits; the server's queue takes it all.
    for (int i = 0; i < 400; ++i, ++blocks)
      sendInts(client, block);
  });
  script("getMapName", [](RyServerClient *client) { sendText(client, "endless.map"); });
  script("mapUpdated", [](RyServerClient *) {});
  prepare = [](RyQClientMapProducer *p) { p->setDownloadLimits(10000, 10, 1000); };
  start(0);
  ASSERT_TRUE(ryqWaitFor([&] { return downloading->count() == 1; }));
  // From here on the GUI thread takes none of the packets.
  QElapsedTimer timer;
  timer.start();
  while (producer->lastError().isEmpty() && timer.elapsed() < 10000)
    QThread::msleep(1);
  EXPECT_EQ(producer->lastError().toStdString(), "the map holds more than 153200 bytes of data");
  ASSERT_TRUE(waitForIdle());
  EXPECT_EQ(complete->count(), 0);
  EXPECT_TRUE(statusTexts().contains(
      "Map download failed: the map holds more than 153200 bytes of data"));
  RyQMapData *mapData = env.getRobotMapData(robotId);
  ASSERT_NE(mapData, nullptr);
  EXPECT_FALSE(mapData->isInitialized());
}
