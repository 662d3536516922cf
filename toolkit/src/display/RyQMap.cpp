/*
 * Keeps the map's items in numbered layers, builds scan-point tiles from the map data, and draws,
 * picks and selects items for the attached views. A build starts in createMapItems();
 * createMapTiles() bins the points into a grid of tiles, and setMapTiles() moves the finished
 * lists into the layers and clones the other items from prototypes. Later point changes rebuild
 * just the noted grid cells where the recorded grid still fits, or else go through a whole build.
 * A build processes events between passes, so its state flags have to be checked again after each
 * pass.
 */
#include "RyQMap.h"

#include <QApplication>
#include <QCursor>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "RyLog.h"
#include "RyQCoordDataSubject.h"
#include "RyQEmitSignalEvent.h"
#include "RyQGlobal.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapTile.h"
#include "RyQMapTileComposite.h"
#include "RyQMapTileCreatorThread.h"
#include "RyQMapUserPrefs.h"
#include "RyQMapView.h"
#include "RyQReleaseInParts.h"

namespace {

const int SCHEDULE_INTERVAL_MS = 100;
// Layers -99 to 20 are the ones setMapData() empties. removeRobotItems() works only above them.
const int VALID_LAYER_MIN = -99;
const int VALID_LAYER_MAX = 20;
// The scan type at index i of scanTypeList() has its tiles in layer -70 + i, so -70 to -51 leaves
// room for 20 types.
const int FIRST_SCAN_POINT_LAYER = -70;
const int LAST_SCAN_POINT_LAYER = -51;
const int COLLECT_ROWS_PER_PASS = 11;

// Returns an owned string; callers keep it in a local variable for as long as they use its
// c_str(), since a pointer into a temporary would dangle.
std::string toBytes(const QString &text)
{
  std::string bytes;
  RyQ::toStdString(&bytes, text);
  return bytes;
}

// One infinite side is enough. boundingRect() leaves such items out, as a union with them could
// not be turned into int coordinates.
bool hasInfiniteSide(const RyQRect &r)
{
  const double inf = std::numeric_limits<double>::infinity();
  return r.left() == -inf || r.right() == inf || r.top() == -inf || r.bottom() == inf;
}

// A rectangle without width or without height counts as empty however long its other side is: left
// 5, right 5, top 0, bottom 900 is empty.
bool isEmptyRect(const RyQRect &r)
{
  return r.left() == r.right() || r.top() == r.bottom();
}

} // namespace

// Null map data is allowed; no items are then built until setMapData(). When connectInitialized()
// returns true the items are created here at once, otherwise that is left to the slot passed to
// it.
RyQMap::RyQMap(RyQMapData *mapData, QObject *parent, const char *name, bool freePointsAfterTiles,
               int creationMode)
  : QObject(parent),
    myUserPrefs(nullptr),
    myMainTileRowCount(100),
    myMainTileColCount(100),
    myMainTileSubdivideThreshold(100),
    mySubTileRowCount(3),
    mySubTileColCount(3),
    mySubTileSubdivideThreshold(100),
    myThread(nullptr),
    myIsFreePointsAfterTiles(freePointsAfterTiles),
    myCreationMode(creationMode),
    myIsChangingMapData(false),
    myIsUpdatesEnabled(true),
    myScheduledUpdateTimer(nullptr),
    myIsBoundsChanged(true),
    myIsWaitCursorShown(false),
    myIsSleeping(false),
    myIsDestroyRequested(false),
    myIsDeleting(false)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  myMapDataPtr = mapData;
  if (mapData != nullptr) {
    disconnect(mapData, &QObject::destroyed, this, &RyQMap::handleMapDataDestroyed);
    connect(mapData, &QObject::destroyed, this, &RyQMap::handleMapDataDestroyed);
    if (mapData->connectInitialized(this, SLOT(createMapItems())))
      createMapItems();
  }
}

RyQMap::~RyQMap()
{
  beginDeletion();
}

// Reached from event() or from the destructor, and does its work once. The flag is set first
// because it also turns forgetItem() off, so items deleted from here on do not touch lists that
// are being taken apart.
void RyQMap::beginDeletion()
{
  if (myIsDeleting)
    return;
  myIsDeleting = true;
  showWaitCursor();
  stopTileBuilder();
  // Deleted here and not left to QObject: the event loop can run between the parts of a release,
  // and a timeout would still send updates to the views.
  if (myScheduledUpdateTimer != nullptr) {
    qDebug("myScheduledUpdateTimer::dtor timer %s id = %i",
           qPrintable(myScheduledUpdateTimer->objectName()), myScheduledUpdateTimer->timerId());
    delete myScheduledUpdateTimer;
    myScheduledUpdateTimer = nullptr;
  }
  // The map data's changes make no items any more.
  if (myMapDataPtr)
    disconnect(myMapDataPtr, nullptr, this, nullptr);
  // Items still linked to the map are deleted after this, in parts or by
  // QObject after the destructor's body; they must not call back into a map
  // that is going.
  for (QObject *child : children()) {
    RyQMapItem *item = dynamic_cast<RyQMapItem *>(child);
    if (item != nullptr && item->map() == this)
      item->setMap(nullptr);
  }
  mySelectedItems.clear();
  mySelectedSubjects.clear();
  // Only layers that own their items delete them here. Items of the other layers are children of
  // the map through addItem() and remain for deleteItemsUntil() or QObject.
  for (auto &entry : myLayers)
    deleteLayer(entry.second);
  myLayers.clear();
  hideWaitCursor();
}

// Offers only the children that are map items; other child objects are left to QObject's
// destructor.
bool RyQMap::deleteItemsUntil(const QDeadlineTimer &deadline)
{
  return RyQReleaseInParts::deleteChildrenUntil(this, deadline, [](QObject *child) {
    return dynamic_cast<RyQMapItem *>(child) != nullptr;
  });
}

// Treats only the event posted by deleteLater() specially. Returning true without calling
// QObject::event() swallows it, so the map lives on. Without an earlier destroy() the event goes
// straight to QObject, and the destructor does the clean-up.
bool RyQMap::event(QEvent *event)
{
  if (event == nullptr || event->type() != QEvent::DeferredDelete)
    return QObject::event(event);
  // The parts under way delete the map after the last.
  if (myIsReleaseUnderWay)
    return true;
  // A map of many items, let go of by destroy(), lets go of them in parts
  // (RyQReleaseInParts), so that closing its window does not hold the
  // event loop; it is deleted after the last.
  if (myIsDestroyRequested) {
    beginDeletion();
    // False means that items are left: the event is swallowed and the release goes on in parts.
    // True falls through to QObject::event(), which deletes the map now.
    if (!RyQReleaseInParts::releaseThenDelete(
            this, [this](const QDeadlineTimer &deadline) { return deleteItemsUntil(deadline); })) {
      myIsReleaseUnderWay = true;
      return true;
    }
  }
  return QObject::event(event);
}

// ---- Binding to the map data ----------------------------------------------

void RyQMap::destroy()
{
  // Set before anything else, since isBuildingAllowed() and createMapItems() read it: a running
  // build stops at its next check and no new one starts.
  myIsDestroyRequested = true;
  hideWaitCursor();
  if (myThread != nullptr)
    myThread->requestQuit();
  if (myMapDataPtr)
    myMapDataPtr->disconnectPrototypes();
  // Sleeping means that a build further up the call stack is processing events, so the map must
  // outlive this call. Clearing the data stops the build, and createMapItems() queues the deletion
  // once the build has returned to it.
  if (myIsSleeping) {
    qDebug("RyQMap::destroy cannot destroy sleeping map %s",
           myMapDataPtr ? RyLog::escaped(qPrintable(myMapDataPtr->mapId().toQString())).c_str()
                        : "NULL");
    myMapDataPtr = nullptr;
    return;
  }
  deleteLater();
}

RyQMapData *RyQMap::mapData()
{
  return myMapDataPtr;
}

// Setting the same data again does nothing, but null goes through and empties the map data layers.
// While myIsChangingMapData is set, createMapTiles() and setMapTiles() give up, so tiles of the
// old data are not installed during the change.
void RyQMap::setMapData(RyQMapData *mapData, int creationMode)
{
  if (mapData != nullptr && mapData == myMapDataPtr)
    return;
  myIsChangingMapData = true;
  stopTileBuilder();
  if (myMapDataPtr)
    disconnect(myMapDataPtr, nullptr, this, nullptr);
  hideWaitCursor();

  myMapDataPtr = mapData;
  // The recorded grids and noted cells describe tiles of the old data; kept, they could be matched
  // against tiles that are gone.
  myTileGrids.clear();
  myTileGridScanTypes.clear();
  forgetNotedPoints();
  emit mapDataSet();
  myIsChangingMapData = false;
  myCreationMode = creationMode;

  // The items of the old map data go; robot and UI items stay.  Each leaves
  // the selection before it is deleted.
  for (auto &entry : myLayers) {
    // Leaving the loop here relies on the layers coming in ascending order of id.
    if (entry.first > VALID_LAYER_MAX)
      break;
    if (entry.first < VALID_LAYER_MIN)
      continue;
    ItemList items;
    // Moved out first, so that an item calling forgetItem() while it is deleted changes the
    // emptied list and not the one being walked.
    items.swap(entry.second->myItems);
    const bool isOwning = entry.second->myOwnsItems;
    for (RyQMapItem *item : std::as_const(items)) {
      forgetSelected(item);
      if (!isOwning) {
        item->setMap(nullptr);
        item->setLayer(RyQ::NULL_LAYER_ID);
      }
      delete item;
    }
  }

  if (mapData != nullptr) {
    disconnect(mapData, &QObject::destroyed, this, &RyQMap::handleMapDataDestroyed);
    connect(mapData, &QObject::destroyed, this, &RyQMap::handleMapDataDestroyed);
    if (mapData->connectInitialized(this, SLOT(createMapItems())))
      createMapItems();
  }
}

// The slot handed to connectInitialized() carries no argument, so the mode is the one kept by the
// constructor or by setMapData().
void RyQMap::createMapItems()
{
  createMapItems(myCreationMode);
}

void RyQMap::createMapItems(int creationMode)
{
  // A map on its way out (its deletion already queued) builds nothing:
  // the event processing of a build could delete it under the builder.
  if (myIsDestroyRequested)
    return;
  if (!RYQ_ASSERT(myMapDataPtr && myMapDataPtr->isInitialized())) {
    hideWaitCursor();
    return;
  }
  // A builder that is still set means a build is under way, perhaps further up this call stack, or
  // that stopTileBuilder() gave up waiting. A second one would overwrite the pointer to the first.
  if (!RYQ_ASSERT(myThread == NULL)) {
    hideWaitCursor();
    return;
  }
  showWaitCursor();
  emit aboutToCreateMapItems();
  if (creationMode & CREATE_TILES) {
    // createMapTiles() records a grid here for each scan type it finishes; leftovers of an
    // abandoned build must not be taken over by setMapTiles().
    myPendingTileGrids.clear();
    myThread = new RyQMapTileCreatorThread(this, creationMode);
    // A plain call of run(), so the build is executed on the calling thread and has ended,
    // finished or given up, when the next line is reached.
    myThread->run();
    stopTileBuilder();
  } else {
    setMapTiles(creationMode);
  }
  if (myIsDestroyRequested) {
    qDebug("RyQMap::createMapItems() map was deleted while tiles were created");
    hideWaitCursor();
    // Processing events may carry out a deletion that is already queued. The guarded pointer then
    // turns null, and deleteLater() is not called on a dead object.
    QPointer<RyQMap> self(this);
    QCoreApplication::processEvents();
    if (self)
      deleteLater();
  }
}

// Events of other kinds go to QObject, and signal events with another id are dropped. A
// tiles-created event without a parameter counts as CREATE_ALL.
void RyQMap::customEvent(QEvent *event)
{
  if (!RYQ_ASSERT(event != NULL))
    return;
  RyQEmitSignalEvent *signalEvent = RyQEmitSignalEvent::fromEvent(event);
  if (signalEvent == nullptr) {
    QObject::customEvent(event);
    return;
  }
  if (signalEvent->getSignalId() != RyQMapTileCreatorThread::TILES_CREATED_SIGNAL_ID)
    return;
  QVariant *mode = signalEvent->getSignalParam();
  setMapTiles(mode != nullptr ? mode->toInt() : CREATE_ALL);
}

void RyQMap::setMapTiles()
{
  setMapTiles(CREATE_ALL);
}

// Installs the result of a build: tile layers first, then the kinds of items whose bits are set in
// the mode. The map data stays locked from the lock() below until just before the final signal, so
// each early return after it has to unlock.
void RyQMap::setMapTiles(int creationMode)
{
  RyQMapData *mapData = myMapDataPtr;
  if (mapData == nullptr) {
    qDebug("RyQMap::setMapTiles() map data was deleted before tiles set");
    hideWaitCursor();
    return;
  }
  mapData->lock("RyQMap::setMapTiles()");
  // A mode other than 0 needs the builder. Mode 0, which handleDataPointsChanged() uses for flag
  // 0, makes no items but still renews the connections and repaints.
  if (myThread == nullptr && creationMode != 0) {
    qDebug("RyQMap::setMapTiles() map was deleted before tiles set");
    hideWaitCursor();
    mapData->unlock("RyQMap::setMapTiles() - 1");
    return;
  }
  if (myIsChangingMapData) {
    hideWaitCursor();
    mapData->unlock("RyQMap::setMapTiles() - 2");
    return;
  }
  // From here on updateRect() only gathers areas in myDeferredRect; they are repainted together
  // when updates are turned on again.
  setUpdatesEnabled(false);

  if (creationMode & CREATE_TILES) {
    myTileGrids.clear();
    myTileGridScanTypes.clear();
    // The whole range is emptied, not just the layers of the present types. If the data goes from
    // three scan types to one, the tiles in layers -69 and -68 would otherwise stay.
    for (int layer = FIRST_SCAN_POINT_LAYER; layer <= LAST_SCAN_POINT_LAYER; ++layer) {
      auto it = myLayers.find(layer);
      if (it != myLayers.end()) {
        deleteLayer(it->second);
        myLayers.erase(it);
      }
    }
    RyQMapTileCreatorThread::TileListMap *lists = myThread->tileLists();
    if (!RYQ_ASSERT(lists != NULL)) {
      qDebug("RyQMap::setMapTiles() error getting the map tile lists from the helper thread");
    } else {
      const QStringList scanTypes = mapData->scanTypeList();
      // Grids and type list change over together with the tiles, so that updateNotedTiles()
      // compares against the grid the shown tiles were built on.
      myTileGrids.swap(myPendingTileGrids);
      myTileGridScanTypes = scanTypes;
      for (int i = 0; i < scanTypes.size(); ++i) {
        auto found = lists->find(scanTypes.at(i));
        ItemList *tileList = found != lists->end() ? found->second : nullptr;
        if (!RYQ_ASSERT(tileList != NULL))
          continue;
        std::unique_ptr<Layer> layer(new Layer);
        layer->myOwnsItems = true;
        // The swap leaves the builder's list empty, so each tile has one owner.
        layer->myItems.swap(*tileList);
        auto old = myLayers.find(i + FIRST_SCAN_POINT_LAYER);
        if (old != myLayers.end())
          deleteLayer(old->second);
        myLayers[i + FIRST_SCAN_POINT_LAYER] = std::move(layer);
      }
    }
  }
  if (creationMode & CREATE_DATA_LINE_ITEMS)
    createDataLineItems();
  if (creationMode & CREATE_MAP_DATA_ITEMS)
    createObjectItems(true);
  if (creationMode & CREATE_OTHER_ITEMS)
    createObjectItems(false);

  // Runs after each build, so the old connections go first. Otherwise a second build would connect
  // the slots twice, and one added object would get two items.
  disconnect(mapData, &RyQMapData::objectAdded, this, &RyQMap::handleDataObjectAdded);
  disconnect(mapData, &RyQMapData::objectRemoved, this, &RyQMap::handleDataObjectRemoved);
  disconnect(mapData, &RyQMapData::pointsChanged, this, &RyQMap::handleDataPointsChanged);
  connect(mapData, &RyQMapData::objectAdded, this, &RyQMap::handleDataObjectAdded);
  connect(mapData, &RyQMapData::objectRemoved, this, &RyQMap::handleDataObjectRemoved);
  connect(mapData, &RyQMapData::pointsChanged, this, &RyQMap::handleDataPointsChanged);

  // updateNotedTiles() refuses to work when this flag is set, because it has to read the points
  // again.
  if (myIsFreePointsAfterTiles)
    mapData->freePoints();
  setUpdatesEnabled(true);
  hideWaitCursor();
  updateRect(mapData->boundingRect(nullptr));
  mapData->unlock("RyQMap::setMapTiles() - 3");
  // Emitted after the unlock, so the slots run without this method's lock on the data.
  emit mapItemsCreated();
}

void RyQMap::createDataLineItems()
{
  if (!myMapDataPtr)
    return;
  const QStringList scanTypes = myMapDataPtr->scanTypeList();
  for (const QString &scanType : scanTypes) {
    const std::string bytes = toBytes(scanType);
    createItemsOfType(myMapDataPtr->getDataLineType(bytes.c_str()));
  }
}

// A type belongs to just one of the two passes, true or false. Data line types are left out of
// both, since createDataLineItems() makes their items and they would otherwise appear twice.
void RyQMap::createObjectItems(bool mapDataItems)
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  RyQMapPrototypeMgr *registry = myMapDataPtr->getPrototypeMgr();
  const QStringList types = registry->registeredTypes();
  for (const QString &type : types)
    if (!myMapDataPtr->isDataLineType(type) && registry->isMapDataItem(type) == mapDataItems)
      createItemsOfType(type);
}

// Clones the type's prototype once for each object of the type. When the prototype is hidden the
// items are still added to their layers and just not shown. An empty type, or one without a
// prototype, adds nothing.
void RyQMap::createItemsOfType(const QString &type)
{
  if (!myMapDataPtr || type.isEmpty())
    return;
  RyQMapCoordItem *prototype = myMapDataPtr->getPrototypeMgr()->itemPrototype(type);
  if (prototype == nullptr)
    return;
  const QList<RyQCoordDataSubject *> subjects = myMapDataPtr->objects(type, true);
  for (RyQCoordDataSubject *subject : subjects) {
    RyQMapCoordItem *item = prototype->clone(subject);
    if (item == nullptr)
      continue;
    addItem(item, item->layer());
    if (prototype->isVisible())
      item->show();
  }
}

void RyQMap::handleDataObjectAdded(const QString &type, int id)
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  // The notice comes after the change: the object may have been taken out
  // again meanwhile (an undo and a redo handled before the notices), and
  // the notice of its removal follows.
  RyQCoordDataSubject *subject = myMapDataPtr->findObject(type, id);
  if (subject == nullptr)
    return;
  // Looked up by the type of the object found, not by the type in the notice.
  RyQMapCoordItem *prototype = myMapDataPtr->getPrototypeMgr()->itemPrototype(subject->getType());
  if (!RYQ_ASSERT(prototype != NULL))
    return;
  RyQMapCoordItem *newItem = prototype->clone(subject);
  if (!RYQ_ASSERT(newItem != NULL))
    return;
  addItem(newItem, newItem->layer());
  // The item of a hidden prototype is in its layer by now, but is neither shown nor selected.
  if (!prototype->isVisible())
    return;
  if (myIsUpdatesEnabled) {
    newItem->show();
    selectItem(newItem, true);
  } else {
    newItem->setVisible(true);
  }
}

void RyQMap::handleDataObjectRemoved(const QString &, int id)
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  RyQMapCoordItem *item = findItemById(id);
  // Finding no item is normal: a type without a prototype never got one from createItemsOfType().
  if (item == nullptr)
    return;
  // removeItem() also deletes the item, so it must not be used afterwards.
  item->setVisible(false);
  removeItem(item);
}

// A flag other than 0 asks for new tiles: the partial update is tried first, and a whole tile
// build follows if it declines. Flag 0 ends in createMapItems(0), which makes no items.
void RyQMap::handleDataPointsChanged(int flag)
{
  if (myThread != nullptr) {
    qWarning("RyQMap::handleDataPointsChanged() changes already in progress");
    forgetNotedPoints();
    return;
  }
  // The tiles are built again from the data: points erased on the old
  // tiles go to the data first, or they would come back.
  if (flag != 0 && myMapDataPtr) {
    // Has to come before processChanges(), which clears the removed points from the tiles. After
    // that their cells could not be found, and the partial update would leave those tiles as they
    // were.
    if (!myNotedCells.empty())
      noteErasedPoints();
    processChanges();
  }
  // A change whose points were noted rebuilds only the tiles it touched.
  if (flag != 0 && (flag & RyQMapData::POINTS_CHANGE_FAILED) == 0 && updateNotedTiles())
    return;
  forgetNotedPoints();
  createMapItems(flag != 0 ? CREATE_TILES : 0);
}

// Clearing the pointer makes isBuildingAllowed() fail, so a build that is processing events ends
// at its next check. The views keep their centre and go back to scale 1.0.
void RyQMap::handleMapDataDestroyed()
{
  if (myThread != nullptr)
    myThread->requestQuit();
  myMapDataPtr = nullptr;
  for (RyQMapView *view : std::as_const(myViews))
    if (RYQ_ASSERT(view != NULL))
      view->setScale(view->center(), 1.0);
}

// Gathers the points erased on the tiles, layer by layer, and removes them from the map data with
// one call per scan type. The signal comes once at the end, and only if something was handed over.
void RyQMap::processChanges()
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  bool isHandedOver = false;
  for (auto &entry : myLayers) {
    if (!isScanPointLayer(entry.first))
      continue;
    QPolygon removed;
    QString scanType;
    bool isFound = false;
    const ItemList &tiles = entry.second->myItems;
    for (int i = static_cast<int>(tiles.size()) - 1; i >= 0; --i) {
      RyQMapTile *tile = dynamic_cast<RyQMapTile *>(tiles.at(i));
      if (tile == nullptr)
        continue;
      // The tiles of one layer are built for one scan type, so the name of the first tile met
      // serves for the whole layer.
      if (!isFound) {
        scanType = tile->name();
        isFound = true;
      }
      const QPolygon points = tile->removedPoints();
      if (!points.isEmpty()) {
        removed += points;
        // Cleared once copied, so that the next call does not hand the same points over again.
        tile->clearRemoved();
      }
    }
    if (!removed.isEmpty() && isFound) {
      const std::string bytes = toBytes(scanType);
      myMapDataPtr->removePoints(removed, bytes.c_str());
      isHandedOver = true;
    }
  }
  if (isHandedOver)
    emit changesProcessed();
}

void RyQMap::save()
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  clearSelection(true);
  // Erased points are known only to the tiles until this call; without it the saved map would
  // still contain them.
  processChanges();
  // Checked again because slots of changesProcessed() have run meanwhile and may have taken the
  // data away.
  if (myMapDataPtr)
    myMapDataPtr->save();
}

void RyQMap::saveAs(const QString &fileName, const QString &sourceName,
                    const QString &sourceFileName)
{
  if (!RYQ_ASSERT(myMapDataPtr))
    return;
  clearSelection(true);
  processChanges();
  if (myMapDataPtr)
    myMapDataPtr->saveAs(fileName, sourceName, sourceFileName);
}

RyQMapUserPrefs *RyQMap::userPrefs(bool readNow)
{
  // Created on the first call and then kept, so readNow has an effect only on that call.
  if (myUserPrefs == nullptr)
    myUserPrefs = new RyQMapUserPrefs(QString(), readNow, this, nullptr);
  return myUserPrefs;
}

// ---- Items ------------------------------------------------------------------

RyQMap::Layer *RyQMap::findLayer(int layer) const
{
  auto it = myLayers.find(layer);
  return it != myLayers.end() ? it->second.get() : nullptr;
}

// A new layer is entered in the map before layerAdded() is emitted, so that slots can already find
// it. The returned pointer stays good while further layers are added, since each layer is a heap
// object of its own.
RyQMap::Layer *RyQMap::findOrAddLayer(int layer)
{
  Layer *found = findLayer(layer);
  if (found != nullptr)
    return found;
  std::unique_ptr<Layer> created(new Layer);
  found = created.get();
  myLayers[layer] = std::move(created);
  emit layerAdded(layer);
  return found;
}

// Leaves a null entry behind, which the callers erase, replace or clear. If the layer does not own
// its items only the list goes, and the items live on. The list is emptied before the first
// delete, so that callbacks from dying items do not disturb the loop.
void RyQMap::deleteLayer(std::unique_ptr<Layer> &layer)
{
  if (!layer)
    return;
  if (layer->myOwnsItems) {
    ItemList items;
    items.swap(layer->myItems);
    for (RyQMapItem *item : std::as_const(items)) {
      forgetSelected(item);
      delete item;
    }
  }
  layer.reset();
}

// Points into the layer itself, so it follows later changes and dangles once the layer is removed.
// Null means that there is no such layer.
const RyQMap::ItemList *RyQMap::layerItems(int layer) const
{
  Layer *found = findLayer(layer);
  return found != nullptr ? &found->myItems : nullptr;
}

// The item must not be on a map yet. The map becomes its QObject parent and so deletes it in the
// end, unless removeItem() or takeItem() comes first. The layer id is stored in the item because
// removal looks the list up by it.
bool RyQMap::addItem(RyQMapItem *item, int layer)
{
  if (!RYQ_ASSERT((item != NULL) && (item->map() == NULL) && (layer > RyQ::NULL_LAYER_ID)))
    return false;
  Layer *list = findOrAddLayer(layer);
  // Appending makes the newest item the last to be drawn in its layer and the first that
  // findItemAt() tries there.
  list->myItems.append(item);
  item->setMap(this);
  item->setLayer(layer);
  item->setParent(this);

  const RyQRect &bounds = item->boundingRect();
  if (!isEmptyRect(bounds) && myMapDataPtr)
    extendMapDataBounds(bounds);
  return true;
}

// Unites the extent of each scan type with the item's bounds when they reach beyond the whole map.
// tileGridOf() derives its grid from that extent, so a widened one can make updateNotedTiles()
// decline and lead to a whole build.
void RyQMap::extendMapDataBounds(const RyQRect &bounds)
{
  RyQMapData *mapData = myMapDataPtr;
  const RyQRect all = mapData->boundingRect(nullptr);
  if (bounds.left() >= all.left() && bounds.right() <= all.right() && bounds.top() >= all.top() &&
      bounds.bottom() <= all.bottom())
    return;
  const QStringList scanTypes = mapData->scanTypeList();
  for (const QString &scanType : scanTypes) {
    const std::string bytes = toBytes(scanType);
    const RyQRect united = mapData->boundingRect(bytes.c_str()).unite(bounds);
    mapData->setMinPos(QPoint(static_cast<int>(united.left()), static_cast<int>(united.top())),
                       bytes.c_str());
    mapData->setMaxPos(QPoint(static_cast<int>(united.right()), static_cast<int>(united.bottom())),
                       bytes.c_str());
  }
}

bool RyQMap::removeItem(RyQMapItem *item)
{
  return removeItem(item, true);
}

bool RyQMap::takeItem(RyQMapItem *item)
{
  return removeItem(item, false);
}

// The result tells whether the item was in its layer's list. With deleteItem set, the item is
// deleted even if it was not. Without it the item leaves with no parent and no map, and the caller
// has to delete it.
bool RyQMap::removeItem(RyQMapItem *item, bool deleteItem)
{
  if (!RYQ_ASSERT((item != NULL) && (item->map() == this)))
    return false;
  bool isRemoved = false;
  Layer *list = findLayer(item->layer());
  if (list != nullptr && list->myItems.contains(item)) {
    const RyQRect bounds = item->boundingRect();
    RyQMapCoordItem *coordItem = qobject_cast<RyQMapCoordItem *>(item);
    if (coordItem != nullptr)
      deselectItem(coordItem, true);
    // deselectItem() has dealt with a selected coordinate item and sent the signal. What is left,
    // such as an item whose own flag was not set, is dropped here without one.
    forgetSelected(item);
    item->setMap(nullptr);
    item->setLayer(RyQ::NULL_LAYER_ID);
    isRemoved = list->myItems.removeOne(item);
    RYQ_ASSERT(isRemoved);
    if (myIsUpdatesEnabled)
      updateRect(bounds);
    item->setParent(nullptr);
  }
  if (deleteItem) {
    forgetSelected(item);
    if (item->map() == this)
      item->setMap(nullptr);
    delete item;
  }
  return isRemoved;
}

// Drops the map's pointers to the item from the selection and its layer, and does not delete it.
// During the map's own deletion it does nothing, as those lists are being discarded.
void RyQMap::forgetItem(RyQMapItem *item)
{
  if (myIsDeleting || item == nullptr)
    return;
  forgetSelected(item);
  Layer *list = findLayer(item->layer());
  if (list != nullptr)
    list->myItems.removeOne(item);
}

// mySelectedItems and mySelectedSubjects run in parallel: entry i of one belongs to entry i of the
// other, so both lose the same index. The item's own selected flag is not changed and no signal is
// sent.
void RyQMap::forgetSelected(RyQMapItem *item)
{
  const qsizetype index = mySelectedItems.indexOf(item);
  if (index < 0)
    return;
  mySelectedItems.removeAt(index);
  if (index < mySelectedSubjects.size())
    mySelectedSubjects.removeAt(index);
}

// ---- Selection --------------------------------------------------------------

bool RyQMap::setSelection(RyQMapCoordItem *item, bool emitSignal)
{
  // Cleared without a signal, so that replacing a selection sends at most one.
  clearSelection(false);
  return selectItem(item, emitSignal);
}

bool RyQMap::selectItem(RyQMapCoordItem *item, bool emitSignal)
{
  if (item == nullptr || item->isSelected())
    return false;
  item->setSelected(true);
  mySelectedItems.append(item);
  // Appended even when the subject is null, to keep the two lists in step. The item's selected
  // flag, checked above, keeps an item from being listed twice.
  mySelectedSubjects.append(item->subject());
  if (emitSignal)
    emit selectionChanged();
  return true;
}

bool RyQMap::deselectItem(RyQMapCoordItem *item, bool emitSignal)
{
  if (item == nullptr || !item->isSelected())
    return false;
  // The flag is reset even if the item then turns out not to be in the list, in which case the
  // result is false and no signal is sent.
  item->setSelected(false);
  const qsizetype index = mySelectedItems.indexOf(item);
  if (index < 0)
    return false;
  mySelectedItems.removeAt(index);
  if (index < mySelectedSubjects.size())
    mySelectedSubjects.removeAt(index);
  if (emitSignal)
    emit selectionChanged();
  return true;
}

void RyQMap::clearSelection(bool emitSignal)
{
  const bool wasSelected = !mySelectedItems.isEmpty();
  // Works on a copy with the lists already empty, so code that reacts to setSelected(false) sees
  // no selection and cannot disturb the loop.
  const ItemList items = mySelectedItems;
  mySelectedItems.clear();
  mySelectedSubjects.clear();
  for (RyQMapItem *item : items)
    item->setSelected(false);
  if (emitSignal && wasSelected)
    emit selectionChanged();
}

int RyQMap::selectedCount()
{
  return static_cast<int>(mySelectedItems.size());
}

// Hands out the live list, not a copy; a caller that selects or deselects while walking it should
// copy it first.
const RyQMap::ItemList *RyQMap::selectedItems()
{
  return &mySelectedItems;
}

const QList<RyQCoordDataSubject *> *RyQMap::selectedSubjects()
{
  return &mySelectedSubjects;
}

// Replaces the selection with the visible items that lie inside the rectangle, in layers the view
// shows and allows to be selected. Scan-point and UI layers never take part; scan lines and other
// map data items do so only on request. Without map data there is no registry, and items are not
// filtered by type.
int RyQMap::selectItemsIn(RyQMapView *view, const RyQRect &rect, bool selectableOnly,
                          bool includeMapDataItems)
{
  clearSelection(false);
  int count = 0;
  RyQMapPrototypeMgr *registry = myMapDataPtr ? myMapDataPtr->getPrototypeMgr() : nullptr;
  for (auto &entry : myLayers) {
    const int layer = entry.first;
    if (!view->isLayerVisible(layer) || !view->isLayerSelectable(layer) ||
        isScanPointLayer(layer) || layer == RyQ::UI_LAYER ||
        (isScanLineLayer(layer) && !includeMapDataItems))
      continue;
    const ItemList items = entry.second->myItems;
    for (RyQMapItem *item : items) {
      if (!item->isVisible() || (selectableOnly && !item->isSelectable()))
        continue;
      RyQMapCoordItem *coordItem = qobject_cast<RyQMapCoordItem *>(item);
      if (coordItem == nullptr)
        continue;
      if (!includeMapDataItems && coordItem->subject() != nullptr && registry != nullptr &&
          registry->isMapDataItem(coordItem->subject()->getType()))
        continue;
      if (item->isInside(rect, view) && selectItem(coordItem, false))
        ++count;
    }
  }
  // Sent once for the whole change, also when nothing was found, because the former selection may
  // have been dropped.
  emit selectionChanged();
  return count;
}

// ---- Picking and look-ups --------------------------------------------------------

RyQMapItem *RyQMap::findItemAt(RyQMapView *view, const RyQRect &rect, bool selectableOnly,
                               bool includeScanPointLayers)
{
  auto qualifies = [&](RyQMapItem *item) {
    return item != nullptr && item->isVisible() && (!selectableOnly || item->isSelectable()) &&
           item->isDrawnIn(rect, view);
  };
  auto isPickable = [&](int layer) {
    return view->isLayerVisible(layer) && view->isLayerSelectable(layer) &&
           (includeScanPointLayers || !isScanPointLayer(layer));
  };

  // The UI layer is searched before everything else. Lists are walked from the back, since later
  // items are painted over earlier ones.
  Layer *ui = findLayer(RyQ::UI_LAYER);
  if (ui != nullptr && view->isLayerVisible(RyQ::UI_LAYER) &&
      view->isLayerSelectable(RyQ::UI_LAYER))
    for (int i = static_cast<int>(ui->myItems.size()) - 1; i >= 0; --i)
      if (qualifies(ui->myItems.at(i)))
        return ui->myItems.at(i);

  // Selected items come before the layers, so one that lies under others can still be picked: with
  // item A selected in layer 5 and item B over it in layer 9, A is returned.
  for (int i = static_cast<int>(mySelectedItems.size()) - 1; i >= 0; --i) {
    RyQMapItem *item = mySelectedItems.at(i);
    if (isPickable(item->layer()) && qualifies(item))
      return item;
  }

  for (auto it = myLayers.rbegin(); it != myLayers.rend(); ++it) {
    if (it->first == RyQ::UI_LAYER || !isPickable(it->first))
      continue;
    const ItemList &items = it->second->myItems;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
      if (qualifies(items.at(i)))
        return items.at(i);
  }
  return nullptr;
}

// Name and robot id must both match. Of several matches the one in the highest layer is returned,
// and within a layer the one added last.
RyQMapCoordItem *RyQMap::findItem(const QString &name, const QString &, int robotId)
{
  for (auto it = myLayers.rbegin(); it != myLayers.rend(); ++it) {
    if (isScanPointLayer(it->first))
      continue;
    const ItemList &items = it->second->myItems;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      RyQMapCoordItem *item = qobject_cast<RyQMapCoordItem *>(items.at(i));
      if (item != nullptr && item->subject() != nullptr &&
          item->subject()->getMapObjectName() == name && item->subject()->robotId() == robotId)
        return item;
    }
  }
  return nullptr;
}

// Searches by object number in the same order as findItem(). Tiles are passed over, so only
// coordinate items with a subject can match.
RyQMapCoordItem *RyQMap::findItemById(int id)
{
  for (auto it = myLayers.rbegin(); it != myLayers.rend(); ++it) {
    if (isScanPointLayer(it->first))
      continue;
    const ItemList &items = it->second->myItems;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      RyQMapCoordItem *item = qobject_cast<RyQMapCoordItem *>(items.at(i));
      if (item != nullptr && item->subject() != nullptr && item->subject()->getObjectNumber() == id)
        return item;
    }
  }
  return nullptr;
}

// Compares bounding rectangles only, so a tile can be returned although none of its points lies in
// the rectangle. Higher layers come first.
RyQMap::ItemList RyQMap::tilesIn(const RyQRect &rect, bool excludeTiles)
{
  ItemList result;
  if (excludeTiles)
    return result;
  for (auto it = myLayers.rbegin(); it != myLayers.rend(); ++it) {
    if (!isScanPointLayer(it->first))
      continue;
    const ItemList &items = it->second->myItems;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i)
      if (items.at(i)->boundingRect().intersects(rect))
        result.append(items.at(i));
  }
  return result;
}

// Looks only in the layer of the type's prototype, so an item of that type placed in another layer
// is not found. The result runs from the newest item to the oldest.
RyQMap::ItemList RyQMap::itemsOfType(const QString &type, RyQMapPrototypeMgr *registry)
{
  ItemList result;
  if (!RYQ_ASSERT(myMapDataPtr))
    return result;
  if (registry == nullptr)
    registry = myMapDataPtr->getPrototypeMgr();
  // A type the registry does not know (a robot's drawing that its server
  // has not described yet) simply has no items.
  RyQMapCoordItem *protoItem = registry->itemPrototype(type);
  if (protoItem == nullptr)
    return result;
  Layer *list = findLayer(protoItem->layer());
  if (list == nullptr)
    return result;
  for (int i = static_cast<int>(list->myItems.size()) - 1; i >= 0; --i) {
    RyQMapCoordItem *coordItem = qobject_cast<RyQMapCoordItem *>(list->myItems.at(i));
    if (!RYQ_ASSERT((coordItem != NULL) && (coordItem->subject() != NULL)))
      continue;
    if (coordItem->subject()->getType() == type)
      result.append(coordItem);
  }
  return result;
}

bool RyQMap::removeRobotItems(int robotId)
{
  if (!RYQ_ASSERT(robotId != RyQ::NULL_ROBOT_ID))
    return false;
  bool isRemoved = false;
  for (auto it = myLayers.rbegin(); it != myLayers.rend(); ++it) {
    // The walk goes down from the highest id and ends at the first map data layer: layer 25 is
    // searched, layer 20 stops it.
    if (isValidLayer(it->first))
      break;
    ItemList &items = it->second->myItems;
    for (int i = static_cast<int>(items.size()) - 1; i >= 0; --i) {
      RyQMapCoordItem *item = qobject_cast<RyQMapCoordItem *>(items.at(i));
      if (item == nullptr || item->subject() == nullptr || item->subject()->robotId() != robotId)
        continue;
      item->setVisible(false);
      forgetSelected(item);
      // Going backwards keeps the indexes of the items still to be visited unchanged. The item
      // leaves the list and the selection but is not deleted here.
      items.removeAt(i);
      isRemoved = true;
    }
  }
  return isRemoved;
}

// ---- Views ------------------------------------------------------------------

bool RyQMap::addView(RyQMapView *view)
{
  if (!RYQ_ASSERT(view != NULL))
    return false;
  // Listing a view once keeps it from being updated twice, and lets a single removeView() take it
  // out. Adding it again still returns true.
  if (!myViews.contains(view))
    myViews.append(view);
  return true;
}

bool RyQMap::removeView(RyQMapView *view)
{
  if (!RYQ_ASSERT(view != NULL))
    return false;
  return myViews.removeOne(view);
}

QList<RyQMapView *> RyQMap::views()
{
  return myViews;
}

bool RyQMap::isViewed()
{
  for (RyQMapView *view : std::as_const(myViews))
    if (RYQ_ASSERT(view != NULL) && view->isVisible())
      return true;
  return false;
}

QList<int> RyQMap::layerIds()
{
  QList<int> ids;
  for (auto &entry : myLayers)
    ids.append(entry.first);
  return ids;
}

bool RyQMap::hasPoints()
{
  return myMapDataPtr && myMapDataPtr->pointCount(nullptr) > 0;
}

QString RyQMap::scanTypeOfLayer(int layer)
{
  if (!myMapDataPtr)
    return QString();
  // Reverses the numbering of the layers: scan-point layer -68 gives index 2, and scan-line layer
  // -40 gives index 0. An index beyond the present scan types yields an empty string.
  int index = -1;
  if (isScanPointLayer(layer))
    index = layer + 70;
  else if (isScanLineLayer(layer))
    index = layer + 40;
  const QStringList scanTypes = myMapDataPtr->scanTypeList();
  if (index < 0 || index >= scanTypes.size())
    return QString();
  return scanTypes.at(index);
}

// ---- Painting ---------------------------------------------------------------

void RyQMap::draw(RyQMapView *view, const RyQRect &rect, QPainter *painter, int level)
{
  // Underlay: everything below the first shown scan-point layer.
  for (auto &entry : myLayers) {
    if (!view->isLayerVisible(entry.first))
      continue;
    if (isScanPointLayer(entry.first))
      break;
    for (RyQMapItem *item : std::as_const(entry.second->myItems))
      if (RYQ_ASSERT(item != NULL) && item->isVisible() && item->intersects(rect))
        item->paint(view, rect, painter, level);
  }

  // Focused or selected items that ask to be on top are collected while their layers are painted
  // and painted once more afterwards, above the items of higher layers.
  ItemList raised;
  for (auto &entry : myLayers) {
    const int layer = entry.first;
    if (!view->isLayerVisible(layer))
      continue;
    const ItemList &items = entry.second->myItems;
    if (isScanPointLayer(layer)) {
      QPen pen(RyQMapTile::pointColor());
      // A cosmetic pen has the same width on the screen at any scale, so points do not grow
      // thicker when the view is zoomed in.
      pen.setCosmetic(true);
      painter->setPen(pen);
      painter->setBrush(QBrush(RyQMapTile::pointColor(), Qt::SolidPattern));
      RyQMapTile::beginFrame(painter);
      for (RyQMapItem *tile : items)
        if (RYQ_ASSERT(tile != NULL) && tile->isDrawnIn(rect, view))
          tile->paint(view, rect, painter, level);
      RyQMapTile::endFrame(painter);
    } else if (layer <= -51) {
      // Layers below the scan points, such as -80, were already painted by the first loop; here
      // they get their second form from paintAlt().
      for (RyQMapItem *item : items)
        if (RYQ_ASSERT(item != NULL) && item->isVisible() && item->intersects(rect))
          item->paintAlt(view, rect, painter, level);
    } else {
      for (RyQMapItem *item : items) {
        if (!RYQ_ASSERT(item != NULL) || !item->isVisible() || !item->intersects(rect))
          continue;
        item->paint(view, rect, painter, level);
        if ((item->isFocused() || item->isSelected()) && item->isDrawnOnTop())
          raised.append(item);
      }
    }
  }

  for (RyQMapItem *item : std::as_const(raised))
    item->paint(view, rect, painter, level);

  // Painted last, so that UI items lie even above the raised ones.
  Layer *ui = findLayer(RyQ::UI_LAYER);
  if (ui != nullptr && view->isLayerVisible(RyQ::UI_LAYER))
    for (RyQMapItem *item : std::as_const(ui->myItems))
      if (RYQ_ASSERT(item != NULL) && item->isVisible() && item->intersects(rect))
        item->paint(view, rect, painter, level);
}

// While updates are off, the areas are united into one rectangle that setUpdatesEnabled(true)
// repaints. With updates on, each view receives the area in its own screen coordinates.
void RyQMap::updateRect(const RyQRect &rect)
{
  if (!myIsUpdatesEnabled) {
    myDeferredRect = myDeferredRect.isNull() ? rect : myDeferredRect.unite(rect);
    return;
  }
  for (RyQMapView *view : std::as_const(myViews))
    view->update(view->mapToScreen(rect).toOuterQRect());
}

// Collects areas for a timer that is started on first use and then fires every 100 ms until the
// map goes. Three calls within one interval lead to a single updateRect() over their union; an
// idle tick returns at once.
void RyQMap::scheduleUpdate(const RyQRect &rect)
{
  if (myScheduledUpdateTimer == nullptr) {
    myScheduledUpdateTimer = new QTimer(this);
    myScheduledUpdateTimer->setObjectName("MapUpdateTimer");
    connect(myScheduledUpdateTimer, &QTimer::timeout, this, &RyQMap::handleScheduleUpdateTimeout);
    myScheduledUpdateTimer->start(SCHEDULE_INTERVAL_MS);
  }
  if (!isEmptyRect(myScheduledRect))
    myScheduledRect = myScheduledRect.unite(rect);
  else
    myScheduledRect = rect;
}

void RyQMap::handleScheduleUpdateTimeout()
{
  if (myScheduledRect.isNull())
    return;
  // Taken and reset before the update, so that an area scheduled while it runs is kept for the
  // next tick.
  const RyQRect rect = myScheduledRect;
  myScheduledRect = RyQRect();
  updateRect(rect);
}

// Repaints at once, whereas updateRect() lets the views wait for their next paint event. While
// updates are off the request is dropped and not deferred.
void RyQMap::repaintRect(const RyQRect &rect)
{
  if (!myIsUpdatesEnabled)
    return;
  for (RyQMapView *view : std::as_const(myViews))
    view->repaint(view->mapToScreen(rect).toOuterQRect());
}

// Calls do not nest: after two calls with false, a single true turns updates on again. The flag
// has to change before repaintRect(), which returns early while updates are off.
void RyQMap::setUpdatesEnabled(bool isEnabled)
{
  if (isEnabled == myIsUpdatesEnabled)
    return;
  myIsUpdatesEnabled = isEnabled;
  if (isEnabled && !myDeferredRect.isNull())
    repaintRect(myDeferredRect);
  myDeferredRect = RyQRect();
}

void RyQMap::repaintViews()
{
  for (RyQMapView *view : std::as_const(myViews))
    view->repaint(view->rect());
}

void RyQMap::setBoundsChanged(bool isChanged)
{
  myIsBoundsChanged = isChanged;
}

bool RyQMap::isBoundsChanged()
{
  return myIsBoundsChanged;
}

// Unites the bounds of visible items in layers from minLayer up, without the UI layer and without
// items of infinite extent. With NULL_LAYER_ID it is more than a query: it also writes the result
// into the map data.
RyQRect RyQMap::boundingRect(int minLayer)
{
  RyQRect result;
  bool isFirst = true;
  for (auto &entry : myLayers) {
    if (entry.first < minLayer || entry.first == RyQ::UI_LAYER)
      continue;
    for (RyQMapItem *item : std::as_const(entry.second->myItems)) {
      if (!item->isVisible())
        continue;
      item->computeBoundingRect();
      const RyQRect &bounds = item->boundingRect();
      if (hasInfiniteSide(bounds))
        continue;
      // A tile of one point, or of points along one wall, has no width or
      // no height, yet its points are part of the map: skipping it would
      // hand the map data an extent that leaves them out.
      if (isEmptyRect(bounds)) {
        RyQMapTile *tile = dynamic_cast<RyQMapTile *>(item);
        if (tile == nullptr || tile->points().isEmpty())
          continue;
      }
      // The first rectangle is taken as it is, so that the default one has no part in the union.
      result = isFirst ? bounds : result.unite(bounds);
      isFirst = false;
    }
  }
  // Only a result over all layers is written back. Each scan type then gets the same extent, the
  // data announces the change, and the mark for changed bounds is cleared.
  if (!isEmptyRect(result) && minLayer == RyQ::NULL_LAYER_ID && myMapDataPtr) {
    const QStringList scanTypes = myMapDataPtr->scanTypeList();
    for (const QString &scanType : scanTypes) {
      const std::string bytes = toBytes(scanType);
      myMapDataPtr->setMinPos(QPoint(static_cast<int>(result.left()), static_cast<int>(result.top())),
                              bytes.c_str());
      myMapDataPtr->setMaxPos(
          QPoint(static_cast<int>(result.right()), static_cast<int>(result.bottom())), bytes.c_str());
    }
    myMapDataPtr->emitDataChanged();
    setBoundsChanged(false);
  }
  return result;
}

bool RyQMap::isValidLayer(int layer)
{
  return layer >= VALID_LAYER_MIN && layer <= VALID_LAYER_MAX;
}

bool RyQMap::setTileParams(int mainRowCount, int mainColCount, int mainSubdivideThreshold,
                           int subRowCount, int subColCount, int subSubdivideThreshold)
{
  const int mainTileRowCount = mainRowCount;
  const int mainTileColCount = mainColCount;
  const int mainTileSubdivideThreshold = mainSubdivideThreshold;
  const int subTileRowCount = subRowCount;
  const int subTileColCount = subColCount;
  const int subTileSubdivideThreshold = subSubdivideThreshold;
  // Everything is checked before anything is stored, so a refused call leaves the old values in
  // force. tileGridOf() divides by the row and column counts less one, so they must be above 1.
  // New values apply from the next build, and updateNotedTiles() declines tiles built with the old
  // ones.
  if (!RYQ_ASSERT((mainTileRowCount >= MIN_TILE_ROW_COUNT) && (mainTileColCount >= MIN_TILE_COL_COUNT) && (mainTileSubdivideThreshold > 0) && (subTileRowCount >= MIN_TILE_ROW_COUNT) && (subTileColCount >= MIN_TILE_COL_COUNT) && (subTileSubdivideThreshold > 0)))
    return false;
  myMainTileRowCount = mainRowCount;
  myMainTileColCount = mainColCount;
  myMainTileSubdivideThreshold = mainSubdivideThreshold;
  mySubTileRowCount = subRowCount;
  mySubTileColCount = subColCount;
  mySubTileSubdivideThreshold = subSubdivideThreshold;
  return true;
}

// Takes over the replacement: its items move into the new layer and the list object itself is
// deleted, so it must come from new and not be used afterwards. Null just removes the layer. For a
// scan-point layer the recorded grids go too, which makes the next point change build all tiles.
void RyQMap::removeLayer(int layer, ItemList *replacement, bool ownsItems)
{
  if (isScanPointLayer(layer)) {
    myTileGrids.clear();
    myTileGridScanTypes.clear();
  }
  auto it = myLayers.find(layer);
  if (it != myLayers.end()) {
    deleteLayer(it->second);
    myLayers.erase(it);
  }
  if (replacement == nullptr)
    return;
  std::unique_ptr<Layer> created(new Layer);
  created->myItems.swap(*replacement);
  created->myOwnsItems = ownsItems;
  delete replacement;
  myLayers[layer] = std::move(created);
  emit layerAdded(layer);
}

// ---- Wait cursor and event loop ---------------------------------------------

void RyQMap::showWaitCursor()
{
  // Qt keeps override cursors on a stack, where each one set needs one restore. The flag holds the
  // map to a single entry, so hideWaitCursor() can be called on every way out, repeatedly too.
  if (myIsWaitCursorShown || qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr)
    return;
  QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  myIsWaitCursorShown = true;
}

void RyQMap::hideWaitCursor()
{
  if (!myIsWaitCursorShown)
    return;
  QApplication::restoreOverrideCursor();
  myIsWaitCursorShown = false;
}

// Anything may happen during the call: the data can be destroyed or exchanged, or destroy()
// called. Callers must check their state afterwards, and a lock on the map data should be released
// before. The flag tells destroy() not to queue the deletion yet.
void RyQMap::sleepAndProcessEvents()
{
  myIsSleeping = true;
  QCoreApplication::processEvents();
  myIsSleeping = false;
}

bool RyQMap::isBuildingAllowed()
{
  // Each of these conditions can turn while events are processed, so the builders ask again after
  // every pass.
  return !myIsDestroyRequested && myMapDataPtr && !myIsChangingMapData && myThread != nullptr &&
         !myThread->isQuitRequested();
}

// ---- Tiles ------------------------------------------------------------------

void RyQMap::stopTileBuilder()
{
  // Asks the builder to quit and waits at most a second. If it still runs then, myThread stays
  // set, and createMapItems() refuses to start another build.
  if (myThread == nullptr)
    return;
  if (myThread->isRunning())
    hideWaitCursor();
  myThread->requestQuit();
  myThread->wait(1000);
  if (!myThread->isRunning()) {
    // Deleted later and not at once, because its run() may be further up the call stack when a
    // build's event processing leads here.
    myThread->deleteLater();
    myThread = nullptr;
  }
}

bool RyQMap::createMapTiles(std::map<QString, ItemList *> *tileLists)
{
  if (!myMapDataPtr || tileLists == nullptr)
    return false;
  const QStringList scanTypes = myMapDataPtr->scanTypeList();
  // The index decides the layer, by the same rule as in setMapTiles(). Each type needs a list of
  // its own, and the first one that fails ends the build.
  for (int i = 0; i < scanTypes.size(); ++i) {
    auto found = tileLists->find(scanTypes.at(i));
    if (found == tileLists->end() || found->second == nullptr)
      return false;
    if (!createMapTiles(found->second, scanTypes.at(i), i + FIRST_SCAN_POINT_LAYER))
      return false;
  }
  return true;
}

// Builds the tiles of one scan type: it derives the grid, counts the points per cell, bins the
// points in passes and collects the finished tiles in the list. On false the list may already hold
// some tiles; those not yet handed over are deleted here.
bool RyQMap::createMapTiles(ItemList *tileList, const QString &scanType, int layer)
{
  if (myIsChangingMapData) {
    hideWaitCursor();
    return false;
  }
  if (!RYQ_ASSERT((myMapDataPtr) && (tileList != NULL)))
    return false;
  RyQMapData *mapData = myMapDataPtr;
  const std::string bytes = toBytes(scanType);
  const char *scan = bytes.c_str();
  mapData->lock("RyQMap::createMapTiles() - 1");
  const int resolution = mapData->resolution(scan);
  if (!isBuildingAllowed()) {
    mapData->unlock("RyQMap::createMapTiles() - 1");
    hideWaitCursor();
    return false;
  }

  const TileGrid tileGrid = tileGridOf(mapData, scan);
  const int minX = tileGrid.minX;
  const int minY = tileGrid.minY;
  const int rows = tileGrid.rows;
  const int cols = tileGrid.cols;
  const int cellWidth = tileGrid.cellWidth;
  const int cellHeight = tileGrid.cellHeight;
  RyQMapTile ***grid = newTileRows(rows);

  // Each tile reserves its cell's points at once: grown point by point, the
  // copies of the growing storage took longer than the binning itself.
  std::vector<qsizetype> cellCounts(static_cast<size_t>(rows) * static_cast<size_t>(cols), 0);
  if (RyQMapData::ScanData *scanData = mapData->getMapScan(scan)) {
    // Bounded by the fill index as well as by the size of the storage, so entries beyond the
    // filled part are not read.
    const qsizetype end = std::min<qsizetype>(scanData->myPointIndex,
                                              static_cast<qsizetype>(scanData->myPoints.size()));
    const QPoint *points = scanData->myPoints.data();
    int row = 0;
    int col = 0;
    for (qsizetype i = 0; i < end; ++i) {
      findCell(points[i], rows, cols, cellWidth, cellHeight, minX, minY, &row, &col);
      // Cells are numbered row by row: with 100 columns, row 2 and column 5 give entry 205.
      ++cellCounts[static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col)];
    }
  }

  // The points are read in place, a few thousand at a time; the record is
  // looked up again after every pass of the event loop, since the map data
  // may have changed while it was unlocked.
  qsizetype index = 0;
  while (isBuildingAllowed()) {
    RyQMapData::ScanData *scanData = mapData->getMapScan(scan);
    if (scanData == nullptr)
      break;
    const qsizetype end = std::min<qsizetype>(scanData->myPointIndex,
                                              static_cast<qsizetype>(scanData->myPoints.size()));
    if (index >= end)
      break;
    const QPoint *points = scanData->myPoints.data();
    const qsizetype stop = std::min<qsizetype>(end, index + EVENT_LOOP_POINT_INTERVAL);
    for (; index < stop; ++index)
      createTile(points[index], scanType, grid, layer, rows, cols, cellWidth, cellHeight, minX,
                 minY, false, nullptr, resolution, &cellCounts);
    if (index >= end)
      break;
    // Unlocked so that code run from the event loop can lock and change the data. If the data is
    // gone afterwards, there is nothing to lock again.
    mapData->unlock("RyQMap::createMapTiles() - 2");
    sleepAndProcessEvents();
    if (!myMapDataPtr)
      break;
    mapData->lock("RyQMap::createMapTiles() - 2");
  }

  if (myMapDataPtr)
    mapData->unlock("RyQMap::createMapTiles() - 3");
  else
    qWarning("RyQMap::createMapTiles map data deleted while locked");

  if (isBuildingAllowed()) {
    collectTiles(grid, rows, cols, cellWidth, cellHeight, tileList);
    // Asked a second time because collectTiles() processes events too and may have stopped half
    // way. The cells it handed over are null by then, so the clean-up below deletes only the rest.
    if (isBuildingAllowed()) {
      deleteTiles(grid, rows);
      myPendingTileGrids[scanType] = tileGrid;
      return true;
    }
  }
  // Tiles still in the grid were never handed to the list.
  for (int r = 0; r < rows; ++r)
    if (grid[r] != nullptr)
      for (int c = 0; c < cols; ++c)
        delete grid[r][c];
  deleteTiles(grid, rows);
  hideWaitCursor();
  return false;
}

// Rows divide the x axis and columns the y axis. With minX 0, 100 rows and a cell width of 10, x
// 47 falls in row 4, x 1005 is held at row 99, and x -500 is held at row 0. Cell sizes and counts
// must be above zero.
void RyQMap::findCell(const QPoint &point, int rows, int cols, int cellWidth, int cellHeight,
                      int minX, int minY, int *row, int *col)
{
  // Differences taken in 64 bits: far-off coordinates must not overflow.
  const qint64 dx64 = static_cast<qint64>(point.x()) - minX;
  const qint64 dy64 = static_cast<qint64>(point.y()) - minY;
  const int dx = static_cast<int>(std::clamp<qint64>(dx64, -1, INT32_MAX));
  const int dy = static_cast<int>(std::clamp<qint64>(dy64, -1, INT32_MAX));
  // The integer cell size leaves a remainder at the far edges of the
  // extent, and a map's declared extent may miss a point; the edge rows and
  // columns take such points, so that every point is drawn.
  *row = std::clamp(dx / cellWidth, 0, rows - 1);
  *col = std::clamp(dy / cellHeight, 0, cols - 1);
}

RyQMapTile *RyQMap::createTile(const QPoint &point, const QString &scanType, RyQMapTile ***grid,
                               int layer, int rows, int cols, int cellWidth, int cellHeight,
                               int minX, int minY, bool updateBounds, bool *isCreated,
                               int resolution, const std::vector<qsizetype> *cellCounts)
{
  if (isCreated != nullptr)
    *isCreated = false;
  if (cellWidth <= 0 || cellHeight <= 0 || rows <= 0 || cols <= 0)
    return nullptr;
  int row = 0;
  int col = 0;
  findCell(point, rows, cols, cellWidth, cellHeight, minX, minY, &row, &col);
  // The array of a row is made when its first point arrives, with all cells null; rows without
  // points stay null.
  if (grid[row] == nullptr)
    grid[row] = new RyQMapTile *[cols]();
  RyQMapTile *&cell = grid[row][col];
  if (cell == nullptr) {
    // With minX -200 and a cell width of 10, row 3 reaches from -170 to -160. The sum is taken in
    // double, where it cannot overflow an int. updateNotedTiles() finds the cell again from this
    // corner, so the formula must match there.
    const double left = static_cast<double>(minX) + static_cast<double>(row) * cellWidth;
    const double top = static_cast<double>(minY) + static_cast<double>(col) * cellHeight;
    RyQRect gridRect(left, top, left + cellWidth, top + cellHeight);
    gridRect.normalize();
    cell = new RyQMapTile(gridRect, resolution, layer, scanType);
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(cols) + static_cast<size_t>(col);
    if (cellCounts != nullptr && at < cellCounts->size())
      cell->reservePoints((*cellCounts)[at]);
    if (isCreated != nullptr)
      *isCreated = true;
  }
  // Null here means that the tile did not take the point. The tile itself stays in the grid.
  return cell->addPoint(point, updateBounds) ? cell : nullptr;
}

// The empty parentheses set the row pointers to null, which is how the other methods recognise a
// row without tiles.
RyQMapTile ***RyQMap::newTileRows(int rows)
{
  return new RyQMapTile **[rows]();
}

// Frees the pointer arrays only. The tiles must have been handed over or deleted before, or they
// would be lost.
void RyQMap::deleteTiles(RyQMapTile ***grid, int rows)
{
  if (grid == nullptr)
    return;
  for (int r = 0; r < rows; ++r)
    delete[] grid[r];
  delete[] grid;
}

void RyQMap::collectTiles(RyQMapTile ***grid, int rows, int cols, int, int, ItemList *tileList)
{
  // tileGridOf() falls back to a single row or column for a narrow extent; tiles of such a grid
  // are not subdivided.
  const bool isSplit = rows > 1 && cols > 1;
  int rowsWithTiles = 0;
  for (int r = 0; r < rows && isBuildingAllowed(); ++r) {
    if (grid[r] == nullptr)
      continue;
    for (int c = 0; c < cols; ++c) {
      RyQMapTile *&cell = grid[r][c];
      if (cell == nullptr)
        continue;
      RyQMapTile *tile = finishCellTile(cell, isSplit);
      // finishCellTile() has taken the tile over and may have deleted it. A pointer left here
      // would be deleted again by the clean-up in createMapTiles().
      cell = nullptr;
      if (tile == nullptr)
        continue;
      tileList->append(tile);
      tile->show();
    }
    // Events are processed after every 11 rows that held tiles, and the loop condition then checks
    // whether the build may go on.
    if (++rowsWithTiles % COLLECT_ROWS_PER_PASS == 0)
      sleepAndProcessEvents();
  }
}

// Takes ownership of the cell and returns the tile to use in its place, or null if it had no
// points. With a threshold of 100, a cell of 100 points stays whole, and one of 101 is replaced by
// a composite if it can be subdivided.
RyQMapTile *RyQMap::finishCellTile(RyQMapTile *cell, bool isSplit)
{
  if (cell->pointCount() == 0) {
    delete cell;
    return nullptr;
  }
  cell->finish();
  if (!isSplit || cell->pointCount() <= myMainTileSubdivideThreshold || !cell->canSubdivide())
    return cell;
  RyQMapTile *tile = new RyQMapTileComposite(cell, mySubTileRowCount, mySubTileColCount,
                                             mySubTileSubdivideThreshold);
  tile->finish();
  delete cell;
  return tile;
}

// ---- Tiles built again in place ---------------------------------------------

bool RyQMap::TileGrid::operator==(const TileGrid &other) const
{
  // Resolution and subdivision settings count as well as the geometry: if any of them differs, a
  // tile kept from before would not be what a whole build makes now.
  return minX == other.minX && minY == other.minY && rows == other.rows && cols == other.cols &&
         cellWidth == other.cellWidth && cellHeight == other.cellHeight &&
         resolution == other.resolution && mainThreshold == other.mainThreshold &&
         subRows == other.subRows && subCols == other.subCols &&
         subThreshold == other.subThreshold;
}

// The result lies between 0 and rows * cols - 1 for any point, since findCell() holds points
// outside the extent at the edge, so it can index the cell arrays directly.
int RyQMap::TileGrid::cellOf(const QPoint &point) const
{
  int row = 0;
  int col = 0;
  findCell(point, rows, cols, cellWidth, cellHeight, minX, minY, &row, &col);
  return row * cols + col;
}

// Both createMapTiles() and updateNotedTiles() get their grid here, so equal data and settings
// give equal grids. Swapped minimum and maximum positions are tolerated. The 1 is added because
// both ends belong to the extent, so a single point has width 1.
RyQMap::TileGrid RyQMap::tileGridOf(RyQMapData *mapData, const char *scan) const
{
  TileGrid grid;
  const QPoint minPos = mapData->minPos(scan);
  const QPoint maxPos = mapData->maxPos(scan);
  grid.minX = std::min(minPos.x(), maxPos.x());
  grid.minY = std::min(minPos.y(), maxPos.y());
  // In 64 bits: an extent across the whole int range must not overflow.
  const qint64 width = std::abs(static_cast<qint64>(maxPos.x()) - minPos.x()) + 1;
  const qint64 height = std::abs(static_cast<qint64>(maxPos.y()) - minPos.y()) + 1;
  grid.rows = myMainTileRowCount;
  grid.cols = myMainTileColCount;
  // With 100 rows, an extent from x 0 to 999 is 1000 wide and gets cells of 1000 / 99 = 10, which
  // puts x 999 in row 99. From 0 to 49 the division 50 / 99 gives 0, and the grid becomes one row
  // of width 50.
  qint64 cellWidth64 = width / (grid.rows - 1);
  qint64 cellHeight64 = height / (grid.cols - 1);
  if (cellWidth64 == 0) {
    grid.rows = 1;
    cellWidth64 = width;
  }
  if (cellHeight64 == 0) {
    grid.cols = 1;
    cellHeight64 = height;
  }
  // Capped because a very wide extent divided by a small count can exceed an int.
  grid.cellWidth = static_cast<int>(std::min<qint64>(cellWidth64, INT32_MAX));
  grid.cellHeight = static_cast<int>(std::min<qint64>(cellHeight64, INT32_MAX));
  grid.resolution = mapData->resolution(scan);
  grid.mainThreshold = myMainTileSubdivideThreshold;
  grid.subRows = mySubTileRowCount;
  grid.subCols = mySubTileColCount;
  grid.subThreshold = mySubTileSubdivideThreshold;
  return grid;
}

// Marks the cells that hold the given points, for updateNotedTiles() to build again. If no grid is
// recorded for the scan type, the notes as a whole become unusable and the next change builds all
// tiles.
void RyQMap::notePointsChanged(const QString &scanType, const QPolygon &points)
{
  if (points.isEmpty())
    return;
  auto found = myTileGrids.find(scanType);
  if (found == myTileGrids.end()) {
    myIsNotedPointsUsable = false;
    return;
  }
  const TileGrid &grid = found->second;
  NotedCells &noted = myNotedCells[scanType];
  if (noted.cells.empty() || !(noted.grid == grid)) {
    if (!noted.cells.empty()) {
      // Noted on another grid: the tiles were built again meanwhile.
      myIsNotedPointsUsable = false;
      return;
    }
    // The first note of a scan type fixes the grid that its cell numbers refer to; they would mean
    // other places on another grid.
    noted.grid = grid;
    noted.cells.assign(static_cast<size_t>(grid.rows) * static_cast<size_t>(grid.cols), 0);
  }
  for (const QPoint &p : points)
    noted.cells[static_cast<size_t>(grid.cellOf(p))] = 1;
}

void RyQMap::noteErasedPoints()
{
  for (auto &entry : myLayers) {
    if (!isScanPointLayer(entry.first))
      continue;
    for (RyQMapItem *item : std::as_const(entry.second->myItems))
      if (auto *tile = dynamic_cast<RyQMapTile *>(item)) {
        // Only read, not cleared: processChanges() still has to pass these points to the data.
        const QPolygon erased = tile->removedPoints();
        if (!erased.isEmpty())
          notePointsChanged(tile->name(), erased);
      }
  }
}

// Starts a new record. An empty one counts as usable, but updateNotedTiles() declines it all the
// same, as it names no cells.
void RyQMap::forgetNotedPoints()
{
  myNotedCells.clear();
  myIsNotedPointsUsable = true;
}

// Builds only the tiles of the noted cells again. True means that no further build is wanted;
// false means that no tile was touched and the caller has to build them all.
bool RyQMap::updateNotedTiles()
{
  std::map<QString, NotedCells> noted;
  // The notes are used up whatever the outcome, and new ones made by slots during the update are
  // kept for the next change.
  noted.swap(myNotedCells);
  const bool isUsable = myIsNotedPointsUsable;
  myIsNotedPointsUsable = true;
  if (noted.empty() || !isUsable)
    return false;
  RyQMapData *mapData = myMapDataPtr;
  if (mapData == nullptr || myIsDestroyRequested || myThread != nullptr ||
      myIsChangingMapData || myIsFreePointsAfterTiles || !mapData->isInitialized())
    return false;
  const QStringList scanTypes = mapData->scanTypeList();
  // Layers are numbered by the position of the scan type. A type inserted at the front would move
  // the former first one from layer -70 to -69, and the tiles would be looked for in the wrong
  // layer.
  if (scanTypes != myTileGridScanTypes)
    return false;

  // Everything is checked before anything changes: the grid of each noted
  // type must be the one its tiles were built on, and every tile must sit
  // on a cell of it.
  struct Work
  {
    QString scanType;
    std::string scan;
    int layerId = 0;
    Layer *layer = nullptr;
    TileGrid grid;
    // Points into the local map of notes, which has to outlive the work list and stay unchanged
    // until the end.
    const std::vector<quint8> *cells = nullptr;
    // Entry i is the grid cell of item i in the layer's list.
    std::vector<int> itemCells;
  };
  std::vector<Work> works;
  mapData->lock("RyQMap::updateNotedTiles() - 1");
  bool isOk = true;
  for (const auto &entry : noted) {
    Work work;
    work.scanType = entry.first;
    work.scan = toBytes(entry.first);
    const int index = static_cast<int>(scanTypes.indexOf(entry.first));
    auto recorded = myTileGrids.find(entry.first);
    work.layerId = index + FIRST_SCAN_POINT_LAYER;
    work.layer = findLayer(work.layerId);
    // An unknown scan type has index -1. The grid is also derived afresh, because the change
    // itself may have moved the extent, and then the cells of all tiles lie elsewhere.
    if (index < 0 || work.layerId > LAST_SCAN_POINT_LAYER || recorded == myTileGrids.end() ||
        work.layer == nullptr || !work.layer->myOwnsItems ||
        !(entry.second.grid == recorded->second) ||
        !(tileGridOf(mapData, work.scan.c_str()) == recorded->second) ||
        mapData->getMapScan(work.scan.c_str()) == nullptr) {
      isOk = false;
      break;
    }
    work.grid = recorded->second;
    work.cells = &entry.second.cells;
    const TileGrid &g = work.grid;
    for (RyQMapItem *item : std::as_const(work.layer->myItems)) {
      auto *tile = dynamic_cast<RyQMapTile *>(item);
      if (tile == nullptr) {
        isOk = false;
        break;
      }
      // A cell's rectangle starts at a whole number of cells from the
      // grid's corner.
      const RyQRect &r = tile->gridRect();
      // Exact comparison works because createTile() made the corners from whole numbers. With minX
      // -200, a cell width of 10 and left -170, dx is 30, the row is 3, and 3 * 10 gives 30 again.
      const double dx = r.left() - g.minX;
      const double dy = r.top() - g.minY;
      const double row = std::floor(dx / g.cellWidth);
      const double col = std::floor(dy / g.cellHeight);
      if (row * g.cellWidth != dx || col * g.cellHeight != dy || row < 0 || row >= g.rows ||
          col < 0 || col >= g.cols) {
        isOk = false;
        break;
      }
      work.itemCells.push_back(static_cast<int>(row) * g.cols + static_cast<int>(col));
    }
    if (!isOk)
      break;
    works.push_back(std::move(work));
  }
  mapData->unlock("RyQMap::updateNotedTiles() - 1");
  if (!isOk)
    return false;

  emit aboutToCreateMapItems();
  // Slots of the signal may have let go of the map or its data. True, because a whole build is not
  // wanted then either.
  if (myIsDestroyRequested || !myMapDataPtr)
    return true;
  setUpdatesEnabled(false);
  mapData->lock("RyQMap::updateNotedTiles() - 2");
  for (Work &work : works) {
    const TileGrid &g = work.grid;
    const std::vector<quint8> &cells = *work.cells;
    // Looked up anew, since the data was unlocked while the slots ran. If the record is gone, no
    // points are read and the noted cells end up without tiles.
    RyQMapData::ScanData *scanData = mapData->getMapScan(work.scan.c_str());
    const qsizetype end =
        scanData == nullptr ? 0
                            : std::min<qsizetype>(scanData->myPointIndex,
                                                  static_cast<qsizetype>(scanData->myPoints.size()));
    const QPoint *points = scanData == nullptr ? nullptr : scanData->myPoints.data();
    // The points of the noted cells, binned in the data's order as a whole
    // build bins them.
    std::vector<qsizetype> counts(cells.size(), 0);
    for (qsizetype i = 0; i < end; ++i) {
      const int cell = g.cellOf(points[i]);
      if (cells[static_cast<size_t>(cell)] != 0)
        ++counts[static_cast<size_t>(cell)];
    }
    // Only points of noted cells enter this grid, so its other cells stay null and are skipped
    // when the tiles are finished.
    RyQMapTile ***grid = newTileRows(g.rows);
    for (qsizetype i = 0; i < end; ++i)
      if (cells[static_cast<size_t>(g.cellOf(points[i]))] != 0)
        createTile(points[i], work.scanType, grid, work.layerId, g.rows, g.cols, g.cellWidth,
                   g.cellHeight, g.minX, g.minY, false, nullptr, g.resolution, &counts);

    // The tiles of the other cells stay; the list keeps the order of a
    // whole build, cell by cell.
    std::vector<std::pair<int, RyQMapItem *>> items;
    items.reserve(static_cast<size_t>(work.layer->myItems.size()));
    for (int i = 0; i < work.layer->myItems.size(); ++i) {
      RyQMapItem *item = work.layer->myItems.at(i);
      const int cell = work.itemCells[static_cast<size_t>(i)];
      // The old tile of a noted cell goes in any case. If the cell has no points left, no new tile
      // takes its place.
      if (cells[static_cast<size_t>(cell)] != 0) {
        forgetSelected(item);
        delete item;
      } else {
        items.emplace_back(cell, item);
      }
    }
    const bool isSplit = g.rows > 1 && g.cols > 1;
    for (int r = 0; r < g.rows; ++r) {
      if (grid[r] == nullptr)
        continue;
      for (int c = 0; c < g.cols; ++c) {
        RyQMapTile *&cell = grid[r][c];
        if (cell == nullptr)
          continue;
        RyQMapTile *tile = finishCellTile(cell, isSplit);
        cell = nullptr;
        if (tile == nullptr)
          continue;
        items.emplace_back(r * g.cols + c, tile);
        tile->show();
      }
    }
    deleteTiles(grid, g.rows);
    // The kept tiles stand first and the new ones after them, so they are sorted by cell: kept
    // cells 3 and 9 with a new tile for cell 5 become 3, 5, 9.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    ItemList list;
    list.reserve(static_cast<qsizetype>(items.size()));
    for (const auto &entry : items)
      list.append(entry.second);
    work.layer->myItems.swap(list);
  }
  setUpdatesEnabled(true);
  // Ends as a whole build does, with an update over the full extent and then the signal after the
  // unlock.
  updateRect(mapData->boundingRect(nullptr));
  mapData->unlock("RyQMap::updateNotedTiles() - 2");
  emit mapItemsCreated();
  return true;
}
