// The look-ups of map objects by name (findObject, findGoal) and the goal
// and object tasks found for an object, through the changes a map goes
// through once it is looked at: renames, objects of one name added, deleted
// and put back by an undo, objects of the map's own kinds, names of every
// sort, and many objects added after the first look-up.

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <vector>

#include "RyQCoordTaskData.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQLineData.h"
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

RyQPoseData *newPose(const QString &name)
{
  RyQPoseData *pose = new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, true);
  pose->setMapObjectName(name);
  return pose;
}

RyQLineData *newLine(const QString &name)
{
  RyQLineData *line = new RyQLineData({0, 0}, {10, 10});
  line->setMapObjectName(name);
  return line;
}

/// A map with kinds of its own beside the built-in ones: a point kind
/// (Spot), a line kind (Rail) and a goal kind (Delivery, a sub-type of
/// Goal, so that the map's goals are its deliveries).
class NameLookUpTest : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Both kinds are registered with an empty parent type, unlike Delivery below, so neither has
    // any effect on what counts as a goal.
    RyQMapPrototypeMgr *prototypes = myMap.getPrototypeMgr();
    prototypes->registerType("Spot", nullptr,
                             new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, true), "Spot",
                             "", "", RyQMapPrototypeMgr::DefaultOn, false, true);
    prototypes->registerType("Rail", nullptr, new RyQLineData({0, 0}, {1, 1}), "Rail", "", "",
                             RyQMapPrototypeMgr::DefaultOn, false, true);
  }

  // TearDown runs before the fixture's members are destroyed, so pending events are handled while
  // the map still exists.
  void TearDown() override { runEvents(); }

  // Kept out of SetUp because it changes what findGoal gives: once the map has this kind, a plain
  // Goal is no longer found that way. Tests that look up plain goals leave it out.
  void registerDelivery()
  {
    myMap.getPrototypeMgr()->registerType(
        "Delivery", nullptr, new RyQGoalData(RyQPoseData::HEADING_OPTIONAL), "Delivery", "Goal",
        "", RyQMapPrototypeMgr::DefaultOn, false, true);
  }

  RyQMapData myMap{RyQNullableString(QString("a.map"))};
};

/// A look-up and the object it must give (null for none).
struct Expect
{
  enum Kind
  {
    // Active and Inactive choose the flag given to findObject, and Goal calls findGoal instead. A
    // failure prints the kind as its number: 0, 1 or 2 in this order.
    Active,
    Inactive,
    Goal
  };
  QString name;
  Kind kind;
  // Compared by address only and never owned, so objects of equal name are told apart.
  RyQCoordDataSubject *object;
};

/// One change to the map and what the look-ups give after it.
struct Step
{
  const char *what;
  // May be null, for a step that looks at the map as it stands.
  std::function<void()> change;
  std::vector<Expect> expects;
};

// Steps share one map and run in order, each starting from what the one before left behind. No
// events are run between a change and its look-ups, so the map has to give the right answer at
// once and not after a later update.
void runSteps(RyQMapData *map, const std::vector<Step> &steps)
{
  for (const Step &step : steps)
  {
    // Calling an empty std::function throws, so a step without a change goes straight to its
    // look-ups.
    if (step.change)
      step.change();
    for (const Expect &e : step.expects)
    {
      RyQCoordDataSubject *found = e.kind == Expect::Goal     ? map->findGoal(e.name)
                                   : e.kind == Expect::Active ? map->findObject(e.name, true)
                                                              : map->findObject(e.name, false);
      // A failed look-up does not end the run, and the step's text in the message tells which
      // change led to it.
      EXPECT_EQ(found, e.object) << step.what << ": look-up of \"" << qPrintable(e.name)
                                 << "\" (" << e.kind << ")";
    }
  }
}

} // namespace

TEST_F(NameLookUpTest, LookUpsFollowRenamesDeletionsUndoAndObjectsOfOneName)
{
  RyQGoalData *goal = newGoal("G1");
  RyQPoseData *dock = newPose("Robot Dock");
  RyQPoseData *spot = newPose("Spot A");
  RyQLineData *rail = newLine("Rail \xc3\x84rger"); // Ä in UTF-8
  RyQLineData *wall = newLine("STRASSE");
  // The same name as the spot above, but added with false as the last argument and so inactive.
  // The two never compete: the Inactive look-up finds this one and the Active look-up finds the
  // other.
  RyQPoseData *oldSpot = newPose("Spot A");
  myMap.addObject("Goal", goal, false, true);
  myMap.addObject("Dock", dock, false, true);
  myMap.addObject("Spot", spot, false, true);
  myMap.addObject("Rail", rail, false, true);
  myMap.addObject("ForbiddenLine", wall, false, true);
  myMap.addObject("Spot", oldSpot, false, false);
  // These three are only made here. They stay outside the map until a step adds them, so the first
  // look-ups must not see them.
  RyQPoseData *kitchenDock = newPose("kitchen");
  RyQPoseData *twin = newPose("spot a");
  RyQGoalData *twinGoal = newGoal("KITCHEN");

  // Two rules decide between objects of one name. Kinds are gone through by type name, here Dock,
  // ForbiddenLine, Goal, Rail, Spot, and within a kind the one added first wins. So the dock hides
  // the goal from findObject but not from findGoal. An object that is put back joins the end of
  // its kind, which is why the twin stays in front of the first spot until it is renamed. Look-ups
  // ignore case but keep blanks: "robot  dock" with two blanks finds nothing.
  const std::vector<Step> steps = {
      {"as read",
       nullptr,
       {{"g1", Expect::Active, goal},
        {"G1", Expect::Goal, goal},
        {"robot dock", Expect::Active, dock},
        {"robot  dock", Expect::Active, nullptr},
        {"Robot Dock ", Expect::Active, nullptr},
        {"SPOT A", Expect::Active, spot},
        {"spot a", Expect::Inactive, oldSpot},
        {QString::fromUtf8("rail \xc3\xa4rger"), Expect::Active, rail}, // ä
        {"strasse", Expect::Active, wall},
        // Lower case is compared, not a folding of ß into ss.
        {QString::fromUtf8("stra\xc3\x9f" "e"), Expect::Active, nullptr},
        {"Robot Dock", Expect::Goal, nullptr},
        {"", Expect::Active, nullptr}}},
      {"goal renamed",
       [&] { goal->setMapObjectName("Kitchen"); },
       {{"g1", Expect::Active, nullptr},
        {"g1", Expect::Goal, nullptr},
        {"KITCHEN", Expect::Active, goal},
        {"kitchen", Expect::Goal, goal}}},
      {"a dock of the goal's name: types are gone through by name, Dock first",
       [&] { myMap.addObject("Dock", kitchenDock, false, true); },
       {{"Kitchen", Expect::Active, kitchenDock}, {"Kitchen", Expect::Goal, goal}}},
      {"the dock deleted",
       [&] { myMap.takeObject(kitchenDock, true); },
       {{"Kitchen", Expect::Active, goal}, {"Kitchen", Expect::Goal, goal}}},
      {"the dock's deletion undone",
       [&] { myMap.addObject("Dock", kitchenDock, false, true); },
       {{"Kitchen", Expect::Active, kitchenDock}}},
      {"a second goal of the name: the first added is found",
       [&] { myMap.addObject("Goal", twinGoal, false, true); },
       {{"kitchen", Expect::Goal, goal}, {"kitchen", Expect::Active, kitchenDock}}},
      {"the first goal deleted and put back: it is now the later one",
       [&] {
         // takeObject gives the object back without deleting it, so the same pointer can be added
         // again, as an undo does. It then stands behind twinGoal.
         myMap.takeObject(goal, true);
         myMap.addObject("Goal", goal, false, true);
       },
       {{"kitchen", Expect::Goal, twinGoal}}},
      {"a second spot of the name in the same kind",
       [&] { myMap.addObject("Spot", twin, false, true); },
       {{"Spot a", Expect::Active, spot}}},
      {"the first spot deleted",
       [&] { myMap.takeObject(spot, true); },
       {{"Spot a", Expect::Active, twin}}},
      {"its deletion undone: it follows its twin",
       [&] { myMap.addObject("Spot", spot, false, true); },
       {{"Spot a", Expect::Active, twin}}},
      {"the twin renamed away",
       [&] { twin->setMapObjectName("Spot B"); },
       {{"Spot a", Expect::Active, spot}, {"spot b", Expect::Active, twin}}},
      {"the wall renamed to the rail's name in another case",
       [&] { wall->setMapObjectName(QString::fromUtf8("RAIL \xc3\x84RGER")); },
       // ForbiddenLine comes before Rail.
       {{QString::fromUtf8("Rail \xc3\x84rger"), Expect::Active, wall},
        {"strasse", Expect::Active, nullptr}}},
  };
  runSteps(&myMap, steps);
  // The dock has to leave the map before it is deleted, or the map would be left holding a
  // dangling pointer.
  EXPECT_TRUE(myMap.takeObject(kitchenDock, false));
  delete kitchenDock;
}

TEST_F(NameLookUpTest, NamesOfEverySortAreFoundByThemselvesAndTheirOtherCase)
{
  // 2005 characters in all, to show that nothing is cut off on the way into the look-up.
  const QString longName = QString("Long ") + QString(2000, QChar('x'));
  // The split literal matters: a hex escape takes in every hex digit that follows, so the c of
  // "che" would otherwise become part of the escape before it.
  const QString names[] = {
      " blank ",
      "with \"quotes\" and 'these'",
      // The names are held as 8-bit text: letters beyond it are not kept.
      QString::fromUtf8("K\xc3\xbc" "che \xc3\x86r\xc3\xb8 \xc3\xbf"), // Küche Ærø ÿ
      longName,
      "123",
  };
  std::vector<RyQCoordDataSubject *> objects;
  // Five names meet five kinds, so each kind is used once. The third name becomes the only Goal.
  const char *types[] = {"Spot", "Rail", "Goal", "Dock", "ForbiddenLine"};
  int i = 0;
  for (const QString &name : names)
  {
    const QString type = types[i++ % 5];
    // The branches make different classes, and a conditional expression needs one common type,
    // hence the casts to the base.
    RyQCoordDataSubject *object = type == "Goal"   ? static_cast<RyQCoordDataSubject *>(newGoal(name))
                                  : type == "Rail" || type == "ForbiddenLine"
                                      ? static_cast<RyQCoordDataSubject *>(newLine(name))
                                      : newPose(name);
    myMap.addObject(type, object, false, true);
    objects.push_back(object);
  }
  for (std::size_t k = 0; k < objects.size(); ++k)
  {
    const QString &name = names[k];
    EXPECT_EQ(myMap.findObject(name, true), objects[k]) << qPrintable(name.left(40));
    // The capital of ÿ is Ÿ, U+0178, which lies beyond 8-bit text. Asking for it must still lead
    // to the name held with ÿ.
    EXPECT_EQ(myMap.findObject(name.toUpper(), true), objects[k]) << qPrintable(name.left(40));
    EXPECT_EQ(myMap.findObject(name.toLower(), true), objects[k]) << qPrintable(name.left(40));
    // One letter more must miss. For the long name that is 2001 times x against 2000, and the last
    // check asks for one letter fewer.
    EXPECT_EQ(myMap.findObject(name + "x", true), nullptr) << qPrintable(name.left(40));
    // Only the third object is a Goal, so for the other four names findGoal has to give null
    // although findObject finds them.
    EXPECT_EQ(myMap.findGoal(name.toUpper()), objects[k]->getType() == "Goal" ? objects[k] : nullptr)
        << qPrintable(name.left(40));
  }
  // The blanks around a name belong to it and are not trimmed.
  EXPECT_EQ(myMap.findObject("blank", true), nullptr);
  EXPECT_EQ(myMap.findObject(longName.left(longName.size() - 1), true), nullptr);
}

TEST_F(NameLookUpTest, ObjectsAddedAfterTheFirstLookUpAreFoundInTheirOrder)
{
  // Enough objects after the first look-up that the later ones are taken
  // into the index in batches.
  RyQPoseData *first = newPose("P0");
  myMap.addObject("Spot", first, false, true);
  // This look-up has to come before the loop: the objects below are then added to a map that has
  // already been searched.
  ASSERT_EQ(myMap.findObject("p0", true), first);
  std::vector<RyQCoordDataSubject *> added;
  for (int i = 1; i < 1200; ++i)
  {
    // Multiples of three become goals, a remainder of 1 gives a spot and a remainder of 2 a rail,
    // so the kinds alternate all the way.
    RyQCoordDataSubject *object = i % 3 == 0   ? static_cast<RyQCoordDataSubject *>(newGoal(QString("P%1").arg(i)))
                                  : i % 3 == 1 ? static_cast<RyQCoordDataSubject *>(newPose(QString("P%1").arg(i)))
                                               : newLine(QString("P%1").arg(i));
    myMap.addObject(i % 3 == 0 ? "Goal" : i % 3 == 1 ? "Spot" : "Rail", object, false, true);
    // Numbering starts at 1, so added[k] holds the object named P(k+1).
    added.push_back(object);
    // Looked up as they come, the latest and one from long before.
    ASSERT_EQ(myMap.findObject(QString("p%1").arg(i), true), object) << i;
    // For i = 10 this asks for P6, which is added[5]. The index i / 2 is below i from the first
    // round on, so it always lies within the objects added so far.
    ASSERT_EQ(myMap.findObject(QString("P%1").arg(i / 2 + 1), true), added[i / 2]) << i;
  }
  // A Goal P0 comes before the Spot P0 (types by name).
  RyQGoalData *goalP0 = newGoal("p0");
  // Added last of all, yet it has to win over the very first object, so the place of a kind counts
  // for more than the time of adding.
  myMap.addObject("Goal", goalP0, false, true);
  EXPECT_EQ(myMap.findObject("P0", true), goalP0);
  EXPECT_EQ(myMap.findGoal("P0"), goalP0);
  // 3 is a multiple of three and so a goal, at index 2. 4 leaves a remainder of 1 and is a spot,
  // which findGoal must not give.
  EXPECT_EQ(myMap.findGoal("P3"), added[2]);
  EXPECT_EQ(myMap.findGoal("P4"), nullptr);
  // The loop stops at 1199.
  EXPECT_EQ(myMap.findObject("P1200", true), nullptr);
}

TEST_F(NameLookUpTest, GoalsOfTheMapsOwnKindAreTheOnlyGoalsOnceItHasOne)
{
  RyQGoalData *plain = newGoal("Stop");
  myMap.addObject("Goal", plain, false, true);
  // The plain goal is looked up before the new kind is registered, so the map has to drop an
  // answer it has already given.
  ASSERT_EQ(myMap.findGoal("stop"), plain);
  registerDelivery();
  RyQGoalData *delivery = newGoal("Desk");
  myMap.addObject("Delivery", delivery, false, true);
  RyQPoseData *spot = newPose("Desk2");
  myMap.addObject("Spot", spot, false, true);

  // Delivery comes before Spot by name, so the delivery wins "desk" while both have it. With the
  // delivery gone, the spot answers findObject, but it never becomes a goal.
  const std::vector<Step> steps = {
      {"the map's goals are its deliveries",
       nullptr,
       {{"stop", Expect::Goal, nullptr},
        {"stop", Expect::Active, plain},
        {"DESK", Expect::Goal, delivery},
        {"desk2", Expect::Goal, nullptr}}},
      {"a spot of a delivery's name",
       [&] { spot->setMapObjectName("desk"); },
       {{"desk", Expect::Goal, delivery}, {"desk", Expect::Active, delivery}}},
      {"the delivery deleted",
       [&] { myMap.takeObject(delivery, true); },
       {{"desk", Expect::Goal, nullptr}, {"desk", Expect::Active, spot}}},
      {"and put back",
       [&] { myMap.addObject("Delivery", delivery, false, true); },
       {{"desk", Expect::Goal, delivery}, {"desk", Expect::Active, delivery}}},
  };
  runSteps(&myMap, steps);
}

TEST_F(NameLookUpTest, EveryGoalKeepsOneTaskThroughDeletionUndoAndRename)
{
  registerDelivery();
  myMap.updateMasterGoalTask();
  RyQTaskListData *goalTasks = myMap.taskList(RyQMapData::GOAL_TASK_LIST);
  // Gives the list as it stands, in order. A task of another class, or one that has lost its goal,
  // shows up as "?" and so fails the comparison instead of crashing.
  auto shown = [&] {
    QStringList names;
    for (int i = 0; i < goalTasks->count(); ++i)
    {
      RyQGoalTaskData *task = qobject_cast<RyQGoalTaskData *>(goalTasks->task(i));
      // The task's own name for its goal, which follows a rename.
      names.append(task != nullptr && task->goalData() != nullptr ? task->displayName()
                                                                   : QString("?"));
    }
    return names;
  };
  RyQGoalData *g1 = newGoal("G1");
  RyQGoalData *g2 = newGoal("G2");
  RyQGoalData *d1 = newGoal("D1");
  myMap.addObject("Goal", g1, false, true);
  myMap.addObject("Delivery", d1, false, true);
  myMap.addObject("Goal", g2, false, true);

  struct Case
  {
    const char *what;
    std::function<void()> change;
    QStringList tasks;
  };
  // Each row starts from the one before. Deleting a goal takes its task out, and adding it again
  // puts a new one at the end: G1, D1, G2 becomes D1, G2 and then D1, G2, G1. Updating or renaming
  // keeps both the number and the places. Plain goals keep their tasks beside the delivery,
  // although findGoal would give only the delivery.
  const Case cases[] = {
      {"as added", nullptr, {"G1", "D1", "G2"}},
      {"updated again", [&] { myMap.changeObject("Goal", "Goal", g1, true); }, {"G1", "D1", "G2"}},
      {"prototype applied again",
       [&] { myMap.updateObjectParams(d1, true, false); },
       {"G1", "D1", "G2"}},
      {"G1 deleted", [&] { myMap.takeObject(g1, true); }, {"D1", "G2"}},
      {"its deletion undone", [&] { myMap.addObject("Goal", g1, false, true); }, {"D1", "G2", "G1"}},
      {"D1 renamed", [&] { d1->setMapObjectName("Desk"); }, {"Desk", "G2", "G1"}},
      {"D1 deleted", [&] { myMap.takeObject(d1, true); }, {"G2", "G1"}},
      {"and put back under its new name",
       [&] { myMap.addObject("Delivery", d1, false, true); },
       {"G2", "G1", "Desk"}},
  };
  for (const Case &c : cases)
  {
    if (c.change)
      c.change();
    // Unlike in runSteps, events are handled here before the list is read.
    runEvents();
    EXPECT_EQ(shown(), c.tasks) << c.what;
  }
}

TEST_F(NameLookUpTest, OfTwoTasksOfOneGoalTheEarlierInTheListGoesWithIt)
{
  myMap.updateMasterGoalTask();
  RyQTaskListData *goalTasks = myMap.taskList(RyQMapData::GOAL_TASK_LIST);
  RyQGoalData *g1 = newGoal("G1");
  RyQGoalData *g2 = newGoal("G2");
  myMap.addObject("Goal", g1, false, true);
  myMap.addObject("Goal", g2, false, true);
  ASSERT_EQ(goalTasks->count(), 2);
  // A guarded pointer, so that the test can tell later which of the two tasks of G1 was deleted.
  QPointer<RyQTaskData> own(goalTasks->task(0));
  // A second task of G1, put ahead of the one the map gave it.
  QPointer<RyQGoalTaskData> ahead = new RyQGoalTaskData(g1);
  // The list is now the extra task of G1, the map's own task of G1 and the task of G2.
  ASSERT_TRUE(goalTasks->insert(ahead, 0, false));

  // Updating G1 again adds none; deleting it takes the first of its tasks.
  myMap.changeObject("Goal", "Goal", g1, true);
  // The update finds a task for G1 already there, so the count stays at 3.
  EXPECT_EQ(goalTasks->count(), 3);
  ASSERT_TRUE(myMap.takeObject(g1, true));
  runEvents();
  // Both tasks lead to the same goal, so only the order in the list decides which one goes. The
  // other stays and moves up to index 0.
  EXPECT_TRUE(ahead.isNull());
  ASSERT_FALSE(own.isNull());
  EXPECT_EQ(goalTasks->count(), 2);
  EXPECT_EQ(goalTasks->task(0), own.data());
  // The one left goes with the next deletion.
  ASSERT_TRUE(myMap.addObject("Goal", g1, false, true));
  // No task is made this time: the one left over still belongs to G1 and serves again. With the
  // task of G2 that makes two.
  EXPECT_EQ(goalTasks->count(), 2);
  ASSERT_TRUE(myMap.takeObject(g1, true));
  runEvents();
  EXPECT_TRUE(own.isNull());
  // Only the task of G2 is left.
  EXPECT_EQ(goalTasks->count(), 1);
  // The map gave the goal up when it was taken, so it is the test's to delete; G2 is still in the
  // map.
  delete g1;
}
