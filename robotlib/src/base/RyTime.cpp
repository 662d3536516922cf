/*
 * Stores a clock reading as seconds and milliseconds and works out differences between readings.
 * setToNow() uses the monotonic clock until it fails once; from then on the shared atomic flag
 * sends all threads to the wall clock. Readings taken before and after such a switch cannot be
 * compared, since the clocks count from different starts.
 */
#include "RyTime.h"

#include "RyLog.h"

#include <climits>
#include <sys/time.h>
#include <time.h>

std::atomic<bool> RyTime::ourMonotonicClock(true);

namespace
{
// Differences of two readings fit an int for any realistic interval; clamp
// rather than overflow for times set far apart by hand.
int clampToInt(long long v)
{
  // An int holds about 24.8 days of milliseconds.
  if (v > INT_MAX)
    return INT_MAX;
  if (v < INT_MIN)
    return INT_MIN;
  return static_cast<int>(v);
}
}

void RyTime::setToNow()
{
  if (ourMonotonicClock.load())
  {
    struct timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) == 0)
    {
      mySec = ts.tv_sec;
      myMSec = ts.tv_nsec / 1000000;
      return;
    }
    ourMonotonicClock.store(false);
    RyLog::logUnlocked(RyLog::Terse, "RyTime::setToNow: invalid return from clock_gettime.");
  }
  struct timeval tv;
  if (gettimeofday(&tv, nullptr) == 0)
  {
    mySec = tv.tv_sec;
    myMSec = tv.tv_usec / 1000;
  }
  else
  {
    RyLog::logUnlocked(RyLog::Terse, "RyTime::setToNow: invalid return from gettimeofday.");
  }
}

int RyTime::msecTo(const RyTime &other) const
{
  // Positive when other is later: from 5 s 200 ms to 6 s 100 ms is 900.
  return clampToInt(other.totalMsec() - totalMsec());
}

int RyTime::msecSince() const
{
  RyTime now;
  return msecTo(now);
}

int RyTime::msecUntil() const
{
  RyTime now;
  return now.msecTo(*this);
}

void RyTime::addMsec(long ms)
{
  const long long total = totalMsec();
  // Widened before the sign is turned, because negating the smallest long would overflow. Taking
  // 2000 from 1500 ends at zero instead of -500.
  if (ms < 0 && -static_cast<long long>(ms) > total)
  {
    RyLog::log(RyLog::Terse,
               "RyTime::addMsec: tried to subtract too many milliseconds, would result in a negative time.");
    mySec = 0;
    myMSec = 0;
    return;
  }
  const long long sum = total + ms;
  mySec = static_cast<long>(sum / 1000);
  myMSec = static_cast<long>(sum % 1000);
}
