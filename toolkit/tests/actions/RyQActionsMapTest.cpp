// The map actions: what they enable as the active window changes, how they
// turn the map and fit it, and how they show and hide the scan types, the
// scan data modes and the object types on the followed view.

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "../display/RyQDisplayTestSupport.h"
#include "RyQAction.h"
#include "RyQActionPlusInt.h"
#include "RyQActionPlusString.h"
#include "RyQActionsMap.h"
#include "RyQGlobal.h"
#include "RyQHasMapView.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQMappingStatusData.h"
#include "RyQRobotStatusData.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace
{
/// A window that shows one map view.
class ViewWindow : public QWidget, public RyQHasMapView
{
public:
  // Keeps a bare pointer and takes no ownership, so the view has to outlive this window.
  explicit ViewWindow(RyQMapView *view) : myView(view) {}
  RyQMapView *getMapView() override { return myView; }

private:
  RyQMapView *myView;
};

// The first two points are the corners of the bounding box, 4000 wide and 3000 high; the third
// lies inside it. The fit tests below count on these bounds.
std::vector<QPoint> somePoints()
{
  return {QPoint(0, 0), QPoint(4000, 3000), QPoint(2000, 1000)};
}

/// A map with the scan types Laser and Sonar (points only), its view and
/// a set that follows it.
class RyQActionsMapTest : public ::testing::Test
{
protected:
  // Both scan types get the same points, so a difference between their layers can only come from
  // the actions.
  void SetUp() override { open({{"Laser", somePoints()}, {"Sonar", somePoints()}}); }

  // Builds the whole chain afresh and may be called again in the middle of a test. The old parts
  // go in reverse order of dependence: the set that follows the window, the window that points to
  // the view, the view on the map, then the map. The new set follows nothing until a test
  // activates the window, and its actions must be fetched again. The preferences are not rebuilt,
  // so choices made before carry over.
  void open(const std::vector<std::pair<QString, std::vector<QPoint>>> &scans)
  {
    mySet.reset();
    myWindow.reset();
    myView.reset();
    myMap.reset();
    // The old data is freed only here, after the map built on it has gone.
    myMapData.reset(makeMapData(scans));
    myMap = std::make_unique<RyQMap>(myMapData.get());
    myView.reset(makeView(myMap.get(), &myPrefs));
    myWindow = std::make_unique<ViewWindow>(myView.get());
    mySet = std::make_unique<RyQActionsMap>(0, nullptr, &myParent, true, false);
  }

  // Members are destroyed from last to first, which repeats the order in open(): set, window,
  // view, map, data. The environment comes first here so that it outlives them all.
  RyQTestEnv myEnv;
  QObject myParent;
  RyQMapViewUserPrefs myPrefs{QString(), false};
  std::unique_ptr<RyQMapData> myMapData;
  std::unique_ptr<RyQMap> myMap;
  std::unique_ptr<RyQMapView> myView;
  std::unique_ptr<ViewWindow> myWindow;
  std::unique_ptr<RyQActionsMap> mySet;
};
} // namespace

// Walks the set through three states: no window yet, a window with a map view, and a window
// without one.
TEST_F(RyQActionsMapTest, FixedActionsAreEnabledWhileAMapViewIsFollowed)
{
  // These need a followed view. Rotating around the robot and centring it go by other conditions,
  // so they are kept apart.
  QList<RyQAction *> viewActions = {
    mySet->getFitInWindowAction(),   mySet->getShowGridAction(),
    mySet->getShowOriginAction(),    mySet->getRotateRightAction(),
    mySet->getRotateLeftAction(),    mySet->getRotate180Action(),
    mySet->getResetRotationAction(), mySet->getShowLegendAction()};
  RyQAction *around = mySet->getRotateAroundRobotAction();
  RyQAction *center = mySet->getCenterRobotAction();
  for (RyQAction *action : viewActions)
    EXPECT_FALSE(action->isEnabled()) << qPrintable(action->text());
  // The exception: this one is enabled even before there is a view.
  EXPECT_TRUE(around->isEnabled());

  mySet->handleWindowActivated(myWindow.get());
  EXPECT_EQ(mySet->mapView(), myView.get());
  for (RyQAction *action : viewActions)
  {
    // Reset also depends on the angle, so it is left out here and checked on its own below.
    if (action != mySet->getResetRotationAction())
    {
      EXPECT_TRUE(action->isEnabled()) << qPrintable(action->text());
    }
  }
  EXPECT_FALSE(mySet->getResetRotationAction()->isEnabled()) << "the map is not turned";
  EXPECT_FALSE(center->isEnabled()) << "no robot";

  // A plain widget does not implement RyQHasMapView, so activating it makes the set drop its view
  // instead of keeping the last one.
  QWidget plain;
  mySet->handleWindowActivated(&plain);
  EXPECT_EQ(mySet->mapView(), nullptr);
  for (RyQAction *action : viewActions)
    EXPECT_FALSE(action->isEnabled()) << qPrintable(action->text());
  // The old view's preferences no longer reach the set.
  myPrefs.setShowGrid(true);
  EXPECT_FALSE(mySet->getShowGridAction()->isOn());
}

TEST_F(RyQActionsMapTest, RotationsTurnTheUserRotationAndEnableReset)
{
  mySet->handleWindowActivated(myWindow.get());
  struct Case
  {
    double start;
    QList<RyQAction *> actions;
    double expected;
  };
  // The angle is kept within one turn and loses its fraction: 350.7 + 90 = 440.7, less 360 is
  // 80.7, expected as 80. A left turn from 0 gives -90, which is 270. Two half turns from 45 make
  // 405, which is 45 again. A right turn from 270 makes 360, which counts as 0 and so leaves reset
  // disabled.
  const Case cases[] = {
    {350.7, {mySet->getRotateRightAction()}, 80},
    {0, {mySet->getRotateLeftAction()}, 270},
    {45, {mySet->getRotate180Action(), mySet->getRotate180Action()}, 45},
    {270, {mySet->getRotateRightAction()}, 0},
  };
  for (const Case &c : cases)
  {
    // The start angle goes in through the preferences, the same place the result is read from, so
    // each case is independent of the one before.
    myPrefs.setUserDegreesRotated(c.start);
    for (RyQAction *action : c.actions)
      action->trigger();
    EXPECT_DOUBLE_EQ(myPrefs.getUserDegreesRotated(), c.expected) << c.start;
    EXPECT_EQ(mySet->getResetRotationAction()->isEnabled(), c.expected != 0) << c.start;
  }
  // 90 and a right turn make 180; reset goes straight to 0, in the preference and in the view
  // itself.
  myPrefs.setUserDegreesRotated(90);
  mySet->getRotateRightAction()->trigger();
  mySet->getResetRotationAction()->trigger();
  EXPECT_DOUBLE_EQ(myPrefs.getUserDegreesRotated(), 0);
  EXPECT_FALSE(mySet->getResetRotationAction()->isEnabled());
  EXPECT_DOUBLE_EQ(myView->rotation(), 0);
}

TEST_F(RyQActionsMapTest, GridAndOriginShowTheirLinesAndKeepThePreference)
{
  mySet->handleWindowActivated(myWindow.get());
  RyQAction *grid = mySet->getShowGridAction();
  // A spacing other than 1000, so that the 1000 expected below must come from switching the grid
  // on.
  myView->setGridSize(250);
  grid->trigger();
  EXPECT_TRUE(myPrefs.isShowGrid());
  EXPECT_EQ(myView->gridSize(), 1000);
  EXPECT_TRUE(myView->isLineTypeVisible(3));
  EXPECT_EQ(grid->toolTip(), "Hide map grid");
  // Set aside from 1000 once more, to show that the spacing is touched only when the grid goes on.
  // Line type 3 is the grid's, type 0 the origin's.
  myView->setGridSize(250);
  grid->trigger();
  EXPECT_EQ(myView->gridSize(), 250) << "turning it off leaves the spacing";
  EXPECT_FALSE(myView->isLineTypeVisible(3));

  mySet->getShowOriginAction()->trigger();
  EXPECT_TRUE(myPrefs.isShowOrigin());
  EXPECT_TRUE(myView->isLineTypeVisible(0));
}

TEST_F(RyQActionsMapTest, FitInWindowFitsTheDataOrCentresAnEmptyMap)
{
  open({{"", somePoints()}});
  mySet->handleWindowActivated(myWindow.get());
  mySet->getFitInWindowAction()->trigger();
  // The data (0, 0) to (4000, 3000) fills 0.95 of the 200 pixel view.
  EXPECT_NEAR(myView->center().x(), 2000.5, 1);
  // The halves come from counting both end points: 0 to 3000 is 3001 units, half of which is
  // 1500.5. The tolerance of 1 also admits 1500.
  EXPECT_NEAR(myView->center().y(), 1500.5, 1);
  // 0.95 of 200 pixels is 190, and 190 / 4000 units of width = 0.0475.
  EXPECT_NEAR(myView->zoom(), 0.0475, 3e-4);

  // A scan type without points gives nothing to fit, so the action falls back to a zoom of 0.05
  // centred on the origin.
  open({{"Laser", {}}});
  mySet->handleWindowActivated(myWindow.get());
  mySet->getFitInWindowAction()->trigger();
  EXPECT_NEAR(myView->zoom(), 0.05, 1e-9);
  EXPECT_NEAR(myView->center().x(), 0, 1e-6);
  EXPECT_NEAR(myView->center().y(), 0, 1e-6);
}

TEST_F(RyQActionsMapTest, FitInWindowTakesInAnObjectMovedOutsideTheData)
{
  // An object inside the data, then moved far to the right: the data's own
  // bounds do not know, the fit must take the item in all the same.
  auto *subject = new RyQTestSubject({QPoint(1000, 1000), QPoint(1100, 1100)});
  subject->setInitialized(true);
  auto *item = new RyQTestRectItem(subject, myMap.get(), 5);
  item->setVisible(true);
  // Lets pending events run, so that the item is up to date on the map before the first fit.
  QCoreApplication::processEvents();
  mySet->handleWindowActivated(myWindow.get());
  mySet->getFitInWindowAction()->trigger();
  // The object spans 1000 to 1100, inside the data, so the centre is that of the data alone.
  EXPECT_NEAR(myView->center().x(), 2000.5, 1);
  EXPECT_FALSE(myMap->isBoundsChanged());

  subject->setTestPoints({QPoint(40000, 1000), QPoint(40100, 1100)});
  QCoreApplication::processEvents();
  // Asserted, not just expected: without the changed bounds the second fit would not test the
  // moved object.
  ASSERT_TRUE(myMap->isBoundsChanged());
  mySet->getFitInWindowAction()->trigger();
  const RyQRect visible = myView->visibleMapRect();
  EXPECT_LE(visible.left(), 0);
  EXPECT_GE(visible.right(), 40100) << "the moved object is in the window";
  // The fit now spans 0 to 40100, data and object together: 40101 / 2 = 20050.5.
  EXPECT_NEAR(myView->center().x(), 20050.5, 1);
  // The map lives on until the fixture ends, so the item is taken off it before being deleted, and
  // the subject goes after the item that was built on it.
  myMap->takeItem(item);
  delete item;
  delete subject;
}

TEST_F(RyQActionsMapTest, ScanTypeActionsSwitchOnlyTheirOwnLayers)
{
  mySet->handleWindowActivated(myWindow.get());
  RyQActionPlusString *sonar = mySet->getShowScanTypeAction("Sonar");
  ASSERT_NE(sonar, nullptr);
  EXPECT_EQ(sonar->text(), "Sonar Data");
  EXPECT_TRUE(sonar->isOn());
  // Asking again for the same type returns the same action, so callers may fetch it as often as
  // they like.
  EXPECT_EQ(mySet->getShowScanTypeAction("Sonar"), sonar);

  sonar->trigger();
  EXPECT_FALSE(myPrefs.isShowScanType("Sonar"));
  // Layer -69 holds Sonar's points and -70 Laser's.
  EXPECT_FALSE(myView->isLayerVisible(-69));
  EXPECT_TRUE(myView->isLayerVisible(-70)) << "Laser's points stay";

  // A scan type this map does not have leaves the other types' layers.
  myPrefs.setShowScanType("Radar", false);
  // Called directly, since the map has no Radar and the point is what the handler does with an
  // unknown type.
  mySet->handleShowScanType(false, "Radar");
  EXPECT_TRUE(myView->isLayerVisible(-70));
  EXPECT_TRUE(myView->isLayerVisible(-40));
}

TEST_F(RyQActionsMapTest, DataModesFollowWhatTheMapHolds)
{
  mySet->handleWindowActivated(myWindow.get());
  // The modes are 0 for points, 1 for lines and 2 for both. A number outside these, such as 7
  // below, still gives an action, with the text "Unknown", and not null.
  RyQActionPlusInt *points = mySet->getShowDataAction(0);
  RyQActionPlusInt *lines = mySet->getShowDataAction(1);
  RyQActionPlusInt *both = mySet->getShowDataAction(2);
  EXPECT_EQ(QStringList({points->text(), lines->text(), both->text()}),
            QStringList({"&Points", "&Lines", "Points &and Lines"}));
  EXPECT_EQ(mySet->getShowDataAction(7)->text(), "Unknown");
  // Points but no lines.
  EXPECT_TRUE(points->isEnabled());
  EXPECT_FALSE(lines->isEnabled());
  // Both needs just one of the two kinds of data, so points alone are enough to enable it and it
  // is on at the start.
  EXPECT_TRUE(both->isEnabled());
  EXPECT_TRUE(both->isOn());

  // The modes exclude one another: choosing points clears the lines preference, turns the combined
  // mode off and hides layer -40.
  points->trigger();
  EXPECT_TRUE(myPrefs.isShowPoints());
  EXPECT_FALSE(myPrefs.isShowLines());
  EXPECT_FALSE(both->isOn());
  EXPECT_TRUE(myView->isLayerVisible(-70));
  EXPECT_FALSE(myView->isLayerVisible(-40));

  // A chosen mode the next map cannot show gives way to points and lines.
  myPrefs.setShowPoints(false);
  myPrefs.setShowLines(true);
  // The new map has neither points nor lines, while the lines-only choice survives in the
  // preferences.
  open({{"Laser", {}}});
  mySet->handleWindowActivated(myWindow.get());
  RyQActionPlusInt *nextLines = mySet->getShowDataAction(1);
  EXPECT_FALSE(nextLines->isEnabled());
  // Off although the preference asked for lines, because the map has none to show.
  EXPECT_FALSE(nextLines->isOn());
  EXPECT_FALSE(mySet->getShowDataAction(2)->isEnabled()) << "neither points nor lines";
}

namespace
{
/// A robot that reports its mapping and safe-drive state, reached through
/// a central server when given one.
class ReportingToolkit : public RyQFakeToolkit
{
public:
  // A parent id of NULL_ROBOT_ID stands for a robot reached directly. Both data objects are marked
  // initialized at once, as no server will fill them.
  ReportingToolkit(int robotId, int parentRobotId)
    : RyQFakeToolkit(robotId), myParentRobotId(parentRobotId),
      myMapping(new RyQMappingStatusData(robotId, nullptr)),
      myStatus(new RyQRobotStatusData(robotId, nullptr))
  {
    myMapping->setInitialized(true);
    myStatus->setInitialized(true);
  }
  // The status objects are held by bare pointers and are let go through destroy(), not delete.
  ~ReportingToolkit() override
  {
    myMapping->destroy();
    myStatus->destroy();
  }
  RyQMappingStatusData *getMappingStatusData() override { return myMapping; }
  RyQRobotStatusData *getRobotStatusData() override { return myStatus; }
  int getParentRobotId() override { return myParentRobotId; }

  int myParentRobotId;
  // Public, so that a test can change the reported state directly.
  RyQMappingStatusData *myMapping;
  RyQRobotStatusData *myStatus;
};
} // namespace

// Each change of the robot's state reaches the set through posted events, so every step delivers
// them before it checks.
TEST_F(RyQActionsMapTest, ARobotThatBuildsAMapHidesTheMapAndLocksTheDataActions)
{
  auto *robot = new ReportingToolkit(3, RyQ::NULL_ROBOT_ID);
  // The toolkit is registered under its id before the set is turned to robot 3.
  RyQRobotToolkit::setIt(robot);
  mySet->setHideScansWhileMapping(true);
  mySet->handleWindowActivated(myWindow.get());
  mySet->setRobotId(3);
  ryqDeliverPostedEvents();
  RyQActionPlusInt *both = mySet->getShowDataAction(2);
  RyQActionPlusString *laser = mySet->getShowScanTypeAction("Laser");
  ASSERT_NE(laser, nullptr);
  EXPECT_TRUE(both->isEnabled());
  EXPECT_TRUE(myView->isLayerVisible(-70));

  robot->myMapping->setMapping(true);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(both->isEnabled());
  EXPECT_FALSE(mySet->getShowDataAction(0)->isEnabled());
  EXPECT_FALSE(myView->isLayerVisible(-70)) << "scan points hidden while mapping";
  EXPECT_FALSE(myView->isLayerVisible(-69));

  robot->myMapping->setMapping(false);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(both->isEnabled());
  EXPECT_TRUE(myView->isLayerVisible(-70));

  // Another robot's reports no longer reach the set.
  mySet->setRobotId(RyQ::NULL_ROBOT_ID);
  robot->myMapping->setMapping(true);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(both->isEnabled());
  // The robot leaves the environment before it is deleted, and events still queued are run while
  // the fixture is alive.
  myEnv.removeToolkit(3);
  delete robot;
  ryqDeliverPostedEvents();
}

TEST_F(RyQActionsMapTest, UnsafeDriveColoursTheMapBackground)
{
  auto *robot = new ReportingToolkit(3, RyQ::NULL_ROBOT_ID);
  RyQRobotToolkit::setIt(robot);
  mySet->handleWindowActivated(myWindow.get());
  mySet->setRobotId(3);
  ryqDeliverPostedEvents();
  // Reads the palette anew on each call, so one lambda serves every step.
  const auto background = [this] { return myView->palette().color(myView->backgroundRole()); };
  EXPECT_EQ(background(), QColor(Qt::white));

  // Safe drive off but not reported by the server: nothing changes.
  robot->myStatus->setSafeDriveEnabled(false);
  robot->myStatus->emitDataChanged();
  ryqDeliverPostedEvents();
  EXPECT_EQ(background(), QColor(Qt::white));

  // Safe drive is still off from the step before; the colour appears now only because the item
  // counts as reported.
  robot->myStatus->setItemAvailable(RyQRobotStatusData::SAFE_DRIVE_ITEM, true);
  robot->myStatus->emitDataChanged();
  ryqDeliverPostedEvents();
  EXPECT_EQ(background(), QColor(255, 255, 160));

  // A new colour waits for the next change of the state.
  mySet->setUnsafeDriveColor(Qt::red);
  EXPECT_EQ(background(), QColor(255, 255, 160));
  // Two changes are needed: back to safe gives white, and the next unsafe report picks up the red.
  robot->myStatus->setSafeDriveEnabled(true);
  robot->myStatus->emitDataChanged();
  ryqDeliverPostedEvents();
  EXPECT_EQ(background(), QColor(Qt::white));
  robot->myStatus->setSafeDriveEnabled(false);
  robot->myStatus->emitDataChanged();
  ryqDeliverPostedEvents();
  EXPECT_EQ(background(), QColor(Qt::red));

  mySet->setRobotId(RyQ::NULL_ROBOT_ID);
  myEnv.removeToolkit(3);
  delete robot;
  ryqDeliverPostedEvents();
}

TEST_F(RyQActionsMapTest, CentralServerItemsAreNumberedAndShowTheServersItems)
{
  // Without a central server there is no such action.
  auto *direct = new ReportingToolkit(4, RyQ::NULL_ROBOT_ID);
  RyQRobotToolkit::setIt(direct);
  mySet->setRobotId(4);
  EXPECT_EQ(mySet->getShowCentralServerItemAction("laserCurrent"), nullptr);
  EXPECT_FALSE(mySet->isCentralServerItemAvailable("path"));

  auto *central = new RyQFakeToolkit(9);
  central->myIsCentral = true;
  RyQRobotToolkit::setIt(central);
  // Robot 3 names toolkit 9 as its parent, which is what gives the set a central server to ask.
  auto *robot = new ReportingToolkit(3, 9);
  RyQRobotToolkit::setIt(robot);
  mySet->handleWindowActivated(myWindow.get());
  mySet->setRobotId(3);
  QStringList texts;
  // Each new name takes the next number, starting at 1, so drawing10, the eleventh, gets 11. The
  // part before the colon is that number with its shortcut mark.
  for (int i = 0; i < 11; ++i)
  {
    RyQActionPlusString *action =
      mySet->getShowCentralServerItemAction(QStringLiteral("drawing%1").arg(i));
    ASSERT_NE(action, nullptr);
    texts << action->text().section(':', 0, 0);
  }
  EXPECT_EQ(texts.last(), "&11") << "numbered past nine";
  EXPECT_EQ(mySet->getShowCentralServerItemAction("drawing0"),
            mySet->getShowCentralServerItemAction("drawing0"));
  // Switching it stores the server's item visibility in the preferences.
  RyQActionPlusString *first = mySet->getShowCentralServerItemAction("drawing0");
  // On first, so that switching off is a real change whatever the state at the start.
  first->setOn(true);
  first->setOn(false);
  EXPECT_FALSE(myPrefs.isShowMapItem("drawing0", central->getPrototypeMgr()));

  // The set is turned away and all three ids are removed before the toolkits they stand for are
  // deleted.
  mySet->setRobotId(RyQ::NULL_ROBOT_ID);
  for (int id : {3, 4, 9})
    myEnv.removeToolkit(id);
  delete robot;
  delete central;
  delete direct;
  ryqDeliverPostedEvents();
}
