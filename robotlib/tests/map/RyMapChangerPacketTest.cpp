// Change details to packets and back: every kind of content survives the
// trip, sets are split where the packet size demands, and packets a peer
// got wrong are refused before anything is read from them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../common/LogCapture.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyNetPacket.h"

namespace
{
// The order matters: an info set is sent as its index in this list, so MapInfo: is 0, RouteInfo:
// is 1 and TaskInfo: is 2. The tests below use 1 to pick out route packets and 3 as the first
// index outside the list.
const std::list<std::string> INFO_NAMES = {"MapInfo:", "RouteInfo:", "TaskInfo:"};

class ChangerProbe : public RyMapChanger
{
public:
  // Has neither a client nor a map, as the conversions need just the info names. The same object
  // can therefore act as sender and as receiver in a test.
  ChangerProbe() : RyMapChanger(static_cast<RyClientBase *>(nullptr), INFO_NAMES) {}
  using RyMapChanger::convertChangeDetailsToPacketList;
  using RyMapChanger::convertPacketListToChangeDetails;
};

/// Owns a packet list.
struct PacketList
{
  ~PacketList() { clear(); }
  void clear()
  {
    for (RyNetPacket *packet : list)
      delete packet;
    list.clear();
  }
  /// Every packet as it arrives: finished, read from the start.
  void toWire()
  {
    // Finishing gives a packet the header and checksum it would have on arrival. It has to happen
    // after the body is complete and before the packets are read.
    for (RyNetPacket *packet : list)
      packet->finish();
  }
  // Walks the list from its start, so the index has to be below the list's size; stepping past the
  // end would be undefined.
  RyNetPacket *at(size_t index)
  {
    auto it = list.begin();
    std::advance(it, index);
    return *it;
  }
  std::list<RyNetPacket *> list;
};

/// The header fields of one packet and the first int32 of its body.
struct Header
{
  // The values seen here are 0 for the packet that begins a set, 1 for one with data and 2 for the
  // one that finishes it. The fields that follow exist in data packets alone and keep -1, or an
  // empty text, in the others.
  int msgType;
  int dataType;
  int changeType;
  std::string scanType;
  // What it means depends on the data type. For points and segments it is the total of the whole
  // set, or -1 in a packet that carries the set on; for info lines it is the index of the info
  // name.
  int firstInt;
};

Header readHeader(RyNetPacket *packet)
{
  // Rewinds first, so the same packet can be looked at more than once, whatever was read from it
  // before.
  packet->resetRead();
  Header header{packet->readUInt16(), -1, -1, "", 0};
  RyMapFileIdentity ignored;
  // The identities of the old and the new map stand before the data fields. They are read just to
  // move past them, which is why both go into the same variable.
  RyMapFileIdentity::readFromPacket(packet, &ignored);
  RyMapFileIdentity::readFromPacket(packet, &ignored);
  if (header.msgType == 1)
  {
    header.dataType = packet->readUInt8();
    header.changeType = packet->readUInt8();
    char scan[512];
    packet->bufToStr(scan, sizeof(scan));
    header.scanType = scan;
    header.firstInt = packet->readInt32();
  }
  return header;
}

// Writes each line as its number and text and indents child lines by two spaces. Comparing the
// results then checks order, numbering and which parent a child belongs to, all at once.
std::vector<std::string> describe(const RyMapFileLineSet &set)
{
  std::vector<std::string> out;
  for (const RyMapFileLineGroup &group : set)
  {
    out.push_back(std::to_string(group.getParentLine()->getLineNum()) + ":" +
                  group.getParentLine()->getLineText());
    for (const RyMapFileLine &child : *group.getChildLines())
      out.push_back("  " + std::to_string(child.getLineNum()) + ":" + child.getLineText());
  }
  return out;
}

RyMapFileLineGroup group(int num, const std::string &text,
                         const std::vector<std::string> &children = {})
{
  RyMapFileLineGroup g(RyMapFileLine(num, text.c_str()));
  // Children are numbered from 1 within their group, apart from the parent's number. The test for
  // lines that are too long expects #2 in its message for this reason.
  int childNum = 1;
  for (const std::string &child : children)
    g.addChild(RyMapFileLine(childNum++, child.c_str()));
  return g;
}

/// A data packet written by hand, header only.
RyNetPacket *handPacket(int msgType, int dataType = 5, int changeType = 1,
                        const char *scanType = "")
{
  // Left unfinished so that a case can append a body of its own choosing. The caller takes
  // ownership; the defaults describe added points, data type 5 and change type 1, for the unnamed
  // scan type.
  RyNetPacket *packet = new RyNetPacket(RyMapChanger::PACKET_BUFFER_SIZE);
  packet->writeUInt16(static_cast<uint16_t>(msgType));
  RyMapFileIdentity::writeToPacket(RyMapFileIdentity("", "a.map", nullptr, 0, 1, -1), packet);
  RyMapFileIdentity::writeToPacket(RyMapFileIdentity("", "a.map", nullptr, 0, 2, -1), packet);
  if (msgType == 1)
  {
    packet->writeUInt8(static_cast<uint8_t>(dataType));
    packet->writeUInt8(static_cast<uint8_t>(changeType));
    packet->writeString(scanType);
  }
  return packet;
}
}

// A change set without content still needs its frame: one packet to begin and one to finish, both
// with the two map identities. The old identity has no checksum and has to arrive without one, and
// the time stamps survive as no source is named.
TEST(RyMapChangerPackets, NoChangesMakeABeginAndAFinishPacket)
{
  ChangerProbe changer;
  RyMapChangeDetails details;
  const unsigned char digest[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  details.setOrigMapId(RyMapFileIdentity("", "office.map", nullptr, 0, 100, 1600000000));
  details.setNewMapId(RyMapFileIdentity("", "office.map", digest, 16, 120, 1600000100));
  PacketList packets;
  ASSERT_TRUE(changer.convertChangeDetailsToPacketList(&details, &packets.list));
  ASSERT_EQ(packets.list.size(), 2u);
  packets.toWire();
  EXPECT_EQ(readHeader(packets.at(0)).msgType, 0);
  EXPECT_EQ(readHeader(packets.at(1)).msgType, 2);

  RyMapChangeDetails received;
  ASSERT_TRUE(changer.convertPacketListToChangeDetails(&packets.list, &received));
  RyMapFileIdentity orig;
  RyMapFileIdentity newId;
  received.getOrigMapId(&orig);
  received.getNewMapId(&newId);
  EXPECT_STREQ(orig.getFileName(), "office.map");
  EXPECT_EQ(orig.getTimestamp(), 1600000000);
  EXPECT_EQ(orig.getChecksumLength(), 0);
  ASSERT_EQ(newId.getChecksumLength(), 16);
  EXPECT_EQ(0, memcmp(newId.getChecksum(), digest, 16));
  EXPECT_EQ(newId.getTimestamp(), 1600000100);
}

TEST(RyMapChangerPackets, ANewMapWithASourceTravelsWithoutItsTime)
{
  ChangerProbe changer;
  RyMapChangeDetails details;
  // Differs from the identities in the test above by its source, laptop. With a source present the
  // time does not travel, and the receiver sees -1 in its place.
  details.setNewMapId(RyMapFileIdentity("laptop", "office.map", nullptr, 0, 120, 1600000100));
  PacketList packets;
  ASSERT_TRUE(changer.convertChangeDetailsToPacketList(&details, &packets.list));
  packets.toWire();
  RyMapChangeDetails received;
  ASSERT_TRUE(changer.convertPacketListToChangeDetails(&packets.list, &received));
  RyMapFileIdentity newId;
  received.getNewMapId(&newId);
  EXPECT_STREQ(newId.getSource(), "laptop");
  EXPECT_EQ(newId.getTimestamp(), -1);
}

TEST(RyMapChangerPackets, PointsAndSegmentsAreSplitAndRebuiltInOrder)
{
  ChangerProbe changer;
  RyMapChangeDetails details;
  std::vector<RyPose> *added = details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "");
  // More points than fit in two packets. Their x values rise from -5000 to 12493, and the point
  // added after the loop lies in the middle of that range, so finding it last at the far end shows
  // that the receiver keeps the order and does not sort.
  for (int i = 0; i < 2500; i++)
    added->push_back(RyPose(i * 7 - 5000, 100000 - i, 0));
  added->push_back(RyPose(1.9, -1.9));
  std::vector<RyPose> *deleted =
    details.getChangedPoints(RyMapChangeDetails::DELETED_LINES, "Sonar");
  deleted->push_back(RyPose(3, 4));
  std::vector<RyLineSegment> *segments =
    details.getChangedLineSegments(RyMapChangeDetails::ADDED_LINES, "");
  for (int i = 0; i < 1200; i++)
    segments->push_back(RyLineSegment(i, -i, i + 10, i * 2));

  PacketList packets;
  ASSERT_TRUE(changer.convertChangeDetailsToPacketList(&details, &packets.list));
  packets.toWire();
  std::vector<std::string> layout;
  for (RyNetPacket *packet : packets.list)
  {
    Header h = readHeader(packet);
    layout.push_back(std::to_string(h.msgType) + "/" + std::to_string(h.dataType) + "/" +
                     std::to_string(h.changeType) + "/" + h.scanType + "/" +
                     (h.msgType == 1 ? std::to_string(h.firstInt) : ""));
  }
  // Read each entry as message type, data type, change type, scan type and first number. The 2501
  // points go as 1000, 1000 and 501: the first packet tells the total, the next two say -1. A
  // segment takes four numbers to a point's two, so 1200 of them need three packets as well.
  // Deletions come before additions.
  const std::vector<std::string> expected = {
    "0/-1/-1//",          "1/5/0/Sonar/1",   "1/5/1//2501",     "1/5/1//-1",
    "1/5/1//-1",          "1/6/1//1200",     "1/6/1//-1",       "1/6/1//-1",
    "2/-1/-1//"};
  EXPECT_EQ(layout, expected);

  RyMapChangeDetails received;
  ASSERT_TRUE(changer.convertPacketListToChangeDetails(&packets.list, &received));
  std::vector<RyPose> *got = received.getChangedPoints(RyMapChangeDetails::ADDED_LINES, "");
  ASSERT_EQ(got->size(), 2501u);
  // Stops before the last point, which had fractions and is compared separately with its truncated
  // values.
  for (size_t i = 0; i < 2500; i++)
    ASSERT_EQ((*got)[i], (*added)[i]) << i;
  // Coordinates travel truncated toward zero.
  EXPECT_EQ(got->back(), RyPose(1, -1));
  EXPECT_EQ(*received.getChangedPoints(RyMapChangeDetails::DELETED_LINES, "Sonar"),
            std::vector<RyPose>{RyPose(3, 4)});
  std::vector<RyLineSegment> *gotSegments =
    received.getChangedLineSegments(RyMapChangeDetails::ADDED_LINES, "");
  ASSERT_EQ(gotSegments->size(), 1200u);
  for (size_t i = 0; i < 1200; i++)
    ASSERT_EQ((*gotSegments)[i], (*segments)[i]) << i;
}

TEST(RyMapChangerPackets, LineSetsOfEveryKindSurviveContinuationPackets)
{
  ChangerProbe changer;
  RyMapChangeDetails details;
  // Forty long routes fill more than one packet; one route has so many
  // tasks that its children go on in the next packet.
  RyMapFileLineSet *routes = details.getInfoLineSet("RouteInfo:", RyMapChangeDetails::ADDED_LINES);
  // Adds up to more than 60000 characters in routes, and the 60 tasks below add another 54000. A
  // single line of about 31500 characters fits no packet, as the next test shows, so this much
  // text needs at least four.
  for (int i = 0; i < 40; i++)
    routes->push_back(group(i * 3 + 1, "RouteInfo: Route R" + std::to_string(i) + " " +
                                         std::string(1500, 'x'),
                            {"RouteInfo: Task Stop " + std::to_string(i)}));
  std::vector<std::string> manyTasks;
  // The fill letter changes from task to task, so a child that was lost, doubled or moved at a
  // packet border shows up in the comparison.
  for (int i = 0; i < 60; i++)
    manyTasks.push_back("RouteInfo: Task Say " + std::string(900, static_cast<char>('a' + i % 26)));
  routes->push_back(group(500, "RouteInfo: Route Long", manyTasks));
  details.getInfoLineSet("MapInfo:", RyMapChangeDetails::DELETED_LINES)
    ->push_back(group(2, "MapInfo: Note old"));
  details.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "")
    ->push_back(group(3, "NumPoints: 12"));
  details.getChangedSummaryLines(RyMapChangeDetails::DELETED_LINES, "Sonar")
    ->push_back(group(1, "SonarResolution: 10"));
  details.getSupplementLineSet(RyMapChangeDetails::ADDED_LINES)
    ->push_back(group(1, "OriginLatLongAlt: 1.000000 2.000000 3.000000"));
  details.getObjectLineSet(RyMapChangeDetails::DELETED_LINES)
    ->push_back(group(4, "Vizev: Goal 1 2 0.000000 \"\" ICON \"G1\"\n"));

  PacketList packets;
  ASSERT_TRUE(changer.convertChangeDetailsToPacketList(&details, &packets.list));
  packets.toWire();
  int routePackets = 0;
  std::vector<std::string> order;
  for (RyNetPacket *packet : packets.list)
  {
    Header h = readHeader(packet);
    if (h.msgType != 1)
      continue;
    if (h.dataType == 2 && h.firstInt == 1)
      routePackets++;
    // Notes a pair of change type and data type just when it differs from the one before, so a set
    // that spreads over several packets appears once in the order.
    if (order.empty() || order.back() != std::to_string(h.changeType) + ":" + std::to_string(h.dataType))
      order.push_back(std::to_string(h.changeType) + ":" + std::to_string(h.dataType));
  }
  EXPECT_GE(routePackets, 4);
  // Deleted before added; per change: summary, supplement, info, objects.
  const std::vector<std::string> expectedOrder = {"0:1", "0:2", "0:4", "1:1", "1:3", "1:2"};
  EXPECT_EQ(order, expectedOrder);

  RyMapChangeDetails received;
  ASSERT_TRUE(changer.convertPacketListToChangeDetails(&packets.list, &received));
  EXPECT_EQ(describe(*received.getInfoLineSet("RouteInfo:", RyMapChangeDetails::ADDED_LINES)),
            describe(*routes));
  EXPECT_EQ(describe(*received.getInfoLineSet("MapInfo:", RyMapChangeDetails::DELETED_LINES)),
            std::vector<std::string>{"2:MapInfo: Note old"});
  EXPECT_EQ(describe(*received.getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "")),
            std::vector<std::string>{"3:NumPoints: 12"});
  EXPECT_EQ(describe(*received.getChangedSummaryLines(RyMapChangeDetails::DELETED_LINES, "Sonar")),
            std::vector<std::string>{"1:SonarResolution: 10"});
  EXPECT_EQ(describe(*received.getSupplementLineSet(RyMapChangeDetails::ADDED_LINES)),
            std::vector<std::string>{"1:OriginLatLongAlt: 1.000000 2.000000 3.000000"});
  EXPECT_EQ(describe(*received.getObjectLineSet(RyMapChangeDetails::DELETED_LINES)),
            std::vector<std::string>{"4:Vizev: Goal 1 2 0.000000 \"\" ICON \"G1\"\n"});
}

// A set can be divided between groups and between children, but a single line has to fit in one
// packet. When it does not, the whole conversion fails, and this holds for a parent line as well
// as for a child.
TEST(RyMapChangerPackets, ALineTooLongForAnyPacketFailsTheConversion)
{
  ChangerProbe changer;
  for (bool isChild : {false, true})
  {
    SCOPED_TRACE(isChild);
    RyMapChangeDetails details;
    std::string huge = "RouteInfo: Task " + std::string(31500, 'z');
    details.getInfoLineSet("RouteInfo:", RyMapChangeDetails::ADDED_LINES)
      ->push_back(isChild ? group(7, "RouteInfo: Route R", {"RouteInfo: Task a", huge})
                          : group(7, huge));
    LogCapture log;
    PacketList packets;
    EXPECT_FALSE(changer.convertChangeDetailsToPacketList(&details, &packets.list));
    EXPECT_TRUE(log.contains(isChild ? "RyMapChanger::addFileLineToPacketList() line #2 is too long to add"
                                     : "line #7 is too long to add"));
  }
}

TEST(RyMapChangerPackets, PacketsAPeerGotWrongAreRefused)
{
  struct Case
  {
    const char *name;
    // A plain function pointer, which the lambdas below convert to as they capture nothing. The
    // packets are thus made when their case runs, and the loop puts them straight into a
    // PacketList that deletes them.
    std::vector<RyNetPacket *> (*make)();
    // Null where the case checks no more than the refusal itself.
    const char *message;
  };
  const std::vector<Case> cases = {
    {"message type 4", [] { return std::vector<RyNetPacket *>{handPacket(0), handPacket(4)}; },
     nullptr},
    {"data type 7",
     [] { return std::vector<RyNetPacket *>{handPacket(1, 7)}; },
     "data type error (7)"},
    {"change type 2",
     [] { return std::vector<RyNetPacket *>{handPacket(1, 5, 2)}; },
     "change type error (2)"},
    {"more points announced than the packet holds",
     [] {
       // Five points would need ten numbers. Four are written, enough for two points.
       RyNetPacket *p = handPacket(1, 5);
       p->writeInt32(5);
       for (int i = 0; i < 4; i++)
         p->writeInt32(i);
       return std::vector<RyNetPacket *>{p};
     },
     "packet holds fewer than the 5 points it announces"},
    {"a huge point count",
     [] {
       // The announced total may span many packets, so the check asks for no more than the 1000
       // points one packet can carry. That is why the message speaks of 1000 and not of
       // 2147483647.
       RyNetPacket *p = handPacket(1, 5);
       p->writeInt32(0x7fffffff);
       p->writeInt32(1);
       p->writeInt32(2);
       return std::vector<RyNetPacket *>{p};
     },
     "packet holds fewer than the 1000 points it announces"},
    {"more segments announced than the packet holds",
     [] {
       // Two segments take eight numbers, and six are written.
       RyNetPacket *p = handPacket(1, 6);
       p->writeInt32(2);
       for (int i = 0; i < 6; i++)
         p->writeInt32(i);
       return std::vector<RyNetPacket *>{p};
     },
     "packet holds fewer than the 2 lines it announces"},
    {"a continuation of points that never began",
     [] {
       // The -1 says that an earlier packet told the total, but none did.
       RyNetPacket *p = handPacket(1, 5);
       p->writeInt32(-1);
       p->writeInt32(1);
       p->writeInt32(2);
       return std::vector<RyNetPacket *>{p};
     },
     nullptr},
    {"points cut short by a missing packet",
     [] {
       // The 2000 numbers make exactly 1000 points, a full and correct first packet. The point
       // still owed should come in a second one, but the finishing packet follows instead, and the
       // gap is noticed there.
       RyNetPacket *p = handPacket(1, 5);
       p->writeInt32(1001);
       for (int i = 0; i < 2000; i++)
         p->writeInt32(i);
       return std::vector<RyNetPacket *>{p, handPacket(2)};
     },
     "change set incomplete"},
    {"an info index outside the list",
     [] {
       // The body of a line set holds the info index, the number of groups, and then for each
       // group the number of children, the line number and the text. Everything here is well
       // formed except the index, since 3 names lie at 0 to 2.
       RyNetPacket *p = handPacket(1, 2, 1);
       p->writeInt32(3);
       p->writeInt32(1);
       p->writeInt32(0);
       p->writeInt32(1);
       p->writeString("X: y");
       return std::vector<RyNetPacket *>{p};
     },
     "RyMapChanger::unpackFileLineSet() null file line set for 2"},
    {"a negative info index",
     [] {
       RyNetPacket *p = handPacket(1, 2, 1);
       p->writeInt32(-7);
       p->writeInt32(1);
       return std::vector<RyNetPacket *>{p};
     },
     "null file line set for 2"},
    {"no groups",
     [] {
       RyNetPacket *p = handPacket(1, 4, 0);
       p->writeInt32(-1);
       p->writeInt32(0);
       return std::vector<RyNetPacket *>{p};
     },
     "RyMapChanger::unpackFileLineSet() invalid group count 0"},
    {"children carried on without an open group",
     [] {
       // In place of the number of children, -1 says that children of a group from an earlier
       // packet go on here. No group is open at this point, so there is no parent to add them to.
       RyNetPacket *p = handPacket(1, 4, 0);
       p->writeInt32(-1);
       p->writeInt32(2);
       p->writeInt32(-1);
       p->writeInt32(1);
       p->writeString("child");
       return std::vector<RyNetPacket *>{p};
     },
     "RyMapChanger::unpackFileLineSet() invalid child count -1"},
    {"a parent line cut off by the packet's end",
     [] {
       // Ends after the line number, where the text of the parent line should follow.
       RyNetPacket *p = handPacket(1, 3, 1);
       p->writeInt32(-1);
       p->writeInt32(1);
       p->writeInt32(0);
       p->writeInt32(1);
       return std::vector<RyNetPacket *>{p};
     },
     "RyMapChanger::unpackFileLineSet() packet not valid"},
    {"a set whose groups never all arrive",
     [] {
       // Announces two groups and brings one. The packet is correct by itself, so the shortage can
       // be noticed no earlier than at the finishing packet.
       RyNetPacket *p = handPacket(1, 3, 1);
       p->writeInt32(-1);
       p->writeInt32(2);
       p->writeInt32(0);
       p->writeInt32(1);
       p->writeString("OriginLatLongAlt:");
       return std::vector<RyNetPacket *>{p, handPacket(2)};
     },
     "change set incomplete"},
    {"a data type without content",
     [] {
       RyNetPacket *p = handPacket(1, 0);
       p->writeInt32(-1);
       p->writeInt32(1);
       return std::vector<RyNetPacket *>{p};
     },
     "RyMapChanger::unpackFileLineSet() unexpected data type 0"},
    {"a header cut short",
     [] {
       // Built by hand because handPacket writes both identities in full; this packet ends inside
       // the first one.
       RyNetPacket *p = new RyNetPacket(RyMapChanger::PACKET_BUFFER_SIZE);
       p->writeUInt16(1);
       p->writeString("src");
       return std::vector<RyNetPacket *>{p};
     },
     nullptr},
  };
  for (const Case &c : cases)
  {
    SCOPED_TRACE(c.name);
    ChangerProbe changer;
    PacketList packets;
    for (RyNetPacket *packet : c.make())
      packets.list.push_back(packet);
    // Finishes the packets like proper ones, so that a refusal comes from their content and not
    // from a header or checksum that was left out.
    packets.toWire();
    LogCapture log;
    RyMapChangeDetails received;
    EXPECT_FALSE(changer.convertPacketListToChangeDetails(&packets.list, &received));
    if (c.message != nullptr)
    {
      EXPECT_TRUE(log.contains(c.message));
    }
  }
}

// Each conversion is tried with its packet list and its details missing in turn, and each has to
// return false without touching the other argument's content.
TEST(RyMapChangerPackets, ConversionsRefuseMissingArguments)
{
  ChangerProbe changer;
  RyMapChangeDetails details;
  PacketList packets;
  LogCapture log;
  EXPECT_FALSE(changer.convertChangeDetailsToPacketList(&details, nullptr));
  EXPECT_TRUE(log.contains("RyMapChanger::convertChangeDetailsToPacketList() packet list"));
  EXPECT_FALSE(changer.convertChangeDetailsToPacketList(nullptr, &packets.list));
  EXPECT_FALSE(changer.convertPacketListToChangeDetails(&packets.list, nullptr));
  EXPECT_FALSE(changer.convertPacketListToChangeDetails(nullptr, &details));
}
