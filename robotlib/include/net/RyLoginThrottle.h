#ifndef RYLOGINTHROTTLE_H
#define RYLOGINTHROTTLE_H

#include <cstdint>
#include <functional>
#include <map>

#include "RyMutex.h"
#include "RyTime.h"

/// Slows down password guessing from one peer address. Every failed login
/// from an address makes the next refusal from it wait longer (the first
/// delay, doubled for each further failure, up to the cap), and while a
/// refusal is pending no further login from that address is checked: more
/// connections in parallel do not make guessing faster. An address without
/// failures in the forget time starts afresh; logins from addresses without
/// pending failures are checked, and accepted, at once.
///
/// The clock (milliseconds, any origin) can be replaced for tests.
class RyLoginThrottle
{
public:
  RyLoginThrottle();
  RyLoginThrottle(const RyLoginThrottle &) = delete;
  RyLoginThrottle &operator=(const RyLoginThrottle &) = delete;

  /// Delays in milliseconds: after the first failure, at most, and the
  /// quiet time after which an address's failures are forgotten.
  void setDelays(int firstMs, int capMs, int forgetMs);
  void setClock(std::function<long long()> msClock);
  long long now();

  /// The clock time from which a login from the address may be checked:
  /// now, or later while a refusal for it is pending.
  long long checkAllowedAt(uint32_t address);
  /// Records a failed login from the address and answers the clock time
  /// at which its refusal goes out.
  long long failed(uint32_t address);

  /// Addresses remembered at most; the longest quiet ones go first.
  static constexpr size_t MAX_ADDRESSES = 4096;

protected:
  struct Record
  {
    int failures = 0;
    long long lastFailure = 0;
    long long refusalAt = 0;
  };
  // Drops the records of addresses quiet for the forget time, and the
  // quietest when too many remain (under the mutex).
  void prune(long long now);

  RyMutex myMutex;
  std::function<long long()> myClock;
  RyTime myStarted;
  int myFirstMs = 250;
  int myCapMs = 4000;
  int myForgetMs = 60000;
  std::map<uint32_t, Record> myRecords;
};

#endif
