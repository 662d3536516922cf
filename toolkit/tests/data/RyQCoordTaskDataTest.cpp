// Coordinate tasks: following the object's name both ways, its lists, its
// initialization and its destruction.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQCoordTaskData.h"
#include "RyQGoalData.h"
#include "RyQTaskListData.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;

namespace {

// Records what a task signals. The lambdas capture this, and myContext is the receiver that ties
// them to the watch: when it goes, Qt drops the connections. The tests declare the watch after the
// task, so it is gone before the task's destructor runs.
struct TaskWatch
{
  QObject myContext;
  QStringList myRenames;
  QStringList myAdded;
  int myDestroyed = 0;

  // Renames are noted as "new<-old", additions as "list/position/task/index". Both signals are
  // overloaded, so each connection has to name the signature it wants.
  void watch(RyQTaskData *task)
  {
    QObject::connect(task,
                     qOverload<const QString &, const QString &>(&RyQTaskData::taskNameChanged),
                     &myContext, [this](const QString &n, const QString &o) {
                       myRenames.append(n + "<-" + o);
                     });
    using Added = void (RyQTaskData::*)(const QString &, int, const QString &, int);
    QObject::connect(task, static_cast<Added>(&RyQTaskData::taskAdded), &myContext,
                     [this](const QString &list, int position, const QString &name, int index) {
                       myAdded.append(QString("%1/%2/%3/%4").arg(list).arg(position).arg(name).arg(
                           index));
                     });
    // Only a coordinate task has this signal; for other tasks the cast gives null and the rest is
    // still watched.
    if (auto *coordTask = qobject_cast<RyQCoordTaskData *>(task))
      QObject::connect(coordTask, &RyQCoordTaskData::coordDataDestroyed, &myContext,
                       [this]() { ++myDestroyed; });
  }
};

} // namespace

TEST(RyQCoordTaskData, RenamesFollowTheObjectBothWays)
{
  RyQGoalData goal("G1", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  // Fetched before the renames, so the check below proves that a list already made follows the
  // object's name.
  RyQTaskListData *before = goal.taskList(0);
  RyQCoordTaskData task(&goal, nullptr);
  TaskWatch watch;
  watch.watch(&task);
  EXPECT_EQ(QString("G1"), task.taskName());
  EXPECT_EQ(QString("G1"), task.displayName());
  EXPECT_TRUE(task.isNameEditable());
  EXPECT_TRUE(task.isCoordTask());
  EXPECT_TRUE(task.isInitialized());
  EXPECT_EQ(QList<RyQTaskData *>({&task}), goal.getReferencingTasks());

  // Renaming the task renames its object, whose own change could come back to the task. A single
  // record shows that the rename is announced once, and already before events are pumped.
  ASSERT_TRUE(task.setTaskName("G2", true));
  EXPECT_EQ(QString("G2"), goal.goalName());
  EXPECT_EQ(QString("G2"), before->taskListName());
  EXPECT_EQ(QStringList({"G2<-G1"}), watch.myRenames);

  // The other direction: the object is renamed by itself, and the task's name, shown name and
  // signal are checked once events are delivered.
  goal.setGoalName("G3");
  pump();
  EXPECT_EQ(QString("G3"), task.taskName());
  EXPECT_EQ(QString("G3"), task.displayName());
  EXPECT_EQ(QStringList({"G2<-G1", "G3<-G2"}), watch.myRenames);

  // A move of the object is no rename.
  goal.setPosition(50, 50);
  pump();
  EXPECT_EQ(2, watch.myRenames.size());
  EXPECT_FALSE(task.setTaskName("", true));
}

TEST(RyQCoordTaskData, ObjectMadeLaterInitializesTheTask)
{
  // Made without a name or position, this goal is not initialized, and so neither is a task bound
  // to it.
  RyQGoalData goal(RyQPoseData::HEADING_OPTIONAL);
  goal.setGoalName("G1");
  RyQCoordTaskData task(&goal, nullptr);
  EXPECT_FALSE(task.isInitialized());
  // Once events are delivered, the task takes over the initialization, and its parameters count as
  // initialized too.
  goal.setInitialized(true);
  pump();
  EXPECT_TRUE(task.isInitialized());
  EXPECT_TRUE(task.isParamsInitialized());
}

TEST(RyQCoordTaskData, DestroyedObjectLeavesTheTaskUnbound)
{
  auto *goal = new RyQGoalData("G1", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  RyQCoordTaskData task(goal, nullptr);
  TaskWatch watch;
  watch.watch(&task);
  EXPECT_EQ(2, task.taskListCount());
  // The result is dropped on purpose: asking for the shown name makes the task remember "G1",
  // which the last check on this task needs after the object is gone.
  task.displayName();

  // The object goes by deferred deletion, so the pending deletions must run before the task can be
  // seen unbound.
  goal->destroy();
  deleteLaterNow();
  EXPECT_EQ(1, watch.myDestroyed);
  EXPECT_EQ(nullptr, task.coordData());
  EXPECT_EQ(0, task.taskListCount());
  EXPECT_EQ(nullptr, task.taskList(0));
  EXPECT_TRUE(task.isTaskListEmpty(0));
  EXPECT_FALSE(task.isNameEditable());
  EXPECT_FALSE(task.isValid());
  EXPECT_FALSE(task.setTaskName("G2", true));
  EXPECT_EQ(QString("G1"), task.displayName()) << "keeps what it last showed";

  // Deleted directly, the object is let go of all the same.
  auto *other = new RyQGoalData("G2", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  RyQCoordTaskData second(other, nullptr);
  TaskWatch secondWatch;
  secondWatch.watch(&second);
  // No events are pumped here: the signal must come, and the pointer be cleared, during the delete
  // itself. Otherwise the task would keep a dangling pointer.
  delete other;
  EXPECT_EQ(1, secondWatch.myDestroyed);
  EXPECT_EQ(nullptr, second.coordData());
}

TEST(RyQCoordTaskData, TaskWithoutObjectIsAnEmptyTask)
{
  // With null for the object the task falls back to fixed texts. Having no lists, it allows no
  // task.
  RyQCoordTaskData task(nullptr, nullptr);
  EXPECT_EQ(QString(""), task.taskName());
  EXPECT_EQ(QString("(empty task)"), task.displayName());
  EXPECT_EQ(QString("Empty task"), task.description());
  EXPECT_FALSE(task.isNameEditable());
  EXPECT_FALSE(task.isTaskAllowed(&task));
  EXPECT_TRUE(task.getAllowedTaskClasses().isEmpty());
}

TEST(RyQCoordTaskData, ChangesOfTheObjectsListsCarryTheirPosition)
{
  RyQGoalData goal("G1", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  RyQCoordTaskData task(&goal, nullptr);
  TaskWatch watch;
  watch.watch(&task);
  // The second list is filled first, so the position in each record comes from the list and not
  // from the order of the calls. "G1/1/say/0" reads as list G1 at position 1, task say at index 0.
  goal.taskList(1)->append(new RyQTaskData("say", "", "", 0, nullptr), true);
  goal.taskList(0)->append(new RyQTaskData("wait", "", "", 0, nullptr), true);
  EXPECT_EQ(QStringList({"G1/1/say/0", "G1/0/wait/0"}), watch.myAdded);
  EXPECT_EQ(goal.taskList(1), task.taskList(1));
  EXPECT_EQ(1, task.taskListIndex(goal.taskList(1)));
  EXPECT_EQ(-1, task.taskListIndex(&goal));

  // Lists defined anew are followed as well.
  QStringList ids = goal.getTaskListIds() << "Third";
  QStringList labels = goal.getTaskListLabels() << "third";
  // The third list appears after the task was bound and watched, so an addition to it is reported
  // only if the task renews its connections on a new definition.
  goal.setTaskListInfo(3, ids, labels, {});
  goal.taskList(2)->append(new RyQTaskData("beep", "", "", 0, nullptr), true);
  EXPECT_EQ(QString("G1/2/beep/0"), watch.myAdded.last());
}

TEST(RyQCoordTaskData, CopiesStandForTheSameObject)
{
  RyQTestWarnings warnings;
  RyQGoalData goal("G1", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  // Declared outside the block so that the copy outlives the task it was made from.
  QPointer<RyQTaskData> copy;
  {
    RyQCoordTaskData task(&goal, nullptr);
    copy = task.clone();
    ASSERT_FALSE(copy.isNull());
    auto *coordCopy = qobject_cast<RyQCoordTaskData *>(copy.data());
    ASSERT_NE(nullptr, coordCopy);
    EXPECT_EQ(&goal, coordCopy->coordData());
    EXPECT_EQ(QString("G1"), coordCopy->taskName());
    EXPECT_TRUE(coordCopy->isInitialized());
    // The original and the copy have each registered with the object.
    EXPECT_EQ(2, goal.getReferencingTasks().size());

    RyQTaskData plain("p", "", "", 0, nullptr);
    // A plain task cannot stand for an object: the copy stops with an assertion warning and the
    // target keeps its name "p".
    task.copyTo(&plain);
    EXPECT_EQ(1, warnings.assertCount("coordTarget"));
    EXPECT_EQ(QString("p"), plain.taskName());
  }
  EXPECT_EQ(QList<RyQTaskData *>({copy.data()}), goal.getReferencingTasks())
      << "a task that goes tells its object";
  // The copy has no parent, so it is deleted by hand, and while the goal still exists, so that it
  // can take itself off the goal's list.
  delete copy.data();
  EXPECT_TRUE(goal.getReferencingTasks().isEmpty());
}

TEST(RyQCoordTaskData, RenamesMarkTheMapEdited)
{
  RyQMapData map(RyQNullableString(QString("edits.map")));
  map.setInitialized(true);
  pump();
  RyQGoalData goal("G1", 0, 0, false, 0.0, RyQPoseData::HEADING_OPTIONAL);
  goal.setType("Goal");
  RyQCoordTaskData task(&goal, &map);
  // Clears whatever the setup marked, so that the flags checked below stem from the renames alone.
  map.resetEdited();

  ASSERT_TRUE(task.setTaskName("G2", true));
  // Checked before events are pumped: a rename through the task marks the objects as edited at
  // once.
  EXPECT_TRUE(map.isEdited(RyQMapData::MAP_OBJECT_DATA));
  pump();
  EXPECT_FALSE(map.isEdited(RyQMapData::ROUTE_INFO_DATA)) << "nothing was shown yet";

  // Once shown, a rename of the object changes the routes that show it.
  EXPECT_EQ(QString("G2"), task.displayName());
  // The check above called displayName(), and that counts as showing the task. The first rename
  // came before such a call and left the route flag off; this one must set it.
  goal.setGoalName("G3");
  pump();
  EXPECT_TRUE(map.isEdited(RyQMapData::ROUTE_INFO_DATA));
}
