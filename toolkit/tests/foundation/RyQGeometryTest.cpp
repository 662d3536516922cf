// Polygon and line clipping, and the point-in-polygon test.
#include <gtest/gtest.h>

#include "RyQGeometry.h"
#include "RyQTestWarnings.h"

namespace {

const QPolygon SQUARE({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)});

// Same vertices in the same cyclic order, whichever vertex comes first.
bool isSameCycle(const QPolygon &a, const QPolygon &b)
{
  if (a.size() != b.size())
    return false;
  if (a.isEmpty())
    return true;
  for (qsizetype shift = 0; shift < a.size(); ++shift) {
    bool isSame = true;
    for (qsizetype i = 0; i < a.size() && isSame; ++i)
      isSame = (a[(i + shift) % a.size()] == b[i]);
    if (isSame)
      return true;
  }
  return false;
}

} // namespace

TEST(RyQGeometryTest, ClipPolygonInsideOutsideAndAcross)
{
  const RyQRect rect(0, 0, 100, 100);
  RyQTestWarnings warnings;

  const QPolygon inside({QPoint(10, 10), QPoint(90, 20), QPoint(50, 100), QPoint(0, 60)});
  EXPECT_EQ(RyQ::clipPolygon(inside, rect), inside); // same start, same order

  const QPolygon outside({QPoint(200, 200), QPoint(300, 200), QPoint(250, 300)});
  EXPECT_TRUE(RyQ::clipPolygon(outside, rect).isEmpty());
  const QPolygon leftOf({QPoint(-50, 10), QPoint(-10, 10), QPoint(-10, 90)});
  EXPECT_TRUE(RyQ::clipPolygon(leftOf, rect).isEmpty());
  // Polygons off screen are ordinary: no assertion report.
  EXPECT_TRUE(warnings.warnings().isEmpty());

  // A square over the rectangle's lower right corner keeps the overlap.
  const QPolygon corner({QPoint(50, 50), QPoint(150, 50), QPoint(150, 150), QPoint(50, 150)});
  EXPECT_TRUE(isSameCycle(RyQ::clipPolygon(corner, rect),
                          QPolygon({QPoint(50, 50), QPoint(100, 50), QPoint(100, 100), QPoint(50, 100)})));

  // A triangle through the top edge: crossings are cut toward zero.
  const QPolygon spike({QPoint(10, 50), QPoint(40, -25), QPoint(70, 50)});
  EXPECT_TRUE(isSameCycle(RyQ::clipPolygon(spike, rect),
                          QPolygon({QPoint(10, 50), QPoint(30, 0), QPoint(50, 0), QPoint(70, 50)})));

  // The rectangle's corners are cut toward zero first.
  EXPECT_EQ(RyQ::clipPolygon(inside, RyQRect(0.9, 0.9, 100.9, 100.9)), inside);
}

TEST(RyQGeometryTest, ClipPolygonReportsAnEmptyInput)
{
  RyQTestWarnings warnings;
  EXPECT_TRUE(RyQ::clipPolygon(QPolygon(), RyQRect(0, 0, 10, 10)).isEmpty());
  EXPECT_EQ(warnings.assertCount("!inPoints.isEmpty()"), 1);
}

TEST(RyQGeometryTest, ClipLineCases)
{
  const RyQRect rect(0, 0, 100, 50);
  struct Case {
    double p0[2], p1[2];
    int result;
    double q0[2], q1[2]; // expected end points for results 1 and 2
  };
  const Case cases[] = {
    {{10, 10}, {90, 40}, 2, {10, 10}, {90, 40}},
    {{0, 0}, {100, 50}, 2, {0, 0}, {100, 50}}, // on the border
    {{-10, 25}, {110, 25}, 1, {0, 25}, {100, 25}},
    {{50, -50}, {50, 150}, 1, {50, 0}, {50, 50}},
    {{50, 25}, {150, 75}, 1, {50, 25}, {100, 50}},
    {{-100, 0}, {0, 100}, 0, {0, 0}, {0, 0}}, // passes the corner outside
  };
  for (const Case &c : cases) {
    double p0[2] = {c.p0[0], c.p0[1]};
    double p1[2] = {c.p1[0], c.p1[1]};
    EXPECT_EQ(RyQ::clipLine(p0, p1, rect), c.result) << c.p0[0] << "," << c.p0[1];
    if (c.result != 0) {
      EXPECT_DOUBLE_EQ(p0[0], c.q0[0]);
      EXPECT_DOUBLE_EQ(p0[1], c.q0[1]);
      EXPECT_DOUBLE_EQ(p1[0], c.q1[0]);
      EXPECT_DOUBLE_EQ(p1[1], c.q1[1]);
    }
  }

  // Both ends beyond the same side: outside at once, nothing moves.
  double a[2] = {-5, -5};
  double b[2] = {-1, 200};
  EXPECT_EQ(RyQ::clipLine(a, b, rect), 0);
  EXPECT_EQ(a[0], -5);
  EXPECT_EQ(b[1], 200);
}

TEST(RyQGeometryTest, ClipLineToPolygonKeepsTheSegmentsDirection)
{
  // Through the square left to right and back.
  double p0[2] = {-50, 50};
  double p1[2] = {150, 50};
  EXPECT_EQ(RyQ::clipLineToPolygon(p0, p1, SQUARE), 1);
  EXPECT_DOUBLE_EQ(p0[0], 0);
  EXPECT_DOUBLE_EQ(p1[0], 100);
  EXPECT_DOUBLE_EQ(p0[1], 50);

  double r0[2] = {150, 25};
  double r1[2] = {-50, 75};
  EXPECT_EQ(RyQ::clipLineToPolygon(r0, r1, SQUARE), 1);
  EXPECT_DOUBLE_EQ(r0[0], 100);
  EXPECT_DOUBLE_EQ(r0[1], 37.5);
  EXPECT_DOUBLE_EQ(r1[0], 0);
  EXPECT_DOUBLE_EQ(r1[1], 62.5);

  // Vertical, bottom to top: compared on y.
  double v0[2] = {30, 130};
  double v1[2] = {30, -30};
  EXPECT_EQ(RyQ::clipLineToPolygon(v0, v1, SQUARE), 1);
  EXPECT_DOUBLE_EQ(v0[1], 100);
  EXPECT_DOUBLE_EQ(v1[1], 0);
  EXPECT_DOUBLE_EQ(v0[0], 30);
}

TEST(RyQGeometryTest, ClipLineToPolygonInsideOutsideAndHalfway)
{
  const QPolygon triangle({QPoint(0, 0), QPoint(200, 0), QPoint(0, 200)});

  double in0[2] = {10, 10};
  double in1[2] = {50, 60};
  EXPECT_EQ(RyQ::clipLineToPolygon(in0, in1, triangle), 2);
  EXPECT_EQ(in0[0], 10);
  EXPECT_EQ(in1[1], 60);

  double out0[2] = {150, 150};
  double out1[2] = {300, 120};
  EXPECT_EQ(RyQ::clipLineToPolygon(out0, out1, triangle), 0);

  // p0 inside: p1 moves onto the diagonal edge.
  double h0[2] = {20, 20};
  double h1[2] = {180, 180};
  EXPECT_EQ(RyQ::clipLineToPolygon(h0, h1, triangle), 1);
  EXPECT_DOUBLE_EQ(h0[0], 20);
  EXPECT_NEAR(h1[0], 100, 1e-9);
  EXPECT_NEAR(h1[1], 100, 1e-9);

  // p1 inside: p0 moves onto the left edge.
  double k0[2] = {-40, 50};
  double k1[2] = {40, 50};
  EXPECT_EQ(RyQ::clipLineToPolygon(k0, k1, triangle), 1);
  EXPECT_DOUBLE_EQ(k0[0], 0);
  EXPECT_DOUBLE_EQ(k0[1], 50);
  EXPECT_DOUBLE_EQ(k1[0], 40);
}

TEST(RyQGeometryTest, ContainsPointByTheEvenOddRule)
{
  // A U shape: the notch between the arms is outside.
  const QPolygon u({QPoint(0, 0), QPoint(30, 0), QPoint(30, 60), QPoint(70, 60), QPoint(70, 0),
                    QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)});
  const struct {
    QPoint point;
    bool isInside;
  } cases[] = {
    {QPoint(15, 30), true},  {QPoint(85, 30), true},   {QPoint(50, 80), true},
    {QPoint(50, 30), false}, {QPoint(-1, 50), false},  {QPoint(50, 101), false},
    {QPoint(50, 60), true},  // on the notch's floor, counted once
    {QPoint(15, 0), true},   {QPoint(100, 50), false}, // half-open edges
  };
  for (const auto &c : cases)
    EXPECT_EQ(RyQ::containsPoint(c.point, u), c.isInside) << c.point.x() << "," << c.point.y();
}

TEST(RyQGeometryTest, ContainsPointWithLargeCoordinates)
{
  // Coordinate differences of millions of millimetres: their products do
  // not fit in 32 bits.
  const QPolygon big({QPoint(-3000000, -3000000), QPoint(3000000, -2000000), QPoint(0, 3000000)});
  EXPECT_TRUE(RyQ::containsPoint(QPoint(0, 0), big));
  EXPECT_TRUE(RyQ::containsPoint(QPoint(1400000, -1000000), big));
  EXPECT_FALSE(RyQ::containsPoint(QPoint(2000000, 1500000), big));
  EXPECT_FALSE(RyQ::containsPoint(QPoint(-2000000, 1500000), big));
}

TEST(RyQGeometryTest, EmptyPolygonContainsNothing)
{
  RyQTestWarnings warnings;
  EXPECT_FALSE(RyQ::containsPoint(QPoint(0, 0), QPolygon()));
  EXPECT_EQ(warnings.assertCount("polyPoints.count() > 0"), 1);

  double p0[2] = {1, 1};
  double p1[2] = {2, 2};
  EXPECT_EQ(RyQ::clipLineToPolygon(p0, p1, QPolygon()), 0);
}
