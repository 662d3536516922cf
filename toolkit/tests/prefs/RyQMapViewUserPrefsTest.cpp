// Map view preferences: the setters' checks and signals, the item type
// choices against the registry, and a round trip through the store.
#include <gtest/gtest.h>

#include "../foundation/RyQTestWarnings.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQPoseData.h"
#include "RyQPrefsStoreTest.h"

class RyQMapViewUserPrefsTest : public RyQPrefsStoreTest
{
};

TEST_F(RyQMapViewUserPrefsTest, SettersCheckTheirValuesAndSignal)
{
  RyQTestWarnings warnings;
  RyQMapViewUserPrefs prefs;
  RyQSignalCounter changed(&prefs, &RyQUserPrefs::prefsChanged);
  RyQSignalCounter data(&prefs, &RyQMapViewUserPrefs::dataChanged);
  EXPECT_FALSE(prefs.setMinZoom(0.5));
  EXPECT_DOUBLE_EQ(prefs.getMinZoom(), 0.0001);
  EXPECT_TRUE(prefs.setMinZoom(0.0000001));
  EXPECT_TRUE(prefs.setMaxZoom(1000));
  EXPECT_FALSE(prefs.setMaxZoom(2000));
  EXPECT_EQ(changed.take(), 0);
  prefs.setUserDegreesRotated(-1);
  EXPECT_EQ(warnings.assertCount("degrees >= 0"), 1);
  prefs.setUserDegreesRotated(720);
  EXPECT_DOUBLE_EQ(prefs.getUserDegreesRotated(), 720);
  EXPECT_EQ(changed.take(), 1);
  EXPECT_EQ(data.take(), 1);
  prefs.setGridSize(500);
  EXPECT_EQ(changed.take(), 1);
  EXPECT_EQ(data.take(), 0);
  prefs.setShowMapLayer(-70, false);
  prefs.setShowMapLayer(-70, false);
  EXPECT_EQ(changed.take(), 2);
  EXPECT_FALSE(prefs.isShowMapLayer(-70));
  EXPECT_TRUE(prefs.isShowMapLayer(3));
}

TEST_F(RyQMapViewUserPrefsTest, ItemChoicesFollowTheVisibilityClass)
{
  RyQMapPrototypeMgr mgr;
  mgr.registerType("Off", nullptr, new RyQPoseData(0, 2, false), QString(), QString(),
                   QString(), RyQMapPrototypeMgr::AlwaysOff, false, true);
  mgr.registerType("Hidden", nullptr, new RyQPoseData(0, 2, false), QString(), QString(),
                   QString(), RyQMapPrototypeMgr::DefaultOff, false, true);
  RyQMapViewUserPrefs prefs;
  RyQSignalCounter changed(&prefs, &RyQUserPrefs::prefsChanged);
  prefs.setShowMapItem("Off", true, &mgr);
  EXPECT_FALSE(prefs.isShowMapItem("Off", &mgr));
  EXPECT_EQ(changed.take(), 1);
  EXPECT_FALSE(prefs.isShowMapItem("Hidden", &mgr));
  prefs.setShowMapItem("Hidden", true, &mgr);
  EXPECT_TRUE(prefs.isShowMapItem("Hidden", &mgr));
  EXPECT_TRUE(prefs.isShowMapItem("Unknown", nullptr));
}

TEST_F(RyQMapViewUserPrefsTest, StateSurvivesASaveAndAPersistentRead)
{
  {
    RyQMapViewUserPrefs prefs;
    prefs.setDirectional(true);
    prefs.setUserDegreesRotated(90);
    prefs.setMinZoom(0.001);
    prefs.setShowGrid(true);
    prefs.setShowMapLayer(-40, false);
    prefs.setShowMapLayer(3, true);
    prefs.setShowMapItem("Goal", false, nullptr);
    prefs.setShowScanType("Laser", false);
    prefs.saveState();
  }
  EXPECT_EQ(store()->value("/MapViewPrefs/layers").toString(), QString("-40|3"));
  RyQMapViewUserPrefs read(QString(), true);
  EXPECT_TRUE(read.isDirectional());
  EXPECT_DOUBLE_EQ(read.getUserDegreesRotated(), 90);
  EXPECT_DOUBLE_EQ(read.getMinZoom(), 0.001);
  EXPECT_TRUE(read.isShowGrid());
  EXPECT_FALSE(read.isShowMapLayer(-40));
  EXPECT_FALSE(read.isShowMapItem("Goal", nullptr));
  EXPECT_FALSE(read.isShowScanType("Laser"));
  EXPECT_TRUE(read.isShowScanType("Sonar"));
}
