/*
 * Swaps a task's whole parameter list between two copies made by the constructor. Two empty copies
 * stand for a refused list, and apply() then does nothing.
 */
#include "KwECmdTaskSetParams.h"

#include <cstring>

#include "RyLog.h"
#include "RyQGlobal.h"
#include "RyQTaskData.h"

KwECmdTaskSetParams::KwECmdTaskSetParams(RyQTaskData *task, const std::list<RyConfigArg> &params)
  : KwECmdTask(task)
{
  if (task == nullptr)
    return;
  task->lock();
  const std::list<RyConfigArg> *current = task->params();
  // Lists of different length are refused without comparing names, which also keeps the iterator
  // over the given list in range.
  if (current != nullptr && current->size() == params.size()) {
    auto given = params.begin();
    for (const RyConfigArg &param : *current) {
      if (std::strcmp(param.getName(), given->getName()) != 0) {
        qDebug("KwECmdTaskSetParams::ctor params don't match for task %s (\"%s\" != \"%s\")",
               RyLog::escaped(qUtf8Printable(task->taskName())).c_str(),
               RyLog::escaped(param.getName()).c_str(), RyLog::escaped(given->getName()).c_str());
        // Drops the pairs copied so far: for a, b, c against a, x, c the first pair is already in
        // both lists when the second one fails.
        myOldParams.clear();
        myNewParams.clear();
        break;
      }
      myOldParams.push_back(param);
      myNewParams.push_back(*given);
      ++given;
    }
  }
  task->unlock();
  setDescription(tr("Edit %1 parameters").arg(task->displayName()));
}

KwECmdTaskSetParams::~KwECmdTaskSetParams() = default;

void KwECmdTaskSetParams::apply(const std::list<RyConfigArg> &params)
{
  if (!RYQ_ASSERT(myTaskPtr))
    return;
  myTaskPtr->lock();
  std::list<RyConfigArg> *current = myTaskPtr->params();
  const bool isChanging = current != nullptr && !params.empty();
  if (isChanging)
    *current = params;
  myTaskPtr->unlock();
  // Announced after the unlock, so whoever reacts to the change does not run while the lock is
  // held here.
  if (isChanging)
    myTaskPtr->paramsChanged(true);
}

void KwECmdTaskSetParams::doRedo() { apply(myNewParams); }
void KwECmdTaskSetParams::undo() { apply(myOldParams); }
