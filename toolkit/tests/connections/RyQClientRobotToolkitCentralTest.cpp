// A robot reached through a central server, over 127.0.0.1 with our own
// servers as the peers: the central server hands the client an id for its
// connection, the client sets that id on its connection to the robot's
// own server, and the robot's server then knows both connections as one
// client's (it can close them by that id).

#include <gtest/gtest.h>

#include <QPointer>
#include <atomic>

#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyQClientRobotToolkit.h"
#include "RyQClientRobotUserPrefs.h"
#include "RyQRobotServerInfo.h"
#include "RyQSubRobotListData.h"
#include "RyQTestEnv.h"
#include "RyQWaitFor.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace
{

/// Runs one of our servers on 127.0.0.1 in a thread of its own.
struct RunningServer
{
  RyServerBase &server;
  bool start()
  {
    if (!server.open(0, "127.0.0.1", true))
      return false;
    server.runAsync();
    return true;
  }
  ~RunningServer()
  {
    server.stopRunning();
    server.join();
  }
};

/// A central server that hands out connection ids and lists one robot:
/// the robot server on its own host at the given port.
class CentralServer
{
public:
  explicit CentralServer(int robotPort)
    : myRobotPort(robotPort), myListCB(this, &CentralServer::list)
  {
    myServer.addData("clientList", "the robots", &myListCB, "none", "robots", "Central");
  }
  RyServerBase myServer{false, "Central", false, "", "", true, false};

private:
  void list(RyServerClient *client, RyNetPacket *)
  {
    RyNetPacket reply;
    reply.writeUInt16(1);
    reply.writeString("");
    reply.writeUInt16(static_cast<uint16_t>(myRobotPort));
    reply.writeString("Kara");
    reply.writeString("");
    reply.writeString("");
    client->sendPacketTcp(&reply);
  }
  int myRobotPort;
  RyFunctor2C<CentralServer, RyServerClient *, RyNetPacket *> myListCB;
};

/// A robot's own server that takes its connection ids from the central
/// server's clients; its command list notes the id of the connection that
/// asks for it.
class RobotServer
{
public:
  RobotServer() : myCommandsCB(this, &RobotServer::commands)
  {
    myServer.addData("listCommands", "the custom commands", &myCommandsCB, "none", "commands",
                     "Robot");
  }
  RyServerBase myServer{false, "Robot", false, "", "", false, true};
  std::atomic<uint32_t> myAskedBy{0};
  std::atomic<int> myAsked{0};

private:
  void commands(RyServerClient *client, RyNetPacket *)
  {
    myAskedBy = client->getIdentifier().getConnectionID();
    ++myAsked;
    RyNetPacket reply;
    reply.writeInt16(0);
    client->sendPacketTcp(&reply);
  }
  RyFunctor2C<RobotServer, RyServerClient *, RyNetPacket *> myCommandsCB;
};

class NetToolkit : public RyQClientRobotToolkit
{
public:
  NetToolkit(int robotId, int port, const char *name, int centralId = 0)
    : RyQClientRobotToolkit(robotId, RyQUserInfo("ann", ""),
                            RyQRobotServerInfo("127.0.0.1", port, name)),
      myCentralId(centralId)
  {
    getClientRobotUserPrefs()->setRetryConnect(false);
  }
  bool isSubRobot() override { return myCentralId != 0; }
  int getParentRobotId() override { return myCentralId; }

private:
  int myCentralId;
};

/// Shuts the toolkit down and deletes it when the test ends, before the
/// servers go.
struct ToolkitGuard
{
  QPointer<NetToolkit> toolkit;
  ~ToolkitGuard()
  {
    if (toolkit.isNull())
      return;
    toolkit->startNonBlockingShutdown();
    toolkit->finishNonBlockingShutdown();
    delete toolkit.data();
    ryqDeliverPostedEvents();
  }
};

} // namespace

TEST(RyQClientRobotToolkitCentral, TheCentralServersIdTiesTheRobotConnectionToIt)
{
  RyQTestEnv env;
  RobotServer robot;
  RunningServer robotRun{robot.myServer};
  ASSERT_TRUE(robotRun.start());
  CentralServer central(robot.myServer.getTcpPort());
  RunningServer centralRun{central.myServer};
  ASSERT_TRUE(centralRun.start());

  NetToolkit *hub = new NetToolkit(env.getNextRobotId(), central.myServer.getTcpPort(), "Hub");
  ToolkitGuard hubGuard{hub};
  RyQRobotToolkit::setIt(hub);
  hub->init();
  ASSERT_TRUE(ryqWaitFor([&] { return hub->isInitialized(); })) << hub->getErrorMessage().toStdString();
  ASSERT_TRUE(hub->isCentralServer());
  ASSERT_TRUE(ryqWaitFor([&] { return hub->connectionId() != 0; }));
  const unsigned int id = hub->connectionId();
  EXPECT_EQ(id, 1u) << "the first id a fresh central server gives";

  // The robot as the central server lists it.
  RyQSubRobotListData *robots = hub->getSubRobotListData();
  ASSERT_NE(robots, nullptr);
  robots->lock("test");
  ASSERT_EQ(robots->getRobotServerCount(), 1);
  const RyQRobotServerInfo info = robots->getRobotServerInfo(0);
  robots->unlock("test");
  NetToolkit *kara = new NetToolkit(env.getNextRobotId(), info.getPort(), "Kara", hub->robotId());
  ToolkitGuard karaGuard{kara};
  RyQRobotToolkit::setIt(kara);
  kara->init();
  ASSERT_TRUE(ryqWaitFor([&] { return kara->isInitialized(); }))
      << kara->getErrorMessage().toStdString();
  EXPECT_EQ(robot.myAsked.load(), 1);
  EXPECT_EQ(robot.myAskedBy.load(), id) << "the robot's server holds the central server's id";
  EXPECT_EQ(kara->connectionId(), id);
  EXPECT_FALSE(kara->isCentralServer());

  // Closing by the id reaches the robot connection of that client.
  robot.myServer.closeConnectionID(id);
  EXPECT_TRUE(ryqWaitFor([&] { return !kara->getErrorMessage().isEmpty(); }))
      << "the robot connection was closed by the id";
  EXPECT_TRUE(hub->getErrorMessage().isEmpty());
}
