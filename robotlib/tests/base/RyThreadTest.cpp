/*
 * Checks RyThread, RyASyncTask and the lock messages of RyMutex by running real threads and
 * reading back return codes, captured log text and the process-wide thread table. That table is
 * static and shared by all tests, so the fixture empties it around each one and every look at it
 * takes its mutex. Bodies that must stay alive during the checks loop or wait on atomic flags: the
 * test waits for the body to enter, inspects it, then opens the gate or clears the running flag,
 * and joins last. Bodies and functors live on the test's stack, so their threads have to be done
 * with them before the test returns.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "RyASyncTask.h"
#include "RyFunctor.h"
#include "RyMutex.h"
#include "RyThread.h"

namespace
{
// Looks into the process-wide thread table.
class TablePeek : public RyThread
{
public:
  static size_t size()
  {
    ourThreadsMutex.lock();
    size_t n = ourThreads.size();
    ourThreadsMutex.unlock();
    return n;
  }
  static bool holds(const RyThread *thread)
  {
    // The table is searched by value, not by key. The pointer is only compared and never followed,
    // so asking about a thread that is no longer registered is fine.
    ourThreadsMutex.lock();
    bool found = false;
    for (auto &entry : ourThreads)
      found = found || entry.second == thread;
    ourThreadsMutex.unlock();
    return found;
  }
  // Erases the entries only. The RyThread objects still belong to the tests that made them, and a
  // thread that is running goes on running.
  static void clear()
  {
    ourThreadsMutex.lock();
    ourThreads.clear();
    ourThreadsMutex.unlock();
  }
};

// Polls once a millisecond and gives up after ten seconds, so a flag that is never raised leads to
// a failed check instead of a hang. The caller isn't told which of the two happened; the
// expectations after the wait have to show it.
void waitFor(const std::atomic<bool> &flag)
{
  auto start = std::chrono::steady_clock::now();
  while (!flag && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A task that loops until it is asked to stop.
class LoopTask : public RyASyncTask
{
public:
  std::atomic<bool> entered{false};
  std::atomic<int> loops{0};
  void *runThread(void *arg) override
  {
    // Raised before the first look at the running flag, so a test that has seen it knows the body
    // was reached even if the task is stopped at once.
    entered = true;
    // Clearing the running flag is the only way out of this loop. Joining the task without
    // stopping it first would block for good.
    while (getRunning())
    {
      ++loops;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return arg;
  }
};

// A body with a gate: it waits until the test lets it go on.
struct GatedBody
{
  std::atomic<bool> go{false};
  std::atomic<bool> started{false};
  std::atomic<bool> finished{false};
  // Not atomic: the test has to set it before it raises go, and the body reads it only after it
  // has seen go.
  void *result = nullptr;
  void *run()
  {
    started = true;
    waitFor(go);
    // The result is copied before finished goes up, so the body reads no member after telling the
    // test that it is done.
    void *r = result;
    finished = true;
    return r;
  }
};

class RyThreadTest : public ::testing::Test
{
protected:
  // Without this, entries left by an earlier test, such as the main thread's after RyThread::init,
  // would upset the counts and the checks for unregistered threads.
  void SetUp() override { TablePeek::clear(); }
  void TearDown() override { TablePeek::clear(); }
};
}

TEST_F(RyThreadTest, CreatedThreadIsRegisteredUntilJoinedAndHandsBackItsResult)
{
  LogCapture capture;
  GatedBody body;
  int marker = 0;
  body.result = &marker;
  RyRetFunctorC<void *, GatedBody> functor(&body, &GatedBody::run);

  RyThread thread;
  thread.setThreadName("worker");
  ASSERT_EQ(thread.create(&functor), 0);
  // These hold as soon as create returns, with no wait for body.started. The closed gate keeps the
  // thread from ending while they are checked.
  EXPECT_TRUE(thread.getRunning());
  EXPECT_TRUE(thread.isJoinable());
  EXPECT_TRUE(TablePeek::holds(&thread));
  EXPECT_TRUE(LogCapture::contains("Created worker thread with ID "));

  body.go = true;
  void *result = nullptr;
  EXPECT_EQ(thread.join(&result), 0);
  EXPECT_EQ(result, &marker);
  EXPECT_FALSE(TablePeek::holds(&thread));

  // The thread is gone: a second join makes no system call on a stale id.
  EXPECT_EQ(thread.join(), 3);
  EXPECT_TRUE(LogCapture::contains("RyThread::join: Error in join: No such thread found"));
}

TEST_F(RyThreadTest, PlainFunctorThreadResultIsNull)
{
  std::atomic<bool> ran{false};
  struct Body
  {
    std::atomic<bool> *ran;
    void run() { *ran = true; }
  } body{&ran};
  RyFunctorC<Body> functor(&body, &Body::run);
  RyThread thread(&functor);
  // Starts out non-null, so the null seen after the join must have been written by join.
  void *result = &body;
  EXPECT_EQ(thread.join(&result), 0);
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, nullptr);
}

// The return codes tell the refusals apart: 3 for a thread that was never started, 6 for a second
// detach, 4 for joining a detached thread. Both gates stay closed until the refusals have been
// checked, so the codes stem from the detached state and not from a thread that has already ended.
TEST_F(RyThreadTest, JoinAndDetachRefuseWhatTheSystemWouldNotAllow)
{
  LogCapture capture;

  RyThread never;
  EXPECT_EQ(never.join(), 3);
  EXPECT_EQ(never.detach(), 3);
  EXPECT_TRUE(LogCapture::contains("RyThread::detach: Error in detach: No such thread found"));

  GatedBody body;
  RyRetFunctorC<void *, GatedBody> functor(&body, &GatedBody::run);
  RyThread thread;
  ASSERT_EQ(thread.create(&functor), 0);
  EXPECT_EQ(thread.detach(), 0);
  EXPECT_FALSE(thread.isJoinable());
  EXPECT_EQ(thread.detach(), 6);
  EXPECT_TRUE(LogCapture::contains("RyThread::detach: Error in detach: RyThread is already detached"));
  // Refused before any system call: joining a detached thread is undefined.
  EXPECT_EQ(thread.join(), 4);
  EXPECT_TRUE(LogCapture::contains(
    "RyThread::join: Error in join: Thread is detached or another thread is waiting"));

  // A thread made detached from the start is refused the same way.
  GatedBody body2;
  RyRetFunctorC<void *, GatedBody> functor2(&body2, &GatedBody::run);
  RyThread detached;
  ASSERT_EQ(detached.create(&functor2, false), 0);
  EXPECT_EQ(detached.join(), 4);

  body.go = true;
  body2.go = true;
  // Detached threads can't be joined, so the finished flags are the only sign that the bodies are
  // through.
  waitFor(body.finished);
  waitFor(body2.finished);
  // Let both threads return out of their bodies before the objects go.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TEST_F(RyThreadTest, ThreadJoiningItselfIsRefused)
{
  LogCapture capture;
  struct Body
  {
    RyThread *self = nullptr;
    std::atomic<bool> go{false};
    // Stays at -1 if the body never gets to its join, which can't be mistaken for one of the
    // return codes.
    int status = -1;
    void run()
    {
      waitFor(go);
      // The main thread may already be waiting in its own join at this moment. The answer must
      // still be 5, for joining oneself, and not 4, for another thread waiting.
      status = self->join();
    }
  } body;
  RyFunctorC<Body> functor(&body, &Body::run);
  RyThread thread;
  body.self = &thread;
  ASSERT_EQ(thread.create(&functor), 0);
  body.go = true;
  EXPECT_EQ(thread.join(), 0);
  EXPECT_EQ(body.status, 5);
  EXPECT_TRUE(LogCapture::contains("RyThread::join: Error in join: Trying to join on self"));
}

TEST_F(RyThreadTest, StopAllAndJoinAllEndEveryLoopingTask)
{
  LogCapture capture;
  // Registers the main thread, which is why the table is expected to hold 1 + 3 = 4 entries below.
  RyThread::init();
  std::vector<std::unique_ptr<LoopTask>> tasks;
  for (int i = 0; i < 3; ++i)
  {
    tasks.push_back(std::make_unique<LoopTask>());
    tasks.back()->runAsync();
  }
  for (auto &t : tasks)
    waitFor(t->entered);
  EXPECT_EQ(TablePeek::size(), 4u) << "the main thread and three tasks";

  // The order matters: the loops end only once their running flags are cleared, so joinAll on its
  // own would wait for ever. The calling thread is in the table too, yet joinAll has to return and
  // leave the table empty.
  RyThread::stopAll();
  RyThread::joinAll();
  EXPECT_EQ(TablePeek::size(), 0u);
  for (auto &t : tasks)
  {
    EXPECT_FALSE(t->getRunning());
    // Already joined: no second system join.
    EXPECT_EQ(t->join(), 3);
  }
}

TEST_F(RyThreadTest, JoinAllFromAnUnregisteredThreadJoinsNobodyButEmptiesTheTable)
{
  LoopTask task;
  task.runAsync();
  waitFor(task.entered);
  std::thread outsider([] { RyThread::joinAll(); });
  // That this join returns at all shows that joinAll did not wait, as the task is still looping.
  outsider.join();
  EXPECT_EQ(TablePeek::size(), 0u);
  EXPECT_TRUE(task.getRunning());
  task.stopRunning();
  // A 0 means that the system join was still to be had; a task that had been joined before would
  // answer 3.
  EXPECT_EQ(task.join(), 0) << "the task was not joined by the outsider";
}

TEST_F(RyThreadTest, TaskRunInTheCallingThreadStandsForIt)
{
  LogCapture capture;
  class Inline : public RyASyncTask
  {
  public:
    RyThread *seen = nullptr;
    const char *seenName = nullptr;
    void *runThread(void *arg) override
    {
      seen = RyThread::current();
      seenName = RyThread::currentName();
      return arg;
    }
  } task;
  task.setThreadName("inline");
  int marker = 0;
  // No thread is started: runThread runs right here, its return value comes straight back, and
  // RyThread::current() gives the task while it runs.
  EXPECT_EQ(task.runInCallingThread(&marker), &marker);
  EXPECT_EQ(task.seen, &task);
  EXPECT_STREQ(task.seenName, "inline");
  EXPECT_TRUE(pthread_equal(task.getThreadId(), pthread_self()));
  EXPECT_TRUE(task.isJoinable());
  EXPECT_TRUE(LogCapture::contains("Running inline thread with ID "));

  class Anonymous : public RyASyncTask
  {
  public:
    void *runThread(void *) override { return this; }
  } anonymous;
  anonymous.run();
  EXPECT_TRUE(LogCapture::contains("Running anonymous thread with ID "));
}

TEST_F(RyThreadTest, TaskIgnoresAForeignFunctor)
{
  LoopTask task;
  std::atomic<bool> ran{false};
  struct Body
  {
    std::atomic<bool> *ran;
    void run() { *ran = true; }
  } body{&ran};
  RyFunctorC<Body> functor(&body, &Body::run);
  RyThread &asThread = task;
  // Called through the base type with a functor that is not the task's own. The 0 does not mean
  // that a thread started; the checks below show that none did.
  EXPECT_EQ(asThread.create(&functor, true, true), 0);
  EXPECT_FALSE(task.getRunning());
  EXPECT_EQ(task.join(), 3) << "no thread was started";
  EXPECT_FALSE(ran);
}

TEST_F(RyThreadTest, NamesOfUnregisteredAndAnonymousThreads)
{
  LogCapture capture;
  const char *name = nullptr;
  int id = -1;
  std::thread outsider([&] {
    name = RyThread::currentName();
    id = RyThread::currentId();
  });
  // The lambda writes name and id through references without a lock, so they may be read only
  // after this join.
  outsider.join();
  EXPECT_STREQ(name, "unknown");
  EXPECT_EQ(id, 0);
  // The main thread is unregistered here as well, because SetUp emptied the table and this test
  // does not call init.
  EXPECT_EQ(RyThread::current(), nullptr);

  LoopTask task;
  task.runAsync();
  waitFor(task.entered);
  // Both hooks are called by hand from the test's thread; they set the flags and write the log
  // lines checked at the end.
  task.threadStarted();
  task.threadFinished();
  task.stopRunning();
  task.join();
  std::string pid = std::to_string(getpid());
  // The thread ID within each message changes from run to run, so only the fixed pieces around it
  // are matched.
  EXPECT_TRUE(LogCapture::contains("Created anonymous thread with ID "));
  EXPECT_TRUE(LogCapture::contains(") is running with pid " + pid));
  EXPECT_TRUE(LogCapture::contains("Anonymous thread ("));
  EXPECT_TRUE(LogCapture::contains(") with pid " + pid + " has finished"));
  EXPECT_TRUE(task.isStarted());
  EXPECT_TRUE(task.isFinished());
}

TEST_F(RyThreadTest, LockMessagesNameTheRegisteredThread)
{
  LogCapture capture;
  struct Body
  {
    RyThread *self = nullptr;
    std::atomic<bool> go{false};
    void run()
    {
      // Registration follows the start; wait until the table knows us.
      while (RyThread::current() != self)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      RyMutex m;
      m.setLogName("Test::named");
      // Has to be switched on before lock, or there would be no message to look for.
      m.setLogLocking(true);
      m.lock();
      m.unlock();
    }
  } body;
  RyFunctorC<Body> functor(&body, &Body::run);
  RyThread thread;
  body.self = &thread;
  thread.setThreadName("worker");
  ASSERT_EQ(thread.create(&functor), 0);
  ASSERT_EQ(thread.join(), 0);
  EXPECT_TRUE(LogCapture::contains("Locking 'Test::named' from thread 'worker' "));
}

TEST_F(RyThreadTest, NewThreadBlocksTheCommonSignalsAndTheCreatorKeepsItsMask)
{
  sigset_t empty, saved;
  sigemptyset(&empty);
  // Starts from an empty mask. A new thread inherits its creator's mask, so signals already
  // blocked here would make the check below pass for the wrong reason.
  pthread_sigmask(SIG_SETMASK, &empty, &saved);

  struct Body
  {
    sigset_t mask;
    // With a null new set the call changes nothing and only reports the current mask.
    void run() { pthread_sigmask(SIG_SETMASK, nullptr, &mask); }
  } body;
  RyFunctorC<Body> functor(&body, &Body::run);
  RyThread thread(&functor);
  ASSERT_EQ(thread.join(), 0);

  for (int sig : {SIGHUP, SIGPIPE, SIGINT, SIGQUIT, SIGTERM})
    EXPECT_TRUE(sigismember(&body.mask, sig)) << sig;
  // A signal outside the list stays open, which shows that the thread does not simply block
  // everything.
  EXPECT_FALSE(sigismember(&body.mask, SIGUSR1));

  sigset_t now;
  pthread_sigmask(SIG_SETMASK, nullptr, &now);
  EXPECT_FALSE(sigismember(&now, SIGINT)) << "starting a thread must not deafen its creator";
  EXPECT_FALSE(sigismember(&now, SIGTERM));
  pthread_sigmask(SIG_SETMASK, &saved, nullptr);
}

// The flag is independent of a real thread: it can be set and cleared on an object that was never
// started, and both readers see the same value.
TEST_F(RyThreadTest, RunningFlagThroughBothReaders)
{
  RyThread thread;
  EXPECT_FALSE(thread.getRunning());
  thread.setRunning(true);
  EXPECT_TRUE(thread.getRunningLocked());
  thread.stopRunning();
  EXPECT_FALSE(thread.getRunningLocked());
}

TEST_F(RyThreadTest, ANewThreadFindsItsIdentityAndRegistrationFromItsFirstStep)
{
  // Before the creator had stored the id, a quick thread could see 0 as its
  // own id (and not find itself registered), so joining or naming itself
  // went wrong; many short threads make that window likely.
  struct Probe
  {
    RyThread *thread = nullptr;
    std::atomic<bool> ownId{false};
    std::atomic<bool> registered{false};
    void *run()
    {
      // Nothing is waited for here, so both checks run whether or not create has returned in the
      // other thread.
      ownId = pthread_equal(thread->getThreadId(), pthread_self()) != 0;
      registered = RyThread::current() == thread;
      return nullptr;
    }
  };
  for (int i = 0; i < 40; ++i)
  {
    Probe probe;
    RyRetFunctorC<void *, Probe> functor(&probe, &Probe::run);
    RyThread thread;
    probe.thread = &thread;
    ASSERT_EQ(thread.create(&functor), 0);
    ASSERT_EQ(thread.join(), 0);
    EXPECT_TRUE(probe.ownId) << "round " << i;
    EXPECT_TRUE(probe.registered) << "round " << i;
  }
}
