/*
 * Takes one task out of a list and remembers its position, so that undo() can insert it there
 * again.
 */
#include "KwECmdTaskListRemove.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

KwECmdTaskListRemove::KwECmdTaskListRemove(RyQTaskData *task, RyQTaskListData *taskList,
                                           RyQMapData *mapData)
  : KwECmdTaskList(taskList, mapData), myTaskPtr(task)
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr))
    return;
  setDescription(tr("Remove %1 from %2").arg(task->displayName(), taskList->displayName()));
}

KwECmdTaskListRemove::~KwECmdTaskListRemove()
{
  if (myIsRemoved && myTaskPtr)
    delete myTaskPtr.data();
}

void KwECmdTaskListRemove::doRedo()
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr))
    return;
  // Looked up at each redo, just before the removal, since the position may have changed after the
  // command was built. A task that is not in the list gives a negative index, and nothing is
  // removed.
  myTaskIndex = myTaskListPtr->indexOf(myTaskPtr);
  if (!RYQ_ASSERT(myTaskIndex >= 0))
    return;
  myIsRemoved = myTaskListPtr->remove(myTaskPtr, true);
}

void KwECmdTaskListRemove::undo()
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr))
    return;
  if (!RYQ_ASSERT((myIsRemoved) && (myTaskIndex >= 0)))
    return;
  myTaskListPtr->insert(myTaskPtr, myTaskIndex, true);
  myTaskIndex = -1;
  myIsRemoved = false;
}
