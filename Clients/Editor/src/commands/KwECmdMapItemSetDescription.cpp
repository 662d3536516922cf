/*
 * Swaps an object's description between the text read at construction and the new one. Both
 * directions need a map, its data and a living object; otherwise they leave everything as it is.
 */
#include "KwECmdMapItemSetDescription.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapItemSetDescription::KwECmdMapItemSetDescription(RyQMap *map, RyQCoordDataSubject *subject,
                                                         const QString &newDescription)
  : KwECmdMapItem(map, subject), myNewDescription(newDescription)
{
  if (subject != nullptr) {
    // Must be read before the first redo overwrites it, as undo has no other source.
    myOldDescription = subject->getDescription();
    setDescription(tr("Set description of %1").arg(displayedName(subject, map)));
    setCanMerge(true);
  }
}

KwECmdMapItemSetDescription::~KwECmdMapItemSetDescription() = default;

void KwECmdMapItemSetDescription::doRedo()
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL) && (mySubjectPtr)))
    return;
  mySubjectPtr->setDescription(myNewDescription);
  mapData()->setEditedForType(mySubjectPtr->getType(), true);
}

void KwECmdMapItemSetDescription::undo()
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL) && (mySubjectPtr)))
    return;
  mySubjectPtr->setDescription(myOldDescription);
}

bool KwECmdMapItemSetDescription::mergeFollowing(QtCommand *following)
{
  auto *other = qobject_cast<KwECmdMapItemSetDescription *>(following);
  if (!RYQ_ASSERT(mySubjectPtr))
    return false;
  if (other == nullptr || other->mySubjectPtr.data() != mySubjectPtr.data())
    return false;
  // Only the new text is taken over: "a" to "b" merged with "b" to "c" undoes from "c" to "a".
  myNewDescription = other->myNewDescription;
  return true;
}
