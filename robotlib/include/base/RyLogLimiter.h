#ifndef RYLOGLIMITER_H
#define RYLOGLIMITER_H

#include <functional>

#include "RyMutex.h"
#include "RyTime.h"

/// Keeps a failure that repeats (a peer that floods requests, a system that
/// has run out of descriptors) from filling the log: the first occurrence
/// is logged at once, then at most one per interval, and each logged line
/// can tell how many occurrences were left out since the one before.
///
/// The clock (milliseconds, any origin) can be replaced for tests.
class RyLogLimiter
{
public:
  explicit RyLogLimiter(int intervalMs = 10000);
  RyLogLimiter(const RyLogLimiter &) = delete;
  RyLogLimiter &operator=(const RyLogLimiter &) = delete;

  void setInterval(int intervalMs);
  void setClock(std::function<long long()> msClock);

  /// Counts one occurrence; true when it is to be logged now. Then
  /// *leftOut (when not null) gets the occurrences not logged since the
  /// last line that was.
  bool allow(long *leftOut = nullptr);

protected:
  RyMutex myMutex;
  std::function<long long()> myClock;
  RyTime myStarted;
  int myIntervalMs;
  bool myLogged = false;
  long long myLastLogged = 0;
  long myLeftOut = 0;
};

#endif
