/*
 * Places corners 0 and 2 of a rectangle in one undo step. KwECmdMapRect calls applyChange() on the
 * first run, and again from the old geometry after a merge has taken both new points.
 */
#include "KwECmdMapRectSetPoints.h"

#include "RyQGlobal.h"
#include "RyQRectData.h"

KwECmdMapRectSetPoints::KwECmdMapRectSetPoints(RyQMap *map, RyQRectData *rect, int x1, int y1,
                                               int x2, int y2)
  : KwECmdMapRectSetPoints(map, rect, QPoint(x1, y1), QPoint(x2, y2))
{
}

KwECmdMapRectSetPoints::KwECmdMapRectSetPoints(RyQMap *map, RyQRectData *rect,
                                               const QPoint &first, const QPoint &second)
  : KwECmdMapRect(map, rect), myNewCorner0(first), myNewCorner2(second)
{
  if (!RYQ_ASSERT(myRectDataPtr))
    return;
  setDescription(tr("Set %1 coordinates").arg(displayedName(rect, map)));
}

KwECmdMapRectSetPoints::~KwECmdMapRectSetPoints() = default;

void KwECmdMapRectSetPoints::applyChange()
{
  // Each call leaves the opposite corner alone, so the second keeps the first's result: an upright
  // (0,0)-(10,10) set to (20,20)-(30,30) passes through (20,20)-(10,10).
  myRectDataPtr->placeCorner(0, myNewCorner0);
  myRectDataPtr->placeCorner(2, myNewCorner2);
}

bool KwECmdMapRectSetPoints::takeNewValues(KwECmdMapRect *other)
{
  auto *otherSetCmd = qobject_cast<KwECmdMapRectSetPoints *>(other);
  if (!RYQ_ASSERT(otherSetCmd != NULL))
    return false;
  myNewCorner0 = otherSetCmd->myNewCorner0;
  myNewCorner2 = otherSetCmd->myNewCorner2;
  return true;
}
