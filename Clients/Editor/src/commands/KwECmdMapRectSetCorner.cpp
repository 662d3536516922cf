/*
 * Moves a rectangle corner by one of two calls, chosen by the reach given at construction.
 * KwECmdMapRect runs applyChange() and keeps the geometry for undo; this class adds a stricter
 * merge test.
 */
#include "KwECmdMapRectSetCorner.h"

#include "RyQGlobal.h"
#include "RyQRectData.h"

KwECmdMapRectSetCorner::KwECmdMapRectSetCorner(RyQMap *map, RyQRectData *rect, int cornerIndex,
                                               const QPoint &point, Reach reach)
  : KwECmdMapRect(map, rect), myCornerIndex(cornerIndex), myNewCorner(point), myReach(reach)
{
  if (!RYQ_ASSERT(myRectDataPtr))
    return;
  setDescription(tr("Resize %1").arg(displayedName(rect, map)));
}

KwECmdMapRectSetCorner::~KwECmdMapRectSetCorner() = default;

void KwECmdMapRectSetCorner::applyChange()
{
  if (myReach == ANYWHERE)
    myRectDataPtr->placeCorner(myCornerIndex, myNewCorner);
  else
    myRectDataPtr->setCorner(myCornerIndex, myNewCorner);
}

bool KwECmdMapRectSetCorner::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapRectSetCorner *>(following);
  // Tested before the base class merges, because takeNewValues() copies only the point: a move of
  // corner 1 merged into one of corner 2 would send corner 2 to the other's target.
  if (other == nullptr || other->myCornerIndex != myCornerIndex || other->myReach != myReach)
    return false;
  return KwECmdMapRect::mergeFollowing(following);
}

bool KwECmdMapRectSetCorner::takeNewValues(KwECmdMapRect *other)
{
  auto *otherCornerCmd = qobject_cast<KwECmdMapRectSetCorner *>(other);
  if (!RYQ_ASSERT(otherCornerCmd != NULL))
    return false;
  myNewCorner = otherCornerCmd->myNewCorner;
  return true;
}
