#include "RyLoginThrottle.h"

#include <algorithm>

RyLoginThrottle::RyLoginThrottle()
{
  myMutex.setLogName("RyLoginThrottle::myMutex");
}

void RyLoginThrottle::setDelays(int firstMs, int capMs, int forgetMs)
{
  myMutex.lock();
  myFirstMs = std::max(0, firstMs);
  myCapMs = std::max(myFirstMs, capMs);
  myForgetMs = std::max(0, forgetMs);
  myMutex.unlock();
}

void RyLoginThrottle::setClock(std::function<long long()> msClock)
{
  myMutex.lock();
  myClock = std::move(msClock);
  myMutex.unlock();
}

long long RyLoginThrottle::now()
{
  myMutex.lock();
  long long ms = myClock ? myClock() : static_cast<long long>(myStarted.msecSince());
  myMutex.unlock();
  return ms;
}

void RyLoginThrottle::setMaxPendingRefusals(int count)
{
  myMutex.lock();
  myMaxPending = std::max(1, count);
  myMutex.unlock();
}

int RyLoginThrottle::getMaxPendingRefusals()
{
  myMutex.lock();
  int count = myMaxPending;
  myMutex.unlock();
  return count;
}

void RyLoginThrottle::dropPast(Record &record, long long now)
{
  while (!record.pending.empty() && record.pending.front() <= now)
    record.pending.pop_front();
}

int RyLoginThrottle::pendingRefusals(uint32_t address)
{
  long long at = now();
  myMutex.lock();
  int count = 0;
  auto it = myRecords.find(address);
  if (it != myRecords.end())
  {
    dropPast(it->second, at);
    count = static_cast<int>(it->second.pending.size());
  }
  myMutex.unlock();
  return count;
}

long long RyLoginThrottle::checkAllowedAt(uint32_t address)
{
  long long at = now();
  myMutex.lock();
  auto it = myRecords.find(address);
  if (it != myRecords.end() && it->second.refusalAt > at)
    at = it->second.refusalAt;
  myMutex.unlock();
  return at;
}

long long RyLoginThrottle::failed(uint32_t address)
{
  long long at = now();
  myMutex.lock();
  prune(at);
  Record &record = myRecords[address];
  if (record.failures > 0 && at - record.lastFailure > myForgetMs)
    record.failures = 0;
  ++record.failures;
  record.lastFailure = at;
  dropPast(record, at);
  if (static_cast<int>(record.pending.size()) >= myMaxPending)
  {
    myMutex.unlock();
    return -1;
  }
  long long delay = myFirstMs;
  for (int i = 1; i < record.failures && delay < myCapMs; ++i)
    delay *= 2;
  delay = std::min<long long>(delay, myCapMs);
  // Refusals from one address follow one another, never run side by side.
  record.refusalAt = std::max(at, record.refusalAt) + delay;
  long long refusalAt = record.refusalAt;
  record.pending.push_back(refusalAt);
  myMutex.unlock();
  return refusalAt;
}

void RyLoginThrottle::prune(long long now)
{
  for (auto it = myRecords.begin(); it != myRecords.end();)
  {
    if (now - it->second.lastFailure > myForgetMs && it->second.refusalAt <= now)
      it = myRecords.erase(it);
    else
      ++it;
  }
  while (myRecords.size() >= MAX_ADDRESSES)
  {
    auto quietest = myRecords.begin();
    for (auto it = myRecords.begin(); it != myRecords.end(); ++it)
      if (it->second.lastFailure < quietest->second.lastFailure)
        quietest = it;
    myRecords.erase(quietest);
  }
}
