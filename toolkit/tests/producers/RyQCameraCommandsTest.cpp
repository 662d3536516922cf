// Camera commands of the robot commander: which request each type uses,
// what each form packs, and the announcement after sending.
#include <gtest/gtest.h>

#include "RyQCameraTestSupport.h"
#include "RyQClientRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"

namespace {

using C = RyQRobotCommander;

class CameraCommandsTest : public ::testing::Test
{
protected:
  void make(std::initializer_list<std::pair<const char *, const char *>> commands)
  {
    myCollection = makeCameraCollection(&myClient, "front", commands);
    myToolkit = new RyQFakeToolkit(5);
    myToolkit->myCameraCollection = myCollection;
    RyQRobotToolkit::setIt(myToolkit);
    myCommander = new RyQClientRobotCommander(5, "robohost:7000", &myClient);
  }
  ~CameraCommandsTest() override
  {
    if (myCommander != nullptr)
      myCommander->destroy();
    myEnv.removeToolkit(5);
    delete myToolkit;
    if (myCollection != nullptr)
      myCollection->destroy();
    ryqDeliverPostedEvents();
  }
  RyNetPacket *lastSent(const char *name)
  {
    std::vector<RyNetPacket *> sent = myClient.sentOnce(name);
    return sent.empty() ? nullptr : sent.back();
  }

  RyQTestEnv myEnv;
  RyQTestClient myClient;
  RyQCameraCollectionData *myCollection = nullptr;
  RyQFakeToolkit *myToolkit = nullptr;
  RyQClientRobotCommander *myCommander = nullptr;
};

} // namespace

TEST_F(CameraCommandsTest, EachTypeUsesItsRequestAndPacksItsValues)
{
  make({{"setCameraRel", "relFront"},
        {"setCameraAbsInt", "absIntFront"},
        {"setCameraPct", "pctFront"},
        {"setCameraMode", "modeFront"}});
  RyQSignalSpy spy(myCommander, &RyQRobotCommander::cameraCommandSent);

  EXPECT_TRUE(myCommander->isCameraCommandAvailable(C::DRIVE_CAMERA, "front"));
  EXPECT_TRUE(myCommander->isCameraCommandAvailable(C::RESET_CAMERA, "front"))
    << "a reset falls back to the absolute request";
  EXPECT_FALSE(myCommander->isCameraCommandAvailable(C::DRIVE_CAMERA, "rear"));

  ASSERT_TRUE(myCommander->sendCameraCommand(C::DRIVE_CAMERA, "front", 2.0, -2.7, 0.0));
  RyNetPacket *rel = lastSent("relFront");
  ASSERT_NE(rel, nullptr);
  EXPECT_EQ(rel->readInt16(), 200);
  EXPECT_EQ(rel->readInt16(), -270);
  EXPECT_EQ(rel->readInt16(), 0);

  // Whole units in one byte each, cut rather than wrapped.
  ASSERT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_ABSOLUTE, "front", 170.0, -45.9, 3.0));
  RyNetPacket *abs = lastSent("absIntFront");
  ASSERT_NE(abs, nullptr);
  EXPECT_EQ(abs->readInt8(), 127);
  EXPECT_EQ(abs->readInt8(), -45);
  EXPECT_EQ(abs->readInt8(), 3);

  ASSERT_TRUE(myCommander->sendCameraCommand(C::RESET_CAMERA, "front"));
  EXPECT_EQ(myClient.sentOnce("absIntFront").size(), 2u);

  ASSERT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", "LookAtGoal"));
  char mode[32];
  lastSent("modeFront")->bufToStr(mode, sizeof(mode));
  EXPECT_STREQ(mode, "LookAtGoal");

  EXPECT_FALSE(myCommander->sendCameraCommand(C::DRIVE_CAMERA, "rear", 1.0, 1.0, 1.0));
  EXPECT_FALSE(myCommander->sendCameraCommand(C::DRIVE_CAMERA, "front", QString("x")));

  EXPECT_EQ(spy.size(), 0) << "announced later, on the GUI thread";
  ryqDeliverPostedEvents();
  ASSERT_EQ(spy.size(), 4);
  EXPECT_EQ(spy[0].at(0).toInt(), C::DRIVE_CAMERA);
  EXPECT_EQ(spy[0].at(1).toString(), "front");
  EXPECT_EQ(spy[2].at(0).toInt(), C::SET_CAMERA_ABSOLUTE) << "the reset went as absolute";
}

TEST_F(CameraCommandsTest, AResetRequestOfItsOwnIsPreferred)
{
  make({{"resetCamera", "resetFront"}, {"setCameraAbs", "absFront"}});
  ASSERT_TRUE(myCommander->sendCameraCommand(C::RESET_CAMERA, "front"));
  EXPECT_EQ(myClient.sentOnce("resetFront").size(), 1u);
  EXPECT_EQ(myClient.sentOnce("absFront").size(), 0u);
}
