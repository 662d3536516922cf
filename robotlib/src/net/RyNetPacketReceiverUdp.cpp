#include "RyNetPacketReceiverUdp.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "RyLog.h"
#include "RySocket.h"

RyNetPacketReceiverUdp::RyNetPacketReceiverUdp() : myPacket(0), myBuff(RECEIVE_SIZE, 0)
{
  // The packet reads each datagram where it was received.
  myPacket.setBuf(myBuff.data(), RECEIVE_SIZE);
}

RyNetPacketReceiverUdp::~RyNetPacketReceiverUdp() = default;

bool RyNetPacketReceiverUdp::receivePacket()
{
  if (mySocket == nullptr)
  {
    RyLog::log(RyLog::Verbose, "%s", "NULL Udp Socket");
    return false;
  }
  char *buf = myBuff.data();
  while (true)
  {
    sockaddr_in sin = {};
    errno = 0;
    int n = mySocket->recvFrom(buf, RECEIVE_SIZE, &sin);
    if (n < 0)
    {
      int err = errno;
      if (err == EAGAIN || err == EWOULDBLOCK)
        return true;
      RyLog::log(RyLog::Terse, "Failed on read UDP, error %d", err);
      RyLog::log(RyLog::Terse, "%s", "Failed on the udp read");
      return false;
    }
    if (n == 0)
    {
      std::printf("Read 0 byte UDP packet\n");
      return true;
    }
    // A datagram too short for its length field: what it lacks reads as 0,
    // never as the bytes of an earlier datagram.
    if (n < 4)
      std::memset(buf + n, 0, static_cast<size_t>(4 - n));
    int length = static_cast<unsigned char>(buf[2]) | (static_cast<unsigned char>(buf[3]) << 8);
    if (length != n)
      std::fprintf(stderr, "packet length %d not equal to udp packet length %d\n", length, n);
    if (length > RECEIVE_SIZE)
    {
      RyLog::log(RyLog::Normal,
                 "RyNetPacketReceiverUdp::receivePacket: dropped a packet whose length %d is "
                 "more than the %d bytes a datagram may bring",
                 length, RECEIVE_SIZE);
      continue;
    }
    if (length > n)
      std::memset(buf + n, 0, static_cast<size_t>(length - n));
    myPacket.setLength(static_cast<uint16_t>(length));
    if (myPacket.checksumMatches())
    {
      myPacket.resetRead();
      myPacket.setTransport(RyNetPacket::Udp);
      if (myProcessPacketCB != nullptr)
        myProcessPacketCB->invoke(&myPacket, &sin);
    }
    else
    {
      myPacket.resetRead();
      RyLog::log(RyLog::Normal,
                 "RyNetPacketReceiverUdp::receivePacket: bad packet, bad checksum on packet %d",
                 static_cast<int>(myPacket.getCommand()));
    }
  }
}
