#include "KwECmdMapRectSetCorner.h"

#include "RyQGlobal.h"
#include "RyQRectData.h"

KwECmdMapRectSetCorner::KwECmdMapRectSetCorner(RyQMap *map, RyQRectData *rect, int cornerIndex,
                                               const QPoint &point)
  : KwECmdMapRect(map, rect), myCornerIndex(cornerIndex), myNewCorner(point)
{
  if (!RYQ_ASSERT(myRectDataPtr))
    return;
  setDescription(tr("Resize %1").arg(displayedName(rect, map)));
}

KwECmdMapRectSetCorner::~KwECmdMapRectSetCorner() = default;

void KwECmdMapRectSetCorner::applyChange()
{
  myRectDataPtr->setCorner(myCornerIndex, myNewCorner);
}

bool KwECmdMapRectSetCorner::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapRectSetCorner *>(following);
  if (other == nullptr || other->myCornerIndex != myCornerIndex)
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
