#ifndef RYELAPSED_H
#define RYELAPSED_H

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

#endif
