// Map view preferences: the setters' checks and signals, the item type
// choices against the type registry, and the round trip of the choices
// per layer, scan type and item type through the store.

#include <gtest/gtest.h>

#include <memory>

#include "RyQTestWarnings.h"
#include "RyQMapCoordItem.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapViewUserPrefs.h"
#include "RyQPrefsStoreTest.h"

namespace {

/// The least item that a registry takes as a prototype.
class PrototypeItem : public RyQMapCoordItem
{
public:
  PrototypeItem() : RyQMapCoordItem(nullptr, nullptr) {}
  // Returns the stored rectangle unchanged; the tests look only at the visibility of the item.
  const RyQRect &computeBoundingRect() override { return myBoundingRect; }
  // Ignores the given subject and copies nothing, not even the visibility of this item.
  RyQMapCoordItem *clone(RyQCoordDataSubject *) override { return new PrototypeItem(); }
  void updateFromSubject() override {}
};

class MapViewPrefsTest : public RyQPrefsStoreTest
{
protected:
  /// Registers a type with its own prototype item.
  PrototypeItem *registerType(RyQMapPrototypeMgr *mgr, const QString &type, int visibility)
  {
    // The tests never delete the item; they keep the pointer only to see whether a choice reached
    // the prototype.
    auto *item = new PrototypeItem();
    mgr->registerType(type, item, nullptr, QString(), QString(), QString(), visibility, false,
                      true);
    return item;
  }
};

} // namespace

TEST_F(MapViewPrefsTest, DefaultsAndTheFirstSave)
{
  RyQMapViewUserPrefs prefs(QString(), true);
  EXPECT_EQ(QString("/MapViewPrefs"), prefs.getGroup());
  EXPECT_FALSE(prefs.isCenterRobot());
  EXPECT_FALSE(prefs.isShowGrid());
  EXPECT_FALSE(prefs.isShowOrigin());
  EXPECT_TRUE(prefs.isShowPoints());
  EXPECT_TRUE(prefs.isShowLines());
  EXPECT_FALSE(prefs.isDirectional());
  EXPECT_DOUBLE_EQ(0, prefs.getUserDegreesRotated());
  EXPECT_DOUBLE_EQ(0, prefs.getDirectionalDegreesRotated());
  EXPECT_DOUBLE_EQ(0.0001, prefs.getMinZoom());
  EXPECT_DOUBLE_EQ(10, prefs.getMaxZoom());
  EXPECT_EQ(1000, prefs.getGridSize());

  // A save writes every setting, also those still at their defaults. The three lists are written
  // as well, though nothing has been chosen yet.
  prefs.saveState();
  EXPECT_EQ(QStringList({"dirDegreesRotated", "gridSize", "isCenterRobot", "isDirectional",
                         "isShowGrid", "isShowLines", "isShowOrigin", "isShowPoints", "layers",
                         "maxZoom", "minZoom", "scanTypes", "types", "userDegreesRotated"}),
            keysUnder("MapViewPrefs"));
  EXPECT_EQ(QString(), store()->value("MapViewPrefs/layers").toString());
}

TEST_F(MapViewPrefsTest, ZoomLimitsAcceptOnlyTheirRangesAndNeverSignal)
{
  struct Case
  {
    bool isMin;
    double zoom;
    bool isAccepted;
  };
  // The lower limit must be above 0 and takes 0.1 but not 0.5; the upper limit takes 0.1 to 1000
  // but neither 0.05 nor 2000. Both accept 0.1, where their ranges meet.
  const Case cases[] = {
      {true, 0.5, false},  {true, 0.0000001, true}, {true, 0.1, true},   {true, 0, false},
      {false, 0.1, true},  {false, 1000, true},     {false, 2000, false}, {false, 0.05, false},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(testing::Message() << (c.isMin ? "min " : "max ") << c.zoom);
    // A fresh object for each case, so that after a refusal the getter must show the default,
    // 0.0001 or 10, and not a value from an earlier case.
    RyQMapViewUserPrefs prefs(QString(), false);
    RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
    RyQTestWarnings messages;
    const bool isAccepted = c.isMin ? prefs.setMinZoom(c.zoom) : prefs.setMaxZoom(c.zoom);
    EXPECT_EQ(c.isAccepted, isAccepted);
    const double value = c.isMin ? prefs.getMinZoom() : prefs.getMaxZoom();
    EXPECT_DOUBLE_EQ(c.isAccepted ? c.zoom : (c.isMin ? 0.0001 : 10), value);
    // A refusal is reported twice, by the returned false and by one debug message; an accepted
    // value logs nothing of the kind.
    EXPECT_EQ(c.isAccepted ? 0 : 1, messages.debugs().filter("not valid").size());
    // Accepted limits are silent too, so a view that depends on them has to fetch them itself.
    EXPECT_EQ(0, changes.take());
  }
}

TEST_F(MapViewPrefsTest, SettersSignalByTheirOwnRules)
{
  RyQMapViewUserPrefs prefs(QString(), false);
  RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
  RyQSignalCounter data(&prefs, &RyQMapViewUserPrefs::dataChanged);

  // The display switches and rotations: both signals on a change only.
  prefs.setCenterRobot(true);
  prefs.setShowGrid(true);
  prefs.setShowOrigin(true);
  // Points and lines are shown by default, so here false is the change, unlike the switches above.
  prefs.setShowPoints(false);
  prefs.setShowLines(false);
  prefs.setDirectional(true);
  // Angles are not reduced to one turn: 720 is stored and read back as 720.
  prefs.setUserDegreesRotated(720);
  prefs.setDirectionalDegreesRotated(45);
  EXPECT_EQ(8, changes.take());
  EXPECT_EQ(8, data.take());
  prefs.setCenterRobot(true);
  prefs.setUserDegreesRotated(720);
  EXPECT_EQ(0, changes.take());
  EXPECT_DOUBLE_EQ(720, prefs.getUserDegreesRotated());

  RyQTestWarnings messages;
  // Zero is allowed, negative angles are not. Each refusal leaves the old angle and sends no
  // signal.
  prefs.setUserDegreesRotated(-1);
  prefs.setDirectionalDegreesRotated(-0.5);
  EXPECT_EQ(2, messages.assertCount("degrees >= 0"));
  EXPECT_DOUBLE_EQ(720, prefs.getUserDegreesRotated());
  prefs.setGridSize(0);
  EXPECT_EQ(1, messages.assertCount("mm > 0"));
  EXPECT_EQ(0, changes.take());

  prefs.setGridSize(500);
  EXPECT_EQ(1, changes.take());
  EXPECT_EQ(0, data.take()) << "the grid size is not a display switch";

  // No comparison with the earlier choice is made, so the second identical call signals again.
  // Callers that react to prefsChanged by setting a layer would loop.
  prefs.setShowMapLayer(-70, false);
  prefs.setShowMapLayer(-70, false);
  EXPECT_EQ(2, changes.take()) << "a layer choice signals every time";
  EXPECT_FALSE(prefs.isShowMapLayer(-70));
  // A layer for which no choice was made counts as shown.
  EXPECT_TRUE(prefs.isShowMapLayer(3));

  // The new value is compared with what isShowScanType() would answer, not with a stored choice;
  // without a choice that answer is already true.
  prefs.setShowScanType("Laser", true);
  EXPECT_EQ(0, changes.take()) << "shown already without a choice";
  prefs.setShowScanType("Laser", false);
  EXPECT_EQ(1, changes.take());
  // Layer and scan type choices reach listeners through prefsChanged only; dataChanged stays with
  // the display switches and rotations.
  EXPECT_EQ(0, data.take());
}

TEST_F(MapViewPrefsTest, ItemChoicesFollowTheVisibilityClassAndReachThePrototype)
{
  struct Case
  {
    const char *type;
    int visibility; // -1: not registered
    bool isShownWithoutChoice;
    bool isShownAfterShow;
    bool isShownAfterHide;
  };
  // AlwaysOn and AlwaysOff override any choice, DefaultOn and DefaultOff count only until a choice
  // is made. A type missing from the registry behaves like DefaultOn.
  const Case cases[] = {
      {"Goal", RyQMapPrototypeMgr::AlwaysOn, true, true, true},
      {"Dock", RyQMapPrototypeMgr::DefaultOn, true, true, false},
      {"Sonar", RyQMapPrototypeMgr::DefaultOff, false, true, false},
      {"Hidden", RyQMapPrototypeMgr::AlwaysOff, false, false, false},
      {"Unknown", -1, true, true, false},
  };
  RyQMapPrototypeMgr mgr;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.type);
    PrototypeItem *item = (c.visibility >= 0) ? registerType(&mgr, c.type, c.visibility) : nullptr;
    RyQMapViewUserPrefs prefs(QString(), false);
    RyQSignalCounter changes(&prefs, &RyQUserPrefs::prefsChanged);
    EXPECT_EQ(c.isShownWithoutChoice, prefs.isShowMapItem(c.type, &mgr));

    prefs.setShowMapItem(c.type, true, &mgr);
    EXPECT_EQ(c.isShownAfterShow, prefs.isShowMapItem(c.type, &mgr));
    // Without a registry the visibility class cannot be applied and the bare choice is returned:
    // "Hidden" gives true here but false with the manager.
    EXPECT_TRUE(prefs.isShowMapItem(c.type, nullptr)) << "the choice is stored in any case";
    if (item != nullptr)
    {
      // The prototype receives the choice itself, not the answer of isShowMapItem(). The item of
      // "Hidden" becomes visible although the type counts as not shown, and that of "Goal" is
      // hidden below although the type stays shown.
      EXPECT_TRUE(item->isVisible());
    }
    // The request is compared with the answer before the call. "Sonar" and "Hidden" were not
    // shown, so asking to show them signals once, even though "Hidden" stays hidden.
    EXPECT_EQ(c.isShownWithoutChoice ? 0 : 1, changes.take());

    prefs.setShowMapItem(c.type, false, &mgr);
    EXPECT_EQ(c.isShownAfterHide, prefs.isShowMapItem(c.type, &mgr));
    if (item != nullptr)
    {
      EXPECT_FALSE(item->isVisible());
    }
  }

  RyQMapViewUserPrefs prefs(QString(), false);
  RyQTestWarnings messages;
  prefs.setShowMapItem("", true, &mgr);
  EXPECT_EQ(1, messages.assertCount("!RyQ::isStringEmpty(type)"));
  // A null registry is accepted; the choice is stored and logged as 0 for hidden, and no prototype
  // is touched.
  prefs.setShowMapItem("Reflector", false, nullptr);
  EXPECT_EQ(1, messages.debugCount("RyQMapViewUserPrefs::setShowMapItem(Reflector) = 0"));
}

TEST_F(MapViewPrefsTest, ChoicesSurviveASaveAndAPersistentRead)
{
  // A space, a hyphen and a character outside Latin-1 test that the type name survives both as a
  // list entry and as part of a settings key.
  const QString robotType = QString::fromUtf8("Roboter-Zone ☺");
  {
    // The block ends the life of the writing object, so what is read below can come only from the
    // store.
    RyQMapViewUserPrefs prefs("/EditWindow", false);
    prefs.setDirectional(true);
    prefs.setUserDegreesRotated(90);
    prefs.setDirectionalDegreesRotated(12.5);
    prefs.setMinZoom(0.001);
    prefs.setMaxZoom(50);
    prefs.setGridSize(250);
    prefs.setShowGrid(true);
    prefs.setShowLines(false);
    prefs.setCenterRobot(true);
    prefs.setShowMapLayer(-40, false);
    // Choosing "shown" is a choice as well, so layer 3 is listed although it would be shown
    // without one.
    prefs.setShowMapLayer(3, true);
    prefs.setShowMapItem("Goal", false, nullptr);
    prefs.setShowMapItem(robotType, false, nullptr);
    prefs.setShowScanType("Laser", false);
    prefs.saveState();
  }
  // The list is sorted by number, so -40 comes before 3; each value lies under its own key,
  // "layer_" followed by the number.
  EXPECT_EQ(QString("-40|3"), store()->value("EditWindow/layers").toString());
  EXPECT_FALSE(store()->value("EditWindow/isShowLayer/layer_-40").toBool());
  EXPECT_FALSE(store()->value("EditWindow/isShowItem/Goal").toBool());

  RyQMapViewUserPrefs read("/EditWindow", true);
  EXPECT_TRUE(read.isDirectional());
  EXPECT_DOUBLE_EQ(90, read.getUserDegreesRotated());
  EXPECT_DOUBLE_EQ(12.5, read.getDirectionalDegreesRotated());
  EXPECT_DOUBLE_EQ(0.001, read.getMinZoom());
  EXPECT_DOUBLE_EQ(50, read.getMaxZoom());
  EXPECT_EQ(250, read.getGridSize());
  EXPECT_TRUE(read.isShowGrid());
  EXPECT_FALSE(read.isShowLines());
  EXPECT_TRUE(read.isCenterRobot());
  EXPECT_FALSE(read.isShowMapLayer(-40));
  EXPECT_FALSE(read.isShowMapItem("Goal", nullptr));
  EXPECT_FALSE(read.isShowMapItem(robotType, nullptr)) << "names keep every character";
  EXPECT_FALSE(read.isShowScanType("Laser"));
  EXPECT_TRUE(read.isShowScanType("Sonar"));
}

TEST_F(MapViewPrefsTest, StoredValuesMeetTheSettersChecks)
{
  // Two kinds of bad zoom: 0.5 is a number that setMinZoom() refuses, while "far" cannot be
  // converted at all and is reported by the read itself.
  storeEntries({{"MapViewPrefs/minZoom", 0.5},
                {"MapViewPrefs/maxZoom", "far"},
                {"MapViewPrefs/userDegreesRotated", -30},
                {"MapViewPrefs/layers", "3|-40|x"},
                {"MapViewPrefs/isShowLayer/layer_-40", false},
                {"MapViewPrefs/isShowLayer/layer_x", false},
                {"MapViewPrefs/scanTypes", "Laser"}});
  // Has to exist before the preferences, because the constructor reads the store and logs while
  // doing so.
  RyQTestWarnings messages;
  RyQMapViewUserPrefs prefs(QString(), true);
  EXPECT_DOUBLE_EQ(0.0001, prefs.getMinZoom());
  EXPECT_EQ(1, messages.debugCount("RyQMapViewUserPrefs::setMinZoom(0.500000) not valid"));
  EXPECT_EQ(1, messages.debugCount("RyQMapViewUserPrefs::doReadState() error reading maxZoom"));
  // The stored -30 goes through the setter, which refuses it and leaves the angle at 0.
  EXPECT_DOUBLE_EQ(0, prefs.getUserDegreesRotated());
  EXPECT_EQ(1, messages.assertCount("degrees >= 0"));
  EXPECT_FALSE(prefs.isShowMapLayer(-40));
  // The entry is looked up under the listed text, "layer_x", but the choice is filed under the
  // converted number, 0.
  EXPECT_FALSE(prefs.isShowMapLayer(0)) << "a layer that is not a number is layer 0";
  EXPECT_EQ(1, messages.debugCount(
                   "RyQMapViewUserPrefs::doReadState() error reading bool for /Laser"));

  // A listed layer without its entry gets no choice: saved, it is not listed.
  prefs.saveState();
  // Of "3|-40|x", layer 3 had no entry and drops out, x has become 0, and the rest is sorted:
  // "-40|0".
  EXPECT_EQ(QString("-40|0"), store()->value("MapViewPrefs/layers").toString());
}

TEST_F(MapViewPrefsTest, WithoutAStoredTypeListTheKnownTypesAreReadBack)
{
  // Two item entries but no "types" list, so the read has no stored names to go by.
  storeEntries({{"MapViewPrefs/isShowItem/Goal", false}, {"MapViewPrefs/isShowItem/Dock", false}});
  RyQMapViewUserPrefs prefs(QString(), false);
  // A choice of any value makes the type known to this object; the stored false then replaces the
  // true given here.
  prefs.setShowMapItem("Goal", true, nullptr);
  prefs.readState();
  EXPECT_FALSE(prefs.isShowMapItem("Goal", nullptr));
  // The stored false for "Dock" is never looked up, as neither a list nor the object names that
  // type, and a type without a choice is shown.
  EXPECT_TRUE(prefs.isShowMapItem("Dock", nullptr)) << "not a known type";
}

TEST_F(MapViewPrefsTest, CopiesAreExactAndAnnounced)
{
  RyQMapViewUserPrefs source("/A", false);
  source.setShowMapLayer(1, false);
  source.setShowMapItem("Goal", false, nullptr);
  source.setShowScanType("Laser", false);
  source.setGridSize(200);

  RyQMapViewUserPrefs target("/B", false);
  target.setShowMapLayer(2, false);
  target.setShowMapItem("Dock", false, nullptr);
  // Counting begins after the target has been set up, so the signals of its own setters are not
  // included.
  RyQSignalCounter changes(&target, &RyQUserPrefs::prefsChanged);
  RyQSignalCounter data(&target, &RyQMapViewUserPrefs::dataChanged);
  ASSERT_TRUE(target.copyFrom(&source));
  // One signal of each kind for the whole copy, however many values it changes.
  EXPECT_EQ(1, changes.take());
  EXPECT_EQ(1, data.take());
  EXPECT_EQ(QString("/A"), target.getGroup());
  EXPECT_EQ(200, target.getGridSize());
  EXPECT_FALSE(target.isShowMapLayer(1));
  // Choices are replaced, not merged: layer 2 was hidden in the target, the source has no choice
  // for it, and so it is shown again.
  EXPECT_TRUE(target.isShowMapLayer(2)) << "its own old choices are dropped";
  EXPECT_FALSE(target.isShowMapItem("Goal", nullptr));
  EXPECT_TRUE(target.isShowMapItem("Dock", nullptr));
  EXPECT_FALSE(target.isShowScanType("Laser"));
  // A null source is refused with false, so callers need not test the pointer first.
  EXPECT_FALSE(target.copyFrom(nullptr));

  std::unique_ptr<RyQUserPrefs> clone(source.clone());
  auto *cloned = qobject_cast<RyQMapViewUserPrefs *>(clone.get());
  ASSERT_NE(nullptr, cloned);
  EXPECT_EQ(QString("/A"), cloned->getGroup());
  EXPECT_FALSE(cloned->isShowMapItem("Goal", nullptr));
  std::unique_ptr<RyQUserPrefs> made(source.createDefault());
  auto *defaults = qobject_cast<RyQMapViewUserPrefs *>(made.get());
  EXPECT_EQ(QString("/A"), defaults->getGroup());
  // Defaults keep the group name but drop the choices, so the hidden "Goal" is shown again.
  EXPECT_TRUE(defaults->isShowMapItem("Goal", nullptr));
}
