#ifndef UMBO_H
#define UMBO_H

#include <list>
#include <map>
#include <string>

#include "RyConfig.h"
#include "RyMutex.h"

class RyFunctor;
class RyRobot;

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

  /// Runs the exit callbacks once (lowest position first) and ends the
  /// process with the status. A second call while an exit is under way
  /// returns at once.
  static void exit(int status);
  /// A functor the library's exit runs; lowest positions first, equal
  /// positions in the order added.
  static void addExitCallback(RyFunctor *functor, int position = 50);
  /// Removes every entry holding the functor, so that an owner that goes
  /// away leaves nothing behind to call.
  static void remExitCallback(RyFunctor *functor);

  /// The library's base directory (under which "params/" lies), ending in
  /// "/" once set; empty until then.
  static void setDirectory(const char *directory);
  static const char *getDirectory() { return ourDirectory.c_str(); }

  /// The robots of the process, in the order added; not owned.
  static void addRobot(RyRobot *robot);
  static void removeRobot(RyRobot *robot);
  static std::list<RyRobot *> *getRobots() { return &ourRobots; }

protected:
  static bool ourRunning;
  static bool ourShuttingDown;
  static RyMutex ourShuttingDownMutex;
  static std::list<RyFunctor *> ourUninitCBs;
  static std::multimap<int, RyFunctor *> ourLogOptionsCBs;
  static RyConfig ourConfig;
  static bool ourExiting;
  static RyMutex ourExitCallbacksMutex;
  static std::multimap<int, RyFunctor *> ourExitCallbacks;
  static std::string ourDirectory;
  static std::list<RyRobot *> ourRobots;

private:
  Umbo() = delete;
};

#endif
