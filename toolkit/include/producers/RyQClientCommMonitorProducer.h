#ifndef RYQCLIENTCOMMMONITORPRODUCER_H
#define RYQCLIENTCOMMMONITORPRODUCER_H

#include "RyFunctor.h"
#include "RyQCommMonitorProducer.h"
#include "RyTime.h"

class RyClientBase;
class RyNetPacket;
class RyQClientRobotUserPrefs;

/// Measures the health of one robot connection for its monitor: the
/// server's heartbeats on TCP and UDP, and acknowledgements of probes sent
/// from the connection's own cycle every "commMonitorData" interval.  The
/// thresholds come from the connection preferences, raised to twice and
/// four times the server's heartbeat interval and the probe interval.  A
/// TCP-only connection has no UDP channel.
class RyQClientCommMonitorProducer : public RyQCommMonitorProducer
{
  Q_OBJECT

public:
  enum SignalId
  {
    PAUSED_CHANGED_SIGNAL_ID = 79405
  };

  explicit RyQClientCommMonitorProducer(RyClientBase *client);
  ~RyQClientCommMonitorProducer() override;

  void setCommMonitorData(RyQCommMonitorData *commMonitorData) override;
  void start() override;
  void pause() override;
  void resume() override;
  void stopProduction() override;
  bool isPaused() override;

  virtual void handleHeartbeatIntervalPacket(RyNetPacket *packet);
  virtual void handleHeartbeatTcpPacket(RyNetPacket *packet);
  virtual void handleHeartbeatUdpPacket(RyNetPacket *packet);
  virtual void handleAckTcpPacket(RyNetPacket *packet);
  virtual void handleAckUdpPacket(RyNetPacket *packet);
  /// Once per network cycle: sends the probes when their interval passed.
  virtual void handleClientCycle();

public slots:
  /// Applies the preferences' thresholds.
  virtual void handlePrefsChanged();

protected:
  using Handler = RyFunctor1C<RyQClientCommMonitorProducer, RyNetPacket *>;
  void customEvent(QEvent *event) override;
  void requestHeartbeats();
  void stopHeartbeats();
  /// Lock held; false (lock released) without packet or subject.
  bool beginPacket(RyNetPacket *packet);

  RyQCommMonitorData *myCommMonitorData = nullptr;
  bool myIsInitialized = false;
  RyClientBase *myClient;
  RyQClientRobotUserPrefs *myClientPrefs = nullptr;
  Handler *myHeartbeatIntervalCB = nullptr;
  Handler *myHeartbeatTcpCB = nullptr;
  Handler *myHeartbeatUdpCB = nullptr;
  Handler *myAckTcpCB = nullptr;
  Handler *myAckUdpCB = nullptr;
  RyFunctorC<RyQClientCommMonitorProducer> *myCycleCB = nullptr;
  RyTime myLastAckTime;
  int myRequestInterval = 0;
  bool myIsPaused = false;
};

#endif // RYQCLIENTCOMMMONITORPRODUCER_H
