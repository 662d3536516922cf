#ifndef RYQSERVERLOOKUPTHREAD_H
#define RYQSERVERLOOKUPTHREAD_H

#include <functional>

#include "RyQServerAddress.h"
#include "RyQThread.h"

/// Looks one robot server's host name up off the GUI thread: the name
/// service may take long, or never answer for a host far away, and the user
/// interface must not wait for it.  The owner starts the thread, hears of
/// the end by finished() (queued to its own thread) and reads address();
/// a lookup cannot be broken off, so the owner keeps the thread until it
/// has finished, and waits for it before deleting it.
class RyQServerLookupThread : public RyQThread
{
  Q_OBJECT

public:
  using Lookup = std::function<RyQServerAddress()>;

  /// Looks host:port up with RyQServerAddress::lookUp.
  RyQServerLookupThread(const char *host, int port);
  /// Runs the lookup given (on the thread).
  explicit RyQServerLookupThread(Lookup lookup);
  ~RyQServerLookupThread() override;

  void run() override;

  /// The address the name resolved to; invalid before the end and when it
  /// did not resolve.
  RyQServerAddress address() const;

private:
  const Lookup myLookup;
  RyQServerAddress myAddress;
};

#endif // RYQSERVERLOOKUPTHREAD_H
