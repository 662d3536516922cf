/*
 * Draws a filled circle at each point of a point list, with the diameter taken from the
 * preferences and the colour from the item. The points are the copy that the base class keeps, and
 * nothing is drawn without a subject or while the subject is inactive.
 */
#include "RyQMapPolyDots.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"

RyQMapPolyDots::RyQMapPolyDots(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                               int layer)
  : RyQMapPolyItem(subject, prefs, map, layer, true),
    myDotSize(10)
{
  connectSubject();
  RyQMapPolyDots::handlePrefsChanged();
}

RyQMapPolyDots::~RyQMapPolyDots() = default;

void RyQMapPolyDots::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myDotSize = myUserPrefs->getDimension();
}

double RyQMapPolyDots::boundsMargin()
{
  // Dots reach past their points, so the margin grows with the dot size.
  return myDotSize + 50;
}

RyQMapCoordItem *RyQMapPolyDots::clone(RyQCoordDataSubject *subject)
{
  RyQCoordDataSubject *copySubject = cloneSubject(subject);
  // The subject is checked before the item is built, so unsuitable data gives null and not an
  // empty item.
  if (copySubject == nullptr)
    return nullptr;
  RyQMapPolyDots *copy = new RyQMapPolyDots(copySubject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}

void RyQMapPolyDots::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  if (mySubject == nullptr || isInactive())
    return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // The ellipse is placed by its corner, half a dot plus half a unit back from the point, and then
  // cut to whole units. Size 10 gives r 5.5, so a point at 100 starts its dot at 94.
  const double r = myDotSize * 0.5 + 0.5;
  for (const QPoint &p : std::as_const(myPoints))
    painter->drawEllipse(static_cast<int>(p.x() - r), static_cast<int>(p.y() - r),
                         static_cast<int>(myDotSize), static_cast<int>(myDotSize));
}

void RyQMapPolyDots::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // The symbol's dot radius is a twentieth of the map radius but at least 2, or small dots would
  // disappear: size 10 gives 0.275 and is raised to 2.
  double d = (myDotSize * 0.5 + 0.5) * 0.05;
  if (d < 2.0)
    d = 2.0;
  const int n = static_cast<int>(size / (2 * d));
  for (int i = 0; i < n; ++i)
    painter->drawEllipse(static_cast<int>(x - 0.5 * size + (3 * i + 1) * d) - static_cast<int>(d),
                         static_cast<int>(y) - static_cast<int>(d), static_cast<int>(2 * d),
                         static_cast<int>(2 * d));
}
