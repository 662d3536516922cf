/*
 * Draws a pose as a square with a crossbar and a centred stem, or as a bare square when it is
 * small on the screen. The figure has the item's colour, the background and border the tertiary
 * preference colour. clone() relies on makeCopy() to produce this type.
 */
#include "RyQMapPoseT.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseT::RyQMapPoseT(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                         int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseT::handlePrefsChanged();
}

RyQMapPoseT::~RyQMapPoseT() = default;

QString RyQMapPoseT::shapeId()
{
  return QString("T");
}

void RyQMapPoseT::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseT::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseT(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseT::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseT::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  const bool isDetailed = pixels > detailMinPixels();
  const QRect r = beginShape(x, y, size, isDetailed ? myShapeColor : myColor, painter);
  if (!isDetailed)
    return;
  const int w = r.width();
  const int h = r.height();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // The crossbar lies at the largest y, which is the upper end of the figure where y grows
  // upwards.
  painter->drawRect(QRect(r.left(), r.bottom() - h / 3, w, h / 3));
  // The stem spans the full height and so overlaps the crossbar; both have one colour, so no seam
  // shows.
  painter->drawRect(centredIn(QRect(0, 0, w / 3, h), r));
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
}
