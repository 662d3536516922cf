#ifndef UMBO_H
#define UMBO_H

#include <list>
#include <map>

#include "RyConfig.h"
#include "RyMutex.h"

class RyFunctor;

/// The robot library's static class. It holds the library's process-wide
/// state and ends the library in order.
class Umbo
{
public:
  /// Stops and joins every registered thread, then finalises. Acts once,
  /// even when several threads ask at the same time.
  static void shutdown();
  /// Runs the uninit callbacks in list order.
  static void finalize();
  /// Position 1 puts the functor first, any other position last.
  static void addUninitCallback(RyFunctor *functor, int position);
  /// A functor that logs the command-line options of one part of the
  /// program; they are called from the lowest position to the highest.
  static void addLogOptionsCB(RyFunctor *functor, int position = 50);
  /// Removes every entry holding the functor (for owners that go away).
  static void removeLogOptionsCB(RyFunctor *functor);
  /// Calls every option-listing functor, each followed by two empty lines.
  static void logOptions();
  /// The library's global configuration (no base directory; unknown
  /// sections and lines are kept).
  static RyConfig *getConfig() { return &ourConfig; }
  /// True until a shutdown begins.
  static bool getRunning() { return ourRunning; }

protected:
  static bool ourRunning;
  static bool ourShuttingDown;
  static RyMutex ourShuttingDownMutex;
  static std::list<RyFunctor *> ourUninitCBs;
  static std::multimap<int, RyFunctor *> ourLogOptionsCBs;
  static RyConfig ourConfig;

private:
  Umbo() = delete;
};

#endif
