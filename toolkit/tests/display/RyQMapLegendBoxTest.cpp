// The map legend: the map's section with its types, groups of sub-types
// under the parent's plural name and "Others", types never shown, the
// robot and server sections, and following views and windows.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTreeWidget>
#include <memory>

#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"
#include "RyQDisplayTestSupport.h"
#include "RyQHasMapView.h"
#include "RyQMapLegendBox.h"
#include "RyQMapLegendDialog.h"
#include "RyQPushButton.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPoseCircle.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQRobotData.h"
#include "RyQMapRobotPrototypeMgr.h"

namespace {

/// A window holding a map view, as map windows do.
class TestMapWindow : public QWidget, public RyQHasMapView
{
public:
  // The window only borrows the view. Whoever makes the window keeps the view alive for as long as
  // getMapView() may be called.
  explicit TestMapWindow(RyQMapView *view) : myView(view) {}
  RyQMapView *getMapView() override { return myView; }
  RyQMapView *myView;
};

// Lists the first column of the direct children in tree order. A null item gives an empty list, so
// a missing section shows up as a failed comparison and not as a crash.
QStringList childTexts(QTreeWidgetItem *item)
{
  QStringList texts;
  for (int i = 0; item != nullptr && i < item->childCount(); ++i)
    texts << item->child(i)->text(0);
  return texts;
}

// Looks at direct children only, so a type inside a group is not found from the map's own entry.
// Both a null item and an unmatched text give nullptr.
QTreeWidgetItem *childNamed(QTreeWidgetItem *item, const QString &text)
{
  for (int i = 0; item != nullptr && i < item->childCount(); ++i)
    if (item->child(i)->text(0) == text)
      return item->child(i);
  return nullptr;
}

bool registerPose(RyQMapPrototypeMgr *mgr, const QString &type, const QString &parent,
                  int visibility, const QString &description = QString())
{
  // Static, because each registered circle is handed the address of these preferences and stays in
  // the registry after this function has returned.
  static RyQMapItemUserPrefs prefs(QString(), Qt::red, Qt::blue, Qt::green, 100, false);
  return mgr->registerType(type, new RyQMapPoseCircle(nullptr, &prefs),
                           new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false), "",
                           parent, description, visibility, false, true);
}

// Builds the chain the legend reads from: map data, a map on the data, a view on the map and a
// window that hands out the view. Tests register types in the data's prototype manager and compare
// the legend's tree with shownTypes().
class LegendTest : public ::testing::Test
{
protected:
  LegendTest() : myViewPrefs(QString(), false)
  {
    myMapData.reset(makeMapData({}, 0, true));
    myMapData->setMapId(RyQNullableString(QString("/maps/site/building.map")));
    myMap.reset(new RyQMap(myMapData.get()));
    myView.reset(makeView(myMap.get(), &myViewPrefs));
    myWindow.reset(new TestMapWindow(myView.get()));
  }
  ~LegendTest() override
  {
    // Users go before what they use: the window points to the view, the view was made on the map,
    // and the map on the data.
    myWindow.reset();
    myView.reset();
    myMap.reset();
    myMapData.reset();
  }

  /// The visible types of the registry, as the legend lists them.
  QStringList shownTypes(RyQMapPrototypeMgr *mgr)
  {
    QStringList shown;
    // The registry's order is kept, so comparing this list with childTexts() checks the order of
    // the entries as well as their names.
    for (const QString &type : mgr->registeredTypes())
      if (mgr->visibility(type) != RyQMapPrototypeMgr::AlwaysOff) {
        const QString display = mgr->toDisplay(type);
        shown << (display.isEmpty() ? type : display);
      }
    return shown;
  }

  // The environment and the view preferences are declared before the map objects, hence built
  // earlier and destroyed later. The view is given a pointer to the preferences.
  RyQTestEnv myEnv;
  RyQMapViewUserPrefs myViewPrefs;
  std::unique_ptr<RyQMapData> myMapData;
  std::unique_ptr<RyQMap> myMap;
  std::unique_ptr<RyQMapView> myView;
  std::unique_ptr<TestMapWindow> myWindow;
};

} // namespace

TEST_F(LegendTest, DefaultTypesAreListedDirectlyUnderTheMap)
{
  RyQMapLegendBox legend(myWindow.get(), nullptr, "legend", Qt::WindowFlags(), false);
  EXPECT_EQ(legend.listView()->objectName(), "iconList");
  EXPECT_EQ(legend.listView()->headerItem()->text(0), "Type");
  EXPECT_EQ(legend.listView()->headerItem()->text(1), "Description");
  QTreeWidgetItem *map = legend.mapEntry();
  ASSERT_NE(map, nullptr);
  // Only the last part of the map id is shown: "/maps/site/building.map" gives "building.map".
  EXPECT_EQ(map->text(0), "Map building.map");
  EXPECT_TRUE(map->isExpanded());
  const QStringList shown = shownTypes(myMapData->getPrototypeMgr());
  // Guards the next comparison, which two empty lists would also pass.
  EXPECT_FALSE(shown.isEmpty());
  EXPECT_EQ(childTexts(map), shown);
  EXPECT_EQ(childNamed(map, "Others"), nullptr);
  EXPECT_EQ(legend.listView()->currentItem(), map);
  // It draws.
  legend.resize(300, 400);
  EXPECT_FALSE(legend.grab().toImage().isNull());
}

TEST_F(LegendTest, SubTypesAreGroupedUnderTheirParentsPluralName)
{
  RyQMapLegendBox legend(myWindow.get(), nullptr, "legend", Qt::WindowFlags(), false);
  RyQMapPrototypeMgr *mgr = myMapData->getPrototypeMgr();
  // Taken before anything is registered below. Afterwards shownTypes() would also return the new
  // visible types, and the list could no longer serve as the expected content of "Others".
  const QStringList defaults = shownTypes(mgr);
  // Beacon is no registered type itself: its sub-types bring its group in.
  mgr->registerParentType("Beacon", "Beacon", "Beacons");
  // The three sub-types differ in visibility: DefaultOn and AlwaysOn must both be listed, and only
  // AlwaysOff keeps a type out.
  ASSERT_TRUE(registerPose(mgr, "BeaconA", "Beacon", RyQMapPrototypeMgr::DefaultOn, "first"));
  ASSERT_TRUE(registerPose(mgr, "BeaconB", "Beacon", RyQMapPrototypeMgr::AlwaysOn));
  ASSERT_TRUE(registerPose(mgr, "BeaconHidden", "Beacon", RyQMapPrototypeMgr::AlwaysOff));
  ASSERT_TRUE(registerPose(mgr, "Hidden", "", RyQMapPrototypeMgr::AlwaysOff));
  ASSERT_TRUE(registerPose(mgr, "Secret", "", RyQMapPrototypeMgr::DefaultOn));
  ASSERT_TRUE(registerPose(mgr, "SecretA", "Secret", RyQMapPrototypeMgr::AlwaysOff));
  // The registry announces its changes through the event loop.
  QCoreApplication::processEvents();

  // Fetched after the events have run, so the pointer belongs to the tree as the changes left it.
  QTreeWidgetItem *map = legend.mapEntry();
  ASSERT_NE(map, nullptr);
  QTreeWidgetItem *others = childNamed(map, "Others");
  ASSERT_NE(others, nullptr);
  EXPECT_TRUE(others->isExpanded());
  // Once there are groups, the types without one move from the map's entry into "Others". Secret
  // was registered after this list was taken, so equality also shows that a type with a group of
  // its own is not repeated here.
  EXPECT_EQ(childTexts(others), defaults);
  QTreeWidgetItem *beacons = childNamed(map, "Beacons");
  ASSERT_NE(beacons, nullptr);
  EXPECT_TRUE(beacons->isExpanded());
  EXPECT_EQ(childTexts(beacons), (QStringList{"BeaconA", "BeaconB"}));
  EXPECT_EQ(beacons->child(0)->text(1), "first");
  EXPECT_FALSE(beacons->child(0)->icon(0).isNull());
  // A parent whose sub-types are all hidden keeps its empty group, named
  // by the type when it has no plural name.
  QTreeWidgetItem *secret = childNamed(map, "Secret");
  ASSERT_NE(secret, nullptr);
  EXPECT_EQ(secret->childCount(), 0);
  // Qt::MatchRecursive alone implies an exact match, since Qt::MatchExactly is 0. The search
  // therefore covers every level of the tree, and "Hidden" does not match "BeaconHidden".
  EXPECT_EQ(legend.listView()->findItems("Hidden", Qt::MatchRecursive).size(), 0);
  EXPECT_EQ(legend.listView()->findItems("BeaconHidden", Qt::MatchRecursive).size(), 0);
}

TEST_F(LegendTest, FollowsViewsWindowsAndLateMapData)
{
  RyQTestWarnings warnings;
  // Without a window there is no view to read from, so the map section is missing until a window
  // with a view is activated.
  RyQMapLegendBox legend(nullptr, nullptr, "legend", Qt::WindowFlags(), false);
  EXPECT_EQ(legend.mapEntry(), nullptr);

  legend.handleWindowActivated(myWindow.get());
  ASSERT_NE(legend.mapEntry(), nullptr);
  EXPECT_EQ(legend.mapEntry()->text(0), "Map building.map");

  // Map data that is not ready yet: the section waits for it, and the old
  // map's section goes at once.
  std::unique_ptr<RyQMapData> late(makeMapData({}, 0, false));
  late->setMapId(RyQNullableString(QString("late.map")));
  RyQMap lateMap(late.get());
  myView->setMap(&lateMap);
  EXPECT_EQ(legend.mapEntry(), nullptr);
  late->setInitialized(true);
  // Becoming ready reaches the legend by way of the event loop, so the entry is looked up only
  // after the loop has run.
  QCoreApplication::processEvents();
  ASSERT_NE(legend.mapEntry(), nullptr);
  EXPECT_EQ(legend.mapEntry()->text(0), "Map late.map");

  // A window without a map view: no map section.
  QWidget plain;
  legend.handleWindowActivated(&plain);
  EXPECT_EQ(legend.mapEntry(), nullptr);
  // The view belongs to the fixture and outlives lateMap, a local. It must be back on the
  // fixture's map before lateMap and its data are destroyed.
  myView->setMap(myMap.get());
}

namespace {

/// A robot toolkit with robot data, reached directly or through a
/// central server.
class LegendToolkit : public RyQFakeToolkit
{
public:
  // Without hasRobotData, getRobotData() returns nullptr. A parentId of 0 stands for a robot
  // reached directly; any server's id has to be known before its robot is made.
  LegendToolkit(int robotId, const QString &name, bool hasRobotData, int parentId = 0)
    : RyQFakeToolkit(robotId, name), myParentId(parentId)
  {
    if (hasRobotData)
      myRobotData.reset(new RyQRobotData(robotId));
  }
  RyQRobotData *getRobotData() override { return myRobotData.get(); }
  int getParentRobotId() override { return myParentId; }

  int myParentId;
  std::unique_ptr<RyQRobotData> myRobotData;
};

class LegendRobotTest : public LegendTest
{
protected:
  LegendToolkit *addRobot(const QString &name, bool hasRobotData, int parentId = 0)
  {
    const int robotId = myEnv.getNextRobotId();
    LegendToolkit *toolkit = new LegendToolkit(robotId, name, hasRobotData, parentId);
    RyQRobotToolkit::setIt(toolkit);
    // Held as QPointer, which turns null by itself when the toolkit is deleted elsewhere.
    myToolkits.push_back(toolkit);
    return toolkit;
  }
  ~LegendRobotTest() override
  {
    for (QPointer<RyQRobotToolkit> &toolkit : myToolkits) {
      // The id is read while the toolkit still exists. Should removing it from the environment
      // delete it, the QPointer is null afterwards and the delete below does nothing.
      if (toolkit)
        myEnv.removeToolkit(toolkit->robotId());
      delete toolkit.data();
    }
  }
  std::vector<QPointer<RyQRobotToolkit>> myToolkits;
};

} // namespace

TEST_F(LegendRobotTest, RobotAndServerSectionsFollowTheCurrentRobot)
{
  LegendToolkit *server = addRobot("central", true);
  LegendToolkit *robot = addRobot("rover", true, server->robotId());
  LegendToolkit *plain = addRobot("plain", true);
  LegendToolkit *dataless = addRobot("dataless", false);
  RyQMapLegendBox legend(myWindow.get(), nullptr, "legend", Qt::WindowFlags(), true);
  // Four robots are registered, but none has been made current, so there is no robot section yet.
  EXPECT_EQ(legend.robotEntry(), nullptr);

  // The first robot is chosen through the environment and the later ones through setRobotId(), so
  // both ways into the legend are covered.
  myEnv.setCurrentRobotId(plain->robotId());
  ASSERT_NE(legend.robotEntry(), nullptr);
  EXPECT_EQ(legend.robotEntry()->text(0), "Robot plain");
  EXPECT_EQ(legend.serverEntry(), nullptr);
  EXPECT_EQ(childTexts(legend.robotEntry()), shownTypes(plain->getPrototypeMgr()));

  legend.setRobotId(robot->robotId());
  ASSERT_NE(legend.robotEntry(), nullptr);
  ASSERT_NE(legend.serverEntry(), nullptr);
  EXPECT_EQ(legend.robotEntry()->text(0), "Robot rover");
  EXPECT_EQ(legend.serverEntry()->text(0), "Server central");
  // The map's section stays first.
  EXPECT_EQ(legend.listView()->topLevelItem(0), legend.mapEntry());

  // A robot without robot data has no section.
  legend.setRobotId(dataless->robotId());
  // The section of the robot shown before must go too, together with its server's: rover had both.
  EXPECT_EQ(legend.robotEntry(), nullptr);
  EXPECT_EQ(legend.serverEntry(), nullptr);

  // A robot whose toolkit is unknown: only reported; the map stays.
  RyQTestWarnings warnings;
  legend.setRobotId(9999);
  EXPECT_EQ(warnings.assertCount("toolkit != NULL"), 1);
  EXPECT_EQ(legend.robotEntry(), nullptr);
  EXPECT_NE(legend.mapEntry(), nullptr);
}

TEST_F(LegendTest, TheLegendDialogListsTheMapsTypesAndFollowsTheActiveWindow)
{
  RyQMapLegendDialog dialog("Editor - Map Legend");
  EXPECT_EQ(nullptr, dialog.mapView()) << "no map until a window is activated";
  EXPECT_EQ(QSize(400, 300), dialog.size());

  dialog.handleWindowActivated(myWindow.get());
  EXPECT_EQ(myView.get(), dialog.mapView());
  QTreeWidgetItem *entry = dialog.legendBox()->mapEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(childTexts(entry), shownTypes(myMapData->getPrototypeMgr()));

  // Another map window, then a window without a map: the dialog follows
  // only the current one, and reports nothing of its own.
  std::unique_ptr<RyQMapData> otherData(makeMapData({}, 0, true));
  RyQMap otherMap(otherData.get());
  std::unique_ptr<RyQMapView> otherView(makeView(&otherMap, &myViewPrefs));
  TestMapWindow other(otherView.get());
  dialog.handleWindowActivated(&other);
  EXPECT_EQ(otherView.get(), dialog.mapView());
  {
    // Collects in a scope of its own, so only messages from activating the plain window count. The
    // filter lets messages that don't name the dialog pass.
    RyQTestWarnings messages;
    QWidget plain;
    dialog.handleWindowActivated(&plain);
    EXPECT_EQ(nullptr, dialog.mapView());
    EXPECT_TRUE(messages.warnings().filter("RyQMapLegendDialog").isEmpty())
        << qPrintable(messages.warnings().join("\n"));
  }
  // Going back to the first window takes the dialog off the second view, which is destroyed before
  // the dialog because it was declared later.
  dialog.handleWindowActivated(myWindow.get());
  EXPECT_EQ(myView.get(), dialog.mapView());

  // "&OK" closes without destroying.
  dialog.show();
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dialog.okButton()->isDefault());
}
