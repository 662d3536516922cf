/*
 * Swaps a task's class list between the new and the old one through apply(), with the task's valid
 * mark following the change in both directions.
 */
#include "KwECmdTaskChangeClasses.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"

KwECmdTaskChangeClasses::KwECmdTaskChangeClasses(RyQTaskData *task, const QStringList &classes)
  : KwECmdTask(task), myNewClasses(classes)
{
  if (task == nullptr)
    return;
  myOldClasses = task->taskClasses();
  setDescription(tr("Change %1 classes").arg(task->displayName()));
}

KwECmdTaskChangeClasses::~KwECmdTaskChangeClasses() = default;

void KwECmdTaskChangeClasses::apply(const QStringList &classes)
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  myTaskPtr->lock();
  myTaskPtr->setTaskClasses(classes);
  myTaskPtr->unlock();
}

void KwECmdTaskChangeClasses::doRedo()
{
  // Read before apply(), since the mark is wanted as it was before the change.
  if (myTaskPtr)
    myWasValid = myTaskPtr->isValid();
  apply(myNewClasses);
  // Until setValidAfter() has been called a redo leaves the mark as it finds it.
  if (myTaskPtr && myHasValidAfter)
    myTaskPtr->setValid(myIsValidAfter);
}

void KwECmdTaskChangeClasses::undo()
{
  apply(myOldClasses);
  // Whoever pushed the change may have marked the task from its result.
  if (myTaskPtr)
    myTaskPtr->setValid(myWasValid);
}

void KwECmdTaskChangeClasses::setValidAfter(bool isValid)
{
  myHasValidAfter = true;
  myIsValidAfter = isValid;
  if (myTaskPtr)
    myTaskPtr->setValid(isValid);
}
