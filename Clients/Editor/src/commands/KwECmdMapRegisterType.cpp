/*
 * Registers a map object type and unregisters it again, with myIsRegistered recording which of the
 * two is due. The command keeps its prototypes for its whole life and gives the registry clones,
 * so redo can run again after an undo.
 */
#include "KwECmdMapRegisterType.h"

#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

KwECmdMapRegisterType::KwECmdMapRegisterType(RyQMap *map, const QString &type,
                                             RyQMapCoordItem *itemPrototype,
                                             RyQCoordDataSubject *subjectPrototype,
                                             const QString &display, const QString &parentType,
                                             const QString &description, int visibility,
                                             bool isMapDataItem)
  : KwECmdMap(map), myType(type), myItem(itemPrototype), mySubject(subjectPrototype),
    myDisplay(display), myParentType(parentType), myTypeDescription(description),
    myVisibility(visibility), myIsMapDataItem(isMapDataItem)
{
}

// Members are destroyed in reverse order of declaration, which would delete mySubject before
// myItem; the body reverses that.
KwECmdMapRegisterType::~KwECmdMapRegisterType()
{
  // The item may draw the subject: it goes first.
  myItem.reset();
}

void KwECmdMapRegisterType::doRedo()
{
  // A second redo without an undo between is refused here, before anything is cloned.
  if (!RYQ_ASSERT(!myIsRegistered))
    return;
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL) && (myItem != NULL) &&
                  (mySubject != NULL)))
    return;
  RyQMapData *data = myMap->mapData();
  // The registered item draws the registered subject, which the registry
  // owns with it.
  RyQCoordDataSubject *subject = mySubject->clone();
  // A failed registration leaves the flag false: the map data is not marked edited here, and
  // undo() returns at once without unregistering a type this command did not add.
  myIsRegistered = data->getPrototypeMgr()->registerType(
      myType, myItem->clone(subject), subject, myDisplay, myParentType,
      myTypeDescription, myVisibility, myIsMapDataItem, true);
  if (myIsRegistered)
    data->setEdited(RyQMapData::MAP_INFO_DATA, true);
}

void KwECmdMapRegisterType::undo()
{
  if (!myIsRegistered)
    return;
  if (RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL)) &&
      !myMap->mapData()->getPrototypeMgr()->unregisterType(myType))
    qWarning("KwECmdMapRegisterType::undo() error unregistering %s",
             RyLog::escaped(qUtf8Printable(myType)).c_str());
  myIsRegistered = false;
}
