// Goal tasks: the goal's name in the display name and the parameter, the
// four list positions and their switches, and losing the goal.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQGoalData.h"
#include "RyQGlobal.h"
#include "RyQGoalTaskData.h"
#include "RyQTaskListData.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;

namespace {

// The test keeps ownership, as tasks get only the raw pointer. A goal declared before its task is
// destroyed after it.
std::unique_ptr<RyQGoalData> makeGoal(const char *name)
{
  return std::make_unique<RyQGoalData>(name, 100, 200, true, 0.0, RyQPoseData::HEADING_REQUIRED);
}

// Reads the first parameter without checking that there is one, so the task must have been built
// with its goal parameter.
QString goalParam(RyQTaskData &task)
{
  return RyQ::toQString(task.params()->front().getString());
}

// Writes the signals of a task as text into one list, so a single comparison checks which came,
// with what values and in what order.
struct GoalTaskWatch
{
  QObject myContext;
  QStringList mySignals;

  void watch(RyQGoalTaskData *task)
  {
    // taskNameChanged() is overloaded, so each form has to be picked by its argument types.
    // Renaming G1 to G2 gives "name G2" from this one and "G2<-G1" from the other.
    QObject::connect(task, qOverload<const QString &>(&RyQTaskData::taskNameChanged), &myContext,
                     [this](const QString &n) { mySignals << "name " + n; });
    QObject::connect(task,
                     qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
                     &myContext,
                     [this](const QString &n, const QString &o) { mySignals << n + "<-" + o; });
    // The bool is printed as a number: switching list 3 off reads "switch 3 0".
    QObject::connect(task, &RyQGoalTaskData::taskListEnabledChanged, &myContext,
                     [this](int p, bool on) { mySignals << QString("switch %1 %2").arg(p).arg(on); });
    QObject::connect(task, &RyQGoalTaskData::goalDestroyed, &myContext,
                     [this]() { mySignals << "goal destroyed"; });
    QObject::connect(task, &RyQCoordTaskData::coordDataDestroyed, &myContext,
                     [this]() { mySignals << "coord destroyed"; });
    using Added = void (RyQTaskData::*)(const QString &, int, const QString &, int);
    QObject::connect(task, static_cast<Added>(&RyQTaskData::taskAdded), &myContext,
                     [this](const QString &, int position, const QString &name, int) {
                       mySignals << QString("added %1 at %2").arg(name).arg(position);
                     });
  }
};

} // namespace

TEST(RyQGoalTaskData, GoalTaskShowsItsGoal)
{
  auto goal = makeGoal("G1");
  RyQGoalTaskData task(goal.get());
  EXPECT_EQ(QString("goto"), task.taskName());
  EXPECT_EQ(QString("G1"), task.displayName());
  EXPECT_EQ(QString("Drives to a goal"), task.description());
  EXPECT_EQ(QStringList({"Move"}), task.taskClasses());
  EXPECT_EQ(QString("goto G1"), task.summary());
  EXPECT_EQ(goal.get(), task.goalData());
  EXPECT_TRUE(task.isGoalTask());
  EXPECT_EQ(4, task.taskListCount());
  ASSERT_EQ(1u, task.params()->size());
  EXPECT_STREQ("goal to go to", task.params()->front().getName());
  EXPECT_EQ(QString("G1"), goalParam(task));

  // Positions 1 and 2 are the goal's own lists 0 and 1. Positions 0 and 3 belong to the lists for
  // every goal, which need map data.
  EXPECT_EQ(goal->taskList(0), task.taskList(1));
  EXPECT_EQ(goal->taskList(1), task.taskList(2));
  // Without map data there are no every-goal lists.
  EXPECT_EQ(nullptr, task.taskList(0));
  EXPECT_EQ(nullptr, task.taskList(3));
  EXPECT_TRUE(task.isTaskListEmpty(0));
  // One past the last position gives null, not an error; a null list also counts as empty.
  EXPECT_EQ(nullptr, task.taskList(4));

  RyQGoalTaskData unbound;
  EXPECT_EQ(QString("goto (a goal)"), unbound.displayName());
  EXPECT_EQ(nullptr, unbound.goalData());
}

// The goal's name appears as display name and parameter, while the task name stays "goto"
// throughout.
TEST(RyQGoalTaskData, RenamedGoalRenamesTheDisplayNameAndParameter)
{
  auto goal = makeGoal("G1");
  RyQGoalTaskData task(goal.get());
  GoalTaskWatch watch;
  watch.watch(&task);

  goal->setGoalName("G2");
  pump();
  EXPECT_EQ(QStringList({"name G2", "G2<-G1"}), watch.mySignals);
  EXPECT_EQ(QString("G2"), task.displayName());
  EXPECT_EQ(QString("G2"), goalParam(task));
  EXPECT_EQ(QString("goto"), task.taskName());

  // Renaming through the task renames the goal; the rest comes back later.
  watch.mySignals.clear();
  // The goal has its new name at once, but the task's signals and parameter follow only when the
  // goal's posted change is pumped.
  EXPECT_TRUE(task.setTaskName("G3", true));
  EXPECT_EQ(QString("G3"), goal->goalName());
  EXPECT_TRUE(watch.mySignals.isEmpty());
  pump();
  EXPECT_EQ(QStringList({"name G3", "G3<-G2"}), watch.mySignals);
  EXPECT_EQ(QString("goto"), task.taskName());

  // Moving the goal changes nothing of the task.
  watch.mySignals.clear();
  goal->setPose(1, 2, 3);
  pump();
  EXPECT_TRUE(watch.mySignals.isEmpty());
  EXPECT_FALSE(task.setTaskName("", true));
}

TEST(RyQGoalTaskData, GoalListsAreAnnouncedAtTheirPositions)
{
  auto goal = makeGoal("G1");
  RyQGoalTaskData task(goal.get());
  GoalTaskWatch watch;
  watch.watch(&task);
  goal->taskList(0)->append(new RyQTaskData("say", "", "", 0, nullptr), true);
  goal->taskList(1)->append(new RyQTaskData("beep", "", "", 0, nullptr), true);
  // No pump is needed, since additions are passed on directly. The goal's list index is shifted by
  // one to the task's position.
  EXPECT_EQ(QStringList({"added say at 1", "added beep at 2"}), watch.mySignals);
}

TEST(RyQGoalTaskData, ListSwitchesAnnounceOnlyChanges)
{
  RyQTestWarnings warnings;
  RyQGoalTaskData task;
  GoalTaskWatch watch;
  watch.watch(&task);
  for (int i = 0; i < RyQGoalTaskData::TASK_LIST_COUNT; ++i)
    EXPECT_TRUE(task.isTaskListEnabled(i));
  task.setTaskListEnabled(3, false, true);
  task.setTaskListEnabled(3, false, true);
  // A false last argument changes the switch without a signal, so only the first of the three
  // calls is in the list.
  task.setTaskListEnabled(1, false, false);
  EXPECT_EQ(QStringList({"switch 3 0"}), watch.mySignals);
  EXPECT_FALSE(task.isTaskListEnabled(3));
  EXPECT_FALSE(task.isTaskListEnabled(1));
  // An index out of range is reported and changes nothing, and asking for its state answers false.
  task.setTaskListEnabled(4, false, true);
  EXPECT_EQ(1, warnings.assertCount("(listIndex >= 0) && (listIndex < TASK_LIST_COUNT)"));
  EXPECT_FALSE(task.isTaskListEnabled(4));
}

TEST(RyQGoalTaskData, LosingTheGoalEmptiesTheParameter)
{
  // A raw pointer, because destroy() deletes the goal itself and a second owner would delete it
  // twice.
  auto *goal = new RyQGoalData("G1", 0, 0, true, 0.0, RyQPoseData::HEADING_REQUIRED);
  RyQGoalTaskData task(goal);
  GoalTaskWatch watch;
  watch.watch(&task);
  goal->destroy();
  deleteLaterNow();
  // The goal's own signal comes before the general one of the coordinate task.
  EXPECT_EQ(QStringList({"goal destroyed", "coord destroyed"}), watch.mySignals);
  EXPECT_EQ(QString(""), goalParam(task));
  EXPECT_EQ(nullptr, task.goalData());
  // The display name keeps the last known name although the parameter is already empty. With the
  // goal gone, its lists are null and renaming is refused.
  EXPECT_EQ(QString("G1"), task.displayName());
  EXPECT_EQ(nullptr, task.taskList(1));
  EXPECT_FALSE(task.setTaskName("G2", true));
}

TEST(RyQGoalTaskData, CloneKeepsGoalSwitchesAndOneParameter)
{
  RyQTestWarnings warnings;
  auto goal = makeGoal("G1");
  RyQGoalTaskData task(goal.get());
  task.setTaskListEnabled(0, false, false);
  task.setTaskListEnabled(2, false, false);

  std::unique_ptr<RyQTaskData> copy(task.clone());
  auto *goalCopy = dynamic_cast<RyQGoalTaskData *>(copy.get());
  ASSERT_NE(nullptr, goalCopy);
  EXPECT_EQ(goal.get(), goalCopy->goalData());
  EXPECT_EQ(QString("goto"), goalCopy->taskName());
  // Construction and copying must not each add a goal parameter; the clone has exactly one.
  ASSERT_EQ(1u, goalCopy->params()->size());
  EXPECT_EQ(QString("G1"), goalParam(*goalCopy));
  // Lists 0 and 2 were switched off above, so the clone must show off, on, off, on.
  const bool expected[] = {false, true, false, true};
  for (int i = 0; i < RyQGoalTaskData::TASK_LIST_COUNT; ++i)
    EXPECT_EQ(expected[i], goalCopy->isTaskListEnabled(i)) << i;
  EXPECT_TRUE(goalCopy->isInitialized());

  // A plain coordinate task can't take the goal data, so copying into it trips the check on the
  // target once.
  RyQCoordTaskData coordTask(goal.get(), nullptr);
  task.copyTo(&coordTask);
  EXPECT_EQ(1, warnings.assertCount("goalTarget"));
  copy.reset();
  deleteLaterNow();
}

TEST(RyQGoalTaskData, EveryGoalListsComeFromTheMapsSpecialList)
{
  RyQMapData map(RyQNullableString(QString("every.map")));
  auto goal = makeGoal("G1");
  RyQGoalTaskData task(goal.get());
  GoalTaskWatch watch;
  watch.watch(&task);
  task.setMapData(&map);

  RyQTaskListData *special = map.taskList(RyQMapData::SPECIAL_TASK_LIST);
  ASSERT_NE(nullptr, special);
  ASSERT_GE(special->count(), 2);
  // The first entry of the special list supplies position 0 and the second position 3, in each
  // case through that entry's own list 0.
  EXPECT_EQ(special->task(0)->taskList(0), task.taskList(0));
  EXPECT_EQ(special->task(1)->taskList(0), task.taskList(3));
  // The list now exists but has no tasks yet, unlike the null list of a task without map data.
  EXPECT_TRUE(task.isTaskListEmpty(0));

  special->task(0)->taskList(0)->append(new RyQTaskData("beep", "", "", 0, nullptr), true);
  special->task(1)->taskList(0)->append(new RyQTaskData("wave", "", "", 0, nullptr), true);
  EXPECT_EQ(QStringList({"added beep at 0", "added wave at 3"}), watch.mySignals);
  EXPECT_FALSE(task.isTaskListEmpty(0));

  // A clone follows the same lists.
  std::unique_ptr<RyQTaskData> copy(task.clone());
  EXPECT_EQ(task.taskList(0), copy->taskList(0));

  // A goal task made with map data but never given it follows nothing yet.
  RyQGoalTaskData described("goto", "", "Move", 1, &map);
  GoalTaskWatch describedWatch;
  describedWatch.watch(&described);
  special->task(0)->taskList(0)->append(new RyQTaskData("ring", "", "", 0, nullptr), true);
  EXPECT_TRUE(describedWatch.mySignals.isEmpty());
  copy.reset();
  deleteLaterNow();
}
