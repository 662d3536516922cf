/*
 * Moves one end of a line between an old and a new point. The constructor reads the old point from
 * the line, derived constructors then overwrite the new one, and redo and undo hand one of the two
 * to setPoint, which also flags the line's type as edited.
 */
#include "KwECmdMapLine.h"

#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapLine::KwECmdMapLine(RyQMap *map, RyQLineData *line, bool isStart)
  : KwECommand(QString(), true, 1), myMap(map), myLineDataPtr(line), myIsStart(isStart)
{
  if (!RYQ_ASSERT((myLineDataPtr) && (myMap != NULL)))
    return;
  myOldPoint = myIsStart ? line->getStartPoint() : line->getEndPoint();
  // Without a derived class setting another target, redo leaves the end where it was.
  myNewPoint = myOldPoint;
}

KwECmdMapLine::~KwECmdMapLine() = default;

void KwECmdMapLine::setPoint(const QPoint &point)
{
  if (!RYQ_ASSERT((myLineDataPtr) && (myMap != NULL) && (myMap->mapData() != NULL)))
    return;
  if (myIsStart)
    myLineDataPtr->setStartPoint(point);
  else
    myLineDataPtr->setEndPoint(point);
  myMap->mapData()->setEditedForType(myLineDataPtr->getType(), true);
}

void KwECmdMapLine::doRedo()
{
  setPoint(myNewPoint);
}

void KwECmdMapLine::undo()
{
  setPoint(myOldPoint);
}

bool KwECmdMapLine::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapLine *>(following);
  if (other == nullptr)
    return false;
  if (!RYQ_ASSERT(myLineDataPtr))
    return false;
  if (other->myLineDataPtr != myLineDataPtr || other->myIsStart != myIsStart)
    return false;
  return takeNewValues(other);
}

bool KwECmdMapLine::takeNewValues(KwECmdMapLine *other)
{
  if (!RYQ_ASSERT(other != NULL))
    return false;
  // The old point stays: (0, 0) to (5, 5) merged with (5, 5) to (9, 9) undoes straight to (0, 0).
  myNewPoint = other->myNewPoint;
  return true;
}
