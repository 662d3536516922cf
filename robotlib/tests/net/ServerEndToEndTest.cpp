/*
 * Runs login, data requests, shutdown and refused connections over real sockets. Robot offers one
 * data with a handler and one without, in different groups; Editor collects the answers and counts
 * shutdowns. The server has to be open and running before a client connects, because
 * blockingConnect holds the test's thread while the server answers from its own. After that the
 * test turns the client's cycles itself until the awaited state shows.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyUtil.h"
#include "ScratchDir.h"

// Our client against our server on 127.0.0.1, the server's loop in its own
// thread and the client's cycles in the test's.

namespace
{
struct Robot
{
  Robot() : mapNameCB(this, &Robot::getMapName)
  {
    server.addData("getMapName", "the map's name", &mapNameCB, "none", "string: map name", "Map",
                   "RETURN_SINGLE");
    // In a group the test's user does not have, so it must be missing from that user's list.
    server.addData("adminOnly", "", nullptr, "none", "none", "Admin", nullptr);
  }
  void getMapName(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeString("warehouse.map");
    client->sendPacketUdp(&reply);
  }
  RyServerBase server{false, "Robot"};
  RyFunctor2C<Robot, RyServerClient *, RyNetPacket *> mapNameCB;
};

// Both functors hold this object's address, so an Editor has to stay where it was built.
struct Editor
{
  Editor() : mapNameCB(this, &Editor::gotMapName), shutdownCB(this, &Editor::serverShutdown) {}
  void gotMapName(RyNetPacket *packet)
  {
    char buf[256];
    packet->bufToStr(buf, sizeof(buf));
    names.push_back(buf);
  }
  void serverShutdown() { ++shutdowns; }
  // Tests the condition before each cycle, so one that already holds returns at once. After about
  // 5 seconds it gives up, and the last call of done decides the result.
  bool cycleUntil(const std::function<bool()> &done)
  {
    RyTime start;
    while (!done() && start.msecSince() < 5000)
    {
      client.runCycle();
      RyUtil::sleep(1);
    }
    return done();
  }
  RyClientBase client;
  RyFunctor1C<Editor, RyNetPacket *> mapNameCB;
  RyFunctorC<Editor> shutdownCB;
  std::vector<std::string> names;
  int shutdowns = 0;
};
}

TEST(ServerEndToEndTest, EditorLogsInAsksForTheMapAndSeesTheShutdown)
{
  ScratchDir dir;
  // The user line gives name, password and group: editor may see the data of group Map, not of
  // Admin.
  std::ofstream(dir.path() + "/users.txt") << "UserInfoVersion1\nuser editor pw1 Map\n";
  Robot robot;
  ASSERT_TRUE(robot.server.loadUserInfo("users.txt", dir.path().c_str()));
  // Port 0 lets the system pick a free port, which is why the number is asked for after opening.
  ASSERT_TRUE(robot.server.open(0, "127.0.0.1"));
  robot.server.runAsync();
  int port = robot.server.getTcpPort();

  Editor intruder;
  EXPECT_FALSE(intruder.client.blockingConnect("127.0.0.1", port, false, "editor", "pw2"));
  EXPECT_EQ(intruder.client.getState(), RyClientBase::STATE_CONNECTION_REJECTED);
  EXPECT_EQ(intruder.client.getRejectionReason(), 1);

  Editor editor;
  editor.client.addServerShutdownCB(&editor.shutdownCB);
  ASSERT_TRUE(editor.client.blockingConnect("127.0.0.1", port, false, "editor", "pw1"));
  EXPECT_EQ(editor.client.getState(), RyClientBase::STATE_CONNECTED);
  EXPECT_TRUE(editor.client.hasData("getMapName"));
  // Only the data of the user's groups and of no group are listed.
  EXPECT_FALSE(editor.client.hasData("requestOnceReturnIsAlwaysTcp"));
  EXPECT_FALSE(editor.client.hasData("adminOnly"));

  // The handler is in place before the request, so the first answer already finds it.
  ASSERT_TRUE(editor.client.addHandler("getMapName", &editor.mapNameCB));
  ASSERT_TRUE(editor.client.requestOnce("getMapName"));
  ASSERT_TRUE(editor.cycleUntil([&]() { return editor.names.size() == 1; }));
  EXPECT_EQ(editor.names[0], "warehouse.map");

  // Periodic, over UDP: the first answer at once, then every 10 ms.
  ASSERT_TRUE(editor.client.request("getMapName", 10));
  // One name is there from the single request, so reaching 4 takes at least three periodic
  // answers. One cycle may bring several, hence no exact count.
  ASSERT_TRUE(editor.cycleUntil([&]() { return editor.names.size() >= 4; }));
  editor.client.stopRequest("getMapName");
  // The server handles the stop in its own thread, some time after the call, so its state is
  // polled until no frequency is left (-2).
  ASSERT_TRUE(editor.cycleUntil(
    [&]() { return robot.server.getFrequency(robot.server.findCommandFromName("getMapName")) == -2; }));

  robot.server.stopRunning();
  ASSERT_TRUE(editor.cycleUntil(
    [&]() { return editor.client.getState() == RyClientBase::STATE_CONNECTION_LOST; }));
  EXPECT_EQ(editor.shutdowns, 1);
}

TEST(ServerEndToEndTest, ADataListTooLargeForOnePacketIsRefusedWithItsReason)
{
  LogCapture capture;
  // At about 120 bytes each, 150 entries make some 18000 bytes, which fit, and 300 some 36000,
  // which do not.
  struct Case
  {
    const char *name;
    int entries; // beyond the server's own
    bool fits;
  };
  // Each entry costs about 120 bytes in the list of names and descriptions.
  const std::vector<Case> cases = {{"fits", 150, true}, {"too large", 300, false}};
  for (const Case &c : cases)
  {
    // The capture outlives each case, so old lines are dropped to keep one case from passing on
    // another's log.
    LogCapture::clearLines();
    RyServerBase server(false, "Big");
    const std::string description(100, 'd');
    for (int i = 0; i < c.entries; ++i)
      ASSERT_TRUE(server.addData(("data" + std::to_string(i)).c_str(), description.c_str(),
                                 nullptr, "none", "none"));
    ASSERT_TRUE(server.open(0, "127.0.0.1"));
    server.runAsync();

    RyClientBase client;
    // Far beyond the test's run: a refusal must come from the server.
    client.setConnectTimeout(60);
    EXPECT_EQ(client.blockingConnect("127.0.0.1", server.getTcpPort(), true), c.fits) << c.name;
    if (c.fits)
    {
      // Numbering starts at 0, so with 150 entries this looks for data149, the last one added.
      EXPECT_TRUE(client.hasData(("data" + std::to_string(c.entries - 1)).c_str()));
      continue;
    }
    EXPECT_EQ(client.getState(), RyClientBase::STATE_CONNECTION_REJECTED);
    EXPECT_EQ(client.getRejectionReason(), RyServerClient::REJECT_DATA_LIST_TOO_LARGE);
    EXPECT_STREQ(client.getRejectionText(),
                 "The server's data list is too large to send in one packet");
    // The logged count includes three entries of the server's own: 303 for the 300 added here.
    EXPECT_TRUE(LogCapture::contains("BigClient_127.0.0.1: The data list (" +
                                     std::to_string(c.entries + 3) +
                                     " entries) does not fit in one packet; refusing the "
                                     "connection from 127.0.0.1"));
  }
}

TEST(ServerEndToEndTest, LoginFailsClosedAndDoNotUseNeedsTheServersConsent)
{
  ScratchDir dir;
  std::ofstream(dir.path() + "/open.txt") << "UserInfoVersion1\nuser editor pw1\ndoNotUse\n";
  struct Case
  {
    const char *name;
    const char *file; // null: no user file loaded at all
    bool allowDoNotUse;
    bool loads;
    bool anyoneGetsIn;
  };
  // Never loading a file leaves the login open to anyone, but a load that fails closes it. The
  // doNotUse line in open.txt opens it only if the server allows that.
  const std::vector<Case> cases = {
    {"no user file", nullptr, false, true, true},
    {"missing file", "missing.txt", false, false, false},
    {"doNotUse not allowed", "open.txt", false, true, false},
    {"doNotUse allowed", "open.txt", true, true, true}};
  for (const Case &c : cases)
  {
    Robot robot;
    robot.server.setAllowDoNotUse(c.allowDoNotUse);
    // Without a file nothing is loaded, so the loads column is not checked for that case.
    if (c.file != nullptr)
    {
      EXPECT_EQ(robot.server.loadUserInfo(c.file, dir.path().c_str()), c.loads) << c.name;
    }
    ASSERT_TRUE(robot.server.open(0, "127.0.0.1"));
    robot.server.runAsync();
    // This name is in no user file, so it gets in only where the login is not enforced.
    Editor stranger;
    EXPECT_EQ(stranger.client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false,
                                              "stranger", "guess"),
              c.anyoneGetsIn)
      << c.name;
    // The listed user gets in with or without the consent, so the stranger's refusal is not a
    // server refusing everyone. The null test comes first because a std::string cannot be made
    // from null.
    if (c.file != nullptr && std::string(c.file) == "open.txt")
    {
      Editor editor;
      EXPECT_TRUE(editor.client.blockingConnect("127.0.0.1", robot.server.getTcpPort(), false,
                                                "editor", "pw1"))
        << c.name;
    }
  }
}
