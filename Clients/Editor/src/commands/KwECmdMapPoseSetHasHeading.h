#ifndef KWECMDMAPPOSESETHASHEADING_H
#define KWECMDMAPPOSESETHASHEADING_H

#include "KwECmdMapPose.h"

/// Switches a pose's heading on or off, as far as the pose's heading mode
/// allows.
class KwECmdMapPoseSetHasHeading : public KwECmdMapPose
{
  Q_OBJECT
public:
  KwECmdMapPoseSetHasHeading(RyQMap *map, RyQPoseData *pose, bool hasHeading);
  ~KwECmdMapPoseSetHasHeading() override;

  void doRedo() override;
  void undo() override;
  bool takeNewValues(KwECmdMapPose *other) override;

private:
  bool myNewHasHeading;
  bool myOldHasHeading = false;
};

#endif
