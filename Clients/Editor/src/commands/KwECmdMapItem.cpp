/*
 * Holds map and object by guarded pointers that turn null on deletion; mapData and
 * hasMapDataAndSubject test them afresh at each call.
 */
#include "KwECmdMapItem.h"

#include "RyQCoordDataSubject.h"
#include "RyQMap.h"
#include "RyQMapData.h"

KwECmdMapItem::KwECmdMapItem(RyQMap *map, RyQCoordDataSubject *subject)
  : KwECommand(QString(), true, 1), myMap(map), mySubjectPtr(subject)
{
  setCanMerge(false);
}

KwECmdMapItem::~KwECmdMapItem() = default;

RyQMapData *KwECmdMapItem::mapData() const
{
  return myMap ? myMap->mapData() : nullptr;
}

bool KwECmdMapItem::hasMapDataAndSubject() const
{
  return mySubjectPtr && mapData() != nullptr;
}
