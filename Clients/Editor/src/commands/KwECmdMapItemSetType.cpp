/*
 * Switches an object between two types together with the parameter list that belongs to each. The
 * constructor works out everything in advance: the old type and parameters, the new list built
 * from the prototype, and whether the lists differ. Redo and undo then only pass one of the two
 * sets to apply, which does nothing if the constructor could not finish its preparation.
 */
#include "KwECmdMapItemSetType.h"

#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

KwECmdMapItemSetType::KwECmdMapItemSetType(RyQMap *map, RyQCoordDataSubject *subject,
                                           const QString &newType)
  : KwECmdMapItem(map, subject), myNewType(newType)
{
  if (!RYQ_ASSERT((subject != NULL) && (map != NULL)))
    return;
  myOldType = subject->getType();
  subject->lock();
  const std::list<RyConfigArg> *current = subject->params();
  if (current != nullptr)
    myOldParams = std::make_unique<std::list<RyConfigArg>>(*current);
  subject->unlock();

  RyQMapData *data = map->mapData();
  if (!RYQ_ASSERT(data != NULL))
    return;
  RyQCoordDataSubject *prototype = data->getPrototypeMgr()->subjectPrototype(newType);
  if (!RYQ_ASSERT(prototype != NULL))
    return;
  // Reached only with map data and a prototype at hand; until then apply refuses to change the
  // type.
  myHasData = true;

  myNewParams = paramsForType(prototype, subject);

  // A list on one side only is a change in itself, even if that list is empty.
  if (myNewParams && !myOldParams) {
    myIsParamsChange = true;
  } else if (!myNewParams && myOldParams) {
    myIsParamsChange = true;
  } else if (myNewParams && myOldParams) {
    if (myNewParams->size() != myOldParams->size()) {
      myIsParamsChange = true;
    } else {
      auto a = myNewParams->begin();
      auto b = myOldParams->begin();
      // The new type's limits count too: a parameter kept with the old
      // type's would refuse what the new type allows.
      for (; a != myNewParams->end(); ++a, ++b)
        if (!a->hasSameValue(*b) || !a->hasSameBounds(*b)) {
          myIsParamsChange = true;
          break;
        }
    }
  }
}

KwECmdMapItemSetType::~KwECmdMapItemSetType() = default;

std::unique_ptr<std::list<RyConfigArg>>
KwECmdMapItemSetType::paramsForType(RyQCoordDataSubject *prototype, RyQCoordDataSubject *subject)
{
  std::unique_ptr<std::list<RyConfigArg>> result;
  if (prototype == nullptr || subject == nullptr)
    return result;
  prototype->lock();
  const std::list<RyConfigArg> *protoParams = prototype->params();
  if (protoParams != nullptr) {
    result = std::make_unique<std::list<RyConfigArg>>();
    for (const RyConfigArg &protoParam : *protoParams) {
      // Starts from the prototype's parameter and puts only the value over it, so a parameter
      // without a counterpart in the subject keeps the prototype's value.
      RyConfigArg param(protoParam);
      RyConfigArg existing;
      if (subject->findParam(RyQ::toQString(protoParam.getName()), protoParam.getType(), &existing))
        param.setValue(existing);
      result->push_back(param);
    }
  }
  prototype->unlock();
  return result;
}

void KwECmdMapItemSetType::apply(const QString &type, const std::list<RyConfigArg> *params,
                                 bool markEdited)
{
  if (!RYQ_ASSERT((myMap != NULL) && (myMap->mapData() != NULL) && (mySubjectPtr)))
    return;
  if (!myHasData)
    return;
  // Read before setType overwrites it, because changeObject needs the type the object was filed
  // under.
  const QString noted = mySubjectPtr->getType();
  mySubjectPtr->setType(type);
  if (myIsParamsChange) {
    // The list may be null here, when the type being applied has no parameters.
    mySubjectPtr->setParams(params);
    if (markEdited)
      mapData()->setEdited(RyQMapData::VIZEV_INFO_DATA, true);
  }
  mapData()->changeObject(type, noted, mySubjectPtr, true);
}

void KwECmdMapItemSetType::doRedo()
{
  apply(myNewType, myNewParams.get(), true);
}

void KwECmdMapItemSetType::undo()
{
  apply(myOldType, myOldParams.get(), false);
}
