/*
 * Draws each entry of a point list as a single dot of one pixel in the item's colour. It has no
 * size setting, so the base class's preferences and margin are enough.
 */
#include "RyQMapPolyPoints.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"

RyQMapPolyPoints::RyQMapPolyPoints(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                   int layer)
  : RyQMapPolyItem(subject, prefs, map, layer, true)
{
  connectSubject();
  RyQMapCoordItem::handlePrefsChanged();
}

RyQMapPolyPoints::~RyQMapPolyPoints() = default;

RyQMapCoordItem *RyQMapPolyPoints::clone(RyQCoordDataSubject *subject)
{
  RyQCoordDataSubject *copySubject = cloneSubject(subject);
  if (copySubject == nullptr)
    return nullptr;
  RyQMapPolyPoints *copy = new RyQMapPolyPoints(copySubject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}

void RyQMapPolyPoints::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  // A missing subject is not stopped here: the points last copied are drawn, and an empty list
  // draws nothing.
  if (isInactive())
    return;
  // Width 0 means one pixel at each zoom.
  painter->setPen(QPen(myColor, 0));
  for (const QPoint &p : std::as_const(myPoints))
    painter->drawPoint(p);
}

void RyQMapPolyPoints::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  painter->setPen(QPen(myColor, 0));
  // Steps through every second column and shifts those divisible by 3 down the row count by one,
  // so the dots form no plain grid. Size 8 gives columns 1, 3 and 5, with j running 1, 3, 5, then
  // 2, 4, 6, then 1, 3, 5.
  for (int i = 1; i < size - 1; i += 2)
    for (int j = (i % 3 == 0) ? 2 : 1; j < size - 1; j += 2)
      painter->drawPoint(static_cast<int>(x - 0.5 * size + i),
                         static_cast<int>(-j - (y + 0.5 * size)));
}
