#ifndef RYQCLIENTSUBROBOTLISTPRODUCER_H
#define RYQCLIENTSUBROBOTLISTPRODUCER_H

#include <QString>
#include <string>

#include "RyFunctor.h"
#include "RyLogLimiter.h"
#include "RyQSubRobotListProducer.h"

class RyClientBase;
class RyNetPacket;
class RyQRobotServerInfo;

/// Keeps the list of a central server's robots current: the list is asked
/// for once ("clientList") and then followed through the server's
/// announcements of robots added and removed; where the server offers
/// them, the map each robot uses ("getClientMapNames", one robot per
/// packet and an empty packet at the end) and its changes
/// ("clientMapUpdated").
///
/// Handlers run on the network thread under the producer's lock.  A list
/// whose robot count the packet cannot hold is read only as far as its
/// entries go, and an entry cut short ends the reading of its list: nothing
/// is built from misread bytes.  An announcement (a robot added or
/// removed, a map name) cut short in any field is refused whole.  Nothing
/// a server sends is reported as a failed assertion.  A robot entry with
/// an empty host is the central server's own host.  The list is
/// initialized once the robot list and (when asked for) the map names have
/// arrived.  The lines logged per robot entry, and the refusals, go
/// through limiters: a server that announces robots without end, or sends
/// broken packets without end, fills no log.
class RyQClientSubRobotListProducer : public RyQSubRobotListProducer
{
public:
  RyQClientSubRobotListProducer(const QString &centralServerHost, RyClientBase *client);
  /// Deletes the handlers; unregisters nothing (stopProduction does).
  ~RyQClientSubRobotListProducer() override;

  static const char *getPacketName() { return "clientList"; }

  void setSubRobotListData(RyQSubRobotListData *subRobotListData) override;
  void stopProduction() override;

  virtual void handleRobotListPacket(RyNetPacket *packet);
  virtual void handleRobotAddedPacket(RyNetPacket *packet);
  virtual void handleRobotRemovedPacket(RyNetPacket *packet);
  virtual void handleMapNamesPacket(RyNetPacket *packet);
  virtual void handleMapUpdatedPacket(RyNetPacket *packet);
  /// One robot entry into the record; false when the entry is cut short
  /// (the record is then left as it was).
  virtual bool readRobotInfo(RyNetPacket *packet, RyQRobotServerInfo &info);
  /// One robot's map name into the subject; false when cut short.
  virtual bool readMapName(RyNetPacket *packet);

protected:
  using Handler = RyFunctor1C<RyQClientSubRobotListProducer, RyNetPacket *>;

  /// One of the lists (0 robots, 1 map names) has arrived; lock held.
  void setDataReceived(int index);
  /// The robot handlers' common check; lock held.
  bool checkRobotPacket(RyNetPacket *packet);
  /// A robot added to (or removed from) the central server: into (out
  /// of) the subject.
  void handleRobotChangePacket(RyNetPacket *packet, bool isAdded);
  const char *logPrefix();
  /// A packet of the server refused: one line per packet name and
  /// interval.
  void logRefusal(const char *packetName, const char *what);

  std::string myCentralServerHost;
  RyClientBase *myClient;
  bool myIsInit;
  bool myIsRequested[2];
  bool myIsReceived[2];
  Handler *myRobotListCB;
  Handler *myRobotAddedCB;
  Handler *myRobotRemovedCB;
  Handler *myMapNamesCB;
  Handler *myMapUpdatedCB;
  char myBuffer[512];
  /// The lines about each robot entry: one per robot and interval, so
  /// many in all.
  RyLogLimiter myEntryLog;
  /// The refusals of packets cut short, one line per packet name and
  /// interval.
  RyLogLimiter myRefusalLog;
};

#endif // RYQCLIENTSUBROBOTLISTPRODUCER_H
