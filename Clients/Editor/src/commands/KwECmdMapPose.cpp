/*
 * Gives commands on a single pose their shared checks and the merge test. A following command
 * merges only if it is a KwECmdMapPose on the same pose and the subclass's takeNewValues() accepts
 * it.
 */
#include "KwECmdMapPose.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQPoseData.h"

KwECmdMapPose::KwECmdMapPose(RyQMap *map, RyQPoseData *pose)
  : KwECommand(QString(), true, 1), myMap(map), myPoseDataPtr(pose)
{
}

KwECmdMapPose::~KwECmdMapPose() = default;

bool KwECmdMapPose::canChange()
{
  return RYQ_ASSERT((myPoseDataPtr) && (myMap != NULL) && (myMap->mapData() != NULL));
}

void KwECmdMapPose::markEdited()
{
  // Dereferences both pointers unchecked, so call it only after canChange() has returned true.
  myMap->mapData()->setEditedForType(myPoseDataPtr->getType(), true);
}

bool KwECmdMapPose::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapPose *>(following);
  if (other == nullptr)
    return false;
  if (!RYQ_ASSERT(myPoseDataPtr))
    return false;
  if (other->myPoseDataPtr != myPoseDataPtr)
    return false;
  return takeNewValues(other);
}

bool KwECmdMapPose::takeNewValues(KwECmdMapPose *)
{
  return false;
}
