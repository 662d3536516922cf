#ifndef RYQCLIENTDOCKINGSTATUSPRODUCER_H
#define RYQCLIENTDOCKINGSTATUSPRODUCER_H

#include "RyFunctor.h"
#include "RyQDockingStatusProducer.h"

class RyClientBase;
class RyNetPacket;

/// Keeps a robot's dock state current from "dockInfo", asked for at the
/// "dockData" interval.
class RyQClientDockingStatusProducer : public RyQDockingStatusProducer
{
public:
  explicit RyQClientDockingStatusProducer(RyClientBase *client);
  ~RyQClientDockingStatusProducer() override;

  static const char *getPacketName() { return "dockInfo"; }

  void setDockingStatusData(RyQDockingStatusData *dockingStatusData) override;
  void start() override;
  void stopProduction() override;
  virtual void handleUpdatePacket(RyNetPacket *packet);

protected:
  RyQDockingStatusData *myDockingStatusData;
  bool myIsInitialized;
  RyClientBase *myClient;
  RyFunctor1C<RyQClientDockingStatusProducer, RyNetPacket *> *myUpdateCB;
};

#endif // RYQCLIENTDOCKINGSTATUSPRODUCER_H
