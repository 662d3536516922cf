/*
 * Draws a filled triangle at each point of a point list, with its tip on the point and aimed at a
 * common target. The target is the subject's robot if the map has one, and otherwise the centre of
 * the points' bounding rectangle. Size comes from the preferences and colour from the item.
 */
#include "RyQMapPolyArrows.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"

RyQMapPolyArrows::RyQMapPolyArrows(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                   int layer)
  : RyQMapPolyItem(subject, prefs, map, layer, true),
    myArrowSize(10)
{
  connectSubject();
  RyQMapPolyArrows::handlePrefsChanged();
}

RyQMapPolyArrows::~RyQMapPolyArrows() = default;

void RyQMapPolyArrows::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myArrowSize = myUserPrefs->getDimension();
}

double RyQMapPolyArrows::boundsMargin()
{
  // The triangles lie on the far side of their points, so the box must reach out by at least their
  // length.
  return myArrowSize + 50;
}

RyQMapCoordItem *RyQMapPolyArrows::clone(RyQCoordDataSubject *subject)
{
  RyQCoordDataSubject *copySubject = cloneSubject(subject);
  // Without usable point data no copy is made, so callers must expect null.
  if (copySubject == nullptr)
    return nullptr;
  RyQMapPolyArrows *copy = new RyQMapPolyArrows(copySubject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}

void RyQMapPolyArrows::draw(RyQMapView *view, const RyQRect &, QPainter *painter, int)
{
  if (mySubject == nullptr || isInactive())
    return;
  RyQMapPose *robot = robotItem(view);
  double tx = 0;
  double ty = 0;
  if (robot != nullptr) {
    tx = robot->x();
    ty = robot->y();
  } else {
    const QRect r = myPoints.boundingRect();
    // A QRect's right edge is left plus width minus 1, hence the 1 added here: edges 0 and 9 give
    // a centre of 5.
    tx = (r.right() - r.left() + 1) * 0.5 + r.left();
    ty = (r.bottom() - r.top() + 1) * 0.5 + r.top();
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  for (const QPoint &p : std::as_const(myPoints)) {
    const double d = std::hypot(p.x() - tx, p.y() - ty);
    // A point on the target has no direction: its arrow points along +x.
    double qx = p.x() + myArrowSize;
    double qy = p.y();
    if (d > 0) {
      // Extends the line from target to point by the arrow size. With the target at (0,0), the
      // point at (30,40) and size 10, d is 50, f is 1.2 and the base centre is (36,48).
      double f = myArrowSize / d + 1;
      if (f < 0)
        f = 0;
      qx = f * p.x() + (1 - f) * tx;
      qy = f * p.y() + (1 - f) * ty;
    }
    // A quarter turn of the arrow's axis, scaled to a quarter, gives the offset to each base
    // corner, so the base is half as wide as the arrow is long. In the same example u is 2 and v
    // is -1.5, giving corners (34,49) and (38,46).
    const double u = 0.25 * (qy - p.y());
    const double v = 0.25 * (p.x() - qx);
    const QPoint triangle[3] = {p, QPoint(static_cast<int>(qx - u), static_cast<int>(qy - v)),
                                QPoint(static_cast<int>(qx + u), static_cast<int>(qy + v))};
    painter->drawPolygon(triangle, 3);
  }
}

void RyQMapPolyArrows::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // The symbol is kept 2 units shorter than its space: size 12 gives a triangle 10 high and about
  // 5 wide.
  const double h = size - 2;
  const QPoint triangle[3] = {
      QPoint(static_cast<int>(x), static_cast<int>(y + 0.5 * h)),
      QPoint(static_cast<int>(x - 0.25 * h), static_cast<int>(y - 0.5 * h)),
      QPoint(static_cast<int>(x + 0.25 * h), static_cast<int>(y - 0.5 * h))};
  painter->drawPolygon(triangle, 3);
}
