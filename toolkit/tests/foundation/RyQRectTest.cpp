// Rectangle of doubles and the world matrix: containment, overlap, integer
// conversion and mapping of map-coordinate values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RyQRect.h"
#include "RyQTestWarnings.h"
#include "RyQWMatrix.h"

namespace {

// Takes the four sides, not a width and height. The comparison allows only the tiny rounding
// differences of EXPECT_DOUBLE_EQ.
void expectRect(const RyQRect &r, double left, double top, double right, double bottom)
{
  EXPECT_DOUBLE_EQ(r.left(), left);
  EXPECT_DOUBLE_EQ(r.top(), top);
  EXPECT_DOUBLE_EQ(r.right(), right);
  EXPECT_DOUBLE_EQ(r.bottom(), bottom);
}

} // namespace

TEST(RyQRectTest, ContainsIncludesBorderAndCorners)
{
  const RyQRect r(-10, -5, 20, 15);
  const double inside[][2] = {{-10, -5}, {20, -5}, {20, 15}, {-10, 15}, {0, 0}, {-10, 3}, {7, 15}};
  for (const auto &p : inside) {
    EXPECT_TRUE(r.contains(p[0], p[1])) << p[0] << "," << p[1];
    // The overload taking a pointer to two doubles must agree with the one taking x and y.
    EXPECT_TRUE(r.contains(p));
  }
  const double outside[][2] = {{-10.001, 0}, {20.001, 0}, {0, -5.001}, {0, 15.001}, {100, 100}};
  for (const auto &p : outside)
    EXPECT_FALSE(r.contains(p)) << p[0] << "," << p[1];
}

TEST(RyQRectTest, TouchingRectanglesIntersectInADegenerateRectangle)
{
  const RyQRect a(0, 0, 10, 10);
  const RyQRect right(10, 2, 20, 8);
  ASSERT_TRUE(a.intersects(right));
  ASSERT_TRUE(right.intersects(a));
  // The overlap is the shared edge: left is max(0, 10) = 10 and right is min(10, 20) = 10, so the
  // width is 0. Touching still counts as intersecting, and such a result is not the same as no
  // overlap, which gives a null rectangle.
  expectRect(a.intersect(right), 10, 2, 10, 8);

  const RyQRect below(3, 10, 4, 30);
  ASSERT_TRUE(a.intersects(below));
  expectRect(a.intersect(below), 3, 10, 4, 10);

  const RyQRect apart(10.5, 0, 20, 10);
  EXPECT_FALSE(a.intersects(apart));
  EXPECT_TRUE(a.intersect(apart).isNull());
}

TEST(RyQRectTest, NullRectangleMeetsNothingButUniteTakesInTheOrigin)
{
  const RyQRect null;
  const RyQRect holdsOrigin(-5, -5, 5, 5);
  const RyQRect away(10, 10, 20, 20);

  // A null right operand is rejected even though its point, the origin, lies inside holdsOrigin.
  EXPECT_FALSE(holdsOrigin.intersects(null));
  EXPECT_TRUE(holdsOrigin.intersect(null).isNull());
  // The null rectangle as the left operand is an ordinary point at the origin.
  EXPECT_TRUE(null.intersect(holdsOrigin).isNull());
  expectRect(null.intersect(holdsOrigin), 0, 0, 0, 0);

  // Unlike QRect::united(), which ignores a null rectangle, unite() treats it as the point (0, 0).
  // The left side therefore becomes min(10, 0) = 0 instead of staying 10.
  expectRect(away.unite(null), 0, 0, 20, 20);
  expectRect(away.unite(RyQRect(-3, 12, 1, 40)), -3, 10, 20, 40);
}

TEST(RyQRectTest, IntegerConversions)
{
  struct Case {
    RyQRect rect;
    QRect plain, outer, inner;
  };
  // In the first case the left side -2.5 is floored to -3, and the width 12.7 rounds to 13 and
  // gains 1, giving 14. The outer rectangle adds one unit on each side: -4 and 16. The inner one
  // starts at -1 and ends at 9, within 10.2. In the last case nothing is left inside, so its size
  // is 0 by 0.
  const Case cases[] = {
    {RyQRect(-2.5, -2.0, 10.2, 3.0), QRect(-3, -2, 14, 6), QRect(-4, -3, 16, 8), QRect(-1, -1, 11, 4)},
    {RyQRect(0.0, 0.0, 9.0, 9.0), QRect(0, 0, 10, 10), QRect(-1, -1, 12, 12), QRect(1, 1, 8, 8)},
    // Halves of the width round upward; left is floored, not truncated.
    {RyQRect(-0.5, 0.5, 1.0, 2.0), QRect(-1, 0, 3, 3), QRect(-2, -1, 5, 5), QRect(1, 2, 0, 0)},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.rect.toQRect(), c.plain);
    EXPECT_EQ(c.rect.toOuterQRect(), c.outer);
    EXPECT_EQ(c.rect.toInnerQRect(), c.inner);
  }
  // QRect::right() is x + width - 1, so the extra unit in the width makes right() and bottom()
  // come back as 9.
  const QRect r = RyQRect(0, 0, 9, 9).toQRect();
  EXPECT_EQ(r.right(), 9);
  EXPECT_EQ(r.bottom(), 9);
}

TEST(RyQRectTest, IntegerConversionOfHugeValuesStaysInRange)
{
  // Converting a double outside the int range is undefined in C++, so the values must be limited
  // first. The left side stops at the smallest int, and the width of about 2e12 at the largest.
  const QRect r = RyQRect(-1e12, -1e12, 1e12, 1e12).toQRect();
  EXPECT_EQ(r.x(), std::numeric_limits<int>::min());
  EXPECT_EQ(r.width(), std::numeric_limits<int>::max());
}

TEST(RyQRectTest, NormalizeSwapsReversedSides)
{
  RyQRect r(10, 20, -10, 5);
  r.normalize();
  expectRect(r, -10, 5, 10, 20);
}

TEST(RyQWMatrixTest, MapsDoublePointsWithoutRounding)
{
  // The first four numbers are the factors and the last two the shift: x' = 2 * 1.5 + 2.25 + 10.25
  // = 15.5 and y' = 0.75 - 6.75 - 4 = -10.
  const RyQWMatrix m(2, 0.5, -1, 3, 10.25, -4);
  const double p[2] = {1.5, -2.25};
  const QPointF q = m.map(p);
  EXPECT_DOUBLE_EQ(q.x(), 2 * 1.5 + -1 * -2.25 + 10.25);
  EXPECT_DOUBLE_EQ(q.y(), 0.5 * 1.5 + 3 * -2.25 - 4);

  RyQWMatrix identity;
  EXPECT_TRUE(identity.isIdentity());
  identity.setMatrix(1, 0, 0, -1, 5, 6);
  const QPointF flipped = identity.map(p);
  EXPECT_DOUBLE_EQ(flipped.x(), 6.5);
  EXPECT_DOUBLE_EQ(flipped.y(), 8.25);
}

TEST(RyQWMatrixTest, MapRectIsNormalisedAndBoundsRotatedRectangles)
{
  // Flipping y alone swaps top and bottom; the result comes back normalised.
  const RyQWMatrix flip(1, 0, 0, -1, 0, 0);
  // The sides 10 and 30 map to -10 and -30, so they must be swapped for top to stay the smaller
  // one.
  const RyQRect flipped = flip.mapRect(RyQRect(0, 10, 40, 30));
  EXPECT_DOUBLE_EQ(flipped.left(), 0);
  EXPECT_DOUBLE_EQ(flipped.top(), -30);
  EXPECT_DOUBLE_EQ(flipped.right(), 40);
  EXPECT_DOUBLE_EQ(flipped.bottom(), -10);

  RyQWMatrix turn;
  turn.rotate(90);
  // A quarter turn exchanges the sides, so 40 by 10 becomes 10 by 40. The checks do not depend on
  // the direction of the turn.
  const RyQRect turned = turn.mapRect(RyQRect(0, 0, 40, 10));
  EXPECT_LE(turned.left(), turned.right());
  EXPECT_LE(turned.top(), turned.bottom());
  EXPECT_NEAR(turned.right() - turned.left(), 10, 1e-9);
  EXPECT_NEAR(turned.bottom() - turned.top(), 40, 1e-9);

  RyQWMatrix slant;
  slant.rotate(45);
  // Each corner lies sqrt(2) from the centre, and after 45 degrees the corners lie on the axes, so
  // they set the sides of the bounding box.
  const RyQRect box = slant.mapRect(RyQRect(-1, -1, 1, 1));
  EXPECT_NEAR(box.left(), -std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(box.bottom(), std::sqrt(2.0), 1e-9);
}

TEST(RyQWMatrixTest, MapsPointVectorsWithRoundingAndResizing)
{
  const RyQWMatrix half(0.5, 0, 0, 0.5, 0, 0);
  const std::vector<QPoint> from = {QPoint(3, -3), QPoint(5, -5), QPoint(-1, 1)};

  std::vector<QPoint> longer(7, QPoint(99, 99));
  // The destination comes first and is resized to the source: its seven old points are replaced by
  // three. For the second point, 2.5 becomes 3 and -2.5 becomes -2.
  half.map(&longer, from);
  // 1.5 -> 2 and -1.5 -> -1: halves go toward positive infinity.
  EXPECT_EQ(longer, (std::vector<QPoint>{QPoint(2, -1), QPoint(3, -2), QPoint(0, 1)}));

  std::vector<QPoint> empty;
  RyQWMatrix(1, 0, 0, 1, 10, 20).map(&empty, from);
  EXPECT_EQ(empty, (std::vector<QPoint>{QPoint(13, 17), QPoint(15, 15), QPoint(9, 21)}));

  // The collector must exist before the call. A null destination is reported once through an
  // assertion message, and the expected text contains the parameter's name.
  RyQTestWarnings warnings;
  half.map(static_cast<std::vector<QPoint> *>(nullptr), from);
  EXPECT_EQ(warnings.assertCount("toPoints != NULL"), 1);
}

TEST(RyQWMatrixTest, QTransformResultsConvertBack)
{
  RyQWMatrix m;
  m.translate(100, -50);
  m.rotate(30);
  m.scale(2, 3);
  const RyQWMatrix inverse = m.inverted();
  const RyQWMatrix product = m * inverse;
  const double p[2] = {12.5, -7};
  // The point goes through m and then its inverse. The rotation by 30 degrees brings rounding,
  // hence the tolerance of 1e-9 here and for the product.
  const QPointF back = inverse.map(m.map(p));
  EXPECT_NEAR(back.x(), 12.5, 1e-9);
  EXPECT_NEAR(back.y(), -7, 1e-9);
  const QPointF same = product.map(p);
  EXPECT_NEAR(same.x(), 12.5, 1e-9);
  EXPECT_NEAR(same.y(), -7, 1e-9);
}
