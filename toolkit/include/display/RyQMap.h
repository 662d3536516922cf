#ifndef RYQMAP_H
#define RYQMAP_H

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPolygon>
#include <QStringList>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include "RyQDestroyable.h"
#include "RyQRect.h"

class QPainter;
class QTimer;
class RyQCoordDataSubject;
class RyQMapCoordItem;
class RyQMapData;
class RyQMapItem;
class RyQMapPrototypeMgr;
class RyQMapTile;
class RyQMapTileCreatorThread;
class RyQMapUserPrefs;
class RyQMapView;

namespace RyQ {
/// The layer of an item that is on no map.
constexpr int NULL_LAYER_ID = -100;
/// User-interface items: painted last, picked first.
constexpr int UI_LAYER = 100;
} // namespace RyQ

/// The displayable form of one map data subject: the map's items in
/// numbered layers, the scan-point tiles, the selection, and the views that
/// show it.
///
/// Layers: -99 .. -71 background, -70 .. -51 the scan-point tiles of scan
/// type number id + 70, -40 .. -21 the data lines of scan type number
/// id + 40, up to 20 the map data's items, 21 .. 99 robot items (they
/// survive a change of map data), 100 user-interface items.  Lower layers
/// are painted first; picking goes from the top down.
///
/// When its map data is initialized the map builds the tiles (letting the
/// event loop run every 10000 points, under the wait cursor) and one item
/// per map object from the prototypes of the map data's type registry, and
/// then follows the map data's object and point signals.  Items report the
/// areas they change; the map repaints them at once (updateRect) or
/// collects them over 100 ms (scheduleUpdate).
///
/// GUI thread only.  Delete it with destroy().
class RyQMap : public QObject, public RyQDestroyable
{
  Q_OBJECT

public:
  /// What item creation makes (bits).
  enum ObjectCreation
  {
    CREATE_TILES = 1,
    CREATE_DATA_LINE_ITEMS = 2,
    CREATE_MAP_DATA_ITEMS = 4,
    CREATE_OTHER_ITEMS = 8,
    CREATE_ALL = 255
  };

  /// A list of items, in the order added.
  typedef QList<RyQMapItem *> ItemList;

  enum
  {
    MIN_TILE_ROW_COUNT = 3,
    MIN_TILE_COL_COUNT = 3
  };

  RyQMap(RyQMapData *mapData = nullptr, QObject *parent = nullptr, const char *name = nullptr,
         bool freePointsAfterTiles = false, int creationMode = CREATE_ALL);
  ~RyQMap() override;

  void destroy() override;
  virtual RyQMapData *mapData();
  virtual void setMapData(RyQMapData *mapData, int creationMode = CREATE_ALL);
  virtual RyQMapUserPrefs *userPrefs(bool readNow = false);
  virtual bool addItem(RyQMapItem *item, int layer);
  /// Detaches and deletes.
  virtual bool removeItem(RyQMapItem *item);
  /// Detaches without deleting.
  virtual bool takeItem(RyQMapItem *item);
  virtual bool setSelection(RyQMapCoordItem *item, bool emitSignal = true);
  virtual bool selectItem(RyQMapCoordItem *item, bool emitSignal = true);
  virtual bool deselectItem(RyQMapCoordItem *item, bool emitSignal = true);
  virtual void clearSelection(bool emitSignal = true);
  virtual int selectedCount();
  virtual const ItemList *selectedItems();
  virtual const QList<RyQCoordDataSubject *> *selectedSubjects();
  virtual int selectItemsIn(RyQMapView *view, const RyQRect &rect, bool selectableOnly = true,
                            bool includeMapDataItems = false);
  virtual RyQMapItem *findItemAt(RyQMapView *view, const RyQRect &rect,
                                 bool selectableOnly = true, bool includeScanPointLayers = false);
  virtual RyQMapCoordItem *findItem(const QString &name, const QString &type, int robotId);
  virtual RyQMapCoordItem *findItemById(int id);
  /// The tiles meeting the rectangle, top layer and last added first.
  virtual ItemList tilesIn(const RyQRect &rect, bool excludeTiles = false);
  /// The items of the type, found by its prototype in the registry given
  /// (a robot's items are made from its toolkit's registry) or else in the
  /// map data's own.
  virtual ItemList itemsOfType(const QString &type, RyQMapPrototypeMgr *registry = nullptr);
  virtual bool removeRobotItems(int robotId);
  virtual bool addView(RyQMapView *view);
  virtual bool removeView(RyQMapView *view);
  virtual QList<RyQMapView *> views();
  virtual bool isViewed();
  virtual QList<int> layerIds();
  virtual bool hasPoints();
  virtual QString scanTypeOfLayer(int layer);
  /// Paints the map for one view; rect is in map coordinates.
  virtual void draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level);
  /// Asks every view to repaint the area (later, from the event loop).
  virtual void updateRect(const RyQRect &rect);
  /// Collects the area and repaints it on the next 100 ms tick.
  virtual void scheduleUpdate(const RyQRect &rect);
  /// Repaints the area in every view at once.
  virtual void repaintRect(const RyQRect &rect);
  virtual void setUpdatesEnabled(bool isEnabled);
  virtual void repaintViews();
  virtual void setBoundsChanged(bool isChanged);
  virtual bool isBoundsChanged();
  /// The union of the visible items' bounds from minLayer up (UI layer
  /// left out); with the null layer it is also written into the map data.
  virtual RyQRect boundingRect(int minLayer = RyQ::NULL_LAYER_ID);
  virtual bool setTileParams(int mainRowCount, int mainColCount, int mainSubdivideThreshold,
                             int subRowCount, int subColCount, int subSubdivideThreshold);
  virtual void stopTileBuilder();
  virtual void createMapItems(int creationMode);
  virtual bool isValidLayer(int layer);
  virtual bool removeItem(RyQMapItem *item, bool deleteItem);
  virtual bool createMapTiles(std::map<QString, ItemList *> *tileLists);
  virtual bool createMapTiles(ItemList *tileList, const QString &scanType, int layer);
  virtual void createDataLineItems();
  virtual void createObjectItems(bool mapDataItems);
  virtual void createItemsOfType(const QString &type);
  /// Removes the layer (deleting its list, and its items when the list
  /// owns them); a replacement list is installed under the same id.
  virtual void removeLayer(int layer, ItemList *replacement = nullptr,
                           bool ownsItems = false);

  /// Bins one point into the grid: the cell's tile, made on first use.
  /// With cellCounts (rows * cols counts, row by row), a new tile reserves
  /// room for its cell's count of points at once.
  RyQMapTile *createTile(const QPoint &point, const QString &scanType, RyQMapTile ***grid,
                         int layer, int rows, int cols, int cellWidth, int cellHeight, int minX,
                         int minY, bool updateBounds, bool *isCreated, int resolution,
                         const std::vector<qsizetype> *cellCounts = nullptr);
  /// The grid cell a point falls in; points beyond the extent go to the
  /// edge rows and columns.
  static void findCell(const QPoint &point, int rows, int cols, int cellWidth, int cellHeight,
                       int minX, int minY, int *row, int *col);
  /// An array of rows null row pointers.
  RyQMapTile ***newTileRows(int rows);
  /// Frees the row arrays and the array (not the tiles).
  void deleteTiles(RyQMapTile ***grid, int rows);
  /// Collects the grid's tiles into the list, replacing dense ones by
  /// composites.
  void collectTiles(RyQMapTile ***grid, int rows, int cols, int cellWidth, int cellHeight,
                    ItemList *tileList);

  /// Notes points of the scan type that were just added to the map data or
  /// removed from it, before the data announces its point change.  When
  /// the change arrives and every noted type's tile grid is still the one
  /// its tiles were built on, only the tiles of the grid cells that the
  /// noted points fall in are built again, in place; otherwise, or when a
  /// change arrives that nobody noted, all tiles are built again.  Either
  /// way the tiles come out the same.
  virtual void notePointsChanged(const QString &scanType, const QPolygon &points);

  /// The items of a layer, or null.
  const ItemList *layerItems(int layer) const;
  /// Called by an item's destructor: forget it without touching it.
  void forgetItem(RyQMapItem *item);
  bool isSleeping() const { return myIsSleeping; }
  bool isDestroyRequested() const { return myIsDestroyRequested; }
  bool isWaitCursorShown() const { return myIsWaitCursorShown; }
  RyQMapTileCreatorThread *tileBuilder() const { return myThread; }
  /// How many points have been binned since the event loop last ran (so
  /// that it runs every 10000 points).
  enum { EVENT_LOOP_POINT_INTERVAL = 10000 };

  static bool isScanPointLayer(int layer) { return layer >= -70 && layer <= -51; }
  static bool isScanLineLayer(int layer) { return layer >= -40 && layer <= -21; }

public slots:
  void createMapItems();
  void setMapTiles();
  virtual void setMapTiles(int creationMode);
  virtual void handleDataObjectAdded(const QString &type, int id);
  virtual void handleDataObjectRemoved(const QString &type, int id);
  virtual void handleDataPointsChanged(int flag);
  virtual void save();
  virtual void saveAs(const QString &fileName, const QString &sourceName,
                      const QString &sourceFileName);
  virtual void processChanges();
  virtual void handleScheduleUpdateTimeout();
  virtual void handleMapDataDestroyed();

signals:
  void mapDataSet();
  void aboutToCreateMapItems();
  void mapItemsCreated();
  void selectionChanged();
  void layerAdded(int layer);
  /// processChanges handed the points erased on the tiles to the map
  /// data: they are the data's from now on.
  void changesProcessed();

protected:
  void customEvent(QEvent *event) override;
  /// The deferred deletion that destroy() asked for: a map of many items
  /// lets go of them in parts and is deleted after the last.
  bool event(QEvent *event) override;

  struct Layer
  {
    ItemList myItems;
    bool myOwnsItems = false;
  };
  typedef std::map<int, std::unique_ptr<Layer>> LayerTable;

  /// What the destructor does first, once: the tile builder stops, the map
  /// data's changes no longer reach the map, the items are unlinked and the
  /// layers, with the items they own, go.
  void beginDeletion();
  /// Deletes the items that are the map's children, first to last, until
  /// the deadline has passed; true once none is left.
  bool deleteItemsUntil(const QDeadlineTimer &deadline);

  /// The grid a scan type's tiles are built on, from the scan type's
  /// extent and the tile parameters.
  struct TileGrid
  {
    int minX = 0;
    int minY = 0;
    int rows = 0;
    int cols = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int resolution = 0;
    int mainThreshold = 0;
    int subRows = 0;
    int subCols = 0;
    int subThreshold = 0;

    bool operator==(const TileGrid &other) const;
    /// The index of the cell a point falls in, row by row.
    int cellOf(const QPoint &point) const;
  };

  /// The grid of the scan type for the map data's present extent; the
  /// data is locked by the caller.
  TileGrid tileGridOf(RyQMapData *mapData, const char *scanType) const;
  /// Builds again, in place, the tiles of the cells noted since the last
  /// point change; false (nothing changed) when all tiles must be built.
  bool updateNotedTiles();
  /// Forgets the noted cells.
  void forgetNotedPoints();
  /// Notes the points erased on the tiles, which processChanges is about to
  /// hand to the map data, so that their tiles are built again too.
  void noteErasedPoints();
  /// Finishes the tile of one grid cell as the binning leaves it: deleted
  /// when empty, replaced by a composite when dense.
  RyQMapTile *finishCellTile(RyQMapTile *cell, bool isSplit);

  /// The layer's record, made (with layerAdded) when it has none.
  Layer *findOrAddLayer(int layer);
  Layer *findLayer(int layer) const;
  /// Deletes the record, and its items when it owns them.
  void deleteLayer(std::unique_ptr<Layer> &layer);
  void showWaitCursor();
  void hideWaitCursor();
  /// Runs the event loop once with the map marked sleeping.
  void sleepAndProcessEvents();
  /// Whether tile building may go on.
  bool isBuildingAllowed();
  /// Drops the item from the selection lists without touching the item.
  void forgetSelected(RyQMapItem *item);
  /// Widens every scan type's extent of the map data to hold the rect.
  void extendMapDataBounds(const RyQRect &rect);

  LayerTable myLayers;
  QPointer<RyQMapData> myMapDataPtr;
  RyQMapUserPrefs *myUserPrefs;
  QList<RyQMapView *> myViews;
  int myMainTileRowCount;
  int myMainTileColCount;
  int myMainTileSubdivideThreshold;
  int mySubTileRowCount;
  int mySubTileColCount;
  int mySubTileSubdivideThreshold;
  RyQMapTileCreatorThread *myThread;
  bool myIsFreePointsAfterTiles;
  int myCreationMode;
  bool myIsChangingMapData;
  ItemList mySelectedItems;
  QList<RyQCoordDataSubject *> mySelectedSubjects;
  bool myIsUpdatesEnabled;
  RyQRect myScheduledRect;
  QTimer *myScheduledUpdateTimer;
  bool myIsBoundsChanged;
  RyQRect myDeferredRect;
  bool myIsWaitCursorShown;
  bool myIsSleeping;
  bool myIsDestroyRequested;
  bool myIsDeleting;
  /// Set while the items go in parts.
  bool myIsReleaseUnderWay = false;
  /// The grids of the tiles shown, by scan type, and the scan types they
  /// were built for; those of a build in progress wait in the pending table.
  std::map<QString, TileGrid> myTileGrids;
  std::map<QString, TileGrid> myPendingTileGrids;
  QStringList myTileGridScanTypes;
  /// Cells (one flag per cell of the grid they were noted on) whose points
  /// changed, by scan type; myIsNotedPointsUsable is false when a noted
  /// type had no grid.
  struct NotedCells
  {
    TileGrid grid;
    std::vector<quint8> cells;
  };
  std::map<QString, NotedCells> myNotedCells;
  bool myIsNotedPointsUsable = true;
};

#endif // RYQMAP_H
