#ifndef RYASYNCTASK_H
#define RYASYNCTASK_H

#include "RyFunctor.h"
#include "RyThread.h"

/// The base of every long-running task: a subclass supplies runThread, and
/// the task runs it either in a new thread (runAsync, create) or in the
/// caller's thread (run, runInCallingThread). The body loops while
/// getRunning() is true; stopRunning() from any thread ends the loop at its
/// next test.
class RyASyncTask : public RyThread
{
public:
  RyASyncTask();
  ~RyASyncTask() override = default;

  /// The task body; its result becomes the thread's result.
  virtual void *runThread(void *arg) = 0;
  /// Runs the body in the calling thread with a null argument.
  virtual void run() { runInCallingThread(nullptr); }
  /// Runs the body in a new joinable thread.
  virtual void runAsync() { create(true, true); }
  /// Starts a thread on the task's own body; 0 on success.
  virtual int create(bool joinable = true, bool lowerPriority = true);
  /// Runs the body in the calling thread, which the task then stands for in
  /// the thread table, and returns the body's result.
  virtual void *runInCallingThread(void *arg);

  /// A task always runs its own body: this does nothing and returns 0.
  int create(RyFunctor *functor, bool joinable = true, bool lowerPriority = true) override;
  void stopRunning() override { myRunning = false; }
  const char *getActivityText() override { return nullptr; }

protected:
  RyRetFunctor1C<void *, RyASyncTask, void *> myTaskFunctor;
};

#endif
