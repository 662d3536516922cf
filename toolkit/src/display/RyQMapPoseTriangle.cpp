/*
 * Draws a pose as a square with a filled triangle inside, or as a bare square when it is small on
 * the screen. The triangle has the item's colour and stands on the tertiary preference colour,
 * read again at each preferences change. Copies come from cloneShape() by way of makeCopy().
 */
#include "RyQMapPoseTriangle.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseTriangle::RyQMapPoseTriangle(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                       int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseTriangle::handlePrefsChanged();
}

RyQMapPoseTriangle::~RyQMapPoseTriangle() = default;

QString RyQMapPoseTriangle::shapeId()
{
  return QString("Triangle");
}

void RyQMapPoseTriangle::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseTriangle::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseTriangle(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseTriangle::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseTriangle::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  const bool isDetailed = pixels > detailMinPixels();
  const QRect r = beginShape(x, y, size, isDetailed ? myShapeColor : myColor, painter);
  if (!isDetailed)
    return;
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // The base runs along the smallest y and the tip touches the largest, so the tip points up where
  // y grows upwards. The 1 added makes up for Qt's right() being left() + width() - 1: from 0 to
  // 29 the tip is at 15.
  const QPoint points[3] = {
      QPoint(r.right(), r.top()),
      QPoint(static_cast<int>(r.left() + (r.right() - r.left() + 1) * 0.5), r.bottom()),
      QPoint(r.left(), r.top())};
  painter->drawPolygon(points, 3);
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
}
