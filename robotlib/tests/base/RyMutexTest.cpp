#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "LogCapture.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyMutex.h"

namespace
{
// The scheduler state of one of this process's threads ('R' running, 'S'
// asleep in the kernel, as a thread blocked on a lock is), from /proc.
char threadState(pid_t tid)
{
  char path[64];
  snprintf(path, sizeof(path), "/proc/self/task/%d/stat", static_cast<int>(tid));
  FILE *f = fopen(path, "r");
  if (f == nullptr)
    return '?';
  char buf[512];
  size_t n = fread(buf, 1, sizeof(buf) - 1, f);
  fclose(f);
  buf[n] = '\0';
  // The state follows the command name, which is in parentheses and may
  // itself hold blanks or parentheses: look after the last ')'.
  const char *close = strrchr(buf, ')');
  return (close != nullptr && close[1] == ' ' && close[2] != '\0') ? close[2] : '?';
}

// Runs fn in another thread and waits for it.
template <class F> void inOtherThread(F fn)
{
  std::thread t(fn);
  t.join();
}

class RyMutexTest : public ::testing::Test
{
protected:
  void TearDown() override
  {
    RyMutex::ourLockWarningSeconds = 0;
    RyMutex::ourUnlockWarningSeconds = 0;
    RyMutex::ourNonRecursiveDeadlockFunctor = nullptr;
  }
};
}

TEST_F(RyMutexTest, RecursiveMutexIsReleasedAfterAsManyUnlocksAsLocks)
{
  RyMutex m;
  EXPECT_EQ(m.lock(), 0);
  EXPECT_EQ(m.lock(), 0);
  EXPECT_EQ(m.tryLock(), 0);
  EXPECT_EQ(m.unlock(), 0);
  EXPECT_EQ(m.unlock(), 0);
  int other = -1;
  inOtherThread([&] { other = m.tryLock(); });
  EXPECT_EQ(other, 3) << "still held once";
  EXPECT_EQ(m.unlock(), 0);
  inOtherThread([&] {
    other = m.tryLock();
    m.unlock();
  });
  EXPECT_EQ(other, 0);
}

TEST_F(RyMutexTest, TryLockAndUnlockFromTheWrongThreadAreRefused)
{
  LogCapture capture;
  RyMutex m;
  m.setLogName("Test::myMutex");
  ASSERT_EQ(m.lock(), 0);

  int tried = -1, unlocked = -1;
  inOtherThread([&] {
    m.setLogLocking(true);
    tried = m.tryLock();
    m.setLogLocking(false);
    unlocked = m.unlock();
  });
  EXPECT_EQ(tried, 3);
  EXPECT_EQ(unlocked, 3);
  EXPECT_TRUE(LogCapture::contains("RyMutex::tryLock: Mutex Test::myMutex is already locked"));
  EXPECT_TRUE(LogCapture::contains(
    "RyMutex::unlock: Trying to unlock a mutex ('Test::myMutex') which this thread ('unknown' 0 pid"));
  EXPECT_EQ(m.unlock(), 0);
}

TEST_F(RyMutexTest, LockLoggingNamesMutexAndThread)
{
  LogCapture capture;
  RyMutex m;
  m.setLogName("Test::myMutex");
  m.setLogLocking(true);
  m.lock();
  m.unlock();
  std::string pid = std::to_string(getpid());
  EXPECT_TRUE(LogCapture::contains("Locking 'Test::myMutex' from thread 'unknown' 0 pid " + pid));
  EXPECT_TRUE(LogCapture::contains("Unlocking 'Test::myMutex' from thread 'unknown' 0 pid " + pid));
}

TEST_F(RyMutexTest, NonRecursiveMutexCanBeRetakenAfterRelease)
{
  RyMutex m(false);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(m.lock(), 0);
    EXPECT_EQ(m.unlock(), 0);
  }
  EXPECT_EQ(m.tryLock(), 0);
  EXPECT_EQ(m.unlock(), 0);
  // Held by one thread, another thread just waits its turn.
  ASSERT_EQ(m.lock(), 0);
  int other = -1;
  inOtherThread([&] { other = m.tryLock(); });
  EXPECT_EQ(other, 3);
  EXPECT_EQ(m.unlock(), 0);
}

TEST_F(RyMutexTest, NonRecursiveRelockByHolderEndsTheProcess)
{
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
    {
      RyLog::init(RyLog::StdErr, RyLog::Terse);
      RyMutex m(false);
      m.setLogName("Test::myNonRecursive");
      m.lock();
      m.lock();
    },
    ::testing::ExitedWithCode(255),
    "'Test::myNonRecursive' tried to lock recursively even though it is nonrecursive, from thread "
    "'unknown' 0 pid [0-9]+, calling Umbo::shutdown");

  EXPECT_EXIT(
    {
      RyLog::init(RyLog::StdErr, RyLog::Terse);
      RyGlobalFunctor report([] { fprintf(stderr, "deadlock functor ran\n"); });
      report.setName("reporter");
      RyMutex::ourNonRecursiveDeadlockFunctor = &report;
      RyMutex m(false);
      m.setLogName("Test::myNonRecursive");
      m.lock();
      m.tryLock();
    },
    ::testing::ExitedWithCode(255), "invoking functor 'reporter'\n(.|\n)*deadlock functor ran");
}

TEST_F(RyMutexTest, HoldAndWaitWarningsFollowTheirThresholds)
{
  LogCapture capture;
  RyMutex m;
  m.setLogName("Test::slow");

  // Off by default: a long hold says nothing.
  m.lock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  m.unlock();
  EXPECT_FALSE(LogCapture::contains("LockWarning"));

  RyMutex::ourUnlockWarningSeconds = 0.02;
  m.lock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  m.unlock();
  EXPECT_TRUE(LogCapture::contains("LockWarning: unlocking 'Test::slow' from thread ('unknown' 0 pid"));
  EXPECT_TRUE(LogCapture::contains("was locked for 0.0"));
  // A hold far below the threshold: a loaded machine may pause this thread
  // for tens of milliseconds between the two calls, but not for a second.
  LogCapture::clearLines();
  RyMutex::ourUnlockWarningSeconds = 1.0;
  m.lock();
  m.unlock();
  EXPECT_FALSE(LogCapture::contains("LockWarning")) << "a short hold is not reported";

  RyMutex::ourUnlockWarningSeconds = 0;
  RyMutex::ourLockWarningSeconds = 0.02;
  // The holder lets go only once this thread sleeps in the kernel, that is
  // once it waits inside lock(): however the scheduler runs the two threads,
  // the wait then lasts at least the holder's 30 ms.
  const pid_t waiterTid = static_cast<pid_t>(syscall(SYS_gettid));
  std::atomic<bool> held{false};
  std::thread holder([&] {
    m.lock();
    held = true;
    while (threadState(waiterTid) != 'S')
      std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m.unlock();
  });
  while (!held)
    std::this_thread::yield();
  m.lock();
  m.unlock();
  holder.join();
  EXPECT_TRUE(LogCapture::contains("LockWarning: locking 'Test::slow' from thread 'unknown' 0 pid"));
}

TEST_F(RyMutexTest, StatusTexts)
{
  RyMutex m;
  EXPECT_STREQ(m.getError(1), "Failed to initialize");
  EXPECT_STREQ(m.getError(2), "General failure");
  EXPECT_STREQ(m.getError(3), "Mutex already locked");
  EXPECT_EQ(m.getError(0), nullptr);
  EXPECT_EQ(m.getError(9), nullptr);
}

TEST_F(RyMutexTest, CopyIsANewUnlockedMutexWithTheSameName)
{
  LogCapture capture;
  RyMutex original;
  original.setLogName("Test::original");
  original.setLogLocking(true);
  original.lock();

  RyMutex copy(original);
  int other = -1;
  inOtherThread([&] {
    other = copy.tryLock();
    copy.unlock();
  });
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(LogCapture::contains("Try locked 'Test::original'"));

  // Assignment leaves the target's own lock alone.
  RyMutex assigned;
  assigned.lock();
  assigned = original;
  EXPECT_EQ(assigned.unlock(), 0);
  original.unlock();
}
