#include "RyQClientBaseManager.h"

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cmath>

#include "RyClientBase.h"
#include "RyLog.h"
#include "RyQEnv.h"
#include "RyUtil.h"

namespace {

std::atomic<RyQClientBaseManager *> ourManager{nullptr};
// Guards the creation and the restart of the manager.
RyMutex ourCreateMutex;

// Extra cycle for the current robot once this many other cycles have run.
const int OTHER_CYCLES_BEFORE_EXTRA = 7;
// Passes between two slow-connection checks.
const int PASSES_BETWEEN_CHECKS = 100;
// Findings further apart than this (whole seconds) start a new count.
const int SLOW_WINDOW_SECONDS = 60;
const int SLOW_FINDINGS_TO_WARN = 3;
const int SLOW_COUNT_LIMIT = 10000;

} // namespace

RyQClientBaseManager *RyQClientBaseManager::getIt()
{
  RyQClientBaseManager *manager = ourManager.load();
  if (manager != nullptr && manager->getRunning())
    return manager;
  ourCreateMutex.lock();
  manager = ourManager.load();
  if (manager == nullptr)
  {
    manager = new RyQClientBaseManager();
    ourManager.store(manager);
    // The thread must not outlive the objects it reaches.
    if (QCoreApplication::instance() != nullptr)
      qAddPostRoutine(&RyQClientBaseManager::stopAndWait);
  }
  manager->ensureRunning();
  ourCreateMutex.unlock();
  return manager;
}

void RyQClientBaseManager::shutdown()
{
  RyQClientBaseManager *manager = ourManager.load();
  if (manager != nullptr)
    manager->stopRunning();
}

void RyQClientBaseManager::stopAndWait()
{
  RyQClientBaseManager *manager = ourManager.load();
  if (manager == nullptr)
    return;
  manager->stopRunning();
  manager->myThreadMutex.lock();
  if (manager->myHasThread)
    manager->join();
  manager->myThreadMutex.unlock();
}

RyQClientBaseManager::RyQClientBaseManager()
  : myClientCount(0),
    myCurrentClient(nullptr),
    myPassCount(0),
    myOtherCycleCount(0),
    myIsInPass(false)
{
  myClientMutex.setLogName("RyQClientBaseManager::myClientMutex");
  setThreadName("RyQClientBaseManager");
}

RyQClientBaseManager::~RyQClientBaseManager()
{
  stopRunning();
  myThreadMutex.lock();
  if (myHasThread)
    join();
  myThreadMutex.unlock();
  for (RyQClientBaseRecord *record : myClients)
    delete record;
  myClients.clear();
}

void RyQClientBaseManager::ensureRunning()
{
  myThreadMutex.lock();
  if (!getRunning())
  {
    // A thread that was told to stop ends after its pass; wait for it
    // before starting the next one.
    if (myHasThread)
      join();
    runAsync();
  }
  myThreadMutex.unlock();
}

bool RyQClientBaseManager::add(int robotId, RyClientBase *client)
{
  myClientMutex.lock();
  bool isAdded = false;
  if (client != nullptr)
  {
    bool isKnown = false;
    for (RyQClientBaseRecord *record : myClients)
      if (record->myClient == client)
        isKnown = true;
    if (!isKnown)
    {
      myClients.push_back(new RyQClientBaseRecord(robotId, client, clockMs()));
      isAdded = true;
    }
  }
  recount();
  myClientMutex.unlock();
  return isAdded;
}

bool RyQClientBaseManager::remove(RyClientBase *client)
{
  myClientMutex.lock();
  bool isRemoved = false;
  for (auto it = myClients.begin(); it != myClients.end(); ++it)
  {
    RyQClientBaseRecord *record = *it;
    if (record->myClient != client || client == nullptr)
      continue;
    if (record == myCurrentClient)
      myCurrentClient = nullptr;
    if (myIsInPass)
    {
      // A handler of this pass removes a connection: the pass still walks
      // the list, so the record goes when the pass ends.
      record->myClient = nullptr;
    }
    else
    {
      myClients.erase(it);
      delete record;
    }
    isRemoved = true;
    break;
  }
  recount();
  myClientMutex.unlock();
  return isRemoved;
}

int RyQClientBaseManager::getClientCount()
{
  myClientMutex.lock();
  const int count = myClientCount;
  myClientMutex.unlock();
  return count;
}

void RyQClientBaseManager::recount()
{
  int count = 0;
  for (RyQClientBaseRecord *record : myClients)
    if (record->myClient != nullptr)
      ++count;
  myClientCount = count;
}

int RyQClientBaseManager::currentRobotId() { return RyQEnv::getIt()->getCurrentRobotId(); }

double RyQClientBaseManager::clockMs()
{
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

void RyQClientBaseManager::pause(unsigned int ms) { RyUtil::sleep(ms); }

void *RyQClientBaseManager::runThread(void *)
{
  threadStarted();
  while (getRunning())
  {
    runPass();
    pause(1);
  }
  threadFinished();
  return nullptr;
}

void RyQClientBaseManager::updateCurrentClient()
{
  // Without connections there is no current record, and the environment
  // (which may be going away) is not asked.
  if (myClientCount == 0)
  {
    myCurrentClient = nullptr;
    return;
  }
  const int robotId = currentRobotId();
  if (robotId == 0)
  {
    myCurrentClient = nullptr;
    return;
  }
  if (myCurrentClient != nullptr && myCurrentClient->myRobotId == robotId)
    return;
  myCurrentClient = nullptr;
  for (RyQClientBaseRecord *record : myClients)
  {
    if (record->myClient != nullptr && record->myRobotId == robotId)
    {
      myCurrentClient = record;
      break;
    }
  }
}

void RyQClientBaseManager::runPass()
{
  myClientMutex.lock();
  updateCurrentClient();
  myIsInPass = true;
  for (auto it = myClients.begin(); it != myClients.end(); ++it)
  {
    RyQClientBaseRecord *record = *it;
    RyClientBase *client = record->myClient;
    if (client == nullptr || client->wasStopRequested())
      continue;
    const double started = clockMs();
    client->runCycle();
    if (myCurrentClient != nullptr)
    {
      if (record == myCurrentClient)
      {
        myOtherCycleCount = 0;
      }
      else if (++myOtherCycleCount > OTHER_CYCLES_BEFORE_EXTRA)
      {
        RyClientBase *current = myCurrentClient->myClient;
        if (current != nullptr && !current->wasStopRequested())
          current->runCycle();
        myOtherCycleCount = 0;
      }
    }
    record->myLoopTimes.add(clockMs() - started);
    // The pause is outside the lock, so that add() and remove() (the GUI
    // thread's) wait for one connection's cycle at most, never for a pass
    // over hundreds.  Meanwhile a removal only clears its record and an
    // addition goes to the end, so the walk goes on where it was.
    myClientMutex.unlock();
    pause(1);
    myClientMutex.lock();
  }
  myIsInPass = false;
  // Records removed by a handler during the pass.
  for (auto it = myClients.begin(); it != myClients.end();)
  {
    if ((*it)->myClient == nullptr)
    {
      delete *it;
      it = myClients.erase(it);
    }
    else
    {
      ++it;
    }
  }
  recount();

  if (myClientCount < 2)
  {
    myPassCount = 0;
  }
  else if (++myPassCount > PASSES_BETWEEN_CHECKS)
  {
    myPassCount = 0;
    checkSlowConnections();
  }
  myClientMutex.unlock();
}

void RyQClientBaseManager::checkSlowConnections()
{
  RyQClientBaseRecord *slowest = nullptr;
  double slowestAverage = 0;
  for (RyQClientBaseRecord *record : myClients)
  {
    if (record->myLoopTimes.getCount() == 0)
      continue;
    const double average = record->myLoopTimes.getAverage();
    if (slowest == nullptr || average > slowestAverage)
    {
      slowest = record;
      slowestAverage = average;
    }
  }
  if (slowest == nullptr || myCurrentClient == nullptr || slowest == myCurrentClient)
    return;
  // A current robot that has not cycled yet has no measure to compare.
  if (myCurrentClient->myLoopTimes.getCount() == 0)
    return;
  const double currentAverage = myCurrentClient->myLoopTimes.getAverage();
  if (!(slowestAverage > 2 * currentAverage))
    return;

  const double now = clockMs();
  const long wholeSeconds = static_cast<long>(std::floor((now - slowest->myLastSlowTime) / 1000.0));
  if (wholeSeconds > SLOW_WINDOW_SECONDS)
  {
    slowest->mySlowCount = 0;
    slowest->myIsSlowWarned = false;
  }
  ++slowest->mySlowCount;
  slowest->myLastSlowTime = now;
  if (slowest->mySlowCount == SLOW_FINDINGS_TO_WARN && !slowest->myIsSlowWarned)
  {
    slowest->myIsSlowWarned = true;
    RyLog::log(RyLog::Normal,
               "The connection to robot %s appears to be unusually slow (avg loop time = %.1f "
               "msecs)",
               RyLog::escaped(slowest->myClient->getLogName()).c_str(), slowestAverage);
  }
  else if (slowest->mySlowCount > SLOW_COUNT_LIMIT)
  {
    slowest->mySlowCount = 0;
    slowest->myIsSlowWarned = false;
  }
}
