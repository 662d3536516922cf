#ifndef RYSIGNALHANDLER_H
#define RYSIGNALHANDLER_H

#include <list>
#include <map>
#include <signal.h>
#include <string>

#include "RyASyncTask.h"
#include "RyFunctor.h"

/// Turns POSIX signals into functor calls, either in whatever thread a
/// signal interrupts (installInCallingThread) or in a thread of its own that
/// waits for them (startHandlerThread). The handler functors are called in
/// list order with the signal number.
///
/// The sets and the handler list are filled during start-up on one thread.
class RySignalHandler : public RyASyncTask
{
public:
  /// Installs the handling in the calling thread: fault signals and the
  /// handled signals call signalCB, the blocked ones are ignored.
  static void installInCallingThread();
  /// Starts the signal thread (detached), which waits for the handled
  /// signals; fault signals still call signalCB where they happen.
  static void startHandlerThread();
  /// The one handler task, made on first use.
  static RySignalHandler *getHandler();
  static void logHandlerThread();

  /// The blocked set becomes the common signals: hang-up, broken pipe,
  /// interrupt, quit and terminate.
  static void blockCommonSignals();
  static void clearBlockSet();
  static void blockSignal(int sig);
  static void removeBlockedSignal(int sig);
  /// Takes the signal out of the blocked set and handles it.
  static void unblockSignal(int sig);
  static void unhandleSignal(int sig);

  /// Sets the calling thread's signal mask to exactly the common signals.
  static void blockCommonThisThread();
  /// Blocks every signal in the calling thread.
  static void blockAllThisThread();

  /// Position 1 puts the functor first, 2 last; any other is refused.
  static void addHandler(RyFunctor1<int> *functor, int position = 2);
  /// Removes every entry holding the functor.
  static void removeHandler(RyFunctor1<int> *functor);
  static void removeAllHandlers();

  /// Calls every handler with the signal. A fault signal (segmentation
  /// fault, floating-point exception) then ends the process by that
  /// signal: returning would only fault again.
  static void signalCB(int sig);
  /// "SIGHUP" and the like; empty for a number without a name.
  static const char *signalName(int sig);
  /// Whether the signal reports a fault of the running code, after which
  /// the process cannot go on.
  static bool isFaultSignal(int sig);

  void *runThread(void *arg) override;

protected:
  RySignalHandler();

  static RySignalHandler *ourSignalHandler;
  static const std::map<int, std::string> ourSigMap;
  static sigset_t ourBlockSigSet;
  static sigset_t ourHandleSigSet;
  static std::list<RyFunctor1<int> *> ourHandlerList;
};

#endif
