/*
 * Switches a pose's has-heading flag and puts it back. The constructor reads the old flag,
 * doRedo() and undo() each write one of the two stored flags, and merging replaces the new one.
 */
#include "KwECmdMapPoseSetHasHeading.h"

#include "RyQGlobal.h"
#include "RyQPoseData.h"

KwECmdMapPoseSetHasHeading::KwECmdMapPoseSetHasHeading(RyQMap *map, RyQPoseData *pose,
                                                       bool hasHeading)
  : KwECmdMapPose(map, pose), myNewHasHeading(hasHeading)
{
  if (!RYQ_ASSERT(myPoseDataPtr))
    return;
  myOldHasHeading = pose->hasHeading();
  setDescription(tr("Change has-heading of %1").arg(displayedName(pose, map)));
}

KwECmdMapPoseSetHasHeading::~KwECmdMapPoseSetHasHeading() = default;

void KwECmdMapPoseSetHasHeading::doRedo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setHasHeading(myNewHasHeading);
  markEdited();
}

void KwECmdMapPoseSetHasHeading::undo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setHasHeading(myOldHasHeading);
  markEdited();
}

bool KwECmdMapPoseSetHasHeading::takeNewValues(KwECmdMapPose *other)
{
  auto *command = qobject_cast<KwECmdMapPoseSetHasHeading *>(other);
  if (command == nullptr)
    return false;
  // myOldHasHeading stays as it is: off to on merged with on to off leaves new off and old off.
  myNewHasHeading = command->myNewHasHeading;
  return true;
}
