/*
 * Works out where a dragged point goes while an item is edited. startEdit() records the start,
 * then moveTo() compares the new point with anchorPoint(): close to it the point stays on the
 * anchor, further away it is passed on, straightened by snapPoint() if snapping is on. The on/off
 * switch is static, so it applies to every updater at once.
 */
#include "RyQMapCoordItemSnapUpdater.h"

#include <cmath>

bool RyQMapCoordItemSnapUpdater::ourIsSnapOn = false;

RyQMapCoordItemSnapUpdater::RyQMapCoordItemSnapUpdater() : myStartPoint(0, 0) {}

RyQMapCoordItemSnapUpdater::~RyQMapCoordItemSnapUpdater() = default;

bool RyQMapCoordItemSnapUpdater::isSnapOn() { return ourIsSnapOn; }

void RyQMapCoordItemSnapUpdater::setSnapOn(bool isOn) { ourIsSnapOn = isOn; }

void RyQMapCoordItemSnapUpdater::startEdit(const QPointF &point, double zoom)
{
  myStartPoint = point;
  setFirstPoint(point, zoom);
}

void RyQMapCoordItemSnapUpdater::moveTo(const QPointF &point, double zoom)
{
  const QPointF anchor = anchorPoint();
  const double dx = point.x() - anchor.x();
  const double dy = point.y() - anchor.y();
  const double d = std::sqrt(dx * dx + dy * dy);
  // Dividing by zoom turns the snap distance into map units: 3 at zoom 0.05 gives 60.
  if (d > mySnapDistance / zoom) {
    if (ourIsSnapOn)
      setMovedPoint(snapPoint(anchor, point, dx, dy, d), zoom);
    else
      setMovedPoint(point, zoom);
  } else {
    setMovedPoint(anchor, zoom);
  }
}

// Slopes from 0.5 to 2 go to the diagonal at the same distance, flatter or steeper ones to an
// axis. From anchor (0, 0), point (3, 4) has distance 5 and becomes about (3.54, 3.54), while (10,
// 4) becomes (10, 0).
QPointF RyQMapCoordItemSnapUpdater::snapPoint(const QPointF &anchor, const QPointF &point,
                                              double dx, double dy, double distance)
{
  const double slope = (dx == 0) ? 0 : dy / dx;
  // Covers dx == 0 too, where no division is done: the point already lies on an axis.
  if (slope == 0)
    return point;
  const double g = std::sqrt(distance * distance * 0.5);
  if (slope > 0) {
    if (slope < 0.5)
      return QPointF(point.x(), anchor.y());
    if (slope > 2)
      return QPointF(anchor.x(), point.y());
    if (point.x() > anchor.x())
      return QPointF(anchor.x() + g, anchor.y() + g);
    return QPointF(anchor.x() - g, anchor.y() - g);
  }
  if (slope > -0.5)
    return QPointF(point.x(), anchor.y());
  if (slope < -2)
    return QPointF(anchor.x(), point.y());
  if (point.x() > anchor.x())
    return QPointF(anchor.x() + g, anchor.y() - g);
  return QPointF(anchor.x() - g, anchor.y() + g);
}
