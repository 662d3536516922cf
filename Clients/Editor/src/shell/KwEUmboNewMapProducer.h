#ifndef KWEUMBONEWMAPPRODUCER_H
#define KWEUMBONEWMAPPRODUCER_H

#include <QString>

#include "KwEUmboMapFromFileProducer.h"

/// The map producer of an edit window that shows a new map without a file
/// yet: it reads nothing, so the map data starts empty.  Once the map is
/// saved under a name the window goes on with this producer.
class KwEUmboNewMapProducer : public KwEUmboMapFromFileProducer
{
  Q_OBJECT

public:
  KwEUmboNewMapProducer(int robotId, const QString &fileName, bool isMapEditable);
  ~KwEUmboNewMapProducer() override;

  /// Does nothing: a new map is never read from disk.
  void startReading() override;
};

#endif // KWEUMBONEWMAPPRODUCER_H
