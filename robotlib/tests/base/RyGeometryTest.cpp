/*
 * Checks the plane geometry classes: poses, lines, segments and the transform between two frames.
 * The cases concentrate on conventions that callers depend on: headings in degrees wrapped into
 * one range, equality within a small tolerance, -1 for a distance that does not exist, and output
 * poses left alone when no crossing is found. Poses that come out of a calculation are compared
 * through expectNear, which allows for rounding and for the wrap of the heading.
 */
#include "RyLine.h"
#include "RyLineSegment.h"
#include "RyPose.h"
#include "RyPoseWithTime.h"
#include "RyTransform.h"

#include "CapturedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <vector>

namespace
{
// Headings are compared by their wrapped difference, so 180 and -179.9999999 count as close
// although the plain numbers lie almost 360 apart.
void expectNear(const RyPose &expected, const RyPose &actual)
{
  EXPECT_NEAR(expected.getX(), actual.getX(), 1e-6);
  EXPECT_NEAR(expected.getY(), actual.getY(), 1e-6);
  EXPECT_NEAR(0, RyMathUtil::angleDifference(expected.getTh(), actual.getTh()), 1e-6);
}
}

TEST(RyPose, HeadingIsNormalised)
{
  EXPECT_DOUBLE_EQ(-170, RyPose(0, 0, 190).getTh());
  RyPose pose;
  // The range leaves out -180 and includes 180, so that this direction has a single value.
  pose.setTh(-180);
  EXPECT_DOUBLE_EQ(180, pose.getTh());
  pose.setPose(1, 2, 370);
  EXPECT_DOUBLE_EQ(10, pose.getTh());
  pose.setPose(RyPose(3, 4, -190));
  EXPECT_DOUBLE_EQ(170, pose.getTh());
  // 100 + 90 = 190 wraps to -170, and -100 - 90 = -190 wraps to 170: the operators normalise just
  // as the setters do.
  EXPECT_DOUBLE_EQ(-170, (RyPose(0, 0, 100) + RyPose(0, 0, 90)).getTh());
  EXPECT_DOUBLE_EQ(170, (RyPose(0, 0, -100) - RyPose(0, 0, 90)).getTh());
}

TEST(RyPose, ComparisonsUseTolerance)
{
  // An offset of 1e-9 counts as equal and one of 1e-7 as different, so the tolerance lies between
  // them. The order goes by x, then y, then heading: (0, 9) comes before (1, 0) because x decides
  // first.
  const struct
  {
    RyPose a, b;
    bool equal, notEqual, less;
  } cases[] = {
      {RyPose(1, 2, 3), RyPose(1 + 1e-9, 2, 3), true, false, false},
      {RyPose(1, 2, 3), RyPose(1 + 1e-7, 2, 3), false, true, true},
      {RyPose(1, 2, 3), RyPose(1, 2 - 1e-7, 3), false, true, false},
      {RyPose(1, 2, 3), RyPose(1, 2, 3 + 1e-7), false, true, true},
      {RyPose(0, 9, 0), RyPose(1, 0, 0), false, true, true},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(testing::Message() << c.b.getX() << " " << c.b.getY() << " " << c.b.getTh());
    EXPECT_EQ(c.equal, c.a == c.b);
    EXPECT_EQ(c.notEqual, c.a != c.b);
    EXPECT_EQ(c.less, c.a < c.b);
    // A pose must not be less than itself, or the std::sort below would have undefined behaviour.
    EXPECT_FALSE(c.a < c.a);
  }

  std::vector<RyPose> poses = {RyPose(0, 5), RyPose(0, 1), RyPose(-1, 9)};
  std::sort(poses.begin(), poses.end());
  EXPECT_EQ(RyPose(-1, 9), poses[0]);
  EXPECT_EQ(RyPose(0, 1), poses[1]);
  EXPECT_EQ(RyPose(0, 5), poses[2]);
}

TEST(RyPose, DistancesAnglesAndLog)
{
  const RyPose origin;
  EXPECT_DOUBLE_EQ(5, origin.distanceTo(RyPose(3, 4)));
  EXPECT_DOUBLE_EQ(25, origin.squaredDistanceTo(RyPose(3, -4)));
  EXPECT_DOUBLE_EQ(90, origin.angleTo(RyPose(0, 10)));
  // Angles run counterclockwise from the x axis, and the third quadrant gives -135 instead of 225.
  EXPECT_DOUBLE_EQ(-135, origin.angleTo(RyPose(-1, -1)));

  CapturedLog log(RyLog::Terse);
  // Coordinates are logged as rounded whole numbers and the heading with one decimal: -5.6 becomes
  // -6 and 33.33 becomes 33.3.
  RyPose(1234.4, -5.6, 33.33).log();
  EXPECT_EQ("1234 -6 33.3\n", log.text());
}

TEST(RyLine, IntersectionsAndPerpendiculars)
{
  RyPose crossing;
  EXPECT_TRUE(RyLine(0, 0, 10, 10).intersects(RyLine(0, 10, 10, 0), &crossing));
  expectNear(RyPose(5, 5, 0), crossing);

  // The 7s make a write by the failing call visible: parallel lines must leave the output pose as
  // it was.
  RyPose untouched(7, 7, 7);
  EXPECT_FALSE(RyLine(0, 0, 10, 0).intersects(RyLine(0, 5, 10, 5), &untouched));
  EXPECT_EQ(RyPose(7, 7, 7), untouched);

  const RyLine horizontal(0, 0, 10, 0);
  // A line has no ends, so x = 50 lies beyond both defining points and still has its foot at (50,
  // 0).
  EXPECT_DOUBLE_EQ(5, horizontal.perpendicularDistance(RyPose(50, 5)));
  EXPECT_DOUBLE_EQ(25, horizontal.perpendicularSquaredDistance(RyPose(-50, -5)));
  // A line through one point twice has no direction: no foot is found.
  EXPECT_EQ(-1, RyLine(1, 1, 1, 1).perpendicularDistance(RyPose(0, 0)));
}

TEST(RyLineSegment, DistancesNeedTheFootWithinTheSegment)
{
  const RyLineSegment segment(0, 0, 10, 0);
  EXPECT_DOUBLE_EQ(5, segment.perpendicularDistance(RyPose(5, 5)));
  EXPECT_DOUBLE_EQ(25, segment.perpendicularSquaredDistance(RyPose(5, 5)));
  // The foot (5, 0) lies before the segment's start at x = 6, so both distances give -1. A caller
  // has to check for a negative result before using it as a length.
  EXPECT_EQ(-1, RyLineSegment(6, 0, 10, 0).perpendicularDistance(RyPose(5, 5)));
  EXPECT_EQ(-1, RyLineSegment(6, 0, 10, 0).perpendicularSquaredDistance(RyPose(5, 5)));
  // The foot falls on the end point (10, 0) itself, which still counts as within the segment, here
  // with the ends in reverse order.
  EXPECT_DOUBLE_EQ(5, RyLineSegment(10, 0, 0, 0).perpendicularDistance(RyPose(10, 5)));

  const RyLineSegment vertical(3, 0, 3, 10);
  EXPECT_TRUE(vertical.containsLinePoint(RyPose(3, 4)));
  // Only the position along the segment is looked at: (99, 4) is far off the line, but its y lies
  // between 0 and 10.
  EXPECT_TRUE(vertical.containsLinePoint(RyPose(99, 4)));
  EXPECT_FALSE(vertical.containsLinePoint(RyPose(3, 11)));

  RyPose crossing;
  EXPECT_TRUE(segment.intersects(RyLine(5, -1, 5, 1), &crossing));
  expectNear(RyPose(5, 0), crossing);
  RyPose untouched(1, 1);
  // The segment's line would be met at (20, 0), past the end at x = 10, so no crossing is
  // reported.
  EXPECT_FALSE(segment.intersects(RyLine(20, -1, 20, 1), &untouched));
  EXPECT_EQ(RyPose(1, 1), untouched);
}

TEST(RyLineSegment, ComparisonsUseTolerance)
{
  const RyLineSegment a(1, 2, 3, 4);
  EXPECT_TRUE(a == RyLineSegment(1, 2, 3, 4 + 1e-9));
  EXPECT_FALSE(a != RyLineSegment(1, 2, 3, 4 + 1e-9));
  EXPECT_TRUE(a != RyLineSegment(1, 2, 3, 4 + 1e-7));
  EXPECT_TRUE(a < RyLineSegment(1, 2, 3, 4 + 1e-7));
  EXPECT_FALSE(a < RyLineSegment(1, 2, 3, 4 + 1e-9));
  // The start point decides before the end point: y of 2 against 3 settles it, although (0, 0) is
  // smaller than (3, 4).
  EXPECT_TRUE(a < RyLineSegment(1, 3, 0, 0));
  EXPECT_FALSE(RyLineSegment(1, 3, 0, 0) < a);

  RyLineSegment copy(a);
  EXPECT_DOUBLE_EQ(a.getLine().getC(), copy.getLine().getC());
}

TEST(RyTransform, CarriesPosesAndInvertsExactly)
{
  const RyTransform identity;
  const RyPose p(12, -7, 33);
  expectNear(p, identity.apply(p));
  expectNear(p, identity.applyInverse(p));

  const struct
  {
    RyPose from, to;
  } pairs[] = {
      {RyPose(0, 0, 0), RyPose(100, 50, 90)},
      {RyPose(1000, -200, 170), RyPose(-30, 40, -170)},
      {RyPose(5, 5, 45), RyPose(5, 5, 45)},
  };
  for (const auto &c : pairs)
  {
    SCOPED_TRACE(testing::Message() << c.to.getX() << "," << c.to.getY() << "," << c.to.getTh());
    // The transform carries the first pose onto the second, and p, which belongs to neither, has
    // to survive the round trip. In the second pair the turn from 170 to -170 is 20 degrees across
    // the wrap.
    const RyTransform t(c.from, c.to);
    expectNear(c.to, t.apply(c.from));
    expectNear(p, t.applyInverse(t.apply(p)));
  }

  // A pose's own frame into the frame it is given in.
  RyTransform frame;
  frame.setTransform(RyPose(100, 0, 90));
  // (10, 0) turned by 90 degrees is (0, 10), and adding the frame's origin (100, 0) gives (100,
  // 10).
  expectNear(RyPose(100, 10, 90), frame.apply(RyPose(10, 0, 0)));
  EXPECT_DOUBLE_EQ(90, frame.getTh());

  std::list<RyPose> poses = {RyPose(10, 0), RyPose(0, 10)};
  // The list is changed in place: (0, 10) turns into (-10, 0) and then moves to (90, 0).
  frame.apply(poses);
  expectNear(RyPose(100, 10, 90), poses.front());
  expectNear(RyPose(90, 0, 90), poses.back());

  RyTime stamp;
  stamp.setSec(42);
  std::list<RyPoseWithTime> timed = {RyPoseWithTime(10, 0, 0, stamp)};
  frame.apply(timed);
  expectNear(RyPose(100, 10, 90), timed.front());
  // The time stamp has to pass through unchanged, both in a list and for a single returned pose.
  EXPECT_EQ(42, timed.front().getTime().getSec());
  EXPECT_EQ(42, frame.apply(RyPoseWithTime(0, 0, 0, stamp)).getTime().getSec());
}
