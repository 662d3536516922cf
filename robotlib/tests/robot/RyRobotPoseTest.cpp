/*
 * Checks how a robot carries its range readings along when its pose is reset, and how it picks the
 * closest reading among its range sensors and its own sonar. A fake sensor with fixed answers
 * shows which sensor and which kind of query the robot used. Two tests run on a connected fixture,
 * while the sensor queries need only a bare robot.
 */
#include "RyRangeSensor.h"
#include "RyRobot.h"
#include "RySensorReading.h"

#include "LogCapture.h"
#include "RobotTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A range sensor for tests: fixed answers, records what it was asked.
class FakeRangeSensor : public RyRangeSensor
{
public:
  // The name is kept as a pointer, so it must outlive the sensor; the string literals used here
  // do.
  FakeRangeSensor(const char *name, double distance, bool locationDependent = false)
    : myName(name), myDistance(distance), myLocationDependent(locationDependent)
  {
  }
  const char *getName() const override { return myName; }
  void setRobot(RyRobot *robot) override { myRobot = robot; }
  // The limits are ignored. Angle 12 here against 13 for accumulated readings, and distances 1
  // apart, tell which query was asked.
  double closestCurrentInSector(double, double, double *angle) override
  {
    *angle = 12;
    return myDistance;
  }
  double closestAccumulatedInSector(double, double, double *angle) override
  {
    *angle = 13;
    return myDistance + 1;
  }
  double closestCurrentInBox(double, double, double, double, RyPose *pose) override
  {
    pose->setPose(myDistance, 0, 0);
    return myDistance;
  }
  double closestAccumulatedInBox(double, double, double, double, RyPose *pose) override
  {
    pose->setPose(myDistance + 1, 0, 0);
    return myDistance + 1;
  }
  void moveReadingsBy(const RyTransform &transform, bool) override
  {
    myReading = transform.apply(myReading);
  }
  // Counts instead of locking, so 0 at the end means that locks and unlocks balanced.
  int lock() override
  {
    ++myLocks;
    return 0;
  }
  int unlock() override
  {
    --myLocks;
    return 0;
  }
  bool dependsOnLocation() const override { return myLocationDependent; }

  const char *myName;
  double myDistance;
  bool myLocationDependent;
  RyRobot *myRobot = nullptr;
  RyPose myReading{500, 0, 0};
  int myLocks = 0;
};
} // namespace

TEST(RyRobotPoseTest, ResettingThePoseMovesTheReadingsAlong)
{
  ConnectedRobot fixture;
  ASSERT_TRUE(fixture.connect());
  RyRobot &robot = fixture.robot();
  FakeRangeSensor laser("laser", 900);
  robot.addRangeSensor(&laser);
  EXPECT_EQ(laser.myRobot, &robot);

  // A sonar reading 500 mm in front of the robot at the origin.
  RySensorReading *sonar = robot.getSonar(3);
  ASSERT_NE(sonar, nullptr);
  // At the robot's centre and facing ahead, the sonar adds no offset of its own, so a range of 500
  // lies at x = 500.
  sonar->setSensorPose(0, 0, 0, true);
  sonar->setReading(500, robot.getPose(), robot.getEncoderPose(),
                    robot.getRobotToWorldTransform(), robot.getCounter(), RyTime());
  ASSERT_NEAR(sonar->getX(), 500, 1e-9);

  const RyPose encoderBefore = robot.getEncoderPose();
  // The point 500 ahead turns by 90 degrees and shifts by 1000: x = 1000 + 500 * cos 90 = 1000, y
  // = 500 * sin 90 = 500. The sonar and the fake start from the same point, so both must end
  // there.
  robot.resetPoseTo(RyPose(1000, 0, 90));
  EXPECT_NEAR(robot.getX(), 1000, 1e-9);
  EXPECT_NEAR(robot.getY(), 0, 1e-9);
  EXPECT_NEAR(robot.getTh(), 90, 1e-9);
  EXPECT_EQ(robot.getEncoderPose(), encoderBefore);
  EXPECT_NEAR(sonar->getX(), 1000, 1e-9);
  EXPECT_NEAR(sonar->getY(), 500, 1e-9);
  EXPECT_NEAR(laser.myReading.getX(), 1000, 1e-9);
  EXPECT_NEAR(laser.myReading.getY(), 500, 1e-9);
  EXPECT_EQ(laser.myLocks, 0);

  // The robot believed to stand at (1000, 0, 90) is really at (0, 0, 0).
  robot.resetPoseTo(RyPose(0, 0, 0), RyPose(1000, 0, 90));
  EXPECT_NEAR(robot.getX(), 0, 1e-9);
  EXPECT_NEAR(robot.getTh(), 0, 1e-9);

  // Setting the encoder pose leaves the global pose where it is.
  robot.resetPoseTo(RyPose(300, 400, 30));
  // The two headings now differ by 140 degrees, and the robot has to absorb that between encoder
  // and global pose.
  robot.setEncoderPose(RyPose(-50, 20, 170));
  EXPECT_NEAR(robot.getX(), 300, 1e-9);
  EXPECT_NEAR(robot.getY(), 400, 1e-9);
  EXPECT_NEAR(robot.getTh(), 30, 1e-9);
  EXPECT_NEAR(robot.getEncoderPose().getTh(), 170, 1e-9);
}

TEST(RyRobotPoseTest, RangeSensorQueries)
{
  RyRobot robot("ranges", false, true, false);
  double angle = -1;
  RyRangeSensor *which = nullptr;
  // With no sensor the answer is -1 and both outputs keep what they held before the call.
  EXPECT_EQ(robot.closestCurrentReadingInSector(-45, 45, &angle, &which), -1);
  EXPECT_EQ(angle, -1);
  EXPECT_EQ(which, nullptr);

  FakeRangeSensor near("Near", 400, true), far("far", 800);
  // The farther sensor goes in first, so the nearer one cannot win merely by being first in the
  // list.
  robot.addRangeSensor(&far);
  robot.addRangeSensor(&near);
  EXPECT_TRUE(robot.hasRangeSensor(&near));
  EXPECT_EQ(robot.findRangeSensor("near"), nullptr);
  EXPECT_EQ(robot.findRangeSensor("near", true), &near);

  RyPose pose;
  EXPECT_EQ(robot.closestCurrentReadingInSector(-45, 45, &angle, &which), 400);
  EXPECT_EQ(which, &near);
  EXPECT_EQ(angle, 12);
  EXPECT_EQ(robot.closestAccumulatedReadingInSector(-45, 45, &angle, &which), 401);
  EXPECT_EQ(angle, 13);
  EXPECT_EQ(robot.closestCurrentReadingInBox(0, -100, 1000, 100, &pose, &which), 400);
  EXPECT_DOUBLE_EQ(pose.getX(), 400);
  EXPECT_EQ(robot.closestAccumulatedReadingInBox(0, -100, 1000, 100, &pose, &which), 401);
  // Without the location-dependent sensor, the other one answers; alone,
  // nothing does.
  EXPECT_EQ(robot.closestCurrentReadingInSector(-45, 45, &angle, &which, false), 800);
  EXPECT_EQ(which, &far);
  robot.removeRangeSensor("far");
  // Cleared because it still points to the far sensor from the query above.
  which = nullptr;
  // The near sensor is still in the list, so it is the last argument that leaves nothing to
  // answer.
  EXPECT_EQ(robot.closestCurrentReadingInBox(0, 0, 1, 1, &pose, &which, false), -1);
  EXPECT_EQ(which, nullptr);
  robot.removeRangeSensor(&near);
  EXPECT_TRUE(robot.getRangeSensorList()->empty());
}

TEST(RyRobotPoseTest, TheClosestSonarInASector)
{
  ConnectedRobot fixture;
  ASSERT_TRUE(fixture.connect());
  RyRobot &robot = fixture.robot();
  // The scout's front ring: 90, 50, 30, 10, -10, -30, -50, -90 degrees.
  FakeController::Motor m;
  // Pairs of sonar number and range. Sonar 7 is the closest of all, so it would win wherever the
  // sector limits were not respected.
  m.sonar = {{0, 900}, {1, 700}, {2, 700}, {3, 1200}, {4, 300}, {5, 1500}, {6, 2000}, {7, 100}};
  fixture.motor(m);
  struct Case
  {
    double start, end;
    int sonar;
  };
  // From 20 to 60 degrees sonar 1 and 2 tie at 700 and the lower number wins. From -20 to 60 sonar
  // 4 wins with 300, and no sonar faces 100 to 170, which gives -1.
  const Case cases[] = {{20, 60, 1}, {-20, 60, 4}, {-95, -60, 7}, {100, 170, -1}, {0, 20, 3}};
  for (const Case &c : cases)
  {
    EXPECT_EQ(robot.findClosestSonar(c.start, c.end), c.sonar) << c.start << " " << c.end;
    // The expected range is asked of the robot itself, so rounding in the conversion from the
    // packet does not matter.
    EXPECT_EQ(robot.findClosestSonarRange(c.start, c.end),
              c.sonar == -1 ? -1 : robot.getSonarRange(c.sonar));
  }
  // The sonar are numbered 0 to 7, so 8 is the first missing one: its range is -1 and its reading
  // null.
  EXPECT_EQ(robot.getSonarRange(8), -1);
  EXPECT_EQ(robot.getSonar(8), nullptr);
}
