#ifndef RYCLIENTIDLETIMEOUT_H
#define RYCLIENTIDLETIMEOUT_H

#include <functional>

#include "RyElapsed.h"

/// How long a request to a robot server may wait without a packet of its
/// own: armed when the request goes out, touched by each packet that
/// belongs to it (or other progress of the request), checked on the
/// connection's cycle, and disarmed when the request ends. Only the
/// request's own packets touch it, so a server that sends other things
/// without end cannot keep a request waiting for ever. Its armed state is
/// its owner's "a request is under way".
///
/// Guarded by its owner's mutex; the clock (milliseconds, any origin) can
/// be replaced for tests.
class RyClientIdleTimeout
{
public:
  /// The time-out in milliseconds (0 or less: no limit).
  explicit RyClientIdleTimeout(int msecs) : myTimeout(msecs) {}

  /// The request went out: armed, its wait counted from now.
  void arm();
  /// The request ended (done, failed, cancelled).
  void disarm() { myIsArmed = false; }
  bool isArmed() const { return myIsArmed; }
  /// A packet of the request's own came: its wait starts again.
  void touch();
  /// Whether the request is under way and has waited at least the time-out
  /// since it was armed or last touched.
  bool hasRunOut() const;

  void setTimeout(int msecs) { myTimeout = msecs; }
  int getTimeout() const { return myTimeout; }
  /// An empty function restores the monotonic clock.
  void setClock(std::function<long long()> msClock) { myClock.set(std::move(msClock)); }

private:
  bool myIsArmed = false;
  long long myLastTouched = 0;
  int myTimeout;
  RyMsecClock myClock;
};

#endif
