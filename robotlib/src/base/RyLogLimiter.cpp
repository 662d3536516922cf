#include "RyLogLimiter.h"

#include "RyElapsed.h"

#include <cstdio>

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
  myClock.set(std::move(msClock));
  myMutex.unlock();
}

long long RyLogLimiter::now()
{
  return myClock.now();
}

bool RyLogLimiter::allow(long *leftOut)
{
  myMutex.lock();
  long long now = this->now();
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

void RyLogLimiter::setKeyedBounds(int perKey, int total)
{
  myMutex.lock();
  myPerKey = perKey < 1 ? 1 : perKey;
  myTotal = total < 1 ? 1 : total;
  myMutex.unlock();
}

bool RyLogLimiter::allow(const std::string &key, long *leftOut)
{
  myMutex.lock();
  const long long now = this->now();
  if (!myTotalStarted || now - myTotalStart >= myIntervalMs)
  {
    myTotalStarted = true;
    myTotalStart = now;
    myTotalLines = 0;
  }
  auto it = myKeys.find(key);
  if (it == myKeys.end() && myKeys.size() >= MAX_KEYS &&
      (!myPurged || now - myLastPurge >= myIntervalMs))
  {
    // Full: the keys quiet for an interval are forgotten (once per
    // interval at most, so that a flood of new keys costs no more).
    myPurged = true;
    myLastPurge = now;
    for (auto old = myKeys.begin(); old != myKeys.end();)
      if (now - old->second.windowStart >= myIntervalMs)
        old = myKeys.erase(old);
      else
        ++old;
  }
  KeyCount *count = &myOverflow;
  if (it != myKeys.end())
    count = &it->second;
  else if (myKeys.size() < MAX_KEYS)
  {
    count = &myKeys[key];
    count->windowStart = now - myIntervalMs;
  }
  if (now - count->windowStart >= myIntervalMs)
  {
    count->windowStart = now;
    count->lines = 0;
  }
  bool log = count->lines < myPerKey && myTotalLines < myTotal;
  if (log)
  {
    ++count->lines;
    ++myTotalLines;
    if (leftOut != nullptr)
      *leftOut = count->leftOut;
    count->leftOut = 0;
  }
  else
    ++count->leftOut;
  myMutex.unlock();
  return log;
}

std::string RyLogLimiter::leftOutText(long leftOut)
{
  if (leftOut <= 0)
    return "";
  char text[64];
  std::snprintf(text, sizeof(text), " (%ld more not logged)", leftOut);
  return text;
}

bool RyLogLimiter::allowLine(RyLogLimiter *limiter, const std::string &key, std::string *leftOut)
{
  if (leftOut != nullptr)
    leftOut->clear();
  if (limiter == nullptr)
    return true;
  long count = 0;
  if (!limiter->allow(key, &count))
    return false;
  if (leftOut != nullptr)
    *leftOut = leftOutText(count);
  return true;
}
