/*
 * Runs the robot's task tree once per cycle on its own thread. Each pass stamps its start and
 * advances the robot's counter under the lock, runs the tree unlocked, then sleeps for what is
 * left of the cycle. The robot and its task tree must be set before the thread starts, or it ends
 * at once.
 */
#include "RySyncLoop.h"

#include "RyLog.h"
#include "RyRobot.h"
#include "RySyncTask.h"
#include "RyTime.h"
#include "RyUtil.h"

RySyncLoop::RySyncLoop() : myStopRunIfNotConnected(false), myRobot(nullptr), myInRun(false)
{
  setThreadName("RySyncLoop");
}

RySyncLoop::~RySyncLoop() = default;

void *RySyncLoop::runThread(void *)
{
  threadStarted();
  if (myRobot == nullptr)
  {
    RyLog::log(RyLog::Terse,
               "RySyncLoop::runThread: Trying to run the synchronous loop without a robot.");
    setRunning(false);
    threadFinished();
    return nullptr;
  }
  if (myRobot->getTaskTreeRoot() == nullptr)
  {
    RyLog::log(RyLog::Terse,
               "RySyncLoop::runThread: Can not run the synchronous loop without a task tree");
    setRunning(false);
    threadFinished();
    return nullptr;
  }

  bool firstPass = true;
  bool reportedLastPass = false;
  RyTime loopStart;
  while (getRunning())
  {
    myRobot->lock();
    // Measured from the previous pass's start, so it includes that pass's sleep and the wait for
    // the lock just taken. The first pass has no predecessor, and a pass already reported as slow
    // is not reported twice.
    if (!firstPass && !reportedLastPass && !myRobot->getNoTimeWarningThisCycle() &&
        myRobot->getCycleWarningTime() != 0 &&
        loopStart.msecSince() > static_cast<int>(myRobot->getCycleWarningTime()))
    {
      RyLog::log(RyLog::Normal,
                 "Warning: RyRobot cycle took too long because the loop was waiting for lock.");
      RyLog::log(RyLog::Normal, "\tThe cycle took %u ms, (%u ms normal %u ms warning)",
                 static_cast<unsigned int>(loopStart.msecSince()), myRobot->getCycleTime(),
                 myRobot->getCycleWarningTime());
    }
    firstPass = false;
    reportedLastPass = false;
    myRobot->setNoTimeWarningThisCycle(false);
    loopStart.setToNow();
    RyTime loopEnd = loopStart;
    // With a cycle of 100 ms and tasks that take 30, about 70 ms of sleep remain.
    loopEnd.addMsec(myRobot->getCycleTime());
    myRobot->incCounter();
    myRobot->unlock();

    myInRun = true;
    myRobot->getTaskTreeRoot()->run();
    myInRun = false;

    if (myStopRunIfNotConnected && !myRobot->isConnected())
    {
      if (getRunning())
        RyLog::log(RyLog::Normal, "Exiting robot run because of lost connection.");
      break;
    }

    // Zero or negative after an overrun; the next pass then starts at once with a full cycle of
    // its own, and lost time is not caught up.
    int sleep = loopEnd.msecUntil();
    // In this mode the loop does not sleep while connected; without a connection it falls back to
    // the clock.
    if (myRobot->isPacketPaced() && myRobot->isConnected())
      sleep = 0;
    if (!myRobot->getNoTimeWarningThisCycle() && myRobot->getCycleWarningTime() != 0 &&
        loopStart.msecSince() > static_cast<int>(myRobot->getCycleWarningTime()))
    {
      RyLog::log(RyLog::Normal, "Warning: RyRobot sync tasks too long at %u ms, (%u ms normal %u ms warning)",
                 static_cast<unsigned int>(loopStart.msecSince()), myRobot->getCycleTime(),
                 myRobot->getCycleWarningTime());
      reportedLastPass = true;
    }
    if (sleep > 0)
      RyUtil::sleep(static_cast<unsigned int>(sleep));
  }

  // The loop is over whatever ended it, so the robot no longer runs.
  setRunning(false);
  myRobot->lock();
  // Waiters are woken under the lock, but the exit callbacks run after it is released and may take
  // it themselves.
  myRobot->wakeRunEndWaiters();
  myRobot->unlock();
  myRobot->invokeRunExitCallbacks();
  threadFinished();
  return nullptr;
}

const char *RySyncLoop::getActivityText()
{
  if (!getRunning())
    return "Unknown";
  RySyncTask *running = nullptr;
  if (myRobot != nullptr && myRobot->getTaskTreeRoot() != nullptr)
    running = myRobot->getTaskTreeRoot()->getRunning();
  if (running == nullptr)
    return "Unknown running";
  return running->getName();
}
