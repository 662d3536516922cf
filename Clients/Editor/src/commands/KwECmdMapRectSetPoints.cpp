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
  // A corner is held at the opposite one rather than taken past it, so
  // corner 0 may stop at the old corner 2 when the rectangle moves beyond
  // it; once corner 2 is in place, corner 0 is set again and lands.
  myRectDataPtr->setCorner(0, myNewCorner0);
  myRectDataPtr->setCorner(2, myNewCorner2);
  myRectDataPtr->setCorner(0, myNewCorner0);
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
