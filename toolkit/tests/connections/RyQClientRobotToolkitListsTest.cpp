// The lists a server sends once after login: its custom commands (plain
// and with a text argument), its drawings (registered as item types when
// their prototype events arrive), and a central server's connection id;
// the custom-command registry of the commander and the sending of custom
// commands; the two events that carry packets and drawings to the GUI
// thread.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "RyQClientRobotCommander.h"
#include "RyQEventTypes.h"
#include "RyQMapPrototypeEvent.h"
#include "RyQMapPrototypeMgr.h"
#include "RyQMapRobotPrototypeMgr.h"
#include "RyQPacketEvent.h"
#include "RyQSignalSpy.h"
#include "RyQTestNetToolkit.h"
#include "RyQTestWarnings.h"

namespace
{

// Handling one posted event can post another: a list packet's event, once decoded, posts the
// prototype event that registers a drawing. A single delivery would stop halfway, so several
// rounds run.
void pump()
{
  for (int i = 0; i < 3; ++i)
    ryqDeliverPostedEvents();
}

/// A list reply: count, then name and description per command.
void writeCommands(RyNetPacket *packet, int count,
                   std::initializer_list<std::pair<const char *, const char *>> commands)
{
  // The count is written as given, whatever the number of records that follow, so a test can
  // announce -1 or 30000 commands and send just one.
  packet->writeInt16(static_cast<int16_t>(count));
  for (const auto &command : commands)
  {
    packet->writeString(command.first);
    packet->writeString(command.second);
  }
}

/// A networked toolkit that has just logged in.
class ListsToolkit : public RyQTestNetToolkit
{
public:
  explicit ListsToolkit(RyQTestEnv &env) : RyQTestNetToolkit(env) {}
  void connectNow()
  {
    // The event queue takes ownership of a posted event, so it has to come from new. Posting it
    // stands in for the connection's own report, and the log-in step runs inside pump().
    QCoreApplication::postEvent(this,
                                new QEvent(RyQEventTypes::toType(RyQEventTypes::CONNECT_RESULT)));
    pump();
  }
  /// A central server's toolkit knows it by its robot list.
  bool isCentralServer() override { return myIsCentral; }
  /// A robot reached through the central server of that robot id.
  bool isSubRobot() override { return myCentralId != 0; }
  int getParentRobotId() override { return myCentralId; }
  // Opens the protected prefix, so a test can build the exact text of an expected debug line.
  QString logPrefix() const { return QString::fromStdString(myLogPrefix); }
  using RyQClientRobotToolkit::handleCommandList;
  // Has to be set before connectNow(), because the requests sent at log-in depend on the role the
  // toolkit has at that moment.
  bool myIsCentral = false;
  // Zero stands for a robot connected directly. Another value makes isSubRobot() true and names
  // the central server whose connection id is looked up at log-in.
  int myCentralId = 0;
};

} // namespace

TEST(RyQClientRobotToolkitLists, CustomCommandsAndDrawingsArriveAndCountTowardsStartUp)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  ListsToolkit toolkit(env);
  // The offer comes before the log-in, since a request is sent only if the server offers it. Names
  // such as "say" are offered too, as they appear in the lists below.
  toolkit.offer({"listCommands", "listStringCommands", "getDrawingList", "shutdownServer",
                 "say", "resetRobot"});
  // Watching starts before the log-in, so an initialized signal sent too early would be counted
  // and break the zero expected further down.
  RyQSignalSpy initialized(&toolkit, &RyQRobotToolkit::initialized);
  toolkit.connectNow();
  RyQTestClient *client = toolkit.client();
  EXPECT_EQ(client->sentOnce("listCommands").size(), 1u);
  EXPECT_EQ(client->sentOnce("listStringCommands").size(), 1u);
  RyQSignalSpy listsRead(toolkit.getRobotCommander(), &RyQRobotCommander::customCommandsChanged);

  RyNetPacket plain;
  writeCommands(&plain, 2, {{"shutdownServer", "Stops the server"}, {"resetRobot", ""}});
  client->deliver("listCommands", &plain);
  RyNetPacket withText;
  // "shutdownServer" comes a second time, now as a command with text. Of four announced records
  // three are new, and the repeated one changes neither the description nor the parameter flag.
  writeCommands(&withText, 2, {{"say", "Speaks the text"}, {"shutdownServer", "again"}});
  client->deliver("listStringCommands", &withText);
  // Nothing is decoded on the connection's thread.
  EXPECT_EQ(toolkit.getRobotCommander()->customCommandCount(), 0);
  pump();
  RyQRobotCommander *commander = toolkit.getRobotCommander();
  // The order is that of arrival: the two plain commands as listed, then "say" from the second
  // list.
  EXPECT_EQ(commander->customCommands(), (QStringList{"shutdownServer", "resetRobot", "say"}));
  EXPECT_FALSE(commander->isParamRequired("shutdownServer"));
  EXPECT_EQ(commander->commandDescription("shutdownServer"), "Stops the server")
      << "the first announcement stays";
  EXPECT_TRUE(commander->isParamRequired("say"));
  // Each list that brought new commands is announced, on the GUI thread.
  EXPECT_EQ(listsRead.size(), 2);
  EXPECT_EQ(initialized.size(), 0) << "the drawing list is still awaited";

  // A drawing, then the empty packet that ends the list.
  RyNetPacket drawing;
  // One packet holds one drawing: two strings, five integers and a visibility word. The reader has
  // to take them in this order, as nothing in the packet names the fields.
  drawing.writeString("path");
  drawing.writeString("polyLine");
  for (int value : {0x00ff00, 2, 0, 500, 0})
    drawing.writeInt32(value);
  drawing.writeString("AlwaysOn");
  client->deliver("getDrawingList", &drawing);
  RyNetPacket end;
  client->deliver("getDrawingList", &end);
  // Just one round here, to see the state in between: the drawing's name is already known, while
  // the event that registers its item type is still waiting. The pump() below delivers that event.
  ryqDeliverPostedEvents(); // the list packets: decoded, prototype posted
  EXPECT_EQ(toolkit.getAuxDataNames(), QStringList{"path"});
  pump();
  EXPECT_TRUE(toolkit.getPrototypeMgr()->registeredTypes().contains("path"));
  // The start-up ends once, after both command lists and the empty packet closing the drawing list
  // have been handled. None of the three alone is enough.
  EXPECT_EQ(initialized.size(), 1);

  // A list with nothing new is not announced.
  RyNetPacket nothingNew;
  // "say" is registered already, so this list adds nothing and the count of announcements stays at
  // two.
  writeCommands(&nothingNew, 1, {{"say", "once more"}});
  client->deliver("listStringCommands", &nothingNew);
  pump();
  EXPECT_EQ(listsRead.size(), 2);
}

// The handler is called directly, without events, on one commander that keeps its commands from
// case to case. The expected count is therefore a running total: 0, 0, 0, 1, 1.
TEST(RyQClientRobotToolkitLists, MalformedCommandListsAddOnlyTheWholeRecordsTheyHold)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  ListsToolkit toolkit(env);
  toolkit.offer({"listCommands"});
  RyQRobotCommander *commander = toolkit.getRobotCommander();
  struct Case
  {
    const char *what;
    int count;
    // The array behind each list lives as long as the cases because Case is an aggregate
    // initialized with braces. Given a constructor that takes the list, it would end with the
    // initialization and leave the member dangling.
    std::initializer_list<std::pair<const char *, const char *>> commands;
    int added;
  };
  // The first two cases hold a whole record and still add nothing, so an impossible count rejects
  // the entire list. With 30000 commands, the string terminators alone would need 60000 bytes,
  // while the packet holds a handful.
  const Case cases[] = {
      {"negative count", -1, {{"a", "b"}}, 0},
      {"more commands than bytes", 30000, {{"b", "c"}}, 0},
      {"count zero", 0, {}, 0},
      {"a name without description is dropped", 2, {{"c", "d"}}, 1},
      {"an empty name is no command", 1, {{"", "nameless"}}, 0},
  };
  int total = 0;
  for (const Case &c : cases)
  {
    RyNetPacket packet;
    writeCommands(&packet, c.count, c.commands);
    // Just one case has a count of two, so the count picks it out. Its packet holds "c" with a
    // description and then the bare name "e": "c" is added and "e" is not.
    if (c.count == 2)
      packet.writeString("e"); // second record cut after its name
    // The packet has just been written. It is closed and its read position put back to the start
    // of the data, so that the handler decodes it as a received one.
    packet.finish();
    packet.resetRead();
    toolkit.handleCommandList(&packet, false);
    total += c.added;
    EXPECT_EQ(commander->customCommandCount(), total) << c.what;
  }
  EXPECT_EQ(commander->customCommands(), QStringList{"c"});
  // A null packet is refused with one logged assertion and leaves the registry as it was.
  toolkit.handleCommandList(nullptr, false);
  EXPECT_EQ(warnings.assertCount("packet != NULL"), 1);
}

TEST(RyQClientRobotToolkitLists, ACentralServerTellsItsConnectionId)
{
  RyQTestEnv env;
  ListsToolkit central(env);
  central.myIsCentral = true;
  central.offer({"identGetConnectionID"});
  central.connectNow();
  EXPECT_EQ(central.client()->sentOnce("identGetConnectionID").size(), 1u);
  // Zero means that no id is known yet.
  EXPECT_EQ(central.connectionId(), 0u);
  RyNetPacket id;
  // The top bit is set on purpose: an id that passed through a signed or narrower type on its way
  // could come out changed.
  id.writeUInt32(0xfedcba98u);
  // No pump() follows: unlike the command lists, the id is stored while the packet is being
  // delivered, without a detour through the event queue.
  central.client()->deliver("identGetConnectionID", &id);
  EXPECT_EQ(central.connectionId(), 0xfedcba98u);

  // A robot's own server is not asked.
  ListsToolkit robot(env);
  // The same request is offered here, but myIsCentral is false. The role decides whether the id is
  // asked for, not the offer alone.
  robot.offer({"identGetConnectionID"});
  robot.connectNow();
  EXPECT_TRUE(robot.client()->sentOnce("identGetConnectionID").empty());
}

TEST(RyQClientRobotToolkitLists, ARobotBehindACentralServerIsTiedToItsConnection)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  ListsToolkit central(env);
  central.myIsCentral = true;
  central.offer({"identGetConnectionID"});
  central.connectNow();

  // Before the central server said its id, there is nothing to tie to.
  ListsToolkit early(env);
  // The link is made through the robot id: the new toolkit finds the central one by this number
  // and reads its connection id while logging in. The central toolkit has to exist and be
  // connected by then.
  early.myCentralId = central.robotId();
  early.offer({"identSetConnectionID"});
  early.connectNow();
  EXPECT_TRUE(early.client()->sentOnce("identSetConnectionID").empty());
  EXPECT_EQ(warnings.debugCount(early.logPrefix() +
                                "requestData() set connection id is available, but id not set"),
            1);

  RyNetPacket id;
  id.writeUInt32(0x80000001u);
  central.client()->deliver("identGetConnectionID", &id);
  // A fresh toolkit is needed, because the id is passed on during log-in and the early one has
  // already gone through that without it.
  ListsToolkit robot(env);
  robot.myCentralId = central.robotId();
  robot.offer({"identSetConnectionID"});
  robot.connectNow();
  std::vector<RyNetPacket *> sent = robot.client()->sentOnce("identSetConnectionID");
  ASSERT_EQ(sent.size(), 1u);
  // The payload is the bare id, one unsigned 32-bit number. After sending it, the robot's toolkit
  // also reports it as its own connection id.
  EXPECT_EQ(sent[0]->getDataLength(), 4u);
  EXPECT_EQ(sent[0]->readUInt32(), 0x80000001u);
  EXPECT_EQ(robot.connectionId(), 0x80000001u);

  // A robot's server that does not take ids, and a robot connected
  // directly, are sent none.
  ListsToolkit plain(env);
  plain.myCentralId = central.robotId();
  plain.offer({"listCommands"});
  plain.connectNow();
  ListsToolkit direct(env);
  direct.offer({"identSetConnectionID"});
  direct.connectNow();
  // All sent packets are counted here, so one packet proves that neither the id nor anything else
  // went out besides the list request.
  EXPECT_EQ(plain.client()->mySent.size(), 1u) << "only listCommands";
  EXPECT_TRUE(direct.client()->sentOnce("identSetConnectionID").empty());
  EXPECT_EQ(direct.connectionId(), 0u);
}

TEST(RyQClientRobotCommanderCustom, TheRegistryKeepsOrderAndRefusesDuplicates)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  RyQTestClient client;
  // The commander is not deleted directly: destroy() retires it and the pump() after it delivers
  // what that posted.
  auto *commander = new RyQClientRobotCommander(3, "robohost", &client);
  EXPECT_TRUE(commander->addCustomCommand("zeta", "last letter", true));
  EXPECT_TRUE(commander->addCustomCommand("alpha", "", false));
  // The name alone makes a duplicate. Another description and another parameter flag do not
  // replace the first entry, as the checks on "zeta" below show.
  EXPECT_FALSE(commander->addCustomCommand("zeta", "again", false));
  EXPECT_FALSE(commander->addCustomCommand("", "nameless", false));
  EXPECT_EQ(warnings.debugCount("RyQRobotCommander::addCustomCommand(zeta, 0) already added"), 1);
  EXPECT_EQ(commander->customCommands(), (QStringList{"zeta", "alpha"}));
  EXPECT_EQ(commander->customCommandCount(), 2);
  EXPECT_TRUE(commander->isParamRequired("zeta"));
  EXPECT_EQ(commander->commandDescription("zeta"), "last letter");
  EXPECT_TRUE(commander->isCommandValid("alpha"));
  EXPECT_FALSE(commander->isCommandValid(""));
  EXPECT_FALSE(commander->isCommandValid("beta"));

  // An unknown name gives an empty string that is not null, the same as "alpha", which was
  // registered with an empty description. Callers cannot tell the two apart by the text.
  const QString unknown = commander->commandDescription("beta");
  EXPECT_TRUE(unknown.isEmpty());
  EXPECT_FALSE(unknown.isNull());
  EXPECT_FALSE(commander->commandDescription("alpha").isNull());
  EXPECT_FALSE(commander->isParamRequired("beta"));
  // The two assertions come from asking for the description and for the parameter flag of "beta".
  // Checking its validity logs none, so isCommandValid() is the call for a name that may be
  // unknown.
  EXPECT_EQ(warnings.assertCount("info != NULL"), 2);
  commander->destroy();
  pump();
}

TEST(RyQClientRobotCommanderCustom, CustomCommandsGoOutByTheirOwnNameAndAreAnnounced)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  RyQTestClient client;
  client.offer({"resetRobot", "say", "gotoGoal"});
  auto *commander = new RyQClientRobotCommander(3, "robohost", &client);
  // Tracing has to be on for the debug lines checked below.
  commander->setTraceCommands(true);
  RyQSignalSpy sent(commander, &RyQRobotCommander::robotCommandSent);

  EXPECT_TRUE(commander->sendCommand(QStringLiteral("resetRobot")));
  // The "%s" is part of the text. It has to reach both the packet and the trace line unchanged,
  // which fails as soon as the text is used as a format string.
  EXPECT_TRUE(commander->sendCommand(QStringLiteral("say"), QStringLiteral("hello %s")));
  EXPECT_EQ(commander->getLastCommandSent(), RyQRobotCommander::CUSTOM_COMMAND);
  ASSERT_EQ(client.sentOnce("resetRobot").size(), 1u);
  EXPECT_EQ(client.sentOnce("resetRobot")[0]->getDataLength(), 0u);
  ASSERT_EQ(client.sentOnce("say").size(), 1u);
  char text[64] = "";
  client.sentOnce("say")[0]->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "hello %s");
  EXPECT_EQ(warnings.debugCount("RyQClientRobotCommander::sendCommand (robohost): resetRobot"), 1);
  EXPECT_EQ(warnings.debugCount(
                "RyQClientRobotCommander::sendCommand (robohost): say(hello %s)"),
            1);

  // An empty name sends nothing.
  EXPECT_FALSE(commander->sendCommand(QStringLiteral("")));
  EXPECT_FALSE(commander->sendCommand(QStringLiteral(""), QStringLiteral("x")));
  pump();
  // Two commands went out and two were refused, so two signals are expected. They are counted
  // after pump(), so a signal that came late would be seen as well.
  ASSERT_EQ(sent.size(), 2);
  // Custom commands share one command code in the signal, so a receiver learns from it that a
  // custom command was sent, but not which one.
  EXPECT_EQ(sent[0][0].toInt(), RyQRobotCommander::CUSTOM_COMMAND);

  // A typed command with a text still takes its own form.
  EXPECT_TRUE(commander->sendCommand(RyQRobotCommander::GO_TO_GOAL, QStringLiteral("dock")));
  EXPECT_EQ(client.sentOnce("gotoGoal").size(), 1u);
  EXPECT_EQ(commander->getLastCommandSent(), RyQRobotCommander::GO_TO_GOAL);

  commander->destroy();
  // The commander still exists here, as its events are not yet delivered, but it has let go of its
  // client. The call fails with a logged assertion and sends nothing.
  EXPECT_FALSE(commander->sendCommand(QStringLiteral("resetRobot")));
  EXPECT_EQ(warnings.assertCount("myClient != NULL"), 1);
  pump();
}

TEST(RyQClientRobotCommanderCustom, ACustomCommandThatDidNotGoOutIsNotReportedSent)
{
  RyQTestWarnings warnings;
  RyQTestEnv env;
  /// A connection whose sending fails, as on a socket the peer closed.
  struct DeadClient : RyQTestClient
  {
    bool sendPacketTcp(RyNetPacket *) override { return false; }
  };
  RyQTestClient live;
  live.offer({"resetRobot", "say"});
  DeadClient dead;
  dead.offer({"resetRobot", "say"});
  struct Case
  {
    const char *what;
    RyQTestClient *client;
    const char *name;
  };
  // The two ways to fail lie at different points: "selfDestruct" is not offered by the live
  // client, while the dead one offers both names and fails in sendPacketTcp().
  const Case cases[] = {
      {"a name the server does not offer", &live, "selfDestruct"},
      {"a connection that cannot send", &dead, "resetRobot"},
      {"a connection that cannot send, with an argument", &dead, "say"},
  };
  for (const Case &c : cases)
  {
    // Each case gets a new commander, so the last command checked below cannot stem from an
    // earlier case.
    auto *commander = new RyQClientRobotCommander(3, "robohost", c.client);
    commander->setTraceCommands(true);
    RyQSignalSpy sent(commander, &RyQRobotCommander::robotCommandSent);
    EXPECT_FALSE(commander->sendCommand(QString(c.name))) << c.what;
    EXPECT_FALSE(commander->sendCommand(QString(c.name), QStringLiteral("now"))) << c.what;
    pump();
    EXPECT_EQ(sent.size(), 0) << c.what;
    EXPECT_NE(commander->getLastCommandSent(), RyQRobotCommander::CUSTOM_COMMAND) << c.what;
    commander->destroy();
    pump();
  }
  // Nothing reached the live client, so a name that is not offered is stopped before a packet is
  // sent.
  EXPECT_TRUE(live.mySent.empty());
  // "resetRobot" was tried with and without text on the dead connection. A trace written before
  // the result of the send was known would show up here.
  EXPECT_EQ(warnings.debugCount("RyQClientRobotCommander::sendCommand (robohost): resetRobot"), 0)
      << "no trace of what was not sent";
}

TEST(RyQPacketEvents, APacketEventCarriesItsOwnCopyAndAPrototypeEventItsValues)
{
  // An event without a packet is allowed and hands out null, so a receiver has to check before
  // reading.
  RyQPacketEvent empty(3, nullptr);
  EXPECT_EQ(empty.getPacketType(), 3);
  EXPECT_EQ(empty.getPacket(), nullptr);
  EXPECT_EQ(empty.type(), RyQEventTypes::toType(RyQEventTypes::PACKET));

  RyNetPacket original;
  original.setCommand(777);
  original.writeInt32(42);
  original.writeString("drawing");
  original.finish();
  original.resetRead();
  original.readInt32(); // the network layer has read on already
  RyQPacketEvent event(2, &original);
  // The network layer reuses its packet at once.
  original.empty();
  // Had the event kept the caller's packet or shared its buffer, the reads below would give -1
  // instead of 42.
  original.writeInt32(-1);
  original.finish();
  RyNetPacket *copy = event.getPacket();
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &original);
  EXPECT_EQ(copy->getCommand(), 777);
  // Four bytes for the integer and eight for "drawing", which is seven characters and the
  // terminator.
  EXPECT_EQ(copy->getDataLength(), 4u + 8u);
  EXPECT_EQ(copy->readInt32(), 42) << "read from its start";
  char text[16] = "";
  copy->bufToStr(text, sizeof(text));
  EXPECT_STREQ(text, "drawing");
  EXPECT_TRUE(copy->isValid());

  // The two colours differ, as do size and layer, so values swapped between constructor and
  // getters would be noticed.
  const RyQMapPrototypeEvent prototype("laserCurrent", "polyPoints", QColor(1, 2, 3),
                                       QColor(4, 5, 6), 3, 0, RyQMapPrototypeMgr::DefaultOff);
  EXPECT_EQ(prototype.type(), RyQEventTypes::toType(RyQEventTypes::MAP_PROTOTYPE));
  EXPECT_NE(prototype.type(), empty.type());
  EXPECT_EQ(prototype.getName(), "laserCurrent");
  EXPECT_EQ(prototype.getType(), "polyPoints");
  EXPECT_EQ(prototype.getPrimaryColor(), QColor(1, 2, 3));
  EXPECT_EQ(prototype.getSecondaryColor(), QColor(4, 5, 6));
  EXPECT_EQ(prototype.getSize(), 3);
  EXPECT_EQ(prototype.getLayer(), 0);
  EXPECT_EQ(prototype.getVisibility(), RyQMapPrototypeMgr::DefaultOff);
}
