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

bool KwECmdMapRect::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapRect *>(following);
  if (other == nullptr)
    return false;
  if (!RYQ_ASSERT(myRectDataPtr))
    return false;
  if (other->myRectDataPtr != myRectDataPtr)
    return false;
  return takeNewValues(other);
}
