/*
 * Wraps a POSIX mutex with status codes, optional tracing, warnings about slow locking or long
 * holding, and detection of relocking by the owner. The POSIX mutex is of the recursive type in
 * either mode; a nonrecursive RyMutex is made by the myIsHeld flag, which lock() and tryLock()
 * test and set once they own the mutex and unlock() clears just before giving it up. A relock
 * found this way ends the process through nonRecursiveRelock(). If setup fails, the object stays
 * usable in form, but lock(), tryLock() and unlock() return STATUS_FAILED_INIT. Messages that name
 * the calling thread get it from callerInfo().
 */
#include "RyMutex.h"

#include <errno.h>
#include <unistd.h>

#include <cstdlib>

#include "RyFunctor.h"
#include "RyLog.h"
#include "RyThread.h"
#include "Umbo.h"

// Both thresholds are in seconds and apply to every RyMutex; zero or less turns the warning off.
double RyMutex::ourLockWarningSeconds = 0;
double RyMutex::ourUnlockWarningSeconds = 0;
RyFunctor *RyMutex::ourNonRecursiveDeadlockFunctor = nullptr;

namespace
{
// How a message names the calling thread. The lookup locks the thread
// table's own RyMutex, whose messages would look the name up again; a
// nested lookup answers the unknown thread instead of recursing.
struct CallerInfo
{
  std::string name;
  int id = 0;
  int pid = 0;
};

// Kept per thread, so that one thread's lookup does not make the others appear as unknown.
thread_local bool tl_inNameLookup = false;

CallerInfo callerInfo()
{
  CallerInfo info;
  // Filled in before the nesting test, so even a nested lookup reports the real process id; only
  // its name and id are placeholders.
  info.pid = static_cast<int>(getpid());
  if (tl_inNameLookup)
  {
    info.name = RyThread::ourUnknownThreadName;
    return info;
  }
  tl_inNameLookup = true;
  info.name = RyThread::currentName();
  info.id = RyThread::currentId();
  tl_inNameLookup = false;
  return info;
}
}

RyMutex::RyMutex(bool recursive)
{
  setUp(recursive);
}

// A copy gets a fresh, unlocked mutex of its own and takes over just the name and the tracing
// flag. It is recursive whatever the source was.
RyMutex::RyMutex(const RyMutex &other)
{
  setUp(true);
  myLogName = other.myLogName;
  myLogLocking = other.myLogLocking;
}

// Assignment changes nothing: the target keeps its own mutex, name and settings, as a POSIX mutex
// in use cannot be replaced by a copy.
RyMutex &RyMutex::operator=(const RyMutex &)
{
  return *this;
}

void RyMutex::setUp(bool recursive)
{
  myStatusTexts[STATUS_FAILED_INIT] = "Failed to initialize";
  myStatusTexts[STATUS_FAILED] = "General failure";
  myStatusTexts[STATUS_ALREADY_LOCKED] = "Mutex already locked";
  myLockedSinceSet = false;

  pthread_mutexattr_t attr;
  bool ok = pthread_mutexattr_init(&attr) == 0;
  // The recursive type is used even for a nonrecursive RyMutex: a relock by the owner then returns
  // instead of hanging, and myIsHeld can expose it.
  ok = ok && pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) == 0;
  ok = ok && pthread_mutex_init(&myMutex, &attr) == 0;
  pthread_mutexattr_destroy(&attr);
  if (!ok)
  {
    myInitFailed = true;
    RyLog::logUnlocked(RyLog::Terse, "RyMutex::RyMutex: Failed to initialize mutex");
  }
  myIsNonRecursive = !recursive;
  myIsHeld = false;
}

RyMutex::~RyMutex()
{
  // There is no initialized POSIX mutex to destroy in this case.
  if (myInitFailed)
    return;
  int ret = pthread_mutex_destroy(&myMutex);
  if (ret == EBUSY)
    RyLog::logUnlocked(RyLog::Verbose,
                       "RyMutex::~RyMutex: Failed to destroy mutex %s. A thread is currently "
                       "blocked waiting for this mutex.",
                       myLogName.c_str());
  else if (ret != 0)
    RyLog::logUnlocked(RyLog::Terse, "RyMutex::~RyMutex: Failed to destroy mutex %s. Unknown error.",
                       myLogName.c_str());
}

// Called with the mutex held by this thread. The functor or Umbo::shutdown() gets a chance to
// clean up, but returning from either does not resume the caller: the process exits with 255,
// running static destructors on this thread.
void RyMutex::nonRecursiveRelock()
{
  CallerInfo c = callerInfo();
  if (ourNonRecursiveDeadlockFunctor != nullptr)
  {
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex: '%s' tried to lock recursively even though it is nonrecursive, "
                       "from thread '%s' %d pid %d, invoking functor '%s'",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid,
                       ourNonRecursiveDeadlockFunctor->getName());
    ourNonRecursiveDeadlockFunctor->invoke();
  }
  else
  {
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex: '%s' tried to lock recursively even though it is nonrecursive, "
                       "from thread '%s' %d pid %d, calling Umbo::shutdown",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid);
    Umbo::shutdown();
  }
  std::exit(255);
}

int RyMutex::lock()
{
  // Taken before the wait, so that the time measured below includes it.
  RyTime start;

  if (myLogLocking)
  {
    CallerInfo c = callerInfo();
    RyLog::logUnlocked(RyLog::Terse, "Locking '%s' from thread '%s' %d pid %d", myLogName.c_str(),
                       c.name.c_str(), c.id, c.pid);
  }

  if (myInitFailed)
  {
    CallerInfo c = callerInfo();
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex::lock: Initialization of mutex '%s' from thread ('%s' %d pid %d) "
                       "failed, failed lock",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid);
    RyLog::logUnlocked(RyLog::Terse, "RyMutex::lock: Initialization of mutex failed, failed lock");
    return STATUS_FAILED_INIT;
  }

  int ret = pthread_mutex_lock(&myMutex);
  if (ret != 0)
  {
    CallerInfo c = callerInfo();
    if (ret == EDEADLK)
    {
      RyLog::logUnlocked(RyLog::Terse,
                         "RyMutex::lock: Trying to lock mutex '%s' from thread ('%s' %d pid %d) "
                         "which is already locked by this thread",
                         myLogName.c_str(), c.name.c_str(), c.id, c.pid);
      return STATUS_ALREADY_LOCKED;
    }
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex::lock: Failed to lock mutex ('%s') from thread ('%s' %d pid %d) "
                       "due to an unknown error",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid);
    return STATUS_FAILED;
  }

  // The flag is touched only after the POSIX lock has succeeded. Another thread would still be
  // waiting above, so finding it set means that this thread already holds the mutex.
  if (myIsNonRecursive)
  {
    if (myIsHeld)
      nonRecursiveRelock();
    myIsHeld = true;
  }

  if (ourLockWarningSeconds > 0)
  {
    // With a threshold of 0.5, a wait of 700 ms gives 0.7 and is logged. The warning comes after
    // the fact: a lock that never succeeds produces none.
    double took = start.msecSince() / 1000.0;
    if (took >= ourLockWarningSeconds)
    {
      CallerInfo c = callerInfo();
      RyLog::logUnlocked(RyLog::Normal,
                         "LockWarning: locking '%s' from thread '%s' %d pid %d took %.3f sec",
                         myLogName.c_str(), c.name.c_str(), c.id, c.pid, took);
    }
  }

  // A nested lock of a recursive mutex restarts this time: locked at 0 s and again at 2 s, an
  // unlock at 5 s reports 3 s.
  if (ourUnlockWarningSeconds > 0)
  {
    myLockedSince.setToNow();
    myLockedSinceSet = true;
  }
  return 0;
}

// Returns at once instead of waiting, so no lock time is checked. A relock by the owner is not
// reported as busy: the recursive POSIX mutex accepts it, and a nonrecursive RyMutex then ends the
// process just as in lock().
int RyMutex::tryLock()
{
  if (myInitFailed)
  {
    CallerInfo c = callerInfo();
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex::trylock: Initialization of mutex '%s' from thread ('%s' %d pid %d) "
                       "failed, failed trylock",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid);
    return STATUS_FAILED_INIT;
  }

  if (myLogLocking)
  {
    CallerInfo c = callerInfo();
    RyLog::logUnlocked(RyLog::Terse, "Try locking %s from thread %s %d pid %d", myLogName.c_str(),
                       c.name.c_str(), c.id, c.pid);
  }

  int ret = pthread_mutex_trylock(&myMutex);
  if (ret == 0)
  {
    if (myIsNonRecursive)
    {
      if (myIsHeld)
        nonRecursiveRelock();
      myIsHeld = true;
    }
    if (myLogLocking)
    {
      CallerInfo c = callerInfo();
      RyLog::logUnlocked(RyLog::Terse, "Try locked '%s' from thread '%s' %d pid %d", myLogName.c_str(),
                         c.name.c_str(), c.id, c.pid);
    }
    return 0;
  }
  // Another thread holding the mutex is an ordinary outcome here, so it is logged only when
  // tracing is on.
  if (ret == EBUSY)
  {
    if (myLogLocking)
      RyLog::logUnlocked(RyLog::Terse, "RyMutex::tryLock: Mutex %s is already locked",
                         myLogName.c_str());
    return STATUS_ALREADY_LOCKED;
  }
  CallerInfo c = callerInfo();
  RyLog::logUnlocked(RyLog::Terse,
                     "RyMutex::trylock: Failed to trylock a mutex ('%s') from thread ('%s' %d pid %d) "
                     "due to an unknown error",
                     myLogName.c_str(), c.name.c_str(), c.id, c.pid);
  return STATUS_FAILED;
}

int RyMutex::unlock()
{
  if (myLogLocking)
  {
    CallerInfo c = callerInfo();
    RyLog::logUnlocked(RyLog::Terse, "Unlocking '%s' from thread '%s' %d pid %d", myLogName.c_str(),
                       c.name.c_str(), c.id, c.pid);
  }

  // The second test covers a threshold switched on while the mutex was already held, when no lock
  // time has been recorded. The time is read before the unlock, since the next owner may overwrite
  // it.
  if (ourUnlockWarningSeconds > 0 && myLockedSinceSet)
  {
    double held = myLockedSince.msecSince() / 1000.0;
    if (held >= ourUnlockWarningSeconds)
    {
      CallerInfo c = callerInfo();
      RyLog::logUnlocked(RyLog::Normal,
                         "LockWarning: unlocking '%s' from thread ('%s' %d pid %d) was locked for %.3f sec",
                         myLogName.c_str(), c.name.c_str(), c.id, c.pid, held);
    }
  }

  if (myInitFailed)
  {
    CallerInfo c = callerInfo();
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex::unlock: Initialization of mutex '%s' from thread '%s' %d pid %d "
                       "failed, failed unlock",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid);
    return STATUS_FAILED_INIT;
  }

  // Cleared before the POSIX unlock, while this thread still holds the lock;
  // restored if the unlock is refused.
  bool wasHeld = myIsHeld;
  // Clearing the flag after the unlock could wipe out the true that the next owner had just set,
  // and a relock by that owner would go unnoticed.
  if (myIsNonRecursive)
    myIsHeld = false;
  int ret = pthread_mutex_unlock(&myMutex);
  if (ret == 0)
    return 0;
  myIsHeld = wasHeld;

  CallerInfo c = callerInfo();
  // A recursive POSIX mutex refuses an unlock by a thread that does not own it. The caller gets
  // STATUS_ALREADY_LOCKED, which from unlock() means "not the owner".
  if (ret == EPERM)
  {
    RyLog::logUnlocked(RyLog::Terse,
                       "RyMutex::unlock: Trying to unlock a mutex ('%s') which this thread ('%s' %d "
                       "pid %d) does not own",
                       myLogName.c_str(), c.name.c_str(), c.id, c.pid);
    return STATUS_ALREADY_LOCKED;
  }
  RyLog::logUnlocked(RyLog::Terse,
                     "RyMutex::unlock: Failed to unlock mutex ('%s') from thread ('%s' %d pid %d) "
                     "due to an unknown error",
                     myLogName.c_str(), c.name.c_str(), c.id, c.pid);
  return STATUS_FAILED;
}

// Returns null for a status without a text. The pointer refers to a string inside this object, so
// it must not be used after the mutex is destroyed.
const char *RyMutex::getError(int status) const
{
  auto it = myStatusTexts.find(status);
  return it == myStatusTexts.end() ? nullptr : it->second.c_str();
}
