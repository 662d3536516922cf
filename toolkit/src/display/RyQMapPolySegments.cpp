/*
 * Draws a list of points as separate line segments, two points to a segment, with one solid pen.
 * The pen width comes from the dimension in the preferences and also sets the margin around the
 * bounds. A copy is built on a cloned subject and gets no map.
 */
#include "RyQMapPolySegments.h"

#include <QPainter>
#include <cmath>
#include <utility>

#include "RyQMapItemUserPrefs.h"
#include "RyQMapPose.h"

RyQMapPolySegments::RyQMapPolySegments(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                       int layer)
  : RyQMapPolyItem(subject, prefs, map, layer, true),
    myPenWidth(2)
{
  connectSubject();
  // Fetches the width at once; without preferences the pen keeps the 2 set above.
  RyQMapPolySegments::handlePrefsChanged();
}

RyQMapPolySegments::~RyQMapPolySegments() = default;

void RyQMapPolySegments::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myPenWidth = myUserPrefs->getDimension();
}

double RyQMapPolySegments::boundsMargin()
{
  // Grows with the square of the width: a pen of 2 gives 2 * 2 + 50 = 54.
  return myPenWidth * myPenWidth + 50;
}

RyQMapCoordItem *RyQMapPolySegments::clone(RyQCoordDataSubject *subject)
{
  RyQCoordDataSubject *copySubject = cloneSubject(subject);
  if (copySubject == nullptr)
    return nullptr;
  RyQMapPolySegments *copy = new RyQMapPolySegments(copySubject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}

void RyQMapPolySegments::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  if (isInactive())
    return;
  QPen pen(myColor, myPenWidth, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  // Integer division drops an unpaired last point: 5 points give the segments 0-1 and 2-3.
  const int pairs = static_cast<int>(myPoints.size()) / 2;
  for (int i = 0; i < pairs; ++i)
    painter->drawLine(myPoints.at(2 * i), myPoints.at(2 * i + 1));
}

void RyQMapPolySegments::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  // Caps the line at 2 less than the symbol's size: at size 10 a width of 14 becomes 8.
  const int width = myPenWidth < size - 2 ? myPenWidth : static_cast<int>(size - 2);
  QPen pen(myColor, width, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  const int c = static_cast<int>(size * 0.5);
  painter->drawLine(static_cast<int>(x - c), static_cast<int>(y), static_cast<int>(x + c),
                    static_cast<int>(y));
}
