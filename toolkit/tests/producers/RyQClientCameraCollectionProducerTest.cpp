// The camera collection producer: a server's camera list with each
// camera's requests and parameters, replaced whole when the server says it
// changed; parameter values in both directions; lists that lie about their
// length refused; and the built-in camera of a server without a list.

#include <gtest/gtest.h>

#include "RyClientArg.h"
#include "RyConfigArg.h"
#include "RyNetPacket.h"
#include "RyQCameraCollectionData.h"
#include "RyQLogLines.h"
#include "RyQSignalSpy.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

struct Command
{
  const char *command;
  const char *request;
  int interval;
};

void writeCamera(RyNetPacket *packet, const char *name, std::vector<Command> commands,
                 std::vector<RyConfigArg> params)
{
  packet->writeString(name);
  packet->writeString("ptz");
  packet->writeString("");
  packet->writeString("");
  packet->writeInt16(static_cast<int16_t>(commands.size()));
  for (const Command &c : commands)
  {
    packet->writeString(c.command);
    packet->writeString(c.request);
    packet->writeInt32(c.interval);
  }
  packet->writeInt16(static_cast<int16_t>(params.size()));
  RyClientArg writer(false, 4);
  for (const RyConfigArg &p : params)
    writer.createPacket(p, packet);
}

int intParam(RyQCameraCollectionData *cameras, const char *camera, const char *name)
{
  RyConfigArg param;
  if (!cameras->getParam(camera, name, &param))
    return -999;
  return param.getInt();
}

} // namespace

TEST(RyQClientCameraCollectionProducer, TheListIsReadAndReplacedWholeOnAnUpdate)
{
  RyQTestWarnings warnings;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getCameraList", "cameraListUpdated", "cameraParamUpdated", "setCameraParams",
                  "frontData"});
  RyQTestClient *client = toolkit->client();
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  EXPECT_EQ(client->sentOnce("getCameraList").size(), 1u);
  EXPECT_EQ(client->requests("cameraListUpdated"), 1);
  EXPECT_EQ(client->requests("cameraParamUpdated"), 1);
  RyQSignalSpy camerasChanged(cameras, &RyQCameraCollectionData::camerasChanged);
  RyQSignalSpy dataChanged(cameras, &RyQDataSubject::dataChanged);
  // The front camera's position is asked for every 100 ms.
  RyQIntervalGuard interval(*toolkit, toolkit->getIntervalKey("front_CameraData"), 100);

  RyNetPacket list;
  list.writeInt16(2);
  writeCamera(&list, "front", {{"getCameraData", "frontData", 100}, {"getPicture", "frontPic", 200}},
              {RyConfigArg("Brightness", 5, "", 0, 10), RyConfigArg("Gain", 1, "", 0, 3)});
  writeCamera(&list, "rear", {{"getVideo", "rearVideo", 100}}, {});
  client->deliver("getCameraList", &list);
  pump();
  EXPECT_EQ(camerasChanged.size(), 1) << "the whole list is announced once";
  EXPECT_EQ(dataChanged.size(), 1);
  // The collection is initialised once the position of its one camera that
  // has one has come: making that camera's data asked for it.
  EXPECT_FALSE(cameras->isInitialized());
  EXPECT_EQ(client->requests("frontData"), 1);
  RyNetPacket position;
  position.writeInt16(1234);
  position.writeInt16(-250);
  position.writeInt16(100);
  client->deliver("frontData", &position);
  pump();
  EXPECT_TRUE(cameras->isInitialized());
  EXPECT_EQ(cameras->getCameraNames(), QStringList({"front", "rear"}));
  EXPECT_EQ(cameras->getDisplayName("front"), "front");
  EXPECT_EQ(cameras->getCommandName("front", "getPicture"), "frontPic");
  EXPECT_EQ(cameras->getCommandInterval("front", "getCameraData"), 100);
  EXPECT_EQ(cameras->getParamNames("front"), QStringList({"Brightness", "Gain"}));

  // A value from the server; an unknown name stops the reading of that
  // update, so the bytes after it are not taken for a name.
  RyNetPacket values;
  values.writeString("front");
  values.writeString("Gain");
  values.writeInt32(2);
  values.writeString("Contrast");
  values.writeInt32(9);
  values.writeString("Brightness");
  values.writeInt32(8);
  values.writeString("");
  client->deliver("cameraParamUpdated", &values);
  pump();
  EXPECT_EQ(intParam(cameras, "front", "Gain"), 2);
  EXPECT_EQ(intParam(cameras, "front", "Brightness"), 5);

  // The user's change goes to the server.
  RyConfigArg brightness;
  ASSERT_TRUE(cameras->getParam("front", "Brightness", &brightness));
  brightness.setInt(7);
  ASSERT_TRUE(cameras->changeParam("front", brightness));
  pump();
  std::vector<RyNetPacket *> sent = client->sentOnce("setCameraParams");
  ASSERT_EQ(sent.size(), 1u);
  char text[512];
  sent[0]->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "front");
  sent[0]->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "Brightness");
  EXPECT_EQ(sent[0]->readInt32(), 7);

  // The server's reply only says it saved the value.
  RyQSignalSpy saved(cameras, &RyQCameraCollectionData::paramSaved);
  RyNetPacket reply;
  reply.writeString("front");
  reply.writeString("Brightness");
  reply.writeInt32(3);
  reply.writeString("");
  client->deliver("setCameraParams", &reply);
  pump();
  EXPECT_EQ(saved.size(), 1);
  EXPECT_EQ(intParam(cameras, "front", "Brightness"), 7);

  // The list changed on the server: asked again and replaced whole.
  RyNetPacket updated;
  client->deliver("cameraListUpdated", &updated);
  EXPECT_EQ(client->sentOnce("getCameraList").size(), 2u);
  RyNetPacket newList;
  newList.writeInt16(1);
  writeCamera(&newList, "mast", {{"getCameraData", "mastData", 100}}, {});
  client->deliver("getCameraList", &newList);
  pump();
  EXPECT_EQ(cameras->getCameraNames(), QStringList({"mast"}));
  EXPECT_EQ(camerasChanged.size(), 2);
  EXPECT_TRUE(cameras->isInitialized()) << "it stays initialised";

  // A list without cameras empties the collection, and says so.
  RyNetPacket emptyList;
  emptyList.writeInt16(0);
  client->deliver("getCameraList", &emptyList);
  pump();
  EXPECT_TRUE(cameras->isEmpty());
  EXPECT_EQ(camerasChanged.size(), 3);
}

TEST(RyQClientCameraCollectionProducer, ListsThatLieAboutTheirLengthChangeNothing)
{
  RyQTestWarnings warnings;
  RyLogLines log;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getCameraList", "cameraListUpdated", "cameraParamUpdated"});
  RyQTestClient *client = toolkit->client();
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  RyNetPacket list;
  list.writeInt16(1);
  writeCamera(&list, "front", {{"getCameraData", "frontData", 100}}, {});
  client->deliver("getCameraList", &list);

  RyNetPacket liar;
  liar.writeInt16(30000);
  writeCamera(&liar, "ghost", {}, {});
  client->deliver("getCameraList", &liar);
  pump();
  EXPECT_EQ(cameras->getCameraNames(), QStringList({"front"}));
  EXPECT_TRUE(log.contains("refused a camera list of 30000 cameras"));

  // A camera claiming 20000 commands ends the list at that camera; the
  // one before it stays.
  RyNetPacket lyingCamera;
  lyingCamera.writeInt16(2);
  writeCamera(&lyingCamera, "left", {}, {});
  lyingCamera.writeString("right");
  lyingCamera.writeString("ptz");
  lyingCamera.writeString("");
  lyingCamera.writeString("");
  lyingCamera.writeInt16(20000);
  client->deliver("getCameraList", &lyingCamera);
  pump();
  EXPECT_EQ(cameras->getCameraNames(), QStringList({"left"}));
  EXPECT_TRUE(log.contains("claims more commands than its packet holds"));
}

TEST(RyQClientCameraCollectionProducer, AServerWithoutAListHasItsBuiltInCamera)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  RyQTestClient *client = toolkit->client();
  toolkit->offer({"cameraUpdate", "sendVideo", "camera"});
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  // Initialised on the GUI thread's next turns, once the camera's data is:
  // its position is asked for at the preferences' interval and arrives.
  pump();
  RyNetPacket position;
  position.writeInt16(0);
  position.writeInt16(0);
  position.writeInt16(0);
  client->deliver("cameraUpdate", &position);
  pump();
  EXPECT_TRUE(cameras->isInitialized());
  EXPECT_EQ(cameras->getCameraNames(), QStringList({"Camera"}));
  EXPECT_EQ(cameras->getCameraType("Camera"), "VCC4");
  EXPECT_EQ(cameras->getCommandName("Camera", "getCameraDataInt"), "cameraUpdate");
  EXPECT_EQ(cameras->getCommandName("Camera", "getVideo"), "sendVideo");
  EXPECT_EQ(cameras->getCommandName("Camera", "setCameraRelInt"), "camera");
  EXPECT_TRUE(cameras->getCommandName("Camera", "setCameraAbsInt").isEmpty());
  EXPECT_TRUE(toolkit->client()->sentOnce("cameraUpdate").empty()) << "nothing is asked for";
  EXPECT_EQ(toolkit->getCameraCollectionData(), cameras);
}

TEST(RyQClientCameraCollectionProducer, AServerWithoutCamerasHasAnEmptyCollection)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"update"});
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  ASSERT_NE(cameras, nullptr);
  EXPECT_TRUE(cameras->isEmpty());
  pump();
  EXPECT_TRUE(cameras->isInitialized());
}
