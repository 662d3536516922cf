#ifndef RYQMAP_H
#define RYQMAP_H

#include <QList>
#include <QObject>
#include <QPointer>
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
  virtual ItemList itemsOfType(const QString &type);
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

  struct Layer
  {
    ItemList myItems;
    bool myOwnsItems = false;
  };
  typedef std::map<int, std::unique_ptr<Layer>> LayerTable;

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
};

#endif // RYQMAP_H
