/*
 * Puts one robot's items on a map: the robot itself and its auxiliary items, such as path,
 * localization and camera. Nothing is made until the robot's toolkit reports that it is
 * initialized; then each item is cloned from a prototype and bound to its data subject. Items are
 * shown only while the map displays the same map data that the robot uses, so a change on either
 * side leads to updateRobotVisibility(). RYQ_ASSERT yields its condition, which lets the checks
 * serve as guards as well.
 */
#include "RyQRobotMapMgr.h"

#include <QtDebug>

#include "RyLog.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQCoordDataSubject.h"
#include "RyQGlobal.h"
#include "RyQMap.h"
#include "RyQMapCoordItem.h"
#include "RyQMapData.h"
#include "RyQMapRobot.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"
#include "RyQRobotToolkit.h"

namespace {
const QString CUMULATIVE("Cumulative");
const QString CURRENT("Current");
} // namespace

RyQRobotMapMgr::RyQRobotMapMgr(int robotId, RyQMap *map, RyQMapViewUserPrefs *viewPrefs,
                               QObject *parent, const char *name, bool alwaysShown,
                               bool itemsSelectable)
  : QObject(parent),
    myRobotId(robotId),
    myIsItemsSelectable(itemsSelectable),
    myIsAlwaysShown(alwaysShown),
    myIsAuxItemsVisible(true),
    myIsEnabled(true),
    myIsRobotOnMap(false),
    myMapPtr(map),
    myViewPrefs(viewPrefs),
    myIsRobotItemMade(false),
    myIsAuxItemsMade(false),
    myIsAuxItemsDeferred(!alwaysShown)
{
  init(name);
}

// Unlike the other constructor, this one starts with given map data, which
// handleToolkitInitialized() then keeps instead of asking the toolkit, and it defers the auxiliary
// items even when alwaysShown is set.
RyQRobotMapMgr::RyQRobotMapMgr(int robotId, RyQMap *map, RyQMapData *robotMapData,
                               RyQMapViewUserPrefs *viewPrefs, QObject *parent, const char *name,
                               bool alwaysShown, bool itemsSelectable)
  : QObject(parent),
    myRobotId(robotId),
    myIsItemsSelectable(itemsSelectable),
    myIsAlwaysShown(alwaysShown),
    myIsAuxItemsVisible(true),
    myIsEnabled(true),
    myIsRobotOnMap(false),
    myRobotMapData(robotMapData),
    myMapPtr(map),
    myViewPrefs(viewPrefs),
    myIsRobotItemMade(false),
    myIsAuxItemsMade(false),
    myIsAuxItemsDeferred(true)
{
  init(name);
}

void RyQRobotMapMgr::init(const char *name)
{
  if (name != nullptr)
    setObjectName(QString::fromLatin1(name));
  const int robotId = myRobotId;
  if (!RYQ_ASSERT(robotId != RyQ::NULL_ROBOT_ID))
    return;
  RyQRobotToolkit *toolkit = robotToolkit();
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  myRobotName = toolkit->getRobotName();
  // A true return leads to a direct call of the handler; otherwise the connected slot does the
  // work later. Should both happen, the unique connections and myIsRobotItemMade keep the setup
  // from being done twice.
  if (toolkit->connectInitialized(this, SLOT(handleToolkitInitialized())))
    handleToolkitInitialized();
}

RyQRobotMapMgr::~RyQRobotMapMgr()
{
  RyQMap *map = myMapPtr.data();
  if (!RYQ_ASSERT(myMapPtr)) {
    // The map took its items with it; any that outlived it are the
    // manager's alone.
    for (QPointer<RyQMapItem> &item : myItems)
      delete item.data();
    myItems.clear();
    return;
  }
  // All items are hidden before the first one is taken off, so each update() below runs on an item
  // that is already invisible but still on its map.
  for (QPointer<RyQMapItem> &item : myItems)
    if (item != nullptr)
      item->setVisible(false);
  for (QPointer<RyQMapItem> &item : myItems) {
    RyQMapItem *it = item.data();
    if (it == nullptr)
      continue;
    it->update();
    // Only an item that is still on this map is taken from it. It must be off the map before it is
    // deleted.
    if (it->map() == map)
      map->takeItem(it);
    delete it;
  }
  myItems.clear();
}

RyQRobotToolkit *RyQRobotMapMgr::robotToolkit()
{
  return RyQRobotToolkit::getIt(myRobotId);
}

int RyQRobotMapMgr::robotId() { return myRobotId; }
RyQMapRobot *RyQRobotMapMgr::robotItem() { return myRobotItem.data(); }
bool RyQRobotMapMgr::isAuxItemsVisible() { return myIsAuxItemsVisible; }
bool RyQRobotMapMgr::isEnabled() { return myIsEnabled; }

// myItems holds guarded pointers that turn null when an item is deleted elsewhere. Going through
// this method spares the callers that check; the returned list is a copy, so they may change
// myItems while they loop.
QList<RyQMapItem *> RyQRobotMapMgr::items()
{
  QList<RyQMapItem *> result;
  for (const QPointer<RyQMapItem> &item : std::as_const(myItems))
    if (item != nullptr)
      result.append(item.data());
  return result;
}

RyQMapItem *RyQRobotMapMgr::firstTypedItem()
{
  for (RyQMapItem *item : items()) {
    RyQMapCoordItem *coordItem = qobject_cast<RyQMapCoordItem *>(item);
    if (coordItem != nullptr && coordItem->subject() != nullptr &&
        !coordItem->subject()->getType().isEmpty())
      return item;
  }
  return nullptr;
}

// Gives each layer once, in the order of first use: items on layers 5, 2 and 5 give 5, 2.
QList<int> RyQRobotMapMgr::itemLayers()
{
  QList<int> layers;
  for (RyQMapItem *item : items())
    if (!layers.contains(item->layer()))
      layers.append(item->layer());
  return layers;
}

void RyQRobotMapMgr::handleToolkitInitialized()
{
  RyQRobotToolkit *toolkit = robotToolkit();
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  connect(toolkit, &RyQRobotToolkit::mapDataLoaded, this, &RyQRobotMapMgr::handleMapDataLoaded,
          Qt::UniqueConnection);
  // Map data handed to the constructor takes precedence here. The data must be set before
  // createRobotItem(), whose visibility update compares it with the map's.
  if (myRobotMapData == nullptr)
    myRobotMapData = toolkit->getMapData(nullptr, nullptr);
  createRobotItem();
  if (!RYQ_ASSERT(myMapPtr))
    return;
  connect(myMapPtr.data(), &RyQMap::mapDataSet, this, &RyQRobotMapMgr::handleMapDataSet,
          Qt::UniqueConnection);
}

void RyQRobotMapMgr::createRobotItem()
{
  RyQRobotToolkit *toolkit = robotToolkit();
  if (!RYQ_ASSERT(toolkit != NULL) || myIsRobotItemMade)
    return;
  // Set before any item is made, so that a second initialized notice cannot add the robot twice.
  myIsRobotItemMade = true;
  myRobotItem = qobject_cast<RyQMapRobot *>(createMapItem("robot", toolkit->getRobotData()));
  if (!myIsAuxItemsDeferred)
    createAuxItems();
  // createMapItem() leaves each new item shown, so visibility and enabled state have to be brought
  // in line after every batch.
  updateRobotVisibility();
  applyEnabled();
  emit robotMapItemsCreated(myRobotId);
}

void RyQRobotMapMgr::createAuxItems()
{
  RyQRobotToolkit *toolkit = robotToolkit();
  if (!RYQ_ASSERT(toolkit != NULL) || myIsAuxItemsMade)
    return;
  // Has to be set before updateRobotVisibility() is called below: that call leads back to
  // updateItemsVisibility(), which would otherwise come here again without end.
  myIsAuxItemsMade = true;
  const QStringList auxNames = toolkit->getAuxDataNames();
  // An aux name without data is harmless, since createMapItem() returns null for a null subject.
  for (const QString &name : auxNames)
    createMapItem(name, toolkit->getAuxData(name));

  // One camera item, for the first camera that has data.
  RyQCameraCollectionData *cameras = toolkit->getCameraCollectionData();
  if (cameras != nullptr) {
    const QStringList cameraNames = cameras->getCameraNames();
    for (const QString &name : cameraNames) {
      RyQCameraData *cameraData = toolkit->getCameraData(name);
      if (cameraData != nullptr) {
        createMapItem("camera", cameraData);
        // The search ends at the first camera with data, whether or not an item could be made for
        // it.
        break;
      }
    }
  }
  createMapItem("path", toolkit->getPathData());
  createMapItem("localization", toolkit->getLocalizationData());
  updateRobotVisibility();
  applyEnabled();
}

void RyQRobotMapMgr::applyEnabled()
{
  // Flipping the flag first lets the current state pass setEnabled's
  // change test, so that every item receives it.
  const bool wasEnabled = myIsEnabled;
  myIsEnabled = !myIsEnabled;
  setEnabled(wasEnabled);
}

// Clones the prototype registered for the type, binds the clone to the subject and adds it to both
// myItems and the map. Returns null if the map, subject, toolkit or prototype is missing or
// cloning fails. The caller must run updateRobotVisibility() and applyEnabled() afterwards,
// because the new item is shown whatever the current settings are.
RyQMapItem *RyQRobotMapMgr::createMapItem(const QString &type, RyQCoordDataSubject *subject)
{
  RyQMap *map = myMapPtr.data();
  if (!RYQ_ASSERT(myMapPtr))
    return nullptr;
  if (subject == nullptr)
    return nullptr;
  RyQRobotToolkit *toolkit = robotToolkit();
  if (!RYQ_ASSERT(toolkit != NULL))
    return nullptr;
  RyQMapRobotPrototypeMgr *prototypeMgr = toolkit->getPrototypeMgr();
  if (!RYQ_ASSERT(prototypeMgr != NULL))
    return nullptr;
  const QByteArray typeText = type.toLocal8Bit();
  RyQMapCoordItem *prototype = prototypeMgr->itemPrototype(type);
  if (prototype == nullptr) {
    qDebug("%sRyQRobotMapMgr::createMapItem(%s) failed, no prototype or no subject",
           RyQ::logPrefix(myRobotId), RyLog::escaped(typeText.constData()).c_str());
    return nullptr;
  }
  RyQMapCoordItem *item = prototype->clone(subject);
  if (item == nullptr) {
    qDebug("RyQRobotMapMgr::createMapItem(%s) clone error",
           RyLog::escaped(typeText.constData()).c_str());
    return nullptr;
  }
  // Selection is only ever switched off here; otherwise the clone keeps the setting it came with.
  if (!myIsItemsSelectable)
    item->setSelectable(false);
  myItems.append(item);
  map->addItem(item, item->layer());
  item->show();
  return item;
}

void RyQRobotMapMgr::updateRobotVisibility()
{
  RyQMap *map = myMapPtr.data();
  if (!RYQ_ASSERT(myMapPtr))
    return;
  // Must come first, as both calls below read this flag. It holds the result of comparing map data
  // pointers, not their contents.
  myIsRobotOnMap = map->mapData() == myRobotMapData.data();
  setAuxItemsVisible(myIsAuxItemsVisible);
  setRobotVisible(myIsRobotOnMap);
}

void RyQRobotMapMgr::setRobotVisible(bool visible)
{
  RyQMapRobot *robot = myRobotItem.data();
  if (robot == nullptr)
    return;
  // A request to show the robot has no effect while the map displays other map data.
  const bool isShown = myIsRobotOnMap && visible;
  if (robot->isVisible() == isShown)
    return;
  robot->setVisible(isShown);
  // The area is repainted so that a hidden robot leaves no picture behind.
  robot->scheduleUpdate();
}

void RyQRobotMapMgr::setAuxItemsVisible(bool visible)
{
  RyQRobotToolkit *toolkit = robotToolkit();
  updateItemsVisibility(visible, myViewPrefs.data(),
                        toolkit != nullptr ? toolkit->getPrototypeMgr() : nullptr);
}

// Decides for each item except the robot whether it is shown. Three things must agree: auxiliary
// items are wanted, the robot is on the map, and the item's type is switched on. Without view
// preferences every type counts as on.
void RyQRobotMapMgr::updateItemsVisibility(bool visible, RyQMapViewUserPrefs *viewPrefs,
                                           RyQMapPrototypeMgr *protoMgr)
{
  if (myIsAuxItemsDeferred && !myIsAuxItemsMade) {
    // Hiding items that do not exist yet is only noted in the flag; the first request to show them
    // makes them.
    if (!visible) {
      myIsAuxItemsVisible = false;
      return;
    }
    // This runs a nested visibility pass that still uses the old myIsAuxItemsVisible. The rest of
    // this method then applies the requested value to the new items.
    createAuxItems();
  }
  myIsAuxItemsVisible = myIsAlwaysShown ? true : visible;

  for (RyQMapItem *item : items()) {
    if (item == myRobotItem.data())
      continue;
    RyQMapCoordItem *coordItem = qobject_cast<RyQMapCoordItem *>(item);
    if (!RYQ_ASSERT((coordItem != NULL) && (coordItem->subject() != NULL)))
      continue;
    RyQCoordDataSubject *subject = coordItem->subject();
    bool isTypeVisible = true;
    if (viewPrefs != nullptr) {
      const QString name = subject->getMapObjectName();
      if (!name.endsWith(CUMULATIVE)) {
        isTypeVisible = viewPrefs->isShowMapItem(name, protoMgr);
      } else {
        // A cumulative drawing follows its current readings unless its
        // own type is always on or always off.
        const int visibility =
            protoMgr != nullptr ? protoMgr->visibility(name) : RyQMapPrototypeMgr::DefaultOn;
        if (protoMgr != nullptr && visibility == RyQMapPrototypeMgr::AlwaysOn)
          isTypeVisible = true;
        else if (protoMgr != nullptr && visibility == RyQMapPrototypeMgr::AlwaysOff)
          isTypeVisible = false;
        else
          isTypeVisible = viewPrefs->isShowMapItem(
              name.left(name.length() - CUMULATIVE.length()) + CURRENT, protoMgr);
      }
    }
    const bool isShown = myIsAuxItemsVisible && myIsRobotOnMap && isTypeVisible;
    // Only items whose state changes are touched, so repeated calls cause no needless repaints.
    if (item->isVisible() != isShown) {
      item->setVisible(isShown);
      item->scheduleUpdate();
    }
  }
}

void RyQRobotMapMgr::setEnabled(bool enabled)
{
  // With myIsAlwaysShown set, a request to disable becomes true here, matches myIsEnabled and ends
  // at the test below. Items made later get their state from applyEnabled().
  const bool value = myIsAlwaysShown ? true : enabled;
  if (value == myIsEnabled)
    return;
  myIsEnabled = enabled;
  for (RyQMapItem *item : items())
    item->setEnabled(enabled);
}

void RyQRobotMapMgr::handleMapDataLoaded(const QString &, bool)
{
  RyQRobotToolkit *toolkit = robotToolkit();
  if (!RYQ_ASSERT(toolkit != NULL))
    return;
  // The signal's arguments are not used; the toolkit is asked for its present data, and the same
  // pointer as before means nothing to update.
  RyQMapData *mapData = toolkit->getMapData(nullptr, nullptr);
  if (mapData == myRobotMapData.data())
    return;
  myRobotMapData = mapData;
  updateRobotVisibility();
}

void RyQRobotMapMgr::handleMapDataSet()
{
  updateRobotVisibility();
}
