// Change-set packets to change details: each piece of the input is the
// body of one packet of a change set as a server receives it.  A set that
// converts is turned back into packets, as a server relaying it would.
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "FuzzSupport.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyNetPacket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  RyFuzz::Input input(data, size);
  std::list<RyNetPacket *> packets;
  while (!input.atEnd() && packets.size() < 64)
  {
    const std::string body = input.takePiece();
    RyNetPacket *packet = new RyNetPacket(RyMapChanger::PACKET_BUFFER_SIZE);
    // Bytes beyond what a packet holds are dropped, as on the wire.
    const size_t room = RyMapChanger::PACKET_BUFFER_SIZE - 8;
    packet->writeBytes(body.data(), static_cast<int>(body.size() < room ? body.size() : room));
    packet->finish();
    packet->resetRead();
    packets.push_back(packet);
  }
  RyFuzz::ChangeConverter changer;
  RyMapChangeDetails details;
  if (changer.convertPacketListToChangeDetails(&packets, &details))
  {
    std::list<RyNetPacket *> relayed;
    changer.convertChangeDetailsToPacketList(&details, &relayed, true);
    RyFuzz::ChangeConverter::deletePacketList(&relayed);
  }
  RyFuzz::ChangeConverter::deletePacketList(&packets);
  return 0;
}
