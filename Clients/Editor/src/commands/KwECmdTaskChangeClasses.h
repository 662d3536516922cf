#ifndef KWECMDTASKCHANGECLASSES_H
#define KWECMDTASKCHANGECLASSES_H

#include <QStringList>

#include "KwECmdTask.h"

/// Gives a task new task classes, as a robot reports them after its tasks
/// changed; undo gives back the old ones.
class KwECmdTaskChangeClasses : public KwECmdTask
{
  Q_OBJECT
public:
  KwECmdTaskChangeClasses(RyQTaskData *task, const QStringList &classes);
  ~KwECmdTaskChangeClasses() override;

  void doRedo() override;
  void undo() override;

  /// The valid mark the task gets from the one who pushed the change
  /// (from what the change did to it); every later redo gives it again.
  void setValidAfter(bool isValid);

private:
  void apply(const QStringList &classes);

  QStringList myOldClasses;
  QStringList myNewClasses;
  /// The task's valid mark before the redo, given back by undo.
  bool myWasValid = true;
  bool myHasValidAfter = false;
  bool myIsValidAfter = true;
};

#endif
