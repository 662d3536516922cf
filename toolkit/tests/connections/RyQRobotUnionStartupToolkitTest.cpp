// The toolkit that stands for several robots during start-up: members
// added by id and dropped at their shutdown, answers combined from them,
// and what is offered frozen once the union is initialised.

#include <gtest/gtest.h>

#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "RyQAudioData.h"
#include "RyQCameraCollectionData.h"
#include "RyQCameraData.h"
#include "RyQClientRobotToolkit.h"
#include "RyQFakeConfigData.h"
#include "RyQFakeDataProducer.h"
#include "RyQLiveToolkit.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQRecordingCommander.h"
#include "RyQRobotAuxTextData.h"
#include "RyQRobotData.h"
#include "RyQRobotStatusData.h"
#include "RyQRobotUnionStartupCommander.h"
#include "RyQRobotUnionStartupToolkit.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestRobotServer.h"
#include "RyQTestWarnings.h"
#include "RyQWaitFor.h"

namespace {

void pump()
{
  // Handling a posted event may post another one, so one round is not enough; three rounds let a
  // chain of up to three such steps finish before a test looks at the result.
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

/// A member robot whose commander, cameras and configurations a test
/// gives it (none owned).
class MemberToolkit : public RyQFakeToolkit
{
public:
  using RyQFakeToolkit::RyQFakeToolkit;
  // Both overrides answer null until a test sets the pointer, which is how a member without a
  // configuration or without labels is played.
  RyQConfigData *getServerConfigData() override { return myServerConfig.data(); }
  RyQRobotAuxTextData *getAuxTextData() override { return myLabels.data(); }
  // A QPointer turns null by itself when its object is deleted, so a member never hands out a
  // dangling pointer to something the fixture owns.
  QPointer<RyQConfigData> myServerConfig;
  QPointer<RyQRobotAuxTextData> myLabels;
};

/// Member robots, initialised and registered, with what they hand out.
class UnionMembersTest : public ::testing::Test
{
protected:
  // The order matters: the toolkits leave the registry while they still exist, are then deleted,
  // and the events this posted are delivered while the objects and producers they may refer to are
  // still alive.
  ~UnionMembersTest() override
  {
    for (auto &toolkit : myToolkits)
      myEnv.removeToolkit(toolkit->robotId());
    myToolkits.clear();
    pump();
  }
  // Returns a toolkit that is already registered and initialised, as the union refuses one that is
  // still starting. The fixture owns it, so the caller must not delete it.
  MemberToolkit *addToolkit()
  {
    const int id = myEnv.getNextRobotId();
    myToolkits.emplace_back(new MemberToolkit(id, QString("robot%1").arg(id)));
    MemberToolkit *toolkit = myToolkits.back().get();
    // Every robot's toolkit has a commander; a test may give it another.
    toolkit->myCommander = keep(new RyQRecordingCommander(id));
    RyQRobotToolkit::setIt(toolkit);
    toolkit->setInit(true);
    return toolkit;
  }
  // Takes ownership until the fixture ends and gives the plain pointer back, so an object can be
  // created and assigned in one expression. T must derive from QObject, since the list deletes it
  // through that base.
  template <typename T>
  T *keep(T *object)
  {
    myObjects.emplace_back(object);
    return object;
  }
  /// A producer for a subject of the test (subjects need one).
  RyQFakeDataProducer *producer()
  {
    myProducers.emplace_back(new RyQFakeDataProducer);
    return myProducers.back().get();
  }
  /// A configuration, empty or holding a parameter.
  RyQFakeConfigData *config(int robotId, bool isEmpty)
  {
    auto *data = keep(new RyQFakeConfigData(robotId));
    data->myIsEmpty = isEmpty;
    // The configuration starts with an empty RyConfig, so the empty kind still has a server
    // configuration object, just one without parameters.
    data->myServer.reset(new RyConfig);
    // The parameter refers to myValue by address, so all full configurations of a test share that
    // one integer, 400, which lies inside the range 0 to 2000 given here.
    if (!isEmpty)
      data->myServer->addParam(RyConfigArg("MaxSpeed", &myValue, "top speed", 0, 2000), "Speed");
    return data;
  }

  // Declared first and therefore destroyed last: the destructor needs it to unregister the
  // toolkits.
  RyQTestEnv myEnv;
  int myValue = 400;
  // Outlive the subjects that use them.
  std::vector<std::unique_ptr<RyQFakeDataProducer>> myProducers;
  // Members are destroyed in reverse order of declaration, so these objects go before the
  // producers they were built with and before myValue, which the parameters point to.
  std::vector<std::unique_ptr<QObject>> myObjects;
  std::vector<std::unique_ptr<MemberToolkit>> myToolkits;
};

} // namespace

// Follows one union through its life: empty, collecting members, frozen by setInit(), and after a
// member has gone. The two members offer different requests, so an answer shows which of them it
// came from.
TEST(RyQRobotUnionStartupToolkit, AnswersComeFromItsMembersAndFreezeOnceInitialised)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  std::unique_ptr<RyQTestNetToolkit> alpha(new RyQTestNetToolkit(env, "alpha"));
  std::unique_ptr<RyQTestNetToolkit> beta(new RyQTestNetToolkit(env, "beta"));
  alpha->offer({"update"});
  beta->offer({"getPath", "getRoutes"});
  RyQRobotUnionStartupToolkit startup(env.getNextRobotId());
  RyQRobotToolkit::setIt(&startup);

  // This early "no" is not kept: the same question is answered with yes further down, once beta
  // has joined. Answers are fixed by the initialisation, not by the first question.
  EXPECT_FALSE(startup.hasData("pathData")) << "no members yet";
  EXPECT_EQ(startup.getPathData(), nullptr);
  startup.addRobot(alpha->robotId());
  EXPECT_TRUE(startup.members().isEmpty()) << "a toolkit still starting is not taken";
  // alpha was refused above because it was not initialised; the refusal leaves no trace, so the
  // same id can be added again below.
  alpha->setInit(true);
  beta->setInit(true);
  pump();
  startup.addRobot(alpha->robotId());
  startup.addRobot(beta->robotId());
  // Of these four calls two are turned down with an assertion: beta a second time fails the check
  // against the members already held, and the union's own id fails the check against robotId().
  // That leaves two members and one warning of each kind.
  startup.addRobot(beta->robotId());
  startup.addRobot(startup.robotId());
  EXPECT_EQ(startup.members().size(), 2);
  EXPECT_EQ(warnings.assertCount("(toolkit != NULL) && (toolkit->robotId() != aRobotId)"), 1);
  EXPECT_EQ(warnings.assertCount("aRobotId != robotId()"), 1);

  EXPECT_TRUE(startup.hasData("robotData"));
  EXPECT_TRUE(startup.hasData("pathData"));
  // alpha joined first but offers just "update", so the search passes over it and ends at beta,
  // which offers "getPath".
  EXPECT_EQ(startup.getPathData(), beta->getPathData()) << "the first member that has one";
  EXPECT_EQ(startup.getRouteListData(), beta->getRouteListData());
  EXPECT_EQ(startup.getRobotProducer(), nullptr) << "the union produces nothing";

  // Frozen: what was not asked while collecting stays unoffered.
  startup.setInit(true);
  pump();
  // hasData("robotData") was asked and answered with yes before the freeze, so it remains offered.
  EXPECT_TRUE(startup.hasData("robotData"));
  // getRouteListData() was called while collecting, but hasData("routeListData") was not. Calling
  // the getter does not record the data as offered, although beta could still supply it.
  EXPECT_FALSE(startup.hasData("routeListData"));

  // A member that shuts down answers no more.
  env.removeToolkit(beta->robotId());
  EXPECT_EQ(startup.members().size(), 1);
  // beta was the one member with path data. The getter goes through the present members, so with
  // alpha alone it finds nothing.
  EXPECT_EQ(startup.getPathData(), nullptr);
  // The union lives on the stack and must leave the registry before it is destroyed at the end of
  // the test.
  env.removeToolkit(startup.robotId());
}

// Checks the objects the union creates for itself, how joining members feed them, and which of
// their answers outlast a member. The members get different commands and cameras, so that each
// pooled entry can be traced to its robot.
TEST_F(UnionMembersTest, ItsOwnCommanderAndDataPoolTheMembersAndFreezeWithIt)
{
  MemberToolkit *a = addToolkit();
  MemberToolkit *b = addToolkit();
  // These replace the commanders from addToolkit(), and must be in place before addRobot() so that
  // the union's commander meets them when the members join.
  a->myCommander = keep(new RyQRecordingCommander(a->robotId(), {RyQRobotCommander::STOP}));
  b->myCommander = keep(new RyQRecordingCommander(b->robotId(), {RyQRobotCommander::DOCK}));
  a->myCameraCollection = keep(new RyQCameraCollectionData(a->robotId()));
  a->myCameraCollection->addCamera("mast", "ptz", "", "");
  b->myCameraCollection = keep(new RyQCameraCollectionData(b->robotId()));
  b->myCameraCollection->addCamera("dome", "ptz", "", "");
  RyQRobotUnionStartupToolkit startup(myEnv.getNextRobotId());
  RyQRobotToolkit::setIt(&startup);

  // Objects of its own, made with it, for its own id; it produces nothing.
  RyQRobotCommander *commander = startup.getRobotCommander();
  // An ASSERT because the rest of the test uses this pointer, and the static_cast near the end
  // relies on the type proven here.
  ASSERT_NE(qobject_cast<RyQRobotUnionStartupCommander *>(commander), nullptr);
  // Each entry is a function rather than a value, so the getter runs inside the checking loop and
  // a failure is reported with the name of its object.
  const std::vector<std::pair<const char *, std::function<int()>>> own = {
      {"commander", [&] { return commander->robotId(); }},
      {"robot data", [&] { return startup.getRobotData()->robotId(); }},
      {"status data", [&] { return startup.getRobotStatusData()->robotId(); }},
      {"audio data", [&] { return startup.getAudioData()->robotId(); }},
      {"cameras", [&] { return startup.getCameraCollectionData()->robotId(); }},
      {"map item types", [&] { return startup.getPrototypeMgr()->robotId(); }},
  };
  for (const auto &object : own)
    EXPECT_EQ(object.second(), startup.robotId()) << object.first;
  EXPECT_EQ(startup.getRobotCommander(), commander) << "the same object on every call";
  // The producers have unrelated types; the cast to void * gives them one form that a single loop
  // can compare with null.
  const std::vector<std::pair<const char *, std::function<void *()>>> producers = {
      {"robot", [&] { return static_cast<void *>(startup.getRobotProducer()); }},
      {"status", [&] { return static_cast<void *>(startup.getRobotStatusProducer()); }},
      {"docking", [&] { return static_cast<void *>(startup.getDockingStatusProducer()); }},
      {"mapping", [&] { return static_cast<void *>(startup.getMappingStatusProducer()); }},
      {"monitor", [&] { return static_cast<void *>(startup.getCommMonitorProducer()); }},
      {"client action", [&] { return static_cast<void *>(startup.getClientActionProducer()); }},
      {"localization", [&] { return static_cast<void *>(startup.getLocalizationProducer()); }},
      {"path", [&] { return static_cast<void *>(startup.getPathProducer()); }},
      {"drawing", [&] { return static_cast<void *>(startup.getAuxDataProducer("laser")); }},
      {"labels", [&] { return static_cast<void *>(startup.getAuxTextProducer()); }},
      {"routes", [&] { return static_cast<void *>(startup.getRouteListProducer()); }},
      {"tasks", [&] { return static_cast<void *>(startup.getTaskListProducer()); }},
      {"sched tasks", [&] { return static_cast<void *>(startup.getSchedTaskListProducer()); }},
      {"sub-robots", [&] { return static_cast<void *>(startup.getSubRobotListProducer()); }},
      {"cameras", [&] { return static_cast<void *>(startup.getCameraCollectionProducer()); }},
      {"map", [&] { return static_cast<void *>(startup.getMapProducer()); }},
  };
  for (const auto &producer : producers)
    EXPECT_EQ(producer.second(), nullptr) << producer.first;

  // Members joining reach its objects.
  EXPECT_EQ(startup.getServerGroupRobotId(), 0);
  startup.addRobot(a->robotId());
  startup.addRobot(b->robotId());
  EXPECT_EQ(startup.getServerGroupRobotId(), 0) << "no member is a central server";
  // The flag is switched after b has joined, and the union's answer follows from 0 to b's id at
  // once: the group is looked up among the members on each call rather than stored when they join.
  b->myIsCentral = true;
  EXPECT_EQ(startup.getServerGroupRobotId(), b->robotId());
  EXPECT_EQ(b->getServerGroupRobotId(), b->robotId());
  // Switched back so that the remaining checks run with ordinary members.
  b->myIsCentral = false;
  // STOP comes from a and DOCK from b, so both being available shows that the commander combines
  // its members instead of asking just one.
  EXPECT_TRUE(commander->isCommandAvailable(RyQRobotCommander::STOP));
  EXPECT_TRUE(commander->isCommandAvailable(RyQRobotCommander::DOCK));
  // The names appear in the order in which the robots joined, a's "mast" before b's "dome".
  EXPECT_EQ(startup.getCameraCollectionData()->getCameraNames(), (QStringList{"mast", "dome"}));
  EXPECT_TRUE(startup.getPrototypeMgr()->registeredTypes().contains("robot"))
      << startup.getPrototypeMgr()->registeredTypes().join(",").toStdString();

  // Initialised: its objects freeze with it.
  startup.setInit();
  // The checks below come after a pump because the subjects may need posted events to finish their
  // initialisation.
  pump();
  EXPECT_TRUE(startup.isInitialized());
  EXPECT_TRUE(startup.getRobotData()->isInitialized());
  EXPECT_TRUE(startup.getRobotStatusData()->isInitialized());
  EXPECT_TRUE(startup.getAudioData()->isInitialized());
  EXPECT_TRUE(startup.getCameraCollectionData()->isInitialized());

  // A member that shuts down leaves its objects too; what was recorded
  // stays.
  myEnv.removeToolkit(b->robotId());
  // The commander keeps its own list of member commanders, separate from the toolkit's list of
  // members, so the shutdown has to reach this list as well.
  EXPECT_EQ(static_cast<RyQRobotUnionStartupCommander *>(commander)->members(),
            QList<RyQRobotCommander *>{a->myCommander.data()});
  // Available and enabled part ways here. DOCK was recorded as available while b was a member and
  // stays so, but no remaining member can carry it out, so it is not enabled.
  EXPECT_TRUE(commander->isCommandAvailable(RyQRobotCommander::DOCK));
  EXPECT_FALSE(commander->isCommandEnabled(RyQRobotCommander::DOCK));
  EXPECT_EQ(startup.getCameraCollectionData()->getCameraNames(), (QStringList{"mast", "dome"}));
  myEnv.removeToolkit(startup.robotId());
}

// Runs each mix of members through a fresh union: first the answers while collecting, then a late
// member, then the frozen copy. A last part freezes a union that was never asked.
TEST_F(UnionMembersTest, TheConfigurationIsSnappedAtItsFirstAnswer)
{
  // Which members have a configuration (empty or not) and what the union
  // answers while collecting and once frozen.
  struct Case
  {
    // Shown with a failed check to tell which row of the table it belongs to.
    const char *what;
    std::vector<int> members; // -1 none, 0 empty, 1 with a parameter
    int answeredMember;       // index, -1 for null
    int snapshot;             // -1 none, 0 empty, 1 with a parameter
  };
  // A configuration with parameters wins over an earlier empty one: {0, 1} answers with index 1.
  // An empty one is used when there is nothing better, as in {-1, 0}, and between two full ones
  // the earlier wins.
  const std::vector<Case> cases = {
      {"no members", {}, -1, -1},
      {"members without a configuration", {-1, -1}, -1, -1},
      {"an empty one before a full one", {0, 1}, 1, 1},
      {"only an empty one", {-1, 0}, 1, 0},
      {"the first full one", {1, 1}, 0, 1},
  };
  for (const Case &c : cases)
  {
    // A new union for each case, so that no snapshot is carried over. Members of earlier cases
    // stay registered until the fixture ends, but they were never added to this union.
    RyQRobotUnionStartupToolkit startup(myEnv.getNextRobotId());
    RyQRobotToolkit::setIt(&startup);
    std::vector<RyQConfigData *> configs;
    for (int kind : c.members)
    {
      MemberToolkit *member = addToolkit();
      // Kind -1 leaves both pointers null, 0 gives an empty configuration and 1 a full one. The
      // same object serves as the member's configuration and as its server configuration.
      RyQConfigData *data = kind < 0 ? nullptr : config(member->robotId(), kind == 0);
      member->myConfigData = data;
      member->myServerConfig = data;
      configs.push_back(data);
      startup.addRobot(member->robotId());
    }
    RyQConfigData *expected = c.answeredMember < 0 ? nullptr : configs[c.answeredMember];
    // This call does more than read: when it finds a configuration, the union takes its snapshot
    // of it now, which the checks after the freeze depend on.
    EXPECT_EQ(startup.getConfigData(), expected) << c.what;
    // The server configuration does not prefer a full one. For {0, 1} it is configs[0], the empty
    // one, while getConfigData() above answers configs[1].
    if (c.members.size() == 2 && c.members[0] >= 0)
      EXPECT_EQ(startup.getServerConfigData(), configs[0]) << c.what << ": the first one";
    else
      EXPECT_EQ(startup.getServerConfigData(), expected) << c.what;
    // A member joining later does not replace the snapshot.
    MemberToolkit *late = addToolkit();
    late->myConfigData = config(late->robotId(), false);
    startup.addRobot(late->robotId());
    // With no configuration found so far, nothing has been snapped, so the late member can still
    // supply the answer, and this call is the one that takes the snapshot.
    if (expected == nullptr)
    {
      EXPECT_EQ(startup.getConfigData(), late->myConfigData.data()) << c.what;
    }

    startup.setInit(true);
    pump();
    // From here on the union answers with its own copy and no longer with a member's object.
    RyQConfigData *snapshot = startup.getConfigData();
    if (c.snapshot < 0 && expected == nullptr)
    {
      // The late member answered the second call: its snapshot it is.
      ASSERT_NE(snapshot, nullptr) << c.what;
      EXPECT_FALSE(snapshot->isEmpty()) << c.what;
    }
    else
    {
      ASSERT_NE(snapshot, nullptr) << c.what;
      EXPECT_NE(snapshot, expected) << c.what << ": a copy, not the member's";
      // In the case with just an empty configuration the copy stays empty, although a member with
      // a full one joined before the freeze: the first answer decided it.
      EXPECT_EQ(snapshot->isEmpty(), c.snapshot == 0) << c.what;
      // The copy carries the union's id, not that of the member it was taken from.
      EXPECT_EQ(snapshot->robotId(), startup.robotId()) << c.what;
    }
    // The copy belongs to no single robot's server, and a request to save it is refused.
    EXPECT_FALSE(snapshot->save()) << c.what;
    myEnv.removeToolkit(startup.robotId());
  }

  // Frozen before anyone asked: no snapshot, whatever the members hold.
  RyQRobotUnionStartupToolkit startup(myEnv.getNextRobotId());
  RyQRobotToolkit::setIt(&startup);
  // The member has a full configuration, but getConfigData() is deliberately not called before
  // setInit(), so there is no snapshot to answer with afterwards.
  MemberToolkit *member = addToolkit();
  member->myConfigData = config(member->robotId(), false);
  startup.addRobot(member->robotId());
  startup.setInit(true);
  pump();
  EXPECT_EQ(startup.getConfigData(), nullptr);
  EXPECT_EQ(startup.getServerConfigData(), nullptr);
  myEnv.removeToolkit(startup.robotId());
}

// Repeats the main rules with live connections: two servers that differ in camera name and in
// whether they offer commands, a toolkit connected to each, and a union over both.
TEST(RyQRobotUnionStartupToolkit, TwoRobotsOnOurServerAnswerThroughTheUnion)
{
  RyQTestEnv env;
  std::vector<RyQTestRobotServer::Waypoint> route;
  // Fifty points in a straight line, x from 1000 to 1000 + 20 * 49 = 1980 at y 2000, given to both
  // servers.
  for (int i = 0; i < 50; ++i)
    route.push_back({1000 + 20 * i, 2000});
  RyQTestRobotServer alphaServer(route);
  RyQTestRobotServer betaServer(route);
  betaServer.setCameraName("dome");
  betaServer.offerCommands();
  ASSERT_TRUE(alphaServer.start());
  ASSERT_TRUE(betaServer.start());
  QPointer<RyQLiveToolkit> alpha = new RyQLiveToolkit(env.getNextRobotId(), alphaServer.port());
  QPointer<RyQLiveToolkit> beta = new RyQLiveToolkit(env.getNextRobotId(), betaServer.port());
  RyQRobotToolkit::setIt(alpha);
  RyQRobotToolkit::setIt(beta);
  alpha->init();
  beta->init();
  // Connecting runs asynchronously, and addRobot() takes initialised toolkits only, so both must
  // be ready before the union is built.
  ASSERT_TRUE(ryqWaitFor([&] { return alpha->isInitialized() && beta->isInitialized(); }));
  alpha->setStartupComplete();
  beta->setStartupComplete();
  ASSERT_TRUE(alpha->getErrorMessage().isEmpty()) << alpha->getErrorMessage().toStdString();
  ASSERT_TRUE(beta->getErrorMessage().isEmpty()) << beta->getErrorMessage().toStdString();

  // On the heap because it has to be deleted before the members' toolkits, at a chosen point in
  // the shutdown below.
  auto *startup = new RyQRobotUnionStartupToolkit(env.getNextRobotId());
  RyQRobotToolkit::setIt(startup);
  startup->addRobot(alpha->robotId());
  startup->addRobot(beta->robotId());
  ASSERT_EQ(startup->members().size(), 2);

  // Commands: only the second robot offers them.
  RyQRobotCommander *commander = startup->getRobotCommander();
  ASSERT_NE(commander, nullptr);
  // alpha's own commander lacks STOP, so the union's yes in the next check can only come from
  // beta. RATIO_DRIVE is offered by neither.
  EXPECT_FALSE(alpha->getRobotCommander()->isCommandAvailable(RyQRobotCommander::STOP));
  EXPECT_TRUE(commander->isCommandAvailable(RyQRobotCommander::STOP));
  EXPECT_TRUE(commander->isCommandAvailable(RyQRobotCommander::DOCK));
  EXPECT_FALSE(commander->isCommandAvailable(RyQRobotCommander::RATIO_DRIVE));
  // The union's commander tells what is available but passes nothing on; the count on beta's
  // server further down confirms that no stop arrived.
  EXPECT_FALSE(commander->sendCommand(RyQRobotCommander::STOP));

  // Cameras: each robot's, each made by its own producer.
  RyQCameraCollectionData *cameras = startup->getCameraCollectionData();
  // The cameras become known through replies from the servers, so the names are waited for instead
  // of read at once.
  ASSERT_TRUE(ryqWaitFor([&] { return cameras->getCameraNames().size() == 2; }))
      << cameras->getCameraNames().join(",").toStdString();
  EXPECT_EQ(cameras->getCameraNames(), (QStringList{"mast", "dome"}));
  // The union hands out the member's own camera object, not a copy, so both getters give the same
  // pointer.
  EXPECT_EQ(startup->getCameraData("mast"), alpha->getCameraData("mast"));
  EXPECT_EQ(startup->getCameraData("dome"), beta->getCameraData("dome"));
  // Without this check the comparison above would also pass if both sides were null.
  EXPECT_NE(startup->getCameraData("dome"), nullptr);
  EXPECT_EQ(cameras->getCommandNames("dome"), QStringList{"getCameraData"});

  // Status items, data and drawings both servers offer.
  RyQRobotStatusData *status = startup->getRobotStatusData();
  EXPECT_TRUE(status->isItemAvailable(RyQRobotStatusData::LOCALIZATION_ITEM));
  EXPECT_TRUE(status->isItemAvailable(RyQRobotStatusData::GOAL_NAME_ITEM));
  EXPECT_FALSE(status->isItemAvailable(RyQRobotStatusData::DELIVERY_STATE_ITEM));
  EXPECT_TRUE(startup->hasData("robotData"));
  // Both robots have path data here, so the one that joined first, alpha, supplies it.
  EXPECT_EQ(startup->getPathData(), alpha->getPathData());
  EXPECT_TRUE(startup->getPrototypeMgr()->registeredTypes().contains("laserCurrent"));
  EXPECT_TRUE(startup->getAuxDataNames().contains("laserCurrent"));

  // Frozen, then the robot with the commands shuts down: what it offered
  // stays offered, what it enables goes with it.
  startup->setInit(true);
  pump();
  env.removeToolkit(beta->robotId());
  EXPECT_EQ(startup->members().size(), 1);
  EXPECT_TRUE(commander->isCommandAvailable(RyQRobotCommander::STOP));
  EXPECT_FALSE(commander->isCommandEnabled(RyQRobotCommander::STOP));
  EXPECT_EQ(cameras->getCameraNames(), (QStringList{"mast", "dome"}));
  // The name "dome" is recorded and stays listed, but the camera's data are fetched from the
  // present members, so with beta gone there are none. Callers must expect null for a listed
  // camera.
  EXPECT_EQ(startup->getCameraData("dome"), nullptr);
  EXPECT_TRUE(status->isItemAvailable(RyQRobotStatusData::LOCALIZATION_ITEM));
  EXPECT_EQ(betaServer.countCommands("stop"), 0) << "the union sent nothing";

  // The union goes first, while its remaining member still exists; the members' toolkits follow.
  env.removeToolkit(startup->robotId());
  delete startup;
  for (RyQLiveToolkit *toolkit : {beta.data(), alpha.data()})
  {
    env.removeToolkit(toolkit->robotId());
    // The two halves of the shutdown are called in this order and before the deletion, so the
    // toolkit's connection is wound up while the object still exists.
    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    delete toolkit;
  }
  // The servers stop after their clients are gone, so no toolkit sees its connection break during
  // the teardown.
  alphaServer.stop();
  betaServer.stop();
  pump();
}

// Of the members' label subjects the union hands out a single one, the fullest; it does not merge
// them.
TEST_F(UnionMembersTest, LabelsComeFromTheMemberWithTheMost)
{
  struct Case
  {
    const char *what;
    std::vector<int> counts; // -1: no label subject
    int chosen;              // index, -1 for null
  };
  // A later member replaces the choice only with a strictly higher count, starting from zero. For
  // {-1, 1, 4, 2} the first has no subject, 1 is taken, 4 replaces it and 2 does not, which gives
  // index 2; {0, 0} never gets past zero and gives null.
  const std::vector<Case> cases = {
      {"a tie: the earlier member", {3, 3}, 0},
      {"an empty subject is never chosen", {0, 2}, 1},
      {"all empty", {0, 0}, -1},
      {"the most", {-1, 1, 4, 2}, 2},
  };
  for (const Case &c : cases)
  {
    RyQRobotUnionStartupToolkit startup(myEnv.getNextRobotId());
    RyQRobotToolkit::setIt(&startup);
    std::vector<RyQRobotAuxTextData *> labels;
    for (int count : c.counts)
    {
      MemberToolkit *member = addToolkit();
      RyQRobotAuxTextData *text = nullptr;
      if (count >= 0)
      {
        text = keep(new RyQRobotAuxTextData(member->robotId(), producer()));
        // The count is set before the labels, which then fill the indexes 0 to count - 1; a count
        // of 0 leaves a subject that exists but is empty.
        text->setCount(count);
        for (int i = 0; i < count; ++i)
          text->setLabel(i, "Battery");
      }
      member->myLabels = text;
      labels.push_back(text);
      startup.addRobot(member->robotId());
    }
    RyQRobotAuxTextData *expected = c.chosen < 0 ? nullptr : labels[c.chosen];
    EXPECT_EQ(startup.getAuxTextData(), expected) << c.what;
    // The question and the getter must agree: a union whose members have just empty subjects says
    // it has no labels.
    EXPECT_EQ(startup.hasAuxTextData(), expected != nullptr) << c.what;
    myEnv.removeToolkit(startup.robotId());
  }
}
