#ifndef RYLOGINTHROTTLE_H
#define RYLOGINTHROTTLE_H

#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "RyMutex.h"
#include "RyTime.h"

/// Slows down password guessing from one peer address. Every failed login
/// from an address makes the next refusal from it wait longer (the first
/// delay, doubled for each further failure, up to the cap); the refusals of
/// one address go out one after another, never side by side. Only refusals
/// wait: every login is checked at once, and a right password gets in at
/// once whatever refusals are pending for its address, so that a user who
/// mistyped, or a peer that guesses, never locks the right password out.
/// The refusals pending per address are bounded: a failure beyond the
/// bound is not given a refusal to wait for, its connection is closed at
/// once, so that a guesser cannot hold an unbounded number of connections
/// open. An address without failures in the forget time starts afresh.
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

  /// Refusals pending per address at most (8 by default, at least 1).
  void setMaxPendingRefusals(int count);
  int getMaxPendingRefusals();

  /// The clock time at which the last refusal pending for the address
  /// goes out: now when none is pending.
  long long checkAllowedAt(uint32_t address);
  /// Refusals of the address that have not gone out yet.
  int pendingRefusals(uint32_t address);
  /// Records a failed login from the address and answers the clock time
  /// at which its refusal goes out; -1 when the address has as many
  /// refusals pending as it may (the failure still counts): the caller
  /// closes the connection at once.
  long long failed(uint32_t address);

  /// Addresses remembered at most; the longest quiet ones go first.
  static constexpr size_t MAX_ADDRESSES = 4096;

protected:
  struct Record
  {
    int failures = 0;
    long long lastFailure = 0;
    long long refusalAt = 0;
    // The times of the refusals not yet gone out, in order.
    std::deque<long long> pending;
  };
  // Forgets the refusals of the record that have gone out by now.
  static void dropPast(Record &record, long long now);
  // Drops the records of addresses quiet for the forget time, and the
  // quietest when too many remain (under the mutex).
  void prune(long long now);

  RyMutex myMutex;
  std::function<long long()> myClock;
  RyTime myStarted;
  int myFirstMs = 250;
  int myCapMs = 4000;
  int myForgetMs = 60000;
  int myMaxPending = 8;
  std::map<uint32_t, Record> myRecords;
};

#endif
