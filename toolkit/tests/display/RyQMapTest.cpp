// The map's layers, items, selection, picking, painting passes and repaint
// bookkeeping.
#include <gtest/gtest.h>

#include <QTimer>
#include <limits>

#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"

namespace {

// Fixture pairing a recording map with a view onto it. The tests put items in through the two
// helpers, change the map or the view, then read the rectangles the map recorded or the draw
// counters the items keep.
class RyQMapTest : public ::testing::Test
{
protected:
  RyQMapTest() : myPrefs(QString(), false) { myView = makeView(&myMap, &myPrefs); }
  // Runs before the members are destroyed, so the view goes while the map and the preferences it
  // was given by address still exist.
  ~RyQMapTest() override { delete myView; }

  /// An item of the map, visible, covering the rectangle.
  RyQTestRectItem *addItem(int layer, const RyQRect &bounds, const QColor &color = Qt::black)
  {
    // The constructor already puts the item into the map, which becomes its parent. Callers
    // therefore get a pointer they need not delete, unless they take the item out again.
    RyQTestRectItem *item = new RyQTestRectItem(nullptr, &myMap, layer);
    item->setBounds(bounds);
    item->setColor(color);
    item->setVisible(true);
    return item;
  }
  RyQTestRectItem *addSubjectItem(int layer, const RyQRect &bounds)
  {
    RyQTestSubject *subject = new RyQTestSubject;
    // The fixture owns the subject. Growth of the vector moves the unique_ptrs but not the
    // subjects, so the address given to the item stays valid.
    mySubjects.emplace_back(subject);
    RyQTestRectItem *item = new RyQTestRectItem(subject, &myMap, layer);
    item->setBounds(bounds);
    item->setVisible(true);
    return item;
  }

  RyQRecordingMap myMap;
  RyQMapViewUserPrefs myPrefs;
  RyQMapView *myView;
  std::vector<std::unique_ptr<RyQTestSubject>> mySubjects;
};

} // namespace

TEST_F(RyQMapTest, AddItemRefusesNullLayerAndAnnouncesNewLayersOnce)
{
  RyQTestWarnings warnings;
  QList<int> added;
  QObject::connect(&myMap, &RyQMap::layerAdded, [&](int layer) { added.append(layer); });
  RyQTestRectItem loose(nullptr);
  EXPECT_FALSE(myMap.addItem(&loose, RyQ::NULL_LAYER_ID));
  // The refusal is matched by the text of the failed condition, so rewording that condition in
  // addItem() also means changing this string.
  EXPECT_EQ(warnings.assertCount(
                "(item != NULL) && (item->map() == NULL) && (layer > RyQ::NULL_LAYER_ID)"),
            1);
  EXPECT_EQ(loose.map(), nullptr);

  addItem(-99, RyQRect(0, 0, 1, 1));
  addItem(-99, RyQRect(0, 0, 1, 1));
  RyQTestRectItem *item = addItem(7, RyQRect(0, 0, 1, 1));
  // Three items went in but only two distinct layers, -99 and 7; the second item on -99 finds its
  // layer present and announces nothing.
  ASSERT_EQ(added.size(), 2);
  EXPECT_EQ(added.at(0), -99);
  EXPECT_EQ(myMap.layerIds(), QList<int>({-99, 7}));
  EXPECT_EQ(item->map(), &myMap);
  EXPECT_EQ(item->layer(), 7);
  EXPECT_EQ(item->parent(), &myMap);
  // an item of a map cannot be added twice
  EXPECT_FALSE(myMap.addItem(item, 8));
}

TEST_F(RyQMapTest, RemoveItemDetachesDeletesAndRefusesForeignItems)
{
  RyQTestWarnings warnings;
  RyQTestRectItem *item = addItem(3, RyQRect(10, 10, 20, 20));
  // Drops what adding and showing the item recorded, so that the size check below sees the update
  // of takeItem() alone.
  myMap.myUpdates.clear();
  // Taking an item clears its parent as well as its map, so ownership passes to the caller; that
  // is why the test deletes the item itself.
  EXPECT_TRUE(myMap.takeItem(item));
  EXPECT_EQ(item->map(), nullptr);
  EXPECT_EQ(item->layer(), RyQ::NULL_LAYER_ID);
  EXPECT_EQ(item->parent(), nullptr);
  ASSERT_EQ(myMap.myUpdates.size(), 1u);
  EXPECT_EQ(myMap.myUpdates[0], RyQRect(10, 10, 20, 20));
  EXPECT_TRUE(myMap.layerItems(3)->isEmpty());

  RyQRecordingMap other;
  // The item belongs to no map by now. A refused removal must leave it alive, as it is deleted
  // below.
  EXPECT_FALSE(other.removeItem(item));
  EXPECT_EQ(warnings.assertCount("(item != NULL) && (item->map() == this)"), 1);
  delete item;

  // an item deleted by its owner leaves the map's lists
  RyQTestRectItem *gone = addItem(3, RyQRect(0, 0, 1, 1));
  delete gone;
  EXPECT_TRUE(myMap.layerItems(3)->isEmpty());
}

TEST_F(RyQMapTest, SelectionKeepsItemsAndSubjectsParallelAndSignalsChanges)
{
  int changed = 0;
  QObject::connect(&myMap, &RyQMap::selectionChanged, [&] { ++changed; });
  RyQTestRectItem *a = addSubjectItem(1, RyQRect(0, 0, 10, 10));
  RyQTestRectItem *b = addSubjectItem(2, RyQRect(20, 0, 30, 10));
  // The second argument decides whether the change is signalled: selecting a emits, repeating it
  // changes nothing and returns false, and selecting b with false stays silent, which leaves the
  // counter at 1.
  EXPECT_TRUE(myMap.selectItem(a, true));
  EXPECT_FALSE(myMap.selectItem(a, true));
  EXPECT_TRUE(myMap.selectItem(b, false));
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(myMap.selectedCount(), 2);
  EXPECT_EQ(myMap.selectedSubjects()->at(1), b->subject());
  EXPECT_TRUE(myMap.deselectItem(a, true));
  EXPECT_FALSE(a->isSelected());
  // a held index 0 in both lists. Its subject has to go together with the item, or b would be
  // paired with the wrong subject.
  EXPECT_EQ(*myMap.selectedSubjects(), QList<RyQCoordDataSubject *>({b->subject()}));
  myMap.clearSelection(true);
  // One signal from selecting a, one from deselecting it and one from this clear make 3.
  EXPECT_EQ(changed, 3);
  myMap.clearSelection(true);
  EXPECT_EQ(changed, 3) << "an empty selection emits nothing";

  // removing a selected item takes it out of the selection
  myMap.selectItem(b, false);
  myMap.removeItem(b);
  EXPECT_EQ(myMap.selectedCount(), 0);
  EXPECT_TRUE(myMap.selectedSubjects()->isEmpty());
}

TEST_F(RyQMapTest, MarqueeSelectsWhollyInsideItemsOfPickableLayers)
{
  int changed = 0;
  QObject::connect(&myMap, &RyQMap::selectionChanged, [&] { ++changed; });
  RyQTestRectItem *inside = addSubjectItem(1, RyQRect(0, 0, 10, 10));
  addSubjectItem(1, RyQRect(90, 90, 110, 110));                     // sticks out
  RyQTestRectItem *locked = addSubjectItem(2, RyQRect(5, 5, 8, 8)); // layer not pickable
  myView->setLayerSelectable(2, false);
  RyQTestRectItem *hidden = addSubjectItem(3, RyQRect(5, 5, 8, 8));
  hidden->setVisible(false);
  addSubjectItem(RyQ::UI_LAYER, RyQRect(1, 1, 2, 2));
  addSubjectItem(-30, RyQRect(1, 1, 2, 2)); // data-line layer

  // Of all these items just the first is visible, on a pickable layer and wholly inside; the
  // second reaches 110, past the edge at 100.
  EXPECT_EQ(myMap.selectItemsIn(myView, RyQRect(-1, -1, 100, 100)), 1);
  EXPECT_TRUE(inside->isSelected());
  EXPECT_FALSE(locked->isSelected());
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(myMap.selectItemsIn(myView, RyQRect(-1, -1, 100, 100), true, true), 2);
  EXPECT_EQ(myMap.selectItemsIn(myView, RyQRect(500, 500, 600, 600)), 0);
  EXPECT_EQ(changed, 3) << "emitted once per call, also for nothing";
}

TEST_F(RyQMapTest, PickingPrefersUiThenSelectedThenHigherLayers)
{
  // The items share one rectangle, so geometry cannot decide and the result shows the order of
  // preference alone.
  const RyQRect spot(0, 0, 10, 10);
  RyQTestRectItem *low = addSubjectItem(1, spot);
  RyQTestRectItem *high = addSubjectItem(5, spot);
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(4, 4, 6, 6)), high);
  myMap.selectItem(low, false);
  // Selection outweighs the layer number: layer 1 now wins over layer 5.
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(4, 4, 6, 6)), low);
  RyQTestRectItem *ui = addItem(RyQ::UI_LAYER, spot);
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(4, 4, 6, 6)), ui);
  ui->setSelectable(false);
  // With the last argument true the unselectable UI item is passed over and the selected one below
  // is found; with false it still wins.
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(4, 4, 6, 6), true), low);
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(4, 4, 6, 6), false), ui);
  // Hiding the layer in this view is enough to rule out the item on it, although it is still
  // selected and itself visible.
  myView->setLayerVisible(1, false);
  ui->setVisible(false);
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(4, 4, 6, 6)), high);
  EXPECT_EQ(myMap.findItemAt(myView, RyQRect(40, 40, 60, 60)), nullptr);
}

TEST_F(RyQMapTest, ScheduledRepaintsAreUnitedPerTick)
{
  myMap.scheduleUpdate(RyQRect(0, 0, 10, 10));
  myMap.scheduleUpdate(RyQRect(100, 50, 120, 60));
  myMap.scheduleUpdate(RyQRect(-5, 20, 0, 30));
  // Looked up by object name, so renaming the timer makes this null.
  QTimer *timer = myMap.findChild<QTimer *>("MapUpdateTimer");
  ASSERT_NE(timer, nullptr);
  EXPECT_EQ(timer->interval(), 100);
  EXPECT_TRUE(timer->isActive());
  myMap.myUpdates.clear();
  // Called directly, so the test needs neither the event loop nor a wait of 100 ms.
  myMap.handleScheduleUpdateTimeout();
  ASSERT_EQ(myMap.myUpdates.size(), 1u);
  // The union takes the outermost sides of the three: left -5 from the third, top 0 from the
  // first, right 120 and bottom 60 from the second.
  EXPECT_EQ(myMap.myUpdates[0], RyQRect(-5, 0, 120, 60));
  myMap.handleScheduleUpdateTimeout();
  EXPECT_EQ(myMap.myUpdates.size(), 1u) << "a tick with nothing pending does nothing";
  EXPECT_TRUE(timer->isActive());
}

TEST_F(RyQMapTest, DisabledUpdatesAreRepaintedOnceAsUnion)
{
  myMap.setUpdatesEnabled(false);
  myMap.updateRect(RyQRect(0, 0, 10, 10));
  myMap.updateRect(RyQRect(30, 40, 50, 60));
  EXPECT_TRUE(myMap.myRepaints.empty());
  myMap.setUpdatesEnabled(true);
  ASSERT_EQ(myMap.myRepaints.size(), 1u);
  EXPECT_EQ(myMap.myRepaints[0], RyQRect(0, 0, 50, 60));
  // The gathered area was used up by the first call, so enabling again must not repaint it a
  // second time.
  myMap.setUpdatesEnabled(true);
  EXPECT_EQ(myMap.myRepaints.size(), 1u);
}

TEST_F(RyQMapTest, BoundingRectSkipsHiddenUiAndInfiniteItems)
{
  EXPECT_TRUE(myMap.boundingRect().isNull());
  addItem(1, RyQRect(0, 0, 10, 10));
  addItem(2, RyQRect(-20, 5, -10, 30));
  addItem(3, RyQRect(500, 500, 600, 600))->setVisible(false);
  addItem(RyQ::UI_LAYER, RyQRect(-900, -900, 900, 900));
  addItem(4, RyQRect(0, 0, std::numeric_limits<double>::infinity(), 5));
  // Only the first two items count: left -20, top 0, right 10, bottom 30. The infinite item would
  // otherwise push the right side to infinity.
  EXPECT_EQ(myMap.boundingRect(), RyQRect(-20, 0, 10, 30));
  EXPECT_EQ(myMap.boundingRect(2), RyQRect(-20, 5, -10, 30));
}

TEST_F(RyQMapTest, TileParametersBelowMinimumAreRefused)
{
  RyQTestWarnings warnings;
  // Each refused call has one argument too small: 2 where 3 is accepted, then twice 0 where 1 is
  // accepted. The last call sits exactly on the limits and passes.
  EXPECT_FALSE(myMap.setTileParams(2, 100, 100, 3, 3, 100));
  EXPECT_FALSE(myMap.setTileParams(100, 100, 0, 3, 3, 100));
  EXPECT_FALSE(myMap.setTileParams(100, 100, 100, 3, 3, 0));
  EXPECT_EQ(warnings.warnings().size(), 3);
  EXPECT_TRUE(myMap.setTileParams(3, 3, 1, 3, 3, 1));
}

TEST_F(RyQMapTest, DrawPaintsBackgroundUnderAndOverlayOverPointsAndRaisesFocused)
{
  RyQTestRectItem *background = addItem(-80, RyQRect(0, 0, 10, 10));
  RyQTestRectItem *ordinary = addItem(5, RyQRect(0, 0, 10, 10));
  RyQTestRectItem *pose = addSubjectItem(6, RyQRect(0, 0, 10, 10));
  pose->myIsOnTop = true;
  myMap.selectItem(pose, false);
  // Left unfilled because the test reads the items' counters, not the pixels.
  QImage image(10, 10, QImage::Format_ARGB32);
  QPainter painter(&image);

  // without scan-point layers the first pass paints every shown layer
  myMap.draw(myView, RyQRect(-100, -100, 100, 100), &painter, 1);
  EXPECT_EQ(background->myDrawCount, 1);
  EXPECT_EQ(background->myAltDrawCount, 1);
  // Painted once in the first pass and once in the main pass; the selected on-top item gets a
  // third turn.
  EXPECT_EQ(ordinary->myDrawCount, 2);
  EXPECT_EQ(pose->myDrawCount, 3) << "under, main and raised";
  EXPECT_EQ(pose->myLastLevel, 1);

  // with a shown scan-point layer the first pass stops there
  RyQMap::ItemList *tiles = new RyQMap::ItemList;
  myMap.removeLayer(-70, tiles, true);
  myMap.draw(myView, RyQRect(-100, -100, 100, 100), &painter, 4);
  // Layer -80 lies below -70 and is still reached by the first pass, so both its counters rise.
  // Layer 5 lies above it and gains just the main pass, going from 2 to 3.
  EXPECT_EQ(background->myDrawCount, 2);
  EXPECT_EQ(background->myAltDrawCount, 2);
  EXPECT_EQ(ordinary->myDrawCount, 3);
  EXPECT_EQ(ordinary->myLastLevel, 4);

  // items outside the painted area are not painted
  myMap.draw(myView, RyQRect(50, 50, 60, 60), &painter, 1);
  EXPECT_EQ(ordinary->myDrawCount, 3);
}

TEST_F(RyQMapTest, ScanTypeOfLayerNeedsMapDataAndAKnownIndex)
{
  // The fixture's map was built without map data, so even -70, the layer the first scan type gets,
  // has no name to return.
  EXPECT_TRUE(myMap.scanTypeOfLayer(-70).isNull());
}
