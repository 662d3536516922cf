#ifndef RYNAMELOOKUP_H
#define RYNAMELOOKUP_H

#include <memory>
#include <string>

#include <netinet/in.h>

/// One host name's lookup that no thread waits for.
///
/// The name service may take minutes to answer, or never answer, and a
/// thread inside it cannot be broken off. So the lookup runs on a worker
/// that nobody joins, and whoever asked only looks at the answer when it
/// suits him (state(), or wait() for at most a given time) and gives up
/// when his own time is up: a name lookup counts in the time-out of the
/// peer it is for. Dropping the lookup (cancel(), another start(), or its
/// destruction) leaves the worker to finish by itself; its late answer goes
/// nowhere.
///
/// A worker holds only its request (a copy of the name and the place of
/// the answer, which the lookups of that name share), never an object of
/// whoever asked, and the workers' own table is never freed: a process that
/// ends while one sits in the name service ends at once, and nothing is
/// freed under it.
///
/// Lookups of one name (compared without case) that are under way at once
/// share one worker; at most MAX_WORKERS names are looked up side by side,
/// and at most MAX_WORKERS_PER_GROUP of one group (the names one peer gave,
/// say a central server's robots): a name that never answers keeps its
/// worker for good, so a peer that names many such hosts holds only its
/// group's workers, never the others'. The others wait for a worker (their
/// time counting as they wait). A
/// dotted quad, an empty or missing name, and a name a test's stand-in
/// knows at once (RySocket::resolveNameAtOnce) answer at once without a
/// worker. The names go to RySocket::resolveName (the system's resolver,
/// or the stand-in).
///
/// One object is used by one thread at a time; different objects, on any
/// threads.
class RyNameLookup
{
public:
  enum State
  {
    IDLE,      ///< nothing asked
    PENDING,   ///< asked, no answer yet
    FOUND,     ///< address() holds the answer
    NOT_FOUND  ///< the name does not resolve
  };

  /// Names looked up side by side at most.
  static const int MAX_WORKERS = 64;
  /// Names of one group looked up side by side at most.
  static const int MAX_WORKERS_PER_GROUP = 24;

  RyNameLookup();
  /// Starts looking host up for the group (the names of one peer; the
  /// empty group holds the user's own).
  explicit RyNameLookup(const char *host, const std::string &group = std::string());
  ~RyNameLookup();
  RyNameLookup(RyNameLookup &&other) noexcept;
  RyNameLookup &operator=(RyNameLookup &&other) noexcept;
  RyNameLookup(const RyNameLookup &) = delete;
  RyNameLookup &operator=(const RyNameLookup &) = delete;

  /// Starts looking host up for the group; a lookup under way before is
  /// dropped.
  void start(const char *host, const std::string &group = std::string());
  /// Drops the lookup: IDLE again.
  void cancel();
  /// The state now, without waiting.
  State state() const;
  /// Waits at most ms (0: not at all) for the answer; the state then.
  State wait(int ms) const;
  /// The first IPv4 address the name resolved to (network byte order);
  /// zero unless FOUND.
  in_addr address() const;
  /// The name asked for ("" when IDLE).
  const std::string &host() const { return myHost; }

  /// Lookups that run on a worker now, or wait for one; for tests.
  static int activeCount();

  /// The answer that the lookups of one name share with its worker.
  struct Request;

private:
  std::shared_ptr<Request> myRequest;
  std::string myHost;
};

#endif // RYNAMELOOKUP_H
