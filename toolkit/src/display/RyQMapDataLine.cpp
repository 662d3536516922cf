/*
 * Draws a line item whose colour comes from one static value shared by all data lines, not from
 * its own preferences. A new colour shows at the next paint, as setLineColor() itself requests
 * none.
 */
#include "RyQMapDataLine.h"

QColor RyQMapDataLine::ourLineColor(Qt::black);

RyQMapDataLine::RyQMapDataLine(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                               RyQMap *map, int layer)
  : RyQMapLine(subject, prefs, map, layer, false)
{
}

RyQMapDataLine::~RyQMapDataLine() = default;

QColor RyQMapDataLine::lineColor()
{
  return ourLineColor;
}

void RyQMapDataLine::setLineColor(const QColor &color)
{
  ourLineColor = color;
}

void RyQMapDataLine::paint(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  // Must precede the base paint(), which derives the focused or disabled shade from myColor.
  myColor = ourLineColor;
  RyQMapItem::paint(view, rect, painter, level);
}

RyQMapCoordItem *RyQMapDataLine::clone(RyQCoordDataSubject *subject)
{
  // The copy starts on no map.
  RyQMapDataLine *copy = new RyQMapDataLine(cloneSubject(subject), myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
