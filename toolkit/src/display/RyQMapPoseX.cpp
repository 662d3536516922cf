/*
 * Marks a pose with a shape that is crossed by an X once it is large enough on screen, in a colour
 * taken from the user prefs. A prefs change refreshes that colour, and drawSymbol() picks the
 * detail.
 */
#include "RyQMapPoseX.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseX::RyQMapPoseX(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                         int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  if (myUserPrefs != nullptr)
    RyQMapPoseX::handlePrefsChanged();
}

RyQMapPoseX::~RyQMapPoseX() = default;

QString RyQMapPoseX::shapeId()
{
  return QString("X");
}

int RyQMapPoseX::detailMinPixels()
{
  return 5;
}

int RyQMapPoseX::thickLineMinPixels()
{
  return 12;
}

void RyQMapPoseX::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseX::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseX(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseX::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseX::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  // At 5 pixels or fewer the shape stands alone and gets the X's own colour. From 6 pixels on the
  // cross is added, and from 13 on its lines are 2 pixels wide if the pose has no heading.
  const bool isDetailed = pixels > detailMinPixels();
  const QRect r = beginShape(x, y, size, isDetailed ? myColor : myShapeColor, painter);
  if (!isDetailed)
    return;
  RyQPoseData *pose = poseData();
  const bool isThick = pixels > thickLineMinPixels() && pose != nullptr && !pose->hasHeading();
  QPen pen(myShapeColor, isThick ? 2 : 1, Qt::SolidLine);
  pen.setCosmetic(true);
  painter->setPen(pen);
  painter->drawLine(r.left(), r.bottom(), r.right(), r.top());
  painter->drawLine(r.left(), r.top(), r.right(), r.bottom());
}
