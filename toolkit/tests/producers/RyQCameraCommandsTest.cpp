// Camera commands of the robot commander: which request each type uses
// (and its field format), what each form packs, the point that the
// "LookAtPoint" mode carries, and the announcement after sending.
#include <gtest/gtest.h>

#include "RyQCameraTestSupport.h"
#include "RyQClientRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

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

TEST_F(CameraCommandsTest, ThePacketNameOfEachTypeTellsItsFieldFormat)
{
  make({{"setCameraRel", "relFront"}, {"setCameraAbsInt", "absIntFront"},
        {"setCameraMode", "modeFront"}});
  struct Case
  {
    int type;
    const char *camera;
    QString expected;
    bool isPlain;
  };
  const Case cases[] = {
      {C::DRIVE_CAMERA, "front", "relFront", true},
      {C::SET_CAMERA_ABSOLUTE, "front", "absIntFront", false},
      {C::RESET_CAMERA, "front", "absIntFront", false},
      {C::SET_CAMERA_MODE, "front", "modeFront", true},
      {C::SET_CAMERA_PERCENT, "front", "", true},
      {C::DRIVE_CAMERA, "rear", "", true},
      {C::STOP, "front", "", true},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(std::to_string(c.type) + " " + c.camera);
    bool isPlain = !c.isPlain;
    EXPECT_EQ(myCommander->findCameraPacketName(c.type, c.camera, &isPlain), c.expected);
    EXPECT_EQ(isPlain, c.isPlain);
    EXPECT_EQ(myCommander->findCameraPacketName(c.type, c.camera), c.expected) << "no flag";
  }
}

// The mode "LookAtPoint" carries its point after the name, x and y as
// 32-bit integers.  Without both coordinates nothing goes out, a debug
// line says why and the call still answers true; coordinates that are no
// numbers send nothing and answer false.  Other modes carry no point.
TEST_F(CameraCommandsTest, LookingAtAPointCarriesThePoint)
{
  make({{"setCameraMode", "modeFront"}});
  RyQSignalSpy spy(myCommander, &RyQRobotCommander::cameraCommandSent);
  RyQTestWarnings messages;
  const QString mode = "LookAtPoint";
  const QString notSpecified =
      "RyQClientRobotCommander::sendCameraCommand: modeFront x y coords not specified";

  ASSERT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", mode, 1200, -3400));
  ASSERT_EQ(myClient.sentOnce("modeFront").size(), 1u);
  RyNetPacket *sent = lastSent("modeFront");
  char text[32];
  sent->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "LookAtPoint");
  EXPECT_EQ(sent->readInt32(), 1200);
  EXPECT_EQ(sent->readInt32(), -3400);
  EXPECT_EQ(sent->getDataReadLength(), sent->getDataLength()) << "nothing more";
  ASSERT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", mode, "15", 7));

  struct Missing
  {
    const char *what;
    QVariant x;
    QVariant y;
  };
  const Missing missing[] = {
      {"no point", QVariant(), QVariant()},
      {"no y", QVariant(5), QVariant()},
      {"no x", QVariant(), QVariant(5)},
  };
  for (const Missing &m : missing)
  {
    SCOPED_TRACE(m.what);
    EXPECT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", mode, m.x, m.y));
  }
  EXPECT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", mode));
  EXPECT_EQ(messages.debugCount(notSpecified), 4);
  EXPECT_FALSE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", mode, "left", 5));
  EXPECT_EQ(myClient.sentOnce("modeFront").size(), 2u) << "only the calls with a point";

  ASSERT_TRUE(myCommander->sendCameraCommand(C::SET_CAMERA_MODE, "front", "LookAtGoal", 1, 2));
  sent = lastSent("modeFront");
  sent->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "LookAtGoal");
  EXPECT_EQ(sent->getDataReadLength(), sent->getDataLength()) << "no point for another mode";

  ryqDeliverPostedEvents();
  EXPECT_EQ(spy.size(), 3) << "announced for what went out";
}
