/*
 * Switches one list of a goal task on or off as an undoable step. The constructor records the
 * state it finds, and doRedo and undo both go through apply, one with the wanted state and one
 * with the recorded state.
 */
#include "KwECmdGoalSetListEnabled.h"

#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQTaskListData.h"

KwECmdGoalSetListEnabled::KwECmdGoalSetListEnabled(RyQGoalTaskData *task, int listIndex,
                                                   bool isEnabled)
  : KwECmdTask(task), myListIndex(listIndex), myIsEnabled(isEnabled)
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  // Read before the first redo, so that switching on a list that is already on leaves it on after
  // undo.
  myWasEnabled = task->isTaskListEnabled(listIndex);
  RyQTaskListData *list = task->taskList(listIndex);
  const QString listName = list != nullptr ? list->displayName() : QString::number(listIndex);
  setDescription(isEnabled ? tr("Switch on %1 of %2").arg(listName, task->displayName())
                           : tr("Switch off %1 of %2").arg(listName, task->displayName()));
}

KwECmdGoalSetListEnabled::~KwECmdGoalSetListEnabled() = default;

void KwECmdGoalSetListEnabled::apply(bool isEnabled)
{
  if (auto *task = qobject_cast<RyQGoalTaskData *>(myTaskPtr.data()))
    task->setTaskListEnabled(myListIndex, isEnabled, true);
}

void KwECmdGoalSetListEnabled::doRedo() { apply(myIsEnabled); }

void KwECmdGoalSetListEnabled::undo() { apply(myWasEnabled); }
