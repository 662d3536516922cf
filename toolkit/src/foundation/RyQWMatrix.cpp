/*
 * Maps points and rectangles through a QTransform built from six affine coefficients. The
 * single-point map() does the arithmetic in doubles; the list form and mapRect() both go through
 * it, and only the list form rounds its results to integers.
 */
#include "RyQWMatrix.h"

#include <algorithm>
#include <cmath>

#include "RyQGlobal.h"

namespace {

// Integer point mapping rounds halves toward positive infinity (-1.5 gives
// -1), as stored maps and screens have always been computed.  Qt 6's qRound
// rounds halves away from zero, so it is not used here.  Values beyond the
// int range are held at its ends.
int roundHalfUp(double v)
{
  const double r = std::floor(v + 0.5);
  // Only NaN differs from itself; it has no int value and becomes 0.
  if (!(r == r))
    return 0;
  // Both ends are tested before the cast, since casting a double outside the int range is
  // undefined.
  if (r >= 2147483647.0)
    return 2147483647;
  if (r <= -2147483648.0)
    return -2147483647 - 1;
  return static_cast<int>(r);
}

} // namespace

RyQWMatrix::RyQWMatrix()
  : QTransform()
{
}

RyQWMatrix::RyQWMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
  : QTransform(m11, m12, m21, m22, dx, dy)
{
}

RyQWMatrix::RyQWMatrix(const QTransform &matrix)
  : QTransform(matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), matrix.dx(), matrix.dy())
{
}

void RyQWMatrix::setMatrix(double m11, double m12, double m21, double m22, double dx, double dy)
{
  QTransform::setMatrix(m11, m12, 0.0, m21, m22, 0.0, dx, dy, 1.0);
}

QPointF RyQWMatrix::map(const double point[2]) const
{
  const double x = point[0];
  const double y = point[1];
  return QPointF(m11() * x + m21() * y + dx(), m12() * x + m22() * y + dy());
}

void RyQWMatrix::map(std::vector<QPoint> *toPoints, const std::vector<QPoint> &fromPoints) const
{
  if (!RYQ_ASSERT(toPoints != NULL))
    return;
  toPoints->resize(fromPoints.size());
  for (std::size_t i = 0; i < fromPoints.size(); ++i) {
    // The source point is copied before its slot is written, so both arguments may be the same
    // vector.
    const double from[2] = {static_cast<double>(fromPoints[i].x()),
                            static_cast<double>(fromPoints[i].y())};
    const QPointF to = map(from);
    (*toPoints)[i] = QPoint(roundHalfUp(to.x()), roundHalfUp(to.y()));
  }
}

RyQRect RyQWMatrix::mapRect(const RyQRect &rect) const
{
  const double topLeft[2] = {rect.left(), rect.top()};
  const double bottomRight[2] = {rect.right(), rect.bottom()};
  const QPointF a = map(topLeft);
  const QPointF c = map(bottomRight);
  if (m12() == 0.0 && m21() == 0.0) {
    // A negative scale swaps edges: with m11 = -1, left 1 and right 3 map to -1 and -3, hence
    // normalize().
    RyQRect result(a.x(), a.y(), c.x(), c.y());
    result.normalize();
    return result;
  }
  // Rotated or sheared, two corners are not enough: a square turned by 45 degrees maps one
  // diagonal to zero width.
  const double topRight[2] = {rect.right(), rect.top()};
  const double bottomLeft[2] = {rect.left(), rect.bottom()};
  const QPointF b = map(topRight);
  const QPointF d = map(bottomLeft);
  return RyQRect(std::min({a.x(), b.x(), c.x(), d.x()}), std::min({a.y(), b.y(), c.y(), d.y()}),
                 std::max({a.x(), b.x(), c.x(), d.x()}), std::max({a.y(), b.y(), c.y(), d.y()}));
}
