#ifndef KWEMAPRECTROTATOR_H
#define KWEMAPRECTROTATOR_H

#include "KwEMapDragUndo.h"
#include "RyQMapCoordItemSnapUpdater.h"

class RyQMapRect;
class RyQRectData;

/// Turns a map rectangle about its centre while its rotation handle is
/// dragged: the angle is that of the mouse seen from the centre, in steps
/// of 45 degrees while snapping is on; within 7 pixels of the centre the
/// mouse turns nothing.  One undo step per drag.
class KwEMapRectRotator : public RyQMapCoordItemSnapUpdater
{
public:
  KwEMapRectRotator();
  ~KwEMapRectRotator() override;

  /// The rotation centre.
  QPointF anchorPoint() override;
  void setFirstPoint(const QPointF &point, double zoom) override;
  void setMovedPoint(const QPointF &point, double zoom) override;
  void endEdit() override;

  virtual RyQMapRect *rectItem();
  virtual RyQRectData *rectData();

  /// The angle in degrees (-90 to below 270) of the vector (x, y); dy
  /// decides a vertical one.
  static double angleOf(double x, double y, double dy);

private:
  KwEMapDragUndo myDrag;
  QPointF myRotationCenter;
};

#endif
