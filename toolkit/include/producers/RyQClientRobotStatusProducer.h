#ifndef RYQCLIENTROBOTSTATUSPRODUCER_H
#define RYQCLIENTROBOTSTATUSPRODUCER_H

#include <QString>
#include <map>
#include <string>

#include "RyFunctor.h"
#include "RyQRobotStatusProducer.h"

class RyClientBase;
class RyNetPacket;
class RyQRobotStatusData;

/// Fills a robot's RyQRobotStatusData from the server's small status data
/// (safe drive, wait and pause, path planner status, goal name, motors,
/// localization, auto-dock, delivery, busy, idle processing, map changes)
/// and receives the replies to the three delivery commands.  Items are
/// either asked for periodically at their request interval or subscribed
/// to as broadcasts.  The subject becomes initialized once every item the
/// server offers has delivered a value; out-of-range values are refused
/// and do not count.
class RyQClientRobotStatusProducer : public RyQRobotStatusProducer
{
public:
  explicit RyQClientRobotStatusProducer(RyClientBase *client);
  ~RyQClientRobotStatusProducer() override;

  /// The request name of a status item key; null for any other key.
  static QString getPacketName(const QString &key);

  void setStatusData(RyQRobotStatusData *statusData) override;
  /// Asks again for every item offered at attachment.
  void start() override;
  void stopProduction() override;

  virtual void handleSafeDrivePacket(RyNetPacket *packet);
  virtual void handleWaitStatePacket(RyNetPacket *packet);
  virtual void handlePauseStatePacket(RyNetPacket *packet);
  virtual void handlePathPlannerStatusPacket(RyNetPacket *packet);
  virtual void handleGoalNamePacket(RyNetPacket *packet);
  virtual void handleMotorsPacket(RyNetPacket *packet);
  virtual void handleLocStatePacket(RyNetPacket *packet);
  virtual void handleAutoDockPacket(RyNetPacket *packet);
  virtual void handleDeliveryStatePacket(RyNetPacket *packet);
  virtual void handleDeliveryCompletePacket(RyNetPacket *packet);
  virtual void handleCallToDeliverReply(RyNetPacket *packet);
  virtual void handleChangeDeliveryReply(RyNetPacket *packet);
  virtual void handleCancelDeliveryReply(RyNetPacket *packet);
  virtual void handleModeBusyPacket(RyNetPacket *packet);
  virtual void handleIdleProcessingPendingPacket(RyNetPacket *packet);
  virtual void handleMapChangeInProgressPacket(RyNetPacket *packet);

protected:
  using Handler = RyFunctor1C<RyQClientRobotStatusProducer, RyNetPacket *>;

  virtual void startProduction(bool restart);
  virtual void startPeriodicProduction(int index, const char *key, bool restart);
  virtual void startBroadcastProduction(int index, const char *key, bool restart,
                                        bool requestOnceFirst);
  /// Lock held.
  virtual void itemReceived(int index);
  virtual void handleDeliveryRequestReply(int command, RyNetPacket *packet);
  virtual void addCommandHandler(int command);
  /// Lock taken and a subject and packet present; false (lock released)
  /// otherwise.
  bool beginPacket(RyNetPacket *packet);
  /// Reads one flag byte and hands it on; the lock is taken and released.
  void handleFlag(RyNetPacket *packet, void (RyQRobotStatusData::*setter)(bool), int item,
                  bool isSigned);
  /// Registers the key's handler and optionally asks; steps shared by the
  /// two kinds of production.  Returns the request name, empty when the
  /// item is not offered or has no handler.
  std::string prepareItem(int index, const char *key, bool restart, const char *warning);

  RyQRobotStatusData *myStatusData;
  int myRobotId;
  bool myIsInitialized;
  bool myItemReceived[12];
  RyClientBase *myClient;
  std::map<std::string, Handler *> myTypeToCBMap;
  std::map<int, Handler *> myCmdToCBMap;
  std::map<int, std::string> myCmdToPacketNameMap;
};

#endif // RYQCLIENTROBOTSTATUSPRODUCER_H
