/*
 * Draws a pose as a square with a circle outline and a smaller filled disc inside, or as a bare
 * square when it is small on the screen. The shape colour follows the tertiary preference colour,
 * and copies are made by cloneShape(), which comes back to makeCopy() for the type.
 */
#include "RyQMapPoseCircle.h"

#include <QPainter>

#include "RyQMapItemUserPrefs.h"
#include "RyQPoseData.h"

RyQMapPoseCircle::RyQMapPoseCircle(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map,
                                   int layer)
  : RyQMapPose(subject, prefs, map, layer, false), myShapeColor(Qt::white)
{
  connectSubject();
  // The base constructor runs its own handlePrefsChanged(), so the shape colour has to be fetched
  // here.
  if (myUserPrefs != nullptr)
    RyQMapPoseCircle::handlePrefsChanged();
}

RyQMapPoseCircle::~RyQMapPoseCircle() = default;

QString RyQMapPoseCircle::shapeId()
{
  return QString("Circle");
}

int RyQMapPoseCircle::detailMinPixels()
{
  return 5;
}

int RyQMapPoseCircle::thickLineMinPixels()
{
  return 12;
}

void RyQMapPoseCircle::handlePrefsChanged()
{
  RyQMapPose::handlePrefsChanged();
  if (myUserPrefs != nullptr)
    myShapeColor = myUserPrefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR);
}

RyQMapPose *RyQMapPoseCircle::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapPoseCircle(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapPoseCircle::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}

void RyQMapPoseCircle::drawSymbol(double x, double y, double size, int pixels, QPainter *painter, int)
{
  // Exactly 5 pixels is still plain; details start at 6.
  const bool isDetailed = pixels > detailMinPixels();
  const QRect r = beginShape(x, y, size, isDetailed ? myColor : myShapeColor, painter);
  if (!isDetailed)
    return;
  painter->setPen(QPen(myShapeColor, 0));
  painter->setBrush(Qt::NoBrush);
  painter->drawEllipse(r);
  // An inset of a quarter on each side leaves a disc about half as wide: size 40 gives 10.
  const int m = static_cast<int>(size * 0.25);
  painter->setBrush(myShapeColor);
  painter->drawEllipse(
      QRect(QPoint(r.left() + m, r.top() + m), QPoint(r.right() - m, r.bottom() - m)));
}
