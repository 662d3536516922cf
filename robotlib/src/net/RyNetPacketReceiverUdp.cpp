#include "RyNetPacketReceiverUdp.h"

#include <cerrno>
#include <cstdio>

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
  for (int datagrams = 0; datagrams < MAX_DATAGRAMS_PER_CALL; ++datagrams)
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
    // Too short to hold its own length: nothing in it can be trusted.
    if (n < 4)
    {
      RyLog::log(RyLog::Normal,
                 "RyNetPacketReceiverUdp::receivePacket: dropped a datagram of %d bytes, too "
                 "short for a packet",
                 n);
      continue;
    }
    int length = static_cast<unsigned char>(buf[2]) | (static_cast<unsigned char>(buf[3]) << 8);
    if (length != n)
      std::fprintf(stderr, "packet length %d not equal to udp packet length %d\n", length, n);
    // A datagram that brings less than its header states is cut or forged;
    // the missing bytes are never made up.
    if (length > n)
    {
      RyLog::log(RyLog::Normal,
                 "RyNetPacketReceiverUdp::receivePacket: dropped a datagram of %d bytes whose "
                 "header states %d",
                 n, length);
      continue;
    }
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
  // The rest waits for the next call.
  return true;
}
