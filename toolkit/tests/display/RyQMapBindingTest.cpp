// The map follows its map data: items made from the type registry's
// prototypes once the data is initialized, objects added and removed,
// points rebuilt, the data replaced or deleted, and deferred deletion.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQMapProducer.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapTile.h"
#include "RyQReleaseInParts.h"

namespace {

// Runs a map against data whose scan and GOAL objects mostly come from the fixture, and reads the
// outcome back through layerItems. Layer 3 holds the object items, because the registered
// prototype sits there, and layer -70 holds the scan's tiles. Initialization and object changes
// are announced through the event loop, so a test that makes them through the data delivers events
// before it checks the map. The tests that destroy the map keep it in a QPointer and deliver
// DeferredDelete events themselves, which lets them tell "asked to go" from "gone".
const char *const GOAL = "TestGoal";

/// Writes nothing; counts the saves it is asked for and the points the
/// map data then holds.
class SavingProducer : public RyQMapProducer
{
public:
  explicit SavingProducer(RyQMapData *data) : myData(data) {}
  void startProduction() override {}
  void stopProduction() override {}
  void saveData() override
  {
    ++mySaveCount;
    // Read during the save, not after it, so the number shows what had already reached the data
    // when the producer was called.
    myPointsAtSave = myData->pointCount("Laser");
  }
  void saveDataAs(const QString &, const QString &, const QString &) override {}

  RyQMapData *myData;
  int mySaveCount = 0;
  // -1 means no save was asked for yet, which a count of 0 points could not tell apart.
  int myPointsAtSave = -1;
};

class RyQMapBindingTest : public ::testing::Test
{
protected:
  /// Map data with one scan and two goals of a registered type.
  RyQMapData *makeData(bool isInitialized, int goalCount = 2)
  {
    // Made uninitialized whatever the parameter says: the type must be registered and the goals
    // added before setInitialized(true) announces the data.
    RyQMapData *mapData =
        makeMapData({{"Laser", {{0, 0}, {100, 100}, {50, 50}}}}, 0, false);
    // The prototype has neither subject nor map. Its layer matters: clone() passes myLayer on, so
    // the goals' items turn up on layer 3, where the tests count them.
    RyQTestRectItem *prototype = new RyQTestRectItem(nullptr, nullptr, 3);
    mapData->getPrototypeMgr()->registerType(GOAL, prototype, new RyQTestSubject, QString(),
                                             QString(), QString(), RyQMapPrototypeMgr::DefaultOn,
                                             false, true);
    prototype->setVisible(true);
    for (int i = 0; i < goalCount; ++i)
      mapData->addObject(GOAL, newGoal(10 * i), false, true);
    if (isInitialized)
      mapData->setInitialized(true);
    // Delivers what the setup posted before a map exists. A map built afterwards on initialized
    // data has its items as soon as it is constructed; the tests count them with no further pass
    // of the event loop.
    QCoreApplication::processEvents();
    return mapData;
  }
  RyQTestSubject *newGoal(int x)
  {
    // The two points span a box with corners 5 apart: makeData's second goal has x = 10 and covers
    // (10, 10) to (15, 15).
    RyQTestSubject *goal = new RyQTestSubject({QPoint(x, x), QPoint(x + 5, x + 5)});
    goal->setInitialized(true);
    return goal;
  }
  static int itemCount(RyQMap &map, int layer)
  {
    const RyQMap::ItemList *items = map.layerItems(layer);
    // layerItems() answers null for a layer that does not exist, which counts as no items here.
    return items != nullptr ? static_cast<int>(items->size()) : 0;
  }
};

} // namespace

TEST_F(RyQMapBindingTest, ItemsWaitForInitializedData)
{
  // Declared before the map, so that the map is destroyed first, while its data still exists.
  std::unique_ptr<RyQMapData> mapData(makeData(false));
  int created = 0;
  RyQMap map(mapData.get());
  QObject::connect(&map, &RyQMap::mapItemsCreated, [&] { ++created; });
  EXPECT_EQ(itemCount(map, 3), 0);
  // Not an empty list but none at all: the tile layer appears only when the items are made.
  EXPECT_EQ(map.layerItems(-70), nullptr);
  mapData->setInitialized(true);
  QCoreApplication::processEvents();
  EXPECT_EQ(created, 1);
  EXPECT_EQ(itemCount(map, 3), 2);
  EXPECT_NE(map.layerItems(-70), nullptr);
  for (RyQMapItem *item : *map.layerItems(3)) {
    EXPECT_TRUE(item->isVisible());
    EXPECT_EQ(item->map(), &map);
  }
  EXPECT_FALSE(map.isWaitCursorShown());
  EXPECT_EQ(map.tileBuilder(), nullptr);
}

TEST_F(RyQMapBindingTest, AddedObjectIsShownAndSelectedRemovedObjectGoes)
{
  std::unique_ptr<RyQMapData> mapData(makeData(true));
  RyQMap map(mapData.get());
  ASSERT_EQ(itemCount(map, 3), 2);
  int selections = 0;
  QObject::connect(&map, &RyQMap::selectionChanged, [&] { ++selections; });

  RyQTestSubject *goal = newGoal(70);
  // The third argument is true here and false in makeData. The new item is expected to be selected
  // as well as shown, with a single selectionChanged.
  mapData->addObject(GOAL, goal, true, true);
  QCoreApplication::processEvents();
  ASSERT_EQ(itemCount(map, 3), 3);
  RyQMapCoordItem *item = map.findItemById(goal->getObjectNumber());
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->isVisible());
  EXPECT_TRUE(item->isSelected());
  EXPECT_EQ(selections, 1);

  map.handleDataObjectRemoved(GOAL, 987654);
  EXPECT_EQ(itemCount(map, 3), 3) << "an id no item carries changes nothing";
  // The goal survives being taken out: its number is still read below, and the test deletes it at
  // the end.
  mapData->takeObject(goal, true);
  QCoreApplication::processEvents();
  EXPECT_EQ(itemCount(map, 3), 2);
  EXPECT_EQ(map.findItemById(goal->getObjectNumber()), nullptr);
  EXPECT_EQ(map.selectedCount(), 0);
  delete goal;
}

TEST_F(RyQMapBindingTest, ReplacingDataDropsItsItemsFromSelectionAndKeepsRobotAndUiItems)
{
  std::unique_ptr<RyQMapData> first(makeData(true));
  std::unique_ptr<RyQMapData> second(makeData(true, 1));
  RyQMap map(first.get());
  RyQTestSubject robotSubject({QPoint(1, 1), QPoint(2, 2)}, 4);
  // Neither this item nor the next comes from an object in the map data, so replacing the data
  // must leave both on the map.
  RyQTestRectItem *robot = new RyQTestRectItem(&robotSubject, &map, 50);
  RyQTestRectItem *ui = new RyQTestRectItem(nullptr, &map, RyQ::UI_LAYER);
  for (RyQMapItem *item : *map.layerItems(3))
    map.selectItem(static_cast<RyQMapCoordItem *>(item), false);
  map.selectItem(robot, false);
  ASSERT_EQ(map.selectedCount(), 3);

  int dataSet = 0;
  QObject::connect(&map, &RyQMap::mapDataSet, [&] { ++dataSet; });
  map.setMapData(first.get());
  EXPECT_EQ(dataSet, 0) << "the current data: nothing happens";

  map.setMapData(second.get());
  EXPECT_EQ(dataSet, 1);
  EXPECT_EQ(map.mapData(), second.get());
  // Three were selected; the two goal items of the first data are gone, which leaves the robot.
  ASSERT_EQ(map.selectedCount(), 1) << "deleted items left the selection";
  EXPECT_EQ(map.selectedItems()->at(0), robot);
  EXPECT_EQ(map.selectedSubjects()->at(0), &robotSubject);
  EXPECT_EQ(itemCount(map, 3), 1) << "the new data's items";
  EXPECT_EQ(robot->map(), &map);
  EXPECT_EQ(ui->map(), &map);
  map.clearSelection(true);
}

TEST_F(RyQMapBindingTest, PointChangesRebuildTilesOnlyWhenAsked)
{
  std::unique_ptr<RyQMapData> mapData(makeData(true));
  RyQMap map(mapData.get());
  // Kept to compare addresses: the same pointer after the call means that the tile was not
  // rebuilt. It must not be dereferenced after the rebuild below, which may delete the tile.
  const RyQMapItem *tile = map.layerItems(-70)->at(0);
  map.handleDataPointsChanged(0);
  EXPECT_EQ(map.layerItems(-70)->at(0), tile) << "0 refreshes without rebuilding";
  EXPECT_EQ(itemCount(map, 3), 2) << "and makes no second set of items";
  map.handleDataPointsChanged(1);
  ASSERT_NE(map.layerItems(-70), nullptr);
  EXPECT_EQ(map.layerItems(-70)->size(), 3);
}

TEST_F(RyQMapBindingTest, DeletedDataLeavesTheMapEmptyButAlive)
{
  // A plain pointer, because the test itself deletes the data while the map and its view are still
  // in use.
  RyQMapData *mapData = makeData(true);
  RyQMap map(mapData);
  RyQMapViewUserPrefs prefs(QString(), false);
  std::unique_ptr<RyQMapView> view(makeView(&map, &prefs, 100, 100, QPointF(3, 4), 0.5));
  delete mapData;
  EXPECT_EQ(map.mapData(), nullptr);
  // Losing the data must not reset what the view shows: zoom and centre stay as makeView set them.
  EXPECT_DOUBLE_EQ(view->zoom(), 0.5);
  EXPECT_DOUBLE_EQ(view->center().x(), 3);
  map.processChanges();
  EXPECT_FALSE(map.hasPoints());
}

TEST_F(RyQMapBindingTest, SaveClearsSelectionAndHandsRemovedPointsFirst)
{
  std::unique_ptr<RyQMapData> mapData(makeData(true));
  SavingProducer producer(mapData.get());
  mapData->setMapProducer(&producer);
  RyQMap map(mapData.get());
  // Selected before the counter is connected, so the one selectionChanged counted below comes from
  // save().
  map.selectItem(static_cast<RyQMapCoordItem *>(map.layerItems(3)->at(0)), false);
  int selections = 0;
  QObject::connect(&map, &RyQMap::selectionChanged, [&] { ++selections; });
  RyQMapTile *tile = dynamic_cast<RyQMapTile *>(map.layerItems(-70)->at(0));
  ASSERT_NE(tile, nullptr);
  // Erasing takes the point from the tile only. The data still counts 3 until save() hands the
  // removal over, and 3 - 1 = 2 is what the producer must then see.
  ASSERT_EQ(tile->removePoints(QPolygon({tile->points().at(0)})), 1);
  ASSERT_EQ(mapData->pointCount("Laser"), 3);
  map.save();
  EXPECT_EQ(selections, 1);
  EXPECT_EQ(map.selectedCount(), 0);
  EXPECT_TRUE(tile->removedPoints().isEmpty());
  EXPECT_EQ(mapData->pointCount("Laser"), 2);
  EXPECT_EQ(producer.mySaveCount, 1);
  EXPECT_EQ(producer.myPointsAtSave, 2) << "the erased point went to the data first";
  QCoreApplication::processEvents();
}

TEST_F(RyQMapBindingTest, DestroyWhileBuildingTilesDeletesAfterwards)
{
  RyQTestWarnings warnings;
  std::vector<QPoint> points;
  // Spreads the points over x and y from 0 to 499: i = 12345 gives (345, 246). There must be
  // enough of them for the map to let the event loop run while it builds tiles.
  for (int i = 0; i < 25000; ++i)
    points.emplace_back(i % 500, i / 50);
  RyQMapData *mapData = makeMapData({{"Laser", points}}, 0, false);
  QPointer<RyQMap> map = new RyQMap(mapData);
  bool wasSleeping = false;
  QObject::connect(map.data(), &RyQMap::aboutToCreateMapItems, [&] {
    // The signal comes before the tiles are built, so a zero timer started here fires at the first
    // pass of the event loop during the building. That places destroy() in the middle of it.
    QTimer::singleShot(0, map.data(), [&] {
      wasSleeping = map->isSleeping();
      map->destroy();
    });
  });
  mapData->setInitialized(true);
  QCoreApplication::processEvents();
  EXPECT_TRUE(wasSleeping);
  EXPECT_EQ(warnings.debugCount("RyQMap::destroy cannot destroy sleeping map test.map"), 1);
  EXPECT_EQ(warnings.debugCount("RyQMap::createMapItems() map was deleted while tiles were created"), 1);
  // processEvents() called outside an event loop does not deliver deferred deletions, so they are
  // asked for by type.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(map.isNull());
  delete mapData;
}

TEST_F(RyQMapBindingTest, MapDestroyedBeforeItsDataIsReadyBuildsNothing)
{
  // A window closed after its map file was read but before the data's
  // announcement reached the map.
  std::unique_ptr<RyQMapData> mapData(makeData(false));
  QPointer<RyQMap> map = new RyQMap(mapData.get());
  int created = 0;
  QObject::connect(map.data(), &RyQMap::mapItemsCreated, [&] { ++created; });
  map->destroy();
  mapData->setInitialized(true);
  // Type 0 delivers the waiting announcement but, outside an event loop, not the deferred
  // deletion. The map therefore still exists when the announcement arrives and has to ignore it by
  // itself.
  QCoreApplication::sendPostedEvents(nullptr, 0);
  EXPECT_EQ(created, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  EXPECT_TRUE(map.isNull());
}

// A map destroyed with many items lets go of them in parts, one pass of
// the event loop each, and is deleted after the last; meanwhile it is
// unlinked from its items and from its data: objects added to the data
// make no item, and each item goes once.
TEST_F(RyQMapBindingTest, DestroyLetsGoOfManyItemsInPartsAndThenOfTheMap)
{
  RyQTestWarnings warnings;
  const int partMs = RyQReleaseInParts::partMs();
  // With a part length of 0 each pass lets go of a single item, which makes the count of 1 after
  // the first pass exact. The setting is shared by the whole program, so the old value is kept and
  // put back at the end.
  RyQReleaseInParts::setPartMs(0);
  std::unique_ptr<RyQMapData> mapData(makeData(true, 40));
  QPointer<RyQMap> map = new RyQMap(mapData.get());
  QCoreApplication::processEvents();
  ASSERT_EQ(itemCount(*map, 3), 40);
  std::vector<QPointer<QObject>> items;
  int destroyedItems = 0;
  for (RyQMapItem *item : *map->layerItems(3))
  {
    // The guards show that every item went; the counter shows that none was reported destroyed
    // twice.
    items.emplace_back(item);
    QObject::connect(item, &QObject::destroyed, [&destroyedItems] { ++destroyedItems; });
  }
  int mapDestroyed = 0;
  QObject::connect(map.data(), &QObject::destroyed, [&mapDestroyed] { ++mapDestroyed; });

  map->destroy();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(map.isNull()) << "the items go in parts first";
  EXPECT_EQ(map->layerItems(3), nullptr) << "the layers went at once";
  EXPECT_EQ(destroyedItems, 1);
  // The map object is still there but unlinked from the data, so this new goal must neither make
  // an item nor cause a warning.
  mapData->addObject(GOAL, newGoal(900), true, true);
  QCoreApplication::sendPostedEvents(nullptr, 0);

  // Forty items at one a pass need far fewer than 100 passes. The limit turns a map that never
  // goes away into a failure instead of an endless loop.
  for (int i = 0; i < 100 && !map.isNull(); ++i)
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(map.isNull());
  EXPECT_EQ(destroyedItems, 40);
  EXPECT_EQ(mapDestroyed, 1);
  for (const QPointer<QObject> &item : items)
    EXPECT_TRUE(item.isNull());
  EXPECT_FALSE(RyQReleaseInParts::isPending());
  RyQReleaseInParts::setPartMs(partMs);
  EXPECT_EQ(warnings.assertLines(), "");
}
