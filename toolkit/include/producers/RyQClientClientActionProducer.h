#ifndef RYQCLIENTCLIENTACTIONPRODUCER_H
#define RYQCLIENTCLIENTACTIONPRODUCER_H

#include "RyFunctor.h"
#include "RyQClientActionProducer.h"

class RyClientBase;
class RyNetPacket;

/// Hands a server's requests to the client ("beep",
/// "requestClientScreenshot") to the robot's client-action subject.  The
/// server sends them when it chooses: there is no interval and no pause.
class RyQClientClientActionProducer : public RyQClientActionProducer
{
public:
  explicit RyQClientClientActionProducer(RyClientBase *client);
  ~RyQClientClientActionProducer() override;

  void setClientActionData(RyQClientActionData *clientActionData) override;
  void stopProduction() override;
  virtual void handleBeepPacket(RyNetPacket *packet);
  virtual void handleScreenshotPacket(RyNetPacket *packet);

protected:
  RyQClientActionData *myClientActionData;
  RyClientBase *myClient;
  RyFunctor1C<RyQClientClientActionProducer, RyNetPacket *> *myBeepCB;
  RyFunctor1C<RyQClientClientActionProducer, RyNetPacket *> *myScreenshotCB;
};

#endif // RYQCLIENTCLIENTACTIONPRODUCER_H
