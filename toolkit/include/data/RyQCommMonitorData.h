#ifndef RYQCOMMMONITORDATA_H
#define RYQCOMMMONITORDATA_H

#include <QMutex>
#include <QObject>
#include <QString>
#include <functional>

#include "RyQDataSubject.h"

class QTimer;

/// The health of one robot connection.  Each of its two channels (TCP and
/// UDP) is watched by the heartbeats the server sends on its own and by
/// the command probes the client sends and the server answers; for each of
/// the four a status (unknown, unavailable, good, degraded, failed) is
/// recomputed every 100 ms from the time since the last event.  On UDP too
/// few answers to the probes also degrade the command channel.
///
/// The producer reports the events (network thread) and sets the limits;
/// the check runs on the GUI thread while the producer runs.  Times come
/// from a millisecond clock that tests may replace.
class RyQCommMonitorData : public RyQDataSubject
{
  Q_OBJECT

public:
  enum Status
  {
    STATUS_UNKNOWN = 0,
    STATUS_UNAVAILABLE = 1,
    STATUS_GOOD = 2,
    STATUS_DEGRADED = 3,
    STATUS_FAILED = 4
  };
  enum Connection
  {
    CONNECTION_TCP = 0,
    CONNECTION_UDP = 1
  };
  enum MonitorType
  {
    MONITOR_HEARTBEAT = 0,
    MONITOR_COMMAND = 1
  };

  /// producer: a Qt object with the signal pausedChanged(bool) that is
  /// also the subject's producer, or null.
  RyQCommMonitorData(int robotId, QObject *producer, RyQDataProducer *dataProducer);
  ~RyQCommMonitorData() override;

  static QString getConnectionName(int connection);
  static QString getMonitorTypeName(int type);
  static QString getStatusName(int status);

  int robotId() override;
  QRecursiveMutex *getMutex() override;

  virtual QObject *getCommMonitorProducer();
  virtual Status getStatus(int connection, int type);
  virtual int getTimeSinceLast(int connection, int type);
  virtual bool isPaused();
  virtual void pause();
  virtual void resume();
  virtual void resetAll();
  virtual void setAvailable(int connection, bool isAvailable);
  virtual void setDegradedTime(int connection, int type, int ms);
  virtual void setFailedTime(int connection, int type, int ms);
  virtual void setCommandInterval(int ms);
  virtual void setHeartbeatInterval(int ms);
  virtual void setAckRatio(double ratio);
  virtual bool isAvailable(int connection);
  virtual int getDegradedTime(int connection, int type);
  virtual int getFailedTime(int connection, int type);
  virtual int getCommandInterval();
  virtual int getHeartbeatInterval();
  virtual double getAckRatio();
  virtual void commandSent(int connection);
  virtual void responseReceived(int connection);
  virtual void heartbeatReceived(int connection);

  /// The millisecond clock (monotonic by default); for tests.
  void setClock(std::function<qint64()> clock);

public slots:
  virtual void handleTimeout();
  virtual void handlePausedChanged(bool isPaused);

protected:
  static int index(int connection, int type) { return connection * 2 + type; }
  static bool isValid(int connection, int type);
  qint64 now();

  int myRobotId;
  QObject *myCommMonitorProducer;
  double myAckRatio;
  int myDegradedTimes[4];
  int myFailedTimes[4];
  int myCommandInterval;
  int myHeartbeatInterval;
  QTimer *myCheckTimer;
  bool myIsPaused;
  int myCommandCounts[2];
  int myResponseCounts[2];
  qint64 myLastCommandTimes[2];
  qint64 myLastEventTimes[4];
  Status myStatuses[4];
  std::function<qint64()> myClock;
  QRecursiveMutex myMutex;
};

#endif // RYQCOMMMONITORDATA_H
