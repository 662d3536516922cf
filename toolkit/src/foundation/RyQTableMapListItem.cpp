#include "RyQTableMapListItem.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQRobotToolkit.h"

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
  RyQRobotToolkit *toolkit = RyQRobotToolkit::getIt(myRobotId);
  RyQMapData *mapData = toolkit != nullptr ? toolkit->getMapData() : nullptr;
  if (!RYQ_ASSERT((toolkit != NULL) && (toolkit->getMapData() != NULL)))
    return names;

  mapData->lock("RyQTableMapListItem::getChoices()");
  RyQMapPrototypeMgr *prototypes = mapData->getPrototypeMgr();
  QStringList types;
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

  RyQ::sortStringList(&names);
  if (myIsOptional)
    names.prepend(QLatin1String(""));
  return names;
}

void RyQTableMapListItem::fillComboBox(QComboBox *comboBox)
{
  setChoices(getChoices());
  RyQTableComboBoxItem::fillComboBox(comboBox);
}
