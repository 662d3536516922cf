// Sending a change set over a client connection: the packets go out as
// "processMapChanges" requests, the single reply decides, and a server that
// stays silent (unless it announces idle processing), a lost connection or a
// send already in progress fail the send without waiting for real seconds.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../common/LogCapture.h"
#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyMD5Calculator.h"
#include "RyMapSimple.h"
#include "RyClientBase.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyNetPacket.h"

namespace
{
// The peer picks these numbers itself and ties them to names in connect(); sendPacketTcp() and the
// tests then tell packets apart by them.
const int PROCESS_COMMAND = 200;
const int IN_PROGRESS_COMMAND = 201;
const int IDLE_COMMAND = 202;

/// A server peer on the packet level: it keeps what the client sends and
/// answers the finish packet of a change set, from its own thread, the way
/// the test asks.
class ServerPeer : public RyClientBase
{
public:
  enum Answer
  {
    ANSWER_SUCCESS,
    ANSWER_FAILURE,
    // Leaves the client waiting, for the tests where a timeout or a shutdown has to end the wait.
    ANSWER_NOTHING
  };

  explicit ServerPeer(bool withNotifications = true)
  {
    // fillDetails() uses the same name as the source of its maps, which is what makes them count
    // as the robot's own when they are sent.
    setLogIdentity("robot7");
    connect(withNotifications);
  }

  /// Connected anew after the connection ended, callbacks kept.
  static void Reconnect(ServerPeer *peer)
  {
    peer->resetConnectionState();
    peer->connect(true);
  }

  // Plays the server's greeting: a list of a count and then number, name and a further string per
  // entry. A changer built afterwards finds out from these names what the server supports, so this
  // has to run before the changer's constructor.
  void connect(bool withNotifications)
  {
    setState(STATE_CONNECTED);
    RyNetPacket list;
    list.setCommand(CMD_LIST);
    std::vector<std::pair<int, const char *>> entries = {
      {PROCESS_COMMAND, "processMapChanges"}};
    if (withNotifications)
    {
      entries.push_back({IN_PROGRESS_COMMAND, "mapChangesInProgress"});
      entries.push_back({IDLE_COMMAND, "idleProcessingPending"});
    }
    // The count has to match the entries written below: 3 with notifications, 1 without.
    list.writeUInt16(static_cast<uint16_t>(entries.size()));
    for (const auto &entry : entries)
    {
      list.writeUInt16(static_cast<uint16_t>(entry.first));
      list.writeString(entry.second);
      list.writeString("");
    }
    receive(list);
  }

  ~ServerPeer() override
  {
    // The reply threads use this object, so they must end before its members go; destroying a
    // std::thread that is still joinable would also terminate the program.
    for (std::thread &t : myThreads)
      t.join();
  }

  // Stands in for the socket: a packet that setupPacket() accepts is recorded and reported as
  // sent. Begin and data packets get no answer; the finish packet first runs onFinish and then
  // starts the reply.
  bool sendPacketTcp(RyNetPacket *packet) override
  {
    if (!setupPacket(packet))
      return false;
    {
      // The lock covers the recording alone. onFinish below may call sent(), which takes the same
      // non-recursive mutex and would deadlock if it were still held.
      std::lock_guard<std::mutex> guard(mySentMutex);
      mySent.push_back(*packet);
    }
    if (packet->getCommand() == PROCESS_COMMAND && messageType(packet) == 2)
    {
      // Runs on the sending thread, inside the send, and before answer is read, so that the hook
      // can still decide the reply.
      if (onFinish)
        onFinish();
      if (answer != ANSWER_NOTHING)
      {
        // The whole reply is one 16-bit number: 10 is taken as success, 0 as failure.
        uint16_t reply = answer == ANSWER_SUCCESS ? 10 : 0;
        // The reply value is captured by copy, so a later change of answer does not alter a reply
        // under way. The short sleep gives the sending call time to return and begin its wait.
        myThreads.emplace_back([this, reply] {
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          RyNetPacket packet;
          packet.setCommand(PROCESS_COMMAND);
          packet.writeUInt16(reply);
          receive(packet);
        });
      }
    }
    return true;
  }

  /// Hands a packet to the client as its receiver would.
  void receive(RyNetPacket packet)
  {
    // Taken by value, the caller's packet stays as it was; the copy is closed and rewound so that
    // handlers read from its first field.
    packet.finish();
    packet.resetRead();
    processPacket(&packet, true);
  }

  void announce(int command, int value)
  {
    RyNetPacket packet;
    packet.setCommand(static_cast<uint16_t>(command));
    // Announcements carry a single byte, unlike the 16-bit reply to a change set.
    packet.writeUInt8(static_cast<uint8_t>(value));
    receive(packet);
  }

  // Gives the leading 16-bit field: 0 for begin, 1 for data, 2 for finish. It reads from a copy,
  // so the read position of the packet passed in does not move.
  static int messageType(RyNetPacket *packet)
  {
    RyNetPacket copy(*packet);
    copy.resetRead();
    return copy.readUInt16();
  }

  // Returns a copy made under the lock, so a test can walk through it while more packets are
  // recorded.
  std::vector<RyNetPacket> sent()
  {
    std::lock_guard<std::mutex> guard(mySentMutex);
    return mySent;
  }

  using RyClientBase::setState;

  // Looked at when a finish packet goes out, so it can be changed between two sends or from within
  // onFinish.
  Answer answer = ANSWER_SUCCESS;
  std::function<void()> onFinish;

private:
  std::mutex mySentMutex;
  std::vector<RyNetPacket> mySent;
  std::vector<std::thread> myThreads;
};

/// A changer whose clock moves a second each time the wait looks at it, and
/// can have the server announce something when the clock passes a time.
class FastClockChanger : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  // Time passes only by being asked for, so a 30 second timeout takes some thirty calls. onTick
  // runs before the new time is returned, so what it announces has arrived by the time the caller
  // judges that time.
  long long getClockMSec() override
  {
    myNow += 1000;
    if (onTick)
      onTick(myNow);
    return myNow;
  }
  long long myNow = 0;
  std::function<void(long long)> onTick;
};

std::list<std::string> infoNames() { return {"MapInfo:", "RouteInfo:"}; }

// At two 32-bit numbers each, 1500 points come to 12000 bytes, enough to spread over more than one
// packet; with the route line the set makes three data packets.
void fillDetails(RyMapChangeDetails *details)
{
  details->setOrigMapId(RyMapFileIdentity("robot7", "office.map", nullptr, 0, 100, 1600000000));
  // The source differs from the connection's name in case only, and the first test expects it to
  // be stripped all the same.
  details->setNewMapId(RyMapFileIdentity("Robot7", "office.map", nullptr, 0, 120, 1600000100));
  for (int i = 0; i < 1500; i++)
    details->getChangedPoints(RyMapChangeDetails::ADDED_LINES, "")->push_back(RyPose(i, -i));
  details->getInfoLineSet("RouteInfo:", RyMapChangeDetails::ADDED_LINES)
    ->push_back(RyMapFileLineGroup(RyMapFileLine(1, "RouteInfo: Route R1")));
}
}

TEST(RyMapChangerSend, AReplyOfSuccessEndsASuccessfulSend)
{
  ServerPeer server;
  // Capturing starts before the changer is built, because its constructor writes the lines checked
  // next.
  LogCapture log;
  RyMapChanger changer(&server, infoNames());
  EXPECT_TRUE(log.contains("RyMapChanger::ctor() server supports map changes"));
  EXPECT_TRUE(log.contains("RyMapChanger::ctor() server notifies of map changes"));
  EXPECT_TRUE(log.contains("RyMapChanger::ctor() server notifies of idle processing"));
  // Building the changer already sends requests of its own; later counts are taken relative to
  // this number.
  size_t requests = server.sent().size();
  EXPECT_EQ(requests, 4u);

  RyMapChangeDetails details;
  fillDetails(&details);
  ASSERT_TRUE(changer.sendMapChanges(&details));

  std::vector<RyNetPacket> sent = server.sent();
  ASSERT_EQ(sent.size(), requests + 5);
  std::vector<int> types;
  for (size_t i = requests; i < sent.size(); i++)
  {
    EXPECT_EQ(sent[i].getCommand(), PROCESS_COMMAND);
    types.push_back(ServerPeer::messageType(&sent[i]));
  }
  // One begin, three data packets and one finish, in this order.
  EXPECT_EQ(types, (std::vector<int>{0, 1, 1, 1, 2}));

  // A map of the robot itself goes without its source and time.
  RyNetPacket begin(sent[requests]);
  begin.resetRead();
  // Skips the message type; the original map's identity follows, then the new map's.
  begin.readUInt16();
  RyMapFileIdentity orig;
  RyMapFileIdentity newId;
  RyMapFileIdentity::readFromPacket(&begin, &orig);
  RyMapFileIdentity::readFromPacket(&begin, &newId);
  EXPECT_STREQ(orig.getSource(), "");
  EXPECT_EQ(orig.getTimestamp(), -1);
  EXPECT_STREQ(newId.getSource(), "");
  EXPECT_EQ(newId.getTimestamp(), -1);
  // The caller's details keep what they had.
  details.getOrigMapId(&orig);
  details.getNewMapId(&newId);
  EXPECT_STREQ(orig.getSource(), "robot7");
  EXPECT_EQ(orig.getTimestamp(), 1600000000);
  EXPECT_EQ(newId.getTimestamp(), 1600000100);

  // The changer can send again once a send is over.
  RyMapChangeDetails empty;
  EXPECT_TRUE(changer.sendMapChanges(&empty));
  // An empty change set is just begin and finish, so 5 + 2 packets since the changer was built.
  EXPECT_EQ(server.sent().size(), requests + 7);
}

TEST(RyMapChangerSend, AReplyOfFailureEndsTheWaitAtOnce)
{
  ServerPeer server;
  server.answer = ServerPeer::ANSWER_FAILURE;
  RyMapChanger changer(&server, infoNames());
  RyMapChangeDetails details;
  fillDetails(&details);
  LogCapture log;
  EXPECT_FALSE(changer.sendMapChanges(&details));
  EXPECT_TRUE(log.contains("RyMapChanger::waitForReply: Put was cancelled or failed."));
  // Not busy afterwards.
  server.answer = ServerPeer::ANSWER_SUCCESS;
  EXPECT_TRUE(changer.sendMapChanges(&details));
}

TEST(RyMapChangerSend, SilenceFailsTheSendAfterThirtySeconds)
{
  ServerPeer server;
  server.answer = ServerPeer::ANSWER_NOTHING;
  FastClockChanger changer(&server, infoNames());
  RyMapChangeDetails details;
  fillDetails(&details);
  LogCapture log;
  EXPECT_FALSE(changer.sendMapChanges(&details));
  EXPECT_TRUE(log.contains(
    "RyMapChanger::waitForReply: No return from client within 30 seconds, failing put."));
  // More than 30 whole seconds after the last packet, and not much more.
  long long lastSent = 1000LL * 6;
  // The last packet is reckoned to leave by the sixth look at the clock, at 6000 ms, so the send
  // has to give up between 37000 and 39000 ms.
  EXPECT_GE(changer.myNow - lastSent, 31000);
  EXPECT_LE(changer.myNow - lastSent, 33000);

  changer.setReplyTimeoutSeconds(2);
  changer.myNow = 0;
  EXPECT_FALSE(changer.sendMapChanges(&details));
  EXPECT_LE(changer.myNow, 12000);
}

TEST(RyMapChangerSend, IdleProcessingOnTheServerExtendsTheWait)
{
  ServerPeer server;
  server.answer = ServerPeer::ANSWER_NOTHING;
  FastClockChanger changer(&server, infoNames());
  long long clearedAt = -1;
  // The clock goes up from 0 in steps of 1000, so each of these exact times is met once. The first
  // lies within the 30 seconds, the second far beyond them.
  changer.onTick = [&](long long now) {
    if (now == 20000)
      server.announce(IDLE_COMMAND, 1);
    if (now == 200000)
    {
      server.announce(IDLE_COMMAND, 0);
      clearedAt = now;
    }
  };
  RyMapChangeDetails details;
  fillDetails(&details);
  LogCapture log;
  EXPECT_FALSE(changer.sendMapChanges(&details));
  EXPECT_TRUE(log.contains("RyMapChanger::handleIdleProcessingPacket() idleProcessingPending = 1"));
  // Had the wait ended at the usual timeout, the clock would never have reached 200000 and
  // clearedAt would still be -1. From the clearing on, the full 30 seconds count anew.
  ASSERT_EQ(clearedAt, 200000);
  EXPECT_GE(changer.myNow - clearedAt, 31000);
  EXPECT_LE(changer.myNow - clearedAt, 33000);
}

TEST(RyMapChangerSend, ASecondSendWhileOneWaitsIsRefused)
{
  ServerPeer server;
  RyMapChanger changer(&server, infoNames());
  RyMapChangeDetails other;
  // Starts as true, so the test also fails if the hook never runs.
  bool secondResult = true;
  // The second send is made from inside the first one, on the same thread, so the first is certain
  // to be in progress; the refusal has to return without waiting.
  server.onFinish = [&] { secondResult = changer.sendMapChanges(&other); };
  RyMapChangeDetails details;
  fillDetails(&details);
  LogCapture log;
  EXPECT_TRUE(changer.sendMapChanges(&details));
  EXPECT_FALSE(secondResult);
  EXPECT_TRUE(log.contains("RyMapChanger: already busy sending changes"));
}

TEST(RyMapChangerSend, ALostConnectionEndsTheWaitAndEverySendAfter)
{
  ServerPeer server;
  server.answer = ServerPeer::ANSWER_NOTHING;
  RyMapChanger changer(&server, infoNames());
  std::thread bye;
  server.onFinish = [&] {
    // The shutdown comes from another thread, as from a receiver, while the sender is in its send
    // or its wait. This changer runs on the real clock, so the shutdown and not a timeout should
    // end the wait.
    bye = std::thread([&] {
      RyNetPacket packet;
      packet.setCommand(RyClientBase::CMD_SHUTDOWN);
      server.receive(packet);
    });
  };
  RyMapChangeDetails details;
  fillDetails(&details);
  LogCapture log;
  EXPECT_FALSE(changer.sendMapChanges(&details));
  bye.join();
  EXPECT_TRUE(log.contains("RyMapChanger::handleClientShutdown() received"));
  EXPECT_TRUE(log.contains("RyMapChanger::waitForReply: Client was shutdown."));
  EXPECT_FALSE(changer.sendMapChanges(&details));
}

TEST(RyMapChangerSend, APacketThatCannotBeSentFailsAtOnce)
{
  ServerPeer server;
  FastClockChanger changer(&server, infoNames());
  // Set after the changer is built, so the changer already knows the server supports map changes
  // and only the sending fails.
  server.setState(RyClientBase::STATE_CONNECTION_LOST);
  RyMapChangeDetails details;
  fillDetails(&details);
  LogCapture log;
  EXPECT_FALSE(changer.sendMapChanges(&details));
  EXPECT_TRUE(log.contains("RyMapChanger::sendPacketList could not send packet"));
  // At most two looks at the clock: the wait for a reply is not sat out.
  EXPECT_LE(changer.myNow, 2000);
}

TEST(RyMapChangerSend, NoClientNoDetailsAndUnconnectedClientsFail)
{
  // The cast marks the null pointer as a client's, since a changer can also be built on a map.
  RyMapChanger withoutClient(static_cast<RyClientBase *>(nullptr), infoNames());
  RyMapChangeDetails details;
  EXPECT_FALSE(withoutClient.sendMapChanges(&details));

  ServerPeer server;
  RyMapChanger changer(&server, infoNames());
  EXPECT_FALSE(changer.sendMapChanges(nullptr));

  RyClientBase unconnected;
  RyMapChanger quiet(&unconnected, infoNames());
  EXPECT_FALSE(quiet.sendMapChanges(&details));
}

TEST(RyMapChangerSend, TheDestroyedChangerLeavesTheConnection)
{
  ServerPeer server(false);
  {
    LogCapture log;
    RyMapChanger changer(&server, infoNames());
    EXPECT_FALSE(log.contains("server notifies of map changes"));
  }
  // With the changer gone its handlers and callbacks are no longer called.
  LogCapture log;
  RyNetPacket reply;
  reply.setCommand(PROCESS_COMMAND);
  reply.writeUInt16(10);
  // A handler still registered would be called on a destroyed changer here.
  server.receive(reply);
  RyNetPacket bye;
  bye.setCommand(RyClientBase::CMD_SHUTDOWN);
  server.receive(bye);
  EXPECT_FALSE(log.contains("RyMapChanger::handleClientShutdown() received"));
}

TEST(RyMapChangerSend, AChangerDestroyedAfterTheConnectionEndedLeavesNoCallbackBehind)
{
  ServerPeer server;
  {
    RyMapChanger changer(&server, infoNames());
    RyNetPacket bye;
    bye.setCommand(RyClientBase::CMD_SHUTDOWN);
    // The connection ends while the changer still lives, so its destructor has to take back its
    // callbacks from a connection that is already down.
    server.receive(bye);
  }
  // The connection keeps its callbacks when it connects again; the next end
  // of the connection must not reach the changer that is gone.
  ServerPeer::Reconnect(&server);
  // Started only now, so the line the living changer logged for the first shutdown is not
  // captured.
  LogCapture log;
  RyNetPacket bye;
  bye.setCommand(RyClientBase::CMD_SHUTDOWN);
  server.receive(bye);
  EXPECT_FALSE(log.contains("RyMapChanger::handleClientShutdown() received"));
}

TEST(RyMapChangerSend, NotificationsAreLogged)
{
  ServerPeer server;
  RyMapChanger changer(&server, infoNames());
  LogCapture log;
  server.announce(IN_PROGRESS_COMMAND, 1);
  server.announce(IN_PROGRESS_COMMAND, 0);
  EXPECT_TRUE(log.contains("RyMapChanger::handleChangesInProgressPacket() in progress = 1"));
  EXPECT_TRUE(log.contains("RyMapChanger::handleChangesInProgressPacket() in progress = 0"));
}

namespace
{
/// The server's side of a change set, as far as this class goes: converts
/// the packets it got back into details and applies them to its map.
class ApplyingChanger : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  using RyMapChanger::convertPacketListToChangeDetails;
};
}

TEST(RyMapChangerSend, AChangeSetSentOverTheConnectionAppliesToTheServersMap)
{
  maptest::ScratchDir dir;
  const std::string serverFile = dir.file("server.map");
  const std::string editorFile = dir.file("editor.map");
  maptest::writeText(serverFile, "2D-Map\nMinPos: 0 0\nMaxPos: 10 10\nNumPoints: 3\n"
                                 "PointsAreSorted: true\nResolution: 100\n"
                                 "RouteInfo: Route R1\nRouteInfo: Task Stop 1\n"
                                 "DATA\n0 0\n5 5\n10 10\n");
  RyMapSimple serverMap(nullptr);
  RyMapSimple editor(nullptr);
  ASSERT_TRUE(serverMap.readFile(serverFile.c_str()));
  ASSERT_TRUE(editor.readFile(serverFile.c_str()));

  RyMapChangeDetails details;
  std::vector<RyPose> points = {RyPose(0, 0), RyPose(7, 3), RyPose(10, 10)};
  for (int i = 0; i < 2100; i++)
    points.push_back(RyPose(-i, i));
  // Against the file, this drops (5, 5), keeps (0, 0) and (10, 10) and adds the rest; the
  // differences are recorded in details. The loop's first point is (0, 0) once more.
  editor.setPoints(&points, "", false, &details);
  std::list<RyArgumentBuilder *> routes;
  for (const char *line : {"Route R1", "Task Stop 2", "Route R2"})
  {
    routes.push_back(new RyArgumentBuilder(512));
    routes.back()->addSplit(line);
  }
  editor.setInfo("RouteInfo:", &routes, &details);
  for (RyArgumentBuilder *arg : routes)
    delete arg;
  RyMapFileIdentity orig;
  // Read before writeFile(), so that it names the map as the editor loaded it, which is what the
  // server still holds.
  editor.getMapId(&orig);
  details.setOrigMapId(orig);
  ASSERT_TRUE(editor.writeFile(editorFile.c_str()));
  unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
  editor.calculateChecksum(digest, sizeof(digest));
  RyMapFileIdentity newId;
  serverMap.getMapId(&newId);
  // The identity starts as the server map's own and takes the checksum of the edited map, which
  // the server's result is to match.
  newId.setChecksum(digest, sizeof(digest));
  newId.setTimestamp(-1);
  details.setNewMapId(newId);

  ServerPeer server;
  ApplyingChanger applier(&serverMap);
  // Where the current set starts in sent(), which keeps growing; without it the second send would
  // convert the first set's packets as well.
  size_t firstOfSet = 0;
  // The finish packet is already recorded when this runs, so the set is complete. It is applied
  // right here, and the outcome becomes the reply the sender gets.
  server.onFinish = [&] {
    std::vector<RyNetPacket> sent = server.sent();
    std::list<RyNetPacket *> packets;
    for (size_t i = firstOfSet; i < sent.size(); i++)
      if (sent[i].getCommand() == PROCESS_COMMAND)
        packets.push_back(new RyNetPacket(sent[i]));
    RyMapChangeDetails received;
    // Details are applied only if all packets could be converted.
    bool isApplied = applier.convertPacketListToChangeDetails(&packets, &received) &&
                     applier.applyMapChanges(&received);
    for (RyNetPacket *packet : packets)
      delete packet;
    server.answer = isApplied ? ServerPeer::ANSWER_SUCCESS : ServerPeer::ANSWER_FAILURE;
  };
  RyMapChanger sender(&server, editor.getInfoNames());
  firstOfSet = server.sent().size();
  ASSERT_TRUE(sender.sendMapChanges(&details));
  EXPECT_EQ(maptest::readText(serverFile), maptest::readText(editorFile));

  // The same change set once more no longer fits the server's map.
  firstOfSet = server.sent().size();
  // The server's map is now the edited one, so the original identity in details does not match it;
  // applying fails, the hook answers failure and the file stays as it is.
  EXPECT_FALSE(sender.sendMapChanges(&details));
  EXPECT_EQ(maptest::readText(serverFile), maptest::readText(editorFile));
}
