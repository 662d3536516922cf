#ifndef UMBO_H
#define UMBO_H

#include <list>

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
  /// True until a shutdown begins.
  static bool getRunning() { return ourRunning; }

protected:
  static bool ourRunning;
  static bool ourShuttingDown;
  static RyMutex ourShuttingDownMutex;
  static std::list<RyFunctor *> ourUninitCBs;

private:
  Umbo() = delete;
};

#endif
