// The UDP packet receiver: each piece of the input is one datagram from a
// peer; the receiver reads them all at once.  Every packet handed on is
// read through with each kind of field.
#include <cstddef>
#include <cstdint>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverUdp.h"
#include "RySocket.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  RySocket socket;
  int peer = -1;
  if (!RyFuzz::openSocketPair(SOCK_DGRAM, &socket, &peer))
    return 0;
  RyFuzz::PacketReader reader;
  RyFunctor2C<RyFuzz::PacketReader, RyNetPacket *, sockaddr_in *> callback(
      &reader, &RyFuzz::PacketReader::datagram);
  RyNetPacketReceiverUdp receiver;
  receiver.setSocket(&socket);
  receiver.setPacketCallback(&callback);
  RyFuzz::Input input(data, size);
  for (int datagrams = 0; !input.atEnd(); ++datagrams)
  {
    const std::string piece = input.takePiece();
    if (::send(peer, piece.data(), piece.size(), MSG_NOSIGNAL) < 0 || datagrams % 8 == 7)
      receiver.receivePacket();
  }
  // A call takes a bounded number of datagrams; at most eight wait here.
  for (int calls = 0; calls < 4; ++calls)
    receiver.receivePacket();
  ::close(peer);
  receiver.receivePacket();
  return 0;
}
