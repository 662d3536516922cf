#include "RyNameLookup.h"

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <utility>

#include "RySocket.h"

struct RyNameLookup::Request
{
  Request(std::string name, State first) : host(std::move(name)), state(first) {}

  const std::string host;
  std::mutex mutex;
  std::condition_variable answered;
  /// Under mutex.
  State state;
  in_addr address = {};
};

namespace
{
/// How long a worker without work stays for the next name before it ends.
constexpr int IDLE_WORKER_SECONDS = 10;

std::string keyOf(const std::string &host)
{
  std::string key = host;
  for (char &c : key)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

/// The workers and the names waiting for one. Made on first use and never
/// freed: a worker may come back from the name service while the program
/// ends, after its statics have gone.
class Pool
{
public:
  using Request = RyNameLookup::Request;

  /// A name waiting for a worker: its key, the group that asked first,
  /// and its request while anybody waits for it.
  struct Queued
  {
    std::string key;
    std::string group;
    std::weak_ptr<Request> request;
  };

  static Pool &get()
  {
    static Pool *pool = new Pool();
    return *pool;
  }

  /// The request of the name under way, or a new one queued for a worker.
  std::shared_ptr<Request> ask(const std::string &host, const std::string &group)
  {
    const std::string key = keyOf(host);
    std::lock_guard<std::mutex> lock(myMutex);
    auto found = myUnderWay.find(key);
    if (found != myUnderWay.end())
    {
      // Only a lookup still under way is shared: an answer given is
      // never handed to a later asker.
      std::shared_ptr<Request> request = found->second.lock();
      if (request && isPending(*request))
        return request;
      myUnderWay.erase(found);
    }
    auto request = std::make_shared<Request>(host, RyNameLookup::PENDING);
    myUnderWay.emplace(key, request);
    myQueue.push_back({key, group, request});
    if (runnableCount() > myIdle && myWorkers < RyNameLookup::MAX_WORKERS)
      spawn();
    else
      myWork.notify_one();
    return request;
  }

  int activeCount()
  {
    std::lock_guard<std::mutex> lock(myMutex);
    return static_cast<int>(myQueue.size()) + myRunning;
  }

private:
  Pool() = default;

  static bool isPending(Request &request)
  {
    std::lock_guard<std::mutex> lock(request.mutex);
    return request.state == RyNameLookup::PENDING;
  }

  /// Under myMutex. A worker that cannot be made leaves the name queued
  /// for the next worker free (or for none: its asker's time runs out).
  void spawn()
  {
    try
    {
      std::thread(&Pool::work, this).detach();
      ++myWorkers;
    }
    catch (const std::system_error &)
    {
    }
  }

  /// Under myMutex: whether a worker may take a name of the group now.
  bool isRunnable(const std::string &group) const
  {
    auto running = myRunningByGroup.find(group);
    return running == myRunningByGroup.end() ||
           running->second < RyNameLookup::MAX_WORKERS_PER_GROUP;
  }

  /// Under myMutex: the queued names a worker may take now.
  int runnableCount() const
  {
    int count = 0;
    for (const Queued &queued : myQueue)
      if (isRunnable(queued.group))
        ++count;
    return count;
  }

  /// Under myMutex: the first queued name a worker may take, or end().
  std::deque<Queued>::iterator nextRunnable()
  {
    auto it = myQueue.begin();
    while (it != myQueue.end() && !isRunnable(it->group))
      ++it;
    return it;
  }

  void work()
  {
    std::unique_lock<std::mutex> lock(myMutex);
    while (true)
    {
      auto next = nextRunnable();
      if (next == myQueue.end())
      {
        ++myIdle;
        const bool isWork = myWork.wait_for(lock, std::chrono::seconds(IDLE_WORKER_SECONDS),
                                            [this] { return nextRunnable() != myQueue.end(); });
        --myIdle;
        if (!isWork)
        {
          --myWorkers;
          return;
        }
        next = nextRunnable();
      }
      Queued queued = std::move(*next);
      myQueue.erase(next);
      std::shared_ptr<Request> request = queued.request.lock();
      if (!request)
      {
        // Nobody waits for it any more: not looked up at all.
        auto found = myUnderWay.find(queued.key);
        if (found != myUnderWay.end() && found->second.expired())
          myUnderWay.erase(found);
        continue;
      }
      ++myRunning;
      ++myRunningByGroup[queued.group];
      lock.unlock();

      in_addr address = {};
      const bool isFound = RySocket::resolveName(request->host.c_str(), &address);

      // Answered: no later lookup of the name shares this one any more
      // (it asks the name service again), then the answer goes out.
      lock.lock();
      --myRunning;
      if (--myRunningByGroup[queued.group] == 0)
        myRunningByGroup.erase(queued.group);
      // The group's freed worker may let one of its queued names go.
      myWork.notify_one();
      auto found = myUnderWay.find(queued.key);
      if (found != myUnderWay.end())
      {
        std::shared_ptr<Request> listed = found->second.lock();
        if (!listed || listed == request)
          myUnderWay.erase(found);
      }
      lock.unlock();
      {
        std::lock_guard<std::mutex> answer(request->mutex);
        request->state = isFound ? RyNameLookup::FOUND : RyNameLookup::NOT_FOUND;
        request->address = address;
      }
      request->answered.notify_all();
      // A request nobody holds any more goes here, outside the lock.
      request.reset();
      lock.lock();
    }
  }

  std::mutex myMutex;
  std::condition_variable myWork;
  /// Names (lower case) under way or queued, and their requests.
  std::unordered_map<std::string, std::weak_ptr<Request>> myUnderWay;
  std::deque<Queued> myQueue;
  /// Workers in the name service per group, while more than none.
  std::unordered_map<std::string, int> myRunningByGroup;
  int myWorkers = 0;
  int myIdle = 0;
  int myRunning = 0;
};
} // namespace

RyNameLookup::RyNameLookup() = default;

RyNameLookup::RyNameLookup(const char *host, const std::string &group) { start(host, group); }

RyNameLookup::~RyNameLookup() = default;

RyNameLookup::RyNameLookup(RyNameLookup &&other) noexcept
  : myRequest(std::move(other.myRequest)), myHost(std::move(other.myHost))
{
  other.myHost.clear();
}

RyNameLookup &RyNameLookup::operator=(RyNameLookup &&other) noexcept
{
  if (this != &other)
  {
    myRequest = std::move(other.myRequest);
    myHost = std::move(other.myHost);
    other.myHost.clear();
  }
  return *this;
}

void RyNameLookup::start(const char *host, const std::string &group)
{
  cancel();
  myHost = host != nullptr ? host : "";
  in_addr ready = {};
  const int answer = RySocket::resolveNameAtOnce(myHost.c_str(), &ready);
  if (answer >= 0)
  {
    myRequest = std::make_shared<Request>(myHost, answer == 1 ? FOUND : NOT_FOUND);
    myRequest->address = ready;
    return;
  }
  myRequest = Pool::get().ask(myHost, group);
}

void RyNameLookup::cancel()
{
  myRequest.reset();
  myHost.clear();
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

int RyNameLookup::activeCount() { return Pool::get().activeCount(); }
