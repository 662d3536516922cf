#ifndef KWECMDMAPPOSESETHEADING_H
#define KWECMDMAPPOSESETHEADING_H

#include "KwECmdMapPose.h"

/// Sets the heading (degrees) of a pose.  A pose that can have no heading
/// keeps its own.
class KwECmdMapPoseSetHeading : public KwECmdMapPose
{
  Q_OBJECT
public:
  KwECmdMapPoseSetHeading(RyQMap *map, RyQPoseData *pose, double heading);
  ~KwECmdMapPoseSetHeading() override;

  void doRedo() override;
  void undo() override;
  bool takeNewValues(KwECmdMapPose *other) override;

private:
  double myNewHeading;
  double myOldHeading = 0;
};

#endif
