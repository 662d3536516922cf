/*
 * Draws a rectangle from the corner points its subject supplies, so a rotated one is just another
 * polygon here. Subject changes refill the corners, prefs changes refresh the styles and colours,
 * and draw() and drawAlt() work from these cached values.
 */
#include "RyQMapRect.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQRectData.h"

RyQMapRect::RyQMapRect(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                       int layer, bool trackOnlyWhileVisible)
  : RyQMapCoordItem(subject, prefs, map, layer, trackOnlyWhileVisible),
    myCorners(4),
    myBrushStyle(Qt::SolidPattern),
    myPenStyle(Qt::SolidLine),
    mySecondaryColor(Qt::black)
{
  connectSubject();
  RyQMapRect::handlePrefsChanged();
}

RyQMapRect::~RyQMapRect() = default;

QString RyQMapRect::shapeId()
{
  return QString("Plain");
}

void RyQMapRect::updateFromSubject()
{
  if (mySubject != nullptr)
    mySubject->getPoints(myCorners);
}

void RyQMapRect::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  // Without prefs the constructor's defaults stay: solid brush, solid line, black second colour.
  if (myUserPrefs == nullptr)
    return;
  myBrushStyle = myUserPrefs->getBrushStyle();
  myPenStyle = myUserPrefs->getPenStyle();
  mySecondaryColor = myUserPrefs->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR);
}

void RyQMapRect::setRectPen(QPainter *painter)
{
  QPen pen(myColor, 1, static_cast<Qt::PenStyle>(myPenStyle));
  pen.setCosmetic(true);
  painter->setPen(pen);
}

void RyQMapRect::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  setRectPen(painter);
  painter->setBrush(QBrush(myColor, static_cast<Qt::BrushStyle>(myBrushStyle)));
  painter->drawPolygon(myCorners, Qt::OddEvenFill);
}

void RyQMapRect::drawAlt(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  setRectPen(painter);
  painter->setBrush(Qt::NoBrush);
  painter->drawPolygon(myCorners, Qt::OddEvenFill);
}

const RyQRect &RyQMapRect::computeBoundingRect()
{
  const QRect r = myCorners.boundingRect();
  RyQRect b(r.left(), r.top(), r.right(), r.bottom());
  b.normalize();
  // Widens the box around the corners by 50 units on each side: corners spanning (0, 0) to (100,
  // 40) give (-50, -50) to (150, 90).
  myBoundingRect = RyQRect(b.left() - 50, b.top() - 50, b.right() + 50, b.bottom() + 50);
  return myBoundingRect;
}

void RyQMapRect::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  setRectPen(painter);
  painter->setBrush(QBrush(myColor, static_cast<Qt::BrushStyle>(myBrushStyle)));
  const double h = size * 0.5;
  painter->drawRect(RyQRect(x - h, y - h, x + h, y + h).toQRect());
}

RyQMapCoordItem *RyQMapRect::clone(RyQCoordDataSubject *subject)
{
  // A null subject fails the cast as well, so null and foreign subjects are both replaced by a
  // clone of this item's own; if it has none, the copy starts without a subject.
  if (qobject_cast<RyQRectData *>(subject) == nullptr)
    subject = mySubject != nullptr ? mySubject->clone() : nullptr;
  RyQMapRect *copy = new RyQMapRect(subject, myUserPrefs, nullptr, myLayer);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
