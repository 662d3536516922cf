#ifndef RYQCLIENTMAPPINGSTATUSPRODUCER_H
#define RYQCLIENTMAPPINGSTATUSPRODUCER_H

#include "RyFunctor.h"
#include "RyQMappingStatusProducer.h"

class RyClientBase;
class RyNetPacket;

/// Keeps a robot's mapping status current from "mappingStatus" (asked for
/// at the "mappingData" interval) and the replies to "mappingStart" and
/// "mappingEnd".
class RyQClientMappingStatusProducer : public RyQMappingStatusProducer
{
public:
  explicit RyQClientMappingStatusProducer(RyClientBase *client);
  ~RyQClientMappingStatusProducer() override;

  static const char *getPacketName() { return "mappingStatus"; }

  void setMappingStatusData(RyQMappingStatusData *mappingData) override;
  void start() override;
  void stopProduction() override;
  virtual void handleMappingStatusPacket(RyNetPacket *packet);
  virtual void handleMappingStartPacket(RyNetPacket *packet);
  virtual void handleMappingEndPacket(RyNetPacket *packet);

protected:
  using Handler = RyFunctor1C<RyQClientMappingStatusProducer, RyNetPacket *>;
  /// Lock taken when packets may be handled; false (lock released) else.
  bool beginPacket(RyNetPacket *packet);

  RyQMappingStatusData *myMappingStatusData;
  bool myIsInitialized;
  RyClientBase *myClient;
  Handler *myStatusCB;
  Handler *myStartCB;
  Handler *myEndCB;
};

#endif // RYQCLIENTMAPPINGSTATUSPRODUCER_H
