/*
 * Keeps a rectangle as four double edges and offers hit tests, intersection, union and conversion
 * to whole-pixel rectangles. Edges count as inside, so rectangles that only touch do intersect. A
 * rectangle whose four edges are zero is the null one, and intersect returns a default-built
 * rectangle when there is no overlap.
 */
#include "RyQRect.h"

#include <algorithm>
#include <cmath>

namespace {

// A whole number held in a double, brought into int range (a zoomed-in view
// can produce pixel values beyond it; NaN becomes 0).
int clampToInt(double v)
{
  if (!(v == v))
    return 0;
  // Both limits are checked before the cast, since converting an out-of-range double to int is
  // undefined.
  if (v >= 2147483647.0)
    return 2147483647;
  if (v <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(v);
}

// Halves toward positive infinity (Qt 6's qRound rounds them away from zero).
int roundHalfUp(double v)
{
  // 2.5 gives 3 and -2.5 gives -2.
  return clampToInt(std::floor(v + 0.5));
}

int floorInt(double v)
{
  return clampToInt(std::floor(v));
}

} // namespace

void RyQRect::setRect(double left, double top, double right, double bottom)
{
  myLeft = left;
  myTop = top;
  myRight = right;
  myBottom = bottom;
}

bool RyQRect::isNull() const
{
  return myLeft == 0 && myTop == 0 && myRight == 0 && myBottom == 0;
}

void RyQRect::normalize()
{
  if (myTop > myBottom)
    std::swap(myTop, myBottom);
  if (myLeft > myRight)
    std::swap(myLeft, myRight);
}

bool RyQRect::contains(double x, double y) const
{
  return myLeft <= x && x <= myRight && myTop <= y && y <= myBottom;
}

bool RyQRect::contains(const double point[2]) const
{
  return contains(point[0], point[1]);
}

bool RyQRect::intersects(const RyQRect &other) const
{
  if (other.isNull())
    return false;
  return std::max(myLeft, other.myLeft) <= std::min(myRight, other.myRight) &&
         std::max(myTop, other.myTop) <= std::min(myBottom, other.myBottom);
}

RyQRect RyQRect::intersect(const RyQRect &other) const
{
  if (!intersects(other))
    return RyQRect();
  RyQRect r(std::max(myLeft, other.myLeft), std::max(myTop, other.myTop),
            std::min(myRight, other.myRight), std::min(myBottom, other.myBottom));
  r.normalize();
  return r;
}

RyQRect RyQRect::unite(const RyQRect &other) const
{
  RyQRect r(std::min(myLeft, other.myLeft), std::min(myTop, other.myTop),
            std::max(myRight, other.myRight), std::max(myBottom, other.myBottom));
  r.normalize();
  return r;
}

// Both edge pixels are counted, hence the + 1: left 10.2 and right 19.6 give x 10 and width 10,
// from 10.4 rounded.
QRect RyQRect::toQRect() const
{
  return QRect(floorInt(myLeft), floorInt(myTop),
               roundHalfUp(myRight - myLeft + 1), roundHalfUp(myBottom - myTop + 1));
}

// Grows by a pixel on each side: the same edges give x 9 and width 12.
QRect RyQRect::toOuterQRect() const
{
  return QRect(floorInt(myLeft - 1), floorInt(myTop - 1),
               roundHalfUp(myRight - myLeft + 3), roundHalfUp(myBottom - myTop + 3));
}

// Shrinks by a pixel on each side: the same edges give x 11 and width 8. Edges less than 1 apart
// give a negative size.
QRect RyQRect::toInnerQRect() const
{
  return QRect(roundHalfUp(myLeft + 1), roundHalfUp(myTop + 1),
               floorInt(myRight - myLeft - 1), floorInt(myBottom - myTop - 1));
}

bool RyQRect::operator==(const RyQRect &other) const
{
  return myLeft == other.myLeft && myTop == other.myTop &&
         myRight == other.myRight && myBottom == other.myBottom;
}
