// Schedule edits as undo steps: moving and stretching an item, dating a
// schedule, adding, inserting and renaming entries of the schedule lists.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include "KwECmdSchedSetDate.h"
#include "KwECmdSchedSetDuration.h"
#include "KwECmdSchedSetTime.h"
#include "KwECmdTaskListAppend.h"
#include "KwECmdTaskListInsert.h"
#include "KwECmdTaskRename.h"
#include "KwEUndoStack.h"
#include "RyQMapData.h"
#include "RyQNullableString.h"
#include "RyQRouteData.h"
#include "RyQSchedRouteData.h"
#include "RyQScheduleData.h"
#include "RyQTaskListData.h"

namespace {

// The first call delivers what is posted but leaves deferred deletions alone when no event loop is
// running. The second asks for that event type by name, so objects released with deleteLater() are
// really gone when a test looks at its QPointers.
void deliver()
{
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Google Test builds a new fixture for each test, so edits and undo steps never carry over from
// one to the next.
class KwECmdSchedTest : public ::testing::Test
{
protected:
  KwECmdSchedTest() : myData(RyQNullableString(QStringLiteral("sched.map")))
  {
    myData.setInitialized(true);
    // The route must exist before newItem() runs, since each item is built from it; its name is
    // the "Patrol" that the undo texts show.
    myRoute = new RyQRouteData(QStringLiteral("Patrol"), &myData);
    myData.taskList(RyQMapData::ROUTE_LIST)->append(myRoute, false);
    mySchedule = new RyQScheduleData(QStringLiteral("Xmas"), QString(), true, &myData);
    mySchedule->setDate(QDate(2009, 12, 25), false);
    myData.taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST)->append(mySchedule, false);
    myItem = newItem(QTime(8, 0));
    mySchedule->taskList(0)->append(myItem, false);
    // Comes after the whole setup, so that a mark found by isEdited() in a test comes from the
    // command pushed there.
    myData.resetEdited();
  }

  // The item is in no list yet: the caller passes it to a list or to a command. Its date equals
  // the schedule's, and its duration starts at 60.
  RyQSchedRouteData *newItem(const QTime &time)
  {
    auto *item = new RyQSchedRouteData(myRoute, QDateTime(QDate(2009, 12, 25), time));
    item->setMapData(&myData);
    item->setDuration(60);
    return item;
  }

  RyQMapData myData;
  RyQRouteData *myRoute;
  RyQScheduleData *mySchedule;
  RyQSchedRouteData *myItem;
  // Declared last and so destroyed first: the commands go while the map data they were given still
  // exists.
  KwEUndoStack myStack;
};

} // namespace

TEST_F(KwECmdSchedTest, TimeAndDurationChangeAndComeBackExactly)
{
  myStack.push(new KwECmdSchedSetTime(myItem, QTime(9, 15)));
  EXPECT_TRUE(myData.isEdited(RyQMapData::SCHED_INFO_DATA));
  EXPECT_EQ(myStack.undoDescription(), "Change scheduled time of Patrol");
  // The command was given a time of day only, and the start expected after it has no date.
  EXPECT_EQ(myItem->time(), QDateTime(QDate(), QTime(9, 15)));
  myStack.push(new KwECmdSchedSetDuration(myItem, 135));
  EXPECT_EQ(myStack.undoDescription(), "Change duration of Patrol");
  EXPECT_EQ(myItem->duration(), 135);

  // Steps come back last first: the duration returns from 135 to 60, and the time follows with the
  // second undo.
  myStack.undo();
  EXPECT_EQ(myItem->duration(), 60);
  myStack.undo();
  // The old start comes back with its date.
  EXPECT_EQ(myItem->time(), QDateTime(QDate(2009, 12, 25), QTime(8, 0)));
  myStack.redo();
  myStack.redo();
  EXPECT_EQ(myItem->time().time(), QTime(9, 15));
  EXPECT_EQ(myItem->duration(), 135);
}

TEST_F(KwECmdSchedTest, TheSameValueNotifiesNobody)
{
  int durations = 0;
  int dates = 0;
  QObject::connect(myItem, &RyQSchedRouteData::durationChanged, [&durations] { ++durations; });
  QObject::connect(mySchedule, &RyQScheduleData::dateChanged, [&dates] { ++dates; });
  // Both values repeat what the fixture set, 60 and 25 December 2009; changing them there means
  // changing them here.
  myStack.push(new KwECmdSchedSetDuration(myItem, 60));
  myStack.push(new KwECmdSchedSetDate(mySchedule, QDate(2009, 12, 25)));
  // Runs before the counters are read, so a notification that was only posted would be counted
  // too.
  deliver();
  EXPECT_EQ(durations, 0);
  EXPECT_EQ(dates, 0);
}

TEST_F(KwECmdSchedTest, DateCommandHasNoTextOfItsOwn)
{
  int dates = 0;
  QObject::connect(mySchedule, &RyQScheduleData::dateChanged, [&dates] { ++dates; });
  myStack.push(new KwECmdSchedSetDate(mySchedule, QDate(2010, 1, 1)));
  EXPECT_TRUE(myStack.undoDescription().isEmpty());
  EXPECT_TRUE(myData.isEdited(RyQMapData::SCHED_INFO_DATA));
  EXPECT_EQ(mySchedule->date(), QDate(2010, 1, 1));
  myStack.undo();
  deliver();
  EXPECT_EQ(mySchedule->date(), QDate(2009, 12, 25));
  // One notification for the push to 1 January 2010 and one for the undo back to 25 December 2009.
  EXPECT_EQ(dates, 2);
}

TEST_F(KwECmdSchedTest, AppendAndInsertKeepTheListOrderAndOwnWhatIsOut)
{
  RyQTaskListData *items = mySchedule->taskList(0);
  // A QPointer turns null when its object is deleted, which is how the end of the test sees who
  // was freed.
  QPointer<RyQSchedRouteData> late = newItem(QTime(17, 0));
  QPointer<RyQSchedRouteData> early = newItem(QTime(6, 0));
  myStack.push(new KwECmdTaskListAppend(late, items, &myData));
  EXPECT_TRUE(myData.isEdited(RyQMapData::SCHED_INFO_DATA));
  // The append gave 8:00, 17:00; inserting at 0 moves both up by one, giving 6:00, 8:00, 17:00.
  myStack.push(new KwECmdTaskListInsert(early, 0, items, &myData));
  ASSERT_EQ(items->count(), 3);
  EXPECT_EQ(items->task(0), early.data());
  EXPECT_EQ(items->task(1), myItem);
  EXPECT_EQ(items->task(2), late.data());

  myStack.undo();
  myStack.undo();
  EXPECT_EQ(items->count(), 1);
  // Undone and then dropped from the redo part by a later push: the
  // commands own the items that never went back and delete them.
  myStack.push(new KwECmdSchedSetDuration(myItem, 30));
  deliver();
  EXPECT_TRUE(late.isNull());
  EXPECT_TRUE(early.isNull());
}

TEST_F(KwECmdSchedTest, InsertPastTheEndIsRefusedWhenMade)
{
  QPointer<RyQSchedRouteData> extra = newItem(QTime(12, 0));
  // The list holds one item, so index 1 equals its count: even the place right after the last item
  // is refused, and only an append reaches it.
  auto *insert = new KwECmdTaskListInsert(extra, 1, mySchedule->taskList(0), &myData);
  // Read before the push, so the refusal is known to happen in the constructor.
  EXPECT_EQ(insert->index(), -1);
  myStack.push(insert);
  EXPECT_EQ(mySchedule->taskList(0)->count(), 1);
  // The stack owns the command by now, so it can be asked only until clear() deletes it.
  EXPECT_FALSE(insert->isInserted());
  myStack.clear();
  deliver();
  EXPECT_TRUE(extra.isNull());
}

TEST_F(KwECmdSchedTest, RenameAScheduleAndBack)
{
  myStack.push(new KwECmdTaskRename(mySchedule, QStringLiteral("Christmas")));
  EXPECT_EQ(myStack.undoDescription(), "Rename Xmas to Christmas");
  EXPECT_EQ(mySchedule->taskName(), "Christmas");
  // The list has to find the schedule under its new name too, not just the schedule report it.
  EXPECT_EQ(myData.taskList(RyQMapData::HOLIDAY_SCHEDULE_LIST)->findTask("Christmas"),
            mySchedule);
  myStack.undo();
  EXPECT_EQ(mySchedule->taskName(), "Xmas");
  // A scheduled route takes its name from its route: it keeps it.
  myStack.push(new KwECmdTaskRename(myItem, QStringLiteral("Other")));
  EXPECT_EQ(myItem->taskName(), "Patrol");
}
