#ifndef RYELAPSED_H
#define RYELAPSED_H

#include <functional>
#include <utility>

#include "RyTime.h"

/// Milliseconds from start to now as a 64-bit count, for clocks that run
/// as long as a server does: RyTime's int differences stop at about 24.8
/// days, and a stopped clock never ends an interval or a penalty.
inline long long ryMsecSince(const RyTime &start)
{
  const RyTime now;
  return (static_cast<long long>(now.getSec()) - start.getSec()) * 1000 +
         (now.getMSec() - start.getMSec());
}

/// A clock of milliseconds (any origin) that tests can replace: by default
/// the 64-bit time since it was made. Guarded by its owner's mutex.
class RyMsecClock
{
public:
  void set(std::function<long long()> msClock) { myClock = std::move(msClock); }
  long long now() const { return myClock ? myClock() : ryMsecSince(myStarted); }

private:
  std::function<long long()> myClock;
  RyTime myStarted;
};

#endif
