#ifndef KWEMAPITEMROTATOR_H
#define KWEMAPITEMROTATOR_H

#include "KwEMapDragUndo.h"
#include "RyQMapCoordItemSnapUpdater.h"

class KwECommand;

/// Turns a map item about the centre of its bounds while its rotation
/// handle is dragged: the angle is that of the mouse seen from the centre,
/// in steps of 45 degrees while snapping is on; within 7 pixels of the
/// centre the mouse turns nothing.  Subclasses make the command that sets
/// the angle; one drag is one undo step.
class KwEMapItemRotator : public RyQMapCoordItemSnapUpdater
{
public:
  KwEMapItemRotator();
  ~KwEMapItemRotator() override;

  /// The rotation centre.
  QPointF anchorPoint() override;
  void setFirstPoint(const QPointF &point, double zoom) override;
  void setMovedPoint(const QPointF &point, double zoom) override;
  void endEdit() override;

  /// The command that turns the item to the angle (degrees), or none.
  virtual KwECommand *createRotateCommand(double angle) = 0;

  /// The angle in degrees (-90 to below 270) of the vector (x, y); dy
  /// decides a vertical one.
  static double angleOf(double x, double y, double dy);

private:
  KwEMapDragUndo myDrag;
  QPointF myRotationCenter;
};

#endif
