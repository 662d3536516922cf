/*
 * Sets a pose's heading from values stored in the command. The constructor records the current
 * heading for undo(), so the command has to be made before the pose is changed.
 */
#include "KwECmdMapPoseSetHeading.h"

#include "RyQGlobal.h"
#include "RyQPoseData.h"

KwECmdMapPoseSetHeading::KwECmdMapPoseSetHeading(RyQMap *map, RyQPoseData *pose, double heading)
  : KwECmdMapPose(map, pose), myNewHeading(heading)
{
  if (!RYQ_ASSERT(myPoseDataPtr))
    return;
  myOldHeading = pose->heading();
  setDescription(tr("Change heading of %1").arg(displayedName(pose, map)));
}

KwECmdMapPoseSetHeading::~KwECmdMapPoseSetHeading() = default;

void KwECmdMapPoseSetHeading::doRedo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setHeading(myNewHeading);
  markEdited();
}

void KwECmdMapPoseSetHeading::undo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setHeading(myOldHeading);
  markEdited();
}

bool KwECmdMapPoseSetHeading::takeNewValues(KwECmdMapPose *other)
{
  auto *command = qobject_cast<KwECmdMapPoseSetHeading *>(other);
  if (command == nullptr)
    return false;
  // The old heading stays: 10 to 20 merged with 20 to 35 becomes 10 to 35.
  myNewHeading = command->myNewHeading;
  return true;
}
