/*
 * Moves a pose between two stored points. The protected constructor fills both from the pose; the
 * public one and the single-coordinate subclasses then overwrite new values, and share redo, undo
 * and merging.
 */
#include "KwECmdMapPoseSetPoint.h"

#include <QPoint>

#include "RyQGlobal.h"
#include "RyQPoseData.h"

KwECmdMapPoseSetPoint::KwECmdMapPoseSetPoint(RyQMap *map, RyQPoseData *pose)
  : KwECmdMapPose(map, pose)
{
  if (!RYQ_ASSERT(myPoseDataPtr))
    return;
  myOldX = myNewX = pose->x();
  myOldY = myNewY = pose->y();
}

KwECmdMapPoseSetPoint::KwECmdMapPoseSetPoint(RyQMap *map, RyQPoseData *pose, int x, int y)
  : KwECmdMapPoseSetPoint(map, pose)
{
  myNewX = x;
  myNewY = y;
  // The delegated constructor's early return does not end this one, so a null pose gets here and
  // must be tested again.
  if (pose != nullptr)
    setDescription(tr("Change location of %1").arg(displayedName(pose, map)));
}

KwECmdMapPoseSetPoint::~KwECmdMapPoseSetPoint() = default;

void KwECmdMapPoseSetPoint::doRedo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setPosition(myNewX, myNewY);
  markEdited();
}

void KwECmdMapPoseSetPoint::undo()
{
  if (!canChange())
    return;
  myPoseDataPtr->setPosition(myOldX, myOldY);
  markEdited();
}

bool KwECmdMapPoseSetPoint::takeNewValues(KwECmdMapPose *other)
{
  auto *otherSetPointCmd = qobject_cast<KwECmdMapPoseSetPoint *>(other);
  if (!RYQ_ASSERT(otherSetPointCmd != NULL))
    return false;
  myNewX = otherSetPointCmd->myNewX;
  myNewY = otherSetPointCmd->myNewY;
  return true;
}
