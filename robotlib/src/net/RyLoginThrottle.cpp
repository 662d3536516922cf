#include "RyLoginThrottle.h"

#include "RyElapsed.h"

#include <algorithm>

RyLoginThrottle::RyLoginThrottle()
{
  myMutex.setLogName("RyLoginThrottle::myMutex");
}

void RyLoginThrottle::setPenalties(int firstMs, int capMs, int decayMs, int freeFailures)
{
  myMutex.lock();
  myFirstMs = std::max(1, firstMs);
  myCapMs = std::max(myFirstMs, capMs);
  myDecayMs = std::max(1, decayMs);
  myFreeFailures = std::max(0, freeFailures);
  myMutex.unlock();
}

void RyLoginThrottle::setClock(std::function<long long()> msClock)
{
  myMutex.lock();
  myClock.set(std::move(msClock));
  myMutex.unlock();
}

long long RyLoginThrottle::clockNow() const
{
  return myClock.now();
}

long long RyLoginThrottle::now()
{
  myMutex.lock();
  long long ms = clockNow();
  myMutex.unlock();
  return ms;
}

void RyLoginThrottle::decay(Record &record, long long now) const
{
  if (now <= record.decayFrom)
    return;
  long long steps = (now - record.decayFrom) / myDecayMs;
  if (steps <= 0)
    return;
  if (steps >= record.failures)
  {
    record.failures = 0;
    record.decayFrom = now;
    return;
  }
  record.failures -= static_cast<int>(steps);
  record.decayFrom += steps * myDecayMs;
}

long long RyLoginThrottle::penaltyLeft(uint32_t address)
{
  myMutex.lock();
  long long at = clockNow();
  long long left = 0;
  auto it = myRecords.find(address);
  if (it != myRecords.end() && it->second.pausedUntil > at)
    left = it->second.pausedUntil - at;
  myMutex.unlock();
  return left;
}

bool RyLoginThrottle::isPenalised(uint32_t address)
{
  return penaltyLeft(address) > 0;
}

int RyLoginThrottle::failures(uint32_t address)
{
  myMutex.lock();
  int count = 0;
  auto it = myRecords.find(address);
  if (it != myRecords.end())
  {
    decay(it->second, clockNow());
    count = it->second.failures;
  }
  myMutex.unlock();
  return count;
}

long long RyLoginThrottle::failed(uint32_t address)
{
  myMutex.lock();
  long long at = clockNow();
  auto it = myRecords.find(address);
  if (it == myRecords.end())
  {
    prune(at);
    it = myRecords.emplace(address, Record()).first;
    it->second.decayFrom = at;
  }
  Record &record = it->second;
  decay(record, at);
  // Counted only up to where the pause reaches the cap, so that an address
  // is forgiven within a bounded time once it stops.
  int cappedAt = myFreeFailures + 1;
  for (long long pause = myFirstMs; pause < myCapMs; pause *= 2)
    ++cappedAt;
  if (record.failures < cappedAt)
    ++record.failures;
  record.lastFailure = at;
  long long pause = 0;
  if (record.failures > myFreeFailures)
  {
    pause = myFirstMs;
    for (int i = myFreeFailures + 1; i < record.failures && pause < myCapMs; ++i)
      pause *= 2;
    pause = std::min<long long>(pause, myCapMs);
    record.pausedUntil = std::max(record.pausedUntil, at + pause);
  }
  // The quiet time that forgives starts when the pause is over: waiting a
  // pause out forgives nothing.
  record.decayFrom = std::max(at, record.pausedUntil);
  myMutex.unlock();
  return pause;
}

size_t RyLoginThrottle::addressCount()
{
  myMutex.lock();
  size_t count = myRecords.size();
  myMutex.unlock();
  return count;
}

void RyLoginThrottle::prune(long long now)
{
  for (auto it = myRecords.begin(); it != myRecords.end();)
  {
    decay(it->second, now);
    if (it->second.failures == 0 && it->second.pausedUntil <= now)
      it = myRecords.erase(it);
    else
      ++it;
  }
  while (myRecords.size() >= MAX_ADDRESSES)
  {
    // The least penalised goes: the pause that ends first, then the fewest
    // failures, then the longest quiet.
    auto least = myRecords.begin();
    for (auto it = myRecords.begin(); it != myRecords.end(); ++it)
    {
      const Record &a = it->second;
      const Record &b = least->second;
      long long aLeft = std::max(0LL, a.pausedUntil - now);
      long long bLeft = std::max(0LL, b.pausedUntil - now);
      if (aLeft != bLeft ? aLeft < bLeft
                         : (a.failures != b.failures ? a.failures < b.failures
                                                     : a.lastFailure < b.lastFailure))
        least = it;
    }
    myRecords.erase(least);
  }
}
