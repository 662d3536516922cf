/*
 * Draws a text label at a pose and pins the size settings of the underlying symbol, at
 * construction and again after preference changes.
 */
#include "RyQMapTextLabel.h"

#include "RyQCoordDataSubject.h"

RyQMapTextLabel::RyQMapTextLabel(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                                 RyQMap *map, int layer)
  : RyQMapPose(subject, prefs, map, layer, false)
{
  myMinLabelPixels = 0;
  myDimension = 1;
  computeBoundingRect();
}

RyQMapTextLabel::~RyQMapTextLabel() = default;

QString RyQMapTextLabel::shapeId()
{
  return QString("Label");
}

void RyQMapTextLabel::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  // A label without a subject is drawn; one with a subject is drawn while that subject is active.
  if (mySubject != nullptr && !mySubject->isActive())
    return;
  drawLabel(view, rect, painter, level);
}

void RyQMapTextLabel::handlePrefsChanged()
{
  // The base runs first, so that the values set below win over its own.
  RyQMapPose::handlePrefsChanged();
  // The symbol stays invisible whatever dimension the preferences give.
  myMinLabelPixels = 0;
  myDimension = 1;
}

RyQMapPose *RyQMapTextLabel::makeCopy(RyQCoordDataSubject *subject)
{
  return new RyQMapTextLabel(subject, myUserPrefs, nullptr, myLayer);
}

RyQMapCoordItem *RyQMapTextLabel::clone(RyQCoordDataSubject *subject)
{
  return cloneShape(subject);
}
