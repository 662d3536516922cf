// The registry of map object types and the default types of a map.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "RyQTestWarnings.h"
#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMapDefaultPrototypesMap.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"

namespace {

RyQCoordDataSubject *newSubject() { return new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false); }

bool registerSimple(RyQMapPrototypeMgr *mgr, const QString &type, const QString &parent,
                    bool isActive = true)
{
  return mgr->registerType(type, nullptr, newSubject(), "", parent, "",
                           RyQMapPrototypeMgr::DefaultOn, false, isActive);
}

/// Records registeredTypeChange as delivered by the event loop.
void collectChanges(RyQMapPrototypeMgr *mgr, QStringList *log)
{
  QObject::connect(mgr, &RyQMapPrototypeMgr::registeredTypeChange,
                   [log](const QString &type, bool isRegistered) {
                     log->append(QString("%1 %2").arg(type).arg(isRegistered));
                   });
}

} // namespace

TEST(RyQMapPrototypeMgrTest, RegistrationNeedsAPrototypeAndReplacesEarlierRecords)
{
  RyQMapPrototypeMgr mgr;
  RyQTestWarnings messages;
  EXPECT_FALSE(mgr.registerType("Goal", nullptr, nullptr, "", "", "", 1, false, true));
  EXPECT_EQ(messages.assertCount("(item != NULL) || (subject != NULL)"), 1);
  EXPECT_TRUE(mgr.registeredTypes().isEmpty());

  RyQCoordDataSubject *first = newSubject();
  ASSERT_TRUE(mgr.registerType("Goal", nullptr, first, "", "", "first", 1, false, true));
  EXPECT_EQ(first->getType(), QString("Goal"));
  EXPECT_EQ(mgr.toDisplay("Goal"), QString("Goal"));
  RyQCoordDataSubject *second = newSubject();
  ASSERT_TRUE(mgr.registerType("Goal", nullptr, second, "Target", "", "second",
                               RyQMapPrototypeMgr::AlwaysOff, true, true));
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"Goal"}));
  EXPECT_EQ(mgr.subjectPrototype("Goal"), second);
  EXPECT_EQ(mgr.toDisplay("Goal"), QString("Target"));
  EXPECT_EQ(mgr.description("Goal"), QString("second"));
  EXPECT_EQ(mgr.visibility("Goal"), RyQMapPrototypeMgr::AlwaysOff);
  EXPECT_TRUE(mgr.isMapDataItem("Goal"));
  // A prototype handed out before the replacement stays usable.
  EXPECT_EQ(first->getType(), QString("Goal"));
}

TEST(RyQMapPrototypeMgrTest, SubTypesAreGroupedUnderTheirParentAndAnnounced)
{
  RyQMapPrototypeMgr mgr;
  QStringList log;
  collectChanges(&mgr, &log);
  registerSimple(&mgr, "Plain", "");
  registerSimple(&mgr, "Charger", "Location");
  EXPECT_EQ(mgr.subTypes("Location"), QStringList({"Charger"}));
  EXPECT_TRUE(mgr.siblings("Charger").isEmpty());
  EXPECT_FALSE(mgr.hasSiblings("Charger"));
  registerSimple(&mgr, "Lift", "Location");
  EXPECT_EQ(mgr.siblings("Charger"), QStringList({"Charger", "Lift"}));
  EXPECT_TRUE(mgr.hasSiblings("Lift"));
  registerSimple(&mgr, "Old", "Location", false);
  EXPECT_EQ(mgr.inactiveTypes(), QStringList({"Old"}));
  EXPECT_EQ(mgr.subTypes("Location"), QStringList({"Charger", "Lift"}));
  EXPECT_TRUE(log.isEmpty());
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log, QStringList({"Charger 1", "Lift 1"}));

  log.clear();
  EXPECT_TRUE(mgr.unregisterType("Charger"));
  EXPECT_TRUE(mgr.unregisterType("Lift"));
  EXPECT_TRUE(mgr.subTypes("Location").isEmpty());
  {
    RyQTestWarnings messages;
    EXPECT_FALSE(mgr.unregisterType("Lift"));
    EXPECT_EQ(messages.debugCount("RyQMapPrototypeMgr::unregisterType(Lift) not registered"), 1);
  }
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(log, QStringList({"Charger 0", "Lift 0"}));
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"Plain"}));
}

TEST(RyQMapPrototypeMgrTest, UnknownTypesAndTextsGiveDefaults)
{
  RyQMapPrototypeMgr mgr;
  EXPECT_EQ(mgr.visibility("Nothing"), RyQMapPrototypeMgr::DefaultOn);
  EXPECT_EQ(mgr.subjectPrototype("Nothing"), nullptr);
  EXPECT_TRUE(mgr.toDisplay("Nothing").isEmpty());
  EXPECT_TRUE(mgr.parentType("Nothing").isEmpty());
  EXPECT_FALSE(mgr.isActive("Nothing"));

  struct Case
  {
    QString text;
    RyQMapPrototypeMgr::Visibility visibility;
  };
  const Case cases[] = {{"AlwaysOn", RyQMapPrototypeMgr::AlwaysOn},
                        {"defaultoff", RyQMapPrototypeMgr::DefaultOff},
                        {"ALWAYSOFF", RyQMapPrototypeMgr::AlwaysOff},
                        {"Sometimes", RyQMapPrototypeMgr::DefaultOn}};
  for (const Case &c : cases)
    EXPECT_EQ(RyQMapPrototypeMgr::toVisibility(c.text), c.visibility);
  EXPECT_EQ(RyQMapPrototypeMgr::toVisibilityText(2), QString("DefaultOff"));
  EXPECT_TRUE(RyQMapPrototypeMgr::toVisibilityText(7).isEmpty());

  EXPECT_FALSE(mgr.registerParentType("", "x", "xs"));
  EXPECT_TRUE(mgr.registerParentType("Sector", "Area", "Areas"));
  EXPECT_EQ(mgr.parentPluralDisplay("Sector"), QString("Areas"));
  mgr.registerFeedbackType("laser");
  mgr.registerFeedbackType("laser");
  EXPECT_EQ(mgr.registeredFeedbackTypes(), QStringList({"laser", "laser"}));
}

TEST(RyQMapPrototypeMgrTest, MapDefaultsRegisterTheTypesOfEveryMap)
{
  RyQMapPrototypeMgr mgr;
  RyQMapDefaultPrototypesMap defaults;
  defaults.registerDefaults(&mgr);
  EXPECT_EQ(mgr.registeredTypes(), QStringList({"DataLine", "Dock", "ForbiddenArea",
                                                "ForbiddenLine", "Goal", "HomeArea",
                                                "HomePoint"}));
  EXPECT_TRUE(mgr.isMapDataItem("DataLine"));
  EXPECT_FALSE(mgr.isMapDataItem("Goal"));
  EXPECT_EQ(mgr.toDisplay("DataLine"), QString("Line"));
  EXPECT_EQ(mgr.parentDisplay("Location"), QString("Advanced Point"));
  EXPECT_TRUE(mgr.subTypes("Location").isEmpty());
  EXPECT_NE(qobject_cast<RyQGoalData *>(mgr.subjectPrototype("Goal")), nullptr);
  EXPECT_EQ(mgr.subjectPrototype("Dock")->getMapObjectName(), QString("New Dock"));
  EXPECT_EQ(mgr.registeredTaskListIds(), QStringList({"GoalBefore", "GoalAfter"}));

  RyQTestWarnings messages;
  defaults.registerDefaults(nullptr);
  EXPECT_EQ(messages.assertCount("prototypeMgr != NULL"), 1);
}
