/*
 * Takes a list of objects out of the map data and puts them back on undo. myTaken lists those this
 * command has out at the moment: doRedo adds to it, undo removes from it, and the destructor
 * considers only the objects in it.
 */
#include "KwECmdMapItemDelete.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

// The base gets no single object, so subject() returns null here and mySubjects is used instead.
KwECmdMapItemDelete::KwECmdMapItemDelete(RyQMap *map, const QList<RyQCoordDataSubject *> &subjects)
  : KwECmdMapItem(map, nullptr)
{
  for (RyQCoordDataSubject *subject : subjects)
    mySubjects.append(subject);
  if (subjects.size() == 1 && subjects.first() != nullptr)
    setDescription(tr("Delete %1 from map").arg(displayedName(subjects.first(), map)));
  else if (subjects.size() > 1)
    setDescription(tr("Delete multiple items from map"));
}

KwECmdMapItemDelete::~KwECmdMapItemDelete()
{
  // What this command took out of the map and nobody took back is gone
  // for good.
  for (const QPointer<RyQCoordDataSubject> &subject : mySubjects)
    if (subject && myTaken.contains(subject.data()) && subject->parent() == nullptr)
      delete subject.data();
}

void KwECmdMapItemDelete::doRedo()
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL)))
    return;
  RyQMapData *data = mapData();
  // An object that the map data does not give up stays out of myTaken, so undo will not add it a
  // second time.
  for (const QPointer<RyQCoordDataSubject> &subject : mySubjects)
    if (subject && !myTaken.contains(subject.data()) && data->takeObject(subject, true))
      myTaken.append(subject.data());
}

void KwECmdMapItemDelete::undo()
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL)))
    return;
  myMap->clearSelection(true);
  RyQMapData *data = mapData();
  for (const QPointer<RyQCoordDataSubject> &subject : mySubjects) {
    if (!subject || !myTaken.contains(subject.data()))
      continue;
    // An object refused here stays in myTaken, and so remains the command's to delete.
    if (data->addObject(subject->getType(), subject, true, true))
      myTaken.removeAll(subject.data());
  }
}
