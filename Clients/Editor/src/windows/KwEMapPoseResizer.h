#ifndef KWEMAPPOSERESIZER_H
#define KWEMAPPOSERESIZER_H

#include "KwEMapDragUndo.h"
#include "RyQMapCoordItemUpdater.h"

class RyQMapPose;
class RyQPoseData;

/// Turns the heading of a pose while its heading handle is dragged: the
/// heading points from the pose to the mouse (less the grab offset).
/// Within 7 pixels of the pose point a heading that can be switched off
/// goes off, and one that cannot goes to 0; a pose that has no heading is
/// left alone.  One undo step per drag, nothing for a click.
class KwEMapPoseResizer : public RyQMapCoordItemUpdater
{
public:
  KwEMapPoseResizer();
  ~KwEMapPoseResizer() override;

  void startEdit(const QPointF &point, double zoom) override;
  void moveTo(const QPointF &point, double zoom) override;
  void endEdit() override;

  virtual void setOffset(const QPointF &offset);
  virtual RyQMapPose *poseItem();
  virtual RyQPoseData *poseData();

private:
  KwEMapDragUndo myDrag;
  QPointF myOffset;
};

#endif
