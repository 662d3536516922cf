#ifndef RYQMAPPRODUCER_H
#define RYQMAPPRODUCER_H

#include <QObject>
#include <QPointer>
#include <QString>

#include "RyQDataProducer.h"

class RyQMapData;

/// The base of every producer that fills a map data subject and writes it
/// back: the map file producer and the robot-server map producer.
///
/// The map data reaches its producer through this interface when it is
/// asked to save (save() and saveAs()); the outcome comes back through the
/// map data's saveComplete(bool,const QString&).
class RyQMapProducer : public QObject, public RyQDataProducer
{
  Q_OBJECT

public:
  RyQMapProducer();
  ~RyQMapProducer() override;

  /// Begins filling the map data.
  virtual void startProduction() = 0;
  /// Empty here; producers that can fetch the map again override it.
  virtual void refreshMap();
  /// The map data the producer fills, or null (also once it is deleted).
  virtual RyQMapData *getMapData();

public slots:
  /// Writes the map data to where it came from.  Called by
  /// RyQMapData::save() under the map data's lock.
  virtual void saveData() = 0;
  /// Writes the map data to another file (and source).  Called by
  /// RyQMapData::saveAs() under the map data's lock.
  virtual void saveDataAs(const QString &fileName, const QString &sourceName,
                          const QString &sourceFileName) = 0;

signals:
  void saveSuccess();
  void saveFailure(const QString &message);

protected:
  QPointer<RyQMapData> myMapDataPtr;
};

#endif // RYQMAPPRODUCER_H
