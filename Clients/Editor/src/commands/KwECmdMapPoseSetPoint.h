#ifndef KWECMDMAPPOSESETPOINT_H
#define KWECMDMAPPOSESETPOINT_H

#include <QPoint>

#include "KwECmdMapPose.h"

/// Moves a pose to a point (millimetres).  Consecutive moves of the same
/// pose merge into one step.
class KwECmdMapPoseSetPoint : public KwECmdMapPose
{
  Q_OBJECT
public:
  KwECmdMapPoseSetPoint(RyQMap *map, RyQPoseData *pose, int x, int y);
  ~KwECmdMapPoseSetPoint() override;

  void doRedo() override;
  void undo() override;
  bool takeNewValues(KwECmdMapPose *other) override;

  QPoint newPoint() const { return QPoint(myNewX, myNewY); }
  QPoint oldPoint() const { return QPoint(myOldX, myOldY); }

protected:
  /// Both the new and the old point are the pose's current one; a
  /// subclass replaces the coordinate it sets.
  KwECmdMapPoseSetPoint(RyQMap *map, RyQPoseData *pose);

  int myNewX = 0;
  int myNewY = 0;
  int myOldX = 0;
  int myOldY = 0;
};

#endif
