#ifndef RYQMAPCOORDITEMSNAPUPDATER_H
#define RYQMAPCOORDITEMSNAPUPDATER_H

#include "RyQMapCoordItemUpdater.h"

/// An updater that measures each move from an anchor point: a move within
/// the snap distance collapses onto the anchor, and with snapping switched
/// on (for the whole process) a point is pulled onto the horizontal, the
/// vertical or a diagonal through the anchor.
class RyQMapCoordItemSnapUpdater : public RyQMapCoordItemUpdater
{
public:
  RyQMapCoordItemSnapUpdater();
  ~RyQMapCoordItemSnapUpdater() override;

  static bool isSnapOn();
  static void setSnapOn(bool isOn);

  /// Start point = point, then setFirstPoint.
  void startEdit(const QPointF &point, double zoom) override;
  void moveTo(const QPointF &point, double zoom) override;

  /// The point from which a move is measured.
  virtual QPointF anchorPoint() = 0;
  virtual void setFirstPoint(const QPointF &point, double zoom) = 0;
  virtual void setMovedPoint(const QPointF &point, double zoom) = 0;
  /// The point pulled onto the horizontal, vertical or diagonal through
  /// the anchor that is nearest in slope; dx, dy and distance are those
  /// from the anchor to the point.  A diagonal point keeps the distance.
  virtual QPointF snapPoint(const QPointF &anchor, const QPointF &point, double dx, double dy,
                            double distance);

protected:
  QPointF myStartPoint;

private:
  static bool ourIsSnapOn;
};

#endif // RYQMAPCOORDITEMSNAPUPDATER_H
