/*
 * Fills a table cell's combo box with the names of map objects of one robot. The type mode picks
 * which object types are searched, and the map is read between its lock() and unlock(). The list
 * is built in the constructor and again on every fillComboBox(), so the box shows the map as it is
 * when it is filled.
 */
#include "RyQTableMapListItem.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

RyQTableMapListItem::RyQTableMapListItem(QTableWidget *table, EditType editType,
                                         const QString &currentValue, int robotId,
                                         const QString &objectType, int typeMode,
                                         bool isOptional)
  : RyQTableComboBoxItem(table, editType, currentValue, QStringList()),
    myRobotId(robotId),
    myObjectType(objectType),
    myTypeMode(typeMode),
    myIsOptional(isOptional),
    myIsSorted(true)
{
  setChoices(getChoices());
}

RyQTableMapListItem::~RyQTableMapListItem() = default;

QStringList RyQTableMapListItem::getChoices()
{
  QStringList names;
  RyQMapData *mapData = robotMapData(myRobotId);
  if (mapData == nullptr)
    return names;

  mapData->lock("RyQTableMapListItem::getChoices()");
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  QStringList types;
  // Mode 0 searches the subtypes the prototype manager gives, mode 2 the type and its parent, any
  // other mode the type alone. Without a prototype manager, mode 0 finds nothing and mode 2
  // searches just the type.
  if (myTypeMode == 0)
  {
    if (prototypes != nullptr)
      types = prototypes->subTypes(myObjectType);
  }
  else if (myTypeMode == 2)
  {
    types.append(myObjectType);
    const QString parent =
      prototypes != nullptr ? prototypes->parentType(myObjectType) : QString();
    // A parent equal to the type would have the same objects searched twice.
    if (!parent.isNull() && parent != myObjectType)
      types.append(parent);
  }
  else
  {
    types.append(myObjectType);
  }
  for (const QString &type : types)
  {
    QList<RyQCoordDataSubject *> objects;
    mapData->objects(type, objects);
    for (RyQCoordDataSubject *obj : objects)
    {
      if (!RYQ_ASSERT(obj != NULL))
        continue;
      const QString name = obj->getMapObjectName();
      if (!RyQ::isStringEmpty(name))
        names.append(name);
    }
  }
  mapData->unlock("RyQTableMapListItem::getChoices()");

  finishChoices(&names, myIsOptional);
  return names;
}

void RyQTableMapListItem::fillComboBox(QComboBox *comboBox)
{
  setChoices(getChoices());
  RyQTableComboBoxItem::fillComboBox(comboBox);
}
