// Task lists: unique names with the name index, positions, and who owns a
// task as it enters and leaves a list.

#include <gtest/gtest.h>

#include <QPointer>
#include <memory>

#include "RyQTestWarnings.h"
#include "RyQCoordTaskData.h"
#include "RyQGoalData.h"
#include "RyQMacroTaskData.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTaskTestUtil.h"

using RyQTaskTest::deleteLaterNow;
using RyQTaskTest::pump;

namespace {

// Checks how a task list takes in, finds, announces and gives up tasks. append and insert make the
// list the parent of the task, and a NAME_INDEXED list refuses a name it already holds; a refused
// task stays with the caller. remove, removeAt and a clear without deletion hand tasks back
// without a parent, and the caller must then delete them. The bool passed along decides whether
// signals are sent. Deletion by the list may be deferred, so QPointers are checked only after
// deleteLaterNow().
RyQTaskData *newTask(const char *name, const char *classes = "")
{
  return new RyQTaskData(name, "a task", classes, 0, nullptr);
}

/// Records the list's removal announcements with what the list held then.
struct RemovalWatch
{
  // The connections end with this object, so the lambdas cannot run on a watch that is gone.
  QObject myContext;
  QStringList myNames;
  QList<int> myIndexes;
  // Where the announced task stood in the list during the signal, or -1 if the announced index
  // held no task.
  QList<int> myIndexesSeenInList;
  int myAdded = 0;

  void watch(RyQTaskListData *list)
  {
    QObject::connect(list,
                     qOverload<const QString &, const QString &, int>(
                         &RyQTaskListData::aboutToRemoveTask),
                     &myContext, [this, list](const QString &, const QString &name, int index) {
                       myNames.append(name);
                       myIndexes.append(index);
                       // The slot runs inside the emit, so this lookup sees the list as it is at
                       // the moment of the announcement.
                       RyQTaskData *task = list->task(index);
                       myIndexesSeenInList.append(task != nullptr ? list->indexOf(task) : -1);
                     });
    QObject::connect(list,
                     qOverload<const QString &, const QString &, int>(&RyQTaskListData::taskAdded),
                     &myContext, [this](const QString &, const QString &, int) { ++myAdded; });
  }
};

} // namespace

TEST(RyQTaskListData, NameIndexKeepsNamesUniqueWhileOtherListsAllowRepeats)
{
  RyQTestWarnings warnings;
  RyQTaskListData indexed("Robot Tasks", RyQTaskListData::NAME_INDEXED, 0);
  ASSERT_TRUE(indexed.append(newTask("say"), true));
  // Kept in a unique_ptr because the list is going to refuse it and ownership stays here.
  std::unique_ptr<RyQTaskData> second(newTask("say"));
  EXPECT_FALSE(indexed.append(second.get(), true));
  EXPECT_EQ(1, indexed.count());
  EXPECT_TRUE(warnings.warnings().contains(
      "RyQTaskListData::append() Robot Tasks cannot add task say because it is a duplicate name"));
  // A refused append must leave no trace on the task, or a later append elsewhere would fail.
  EXPECT_EQ(nullptr, second->parentTaskList());
  EXPECT_EQ(nullptr, second->parent());

  // insert refuses the duplicate as well, without a message.
  const int warningCount = static_cast<int>(warnings.warnings().size());
  EXPECT_FALSE(indexed.insert(second.get(), 0, true));
  EXPECT_EQ(warningCount, warnings.warnings().size());

  RyQTaskListData plain("Macro", RyQTaskListData::ORDERED, -1);
  EXPECT_TRUE(plain.append(newTask("say"), true));
  // Released because this list, having no name index, accepts the second say and becomes its
  // owner.
  EXPECT_TRUE(plain.append(second.release(), true));
  EXPECT_EQ(2, plain.count());
  EXPECT_EQ(QStringList({"say", "say"}), plain.taskNames());
}

TEST(RyQTaskListData, InsertTakesPositionsUpToTheEnd)
{
  struct Case
  {
    int index;
    bool isAccepted;
    QStringList names;
  };
  // Positions 0 to count are valid. With a and b in the list, 2 appends and 3 is refused.
  const Case cases[] = {
      {0, true, {"new", "a", "b"}},
      {1, true, {"a", "new", "b"}},
      {2, true, {"a", "b", "new"}}, // at count: appended
      {3, false, {"a", "b"}},
      {-1, false, {"a", "b"}},
  };
  for (const Case &c : cases)
  {
    RyQTestWarnings warnings;
    RyQTaskListData list("L", RyQTaskListData::NAME_INDEXED, 0);
    RemovalWatch watch;
    watch.watch(&list);
    list.append(newTask("a"), false);
    list.append(newTask("b"), false);
    std::unique_ptr<RyQTaskData> task(newTask("new"));
    // Passes get() and not release(): if the insert is refused, the task must still be deleted
    // here.
    EXPECT_EQ(c.isAccepted, list.insert(task.get(), c.index, true)) << c.index;
    EXPECT_EQ(c.names, list.taskNames()) << c.index;
    if (c.isAccepted)
    {
      // Just one, although three tasks came in: a and b were appended with false and so without a
      // signal.
      EXPECT_EQ(1, watch.myAdded);
      EXPECT_EQ(&list, task->parentTaskList());
      EXPECT_EQ(task.get(), list.findTask("new"));
      // The list owns the task now. Without this the unique_ptr, which is destroyed before the
      // list, would delete it while still listed.
      task.release();
    }
    else
    {
      EXPECT_EQ(1, warnings.assertCount("(index >= 0) && (index < myTaskList.size())"));
    }
  }
}

TEST(RyQTaskListData, EmptyNamedTaskCanBeInsertedButNotAppended)
{
  RyQTestWarnings warnings;
  RyQTaskListData list("L", 0, -1);
  list.append(newTask("a"), false);
  std::unique_ptr<RyQTaskData> unnamed(newTask(""));
  // append checks the name and fails an assertion; insert below takes the same task without that
  // check.
  EXPECT_FALSE(list.append(unnamed.get(), false));
  EXPECT_EQ(1, warnings.assertCount("!RyQ::isStringEmpty(task->taskName())"));
  EXPECT_TRUE(list.insert(unnamed.release(), 0, false));
  EXPECT_EQ(2, list.count());
  EXPECT_EQ(QString(""), list.task(0)->taskName());
}

TEST(RyQTaskListData, RemoveAnnouncesWhileTheTaskIsStillThereAndHandsItBack)
{
  // Becomes null by itself when the task is deleted, which makes survival visible after the list
  // has gone.
  QPointer<RyQTaskData> kept;
  {
    RyQTaskListData list("L", RyQTaskListData::NAME_INDEXED, 0);
    RemovalWatch watch;
    watch.watch(&list);
    list.append(newTask("a"), false);
    RyQTaskData *b = newTask("b");
    list.append(b, false);
    list.append(newTask("c"), false);
    kept = b;

    ASSERT_TRUE(list.remove(b, true));
    EXPECT_EQ(QStringList({"b"}), watch.myNames);
    EXPECT_EQ(QList<int>({1}), watch.myIndexes);
    // The slot found b at index 1, the index announced, so listeners can still look the task up
    // during the signal.
    EXPECT_EQ(QList<int>({1}), watch.myIndexesSeenInList);
    // The removing state must be over once remove() returns.
    EXPECT_FALSE(list.isRemoving());
    EXPECT_EQ(nullptr, b->parentTaskList());
    EXPECT_EQ(nullptr, b->parent());
    EXPECT_EQ(nullptr, list.findTask("b"));
    EXPECT_FALSE(list.remove(b, true)) << "no longer in the list";
    // Still the one name from before: a failed removal announces nothing.
    EXPECT_EQ(1, watch.myNames.size());
  }
  // Runs queued deletions first, so that a task wrongly scheduled for deletion would show up as
  // null below.
  deleteLaterNow();
  ASSERT_FALSE(kept.isNull()) << "a task handed back outlives the list";
  delete kept.data();
}

TEST(RyQTaskListData, RemoveAtAndClearWithoutDeletionHandTasksBackToTheCaller)
{
  QPointer<RyQTaskData> taken;
  QList<QPointer<RyQTaskData>> cleared;
  {
    RyQTaskListData list("L", RyQTaskListData::NAME_INDEXED, 0);
    RemovalWatch watch;
    watch.watch(&list);
    for (const char *name : {"a", "b", "c", "d"})
      list.append(newTask(name), false);

    taken = list.task(0);
    ASSERT_TRUE(list.removeAt(0, true));
    EXPECT_EQ(QList<int>({0}), watch.myIndexes);
    EXPECT_EQ(nullptr, taken->parentTaskList());
    EXPECT_EQ(nullptr, taken->parent());
    // Three tasks remain, so index 5 is past the end. The call returns false and changes nothing.
    EXPECT_FALSE(list.removeAt(5, true));

    // The pointers have to be collected before clear(), since the list cannot supply them
    // afterwards.
    for (int i = 0; i < list.count(); ++i)
      cleared.append(list.task(i));
    // Forgets the removeAt() signal, so that the counts below belong to clear() alone.
    watch.myNames.clear();
    watch.myIndexes.clear();
    // The first flag asks for the announcement, the second would delete the tasks.
    list.clear(true, false);
    EXPECT_TRUE(list.isEmpty());
    ASSERT_EQ(1, watch.myNames.size()) << "one announcement for the whole list";
    // A null name with index -1 stands for the whole list, not for one task.
    EXPECT_TRUE(watch.myNames.first().isNull());
    EXPECT_EQ(-1, watch.myIndexes.first());
    // Clearing has to empty the name index too, or lookups would return tasks the list no longer
    // holds.
    EXPECT_EQ(nullptr, list.findTask("b"));

    watch.myNames.clear();
    list.clear(true, false);
    EXPECT_TRUE(watch.myNames.isEmpty()) << "an empty list announces nothing";
  }
  deleteLaterNow();
  ASSERT_FALSE(taken.isNull());
  delete taken.data();
  for (const QPointer<RyQTaskData> &task : cleared)
  {
    ASSERT_FALSE(task.isNull());
    EXPECT_EQ(nullptr, task->parentTaskList());
    // The task has no list and no parent any more, so this is its only deletion.
    delete task.data();
  }
}

TEST(RyQTaskListData, ClearingWithDeletionAndDestroyingTheListDestroyTheTasks)
{
  QList<QPointer<RyQTaskData>> tasks;
  auto list = std::make_unique<RyQTaskListData>("L", RyQTaskListData::NAME_INDEXED, 0);
  RemovalWatch watch;
  watch.watch(list.get());
  for (const char *name : {"a", "b"})
  {
    tasks.append(newTask(name));
    list->append(tasks.last(), false);
  }
  // The opposite flags: no announcement, and the tasks are destroyed.
  list->clear(false, true);
  EXPECT_TRUE(list->isEmpty());
  // The list is empty at once, but the tasks may live until the queued deletions run.
  deleteLaterNow();
  for (const QPointer<RyQTaskData> &task : tasks)
    EXPECT_TRUE(task.isNull());

  tasks.clear();
  for (const char *name : {"c", "d"})
  {
    tasks.append(newTask(name));
    list->append(tasks.last(), false);
  }
  // Destroying a filled list has to take its tasks along as well.
  list.reset();
  deleteLaterNow();
  for (const QPointer<RyQTaskData> &task : tasks)
    EXPECT_TRUE(task.isNull());
  EXPECT_TRUE(watch.myNames.isEmpty()) << "destruction announces no removal";
}

TEST(RyQTaskListData, TaskBelongsToOneListAtATime)
{
  RyQTestWarnings warnings;
  RyQTaskListData first("A", 0, -1);
  RyQTaskListData second("B", 0, -1);
  RyQTaskData *task = newTask("t");
  ASSERT_TRUE(first.append(task, false));
  // A task that already has a list is refused, and it makes no difference whether that is another
  // list or this one.
  EXPECT_FALSE(second.append(task, false));
  EXPECT_FALSE(second.insert(task, 0, false));
  EXPECT_FALSE(first.append(task, false)) << "not twice in the same list either";
  EXPECT_EQ(3, warnings.assertCount("task->parentTaskList() == NULL"));
  EXPECT_EQ(1, first.count());

  // Moving a task takes two steps: out of the old list, which clears its parent, then into the new
  // one.
  ASSERT_TRUE(first.remove(task, false));
  ASSERT_TRUE(second.append(task, false));
  EXPECT_EQ(&second, task->parentTaskList());
  EXPECT_EQ(&second, task->parent());
}

TEST(RyQTaskListData, DeletingATaskTakesItOutOfItsList)
{
  RyQTestWarnings warnings;
  RyQTaskListData list("L", RyQTaskListData::NAME_INDEXED, 0);
  RyQTaskData *task = newTask("t");
  list.append(task, false);
  // Deleting a listed task directly draws a warning, but its destructor also takes it out of the
  // list and the name index, so neither keeps a dangling pointer.
  delete task;
  EXPECT_TRUE(warnings.warnings().contains("RyQTaskData::dtor() task still in task list"));
  EXPECT_EQ(0, list.count());
  EXPECT_EQ(nullptr, list.findTask("t"));
}

TEST(RyQTaskListData, RenamedTaskIsFoundUnderItsNewName)
{
  RyQTaskListData list("Macros", RyQTaskListData::NAME_INDEXED, 3);
  // A macro, because plain tasks refuse a new name.
  auto *macro = new RyQMacroTaskData("M1", "a macro", nullptr);
  list.append(macro, false);
  list.append(newTask("other"), false);

  ASSERT_TRUE(macro->setTaskName("M2", true));
  // The index has to follow the rename; the old key must vanish, or M1 could not be used again
  // below.
  EXPECT_EQ(macro, list.findTask("M2"));
  EXPECT_EQ(nullptr, list.findTask("M1"));

  // The old name is free again.
  EXPECT_TRUE(list.append(new RyQMacroTaskData("M1", "", nullptr), false));
  // The renamed task keeps its position, and the new M1 goes to the end.
  EXPECT_EQ(QStringList({"M2", "other", "M1"}), list.taskNames());
  deleteLaterNow();
}

TEST(RyQTaskListData, FindTaskByDisplayNameComparesDisplayNamesOnly)
{
  RyQTaskListData list("L", RyQTaskListData::NAME_INDEXED, 0);
  RyQTaskData *task = newTask("goto");
  task->setDisplayName("Go to the dock");
  list.append(task, false);

  // With true only display names are searched, with false only task names; neither falls back to
  // the other.
  EXPECT_EQ(task, list.findTask("Go to the dock", true));
  EXPECT_EQ(nullptr, list.findTask("goto", true));
  EXPECT_EQ(task, list.findTask("goto", false));
  EXPECT_EQ(nullptr, list.findTask("", false));
  EXPECT_EQ(nullptr, list.findTask(QString(), true));
  // Text that 8-bit names cannot hold names no task.
  list.append(newTask("?"), false);
  // The euro sign would become a question mark in an 8-bit name and so match the task just added.
  // The lookup has to notice the loss and return null.
  EXPECT_EQ(nullptr, list.findTask(QString::fromUtf8("\u20ac")));
}

TEST(RyQTaskListData, ChangeOfATaskIsAChangeOfTheList)
{
  RyQTaskListData list("L", 0, -1);
  RyQTaskData *task = newTask("t");
  list.append(task, false);
  // Delivers the notices the append may have queued, so that only the change below is counted.
  pump();
  int changes = 0;
  QObject context;
  QObject::connect(&list, &RyQDataSubject::dataChanged, &context, [&changes]() { ++changes; });
  task->postDataChanged();
  pump();
  EXPECT_EQ(1, changes);

  // A task handed back no longer reaches the list.
  list.remove(task, false);
  // Removing the task may itself post a change of the list, so that is delivered and the count
  // reset before the task changes again.
  pump();
  changes = 0;
  task->postDataChanged();
  pump();
  EXPECT_EQ(0, changes);
  delete task;
}

TEST(RyQTaskListData, CloneCopiesTheTasksInOrderWithoutTheLabels)
{
  RyQTaskListData list("Routes", RyQTaskListData::NAME_INDEXED, 4);
  list.setDisplayNames("All routes", "Route");
  // Deliberately out of alphabetical order, to show that the copy keeps positions rather than
  // sorting by name.
  for (const char *name : {"b", "a", "c"})
    list.append(newTask(name, "Move"), false);

  std::unique_ptr<RyQTaskListData> copy(list.clone());
  ASSERT_NE(nullptr, copy);
  EXPECT_TRUE(copy->isInitialized());
  EXPECT_TRUE(copy->isNameIndexed());
  EXPECT_EQ(4, copy->taskListType());
  EXPECT_EQ(QStringList({"b", "a", "c"}), copy->taskNames());
  // The labels set above are not copied: the display name falls back to the list name and the item
  // type to Task.
  EXPECT_EQ(QString("Routes"), copy->displayName());
  EXPECT_EQ(QString("Task"), copy->itemTypeName());
  for (int i = 0; i < copy->count(); ++i)
  {
    // The tasks are cloned too, and each belongs to the copy, so either list can be destroyed
    // alone.
    EXPECT_NE(list.task(i), copy->task(i));
    EXPECT_EQ(copy.get(), copy->task(i)->parentTaskList());
    EXPECT_EQ(QStringList({"Move"}), copy->task(i)->taskClasses());
  }
  std::unique_ptr<RyQTaskData> duplicate(newTask("a"));
  EXPECT_FALSE(copy->append(duplicate.get(), false)) << "the copy keeps names unique";
}

TEST(RyQTaskListData, CoordinateTasksAreFoundThroughNestedLists)
{
  // The goals stand before the route, so they outlive the tasks that point to them.
  RyQGoalData dock("Dock", 0, 0, false, 0.0, 1);
  RyQGoalData door("Door", 0, 0, false, 0.0, 1);
  RyQTaskListData route("route", RyQTaskListData::ORDERED, -1);
  auto *first = new RyQCoordTaskData(&dock, nullptr);
  route.append(first, false);
  auto *macro = new RyQMacroTaskData("M", "", nullptr);
  auto *nested = new RyQCoordTaskData(&door, nullptr);
  macro->taskList(0)->append(newTask("say"), false);
  macro->taskList(0)->append(nested, false);
  route.append(macro, false);
  // The nested task is found inside the macro's own list and follows first, in route order. The
  // say task is no coordinate task and is skipped.
  EXPECT_EQ(QList<RyQCoordTaskData *>({first, nested}), route.coordTasks());
  // Deletes the tasks and runs the queued deletions now, while both goals still exist.
  route.clear(false, true);
  deleteLaterNow();
}
