/*
 * Draws a pose as a square with one vertical bar along each side, or as a bare square when it is
 * small on the screen. The bars have the item's colour and the background the tertiary preference
 * colour. Copies are made through cloneShape(), which calls makeCopy() for the type.
 */
#include "RyQMapPoseVBars.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseVBars::RyQMapPoseVBars(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                 int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseVBars::handlePrefsChanged();
}

RyQMapPoseVBars::~RyQMapPoseVBars() = default;

QString RyQMapPoseVBars::shapeId()
{
  return QString("VBars");
}

void RyQMapPoseVBars::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseVBars::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseVBars(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseVBars::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseVBars::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  const bool isDetailed = pixels > detailMinPixels();
  // The colour of the square depends on whether bars will follow: alone, it has to carry the
  // item's colour itself.
  const QRect r = beginShape(x, y, size, isDetailed ? myShapeColor : myColor, painter);
  if (!isDetailed)
    return;
  const int w = r.width();
  const int h = r.height();
  painter->setPen(Qt::NoPen);
  painter->setBrush(QBrush(myColor, Qt::SolidPattern));
  painter->drawRect(QRect(r.left(), r.top(), w / 3, h));
  // Both bars are a third wide, and this one ends on the right edge: from 0 to 29 it covers 20 to
  // 29.
  painter->drawRect(QRect(r.right() - w / 3 + 1, r.top(), w / 3, h));
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawRect(r);
}
