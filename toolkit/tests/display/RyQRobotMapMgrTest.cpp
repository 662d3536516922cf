// The robot map manager: which items it makes from the robot's toolkit,
// when they show (the robot's map, the groups, the view's item types),
// their enabled and selectable states, and its lifetime against a map, a
// robot item or a toolkit that goes first.
#include <gtest/gtest.h>

#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "RyQTestWarnings.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQDisplayTestSupport.h"
#include "RyQGlobal.h"
#include "RyQMapCamera.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapPolyPoints.h"
#include "RyQMapRobot.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQPolyData.h"
#include "RyQRobotData.h"
#include "RyQRobotMapMgr.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"

namespace {

/// A robot toolkit that hands out subjects the test made.
class RyQMapMgrTestToolkit : public RyQFakeToolkit
{
public:
  // The robot data, path and localization drawing exist and are initialized from the start, while
  // the camera collection and the auxiliary names start empty. A test that adds nothing therefore
  // gets three items from a manager: robot, path and localization.
  RyQMapMgrTestToolkit(int robotId)
    : RyQFakeToolkit(robotId, "Kara"), myCameras(new RyQCameraCollectionData(robotId))
  {
    myRobot.reset(new RyQRobotData(robotId));
    myRobot->setMapObjectName("robot");
    myRobot->setInitialized(true);
    myPath.reset(makePoly("path"));
    myLocalization.reset(makePoly("localization"));
  }

  // The one name serves as both map object name and type, so tests can find an item by the name of
  // its drawing. The caller takes ownership of the returned object.
  RyQPolyData *makePoly(const QString &name)
  {
    RyQPolyData *poly = new RyQPolyData(robotId());
    poly->setMapObjectName(name);
    poly->setType(name);
    poly->setPoints(std::vector<QPoint>{{0, 0}, {100, 100}});
    poly->setInitialized(true);
    return poly;
  }
  /// A drawing the server announces, with a prototype (unless told not
  /// to) of the visibility.
  void addAux(const QString &name, int visibility = RyQMapPrototypeMgr::DefaultOn,
              bool hasPrototype = true)
  {
    // The name and its subject are stored before the prototype check, so with hasPrototype false
    // the toolkit still announces the drawing and has data for it, and just the registered type is
    // absent.
    myAuxNames.append(name);
    myAux[name].reset(makePoly(name));
    if (!hasPrototype)
      return;
    RyQMapItemUserPrefs *prefs = new RyQMapItemUserPrefs(QString(), Qt::red, 1, false,
                                                         getPrototypeMgr());
    // The prototype gets a subject of its own, apart from the one in myAux that getAuxData() hands
    // out.
    RyQPolyData *subject = new RyQPolyData(robotId());
    // The 60 given to the item comes back in itemLayers() as the layer of an auxiliary drawing.
    getPrototypeMgr()->registerType(name, new RyQMapPolyPoints(subject, prefs, nullptr, 60),
                                    subject, name, QString(), QString(), visibility, false,
                                    true);
  }
  RyQCameraData *addCamera(const QString &name, bool hasData)
  {
    // The collection lists the camera even without data. getCameraData() then answers null for
    // that name, which lets a test put a camera without data ahead of one that has it.
    myCameras->addCamera(name, "ptz", "", "");
    if (!hasData)
      return nullptr;
    RyQCameraData *data = new RyQCameraData(robotId(), name);
    data->setMapObjectName("camera");
    data->setInitialized(true);
    myCameraData[name].reset(data);
    return data;
  }

  // The getters lend raw pointers and the unique_ptr members keep ownership. Resetting a member,
  // as one test does with myPath, makes its getter answer null.
  RyQRobotData *getRobotData() override { return myRobot.get(); }
  RyQPolyData *getPathData() override { return myPath.get(); }
  RyQPolyData *getLocalizationData() override { return myLocalization.get(); }
  RyQCameraCollectionData *getCameraCollectionData() override { return myCameras.get(); }
  RyQCameraData *getCameraData(const QString &name) override
  {
    // A find() leaves the map as it is for an unknown name, where operator[] would insert an empty
    // entry.
    auto it = myCameraData.find(name);
    return it == myCameraData.end() ? nullptr : it->second.get();
  }
  QStringList getAuxDataNames() override { return myAuxNames; }
  RyQPolyData *getAuxData(const QString &name) override
  {
    auto it = myAux.find(name);
    return it == myAux.end() ? nullptr : it->second.get();
  }
  // Both arguments are ignored. Changing myMapData announces nothing by itself, so a test that
  // moves the robot must also call setMapDataLoaded() and deliver the posted events.
  RyQMapData *getMapData(QObject *, const char *) override { return myMapData; }

  std::unique_ptr<RyQRobotData> myRobot;
  std::unique_ptr<RyQPolyData> myPath;
  std::unique_ptr<RyQPolyData> myLocalization;
  std::unique_ptr<RyQCameraCollectionData> myCameras;
  std::map<QString, std::unique_ptr<RyQCameraData>> myCameraData;
  QStringList myAuxNames;
  std::map<QString, std::unique_ptr<RyQPolyData>> myAux;
  // Not owned: it points at one of the map data objects that the fixture holds.
  RyQMapData *myMapData = nullptr;
};

// Sets up one robot, a map that shows the robot's own map data, and a second map data object to
// switch to. Tests add drawings and cameras first, then call makeMgr() and initToolkit(), since
// the items are made when the toolkit becomes initialized.
class RyQRobotMapMgrTest : public ::testing::Test
{
protected:
  RyQRobotMapMgrTest()
    : myRobotMapData(makeMapData({})), myOtherMapData(makeMapData({})),
      myViewPrefs(QString(), false)
  {
    myToolkit = new RyQMapMgrTestToolkit(myEnv.getNextRobotId());
    // The manager is given just a robot id and finds the toolkit through this registration, so it
    // must come before any makeMgr().
    RyQRobotToolkit::setIt(myToolkit);
    myToolkit->myMapData = myRobotMapData.get();
    myMap = new RyQMap(myRobotMapData.get());
  }
  void TearDown() override
  {
    // The manager goes before the map because its destructor still uses the map; destroying it
    // after the map raises an assertion, as the last test shows. Deleting the map or toolkit is
    // harmless if a test already did so, since the QPointer is then null.
    myMgr.reset();
    delete myMap.data();
    delete myToolkit.data();
    ryqDeliverPostedEvents();
  }

  RyQRobotMapMgr *makeMgr(bool alwaysShown = false, bool selectable = true)
  {
    // The new manager is constructed before reset() deletes the previous one, so on a repeated
    // call both exist for a moment. The returned pointer is borrowed and ends with the next call
    // or with myMgr.reset().
    myMgr.reset(new RyQRobotMapMgr(myToolkit->robotId(), myMap, myRobotMapData.get(),
                                   &myViewPrefs, nullptr, "mgr", alwaysShown, selectable));
    return myMgr.get();
  }
  void initToolkit()
  {
    myToolkit->setInit(true);
    // Posted events are delivered here so that a test can look at the items right after the call.
    ryqDeliverPostedEvents();
  }
  /// The map object names of the manager's items, in order.
  QStringList names()
  {
    QStringList result;
    // The cast is unchecked and relies on each item of the manager being a RyQMapCoordItem.
    for (RyQMapItem *item : myMgr->items())
      result.append(static_cast<RyQMapCoordItem *>(item)->subject()->getMapObjectName());
    return result;
  }
  // Gives the first match, or null if there is none. Callers that use the result directly rely on
  // the item having been made.
  RyQMapItem *itemNamed(const QString &name)
  {
    for (RyQMapItem *item : myMgr->items())
      if (static_cast<RyQMapCoordItem *>(item)->subject()->getMapObjectName() == name)
        return item;
    return nullptr;
  }

  // Members are destroyed in reverse order, so the environment, declared first, outlives the map
  // data, the preferences and the manager.
  RyQTestEnv myEnv;
  std::unique_ptr<RyQMapData> myRobotMapData;
  std::unique_ptr<RyQMapData> myOtherMapData;
  RyQMapViewUserPrefs myViewPrefs;
  // The toolkit and the map are QPointers rather than unique_ptrs so that a test can delete the
  // object itself and TearDown() then sees null.
  QPointer<RyQMapMgrTestToolkit> myToolkit;
  QPointer<RyQMap> myMap;
  std::unique_ptr<RyQRobotMapMgr> myMgr;
};

} // namespace

TEST_F(RyQRobotMapMgrTest, MakesTheRobotsItemsOnceTheToolkitIsReady)
{
  myToolkit->addAux("laserCurrent");
  // Three cameras cover the choice: "front" has no data and is passed over, "pan" is the first
  // with data and gets the item, and "rear" has data too but comes too late.
  myToolkit->addCamera("front", false);
  myToolkit->addCamera("pan", true);
  myToolkit->addCamera("rear", true);
  RyQRobotMapMgr *mgr = makeMgr();
  // The spy has to be attached before initToolkit(), or the single signal would be missed.
  RyQSignalSpy created(mgr, &RyQRobotMapMgr::robotMapItemsCreated);
  EXPECT_FALSE(mgr->isItemsCreated());
  EXPECT_TRUE(mgr->items().isEmpty());

  initToolkit();
  // An ASSERT, because the next line reads the first recorded signal.
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(created[0][0].toInt(), myToolkit->robotId());
  EXPECT_TRUE(mgr->isItemsCreated());
  // one camera item, for the first camera that has data
  EXPECT_EQ(names(), QStringList({"robot", "laserCurrent", "camera", "path", "localization"}));
  RyQMapCamera *camera = qobject_cast<RyQMapCamera *>(itemNamed("camera"));
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->cameraData()->cameraName(), "pan");
  ASSERT_NE(mgr->robotItem(), nullptr);
  EXPECT_EQ(mgr->robotItem()->subject(), myToolkit->myRobot.get());
  // The layers follow the order of the items: robot 50, laserCurrent 60, camera 51, path 35,
  // localization 70. The list is not sorted by layer.
  EXPECT_EQ(mgr->itemLayers(), QList<int>({50, 60, 51, 35, 70}));
  for (RyQMapItem *item : mgr->items()) {
    EXPECT_EQ(item->map(), myMap.data());
    EXPECT_TRUE(item->isVisible());
    EXPECT_TRUE(item->isEnabled());
  }
  // Index 1 is laserCurrent: the robot at index 0 does not count as a typed item.
  EXPECT_EQ(mgr->firstTypedItem(), mgr->items().at(1));

  // a second initialised signal makes nothing more
  myToolkit->setInit(false);
  initToolkit();
  EXPECT_EQ(created.size(), 1);
  EXPECT_EQ(mgr->items().size(), 5);
}

TEST_F(RyQRobotMapMgrTest, ItemsShowOnlyOnTheRobotsMap)
{
  // The map now shows other data than the toolkit reports for the robot, so the items are made but
  // have to stay hidden.
  myMap->setMapData(myOtherMapData.get());
  RyQRobotMapMgr *mgr = makeMgr();
  initToolkit();
  ASSERT_EQ(mgr->items().size(), 3);
  // All four combinations of the two switches are tried, as neither may show an item while the map
  // is not the robot's.
  for (bool robot : {true, false})
    for (bool aux : {true, false}) {
      mgr->setRobotVisible(robot);
      mgr->setAuxItemsVisible(aux);
      for (RyQMapItem *item : mgr->items())
        EXPECT_FALSE(item->isVisible());
    }
  EXPECT_FALSE(mgr->isRobotOnMap());

  mgr->setRobotVisible(true);
  mgr->setAuxItemsVisible(true);
  // Changing the map's data is enough to show the items; the test makes no further call on the
  // manager.
  myMap->setMapData(myRobotMapData.get());
  EXPECT_TRUE(mgr->isRobotOnMap());
  for (RyQMapItem *item : mgr->items())
    EXPECT_TRUE(item->isVisible());

  // the robot moves to another map: the toolkit announces it
  myToolkit->myMapData = myOtherMapData.get();
  myToolkit->setMapDataLoaded(true);
  ryqDeliverPostedEvents();
  // This is the mismatch from the other side: the map still shows the first map data, but the
  // robot now belongs to the second.
  EXPECT_FALSE(mgr->isRobotOnMap());
  for (RyQMapItem *item : mgr->items())
    EXPECT_FALSE(item->isVisible());
}

TEST_F(RyQRobotMapMgrTest, GroupsSwitchSeparately)
{
  RyQRobotMapMgr *mgr = makeMgr();
  initToolkit();
  // Each switch is turned off while the other is on, to show that the robot item and the auxiliary
  // items do not affect one another.
  mgr->setAuxItemsVisible(false);
  EXPECT_TRUE(mgr->robotItem()->isVisible());
  EXPECT_FALSE(itemNamed("path")->isVisible());
  EXPECT_FALSE(mgr->isAuxItemsVisible());
  mgr->setRobotVisible(false);
  mgr->setAuxItemsVisible(true);
  EXPECT_FALSE(mgr->robotItem()->isVisible());
  EXPECT_TRUE(itemNamed("path")->isVisible());
  // the view's choice of item types
  myViewPrefs.setShowMapItem("path", false, myToolkit->getPrototypeMgr());
  // The preference was changed directly on the view's preferences, and this call makes the manager
  // apply it. Path goes although its group is still switched on, and localization stays.
  mgr->updateRobotVisibility();
  EXPECT_FALSE(itemNamed("path")->isVisible());
  EXPECT_TRUE(itemNamed("localization")->isVisible());
}

TEST_F(RyQRobotMapMgrTest, DeferredAuxiliaryItemsAreMadeWhenFirstSwitchedOn)
{
  RyQRobotMapMgr *mgr = makeMgr();
  // Switching the group off before the toolkit is ready postpones making its items, so
  // initialization yields the robot alone.
  mgr->setAuxItemsVisible(false);
  initToolkit();
  EXPECT_EQ(names(), QStringList({"robot"}));
  // Repeating the same value must not trigger the postponed creation; the change to true does, and
  // shows the items at once.
  mgr->setAuxItemsVisible(false);
  EXPECT_EQ(names(), QStringList({"robot"}));
  mgr->setAuxItemsVisible(true);
  EXPECT_EQ(names(), QStringList({"robot", "path", "localization"}));
  EXPECT_TRUE(itemNamed("path")->isVisible());
}

TEST_F(RyQRobotMapMgrTest, CumulativeDrawingsFollowTheirCurrentType)
{
  struct Case
  {
    int cumulativeVisibility;
    bool isCurrentShown;
    bool isCumulativeShown;
  };
  // With a default visibility the cumulative drawing takes the state of laserCurrent: even
  // DefaultOff is shown when the current type is on. AlwaysOff and AlwaysOn override that, so
  // AlwaysOn stays visible while the current type is hidden.
  const Case cases[] = {
      {RyQMapPrototypeMgr::DefaultOn, true, true},
      {RyQMapPrototypeMgr::DefaultOn, false, false},
      {RyQMapPrototypeMgr::DefaultOff, true, true},
      {RyQMapPrototypeMgr::AlwaysOff, true, false},
      {RyQMapPrototypeMgr::AlwaysOn, false, true},
  };
  myToolkit->addAux("laserCurrent");
  myToolkit->addAux("laserCumulative");
  RyQRobotMapMgr *mgr = makeMgr();
  initToolkit();
  RyQMapRobotPrototypeMgr *protoMgr = myToolkit->getPrototypeMgr();
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.cumulativeVisibility << ", current " << c.isCurrentShown);
    RyQMapCoordItem *prototype = protoMgr->itemPrototype("laserCumulative");
    RyQPolyData *subject = new RyQPolyData(myToolkit->robotId());
    // Registering the name again, with a clone of its present prototype on a new subject, is how
    // each case changes the visibility of a type that already has an item.
    protoMgr->registerType("laserCumulative", prototype->clone(subject), subject,
                           "laserCumulative", QString(), QString(), c.cumulativeVisibility, false,
                           true);
    myViewPrefs.setShowMapItem("laserCurrent", c.isCurrentShown, protoMgr);
    // The manager's existing items are judged again here against the new registration and
    // preference.
    mgr->updateRobotVisibility();
    EXPECT_EQ(itemNamed("laserCurrent")->isVisible(), c.isCurrentShown);
    EXPECT_EQ(itemNamed("laserCumulative")->isVisible(), c.isCumulativeShown);
  }
}

TEST_F(RyQRobotMapMgrTest, EnabledAndSelectableStates)
{
  struct Case
  {
    bool alwaysShown;
    bool isEnabledAfterDisable;
  };
  // A manager that is always shown ignores setEnabled(false), so its items remain enabled in the
  // second case.
  const Case cases[] = {{false, false}, {true, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "always shown " << c.alwaysShown);
    // The second round finds the toolkit still initialized from the first. Resetting it lets the
    // new manager go through the same start as the first one did.
    myToolkit->setInit(false);
    RyQRobotMapMgr *mgr = makeMgr(c.alwaysShown, false);
    initToolkit();
    ASSERT_EQ(mgr->items().size(), 3);
    mgr->setEnabled(false);
    EXPECT_EQ(mgr->isEnabled(), c.isEnabledAfterDisable);
    for (RyQMapItem *item : mgr->items()) {
      EXPECT_EQ(item->isEnabled(), c.isEnabledAfterDisable);
      EXPECT_FALSE(item->isSelectable());
    }
    mgr->setEnabled(true);
    for (RyQMapItem *item : mgr->items())
      EXPECT_TRUE(item->isEnabled());
    // with always shown the auxiliary items stay switched on
    mgr->setAuxItemsVisible(false);
    EXPECT_EQ(itemNamed("path")->isVisible(), c.alwaysShown);
  }
  // nothing of the manager's can be picked on the map
  myMgr.reset();
  myToolkit->setInit(false);
  makeMgr(false, false);
  initToolkit();
  std::unique_ptr<RyQMapView> view(makeView(myMap, &myViewPrefs, 200, 200, QPointF(0, 0), 0.2));
  // The search box surrounds the origin, where the path and localization drawings have their first
  // point, so there is something to hit if selectable false were not honoured.
  EXPECT_EQ(myMap->findItemAt(view.get(), RyQRect(-10, -10, 10, 10), true), nullptr);
}

TEST_F(RyQRobotMapMgrTest, MissingPrototypesAndSubjectsLeaveOnlyThatItemOut)
{
  RyQTestWarnings warnings;
  RyQ::setLogPrefix(myToolkit->robotId(), "[Kara] ");
  myToolkit->addAux("sonarCurrent", RyQMapPrototypeMgr::DefaultOn, false);
  myToolkit->addAux("bumpers");
  // Path now lacks its subject, while sonarCurrent above has a subject but no prototype. Both
  // causes are covered in one run.
  myToolkit->myPath.reset();
  makeMgr();
  initToolkit();
  // Bumpers comes after sonarCurrent in the toolkit's list, so its presence shows that one failure
  // does not end the creation of the rest.
  EXPECT_EQ(names(), QStringList({"robot", "bumpers", "localization"}));
  EXPECT_EQ(warnings.debugCount(QString("%1RyQRobotMapMgr::createMapItem(sonarCurrent) failed, "
                                        "no prototype or no subject")
                                    .arg(RyQ::logPrefix(myToolkit->robotId()))),
            1);
}

TEST_F(RyQRobotMapMgrTest, ConstructionNeedsARobotAndItsToolkit)
{
  RyQTestWarnings warnings;
  // Failed construction still leaves an object that can be queried and destroyed. The assertions
  // are recorded by the warnings object, so the test goes on and can count them.
  RyQRobotMapMgr none(RyQ::NULL_ROBOT_ID, myMap, &myViewPrefs, nullptr, "none");
  EXPECT_EQ(warnings.assertCount("robotId != RyQ::NULL_ROBOT_ID"), 1);
  // No toolkit is registered under this id, so the id check passes and the toolkit lookup is what
  // fails.
  RyQRobotMapMgr unknown(myToolkit->robotId() + 50, myMap, &myViewPrefs, nullptr, "unknown");
  EXPECT_EQ(warnings.assertCount("toolkit != NULL"), 1);
  EXPECT_TRUE(none.items().isEmpty());
  EXPECT_TRUE(unknown.items().isEmpty());
}

TEST_F(RyQRobotMapMgrTest, DeletedManagerTakesItsItemsOffTheMap)
{
  makeMgr();
  initToolkit();
  // QPointers turn null on deletion, so the check below proves that the items were destroyed and
  // not merely taken off the map.
  QList<QPointer<RyQMapItem>> items;
  for (RyQMapItem *item : myMgr->items())
    items.append(item);
  ASSERT_EQ(items.size(), 3);
  myMgr.reset();
  for (const QPointer<RyQMapItem> &item : items)
    EXPECT_TRUE(item.isNull());
  // These are the layers of robot, path and localization. A layer without items may answer null or
  // an empty list, and both are accepted.
  for (int layer : {50, 35, 70}) {
    const RyQMap::ItemList *list = myMap->layerItems(layer);
    EXPECT_TRUE(list == nullptr || list->isEmpty()) << layer;
  }
}

TEST_F(RyQRobotMapMgrTest, GoneMapOrRobotItemIsNeverTouched)
{
  RyQTestWarnings warnings;
  RyQRobotMapMgr *mgr = makeMgr();
  initToolkit();
  // another owner deletes the robot item
  delete mgr->robotItem();
  EXPECT_EQ(mgr->robotItem(), nullptr);
  // These three calls must skip the deleted robot item and still handle the two auxiliary items
  // that remain.
  mgr->setRobotVisible(true);
  mgr->setEnabled(false);
  mgr->updateRobotVisibility();
  EXPECT_EQ(mgr->items().size(), 2);
  EXPECT_EQ(mgr->itemLayers(), QList<int>({35, 70}));

  // the map goes with its items
  delete myMap.data();
  EXPECT_TRUE(mgr->items().isEmpty());
  mgr->setEnabled(true);
  mgr->setAuxItemsVisible(false);
  EXPECT_EQ(mgr->firstTypedItem(), nullptr);
  mgr->updateRobotVisibility();
  // Of all the calls made since the map was deleted, exactly one assertion is recorded. Destroying
  // the manager without its map adds the second.
  EXPECT_EQ(warnings.assertCount("myMapPtr"), 1);
  myMgr.reset();
  EXPECT_EQ(warnings.assertCount("myMapPtr"), 2);
}
