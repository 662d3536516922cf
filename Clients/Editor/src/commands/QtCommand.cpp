/*
 * Supplies the defaults of an undo entry: redo() and undo() do nothing, which suits macro markers,
 * and mergeFollowing() declines, so the following command stays separate.
 */
#include "QtCommand.h"

QtCommand::QtCommand(const QString &description, bool canMerge, QObject *parent)
  : QObject(parent), myType(Command), myDescription(description), myCanMerge(canMerge)
{
}

QtCommand::QtCommand(Type type, const QString &description, bool canMerge, QObject *parent)
  : QObject(parent), myType(type), myDescription(description), myCanMerge(canMerge)
{
}

QtCommand::~QtCommand() = default;

void QtCommand::redo() {}

void QtCommand::undo() {}

bool QtCommand::mergeFollowing(QtCommand *)
{
  return false;
}
