#ifndef RYLOGLIMITER_H
#define RYLOGLIMITER_H

#include <functional>
#include <map>
#include <string>

#include "RyMutex.h"
#include "RyElapsed.h"

/// Keeps a failure that repeats (a peer that floods requests, a system that
/// has run out of descriptors) from filling the log: the first occurrence
/// is logged at once, then at most one per interval, and each logged line
/// can tell how many occurrences were left out since the one before.
///
/// Lines of many sources (the peers of a server, each with its lines)
/// are counted by key: each key has lines of its own per interval, and all
/// keys together a bound of their own, so that neither one peer nor many
/// can flood the log.
///
/// The clock (milliseconds, any origin) can be replaced for tests.
class RyLogLimiter
{
public:
  explicit RyLogLimiter(int intervalMs = 10000);
  RyLogLimiter(const RyLogLimiter &) = delete;
  RyLogLimiter &operator=(const RyLogLimiter &) = delete;

  void setInterval(int intervalMs);
  void setClock(std::function<long long()> msClock);

  /// Counts one occurrence; true when it is to be logged now. Then
  /// *leftOut (when not null) gets the occurrences not logged since the
  /// last line that was.
  bool allow(long *leftOut = nullptr);

  /// Keyed counting: a key's first occurrence is logged at once, then at
  /// most perKey lines of that key per interval, and at most total lines
  /// of all keys together per interval (defaults 1 and 64).
  void setKeyedBounds(int perKey, int total);
  /// Counts one occurrence of the key (a peer's address with the kind of
  /// line, say); true when it is to be logged now. Then *leftOut (when not
  /// null) gets the key's occurrences not logged since its last line that
  /// was. At most MAX_KEYS keys are told apart at a time; beyond, those
  /// whose interval has passed are forgotten, and new keys share one count
  /// until then.
  bool allow(const std::string &key, long *leftOut = nullptr);
  static constexpr size_t MAX_KEYS = 4096;
  /// What a line allowed after some were left out adds at its end:
  /// " (N more not logged)", or nothing when none was.
  static std::string leftOutText(long leftOut);
  /// A keyed line through the limiter (null: every line is logged): true
  /// when it is to be logged now, and then *leftOut (when not null) gets
  /// leftOutText of the key's occurrences left out.
  static bool allowLine(RyLogLimiter *limiter, const std::string &key, std::string *leftOut);

protected:
  struct KeyCount
  {
    long long windowStart = 0;
    int lines = 0;
    long leftOut = 0;
  };
  long long now();

  RyMutex myMutex;
  RyMsecClock myClock;
  int myIntervalMs;
  bool myLogged = false;
  long long myLastLogged = 0;
  long myLeftOut = 0;

  int myPerKey = 1;
  int myTotal = 64;
  std::map<std::string, KeyCount> myKeys;
  // New keys while the table is full.
  KeyCount myOverflow;
  long long myLastPurge = 0;
  bool myPurged = false;
  long long myTotalStart = 0;
  bool myTotalStarted = false;
  int myTotalLines = 0;
};

#endif
