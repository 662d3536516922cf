// The schedule a robot runs, as its server reports it: items of routes,
// groups and tasks (placeholders where the map lacks them), status
// changes, updates while a rebuild is under way, the scheduler's state
// and clock, and item packets cut short refused.

#include <gtest/gtest.h>

#include "RyConfigArg.h"
#include "RyNetPacket.h"
#include "RyQClientScheduleData.h"
#include "RyQHasSchedTime.h"
#include "RyQLogLines.h"
#include "RyQSchedGroupData.h"
#include "RyQRouteData.h"
#include "RyQSchedRouteData.h"
#include "RyQSchedTaskData.h"
#include "RyQTaskListData.h"
#include "RyQTestNetToolkit.h"

namespace {

// Runs several rounds of delivery, so that an event posted while one round is handled can still
// arrive in a later one before the test checks anything.
void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

// Writes the head that item packets and status changes share: id, start in seconds since the
// epoch, duration, status and two more numbers. The order and widths are those of the wire, so a
// change here shifts whatever is written after it. The casts cut silently: a duration must fit 16
// bits and a status 8.
void writeTimes(RyNetPacket *packet, int id, int start, int duration, int status)
{
  packet->writeInt32(id);
  packet->writeInt32(start);
  packet->writeInt16(static_cast<int16_t>(duration));
  packet->writeUInt8(static_cast<uint8_t>(status));
  // With both of these at -1, the item test below finds firstReportedTime() invalid.
  packet->writeInt32(-1);
  packet->writeInt32(-1);
}

// A complete item of the kind "Route": the shared head, the kind, then the name of the route. The
// same bytes also serve as a status change of an item the schedule doesn't know.
RyNetPacket routeItem(int id, const char *route)
{
  RyNetPacket packet;
  writeTimes(&packet, id, 1700000000, 30, 1);
  packet.writeString("Route");
  packet.writeString(route);
  return packet;
}

// Joins a test toolkit, its fake client and the schedule under test. The two pointers are borrowed
// from the toolkit. The schedule is null if the toolkit hands out another type, which is why tests
// assert it before they go on.
struct Net
{
  RyQTestNet net;
  RyQTestClient *client = nullptr;
  RyQClientScheduleData *schedule = nullptr;

  Net()
  {
    // The commands are offered before the schedule is fetched, so it finds them supported when it
    // sends its first requests.
    net.toolkit->offer({"getSchedule", "scheduleUpdated", "schedStatusChange",
                        "schedulerStateChange", "schedulerTime"});
    client = net.toolkit->client();
    schedule = qobject_cast<RyQClientScheduleData *>(net.toolkit->getScheduleData());
  }
  // Takes the packet by value, so what the receiver reads from it leaves the caller's packet as it
  // was.
  void deliver(const char *name, RyNetPacket packet) { client->deliver(name, &packet); }
  // A getSchedule packet with nothing in it marks the end of the schedule; until it comes, the
  // rebuild counts as under way.
  void end() { deliver("getSchedule", RyNetPacket()); }
};

// Reads the parameters as "name=value" under the task's lock, released under the same name it was
// taken with. The list is dereferenced unchecked, so the task must have parameters.
QStringList paramValues(RyQTaskData *task)
{
  QStringList values;
  task->lock("test");
  for (const RyConfigArg &p : *task->params())
    values << QString("%1=%2").arg(p.getName(), p.getString());
  task->unlock("test");
  return values;
}

} // namespace

TEST(RyQClientScheduleData, ItemsOfEveryKindWithPlaceholdersForWhatTheMapLacks)
{
  Net n;
  ASSERT_NE(n.schedule, nullptr);
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 1u) << "a robot without a map asks at once";
  EXPECT_EQ(n.client->sentOnce("schedulerStateChange").size(), 1u);

  n.deliver("getSchedule", routeItem(11, "Patrol"));
  RyNetPacket group;
  writeTimes(&group, 12, 1700003600, 60, 0);
  group.writeString("Group");
  // This byte is read back as isOrdered(). A second flag, isContinuous(), could follow the names
  // but is left out, and the item must still be accepted.
  group.writeUInt8(1);
  // The count has to match the names that follow: three here, and three tasks in the group's list
  // below.
  group.writeInt16(3);
  for (const char *name : {"A", "B", "C"})
    group.writeString(name);
  n.deliver("getSchedule", group);
  RyNetPacket task;
  writeTimes(&task, 13, 1700007200, 5, 0);
  task.writeString("Task");
  task.writeString("say");
  // Two values are announced and two follow, "hello there" and "loud"; the trailing byte is the
  // flag for a fixed duration.
  task.writeInt16(2);
  task.writeString("hello there");
  task.writeString("loud");
  task.writeUInt8(1);
  n.deliver("getSchedule", task);
  n.end();
  pump();

  RyQTaskListData *items = n.schedule->taskList(0);
  ASSERT_EQ(items->count(), 3);
  auto *route = dynamic_cast<RyQSchedRouteData *>(n.schedule->findItem(11));
  ASSERT_NE(route, nullptr);
  ASSERT_NE(route->route(), nullptr);
  EXPECT_EQ(route->route()->taskName(), "Patrol") << "a placeholder for a route the map lacks";
  EXPECT_EQ(route->duration(), 30);
  EXPECT_EQ(route->status(), 1);
  EXPECT_FALSE(route->firstReportedTime().isValid());
  auto *groupItem = dynamic_cast<RyQSchedGroupData *>(n.schedule->findItem(12));
  ASSERT_NE(groupItem, nullptr);
  EXPECT_TRUE(groupItem->isOrdered());
  EXPECT_FALSE(groupItem->isContinuous()) << "the packet ended before the flag";
  EXPECT_EQ(groupItem->taskList(0)->count(), 3);
  auto *taskItem = dynamic_cast<RyQSchedTaskData *>(n.schedule->findItem(13));
  ASSERT_NE(taskItem, nullptr);
  EXPECT_TRUE(taskItem->isFixedDuration());
  // The blank splits the first value over two parameters.
  EXPECT_EQ(paramValues(taskItem), QStringList({"Parameter1=hello", "Parameter2=there"}));

  // A status change of a known item changes its status, not its times.
  RyNetPacket change;
  // Start 1 and duration 99 are deliberately unlike the item's own, so taking them over would
  // show: status goes from 1 to 4 while the duration stays 30. For a known item the packet may end
  // after the head, with no kind or name.
  writeTimes(&change, 11, 1, 99, 4);
  n.deliver("schedStatusChange", change);
  pump();
  EXPECT_EQ(route->status(), 4);
  EXPECT_EQ(route->duration(), 30);
  EXPECT_EQ(items->count(), 3);
}

// The number of getSchedule requests sent so far tells how many rebuilds were started: 1 on
// connecting, 2 after "Weekend", 3 after the held updates and 4 after "Night".
TEST(RyQClientScheduleData, UpdatesDuringARebuildAreAppliedOnceItEnds)
{
  Net n;
  ASSERT_NE(n.schedule, nullptr);
  // Closes the first, empty schedule. Without it the "Weekend" update would be held back like the
  // three further down.
  n.end();
  pump();
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 1u);

  RyNetPacket update;
  update.writeString("Weekend");
  n.deliver("scheduleUpdated", update);
  pump();
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 2u);
  EXPECT_EQ(n.schedule->displayName(), "Weekend");

  // Three more while that schedule is coming: one rebuild after it, with
  // the last name.
  for (const char *name : {"A", "B", "_Tuesday"})
  {
    RyNetPacket more;
    more.writeString(name);
    n.deliver("scheduleUpdated", more);
  }
  n.deliver("getSchedule", routeItem(1, "Patrol"));
  pump();
  // Still 2, because the rebuild for "Weekend" has not ended; an item arriving in between does not
  // release the held updates.
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 2u);
  // The end releases the held updates as a single request: the count goes from 2 to 3, not to 5.
  n.end();
  pump();
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 3u);
  EXPECT_EQ(n.schedule->displayName(), "") << "a day's schedule has no name of its own";
  EXPECT_EQ(n.schedule->taskList(0)->count(), 0) << "emptied for the rebuild";
  // Ends the rebuild that the held updates caused; otherwise "Night" would be held too and the
  // count would stay at 3.
  n.end();
  pump();

  // Nothing is stuck: a later update starts a rebuild at once.
  RyNetPacket later;
  later.writeString("Night");
  n.deliver("scheduleUpdated", later);
  pump();
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 4u);
}

// Three things must arrive, in whatever order the server sends them: the end of the schedule, the
// clock and the state. Here the state comes last, and the check before it shows that the other two
// are not enough.
TEST(RyQClientScheduleData, InitializedOnceScheduleTimeAndStateHaveCome)
{
  Net n;
  ASSERT_NE(n.schedule, nullptr);
  n.end();
  RyNetPacket time;
  time.writeInt32(1700000000);
  n.deliver("schedulerTime", time);
  pump();
  EXPECT_FALSE(n.schedule->isInitialized());
  RyNetPacket state;
  // Two bytes, 1 and 0. Of the three flags checked below, just isPaused() becomes true.
  state.writeUInt8(1);
  state.writeUInt8(0);
  n.deliver("schedulerStateChange", state);
  pump();
  EXPECT_TRUE(n.schedule->isInitialized());
  EXPECT_TRUE(n.schedule->isPaused());
  EXPECT_FALSE(n.schedule->schedulerState2());
  EXPECT_FALSE(n.schedule->schedulerState3());
  EXPECT_EQ(n.schedule->schedulerTime().toSecsSinceEpoch(), 1700000000);
}

TEST(RyQClientScheduleData, ItemPacketsCutShortOrLyingAreRefused)
{
  RyLogLines log;
  Net n;
  ASSERT_NE(n.schedule, nullptr);
  RyNetPacket cut;
  // Only id and start, so the packet ends inside the shared head, before the duration.
  cut.writeInt32(5);
  cut.writeInt32(1700000000);
  n.deliver("getSchedule", cut);
  RyNetPacket liar;
  writeTimes(&liar, 6, 1700000000, 10, 0);
  liar.writeString("Group");
  liar.writeUInt8(0);
  // Claims 30000 names while a single one follows. The head was whole, so the log line can give
  // the item's id, 6.
  liar.writeInt16(30000);
  liar.writeString("A");
  n.deliver("getSchedule", liar);
  // A sound item after two refused ones must still be taken: a bad packet costs its own item, not
  // the rebuild.
  n.deliver("getSchedule", routeItem(7, "Patrol"));
  n.end();
  pump();
  EXPECT_EQ(n.schedule->taskList(0)->count(), 1);
  EXPECT_NE(n.schedule->findItem(7), nullptr);
  EXPECT_TRUE(log.contains("refused a schedule item cut short"));
  EXPECT_TRUE(log.contains("refused schedule item 6"));
}

// A schedule past the bound of items is refused (emptied, its rest and its
// end ignored, a log line says why); status changes of unknown items past
// the bound are dropped; the next rebuild within the bound is taken.
TEST(RyQClientScheduleData, AScheduleOrStatusChangesPastTheBoundAreRefused)
{
  RyLogLines log;
  Net n;
  ASSERT_NE(n.schedule, nullptr);
  n.schedule->setMaxItems(2);
  n.deliver("getSchedule", routeItem(1, "Patrol"));
  n.deliver("getSchedule", routeItem(2, "Patrol"));
  // Checked at exactly the bound: two items with a limit of 2 are accepted, so only the third is
  // too many.
  pump();
  EXPECT_EQ(n.schedule->taskList(0)->count(), 2);
  // Item 3 crosses the bound and empties the list, items 1 and 2 included. Item 4 and the end must
  // then neither add anything nor log a second time.
  n.deliver("getSchedule", routeItem(3, "Patrol"));
  n.deliver("getSchedule", routeItem(4, "Patrol"));
  n.end();
  pump();
  EXPECT_EQ(n.schedule->taskList(0)->count(), 0);
  EXPECT_EQ(n.schedule->findItem(1), nullptr);
  EXPECT_EQ(log.count("refused the schedule: it holds more than 2 items"), 1);

  RyNetPacket update;
  // An empty name still asks for a rebuild, which lifts the refusal.
  update.writeString("");
  n.deliver("scheduleUpdated", update);
  pump();
  EXPECT_EQ(n.client->sentOnce("getSchedule").size(), 2u);
  n.deliver("getSchedule", routeItem(5, "Patrol"));
  n.deliver("getSchedule", routeItem(6, "Patrol"));
  n.end();
  pump();
  EXPECT_EQ(n.schedule->taskList(0)->count(), 2);
  // Ids 7, 8 and 9 are unknown and the list already holds its 2 items, so all three are dropped,
  // with one log line between them.
  for (int id = 7; id < 10; ++id)
  {
    RyNetPacket change = routeItem(id, "Patrol");
    n.deliver("schedStatusChange", change);
  }
  pump();
  EXPECT_EQ(n.schedule->taskList(0)->count(), 2) << "unknown items past the bound are dropped";
  EXPECT_EQ(log.count("dropped status changes of unknown items"), 1);
}
