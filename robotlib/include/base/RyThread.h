#ifndef RYTHREAD_H
#define RYTHREAD_H

#include <pthread.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "RyLog.h"
#include "RyMutex.h"

class RyFunctor;

/// The library's thread object: starts a POSIX thread that runs a functor,
/// keeps its name, running flag and identity, and registers every thread it
/// knows in one process-wide table, through which the library stops and
/// joins all threads at shutdown and lock messages name the calling thread.
///
/// The thread runs a RyRetFunctor<void*> with its result as the thread's
/// result, any other functor with a null result. The functor is not owned.
class RyThread
{
public:
  enum Status
  {
    STATUS_FAILED = 1,          ///< failure
    STATUS_NORESOURCE = 2,      ///< not enough system resources
    STATUS_NO_SUCH_THREAD = 3,  ///< no such thread
    STATUS_INVALID = 4,         ///< detached, or another thread is joining it
    STATUS_JOIN_SELF = 5,       ///< joining oneself
    STATUS_ALREADY_DETACHED = 6 ///< already detached
  };

  /// An object without a thread.
  explicit RyThread(bool blockSignals = true);
  /// An object that stands for an existing thread.
  RyThread(pthread_t threadId, bool joinable, bool blockSignals = true);
  /// Starts a thread on the functor at once.
  RyThread(RyFunctor *functor, bool joinable = true, bool blockSignals = true);
  virtual ~RyThread();
  RyThread(const RyThread &) = delete;
  RyThread &operator=(const RyThread &) = delete;

  /// Starts the thread; 0 on success, else a status code.
  virtual int create(RyFunctor *functor, bool joinable = true, bool lowerPriority = true);
  /// Asks the thread to end: its loop sees getRunning() false at its next test.
  virtual void stopRunning() { myRunning = false; }
  /// Waits for the thread and takes it out of the thread table. A detached
  /// thread is refused (4) without asking the system.
  virtual int join(void **result = nullptr);
  virtual int detach();
  /// Takes the thread out of the table and asks the system to cancel it.
  virtual int cancel();

  virtual bool getRunning() const { return myRunning; }
  virtual bool getRunningLocked();
  virtual bool isJoinable() const { return myJoinable; }
  virtual const pthread_t *getThreadIdPtr() const { return &myThreadId; }
  virtual pthread_t getThreadId() const { return myThreadId; }
  virtual RyFunctor *getFunctor() const { return myFunctor; }
  virtual void setRunning(bool flag) { myRunning = flag; }
  virtual const char *getThreadName() { return myName.c_str(); }
  virtual void setThreadName(const char *name);
  /// What the thread is doing, for diagnostics; null when it cannot say.
  virtual const char *getActivityText() { return nullptr; }

  /// For the body to call at its start and end.
  virtual void threadStarted();
  virtual void threadFinished();
  virtual bool isStarted() const { return myStarted; }
  virtual bool isFinished() const { return myFinished; }
  /// Logs the line threadStarted writes, changing nothing.
  virtual void logThreadInfo();

  /// Registers the calling thread (the main thread) when the table is empty.
  static void init();
  /// The registered object of the calling thread, or null.
  static RyThread *current();
  /// The calling thread's name, or ourUnknownThreadName.
  static const char *currentName();
  /// A number identifying the calling registered thread in messages; 0 when
  /// it is not registered.
  static int currentId();
  /// The calling registered thread's POSIX identifier, or 0.
  static pthread_t currentOsId();
  static pthread_t osSelf() { return pthread_self(); }
  static void yieldProcessor();

  /// Asks every registered thread to stop.
  static void stopAll();
  /// Joins every registered joinable thread but the caller (a caller that is
  /// not registered joins nobody), then empties the table.
  static void joinAll();
  /// Cancels every registered thread but the caller, then empties the table.
  static void cancelAll();

  static void setLogLevel(RyLog::LogLevel level) { ourLogLevel = level; }
  static RyLog::LogLevel getLogLevel() { return ourLogLevel; }

  static const char *ourUnknownThreadName;

protected:
  virtual int joinThread(void **result);

  static void *threadEntry(void *arg);
  // Adds or removes this object in the table under its current identifier.
  void registerSelf();
  void unregisterSelf();
  // The identifier as the messages print it.
  int idNumber() const { return static_cast<int>(myThreadId); }

  std::string myName;
  RyMutex myMutex;
  std::atomic<bool> myRunning{false};
  bool myJoinable = false;
  bool myBlockSignals = true;
  std::atomic<bool> myStarted{false};
  std::atomic<bool> myFinished{false};
  RyFunctor *myFunctor = nullptr;
  pthread_t myThreadId = 0;
  int myPid = 0;
  // Whether myThreadId names a thread that can still be joined or detached;
  // cleared once it was joined, so no POSIX call is made on a stale id.
  bool myHasThread = false;
  // Held by create() until the identity is stored and registered; the new
  // thread passes it before running, so it never sees a half-made object.
  std::mutex myStartGate;

  static std::map<pthread_t, RyThread *> ourThreads;
  static RyMutex ourThreadsMutex;
  static RyLog::LogLevel ourLogLevel;
  // The object init() made for the main thread; kept here so that emptying
  // the table does not lose it.
  static RyThread *ourMainThread;
};

#endif
