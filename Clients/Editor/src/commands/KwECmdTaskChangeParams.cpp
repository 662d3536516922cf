#include "KwECmdTaskChangeParams.h"

#include "RyQGlobal.h"
#include "RyQTaskData.h"

KwECmdTaskChangeParams::KwECmdTaskChangeParams(RyQTaskData *task,
                                               const std::list<RyConfigArg> *params)
  : KwECmdTask(task)
{
  if (task == nullptr)
    return;
  task->lock();
  if (const std::list<RyConfigArg> *current = task->params()) {
    myOldParams = *current;
    myHadOldParams = true;
  }
  task->unlock();
  if (params != nullptr) {
    myNewParams = *params;
    myHasNewParams = true;
  }
  setDescription(tr("Change %1 parameters").arg(task->displayName()));
}

KwECmdTaskChangeParams::~KwECmdTaskChangeParams() = default;

void KwECmdTaskChangeParams::doRedo()
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  myWasValid = myTaskPtr->isValid();
  // The task locks itself while it rebuilds its list, and announces the
  // change after letting go.
  myChangeResult = myTaskPtr->setParams(myHasNewParams ? &myNewParams : nullptr);
  if (myHasValidAfter)
    myTaskPtr->setValid(myIsValidAfter);
}

void KwECmdTaskChangeParams::undo()
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  myTaskPtr->setParams(myHadOldParams ? &myOldParams : nullptr);
  // Whoever pushed the change may have marked the task from its result.
  myTaskPtr->setValid(myWasValid);
}

bool KwECmdTaskChangeParams::getChangeResult() const { return myChangeResult; }

void KwECmdTaskChangeParams::setValidAfter(bool isValid)
{
  myHasValidAfter = true;
  myIsValidAfter = isValid;
  if (myTaskPtr)
    myTaskPtr->setValid(isValid);
}
