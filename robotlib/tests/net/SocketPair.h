#ifndef SOCKETPAIR_H
#define SOCKETPAIR_H

// Two ends of a TCP connection on 127.0.0.1, both non-blocking, and the
// waits the transport tests need (the transport itself never waits).

#include <string>

#include <poll.h>

#include "RyNetPacket.h"
#include "RySocket.h"
#include "RyTime.h"

/// Waits at most ms for the descriptor to become readable.
inline bool waitReadable(int fd, int ms)
{
  pollfd entry = {};
  entry.fd = fd;
  entry.events = POLLIN;
  return ::poll(&entry, 1, ms) > 0;
}

/// The bytes of a finished packet with the command and a text.
inline std::string wire(int command, const std::string &text)
{
  RyNetPacket packet;
  packet.setCommand(static_cast<uint16_t>(command));
  if (!text.empty())
    packet.writeString(text.c_str());
  packet.finish();
  return std::string(packet.getBuf(), packet.getLength());
}

/// Two UDP sockets on 127.0.0.1: the receiving one non-blocking, and the
/// address to send to it.
struct UdpPair
{
  RySocket receiving;
  RySocket sending;
  sockaddr_in to = {};
  bool ok = false;

  UdpPair()
  {
    ok = receiving.create(RySocket::UDP) && receiving.bindFirstFreePort(20000, "127.0.0.1") &&
         receiving.setNonBlocking() && sending.create(RySocket::UDP) &&
         sending.bindFirstFreePort(20000, "127.0.0.1");
    to = *receiving.getAddress();
  }
  /// Sends the bytes as one datagram; whether all went.
  bool send(const std::string &datagram)
  {
    return sending.sendTo(datagram.data(), static_cast<int>(datagram.size()), &to) ==
           static_cast<int>(datagram.size());
  }
};

struct SocketPair
{
  RySocket listener;
  RySocket near; // the side under test
  RySocket far;  // the peer that writes raw bytes
  bool ok = false;

  SocketPair()
  {
    if (!listener.open(0, RySocket::TCP, "127.0.0.1"))
      return;
    if (!far.connect("127.0.0.1", listener.getPort(), RySocket::TCP))
      return;
    if (!listener.accept(&near) || near.getFD() < 0)
      return;
    ok = near.setNonBlocking() && far.setNonBlocking();
  }

  /// Writes all the bytes from the far end (within a short time).
  bool farWrites(const std::string &bytes)
  {
    size_t done = 0;
    RyTime start;
    while (done < bytes.size() && start.msecSince() < 2000)
    {
      int n = far.write(bytes.data() + done, static_cast<unsigned int>(bytes.size() - done));
      if (n > 0)
        done += static_cast<size_t>(n);
    }
    return done == bytes.size() && waitReadable(near.getFD(), 1000);
  }
};

#endif
