/*
 * Draws a pose as a square with two crossing bars, or as a bare square when it is small on the
 * screen. The bars use the item's colour and the background the tertiary preference colour.
 * Copying goes through cloneShape(), which calls makeCopy() here.
 */
#include "RyQMapPoseCross.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseCross::RyQMapPoseCross(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                 int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseCross::handlePrefsChanged();
}

RyQMapPoseCross::~RyQMapPoseCross() = default;

QString RyQMapPoseCross::shapeId()
{
  return QString("Cross");
}

void RyQMapPoseCross::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  // Without preferences the shape colour stays as it was, white at first.
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseCross::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseCross(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseCross::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseCross::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  const bool isDetailed = pixels > detailMinPixels();
  const QRect r = beginShape(x, y, size, isDetailed ? myShapeColor : myColor, painter);
  if (!isDetailed)
    return;
  const int w = r.width();
  const int h = r.height();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // Each bar is a third of the square thick, rounded down: 30 pixels give 10. Both are centred, so
  // they overlap in the middle.
  painter->drawRect(centredIn(QRect(0, 0, w, h / 3), r));
  painter->drawRect(centredIn(QRect(0, 0, w / 3, h), r));
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  // The bars run to the edges and cover the border, so it is drawn again last.
  painter->drawRect(r);
}
