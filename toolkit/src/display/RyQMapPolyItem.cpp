/*
 * Holds what items drawn from a list of points share: a local copy of the points, a bounding box
 * with a margin that subclasses can widen, the rules for copying a subject, and the lookup of the
 * subject's robot.
 */
#include "RyQMapPolyItem.h"

#include "RyQMap.h"
#include "RyQMapPose.h"
#include "RyQMapView.h"
#include "RyQPolyData.h"

RyQMapPolyItem::RyQMapPolyItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs,
                               RyQMap *map, int layer, bool trackOnlyWhileVisible)
  : RyQMapCoordItem(subject, prefs, map, layer, trackOnlyWhileVisible)
{
  connectSubject();
  RyQMapCoordItem::handlePrefsChanged();
}

RyQMapPolyItem::~RyQMapPolyItem() = default;

void RyQMapPolyItem::updateFromSubject()
{
  if (mySubject != nullptr)
    mySubject->getPoints(myPoints);
}

double RyQMapPolyItem::boundsMargin()
{
  return 50;
}

const RyQRect &RyQMapPolyItem::computeBoundingRect()
{
  // An empty list gives a zero box without the margin, so it claims no area around the origin.
  if (myPoints.isEmpty()) {
    myBoundingRect = RyQRect(0, 0, 0, 0);
    return myBoundingRect;
  }
  const QRect r = myPoints.boundingRect();
  RyQRect b(r.left(), r.top(), r.right(), r.bottom());
  b.normalize();
  const double m = boundsMargin();
  myBoundingRect = RyQRect(b.left() - m, b.top() - m, b.right() + m, b.bottom() + m);
  return myBoundingRect;
}

RyQCoordDataSubject *RyQMapPolyItem::cloneSubject(RyQCoordDataSubject *subject)
{
  // Only a null subject is replaced by a clone of the item's own; one of the wrong type is refused
  // with null.
  if (subject == nullptr && mySubject != nullptr)
    subject = mySubject->clone();
  if (qobject_cast<RyQPolyData *>(subject) == nullptr)
    return nullptr;
  return subject;
}

RyQMapPose *RyQMapPolyItem::robotItem(RyQMapView *view)
{
  // Once found, the robot item is kept and the view no longer matters. A failed search is not
  // remembered, so the next call tries again.
  if (myRobotItem != nullptr || mySubject == nullptr)
    return myRobotItem;
  const int robotId = mySubject->robotId();
  RyQMap *map = view != nullptr ? view->map() : nullptr;
  if (robotId == 0 || map == nullptr || map->mapData() == nullptr)
    return nullptr;
  myRobotItem = qobject_cast<RyQMapPose *>(map->findItem("robot", "robot", robotId));
  return myRobotItem;
}

bool RyQMapPolyItem::isInactive()
{
  // No subject does not count as inactive; a caller that needs one must test for it separately.
  return mySubject != nullptr && !mySubject->isActive();
}
