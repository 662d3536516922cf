// Routes as goal lists, route lists with their patrol state, and copies of
// routes.

#include <gtest/gtest.h>

#include "RyQDataProducer.h"
#include "RyQGoalData.h"
#include "RyQGoalTaskData.h"
#include "RyQHasRobotId.h"
#include "RyQMapData.h"
#include "RyQMapDataTestUtil.h"
#include "RyQPoseData.h"
#include "RyQRouteData.h"
#include "RyQRouteListData.h"
#include "RyQTaskListData.h"

using RyQMapDataTestUtil::runEvents;

namespace {

/// A robot's route-list producer: it knows its robot.
class FakeRouteListProducer : public RyQDataProducer, public RyQHasRobotId
{
public:
  // Nothing runs behind this producer, so there is nothing to stop; pausing merely flips a flag.
  void stopProduction() override {}
  void pause() override { myIsPaused = true; }
  void resume() override { myIsPaused = false; }
  bool isPaused() override { return myIsPaused; }
  // Differs from the id 5 that the test passes to the list, so that the two sources of an id can
  // be told apart.
  int robotId() override { return 17; }
  bool myIsPaused = false;
};

// A plain helper that tests create as a local, not a gtest fixture class. It owns the goals and
// the route.
struct RouteFixture
{
  // The third goal shares its name with the first but lies elsewhere, which lets a test see which
  // of the two a search by name finds.
  RouteFixture()
    : myG1(new RyQGoalData("G1", 0, 0, false, 0, RyQPoseData::HEADING_OPTIONAL)),
      myG2(new RyQGoalData("G2", 0, 0, false, 0, RyQPoseData::HEADING_OPTIONAL)),
      myOtherG1(new RyQGoalData("G1", 5, 5, false, 0, RyQPoseData::HEADING_OPTIONAL)),
      myRoute(new RyQRouteData("Patrol", nullptr))
  {
  }
  // The route goes first, while the goals its steps refer to still exist. A test that deletes a
  // goal itself has to null the pointer, as deleting null does nothing.
  ~RouteFixture()
  {
    delete myRoute;
    delete myG1;
    delete myG2;
    delete myOtherG1;
    runEvents();
  }
  // A failed ASSERT leaves only this function and not the calling test. Once the step is accepted,
  // the tests do not delete it.
  void addStep(RyQTaskData *task) { ASSERT_TRUE(myRoute->taskList(0)->append(task, false)); }

  RyQGoalData *myG1;
  RyQGoalData *myG2;
  RyQGoalData *myOtherG1;
  RyQRouteData *myRoute;
};

} // namespace

TEST(RyQRouteDataTest, RouteWithoutStepsHasNoGoalsAndReportsNothing)
{
  RouteFixture f;
  // Declared after the fixture, so reports from building the route would not be counted.
  RyQTestWarnings messages;
  EXPECT_EQ(f.myRoute->goalCount(), 0);
  EXPECT_TRUE(f.myRoute->goals().isEmpty());
  EXPECT_EQ(f.myRoute->findGoal("G1"), nullptr);
  EXPECT_TRUE(f.myRoute->isRouteGoalList());
  EXPECT_TRUE(messages.warnings().isEmpty());
  EXPECT_EQ(f.myRoute->objectName(), QString("Route Data"));
}

TEST(RyQRouteDataTest, GoalsAreTheGoalStepsInOrder)
{
  RouteFixture f;
  // A step that is not a goal: the route holds it, but the goal count stays at 0.
  f.addStep(new RyQTaskData("say", "", "", 0, nullptr));
  EXPECT_EQ(f.myRoute->goalCount(), 0);
  f.addStep(new RyQGoalTaskData(f.myG2));
  f.addStep(new RyQGoalTaskData(f.myG1));
  f.addStep(new RyQGoalTaskData(f.myOtherG1));
  EXPECT_EQ(f.myRoute->goalCount(), 3);
  EXPECT_EQ(f.myRoute->goals(), QList<RyQCoordDataSubject *>({f.myG2, f.myG1, f.myOtherG1}));
  // Two steps have a goal of this name, and the earlier one is found. The next check shows that
  // upper and lower case matter.
  EXPECT_EQ(f.myRoute->findGoal("G1"), f.myG1);
  EXPECT_EQ(f.myRoute->findGoal("g1"), nullptr);

  // A goal step that lost its goal is skipped with a report.
  delete f.myG2;
  f.myG2 = nullptr;
  RyQTestWarnings messages;
  // The step itself stays in the route; only its missing goal is left out, so two of three remain.
  EXPECT_EQ(f.myRoute->goals(), QList<RyQCoordDataSubject *>({f.myG1, f.myOtherG1}));
  EXPECT_EQ(messages.assertCount("(goalTask != NULL) && (goalTask->goalData() != NULL)"), 1);
}

TEST(RyQRouteDataTest, CloneIsAnIndependentInitializedRoute)
{
  RouteFixture f;
  f.addStep(new RyQGoalTaskData(f.myG1));
  // clone() returns a more general type, so the cast also checks that the copy is a route.
  RyQRouteData *copy = qobject_cast<RyQRouteData *>(f.myRoute->clone());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isInitialized());
  EXPECT_EQ(copy->taskName(), QString("Patrol"));
  // The copy refers to the same goal objects, while its list of steps is its own.
  EXPECT_EQ(copy->goals(), QList<RyQCoordDataSubject *>({f.myG1}));
  EXPECT_NE(copy->taskList(0), f.myRoute->taskList(0));

  copy->taskList(0)->append(new RyQGoalTaskData(f.myG2), false);
  EXPECT_EQ(copy->goalCount(), 2);
  EXPECT_EQ(f.myRoute->goalCount(), 1);
  // The copy belongs to the test and goes before the fixture deletes the goals it refers to.
  delete copy;
}

TEST(RyQRouteDataTest, RouteListKeepsUniqueRoutes)
{
  RyQMapData map(RyQNullableString(QString("a.map")));
  // Obtained from the map and not created here, so the test does not delete it.
  RyQRouteListData *routes =
      qobject_cast<RyQRouteListData *>(map.taskList(RyQMapData::ROUTE_LIST));
  ASSERT_NE(routes, nullptr);
  EXPECT_EQ(routes->taskListName(), QString("Routes"));
  EXPECT_EQ(routes->objectName(), QString("Route List Data"));
  EXPECT_EQ(routes->robotId(), 0);
  EXPECT_EQ(routes->ownerRobotId(), 0);
  EXPECT_EQ(routes->routeListProducer(), nullptr);

  RyQRouteData *morning = new RyQRouteData("Morning", &map);
  ASSERT_TRUE(routes->append(morning, false));
  ASSERT_TRUE(routes->append(new RyQRouteData("Evening", &map), false));
  RyQRouteData *duplicate = new RyQRouteData("Morning", &map);
  // A refused route is not taken over, which is why the test deletes it itself.
  EXPECT_FALSE(routes->append(duplicate, false));
  delete duplicate;
  EXPECT_EQ(routes->routeNames(), QStringList({"Morning", "Evening"}));
  EXPECT_EQ(routes->routes().size(), 2);
  EXPECT_EQ(routes->findRoute("Morning"), morning);
  EXPECT_EQ(routes->findRoute("Night"), nullptr);
  runEvents();
}

TEST(RyQRouteDataTest, PatrolStateIsStoredAndAlwaysAnnounced)
{
  RyQRouteListData routes(nullptr, nullptr);
  // One log for three signals, so that their order relative to each other can be checked too.
  QStringList log;
  QObject::connect(&routes, &RyQRouteListData::routeInProgressChanged,
                   [&](const QString &name, int value) {
                     log.append(QString("route %1 %2").arg(name).arg(value));
                   });
  QObject::connect(&routes, &RyQRouteListData::goalInProgressChanged,
                   [&](const QString &name) { log.append("goal " + name); });
  QObject::connect(&routes, &RyQRouteListData::routeResumableChanged,
                   [&](const QString &name, bool isResumable) {
                     log.append(QString("resumable %1 %2").arg(name).arg(isResumable));
                   });
  EXPECT_EQ(routes.routeInProgressValue(), -1);
  EXPECT_FALSE(routes.isRouteInProgress(""));

  routes.setRouteInProgress("Morning", 2, true);
  // The same state once more on purpose: it is expected twice in the log, so the list does not
  // suppress repeats.
  routes.setRouteInProgress("Morning", 2, true);
  routes.setGoalInProgress("G1");
  routes.setRouteResumable("Evening", true);
  // The setters only queue their announcements; nothing arrives before the events run.
  EXPECT_TRUE(log.isEmpty());
  runEvents();
  EXPECT_EQ(log, QStringList({"route Morning 2", "route Morning 2", "goal G1",
                              "resumable Evening 1"}));
  EXPECT_TRUE(routes.isRouteInProgress("Morning"));
  EXPECT_FALSE(routes.isRouteInProgress("Evening"));
  EXPECT_TRUE(routes.isRouteResumable("Evening"));
  EXPECT_EQ(routes.goalInProgress(), QString("G1"));

  // An empty name is never in progress, even when the stored one is empty.
  routes.setRouteInProgress("", 0, true);
  EXPECT_FALSE(routes.isRouteInProgress(""));
  routes.setRouteResumable("", true);
  EXPECT_FALSE(routes.isRouteResumable(""));
  // Delivers the last announcements while the log, which is destroyed before the list, still
  // exists.
  runEvents();
}

TEST(RyQRouteDataTest, RobotRouteListAnswersWithItsProducersRobot)
{
  FakeRouteListProducer producer;
  // The owner's id is the 5 given here, while robotId() comes from the producer and answers 17.
  RyQRouteListData routes(5, &producer);
  EXPECT_EQ(routes.ownerRobotId(), 5);
  EXPECT_EQ(routes.robotId(), 17);
  EXPECT_EQ(routes.routeListProducer(), &producer);
  EXPECT_EQ(routes.getProducer(), &producer);
  EXPECT_TRUE(routes.isPauseProducerWithoutListeners());

  RyQTestWarnings messages;
  RyQRouteListData orphan(6, nullptr);
  EXPECT_EQ(messages.assertCount("producer != NULL"), 1);
  // Without a producer the answer is 0 and not the owner's 6.
  EXPECT_EQ(orphan.robotId(), 0);
  runEvents();
}
