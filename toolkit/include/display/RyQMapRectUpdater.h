#ifndef RYQMAPRECTUPDATER_H
#define RYQMAPRECTUPDATER_H

#include "RyQMapCoordItemUpdater.h"

class RyQMapRect;
class RyQRectData;

/// Spans a rectangle from the press point to the pointer.  The direction
/// of the first 50 pixels of the drag chooses the rectangle's rotation
/// (0 right, 90 up, 180 left, 270 down), which then stays for the rest of
/// the gesture.
class RyQMapRectUpdater : public RyQMapCoordItemUpdater
{
public:
  RyQMapRectUpdater();
  ~RyQMapRectUpdater() override;

  void startEdit(const QPointF &point, double zoom) override;
  void moveTo(const QPointF &point, double zoom) override;

  /// The real item when it is a rectangle item; null otherwise.
  virtual RyQMapRect *rectItem();
  /// The rectangle item's subject when it is rectangle data; null
  /// otherwise.
  virtual RyQRectData *rectData();

protected:
  QPointF myStartPoint;
  bool myIsRotationFixed;
};

#endif // RYQMAPRECTUPDATER_H
