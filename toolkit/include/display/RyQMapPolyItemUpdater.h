#ifndef RYQMAPPOLYITEMUPDATER_H
#define RYQMAPPOLYITEMUPDATER_H

#include <QPolygon>

#include "RyQMapCoordItemUpdater.h"

class RyQMapPolyItem;
class RyQPolyData;

/// Free-hand drawing: the press starts a new point list, every move
/// appends the pointer (the snap distance is not used) and sends the list.
class RyQMapPolyItemUpdater : public RyQMapCoordItemUpdater
{
public:
  RyQMapPolyItemUpdater();
  ~RyQMapPolyItemUpdater() override;

  void startEdit(const QPointF &point, double zoom) override;
  void moveTo(const QPointF &point, double zoom) override;

  /// The real item when it is a poly item; null otherwise.
  virtual RyQMapPolyItem *polyItem();
  /// The poly item's subject when it is poly data; null otherwise.
  virtual RyQPolyData *polyData();

protected:
  QPolygon myPoints;
};

#endif // RYQMAPPOLYITEMUPDATER_H
