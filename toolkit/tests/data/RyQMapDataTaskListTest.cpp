// The nine task lists of the map data: their first contents, the object
// tasks that follow map objects into the special and goal lists, the
// master goal task, and whether a schedule is active.

#include <gtest/gtest.h>

#include <QLocale>
#include <QPointer>

#include "RyQCoordTaskData.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQMacroTaskData.h"
#include "RyQMapData.h"
#include "RyQMapDataTestUtil.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQPoseData.h"
#include "RyQRouteListData.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedTaskData.h"
#include "RyQScheduleData.h"
#include "RyQTaskListData.h"

using RyQMapDataTestUtil::runEvents;

namespace {

/// An object of the type with one task list of its own, so that it gets an
/// object task in the special list.
RyQPoseData *objectWithTasks(const QString &type, const QString &name)
{
  RyQPoseData *object = new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false);
  object->setType(type);
  object->setMapObjectName(name);
  object->setTaskListInfo(1, {"Here"}, {"tasks here"}, {});
  return object;
}

RyQGoalData *newGoal(const QString &name)
{
  return new RyQGoalData(name, 0, 0, false, 0, RyQPoseData::HEADING_OPTIONAL);
}

QStringList namesOf(RyQTaskListData *list)
{
  // Collected in list order, so that comparing the result checks the sorting as well as the
  // contents.
  QStringList names;
  for (int i = 0; i < list->count(); ++i)
    names.append(list->task(i)->taskName());
  return names;
}

} // namespace

TEST(RyQMapDataTaskListTest, ListsAreMadeOnFirstUseWithTheirFirstContents)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  struct Case
  {
    int index;
    QString displayName;
    QString itemName;
    bool isNameIndexed;
  };
  // Only the goal list isn't indexed by name. Its tasks share the task name "goto" and differ in
  // their display names, so a name wouldn't identify one of them.
  const Case cases[] = {{0, "Robot Tasks", "Task", true},
                        {1, "Special", "Special List", true},
                        {2, "Goals", "Goal", false},
                        {3, "Macros", "Macro", true},
                        {4, "Routes", "Route", true},
                        {5, "Schedule Tasks", "Task", true},
                        {6, "Saved Schedules", "Saved Schedule", true},
                        {7, "Holiday Schedules", "Holiday Schedule", true},
                        {8, "Daily Schedules", "Daily Schedule", true}};
  for (const Case &c : cases)
  {
    RyQTaskListData *list = map.taskList(c.index);
    ASSERT_NE(list, nullptr);
    // A second request has to return the same object: the list is made once and then belongs to
    // the map as its parent, so callers must not delete it.
    EXPECT_EQ(map.taskList(c.index), list);
    EXPECT_EQ(list->displayName(), c.displayName);
    EXPECT_EQ(list->itemTypeName(), c.itemName);
    EXPECT_EQ(list->isNameIndexed(), c.isNameIndexed) << c.index;
    EXPECT_EQ(list->parent(), &map);
  }
  EXPECT_NE(qobject_cast<RyQRouteListData *>(map.taskList(RyQMapData::ROUTE_LIST)), nullptr);

  EXPECT_EQ(namesOf(map.taskList(RyQMapData::SPECIAL_TASK_LIST)),
            QStringList({"_everyBefore", "_everyAfter"}));
  RyQTaskData *before = map.taskList(RyQMapData::SPECIAL_TASK_LIST)->task(0);
  EXPECT_EQ(before->displayName(), QString("Before every goal"));
  EXPECT_EQ(before->description(), QString("Tasks to execute before going to any goal"));
  EXPECT_EQ(before->taskList(0)->displayName(), QString("before every goal"));
  // The two built-in entries are macro task objects, but with the macro flag off.
  EXPECT_FALSE(qobject_cast<RyQMacroTaskData *>(before)->getMacroFlag());

  RyQTaskListData *groups = map.taskList(RyQMapData::SCHEDULE_TASK_LIST);
  EXPECT_EQ(namesOf(groups), QStringList({"Route Group", "Route List", "Route Loop"}));
  for (int i = 0; i < groups->count(); ++i)
    EXPECT_NE(qobject_cast<RyQSchedGroupData *>(groups->task(i)), nullptr);

  RyQTaskListData *days = map.taskList(RyQMapData::CURRENT_SCHEDULE_LIST);
  EXPECT_EQ(namesOf(days), QStringList({"_Sunday", "_Monday", "_Tuesday", "_Wednesday",
                                        "_Thursday", "_Friday", "_Saturday"}));
  RyQScheduleData *sunday = qobject_cast<RyQScheduleData *>(days->task(0));
  ASSERT_NE(sunday, nullptr);
  // The list starts with Sunday at index 0, while QLocale counts the days from Monday = 1 to
  // Sunday = 7. The display name depends on the locale of the machine, so the expectation is taken
  // from QLocale, whereas the task name "_Sunday" is fixed.
  const QString sundayName = QLocale().dayName(7);
  EXPECT_EQ(sunday->displayName(), sundayName);
  EXPECT_EQ(sunday->description(), QString("Current schedule for %1").arg(sundayName));
  EXPECT_FALSE(sunday->isHoliday());
  EXPECT_FALSE(sunday->getMacroFlag());
  EXPECT_EQ(sunday->taskList(0)->itemTypeName(), QString("Current Schedule"));

  RyQTestWarnings messages;
  // Valid indexes run from 0 to 8. The values just outside both ends answer null and raise the
  // assertion once each, hence 2.
  EXPECT_EQ(map.taskList(9), nullptr);
  EXPECT_EQ(map.taskList(-1), nullptr);
  EXPECT_EQ(messages.assertCount("(index >= 0) && (index < TASK_LIST_COUNT)"), 2);
  runEvents();
}

TEST(RyQMapDataTaskListTest, NamesAndSuffixesOfTheBuiltInTasks)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  EXPECT_EQ(map.specialTaskName(0), QString("_everyBefore"));
  EXPECT_EQ(map.specialTaskName(1), QString("_everyAfter"));
  // There are two special tasks, so index 2 is the first one outside and gives an empty name.
  EXPECT_EQ(map.specialTaskName(2), QString(""));
  EXPECT_EQ(map.specialTaskDescription(1), QString("Tasks to execute after arriving at any goal"));
  // Days are numbered as in Qt, from Monday = 1 to Sunday = 7, which differs from their positions
  // in the schedule list. 0 and 8 give an empty suffix.
  EXPECT_EQ(RyQMapData::getDaySuffix(1), QString("_Monday"));
  EXPECT_EQ(RyQMapData::getDaySuffix(7), QString("_Sunday"));
  EXPECT_TRUE(RyQMapData::getDaySuffix(0).isEmpty());
  EXPECT_TRUE(RyQMapData::getDaySuffix(8).isEmpty());
}

TEST(RyQMapDataTaskListTest, ObjectTasksStaySortedWithAlwaysHiddenTypesLast)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // Registered before the first object of the type is added, so that its AlwaysOff visibility is
  // known when the object's task is sorted in.
  map.getPrototypeMgr()->registerType("Hidden", nullptr,
                                      new RyQPoseData(0, RyQPoseData::HEADING_OPTIONAL, false),
                                      "Hidden", "", "", RyQMapPrototypeMgr::AlwaysOff, false,
                                      true);
  // Added first and named "a0", which by name alone would come between "a" and "b". Its place
  // after "c" shows that the visibility of the type outranks the name.
  map.addObject("Hidden", objectWithTasks("Hidden", "a0"), false, true);
  map.addObject("Dock", objectWithTasks("Dock", "b"), false, true);
  map.addObject("Dock", objectWithTasks("Dock", "a"), false, true);
  map.addObject("Dock", objectWithTasks("Dock", "c"), false, true);
  // An object without a name gets no task.
  map.addObject("Dock", objectWithTasks("Dock", ""), false, true);

  RyQTaskListData *special = map.taskList(RyQMapData::SPECIAL_TASK_LIST);
  EXPECT_EQ(namesOf(special), QStringList({"_everyBefore", "_everyAfter", "a", "b", "c", "a0"}));
  runEvents();
}

TEST(RyQMapDataTaskListTest, ObjectTasksFollowTheirObjectInAndOut)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // Marks the map as loaded before the object arrives; the task it brings then shows up as an edit
  // of the route info.
  map.setInitialized(true);
  RyQPoseData *dock = objectWithTasks("Dock", "D1");
  map.addObject("Dock", dock, false, true);
  RyQTaskListData *special = map.taskList(RyQMapData::SPECIAL_TASK_LIST);
  // The two built-in tasks plus the one for D1.
  ASSERT_EQ(special->count(), 3);
  EXPECT_TRUE(map.isEdited(RyQMapData::ROUTE_INFO_DATA));

  // Updating the object again does not give it a second task.
  EXPECT_TRUE(map.changeObject("Dock", "Dock", dock, true));
  EXPECT_EQ(special->count(), 3);

  // The object's task sits at index 2, behind the built-in ones. The QPointer turns null once the
  // task is deleted, which shows its end without touching freed memory.
  QPointer<RyQTaskData> task(special->task(2));
  EXPECT_EQ(qobject_cast<RyQCoordTaskData *>(task.data())->coordData(), dock);
  // The task leaves the list at once, but its deletion is only checked after the events have run.
  // The map gives up the object here, so the test deletes it, and does so last because the task
  // refers to it.
  ASSERT_TRUE(map.takeObject(dock, true));
  EXPECT_EQ(special->count(), 2);
  runEvents();
  EXPECT_TRUE(task.isNull());
  delete dock;
}

TEST(RyQMapDataTaskListTest, MasterGoalTaskIsMadeOnceAndGivesEveryGoalItsTask)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.addObject("Goal", newGoal("G1"), false, true);
  map.addObject("Goal", newGoal("G2"), false, true);
  RyQTaskListData *goals = map.taskList(RyQMapData::GOAL_TASK_LIST);
  // Without a master goal task there is nothing to copy, so goals already on the map have no task
  // yet.
  EXPECT_EQ(goals->count(), 0);

  RyQTestWarnings messages;
  // The master list holds no goto task, so a temporary one is made, with a debug message, and both
  // waiting goals get their task from it.
  map.updateMasterGoalTask();
  EXPECT_EQ(messages.debugCount("RyQMapData::updateMasterGoalTask() a.map master task list "
                                "not found, creating temp goto task"),
            1);
  ASSERT_EQ(goals->count(), 2);
  QPointer<RyQTaskData> firstTask(goals->task(0));
  EXPECT_TRUE(firstTask->isGoalTask());
  EXPECT_EQ(firstTask->taskName(), QString("goto"));
  EXPECT_EQ(firstTask->displayName(), QString("G1"));

  map.updateMasterGoalTask();
  // A second update keeps the existing tasks. If the first one had been deleted and made again,
  // the QPointer would be null and the comparison would fail even if the new task had the same
  // address.
  EXPECT_EQ(goals->task(0), firstTask.data());

  // Later goals get their task as they come.
  map.addObject("Goal", newGoal("G3"), false, true);
  ASSERT_EQ(goals->count(), 3);
  EXPECT_EQ(goals->task(2)->displayName(), QString("G3"));
  runEvents();
}

TEST(RyQMapDataTaskListTest, MasterGoalTaskIsCopiedFromTheRobotTasks)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  map.addObject("Goal", newGoal("G1"), false, true);
  RyQGoalTaskData *gotoTask = new RyQGoalTaskData("goto", "Drive there", "Move", 1, &map);
  // Switching off list 3 marks this task, so that the goal's task can be recognized below as
  // copied from it and not from a temporary one.
  gotoTask->setTaskListEnabled(3, false, false);
  RyQTaskListData *master = map.taskList(RyQMapData::MASTER_TASK_LIST);
  ASSERT_TRUE(master->append(gotoTask, false));

  // The loaded map initializes its lists; the master list starts the goals.
  map.setInitialized(true);
  EXPECT_TRUE(master->isInitialized());
  runEvents();
  RyQTaskListData *goals = map.taskList(RyQMapData::GOAL_TASK_LIST);
  ASSERT_EQ(goals->count(), 1);
  RyQGoalTaskData *goalTask = qobject_cast<RyQGoalTaskData *>(goals->task(0));
  ASSERT_NE(goalTask, nullptr);
  // The goal gets a task of its own: description and disabled list come from the master task, but
  // the display name is the goal's.
  EXPECT_NE(goalTask, gotoTask);
  EXPECT_EQ(goalTask->description(), QString("Drive there"));
  EXPECT_FALSE(goalTask->isTaskListEnabled(3));
  EXPECT_EQ(goalTask->displayName(), QString("G1"));
}

TEST(RyQMapDataTaskListTest, ScheduleIsActiveOnlyWithTheFeatureAndAnItem)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  RyQScheduleData *monday =
      qobject_cast<RyQScheduleData *>(map.taskList(RyQMapData::CURRENT_SCHEDULE_LIST)->task(1));
  ASSERT_NE(monday, nullptr);
  // On the stack with the map passed as its parent. Being declared after the map, it is destroyed
  // first and leaves the map's children; in the other order the map would try to delete a stack
  // object.
  RyQTaskData definition("charge", "Charge the battery", "", 0, &map);
  ASSERT_TRUE(monday->taskList(0)->append(new RyQSchedTaskData(&definition, QDateTime()), false));
  // An item alone isn't enough while the map doesn't list the "Schedules" feature.
  EXPECT_FALSE(map.hasActiveSchedule());

  map.addSupportedFeature("Schedules");
  EXPECT_TRUE(map.hasActiveSchedule());
  // The feature stays and only the item goes, which checks the other half of the condition.
  monday->taskList(0)->clear(false, true);
  EXPECT_FALSE(map.hasActiveSchedule());
  runEvents();
}
