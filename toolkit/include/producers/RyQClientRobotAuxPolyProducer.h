#ifndef RYQCLIENTROBOTAUXPOLYPRODUCER_H
#define RYQCLIENTROBOTAUXPOLYPRODUCER_H

#include <QObject>
#include <QPoint>
#include <QString>
#include <string>
#include <vector>

#include "RyFunctor.h"
#include "RyQProducerPause.h"
#include "RyQRobotAuxPolyProducer.h"

class RyClientBase;
class RyNetPacket;
class RyQClientRobotAuxPolyProducer;
class RyQItemPacketEvent;

/// The GUI-thread half of a drawing producer: decodes the queued packets
/// into the subject's points.
class RyQClientRobotAuxPolyProducerPrivate : public QObject
{
  Q_OBJECT

public:
  RyQClientRobotAuxPolyProducerPrivate(RyQClientRobotAuxPolyProducer *producer, bool isShortCount);
  ~RyQClientRobotAuxPolyProducerPrivate() override;

  virtual void setProducer(RyQClientRobotAuxPolyProducer *producer);

protected:
  void customEvent(QEvent *event) override;
  /// Reads the points; false (nothing read) for a count out of range or
  /// larger than the bytes present.
  bool readPoints(RyNetPacket *packet, int *count);

  friend class RyQClientRobotAuxPolyProducer;
  RyQClientRobotAuxPolyProducer *myProducer;
  bool myIsShortCount;
  std::vector<QPoint> myPoints;
  int myLastCount;
  int myPendingEventCount;
  RyQItemPacketEvent *myHeldEvent;
};

/// Fills one point-list subject from one data of a robot server: a drawing
/// the server announced, the localization points ("getLocPoints") or the
/// planned path ("getPath").  Replies are copied on the network thread and
/// decoded on the GUI thread; at most three wait in the event queue, and
/// beyond that only the newest is kept, so a slow GUI sees fresh data.
/// A reply holds at most 3999 points, and never more than its bytes carry.
class RyQClientRobotAuxPolyProducer : public RyQRobotAuxPolyProducer
{
public:
  static constexpr int MAX_POINTS = 3999;
  static constexpr int MAX_PENDING_EVENTS = 3;

  RyQClientRobotAuxPolyProducer(RyClientBase *client, const QString &packetName,
                                int defaultInterval, bool isShortCount);
  ~RyQClientRobotAuxPolyProducer() override;

  void setPolyData(RyQPolyData *polyData) override;
  void start() override;
  void pause() override;
  void resume() override;
  void stopProduction() override;
  bool isPaused() override;
  virtual int robotId();
  virtual QString getPacketName();
  virtual void handleUpdatePacket(RyNetPacket *packet);

protected:
  friend class RyQClientRobotAuxPolyProducerPrivate;
  /// Lock held, a subject attached.
  int currentInterval();

  RyQPolyData *myPolyData;
  RyClientBase *myClient;
  std::string myPacketName;
  int myDefaultInterval;
  bool myIsShortCount;
  RyFunctor1C<RyQClientRobotAuxPolyProducer, RyNetPacket *> *myUpdateCB;
  RyQProducerPause myPause;
  RyQClientRobotAuxPolyProducerPrivate *myImpl;
};

#endif // RYQCLIENTROBOTAUXPOLYPRODUCER_H
