/*
 * Shifts map objects by an offset; redo and undo both run through moveBy, undo with the signs
 * reversed. The objects are held by guarded pointers, so one that is destroyed meanwhile is
 * skipped. Each run also flags the kinds of map data it touched as edited, and a following move of
 * the same objects is folded into the stored offset.
 */
#include "KwECmdMapItemMove.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapItemMove::KwECmdMapItemMove(RyQMap *map, RyQCoordDataSubject *subject, int dx, int dy)
  : KwECmdMapItem(map, nullptr), myDx(dx), myDy(dy)
{
  if (subject != nullptr) {
    mySubjects.append(subject);
    setDescription(tr("Move %1").arg(displayedName(subject, map)));
    setCanMerge(true);
  }
}

KwECmdMapItemMove::KwECmdMapItemMove(RyQMap *map, const QList<RyQCoordDataSubject *> &subjects,
                                     int dx, int dy)
  : KwECmdMapItem(map, nullptr), myDx(dx), myDy(dy)
{
  for (RyQCoordDataSubject *subject : subjects)
    mySubjects.append(subject);
  if (subjects.size() == 1 && subjects.first() != nullptr)
    setDescription(tr("Move %1").arg(displayedName(subjects.first(), map)));
  else if (subjects.size() > 1)
    setDescription(tr("Move multiple items"));
  setCanMerge(true);
}

KwECmdMapItemMove::~KwECmdMapItemMove() = default;

void KwECmdMapItemMove::doRedo()
{
  moveBy(myDx, myDy);
}

void KwECmdMapItemMove::undo()
{
  moveBy(-myDx, -myDy);
}

void KwECmdMapItemMove::moveBy(int dx, int dy)
{
  if (!RYQ_ASSERT(myMap != NULL))
    return;
  RyQMapData *data = mapData();
  // Counts list entries, not living objects: two entries of which one is gone still take the
  // translateNow path.
  const bool isMany = mySubjects.size() >= 2;
  bool movedObject = false;
  bool movedLine = false;
  for (const QPointer<RyQCoordDataSubject> &subject : mySubjects) {
    if (!subject)
      continue;
    // Several objects move without their locks and announce at once, so a
    // large selection is not posted object by object.
    if (isMany)
      subject->translateNow(dx, dy);
    else
      subject->translate(dx, dy);
    // Lines and other objects have separate edited flags, so a mixed selection sets both.
    if (data != nullptr && data->isDataLineType(subject->getType()))
      movedLine = true;
    else
      movedObject = true;
  }
  if (data != nullptr) {
    if (movedObject)
      data->setEdited(RyQMapData::MAP_OBJECT_DATA, true);
    if (movedLine)
      data->setEdited(RyQMapData::LINE_DATA, true);
  }
}

bool KwECmdMapItemMove::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapItemMove *>(following);
  if (other == nullptr || other->mySubjects.size() != mySubjects.size())
    return false;
  // Compared position by position: the lists (A, B) and (B, A) do not merge.
  for (int i = 0; i < mySubjects.size(); ++i)
    if (mySubjects.at(i).data() != other->mySubjects.at(i).data())
      return false;
  // A move by (3, 0) followed by one by (2, 5) becomes (5, 5), and undo then moves by (-5, -5).
  myDx += other->myDx;
  myDy += other->myDy;
  return true;
}
