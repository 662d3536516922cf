/*
 * Clips polygons against a rectangle and line segments against a rectangle or a polygon, and tests
 * whether a point lies in a polygon. Polygon clipping sends the points through up to four passes,
 * one per side of the rectangle, the output of one being the input of the next. Segment clipping
 * moves the end points in the caller's arrays and returns a number: 0 when no segment is given
 * back, 1 when it was clipped, 2 when it lay inside untouched. Polygons are worked on in whole
 * units, so the rectangle's sides are cut to int first, while segments stay in double.
 */
#include "RyQGeometry.h"

#include <cmath>
#include <cstdint>

#include "RyQGlobal.h"

namespace {

// A coordinate cut toward zero to a whole unit, kept in int range.
int truncToInt(double v)
{
  // NaN is the one value that is not equal to itself; it becomes 0.
  if (!(v == v))
    return 0;
  // The limits are tested before the cast, because converting a double outside the int range is
  // undefined behaviour. Within the range 2.9 becomes 2 and -2.9 becomes -2.
  if (v >= 2147483647.0)
    return 2147483647;
  if (v <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(v);
}

// Inside test of one Sutherland-Hodgman pass against the directed edge
// e0 -> e1 (y grows downward, the rectangle lies to the right of its edges
// as they are walked).  Points on the edge are inside; a degenerate edge
// has no inside.
bool isInside(const QPoint &pt, const QPoint &e0, const QPoint &e1)
{
  // The top side runs left to right and has its inside at larger y; the bottom side runs back and
  // has it at smaller y. Walking the sides in the opposite direction would keep the outside
  // instead.
  if (e0.y() == e1.y() && e0.x() != e1.x())
    return (e0.x() < e1.x()) ? (pt.y() >= e0.y()) : (pt.y() <= e0.y());
  if (e0.x() == e1.x() && e0.y() != e1.y())
    return (e0.y() < e1.y()) ? (pt.x() <= e1.x()) : (pt.x() >= e1.x());
  return false;
}

// Where s-p crosses the line of the clip edge, cut toward zero.
QPoint crossing(const QPoint &s, const QPoint &p, const QPoint &e0, const QPoint &e1)
{
  const QPoint &testPt0 = s;
  const QPoint &testPt1 = p;
  // An edge with differing y is a vertical side, so x is known and y is interpolated: s (0,0), p
  // (10,5) and the line x = 4 give y = 0 + 4 * 5 / 10 = 2. The divisor is not 0, because clipPass
  // asks for a crossing just when s and p lie on different sides of the line.
  if (e0.y() != e1.y()) {
    if (!RYQ_ASSERT(testPt1.x() != testPt0.x()))
      return QPoint(0, 0);
    const double x = e0.x();
    const double y = s.y() + (x - s.x()) * (static_cast<double>(p.y()) - s.y()) /
                                 (static_cast<double>(p.x()) - s.x());
    return QPoint(truncToInt(x), truncToInt(y));
  }
  if (!RYQ_ASSERT(testPt1.y() != testPt0.y()))
    return QPoint(0, 0);
  const double y = e0.y();
  const double x = s.x() + (static_cast<double>(p.x()) - s.x()) * (y - s.y()) /
                               (static_cast<double>(p.y()) - s.y());
  return QPoint(truncToInt(x), truncToInt(y));
}

// Walks the sides s-p of the polygon, beginning with the closing one from the last point to the
// first. Entering adds the crossing and then p, leaving adds the crossing alone, staying inside
// adds p, and staying outside adds nothing. inPoints must not be empty, since last() needs a
// point.
QPolygon clipPass(const QPolygon &inPoints, const QPoint &e0, const QPoint &e1)
{
  QPolygon outPoints;
  outPoints.reserve(inPoints.size() + 4);
  QPoint s = inPoints.last();
  bool isSInside = isInside(s, e0, e1);
  for (const QPoint &p : inPoints) {
    const bool isPInside = isInside(p, e0, e1);
    if (isPInside) {
      if (!isSInside)
        outPoints.append(crossing(s, p, e0, e1));
      outPoints.append(p);
    } else if (isSInside) {
      outPoints.append(crossing(s, p, e0, e1));
    }
    s = p;
    isSInside = isPInside;
  }
  return outPoints;
}

// Sets one bit for a side the point is beyond: 8 below, 4 above, 2 right, 1 left. A point on the
// border gets 0. Two codes with a common bit mean that both points lie beyond the same side.
int outcode(double x, double y, const RyQRect &rect)
{
  int code = 0;
  if (y > rect.bottom())
    code += 8;
  else if (y < rect.top())
    code += 4;
  if (x > rect.right())
    code += 2;
  else if (x < rect.left())
    code += 1;
  return code;
}

// The bounds may come in either order, since a segment can run in either direction. Both bounds
// count as within, so segments that merely touch do meet.
bool within(double v, double e0, double e1)
{
  return (e0 <= v && v <= e1) || (e1 <= v && v <= e0);
}

void setPoint(double to[2], double x, double y)
{
  to[0] = x;
  to[1] = y;
}

// Where segment A (a0-a1) meets segment B (b0-b1), in double.  A vertical
// segment gets the slope 0, which sends it through the special cases.
bool intersectSegments(const double a0[2], const double a1[2],
                       const double b0[2], const double b1[2], double at[2])
{
  const bool isAVertical = (a1[0] == a0[0]);
  const bool isBVertical = (b1[0] == b0[0]);
  const double mA = isAVertical ? 0.0 : (a1[1] - a0[1]) / (a1[0] - a0[0]);
  const double mB = isBVertical ? 0.0 : (b1[1] - b0[1]) / (b1[0] - b0[0]);
  const double cA = a0[1] - mA * a0[0];
  const double cB = b0[1] - mB * b0[0];

  bool isGeneral = (mA != 0.0 && mB != 0.0) || (!isAVertical && !isBVertical);
  if (isGeneral && mA == mB)
    isGeneral = false; // parallel: only the same-line test remains

  if (isGeneral) {
    // The lines y = mA * x + cA and y = mB * x + cB are set equal. (0,0)-(4,4) and (0,4)-(4,0)
    // have slopes 1 and -1 and offsets 0 and 4, so x = (4 - 0) / (1 + 1) = 2 and y = 2.
    const double x = (cB - cA) / (mA - mB);
    const double y = mA * x + cA;
    if (within(x, a0[0], a1[0]) && within(y, a0[1], a1[1]) &&
        within(x, b0[0], b1[0]) && within(y, b0[1], b1[1])) {
      setPoint(at, x, y);
      return true;
    }
    return false;
  }

  // The vertical segment fixes x, and y comes from the line of the other one: A from (0,0) to
  // (10,5) and B at x = 4 give y = 0.5 * 4 + 0 = 2, which must also lie in B's range of y.
  if (isBVertical && !isAVertical) {
    if (within(b0[0], a0[0], a1[0])) {
      const double x = b0[0];
      const double y = mA * x + cA;
      if (within(y, a0[1], a1[1]) && within(y, b0[1], b1[1])) {
        setPoint(at, x, y);
        return true;
      }
    }
  } else if (isAVertical && !isBVertical) {
    if (within(a0[0], b0[0], b1[0])) {
      const double x = a0[0];
      const double y = mB * x + cB;
      if (within(y, a0[1], a1[1]) && within(y, b0[1], b1[1])) {
        setPoint(at, x, y);
        return true;
      }
    }
  } else if (isAVertical && isBVertical && a0[0] == b0[0]) {
    if (within(a0[1], b0[1], b1[1])) {
      setPoint(at, a0[0], a0[1]);
      return true;
    }
    if (within(a1[1], b0[1], b1[1])) {
      setPoint(at, a1[0], a1[1]);
      return true;
    }
  }

  // Same line.
  if (cA == cB) {
    if (within(b0[0], a0[0], a1[0]) && within(b0[1], a0[1], a1[1])) {
      setPoint(at, b0[0], b0[1]);
      return true;
    }
    if (within(b1[0], a0[0], a1[0]) && within(b1[1], a0[1], a1[1])) {
      setPoint(at, b1[0], b1[1]);
      return true;
    }
  }
  return false;
}

} // namespace

namespace RyQ {

QPolygon clipPolygon(const QPolygon &polygon, const RyQRect &rect)
{
  // The corners are joined as top, right, bottom, left, the direction isInside expects. Sides that
  // fall on the same unit once cut, such as left 3.2 and right 3.8, make a degenerate edge, and
  // the result is then empty.
  const QPoint topLeft(truncToInt(rect.left()), truncToInt(rect.top()));
  const QPoint topRight(truncToInt(rect.right()), truncToInt(rect.top()));
  const QPoint bottomRight(truncToInt(rect.right()), truncToInt(rect.bottom()));
  const QPoint bottomLeft(truncToInt(rect.left()), truncToInt(rect.bottom()));
  const QPoint edges[4][2] = {
    {topLeft, topRight}, {topRight, bottomRight}, {bottomRight, bottomLeft}, {bottomLeft, topLeft}};

  const QPolygon &inPoints = polygon;
  if (!RYQ_ASSERT(!inPoints.isEmpty()))
    return QPolygon();
  QPolygon points = polygon;
  // A polygon wholly outside is ordinary (items off screen), so once a pass
  // leaves nothing the remaining passes are skipped without a report.
  for (int i = 0; i < 4 && !points.isEmpty(); ++i)
    points = clipPass(points, edges[i][0], edges[i][1]);
  return points;
}

// Moves one outside end at a time onto a side it is beyond, until both codes are 0 or share a bit.
// In a rectangle from 0 to 10 both ways, (-5,5)-(15,5) first becomes (0,5)-(15,5), then
// (0,5)-(10,5), and 1 is returned. The ends may already have been moved when 0 is returned.
int clipLine(double p0[2], double p1[2], const RyQRect &rect)
{
  int code0 = outcode(p0[0], p0[1], rect);
  int code1 = outcode(p1[0], p1[1], rect);
  int result = 2;
  while (code0 != 0 || code1 != 0) {
    result = 0;
    if ((code0 & code1) != 0)
      break;
    result = 1;
    const bool isMovingP0 = (code0 != 0);
    const int code = isMovingP0 ? code0 : code1;
    const double x0 = p0[0], y0 = p0[1], x1 = p1[0], y1 = p1[1];
    double x = 0;
    double y = 0;
    // The divisor is not 0 here: the end being moved is beyond this side and the other end is not,
    // or the shared bit would have ended the loop, so the two differ in this coordinate.
    if (code & 8) {
      y = rect.bottom();
      x = x0 + (x1 - x0) * (rect.bottom() - y0) / (y1 - y0);
    } else if (code & 4) {
      y = rect.top();
      x = x0 + (x1 - x0) * (rect.top() - y0) / (y1 - y0);
    } else if (code & 2) {
      x = rect.right();
      y = y0 + (y1 - y0) * (rect.right() - x0) / (x1 - x0);
    } else {
      x = rect.left();
      y = y0 + (y1 - y0) * (rect.left() - x0) / (x1 - x0);
    }
    if (isMovingP0) {
      setPoint(p0, x, y);
      code0 = outcode(x, y, rect);
    } else {
      setPoint(p1, x, y);
      code1 = outcode(x, y, rect);
    }
  }
  return result;
}

int clipLineToPolygon(double p0[2], double p1[2], const QPolygon &polygon)
{
  const qsizetype count = polygon.size();
  double x0[2] = {0, 0};
  double x1[2] = {0, 0};
  int crossings = 0;
  for (qsizetype i = 0; i < count; ++i) {
    // The first edge is the closing one, from the last point to the first.
    const QPoint &from = polygon[(i == 0) ? count - 1 : i - 1];
    const QPoint &to = polygon[i];
    const double e0[2] = {static_cast<double>(from.x()), static_cast<double>(from.y())};
    const double e1[2] = {static_cast<double>(to.x()), static_cast<double>(to.y())};
    double at[2];
    if (intersectSegments(p0, p1, e0, e1, at)) {
      setPoint(crossings == 0 ? x0 : x1, at[0], at[1]);
      ++crossings;
    }
  }

  if (crossings == 2) {
    // Keep the segment's own direction: p0 gets the crossing met first.
    int axis = -1;
    if (p1[0] != p0[0])
      axis = 0;
    else if (p1[1] != p0[1])
      axis = 1;
    if (axis < 0)
      return 1; // a segment of zero length stays as it is
    const double *first = x0;
    const double *second = x1;
    // The crossings come in the order of the polygon's edges, so they are compared along the axis
    // on which the segment moves. For p0 (10,0), p1 (0,0) and crossings at x = 2 and then 8, the
    // segment runs backward, and p0 gets 8 and p1 gets 2.
    if (x0[axis] != x1[axis]) {
      const bool isForward = p1[axis] > p0[axis];
      const bool isX0Smaller = x0[axis] < x1[axis];
      if (isForward != isX0Smaller) {
        first = x1;
        second = x0;
      }
    }
    setPoint(p0, first[0], first[1]);
    setPoint(p1, second[0], second[1]);
    return 1;
  }
  if (crossings > 2)
    return 0;

  const bool isP0Inside = containsPoint(QPoint(truncToInt(p0[0]), truncToInt(p0[1])), polygon);
  const bool isP1Inside = containsPoint(QPoint(truncToInt(p1[0]), truncToInt(p1[1])), polygon);
  if (crossings == 0)
    return (isP0Inside && isP1Inside) ? 2 : 0;
  // With a single crossing the inside end stays and the other end moves to the crossing.
  if (isP0Inside) {
    setPoint(p1, x0[0], x0[1]);
    return 1;
  }
  if (isP1Inside) {
    setPoint(p0, x0[0], x0[1]);
    return 1;
  }
  return 0;
}

// Counts the polygon's sides to the right of the point; an odd number means inside. In the square
// from (0,0) to (10,10), (5,5) has just the side x = 10 to its right.
bool containsPoint(const QPoint &point, const QPolygon &polygon)
{
  const QPolygon &polyPoints = polygon;
  if (!RYQ_ASSERT(polyPoints.count() > 0))
    return false;
  // 64-bit intermediates: the product of two coordinate differences
  // overflows 32 bits for differences beyond about 46,000 units.
  const std::int64_t px = point.x();
  const std::int64_t py = point.y();
  QPoint prev = polygon.last();
  bool isInside = false;
  for (const QPoint &cur : polygon) {
    const std::int64_t cy = cur.y();
    const std::int64_t prevY = prev.y();
    // The range of y is half open, so a vertex shared by a rising and a rising side counts once,
    // and a horizontal side never gets here, which keeps the divisor from being 0.
    if ((cy <= py && py < prevY) || (prevY <= py && py < cy)) {
      const std::int64_t cx = cur.x();
      const std::int64_t xc = cx + (static_cast<std::int64_t>(prev.x()) - cx) * (py - cy) / (prevY - cy);
      // The strict comparison puts points on the left side of an upright rectangle inside and
      // those on its right side outside.
      if (px < xc)
        isInside = !isInside;
    }
    prev = cur;
  }
  return isInside;
}

} // namespace RyQ
