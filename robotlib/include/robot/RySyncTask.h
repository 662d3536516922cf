#ifndef RYSYNCTASK_H
#define RYSYNCTASK_H

#include <map>
#include <string>

#include "RyFunctor.h"

/// A named node of the robot's cycle: a leaf calls its functor, a branch
/// only holds children. Running a task runs its functor and then its
/// children, higher positions first (equal positions: the one added last
/// first). A task whose state is SUSPEND, SUCCESS or FAILURE is skipped with
/// its whole subtree. Children are owned; deleting a task deletes its
/// subtree and unhooks it from its parent.
class RySyncTask
{
public:
  enum State
  {
    INIT = 0,
    RESUME = 1,
    ACTIVE = 2,
    SUSPEND = 3,
    SUCCESS = 4,
    FAILURE = 5
  };

  /// The state lives behind statePointer when one is given (the caller's
  /// variable is set to 0), else in the task.
  RySyncTask(const char *name, RyFunctor *functor = nullptr, int *statePointer = nullptr,
             RySyncTask *parent = nullptr);
  virtual ~RySyncTask();
  RySyncTask(const RySyncTask &) = delete;
  RySyncTask &operator=(const RySyncTask &) = delete;

  /// Runs the task and its subtree once.
  void run();
  /// Logs the subtree at level Terse, one line per task, indented by depth.
  void logTree(int depth = 0);

  RySyncTask *addBranch(const char *name, int position, int *statePointer = nullptr);
  RySyncTask *addLeaf(const char *name, int position, RyFunctor *functor,
                      int *statePointer = nullptr);
  /// Takes the task out of the children without deleting it.
  void removeChild(RySyncTask *child);

  /// This task or the first in the subtree (depth first, lower positions
  /// first) with that name or functor; null when there is none.
  RySyncTask *findByName(const char *name);
  RySyncTask *findByFunctor(RyFunctor *functor);
  /// The first direct child with that name or functor.
  RySyncTask *findChild(const char *name);
  RySyncTask *findChild(RyFunctor *functor);

  const char *getName() const { return myName.c_str(); }
  RyFunctor *getFunctor() const { return myFunctor; }
  int getState() const;
  void setState(int state);

  /// Sources of the warning time and of the flag that silences warnings;
  /// set here and in every existing child.
  void setCycleWarningTimeSource(RyRetFunctor<unsigned int> *source);
  void setNoWarningSource(RyRetFunctor<bool> *source);

  /// The leaf whose functor is running now, or null.
  RySyncTask *getRunning();

protected:
  RySyncTask *addChild(const char *name, int position, RyFunctor *functor, int *statePointer);

  std::multimap<int, RySyncTask *> myChildren;
  int *myStatePointer;
  int myState;
  RyFunctor *myFunctor;
  std::string myName;
  RySyncTask *myParent;
  bool myIsDeleting;
  RyRetFunctor<unsigned int> *myWarningTimeSource;
  RyRetFunctor<bool> *myNoWarningSource;
  bool myHasRun;
  RySyncTask *myRunningChild;
};

#endif
