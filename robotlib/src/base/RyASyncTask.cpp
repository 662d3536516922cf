/*
 * Runs a task's runThread either on a new thread, through a functor handed to RyThread, or
 * directly on the caller's thread.
 */
#include "RyASyncTask.h"

#include "RyLog.h"

RyASyncTask::RyASyncTask()
  : RyThread(true), myTaskFunctor(this, &RyASyncTask::runThread, nullptr)
{
}

int RyASyncTask::create(bool joinable, bool lowerPriority)
{
  return RyThread::create(&myTaskFunctor, joinable, lowerPriority);
}

int RyASyncTask::create(RyFunctor *, bool, bool)
{
  return 0;
}

void *RyASyncTask::runInCallingThread(void *arg)
{
  // These fields are filled in before runThread starts, so the task finds itself marked as
  // running.
  myJoinable = true;
  myRunning = true;
  myThreadId = pthread_self();
  myHasThread = true;
  if (!myName.empty())
    RyLog::log(ourLogLevel, "Running %s thread with ID %d", myName.c_str(), idNumber());
  else
    RyLog::log(ourLogLevel, "Running anonymous thread with ID %d", idNumber());
  registerSelf();
  return runThread(arg);
}
