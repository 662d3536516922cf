#include "RyNetPacketReceiverUdp.h"

#include <cerrno>
#include <cstdio>

#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RySocket.h"

RyNetPacketReceiverUdp::RyNetPacketReceiverUdp() : myPacket(0), myBuff(RECEIVE_SIZE, 0)
{
  // The packet reads each datagram where it was received.
  myPacket.setBuf(myBuff.data(), RECEIVE_SIZE);
}

RyNetPacketReceiverUdp::~RyNetPacketReceiverUdp() = default;

bool RyNetPacketReceiverUdp::allowLine(const char *kind, const sockaddr_in &from,
                                       std::string *leftOut)
{
  leftOut->clear();
  if (myLogLimiter == nullptr)
    return true;
  long count = 0;
  if (!myLogLimiter->allow(std::string(kind) + " " + std::to_string(from.sin_addr.s_addr),
                           &count))
    return false;
  *leftOut = RyLogLimiter::leftOutText(count);
  return true;
}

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
    std::string more;
    if (n < 4)
    {
      if (allowLine("short datagram", sin, &more))
        RyLog::log(RyLog::Normal,
                   "RyNetPacketReceiverUdp::receivePacket: dropped a datagram of %d bytes, too "
                   "short for a packet%s",
                   n, more.c_str());
      continue;
    }
    int length = static_cast<unsigned char>(buf[2]) | (static_cast<unsigned char>(buf[3]) << 8);
    if (length != n && allowLine("datagram length", sin, &more))
      std::fprintf(stderr, "packet length %d not equal to udp packet length %d%s\n", length, n,
                   more.c_str());
    // A datagram that brings less than its header states is cut or forged;
    // the missing bytes are never made up.
    if (length > n)
    {
      if (allowLine("cut datagram", sin, &more))
        RyLog::log(RyLog::Normal,
                   "RyNetPacketReceiverUdp::receivePacket: dropped a datagram of %d bytes whose "
                   "header states %d%s",
                   n, length, more.c_str());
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
      if (allowLine("bad checksum", sin, &more))
        RyLog::log(RyLog::Normal,
                   "RyNetPacketReceiverUdp::receivePacket: bad packet, bad checksum on packet %d%s",
                   static_cast<int>(myPacket.getCommand()), more.c_str());
    }
  }
  // The rest waits for the next call.
  return true;
}
