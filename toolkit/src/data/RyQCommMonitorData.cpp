/*
 * Watches a TCP and a UDP connection and rates the heartbeat and the command traffic of each as
 * good, degraded or failed by how long ago the last event came in. Callers report through
 * commandSent(), responseReceived() and heartbeatReceived(), which only store counts and times.
 * Ratings change later, when the timer started by resume() runs handleTimeout(), which posts a
 * data change if a rating moved. State per connection and type sits in arrays of four addressed by
 * index(), state per connection in arrays of two, and lock() guards what the timer and the
 * reporting calls share.
 */
#include "RyQCommMonitorData.h"

#include <QElapsedTimer>
#include <QTimer>
#include <mutex>

#include "RyQDataProducer.h"
#include "RyQGlobal.h"

namespace {

// Milliseconds since the first call, not wall-clock time, so only the difference between two
// results means anything. QElapsedTimer gives no defined result before start(), and call_once lets
// one thread start it while others wait.
qint64 monotonicMs()
{
  static QElapsedTimer clock;
  static std::once_flag started;
  std::call_once(started, [] { clock.start(); });
  return clock.elapsed();
}

} // namespace

RyQCommMonitorData::RyQCommMonitorData(int robotId, QObject *producer,
                                       RyQDataProducer *dataProducer)
  : RyQDataSubject(nullptr, "Comm Monitor Data", dataProducer, false),
    myRobotId(robotId),
    myCommMonitorProducer(producer),
    myAckRatio(0),
    myCommandInterval(500),
    myHeartbeatInterval(500),
    myCheckTimer(nullptr),
    myIsPaused(false),
    myCommandCounts{0, 0},
    myResponseCounts{0, 0},
    myClock(monotonicMs)
{
  setObjectName("Comm Monitor Data");
  setBlockSignalsWithoutListeners(true);
  // The producer is a plain QObject here, so its signal is looked up by name at run time. One
  // without pausedChanged(bool) is accepted and just not followed, without the warning a failed
  // connect() would print.
  if (producer != nullptr &&
      producer->metaObject()->indexOfSignal("pausedChanged(bool)") >= 0)
    connect(producer, SIGNAL(pausedChanged(bool)), this, SLOT(handlePausedChanged(bool)));
  // Silence is counted from construction. A start value of zero would look like a long silence
  // once the clock has run for a while.
  const qint64 start = now();
  for (int i = 0; i < 4; ++i)
  {
    myDegradedTimes[i] = 1500;
    myFailedTimes[i] = 10000;
    myLastEventTimes[i] = start;
    myStatuses[i] = STATUS_UNKNOWN;
  }
  myLastCommandTimes[0] = myLastCommandTimes[1] = start;
  // Created idle: no check runs until resume() starts it. As a child of this object it is deleted
  // along with it.
  myCheckTimer = new QTimer(this);
  connect(myCheckTimer, &QTimer::timeout, this, &RyQCommMonitorData::handleTimeout);
}

RyQCommMonitorData::~RyQCommMonitorData() = default;

QString RyQCommMonitorData::getConnectionName(int connection)
{
  switch (connection)
  {
  case CONNECTION_TCP: return tr("TCP");
  case CONNECTION_UDP: return tr("UDP");
  default: return QString("");
  }
}

QString RyQCommMonitorData::getMonitorTypeName(int type)
{
  switch (type)
  {
  case MONITOR_HEARTBEAT: return tr("Heartbeat");
  case MONITOR_COMMAND: return tr("Cmd/Rsp  ");
  default: return QString("");
  }
}

QString RyQCommMonitorData::getStatusName(int status)
{
  switch (status)
  {
  case STATUS_UNKNOWN: return tr("Unknown");
  case STATUS_UNAVAILABLE: return tr("Unavailable");
  case STATUS_GOOD: return tr("Good");
  case STATUS_DEGRADED: return tr("Degraded");
  case STATUS_FAILED: return tr("Failed");
  default: return QString("");
  }
}

int RyQCommMonitorData::robotId() { return myRobotId; }

QRecursiveMutex *RyQCommMonitorData::getMutex() { return &myMutex; }

QObject *RyQCommMonitorData::getCommMonitorProducer() { return myCommMonitorProducer; }

// Range check made before an index from a caller reaches the arrays. Methods that take only a
// connection pass 0 as the type.
bool RyQCommMonitorData::isValid(int connection, int type)
{
  return connection >= 0 && connection < 2 && type >= 0 && type < 2;
}

qint64 RyQCommMonitorData::now() { return myClock(); }

// An empty function brings back monotonicMs(), so now() can call myClock without testing it. A
// clock must count in milliseconds, the unit of the degraded and failed times.
void RyQCommMonitorData::setClock(std::function<qint64()> clock)
{
  lock("RyQCommMonitorData::setClock()");
  myClock = clock ? std::move(clock) : std::function<qint64()>(monotonicMs);
  unlock("RyQCommMonitorData::setClock()");
}

RyQCommMonitorData::Status RyQCommMonitorData::getStatus(int connection, int type)
{
  if (!isValid(connection, type))
    return STATUS_UNKNOWN;
  return lockedValue(myStatuses[index(connection, type)], "RyQCommMonitorData::getStatus()");
}

// For MONITOR_COMMAND this is the time since the last response, not the last command. An invalid
// pair gives 0, the same answer as an event that came in just now.
int RyQCommMonitorData::getTimeSinceLast(int connection, int type)
{
  if (!isValid(connection, type))
    return 0;
  lock("RyQCommMonitorData::getTimeSinceLast()");
  const int result = static_cast<int>(now() - myLastEventTimes[index(connection, type)]);
  unlock("RyQCommMonitorData::getTimeSinceLast()");
  return result;
}

bool RyQCommMonitorData::isPaused() { return lockedValue(myIsPaused, "RyQCommMonitorData::isPaused()"); }

// Stops the producer as well as the checks, so the ratings keep their last values while paused.
void RyQCommMonitorData::pause()
{
  RyQDataProducer *producer = getProducer();
  if (!RYQ_ASSERT(producer != NULL))
    return;
  if (!producer->isPaused())
    producer->pause();
  lock("RyQCommMonitorData::pause()");
  myIsPaused = true;
  myCheckTimer->stop();
  unlock("RyQCommMonitorData::pause()");
}

void RyQCommMonitorData::resume()
{
  RyQDataProducer *producer = getProducer();
  if (!RYQ_ASSERT(producer != NULL))
    return;
  if (producer->isPaused())
    producer->resume();
  lock("RyQCommMonitorData::resume()");
  myCheckTimer->start(100);
  // Keeps the paused time from counting as silence: after a pause of 12000 ms the first check
  // would otherwise rate an available connection failed against the default 10000. resetAll()
  // locks again inside this lock, so the mutex has to be recursive.
  resetAll();
  myIsPaused = false;
  unlock("RyQCommMonitorData::resume()");
}

void RyQCommMonitorData::resetAll()
{
  lock("RyQCommMonitorData::resetAll()");
  const qint64 time = now();
  for (int connection = 0; connection < 2; ++connection)
  {
    // An unavailable connection must keep that status, which the loop below would replace with
    // STATUS_UNKNOWN.
    if (!isAvailable(connection))
      continue;
    // Both counts restart together because handleTimeout() divides one by the other.
    myCommandCounts[connection] = 0;
    myResponseCounts[connection] = 0;
    myLastCommandTimes[connection] = time;
    for (int type = 0; type < 2; ++type)
    {
      myLastEventTimes[index(connection, type)] = time;
      myStatuses[index(connection, type)] = STATUS_UNKNOWN;
    }
  }
  unlock("RyQCommMonitorData::resetAll()");
}

// Switches both types together, which is why isAvailable() and handleTimeout() can look at the
// heartbeat entry alone. A connection made available is unknown until the next check rates it.
void RyQCommMonitorData::setAvailable(int connection, bool isAvailable)
{
  if (!isValid(connection, 0))
    return;
  lock("RyQCommMonitorData::setAvailable()");
  for (int type = 0; type < 2; ++type)
    myStatuses[index(connection, type)] = isAvailable ? STATUS_UNKNOWN : STATUS_UNAVAILABLE;
  unlock("RyQCommMonitorData::setAvailable()");
}

void RyQCommMonitorData::setDegradedTime(int connection, int type, int ms)
{
  if (!isValid(connection, type))
    return;
  lock("RyQCommMonitorData::setDegradedTime()");
  myDegradedTimes[index(connection, type)] = ms;
  unlock("RyQCommMonitorData::setDegradedTime()");
}

void RyQCommMonitorData::setFailedTime(int connection, int type, int ms)
{
  if (!isValid(connection, type))
    return;
  lock("RyQCommMonitorData::setFailedTime()");
  myFailedTimes[index(connection, type)] = ms;
  unlock("RyQCommMonitorData::setFailedTime()");
}

void RyQCommMonitorData::setCommandInterval(int ms)
{
  lock("RyQCommMonitorData::setCommandInterval()");
  myCommandInterval = ms;
  unlock("RyQCommMonitorData::setCommandInterval()");
}

void RyQCommMonitorData::setHeartbeatInterval(int ms)
{
  lock("RyQCommMonitorData::setHeartbeatInterval()");
  myHeartbeatInterval = ms;
  unlock("RyQCommMonitorData::setHeartbeatInterval()");
}

// Lowest share of answered UDP commands that still counts as good, as a fraction: 0.8 means 8 in
// 10. The initial 0 turns the test off, since no share is below it.
void RyQCommMonitorData::setAckRatio(double ratio)
{
  lock("RyQCommMonitorData::setAckRatio()");
  myAckRatio = ratio;
  unlock("RyQCommMonitorData::setAckRatio()");
}

bool RyQCommMonitorData::isAvailable(int connection)
{
  if (!isValid(connection, 0))
    return false;
  return getStatus(connection, MONITOR_HEARTBEAT) != STATUS_UNAVAILABLE;
}

int RyQCommMonitorData::getDegradedTime(int connection, int type)
{
  if (!isValid(connection, type))
    return 0;
  return lockedValue(myDegradedTimes[index(connection, type)],
                     "RyQCommMonitorData::getDegradedTime()");
}

int RyQCommMonitorData::getFailedTime(int connection, int type)
{
  if (!isValid(connection, type))
    return 0;
  return lockedValue(myFailedTimes[index(connection, type)], "RyQCommMonitorData::getFailedTime()");
}

int RyQCommMonitorData::getCommandInterval()
{
  return lockedValue(myCommandInterval, "RyQCommMonitorData::getCommandInterval()");
}

int RyQCommMonitorData::getHeartbeatInterval()
{
  return lockedValue(myHeartbeatInterval, "RyQCommMonitorData::getHeartbeatInterval()");
}

double RyQCommMonitorData::getAckRatio()
{
  return lockedValue(myAckRatio, "RyQCommMonitorData::getAckRatio()");
}

void RyQCommMonitorData::commandSent(int connection)
{
  if (!isValid(connection, 0))
    return;
  lock("RyQCommMonitorData::commandSent()");
  ++myCommandCounts[connection];
  myLastCommandTimes[connection] = now();
  unlock("RyQCommMonitorData::commandSent()");
}

// Leaves the status alone; the fresh time lets the next check rate the command entry good again.
void RyQCommMonitorData::responseReceived(int connection)
{
  if (!isValid(connection, 0))
    return;
  lock("RyQCommMonitorData::responseReceived()");
  ++myResponseCounts[connection];
  myLastEventTimes[index(connection, MONITOR_COMMAND)] = now();
  unlock("RyQCommMonitorData::responseReceived()");
}

void RyQCommMonitorData::heartbeatReceived(int connection)
{
  if (!isValid(connection, 0))
    return;
  lock("RyQCommMonitorData::heartbeatReceived()");
  myLastEventTimes[index(connection, MONITOR_HEARTBEAT)] = now();
  unlock("RyQCommMonitorData::heartbeatReceived()");
}

void RyQCommMonitorData::handleTimeout()
{
  lock("RyQCommMonitorData::handleTimeout()");
  const qint64 time = now();
  bool changed = false;
  for (int connection = 0; connection < 2; ++connection)
  {
    // Time does not change an unavailable connection; only setAvailable() brings it back.
    if (myStatuses[index(connection, MONITOR_HEARTBEAT)] == STATUS_UNAVAILABLE)
      continue;
    for (int type = 0; type < 2; ++type)
    {
      const int i = index(connection, type);
      // The limits belong to the worse rating: with the defaults, 1499 ms is good, 1500 is
      // degraded and 10000 is failed.
      const qint64 elapsed = time - myLastEventTimes[i];
      Status next;
      if (elapsed < myDegradedTimes[i])
        next = STATUS_GOOD;
      else if (elapsed < myFailedTimes[i])
        next = STATUS_DEGRADED;
      else
        next = STATUS_FAILED;
      if (next == myStatuses[i])
        continue;
      // These strings own the text that c_str() passes to qDebug(). Only a change to failed, or
      // from failed straight to good, is logged.
      std::string connectionName;
      std::string typeName;
      RyQ::toStdString(&connectionName, getConnectionName(connection));
      RyQ::toStdString(&typeName, getMonitorTypeName(type));
      if (next == STATUS_GOOD && myStatuses[i] == STATUS_FAILED)
        qDebug("%sRyQCommMonitorData::handleTimeout() status[%s][%s] upgraded to good from failed.",
               RyQ::logPrefix(myRobotId), connectionName.c_str(), typeName.c_str());
      if (next == STATUS_FAILED)
        qDebug("%sRyQCommMonitorData::handleTimeout() status[%s][%s] downgraded to failed.",
               RyQ::logPrefix(myRobotId), connectionName.c_str(), typeName.c_str());
      myStatuses[i] = next;
      changed = true;
    }
    // Must follow the loop above, which rates by time alone and would overwrite this result. With
    // a ratio of 0.8, 20 commands and 15 responses give 0.75, so good becomes degraded; with 10
    // commands or fewer the share is not tested. The cast avoids integer division, which would
    // give 0 here.
    if (connection == CONNECTION_UDP)
    {
      const int i = index(connection, MONITOR_COMMAND);
      if (myStatuses[i] == STATUS_GOOD && myCommandCounts[connection] > 10 &&
          static_cast<double>(myResponseCounts[connection]) / myCommandCounts[connection] <
              myAckRatio)
      {
        myStatuses[i] = STATUS_DEGRADED;
        changed = true;
      }
    }
  }
  unlock("RyQCommMonitorData::handleTimeout()");
  // Posted once per check and after unlocking, however many entries changed.
  if (changed)
    postDataChanged();
}

void RyQCommMonitorData::handlePausedChanged(bool isPaused)
{
  if (isPaused)
    pause();
  else
    resume();
}
