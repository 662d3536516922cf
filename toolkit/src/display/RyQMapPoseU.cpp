/*
 * Draws a pose as a square with two side bars joined by a third, or as a bare square when it is
 * small on the screen. The bars use the item's colour, the background and border the tertiary
 * preference colour. Copying goes through cloneShape() and makeCopy().
 */
#include "RyQMapPoseU.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseU::RyQMapPoseU(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                         int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseU::handlePrefsChanged();
}

RyQMapPoseU::~RyQMapPoseU() = default;

QString RyQMapPoseU::shapeId()
{
  return QString("U");
}

void RyQMapPoseU::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseU::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseU(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseU::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseU::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  const bool isDetailed = pixels > detailMinPixels();
  const QRect r = beginShape(x, y, size, isDetailed ? myShapeColor : myColor, painter);
  if (!isDetailed)
    return;
  const int w = r.width();
  const int h = r.height();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  painter->drawRect(QRect(r.left(), r.top(), w / 3, h));
  // The 1 added sets the bar flush with the right edge: from 0 to 29 with a width of 10 it covers
  // 20 to 29.
  painter->drawRect(QRect(r.right() - w / 3 + 1, r.top(), w / 3, h));
  // The joining bar is at the smallest y, the lower end where y grows upwards.
  painter->drawRect(QRect(r.left(), r.top(), w, h / 3));
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
}
