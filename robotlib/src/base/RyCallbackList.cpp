/*
 * Keeps callbacks sorted by position and calls them one after another, higher positions first. One
 * mutex guards the list and its settings, and invoke holds it for a whole round, callbacks
 * included, so changes from other threads wait until the round ends. The list stores borrowed
 * pointers and does not delete the functors.
 */
#include "RyCallbackList.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "RyFunctor.h"

RyCallbackList::RyCallbackList(const char *name, RyLog::LogLevel logLevel, bool singleShot)
  : myName(name ? name : ""), myLogLevel(logLevel), mySingleShot(singleShot)
{
  myDataMutex.setLogName(("RyCallbackList::" + myName + "::myDataMutex").c_str());
}

void RyCallbackList::addCallback(RyFunctor *functor, int position)
{
  if (functor == nullptr)
    return;
  myDataMutex.lock();
  // The key is the negated position, so an ascending walk meets high positions first: 50 is stored
  // as -50 and comes before 10, stored as -10.
  myList.insert(std::make_pair(-position, functor));
  myDataMutex.unlock();
}

void RyCallbackList::remCallback(RyFunctor *functor)
{
  myDataMutex.lock();
  // Walks the whole list because one functor may be entered at several positions; all its entries
  // go.
  for (auto it = myList.begin(); it != myList.end();)
  {
    if (it->second == functor)
      it = myList.erase(it);
    else
      ++it;
  }
  myDataMutex.unlock();
}

void RyCallbackList::setName(const char *name)
{
  myDataMutex.lock();
  myName = name ? name : "";
  myDataMutex.unlock();
}

void RyCallbackList::setLogLevel(RyLog::LogLevel level)
{
  myDataMutex.lock();
  myLogLevel = level;
  myDataMutex.unlock();
}

void RyCallbackList::setSingleShot(bool singleShot)
{
  myDataMutex.lock();
  mySingleShot = singleShot;
  myDataMutex.unlock();
}

void RyCallbackList::invoke()
{
  myDataMutex.lock();
  RyLog::log(myLogLevel, "%s: Starting calls", myName.c_str());

  // A callback may change the list while we walk it; walking a snapshot and
  // checking each entry is still there keeps the walk valid.
  std::vector<std::pair<int, RyFunctor *>> round(myList.begin(), myList.end());
  for (const auto &entry : round)
  {
    // Looks only among entries with the same key. A callback removed earlier in the round is
    // skipped, and one added during it waits for the next invoke.
    auto range = myList.equal_range(entry.first);
    bool present = std::any_of(range.first, range.second,
                               [&](const auto &e) { return e.second == entry.second; });
    if (!present)
      continue;
    RyFunctor *functor = entry.second;
    int position = -entry.first;
    const char *name = functor->getName();
    if (name != nullptr && name[0] != '\0')
      RyLog::log(myLogLevel, "%s: Calling functor '%s' at %d", myName.c_str(), name, position);
    else
      RyLog::log(myLogLevel, "%s: Calling unnamed functor at %d", myName.c_str(), position);
    functor->invoke();
  }

  RyLog::log(myLogLevel, "%s: Ended calls", myName.c_str());
  // Read after the calls, so a callback can still change the setting for this round.
  if (mySingleShot)
  {
    RyLog::log(myLogLevel, "%s: Clearing callbacks", myName.c_str());
    myList.clear();
  }
  myDataMutex.unlock();
}
