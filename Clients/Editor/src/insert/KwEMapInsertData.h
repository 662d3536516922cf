#ifndef KWEMAPINSERTDATA_H
#define KWEMAPINSERTDATA_H

#include <QPoint>
#include <QPointer>

#include "RyQCoordDataSubject.h"
#include "RyQWMatrix.h"

class RyQMap;
class RyQMapData;

/// The placement of a map being inserted into another: the inserted map
/// data, an offset in whole units and a rotation in degrees, combined into
/// one transform (a point of the inserted map is turned about that map's
/// origin, counter-clockwise for positive angles, and then shifted by the
/// offset).
///
/// Its four points are the corners of the inserted map's bounds mapped
/// through the transform; the insert items draw and pick by them.  It keeps
/// a display map of its own for the inserted map data, which the insert
/// item draws under the transform instead of moving the map's points.
class KwEMapInsertData : public RyQCoordDataSubject
{
  Q_OBJECT

public:
  explicit KwEMapInsertData(QObject *parent = nullptr);
  ~KwEMapInsertData() override;

  /// The inserted map data; none when detached.
  virtual RyQMapData *mapData();
  /// The display map of the inserted map data; none before the first map
  /// data was attached.
  virtual RyQMap *map();
  virtual RyQWMatrix transform();
  virtual int offsetX();
  virtual int offsetY();
  virtual double rotation();
  /// Turns the placement by delta degrees about the centre of its turned
  /// bounds; rotations of 360 or more are brought below 360 (a negative
  /// one stays as it is).
  virtual void rotate(double delta);
  /// Turns to the angle, always by a positive step.
  virtual void setRotation(double angle);
  /// Attaches the inserted map data, or detaches with none; either way the
  /// placement starts again at offset (0, 0) and rotation 0.
  virtual void setMapData(RyQMapData *data);
  /// Shifts the placement by whole units.
  virtual void moveBy(int dx, int dy);
  /// The subject's points: the local corners mapped through the transform.
  virtual void updatePoints();
  /// The bounds of every scan type of the map data together (the map
  /// data's own summary always takes in the origin); zeros without scan
  /// types.
  static RyQRect mapBounds(RyQMapData *data);
  /// Copies the placement into another insert data (which then refers to
  /// this one's map and map data without owning them).
  virtual void copyDataTo(KwEMapInsertData *target);

  void translate(int dx, int dy) override;
  void translateNow(int dx, int dy) override;
  RyQCoordDataSubject *clone() override;
  using RyQCoordDataSubject::copyDataTo;

public slots:
  void handleImportDataInitialized();
  void handleImportDataChanged();
  void handleImportDataDestroyed();
  void handleImportMapItemsCreated();

protected:
  /// The identity, translated by the offset, rotated by the rotation.
  void rebuildTransform();
  /// The centre of the inserted map's bounds mapped through the transform.
  QPointF turnedCentre();

  QPointer<RyQMap> myMap;
  /// Whether myMap is this subject's own (a copy only refers to it).
  bool myIsOwnMap = false;
  QPointer<RyQMapData> myMapData;
  /// (min x, min y), (min x, max y), (max x, min y), (max x, max y).
  QPoint myLocalCorners[4];
  int myOffsetX = 0;
  int myOffsetY = 0;
  double myRotation = 0;
  RyQWMatrix myTransform;
};

#endif
