// The environment's map data registry: one map data per name, the map each
// robot uses, renames, and deletion through the event loop.

#include <gtest/gtest.h>

#include <QPointer>

#include "RyQMapData.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

// Every test gets a fixture of its own, so robot maps, map data and the automatic deletion flag
// never carry over from one test to the next.
class EnvMapDataTest : public ::testing::Test
{
protected:
  // Runs before myEnv is destroyed, so the registry can still be asked by name. A name without map
  // data gives a null pointer, and deleting that is harmless.
  void TearDown() override
  {
    // Some go here; the environment skips them when it ends and deletes
    // the rest itself.
    for (const char *name : {"a.map", "b.map", "c.map", ""})
      delete myEnv.getMapData(RyQNullableString(QString(name)));
    // Needs a call of its own: the "" in the loop is empty but not null, and the registry keeps
    // those two names apart.
    delete myEnv.getMapData(RyQNullableString());
    // Whatever the test or the deletes above have queued is delivered here, while the environment
    // still exists.
    ryqDeliverPostedEvents();
  }

  RyQTestEnv myEnv;
};

const RyQNullableString A_MAP(QStringLiteral("a.map"));
const RyQNullableString B_MAP(QStringLiteral("b.map"));

} // namespace

TEST_F(EnvMapDataTest, OneMapDataPerNameAndNullDiffersFromEmpty)
{
  // A local of the test body, so it is gone before TearDown deletes the map data that was made
  // with it.
  QObject producer;
  RyQMapData *data = myEnv.createMapData(A_MAP, &producer);
  ASSERT_NE(nullptr, data);
  EXPECT_EQ(A_MAP, data->mapId());
  {
    RyQTestWarnings messages;
    // A second creation under the same name reports the failed check but hands back the existing
    // object, so callers holding the first pointer keep sharing it.
    EXPECT_EQ(data, myEnv.createMapData(A_MAP, nullptr));
    EXPECT_EQ(1, messages.assertCount("mapData == NULL"));
  }
  EXPECT_EQ(data, myEnv.getMapData(A_MAP));
  EXPECT_EQ(nullptr, myEnv.getMapData(B_MAP));

  RyQMapData *nullData = myEnv.createMapData(RyQNullableString(), nullptr);
  RyQMapData *emptyData = myEnv.createMapData(RyQNullableString(QString("")), nullptr);
  // An empty name is a name of its own: the null and the empty map data exist side by side, and
  // each look-up below must find its own.
  EXPECT_NE(nullData, emptyData);
  EXPECT_EQ(nullData, myEnv.getMapData(RyQNullableString()));
  EXPECT_EQ(emptyData, myEnv.getMapData(RyQNullableString(QString(""))));
}

TEST_F(EnvMapDataTest, RobotsRecordTheirMapEvenBeforeItHasData)
{
  // The name is recorded per robot, independent of map data, which is why the name look-up
  // succeeds while the data look-up gives null.
  myEnv.setRobotMap(1, B_MAP);
  EXPECT_EQ(B_MAP, myEnv.getRobotMapName(1));
  EXPECT_EQ(nullptr, myEnv.getRobotMapData(1));
  // A robot that was never given a map has a null name.
  EXPECT_TRUE(myEnv.getRobotMapName(2).isNull());
  {
    RyQTestWarnings messages;
    // There is no map data to release robot 1 from, so the call only logs a debug line and leaves
    // the recorded name in place.
    myEnv.clearRobotMap(1);
    EXPECT_EQ(1, messages.debugs().filter("RyQEnv::clearRobotMap(1) ").size());
  }
  EXPECT_EQ(B_MAP, myEnv.getRobotMapName(1)) << "kept without data";

  RyQMapData *data = myEnv.createMapData(A_MAP, nullptr);
  myEnv.setRobotMap(1, A_MAP);
  myEnv.setRobotMap(2, A_MAP);
  // Setting the same map again must not count the robot twice: robots 1 and 2 make 2, not 3.
  myEnv.setRobotMap(2, A_MAP);
  EXPECT_EQ(2, data->robotIdCount());
  EXPECT_EQ(data, myEnv.getRobotMapData(2));
  // This time the map has data, so the robot is taken off it (2 becomes 1) and its recorded name
  // is forgotten, unlike in the clear above.
  myEnv.clearRobotMap(2);
  EXPECT_EQ(1, data->robotIdCount());
  EXPECT_TRUE(myEnv.getRobotMapName(2).isNull());
}

TEST_F(EnvMapDataTest, AutomaticDeletionWaitsForTheLastRobotAndTheEventLoop)
{
  myEnv.setAutoDeleteMapData(true);
  // A QPointer turns null when its object is destroyed, so the test can see the deletion without
  // touching freed memory.
  QPointer<RyQMapData> data = myEnv.createMapData(A_MAP, nullptr);
  myEnv.setRobotMap(1, A_MAP);
  myEnv.setRobotMap(2, A_MAP);
  RyQSignalSpy aboutToDelete(&myEnv, &RyQEnv::aboutToDeleteMapData);

  // One of two robots leaves, so the map is still in use and delivering events must neither
  // announce nor delete anything.
  myEnv.clearRobotMap(1);
  ryqDeliverPostedEvents();
  EXPECT_FALSE(data.isNull());
  EXPECT_EQ(0, aboutToDelete.size());

  // The last robot leaves. This only queues the deletion, so code that already holds the pointer
  // can finish before the event loop runs.
  myEnv.clearRobotMap(2);
  EXPECT_EQ(data.data(), myEnv.getMapData(A_MAP)) << "still found until the event loop ran";
  ryqDeliverPostedEvents();
  ASSERT_EQ(1, aboutToDelete.size());
  // The signal carries the map's name as its first argument.
  EXPECT_EQ(QString("a.map"), aboutToDelete[0][0].toString());
  EXPECT_EQ(nullptr, myEnv.getMapData(A_MAP));
  EXPECT_TRUE(data.isNull());
}

TEST_F(EnvMapDataTest, WithoutAutomaticDeletionMapDataStaysWithoutRobots)
{
  QPointer<RyQMapData> data = myEnv.createMapData(A_MAP, nullptr);
  myEnv.setRobotMap(1, A_MAP);
  myEnv.clearRobotMap(1);
  // Gives a queued deletion its chance to run; without this the check below would pass even if one
  // had been posted.
  ryqDeliverPostedEvents();
  EXPECT_EQ(data.data(), myEnv.getMapData(A_MAP));
}

TEST_F(EnvMapDataTest, MapTakenAgainBeforeItsDeletionRunsIsKept)
{
  myEnv.setAutoDeleteMapData(true);
  QPointer<RyQMapData> data = myEnv.createMapData(A_MAP, nullptr);
  myEnv.setRobotMap(1, A_MAP);
  myEnv.clearRobotMap(1);
  // Another window opens the same map before the event loop runs.
  myEnv.setRobotMap(3, A_MAP);
  // The deletion queued by the clear is still pending here. When it runs it has to look at the
  // robots again, finds robot 3 and gives up without a signal.
  RyQSignalSpy aboutToDelete(&myEnv, &RyQEnv::aboutToDeleteMapData);
  ryqDeliverPostedEvents();
  EXPECT_EQ(0, aboutToDelete.size());
  EXPECT_FALSE(data.isNull());
  EXPECT_EQ(data.data(), myEnv.getRobotMapData(3));
}

TEST_F(EnvMapDataTest, ExplicitDeletionGoesAheadEvenWithRobots)
{
  // With no map data under that name the request is refused at once and nothing is queued.
  EXPECT_FALSE(myEnv.deleteMapData(A_MAP));
  QPointer<RyQMapData> data = myEnv.createMapData(A_MAP, nullptr);
  myEnv.setRobotMap(1, A_MAP);
  {
    RyQTestWarnings messages;
    EXPECT_TRUE(myEnv.deleteMapData(A_MAP));
    // The debug line with the number of robots is already there when the request returns, before
    // any event is delivered.
    EXPECT_EQ(1, messages.debugs().filter("RyQEnv::eraseMapData(a.map) - map has 1 robots").size());
  }
  // A second request finds nothing when its turn comes.
  EXPECT_TRUE(myEnv.deleteMapData(A_MAP));
  RyQSignalSpy aboutToDelete(&myEnv, &RyQEnv::aboutToDeleteMapData);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(data.isNull());
  // The spy was attached after both requests and still sees two signals, so each is sent when its
  // event runs. The second is announced too, although the map data is already gone by then.
  EXPECT_EQ(2, aboutToDelete.size());
  EXPECT_EQ(nullptr, myEnv.getMapData(A_MAP));
}

TEST_F(EnvMapDataTest, MapsWithoutANameAreDeletableLikeAnyOther)
{
  myEnv.setAutoDeleteMapData(true);
  QPointer<RyQMapData> nullData = myEnv.createMapData(RyQNullableString(), nullptr);
  QPointer<RyQMapData> emptyData = myEnv.createMapData(RyQNullableString(QString("")), nullptr);
  // A null name given to a robot means the null-named map, not the absence of a map, so robot 1
  // counts as a user of nullData.
  myEnv.setRobotMap(1, RyQNullableString());
  myEnv.setRobotMap(2, RyQNullableString(QString("")));

  // The last robot of the null-named map lets go: only that map goes.
  myEnv.clearRobotMap(1);
  ryqDeliverPostedEvents();
  EXPECT_TRUE(nullData.isNull());
  EXPECT_FALSE(emptyData.isNull());
  EXPECT_EQ(emptyData.data(), myEnv.getMapData(RyQNullableString(QString(""))));

  // Robot 2 still uses the empty-named map; an explicit request does not wait for it.
  EXPECT_TRUE(myEnv.deleteMapData(RyQNullableString(QString(""))));
  ryqDeliverPostedEvents();
  EXPECT_TRUE(emptyData.isNull());
}

TEST_F(EnvMapDataTest, RenameMovesTheMapAndItsRobots)
{
  RyQMapData *data = myEnv.createMapData(A_MAP, nullptr);
  RyQMapData *other = myEnv.createMapData(B_MAP, nullptr);
  myEnv.setRobotMap(1, A_MAP);
  myEnv.setRobotMap(2, A_MAP);
  myEnv.setRobotMap(3, B_MAP);

  {
    // To a name in use: nothing moves.
    RyQTestWarnings messages;
    // The new name comes first and the old one second: this asks for a.map to become b.map, which
    // is taken.
    myEnv.renameMap("b.map", "a.map");
    EXPECT_EQ(1, messages.debugs().filter("map data for b.map already exists").size());
    myEnv.renameMap("x.map", "gone.map");
    EXPECT_EQ(1, messages.debugs().filter("map data for gone.map not found").size());
    // Renaming a map to its own name must leave it registered, which the look-ups below confirm.
    myEnv.renameMap("a.map", "a.map");
  }
  EXPECT_EQ(data, myEnv.getMapData(A_MAP));
  EXPECT_EQ(other, myEnv.getMapData(B_MAP));

  // A save under a new name changes the map data's name, which the
  // environment follows.
  const RyQNullableString cMap(QStringLiteral("c.map"));
  data->setMapId(cMap);
  // Delivered before checking, so the checks hold whether the environment follows the new name at
  // once or through an event.
  ryqDeliverPostedEvents();
  EXPECT_EQ(nullptr, myEnv.getMapData(A_MAP));
  EXPECT_EQ(data, myEnv.getMapData(cMap));
  // Robots 1 and 2 used the renamed map and move with it; robot 3 on b.map must not be touched.
  EXPECT_EQ(cMap, myEnv.getRobotMapName(1));
  EXPECT_EQ(cMap, myEnv.getRobotMapName(2));
  EXPECT_EQ(B_MAP, myEnv.getRobotMapName(3));
}

TEST_F(EnvMapDataTest, AMapWithoutANameIsFollowedWhenItGetsOne)
{
  RyQMapData *unnamed = myEnv.createMapData(RyQNullableString(), nullptr);
  RyQMapData *empty = myEnv.createMapData(RyQNullableString(QString("")), nullptr);
  myEnv.setRobotMap(1, RyQNullableString());
  myEnv.setRobotMap(2, RyQNullableString(QString("")));

  // A new map saved under a file name for the first time.
  unnamed->setMapId(A_MAP);
  ryqDeliverPostedEvents();
  EXPECT_EQ(unnamed, myEnv.getMapData(A_MAP));
  EXPECT_EQ(nullptr, myEnv.getMapData(RyQNullableString()));
  // Only the null name was replaced. The empty-named map and its robot 2 must not be swept along,
  // as they would be if null and empty were treated alike.
  EXPECT_EQ(empty, myEnv.getMapData(RyQNullableString(QString(""))));
  EXPECT_EQ(A_MAP, myEnv.getRobotMapName(1));
  EXPECT_EQ(RyQNullableString(QString("")), myEnv.getRobotMapName(2));
}

TEST_F(EnvMapDataTest, TheCurrentRobotLogLineNamesItsMap)
{
  // The first id a new environment hands out is 1, which the expected log line below relies on.
  RyQFakeToolkit robot(myEnv.getNextRobotId(), "one");
  RyQRobotToolkit::setIt(&robot);
  // No map data is made for a.map; the log line takes the name from what is recorded for the
  // robot.
  myEnv.setRobotMap(robot.robotId(), A_MAP);
  RyQTestWarnings messages;
  myEnv.setCurrentRobotId(robot.robotId());
  EXPECT_EQ(1, messages.debugs()
                   .filter("RyQEnv::setCurrentRobotId() new current robot is one (id = 1) map = "
                           "a.map")
                   .size());
  // The toolkit is on the stack and dies before the environment does, so it has to be unregistered
  // while it is still alive.
  myEnv.removeToolkit(robot.robotId());
}

TEST_F(EnvMapDataTest, MapDataStillHeldWhenTheEnvironmentEndsGoWithIt)
{
  // Declared outside the block so that they outlive the inner environment and can tell what became
  // of its map data.
  QPointer<RyQMapData> unused;
  QPointer<RyQMapData> beingDeleted;
  QPointer<RyQMapData> deletedByItsHolder;
  {
    RyQTestEnv env;
    // No robot and no automatic deletion: nobody else will delete it.
    unused = env.createMapData(A_MAP, nullptr);
    env.setRobotMap(1, A_MAP);
    env.clearRobotMap(1);
    // Its deletion step ran, but not yet the deferred deletion.
    beingDeleted = env.createMapData(B_MAP, nullptr);
    ASSERT_TRUE(env.deleteMapData(B_MAP));
    // Delivers only the events addressed to the environment itself. The deferred deletion is
    // addressed to the map data and stays queued, so b.map has left the registry while its object
    // still exists.
    QCoreApplication::sendPostedEvents(&env, 0);
    EXPECT_EQ(nullptr, env.getMapData(B_MAP));
    ASSERT_FALSE(beingDeleted.isNull());
    deletedByItsHolder = env.createMapData(RyQNullableString(QString("c.map")), nullptr);
    // Deleted behind the environment's back while registered; the environment must notice, or it
    // would delete the object again when it ends.
    delete deletedByItsHolder.data();
  }
  EXPECT_TRUE(unused.isNull());
  EXPECT_TRUE(beingDeleted.isNull());
  // What the ended environment left queued finds nothing to delete twice.
  ryqDeliverPostedEvents();
}
