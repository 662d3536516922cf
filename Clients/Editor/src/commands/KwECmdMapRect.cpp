#include "KwECmdMapRect.h"

#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQRectData.h"

KwECmdMapRect::KwECmdMapRect(RyQMap *map, RyQRectData *rect)
  : KwECommand(QString(), true, 1), myMap(map), myRectDataPtr(rect)
{
  RYQ_ASSERT((myRectDataPtr) && (myMap != NULL));
}

KwECmdMapRect::~KwECmdMapRect() = default;

bool KwECmdMapRect::canChange()
{
  return RYQ_ASSERT((myRectDataPtr) && (myMap != NULL) && (myMap->mapData() != NULL));
}

void KwECmdMapRect::markEdited()
{
  myMap->mapData()->setEditedForType(myRectDataPtr->getType(), true);
}

void KwECmdMapRect::doRedo()
{
  if (!canChange())
    return;
  if (myHasRun) {
    myRectDataPtr->setGeometry(myNewGeometry);
  } else {
    myOldGeometry = myRectDataPtr->getGeometry();
    applyChange();
    myNewGeometry = myRectDataPtr->getGeometry();
    myHasRun = true;
  }
  markEdited();
}

void KwECmdMapRect::undo()
{
  if (!canChange() || !myHasRun)
    return;
  myRectDataPtr->setGeometry(myOldGeometry);
  markEdited();
}

bool KwECmdMapRect::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapRect *>(following);
  if (other == nullptr)
    return false;
  if (!RYQ_ASSERT(myRectDataPtr))
    return false;
  if (other->myRectDataPtr != myRectDataPtr)
    return false;
  if (!takeNewValues(other))
    return false;
  // The merged step is made again in one go from where the first one
  // began: the many small turns of a drag, each about the centre, would
  // each round the centre's shift and creep.
  if (myHasRun && canChange()) {
    myRectDataPtr->setGeometry(myOldGeometry);
    applyChange();
    myNewGeometry = myRectDataPtr->getGeometry();
  }
  return true;
}
