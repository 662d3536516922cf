#ifndef RYTIME_H
#define RYTIME_H

#include <atomic>

/// A reading of the process-wide clock in seconds and milliseconds, for
/// intervals and time-outs. All readings of one process come from one clock,
/// normally the monotonic one, so a time is not a calendar date.
class RyTime
{
public:
  /// The current time.
  RyTime() { setToNow(); }

  /// Reads the clock: the monotonic clock, or the wall clock for good once
  /// the monotonic clock has failed. When both fail the time is unchanged.
  void setToNow();

  void setSec(long sec) { mySec = sec; }
  void setMSec(long msec) { myMSec = msec; }
  long getSec() const { return mySec; }
  long getMSec() const { return myMSec; }

  /// Milliseconds from this time to other (negative when other is earlier).
  int msecTo(const RyTime &other) const;
  /// Milliseconds from this time to now.
  int msecSince() const;
  /// Whole seconds from this time to now.
  int secondsSince() const { return msecSince() / 1000; }
  /// Milliseconds from now until this time; negative when it lies in the past.
  int msecUntil() const;

  /// Adds a signed number of milliseconds. Subtracting more than the time
  /// holds logs a message and leaves 0 s 0 ms.
  void addMsec(long ms);

  /// Whether readings still come from the monotonic clock.
  static bool usesMonotonicClock() { return ourMonotonicClock.load(); }

  /// The reading in milliseconds (any origin), for a time kept where an
  /// atomic can hold it and for differences longer than an int holds.
  long long totalMsec() const { return static_cast<long long>(mySec) * 1000 + myMSec; }

private:

  long mySec = 0;
  long myMSec = 0;

  // Only ever changes from true to false.
  static std::atomic<bool> ourMonotonicClock;
};

#endif
