/*
 * Moves a pose along x only: the base constructor sets both points to the current position and
 * myNewX alone is replaced.
 */
#include "KwECmdMapPoseSetX.h"

#include "RyQPoseData.h"

KwECmdMapPoseSetX::KwECmdMapPoseSetX(RyQMap *map, RyQPoseData *pose, int x)
  : KwECmdMapPoseSetPoint(map, pose)
{
  myNewX = x;
  if (pose != nullptr)
    setDescription(tr("Change x coordinate of %1").arg(displayedName(pose, map)));
}

KwECmdMapPoseSetX::~KwECmdMapPoseSetX() = default;
