#ifndef RYMAPCHANGEDHELPER_H
#define RYMAPCHANGEDHELPER_H

#include <list>

#include "RyFunctor.h"
#include "RyLog.h"
#include "RyTime.h"

/// The lists of callbacks a map calls when it has changed: the
/// pre-map-changed ones first, then the map-changed ones.  The functors are
/// not owned.
class RyMapChangedHelper
{
public:
  RyMapChangedHelper();
  virtual ~RyMapChangedHelper();

  /// The time to stamp a change of a map part with: now, but always later
  /// than every stamp given before, so that two changes within one
  /// millisecond still compare as one after the other.
  static RyTime newChangeTime();

  virtual void invokeMapChangedCallbacks();
  /// Position 1 puts the functor first, 2 last; others are refused.
  virtual void addMapChangedCB(RyFunctor *functor, int position = 2);
  virtual void remMapChangedCB(RyFunctor *functor);
  virtual void addPreMapChangedCB(RyFunctor *functor, int position = 2);
  virtual void remPreMapChangedCB(RyFunctor *functor);
  virtual void setMapChangedLogLevel(RyLog::LogLevel level);
  virtual RyLog::LogLevel getMapChangedLogLevel();

protected:
  void addToList(std::list<RyFunctor *> *cbList, RyFunctor *functor, int position,
                 const char *errorText);

  RyLog::LogLevel myMapChangedLogLevel;
  std::list<RyFunctor *> myMapChangedCBList;
  std::list<RyFunctor *> myPreMapChangedCBList;

private:
  RyMapChangedHelper(const RyMapChangedHelper &) = delete;
  RyMapChangedHelper &operator=(const RyMapChangedHelper &) = delete;
};

#endif
