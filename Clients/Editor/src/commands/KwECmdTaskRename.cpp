/*
 * Renames a task in both directions through rename(). The constructor takes the old name from
 * displayName() for a goal task and from taskName() for the others, and replaces the base's clean
 * kind 2 by 1 for a goal task.
 */
#include "KwECmdTaskRename.h"

#include "RyQGlobal.h"

KwECmdTaskRename::KwECmdTaskRename(RyQTaskData *task, const QString &newName)
  : KwECmdTask(task), myNewName(newName)
{
  if (!RYQ_ASSERT(task != NULL))
    return;
  if (task->isGoalTask())
  {
    myOldName = task->displayName();
    setCleanKind(1);
  }
  else
  {
    myOldName = task->taskName();
  }
  if (!RYQ_ASSERT(task->isNameEditable()))
    myNewName = myOldName;
  setDescription(tr("Rename %1 to %2").arg(myOldName, myNewName));
}

KwECmdTaskRename::~KwECmdTaskRename() = default;

void KwECmdTaskRename::rename(const QString &name)
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  myTaskPtr->setTaskName(name, true);
}

void KwECmdTaskRename::doRedo() { rename(myNewName); }

void KwECmdTaskRename::undo() { rename(myOldName); }
