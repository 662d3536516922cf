// The networked commander's everyday and maintenance commands: each is
// available only when the server offers its requests (the flag commands
// need the read-back request too), goes out without fields or with its
// one-byte flag, and the flag commands read the state back.
#include <gtest/gtest.h>

#include "RyQClientRobotCommander.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"

namespace {

using C = RyQRobotCommander;

TEST(RyQClientRobotCommanderTools, SimpleAndFlagCommandsFollowTheServersRequests)
{
  RyQTestEnv env;
  RyQTestClient client;
  client.offer({"stop", "dock", "reloadConfig", "shutdownRobot", "setSafeDrive", "getSafeDrive",
                "setAutoDock"});
  auto *commander = new RyQClientRobotCommander(4, "robohost", &client);
  for (int type : {C::STOP, C::DOCK, C::RELOAD_CONFIG, C::SHUTDOWN, C::SET_SAFE_DRIVE})
    EXPECT_TRUE(commander->isCommandAvailable(type)) << type;
  // Without "getAutoDock" the auto-dock switch could not show its state.
  for (int type : {C::HOME, C::UNDOCK, C::SET_AUTO_DOCK, C::STOP_ALL_ROBOTS})
    EXPECT_FALSE(commander->isCommandAvailable(type)) << type;

  EXPECT_TRUE(commander->sendCommand(C::STOP));
  EXPECT_TRUE(commander->sendCommand(C::RELOAD_CONFIG));
  EXPECT_FALSE(commander->sendCommand(C::STOP_ALL_ROBOTS));
  EXPECT_EQ(client.sentOnce("stop").size(), 1u);
  EXPECT_EQ(client.sentOnce("reloadConfig").size(), 1u);

  EXPECT_TRUE(commander->sendCommand(C::SET_SAFE_DRIVE, false));
  std::vector<RyNetPacket *> safe = client.sentOnce("setSafeDrive");
  ASSERT_EQ(safe.size(), 1u);
  EXPECT_EQ(safe[0]->readUInt8(), 0);
  EXPECT_EQ(client.sentOnce("getSafeDrive").size(), 1u);
  EXPECT_EQ(commander->getLastCommandSent(), C::SET_SAFE_DRIVE);
  // A flag is no form of the other commands.
  EXPECT_FALSE(commander->sendCommand(C::STOP, true));

  commander->destroy();
  ryqDeliverPostedEvents();
}

} // namespace
