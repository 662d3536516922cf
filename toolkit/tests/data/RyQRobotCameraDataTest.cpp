// The robot's and the cameras' data subjects: the footprint figures, the
// pan-tilt-zoom notices, the copies, and the camera directory.
#include <gtest/gtest.h>

#include <QObject>
#include <functional>
#include <limits>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQPoseData.h"
#include "RyQRobotData.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::pump;

namespace {

int noticesAfter(RyQDataSubject &subject, const std::function<void()> &change)
{
  pump();
  int count = 0;
  QObject context;
  QObject::connect(&subject, &RyQDataSubject::dataChanged, &context, [&count]() { ++count; });
  change();
  pump();
  return count;
}

} // namespace

TEST(RyQRobotData, FootprintIsUnknownUntilReportedAndLengthNeedsBothHalves)
{
  RyQRobotData data(3);
  EXPECT_EQ(data.objectName(), "Robot Data");
  EXPECT_EQ(data.robotId(), 3);
  EXPECT_TRUE(data.hasHeading());
  EXPECT_EQ(data.getRobotWidth(), -1);
  EXPECT_EQ(data.getRobotLength(), -1);
  EXPECT_EQ(data.getRobotLengthFront(), -1);
  EXPECT_EQ(data.getRobotLengthRear(), -1);

  struct Case
  {
    int front, rear, length;
  };
  const Case cases[] = {{300, 200, 500}, {300, -1, -1}, {-1, 200, -1}, {0, 0, 0}};
  for (const Case &c : cases) {
    data.setPhysicalInfo("type", nullptr, 400, c.front, c.rear, true);
    EXPECT_EQ(data.getRobotLength(), c.length) << c.front << "/" << c.rear;
  }
  EXPECT_EQ(data.getRobotSubType(), "");
  EXPECT_EQ(data.getRobotType(), "type");
  EXPECT_TRUE(data.hasLateralVelocity());
  // every report notifies, also an unchanged one
  data.setInitialized(true);
  EXPECT_EQ(1, noticesAfter(data, [&]() { data.setPhysicalInfo("type", "", 400, 0, 0, true); }));
}

TEST(RyQRobotData, CopiesCarryPoseAndFootprintAndRefuseOtherKinds)
{
  RyQTestWarnings warnings;
  RyQRobotData data(5);
  data.setPose(100, -200, 45);
  data.setPhysicalInfo("t", "sub", 400, 300, 100, false);
  std::unique_ptr<RyQCoordDataSubject> copy(data.clone());
  RyQRobotData *robot = qobject_cast<RyQRobotData *>(copy.get());
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->robotId(), 5);
  int x = 0, y = 0;
  double th = 0;
  robot->getPose(&x, &y, &th);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, -200);
  EXPECT_DOUBLE_EQ(th, 45);
  robot->getPose(nullptr, nullptr, nullptr);
  EXPECT_EQ(robot->getRobotSubType(), "sub");
  EXPECT_EQ(robot->getRobotLength(), 400);
  EXPECT_EQ(robot->getRobotProducer(), nullptr);

  RyQPoseData pose(0, RyQPoseData::HEADING_REQUIRED, false);
  data.copyDataTo(&pose);
  EXPECT_EQ(warnings.assertCount("robotTarget != NULL"), 1);
  EXPECT_EQ(pose.x(), 0);
}

TEST(RyQCameraData, PanTiltZoomNotifiesOnlyChangesAndNaNIsOne)
{
  RyQCameraData camera(2, "front");
  EXPECT_EQ(camera.cameraName(), "front");
  EXPECT_EQ(camera.objectName(), "Camera Data");
  camera.setPanTiltZoom(10, 20, 3);
  EXPECT_EQ(0, noticesAfter(camera, [&]() { camera.setPanTiltZoom(10, 20, 3); }));
  EXPECT_EQ(1, noticesAfter(camera, [&]() { camera.setPanTiltZoom(10, 21, 3); }));
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(1, noticesAfter(camera, [&]() { camera.setPanTiltZoom(10, 21, nan); }));
  EXPECT_EQ(1, noticesAfter(camera, [&]() { camera.setPanTiltZoom(10, 21, nan); }));
  EXPECT_EQ(1, noticesAfter(camera, [&]() { camera.setPan(10); }));
  EXPECT_DOUBLE_EQ(camera.getTilt(), 21);

  camera.setPanTiltZoom(-30, 5, 2);
  camera.setPose(10, 20, 90);
  std::unique_ptr<RyQCoordDataSubject> copy(camera.clone());
  RyQCameraData *other = qobject_cast<RyQCameraData *>(copy.get());
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(other->cameraName(), "front");
  EXPECT_EQ(other->robotId(), 2);
  EXPECT_DOUBLE_EQ(other->getPan(), -30);
  EXPECT_DOUBLE_EQ(other->getZoom(), 2);
  EXPECT_EQ(other->x(), 10);
  EXPECT_DOUBLE_EQ(other->heading(), 90);
}

// A copy carries the camera's position and limits, but neither whether
// the limits are known nor the modes: those stay the target's own.
TEST(RyQCameraData, CopiesCarryPositionAndLimitsButNotInfoOrModes)
{
  RyQCameraData camera(2, "front");
  camera.setPanTiltZoom(-30, 5, 2);
  camera.setCameraInfo(-90, 90, -30, 30, 1, 8, false);
  camera.setCameraModeList({"Position", "LookAtGoal"});
  ASSERT_TRUE(camera.setCameraMode("LookAtGoal"));

  std::unique_ptr<RyQCoordDataSubject> copy(camera.clone());
  RyQCameraData *clone = qobject_cast<RyQCameraData *>(copy.get());
  ASSERT_NE(clone, nullptr);
  EXPECT_DOUBLE_EQ(clone->getPan(), -30);
  EXPECT_DOUBLE_EQ(clone->getMinPan(), -90);
  EXPECT_DOUBLE_EQ(clone->getMaxTilt(), 30);
  EXPECT_DOUBLE_EQ(clone->getMaxZoom(), 8);
  EXPECT_FALSE(clone->hasCameraInfo());
  EXPECT_FALSE(clone->hasModeList());
  EXPECT_TRUE(clone->getCameraModeList().isEmpty());
  EXPECT_TRUE(clone->getCameraMode().isEmpty());

  RyQCameraData target(3, "rear");
  target.setCameraModeList({"Position"});
  ASSERT_TRUE(target.setCameraMode("Position"));
  camera.copyDataTo(&target);
  EXPECT_EQ(target.cameraName(), "rear");
  EXPECT_DOUBLE_EQ(target.getTilt(), 5);
  EXPECT_DOUBLE_EQ(target.getMinZoom(), 1);
  EXPECT_FALSE(target.hasCameraInfo());
  EXPECT_EQ(target.getCameraModeList(), QStringList({"Position"}));
  EXPECT_EQ(target.getCameraMode(), "Position");
}

TEST(RyQCameraCollectionData, DirectoryOfCamerasByName)
{
  RyQTestWarnings warnings;
  RyQCameraCollectionData cameras(4);
  EXPECT_EQ(cameras.objectName(), "Camera Collection");
  EXPECT_EQ(cameras.robotId(), 4);
  EXPECT_TRUE(cameras.isEmpty());
  EXPECT_TRUE(cameras.addCamera("rear", "ptz", "", ""));
  EXPECT_TRUE(cameras.addCamera("front", "fixed", "Front camera", "Fixed"));
  EXPECT_FALSE(cameras.addCamera("front", "ptz", "", ""));
  EXPECT_EQ(warnings.debugCount("RyQCameraCollectionData::addCamera() camera front already exists"), 1);
  EXPECT_FALSE(cameras.addCamera("", "ptz", "", ""));
  EXPECT_EQ(warnings.assertCount("!RyQ::isStringEmpty(cameraName)"), 1);

  EXPECT_EQ(cameras.getCameraNames(), QStringList({"front", "rear"}));
  EXPECT_EQ(cameras.getDisplayName("rear"), "rear");
  EXPECT_EQ(cameras.getDisplayType("rear"), "ptz");
  EXPECT_EQ(cameras.getDisplayName("front"), "Front camera");
  EXPECT_TRUE(cameras.getDisplayName("side").isNull());
  // without a camera producer no camera has a data subject
  EXPECT_EQ(cameras.getCameraData("front"), nullptr);
  EXPECT_EQ(cameras.getCameraData("side"), nullptr);

  // The generic commands a camera has a request for.
  EXPECT_TRUE(cameras.addCameraCommand("front", "setCameraRel", "relFront", 0));
  EXPECT_TRUE(cameras.addCameraCommand("front", "getCameraData", "dataFront", 200));
  EXPECT_EQ(cameras.getCommandNames("front"), QStringList({"getCameraData", "setCameraRel"}));
  EXPECT_TRUE(cameras.getCommandNames("rear").isEmpty());
  EXPECT_TRUE(cameras.getCommandNames("side").isEmpty());
  EXPECT_TRUE(cameras.hasCommand("front", "setCameraRel"));
  EXPECT_FALSE(cameras.hasCommand("front", "setCameraAbs"));
  EXPECT_FALSE(cameras.hasCommand("side", "setCameraRel"));

  EXPECT_TRUE(cameras.removeCamera("rear"));
  EXPECT_FALSE(cameras.removeCamera("rear"));
  EXPECT_FALSE(cameras.hasCamera("rear"));
  EXPECT_TRUE(cameras.hasCamera("front"));
}
