/*
 * Paints a selection's rubber band in two passes over the same rectangle, the dots last so that
 * the solid line shows through their gaps.
 */
#include "KwEMapMarquisRect.h"

#include <QPainter>

KwEMapMarquisRect::KwEMapMarquisRect(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                     RyQMap *map, int layer)
  : RyQMapRect(subject, prefs, map, layer, false)
{
}

KwEMapMarquisRect::~KwEMapMarquisRect() = default;

void KwEMapMarquisRect::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  const QRect r = boundingRect().toQRect();
  QPen pen(color(), 0, Qt::SolidLine);
  // A cosmetic pen keeps its width in pixels whatever the view's zoom.
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
  QPen dots(Qt::black, 1, Qt::DotLine);
  dots.setCosmetic(true);
  painter->setPen(dots);
  painter->drawRect(r);
}
