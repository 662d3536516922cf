/*
 * Swaps an object's name between the old one, read at construction, and the new one. Redo and undo
 * both set the name first and then call refile, which reads the object in its renamed state. Redo
 * also flags the map data that depends on the name.
 */
#include "KwECmdMapItemRename.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapItemRename::KwECmdMapItemRename(RyQMap *map, RyQCoordDataSubject *subject,
                                         const QString &newName)
  : KwECmdMapItem(map, subject), myNewName(newName)
{
  if (subject != nullptr) {
    myOldName = subject->getMapObjectName();
    setCanMerge(true);
  }
  // True when exactly one name is empty: "" to "Door" sets it, "Door" to "Gate" does not.
  myIsNamePresenceChange = myOldName.isEmpty() != myNewName.isEmpty();
  setDescription(tr("Rename %1").arg(subject != nullptr ? displayedName(subject, map) : myOldName));
}

KwECmdMapItemRename::~KwECmdMapItemRename() = default;

void KwECmdMapItemRename::refile()
{
  // An object that gains or loses its name is filed anew, so that the
  // tasks of its task lists follow.
  if (myIsNamePresenceChange && mySubjectPtr->taskListCount() > 0 && mapData() != nullptr) {
    // Old and new type are the same here; the call serves only to file the object again.
    const QString type = mySubjectPtr->getType();
    mapData()->changeObject(type, type, mySubjectPtr, true);
  }
}

void KwECmdMapItemRename::doRedo()
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL) && (mySubjectPtr)))
    return;
  mySubjectPtr->setMapObjectName(myNewName);
  refile();
  RyQMapData *data = mapData();
  data->setEditedForType(mySubjectPtr->getType(), true);
  // The parameter list is read only under the subject's lock.
  mySubjectPtr->lock();
  const bool hasParams = mySubjectPtr->params() != nullptr && !mySubjectPtr->params()->empty();
  mySubjectPtr->unlock();
  // Parameter values are stored under the object's name.
  if (hasParams)
    data->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
}

void KwECmdMapItemRename::undo()
{
  if (!mySubjectPtr)
    return;
  mySubjectPtr->setMapObjectName(myOldName);
  refile();
}

bool KwECmdMapItemRename::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapItemRename *>(following);
  if (!RYQ_ASSERT(mySubjectPtr))
    return false;
  if (other == nullptr || other->mySubjectPtr.data() != mySubjectPtr.data())
    return false;
  // myOldName stays, so undoing the merged step returns to the name before the first rename.
  myNewName = other->myNewName;
  return true;
}
