// The TCP packet receiver: any bytes as a peer's stream, delivered in the
// pieces the input cuts it into (so that packets arrive split anywhere),
// with the receiver run after each piece and until the peer has closed.
// Every packet handed on is read through with each kind of field.
#include <cstddef>
#include <cstdint>
#include <sys/socket.h>
#include <unistd.h>

#include "FuzzSupport.h"
#include "RyFunctor.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverTcp.h"
#include "RySocket.h"

namespace
{
// Writes all of piece, letting the receiver drain the socket when it is full.
void deliver(int fd, const std::string &piece, RyNetPacketReceiverTcp *receiver)
{
  size_t done = 0;
  for (int rounds = 0; done < piece.size() && rounds < 10000; ++rounds)
  {
    const ssize_t sent = ::send(fd, piece.data() + done, piece.size() - done, MSG_NOSIGNAL);
    if (sent > 0)
      done += static_cast<size_t>(sent);
    else
      receiver->receivePacket();
  }
  receiver->receivePacket();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  RySocket socket;
  int peer = -1;
  if (!RyFuzz::openSocketPair(SOCK_STREAM, &socket, &peer))
    return 0;
  RyFuzz::PacketReader reader;
  RyFunctor1C<RyFuzz::PacketReader, RyNetPacket *> callback(&reader,
                                                            &RyFuzz::PacketReader::stream);
  RyNetPacketReceiverTcp receiver;
  receiver.setSocket(&socket);
  receiver.setPacketCallback(&callback);
  receiver.setQuietFailures(true);
  RyFuzz::Input input(data, size);
  while (!input.atEnd())
    deliver(peer, input.takePiece(), &receiver);
  ::close(peer);
  for (int rounds = 0; rounds < 10000 && receiver.receivePacket(); ++rounds)
  {
  }
  return 0;
}
