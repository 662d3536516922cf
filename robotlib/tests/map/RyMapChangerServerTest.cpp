// A server taking the changes of its map: a sending changer on one
// connection and a receiving changer on our own server, both on 127.0.0.1.
// A change set reaches the map and its file byte for byte; a change set
// that is malformed, out of order, for another map, or cut off by its
// client leaving, is refused with a clear log line and leaves map and file
// as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "../common/LogCapture.h"
#include "MapTestHelpers.h"
#include "RyArgumentBuilder.h"
#include "RyClientBase.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapObject.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyTime.h"
#include "RyUtil.h"

namespace
{
const char *ROBOT = "robot7";
const char *MAP_NAME = "office.map";
const int SUCCESS = RyMapChanger::REPLY_SUCCESS;
const int FAILURE = RyMapChanger::REPLY_FAILURE;

const char *OFFICE_MAP =
  "2D-Map\n"
  "MinPos: 0 0\n"
  "MaxPos: 900 900\n"
  "NumPoints: 6\n"
  "PointsAreSorted: true\n"
  "LineMinPos: 0 0\n"
  "LineMaxPos: 900 900\n"
  "NumLines: 2\n"
  "LinesAreSorted: true\n"
  "Resolution: 100\n"
  "Vizev: Goal 100 200 0.000000 \"\" ICON \"G1\"\n"
  "Vizev: Goal 300 400 90.000000 \"\" ICON \"G2\"\n"
  "Vizev: ForbiddenLine 500 500 0.000000 \"\" ICON \"\" 400 500 600 500\n"
  "RouteInfo: Route R1\n"
  "RouteInfo: Task Stop 1\n"
  "LINES\n"
  "0 0 900 0\n"
  "0 900 900 900\n"
  "DATA\n"
  "0 0\n"
  "100 100\n"
  "200 200\n"
  "300 300\n"
  "400 400\n"
  "900 900\n";

bool waitFor(const std::function<bool()> &done, int msecs = 10000)
{
  RyTime start;
  while (!done() && start.msecSince() < msecs)
    RyUtil::sleep(1);
  return done();
}

/// A receiving changer whose clock the test sets.
class ClockedChanger : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  long long getClockMSec() override { return myNow.load(); }
  std::atomic<long long> myNow{1000000};
};

/// Collects the values of one-number packets a client is sent.
class Collector
{
public:
  explicit Collector(bool isWord) : myIsWord(isWord), myCB(this, &Collector::got) {}
  void got(RyNetPacket *packet)
  {
    std::lock_guard<std::mutex> guard(myMutex);
    myValues.push_back(myIsWord ? packet->readUInt16() : packet->readUInt8());
  }
  std::vector<int> values()
  {
    std::lock_guard<std::mutex> guard(myMutex);
    return myValues;
  }
  bool waitCount(size_t n)
  {
    return waitFor([&] { return values().size() >= n; });
  }
  RyFunctor1<RyNetPacket *> *cb() { return &myCB; }

private:
  bool myIsWord;
  std::mutex myMutex;
  std::vector<int> myValues;
  RyFunctor1C<Collector, RyNetPacket *> myCB;
};

/// Counts the calls of a changes-applied callback and keeps what it got.
class AppliedRecorder
{
public:
  AppliedRecorder() : myCB(this, &AppliedRecorder::applied) {}
  void applied(RyServerClient *client, std::list<RyNetPacket *> *packets)
  {
    myClient = client;
    myPacketCount = packets != nullptr ? static_cast<int>(packets->size()) : -1;
    // Rewound for each callback: the first field is the message type.
    myFirstType = packets != nullptr && !packets->empty() ? packets->front()->readUInt16() : -1;
    myCalls++;
  }
  RyFunctor2C<AppliedRecorder, RyServerClient *, std::list<RyNetPacket *> *> myCB;
  std::atomic<int> myCalls{0};
  RyServerClient *myClient = nullptr;
  int myPacketCount = 0;
  int myFirstType = -1;
};

/// The server's map in a scratch folder, its receiving changer on our own
/// server, and clients connected to it; everything's loop runs in a thread
/// of its own.
class ServerChangerTest : public testing::Test
{
protected:
  void SetUp() override
  {
    // The map's file as the map writes it: an empty change set then gives
    // it back byte for byte.
    myMap = maptest::serverMap(myDir, MAP_NAME, OFFICE_MAP);
    ASSERT_NE(myMap, nullptr);
    myOriginalText = serverFile();
    myChanger = std::make_unique<ClockedChanger>(&myServer, myMap.get());
    ASSERT_TRUE(myServer.open(0, "127.0.0.1"));
    myServer.runAsync();
  }

  void TearDown() override
  {
    for (auto &client : myClients)
    {
      client->stopRunning();
      client->disconnect();
    }
    myServer.getPeerLog()->setClock(nullptr);
    myServer.close();
    myClients.clear();
  }

  /// A peer's refused packets are logged once per interval: each case of a
  /// test gets an interval of its own, on a clock of the test's.
  void nextLogInterval()
  {
    if (myLogClock.fetch_add(10000) == 0)
      myServer.getPeerLog()->setClock([this] { return myLogClock.load(); });
  }

  /// A collector that outlives the clients: a client's thread may still
  /// hand it a broadcast until TearDown() has stopped the client.
  Collector &collector(bool isWord)
  {
    myCollectors.push_back(std::make_unique<Collector>(isWord));
    return *myCollectors.back();
  }

  RyClientBase *connect()
  {
    auto client = std::make_unique<RyClientBase>();
    // The connection's name is the robot's name, as the editor names it.
    client->setLogIdentity(ROBOT);
    if (!client->blockingConnect("127.0.0.1", myServer.getTcpPort(), false))
      return nullptr;
    client->runAsync();
    myClients.push_back(std::move(client));
    return myClients.back().get();
  }

  /// The editor's side: its copy of the robot's map, read from a copy of
  /// the file and named after the robot and the file there.
  void openEditorCopy()
  {
    maptest::writeCopy(myDir.file("copy.map"), myOriginalText, myDir.file(MAP_NAME));
    ASSERT_TRUE(myEditor.readFile(myDir.file("copy.map").c_str()));
    myEditor.setSourceFileName(ROBOT, MAP_NAME);
    myEditor.getMapObjects();
  }

  /// Saves the editor's copy and gives the details the identities an
  /// editor gives them: the map before and the file after the save.
  void saveEditorCopy(RyMapChangeDetails *details)
  {
    RyMapFileIdentity orig;
    myEditor.getMapId(&orig);
    details->setOrigMapId(orig);
    ASSERT_TRUE(myEditor.writeFile(myDir.file("copy.map").c_str()));
    RyMapFileIdentity saved;
    myEditor.getMapId(&saved);
    details->setNewMapId(saved);
    mySavedText = maptest::readText(myDir.file("copy.map"));
  }

  /// Edits of every kind: points and lines added and removed, an object
  /// removed and one added, route lines changed.
  void editEverything(RyMapChangeDetails *details)
  {
    std::vector<RyPose> points = {RyPose(0, 0), RyPose(200, 200), RyPose(400, 400),
                                  RyPose(900, 900), RyPose(650, 120), RyPose(-30, 75)};
    myEditor.setPoints(&points, "", false, details);
    std::vector<RyLineSegment> lines = {RyLineSegment(0, 0, 900, 0),
                                        RyLineSegment(-100, 50, -100, 800)};
    myEditor.setLines(&lines, "", false, details);
    std::list<RyMapObject *> objects;
    for (RyMapObject *object : *myEditor.getMapObjects())
      if (std::strcmp(object->getName(), "G2") != 0)
        objects.push_back(object);
    RyMapObject dock("Dock", RyPose(700, 800, 180), "", "ICON", "Charger", false, RyPose(),
                     RyPose());
    objects.push_back(&dock);
    myEditor.setMapObjects(&objects, false, details);
    objects.remove(&dock);
    for (RyMapObject *object : objects)
      delete object;
  }

  /// The editor's save of edits of every kind, made on a fresh copy of the
  /// server's file and sent as a change set: whether the server took it.
  bool sendEverythingEdited(RyClientBase *editor)
  {
    openEditorCopy();
    RyMapChangeDetails details;
    editEverything(&details);
    saveEditorCopy(&details);
    RyMapChanger sender(editor, myEditor.getInfoNames());
    return sender.sendMapChanges(&details);
  }

  /// The editor's next save, one point more, sent as a change set: whether
  /// the server took it.
  bool sendOneMorePoint(RyMapChanger *sender)
  {
    RyMapChangeDetails more;
    std::vector<RyPose> points = *myEditor.getPoints("");
    points.push_back(RyPose(555, 555));
    myEditor.setPoints(&points, "", false, &more);
    saveEditorCopy(&more);
    return !::testing::Test::HasFatalFailure() && sender->sendMapChanges(&more);
  }

  std::string serverFile() { return maptest::readText(myDir.file(MAP_NAME)); }

  /// A data packet of a change set that adds one point.
  RyNetPacket onePointPacket()
  {
    RyNetPacket data = changePacket(1, RyMapChanger::DATA_POINTS);
    data.writeInt32(1);
    data.writeInt32(7);
    data.writeInt32(7);
    return data;
  }

  /// Sends the packets and waits for the client's next answer: the answer,
  /// or -1 when a packet could not be sent or no answer came.
  int answerTo(RyClientBase *client, Collector *replies, std::vector<RyNetPacket> packets)
  {
    const size_t before = replies->values().size();
    for (RyNetPacket &packet : packets)
      if (!client->requestOnce("processMapChanges", &packet))
        return -1;
    if (!replies->waitCount(before + 1))
      return -1;
    return replies->values()[before];
  }

  /// Has the client ask to be told whether changes are in progress, and
  /// waits until the server holds the request.
  bool watchChanges(RyClientBase *client, Collector *collector)
  {
    client->addHandler("mapChangesInProgress", collector->cb());
    client->request("mapChangesInProgress", -1);
    const unsigned int command = myServer.findCommandFromName("mapChangesInProgress");
    return command != 0 && waitFor([&] { return myServer.getFrequency(command) == -1; });
  }

  /// Collects the answers the client gets to its change sets.
  Collector &repliesTo(RyClientBase *client)
  {
    Collector &replies = collector(true);
    client->addHandler("processMapChanges", replies.cb());
    return replies;
  }

  /// Two clients that each collect the answers to their change sets, one
  /// of them told whether changes are in progress (isReady: both
  /// connected, and the one watching told).
  struct TwoClients
  {
    RyClientBase *first;
    RyClientBase *second;
    Collector &firstReplies;
    Collector &secondReplies;
    Collector &inProgress;
    bool isReady;
  };
  TwoClients connectTwo(bool isSecondWatching)
  {
    RyClientBase *first = connect();
    RyClientBase *second = connect();
    Collector &inProgress = collector(false);
    if (first == nullptr || second == nullptr)
      return {first, second, inProgress, inProgress, inProgress, false};
    const bool isWatching = watchChanges(isSecondWatching ? second : first, &inProgress);
    return {first, second, repliesTo(first), repliesTo(second), inProgress, isWatching};
  }

  /// A change packet written by hand: its header with the server map's
  /// identity as original and new map (or the names given), then the body.
  RyNetPacket changePacket(int msgType, int dataType = -1, int changeType = 1,
                           const char *fileName = nullptr, bool origChecksum = true)
  {
    RyMapFileIdentity id;
    myMap->getMapId(&id);
    if (fileName != nullptr)
      id.setFileName(fileName);
    RyMapFileIdentity orig = id;
    if (!origChecksum)
      orig.setChecksum(nullptr, 0);
    RyNetPacket packet(RyMapChanger::PACKET_BUFFER_SIZE);
    packet.writeUInt16(static_cast<uint16_t>(msgType));
    RyMapFileIdentity::writeToPacket(orig, &packet);
    RyMapFileIdentity::writeToPacket(id, &packet);
    if (dataType >= 0)
    {
      packet.writeUInt8(static_cast<uint8_t>(dataType));
      packet.writeUInt8(static_cast<uint8_t>(changeType));
      packet.writeString("");
    }
    return packet;
  }

  maptest::ScratchDir myDir;
  RyServerBase myServer{false, "MapChanges"};
  std::unique_ptr<RyMapSimple> myMap;
  std::unique_ptr<ClockedChanger> myChanger;
  std::vector<std::unique_ptr<Collector>> myCollectors;
  std::vector<std::unique_ptr<RyClientBase>> myClients;
  RyMapSimple myEditor{nullptr};
  std::string myOriginalText;
  std::string mySavedText;
  std::atomic<long long> myLogClock{0};
};
}

TEST_F(ServerChangerTest, AChangeSetFromAnEditorReachesTheMapAndItsFile)
{
  AppliedRecorder applied;
  myChanger->addChangesAppliedCB(&applied.myCB);
  maptest::CallCounter preWrite;
  maptest::CallCounter postWrite;
  myChanger->addPreWriteFileCB(&preWrite);
  myChanger->addPostWriteFileCB(&postWrite, 1);

  RyClientBase *editor = connect();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->hasData("processMapChanges"));
  ASSERT_TRUE(editor->hasData("mapChangesInProgress"));
  // Another client that watches whether changes are in progress.
  RyClientBase *watcher = connect();
  ASSERT_NE(watcher, nullptr);
  Collector &inProgress = collector(false);
  ASSERT_TRUE(watchChanges(watcher, &inProgress));

  openEditorCopy();
  RyMapChangeDetails details;
  editEverything(&details);
  saveEditorCopy(&details);

  RyMapChanger sender(editor, myEditor.getInfoNames());
  ASSERT_TRUE(sender.sendMapChanges(&details));

  // The server's file is the editor's save, byte for byte; the map holds
  // it too.
  EXPECT_EQ(serverFile(), mySavedText);
  EXPECT_EQ(myMap->getNumPoints(""), 6);
  EXPECT_EQ(myMap->getNumLines(""), 2);
  ASSERT_EQ(myMap->getMapObjects()->size(), 3u);
  RyMapFileIdentity written;
  myMap->getMapId(&written);
  RyMapFileIdentity expected;
  ASSERT_TRUE(RyMapFileIdentity::createFromFile(myDir.file(MAP_NAME).c_str(), &expected));
  EXPECT_STREQ(written.getDisplayChecksum(), expected.getDisplayChecksum());
  // No temporary file is left beside it.
  std::vector<std::string> entries = myDir.entries();
  EXPECT_EQ(entries.size(), 2u);

  // The callbacks: the write ones once each, the changes-applied one with
  // the sending client's packets, begin first.
  EXPECT_EQ(preWrite.myCount, 1);
  EXPECT_EQ(postWrite.myCount, 1);
  EXPECT_EQ(applied.myCalls.load(), 1);
  EXPECT_NE(applied.myClient, nullptr);
  EXPECT_GE(applied.myPacketCount, 3);
  EXPECT_EQ(applied.myFirstType, RyMapChanger::MESSAGE_BEGIN);

  // Every client that asked was told when the changes began and ended.
  ASSERT_TRUE(inProgress.waitCount(2));
  EXPECT_EQ(inProgress.values(), (std::vector<int>{1, 0}));

  // The next save goes on from the file the server wrote.
  ASSERT_TRUE(sendOneMorePoint(&sender));
  EXPECT_EQ(serverFile(), mySavedText);
  EXPECT_EQ(myMap->getNumPoints(""), 7);
}

TEST_F(ServerChangerTest, MalformedOrOutOfOrderChangePacketsAreRefusedAndTheFileStays)
{
  RyClientBase *client = connect();
  ASSERT_NE(client, nullptr);
  Collector &replies = repliesTo(client);
  RyMapFileIdentity before;
  myMap->getMapId(&before);

  struct Case
  {
    const char *name;
    std::function<std::vector<RyNetPacket>()> packets;
    const char *logLine;
  };
  const std::vector<Case> cases = {
    {"finish without begin",
     [&] { return std::vector<RyNetPacket>{changePacket(2)}; },
     "RyMapChanger::handleChangePacket() cannot finish changes from other client"},
    {"cancel without begin",
     [&] { return std::vector<RyNetPacket>{changePacket(3)}; },
     "RyMapChanger::handleChangePacket() cannot cancel changes from other client"},
    {"unknown message type",
     [&] { return std::vector<RyNetPacket>{changePacket(7)}; },
     "RyMapChanger::handleChangePacket() cannot unpack header"},
    {"header cut short",
     [&] {
       RyNetPacket shortPacket;
       shortPacket.writeUInt16(0);
       shortPacket.writeString("");
       return std::vector<RyNetPacket>{shortPacket};
     },
     "RyMapChanger::handleChangePacket() cannot unpack header"},
    {"unknown data type",
     [&] {
       RyNetPacket data = changePacket(1, 9);
       data.writeInt32(1);
       return std::vector<RyNetPacket>{changePacket(0), data, changePacket(2)};
     },
     "RyMapChanger::convertPacketListToChangeDetails() data type error (9)"},
    {"continuation of a line set before its start",
     [&] {
       RyNetPacket data = changePacket(1, RyMapChanger::DATA_OBJECT_LINES);
       data.writeInt32(-1);
       data.writeInt32(-1);
       data.writeInt32(0);
       data.writeString("Vizev: Goal 1 1 0 \"\" ICON \"X\"");
       return std::vector<RyNetPacket>{changePacket(0), data, changePacket(2)};
     },
     "RyMapChanger::unpackFileLineSet() invalid group count -1"},
    {"points fewer than announced",
     [&] {
       RyNetPacket data = changePacket(1, RyMapChanger::DATA_POINTS);
       data.writeInt32(5);
       data.writeInt32(1);
       data.writeInt32(2);
       return std::vector<RyNetPacket>{changePacket(0), data, changePacket(2)};
     },
     "packet holds fewer than the 5 points it announces"},
    {"info index outside the list",
     [&] {
       RyNetPacket data = changePacket(1, RyMapChanger::DATA_INFO_LINES);
       data.writeInt32(99);
       data.writeInt32(1);
       data.writeInt32(0);
       data.writeInt32(1);
       data.writeString("RouteInfo: Route X");
       return std::vector<RyNetPacket>{changePacket(0), data, changePacket(2)};
     },
     "RyMapChanger::unpackFileLineSet() null file line set for 2"},
    {"another map",
     [&] { return std::vector<RyNetPacket>{changePacket(0, -1, 1, "other.map"),
                                           changePacket(2, -1, 1, "other.map")}; },
     "RyMapChanger::handleChangePacket() packet received for other map"},
  };

  size_t expectedReplies = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    nextLogInterval();
    LogCapture log;
    for (RyNetPacket packet : c.packets())
      ASSERT_TRUE(client->requestOnce("processMapChanges", &packet));
    expectedReplies++;
    ASSERT_TRUE(replies.waitCount(expectedReplies));
    EXPECT_EQ(replies.values().back(), FAILURE);
    EXPECT_TRUE(log.contains(c.logLine));
    EXPECT_EQ(serverFile(), myOriginalText);
    RyMapFileIdentity after;
    myMap->getMapId(&after);
    EXPECT_EQ(after, before);
    EXPECT_EQ(myMap->getNumPoints(""), 6);
  }
  // One answer per refused change set, none for the packets before it.
  RyUtil::sleep(50);
  EXPECT_EQ(replies.values().size(), expectedReplies);
}

TEST_F(ServerChangerTest, AClientThatLeavesMidChangeLeavesTheMapAsItWas)
{
  RyClientBase *leaver = connect();
  ASSERT_NE(leaver, nullptr);
  RyClientBase *watcher = connect();
  ASSERT_NE(watcher, nullptr);
  Collector &inProgress = collector(false);
  ASSERT_TRUE(watchChanges(watcher, &inProgress));

  // Half a change set: begin and the points of a change, no finish.
  LogCapture log;
  RyNetPacket begin = changePacket(0);
  RyNetPacket data = onePointPacket();
  ASSERT_TRUE(leaver->requestOnce("processMapChanges", &begin));
  ASSERT_TRUE(leaver->requestOnce("processMapChanges", &data));
  ASSERT_TRUE(inProgress.waitCount(1));
  leaver->stopRunning();
  leaver->disconnect();

  ASSERT_TRUE(waitFor([&] {
    return log.contains("RyMapChanger::handleServerClientRemoved() client left before finishing "
                        "its changes, changes dropped");
  }));
  ASSERT_TRUE(inProgress.waitCount(2));
  EXPECT_EQ(inProgress.values(), (std::vector<int>{1, 0}));
  EXPECT_EQ(serverFile(), myOriginalText);
  EXPECT_EQ(myMap->getNumPoints(""), 6);

  // At once (no waiting out the other client's time), another client's
  // change set is taken.
  RyClientBase *editor = connect();
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(sendEverythingEdited(editor));
  EXPECT_EQ(serverFile(), mySavedText);
}

namespace
{
/// The captured lines that hold the text.
int countLines(const std::vector<std::string> &lines, const std::string &text)
{
  return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string &line) {
    return line.find(text) != std::string::npos;
  }));
}
}

TEST_F(ServerChangerTest, BadChangeSetsSentOverAndOverAreToldOncePerIntervalWithTheirCount)
{
  // A peer sends the same bad set again and again, as fast as the server
  // answers: the first set of an interval is told in full, with its
  // outcome; the others write no line at all, and the first set of the next
  // interval says how many were not told. A peer's text in a line has its
  // control characters escaped.
  RyClientBase *client = connect();
  ASSERT_NE(client, nullptr);
  Collector &replies = repliesTo(client);
  const std::string clearScreen = "\x1b[2J";

  // A set's lines of data: one line added or deleted.
  auto lineData = [&](int dataType, int changeType, const std::string &text) {
    RyNetPacket data = changePacket(1, dataType, changeType);
    data.writeInt32(-1); // info index
    data.writeInt32(1);  // groups
    data.writeInt32(0);  // children
    data.writeInt32(1);  // line number
    data.writeString(text.c_str());
    return data;
  };
  // Its begin and finish claim a file that no set of these makes (another
  // checksum), unless a case says otherwise.
  auto finishClaiming = [&](const std::function<void(RyMapFileIdentity *)> &claim) {
    RyMapFileIdentity id;
    myMap->getMapId(&id);
    RyMapFileIdentity claimed = id;
    claim(&claimed);
    std::vector<RyNetPacket> ends;
    for (int type : {0, 2})
    {
      RyNetPacket packet(RyMapChanger::PACKET_BUFFER_SIZE);
      packet.writeUInt16(static_cast<uint16_t>(type));
      RyMapFileIdentity::writeToPacket(id, &packet);
      RyMapFileIdentity::writeToPacket(claimed, &packet);
      ends.push_back(packet);
    }
    return ends;
  };
  auto otherChecksum = [](RyMapFileIdentity *id) {
    const unsigned char other[16] = {7};
    id->setChecksum(other, 16);
  };
  auto setOf = [&](std::vector<RyNetPacket> data,
                   const std::function<void(RyMapFileIdentity *)> &claim) {
    std::vector<RyNetPacket> ends = finishClaiming(claim);
    std::vector<RyNetPacket> set{ends[0]};
    set.insert(set.end(), data.begin(), data.end());
    set.push_back(ends[1]);
    return set;
  };

  struct Case
  {
    const char *what;
    std::function<std::vector<RyNetPacket>()> set;
    const char *detail;
    long long margin;
    bool hasControlCharacters = false;
  };
  const long long MARGIN = RyMapChanger::DEFAULT_CHANGE_SET_MARGIN;
  const std::vector<Case> cases = {
    {"a data type no set has",
     [&] {
       RyNetPacket data = changePacket(1, 9);
       data.writeInt32(1);
       return setOf({data}, otherChecksum);
     },
     "data type error (9)", MARGIN},
    {"an object to delete that is not there, named with control characters",
     [&] {
       return setOf({lineData(RyMapChanger::DATA_OBJECT_LINES, RyMapChangeDetails::DELETED_LINES,
                              "Vizev: Goal 1 1 0 \"\" ICON \"x" + clearScreen + "\"")},
                    otherChecksum);
     },
     "Could not find matching map object to delete", MARGIN, true},
    {"a summary line with control characters",
     [&] {
       return setOf({lineData(RyMapChanger::DATA_SCAN_SUMMARY_LINES,
                              RyMapChangeDetails::ADDED_LINES, "Resolution: 1" + clearScreen)},
                    otherChecksum);
     },
     "Parsing summary line: Resolution: 1", MARGIN, true},
    {"a file of another checksum", [&] { return setOf({}, otherChecksum); },
     "Map Checksums different after applying changes", MARGIN},
    {"a file longer than the one it makes",
     [&] { return setOf({}, [](RyMapFileIdentity *id) { id->setSize(id->getSize() + 1); }); },
     "Map IDs different after applying changes", MARGIN},
    {"a header cut short",
     [&] {
       RyNetPacket cut;
       cut.writeUInt16(0);
       cut.writeString("");
       return std::vector<RyNetPacket>{cut};
     },
     "packet too short for its header", MARGIN},
    {"a set larger than a change of the map can need",
     [&] {
       RyNetPacket data = changePacket(1, RyMapChanger::DATA_POINTS);
       data.writeInt32(1000);
       for (int i = 0; i < 2000; ++i)
         data.writeInt32(i);
       return std::vector<RyNetPacket>{changePacket(0), data};
     },
     "more than a change of this map can need", 0},
    {"a finish for another map",
     [&] { return std::vector<RyNetPacket>{changePacket(0), changePacket(2, -1, 1, "other.map")}; },
     "changes finish for another map than they began for", MARGIN},
  };

  const int SETS = 50;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    nextLogInterval();
    myChanger->setChangeSetMargin(c.margin);
    LogCapture log(RyLog::Normal);
    auto send = [&](int sets) {
      const size_t before = replies.values().size();
      for (int i = 0; i < sets; ++i)
        for (RyNetPacket packet : c.set())
          ASSERT_TRUE(client->requestOnce("processMapChanges", &packet));
      ASSERT_TRUE(replies.waitCount(before + static_cast<size_t>(sets)));
    };
    send(1);
    const std::vector<std::string> first = LogCapture::lines();
    EXPECT_EQ(countLines(first, c.detail), 1);
    send(SETS - 1);
    EXPECT_EQ(LogCapture::lines(), first) << "a set repeated within the interval is not told";
    for (int reply : replies.values())
      EXPECT_EQ(reply, FAILURE);

    // The next interval's first set tells how many were not.
    nextLogInterval();
    LogCapture::clearLines();
    send(1);
    const std::vector<std::string> next = LogCapture::lines();
    EXPECT_EQ(countLines(next, c.detail), 1);
    EXPECT_GE(countLines(next, "(" + std::to_string(SETS - 1) + " more not logged)"), 1);
    for (const std::string &line : first)
      EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;
    // Escaped, the peer's text is still there to read.
    EXPECT_EQ(countLines(first, "\\x1b[2J") > 0, c.hasControlCharacters);
    EXPECT_EQ(serverFile(), myOriginalText);
  }
}

TEST_F(ServerChangerTest, ASetOfAThousandFaultsIsToldInABoundedNumberOfLines)
{
  // One set deletes a thousand objects the map has not: each would be two
  // lines. The set is told by its first lines and a count of the rest.
  RyClientBase *client = connect();
  ASSERT_NE(client, nullptr);
  Collector &replies = repliesTo(client);
  std::vector<RyNetPacket> set{changePacket(0)};
  const int DELETIONS = 1000;
  for (int first = 0; first < DELETIONS; first += 500)
  {
    RyNetPacket data =
      changePacket(1, RyMapChanger::DATA_OBJECT_LINES, RyMapChangeDetails::DELETED_LINES);
    data.writeInt32(-1);
    data.writeInt32(first == 0 ? DELETIONS : -1);
    for (int i = first; i < first + 500; ++i)
    {
      data.writeInt32(0);
      data.writeInt32(i + 1);
      data.writeString(("Vizev: Goal " + std::to_string(i) + " 1 0 \"\" ICON \"none\"").c_str());
    }
    set.push_back(data);
  }
  set.push_back(changePacket(2));

  LogCapture log(RyLog::Normal);
  for (RyNetPacket &packet : set)
    ASSERT_TRUE(client->requestOnce("processMapChanges", &packet));
  ASSERT_TRUE(replies.waitCount(1));
  const std::vector<std::string> lines = LogCapture::lines();
  EXPECT_GE(countLines(lines, "Could not find matching map object to delete"), 1);
  EXPECT_LT(lines.size(), 120u);
  EXPECT_EQ(countLines(lines, " more lines not logged)"), 1);
  EXPECT_EQ(countLines(lines, "RyMapChanger::handleChangePacket() change set applied"), 1)
    << "deleting what is not there changes nothing";
}

namespace
{
/// A changer that unpacks change packets as a receiving server does.
class UnpackingChanger : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  using RyMapChanger::convertPacketListToChangeDetails;
};

/// What a reader gets of a map: its objects and info lines, field by
/// field, and its point and line counts, one entry per line.
std::string contentOf(RyMapInterface *map)
{
  std::string text;
  map->lock();
  for (RyMapObject *object : *map->getMapObjects())
  {
    text += std::string("object [") + object->getType() + "] [" + object->getName() + "] [" +
            object->getDescription() + "] [" + object->getIconName() + "]";
    char numbers[512];
    std::snprintf(numbers, sizeof(numbers), " %.17g %.17g %.17g %.17g %.17g %.17g %.17g\n",
                  object->getPose().getX(), object->getPose().getY(), object->getPose().getTh(),
                  object->getStartPose().getX(), object->getStartPose().getY(),
                  object->getEndPose().getX(), object->getEndPose().getY());
    text += numbers;
  }
  for (const std::string &name : map->getInfoNames())
    for (RyArgumentBuilder *arg : *map->getInfo(name.c_str()))
    {
      text += "info " + name;
      for (size_t i = 0; i < arg->getCount(); ++i)
        text += std::string(" [") + arg->getArg(i) + "]";
      text += "\n";
    }
  text += "points " + std::to_string(map->getNumPoints("")) + " lines " +
          std::to_string(map->getNumLines("")) + "\n";
  map->unlock();
  return text;
}
}

namespace
{
/// Runs a step of the test in the middle of the server's write.
class StepDuringWrite : public RyFunctor
{
public:
  explicit StepDuringWrite(std::function<void()> step) : myStep(std::move(step)) {}
  void invoke() override { myStep(); }

private:
  std::function<void()> myStep;
};
}

TEST_F(ServerChangerTest, AChangeSetWhoseFileCannotBeWrittenLeavesTheMapAsItWas)
{
  // The write fails: a folder stands where the file would be renamed to
  // (and the file is put back after). The map in memory stays the file's,
  // so that the next change set made from the file is taken.
  const std::string path = myDir.file(MAP_NAME);
  StepDuringWrite block([&] {
    ASSERT_EQ(::rename(path.c_str(), (path + ".aside").c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
  });
  StepDuringWrite unblock([&] {
    ::rmdir(path.c_str());
    ::rename((path + ".aside").c_str(), path.c_str());
  });
  myChanger->addPreWriteFileCB(&block);
  myChanger->addPostWriteFileCB(&unblock);
  const std::string before = contentOf(myMap.get());

  RyClientBase *editor = connect();
  ASSERT_NE(editor, nullptr);
  EXPECT_FALSE(sendEverythingEdited(editor));
  EXPECT_EQ(serverFile(), myOriginalText);
  EXPECT_EQ(contentOf(myMap.get()), before) << "the map took changes its file did not";

  // The next save, from the file as it is, is taken.
  myChanger->remPreWriteFileCB(&block);
  myChanger->remPostWriteFileCB(&unblock);
  EXPECT_TRUE(sendEverythingEdited(editor));
  EXPECT_EQ(serverFile(), mySavedText);
}

namespace
{
/// Counts calls from any thread.
class AtomicCounter : public RyFunctor
{
public:
  void invoke() override { myCount++; }
  std::atomic<int> myCount{0};
};

/// What a sender may claim of the file its change set makes, changed from
/// the editor's true save (sent without source and time, as an editor
/// names its robot's map), and whether the server takes the set (else the
/// line that tells why not).
struct ClaimedFile
{
  const char *what;
  std::function<void(RyMapFileIdentity *)> claim;
  bool isTaken;
  const char *refusal = "Map IDs different after applying changes";
};

/// The server's map written by its path, or reached through its folder's
/// descriptor as our file server reaches it: the two roads a change set's
/// file takes to its place.
struct ClaimedFileCase
{
  ClaimedFile claimed;
  bool isThroughFolder;
};

void PrintTo(const ClaimedFileCase &c, std::ostream *out)
{
  *out << c.claimed.what << (c.isThroughFolder ? ", through its folder" : ", by its path");
}

std::string caseName(const testing::TestParamInfo<ClaimedFileCase> &info)
{
  std::string name = info.param.claimed.what;
  for (char &c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)))
      c = '_';
  return name + (info.param.isThroughFolder ? "_ThroughItsFolder" : "_ByItsPath");
}

class ServerChangerClaimTest : public ServerChangerTest,
                               public testing::WithParamInterface<ClaimedFileCase>
{
};

const time_t CLAIMED_TIME = 1000000000;

const ClaimedFile CLAIMS[] = {
  {"the true file", [](RyMapFileIdentity *) {}, true},
  {"a size one byte more", [](RyMapFileIdentity *id) { id->setSize(id->getSize() + 1); }, false},
  {"no checksum and a size one byte more",
   [](RyMapFileIdentity *id) {
     id->setChecksum(nullptr, 0);
     id->setSize(id->getSize() + 1);
   },
   false},
  // Without a checksum nothing tells that the server's file is the
  // sender's.
  {"no checksum and the true size", [](RyMapFileIdentity *id) { id->setChecksum(nullptr, 0); },
   false},
  {"a source the server's map has not",
   [](RyMapFileIdentity *id) { id->setSource("elsewhere"); }, false},
  {"another file's checksum",
   [](RyMapFileIdentity *id) {
     const unsigned char other[16] = {1, 2, 3};
     id->setChecksum(other, 16);
   },
   false, "Map Checksums different after applying changes"},
  {"a time of its own", [](RyMapFileIdentity *id) { id->setTimestamp(CLAIMED_TIME); }, true},
};

std::vector<ClaimedFileCase> claimCases()
{
  std::vector<ClaimedFileCase> cases;
  for (bool isThroughFolder : {false, true})
    for (const ClaimedFile &claimed : CLAIMS)
      cases.push_back({claimed, isThroughFolder});
  return cases;
}
}

TEST_P(ServerChangerClaimTest, AChangeSetIsWrittenOnlyAsTheFileItsSenderSaysItMakes)
{
  // A set the server refuses leaves its file as it was, not a file written
  // and the sender told it failed: the sender then sends its whole file,
  // or its user believes nothing changed.
  const ClaimedFileCase &c = GetParam();
  const std::string path = myDir.file(MAP_NAME);
  if (c.isThroughFolder)
  {
    const std::string folder = myDir.path();
    myMap->setFolderLocator([folder](const char *, std::string *entryName) {
      *entryName = MAP_NAME;
      return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    });
  }
  AppliedRecorder applied;
  myChanger->addChangesAppliedCB(&applied.myCB);
  AtomicCounter mapChanged;
  myMap->addMapChangedCB(&mapChanged);
  RyClientBase *editor = connect();
  ASSERT_NE(editor, nullptr);

  openEditorCopy();
  RyMapChangeDetails details;
  editEverything(&details);
  saveEditorCopy(&details);
  RyMapFileIdentity saved;
  details.getNewMapId(&saved);
  RyMapFileIdentity claimed = saved;
  claimed.setSource("");
  claimed.setTimestamp(-1);
  c.claimed.claim(&claimed);
  details.setNewMapId(claimed);

  struct stat before;
  ASSERT_EQ(::stat(path.c_str(), &before), 0);
  const std::string content = contentOf(myMap.get());
  LogCapture log;
  RyMapChanger sender(editor, myEditor.getInfoNames());
  const bool isTaken = sender.sendMapChanges(&details);
  myMap->remMapChangedCB(&mapChanged);
  EXPECT_EQ(isTaken, c.claimed.isTaken);
  // Nothing is left beside the map: the server's map and the editor's copy.
  EXPECT_EQ(myDir.entries().size(), 2u);
  struct stat after;
  ASSERT_EQ(::stat(path.c_str(), &after), 0);
  if (c.claimed.isTaken)
  {
    EXPECT_EQ(serverFile(), mySavedText);
    EXPECT_EQ(applied.myCalls.load(), 1);
    EXPECT_EQ(mapChanged.myCount.load(), 1);
    if (claimed.getTimestamp() != -1)
    {
      EXPECT_EQ(after.st_mtime, claimed.getTimestamp());
    }
    RyMapFileIdentity held;
    myMap->getMapId(&held);
    RyMapFileIdentity onDisk;
    ASSERT_TRUE(RyMapFileIdentity::createFromFile(path.c_str(), &onDisk));
    EXPECT_EQ(held.getSize(), onDisk.getSize());
    EXPECT_STREQ(held.getDisplayChecksum(), onDisk.getDisplayChecksum());
    return;
  }
  EXPECT_TRUE(log.contains(c.claimed.refusal));
  // The very file that was there: not rewritten, not replaced.
  EXPECT_EQ(serverFile(), myOriginalText);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
  EXPECT_EQ(contentOf(myMap.get()), content) << "the map took changes its file did not";
  EXPECT_EQ(applied.myCalls.load(), 0);
  EXPECT_EQ(mapChanged.myCount.load(), 0);

  // The editor's save sent again as it is, and then a later one on top:
  // both are taken from the file the refusal left.
  details.setNewMapId(saved);
  ASSERT_TRUE(sender.sendMapChanges(&details));
  EXPECT_EQ(serverFile(), mySavedText);
  ASSERT_TRUE(sendOneMorePoint(&sender));
  EXPECT_EQ(serverFile(), mySavedText);
}

INSTANTIATE_TEST_SUITE_P(Claims, ServerChangerClaimTest, testing::ValuesIn(claimCases()),
                         caseName);

TEST_F(ServerChangerTest, AnotherClientsChangeSetWaitsUntilTheFirstIsOldOrDone)
{
  TwoClients two = connectTwo(false);
  ASSERT_TRUE(two.isReady);

  // The first client begins; 10 seconds later the second one begins and
  // finishes: its begin is dropped unanswered, its finish refused.
  LogCapture log;
  RyNetPacket begin = changePacket(0);
  ASSERT_TRUE(two.first->requestOnce("processMapChanges", &begin));
  ASSERT_TRUE(two.inProgress.waitCount(1));
  myChanger->myNow += 10000;
  RyNetPacket secondBegin = changePacket(0);
  RyNetPacket secondFinish = changePacket(2);
  ASSERT_TRUE(two.second->requestOnce("processMapChanges", &secondBegin));
  ASSERT_TRUE(two.second->requestOnce("processMapChanges", &secondFinish));
  ASSERT_TRUE(two.secondReplies.waitCount(1));
  EXPECT_EQ(two.secondReplies.values(), (std::vector<int>{FAILURE}));
  EXPECT_TRUE(log.contains(
    "RyMapChanger::handleChangePacket() changes from another client in progress, begin dropped"));

  // The first client's set is still its own: it finishes with success.
  RyNetPacket finish = changePacket(2);
  ASSERT_TRUE(two.first->requestOnce("processMapChanges", &finish));
  ASSERT_TRUE(two.firstReplies.waitCount(1));
  EXPECT_EQ(two.firstReplies.values(), (std::vector<int>{SUCCESS}));

  // A set left unfinished for 16 seconds gives way to another client's.
  ASSERT_TRUE(two.inProgress.waitCount(2));
  RyNetPacket again = changePacket(0);
  ASSERT_TRUE(two.first->requestOnce("processMapChanges", &again));
  ASSERT_TRUE(two.inProgress.waitCount(3));
  myChanger->myNow += 16000;
  RyNetPacket laterBegin = changePacket(0);
  RyNetPacket laterFinish = changePacket(2);
  ASSERT_TRUE(two.second->requestOnce("processMapChanges", &laterBegin));
  ASSERT_TRUE(two.second->requestOnce("processMapChanges", &laterFinish));
  ASSERT_TRUE(two.secondReplies.waitCount(2));
  EXPECT_EQ(two.secondReplies.values().back(), SUCCESS);
  RyNetPacket staleFinish = changePacket(2);
  ASSERT_TRUE(two.first->requestOnce("processMapChanges", &staleFinish));
  ASSERT_TRUE(two.firstReplies.waitCount(2));
  EXPECT_EQ(two.firstReplies.values().back(), FAILURE);
}

TEST_F(ServerChangerTest, AFinishForAnotherMapEndsItsSendersSetAtOnce)
{
  // A client begins a set for this map and finishes it naming another
  // map (another file, or an original this map no longer is, as when the
  // map was replaced under the set): its set is refused and gone, so
  // another client's set is taken at once, the changer's clock standing
  // still, not 16 seconds later.
  TwoClients two = connectTwo(true);
  ASSERT_TRUE(two.isReady);

  struct Case
  {
    const char *what;
    std::function<RyNetPacket()> finish;
  };
  const std::vector<Case> cases = {
    {"another file", [&] { return changePacket(2, -1, 1, "other.map"); }},
    {"a file of that name in another folder",
     [&] { return changePacket(2, -1, 1, "x/office.map"); }},
    {"an original this map no longer is",
     [&] {
       RyMapFileIdentity id;
       myMap->getMapId(&id);
       RyMapFileIdentity orig = id;
       orig.setSize(orig.getSize() + 1);
       RyNetPacket packet(RyMapChanger::PACKET_BUFFER_SIZE);
       packet.writeUInt16(RyMapChanger::MESSAGE_FINISH);
       RyMapFileIdentity::writeToPacket(orig, &packet);
       RyMapFileIdentity::writeToPacket(id, &packet);
       return packet;
     }},
  };
  size_t broadcasts = 0;
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    nextLogInterval();
    LogCapture log;
    // Begun for this map, with a change on its way.
    const RyNetPacket begin = changePacket(0);
    EXPECT_EQ(answerTo(two.first, &two.firstReplies, {begin, onePointPacket(), c.finish()}),
              FAILURE);
    broadcasts += 2;
    ASSERT_TRUE(two.inProgress.waitCount(broadcasts));
    EXPECT_EQ(two.inProgress.values().back(), 0) << "others are told the changes ended";
    EXPECT_TRUE(log.contains("changes finish for another map than they began for, dropped"));
    EXPECT_EQ(serverFile(), myOriginalText);

    // The other client's set, at once.
    EXPECT_EQ(answerTo(two.second, &two.secondReplies, {changePacket(0), changePacket(2)}),
              SUCCESS);
    broadcasts += 2;
    ASSERT_TRUE(two.inProgress.waitCount(broadcasts));
    EXPECT_FALSE(log.contains("changes from another client in progress, begin dropped"));

    // The first client's own next set is taken too.
    EXPECT_EQ(answerTo(two.first, &two.firstReplies, {changePacket(0), changePacket(2)}),
              SUCCESS);
    broadcasts += 2;
    ASSERT_TRUE(two.inProgress.waitCount(broadcasts));
  }
  EXPECT_EQ(myMap->getNumPoints(""), 6);
}

TEST_F(ServerChangerTest, ChangesForAnotherMapAreAnsweredWithThisMapsIdentity)
{
  // A server that tells its map's identity under "getMapId": the refusal
  // of changes to another map is followed by that identity.
  myServer.addData("getMapId", "The map's identity", nullptr, "none", "identity", "Map",
                   "RETURN_SINGLE");
  RyClientBase *client = connect();
  ASSERT_NE(client, nullptr);
  Collector &replies = repliesTo(client);
  std::mutex idMutex;
  std::vector<RyMapFileIdentity> ids;
  struct IdCollector
  {
    IdCollector(std::mutex *m, std::vector<RyMapFileIdentity> *out)
      : mutex(m), ids(out), cb(this, &IdCollector::got)
    {
    }
    void got(RyNetPacket *packet)
    {
      RyMapFileIdentity id;
      RyMapFileIdentity::readFromPacket(packet, &id);
      std::lock_guard<std::mutex> guard(*mutex);
      ids->push_back(id);
    }
    std::mutex *mutex;
    std::vector<RyMapFileIdentity> *ids;
    RyFunctor1C<IdCollector, RyNetPacket *> cb;
  } idCollector(&idMutex, &ids);
  client->addHandler("getMapId", &idCollector.cb);

  LogCapture log;
  RyNetPacket begin = changePacket(0, -1, 1, "other.map");
  RyNetPacket finish = changePacket(2, -1, 1, "other.map");
  ASSERT_TRUE(client->requestOnce("processMapChanges", &begin));
  ASSERT_TRUE(client->requestOnce("processMapChanges", &finish));
  ASSERT_TRUE(replies.waitCount(1));
  EXPECT_EQ(replies.values(), (std::vector<int>{FAILURE}));
  ASSERT_TRUE(waitFor([&] {
    std::lock_guard<std::mutex> guard(idMutex);
    return !ids.empty();
  }));
  RyMapFileIdentity thisMap;
  myMap->getMapId(&thisMap);
  std::lock_guard<std::mutex> guard(idMutex);
  EXPECT_EQ(ids.front(), thisMap);
  EXPECT_STREQ(ids.front().getFileName(), MAP_NAME);
  EXPECT_TRUE(log.contains("RyMapChanger::handleChangePacket() packet received for other map"));
  EXPECT_TRUE(log.contains("RyMapChanger::internalChangeMap() packet sending map Id packet command"));
  EXPECT_EQ(serverFile(), myOriginalText);
}

TEST_F(ServerChangerTest, ASenderWithoutAChecksumIsJudgedByTheRestOfTheIdentity)
{
  RyClientBase *client = connect();
  ASSERT_NE(client, nullptr);
  Collector &replies = repliesTo(client);
  // The sender's original identity with or without its checksum; the rest
  // of it is the server map's (or names another map).
  const struct
  {
    const char *what;
    bool origChecksum;
    const char *fileName;
    int reply;
  } cases[] = {
    {"with the checksum", true, nullptr, SUCCESS},
    {"without a checksum", false, nullptr, SUCCESS},
    {"without a checksum, another map", false, "other.map", FAILURE},
  };
  for (const auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    LogCapture log;
    RyNetPacket begin = changePacket(0, -1, 1, c.fileName, c.origChecksum);
    RyNetPacket finish = changePacket(2, -1, 1, c.fileName, c.origChecksum);
    const size_t before = replies.values().size();
    ASSERT_TRUE(client->requestOnce("processMapChanges", &begin));
    ASSERT_TRUE(client->requestOnce("processMapChanges", &finish));
    ASSERT_TRUE(replies.waitCount(before + 1));
    EXPECT_EQ(replies.values().back(), c.reply);
    EXPECT_EQ(log.contains("changes begun for other map"), c.reply == FAILURE);
    EXPECT_EQ(serverFile(), myOriginalText);
  }
}

TEST_F(ServerChangerTest, HostileLinesLeaveAFileThatReadsBackAsTheServerHoldsIt)
{
  // Each change set is made as a hostile peer that knows the server's code
  // would make it: packed by hand, its new identity the one the server's
  // own application gives, so that a set the server takes is written. Every
  // set is answered, and the file the server holds then reads back whole
  // and as the server holds it.
  RyClientBase *client = connect();
  ASSERT_NE(client, nullptr);
  Collector &replies = repliesTo(client);
  const std::list<std::string> infoNames = myMap->getInfoNames();
  const int routeIndex = static_cast<int>(
    std::distance(infoNames.begin(), std::find(infoNames.begin(), infoNames.end(), "RouteInfo:")));
  ASSERT_LT(routeIndex, static_cast<int>(infoNames.size()));

  // A line set of one added line: the text as bytes (a NUL inside it and
  // its own end included where a case writes them).
  auto lineSet = [](int infoIndex, const std::string &bytes, bool withEnd) {
    return [=](RyNetPacket *packet) {
      packet->writeInt32(infoIndex);
      packet->writeInt32(1); // groups
      packet->writeInt32(0); // children
      packet->writeInt32(1); // line number
      packet->dataToBuf(bytes.data(), static_cast<int>(bytes.size()));
      if (withEnd)
        packet->writeUInt8(0);
    };
  };
  // Lines a reader takes apart, numbers past what a field holds, lines too
  // long for a map file, and lines that read back and are taken.
  struct Case
  {
    const char *what;
    int dataType;
    std::function<void(RyNetPacket *)> body;
    bool isTaken;
  };
  const int OBJECTS = RyMapChanger::DATA_OBJECT_LINES;
  const int INFO = RyMapChanger::DATA_INFO_LINES;
  const int SUMMARY = RyMapChanger::DATA_SCAN_SUMMARY_LINES;
  const int SUPPLEMENT = RyMapChanger::DATA_SUPPLEMENT_LINES;
  const std::string goal = "Vizev: Goal 1 1 0 \"\" ICON ";
  const char withNul[] = "Vizev: Goal 1 1 0 \"\" ICON \"a\0b\"";
  const std::vector<Case> cases = {
    {"a goal's name holding a new line", OBJECTS,
     lineSet(-1, "Vizev: Goal 1000 1000 0 \"\" ICON \"a\nVizev: Dock 1 1 0 \"\" ICON \"x\"", true),
     false},
    {"a carriage return", OBJECTS, lineSet(-1, goal + "\"a\rb\"", true), false},
    {"a NUL inside the line", OBJECTS, lineSet(-1, std::string(withNul, sizeof(withNul) - 1), true),
     false},
    {"an unbalanced quote", OBJECTS, lineSet(-1, goal + "\"abc", true), false},
    {"1e400", OBJECTS, lineSet(-1, "Vizev: Goal 1e400 1 0 \"\" ICON \"far\"", true), false},
    {"NaN", OBJECTS, lineSet(-1, "Vizev: Goal nan 1 nan \"\" ICON \"nan\"", true), false},
    {"2^31", OBJECTS, lineSet(-1, "Vizev: Goal 2147483648 1 0 \"\" ICON \"big\"", true), false},
    {"a 20,000-byte line", OBJECTS, lineSet(-1, goal + "\"" + std::string(20000, 'n') + "\"", true),
     false},
    {"a line without its end", OBJECTS, lineSet(-1, goal + "\"open", false), false},
    {"an info line holding a new line", INFO,
     lineSet(routeIndex, "RouteInfo: Route R\nVizev: Dock 1 1 0 \"\" ICON \"y\"", true), false},
    {"an info line with an unbalanced quote", INFO, lineSet(routeIndex, "RouteInfo: Route \"R2", true),
     false},
    {"an info line of 2^31", INFO, lineSet(routeIndex, "RouteInfo: Task Stop 2147483648", true),
     false},
    {"an info line too long for a map file", INFO,
     lineSet(routeIndex, "RouteInfo: Route " + std::string(9990, 'r'), true), false},
    {"a summary line holding a new line", SUMMARY,
     lineSet(-1, "Resolution: 100\nVizev: Dock 1 1 0 \"\" ICON \"z\"", true), false},
    {"a summary line of 2^31", SUMMARY, lineSet(-1, "Resolution: 2147483648", true), false},
    {"a summary line of 1e400", SUMMARY, lineSet(-1, "Resolution: 1e400", true), false},
    {"a supplement line holding a new line", SUPPLEMENT,
     lineSet(-1, "OriginLatLongAlt: 1 2 3\nVizev: Dock 1 1 0 \"\" ICON \"w\"", true), false},
    {"a supplement line of NaN", SUPPLEMENT, lineSet(-1, "OriginLatLongAlt: nan 2 3", true), false},
    {"a plain goal", OBJECTS, lineSet(-1, goal + "\"plain\"", true), true},
    {"a name a user may type with quotes", OBJECTS, lineSet(-1, goal + "\"say \"hi\" now\"", true),
     true},
    {"a long name that fits in a line", OBJECTS,
     lineSet(-1, goal + "\"" + std::string(9000, 'l') + "\"", true), true},
  };

  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.what);
    nextLogInterval();
    RyMapFileIdentity orig;
    myMap->getMapId(&orig);
    auto packets = [&](const RyMapFileIdentity &newId) {
      std::vector<RyNetPacket> list;
      for (int type : {0, 1, 2})
      {
        RyNetPacket packet(RyMapChanger::PACKET_BUFFER_SIZE);
        packet.writeUInt16(static_cast<uint16_t>(type));
        RyMapFileIdentity::writeToPacket(orig, &packet);
        RyMapFileIdentity::writeToPacket(newId, &packet);
        if (type == 1)
        {
          packet.writeUInt8(static_cast<uint8_t>(c.dataType));
          packet.writeUInt8(RyMapChangeDetails::ADDED_LINES);
          packet.writeString("");
          c.body(&packet);
        }
        list.push_back(packet);
      }
      return list;
    };

    // The attacker's own application, to a copy of the server's file.
    maptest::ScratchDir copyDir;
    std::unique_ptr<RyMapSimple> copy = maptest::serverMap(copyDir, MAP_NAME, serverFile());
    ASSERT_NE(copy, nullptr);
    RyMapFileIdentity open;
    open.setTimestamp(-1);
    std::vector<RyNetPacket> trial = packets(open);
    std::list<RyNetPacket *> trialList;
    for (RyNetPacket &packet : trial)
    {
      packet.finish();
      trialList.push_back(&packet);
    }
    UnpackingChanger local(copy.get());
    RyMapChangeDetails details;
    RyMapFileIdentity newId;
    if (local.convertPacketListToChangeDetails(&trialList, &details) &&
        local.applyMapChanges(&details))
    {
      details.getNewMapId(&newId);
      newId.setFileName(MAP_NAME);
    }

    const size_t before = replies.values().size();
    for (RyNetPacket packet : packets(newId))
      ASSERT_TRUE(client->requestOnce("processMapChanges", &packet));
    ASSERT_TRUE(replies.waitCount(before + 1)) << "the set is answered";
    if (c.isTaken)
    {
      EXPECT_EQ(replies.values().back(), SUCCESS) << "a line that reads back is taken";
    }

    RyMapSimple read(myDir.path().c_str());
    ASSERT_TRUE(read.readFile(MAP_NAME)) << serverFile();
    EXPECT_EQ(read.getUnreadLineCount(), 0) << serverFile();
    EXPECT_EQ(contentOf(&read), contentOf(myMap.get())) << serverFile();
  }
  EXPECT_NE(serverFile().find("\"plain\""), std::string::npos);
}
