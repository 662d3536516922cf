#include "RyLogLimiter.h"

RyLogLimiter::RyLogLimiter(int intervalMs) : myIntervalMs(intervalMs)
{
  myMutex.setLogName("RyLogLimiter::myMutex");
}

void RyLogLimiter::setInterval(int intervalMs)
{
  myMutex.lock();
  myIntervalMs = intervalMs;
  myMutex.unlock();
}

void RyLogLimiter::setClock(std::function<long long()> msClock)
{
  myMutex.lock();
  myClock = std::move(msClock);
  myMutex.unlock();
}

bool RyLogLimiter::allow(long *leftOut)
{
  myMutex.lock();
  long long now = myClock ? myClock() : static_cast<long long>(myStarted.msecSince());
  bool log = !myLogged || now - myLastLogged >= myIntervalMs;
  if (log)
  {
    if (leftOut != nullptr)
      *leftOut = myLeftOut;
    myLogged = true;
    myLastLogged = now;
    myLeftOut = 0;
  }
  else
    ++myLeftOut;
  myMutex.unlock();
  return log;
}
