#ifndef KWEMAPINSERTDATA_H
#define KWEMAPINSERTDATA_H

#include <QPointer>

#include "RyQCoordDataSubject.h"

class RyQMapData;

/// The coordinate subject of a map being inserted into another: the
/// inserted map data, its rotation in degrees (0 to below 360) and, as its
/// two points, the opposite corners of the inserted map's extent on the
/// target map.
///
/// Only what the edit window's decorators read and the rotation commands
/// set is here so far; the map inserter, which moves and places the map,
/// comes with map insertion.
class KwEMapInsertData : public RyQCoordDataSubject
{
  Q_OBJECT

public:
  explicit KwEMapInsertData(RyQMapData *insertedMapData = nullptr, QObject *parent = nullptr);
  ~KwEMapInsertData() override;

  /// The map data being inserted; none when it is gone.
  virtual RyQMapData *mapData();
  virtual double rotation();
  /// Turns the inserted map by the angle (degrees).
  virtual void rotateBy(double angle);
  /// Turns to the rotation, always by a positive turn.
  virtual void setRotation(double rotation);

  RyQCoordDataSubject *clone() override;

protected:
  QPointer<RyQMapData> myMapData;
  double myRotation = 0;
};

#endif
