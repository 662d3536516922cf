/*
 * Holds what editing commands share: redo() hands on to doRedo(), while undo() and doRedo() do
 * nothing and merging is refused until a subclass overrides them. Macro markers get clean kind 0.
 */
#include "KwECommand.h"

#include "RyQCoordDataSubject.h"
#include "RyQMap.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"

KwECommand::KwECommand(const QString &description, bool canMerge, int cleanKind)
  : QtCommand(description, canMerge), myCleanKind(cleanKind)
{
}

KwECommand::KwECommand(QtCommand::Type type, const QString &description, bool canMerge)
  : QtCommand(type, description, canMerge), myCleanKind(0)
{
}

KwECommand::~KwECommand() = default;

void KwECommand::redo()
{
  doRedo();
}

void KwECommand::undo() {}

bool KwECommand::mergeFollowing(QtCommand *)
{
  return false;
}

void KwECommand::doRedo() {}

int KwECommand::getCleanKind() const
{
  return myCleanKind;
}

void KwECommand::setCleanKind(int cleanKind)
{
  myCleanKind = cleanKind;
}

// Tries the object's name, then its type's display name, then the type itself, then "map object".
// A map that is null or has no data or prototypes only skips the second step. A null object gives
// a null string.
QString KwECommand::displayedName(RyQCoordDataSubject *object, RyQMap *map)
{
  if (object == nullptr)
    return QString();
  const QString name = object->getMapObjectName();
  if (!name.isEmpty())
    return name;
  const QString type = object->getType();
  RyQMapData *data = map != nullptr ? map->mapData() : nullptr;
  RyQMapPrototypeMgr *types = data != nullptr ? data->getPrototypeMgr() : nullptr;
  const QString display = types != nullptr ? types->toDisplay(type) : QString();
  if (!display.isEmpty())
    return display;
  return !type.isEmpty() ? type : tr("map object");
}
