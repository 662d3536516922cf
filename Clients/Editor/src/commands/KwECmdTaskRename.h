#ifndef KWECMDTASKRENAME_H
#define KWECMDTASKRENAME_H

#include "KwECmdTask.h"

/// Gives a task a new name.  A goal task's name is its goal's, so renaming
/// one renames the goal and counts as a change of the map's content.  A
/// task whose name cannot be edited keeps it: the command then renames to
/// the same name.
class KwECmdTaskRename : public KwECmdTask
{
  Q_OBJECT
public:
  KwECmdTaskRename(RyQTaskData *task, const QString &newName);
  ~KwECmdTaskRename() override;

  void doRedo() override;
  void undo() override;

private:
  void rename(const QString &name);

  QString myNewName;
  QString myOldName;
};

#endif
