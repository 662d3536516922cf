/*
 * Draws a straight line between the first two points of its subject. updateFromSubject() copies
 * the end points into fields, and drawing, hit testing and the bounding box work from those
 * copies, so the fields must be refreshed before the box is computed. Pen width and style come
 * from the user preferences.
 */
#include "RyQMapLine.h"

#include <QPainter>

#include "RyQGeometry.h"
#include "RyQLineData.h"
#include "RyQMapItemUserPrefs.h"

RyQMapLine::RyQMapLine(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                       int layer, bool trackOnlyWhileVisible)
  : RyQMapCoordItem(subject, prefs, map, layer, trackOnlyWhileVisible),
    myStartX(0),
    myStartY(0),
    myEndX(0),
    myEndY(0),
    myPenWidth(1),
    myPenStyle(Qt::SolidLine)
{
  connectSubject();
  // The class is named because a virtual call made during construction cannot reach a subclass's
  // override; a subclass has to apply its own preferences in its own constructor.
  RyQMapLine::handlePrefsChanged();
}

RyQMapLine::~RyQMapLine() = default;

QString RyQMapLine::shapeId()
{
  return QString("Plain");
}

void RyQMapLine::updateFromSubject()
{
  if (mySubject == nullptr)
    return;
  // Both points are read under one lock so that they belong to the same state. No points gives a
  // line at the origin, and a single point gives a line of zero length.
  mySubject->lock();
  const QPoint start = mySubject->getPointCount() > 0 ? mySubject->getPoint(0) : QPoint();
  const QPoint end = mySubject->getPointCount() > 1 ? mySubject->getPoint(1) : start;
  mySubject->unlock();
  myStartX = start.x();
  myStartY = start.y();
  myEndX = end.x();
  myEndY = end.y();
}

void RyQMapLine::handlePrefsChanged()
{
  RyQMapCoordItem::handlePrefsChanged();
  if (myUserPrefs == nullptr)
    return;
  // A dimension of zero or less keeps the width already in use.
  if (myUserPrefs->getDimension() > 0)
    myPenWidth = myUserPrefs->getDimension();
  myPenStyle = myUserPrefs->getPenStyle();
}

const RyQRect &RyQMapLine::computeBoundingRect()
{
  // The ends may come in any order. From (10,80) to (30,20) the box runs from (-40,-30) to
  // (80,130); the margin also gives a level or upright line a box with some area.
  RyQRect r(myStartX, myStartY, myEndX, myEndY);
  r.normalize();
  myBoundingRect = RyQRect(r.left() - 50, r.top() - 50, r.right() + 50, r.bottom() + 50);
  return myBoundingRect;
}

void RyQMapLine::setLinePen(QPainter *painter)
{
  QPen pen(myColor, myPenWidth, static_cast<Qt::PenStyle>(myPenStyle));
  // A cosmetic pen keeps its width in pixels at each zoom.
  pen.setCosmetic(true);
  painter->setPen(pen);
}

void RyQMapLine::draw(RyQMapView *, const RyQRect &, QPainter *painter, int)
{
  setLinePen(painter);
  painter->drawLine(static_cast<int>(myStartX), static_cast<int>(myStartY),
                    static_cast<int>(myEndX), static_cast<int>(myEndY));
}

bool RyQMapLine::isDrawnIn(const RyQRect &rect, RyQMapView *)
{
  if (!myBoundingRect.intersects(rect))
    return false;
  // A selected line counts as soon as its box is touched, even where the line itself passes the
  // rectangle by.
  if (isSelected())
    return true;
  // Clipping works on local copies, so the stored end points stay as they are.
  double p0[2] = {myStartX, myStartY};
  double p1[2] = {myEndX, myEndY};
  return RyQ::clipLine(p0, p1, rect) != 0;
}

void RyQMapLine::drawSymbol(double x, double y, double size, int, QPainter *painter, int)
{
  setLinePen(painter);
  const int c = static_cast<int>(size * 0.5);
  painter->drawLine(static_cast<int>(x - c), static_cast<int>(y), static_cast<int>(x + c),
                    static_cast<int>(y));
}

RyQCoordDataSubject *RyQMapLine::cloneSubject(RyQCoordDataSubject *subject)
{
  // A null subject, or one that is no line, falls back to a clone of this item's own line; if that
  // is no line either, the copy gets no subject.
  if (qobject_cast<RyQLineData *>(subject) != nullptr)
    return subject;
  if (qobject_cast<RyQLineData *>(mySubject) != nullptr)
    return mySubject->clone();
  return nullptr;
}

RyQMapCoordItem *RyQMapLine::clone(RyQCoordDataSubject *subject)
{
  RyQMapLine *copy = new RyQMapLine(cloneSubject(subject), myUserPrefs, nullptr, myLayer, false);
  copyStateTo(copy);
  copy->connectSubject();
  return copy;
}
