// Writes the seeds of the packet fuzz targets with the real packet and
// change-set code, into <folder>/net_tcp, net_udp and map_changes:
//   fuzz_seed_writer <folder>        (fuzz/seeds is where they are kept)
// Inputs are pieces, each a two-byte length (little endian) and its bytes.
#include <cstdio>
#include <list>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "FuzzSupport.h"
#include "RyLineSegment.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapFileLineGroup.h"
#include "RyNetPacket.h"
#include "RyPose.h"

namespace
{
// Builds what RyFuzz::Input::takePiece() takes apart: low length byte, high length byte, then the
// bytes. For 300 bytes the prefix is 0x2c 0x01. The prefix has 16 bits, so size must not exceed
// 65535, or the reader would lose its place.
std::string piece(const char *bytes, size_t size)
{
  std::string out;
  out += static_cast<char>(size & 0xff);
  out += static_cast<char>((size >> 8) & 0xff);
  out.append(bytes, size);
  return out;
}

bool save(const std::string &path, const std::string &bytes)
{
  FILE *file = std::fopen(path.c_str(), "wb");
  if (file == nullptr)
    return false;
  // A short write is only noted here, so that the file is still closed below.
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose() stands first so that it runs whatever ok says; buffered bytes may fail to reach the
  // disk only at this point.
  return std::fclose(file) == 0 && ok;
}

// A change set with some of everything it can carry.
void fillDetails(RyMapChangeDetails *details)
{
  const unsigned char digest[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
  details->setOrigMapId(RyMapFileIdentity("", "office.map", nullptr, 0, 100, 1600000000));
  details->setNewMapId(RyMapFileIdentity("laptop", "office.map", digest, 16, 120, 1600000100));
  std::vector<RyPose> *added = details->getChangedPoints(RyMapChangeDetails::ADDED_LINES, "");
  // Six points from (-500, 1000) to (-150, 995), giving negative and positive coordinates.
  for (int i = 0; i < 6; ++i)
    added->push_back(RyPose(i * 70 - 500, 1000 - i, 0));
  details->getChangedPoints(RyMapChangeDetails::DELETED_LINES, "Sonar")->push_back(RyPose(3, 4));
  details->getChangedLineSegments(RyMapChangeDetails::ADDED_LINES, "")
      ->push_back(RyLineSegment(0, 0, 100, 50));
  // The only group here with a child line; the others are a single line each.
  RyMapFileLineGroup route(RyMapFileLine(7, "RouteInfo: Route \"Patrol\""));
  route.addChild(RyMapFileLine(1, "RouteInfo: GoalTask \"goto\" \"G1\""));
  details->getInfoLineSet("RouteInfo:", RyMapChangeDetails::ADDED_LINES)->push_back(route);
  details->getInfoLineSet("MapInfo:", RyMapChangeDetails::DELETED_LINES)
      ->push_back(RyMapFileLineGroup(RyMapFileLine(2, "MapInfo: GoalType Name=Goal")));
  details->getChangedSummaryLines(RyMapChangeDetails::ADDED_LINES, "")
      ->push_back(RyMapFileLineGroup(RyMapFileLine(3, "NumPoints: 12")));
  details->getSupplementLineSet(RyMapChangeDetails::ADDED_LINES)
      ->push_back(RyMapFileLineGroup(RyMapFileLine(1, "OriginLatLongAlt: 1.0 2.0 3.0")));
  details->getObjectLineSet(RyMapChangeDetails::DELETED_LINES)
      ->push_back(RyMapFileLineGroup(RyMapFileLine(4, "Vizev: Goal 1 2 0.0 \"\" ICON \"G1\"")));
}
} // namespace

int main(int argc, char **argv)
{
  if (argc != 2)
  {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  // Results are ignored because the folders may already exist. mkdir() makes no parents, so a
  // missing root shows up when save() cannot open its file.
  for (const char *name : {"net_tcp", "net_udp", "map_changes"})
    mkdir((root + "/" + name).c_str(), 0755);

  RyMapChangeDetails details;
  fillDetails(&details);
  RyFuzz::ChangeConverter changer;
  std::list<RyNetPacket *> packets;
  if (!changer.convertChangeDetailsToPacketList(&details, &packets))
    return 1;
  std::string bodies;
  // Whole packets back to back with no lengths between them. It is cut up below: 1000 bytes would
  // become pieces of 5, 500 and 495. The sizes are unsigned, so the cut needs at least 9 bytes.
  std::string stream;
  std::string datagrams;
  for (RyNetPacket *packet : packets)
  {
    packet->finish();
    // The header is left out because the map_changes target writes each piece into a new packet,
    // which has its own.
    bodies += piece(packet->getBuf() + packet->getHeaderLength(), packet->getDataLength());
    stream.append(packet->getBuf(), packet->getLength());
    // The UDP target sends each piece as one datagram, so a piece here is one whole packet, header
    // included.
    datagrams += piece(packet->getBuf(), packet->getLength());
  }
  // The three strings hold copies of the bytes, so the packets are no longer needed.
  RyFuzz::ChangeConverter::deletePacketList(&packets);

  // A stream cut in three pieces at odd places, and packets of the plain
  // kinds a client sends first.
  std::string split = piece(stream.data(), 5) + piece(stream.data() + 5, stream.size() / 2) +
                      piece(stream.data() + 5 + stream.size() / 2, stream.size() - 5 - stream.size() / 2);
  std::string plain;
  RyNetPacket hello;
  hello.setCommand(1);
  hello.writeString("user");
  hello.writeString("password");
  hello.writeUInt8(1);
  hello.finish();
  RyNetPacket request;
  request.setCommand(300);
  request.writeInt32(1000);
  request.writeDoubleText(2.5);
  request.finish();
  // Both packets go into one piece for TCP, so the receiver can meet two in one delivery; the UDP
  // seed keeps them as separate pieces.
  plain.append(hello.getBuf(), hello.getLength());
  plain.append(request.getBuf(), request.getLength());

  // The first failed save ends the chain: files already written stay, later ones are not
  // attempted, and the exit code is 1.
  const bool ok = save(root + "/map_changes/change-set.bin", bodies) &&
                  save(root + "/net_tcp/change-set-split.bin", split) &&
                  save(root + "/net_tcp/plain.bin", piece(plain.data(), plain.size())) &&
                  save(root + "/net_udp/change-set.bin", datagrams) &&
                  save(root + "/net_udp/plain.bin",
                       piece(hello.getBuf(), hello.getLength()) +
                           piece(request.getBuf(), request.getLength()));
  return ok ? 0 : 1;
}
