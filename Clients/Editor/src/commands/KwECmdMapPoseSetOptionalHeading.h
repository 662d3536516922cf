#ifndef KWECMDMAPPOSESETOPTIONALHEADING_H
#define KWECMDMAPPOSESETOPTIONALHEADING_H

#include "KwECmdMapPose.h"

/// Sets the heading of a pose whose heading can be switched off, and
/// switches it on or off; the heading is stored either way.
class KwECmdMapPoseSetOptionalHeading : public KwECmdMapPose
{
  Q_OBJECT
public:
  KwECmdMapPoseSetOptionalHeading(RyQMap *map, RyQPoseData *pose, double heading,
                                  bool hasHeading);
  ~KwECmdMapPoseSetOptionalHeading() override;

  void doRedo() override;
  void undo() override;
  bool takeNewValues(KwECmdMapPose *other) override;

private:
  double myNewHeading;
  bool myNewHasHeading;
  double myOldHeading = 0;
  bool myOldHasHeading = false;
};

#endif
