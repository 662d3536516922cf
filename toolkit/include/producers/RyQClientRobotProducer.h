#ifndef RYQCLIENTROBOTPRODUCER_H
#define RYQCLIENTROBOTPRODUCER_H

#include "RyFunctor.h"
#include "RyQProducerPause.h"
#include "RyQRobotProducer.h"

class RyClientBase;
class RyNetPacket;
class RyQRobotData;

/// Keeps a robot's RyQRobotData current from its server: "update" (or
/// "updateNumbers" with "updateStrings" where the server offers both),
/// periodically at the "robotData" request interval, and "physicalInfo",
/// "batteryInfo" and "temperatureInfo" once each where offered.
///
/// Replies are decoded on the network thread straight into the subject,
/// whose setters notify the GUI thread.  Every packet is read within its
/// own bytes: a short packet reads as zeros and marks itself invalid, and
/// an invalid physical-info packet is refused whole.
class RyQClientRobotProducer : public RyQRobotProducer
{
public:
  explicit RyQClientRobotProducer(RyClientBase *client);
  ~RyQClientRobotProducer() override;

  static const char *getPacketName() { return "update"; }

  void setRobotData(RyQRobotData *robotData) override;
  /// Asks again at the interval now in the preferences.
  void start() override;
  void pause() override;
  void resume() override;
  void stopProduction() override;
  bool isPaused() override;

  virtual void handleUpdatePacket(RyNetPacket *packet);
  virtual void handleUpdateNumbersPacket(RyNetPacket *packet);
  virtual void handleUpdateStringsPacket(RyNetPacket *packet);
  virtual void handlePhysicalInfoPacket(RyNetPacket *packet);
  virtual void handleBatteryInfoPacket(RyNetPacket *packet);
  virtual void handleTemperatureInfoPacket(RyNetPacket *packet);

protected:
  using Handler = RyFunctor1C<RyQClientRobotProducer, RyNetPacket *>;

  /// Lock held; whether the packet may be handled.
  bool checkPacket(RyNetPacket *packet, const char *handlerName);
  /// The numeric fields of "update" and "updateNumbers"; lock held.
  void readNumbers(RyNetPacket *packet, int *x, int *y, double *th, double *voltage,
                   double *stateOfCharge, int *vel, int *rotVel, int *latVel, int *temperature);
  void readStrings(RyNetPacket *packet);
  /// Lock held, a subject attached.
  virtual void checkInitialized();
  int getInterval();
  bool isSplitMode();
  /// The periodic requests of an attached producer.
  void requestPeriodic(int interval);
  void requestInfo();
  void stopPeriodic();
  static bool isRequestedInterval(int interval) { return interval > 0 || interval == -1; }

  RyQRobotData *myRobotData;
  bool myIsInitialized;
  RyQProducerPause myPause;
  RyClientBase *myClient;
  Handler *myUpdateCB;
  Handler *myUpdateNumbersCB;
  Handler *myUpdateStringsCB;
  Handler *myPhysicalInfoCB;
  Handler *myBatteryInfoCB;
  Handler *myTemperatureInfoCB;
  char myStatusBuffer[512];
  char myModeBuffer[512];
  bool myHasPhysicalInfo;
  bool myHasBatteryInfo;
  bool myHasTemperatureInfo;
  bool myIsPeriodicRequested;
  bool myGotNumbers;
  bool myGotStrings;
  bool myGotPhysicalInfo;
  bool myGotBatteryInfo;
  bool myGotTemperatureInfo;
};

#endif // RYQCLIENTROBOTPRODUCER_H
