// The networked commander follows the server's operating modes: it asks
// for the commands of each mode once, a locked active mode that will not
// unlock disables every available command of the other modes (one signal
// per change), mode information is polled while the robot is current (or
// always, for a central server), and a GUI that lags gets at most five
// mode-information packets queued, the newest one held back.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "RyQClientRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"
#include "RyQTestWarnings.h"

namespace {

using C = RyQRobotCommander;

void deliverModeData(RyQTestClient &client,
                     const std::vector<std::pair<const char *, const char *>> &pairs)
{
  RyNetPacket packet;
  packet.writeUInt32(static_cast<uint32_t>(pairs.size()));
  for (const auto &pair : pairs)
  {
    packet.writeString(pair.first);
    packet.writeString(pair.second);
  }
  client.deliver("getModeDataList", &packet);
}

void deliverModeInfo(RyQTestClient &client, const char *mode, bool isLocked, bool willUnlock)
{
  RyNetPacket packet;
  packet.writeString(mode);
  packet.writeUInt8(isLocked ? 1 : 0);
  packet.writeUInt8(willUnlock ? 1 : 0);
  client.deliver("getModeInfo", &packet);
}

void pump()
{
  // The held mode information is posted while the others are handled.
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

/// The enabled changes announced so far, as (type, enabled).
std::vector<std::pair<int, bool>> changes(const RyQSignalSpy &spy, int robotId)
{
  std::vector<std::pair<int, bool>> result;
  for (const QVariantList &call : spy.myCalls)
  {
    EXPECT_EQ(call[0].toInt(), robotId);
    result.emplace_back(call[1].toInt(), call[2].toBool());
  }
  return result;
}

class ModesTest : public ::testing::Test
{
protected:
  void make(std::initializer_list<const char *> extra = {})
  {
    myClient.offer({"gotoGoal", "dock", "stop", "getModeDataList", "getModeInfo"});
    if (extra.size() > 0)
      myClient.offer(extra);
    myCommander = new RyQClientRobotCommander(ROBOT, "robohost", &myClient);
    mySpy.reset(new RyQSignalSpy(myCommander, &RyQRobotCommander::commandEnabledChanged));
  }
  ~ModesTest() override
  {
    mySpy.reset();
    if (myCommander != nullptr)
      myCommander->destroy();
    ryqDeliverPostedEvents();
  }

  static constexpr int ROBOT = 6;
  RyQTestEnv myEnv;
  RyQTestClient myClient;
  RyQClientRobotCommander *myCommander = nullptr;
  std::unique_ptr<RyQSignalSpy> mySpy;
};

} // namespace

TEST_F(ModesTest, ALockedModeDisablesTheCommandsOfOtherModesUntilItLetsGo)
{
  RyQTestWarnings warnings;
  make();
  int interval = 0;
  EXPECT_EQ(myClient.sentOnce("getModeDataList").size(), 1u);
  EXPECT_EQ(myClient.requests("getModeInfo", &interval), 1);
  EXPECT_EQ(interval, 100);

  deliverModeData(myClient, {{"drive", "gotoGoal"}, {"docking", "dock"}, {"drive", "beam"}});
  pump();
  EXPECT_EQ(warnings.assertCount("commandId >= 0"), 1) << "a request of no command is skipped";
  EXPECT_EQ(warnings.debugs().filter("Could not find command ID for packet beam").size(), 1);

  deliverModeInfo(myClient, "docking", true, false);
  pump();
  EXPECT_FALSE(myCommander->isCommandEnabled(C::GO_TO_GOAL));
  EXPECT_TRUE(myCommander->isCommandAvailable(C::GO_TO_GOAL));
  EXPECT_TRUE(myCommander->isCommandEnabled(C::DOCK)) << "the active mode's own command";
  EXPECT_TRUE(myCommander->isCommandEnabled(C::STOP)) << "no mode carries it";
  EXPECT_EQ(changes(*mySpy, ROBOT), (std::vector<std::pair<int, bool>>{{C::GO_TO_GOAL, false}}));
  EXPECT_EQ(warnings.debugs()
                .filter("RyQClientRobotCommander::unpackModeInfoPacket() GO_TO_GOAL changed "
                        "enabled = 0")
                .size(),
            1);

  // The same news again changes nothing.
  deliverModeInfo(myClient, "docking", true, false);
  pump();
  EXPECT_EQ(mySpy->size(), 1);

  // A lock that gives way when asked disables nothing.
  deliverModeInfo(myClient, "docking", true, true);
  pump();
  EXPECT_TRUE(myCommander->isCommandEnabled(C::GO_TO_GOAL));
  deliverModeInfo(myClient, "drive", true, false);
  pump();
  EXPECT_FALSE(myCommander->isCommandEnabled(C::DOCK));
  EXPECT_TRUE(myCommander->isCommandEnabled(C::GO_TO_GOAL));
  // No active mode: everything back.
  deliverModeInfo(myClient, "", true, false);
  pump();
  EXPECT_TRUE(myCommander->isCommandEnabled(C::DOCK));
  EXPECT_EQ(changes(*mySpy, ROBOT),
            (std::vector<std::pair<int, bool>>{{C::GO_TO_GOAL, false},
                                               {C::GO_TO_GOAL, true},
                                               {C::DOCK, false},
                                               {C::DOCK, true}}));

  // A cut-off packet is no news.
  RyNetPacket cut;
  cut.writeString("drive");
  myClient.deliver("getModeInfo", &cut);
  pump();
  EXPECT_TRUE(myCommander->isCommandEnabled(C::DOCK));

  // Handing the same connection over again asks for nothing twice.
  myCommander->setClient(&myClient);
  EXPECT_EQ(myClient.sentOnce("getModeDataList").size(), 1u);
  EXPECT_EQ(myClient.requests("getModeInfo"), 1);
}

TEST_F(ModesTest, ALaggingGuiGetsFiveModePacketsAndTheNewestHeldBack)
{
  RyQTestWarnings warnings;
  make();
  deliverModeData(myClient, {{"drive", "gotoGoal"}, {"docking", "dock"}});
  pump();
  for (int i = 0; i < 5; ++i)
    deliverModeInfo(myClient, "", false, false);
  deliverModeInfo(myClient, "docking", true, false);
  EXPECT_EQ(warnings.debugs().filter("backup detected, skipping packets").size(), 1);
  pump();
  EXPECT_FALSE(myCommander->isCommandEnabled(C::GO_TO_GOAL)) << "the held packet counts";
  EXPECT_EQ(mySpy->size(), 1);

  // Of several held back only the newest is kept: the lock in between is
  // never seen.
  for (int i = 0; i < 5; ++i)
    deliverModeInfo(myClient, "docking", true, false);
  deliverModeInfo(myClient, "drive", true, false);
  deliverModeInfo(myClient, "docking", true, false);
  EXPECT_EQ(warnings.debugs().filter("backup detected, skipping packets").size(), 2);
  pump();
  EXPECT_EQ(mySpy->size(), 1) << "the dock command was never disabled";
  EXPECT_TRUE(myCommander->isCommandEnabled(C::DOCK));

  // Caught up: the next packets are posted again at once.
  deliverModeInfo(myClient, "", false, false);
  pump();
  EXPECT_TRUE(myCommander->isCommandEnabled(C::GO_TO_GOAL));
  EXPECT_EQ(warnings.debugs().filter("backup detected, skipping packets").size(), 2);
}

TEST_F(ModesTest, ModeInformationIsPolledWhileTheRobotIsCurrent)
{
  // A server that answers every request over TCP also sends the mode
  // information when it changes: polled only for the current robot.
  make({"requestOnceReturnIsAlwaysTcp"});
  EXPECT_EQ(myClient.requests("getModeInfo"), 0);
  EXPECT_EQ(myClient.sentOnce("getModeInfo").size(), 1u);
  myCommander->handleCurrentRobotIdChanged(ROBOT + 1);
  EXPECT_EQ(myClient.stops("getModeInfo"), 0);
  emit myEnv.currentRobotIdChanged(ROBOT);
  int interval = 0;
  EXPECT_EQ(myClient.requests("getModeInfo", &interval), 1);
  EXPECT_EQ(interval, 100);
  myCommander->handleCurrentRobotIdChanged(ROBOT);
  EXPECT_EQ(myClient.requests("getModeInfo"), 1);
  emit myEnv.currentRobotIdChanged(ROBOT + 1);
  EXPECT_EQ(myClient.stops("getModeInfo"), 1);
  myCommander->handleCurrentRobotIdChanged(ROBOT + 2);
  EXPECT_EQ(myClient.stops("getModeInfo"), 1);

  // Letting go of the commander removes its handlers: later packets reach
  // nobody.
  myCommander->destroy();
  deliverModeInfo(myClient, "docking", true, false);
  myCommander = nullptr;
  mySpy.reset();
  ryqDeliverPostedEvents();
}

TEST(RyQClientRobotCommanderModes, ACentralServersModesArePolledWhateverRobotIsCurrent)
{
  RyQTestEnv env;
  const int robotId = env.getNextRobotId();
  auto *toolkit = new RyQFakeToolkit(robotId, "central");
  toolkit->myIsCentral = true;
  RyQRobotToolkit::setIt(toolkit);
  RyQTestClient client;
  client.offer({"getModeDataList", "getModeInfo", "requestOnceReturnIsAlwaysTcp"});
  auto *commander = new RyQClientRobotCommander(robotId, "central", &client);
  EXPECT_EQ(client.requests("getModeInfo"), 1);
  commander->handleCurrentRobotIdChanged(robotId + 1);
  EXPECT_EQ(client.stops("getModeInfo"), 0);
  commander->destroy();
  EXPECT_EQ(client.stops("getModeInfo"), 1) << "the poll ends with the commander";
  ryqDeliverPostedEvents();
  env.removeToolkit(robotId);
  delete toolkit;
}
