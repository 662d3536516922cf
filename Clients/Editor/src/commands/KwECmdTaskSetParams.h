#ifndef KWECMDTASKSETPARAMS_H
#define KWECMDTASKSETPARAMS_H

#include <list>

#include "KwECmdTask.h"
#include "RyConfigArg.h"

/// Gives a task new parameter values.  The given list must match the
/// task's parameters name by name; otherwise the command changes nothing.
class KwECmdTaskSetParams : public KwECmdTask
{
  Q_OBJECT
public:
  KwECmdTaskSetParams(RyQTaskData *task, const std::list<RyConfigArg> &params);
  ~KwECmdTaskSetParams() override;

  void doRedo() override;
  void undo() override;

private:
  void apply(const std::list<RyConfigArg> &params);

  std::list<RyConfigArg> myOldParams;
  std::list<RyConfigArg> myNewParams;
};

#endif
