/*
 * Draws a pose as a square with one horizontal bar along each of two opposite edges, or as a bare
 * square when it is small on the screen. The bars use the item's colour on a background of the
 * tertiary preference colour, which handlePrefsChanged() keeps up to date.
 */
#include "RyQMapPoseHBars.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseHBars::RyQMapPoseHBars(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                 int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseHBars::handlePrefsChanged();
}

RyQMapPoseHBars::~RyQMapPoseHBars() = default;

QString RyQMapPoseHBars::shapeId()
{
  return QString("HBars");
}

void RyQMapPoseHBars::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseHBars::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseHBars(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseHBars::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseHBars::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  const bool isDetailed = pixels > detailMinPixels();
  // The plain square takes the item's colour, because no bars follow to show it.
  const QRect r = beginShape(x, y, size, isDetailed ? myShapeColor : myColor, painter);
  if (!isDetailed)
    return;
  const int w = r.width();
  const int h = r.height();
  // With no pen a bar covers exactly its rectangle, without an outline adding to it.
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  // The thickness is a third of the height, rounded down: 30 rows give bars of 10.
  painter->drawRect(QRect(r.left(), r.top(), w, h / 3));
  painter->drawRect(QRect(r.left(), r.bottom() - h / 3, w, h / 3));
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
}
