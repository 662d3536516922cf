#ifndef RYSIGNALHANDLER_H
#define RYSIGNALHANDLER_H

#include "RyASyncTask.h"

/// Turns POSIX signals into functor calls. For now it holds the per-thread
/// signal masks that threads set when they start; the handler task itself
/// comes with the library's signal handling.
class RySignalHandler : public RyASyncTask
{
public:
  /// Sets the calling thread's signal mask to exactly the common signals:
  /// hang-up, broken pipe, interrupt, quit and terminate.
  static void blockCommonThisThread();
  /// Blocks every signal in the calling thread.
  static void blockAllThisThread();
};

#endif
