#ifndef KWEMAP_H
#define KWEMAP_H

#include <QList>
#include <QPointer>
#include <QString>
#include <map>

#include "RyQMap.h"
#include "RyQMapPolyDots.h"
#include "RyQMapRobot.h"


/// The map of a scan edit window.  While a scan log is processed, the scan
/// points arrive one batch after another long before any map data exists:
/// the map sorts each point into a grid of tiles (300 by 500 mm) that
/// starts around the first batch and grows when a point falls outside it,
/// keeping the tiles it has, and it collects the area that changed so that
/// it is repainted in one step.  Once the processed scan is saved as a map
/// file (map mode) it behaves as a plain map fed from map data.
class KwEMap : public RyQMap
{
  Q_OBJECT
public:
  enum { TILE_WIDTH = 300, TILE_HEIGHT = 500, TILE_LAYER = -70 };

  explicit KwEMap(RyQMapData *mapData = nullptr, QObject *parent = nullptr,
                  const char *name = nullptr);
  ~KwEMap() override;

  bool addItem(RyQMapItem *item, int layer) override;
  using RyQMap::removeItem;
  bool removeItem(RyQMapItem *item, bool deleteItem) override;
  /// True in both modes, also without map data.
  bool hasPoints() override;
  /// In scan mode the area is collected (nothing while repainting is off)
  /// and repainted by flushChangedArea.
  void updateRect(const RyQRect &rect) override;
  /// Builds tiles from map data in map mode only.
  bool createMapTiles(std::map<QString, ItemList *> *tileLists) override;

  /// Builds the first grid for the bounds of the first points; false once
  /// a grid exists.
  virtual bool setTileBounds(int minX, int minY, int maxX, int maxY);
  /// Puts a point of the scan type into its tile, growing the point extent
  /// and the grid as needed; whether it lay within the extent before.
  virtual bool addTilePoint(const QPoint &point, const QString &scanType);
  /// Every tile starts afresh with its next point (a scan processed again).
  virtual void resetTiles();
  /// Repaints the collected area in every view at once.
  virtual void flushChangedArea();
  virtual void setMapMode(bool isMapMode);
  /// In map mode the map's bounds, otherwise the points' extent.
  virtual RyQRect extent();

  RyQMapRobot *robotItem() const { return myRobotItem.data(); }
  RyQMapPolyDots *dotsItem() const { return myDotsItem.data(); }
  bool isMapMode() const { return myIsMapMode; }
  int tileRowCount() const { return myTileRowCount; }
  int tileColCount() const { return myTileColCount; }
  QRect gridBounds() const { return QRect(QPoint(myGridMinX, myGridMinY), QPoint(myGridMaxX, myGridMaxY)); }
  RyQRect changedArea() const { return myIsChangedAreaEmpty ? RyQRect() : myChangedArea; }
  int tileCount() const;

protected:
  virtual void setTileGrid(int minX, int minY, int maxX, int maxY);
  virtual void growTileGrid(const QPoint &point);
  virtual void copyTileGrid(RyQMapTile ***sourceTiles, int sourceRowCount, int sourceColCount,
                            int sourceMinX, int sourceMinY);
  /// Replaces the grid (freeing the old pointer arrays, not the tiles).
  virtual void setTiles(RyQMapTile ***tiles, int rowCount, int colCount);
  void addChangedArea(const RyQRect &rect);

  int myMinX = 0;
  int myMinY = 0;
  int myMaxX = 0;
  int myMaxY = 0;
  int myGridMinX = 0;
  int myGridMinY = 0;
  int myGridMaxX = 0;
  int myGridMaxY = 0;
  RyQMapTile ***myTiles = nullptr;
  int myTileRowCount = 0;
  int myTileColCount = 0;
  /// Per scan type the tiles made (they belong to the tile layer).
  std::map<QString, QList<RyQMapTile *>> myTileLists;
  QPointer<RyQMapRobot> myRobotItem;
  QPointer<RyQMapPolyDots> myDotsItem;
  RyQRect myChangedArea;
  bool myIsChangedAreaEmpty = false;
  bool myIsMapMode = false;
};

#endif
