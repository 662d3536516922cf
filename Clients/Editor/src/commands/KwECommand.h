#ifndef KWECOMMAND_H
#define KWECOMMAND_H

#include "QtCommand.h"

class RyQCoordDataSubject;
class RyQMap;

/// Base of every editing command.  Subclasses perform their change in
/// doRedo (run when pushed and on every redo) and restore it in undo.  The
/// clean kind tells the stack what the change touches: 0 nothing that is
/// saved, 1 the map's content, 2 tasks or task lists.
class KwECommand : public QtCommand
{
  Q_OBJECT
public:
  KwECommand(const QString &description, bool canMerge, int cleanKind);
  /// A macro marker (QtCommand::MacroBegin or QtCommand::MacroEnd).
  KwECommand(QtCommand::Type type, const QString &description, bool canMerge);
  ~KwECommand() override;

  void redo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;
  virtual void doRedo();
  virtual int getCleanKind() const;
  virtual void setCleanKind(int cleanKind);

  /// How a command's description names a map object: by its name, or,
  /// for an object without one (a forbidden line, an area, an insert
  /// region), by the display name of its type in the map's data.
  static QString displayedName(RyQCoordDataSubject *object, RyQMap *map);

private:
  int myCleanKind;
};

#endif
