#ifndef KWECMDMAPPOINTSERASE_H
#define KWECMDMAPPOINTSERASE_H

#include <QList>
#include <QPointer>
#include <QPolygon>
#include <QString>
#include <map>

#include "KwECmdMapPoints.h"
#include "RyQRect.h"

class RyQMapTile;

/// Erases scan points with the eraser, undoably.
///
/// At first the command works on the map's tiles: it records per scan type
/// which points it erased in which tile, redo moves them from the points a
/// tile shows to the points it holds as erased, and undo moves them back;
/// the map data keeps every point meanwhile.  Once the map hands the
/// tiles' erased points to its data, or the data's points change, the
/// command gathers its records into one point array per scan type and from
/// then on removes these points from the map data on redo and adds them
/// back on undo.  So whatever happened to the map between, undo restores
/// exactly the erased points, once.
///
/// The commands of one eraser stroke merge (up to 21 tile records of one
/// scan type per command); the stroke's first command notifies the map
/// data's observers when it is undone, its last when it is redone.
class KwECmdMapPointsErase : public KwECmdMapPoints
{
  Q_OBJECT
public:
  KwECmdMapPointsErase(RyQMap *map, const RyQRect &eraseRect);
  ~KwECmdMapPointsErase() override;

  void doRedo() override;
  void undo() override;
  bool mergeFollowing(QtCommand *following) override;

  /// Records points the eraser took from the tile.
  virtual void addTilePoints(RyQMapTile *mapTile, const QPolygon &points);
  virtual void setNotifyOnUndo(bool isNotify);
  virtual void setNotifyOnRedo(bool isNotify);

  bool isNotifyOnUndo() const { return myIsNotifyOnUndo; }
  bool isNotifyOnRedo() const { return myIsNotifyOnRedo; }
  bool isTileMode() const { return myIsTileMode; }
  bool isFull() const { return myIsFull; }
  const RyQRect &eraseRect() const { return myEraseRect; }
  /// The number of tile records of the scan type.
  int tileEntryCount(const QString &scanType) const;
  /// Every point the command erases, of every scan type.
  int pointCount() const;
  /// The points of the scan type in map-data mode.
  QPolygon scanPoints(const QString &scanType) const;

public slots:
  /// Switches to map-data mode (once); the argument is not used.
  virtual void handleMapDataPointsChanged(int changeBits);

private:
  struct TileEntry {
    QPointer<RyQMapTile> tile;
    QPolygon points;
  };
  using TileEntries = QList<TileEntry>;
  /// Whether a record list of this size makes the command full.
  static bool isFullList(const TileEntries &entries) { return entries.size() > 20; }

  bool myIsNotifyOnUndo = false;
  bool myIsNotifyOnRedo = false;
  bool myIsTileMode = true;
  bool myIsFull = false;
  RyQRect myEraseRect;
  std::map<QString, TileEntries> myTilePoints;
  std::map<QString, QPolygon> myScanPoints;
};

#endif
