/*
 * Hands out strictly increasing change times and runs the callbacks registered for a map change.
 * Callers register functors in two lists, and invokeMapChangedCallbacks walks the pre-change list
 * to its end before it starts on the changed list. The lists hold plain pointers that are never
 * deleted here.
 */
#include "RyMapChangedHelper.h"

#include <atomic>

namespace
{
std::atomic<long long> ourLastChangeMSecs(0);
}

// Unique across all threads and instances, since the last stamp is shared: with 5000 stored, a
// clock reading of 5000 or 4200 both give 5001.
RyTime RyMapChangedHelper::newChangeTime()
{
  RyTime now;
  long long msecs = static_cast<long long>(now.getSec()) * 1000 + now.getMSec();
  long long last = ourLastChangeMSecs.load();
  long long stamp;
  do
  {
    // A failed exchange reloads last, so the stamp is worked out again from the newest value.
    stamp = msecs > last ? msecs : last + 1;
  } while (!ourLastChangeMSecs.compare_exchange_weak(last, stamp));
  RyTime result;
  result.setSec(static_cast<long>(stamp / 1000));
  result.setMSec(static_cast<long>(stamp % 1000));
  return result;
}

RyMapChangedHelper::RyMapChangedHelper() : myMapChangedLogLevel(RyLog::Verbose) {}

RyMapChangedHelper::~RyMapChangedHelper() {}

void RyMapChangedHelper::invokeMapChangedCallbacks()
{
  // Copies, so that a callback may add or remove callbacks while we walk.
  std::list<RyFunctor *> preList = myPreMapChangedCBList;
  for (RyFunctor *functor : preList)
  {
    const char *name = functor->getName();
    RyLog::log(myMapChangedLogLevel, "RyMap: Calling preMapChanged functor '%s'",
               (name != nullptr && name[0] != '\0') ? name : "<unnamed>");
    functor->invoke();
  }
  // Copied only now, so a functor that a pre-change callback adds to this list still runs in this
  // pass.
  std::list<RyFunctor *> changedList = myMapChangedCBList;
  for (RyFunctor *functor : changedList)
  {
    const char *name = functor->getName();
    RyLog::log(myMapChangedLogLevel, "RyMap: Calling mapChanged functor '%s'",
               (name != nullptr && name[0] != '\0') ? name : "<unnamed>");
    functor->invoke();
  }
}

// Position 1 puts the functor first, 2 last; others are logged and dropped. Duplicates are kept
// and run twice.
void RyMapChangedHelper::addToList(std::list<RyFunctor *> *cbList, RyFunctor *functor,
                                   int position, const char *errorText)
{
  if (functor == nullptr)
    return;
  if (position == 1)
    cbList->push_front(functor);
  else if (position == 2)
    cbList->push_back(functor);
  else
    RyLog::log(RyLog::Terse, "%s", errorText);
}

void RyMapChangedHelper::addMapChangedCB(RyFunctor *functor, int position)
{
  addToList(&myMapChangedCBList, functor, position,
            "RyMapChangedHelper::addMapChangedCB: Invalid position.");
}

void RyMapChangedHelper::remMapChangedCB(RyFunctor *functor)
{
  // Takes out every entry of this pointer, so one call undoes repeated adds.
  myMapChangedCBList.remove(functor);
}

void RyMapChangedHelper::addPreMapChangedCB(RyFunctor *functor, int position)
{
  addToList(&myPreMapChangedCBList, functor, position,
            "RyMapChangedHelper::addPreMapChangedCB: Invalid position.");
}

void RyMapChangedHelper::remPreMapChangedCB(RyFunctor *functor)
{
  myPreMapChangedCBList.remove(functor);
}

void RyMapChangedHelper::setMapChangedLogLevel(RyLog::LogLevel level)
{
  myMapChangedLogLevel = level;
}

RyLog::LogLevel RyMapChangedHelper::getMapChangedLogLevel()
{
  return myMapChangedLogLevel;
}
