/*
 * Puts one object into the map data on redo and takes it out on undo, with myIsOwning telling
 * whether the command currently has to delete it.
 */
#include "KwECmdMapItemAdd.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapItemAdd::KwECmdMapItemAdd(RyQMap *map, RyQCoordDataSubject *subject)
  : KwECmdMapItem(map, subject)
{
  if (subject != nullptr)
    setDescription(describe(subject, map));
}

QString KwECmdMapItemAdd::describe(RyQCoordDataSubject *subject, RyQMap *map)
{
  return tr("Add %1 to map").arg(displayedName(subject, map));
}

KwECmdMapItemAdd::~KwECmdMapItemAdd()
{
  // An object that has a Qt parent is left to that parent, and one already deleted reads as null.
  if (myIsOwning && mySubjectPtr && mySubjectPtr->parent() == nullptr)
    delete mySubjectPtr.data();
}

void KwECmdMapItemAdd::doRedo()
{
  if (!RYQ_ASSERT((mySubjectPtr) && (myMap != NULL) && (myMap->mapData() != NULL)))
    return;
  myMap->clearSelection(false);
  // Ownership passes only when the add succeeds; after a refused one the object still belongs to
  // the command.
  if (mapData()->addObject(mySubjectPtr->getType(), mySubjectPtr, true, true))
    myIsOwning = false;
}

void KwECmdMapItemAdd::undo()
{
  if (!RYQ_ASSERT((mySubjectPtr) && (myMap != NULL) && (myMap->mapData() != NULL)))
    return;
  if (mapData()->takeObject(mySubjectPtr, true))
    myIsOwning = true;
}
