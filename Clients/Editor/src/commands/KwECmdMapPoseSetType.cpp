/*
 * Changes a pose's type together with the heading mode, heading and parameters that go with it.
 * The constructor works out the old and new sets while the pose is still unchanged; doRedo() and
 * undo() each pass one set to apply(), which writes it and tells the map data of the type change.
 */
#include "KwECmdMapPoseSetType.h"

#include "KwECmdMapItemSetType.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"

KwECmdMapPoseSetType::KwECmdMapPoseSetType(RyQMap *map, RyQPoseData *pose, const QString &type)
  : KwECmdMapPose(map, pose), myNewType(type)
{
  RyQPoseData *poseData = pose;
  if (!RYQ_ASSERT((poseData != NULL) && (map != NULL)))
    return;
  RyQMapData *mapData = map->mapData();
  if (mapData != nullptr) {
    auto *prototype =
        qobject_cast<RyQPoseData *>(mapData->getPrototypeMgr()->subjectPrototype(type));
    if (prototype != nullptr) {
      myNewHeadingMode = prototype->headingMode();
      // A pose with heading 90 switched off gets 90 switched on under HEADING_REQUIRED, 90 still
      // off under HEADING_OPTIONAL, and 0 switched off under other modes.
      switch (myNewHeadingMode) {
      case RyQPoseData::HEADING_REQUIRED:
        myNewHasHeading = true;
        myNewHeading = pose->heading();
        break;
      case RyQPoseData::HEADING_OPTIONAL:
        myNewHasHeading = pose->hasHeading();
        myNewHeading = pose->heading();
        break;
      default:
        myNewHasHeading = false;
        myNewHeading = 0;
        break;
      }
    }
  }
  myOldType = pose->getType();
  myOldHeadingMode = pose->headingMode();
  myOldHeading = pose->heading();
  myOldHasHeading = pose->hasHeading();
  pose->lock();
  // Copies the list itself, not the pointer, while the pose is locked; a pose without a list
  // leaves myOldParams null, and undo() passes that null on.
  if (const std::list<RyConfigArg> *params = pose->params())
    myOldParams = std::make_unique<std::list<RyConfigArg>>(*params);
  pose->unlock();

  if (!RYQ_ASSERT(mapData != NULL))
    return;
  RyQCoordDataSubject *prototype = mapData->getPrototypeMgr()->subjectPrototype(type);
  if (!RYQ_ASSERT(prototype != NULL))
    return;
  myNewParams = KwECmdMapItemSetType::paramsForType(prototype, pose);
  setCanMerge(false);
}

KwECmdMapPoseSetType::~KwECmdMapPoseSetType() = default;

void KwECmdMapPoseSetType::apply(const QString &type, int headingMode, double heading,
                                 bool hasHeading, const std::list<RyConfigArg> *params)
{
  if (!canChange())
    return;
  // Kept before setType() overwrites it, because changeObject() is given both type names.
  const QString previousType = myPoseDataPtr->getType();
  myPoseDataPtr->setType(type);
  // The mode first: heading and has-heading are checked against it.
  myPoseDataPtr->setHeadingMode(headingMode);
  myPoseDataPtr->setHeading(heading);
  myPoseDataPtr->setHasHeading(hasHeading);
  myPoseDataPtr->setParams(params);
  myMap->mapData()->changeObject(type, previousType, myPoseDataPtr, false);
}

void KwECmdMapPoseSetType::doRedo()
{
  apply(myNewType, myNewHeadingMode, myNewHeading, myNewHasHeading, myNewParams.get());
}

void KwECmdMapPoseSetType::undo()
{
  apply(myOldType, myOldHeadingMode, myOldHeading, myOldHasHeading, myOldParams.get());
}
