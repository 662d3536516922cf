#ifndef RYCALLBACKLIST_H
#define RYCALLBACKLIST_H

#include <map>
#include <string>

#include "RyLog.h"
#include "RyMutex.h"

class RyFunctor;

/// A named, locked list of functors that are called together, from the
/// highest position to the lowest (equal positions in the order added), with
/// a log line per call at the list's level. A single-shot list empties
/// itself after one round of calls. The list does not own its functors.
class RyCallbackList
{
public:
  explicit RyCallbackList(const char *name = "", RyLog::LogLevel logLevel = RyLog::Verbose,
                          bool singleShot = false);
  virtual ~RyCallbackList() = default;
  RyCallbackList(const RyCallbackList &) = delete;
  RyCallbackList &operator=(const RyCallbackList &) = delete;

  /// Several functors may share a position; a null functor is ignored.
  void addCallback(RyFunctor *functor, int position = 50);
  /// Removes every entry holding the functor.
  void remCallback(RyFunctor *functor);

  void setName(const char *name);
  void setLogLevel(RyLog::LogLevel level);
  void setSingleShot(bool singleShot);

  /// Calls the functors. The list's lock is held throughout, so a callback
  /// may add to or remove from this list from the same thread: one removed
  /// during the round is not called, one added is called from the next round.
  void invoke();

protected:
  RyMutex myDataMutex;
  std::string myName;
  RyLog::LogLevel myLogLevel;
  bool mySingleShot;
  // Keyed by the negated position, so ascending order is highest first.
  std::multimap<int, RyFunctor *> myList;
};

#endif
