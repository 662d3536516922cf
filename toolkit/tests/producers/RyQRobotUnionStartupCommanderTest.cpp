// The commander of the start-up union: availability and enabled states
// pooled from the member robots' commanders, availability frozen at
// initialisation, custom commands gathered from every member, and nothing
// ever sent.

#include <gtest/gtest.h>

#include <QSet>
#include <memory>
#include <vector>

#include "RyQRecordingCommander.h"
#include "RyQRobotUnionStartupCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

using C = RyQRobotCommander;

/// A member commander that also offers camera commands for named cameras.
class FakeCommander : public RyQRecordingCommander
{
public:
  using RyQRecordingCommander::RyQRecordingCommander;
  // Answers from the set alone, whatever plain command types the member offers.
  bool isCameraCommandAvailable(int type, const QString &camera) override
  {
    return myCameraCommands.contains(QString::number(type) + ":" + camera);
  }
  // Keys are the type's number, a colon and the camera name: DRIVE_CAMERA for "mast" is "38:mast".
  QSet<QString> myCameraCommands;
};

/// A member robot: a registered toolkit with its commander.
struct Member
{
  // Declared before the toolkit, which holds a plain pointer to it: members are destroyed in
  // reverse order, so the toolkit goes first and its pointer never outlives the commander.
  std::unique_ptr<FakeCommander> commander;
  std::unique_ptr<RyQFakeToolkit> toolkit;
};

// Gives each test an environment, an empty union and a way to add registered member robots, which
// the fixture owns until the test ends.
class UnionCommanderTest : public ::testing::Test
{
protected:
  UnionCommanderTest() : myUnion(myEnv.getNextRobotId()) {}
  ~UnionCommanderTest() override
  {
    // The toolkits were registered as plain pointers, so they are taken out before myMembers frees
    // them.
    for (Member &member : myMembers)
      myEnv.removeToolkit(member.toolkit->robotId());
    // The fixture's members are still alive in the destructor's body, so posted events that refer
    // to them can still be delivered here.
    ryqDeliverPostedEvents();
  }

  /// A new member robot offering the command types (all enabled).
  FakeCommander *addMember(std::initializer_list<int> offered, bool join = true)
  {
    // The returned pointer stays valid for the whole test: the vector may move its Member entries
    // as it grows, but not the commanders they own. With join false the robot is registered only,
    // so a test can prepare it first or add it to another union.
    Member member;
    const int id = myEnv.getNextRobotId();
    member.commander.reset(new FakeCommander(id, offered));
    member.toolkit.reset(new RyQFakeToolkit(id, QString("robot%1").arg(id)));
    member.toolkit->myCommander = member.commander.get();
    // addRobot() gets nothing but an id, so the toolkit has to be registered, with its commander
    // set, before the robot joins.
    RyQRobotToolkit::setIt(member.toolkit.get());
    // Taken before the move below, which leaves member.commander empty.
    FakeCommander *commander = member.commander.get();
    myMembers.push_back(std::move(member));
    if (join)
      myUnion.addRobot(id);
    return commander;
  }

  // Has to stay the first member, because the constructor asks it for the id of myUnion.
  RyQTestEnv myEnv;
  RyQRobotUnionStartupCommander myUnion;
  std::vector<Member> myMembers;
};

} // namespace

TEST_F(UnionCommanderTest, AnswersArePooledFromTheMembers)
{
  struct Case
  {
    const char *what;
    std::vector<std::vector<int>> offered; // per member
    // Runs parallel to offered and needs one entry per member, if only an empty one, since the
    // loop below uses the same index for both.
    std::vector<std::vector<int>> disabled;
    int type;
    bool available;
    bool enabled;
  };
  const std::vector<Case> cases = {
      {"no members", {}, {}, C::STOP, false, false},
      {"one member offers it", {{C::STOP}}, {{}}, C::STOP, true, true},
      {"the second member offers it", {{C::STOP}, {C::DOCK}}, {{}, {}}, C::DOCK, true, true},
      {"nobody offers it", {{C::STOP}, {C::DOCK}}, {{}, {}}, C::HOME, false, false},
      {"offered but disabled everywhere", {{C::DOCK}, {C::DOCK}}, {{C::DOCK}, {C::DOCK}}, C::DOCK,
       true, false},
      {"enabled at one member", {{C::DOCK}, {C::DOCK}}, {{C::DOCK}, {}}, C::DOCK, true, true},
      {"a type beyond the table", {{C::STOP}}, {{}}, 44, false, false},
  };
  for (const Case &c : cases)
  {
    // A union of its own for each case, so nothing pooled earlier counts. Members of earlier cases
    // stay registered, but they never join this one.
    RyQRobotUnionStartupCommander pooled(myEnv.getNextRobotId());
    for (size_t i = 0; i < c.offered.size(); ++i)
    {
      // Not joined to myUnion, and its types are set before it joins the pooled union.
      FakeCommander *member = addMember({}, false);
      for (int type : c.offered[i])
        member->offer(type);
      for (int type : c.disabled[i])
        member->disable(type);
      pooled.addRobot(member->robotId());
    }
    // One offering member makes a type available; enabling also needs a member that has not
    // disabled it. DOCK disabled at both gives true and false, disabled only at the first gives
    // true and true.
    EXPECT_EQ(pooled.isCommandAvailable(c.type), c.available) << c.what;
    EXPECT_EQ(pooled.isCommandEnabled(c.type), c.enabled) << c.what;
  }
}

TEST_F(UnionCommanderTest, CameraCommandsFollowTheMembers)
{
  // Neither member offers a plain command type, so the answers can only come from the camera
  // commands.
  FakeCommander *a = addMember({});
  FakeCommander *b = addMember({});
  a->myCameraCommands = {QString("%1:mast").arg(C::DRIVE_CAMERA)};
  b->myCameraCommands = {QString("%1:dome").arg(C::RESET_CAMERA)};
  // Type and camera must match at the same member. DRIVE_CAMERA for "dome" is refused although one
  // member has the type and the other has the camera.
  const struct
  {
    int type;
    const char *camera;
    bool available;
  } cases[] = {
      {C::DRIVE_CAMERA, "mast", true},
      {C::RESET_CAMERA, "dome", true},
      {C::DRIVE_CAMERA, "dome", false},
      {C::SET_CAMERA_MODE, "mast", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(myUnion.isCameraCommandAvailable(c.type, c.camera), c.available)
        << c.type << " " << c.camera;
  // Still from the current members after initialisation.
  myUnion.setInitialized(true);
  // Camera answers are not frozen as isCommandAvailable() is, so "dome" is lost together with its
  // only member.
  myUnion.removeRobot(b->robotId());
  EXPECT_FALSE(myUnion.isCameraCommandAvailable(C::RESET_CAMERA, "dome"));
  EXPECT_TRUE(myUnion.isCameraCommandAvailable(C::DRIVE_CAMERA, "mast"));
}

// Follows one union from collecting to initialised, and sets the recorded availability against the
// enabled state, which is still asked of the present members.
TEST_F(UnionCommanderTest, AvailabilityFreezesAtInitialisationButEnabledFollowsTheMembers)
{
  FakeCommander *a = addMember({C::STOP});
  FakeCommander *b = addMember({C::DOCK});
  // A false initialisation while collecting changes nothing.
  myUnion.setInitialized(false);
  EXPECT_FALSE(myUnion.isInitialized());
  EXPECT_TRUE(myUnion.isCommandAvailable(C::STOP));
  EXPECT_TRUE(myUnion.isCommandAvailable(C::DOCK));

  myUnion.setInitialized(true);
  EXPECT_TRUE(myUnion.isInitialized());
  myUnion.removeRobot(b->robotId());
  // The member list itself goes on changing after initialisation; only the recorded availability
  // does not.
  EXPECT_EQ(myUnion.members(), QList<RyQRobotCommander *>{a});
  EXPECT_TRUE(myUnion.isCommandAvailable(C::DOCK)) << "recorded while B was a member";
  EXPECT_FALSE(myUnion.isCommandEnabled(C::DOCK)) << "enabled follows only A now";
  EXPECT_TRUE(myUnion.isCommandEnabled(C::STOP));

  // A member offering more after the freeze changes no answer, and neither
  // does a new member; the custom type and types above the table are never
  // recorded.
  a->offer(C::HOME);
  addMember({C::WANDER});
  EXPECT_FALSE(myUnion.isCommandAvailable(C::HOME));
  EXPECT_FALSE(myUnion.isCommandAvailable(C::WANDER));
  // Enabled without being available: the new member is asked for the one answer but came too late
  // for the other.
  EXPECT_TRUE(myUnion.isCommandEnabled(C::WANDER));
  a->offer(C::CUSTOM_COMMAND);
  EXPECT_FALSE(myUnion.isCommandAvailable(C::CUSTOM_COMMAND));
  EXPECT_FALSE(myUnion.isCommandAvailable(45));

  // Initialised once: a later call, true or false, changes nothing.
  myUnion.setInitialized(false);
  EXPECT_TRUE(myUnion.isInitialized());
  EXPECT_TRUE(myUnion.isCommandAvailable(C::DOCK));
  myUnion.setInitialized(true);
  // A already offered HOME at this second call, so a new recording would have made it available.
  EXPECT_FALSE(myUnion.isCommandAvailable(C::HOME));
}

TEST_F(UnionCommanderTest, WithoutMembersEveryTypeIsRecordedUnavailable)
{
  myUnion.setInitialized(true);
  addMember({C::STOP, C::DOCK});
  // Goes one past AUDIO_PLAY at 43, so the end of the recorded range is checked too.
  for (int type = 0; type <= 44; ++type)
    EXPECT_FALSE(myUnion.isCommandAvailable(type)) << type;
}

TEST_F(UnionCommanderTest, RefusedMembersLeaveTheListAsItWas)
{
  FakeCommander *a = addMember({C::STOP});
  // Registered but never joined; it serves at the end as the robot that is no member.
  FakeCommander *loose = addMember({C::DOCK}, false);
  // Lives on the stack, so it has to be unregistered before the test returns.
  RyQFakeToolkit commanderless(myEnv.getNextRobotId(), "bare");
  RyQRobotToolkit::setIt(&commanderless);
  const struct
  {
    const char *what;
    int id;
    // The text of the failed check as it appears in the warning. It is matched literally, so
    // rewording the check in the union means changing it here.
    const char *condition;
  } cases[] = {
      {"its own id", myUnion.robotId(), "aRobotId != robotId()"},
      {"a robot already a member", a->robotId(),
       "(commander != NULL) && (commander->robotId() != aRobotId)"},
      {"a robot without a commander", commanderless.robotId(), "newCommander != NULL"},
      {"an unknown robot", 999, "newCommander != NULL"},
  };
  for (const auto &c : cases)
  {
    // A new catcher for each case, so the count covers this refusal alone.
    RyQTestWarnings warnings;
    myUnion.addRobot(c.id);
    EXPECT_EQ(warnings.assertCount(c.condition), 1) << c.what;
    EXPECT_EQ(myUnion.members(), QList<RyQRobotCommander *>{a}) << c.what;
  }
  // Removing a robot that is no member changes nothing either.
  myUnion.removeRobot(loose->robotId());
  EXPECT_EQ(myUnion.members(), QList<RyQRobotCommander *>{a});
  myEnv.removeToolkit(commanderless.robotId());
}

TEST_F(UnionCommanderTest, CustomCommandsOfEveryMemberTheFirstAnnouncementWins)
{
  // Both robots join only after their custom commands have been announced.
  FakeCommander *a = addMember({}, false);
  FakeCommander *b = addMember({}, false);
  a->addCustomCommand("say", "Speaks a text.", true);
  a->addCustomCommand("beep", "", false);
  b->addCustomCommand("say", "Says something else.", false);
  b->addCustomCommand("stopHere", "Stops where it stands.", false);
  myUnion.addRobot(a->robotId());
  myUnion.addRobot(b->robotId());
  // Members in the order they joined, each with its commands in the order announced; the second
  // "say" adds no entry.
  EXPECT_EQ(myUnion.customCommands(), (QStringList{"say", "beep", "stopHere"}));
  EXPECT_EQ(myUnion.commandDescription("say"), "Speaks a text.");
  // B announced "say" with false, so the whole first announcement is kept, not just its
  // description.
  EXPECT_TRUE(myUnion.isParamRequired("say"));
  EXPECT_EQ(myUnion.commandDescription("stopHere"), "Stops where it stands.");
  // They stay when their member goes.
  myUnion.removeRobot(b->robotId());
  EXPECT_TRUE(myUnion.isCommandValid("stopHere"));
}

TEST_F(UnionCommanderTest, NothingIsEverSent)
{
  // The member offers these types, so a false from the union cannot be put down to a command that
  // nobody has.
  FakeCommander *a = addMember({C::STOP, C::DRIVE, C::GO_TO_GOAL, C::SET_SAFE_DRIVE,
                                C::GO_TO_POINT, C::RATIO_DRIVE},
                               false);
  a->myCameraCommands = {QString("%1:mast").arg(C::RESET_CAMERA)};
  a->addCustomCommand("beep", "", false);
  myUnion.addRobot(a->robotId());
  RyQSignalSpy sent(&myUnion, &RyQRobotCommander::robotCommandSent);
  RyQSignalSpy cameraSent(&myUnion, &RyQRobotCommander::cameraCommandSent);
  // Called through the base type, so the overloads come from the common interface and none is
  // hidden by a declaration in the union.
  RyQRobotCommander &c = myUnion;
  EXPECT_FALSE(c.sendCommand(C::STOP));
  // QString is written out because a bare literal would prefer an overload taking bool: pointer to
  // bool is a standard conversion, QString a user-defined one.
  EXPECT_FALSE(c.sendCommand(C::GO_TO_GOAL, QString("Kitchen")));
  EXPECT_FALSE(c.sendCommand(C::SET_SAFE_DRIVE, true));
  EXPECT_FALSE(c.sendCommand(C::DRIVE, 10, 20));
  EXPECT_FALSE(c.sendCommand(C::GO_TO_POINT, 1, 2, 3));
  EXPECT_FALSE(c.sendCommand(C::RATIO_DRIVE, 1.0, 2.0, 3.0, 4.0));
  EXPECT_FALSE(c.sendCommand(QString("beep")));
  EXPECT_FALSE(c.sendCommand(QString("beep"), QString("loud")));
  EXPECT_FALSE(c.sendCameraCommand(C::RESET_CAMERA, "mast"));
  EXPECT_FALSE(c.sendCameraCommand(C::SET_CAMERA_MODE, "mast", QString("wide")));
  EXPECT_FALSE(c.sendCameraCommand(C::DRIVE_CAMERA, "mast", 1.0, 2.0, 3.0));
  // Anything queued instead of sent at once has to arrive before the counts are read.
  ryqDeliverPostedEvents();
  EXPECT_EQ(sent.size(), 0);
  EXPECT_EQ(cameraSent.size(), 0);
  // -1 stands for no command; refused calls are not remembered as the last one sent.
  EXPECT_EQ(c.getLastCommandSent(), -1);
  EXPECT_TRUE(a->take().isEmpty()) << "nothing reached a member either";
}
