/*
 * Swaps one set of line objects for another in the map data. doRedo and undo call the same replace
 * with the lists exchanged, and myIsDone records which set is outside the map and so is the
 * destructor's to delete. mergeFollowing folds a later replacement on the same map into this one.
 */
#include "KwECmdMapDataLinesReplace.h"

#include <QCoreApplication>

#include "RyQGlobal.h"
#include "RyQLineData.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapDataLinesReplace::KwECmdMapDataLinesReplace(RyQMap *map,
                                                     const QList<RyQLineData *> &oldLines,
                                                     const QList<RyQLineData *> &newLines)
  : KwECmdMapDataLines(map), myOldLines(oldLines), myNewLines(newLines)
{
  setDescription(tr("Erase map lines"));
  setCanMerge(true);
}

KwECmdMapDataLinesReplace::~KwECmdMapDataLinesReplace()
{
  qDeleteAll(myIsDone ? myOldLines : myNewLines);
}

bool KwECmdMapDataLinesReplace::replace(const QList<RyQLineData *> &out,
                                        const QList<RyQLineData *> &in)
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL)))
    return false;
  RyQMapData *data = myMap->mapData();
  myMap->setUpdatesEnabled(false);
  for (RyQLineData *line : out)
    data->takeObject(line, false);
  for (RyQLineData *line : in)
    data->addObject(line->getType(), line, false, true);
  // The map's items follow the posted object notices before the repaint.
  QCoreApplication::sendPostedEvents(data, 0);
  // Handlers run by sendPostedEvents could delete the map, so the guarded pointer is tested again.
  if (myMap)
    myMap->setUpdatesEnabled(true);
  return true;
}

void KwECmdMapDataLinesReplace::doRedo()
{
  if (replace(myOldLines, myNewLines))
    myIsDone = true;
}

void KwECmdMapDataLinesReplace::undo()
{
  if (replace(myNewLines, myOldLines))
    myIsDone = false;
}

bool KwECmdMapDataLinesReplace::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapDataLinesReplace *>(following);
  if (other == nullptr || other->myMap != myMap)
    return false;
  // With old A and new B, C here, and old B and new D following, B is deleted and the result is
  // old A and new C, D.
  for (RyQLineData *line : std::as_const(other->myOldLines)) {
    if (!myNewLines.removeOne(line))
      myOldLines.append(line);
    else
      delete line; // made and erased within the combined step
  }
  for (RyQLineData *line : std::as_const(other->myNewLines)) {
    myNewLines.removeOne(line);
    myOldLines.removeOne(line);
    myNewLines.append(line);
  }
  // Emptied so that the following command's destructor deletes none of the lines now held here.
  other->myOldLines.clear();
  other->myNewLines.clear();
  return true;
}
