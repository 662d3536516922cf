// Clearing a task list as an undo step: the tasks come back in their order,
// the map's route and schedule sections are marked, and the command owns
// the tasks while the list is cleared.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "KwECmdTaskListClear.h"
#include "KwEUndoStack.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQTaskData.h"
#include "RyQTaskListData.h"

namespace {

void deliver()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

TEST(KwECmdTaskListClear, ClearsAndPutsTheTasksBackInTheirOrder)
{
  RyQMapData data(RyQNullableString(QStringLiteral("tasks.map")));
  data.setInitialized(true);
  RyQTaskListData *list = data.taskList(3);
  ASSERT_NE(list, nullptr);
  QList<QPointer<RyQTaskData>> tasks;
  for (const char *name : {"first", "second", "third"})
  {
    tasks.append(new RyQTaskData(QString::fromLatin1(name), QString(), QString(), 0, &data));
    list->append(tasks.last(), false);
  }
  data.resetEdited();

  KwEUndoStack stack;
  stack.push(new KwECmdTaskListClear(list, &data));
  EXPECT_TRUE(data.isEdited(RyQMapData::ROUTE_INFO_DATA));
  EXPECT_TRUE(data.isEdited(RyQMapData::SCHED_INFO_DATA));
  EXPECT_TRUE(list->isEmpty());
  EXPECT_TRUE(stack.undoDescription().startsWith("Clear "));
  stack.undo();
  ASSERT_EQ(list->count(), 3);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(list->task(i), tasks.at(i).data()) << i;

  // Undone, the list owns the tasks again: dropping the command keeps them.
  stack.clear();
  deliver();
  for (const QPointer<RyQTaskData> &task : tasks)
    EXPECT_FALSE(task.isNull());

  // Cleared, the command owns them and they go with it.
  stack.push(new KwECmdTaskListClear(list, &data));
  stack.clear();
  deliver();
  for (const QPointer<RyQTaskData> &task : tasks)
    EXPECT_TRUE(task.isNull());

  // An empty list clears and comes back empty.
  stack.push(new KwECmdTaskListClear(list, &data));
  stack.undo();
  EXPECT_TRUE(list->isEmpty());
}
