// What one unfinished change set may take from a server: a scripted peer
// on 127.0.0.1 floods our own server with the packets of a change set it
// never finishes, while the test turns the server's loop. The set is
// bounded by the memory it holds, as the changer counts it, and by what a
// change of the served map can need; past that it is dropped and refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../common/LogCapture.h"
#include "../net/ServerTestPeer.h"
#include "MapTestHelpers.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"

namespace
{
const char *MAP_NAME = "lab.map";

/// A map of n points on a grid, as text.
std::string gridMap(int n)
{
  std::string text = "2D-Map\nMinPos: 0 0\nMaxPos: 99900 99900\nNumPoints: " +
                     std::to_string(n) + "\nResolution: 100\nDATA\n";
  for (int i = 0; i < n; ++i)
    text += std::to_string(i % 1000 * 100) + " " + std::to_string(i / 1000 * 100) + "\n";
  return text;
}

/// The receiving changer, which notes after every packet the most memory
/// its open change set held by its own count.
class CountingChanger : public RyMapChanger
{
public:
  CountingChanger(RyServerBase *server, RyMapSimple *map) : RyMapChanger(server, map)
  {
    // The limiter's interval passes only when a test says so: a flood that
    // takes longer than the interval on a loaded machine is still one burst.
    myStrayPacketLog.setClock([this] { return myLogClock; });
  }
  void handleChangePacket(RyServerClient *client, RyNetPacket *packet) override
  {
    RyMapChanger::handleChangePacket(client, packet);
    const long long held = heldNow();
    myPeak = std::max(myPeak, held);
  }
  long long heldNow()
  {
    myClientInfoMutex.lock();
    const long long held = myClientInfo != nullptr ? myClientInfo->getByteCount() : 0;
    myClientInfoMutex.unlock();
    return held;
  }
  long long myPeak = 0;
  long long myLogClock = 0;
};

/// Turns change details into the packets a sender sends.
class Packer : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  bool pack(RyMapChangeDetails *details, std::list<RyNetPacket *> *packets)
  {
    return convertChangeDetailsToPacketList(details, packets);
  }
};

class ChangeSetBoundsTest : public testing::Test
{
protected:
  void serve(int points)
  {
    myMap = maptest::serverMap(myDir, MAP_NAME, gridMap(points));
    ASSERT_NE(myMap, nullptr);
    myOriginalText = serverFile();
    myChanger = std::make_unique<CountingChanger>(&myServer, myMap.get());
    // The server's lines of a peer's refusals too.
    myServer.getPeerLog()->setClock([this] { return myChanger->myLogClock; });
    ASSERT_TRUE(myServer.open(0, "127.0.0.1"));
    ASSERT_TRUE(myPeer.connectAndLogin(myServer));
    myCommand = static_cast<uint16_t>(myPeer.command("processMapChanges"));
    ASSERT_NE(myCommand, 0);
  }
  void TearDown() override
  {
    myServer.getPeerLog()->setClock(nullptr);
    myServer.close();
  }

  std::string serverFile() { return maptest::readText(myDir.file(MAP_NAME)); }

  /// A change packet with the server map's identity as original and new
  /// map, and the data header of a data packet.
  RyNetPacket changePacket(int msgType, int dataType = -1)
  {
    RyMapFileIdentity id;
    myMap->getMapId(&id);
    RyNetPacket packet(RyMapChanger::PACKET_BUFFER_SIZE);
    packet.setCommand(myCommand);
    packet.writeUInt16(static_cast<uint16_t>(msgType));
    RyMapFileIdentity::writeToPacket(id, &packet);
    RyMapFileIdentity::writeToPacket(id, &packet);
    if (dataType >= 0)
    {
      packet.writeUInt8(static_cast<uint8_t>(dataType));
      packet.writeUInt8(1);
      packet.writeString("");
    }
    return packet;
  }
  static std::string bytesOf(RyNetPacket packet)
  {
    packet.finish();
    return std::string(packet.getBuf(), packet.getLength());
  }

  /// The server's answers to change sets received so far.
  std::vector<int> replies()
  {
    std::vector<int> values;
    for (RyNetPacket &packet : myPeer.myPackets)
      if (packet.getCommand() == myCommand)
      {
        packet.resetRead();
        values.push_back(packet.readUInt16());
      }
    return values;
  }
  bool replyCame(size_t count)
  {
    return myPeer.pumpUntil(myServer, [&] { return replies().size() >= count; });
  }

  maptest::ScratchDir myDir;
  RyServerBase myServer{false, "ChangeSetBounds"};
  std::unique_ptr<RyMapSimple> myMap;
  std::unique_ptr<CountingChanger> myChanger;
  ServerTestPeer myPeer;
  uint16_t myCommand = 0;
  std::string myOriginalText;
};
}

TEST_F(ChangeSetBoundsTest, AnUnfinishedSetIsDroppedAtTheMemoryItHolds)
{
  ASSERT_NO_FATAL_FAILURE(serve(6));
  const long long limit = myChanger->getChangeSetLimit();
  RyMapFileIdentity id;
  myMap->getMapId(&id);
  // A small map: the margin is what a change of it may hold.
  EXPECT_EQ(limit, RyMapChanger::CHANGE_SET_MAP_FACTOR * id.getSize() +
                     RyMapChanger::DEFAULT_CHANGE_SET_MARGIN);

  RyNetPacket points = changePacket(1, RyMapChanger::DATA_POINTS);
  points.writeInt32(RyMapChanger::MAX_POINTS_PER_PACKET);
  for (int i = 0; i < RyMapChanger::MAX_POINTS_PER_PACKET; ++i)
  {
    points.writeInt32(i);
    points.writeInt32(-i);
  }
  struct
  {
    const char *what;
    RyNetPacket packet;
  } cases[] = {
    // The attack: packets that carry the header and nothing else, which
    // cost the server far more than their bytes.
    {"data packets of only the header", changePacket(1)},
    {"data packets full of points", points},
  };
  for (auto &c : cases)
  {
    SCOPED_TRACE(c.what);
    LogCapture log(RyLog::Normal);
    myPeer.myPackets.clear();
    myChanger->myPeak = 0;
    // Each case's refusal in an interval of its own.
    myChanger->myLogClock += 10000;
    // Enough packets to hold twice the bound, after a valid begin.
    const std::string one = bytesOf(c.packet);
    const long long count = 2 * limit / RyMapChanger::ClientInfo::heldBytes(&c.packet) + 10;
    std::string flood = bytesOf(changePacket(0));
    flood.reserve(flood.size() + one.size() * static_cast<size_t>(count));
    for (long long i = 0; i < count; ++i)
      flood += one;
    ASSERT_TRUE(myPeer.sendPumping(myServer, flood));

    // Refused as a set is refused, never past the bound, and nothing kept.
    ASSERT_TRUE(replyCame(1));
    EXPECT_EQ(replies(), std::vector<int>{RyMapChanger::REPLY_FAILURE});
    EXPECT_LE(myChanger->myPeak, limit);
    EXPECT_GT(myChanger->myPeak, limit / 2);
    EXPECT_EQ(myChanger->heldNow(), 0);
    EXPECT_TRUE(log.contains("more than a change of this map can need, dropped"));
    // The rest of the flood, half of it, is told about once at most.
    int strays = 0;
    for (const std::string &line : log.lines())
      strays += line.find("data packet without a change set") != std::string::npos;
    EXPECT_LE(strays, 1);
    EXPECT_EQ(serverFile(), myOriginalText);
    EXPECT_FALSE(myPeer.closed());
  }

  // A client that leaves in the middle of a set takes all of it along.
  auto leaver = std::make_unique<ServerTestPeer>();
  ASSERT_TRUE(leaver->connectAndLogin(myServer));
  std::string half = bytesOf(changePacket(0));
  for (int i = 0; i < 1000; ++i)
    half += bytesOf(changePacket(1));
  ASSERT_TRUE(leaver->sendPumping(myServer, half));
  ASSERT_TRUE(leaver->pumpUntil(myServer, [&] { return myChanger->heldNow() > 100000; }));
  leaver.reset();
  EXPECT_TRUE(myPeer.pumpUntil(myServer, [&] { return myChanger->heldNow() == 0; }));
}

TEST_F(ChangeSetBoundsTest, TheBoundFollowsTheSizeOfTheMap)
{
  ASSERT_NO_FATAL_FAILURE(serve(20000));
  // Without a margin, what the map's own size allows.
  myChanger->setChangeSetMargin(0);
  RyMapFileIdentity id;
  myMap->getMapId(&id);
  ASSERT_GT(id.getSize(), 100000);
  EXPECT_EQ(myChanger->getChangeSetLimit(), RyMapChanger::CHANGE_SET_MAP_FACTOR * id.getSize());

  // An editor takes every point out and puts as many others in: the
  // largest change of the map's points. It is taken whole.
  maptest::writeCopy(myDir.file("copy.map"), myOriginalText, myDir.file(MAP_NAME));
  RyMapSimple editor(nullptr);
  ASSERT_TRUE(editor.readFile(myDir.file("copy.map").c_str()));
  editor.setSourceFileName("robot", MAP_NAME);
  RyMapChangeDetails details;
  // Sent as a sender sends a map of the robot it talks to: no source.
  RyMapFileIdentity orig;
  editor.getMapId(&orig);
  orig.setSource("");
  details.setOrigMapId(orig);
  std::vector<RyPose> moved;
  for (int i = 0; i < 20000; ++i)
    moved.push_back(RyPose(i % 1000 * 100 + 50, i / 1000 * 100 + 50));
  editor.setPoints(&moved, "", false, &details);
  ASSERT_TRUE(editor.writeFile(myDir.file("copy.map").c_str()));
  RyMapFileIdentity saved;
  editor.getMapId(&saved);
  saved.setSource("");
  details.setNewMapId(saved);
  const std::string savedText = maptest::readText(myDir.file("copy.map"));

  Packer packer(&editor);
  std::list<RyNetPacket *> packets;
  ASSERT_TRUE(packer.pack(&details, &packets));
  std::string set;
  for (RyNetPacket *packet : packets)
  {
    packet->setCommand(myCommand);
    set += bytesOf(*packet);
    delete packet;
  }
  ASSERT_TRUE(myPeer.sendPumping(myServer, set));
  ASSERT_TRUE(replyCame(1));
  EXPECT_EQ(replies(), std::vector<int>{RyMapChanger::REPLY_SUCCESS});
  EXPECT_EQ(serverFile(), savedText);
  EXPECT_GT(myChanger->myPeak, 2 * 20000 * 8);

  // A flood of header-only packets against the same map is dropped where
  // the map's size says, long before a fixed bound would.
  myPeer.myPackets.clear();
  myChanger->myPeak = 0;
  const long long limit = myChanger->getChangeSetLimit();
  RyNetPacket headerOnly = changePacket(1);
  std::string flood = bytesOf(changePacket(0));
  const long long count = 2 * limit / RyMapChanger::ClientInfo::heldBytes(&headerOnly);
  for (long long i = 0; i < count; ++i)
    flood += bytesOf(headerOnly);
  ASSERT_TRUE(myPeer.sendPumping(myServer, flood));
  ASSERT_TRUE(replyCame(1));
  EXPECT_EQ(replies(), std::vector<int>{RyMapChanger::REPLY_FAILURE});
  EXPECT_LE(myChanger->myPeak, limit);
  EXPECT_EQ(myChanger->heldNow(), 0);
  EXPECT_EQ(serverFile(), savedText);
}
