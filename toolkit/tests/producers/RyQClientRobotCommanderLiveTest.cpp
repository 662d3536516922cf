// The networked commander against our own robot server on 127.0.0.1:
// every send form of the routes, deliveries, scheduler, motors, speech and
// identity reaches the server with its fields in order; a locked server
// mode disables the other modes' commands and unlocking enables them
// again; and setting the message of the day completes with the server's
// answer.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "RyClientBase.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyQClientRobotCommander.h"
#include "RyQSignalSpy.h"
#include "RyQTestEnv.h"
#include "RyQWaitFor.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyServerMode.h"
#include "RyTime.h"

namespace {

using C = RyQRobotCommander;

/// The bytes of a packet's fields.
std::string fieldsOf(RyNetPacket &packet)
{
  // Skips the header, so only the payload is compared. The length is passed explicitly because
  // fields may contain zero bytes, which would end a plain C string early.
  return std::string(packet.getBuf() + packet.getHeaderLength(), packet.getDataLength());
}

// Turns bytes into text so that a failed comparison prints readably: the byte 0x2c becomes "2c ".
// The loop variable is unsigned because a negative char would give a negative index into the
// digits.
std::string hex(const std::string &bytes)
{
  static const char DIGITS[] = "0123456789abcdef";
  std::string text;
  for (unsigned char c : bytes)
  {
    text += DIGITS[c >> 4];
    text += DIGITS[c & 15];
    text += ' ';
  }
  return text;
}

/// Our server, keeping every request it receives (name and fields).  The
/// message of the day is answered with 0 (saved), or 1 for the text
/// "refuse"; "whoAmI" records the name the connection gave itself.
class CommandServer
{
public:
  struct Received
  {
    std::string name;
    std::string fields;
  };

  // The functors are members and exist before the constructor body runs, so their addresses can be
  // registered with the server here.
  CommandServer() : myMotdCB(this, &CommandServer::setMotd), myWhoCB(this, &CommandServer::who)
  {
    myServer.addData("setMOTD", "sets the message of the day", &myMotdCB, "string: text",
                     "byte: 0 when saved", "RobotInfo");
    myServer.addData("whoAmI", "records the connection's own name", &myWhoCB, "none", "none",
                     "RobotInfo");
  }
  // Members are destroyed in reverse order, so the functors, the recorders and the mutex go before
  // myServer. Its thread has to be stopped and joined first, or a late request could call into a
  // handler that is already gone.
  ~CommandServer()
  {
    myServer.stopRunning();
    myServer.join();
  }

  /// A recorder for the request, whose functor the caller registers.
  RyFunctor2<RyServerClient *, RyNetPacket *> *recorder(const char *name)
  {
    // The server keeps a pointer to the functor inside the recorder. Holding each recorder through
    // a unique_ptr keeps that address valid when the vector grows and moves its elements.
    myRecorders.emplace_back(new Recorder(this, name));
    return &myRecorders.back()->cb;
  }
  void offer(std::initializer_list<const char *> names)
  {
    for (const char *name : names)
      myServer.addData(name, "a robot command", recorder(name), "fields", "none", "Robot");
  }
  // Port 0 lets the system pick a free port, which port() reports afterwards, so tests do not
  // compete for a fixed number. The tests register their requests before calling this, while no
  // server thread is running yet.
  bool start()
  {
    if (!myServer.open(0, "127.0.0.1", true))
      return false;
    myServer.runAsync();
    return true;
  }
  int port() { return myServer.getTcpPort(); }
  RyServerBase &base() { return myServer; }

  // Returns a copy made under the lock, because the server thread may append while the test reads.
  // The caller can go through its copy without holding anything.
  std::vector<Received> received()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myReceived;
  }
  std::string selfIdentifier()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return mySelfIdentifier;
  }

private:
  // Ties a request's name to the handler, since the handler's arguments do not carry the name. The
  // functor holds this object's address, so a Recorder must not be copied or moved.
  struct Recorder
  {
    Recorder(CommandServer *server, const char *name)
      : server(server), name(name), cb(this, &Recorder::handle)
    {
    }
    void handle(RyServerClient *, RyNetPacket *packet)
    {
      std::lock_guard<std::mutex> guard(server->myMutex);
      server->myReceived.push_back({name, fieldsOf(*packet)});
    }
    CommandServer *server;
    std::string name;
    RyFunctor2C<Recorder, RyServerClient *, RyNetPacket *> cb;
  };

  // The request is recorded before the reply leaves, so once the client has its answer the entry
  // is already in myReceived. The inner block releases the mutex before the send, which keeps
  // network work out of the lock.
  void setMotd(RyServerClient *client, RyNetPacket *packet)
  {
    char text[256];
    packet->bufToStr(text, sizeof(text));
    {
      std::lock_guard<std::mutex> guard(myMutex);
      myReceived.push_back({"setMOTD", fieldsOf(*packet)});
    }
    RyNetPacket reply;
    reply.writeInt8(std::strcmp(text, "refuse") == 0 ? 1 : 0);
    client->sendPacketTcp(&reply);
  }
  // The name is taken from the connection's identifier, not from the packet, which has no fields.
  // It shows what the client had announced by the time this request was handled.
  void who(RyServerClient *client, RyNetPacket *)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    mySelfIdentifier = client->getIdentifier().getSelfIdentifier();
  }

  RyServerBase myServer{false, "Robot"};
  std::mutex myMutex;
  std::vector<Received> myReceived;
  // A visible start value, so a failed wait prints "(none)" when no "whoAmI" request was ever
  // handled.
  std::string mySelfIdentifier = "(none)";
  std::vector<std::unique_ptr<Recorder>> myRecorders;
  RyFunctor2C<CommandServer, RyServerClient *, RyNetPacket *> myMotdCB;
  RyFunctor2C<CommandServer, RyServerClient *, RyNetPacket *> myWhoCB;
};

/// A server mode that the test activates and locks.
class TestMode : public RyServerMode
{
public:
  TestMode(RyServerBase *server, const char *name) : RyServerMode(nullptr, server, name) {}
  // Forwards straight to the base class, so the test can switch modes by hand without a robot
  // behind them.
  void activate() override { baseActivate(); }
  void deactivate() override { baseDeactivate(); }
};

/// A connection of ours to the server, running on its own thread.
struct Connection
{
  // Only connects. The thread starts in run(), which lets a test check isUp first and stop there
  // when the server could not be reached.
  explicit Connection(int port) { isUp = client.blockingConnect("127.0.0.1", port, false); }
  // The client's thread is stopped and joined before the connection is closed, so it cannot be
  // using the connection at that moment.
  ~Connection()
  {
    client.stopRunning();
    client.join();
    client.disconnect();
  }
  void run() { client.runAsync(); }
  RyClientBase client;
  bool isUp = false;
};

/// The packet of fields that the writer makes.
std::string packet(const std::function<void(RyNetPacket &)> &write)
{
  // Expected fields are built with the same packet class that the commander uses, so the tests
  // state field order and widths without spelling out bytes. The packet is finished before its
  // fields are taken out.
  RyNetPacket p;
  write(p);
  p.finish();
  return fieldsOf(p);
}

std::string text(const char *value)
{
  return packet([value](RyNetPacket &p) { p.writeString(value); });
}

const std::string NONE;

} // namespace

TEST(RyQClientRobotCommanderLive, EachSendFormReachesTheServerWithItsFields)
{
  RyQTestEnv env;
  CommandServer server;
  server.offer({"switchToRoute", "patrol", "patrolRouteCount", "patrolRouteFromIndex",
                "resumePatrolRoute", "gotoRouteGoal", "gotoIndexedRouteGoal", "simpleCall",
                "simpleCallChange", "simpleCallCancel", "simpleCallState", "pauseScheduler",
                "resumeScheduler", "enableMotors", "netSay"});
  ASSERT_TRUE(server.start());
  Connection connection(server.port());
  ASSERT_TRUE(connection.isUp);
  connection.run();
  // The commander works through a pointer to the connection's client, so it has to be gone before
  // the connection is. That is why the test ends with destroy() and a delivery of posted events
  // while both locals still exist.
  auto *commander = new RyQClientRobotCommander(2, "127.0.0.1", &connection.client);
  RyQSignalSpy sent(commander, &RyQRobotCommander::robotCommandSent);
  // Every delivery request ends with the 16 bytes of the connection record. They belong to this
  // connection, so the expected packets can only be built after connecting.
  unsigned char key[16];
  connection.client.copyConnectionRecord(key);
  const std::string keyBytes(reinterpret_cast<const char *>(key), sizeof(key));
  const auto delivery = [&keyBytes](const char *from, const char *to) {
    return packet([&](RyNetPacket &p) {
      p.writeString(from);
      p.writeString(to);
      p.dataToBuf(keyBytes.data(), static_cast<int>(keyBytes.size()));
    });
  };

  // One row holds a call and everything the server must receive from it, in order. Some commands
  // need two requests: patrolling a route first sends "switchToRoute" with the name and then
  // "patrol" without fields.
  struct Case
  {
    const char *what;
    std::function<bool()> send;
    std::vector<CommandServer::Received> expected;
    int announced; // the type robotCommandSent reports, -1 for none
  };
  const std::vector<Case> cases = {
      {"patrol a route", [&] { return commander->sendCommand(C::PATROL_ROUTE, QString("Patrol")); },
       {{"switchToRoute", text("Patrol")}, {"patrol", NONE}}, C::PATROL_ROUTE},
      {"patrol a number of times",
       [&] { return commander->sendCommand(C::PATROL_ROUTE_WITH_COUNT, QString("Patrol"), 3); },
       {{"patrolRouteCount", packet([](RyNetPacket &p) {
           p.writeString("Patrol");
           p.writeInt32(3);
         })}},
       C::PATROL_ROUTE_WITH_COUNT},
      {"patrol from a goal on",
       [&] {
         // The arguments come in another order than the fields: the call gives route, goal, index
         // and count, while the packet holds route, count, goal and index. The count of 70000 does
         // not fit in 16 bits, so it would arrive changed if it were written as narrowly as the
         // index.
         return commander->sendCommand(C::PATROL_ROUTE_FROM_INDEX, QString("Patrol"),
                                       QString("Lab"), 1, 70000);
       },
       {{"patrolRouteFromIndex", packet([](RyNetPacket &p) {
           p.writeString("Patrol");
           p.writeInt32(70000);
           p.writeString("Lab");
           p.writeInt16(1);
         })}},
       C::PATROL_ROUTE_FROM_INDEX},
      {"resume a patrol",
       [&] { return commander->sendCommand(C::RESUME_PATROL_ROUTE, QString("Patrol")); },
       {{"resumePatrolRoute", text("Patrol")}}, C::RESUME_PATROL_ROUTE},
      {"go to a route's goal",
       [&] {
         return commander->sendCommand(C::GO_TO_ROUTE_GOAL, QString("Patrol"), QString("Lab"));
       },
       {{"switchToRoute", text("Patrol")}, {"gotoRouteGoal", text("Lab")}}, C::GO_TO_ROUTE_GOAL},
      {"go to an indexed goal",
       [&] {
         // The negative index shows that the sign survives the 16-bit field.
         return commander->sendCommand(C::GO_TO_INDEXED_ROUTE_GOAL, QString("Patrol"),
                                       QString("Lab"), -2);
       },
       {{"switchToRoute", text("Patrol")},
        {"gotoIndexedRouteGoal", packet([](RyNetPacket &p) {
           p.writeString("Lab");
           p.writeInt16(-2);
         })}},
       C::GO_TO_INDEXED_ROUTE_GOAL},
      {"call to deliver",
       [&] {
         // Each of the three delivery commands is followed by a "simpleCallState" request, which
         // asks for the state after the change.
         return commander->sendCommand(C::CALL_TO_DELIVER, QString("Kitchen"), QString("Lab"));
       },
       {{"simpleCall", delivery("Kitchen", "Lab")}, {"simpleCallState", NONE}},
       C::CALL_TO_DELIVER},
      {"change a delivery",
       [&] {
         return commander->sendCommand(C::CHANGE_DELIVERY, QString("Kitchen"), QString("Hall"));
       },
       {{"simpleCallChange", delivery("Kitchen", "Hall")}, {"simpleCallState", NONE}},
       C::CHANGE_DELIVERY},
      {"cancel a delivery",
       [&] {
         return commander->sendCommand(C::CANCEL_DELIVERY, QString("Kitchen"), QString("Hall"));
       },
       {{"simpleCallCancel", delivery("Kitchen", "Hall")}, {"simpleCallState", NONE}},
       C::CANCEL_DELIVERY},
      {"pause the scheduler", [&] { return commander->sendCommand(C::PAUSE_SCHEDULER); },
       {{"pauseScheduler", NONE}}, C::PAUSE_SCHEDULER},
      {"resume the scheduler", [&] { return commander->sendCommand(C::RESUME_SCHEDULER, true); },
       {{"resumeScheduler", packet([](RyNetPacket &p) { p.writeUInt8(1); })}},
       C::RESUME_SCHEDULER},
      {"enable the motors", [&] { return commander->sendCommand(C::ENABLE_MOTORS); },
       {{"enableMotors", NONE}}, C::ENABLE_MOTORS},
      {"say a text", [&] { return commander->sendCommand(C::AUDIO_SAY, QString("hello there")); },
       {{"netSay", text("hello there")}}, -1},
  };

  // The server's list is never cleared, so this marks where the current case begins. After the
  // first case it is 2, and the second case compares entry 2 onwards.
  size_t seen = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    sent.myCalls.clear();
    ASSERT_TRUE(c.send());
    // Waits for at least the expected number, then demands exactly that number, so a surplus
    // request already received fails the case. A wait that runs out does not end the test here,
    // which lets the next check print the count that did arrive.
    EXPECT_TRUE(ryqWaitFor([&] { return server.received().size() >= seen + c.expected.size(); }));
    const std::vector<CommandServer::Received> got = server.received();
    ASSERT_EQ(got.size(), seen + c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i)
    {
      EXPECT_EQ(got[seen + i].name, c.expected[i].name);
      EXPECT_EQ(hex(got[seen + i].fields), hex(c.expected[i].fields)) << c.expected[i].name;
    }
    seen = got.size();
    // The signal is read only after posted events are delivered. Each command must be announced
    // once even when it took two requests, and speech not at all.
    ryqDeliverPostedEvents();
    QList<int> announced;
    for (const QVariantList &call : sent.myCalls)
      announced.append(call[0].toInt());
    EXPECT_EQ(announced, c.announced < 0 ? QList<int>() : QList<int>{c.announced});
  }
  // Only the form that carries a command sends it.
  EXPECT_FALSE(commander->sendCommand(C::PATROL_ROUTE, QString("Patrol"), 2));
  EXPECT_FALSE(commander->sendCommand(C::CALL_TO_DELIVER, QString("Kitchen")));
  EXPECT_FALSE(commander->sendCommand(C::GO_TO_ROUTE_GOAL, QString("a"), QString("b"), 1, 2));
  EXPECT_FALSE(commander->sendCommand(C::PAUSE_SCHEDULER, true));

  // The server's own identity request: the connection's name for itself.
  EXPECT_TRUE(commander->isCommandAvailable(C::SET_SELF_IDENTIFIER));
  EXPECT_TRUE(commander->sendCommand(C::SET_SELF_IDENTIFIER, QString("desk 3")));
  // Setting the name gives the test nothing to read back by itself. This second request on the
  // same connection makes the server's handler copy the name, and the wait covers the time until
  // it has done so.
  connection.client.requestOnce("whoAmI");
  EXPECT_TRUE(ryqWaitFor([&] { return server.selfIdentifier() == "desk 3"; }))
      << server.selfIdentifier();

  commander->destroy();
  ryqDeliverPostedEvents();
}

TEST(RyQClientRobotCommanderLive, ALockedServerModeDisablesTheOtherModesCommands)
{
  RyQTestEnv env;
  CommandServer server;
  // "stop" belongs to no mode, while "gotoGoal" and "dock" are each registered with one below.
  // That gives the three kinds of command the lock must tell apart: another mode's, the locked
  // mode's own and one without a mode.
  server.offer({"stop"});
  TestMode driving(&server.base(), "driving");
  TestMode docking(&server.base(), "docking");
  ASSERT_TRUE(driving.addModeData("gotoGoal", "go to a goal", server.recorder("gotoGoal"),
                                  "string: goal", "none"));
  ASSERT_TRUE(docking.addModeData("dock", "go to the dock", server.recorder("dock"), "none",
                                  "none"));
  ASSERT_TRUE(server.start());
  Connection connection(server.port());
  ASSERT_TRUE(connection.isUp);
  connection.run();
  const int robotId = 7;
  auto *commander = new RyQClientRobotCommander(robotId, "127.0.0.1", &connection.client);
  // The spy is attached before polling starts, so the very first change is caught.
  RyQSignalSpy enabled(commander, &RyQRobotCommander::commandEnabledChanged);
  // The robot becomes the current one: its modes are polled.
  commander->handleCurrentRobotIdChanged(robotId);
  // Filters the signal down to one command of one robot and returns its states in the order they
  // were reported. Other commands may change as well and must not disturb the comparison.
  const auto gotoGoalChanges = [&] {
    std::vector<bool> states;
    for (const QVariantList &call : enabled.myCalls)
      if (call[0].toInt() == robotId && call[1].toInt() == C::GO_TO_GOAL)
        states.push_back(call[2].toBool());
    return states;
  };

  driving.activate();
  docking.activate();
  // The argument tells whether the lock gives way when another mode asks. With false it holds, so
  // commands of the other modes become disabled.
  docking.lockMode(false);
  ASSERT_TRUE(ryqWaitFor([&] { return !commander->isCommandEnabled(C::GO_TO_GOAL); }));
  EXPECT_TRUE(commander->isCommandEnabled(C::DOCK));
  EXPECT_TRUE(commander->isCommandEnabled(C::STOP)) << "no mode carries it";
  // More mode information arrives meanwhile: still one change.
  ryqWaitFor([] { return false; }, 350);
  // One entry is the point of the check: repeated mode information that says the same must not
  // emit the signal again.
  EXPECT_EQ(gotoGoalChanges(), std::vector<bool>{false});

  docking.unlockMode();
  ASSERT_TRUE(ryqWaitFor([&] { return commander->isCommandEnabled(C::GO_TO_GOAL); }));
  // The spy is not cleared in between, so the list is the full history: disabled once, then
  // enabled once.
  EXPECT_EQ(gotoGoalChanges(), (std::vector<bool>{false, true}));
  // A lock that gives way when asked disables nothing.
  docking.lockMode(true);
  // The predicate never holds, so this wait runs to its end and gives an unwanted change time to
  // show up. Checking only the current state would miss a short disable and enable, so the history
  // is compared too.
  ryqWaitFor([] { return false; }, 350);
  EXPECT_TRUE(commander->isCommandEnabled(C::GO_TO_GOAL));
  EXPECT_EQ(gotoGoalChanges(), (std::vector<bool>{false, true}));

  // A disabled command can still be sent: the server decides.
  EXPECT_TRUE(commander->sendCommand(C::DOCK));
  EXPECT_TRUE(ryqWaitFor([&] {
    // Looks for the name anywhere in the list instead of counting entries, since only the arrival
    // of this request matters.
    for (const CommandServer::Received &r : server.received())
      if (r.name == "dock")
        return true;
    return false;
  }));
  commander->destroy();
  ryqDeliverPostedEvents();
}

TEST(RyQClientRobotCommanderLive, SettingTheMessageOfTheDayCompletesWithTheServersAnswer)
{
  RyQTestEnv env;
  CommandServer server;
  ASSERT_TRUE(server.start());
  Connection connection(server.port());
  ASSERT_TRUE(connection.isUp);
  connection.run();
  auto *commander = new RyQClientRobotCommander(3, "127.0.0.1", &connection.client);
  ASSERT_TRUE(commander->isCommandAvailable(C::SET_MOTD));
  // Two spies separate the two reports: completion with the server's verdict, and the announcement
  // of a robot command, which must stay silent here.
  RyQSignalSpy complete(commander, &RyQRobotCommander::commandComplete);
  RyQSignalSpy sent(commander, &RyQRobotCommander::robotCommandSent);

  EXPECT_TRUE(commander->sendCommand(C::SET_MOTD, QString("Lab closed on Friday")));
  // Each answer is awaited before the next text is sent, so the entries of the spy line up with
  // the sends. A reply of 0 gives true, and the text "refuse" is answered with 1 and gives false.
  ASSERT_TRUE(ryqWaitFor([&] { return complete.size() >= 1; }));
  EXPECT_EQ(complete[0], (QVariantList{C::SET_MOTD, true}));
  EXPECT_TRUE(commander->sendCommand(C::SET_MOTD, QString("refuse")));
  ASSERT_TRUE(ryqWaitFor([&] { return complete.size() >= 2; }));
  EXPECT_EQ(complete[1], (QVariantList{C::SET_MOTD, false}));
  // A further send after the refusal shows that a failed answer does not block later ones.
  EXPECT_TRUE(commander->sendCommand(C::SET_MOTD, QString("Open again")));
  ASSERT_TRUE(ryqWaitFor([&] { return complete.size() >= 3; }));
  // One handler for every send: each answer completes once.
  ryqWaitFor([] { return false; }, 200);
  // The earlier waits accept more than three, so the exact number is checked after a pause. If
  // each send added another handler, the three answers would complete 1 + 2 + 3 = 6 times.
  EXPECT_EQ(complete.size(), 3);
  EXPECT_EQ(sent.size(), 0) << "the message is no robot command";
  const std::vector<CommandServer::Received> got = server.received();
  ASSERT_EQ(got.size(), 3u);
  // Checks the bytes of the first message on the server's side: a single string and nothing after
  // it.
  EXPECT_EQ(hex(got[0].fields), hex(text("Lab closed on Friday")));

  commander->destroy();
  ryqDeliverPostedEvents();
}
