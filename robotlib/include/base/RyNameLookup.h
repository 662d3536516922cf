#ifndef RYNAMELOOKUP_H
#define RYNAMELOOKUP_H

#include <chrono>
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
/// nowhere. A lookup dropped before a worker took it leaves the queue at
/// once, and is never asked of the name service.
///
/// A worker holds only its request (a copy of the name and the place of
/// the answer, which the lookups of that name share), never an object of
/// whoever asked, and the workers' own table is never freed: a process that
/// ends while one sits in the name service ends at once, and nothing is
/// freed under it.
///
/// Lookups are asked for a group: the empty group holds the user's own,
/// another the names one peer gave (say a central server's robots). Each
/// group has workers of its own, which no other group can take: at most
/// MAX_WORKERS_PER_GROUP of its lookups are in the name service within
/// their time side by side. A lookup's time is the limit its askers gave
/// it, counted from when its worker took it; past it (or once nobody waits
/// for it any more) it holds no place of its group, though its worker may
/// go on in the name service and its answer still reaches whoever waits
/// for it. So names that never answer hold up their own group's next names
/// only for the limit. Threads stay bounded all the same: a group has at
/// most MAX_THREADS_PER_GROUP workers in the name service, within their
/// time or past it. The others wait in their groups' queues (their time
/// counting as they wait).
///
/// Lookups of one name (compared without case) that are under way at once
/// share one request, whichever groups ask: a name waiting in a group
/// whose share is full goes on a worker of another group that asks for it
/// and has room. A lookup that joins a request already in the name service
/// takes no place of its own. A dotted quad, an empty or missing name, and
/// a name a test's stand-in knows at once (RySocket::resolveNameAtOnce)
/// answer at once without a worker. The names go to RySocket::resolveName
/// (the system's resolver, or the stand-in).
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

  /// A group's lookups in the name service within their time side by side.
  static const int MAX_WORKERS_PER_GROUP = 24;
  /// A group's workers in the name service, within their time or past it:
  /// enough that every robot one central server may list (256) has its
  /// name asked while the group's share goes on beside them.
  static const int MAX_THREADS_PER_GROUP = 256 + MAX_WORKERS_PER_GROUP;

  RyNameLookup();
  /// Starts looking host up for the group (the names of one peer; the
  /// empty group holds the user's own), holding a place of the group for
  /// at most limitMs once a worker takes it (negative: as long as anybody
  /// waits for it).
  explicit RyNameLookup(const char *host, const std::string &group = std::string(),
                        int limitMs = -1);
  ~RyNameLookup();
  RyNameLookup(RyNameLookup &&other) noexcept;
  RyNameLookup &operator=(RyNameLookup &&other) noexcept;
  RyNameLookup(const RyNameLookup &) = delete;
  RyNameLookup &operator=(const RyNameLookup &) = delete;

  /// Starts looking host up for the group, as the constructor does; a
  /// lookup under way before is dropped.
  void start(const char *host, const std::string &group = std::string(), int limitMs = -1);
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
  /// How long the lookup took from its start to its answer, or has taken
  /// so far while PENDING (ms); 0 when IDLE.
  long long elapsedMs() const;

  /// Lookups that run on a worker now, or wait for one; for tests.
  static int activeCount();
  /// The pool's threads, in the name service or idle; for tests.
  static int workerCount();

  /// The answer that the lookups of one name share with its worker.
  struct Request;

private:
  std::shared_ptr<Request> myRequest;
  std::string myHost;
  std::string myGroup;
  std::chrono::steady_clock::time_point myStarted;
  /// The request is the pool's (not answered at once): dropping it tells
  /// the pool.
  bool myIsPooled = false;
};

#endif // RYNAMELOOKUP_H
