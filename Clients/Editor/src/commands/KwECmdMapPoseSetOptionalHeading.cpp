/*
 * Changes a pose's heading and has-heading flag as one undo step. Both old values are read at
 * construction; redo and undo write the matching pair, and a merge takes over the new pair only.
 */
#include "KwECmdMapPoseSetOptionalHeading.h"

#include "RyQGlobal.h"
#include "RyQPoseData.h"

KwECmdMapPoseSetOptionalHeading::KwECmdMapPoseSetOptionalHeading(RyQMap *map, RyQPoseData *pose,
                                                                 double heading, bool hasHeading)
  : KwECmdMapPose(map, pose), myNewHeading(heading), myNewHasHeading(hasHeading)
{
  if (!RYQ_ASSERT(myPoseDataPtr))
    return;
  myOldHeading = pose->heading();
  myOldHasHeading = pose->hasHeading();
  setDescription(tr("Change heading of %1").arg(displayedName(pose, map)));
}

KwECmdMapPoseSetOptionalHeading::~KwECmdMapPoseSetOptionalHeading() = default;

void KwECmdMapPoseSetOptionalHeading::doRedo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setHeading(myNewHeading);
  myPoseDataPtr->setHasHeading(myNewHasHeading);
  markEdited();
}

void KwECmdMapPoseSetOptionalHeading::undo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setHeading(myOldHeading);
  myPoseDataPtr->setHasHeading(myOldHasHeading);
  markEdited();
}

bool KwECmdMapPoseSetOptionalHeading::takeNewValues(KwECmdMapPose *other)
{
  auto *command = qobject_cast<KwECmdMapPoseSetOptionalHeading *>(other);
  if (command == nullptr)
    return false;
  // Both new values move together: 10 switched on, merged with 20 switched off, redoes as 20 off
  // and still undoes to the pair read by the first command.
  myNewHeading = command->myNewHeading;
  myNewHasHeading = command->myNewHasHeading;
  return true;
}
