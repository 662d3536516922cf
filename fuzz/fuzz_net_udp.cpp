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
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyNetPacketReceiverUdp.h"
#include "RySocket.h"

namespace
{
struct Reader
{
  void packet(RyNetPacket *packet, sockaddr_in *)
  {
    RyFuzz::readWholePacket(packet);
    ++myPackets;
  }
  int myPackets = 0;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
  RyLog::init(RyLog::None, RyLog::Terse);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  int fds[2];
  if (::socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK, 0, fds) != 0)
    return 0;
  RySocket socket;
  socket.adoptDescriptor(fds[0], true);
  socket.setNonBlocking();
  Reader reader;
  RyFunctor2C<Reader, RyNetPacket *, sockaddr_in *> callback(&reader, &Reader::packet);
  RyNetPacketReceiverUdp receiver;
  receiver.setSocket(&socket);
  receiver.setPacketCallback(&callback);
  RyFuzz::Input input(data, size);
  for (int datagrams = 0; !input.atEnd(); ++datagrams)
  {
    const std::string piece = input.takePiece();
    if (::send(fds[1], piece.data(), piece.size(), MSG_NOSIGNAL) < 0 || datagrams % 8 == 7)
      receiver.receivePacket();
  }
  // A call takes a bounded number of datagrams; at most eight wait here.
  for (int calls = 0; calls < 4; ++calls)
    receiver.receivePacket();
  ::close(fds[1]);
  receiver.receivePacket();
  return 0;
}
