#ifndef RYQCLIENTROBOTAUXTEXTPRODUCER_H
#define RYQCLIENTROBOTAUXTEXTPRODUCER_H

#include <vector>

#include "RyFunctor.h"
#include "RyQProducerPause.h"
#include "RyQRobotAuxTextProducer.h"

class RyClientBase;
class RyNetPacket;

/// Fills a robot's text labels from "getStringsInfo" (the labels and the
/// longest value each may have) and "getStrings" (the values), at the
/// "auxTextData" interval.  An info reply whose item count the packet
/// cannot hold is refused whole.
class RyQClientRobotAuxTextProducer : public RyQRobotAuxTextProducer
{
public:
  explicit RyQClientRobotAuxTextProducer(RyClientBase *client);
  ~RyQClientRobotAuxTextProducer() override;

  void setTextData(RyQRobotAuxTextData *textData) override;
  void start() override;
  void pause() override;
  void resume() override;
  void stopProduction() override;
  bool isPaused() override;

  virtual void handleInfoPacket(RyNetPacket *packet);
  virtual void handleUpdatePacket(RyNetPacket *packet);

protected:
  int currentInterval();
  void requestData(int interval);

  RyQRobotAuxTextData *myTextData;
  RyClientBase *myClient;
  RyFunctor1C<RyQClientRobotAuxTextProducer, RyNetPacket *> *myInfoCB;
  RyFunctor1C<RyQClientRobotAuxTextProducer, RyNetPacket *> *myUpdateCB;
  int myNumStrings;
  int myMaxStringLength;
  std::vector<char> myStringBuffer;
  bool myIsInfoReceived;
  RyQProducerPause myPause;
};

#endif // RYQCLIENTROBOTAUXTEXTPRODUCER_H
