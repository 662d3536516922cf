// The thread base: names in its log lines, the quit flag and the quit
// protocol with a running worker.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>

#include "RyQTestWarnings.h"
#include "RyQThread.h"

namespace {

// A worker that polls the flag until asked to quit.
class PollingThread : public RyQThread
{
public:
  explicit PollingThread(const char *name = nullptr) : RyQThread(name) {}
  ~PollingThread() override
  {
    requestQuit();
    wait();
  }
  void run() override
  {
    myIsStarted = true;
    while (!isQuitRequested())
      QThread::msleep(1);
    ++myPollsAfterQuit;
  }
  std::atomic<bool> myIsStarted{false};
  std::atomic<int> myPollsAfterQuit{0};
};

// A worker whose owner forgets to stop it before deleting it.
class CarelessThread : public RyQThread
{
public:
  explicit CarelessThread(std::atomic<bool> *isStarted) : RyQThread("Careless"), myIsStarted(isStarted) {}
  void run() override
  {
    *myIsStarted = true;
    while (!isQuitRequested())
      QThread::msleep(1);
  }
  std::atomic<bool> *myIsStarted;
};

// Emits the application's aboutToQuit() as Qt does at the end of exec().
void emitAboutToQuit()
{
  ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit",
                                        Qt::DirectConnection));
}

void waitUntil(const std::atomic<bool> &flag)
{
  while (!flag)
    QThread::msleep(1);
}

} // namespace

TEST(RyQThreadTest, LogLinesNameTheThread)
{
  RyQTestWarnings messages;
  {
    PollingThread named("MapFileReader");
    EXPECT_EQ(named.objectName(), QString("MapFileReader"));
    EXPECT_FALSE(named.isQuitRequested());
    named.requestQuit();
    EXPECT_TRUE(named.isQuitRequested());
  }
  EXPECT_EQ(messages.debugCount("Creating thread MapFileReader"), 1);
  EXPECT_EQ(messages.debugCount("MapFileReader thread quitting..."), 1);
  EXPECT_EQ(messages.debugCount("Destroying thread MapFileReader"), 1);

  {
    PollingThread unnamed;
    unnamed.requestQuit();
    EXPECT_TRUE(unnamed.isQuitRequested());
  }
  EXPECT_EQ(messages.debugCount("Creating thread <unnamed>"), 1);
  EXPECT_EQ(messages.debugCount("unnamed thread quitting..."), 1);
  EXPECT_EQ(messages.debugCount("Destroying thread unnamed"), 1);
}

TEST(RyQThreadTest, QuitFlagIsSetWhenTheApplicationIsAboutToQuit)
{
  PollingThread first("First");
  PollingThread second("Second");
  RyQTestWarnings messages;
  EXPECT_FALSE(first.isQuitRequested());
  EXPECT_TRUE(messages.debugs().isEmpty()); // nothing logged while clear

  emitAboutToQuit();
  EXPECT_TRUE(first.isQuitRequested());
  EXPECT_TRUE(first.isQuitRequested());
  EXPECT_TRUE(second.isQuitRequested());
  EXPECT_EQ(messages.debugCount("First thread quitting..."), 2);
}

TEST(RyQThreadTest, RunningWorkerStopsOnRequest)
{
  PollingThread worker("Worker");
  worker.start();
  waitUntil(worker.myIsStarted);
  EXPECT_TRUE(worker.isRunning());
  worker.requestQuit();
  ASSERT_TRUE(worker.wait());
  EXPECT_FALSE(worker.isRunning());
  EXPECT_EQ(worker.myPollsAfterQuit, 1);
}

TEST(RyQThreadTest, DeletingARunningThreadWaitsForIt)
{
  std::atomic<bool> isStarted{false};
  auto *worker = new CarelessThread(&isStarted);
  worker->start();
  waitUntil(isStarted);
  RyQTestWarnings messages;
  delete worker; // Qt would end the program here if the thread still ran
  const QStringList warnings = messages.warnings();
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains("Careless deleted while running"));
}
