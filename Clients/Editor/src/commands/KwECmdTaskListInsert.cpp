/*
 * Puts one task at a given position and takes it out again, with myIsInserted recording whether
 * the list or the command holds it.
 */
#include "KwECmdTaskListInsert.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

KwECmdTaskListInsert::KwECmdTaskListInsert(RyQTaskData *task, int index,
                                           RyQTaskListData *taskList, RyQMapData *mapData)
  : KwECmdTaskList(taskList, mapData), myTaskPtr(task), myIndex(index)
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr))
    return;
  // With 3 tasks the positions 0 to 2 pass and 3 is refused.
  if (!RYQ_ASSERT((myIndex >= 0) && (myIndex < myTaskListPtr->count())))
  {
    // The -1 makes doRedo() and undo() refuse as well, and as myIsInserted stays false the
    // destructor destroys the task.
    myIndex = -1;
    return;
  }
  setDescription(tr("Insert %1 in %2").arg(task->displayName(), taskList->displayName()));
}

KwECmdTaskListInsert::~KwECmdTaskListInsert()
{
  if (!myIsInserted && myTaskPtr)
    myTaskPtr->destroy();
}

void KwECmdTaskListInsert::doRedo()
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr && !myIsInserted && (myIndex >= 0)))
    return;
  myIsInserted = myTaskListPtr->insert(myTaskPtr, myIndex, true);
}

void KwECmdTaskListInsert::undo()
{
  if (!RYQ_ASSERT(myTaskListPtr && myTaskPtr && myIsInserted && (myIndex >= 0)))
    return;
  myIsInserted = !myTaskListPtr->remove(myTaskPtr, true);
}
