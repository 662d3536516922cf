#ifndef RYQCLIENTMAPPRODUCER_H
#define RYQCLIENTMAPPRODUCER_H

#include <QString>

#include "RyQUmboMapProducer.h"

class RyClientBase;

/// The producer of a robot's current map taken from its robot server
/// (the "mapData" ability, behind the request getPacketName()).
///
/// So far only the class is here: the download of the map over the
/// connection (the map-name and map requests, the map update broadcasts)
/// comes later, so startProduction() fills nothing and says so.  Saving a
/// map back through this producer is not offered.
class RyQClientMapProducer : public RyQUmboMapProducer
{
  Q_OBJECT

public:
  /// The connection belongs to the robot's toolkit.
  RyQClientMapProducer(int robotId, RyClientBase *client, bool isMapEditable);
  ~RyQClientMapProducer() override;

  /// "getMapWithMaxCategory": the server data behind a robot's map.
  static const char *getPacketName();

  /// Would start the download; the download is not built yet.
  void startProduction() override;
  /// Warns: saving is not offered.
  void saveData() override;

  int robotId() const { return myRobotId; }

public slots:
  /// Tries again to make the map after a failed attempt; nothing to retry
  /// yet.
  virtual void handleRetryCreateMapTimeout();

signals:
  void statusMessageChanged(const QString &text);
  void downloadingMapData(int robotId);
  void downloadMapDataComplete(int robotId);

protected:
  int myRobotId;
  RyClientBase *myClient;
};

#endif // RYQCLIENTMAPPRODUCER_H
