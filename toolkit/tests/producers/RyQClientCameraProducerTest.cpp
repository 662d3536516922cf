// The camera producer: hundredths or whole units, the one-shot requests and
// when the camera subject becomes initialized, modes, pausing, and its end.
#include <gtest/gtest.h>

#include "RyQCameraData.h"
#include "RyQCameraRobotToolkit.h"
#include "RyQCameraTestSupport.h"
#include "RyQClientCameraProducer.h"
#include "RyQLogLines.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

class CameraProducerTest : public ::testing::Test
{
protected:
  ~CameraProducerTest() override
  {
    delete myProducer;
    if (myData != nullptr)
      myData->destroy();
    if (myCollection != nullptr)
      myCollection->destroy();
    ryqDeliverPostedEvents();
  }

  void make(std::initializer_list<std::pair<const char *, const char *>> commands)
  {
    myCollection = makeCameraCollection(&myClient, "front", commands, myRobot.robotId());
    myProducer = new RyQClientCameraProducer("front", myCollection, &myClient);
  }
  void attach()
  {
    myData = new RyQCameraData(myRobot.robotId(), "front", myProducer);
    myProducer->setCameraData(myData);
  }
  void deliverInt16s(const char *name, std::initializer_list<int> values, int flag = -1)
  {
    RyNetPacket packet;
    for (int value : values)
      packet.writeInt16(static_cast<int16_t>(value));
    if (flag >= 0)
      packet.writeInt8(static_cast<int8_t>(flag));
    myClient.deliver(name, &packet);
  }
  void deliverModes(std::initializer_list<const char *> modes)
  {
    RyNetPacket packet;
    packet.writeUInt16(static_cast<uint16_t>(modes.size()));
    for (const char *mode : modes)
      packet.writeString(mode);
    myClient.deliver("modesFront", &packet);
  }
  void deliverMode(const char *mode, bool withPoint)
  {
    RyNetPacket packet;
    packet.writeString(mode);
    if (withPoint)
    {
      packet.writeInt32(-120);
      packet.writeInt32(45);
    }
    myClient.deliver("modeFront", &packet);
  }

  RyQTestEnv myEnv;
  RyQCameraRobotToolkit myRobot{myEnv, "front"};
  RyQTestClient myClient;
  RyQCameraCollectionData *myCollection = nullptr;
  RyQClientCameraProducer *myProducer = nullptr;
  RyQCameraData *myData = nullptr;
};

} // namespace

TEST_F(CameraProducerTest, HundredthsWinOverWholeUnits)
{
  struct Case
  {
    bool hasHundredths;
    const char *packet;
    double pan;
  };
  const Case cases[] = {{true, "posFront", 12.34}, {false, "posIntFront", 1234.0}};
  for (const Case &c : cases)
  {
    RyQTestClient client;
    RyQCameraCollectionData *collection =
      c.hasHundredths
        ? makeCameraCollection(&client, "front",
                               {{"getCameraDataInt", "posIntFront"}, {"getCameraData", "posFront"}},
                               myRobot.robotId())
        : makeCameraCollection(&client, "front", {{"getCameraDataInt", "posIntFront"}},
                               myRobot.robotId());
    auto *producer = new RyQClientCameraProducer("front", collection, &client);
    auto *data = new RyQCameraData(myRobot.robotId(), "front", producer);
    producer->setCameraData(data);
    EXPECT_EQ(producer->getDataCommand(),
              c.hasHundredths ? "getCameraData" : "getCameraDataInt");
    int interval = 0;
    EXPECT_EQ(client.requests(c.packet, &interval), 1);
    EXPECT_EQ(interval, 1000);

    RyNetPacket packet;
    packet.writeInt16(1234);
    packet.writeInt16(-500);
    packet.writeInt16(200);
    client.deliver(c.packet, &packet);
    EXPECT_DOUBLE_EQ(data->getPan(), c.pan);
    EXPECT_DOUBLE_EQ(data->getTilt(), c.hasHundredths ? -5.0 : -500.0);
    EXPECT_TRUE(data->isInitialized()) << "nothing else was asked for";
    delete producer;
    data->destroy();
    collection->destroy();
    ryqDeliverPostedEvents();
  }
}

TEST_F(CameraProducerTest, InitializedOnTheFirstPositionAfterEveryOneShotReply)
{
  make({{"getCameraData", "posFront"},
        {"getCameraInfo", "infoFront"},
        {"getCameraModeList", "modesFront"},
        {"cameraModeUpdated", "modeFront"}});
  attach();
  EXPECT_EQ(myClient.sentOnce("infoFront").size(), 1u);
  EXPECT_EQ(myClient.sentOnce("modesFront").size(), 1u);
  EXPECT_EQ(myClient.sentOnce("modeFront").size(), 1u);
  int interval = 0;
  EXPECT_EQ(myClient.requests("modeFront", &interval), 1);
  EXPECT_EQ(interval, -1);

  RyQTestWarnings warnings;
  deliverInt16s("posFront", {100, 200, 300});
  EXPECT_DOUBLE_EQ(myData->getZoom(), 3.0);
  EXPECT_FALSE(myData->isInitialized());

  deliverInt16s("infoFront", {-9000, 9000, -3000, 3000, 0, 2000}, 1);
  EXPECT_DOUBLE_EQ(myData->getMinPan(), -90.0);
  EXPECT_DOUBLE_EQ(myData->getMaxZoom(), 20.0);
  EXPECT_TRUE(myData->hasCameraInfo());
  deliverModes({"Position", "LookAtGoal", "LookAtPoint"});
  EXPECT_TRUE(myData->isModeAvailable("LookAtGoal"));
  deliverMode("LookAtPoint", true);
  EXPECT_EQ(myData->getCameraMode(), "LookAtPoint");
  EXPECT_EQ(myData->getCameraModeParams(), (QList<QVariant>{-120, 45}));
  EXPECT_FALSE(myData->isInitialized()) << "only a position packet initializes";

  deliverInt16s("posFront", {100, 200, 300});
  deliverInt16s("posFront", {100, 200, 400});
  EXPECT_TRUE(myData->isInitialized());
  EXPECT_EQ(warnings.debugs().filter("checkInit() front all data received").size(), 1);

  deliverMode("Position", false);
  EXPECT_EQ(myData->getCameraMode(), "Position");
  EXPECT_TRUE(myData->getCameraModeParams().isEmpty());
}

TEST_F(CameraProducerTest, MalformedPacketsChangeNothing)
{
  make({{"getCameraData", "posFront"},
        {"getCameraInfo", "infoFront"},
        {"getCameraModeList", "modesFront"}});
  attach();
  RyLogLines log;
  deliverInt16s("posFront", {100, 200}); // zoom missing
  EXPECT_EQ(myData->getPan(), 0.0);
  deliverInt16s("infoFront", {1, 2, 3}); // half the limits
  EXPECT_FALSE(myData->hasCameraInfo());

  RyNetPacket packet; // 60000 names announced, one present
  packet.writeUInt16(60000);
  packet.writeString("Position");
  myClient.deliver("modesFront", &packet);
  EXPECT_FALSE(myData->hasModeList());
  EXPECT_EQ(log.count("short packet for front dropped"), 2);
  EXPECT_TRUE(log.contains("mode list of front refused"));
}

TEST_F(CameraProducerTest, ZeroIntervalRequestsNoPositionAndInitializesAtOnce)
{
  myCollection = new RyQCameraCollectionData(myRobot.robotId());
  delete myProducer;
  // No position request: the camera has only its limits.
  myCollection->addCamera("front", "ptz", "", "");
  myCollection->addCameraCommand("front", "getCameraInfo", "infoFront", 0);
  myClient.offer({"infoFront"});
  myProducer = new RyQClientCameraProducer("front", myCollection, &myClient);
  attach();
  EXPECT_TRUE(myData->isInitialized());
  EXPECT_EQ(myProducer->getRequestInterval(), -1);
}

TEST_F(CameraProducerTest, PauseStopsThePositionRequestOnceAndResumeRestartsIt)
{
  make({{"getCameraData", "posFront"}});
  attach();
  auto stops = [this]() {
    int count = 0;
    for (RyNetPacket &packet : myClient.mySent)
      if (packet.getCommand() == 130)
        ++count;
    return count;
  };
  myProducer->resume();
  EXPECT_EQ(myClient.requests("posFront"), 1) << "resume without pause does nothing";
  myProducer->pause();
  myProducer->pause();
  EXPECT_EQ(stops(), 1);
  EXPECT_TRUE(myProducer->isPaused());
  myProducer->resume();
  EXPECT_EQ(myClient.requests("posFront"), 2);

  RyQTestWarnings warnings;
  myProducer->setCameraData(myData);
  EXPECT_EQ(warnings.warnings().filter("myCameraData == NULL").size(), 1);
}

TEST_F(CameraProducerTest, PacketsBeforeAttachAndAfterTheEndAreRefused)
{
  make({{"getCameraData", "posFront"}});
  {
    RyQTestWarnings warnings;
    RyNetPacket packet;
    myProducer->handleDataPacket(&packet);
    EXPECT_EQ(warnings.warnings().filter("myCameraData != NULL").size(), 1);
  }
  attach();
  myProducer->stopProduction();
  EXPECT_EQ(myData->getProducer(), nullptr);
  deliverInt16s("posFront", {100, 200, 300});
  EXPECT_EQ(myData->getPan(), 0.0);

  // A producer deleted without being stopped unregisters itself.
  RyQCameraData *other = new RyQCameraData(myRobot.robotId(), "front", nullptr);
  auto *second = new RyQClientCameraProducer("front", myCollection, &myClient);
  second->setCameraData(other);
  delete second;
  deliverInt16s("posFront", {100, 200, 300}); // ASan sees a call into it
  EXPECT_EQ(other->getPan(), 0.0);
  other->destroy();
}
