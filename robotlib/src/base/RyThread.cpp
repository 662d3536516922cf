/*
 * Wraps POSIX threads in objects and keeps a process-wide table from thread id to object, guarded
 * by ourThreadsMutex, through which running code finds its own object with current(). create()
 * starts the thread behind a gate and registers it before threadEntry() goes on to the functor.
 * join(), cancel() and the destructor remove the entry again. init() enters the calling thread as
 * the main one. For an orderly end, stopAll() comes before joinAll(); cancelAll() cancels the
 * others instead. Functors are not freed here and must outlive their use by the thread.
 */
#include "RyThread.h"

#include <errno.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <vector>

#include "RyFunctor.h"
#include "RySignalHandler.h"

// The priority has the table and its mutex built before static objects without one, and destroyed
// after them, so such objects can use threads in their constructors and destructors.
std::map<pthread_t, RyThread *> RyThread::ourThreads __attribute__((init_priority(150)));
RyMutex RyThread::ourThreadsMutex __attribute__((init_priority(150)));
RyLog::LogLevel RyThread::ourLogLevel = RyLog::Verbose;
const char *RyThread::ourUnknownThreadName = "unknown";
RyThread *RyThread::ourMainThread = nullptr;

RyThread::RyThread(bool blockSignals) : myBlockSignals(blockSignals) {}

// Stands for a thread that already exists; an id of 0 means none. It does not enter itself in the
// table, which lets init() call it while holding the table's lock.
RyThread::RyThread(pthread_t threadId, bool joinable, bool blockSignals)
  : myJoinable(joinable), myBlockSignals(blockSignals), myThreadId(threadId),
    myHasThread(threadId != 0)
{
}

// Starts the thread at once. A caller that needs the status from create() takes the first
// constructor and calls create() itself.
RyThread::RyThread(RyFunctor *functor, bool joinable, bool blockSignals)
  : myBlockSignals(blockSignals)
{
  create(functor, joinable, true);
}

// Neither joins nor cancels the thread. The object must live at least until threadEntry() has
// fetched the functor from it.
RyThread::~RyThread()
{
  ourThreadsMutex.lock();
  // Only our own entry: another object may stand for the same thread.
  auto it = ourThreads.find(myThreadId);
  if (it != ourThreads.end() && it->second == this)
    ourThreads.erase(it);
  ourThreadsMutex.unlock();
}

void RyThread::registerSelf()
{
  ourThreadsMutex.lock();
  // Overwrites an older entry under the same id, since the system may reuse the id of a thread
  // that has ended.
  ourThreads[myThreadId] = this;
  ourThreadsMutex.unlock();
}

void RyThread::unregisterSelf()
{
  ourThreadsMutex.lock();
  auto it = ourThreads.find(myThreadId);
  // Another object may have taken over this id in the meantime; its entry must stay.
  if (it != ourThreads.end() && it->second == this)
    ourThreads.erase(it);
  ourThreadsMutex.unlock();
}

int RyThread::create(RyFunctor *functor, bool joinable, bool /*lowerPriority*/)
{
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, joinable ? PTHREAD_CREATE_JOINABLE : PTHREAD_CREATE_DETACHED);

  // Set before the start because the new thread reads the functor from this object.
  myJoinable = joinable;
  myFunctor = functor;
  myRunning = true;

  // The new thread inherits the creator's mask, so block the common signals
  // around the start; the creator gets its own mask back afterwards, so that
  // starting a thread does not deafen the calling thread to them.
  sigset_t callerMask;
  bool restoreMask = false;
  if (myBlockSignals)
  {
    // With a null new set, the call changes nothing and just reads the current mask. If reading
    // fails, nothing is restored later.
    restoreMask = pthread_sigmask(SIG_SETMASK, nullptr, &callerMask) == 0;
    RySignalHandler::blockCommonThisThread();
  }

  // Taken before the start, because the new thread may run before pthread_create() returns.
  // Without the gate its functor could call current() and find no entry, or see an id not yet
  // stored.
  std::unique_lock<std::mutex> gate(myStartGate);
  pthread_t id;
  int ret = pthread_create(&id, &attr, &RyThread::threadEntry, this);
  if (restoreMask)
    pthread_sigmask(SIG_SETMASK, &callerMask, nullptr);
  pthread_attr_destroy(&attr);

  // pthread_create() returns its error code rather than setting errno. No thread exists in this
  // case, and the gate opens as the lock leaves scope.
  if (ret != 0)
  {
    myRunning = false;
    if (ret == EAGAIN)
    {
      RyLog::log(RyLog::Terse,
                 "RyThread::create: Error in create, not enough system resources in "
                 "pthread_create() (EAGAIN)");
      return STATUS_NORESOURCE;
    }
    if (ret == ENOMEM)
    {
      RyLog::log(RyLog::Terse,
                 "RyThread::create: Error in create, not enough system resources in "
                 "pthread_create() (ENOMEM)");
      return STATUS_NORESOURCE;
    }
    RyLog::log(RyLog::Terse, "RyThread::create: Unknown error in create.");
    return STATUS_FAILED;
  }

  myThreadId = id;
  myHasThread = true;
  registerSelf();
  // Opened only now that the id is stored and the table knows it.
  gate.unlock();
  if (!myName.empty())
    RyLog::log(ourLogLevel, "Created %s thread with ID %d", myName.c_str(), static_cast<int>(id));
  else
    RyLog::log(ourLogLevel, "Created anonymous thread with ID %d", static_cast<int>(id));
  return 0;
}

void *RyThread::threadEntry(void *arg)
{
  RyThread *thread = static_cast<RyThread *>(arg);
  {
    // Waits until create() has stored and registered this thread's identity.
    std::lock_guard<std::mutex> gate(thread->myStartGate);
  }
  if (thread->myBlockSignals)
    RySignalHandler::blockCommonThisThread();
  RyFunctor *functor = thread->myFunctor;
  if (functor == nullptr)
    return nullptr;
  // A functor of this type supplies the value that join() hands out through result; any other kind
  // of functor yields null.
  if (auto *ret = dynamic_cast<RyRetFunctor<void *> *>(functor))
    return ret->invokeWithResult();
  functor->invoke();
  return nullptr;
}

int RyThread::join(void **result)
{
  // The entry goes only after success, so a refused join leaves the thread findable.
  int ret = joinThread(result);
  if (ret != 0)
    return ret;
  unregisterSelf();
  return 0;
}

// Joins without touching the table, so that joinAll() can use it and clear the table in one step
// afterwards.
int RyThread::joinThread(void **result)
{
  if (!myHasThread)
  {
    RyLog::log(RyLog::Terse, "RyThread::join: Error in join: No such thread found");
    return STATUS_NO_SUCH_THREAD;
  }
  // Joining a detached thread is undefined for the system; refuse it here.
  if (!myJoinable)
  {
    RyLog::log(RyLog::Terse,
               "RyThread::join: Error in join: Thread is detached or another thread is waiting");
    return STATUS_INVALID;
  }
  if (pthread_equal(myThreadId, pthread_self()))
  {
    RyLog::log(RyLog::Terse, "RyThread::join: Error in join: Trying to join on self");
    return STATUS_JOIN_SELF;
  }
  // A null result is allowed and discards the thread's return value.
  int ret = pthread_join(myThreadId, result);
  if (ret == ESRCH)
  {
    RyLog::log(RyLog::Terse, "RyThread::join: Error in join: No such thread found");
    return STATUS_NO_SUCH_THREAD;
  }
  if (ret == EINVAL)
  {
    RyLog::log(RyLog::Terse,
               "RyThread::join: Error in join: Thread is detached or another thread is waiting");
    return STATUS_INVALID;
  }
  if (ret == EDEADLK)
  {
    RyLog::log(RyLog::Terse, "RyThread::join: Error in join: Trying to join on self");
    return STATUS_JOIN_SELF;
  }
  // The id is no longer valid after a join; with this flag cleared, a second join or detach is
  // refused before it reaches the system.
  if (ret == 0)
    myHasThread = false;
  return 0;
}

int RyThread::detach()
{
  if (!myHasThread)
  {
    RyLog::log(RyLog::Terse, "RyThread::detach: Error in detach: No such thread found");
    return STATUS_NO_SUCH_THREAD;
  }
  if (!myJoinable)
  {
    RyLog::log(RyLog::Terse, "RyThread::detach: Error in detach: RyThread is already detached");
    return STATUS_ALREADY_DETACHED;
  }
  int ret = pthread_detach(myThreadId);
  if (ret == ESRCH)
  {
    RyLog::log(RyLog::Terse, "RyThread::detach: Error in detach: No such thread found");
    return STATUS_NO_SUCH_THREAD;
  }
  if (ret == EINVAL)
  {
    RyLog::log(RyLog::Terse, "RyThread::detach: Error in detach: RyThread is already detached");
    return STATUS_ALREADY_DETACHED;
  }
  // From now on join() refuses the thread and joinAll() passes over it. Its table entry remains,
  // so current() still works in it.
  myJoinable = false;
  return 0;
}

int RyThread::cancel()
{
  // Done before the request, which takes effect later: until it ends, the thread gets null from
  // current(). myHasThread stays set, so a joinable thread can still be joined.
  unregisterSelf();
  // The results here are system error codes, not the STATUS values of the other methods.
  if (!myHasThread)
    return ESRCH;
  return pthread_cancel(myThreadId);
}

bool RyThread::getRunningLocked()
{
  myMutex.lock();
  bool running = myRunning;
  myMutex.unlock();
  return running;
}

void RyThread::setThreadName(const char *name)
{
  myName = name ? name : "";
  // The mutex carries the thread's name in its messages: "Laser" gives "LaserThreadMutex".
  myMutex.setLogName((myName + "ThreadMutex").c_str());
}

void RyThread::threadStarted()
{
  myStarted = true;
  // getpid() gives the process id, which the threads of one process have in common.
  myPid = static_cast<int>(getpid());
  logThreadInfo();
}

void RyThread::threadFinished()
{
  myFinished = true;
  myPid = static_cast<int>(getpid());
  if (!myName.empty())
    RyLog::log(ourLogLevel, "Thread %s (%d) with pid %d has finished", myName.c_str(), idNumber(),
               myPid);
  else
    RyLog::log(ourLogLevel, "Anonymous thread (%d) with pid %d has finished", idNumber(), myPid);
}

void RyThread::logThreadInfo()
{
  if (!myName.empty())
    RyLog::log(ourLogLevel, "Thread %s (%d) is running with pid %d", myName.c_str(), idNumber(),
               myPid);
  else
    RyLog::log(ourLogLevel, "Anonymous thread (%d) is running with pid %d", idNumber(), myPid);
}

void RyThread::init()
{
  ourThreadsMutex.setLogName("RyThread::ourThreadsMutex");
  ourThreadsMutex.lock();
  // Does nothing while the table has entries. After joinAll() or cancelAll() has emptied it, a
  // further call enters the main thread again and reuses its object if the caller is the same
  // thread.
  if (ourThreads.empty())
  {
    pthread_t self = pthread_self();
    if (ourMainThread == nullptr || !pthread_equal(ourMainThread->myThreadId, self))
      ourMainThread = new RyThread(self, true, true);
    ourMainThread->myRunning = true;
    // Written directly, as registerSelf() would lock the table a second time.
    ourThreads[self] = ourMainThread;
  }
  ourThreadsMutex.unlock();
}

// Null for a thread with no entry, such as one started without this class or already cancelled.
// The lock covers just the search, so the object must be kept alive by other means.
RyThread *RyThread::current()
{
  ourThreadsMutex.lock();
  auto it = ourThreads.find(pthread_self());
  RyThread *found = it == ourThreads.end() ? nullptr : it->second;
  ourThreadsMutex.unlock();
  return found;
}

const char *RyThread::currentName()
{
  RyThread *self = current();
  return self ? self->getThreadName() : ourUnknownThreadName;
}

int RyThread::currentId()
{
  RyThread *self = current();
  if (self == nullptr)
    return 0;
  // The number comes from a pointer, not from the pthread_t; where pointers have 64 bits, the cast
  // to int keeps the lower 32. Unregistered threads share the number 0.
  return static_cast<int>(reinterpret_cast<intptr_t>(self->getThreadIdPtr()));
}

pthread_t RyThread::currentOsId()
{
  RyThread *self = current();
  return self ? self->getThreadId() : 0;
}

void RyThread::yieldProcessor()
{
  sched_yield();
}

void RyThread::stopAll()
{
  ourThreadsMutex.lock();
  // The caller's own object is told to stop as well. The lock keeps entries from coming or going
  // during the loop.
  for (auto &entry : ourThreads)
    entry.second->stopRunning();
  ourThreadsMutex.unlock();
}

void RyThread::joinAll()
{
  RyThread *self = current();

  // Join outside the table's lock: a thread that looks itself up on its way
  // out (lock messages do) must not wait for us while we wait for it.
  std::vector<RyThread *> toJoin;
  ourThreadsMutex.lock();
  // A caller without an entry joins nobody, though the table is still cleared below.
  if (self != nullptr)
  {
    for (auto &entry : ourThreads)
      if (entry.second != self && entry.second->isJoinable())
        toJoin.push_back(entry.second);
  }
  ourThreadsMutex.unlock();

  // The list holds plain pointers, so these objects must not be deleted until the loop is done.
  for (RyThread *thread : toJoin)
    thread->joinThread(nullptr);

  ourThreadsMutex.lock();
  // Also drops the caller and the detached threads, for which current() then returns null.
  ourThreads.clear();
  ourThreadsMutex.unlock();
}

void RyThread::cancelAll()
{
  pthread_t self = pthread_self();
  ourThreadsMutex.lock();
  // Calls pthread_cancel() itself because cancel() would erase the entry this loop stands on. The
  // cancelled threads are not joined here.
  for (auto &entry : ourThreads)
  {
    RyThread *thread = entry.second;
    // Cancelling the caller would end it before it finishes shutting down.
    if (thread->myHasThread && !pthread_equal(thread->myThreadId, self))
      pthread_cancel(thread->myThreadId);
    thread->stopRunning();
  }
  ourThreads.clear();
  ourThreadsMutex.unlock();
}
