#ifndef UMBO_H
#define UMBO_H

#include <list>
#include <map>
#include <string>

#include "RyConfig.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyMutex.h"
#include "RyStringInfoGroup.h"

class RyJoyHandler;
class RyKeyHandler;
class RyRobot;
class RyRobotJoyHandler;

/// The robot library's static class. It starts the library once, holds the
/// library's process-wide registries (callbacks, robots, input handlers,
/// the global configuration and status texts, the base directory) and ends
/// the library in order.
///
/// The registries other than the exit callbacks are not locked: they are
/// filled during start-up on one thread.
class Umbo
{
public:
  /// How signals are handled: in whatever thread they interrupt, in a
  /// thread of their own, or not at all.
  enum SigHandleMethod
  {
    SigHandleSingle = 0,
    SigHandleThread = 1,
    SigHandleNone = 2
  };

  /// Starts the library; only the first call counts. The environment
  /// variable "UMBO_SIGHANDLE_METHOD" ("NONE", "SINGLE" or "THREAD") can
  /// override the method. On a signal the library exits, or with
  /// sigHandleExitNotShutdown false shuts down and lets the process go on.
  static void init(SigHandleMethod method = SigHandleSingle, bool initSockets = true,
                   bool sigHandleExitNotShutdown = true);
  /// Stops and joins every registered thread, then finalises. Acts once,
  /// even when several threads ask at the same time.
  static void shutdown();
  /// Runs the uninit callbacks in list order, closes the modules and the
  /// socket layer.
  static void finalize();
  /// Ends the process at once: threads are cancelled and the library
  /// finalised, but no exit callback runs.
  static void exitNow(int status);
  /// Position 1 puts the functor first, any other position last.
  static void addInitCallback(RyFunctor *functor, int position);
  /// Position 1 puts the functor first, any other position last.
  static void addUninitCallback(RyFunctor *functor, int position);
  /// A functor that parses the command line for one part of the program;
  /// they are called from the lowest position to the highest.
  static void addParseArgsCB(RyRetFunctor<bool> *functor, int position = 50);
  static void setParseArgLogLevel(RyLog::LogLevel level) { ourParseArgsLogLevel = level; }
  /// Calls the parse functors until one answers false.
  static bool parseArgs();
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
  /// The library's global status texts.
  static RyStringInfoGroup *getInfoGroup() { return &ourInfoGroup; }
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
  /// The first robot of the list whose name equals the text, or null (also
  /// for a null text).
  static RyRobot *findRobot(const char *name);

  // The process's keyboard and joystick handlers; kept, not owned.
  static void setKeyHandler(RyKeyHandler *handler) { ourKeyHandler = handler; }
  static RyKeyHandler *getKeyHandler() { return ourKeyHandler; }
  static void setJoyHandler(RyJoyHandler *handler) { ourJoyHandler = handler; }
  static RyJoyHandler *getJoyHandler() { return ourJoyHandler; }
  static void setRobotJoyHandler(RyRobotJoyHandler *handler) { ourRobotJoyHandler = handler; }
  static RyRobotJoyHandler *getRobotJoyHandler() { return ourRobotJoyHandler; }

  /// The library's own signal handler: exits, or shuts down, as init was
  /// told. After a fault signal it only reports it: the signal handling
  /// then ends the process by that signal.
  static void signalHandlerCB(int sig);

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
  static bool ourInited;
  static std::list<RyFunctor *> ourInitCBs;
  static std::multimap<int, RyRetFunctor<bool> *> ourParseArgCBs;
  static RyLog::LogLevel ourParseArgsLogLevel;
  static RyKeyHandler *ourKeyHandler;
  static RyJoyHandler *ourJoyHandler;
  static RyRobotJoyHandler *ourRobotJoyHandler;
  static RyStringInfoGroup ourInfoGroup;
  static RyGlobalFunctor1<int> ourSignalHandlerCB;
  static bool ourSigHandleExitNotShutdown;

private:
  Umbo() = delete;
  /// Clears the running flag and raises *begun under the shutdown mutex;
  /// true for the one caller that raised it.
  static bool stopRunningOnce(bool *begun);
};

#endif
