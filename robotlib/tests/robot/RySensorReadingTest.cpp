/*
 * Checks two pieces of pose arithmetic: a range reading carried from the sensor through the
 * robot's frame into the world, and a bounded history of time-stamped poses that is asked for the
 * pose at some moment. Stamps come from at() where the answer must not depend on the clock, and
 * from ago() where prediction measures them against the present. Inputs are chosen so that the
 * results can be worked out by hand. Output poses are preset to odd values where a test must show
 * that a failed query leaves them alone.
 */
#include "RyInterpolation.h"
#include "RySensorReading.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A fixed stamp msec milliseconds from second 1000; msec may go down to -1000.
RyTime at(long msec)
{
  RyTime time;
  time.setSec(1000 + msec / 1000);
  time.setMSec(msec % 1000);
  // Division and remainder truncate toward zero, so -10 would give second 1000 with -10 ms;
  // borrowing a second makes it 999 s and 990 ms.
  if (msec < 0)
  {
    time.setSec(999);
    time.setMSec(1000 + msec);
  }
  return time;
}

// A time stamp msec milliseconds before now.
RyTime ago(long msec)
{
  RyTime time;
  time.addMsec(-msec);
  return time;
}
} // namespace

TEST(RySensorReadingTest, ReadingsLieAlongTheSensorInRobotAndWorld)
{
  // A sonar 100 mm ahead and 50 mm left of the centre, looking left.
  RySensorReading reading(100, 50, 90);
  EXPECT_EQ(reading.getRange(), 5000);
  EXPECT_DOUBLE_EQ(reading.getSensorDistance(), std::sqrt(100.0 * 100 + 50 * 50));
  EXPECT_NEAR(reading.getSensorAngle(), 26.565, 0.001);

  RyPose robot(1000, 2000, 90);
  RyTransform robotToWorld;
  robotToWorld.setTransform(robot);
  // Set beforehand to show that taking a new reading clears the flag.
  reading.setAdjusted(true);
  // The sensor looks along robot +y, so 400 mm out from (100, 50) is (100, 450).
  reading.setReading(400, robot, RyPose(1, 2, 3), robotToWorld, 17, at(0), true, 9);
  EXPECT_NEAR(reading.getLocalX(), 100, 1e-9);
  EXPECT_NEAR(reading.getLocalY(), 450, 1e-9);
  // Robot x is world y at heading 90; robot y points to world -x.
  EXPECT_NEAR(reading.getX(), 1000 - 450, 1e-9);
  EXPECT_NEAR(reading.getY(), 2000 + 100, 1e-9);
  EXPECT_EQ(reading.getCounterTaken(), 17u);
  EXPECT_TRUE(reading.getIgnoreThisReading());
  EXPECT_EQ(reading.getExtraInt(), 9);
  EXPECT_FALSE(reading.getAdjusted());
  EXPECT_DOUBLE_EQ(reading.getEncoderPoseTaken().getX(), 1);

  // Moving the reading moves the robot pose taken with it.
  RyTransform shift(RyPose(0, 0, 0), RyPose(10, 20, 0));
  reading.transformReading(shift);
  EXPECT_NEAR(reading.getX(), 560, 1e-9);
  EXPECT_NEAR(reading.getPoseTaken().getY(), 2020, 1e-9);
  reading.transformEncoderPose(shift);
  EXPECT_NEAR(reading.getEncoderPoseTaken().getX(), 11, 1e-9);
}

TEST(RySensorReadingTest, OffsetReadingsTruncateTheirRange)
{
  struct Case
  {
    int dx, dy, range;
  };
  // The root of 2, 1.41, becomes 1. In the last case the squares add up to 2.5e9, more than a
  // 32-bit int holds.
  const Case cases[] = {{3, 4, 5}, {1, 1, 1}, {0, 0, 0}, {-6, 8, 10}, {40000, 30000, 50000}};
  for (const Case &c : cases)
  {
    RySensorReading reading(10, 0, 0);
    reading.setReadingFromOffset(c.dx, c.dy, RyPose(), RyPose(), RyTransform(), 1, at(0));
    EXPECT_EQ(reading.getRange(), c.range) << c.dx << "," << c.dy;
    EXPECT_DOUBLE_EQ(reading.getLocalX(), 10 + c.dx);
    EXPECT_DOUBLE_EQ(reading.getLocalY(), c.dy);
  }
}

TEST(RySensorReadingTest, AnUnchangedSensorPoseIsKeptUnlessForced)
{
  RySensorReading reading(0, 0, 0);
  reading.setSensorPose(100, 0, 45);
  EXPECT_NEAR(reading.getSensorDX(), std::sqrt(0.5), 1e-12);
  // Within the heading tolerance nothing is recomputed, even a wrong cosine.
  reading.setSensorPose(100, 0, 45.000001);
  EXPECT_DOUBLE_EQ(reading.getSensorTh(), 45);
  reading.setSensorPose(100, 0, 45.000001, true);
  EXPECT_DOUBLE_EQ(reading.getSensorTh(), 45.000001);
  // y differs by 1, so the pose is taken over without forcing.
  reading.setSensorPose(100, 1, 45.000001);
  EXPECT_DOUBLE_EQ(reading.getSensorY(), 1);
}

TEST(RyInterpolationTest, AnswersFromTheHistory)
{
  RyInterpolation history(100);
  RyPose pose(7, 7, 7);
  EXPECT_EQ(history.poseAt(at(0), &pose), RyInterpolation::TOO_OLD);

  history.addPose(at(0), RyPose(0, 0, 0));
  // One reading gives no speed to extrapolate from, but its own exact time is still answered.
  EXPECT_EQ(history.poseAt(at(10), &pose), RyInterpolation::ONLY_ONE_READING);
  EXPECT_EQ(history.poseAt(at(0), &pose), RyInterpolation::INTERPOLATED);
  EXPECT_DOUBLE_EQ(pose.getX(), 0);

  history.addPose(at(100), RyPose(100, -50, 20));
  struct Case
  {
    long msec;
    int result;
    double x, y, th;
  };
  // 50 is half the interval, so each value is halved. Both end stamps count as inside, and -10
  // lies before the oldest reading, so the pose must stay at 7.
  const Case cases[] = {
    {50, RyInterpolation::INTERPOLATED, 50, -25, 10},
    {0, RyInterpolation::INTERPOLATED, 0, 0, 0},
    {100, RyInterpolation::INTERPOLATED, 100, -50, 20},
    {-10, RyInterpolation::TOO_OLD, 7, 7, 7},
  };
  for (const Case &c : cases)
  {
    pose.setPose(7, 7, 7);
    EXPECT_EQ(history.poseAt(at(c.msec), &pose), c.result) << c.msec;
    EXPECT_NEAR(pose.getX(), c.x, 1e-9) << c.msec;
    EXPECT_NEAR(pose.getY(), c.y, 1e-9) << c.msec;
    EXPECT_NEAR(pose.getTh(), c.th, 1e-9) << c.msec;
  }
}

TEST(RyInterpolationTest, HeadingsInterpolateAcrossTheBackOfTheCircle)
{
  RyInterpolation history(10);
  history.addPose(at(0), RyPose(0, 0, 170));
  // The short way from 170 to -170 is 20 degrees through 180, so halfway is 180; averaging the two
  // numbers would give 0.
  history.addPose(at(100), RyPose(0, 0, -170));
  RyPose pose;
  ASSERT_EQ(history.poseAt(at(50), &pose), RyInterpolation::INTERPOLATED);
  EXPECT_NEAR(pose.getTh(), 180, 1e-9);
}

TEST(RyInterpolationTest, PredictsForNowFromTheTwoNewestReadings)
{
  // Readings 100 ms apart, the newest 200 ms old: two more steps.
  RyInterpolation history(10);
  history.addPose(ago(300), RyPose(0, 0, 0));
  history.addPose(ago(200), RyPose(100, 10, 10));
  RyPose pose;
  // Although asked for a second ahead, the history answers for now: predicting for this stamp
  // would take 12 steps and give x = 1300.
  RyTime later;
  later.addMsec(1000);
  ASSERT_EQ(history.poseAt(later, &pose), RyInterpolation::PREDICTED);
  // The clock may move a millisecond or two while the test runs.
  EXPECT_NEAR(pose.getX(), 300, 5);
  // y and heading grow by 0.1 per millisecond and x by 1, so the three tolerances all allow 5 ms.
  EXPECT_NEAR(pose.getY(), 30, 0.5);
  EXPECT_NEAR(pose.getTh(), 30, 0.5);

  // More than 50 steps old: too far to predict.
  RyInterpolation stale(10);
  // The step is 100 ms and the newest reading 5200 ms old, which makes 52 steps.
  stale.addPose(ago(5300), RyPose(0, 0, 0));
  stale.addPose(ago(5200), RyPose(100, 0, 0));
  pose.setPose(1, 2, 3);
  EXPECT_EQ(stale.poseAt(later, &pose), RyInterpolation::TOO_FAR_AHEAD);
  EXPECT_DOUBLE_EQ(pose.getX(), 1);
}

TEST(RyInterpolationTest, CapacityDropsTheOldestReadings)
{
  RyInterpolation history(3);
  for (int i = 0; i < 5; ++i)
    history.addPose(at(i * 10), RyPose(i, 0, 0));
  // Stamps 20, 30 and 40 remain, so 10 is now before the oldest.
  EXPECT_EQ(history.getCount(), 3);
  RyPose pose;
  EXPECT_EQ(history.poseAt(at(10), &pose), RyInterpolation::TOO_OLD);
  EXPECT_EQ(history.poseAt(at(20), &pose), RyInterpolation::INTERPOLATED);

  // Shrinking drops readings at once and keeps the newest, stamp 40 with x = 4.
  history.setCapacity(1);
  EXPECT_EQ(history.getCount(), 1);
  EXPECT_EQ(history.getCapacity(), 1);
  EXPECT_EQ(history.poseAt(at(30), &pose), RyInterpolation::TOO_OLD);
  EXPECT_EQ(history.poseAt(at(40), &pose), RyInterpolation::INTERPOLATED);
  EXPECT_DOUBLE_EQ(pose.getX(), 4);
  history.clear();
  EXPECT_EQ(history.getCount(), 0);
}
