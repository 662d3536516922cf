// The command table: every command type with its value, its name in the
// logs, its request and second request; which types are robot commands;
// looking a type up by request; and which commands a server offers.
#include <gtest/gtest.h>

#include "RyQClientRobotCommander.h"
#include "RyQRobotCommands.h"
#include "RyQTestClient.h"
#include "RyQTestEnv.h"

namespace {

using R = RyQRobotCommands;
using C = RyQRobotCommander;

// One command type as the table must give it. The constant and its literal value are kept apart,
// so that a renumbered constant fails the test instead of moving both sides together.
struct Row
{
  int type;
  int expectedValue;
  // Some real types, such as FOLLOW, are expected as "<unknown>", the same text that numbers
  // outside the table get. The text alone therefore does not tell whether a type exists.
  const char *text;
  // Empty for a type that no request stands for; such a type must come out as unavailable and
  // disabled even when the server offers everything.
  const char *request;
  // Empty when one request is enough. Otherwise the server has to offer both before the command is
  // available.
  const char *secondRequest;
};

// The values are kept in preference files: none may ever move.
const Row TABLE[] = {
    {R::STOP, 0, "STOP", "stop", ""},
    {R::HOME, 1, "HOME", "home", ""},
    {R::FOLLOW, 2, "<unknown>", "follow", ""},
    {R::WANDER, 3, "WANDER", "wander", ""},
    {R::TOUR_GOALS, 4, "TOUR_GOALS", "tourGoals", ""},
    {R::DOCK, 5, "DOCK", "dock", ""},
    {R::UNDOCK, 6, "UNDOCK", "undock", ""},
    {R::DRIVE, 7, "DRIVE", "driveJoystick", ""},
    {R::RATIO_DRIVE, 8, "RATIO_DRIVE", "ratioDrive", ""},
    {R::GO_TO_POINT, 9, "GO_TO_POINT", "gotoPose", ""},
    {R::GO_TO_GOAL, 10, "GO_TO_GOAL", "gotoGoal", ""},
    {R::PATROL_ROUTE, 11, "PATROL_ROUTE", "switchToRoute", "patrol"},
    {R::PATROL_ROUTE_WITH_COUNT, 12, "PATROL_ROUTE_WITH_COUNT", "patrolRouteCount", ""},
    {R::PATROL_ROUTE_FROM_INDEX, 13, "PATROL_ROUTE_FROM_INDEX", "patrolRouteFromIndex", ""},
    {R::RESUME_PATROL_ROUTE, 14, "<unknown>", "resumePatrolRoute", ""},
    {R::GO_TO_ROUTE_GOAL, 15, "GO_TO_ROUTE_GOAL", "switchToRoute", "gotoRouteGoal"},
    {R::GO_TO_INDEXED_ROUTE_GOAL, 16, "GO_TO_INDEXED_ROUTE_GOAL", "switchToRoute",
     "gotoIndexedRouteGoal"},
    {R::CALL_TO_DELIVER, 17, "CALL_TO_DELIVER", "simpleCall", "simpleCallState"},
    {R::CHANGE_DELIVERY, 18, "CHANGE_DELIVERY", "simpleCallChange", "simpleCallState"},
    {R::CANCEL_DELIVERY, 19, "CANCEL_DELIVERY", "simpleCallCancel", "simpleCallState"},
    {R::PAUSE_SCHEDULER, 20, "<unknown>", "pauseScheduler", ""},
    {R::RESUME_SCHEDULER, 21, "<unknown>", "resumeScheduler", ""},
    {R::SET_SAFE_DRIVE, 22, "SET_SAFE_DRIVE", "setSafeDrive", "getSafeDrive"},
    {R::RESET_TO_HOME, 23, "RESET_TO_HOME", "resetToHome", ""},
    {R::RELOAD_CONFIG, 24, "RELOAD_CONFIG", "reloadConfig", ""},
    {R::LOCALIZE_TO_POINT, 25, "LOCALIZE_TO_POINT", "localizeToPose", ""},
    {R::CANCEL_WAIT, 26, "CANCEL_WAIT", "waitCancel", ""},
    {R::CANCEL_PAUSE, 27, "CANCEL_PAUSE", "pauseCancel", ""},
    {R::ENABLE_MOTORS, 28, "ENABLE_MOTORS", "enableMotors", ""},
    {R::SET_AUTO_DOCK, 29, "SET_AUTO_DOCK", "setAutoDock", "getAutoDock"},
    {R::SHUTDOWN, 30, "SHUTDOWN", "shutdownRobot", ""},
    {R::START_MAPPING, 31, "START_MAPPING", "mappingStart", ""},
    {R::STOP_MAPPING, 32, "STOP_MAPPING", "mappingEnd", ""},
    {R::SET_MOTD, 33, "<unknown>", "setMOTD", ""},
    {R::SET_SELF_IDENTIFIER, 34, "<unknown>", "identSetSelfIdentifier", ""},
    {R::SET_HERE_GOAL, 35, "<unknown>", "identSetHereGoal", ""},
    {R::STOP_ALL_ROBOTS, 36, "STOP_ALL_ROBOTS", "", ""},
    {R::RESET_CAMERA, 37, "RESET_CAMERA", "", ""},
    {R::DRIVE_CAMERA, 38, "DRIVE_CAMERA", "", ""},
    {R::SET_CAMERA_ABSOLUTE, 39, "SET_CAMERA_ABSOLUTE", "", ""},
    {R::SET_CAMERA_PERCENT, 40, "SET_CAMERA_PERCENT", "", ""},
    {R::SET_CAMERA_MODE, 41, "<unknown>", "", ""},
    {R::AUDIO_SAY, 42, "AUDIO_SAY", "netSay", ""},
    {R::AUDIO_PLAY, 43, "AUDIO_PLAY", "", ""},
    {R::CUSTOM_COMMAND, 100, "<unknown>", "", ""},
};

} // namespace

TEST(RyQRobotCommandTable, EachTypeHasItsValueTextAndRequests)
{
  // Declared before the client, so it is destroyed after it.
  RyQTestEnv env;
  RyQTestClient client;
  // The server offers every request of the table.
  client.offer({"stop", "home", "follow", "wander", "tourGoals", "dock", "undock",
                "driveJoystick", "ratioDrive", "gotoPose", "gotoGoal", "switchToRoute", "patrol",
                "patrolRouteCount", "patrolRouteFromIndex", "resumePatrolRoute", "gotoRouteGoal",
                "gotoIndexedRouteGoal", "simpleCall", "simpleCallChange", "simpleCallCancel",
                "simpleCallState", "pauseScheduler", "resumeScheduler", "setSafeDrive",
                "getSafeDrive", "resetToHome", "reloadConfig", "localizeToPose", "waitCancel",
                "pauseCancel", "enableMotors", "setAutoDock", "getAutoDock", "shutdownRobot",
                "mappingStart", "mappingEnd", "setMOTD", "identSetSelfIdentifier",
                "identSetHereGoal", "netSay"});
  // Made with new and given up through destroy() at the end, not with delete. It uses the client,
  // which therefore has to outlive it.
  auto *commander = new RyQClientRobotCommander(3, "robohost", &client);
  for (const Row &row : TABLE)
  {
    // Adds the row's value to each failure below, since most of these expectations do not say
    // which row they belong to.
    SCOPED_TRACE(row.expectedValue);
    EXPECT_EQ(row.type, row.expectedValue);
    EXPECT_EQ(R::toText(row.type), QString(row.text));
    EXPECT_EQ(commander->getPacketName(row.type), QString(row.request));
    EXPECT_EQ(commander->getSecondPacketName(row.type), QString(row.secondRequest));
    // The first request decides alone here, because the client offers both columns of the table
    // and no row has a second request without a first.
    const bool hasRequest = row.request[0] != '\0';
    EXPECT_EQ(commander->isCommandAvailable(row.type), hasRequest);
    EXPECT_EQ(commander->isCommandEnabled(row.type), hasRequest);
    // Robot commands end at STOP_ALL_ROBOTS: 36 gives true, while 37 (RESET_CAMERA), the audio
    // types and CUSTOM_COMMAND at 100 give false.
    EXPECT_EQ(R::isRobotCommandType(row.type), row.type <= 36);
    EXPECT_EQ(commander->isRobotCommandType(row.type), row.type <= 36);
    // Each request leads back to the lowest type that sends it.
    if (hasRequest)
    {
      // Not an equality, because requests are shared. "switchToRoute" belongs to 11, 15 and 16 and
      // leads to 11, so the row of 16 checks 11 <= 16. The exact answers are checked further down.
      EXPECT_LE(commander->findCommandId(row.request), row.type);
    }
  }
  // The neighbours of the valid numbers: -1 lies below STOP, 44 just above AUDIO_PLAY at 43, and
  // 99 and 101 on either side of CUSTOM_COMMAND at 100.
  for (int type : {-1, 44, 99, 101, -100})
  {
    EXPECT_EQ(R::toText(type), "<unknown>") << type;
    EXPECT_FALSE(R::isRobotCommandType(type)) << type;
    EXPECT_FALSE(commander->isCommandAvailable(type)) << type;
  }
  EXPECT_EQ(commander->findCommandId("switchToRoute"), R::PATROL_ROUTE);
  EXPECT_EQ(commander->findCommandId("patrol"), R::PATROL_ROUTE) << "through the second names";
  // Second request of 17, 18 and 19; the lowest type wins here too.
  EXPECT_EQ(commander->findCommandId("simpleCallState"), R::CALL_TO_DELIVER);
  // The first request of this type is shared with PATROL_ROUTE, but its second one is its own and
  // so leads to exactly this type.
  EXPECT_EQ(commander->findCommandId("gotoIndexedRouteGoal"), R::GO_TO_INDEXED_ROUTE_GOAL);
  EXPECT_EQ(commander->findCommandId("getAutoDock"), R::SET_AUTO_DOCK);
  EXPECT_EQ(commander->findCommandId("netSay"), R::AUDIO_SAY);
  EXPECT_EQ(commander->findCommandId("setMOTD"), R::SET_MOTD);
  EXPECT_EQ(commander->findCommandId("nothing"), -1);
  // Must not match the empty entries of the table. STOP already has an empty second request, so a
  // plain comparison would answer 0.
  EXPECT_EQ(commander->findCommandId(""), -1);
  // A null name is allowed and counts as not found, like an unknown one.
  EXPECT_EQ(commander->findCommandId(nullptr), -1);
  // The commander's names are the table's.
  EXPECT_EQ(C::PATROL_ROUTE, R::PATROL_ROUTE);
  EXPECT_EQ(C::AUDIO_SAY, R::AUDIO_SAY);
  EXPECT_EQ(C::SET_SELF_IDENTIFIER, R::SET_SELF_IDENTIFIER);
  EXPECT_EQ(R::MIN_THROTTLE_RATIO, 0);
  EXPECT_EQ(R::MAX_THROTTLE_RATIO, 100);
  commander->destroy();
  // Deliver what destroy() may have posted while the client and the environment still exist.
  ryqDeliverPostedEvents();
}

// Offers only some of the requests, so that pairs are broken on either side, and checks that half
// a pair is not enough.
TEST(RyQRobotCommandTable, ACommandIsAvailableOnlyWithBothItsRequests)
{
  RyQTestEnv env;
  RyQTestClient client;
  // "patrol" and "gotoIndexedRouteGoal" are left out, so these two types have only their first
  // request. "simpleCallCancel" is left out as well, so CANCEL_DELIVERY has only its second.
  client.offer({"switchToRoute", "gotoGoal", "gotoRouteGoal", "simpleCall", "simpleCallChange",
                "simpleCallState", "resumeScheduler", "getModeDataList"});
  auto *commander = new RyQClientRobotCommander(3, "robohost", &client);
  // Switching to a route without patrolling it would leave the robot idle.
  EXPECT_FALSE(commander->isCommandAvailable(R::PATROL_ROUTE));
  EXPECT_FALSE(commander->isCommandAvailable(R::GO_TO_INDEXED_ROUTE_GOAL));
  EXPECT_FALSE(commander->isCommandAvailable(R::CANCEL_DELIVERY));
  // GO_TO_GOAL and RESUME_SCHEDULER need a single request; the other three have both of theirs in
  // the list above.
  for (int type : {R::GO_TO_GOAL, R::GO_TO_ROUTE_GOAL, R::CALL_TO_DELIVER, R::CHANGE_DELIVERY,
                   R::RESUME_SCHEDULER})
    EXPECT_TRUE(commander->isCommandAvailable(type)) << type;

  // Without "getModeInfo" the modes are not followed: nothing is asked.
  EXPECT_TRUE(client.sentOnce("getModeDataList").empty());
  commander->destroy();
  ryqDeliverPostedEvents();
}
