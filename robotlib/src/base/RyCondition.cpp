/*
 * Wraps a POSIX condition variable together with a mutex of its own and turns failures into status
 * codes with texts. The wait methods lock that mutex, block, and unlock it before returning, so
 * callers do not handle it. If the constructor fails, myInitFailed makes each later operation
 * return early without touching the condition.
 */
#include "RyCondition.h"

#include <errno.h>
#include <time.h>

#include "RyLog.h"

// Filled once: the texts never change, and refilling a shared map from every
// constructor would race between threads.
const std::map<int, std::string> RyCondition::ourStrMap __attribute__((init_priority(150))) = {
  {STATUS_FAILED, "General failure"},
  {STATUS_FAILED_DESTROY, "Another thread is waiting on this condition so it can not be destroyed"},
  {STATUS_FAILED_INIT, "Failed to initialize thread. Requested action is imposesible"},
  {STATUS_MUTEX_FAILED_INIT, "The underlying mutex failed to init"},
  {STATUS_MUTEX_FAILED, "The underlying mutex failed in some fashion"},
};

RyCondition::RyCondition()
{
  myMutex.setLogName("RyCondition::myMutex");
  pthread_condattr_t attr;
  // Each step runs only if the one before it succeeded. The monotonic clock has to match the one
  // timedWait reads: deadlines then do not move when the system time is set.
  bool ok = pthread_condattr_init(&attr) == 0;
  ok = ok && pthread_condattr_setclock(&attr, CLOCK_MONOTONIC) == 0;
  ok = ok && pthread_cond_init(&myCond, &attr) == 0;
  pthread_condattr_destroy(&attr);
  if (!ok)
  {
    RyLog::log(RyLog::Terse, "RyCondition::RyCondition: Unknown error trying to create the condition.");
    myInitFailed = true;
  }
}

RyCondition::~RyCondition()
{
  if (myInitFailed)
    return;
  // POSIX lets an implementation answer EBUSY while threads still wait, hence the separate
  // message; the destructor can only report it.
  int ret = pthread_cond_destroy(&myCond);
  if (ret == EBUSY)
    RyLog::log(RyLog::Terse,
               "RyCondition::~RyCondition: Trying to destroy a condition that another thread is "
               "waiting on.");
  else if (ret != 0)
    RyLog::log(RyLog::Terse,
               "RyCondition::~RyCondition: Unknown error while trying to destroy the condition.");
}

int RyCondition::signal()
{
  if (myInitFailed)
  {
    RyLog::log(RyLog::Terse,
               "RyCondition::signal: Initialization of condition failed, failed to signal");
    return STATUS_FAILED_INIT;
  }
  if (pthread_cond_signal(&myCond) != 0)
  {
    RyLog::log(RyLog::Terse,
               "RyCondition::signal: Unknown error while trying to signal the condition.");
    return STATUS_FAILED;
  }
  return 0;
}

int RyCondition::broadcast()
{
  if (myInitFailed)
  {
    RyLog::log(RyLog::Terse,
               "RyCondition::broadcast: Initialization of condition failed, failed to broadcast");
    return STATUS_FAILED_INIT;
  }
  if (pthread_cond_broadcast(&myCond) != 0)
  {
    RyLog::log(RyLog::Terse,
               "RyCondition::broadcast: Unknown error while trying to broadcast the condition.");
    return STATUS_FAILED;
  }
  return 0;
}

// Translates a mutex status into one of this class's own codes, which getError can look up.
int RyCondition::unlockResult(int unlockStatus)
{
  if (unlockStatus == 0)
    return 0;
  if (unlockStatus == RyMutex::STATUS_FAILED_INIT)
    return STATUS_MUTEX_FAILED_INIT;
  return STATUS_MUTEX_FAILED;
}

// A signal sent while nobody waits is not remembered, and POSIX allows a wait to return without a
// signal, so callers should check their own state around this call.
int RyCondition::wait()
{
  if (myInitFailed)
  {
    RyLog::log(RyLog::Terse, "RyCondition::wait: Initialization of condition failed, failed to wait");
    return STATUS_FAILED_INIT;
  }
  int lockRet = myMutex.lock();
  if (lockRet != 0)
    return lockRet == RyMutex::STATUS_FAILED_INIT ? STATUS_MUTEX_FAILED_INIT : STATUS_MUTEX_FAILED;

  int ret = pthread_cond_wait(&myCond, myMutex.getMutex());
  if (ret != 0)
  {
    // pthread_cond_wait returns with the mutex held again, so this path has to release it too.
    myMutex.unlock();
    if (ret == EINTR)
      return STATUS_WAIT_INTR;
    RyLog::log(RyLog::Terse,
               "RyCondition::wait: Unknown error while trying to wait on the condition.");
    return STATUS_FAILED;
  }
  return unlockResult(myMutex.unlock());
}

int RyCondition::timedWait(unsigned int msecs)
{
  if (myInitFailed)
  {
    RyLog::log(RyLog::Terse, "RyCondition::wait: Initialization of condition failed, failed to wait");
    return STATUS_FAILED_INIT;
  }
  int lockRet = myMutex.lock();
  if (lockRet != 0)
    return lockRet == RyMutex::STATUS_FAILED_INIT ? STATUS_MUTEX_FAILED_INIT : STATUS_MUTEX_FAILED;

  struct timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += msecs / 1000;
  // Whole seconds and the rest are added separately. 2750 ms adds 2 s and 750000000 ns; on top of
  // a current 500000000 ns that makes 1250000000, which the carry below turns into one more second
  // and 250000000 ns. A nanosecond part of a full second or more would be refused as invalid.
  deadline.tv_nsec += static_cast<long>(msecs % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L)
  {
    deadline.tv_sec += deadline.tv_nsec / 1000000000L;
    deadline.tv_nsec %= 1000000000L;
  }

  int ret = pthread_cond_timedwait(&myCond, myMutex.getMutex(), &deadline);
  // Unlocked before the result is examined, so every outcome releases the mutex. The unlock status
  // matters only if the wait itself succeeded.
  int unlockRet = myMutex.unlock();
  if (ret == ETIMEDOUT)
    return STATUS_WAIT_TIMEDOUT;
  if (ret == EINTR)
    return STATUS_WAIT_INTR;
  if (ret != 0)
  {
    RyLog::log(RyLog::Terse,
               "RyCondition::timedWait: Unknown error while trying to wait on the condition.");
    return STATUS_FAILED;
  }
  return unlockResult(unlockRet);
}

// A status without an entry gives null. The text belongs to the static map, so the caller must not
// free it.
const char *RyCondition::getError(int status) const
{
  auto it = ourStrMap.find(status);
  return it == ourStrMap.end() ? nullptr : it->second.c_str();
}
