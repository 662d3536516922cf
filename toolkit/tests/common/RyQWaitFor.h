#ifndef RYQWAITFOR_H
#define RYQWAITFOR_H

// For tests whose peer runs in another thread: delivers posted events
// until the condition holds or the time is up, and answers the condition.

#include <functional>

#include "RyQTestEnv.h"
#include "RyTime.h"
#include "RyUtil.h"

inline bool ryqWaitFor(const std::function<bool()> &condition, int timeoutMs = 8000)
{
  RyTime start;
  while (!condition() && start.msecSince() < timeoutMs)
  {
    ryqDeliverPostedEvents();
    RyUtil::sleep(2);
  }
  ryqDeliverPostedEvents();
  return condition();
}

#endif // RYQWAITFOR_H
