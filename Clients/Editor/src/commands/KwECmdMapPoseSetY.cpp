/*
 * Moves a pose along y only; the new x stays the one the base constructor read from the pose.
 */
#include "KwECmdMapPoseSetY.h"

#include "RyQPoseData.h"

KwECmdMapPoseSetY::KwECmdMapPoseSetY(RyQMap *map, RyQPoseData *pose, int y)
  : KwECmdMapPoseSetPoint(map, pose)
{
  myNewY = y;
  if (pose != nullptr)
    setDescription(tr("Change y coordinate of %1").arg(displayedName(pose, map)));
}

KwECmdMapPoseSetY::~KwECmdMapPoseSetY() = default;
