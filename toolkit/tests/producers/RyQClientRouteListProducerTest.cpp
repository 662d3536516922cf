// The route list producer: the routes of a robot asked for once and again
// whole on every announcement, patrol state where the server offers it,
// the download status lines, and route packets cut short refused.

#include <gtest/gtest.h>

#include "RyNetPacket.h"
#include "RyQClientRouteListProducer.h"
#include "RyQDataProducer.h"
#include "RyQDownloadStatusData.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQLogLines.h"
#include "RyQRouteData.h"
#include "RyQRouteListData.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace {

// Plays the robot's side of a route download: a test offers commands, takes the route list data,
// which sends the first requests, then delivers hand-built packets and compares the list with
// them. A route travels as one getRoutes packet, and a getRoutes packet with nothing in it ends
// the list. The commands have to be offered before the list data is taken, because the requests
// are expected as soon as that call returns. The tests deliver posted events between sending
// packets and reading most results.
void pump()
{
  // More than one round, so that an event posted while another is handled still has a later round
  // to arrive in.
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

// The name comes first and the goals follow with no count between them, so the reader learns the
// number of goals only from where the packet ends. {"Kitchen", "Lab"} after "Patrol" makes three
// strings.
RyNetPacket routePacket(const char *name, std::initializer_list<const char *> goals)
{
  RyNetPacket packet;
  packet.writeString(name);
  for (const char *goal : goals)
    packet.writeString(goal);
  return packet;
}

void deliverRoute(RyQTestClient *client, const char *name,
                  std::initializer_list<const char *> goals)
{
  RyNetPacket packet = routePacket(name, goals);
  client->deliver("getRoutes", &packet);
}

// An empty packet is the end mark. It differs from a route without goals, which still carries its
// name: deliverRoute(client, "Empty", {}) writes one string.
void deliverEnd(RyQTestClient *client)
{
  RyNetPacket end;
  client->deliver("getRoutes", &end);
}

// Reads the route's first task list only. A task that is not a goal task, or has no goal, gives
// "?" instead of being skipped, so a wrong step shows up at its place in the comparison. The route
// must not be null.
QStringList goalNames(RyQRouteData *route)
{
  QStringList names;
  RyQTaskListData *steps = route->taskList(0);
  for (int i = 0; i < steps->count(); ++i)
  {
    auto *task = qobject_cast<RyQGoalTaskData *>(steps->task(i));
    names << (task != nullptr && task->goalData() != nullptr ? task->goalData()->goalName()
                                                               : QString("?"));
  }
  return names;
}

} // namespace

TEST(RyQClientRouteListProducer, RoutesArriveInOrderAndAnUpdateRebuildsTheListOnce)
{
  RyQTestWarnings warnings;
  RyLogLines log;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  // Both commands are offered here because the list data sends one request for the routes and a
  // separate subscription for the announcements.
  toolkit->offer({"getRoutes", "routesUpdated"});
  RyQTestClient *client = toolkit->client();
  RyQRouteListData *routes = toolkit->getRouteListData();
  ASSERT_NE(routes, nullptr);
  EXPECT_EQ(routes->objectName(), "Route List Data");
  EXPECT_EQ(routes->robotId(), toolkit->robotId());
  EXPECT_EQ(client->sentOnce("getRoutes").size(), 1u);
  int interval = 0;
  EXPECT_EQ(client->requests("routesUpdated", &interval), 1);
  EXPECT_EQ(interval, -1);

  deliverRoute(client, "Patrol", {"Kitchen", "Lab", "Dock"});
  deliverRoute(client, "Empty", {});
  // A route without a name costs only itself: it leaves one assertion warning, and the two routes
  // before it are still listed after the end.
  deliverRoute(client, "", {"Nowhere"});
  pump();
  EXPECT_FALSE(routes->isInitialized()) << "not before the end of the list";
  deliverEnd(client);
  pump();
  EXPECT_TRUE(routes->isInitialized());
  EXPECT_EQ(routes->routeNames(), QStringList({"Patrol", "Empty"}));
  EXPECT_EQ(goalNames(routes->findRoute("Patrol")), QStringList({"Kitchen", "Lab", "Dock"}));
  EXPECT_EQ(routes->findRoute("Empty")->taskList(0)->count(), 0);
  EXPECT_EQ(warnings.assertCount("!RyQ::isStringEmpty(routeName)"), 1);
  EXPECT_TRUE(log.contains("Routes ended"));
  RyQDownloadStatusData *status = toolkit->getDownloadStatusData();
  pump();
  EXPECT_TRUE(status->getDownloadInfo().isEmpty()) << "the first download is not reported";

  // Two announcements during one download lead to one more download.
  RyNetPacket updated;
  client->deliver("routesUpdated", &updated);
  pump();
  EXPECT_EQ(client->sentOnce("getRoutes").size(), 2u);
  EXPECT_EQ(routes->count(), 0) << "the list is emptied for the new download";
  client->deliver("routesUpdated", &updated);
  client->deliver("routesUpdated", &updated);
  pump();
  EXPECT_EQ(client->sentOnce("getRoutes").size(), 2u);
  deliverRoute(client, "Night", {"Door"});
  deliverEnd(client);
  pump();
  // The two announcements that came during the second download are answered here, at its end, by
  // one request. The count runs 1, 2, 3 and stays at 3 after the next end, so nothing is left over
  // to ask for.
  EXPECT_EQ(client->sentOnce("getRoutes").size(), 3u);
  // The same name with one goal more tells the third download from the second: the list must hold
  // one Night with two goals, not two Nights or the older single goal.
  deliverRoute(client, "Night", {"Door", "Window"});
  deliverEnd(client);
  pump();
  EXPECT_EQ(client->sentOnce("getRoutes").size(), 3u);
  EXPECT_EQ(routes->routeNames(), QStringList({"Night"}));
  EXPECT_EQ(goalNames(routes->findRoute("Night")), QStringList({"Door", "Window"}));
  const QStringList lines = status->getDownloadInfo();
  // Downloads two and three give one line of each kind. The first is silent, and the three
  // announcements do not make three lines.
  EXPECT_EQ(lines.filter("Routes updated").size(), 2) << lines.join("|").toStdString();
  EXPECT_EQ(lines.filter("Routes download complete").size(), 2) << lines.join("|").toStdString();
}

TEST(RyQClientRouteListProducer, ARoutePacketCutShortIsRefusedWhole)
{
  RyLogLines log;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getRoutes"});
  RyQTestClient *client = toolkit->client();
  RyQRouteListData *routes = toolkit->getRouteListData();
  ASSERT_NE(routes, nullptr);

  // The last goal's name has no end: the packet ends inside it.
  RyNetPacket cut;
  // A whole name and a whole goal come before the cut, so a reader that kept what it had read so
  // far would list Broken with one goal.
  cut.writeString("Broken");
  cut.writeString("Kitchen");
  // Raw bytes carry no ending NUL, unlike writeString().
  cut.writeBytes("Garb", 4);
  client->deliver("getRoutes", &cut);
  deliverRoute(client, "Good", {"Kitchen"});
  deliverEnd(client);
  pump();
  // The refusal covers one packet, not the download: the route after it is taken and the end still
  // counts.
  EXPECT_EQ(routes->routeNames(), QStringList({"Good"}));
  EXPECT_TRUE(log.contains("refused a route packet"));
}

TEST(RyQClientRouteListProducer, PatrolStateIsAskedOnceThenFollowedWhileListened)
{
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getRoutes", "routesUpdated", "patrolInProgress", "gotoGoalInProgress",
                  "patrolResumable"});
  RyQTestClient *client = toolkit->client();
  RyQRouteListData *routes = toolkit->getRouteListData();
  ASSERT_NE(routes, nullptr);
  RyQDataProducer *producer = routes->routeListProducer();
  ASSERT_NE(producer, nullptr);
  for (const char *name : {"patrolInProgress", "gotoGoalInProgress", "patrolResumable"})
  {
    EXPECT_EQ(client->sentOnce(name).size(), 1u) << name;
    EXPECT_EQ(client->requests(name), 0) << name << " is not subscribed before a listener";
  }
  EXPECT_TRUE(producer->isPaused());

  // The routes are complete with this, but the list waits for all three state answers too. They
  // come one by one below, and the list is still not initialized after the second.
  deliverEnd(client);
  pump();
  EXPECT_FALSE(routes->isInitialized()) << "the patrol state has not answered yet";
  RyNetPacket inProgress;
  inProgress.writeString("Patrol");
  // This number is the one read back through routeInProgressValue().
  inProgress.writeInt32(3);
  inProgress.writeUInt8(0);
  inProgress.writeUInt8(1);
  client->deliver("patrolInProgress", &inProgress);
  RyNetPacket gotoGoal;
  gotoGoal.writeString("Lab");
  client->deliver("gotoGoalInProgress", &gotoGoal);
  EXPECT_FALSE(routes->isInitialized());
  RyNetPacket resumable;
  resumable.writeString("Night");
  resumable.writeUInt8(1);
  client->deliver("patrolResumable", &resumable);
  pump();
  EXPECT_TRUE(routes->isInitialized());
  EXPECT_TRUE(routes->isRouteInProgress("Patrol"));
  EXPECT_EQ(routes->routeInProgressValue(), 3);
  EXPECT_EQ(routes->goalInProgress(), "Lab");
  EXPECT_TRUE(routes->isRouteResumable("Night"));

  // Resumed once, paused twice: one subscription, one stop.
  producer->resume();
  producer->resume();
  int interval = 0;
  EXPECT_EQ(client->requests("patrolInProgress", &interval), 1);
  EXPECT_EQ(interval, -1);
  // Resuming asks for the present state once more besides subscribing: one request at creation and
  // one now. If the second resume() acted too, there would be three.
  EXPECT_EQ(client->sentOnce("gotoGoalInProgress").size(), 2u);
  producer->pause();
  producer->pause();
  EXPECT_TRUE(producer->isPaused());
  for (const char *name : {"patrolInProgress", "gotoGoalInProgress", "patrolResumable"})
    EXPECT_EQ(client->stops(name), 1) << name;
}

// A route list past the producer's bound of routes and goals is refused:
// emptied, its rest ignored, the failure logged and in the download status;
// the next download within the bound is taken.
TEST(RyQClientRouteListProducer, AListPastTheBoundIsRefused)
{
  RyLogLines log;
  RyQTestNet net;
  RyQTestNetToolkit *toolkit = net.toolkit.get();
  toolkit->offer({"getRoutes", "routesUpdated"});
  RyQTestClient *client = toolkit->client();
  RyQRouteListData *routes = toolkit->getRouteListData();
  ASSERT_NE(routes, nullptr);
  // The bound is set on the concrete producer, hence the cast. It has to be set before the first
  // route is delivered.
  auto *producer = dynamic_cast<RyQClientRouteListProducer *>(toolkit->getRouteListProducer());
  ASSERT_NE(producer, nullptr);
  producer->setMaxItems(5);
  deliverRoute(client, "A", {"g1", "g2"});
  deliverRoute(client, "B", {"g3"});
  pump();
  EXPECT_EQ(routes->count(), 2) << "five routes and goals are within the bound";
  // Routes and goals count alike: A with two goals is 3, B with one makes 5, and C makes 6
  // although it has no goals.
  deliverRoute(client, "C", {});
  // D and the end come after the refusal. They must neither refill the list, nor mark it
  // initialized, nor log the refusal again.
  deliverRoute(client, "D", {"g4"});
  deliverEnd(client);
  pump();
  EXPECT_EQ(routes->count(), 0);
  EXPECT_FALSE(routes->isInitialized());
  EXPECT_EQ(log.count("refused the route list: it holds more than 5 routes and goals"), 1);
  const QStringList info = toolkit->getDownloadStatusData()->getDownloadInfo();
  ASSERT_EQ(info.size(), 1);
  EXPECT_TRUE(info[0].endsWith(" - Routes download failed: the robot sent more than 5 routes "
                               "and goals"))
      << info[0].toStdString();

  RyNetPacket updated;
  client->deliver("routesUpdated", &updated);
  pump();
  EXPECT_EQ(client->sentOnce("getRoutes").size(), 2u);
  // The count has to begin anew with each download: Night and Door are 2 of 5, but added to the
  // refused 6 they would be past the bound.
  deliverRoute(client, "Night", {"Door"});
  deliverEnd(client);
  pump();
  EXPECT_EQ(routes->routeNames(), QStringList({"Night"}));
  EXPECT_TRUE(routes->isInitialized());
}
