/*
 * Empties a task list and fills it again from the guarded pointers kept in myTasks. myIsCleared
 * says who owns the tasks, and the destructor acts on it.
 */
#include "KwECmdTaskListClear.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

KwECmdTaskListClear::KwECmdTaskListClear(RyQTaskListData *taskList, RyQMapData *mapData)
  : KwECmdTaskList(taskList, mapData), myIsCleared(false)
{
  if (myTaskListPtr)
    setDescription(tr("Clear %1").arg(myTaskListPtr->displayName()));
}

KwECmdTaskListClear::~KwECmdTaskListClear()
{
  if (!myIsCleared)
    return;
  // Others may still refer to a task: it goes through deferred deletion.
  for (const QPointer<RyQTaskData> &task : myTasks)
  {
    if (task)
      task->destroy();
  }
}

void KwECmdTaskListClear::doRedo()
{
  if (!RYQ_ASSERT(myTaskListPtr))
    return;
  // Collected anew on each redo, and before clear(), because the list may hold other tasks than at
  // the last redo.
  myTasks.clear();
  myTaskListPtr->lock("KwECmdTaskListClear::doRedo()");
  for (int i = 0; i < myTaskListPtr->count(); ++i)
    myTasks.append(myTaskListPtr->task(i));
  myTaskListPtr->unlock("KwECmdTaskListClear::doRedo()");
  myTaskListPtr->clear(true, false);
  myIsCleared = true;
}

void KwECmdTaskListClear::undo()
{
  if (!RYQ_ASSERT(myTaskListPtr))
    return;
  myTaskListPtr->lock("KwECmdTaskListClear::undo()");
  for (const QPointer<RyQTaskData> &task : myTasks)
  {
    // A task deleted in the meantime has a null pointer here and is skipped; the others keep their
    // order.
    if (task)
      myTaskListPtr->append(task.data(), true);
  }
  myTaskListPtr->unlock("KwECmdTaskListClear::undo()");
  myTasks.clear();
  myIsCleared = false;
}
