// Schedule items (route groups, scheduled routes, scheduled tasks), their
// ordering by time, and schedules with their item lists.

#include <gtest/gtest.h>

#include <QPointer>

#include "RyConfigArg.h"
#include "RyQMacroRefTaskData.h"
#include "RyQMapDataTestUtil.h"
#include "RyQRouteData.h"
#include "RyQSchedGroupData.h"
#include "RyQSchedItemList.h"
#include "RyQSchedRouteData.h"
#include "RyQSchedTaskData.h"
#include "RyQSchedTaskListData.h"
#include "RyQScheduleData.h"
#include "RyQTaskListData.h"

using RyQMapDataTestUtil::runEvents;

namespace {

// A time of day with a null date. Such a QDateTime is not valid in Qt's sense, but the items here
// are compared and sorted by it all the same.
QDateTime at(int hour, int minute) { return QDateTime(QDate(), QTime(hour, minute)); }

/// Counts the item signals of a schedule item.
struct ItemLog
{
  // A template because the signals are connected through the item's own class, which may be a
  // scheduled route or a route group. The lambdas hold this log's address, so it must not be
  // copied or moved and has to be alive whenever events are delivered.
  template <typename Item>
  explicit ItemLog(Item *item)
  {
    QObject::connect(item, &Item::timeChanged, [this]() { myEntries.append("time"); });
    QObject::connect(item, &Item::durationChanged,
                     [this](int d) { myEntries.append(QString("duration %1").arg(d)); });
    QObject::connect(item, &Item::statusChanged,
                     [this](int s) { myEntries.append(QString("status %1").arg(s)); });
    QObject::connect(item, &RyQDataSubject::dataChanged, [this]() { ++myDataChangedCount; });
  }
  QStringList myEntries;
  // Counted apart from the entries, because one such signal may stand for several changes.
  int myDataChangedCount = 0;
};

} // namespace

TEST(RyQScheduleDataTest, ItemValuesAreAnnouncedOncePerChange)
{
  RyQRouteData route("Morning", nullptr);
  // With no duration given, a scheduled route starts at 60.
  RyQSchedRouteData item(&route, at(9, 0));
  ItemLog log(&item);
  runEvents();
  EXPECT_TRUE(log.myEntries.isEmpty());
  EXPECT_EQ(item.time(), at(9, 0));
  EXPECT_EQ(item.duration(), 60);
  EXPECT_EQ(item.status(), 0);

  // Each value is set twice; the repeat must not add a second entry to the log.
  item.setTime(at(10, 0));
  item.setTime(at(10, 0));
  item.setDuration(30);
  item.setDuration(30);
  item.setStatus(RyQHasSchedTime::STATUS_IN_PROGRESS);
  item.setStatus(RyQHasSchedTime::STATUS_IN_PROGRESS);
  // This and the first reported time are stored without an entry of their own in the log.
  item.setFixedDuration(true);
  item.setFirstReportedTime(at(10, 5));
  runEvents();
  EXPECT_EQ(log.myEntries, QStringList({"time", "duration 30", "status 3"}));
  // Seven signals could have come from the setters' changes and repeats, but the general one is
  // expected once for the whole batch.
  EXPECT_EQ(log.myDataChangedCount, 1);
  EXPECT_TRUE(item.isFixedDuration());
  EXPECT_EQ(item.firstReportedTime(), at(10, 5));
  EXPECT_TRUE(item.secondReportedTime().isNull());
}

TEST(RyQScheduleDataTest, RouteGroupKindFollowsItsTwoFlags)
{
  RyQSchedGroupData group(at(8, 0), nullptr);
  ItemLog log(&group);
  struct Case
  {
    bool isOrdered;
    bool isContinuous;
    QString name;
    QString displayName;
  };
  // The group is not reset between rows, so they also test the transitions. In the fourth row the
  // group is no longer ordered but still a loop, as continuous outweighs ordered. The last row
  // repeats the second to show that clearing the flag leads back from a loop to a list.
  const Case cases[] = {{false, false, "Route Group", "Random Route Group"},
                        {true, false, "Route List", "Ordered Route List"},
                        {true, true, "Route Loop", "Continuous Route Loop"},
                        {false, true, "Route Loop", "Continuous Route Loop"},
                        {true, false, "Route List", "Ordered Route List"}};
  for (const Case &c : cases)
  {
    group.setOrdered(c.isOrdered);
    group.setContinuous(c.isContinuous);
    EXPECT_EQ(group.taskName(), c.name);
    EXPECT_EQ(group.displayName(), c.displayName);
    // The inner list has to follow the group's kind, not just keep the name it was created with.
    EXPECT_EQ(group.taskList(0)->displayName(), c.displayName);
    EXPECT_EQ(group.taskList(0)->itemTypeName(), QString("Route"));
    // Only a continuous loop has a fixed duration.
    EXPECT_EQ(group.isFixedDuration(), c.isContinuous);
  }
  EXPECT_EQ(group.duration(), 60);
  EXPECT_FALSE(group.getMacroFlag());
  EXPECT_EQ(group.taskList(1), nullptr);
  runEvents();
  // Changing the kind is not a change of time, duration or status.
  EXPECT_TRUE(log.myEntries.isEmpty());
}

TEST(RyQScheduleDataTest, RouteGroupAcceptsRoutesOnly)
{
  RyQRouteData route("Morning", nullptr);
  RyQSchedGroupData group(QDateTime(), nullptr);
  RyQSchedGroupData otherGroup(QDateTime(), nullptr);
  RyQSchedRouteData scheduledRoute(&route, QDateTime());
  RyQMacroRefTaskData reference(&route);
  RyQTaskData task("say", "", "", 0, nullptr);
  // Only the route itself passes. A scheduled route or a reference to the same route is refused,
  // although both lead to it.
  EXPECT_TRUE(group.isTaskAllowed(&route));
  EXPECT_FALSE(group.isTaskAllowed(&scheduledRoute));
  EXPECT_FALSE(group.isTaskAllowed(&reference));
  EXPECT_FALSE(group.isTaskAllowed(&task));
  EXPECT_FALSE(group.isTaskAllowed(&otherGroup));
  runEvents();
}

TEST(RyQScheduleDataTest, ItemsSortByStartTime)
{
  RyQRouteData route("Morning", nullptr);
  // Two items share nine o'clock, so the comparison can also be checked for a tie.
  RyQSchedRouteData nine(&route, at(9, 0));
  RyQSchedRouteData halfPastEight(&route, at(8, 30));
  RyQSchedRouteData alsoNine(&route, at(9, 0));
  RyQSchedItemList items;
  items.append(&nine);
  items.append(&halfPastEight);
  items.append(&alsoNine);
  items.sort();
  EXPECT_EQ(items.first(), &halfPastEight);
  EXPECT_EQ(RyQSchedItemList::compareItems(&nine, &alsoNine), 0);
  // The difference in seconds, first minus second: 8:30 is 30 minutes before 9:00, and 30 * 60
  // gives -1800.
  EXPECT_EQ(RyQSchedItemList::compareItems(&halfPastEight, &nine), -1800);

  RyQSchedRouteData quarterToNine(&route, at(8, 45));
  // inSort() relies on the list being sorted already, which the sort() above provides. 8:45 falls
  // between 8:30 and the two nines, thus at index 1.
  items.inSort(&quarterToNine);
  EXPECT_EQ(items.at(1), &quarterToNine);

  RyQTestWarnings messages;
  // A null item is reported and compares as equal, so a result of 0 alone does not prove equal
  // times.
  EXPECT_EQ(RyQSchedItemList::compareItems(nullptr, &nine), 0);
  EXPECT_EQ(messages.assertCount("(schedItem1 != NULL) && (schedItem2 != NULL)"), 1);
  runEvents();
}

TEST(RyQScheduleDataTest, ScheduledTaskKeepsItsOwnParameterValues)
{
  RyQTaskData definition("wait", "Wait a while", "Pause", 1, nullptr);
  RyConfigArg seconds("seconds", 10, "how long");
  definition.addParam(seconds);
  // Marks the definition's parameters as complete before an item is made from it.
  definition.setParamsInitialized(true);

  RyQSchedTaskData item(&definition, at(12, 0));
  EXPECT_EQ(item.taskName(), QString("wait"));
  EXPECT_EQ(item.description(), QString("Wait a while"));
  EXPECT_EQ(item.taskClasses(), QStringList({"Pause"}));
  // A scheduled task starts with 15, unlike the 60 of a scheduled route.
  EXPECT_EQ(item.duration(), 15);
  // Has to hold before front() is used, which is undefined on an empty list.
  ASSERT_EQ(item.params()->size(), 1u);

  // Changes the definition after the item was made. The item still answers 10, so it took its own
  // copy of the values.
  definition.params()->front().setInt(99);
  EXPECT_EQ(item.params()->front().getInt(), 10);

  RyQSchedTaskData *copy = qobject_cast<RyQSchedTaskData *>(item.clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->time(), at(12, 0));
  EXPECT_EQ(copy->params()->front().getInt(), 10);
  delete copy;
  runEvents();
}

TEST(RyQScheduleDataTest, ScheduledRouteFollowsItsRouteAndCannotBeCopiedWithoutIt)
{
  // On the heap, because the test deletes it while the item still refers to it.
  auto *route = new RyQRouteData("Morning", nullptr);
  RyQSchedRouteData item(route, at(7, 0));
  EXPECT_EQ(item.route(), route);
  EXPECT_EQ(item.taskName(), QString("Morning"));
  item.setStatus(RyQHasSchedTime::STATUS_COMPLETED);

  RyQSchedRouteData *copy = qobject_cast<RyQSchedRouteData *>(item.clone());
  ASSERT_NE(copy, nullptr);
  // The copy refers to the same route; what it copies is the schedule around it, such as the
  // status.
  EXPECT_EQ(copy->route(), route);
  EXPECT_EQ(copy->status(), RyQHasSchedTime::STATUS_COMPLETED);
  delete copy;

  RyQTestWarnings messages;
  RyQTaskData task("say", "", "", 0, nullptr);
  // A plain task is no route: the call is reported and the previous route stays in place.
  item.setRoute(&task);
  EXPECT_EQ(messages.assertCount("r != NULL"), 1);
  EXPECT_EQ(item.route(), route);

  delete route;
  // The item notices the deletion and answers null instead of keeping a dangling pointer.
  EXPECT_EQ(item.route(), nullptr);
  // Without a route there is nothing to build a copy around, so callers of clone() have to expect
  // null.
  EXPECT_EQ(item.clone(), nullptr);
  runEvents();
}

TEST(RyQScheduleDataTest, GroupCopyKeepsKindTimesAndRoutes)
{
  RyQRouteData route("Morning", nullptr);
  RyQSchedGroupData group(at(6, 0), nullptr);
  // This one flag decides the name "Route Loop" and the fixed duration that are checked on the
  // copy.
  group.setContinuous(true);
  group.setStatus(RyQHasSchedTime::STATUS_FAILED);
  // The list accepts a reference to a route, although the group's isTaskAllowed() refuses one when
  // asked directly.
  ASSERT_TRUE(group.taskList(0)->append(new RyQMacroRefTaskData(&route), false));

  RyQSchedGroupData *copy = qobject_cast<RyQSchedGroupData *>(group.clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isContinuous());
  EXPECT_EQ(copy->taskName(), QString("Route Loop"));
  EXPECT_EQ(copy->time(), at(6, 0));
  EXPECT_EQ(copy->status(), RyQHasSchedTime::STATUS_FAILED);
  EXPECT_TRUE(copy->isFixedDuration());
  ASSERT_EQ(copy->taskList(0)->count(), 1);
  EXPECT_EQ(copy->taskList(0)->task(0)->taskName(), QString("Morning"));
  // The steps are copied as well, so deleting the copy leaves the group's own step intact.
  EXPECT_NE(copy->taskList(0)->task(0), group.taskList(0)->task(0));

  RyQTestWarnings messages;
  RyQTaskData task("say", "", "", 0, nullptr);
  // A target without a schedule is reported and not treated as a group.
  group.copyTo(&task);
  EXPECT_EQ(messages.assertCount("targetSched != NULL"), 1);
  delete copy;
  runEvents();
}

TEST(RyQScheduleDataTest, ScheduleHoldsOnlyItemsAndAllowsRepeatedNames)
{
  RyQRouteData route("Morning", nullptr);
  RyQScheduleData schedule("Weekdays", "", false, nullptr);
  EXPECT_EQ(schedule.objectName(), QString("Schedule Data"));
  RyQTaskListData *items = schedule.taskList(0);
  ASSERT_NE(qobject_cast<RyQSchedTaskListData *>(items), nullptr);
  EXPECT_EQ(schedule.taskList(1), nullptr);
  // Names are not used as keys, which is what lets the same route be entered twice below.
  EXPECT_FALSE(items->isNameIndexed());
  EXPECT_TRUE(items->isOrdered());
  EXPECT_FALSE(items->isFlag0Set());

  EXPECT_TRUE(items->append(new RyQSchedRouteData(&route, at(8, 0)), false));
  EXPECT_TRUE(items->append(new RyQSchedRouteData(&route, at(14, 0)), false));
  EXPECT_EQ(items->count(), 2);

  RyQTestWarnings messages;
  // A route on its own has no start time and has to be wrapped in a scheduled route first. These
  // two are locals, which is fine since the list refuses them and does not take them over.
  RyQRouteData plainRoute("Evening", nullptr);
  RyQTaskData task("say", "", "", 0, nullptr);
  EXPECT_FALSE(items->append(&plainRoute, false));
  EXPECT_FALSE(items->insert(&task, 0, false));
  EXPECT_FALSE(schedule.isTaskAllowed(&task));
  // One report each for append(), insert() and isTaskAllowed().
  EXPECT_EQ(messages.assertCount("hasSchedTime != NULL"), 3);
  EXPECT_EQ(items->count(), 2);
  runEvents();
}

TEST(RyQScheduleDataTest, ItemStatusChangesAreRelayedUntilTheItemLeaves)
{
  RyQRouteData route("Morning", nullptr);
  RyQScheduleData schedule("Weekdays", "", false, nullptr);
  QList<int> relayed;
  QObject::connect(&schedule, &RyQScheduleData::itemStatusChanged,
                   [&](int status) { relayed.append(status); });
  RyQSchedRouteData *first = new RyQSchedRouteData(&route, at(8, 0));
  RyQSchedRouteData *second = new RyQSchedRouteData(&route, at(9, 0));
  schedule.taskList(0)->append(first, true);
  schedule.taskList(0)->append(second, true);

  // Asked before any change, so that the yes further down is known to come from the new status.
  EXPECT_FALSE(schedule.hasItemWithStatus(RyQHasSchedTime::STATUS_OVERDUE));
  first->setStatus(RyQHasSchedTime::STATUS_OVERDUE);
  second->setStatus(RyQHasSchedTime::STATUS_COMPLETED);
  runEvents();
  // The values of the two statuses just set, overdue and completed, in the order of the calls.
  EXPECT_EQ(relayed, QList<int>({2, 5}));
  EXPECT_TRUE(schedule.hasItemWithStatus(RyQHasSchedTime::STATUS_OVERDUE));

  // Removing every item disconnects them all.
  relayed.clear();
  // Empties the list without deleting the items: they are used again right after this and deleted
  // by the test.
  schedule.taskList(0)->clear(true, false);
  // A real change of status, which would be relayed if the connection still existed.
  first->setStatus(RyQHasSchedTime::STATUS_FAILED);
  second->setStatus(RyQHasSchedTime::STATUS_FAILED);
  runEvents();
  EXPECT_TRUE(relayed.isEmpty());
  delete first;
  delete second;
  runEvents();
}

TEST(RyQScheduleDataTest, DateChangesAreAnnouncedOnlyWhenTheDateChanges)
{
  RyQScheduleData holiday("Christmas", "", true, nullptr);
  int dateChanges = 0;
  int dataChanges = 0;
  QObject::connect(&holiday, &RyQScheduleData::dateChanged, [&]() { ++dateChanges; });
  QObject::connect(&holiday, &RyQDataSubject::dataChanged, [&]() { ++dataChanges; });
  // The date is null from the start, so this changes nothing even though the announcement is asked
  // for.
  holiday.setDate(QDate(), true);
  runEvents();
  // Neither count can be negative, so a sum of 0 means that both are 0.
  EXPECT_EQ(dateChanges + dataChanges, 0);

  // With false the date signal is left out, but the general one still comes once the events have
  // run.
  holiday.setDate(QDate(2026, 12, 25), false);
  runEvents();
  EXPECT_EQ(dateChanges, 0);
  EXPECT_EQ(dataChanges, 1);
  holiday.setDate(QDate(2026, 12, 26), true);
  // Checked before the events run: with true the date signal arrives during the call itself.
  EXPECT_EQ(dateChanges, 1);
  holiday.setDate(QDate(2026, 12, 26), true);
  EXPECT_EQ(dateChanges, 1);
  runEvents();
}

TEST(RyQScheduleDataTest, ScheduleCopiesKeepHolidayDateAndItemOrder)
{
  RyQRouteData route("Morning", nullptr);
  RyQScheduleData holiday("Christmas", "Closed", true, nullptr);
  holiday.setDate(QDate(2026, 12, 25), false);
  // Appended out of time order on purpose, 9:00, 8:00, 9:00, to show that copying does not sort.
  RyQSchedRouteData *late = new RyQSchedRouteData(&route, at(9, 0));
  RyQSchedRouteData *early = new RyQSchedRouteData(&route, at(8, 0));
  RyQSchedRouteData *alsoLate = new RyQSchedRouteData(&route, at(9, 0));
  // Tells this item from the other one at nine o'clock, which it could otherwise be mistaken for
  // in a copy.
  alsoLate->setDuration(5);
  holiday.taskList(0)->append(late, false);
  holiday.taskList(0)->append(early, false);
  holiday.taskList(0)->append(alsoLate, false);

  RyQScheduleData *copy = qobject_cast<RyQScheduleData *>(holiday.clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isHoliday());
  EXPECT_TRUE(copy->isInitialized());
  EXPECT_EQ(copy->date(), QDate(2026, 12, 25));
  EXPECT_EQ(copy->description(), QString("Closed"));
  ASSERT_EQ(copy->taskList(0)->count(), 3);
  // The time interface is a separate base of the item, reached from the task by dynamic_cast. The
  // item at 8:00 is still second.
  EXPECT_EQ(dynamic_cast<RyQHasSchedTime *>(copy->taskList(0)->task(1))->time(), at(8, 0));

  // Into a plain schedule the date goes, the holiday flag does not.
  RyQScheduleData plain("Plain", "", false, nullptr);
  // The target was made as no holiday and stays so; copyTo() hands over the date but not that
  // property.
  holiday.copyTo(&plain);
  EXPECT_EQ(plain.date(), QDate(2026, 12, 25));
  EXPECT_FALSE(plain.isHoliday());

  // The item list's own copy keeps the order, equal times included.
  RyQTaskListData *listCopy = holiday.taskList(0)->clone();
  ASSERT_EQ(listCopy->count(), 3);
  EXPECT_TRUE(listCopy->isInitialized());
  EXPECT_NE(qobject_cast<RyQSchedTaskListData *>(listCopy), nullptr);
  EXPECT_EQ(dynamic_cast<RyQHasSchedTime *>(listCopy->task(0))->time(), at(9, 0));
  // The duration of 5 shows that the last item is the one appended last and that the two equal
  // times did not change places.
  EXPECT_EQ(dynamic_cast<RyQHasSchedTime *>(listCopy->task(2))->duration(), 5);
  // The copied list belongs to the test, separately from the copied schedule deleted next.
  delete listCopy;
  delete copy;
  runEvents();
}
