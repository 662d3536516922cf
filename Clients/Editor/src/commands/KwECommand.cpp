#include "KwECommand.h"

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
