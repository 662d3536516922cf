#include "RyNameLookup.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "RySocket.h"

namespace
{
using Clock = std::chrono::steady_clock;
using TimePoint = Clock::time_point;
class Pool;
struct Group;
} // namespace

struct RyNameLookup::Request
{
  Request(std::string name, State first) : host(std::move(name)), state(first) {}

  const std::string host;
  std::mutex mutex;
  std::condition_variable answered;
  /// Under mutex.
  State state;
  in_addr address = {};
  TimePoint answeredAt;

  // The pool's book-keeping, under the pool's mutex.
  enum Phase
  {
    QUEUED,
    RUNNING,
    DONE
  };
  /// One group's askers, and while QUEUED its place in the group's queue.
  struct Asking
  {
    std::string group;
    int count = 0;
    Group *queuedIn = nullptr;
    std::list<Request *>::iterator entry;
  };
  std::string key;
  Phase phase = DONE;
  /// The order the requests were queued in.
  std::uint64_t sequence = 0;
  int askers = 0;
  std::vector<Asking> asking;
  /// The longest limit its askers gave while it was queued (ms; negative:
  /// none), then, once running, the end of its time.
  long long limitMs = 0;
  TimePoint deadline = TimePoint::max();
  /// While RUNNING: the group whose place it took, and whether it has
  /// outlived its time (or lost every asker) and holds the place no more.
  Group *runGroup = nullptr;
  bool isLate = false;
  std::list<Request *>::iterator inTimeEntry;
};

namespace
{
using Request = RyNameLookup::Request;

/// How long a worker without work stays for the next name before it ends.
constexpr int IDLE_WORKER_SECONDS = 10;

std::string keyOf(const std::string &host)
{
  std::string key = host;
  for (char &c : key)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

/// The lookups of one group: those waiting for a place, in the order they
/// came, those in the name service within their time, and how many more
/// are there past it.
struct Group
{
  std::list<Request *> queue;
  std::list<Request *> inTime;
  int late = 0;

  int threads() const { return static_cast<int>(inTime.size()) + late; }
  /// Places a queued lookup may take now.
  int room() const
  {
    return std::max(0, std::min(RyNameLookup::MAX_WORKERS_PER_GROUP - static_cast<int>(inTime.size()),
                                RyNameLookup::MAX_THREADS_PER_GROUP - threads()));
  }
  bool isEmpty() const { return queue.empty() && inTime.empty() && late == 0; }
};

/// The workers, the groups and the names under way. Made on first use and
/// never freed: a worker may come back from the name service while the
/// program ends, after its statics have gone.
class Pool
{
public:
  static Pool &get()
  {
    static Pool *pool = new Pool();
    return *pool;
  }

  /// The request of the name under way, or a new one queued for a worker,
  /// with the group's asker counted.
  std::shared_ptr<Request> ask(const std::string &host, const std::string &group, int limitMs)
  {
    const std::string key = keyOf(host);
    std::lock_guard<std::mutex> lock(myMutex);
    std::shared_ptr<Request> &listed = myUnderWay[key];
    if (!listed)
    {
      listed = std::make_shared<Request>(host, RyNameLookup::PENDING);
      listed->key = key;
      listed->phase = Request::QUEUED;
      listed->sequence = ++mySequence;
      listed->limitMs = limitMs;
    }
    std::shared_ptr<Request> request = listed;
    if (request->phase == Request::QUEUED)
      request->limitMs =
        request->limitMs < 0 || limitMs < 0 ? -1 : std::max<long long>(request->limitMs, limitMs);
    ++request->askers;
    Request::Asking &asking = askingOf(*request, group);
    ++asking.count;
    // Queued in each group that asks, so that whichever has room takes it;
    // one already in the name service takes no place of this group.
    if (request->phase == Request::QUEUED && asking.queuedIn == nullptr)
    {
      Group &queue = myGroups[group];
      asking.queuedIn = &queue;
      asking.entry = queue.queue.insert(queue.queue.end(), request.get());
    }
    wake(Clock::now());
    return request;
  }

  /// One asker of the group lets the request go.
  void drop(const std::shared_ptr<Request> &request, const std::string &group)
  {
    std::lock_guard<std::mutex> lock(myMutex);
    if (request->phase == Request::DONE)
      return;
    --request->askers;
    auto asking = std::find_if(request->asking.begin(), request->asking.end(),
                               [&group](const Request::Asking &a) { return a.group == group; });
    if (asking != request->asking.end() && --asking->count == 0)
    {
      unqueue(*asking);
      request->asking.erase(asking);
    }
    if (request->askers > 0)
      return;
    if (request->phase == Request::QUEUED)
    {
      // Nobody waits for it: it leaves every queue, never asked.
      for (Request::Asking &a : request->asking)
        unqueue(a);
      request->asking.clear();
      forget(*request);
      request->phase = Request::DONE;
      return;
    }
    // In the name service, for nobody: its place is free for the next.
    makeLate(*request);
    wake(Clock::now());
  }

  int activeCount()
  {
    std::lock_guard<std::mutex> lock(myMutex);
    return static_cast<int>(myUnderWay.size());
  }

  int workerCount()
  {
    std::lock_guard<std::mutex> lock(myMutex);
    return myWorkers;
  }

private:
  Pool() = default;

  /// Under myMutex: the group's askers of the request, added when new.
  static Request::Asking &askingOf(Request &request, const std::string &group)
  {
    for (Request::Asking &asking : request.asking)
      if (asking.group == group)
        return asking;
    request.asking.emplace_back();
    request.asking.back().group = group;
    return request.asking.back();
  }

  /// Under myMutex: takes the request out of the group's queue.
  void unqueue(Request::Asking &asking)
  {
    if (asking.queuedIn == nullptr)
      return;
    asking.queuedIn->queue.erase(asking.entry);
    releaseIfEmpty(asking.queuedIn);
    asking.queuedIn = nullptr;
  }

  /// Under myMutex: a group with nothing in it goes (groups hold no
  /// memory after their lookups).
  void releaseIfEmpty(Group *group)
  {
    if (!group->isEmpty())
      return;
    for (auto it = myGroups.begin(); it != myGroups.end(); ++it)
      if (&it->second == group)
      {
        myGroups.erase(it);
        return;
      }
  }

  /// Under myMutex: no later lookup of the name shares this request.
  void forget(Request &request)
  {
    auto found = myUnderWay.find(request.key);
    if (found != myUnderWay.end() && found->second.get() == &request)
      myUnderWay.erase(found);
  }

  /// Under myMutex: a running request holds its group's place no more.
  static void makeLate(Request &request)
  {
    if (request.phase != Request::RUNNING || request.isLate)
      return;
    request.isLate = true;
    request.runGroup->inTime.erase(request.inTimeEntry);
    ++request.runGroup->late;
  }

  /// Under myMutex: requests past the end of their time hold no place.
  void sweep(TimePoint now)
  {
    for (auto &named : myGroups)
    {
      std::list<Request *> &inTime = named.second.inTime;
      for (auto it = inTime.begin(); it != inTime.end();)
      {
        Request *request = *it++;
        if (request->deadline <= now)
          makeLate(*request);
      }
    }
  }

  /// Under myMutex: the queued requests that workers may take now (an
  /// upper bound: a request queued in two groups counts twice), and the
  /// nearest end of time that would let a waiting one go.
  int runnable(TimePoint *nextDeadline) const
  {
    int count = 0;
    *nextDeadline = TimePoint::max();
    for (const auto &named : myGroups)
    {
      const Group &group = named.second;
      if (group.queue.empty())
        continue;
      const int room = group.room();
      count += std::min(room, static_cast<int>(group.queue.size()));
      // Full within its time, with threads to spare: the first lookup
      // past its time lets the next one go.
      if (room == 0 && group.threads() < RyNameLookup::MAX_THREADS_PER_GROUP)
        for (const Request *request : group.inTime)
          *nextDeadline = std::min(*nextDeadline, request->deadline);
    }
    return count;
  }

  /// Under myMutex: enough workers for what may run now, and one to wake
  /// when a lookup's time ends while others wait for its place.
  void wake(TimePoint now)
  {
    sweep(now);
    TimePoint nextDeadline;
    const int count = runnable(&nextDeadline);
    const int ready = myIdle + myStarting;
    for (int i = ready; i < count; ++i)
      if (!spawn())
        break;
    // Idle workers take what may run; one of them (or a new one) looks
    // again when a lookup's time ends.
    for (int i = 0; i < std::min(count, myIdle); ++i)
      myWork.notify_one();
    if (count == 0 && nextDeadline != TimePoint::max())
    {
      if (ready == 0)
        spawn();
      else
        myWork.notify_one();
    }
  }

  /// Under myMutex. A worker that cannot be made leaves the name queued
  /// for the next worker free (or for none: its asker's time runs out).
  bool spawn()
  {
    try
    {
      std::thread(&Pool::work, this).detach();
      ++myWorkers;
      ++myStarting;
      return true;
    }
    catch (const std::system_error &)
    {
      return false;
    }
  }

  /// Under myMutex: the request that the next worker takes, the earliest
  /// queued of the groups with room, now running in that group; null when
  /// none may go.
  std::shared_ptr<Request> takeNext(TimePoint now)
  {
    sweep(now);
    Group *best = nullptr;
    for (auto &named : myGroups)
    {
      Group &group = named.second;
      if (!group.queue.empty() && group.room() > 0 &&
          (best == nullptr || group.queue.front()->sequence < best->queue.front()->sequence))
        best = &group;
    }
    if (best == nullptr)
      return nullptr;
    Request &request = *best->queue.front();
    auto listed = myUnderWay.find(request.key);
    std::shared_ptr<Request> taken = listed->second;
    for (Request::Asking &asking : request.asking)
      if (asking.queuedIn != nullptr && asking.queuedIn != best)
        unqueue(asking);
    for (Request::Asking &asking : request.asking)
      if (asking.queuedIn == best)
      {
        best->queue.erase(asking.entry);
        asking.queuedIn = nullptr;
      }
    request.phase = Request::RUNNING;
    request.runGroup = best;
    request.inTimeEntry = best->inTime.insert(best->inTime.end(), &request);
    request.deadline = request.limitMs < 0 ? TimePoint::max()
                                           : now + std::chrono::milliseconds(request.limitMs);
    return taken;
  }

  /// Under myMutex: the request has come back from the name service.
  void finish(Request &request)
  {
    Group *group = request.runGroup;
    if (request.isLate)
      --group->late;
    else
      group->inTime.erase(request.inTimeEntry);
    request.runGroup = nullptr;
    request.phase = Request::DONE;
    request.asking.clear();
    forget(request);
    releaseIfEmpty(group);
  }

  void work()
  {
    std::unique_lock<std::mutex> lock(myMutex);
    --myStarting;
    TimePoint idleSince = Clock::now();
    while (true)
    {
      const TimePoint now = Clock::now();
      std::shared_ptr<Request> request = takeNext(now);
      if (!request)
      {
        // A worker stays while a lookup's time is to end with others
        // waiting for its place: someone must be awake then.
        TimePoint nextDeadline;
        runnable(&nextDeadline);
        const TimePoint idleEnd = idleSince + std::chrono::seconds(IDLE_WORKER_SECONDS);
        if (now >= idleEnd && nextDeadline == TimePoint::max())
        {
          --myWorkers;
          return;
        }
        ++myIdle;
        myWork.wait_until(lock, nextDeadline != TimePoint::max() ? nextDeadline : idleEnd);
        --myIdle;
        continue;
      }
      // Others may be waiting for a worker as well.
      wake(now);
      lock.unlock();

      in_addr address = {};
      const bool isFound = RySocket::resolveName(request->host.c_str(), &address);

      // Answered: no later lookup of the name shares this one any more
      // (it asks the name service again), then the answer goes out.
      lock.lock();
      finish(*request);
      lock.unlock();
      {
        std::lock_guard<std::mutex> answer(request->mutex);
        request->state = isFound ? RyNameLookup::FOUND : RyNameLookup::NOT_FOUND;
        request->address = address;
        request->answeredAt = Clock::now();
      }
      request->answered.notify_all();
      // A request nobody holds any more goes here, outside the lock.
      request.reset();
      lock.lock();
      idleSince = Clock::now();
    }
  }

  std::mutex myMutex;
  std::condition_variable myWork;
  /// Names (lower case) queued or in the name service, and their requests.
  std::unordered_map<std::string, std::shared_ptr<Request>> myUnderWay;
  /// The groups with lookups queued or in the name service.
  std::unordered_map<std::string, Group> myGroups;
  std::uint64_t mySequence = 0;
  int myWorkers = 0;
  int myIdle = 0;
  /// Workers made that have not looked for work yet.
  int myStarting = 0;
};
} // namespace

RyNameLookup::RyNameLookup() = default;

RyNameLookup::RyNameLookup(const char *host, const std::string &group, int limitMs)
{
  start(host, group, limitMs);
}

RyNameLookup::~RyNameLookup() { cancel(); }

RyNameLookup::RyNameLookup(RyNameLookup &&other) noexcept
  : myRequest(std::move(other.myRequest)),
    myHost(std::move(other.myHost)),
    myGroup(std::move(other.myGroup)),
    myStarted(other.myStarted),
    myIsPooled(other.myIsPooled)
{
  other.myIsPooled = false;
  other.myRequest.reset();
  other.myHost.clear();
  other.myGroup.clear();
}

RyNameLookup &RyNameLookup::operator=(RyNameLookup &&other) noexcept
{
  if (this != &other)
  {
    cancel();
    myRequest = std::move(other.myRequest);
    myHost = std::move(other.myHost);
    myGroup = std::move(other.myGroup);
    myStarted = other.myStarted;
    myIsPooled = other.myIsPooled;
    other.myIsPooled = false;
    other.myRequest.reset();
    other.myHost.clear();
    other.myGroup.clear();
  }
  return *this;
}

void RyNameLookup::start(const char *host, const std::string &group, int limitMs)
{
  cancel();
  myHost = host != nullptr ? host : "";
  myStarted = Clock::now();
  in_addr ready = {};
  const int answer = RySocket::resolveNameAtOnce(myHost.c_str(), &ready);
  if (answer >= 0)
  {
    // Answered without the pool: nothing of it to drop later.
    myRequest = std::make_shared<Request>(myHost, answer == 1 ? FOUND : NOT_FOUND);
    myRequest->address = ready;
    myRequest->answeredAt = myStarted;
    return;
  }
  myGroup = group;
  myRequest = Pool::get().ask(myHost, group, limitMs);
  myIsPooled = true;
}

void RyNameLookup::cancel()
{
  if (myIsPooled)
    Pool::get().drop(myRequest, myGroup);
  myIsPooled = false;
  myRequest.reset();
  myHost.clear();
  myGroup.clear();
}

RyNameLookup::State RyNameLookup::state() const
{
  if (!myRequest)
    return IDLE;
  std::lock_guard<std::mutex> lock(myRequest->mutex);
  return myRequest->state;
}

RyNameLookup::State RyNameLookup::wait(int ms) const
{
  if (!myRequest)
    return IDLE;
  std::unique_lock<std::mutex> lock(myRequest->mutex);
  if (ms > 0)
    myRequest->answered.wait_for(lock, std::chrono::milliseconds(ms),
                                 [this] { return myRequest->state != PENDING; });
  return myRequest->state;
}

in_addr RyNameLookup::address() const
{
  in_addr none = {};
  if (!myRequest)
    return none;
  std::lock_guard<std::mutex> lock(myRequest->mutex);
  return myRequest->state == FOUND ? myRequest->address : none;
}

long long RyNameLookup::elapsedMs() const
{
  if (!myRequest)
    return 0;
  TimePoint end;
  {
    std::lock_guard<std::mutex> lock(myRequest->mutex);
    end = myRequest->state == PENDING ? Clock::now() : myRequest->answeredAt;
  }
  return std::max<long long>(
    0, std::chrono::duration_cast<std::chrono::milliseconds>(end - myStarted).count());
}

int RyNameLookup::activeCount() { return Pool::get().activeCount(); }

int RyNameLookup::workerCount() { return Pool::get().workerCount(); }
