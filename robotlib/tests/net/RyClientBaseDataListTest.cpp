/*
 * Checks how RyClientBase builds its records of server data from list packets, and how it hands
 * data packets to the handlers of a record. Some list packets create records with a name and
 * description, others add details to records that must exist already. Handlers are added by name
 * but found by command number when a packet arrives, so the two lookups have to agree after each
 * change. The later tests change records and handlers while a handler is running or from a second
 * thread, where lifetime and locking matter.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "FakeClient.h"
#include "LogCapture.h"
#include "RyClientBase.h"

namespace
{
// Sets just the command number. For the lists 129, 131 and 133 the caller must write a count
// before the first entry; the single forms 130, 132 and 134 have no count and take one entry.
RyNetPacket listPacket(int command)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  return packet;
}

// Appends a number and two strings, a layout shared by the list packets. Their meaning depends on
// the packet: name and description for 129 and 130, argument and return for 131 and 132, group and
// flags for 133 and 134.
void entry(RyNetPacket &packet, int command, const char *a, const char *b)
{
  packet.writeUInt16(static_cast<uint16_t>(command));
  packet.writeString(a);
  packet.writeString(b);
}
}

TEST(RyClientBaseDataListTest, ListCommandsFillTheRecords)
{
  LogCapture capture;
  FakeClient client;
  client.connectWith({{256, "getMapName"}, {300, "mapUpdated"}, {301, "gotoGoal"}});
  EXPECT_TRUE(client.hasData("getMapName"));
  EXPECT_FALSE(client.hasData("nothing"));
  EXPECT_FALSE(client.hasData(nullptr));
  EXPECT_EQ(client.findCommandFromName("mapUpdated"), 300u);
  EXPECT_STREQ(client.getDataName(301), "gotoGoal");
  EXPECT_EQ(client.getDataName(302), nullptr);
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: New entry number 256 for data getMapName with description about getMapName"));

  // 131: the second entry names an unknown number, the third is not read.
  RyNetPacket argRet = listPacket(131);
  argRet.writeUInt16(3);
  entry(argRet, 256, "none", "string: the map");
  entry(argRet, 999, "x", "y");
  entry(argRet, 300, "never", "read");
  LogCapture::clearLines();
  // Entries ahead of the unknown one stay applied: 256 shows its new argument and return in the
  // dump below, while 300 has gained neither.
  client.receive(argRet);
  // The line gives the packet's command, 131, and not the unknown number 999. There is one line
  // because reading stops at that entry.
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"RyClientBase: buildList: Unknown command  131"}));

  // 133 whose first entry is unknown: nothing of it is applied.
  RyNetPacket unknownFirst = listPacket(133);
  unknownFirst.writeUInt16(2);
  entry(unknownFirst, 998, "G", "F");
  entry(unknownFirst, 256, "Wrong", "WRONG");
  LogCapture::clearLines();
  client.receive(unknownFirst);
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{"RyClientBase: buildList: Unknown command  133"}));

  // 133 and 134: groups and flags, a '%' kept as it is.
  RyNetPacket flags = listPacket(133);
  flags.writeUInt16(2);
  entry(flags, 256, "Map", "RETURN_SINGLE|IDLE_PACKET");
  entry(flags, 300, "Map", "RETURN_NONE");
  client.receive(flags);
  RyNetPacket single = listPacket(134);
  entry(single, 301, "Goals", "50%|%s");
  client.receive(single);
  RyNetPacket argRetSingle = listPacket(132);
  entry(argRetSingle, 301, "goal name", "none");
  client.receive(argRetSingle);

  // Cleared so that the comparison sees the dump and nothing else.
  LogCapture::clearLines();
  client.logServerData();
  // The dump runs in ascending order of the numbers and joins what separate packets brought. For
  // 301 the name came with the first list, group and flags with 134, argument and return with 132.
  const std::vector<std::string> expected = {
    "",
    "RyClientBase: Available data:",
    "",
    "Number 256, 0 functors",
    "Data: getMapName",
    "\tDescription: about getMapName",
    "\tArgument: none",
    "\tReturn: string: the map",
    "\tCommandGroup: Map",
    "\tDataFlags: RETURN_SINGLE|IDLE_PACKET",
    "",
    "Number 300, 0 functors",
    "Data: mapUpdated",
    "\tDescription: about mapUpdated",
    "\tArgument: ",
    "\tReturn: ",
    "\tCommandGroup: Map",
    "\tDataFlags: RETURN_NONE",
    "",
    "Number 301, 0 functors",
    "Data: gotoGoal",
    "\tDescription: about gotoGoal",
    "\tArgument: goal name",
    "\tReturn: none",
    "\tCommandGroup: Goals",
    "\tDataFlags: 50%|%s",
  };
  EXPECT_EQ(LogCapture::lines(), expected);
}

TEST(RyClientBaseDataListTest, CountsAreBoundedByThePacketAndCutEntriesDropped)
{
  LogCapture capture;
  FakeClient client;
  client.setState(RyClientBase::STATE_CONNECTED);
  // Claims 65535 entries, holds one whole entry and a cut one.
  RyNetPacket list = listPacket(129);
  // The end of the data has to stop the reading, not this count.
  list.writeUInt16(65535);
  entry(list, 400, "whole", "entry");
  list.writeUInt16(401);
  // There is no NUL after these three bytes and no second string, so the entry runs out of data
  // and no record 401 is made. Record 400, read before it, stays.
  list.writeBytes("cut", 3);
  client.receive(list);
  EXPECT_TRUE(client.hasData("whole"));
  EXPECT_EQ(client.getDataName(401), nullptr);

  // Long names are cut to 511 characters, and the next field still reads.
  std::string longName(600, 'n');
  RyNetPacket single = listPacket(130);
  // Of the 600 characters 511 are kept. The other 89 must be skipped, or the description would be
  // read from the rest of the name.
  entry(single, 402, longName.c_str(), "desc");
  client.receive(single);
  ASSERT_NE(client.getDataName(402), nullptr);
  EXPECT_EQ(std::string(client.getDataName(402)), std::string(511, 'n'));

  // A list packet of an unknown kind is logged and ignored.
  LogCapture::clearLines();
  RyNetPacket odd = listPacket(135);
  client.processPacket(&odd, true);
  // Looks for a part of the line, since the line goes on with the packet's length and data.
  EXPECT_TRUE(LogCapture::contains("Got packet for 135 which doesn't exist"));
}

TEST(RyClientBaseDataListTest, ReplacedEntries)
{
  LogCapture capture;
  FakeClient client;
  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);
  client.connectWith({{256, "alpha"}});
  ASSERT_TRUE(client.addHandler("alpha", &handler));

  // The same data announced again keeps its handlers.
  RyNetPacket again = listPacket(130);
  entry(again, 256, "alpha", "again");
  client.receive(again);
  RyNetPacket data;
  data.setCommand(256);
  data.writeString("one");
  client.receive(data);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"first:one"}));

  // Another data under the number: the old name no longer leads there.
  RyNetPacket other = listPacket(130);
  entry(other, 256, "beta", "new");
  client.receive(other);
  EXPECT_FALSE(client.hasData("alpha"));
  EXPECT_EQ(client.findCommandFromName("beta"), 256u);
  // The number 256 is still known, but the handler was added for alpha and does not pass to beta,
  // so the count stays at 1.
  client.receive(data);
  EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST(RyClientBaseDataListTest, AReplacedEntryIsFreedOnceNoHandlerRunsOnIt)
{
  LogCapture capture(RyLog::Terse);
  FakeClient client;
  client.connectWith({{256, "alpha"}});
  // The first call sees its own entry replaced while it runs.
  struct Handler
  {
    FakeClient *client = nullptr;
    // A weak pointer can watch the record without keeping it alive, which an owning one would do
    // and so spoil the test.
    std::weak_ptr<RyClientData> old;
    bool aliveWhileRunning = false;
    int calls = 0;
    void handle(RyNetPacket *)
    {
      // Only the first call replaces the entry; later calls are just counted.
      if (++calls > 1)
        return;
      RyNetPacket again = listPacket(130);
      entry(again, 256, "alpha", "replaced while running");
      // This receive runs inside the one that called the handler, and it replaces the very record
      // being worked on.
      client->receive(again);
      // Taken before the handler returns: the client must still hold the old record here, as it is
      // not yet done with it.
      aliveWhileRunning = !old.expired();
    }
  } running;
  // Both fields must be set before the first packet, because handle uses them without a check.
  running.client = &client;
  running.old = client.record(256);
  RyFunctor1C<Handler, RyNetPacket *> handler(&running, &Handler::handle);
  ASSERT_TRUE(client.addHandler("alpha", &handler));
  RyNetPacket data;
  data.setCommand(256);
  client.receive(data);
  EXPECT_TRUE(running.aliveWhileRunning);
  // Once the outer receive is back, nothing may hold the old record any more.
  EXPECT_TRUE(running.old.expired());

  // An entry the server announces again and again does not pile up: each
  // record goes as its successor comes, and the handler stays.
  std::weak_ptr<RyClientData> first = client.record(256);
  std::weak_ptr<RyClientData> previous = first;
  for (int i = 0; i < 1000; ++i)
  {
    RyNetPacket again = listPacket(130);
    entry(again, 256, "alpha", "again");
    client.receive(again);
    // Checked in each round before previous moves on to the new record, so a single record that
    // lingers is found at once.
    ASSERT_TRUE(previous.expired()) << i;
    previous = client.record(256);
  }
  client.receive(data);
  // One call from the packet before the loop and one from this one. The handler was carried over
  // 1001 replacements, one inside itself and 1000 in the loop.
  EXPECT_EQ(running.calls, 2);
}

TEST(RyClientBaseDataListTest, HandlersRunInOrderEachFromTheFirstDataByte)
{
  LogCapture capture;
  FakeClient client;
  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> first(&recorder, &PacketRecorder::first);
  RyFunctor1C<PacketRecorder, RyNetPacket *> second(&recorder, &PacketRecorder::second);

  // Before the data list: the name is unknown.
  EXPECT_FALSE(client.addHandler("getMapName", &first));
  EXPECT_TRUE(LogCapture::has(
    "RyClientBase: addHandler: There is no data by the name \"getMapName\" to handle"));
  EXPECT_FALSE(client.addHandler(nullptr, &first));
  EXPECT_TRUE(LogCapture::has("RyClientBase: addHandler: Cannot add NULL name"));

  // From here on the log lines start with robot[3] in place of the class name.
  client.setLogIdentity("robot", true, 3);
  client.connectWith({{256, "getMapName"}});
  LogCapture::clearLines();
  ASSERT_TRUE(client.addHandler("getMapName", &first));
  // A second handler for the same data is logged but accepted, and it runs after the first.
  ASSERT_TRUE(client.addHandler("getMapName", &second));
  EXPECT_TRUE(LogCapture::has(
    "robot[3]: addHandler: There is already a functor for data \"getMapName\", adding anyways"));

  RyNetPacket data;
  data.setCommand(256);
  data.writeString("office.map");
  client.receive(data);
  // Both handlers see the whole string, so reading is set back to the first data byte between
  // them. Otherwise the second would start behind the NUL that the first had read up to.
  EXPECT_EQ(recorder.calls,
            (std::vector<std::string>{"first:office.map", "second:office.map"}));

  // Removal goes by name and functor together, so the other handler of the same data stays.
  EXPECT_TRUE(client.remHandler("getMapName", &first));
  EXPECT_FALSE(client.remHandler("nothing", &first));
  EXPECT_TRUE(LogCapture::has("robot[3]: remHandler: There is no data \"nothing\""));
  recorder.calls.clear();
  client.receive(data);
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"second:office.map"}));
}

namespace
{
// A handler that takes itself and another one out while the packet runs.
struct SelfRemover
{
  // These pointers are filled in before the first packet arrives; handle uses them as they are.
  FakeClient *client = nullptr;
  RyFunctor1<RyNetPacket *> *self = nullptr;
  RyFunctor1<RyNetPacket *> *other = nullptr;
  int calls = 0;
  void handle(RyNetPacket *)
  {
    ++calls;
    // Takes out the handler the client is calling at this moment, and then one it has yet to
    // reach. The client's walk over its handlers must survive both.
    client->remHandler("data", self);
    client->remHandler("data", other);
  }
};
}

TEST(RyClientBaseDataListTest, HandlerMayRemoveHandlersWhileRunning)
{
  LogCapture capture;
  FakeClient client;
  client.connectWith({{256, "data"}});
  SelfRemover remover;
  PacketRecorder recorder;
  RyFunctor1C<SelfRemover, RyNetPacket *> removing(&remover, &SelfRemover::handle);
  RyFunctor1C<PacketRecorder, RyNetPacket *> later(&recorder, &PacketRecorder::first);
  remover.client = &client;
  remover.self = &removing;
  remover.other = &later;
  client.addHandler("data", &removing);
  client.addHandler("data", &later);
  RyNetPacket data;
  data.setCommand(256);
  client.receive(data);
  EXPECT_EQ(remover.calls, 1);
  // later was next in line for this same packet. Being removed before its turn is enough to keep
  // it from being called.
  EXPECT_TRUE(recorder.calls.empty());
  client.receive(data);
  // The handler's own removal has taken effect too: the second packet finds nobody, and the count
  // stays at 1.
  EXPECT_EQ(remover.calls, 1);
}

TEST(RyClientBaseDataListTest, PacketsWithoutRecordOrHandlerAreDroppedAndNotCounted)
{
  LogCapture capture;
  FakeClient client;
  client.setLogIdentity("r", true, 0);
  client.connectWith({{256, "data"}});
  LogCapture::clearLines();
  RyNetPacket unknown;
  unknown.setCommand(500);
  client.receive(unknown);
  RyNetPacket withData;
  withData.setCommand(501);
  // The 19 characters and the NUL make 20 bytes of data, and with the 8 bytes of an empty packet
  // the length is 28. The log line shows the first 16 data bytes, 30 to 66 in hex, and dots for
  // the rest.
  withData.writeString("0123456789abcdefXYZ");
  client.receive(withData);
  // One line each, the first bytes of its data in it.
  EXPECT_EQ(LogCapture::lines(),
            (std::vector<std::string>{
              "r: Got packet for 500 which doesn't exist, packet was 8 long (data: none), dropped",
              "r: Got packet for 501 which doesn't exist, packet was 28 long (data: 30 31 32 33 "
              "34 35 36 37 38 39 61 62 63 64 65 66 ...), dropped"}));

  RyNetPacket known;
  known.setCommand(256);
  // Here the record exists and only a handler is missing, which gives a line of a different kind.
  client.receive(known);
  EXPECT_TRUE(LogCapture::has("r: No functor to handle command 256"));

  // Nothing was handed to a handler: no received line of its own.
  LogCapture::clearLines();
  client.logPacketCounts(true);
  // The record that just got a packet is called data, so a count kept for it would show that name
  // followed by a space.
  for (const std::string &line : LogCapture::lines())
    EXPECT_EQ(line.find("data "), std::string::npos) << line;
}

TEST(RyClientBaseDataListTest, DataBeforeTheListIsBogusAndNotHandled)
{
  LogCapture capture;
  FakeClient client;
  client.setLogIdentity("r", true, 0);
  client.setState(RyClientBase::STATE_AWAITING_DATA_LIST);
  RyNetPacket data;
  data.setCommand(256);
  client.receive(data);
  // The state is judged before the records are looked up: the line says bogus, not that 256
  // doesn't exist.
  EXPECT_TRUE(LogCapture::has("r: Bogus packet of 256 command 8 long (probably after close)"));
}

TEST(RyClientBaseDataListTest, RequestsAndHandlerChangesFromAnotherThreadWhileTheListChanges)
{
  LogCapture capture(RyLog::Terse);
  FakeClient client;
  client.connectWith({{256, "alpha"}});
  PacketRecorder recorder;
  RyFunctor1C<PacketRecorder, RyNetPacket *> handler(&recorder, &PacketRecorder::first);

  // Atomic because one thread sets it while the other polls it.
  std::atomic<bool> done{false};
  std::thread other([&] {
    // The results of these calls are not checked, because alpha may be there or not at that
    // moment. What counts is that they can run against the replacements in the other thread
    // without a crash or a deadlock.
    for (int i = 0; i < 500; ++i)
    {
      client.addHandler("alpha", &handler);
      client.requestOnce("alpha", nullptr, true);
      client.hasData("beta");
      client.getDataName(256);
      client.remHandler("alpha", &handler);
    }
    done = true;
  });
  // Goes on for as long as the other thread works, with 100000 rounds as the limit.
  for (int i = 0; !done && i < 100000; ++i)
  {
    RyNetPacket entryPacket = listPacket(130);
    // Even rounds name the entry beta and odd ones alpha, so the other thread meets its name both
    // present and gone.
    entry(entryPacket, 256, i % 2 == 0 ? "beta" : "alpha", "d");
    client.receive(entryPacket);
    RyNetPacket data;
    data.setCommand(256);
    data.writeString("x");
    client.receive(data);
  }
  // The join has to come before client and handler go out of scope, since the thread uses them by
  // reference.
  other.join();
  EXPECT_TRUE(done);
}
