#ifndef KWECMDTASKCHANGEPARAMS_H
#define KWECMDTASKCHANGEPARAMS_H

#include <list>

#include "KwECmdTask.h"
#include "RyConfigArg.h"

/// Gives a task new parameter definitions, as a robot reports them after
/// its tasks changed.  Unlike an edit of values, the new list need not
/// match the old one: each parameter whose name the task already had keeps
/// its value, the others start with their default.
class KwECmdTaskChangeParams : public KwECmdTask
{
  Q_OBJECT
public:
  /// A null list takes every parameter away.
  KwECmdTaskChangeParams(RyQTaskData *task, const std::list<RyConfigArg> *params);
  ~KwECmdTaskChangeParams() override;

  void doRedo() override;
  void undo() override;

  /// The valid mark the task gets from the one who pushed the change
  /// (from what the change did to it); every later redo gives it again.
  void setValidAfter(bool isValid);

  /// After a redo: whether the new definitions brought in an important
  /// parameter that had no value to carry over, so the task needs values
  /// from the user before it can run as it did.
  virtual bool getChangeResult() const;
  bool needsValues() const { return getChangeResult(); }

private:
  std::list<RyConfigArg> myOldParams;
  std::list<RyConfigArg> myNewParams;
  bool myHasNewParams = false;
  bool myHadOldParams = false;
  bool myChangeResult = false;
  /// The task's valid mark before the redo, given back by undo.
  bool myWasValid = true;
  bool myHasValidAfter = false;
  bool myIsValidAfter = true;
};

#endif
