#ifndef RYLOGINTHROTTLE_H
#define RYLOGINTHROTTLE_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

#include "RyMutex.h"
#include "RyElapsed.h"

/// Penalties per peer address, against password guessing. Every failed
/// login from an address raises that address's count of failures; beyond
/// the first few (the free failures, so that a mistyped password costs
/// nothing), each failure starts a pause for the address: the first pause,
/// doubled for each further failure, up to the cap. While its pause runs
/// the address is penalised: the server closes its new connections, and
/// the logins of the connections it already has, before any password is
/// looked at, so that a guess made then is never judged and its closing
/// tells nothing. The count falls by one for every decay interval without
/// a failure after the pause, so an address that stops failing is forgiven
/// in time (the count stops growing where the pause reaches the cap).
///
/// A penalty goes by address only: a right login from another address is
/// never held up. The addresses remembered are bounded; when the table is
/// full the least penalised (the pause that ends first, then the fewest
/// failures, then the longest quiet) goes first.
///
/// The clock (milliseconds, any origin) can be replaced for tests.
class RyLoginThrottle
{
public:
  RyLoginThrottle();
  RyLoginThrottle(const RyLoginThrottle &) = delete;
  RyLoginThrottle &operator=(const RyLoginThrottle &) = delete;

  /// Milliseconds: the first pause and the longest, and the quiet time
  /// after which the count of failures falls by one; the failures that
  /// carry no pause. Defaults: 1 s, 5 min, 1 min, 2.
  void setPenalties(int firstMs, int capMs, int decayMs, int freeFailures);
  void setClock(std::function<long long()> msClock);
  long long now();

  /// Whether the address's pause runs now.
  bool isPenalised(uint32_t address);
  /// The milliseconds left of the address's pause (0: none).
  long long penaltyLeft(uint32_t address);
  /// The address's failures as they count now (after their decay).
  int failures(uint32_t address);
  /// Records a failed login from the address (one whose password was
  /// judged); answers the pause it starts in milliseconds, 0 for none.
  long long failed(uint32_t address);
  /// Addresses remembered now.
  size_t addressCount();

  /// Addresses remembered at most.
  static constexpr size_t MAX_ADDRESSES = 4096;

protected:
  struct Record
  {
    int failures = 0;
    // Where the decay of the count was last reckoned from.
    long long decayFrom = 0;
    long long lastFailure = 0;
    long long pausedUntil = 0;
  };
  // Takes the decay since the record was last looked at off its count.
  void decay(Record &record, long long now) const;
  // Drops the records with nothing left to remember, and the least
  // penalised while the table is full (under the mutex).
  void prune(long long now);
  long long clockNow() const;

  RyMutex myMutex;
  RyMsecClock myClock;
  int myFirstMs = 1000;
  int myCapMs = 5 * 60 * 1000;
  int myDecayMs = 60 * 1000;
  int myFreeFailures = 2;
  std::map<uint32_t, Record> myRecords;
};

#endif
