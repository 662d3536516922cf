#ifndef RYCONDITION_H
#define RYCONDITION_H

#include <pthread.h>

#include <map>
#include <string>

#include "RyMutex.h"

/// A condition variable with a mutex of its own. It carries no predicate:
/// callers use it as a wake-up, so a signal given while nobody waits is lost.
/// Waits are measured on the monotonic clock, so setting the system clock
/// neither shortens nor stretches a timed wait.
class RyCondition
{
public:
  enum Status
  {
    STATUS_FAILED = 1,
    STATUS_FAILED_DESTROY = 2,
    STATUS_FAILED_INIT = 3,
    STATUS_WAIT_TIMEDOUT = 4,
    STATUS_WAIT_INTR = 5,
    STATUS_MUTEX_FAILED_INIT = 6,
    STATUS_MUTEX_FAILED = 7
  };

  RyCondition();
  virtual ~RyCondition();
  RyCondition(const RyCondition &) = delete;
  RyCondition &operator=(const RyCondition &) = delete;

  /// Wakes one waiter; 0 on success.
  int signal();
  /// Wakes every waiter; 0 on success.
  int broadcast();
  /// Waits for a signal; 0 on success.
  int wait();
  /// Waits for a signal at most msecs milliseconds; 4 when the time ran out.
  int timedWait(unsigned int msecs);

  /// The text of a status code, or null when the code has none.
  const char *getError(int status) const;

protected:
  int unlockResult(int unlockStatus);

  pthread_cond_t myCond;
  bool myInitFailed = false;
  RyMutex myMutex;

  static const std::map<int, std::string> ourStrMap;
};

#endif
