#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

// Shared by the fuzz targets: cutting one input into pieces, a scratch file
// per process for readers that take a file name, and a reader that walks a
// packet with every accessor until it runs dry.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

#include "RyMapChanger.h"
#include "RyNetPacket.h"
#include "RySocket.h"

namespace RyFuzz
{

/// Reads an input front to back: single bytes for choices, and pieces that
/// each begin with a two-byte length (little endian), cut short where the
/// input ends.
class Input
{
public:
  Input(const uint8_t *data, size_t size) : myData(data), mySize(size) {}

  bool atEnd() const { return myPos >= mySize; }
  size_t remaining() const { return mySize - myPos; }

  uint8_t takeByte()
  {
    return atEnd() ? 0 : myData[myPos++];
  }

  /// The next piece: its length first, then as many of its bytes as remain.
  std::string takePiece()
  {
    size_t length = takeByte();
    length |= static_cast<size_t>(takeByte()) << 8;
    if (length > remaining())
      length = remaining();
    std::string piece(reinterpret_cast<const char *>(myData + myPos), length);
    myPos += length;
    return piece;
  }

  /// Whatever is left.
  std::string takeRest()
  {
    std::string rest(reinterpret_cast<const char *>(myData + myPos), remaining());
    myPos = mySize;
    return rest;
  }

private:
  const uint8_t *myData;
  size_t mySize;
  size_t myPos = 0;
};

/// A file of this process's own, rewritten with each input and removed
/// when the process exits.
inline const std::string &scratchPath(const char *suffix)
{
  static const std::string path = [suffix]() {
    const char *dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/ry-fuzz-" +
           std::to_string(static_cast<long>(getpid())) + suffix;
  }();
  static const bool isRemovedAtExit = std::atexit([]() { unlink(path.c_str()); }) == 0;
  (void)isRemovedAtExit;
  return path;
}

/// Writes the input to the scratch file; stops the run when it cannot, so
/// that a run never passes without having read anything.
inline void writeScratch(const std::string &path, const uint8_t *data, size_t size)
{
  FILE *file = std::fopen(path.c_str(), "wb");
  const bool ok = file != nullptr && std::fwrite(data, 1, size, file) == size;
  if (file == nullptr || std::fclose(file) != 0 || !ok)
  {
    std::fprintf(stderr, "cannot write the scratch file %s\n", path.c_str());
    std::abort();
  }
}

/// Reads the packet's data as a handler might, with every kind of field,
/// until the packet says it has no more.
inline void readWholePacket(RyNetPacket *packet)
{
  packet->getCommand();
  packet->resetRead();
  char text[256];
  for (int field = 0; packet->isValid() && field < 4096; ++field)
  {
    switch (field % 7)
    {
    case 0: packet->readUInt8(); break;
    case 1: packet->readInt16(); break;
    case 2: packet->bufToStr(text, sizeof(text)); break;
    case 3: packet->readUInt32(); break;
    case 4: packet->readDoubleText(); break;
    case 5: packet->bufToData(text, 3); break;
    default: packet->readInt32(); break;
    }
  }
}

/// Packet callbacks of the receivers: each packet is read through.
struct PacketReader
{
  void stream(RyNetPacket *packet)
  {
    readWholePacket(packet);
    ++myPackets;
  }
  void datagram(RyNetPacket *packet, sockaddr_in *) { stream(packet); }
  int myPackets = 0;
};

/// A connected pair of local sockets of the type (SOCK_STREAM, SOCK_DGRAM),
/// non-blocking: one end adopted by socket, the other's descriptor in
/// peerFd for the caller to write to and close.
inline bool openSocketPair(int type, RySocket *socket, int *peerFd)
{
  int fds[2];
  if (::socketpair(AF_UNIX, type | SOCK_NONBLOCK, 0, fds) != 0)
    return false;
  socket->adoptDescriptor(fds[0], true);
  socket->setNonBlocking();
  *peerFd = fds[1];
  return true;
}

/// The map changer's conversions between change details and packets, as a
/// server without a connection uses them.
class ChangeConverter : public RyMapChanger
{
public:
  ChangeConverter()
      : RyMapChanger(static_cast<RyClientBase *>(nullptr),
                     {"MapInfo:", "TaskInfo:", "RouteInfo:", "SchedTaskInfo:", "SchedInfo:",
                      "MetaInfo:"})
  {
  }
  using RyMapChanger::convertChangeDetailsToPacketList;
  using RyMapChanger::convertPacketListToChangeDetails;
  using RyMapChanger::deletePacketList;
};

} // namespace RyFuzz

#endif // FUZZSUPPORT_H
