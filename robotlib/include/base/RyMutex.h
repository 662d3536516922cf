#ifndef RYMUTEX_H
#define RYMUTEX_H

#include <pthread.h>

#include <map>
#include <string>

#include "RyTime.h"


class RyFunctor;

/// A named lock over a POSIX mutex that is always recursive underneath.
/// A mutex constructed as non-recursive ends the process when the thread
/// holding it locks it again, instead of deadlocking silently. Every message
/// about a lock names the mutex by its log name ("Class::member") and the
/// calling thread. The messages go through RyLog::logUnlocked, because the
/// logger's own lock is a RyMutex.
class RyMutex
{
public:
  enum Status
  {
    STATUS_FAILED_INIT = 1,    ///< the mutex failed to initialise
    STATUS_FAILED = 2,         ///< general failure
    STATUS_ALREADY_LOCKED = 3  ///< already locked (or not owned, for unlock)
  };

  explicit RyMutex(bool recursive = true);
  /// A new, unlocked recursive mutex with the source's log name and logging.
  RyMutex(const RyMutex &other);
  /// A mutex is an identity, not a value: assignment keeps this mutex, its
  /// name and its state, so objects holding one can still be assigned.
  RyMutex &operator=(const RyMutex &other);
  virtual ~RyMutex();

  /// 0 on success, else a status code (see getError).
  virtual int lock();
  /// 0 when acquired, 3 when another thread holds it.
  virtual int tryLock();
  /// 0 on success, 3 when the calling thread does not hold it.
  virtual int unlock();
  /// The text of a status code, or null for an unknown code (and for 0).
  virtual const char *getError(int status) const;
  /// The POSIX mutex, for waiting on a POSIX condition.
  virtual pthread_mutex_t *getMutex() { return &myMutex; }

  void setLogName(const char *name) { myLogName = name ? name : ""; }
  const char *getLogName() const { return myLogName.c_str(); }
  void setLogLocking(bool flag) { myLogLocking = flag; }

  /// Warn when acquiring a mutex took at least this long (0 = off).
  static double ourLockWarningSeconds;
  /// Warn when a mutex was held at least this long (0 = off).
  static double ourUnlockWarningSeconds;
  /// Called when a non-recursive mutex is locked again by its holder, before
  /// the process exits with status 255.
  static RyFunctor *ourNonRecursiveDeadlockFunctor;

protected:
  void setUp(bool recursive);
  // Ends the process after a re-lock of a non-recursive mutex by its holder.
  [[noreturn]] void nonRecursiveRelock();

  pthread_mutex_t myMutex;
  bool myInitFailed = false;
  std::map<int, std::string> myStatusTexts;
  std::string myLogName;
  bool myLogLocking = false;
  bool myIsNonRecursive = false;
  bool myIsHeld = false;
  bool myLockedSinceSet = false;
  RyTime myLockedSince;
};

#endif
