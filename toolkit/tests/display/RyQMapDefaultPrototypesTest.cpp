// The item prototypes of the default map and robot types (class, layer,
// preferences, subject), the robot's registry and the robot toolkit's
// registry, made on first request.
#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQCameraData.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapCamera.h"
#include "RyQMapDataLine.h"
#include "RyQMapDefaultPrototypesMap.h"
#include "RyQMapDefaultPrototypesRobot.h"
#include "RyQMapGoal.h"
#include "RyQMapItemUserPrefs.h"
#include "RyQMapLine.h"
#include "RyQMapPolyLine.h"
#include "RyQMapPolyPoints.h"
#include "RyQMapPose.h"
#include "RyQMapRect.h"
#include "RyQMapRobot.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQPolyData.h"
#include "RyQPoseData.h"
#include "RyQRectData.h"
#include "RyQRobotData.h"
#include "RyQTestEnv.h"

namespace {

// Compares the prototypes held by a registry with tables of expected values. Each row is keyed by
// its type name, and expectPrototype looks up the item, subject and preferences registered under
// that name and checks them against the row. The map and robot tests first fill an empty registry
// through registerDefaults, since the lookups depend on it. The remaining tests cover the robot's
// own registry: how it pairs type names by their ending, and when the toolkit makes and fills it.
struct Expected
{
  const char *type;
  const char *className;
  int layer;
  QColor color, second, third;
  Qt::BrushStyle brush;
  int dimension;
  bool isSelectable;
};

/// Map types follow their subjects also while hidden, and have no parent
/// unless they are a scan type's data lines.
void expectPrototype(RyQMapPrototypeMgr &mgr, const Expected &e, bool isMapType = true,
                     bool hasParent = false)
{
  // Adds the type name to every failure below, which would otherwise look the same for each row of
  // a table.
  SCOPED_TRACE(e.type);
  RyQMapCoordItem *item = mgr.itemPrototype(e.type);
  // A failed ASSERT leaves only this helper, so the calling loop still goes on to the next type.
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->metaObject()->className(), e.className);
  EXPECT_EQ(item->layer(), e.layer);
  // A prototype belongs to no map; it serves only to make the items that do.
  EXPECT_EQ(item->map(), nullptr);
  // Checked for map types only; for robot types nothing is claimed about tracking.
  if (isMapType) {
    EXPECT_FALSE(item->isTrackingOnlyWhileVisible());
  }
  EXPECT_EQ(item->isSelectable(), e.isSelectable);
  EXPECT_TRUE(item->isVisible());
  // the item draws the subject prototype, with preferences the registry owns
  EXPECT_EQ(item->subject(), mgr.subjectPrototype(e.type));
  RyQMapItemUserPrefs *prefs = item->userPrefs();
  ASSERT_NE(prefs, nullptr);
  // Being a QObject child of the registry, the preferences are deleted with it and must not be
  // deleted elsewhere.
  EXPECT_EQ(prefs->parent(), &mgr);
  // rgb() leaves out the alpha value, so a difference in transparency alone would not fail here.
  EXPECT_EQ(prefs->getColor(RyQMapItemUserPrefs::PRIMARY_COLOR).rgb(), e.color.rgb());
  EXPECT_EQ(prefs->getColor(RyQMapItemUserPrefs::SECONDARY_COLOR).rgb(), e.second.rgb());
  EXPECT_EQ(prefs->getColor(RyQMapItemUserPrefs::TERTIARY_COLOR).rgb(), e.third.rgb());
  EXPECT_EQ(prefs->getBrushStyle(), e.brush);
  EXPECT_EQ(prefs->getPenStyle(), Qt::SolidLine);
  EXPECT_EQ(prefs->getDimension(), e.dimension);
  EXPECT_EQ(mgr.visibility(e.type), RyQMapPrototypeMgr::DefaultOn);
  // Both sides are negated: with hasParent true, isEmpty() must be false, so some parent type is
  // named. Which one it is, the caller checks.
  EXPECT_EQ(mgr.parentType(e.type).isEmpty(), !hasParent);
}

} // namespace

TEST(RyQMapDefaultPrototypesTest, MapTypesGetTheirItemsAndPreferences)
{
  RyQMapPrototypeMgr mgr;
  RyQMapDefaultPrototypesMap defaults;
  defaults.registerDefaults(&mgr);
  const QColor home(0xBB, 0xEE, 0xBB);
  const QColor forbiddenArea(246, 213, 150);
  const QColor forbiddenLine(255, 153, 0);
  const Expected expected[] = {
      {"DataLine", "RyQMapDataLine", -40, Qt::black, Qt::black, Qt::black, Qt::SolidPattern, 1,
       true},
      {"Dock", "RyQMapPose", 10, Qt::yellow, Qt::black, Qt::black, Qt::SolidPattern, 500, true},
      {"ForbiddenArea", "RyQMapRect", -80, forbiddenArea, forbiddenArea, forbiddenArea,
       Qt::Dense4Pattern, 0, true},
      {"ForbiddenLine", "RyQMapLine", -10, forbiddenLine, forbiddenLine, forbiddenLine,
       Qt::SolidPattern, 2, true},
      {"Goal", "RyQMapGoal", 10, Qt::darkCyan, Qt::cyan, Qt::darkCyan, Qt::SolidPattern, 400,
       true},
      {"HomeArea", "RyQMapRect", -80, home, home, home, Qt::Dense2Pattern, 0, true},
      {"HomePoint", "RyQMapPose", 10, home, Qt::black, home, Qt::Dense2Pattern, 400, true},
  };
  // Goal is a case of its own: its item is checked for class, layer and subject here, and the
  // other types go through expectPrototype.
  for (const Expected &e : expected) {
    if (QString(e.type) == "Goal") {
      // the goal draws through a pose item of the same subject
      RyQMapGoal *goal = qobject_cast<RyQMapGoal *>(mgr.itemPrototype("Goal"));
      ASSERT_NE(goal, nullptr);
      EXPECT_EQ(goal->layer(), 10);
      EXPECT_EQ(goal->subject(), mgr.subjectPrototype("Goal"));
      continue;
    }
    expectPrototype(mgr, e);
  }
  // a data-line type of a scan type, on its own layer
  EXPECT_TRUE(defaults.registerLineType("laserLine", -38, &mgr, "DataLine", "Laser Line"));
  // The line type has to match the plain DataLine row except for its layer, -38 instead of -40,
  // and for having a parent.
  expectPrototype(mgr, {"laserLine", "RyQMapDataLine", -38, Qt::black, Qt::black, Qt::black,
                        Qt::SolidPattern, 1, true},
                  true, true);
  EXPECT_EQ(mgr.parentType("laserLine"), "DataLine");
  EXPECT_EQ(mgr.toDisplay("laserLine"), "Laser Line");
  // A null type name is refused with false instead of being registered.
  EXPECT_FALSE(defaults.registerLineType(nullptr, -38, &mgr, "DataLine", "Laser Line"));
}

TEST(RyQMapDefaultPrototypesTest, RobotTypesGetTheirItemsAndPreferences)
{
  RyQMapPrototypeMgr mgr;
  RyQMapDefaultPrototypesRobot defaults;
  defaults.registerDefaults(&mgr);
  // The comparison covers the order too, so registering these types in another order fails here.
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"robot", "camera", "path", "localization"}));
  const QColor red(204, 0, 0);
  const QColor grey(204, 204, 204);
  const QColor blue(0, 153, 255);
  const QColor mauve(204, 153, 204);
  const Expected expected[] = {
      {"robot", "RyQMapRobot", 50, red, Qt::black, red, Qt::SolidPattern, 500, true},
      {"camera", "RyQMapCamera", 51, grey, grey, grey, Qt::SolidPattern, 1, false},
      {"path", "RyQMapPolyLine", 35, blue, blue, blue, Qt::SolidPattern, 2, false},
      {"localization", "RyQMapPolyPoints", 70, mauve, mauve, mauve, Qt::SolidPattern, 1, false},
  };
  // Passes false for isMapType, which skips the check on following hidden subjects.
  for (const Expected &e : expected)
    expectPrototype(mgr, e, false);
  EXPECT_EQ(mgr.toDisplay("robot"), "Robot");
  EXPECT_EQ(mgr.toDisplay("localization"), "Localization");
  EXPECT_NE(qobject_cast<RyQRobotData *>(mgr.subjectPrototype("robot")), nullptr);
  EXPECT_NE(qobject_cast<RyQCameraData *>(mgr.subjectPrototype("camera")), nullptr);
  EXPECT_TRUE(
      qobject_cast<RyQMapPolyLine *>(mgr.itemPrototype("path"))->startsAtRobot());
  // Asks for a null name, which is stricter than an empty one: a QString made from "" would fail.
  EXPECT_EQ(mgr.itemPrototype("robot")->userPrefs()->objectName().isNull(), true);

  // Created just before the call, so the one assertion counted is the one the null registry
  // causes.
  RyQTestWarnings warnings;
  defaults.registerDefaults(nullptr);
  EXPECT_EQ(warnings.assertCount("prototypeMgr != NULL"), 1);
}

TEST(RyQMapDefaultPrototypesTest, RobotRegistryNamesCurrentAndCumulativeTypes)
{
  RyQMapRobotPrototypeMgr mgr(9);
  EXPECT_EQ(mgr.robotId(), 9);
  struct Case
  {
    const char *type;
    bool isCurrent;
    const char *cumulative;
  };
  // Only the exact ending "Current" counts, and it is replaced by "Cumulative": "laserCurrent"
  // keeps "laser" and becomes "laserCumulative", while "Current" alone has nothing to keep. Other
  // capitals, or the word at the front, do not match and give an empty name.
  const Case cases[] = {
      {"laserCurrent", true, "laserCumulative"},
      {"sonarCurrent", true, "sonarCumulative"},
      {"Current", true, "Cumulative"},
      {"robot", false, ""},
      {"laserCURRENT", false, ""},
      {"currentLaser", false, ""},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(mgr.isCurrentType(c.type), c.isCurrent) << c.type;
    // An empty and a null QString compare equal, so either one passes for the types without a
    // counterpart.
    EXPECT_EQ(mgr.cumulativeType(c.type), QString(c.cumulative)) << c.type;
  }
}

TEST(RyQMapDefaultPrototypesTest, ToolkitMakesItsRegistryOnceAndNoneForACentralServer)
{
  RyQTestEnv env;
  for (bool isCentral : {false, true}) {
    SCOPED_TRACE(isCentral);
    // A new toolkit for each round: the registry is made at the first getPrototypeMgr() call and
    // then kept, so myIsCentral has to be set before that call.
    QPointer<RyQFakeToolkit> toolkit = new RyQFakeToolkit(env.getNextRobotId(), "r");
    toolkit->myIsCentral = isCentral;
    RyQMapRobotPrototypeMgr *mgr = toolkit->getPrototypeMgr();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(toolkit->getPrototypeMgr(), mgr);
    EXPECT_EQ(mgr->robotId(), toolkit->robotId());
    // A central server's toolkit still returns a registry, not null, but one with no types in it.
    EXPECT_EQ(mgr->registeredTypes().isEmpty(), isCentral);
    QPointer<RyQMapRobotPrototypeMgr> guard(mgr);
    delete toolkit.data();
    // Posted events are delivered before the check, so the registry may go at once or by a
    // deferred deletion, but it must not outlive its toolkit.
    ryqDeliverPostedEvents();
    EXPECT_TRUE(guard.isNull());
  }
}
