#ifndef RYQMAPPOLYITEM_H
#define RYQMAPPOLYITEM_H

#include <QPointer>
#include <QPolygon>

#include "RyQMapCoordItem.h"

class RyQMapPose;

/// The base of the items that draw a list of points from poly data (a
/// robot's planned path, its localization points, drawings a server
/// announces).  The kinds decide how the points are drawn.
class RyQMapPolyItem : public RyQMapCoordItem
{
  Q_OBJECT

public:
  RyQMapPolyItem(RyQCoordDataSubject *subject, RyQMapItemUserPrefs *prefs, RyQMap *map = nullptr,
                 int layer = 0, bool trackOnlyWhileVisible = false);
  ~RyQMapPolyItem() override;

  const RyQRect &computeBoundingRect() override;
  void updateFromSubject() override;

  const QPolygon &points() const { return myPoints; }

protected:
  /// The margin the kind adds around its points' bounds.
  virtual double boundsMargin();
  /// A copy of the item's own subject when none is given; null when the
  /// subject is missing or not poly data.
  RyQCoordDataSubject *cloneSubject(RyQCoordDataSubject *subject);
  /// The item of the subject's robot on the map the view shows, looked up
  /// once.  The reference is guarded: a robot item deleted before this item
  /// is not used afterwards, and is looked up again.
  RyQMapPose *robotItem(RyQMapView *view);
  /// True when the item has a subject that is not active.
  bool isInactive();

  QPolygon myPoints;
  QPointer<RyQMapPose> myRobotItem;
};

#endif // RYQMAPPOLYITEM_H
