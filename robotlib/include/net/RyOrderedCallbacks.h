#ifndef RYORDEREDCALLBACKS_H
#define RYORDEREDCALLBACKS_H

#include <list>
#include <utility>

#include "RyLog.h"
#include "RyMutex.h"

/// The ordered callback list of a client service: functors added at the
/// front (position 1) or the back (position 2), called in list order under
/// the list's own mutex. A callback must not add to or remove from the list
/// it is called from. The list does not own its functors.
template <class F>
class RyOrderedCallbacks
{
public:
  explicit RyOrderedCallbacks(const char *mutexName) { myMutex.setLogName(mutexName); }
  RyOrderedCallbacks(const RyOrderedCallbacks &) = delete;
  RyOrderedCallbacks &operator=(const RyOrderedCallbacks &) = delete;

  /// Any other position logs invalidPositionLine at level Terse and adds
  /// nothing.
  bool add(F *functor, int position, const char *invalidPositionLine)
  {
    if (position != 1 && position != 2)
    {
      RyLog::log(RyLog::Terse, "%s", invalidPositionLine);
      return false;
    }
    myMutex.lock();
    if (position == 1)
      myList.push_front(functor);
    else
      myList.push_back(functor);
    myMutex.unlock();
    return true;
  }

  /// Removes every entry equal to the functor.
  void remove(F *functor)
  {
    myMutex.lock();
    myList.remove(functor);
    myMutex.unlock();
  }

  template <class... Args>
  void invoke(Args &&...args)
  {
    myMutex.lock();
    for (F *functor : myList)
      if (functor != nullptr)
        functor->invoke(std::forward<Args>(args)...);
    myMutex.unlock();
  }

  size_t size()
  {
    myMutex.lock();
    size_t count = myList.size();
    myMutex.unlock();
    return count;
  }

private:
  RyMutex myMutex;
  std::list<F *> myList;
};

#endif
