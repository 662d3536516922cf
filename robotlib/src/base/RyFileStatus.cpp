#include "RyFileStatus.h"

namespace
{
constexpr long long NS_PER_SECOND = 1000000000LL;
// More than the tick by which the system's file times may lag its clock.
constexpr long long TICK_MARGIN_NS = 20000000LL;

long long toNanoseconds(const struct timespec &time)
{
  return static_cast<long long>(time.tv_sec) * NS_PER_SECOND + time.tv_nsec;
}

long long floorDivide(long long value, long long by)
{
  const long long quotient = value / by;
  return (value % by != 0 && value < 0) ? quotient - 1 : quotient;
}
}

bool RyFileStatus::isSame(const struct stat &a, const struct stat &b)
{
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

struct timespec RyFileStatus::lookTime()
{
  struct timespec now = {};
  clock_gettime(CLOCK_REALTIME, &now);
  return now;
}

bool RyFileStatus::isLookTelling(const struct stat &status, const struct timespec &lookTime)
{
  // The earliest time a write after the look can be stamped with.
  const long long earliestNs = toNanoseconds(lookTime) - TICK_MARGIN_NS;
  const struct timespec &stamp = status.st_ctim;
  if (hasWholeSeconds(status))
    return static_cast<long long>(stamp.tv_sec) < floorDivide(earliestNs, NS_PER_SECOND);
  return toNanoseconds(stamp) < earliestNs;
}

bool RyFileStatus::hasWholeSeconds(const struct stat &status)
{
  return status.st_ctim.tv_nsec == 0;
}
