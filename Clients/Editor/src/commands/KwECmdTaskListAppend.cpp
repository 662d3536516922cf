/*
 * Adds one task to the end of a list and takes it out again. myIsAppended follows what append()
 * and remove() report, not what was asked for, so after a refused call the destructor still knows
 * whether the task is the command's to destroy.
 */
#include "KwECmdTaskListAppend.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

KwECmdTaskListAppend::KwECmdTaskListAppend(RyQTaskData *task, RyQTaskListData *taskList,
                                           RyQMapData *mapData)
  : KwECmdTaskList(taskList, mapData), myTaskPtr(task)
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr))
    return;
  setDescription(tr("Add %1 to %2").arg(task->displayName(), taskList->displayName()));
}

KwECmdTaskListAppend::~KwECmdTaskListAppend()
{
  if (!myIsAppended && myTaskPtr)
    myTaskPtr->destroy();
}

void KwECmdTaskListAppend::doRedo()
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr && !myIsAppended))
    return;
  myIsAppended = myTaskListPtr->append(myTaskPtr, true);
}

void KwECmdTaskListAppend::undo()
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr && myIsAppended))
    return;
  myIsAppended = !myTaskListPtr->remove(myTaskPtr, true);
}
