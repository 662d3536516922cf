// Map objects in the map data: ownership, the data-line counts per scan
// type, goals and their sub-types, the look-ups by name and number, and the
// check that a new name is free.

#include <gtest/gtest.h>

#include <QPointer>

#include "RyQGoalData.h"
#include "RyQLineData.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQMapDataTestUtil.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQTaskListData.h"

using RyQMapDataTestUtil::runEvents;

namespace {

RyQGoalData *newGoal(const QString &name)
{
  return new RyQGoalData(name, 0, 0, false, 0, RyQPoseData::HEADING_OPTIONAL);
}

RyQPoseData *newDock(const QString &name)
{
  RyQPoseData *dock = new RyQPoseData(0, RyQPoseData::HEADING_REQUIRED, true);
  dock->setMapObjectName(name);
  return dock;
}

} // namespace

TEST(RyQMapDataObjectTest, DataLinesCountPerScanTypeAndMarkLinesEditedOnceInitialized)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // The signals are written down as text, so one comparison at the end covers their kind, number
  // and order.
  QStringList log;
  QObject::connect(&map, &RyQMapData::objectAdded, [&](const QString &type, int number) {
    log.append(QString("added %1 %2").arg(type).arg(number));
  });
  QObject::connect(&map, &RyQMapData::objectRemoved, [&](const QString &type, int number) {
    log.append(QString("removed %1 %2").arg(type).arg(number));
  });

  RyQLineData *first = new RyQLineData({0, 0}, {10, 0});
  ASSERT_TRUE(map.addObject("DataLine", first, false, true));
  // An empty and a null scan type both lead to the same count.
  EXPECT_EQ(map.lineCount(""), 1);
  EXPECT_EQ(map.lineCount(nullptr), 1);
  // Objects added before setInitialized(true) do not mark the map as edited; the second line,
  // added after it, does.
  EXPECT_FALSE(map.isEdited(RyQMapData::LINE_DATA));
  // The map becomes the parent of what it takes in. Taking the object out clears the parent again,
  // and from then on the caller has to delete it.
  EXPECT_EQ(first->parent(), &map);
  EXPECT_EQ(first->getType(), QString("DataLine"));

  map.setInitialized(true);
  RyQLineData *second = new RyQLineData({0, 0}, {0, 10});
  ASSERT_TRUE(map.addObject("DataLine", second, false, true));
  EXPECT_EQ(map.lineCount(""), 2);
  EXPECT_TRUE(map.isEdited(RyQMapData::LINE_DATA));
  // Data lines are tracked apart from the other map objects, so only the line flag is set.
  EXPECT_FALSE(map.isEdited(RyQMapData::MAP_OBJECT_DATA));

  ASSERT_TRUE(map.takeObject(first, false));
  EXPECT_EQ(map.lineCount(""), 1);
  EXPECT_EQ(first->parent(), nullptr);
  // The object is no longer in the map, so the second try is refused. The log below holds a single
  // removal, which shows that no signal was sent for it.
  EXPECT_FALSE(map.takeObject(first, false));
  runEvents();
  EXPECT_EQ(log, QStringList({QString("added DataLine %1").arg(first->getObjectNumber()),
                              QString("added DataLine %1").arg(second->getObjectNumber()),
                              QString("removed DataLine %1").arg(first->getObjectNumber())}));
  delete first;
}

TEST(RyQMapDataObjectTest, ChangingTypesMovesObjectsAndLineCounts)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.setInitialized(true);
  RyQLineData *line = new RyQLineData({0, 0}, {10, 0});
  map.addObject("DataLine", line, false, true);
  // Adding the line to an initialized map has marked it edited, so the flags are cleared to show
  // what changeObject alone sets.
  map.resetEdited();

  line->setType("ForbiddenLine");
  // The new type comes first and the old one second. The old type tells the map where to find the
  // object, which setType has not moved.
  EXPECT_TRUE(map.changeObject("ForbiddenLine", "DataLine", line, false));
  EXPECT_EQ(map.lineCount(""), 0);
  // The line leaves the data lines and joins the map objects, so both parts count as edited. The
  // next move, from ForbiddenLine to Boundary, stays among the map objects and leaves the line
  // flag unset.
  EXPECT_TRUE(map.isEdited(RyQMapData::LINE_DATA));
  EXPECT_TRUE(map.isEdited(RyQMapData::MAP_OBJECT_DATA));
  EXPECT_TRUE(map.objects("DataLine", true).isEmpty());
  EXPECT_EQ(map.objects("ForbiddenLine", true), QList<RyQCoordDataSubject *>({line}));

  map.resetEdited();
  line->setType("Boundary");
  EXPECT_TRUE(map.changeObject("Boundary", "ForbiddenLine", line, false));
  EXPECT_FALSE(map.isEdited(RyQMapData::LINE_DATA));
  EXPECT_EQ(map.lineCount(""), 0);

  // An object that is not where the old type says is not moved.
  EXPECT_FALSE(map.changeObject("Dock", "ForbiddenLine", line, false));
  // The failed call leaves the object under Boundary, where the move before had put it.
  EXPECT_EQ(map.objects("Boundary", true), QList<RyQCoordDataSubject *>({line}));

  // Made just before the calls that are meant to fail, so that it catches their messages.
  RyQTestWarnings messages;
  EXPECT_FALSE(map.changeObject("", "Boundary", line, false));
  EXPECT_FALSE(map.addObject("", line, false, true));
  EXPECT_FALSE(map.takeObject(nullptr, false));
  // Both calls with an empty type return false, yet this assert is expected only once.
  EXPECT_EQ(messages.assertCount("(object != NULL) && (!RyQ::isStringEmpty(type))"), 1);
  EXPECT_EQ(messages.assertCount("object != NULL"), 1);
  runEvents();
}

TEST(RyQMapDataObjectTest, AddingUnderAnotherTypeRetypesTheObjectWithItsTaskLists)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  RyQPoseData *pose = new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, true);
  pose->setMapObjectName("P1");
  // A plain pose starts without task lists, so the two found below can only come from adding it as
  // a Goal.
  EXPECT_EQ(pose->taskListCount(), 0);
  ASSERT_TRUE(map.addObject("Goal", pose, false, true));
  // The type is a name the map gives and not the C++ class: the object is still a RyQPoseData.
  EXPECT_EQ(pose->getType(), QString("Goal"));
  // The goal type's subject prototype defines the goal's two task lists.
  EXPECT_EQ(pose->taskListCount(), 2);
  EXPECT_EQ(pose->getTaskListIds(), QStringList({"GoalBefore", "GoalAfter"}));
  runEvents();
}

TEST(RyQMapDataObjectTest, InactiveObjectsAreKeptApartFromTheMapProper)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  RyQGoalData *inactive = newGoal("Old");
  // The last argument is false, which puts the goal among the inactive objects.
  ASSERT_TRUE(map.addObject("Goal", inactive, false, false));
  EXPECT_EQ(map.goalCount(), 0);
  EXPECT_TRUE(map.goals().isEmpty());
  EXPECT_EQ(map.findGoal("old"), nullptr);
  EXPECT_EQ(map.findObject("old", true), nullptr);
  // Only a look-up that asks for inactive objects finds it; the goal list, the goal count and
  // findGoal all pass it by.
  EXPECT_EQ(map.findObject("old", false), inactive);
  EXPECT_EQ(map.objects("Goal", false), QList<RyQCoordDataSubject *>({inactive}));
  // takeObject does not reach inactive objects, so the goal stays with the map.
  EXPECT_FALSE(map.takeObject(inactive, false));
  runEvents();
}

TEST(RyQMapDataObjectTest, GoalsAreTheObjectsOfTheGoalSubTypesWhenThereAreAny)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  RyQGoalData *plain = newGoal("Plain");
  map.addObject("Goal", plain, false, true);
  // With no sub-type registered, the objects of type Goal are the goals.
  EXPECT_EQ(map.goalCount(), 1);
  EXPECT_EQ(map.goals(), QList<RyQCoordDataSubject *>({plain}));
  EXPECT_EQ(map.findGoal("PLAIN"), plain);
  EXPECT_FALSE(map.isRouteGoalList());

  map.getPrototypeMgr()->registerType("DeliveryGoal", nullptr,
                                      new RyQGoalData(RyQPoseData::HEADING_OPTIONAL),
                                      "Delivery", "Goal", "", RyQMapPrototypeMgr::DefaultOn,
                                      false, true);
  // The same class as the plain goal; what makes it a delivery is the type name given to
  // addObject.
  RyQGoalData *delivery = newGoal("Kitchen");
  map.addObject("DeliveryGoal", delivery, false, true);
  // Two goal objects are in the map, but only the one of the sub-type counts from here on.
  EXPECT_EQ(map.goalCount(), 1);
  EXPECT_EQ(map.goals(), QList<RyQCoordDataSubject *>({delivery}));
  EXPECT_EQ(map.findGoal("kitchen"), delivery);
  EXPECT_EQ(map.findGoal("plain"), nullptr);
  runEvents();
}

TEST(RyQMapDataObjectTest, LookUpsByNameIgnoreCaseAndSkipDataLines)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  RyQPoseData *dock = newDock("Dock1");
  map.addObject("Dock", dock, false, true);
  RyQLineData *namedLine = new RyQLineData({0, 0}, {1, 1});
  // The line gets a name on purpose: look-ups must pass it by for being a data line, not for
  // having no name.
  namedLine->setMapObjectName("Wall");
  map.addObject("DataLine", namedLine, false, true);

  EXPECT_EQ(map.findObject("dock1", true), dock);
  EXPECT_EQ(map.findObject("dock1", false), nullptr);
  EXPECT_EQ(map.findObject("wall", true), nullptr);
  // An empty name finds nothing.
  EXPECT_EQ(map.findObject(QString(""), true), nullptr);
  EXPECT_EQ(map.findObject("Dock", dock->getObjectNumber()), dock);
  // The number is right but the type is not, and both have to match.
  EXPECT_EQ(map.findObject("Goal", dock->getObjectNumber()), nullptr);

  // The list starts with an entry so that two outcomes can be told apart: an unknown type leaves
  // it untouched, while a known one replaces what it holds and does not append.
  QList<RyQCoordDataSubject *> out({namedLine});
  EXPECT_EQ(map.objects("Nothing", out), 0u);
  EXPECT_EQ(out.size(), 1);
  EXPECT_EQ(map.objects("Dock", out), 1u);
  EXPECT_EQ(out, QList<RyQCoordDataSubject *>({dock}));
  runEvents();
}

TEST(RyQMapDataObjectTest, NameIsFreeUnlessAnotherObjectOrTaskUsesIt)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  RyQGoalData *goal = newGoal("G1");
  map.addObject("Goal", goal, false, true);
  RyQPoseData *dock = newDock("D1");
  map.addObject("Dock", dock, false, true);
  RyQMacroTaskData *macro = new RyQMacroTaskData("M1", "", &map);
  // The macro has to be in the map's macro list for its name to count as used.
  ASSERT_TRUE(map.taskList(RyQMapData::MACRO_TASK_LIST)->append(macro, false));

  struct Case
  {
    QString name;
    RyQCoordDataSubject *ignoreObject;
    RyQTaskData *ignoreTask;
    bool isUsed;
    QString kind;
  };
  // An object or task that is being renamed is passed as the one to ignore, so it does not clash
  // with itself: "g1" is free for the goal, but "G1" is taken for the dock. In the row that
  // ignores the macro the answer is false while the kind still reads "Macro", so a caller has to
  // go by the returned value and not by the kind.
  const Case cases[] = {
      {"g1", goal, nullptr, false, ""},     {"G1", dock, nullptr, true, "Goal"},
      {"G1", nullptr, nullptr, true, "Goal"}, {"M1", nullptr, nullptr, true, "Macro"},
      {"M1", nullptr, macro, false, "Macro"}, {"Free", nullptr, nullptr, false, ""},
  };
  for (const Case &c : cases)
  {
    // The starting text shows that the kind is written in every case, with an empty string where
    // nothing was found.
    QString kind("unset");
    EXPECT_EQ(map.isNameExists(c.name, c.ignoreObject, c.ignoreTask, kind), c.isUsed) << qPrintable(c.name);
    EXPECT_EQ(kind, c.kind) << qPrintable(c.name);
  }
  runEvents();
}
