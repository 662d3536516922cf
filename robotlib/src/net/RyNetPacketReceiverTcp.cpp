#include "RyNetPacketReceiverTcp.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "RyLog.h"
#include "RyLogLimiter.h"
#include "RySocket.h"

namespace
{
// The bytes of a packet after its sync bytes and length: at most the
// longest packet less those four, with room to spare.
const int READ_BUFFER_SIZE = 32008;
// One read from the socket: large enough that a stream costs few system
// calls, small enough to keep per connection.
const int INPUT_CHUNK_SIZE = 16384;
}

// The packet and the buffers are made on first use: a connection that never
// sends takes no room for them.
RyNetPacketReceiverTcp::RyNetPacketReceiverTcp() = default;

RyNetPacketReceiverTcp::~RyNetPacketReceiverTcp() = default;

void RyNetPacketReceiverTcp::setLogPrefix(const char *prefix)
{
  myLogPrefix = prefix != nullptr ? prefix : "";
}

void RyNetPacketReceiverTcp::reset()
{
  myState = STATE_FIRST_SYNC;
  myReadCount = 0;
  myLength = 0;
  myInStart = 0;
  myInEnd = 0;
}

int RyNetPacketReceiverTcp::fillInput()
{
  myInStart = 0;
  myInEnd = 0;
  if (myInBuff.empty())
    myInBuff.resize(INPUT_CHUNK_SIZE);
  errno = 0;
  int n = mySocket->read(myInBuff.data(), static_cast<unsigned int>(myInBuff.size()), 0);
  if (n < 0)
    myLastErrno = errno;
  if (n > 0)
  {
    myInEnd = n;
    myBytesRead += n;
  }
  return n;
}

int RyNetPacketReceiverTcp::readByte(unsigned char &byte)
{
  if (myInStart == myInEnd)
  {
    int n = fillInput();
    if (n <= 0)
      return n;
  }
  byte = static_cast<unsigned char>(myInBuff[static_cast<size_t>(myInStart++)]);
  return 1;
}

RyNetPacketReceiverTcp::Ret RyNetPacketReceiverTcp::readPacket()
{
  const char *prefix = myLogPrefix.c_str();
  if (mySocket == nullptr)
    return RET_CONN_CLOSED;
  while (true)
  {
    unsigned char c = 0;
    if (myState != STATE_DATA)
    {
      int n = readByte(c);
      if (n == 0)
        return RET_CONN_CLOSED;
      if (n < 0)
        return RET_FAILED_READ;
    }

    switch (myState)
    {
    case STATE_FIRST_SYNC:
      if (c != SYNC1)
      {
        RyLog::log(RyLog::Verbose, "%sBad char in sync1 %d", prefix, static_cast<int>(c));
        return RET_BAD_PACKET;
      }
      if (!myPacket)
        myPacket.reset(new RyNetPacket);
      myPacket->empty();
      myPacket->setLength(0);
      myPacket->writeUInt8(c);
      myState = STATE_SECOND_SYNC;
      break;
    case STATE_SECOND_SYNC:
      if (c != SYNC2)
      {
        RyLog::log(RyLog::Verbose, "%sBad char in sync2 %d, returning to sync1", prefix,
                   static_cast<int>(c));
        myState = STATE_FIRST_SYNC;
        return RET_BAD_PACKET;
      }
      myPacket->writeUInt8(c);
      myState = STATE_LENGTH_LOW;
      break;
    case STATE_LENGTH_LOW:
      myLength = c;
      myPacket->writeUInt8(c);
      myState = STATE_LENGTH_HIGH;
      break;
    case STATE_LENGTH_HIGH:
      myLength += c * 256;
      myPacket->writeUInt8(c);
      myReadCount = 0;
      myState = STATE_DATA;
      break;
    case STATE_DATA:
    {
      const int minLength = RyNetPacket::HEADER_LENGTH + RyNetPacket::FOOTER_LENGTH;
      // The length comes from the peer: nothing is read for a packet that
      // cannot be one, so the buffer is never overrun.
      if (myLength > RyNetPacket::MAX_LENGTH || myLength < minLength)
      {
        std::string more;
        if (!myQuiet && allowLine("bad length", &more))
          RyLog::log(RyLog::Normal,
                     "%sRyNetPacketReceiverTcp::readPacket: bad packet length, it is %d which "
                     "is more than max length of %d bytes or less than the minimum %d%s",
                     prefix, myLength, static_cast<int>(RyNetPacket::MAX_LENGTH), minLength,
                     more.c_str());
        myState = STATE_FIRST_SYNC;
        return RET_BAD_PACKET;
      }
      const int want = myLength - 4;
      if (myReadBuff.empty())
        myReadBuff.resize(READ_BUFFER_SIZE);
      while (myReadCount < want)
      {
        if (myInStart == myInEnd)
        {
          int n = fillInput();
          if (n == 0)
            return RET_CONN_CLOSED;
          if (n < 0)
            return RET_FAILED_READ;
        }
        int take = std::min(myInEnd - myInStart, want - myReadCount);
        std::memcpy(myReadBuff.data() + myReadCount, myInBuff.data() + myInStart,
                    static_cast<size_t>(take));
        myInStart += take;
        myReadCount += take;
      }
      myPacket->dataToBuf(myReadBuff.data(), want);
      myState = STATE_FIRST_SYNC;
      if (myPacket->checksumMatches())
      {
        myPacket->resetRead();
        return RET_GOT_PACKET;
      }
      myPacket->resetRead();
      std::string more;
      if (allowLine("bad checksum", &more))
        RyLog::log(RyLog::Normal,
                   "%sRyNetPacketReceiverTcp::receivePacket: bad packet, bad checksum on packet "
                   "%d%s",
                   prefix, static_cast<int>(myPacket->getCommand()), more.c_str());
      return RET_BAD_PACKET;
    }
    }
  }
}

bool RyNetPacketReceiverTcp::receivePacket(const std::function<bool()> *goOn)
{
  const char *prefix = myLogPrefix.c_str();
  const long long bytesBefore = myBytesRead;
  int packets = 0;
  while (true)
  {
    // The share of this call is used up: the rest waits for the next one,
    // so that the owner's loop goes on to its other work.
    if (myInStart == myInEnd && myBytesRead - bytesBefore >= MAX_BYTES_PER_CALL)
      return true;
    Ret ret = readPacket();
    if (ret == RET_GOT_PACKET)
    {
      myPacket->setTransport(RyNetPacket::Tcp);
      if (myProcessPacketCB != nullptr)
        myProcessPacketCB->invoke(myPacket.get());
      // The callback may have closed the connection: what was read ahead
      // belongs to it and goes with it.
      if (mySocket == nullptr || mySocket->getFD() < 0)
      {
        myInStart = 0;
        myInEnd = 0;
      }
      const bool more = goOn == nullptr || (*goOn)();
      if (++packets >= MAX_PACKETS_PER_CALL || !more)
        return true;
    }
    else if (ret == RET_BAD_PACKET)
    {
      continue;
    }
    else if (ret == RET_FAILED_READ)
    {
      if (myLastErrno == EAGAIN || myLastErrno == EWOULDBLOCK)
        return true;
      std::string more;
      if (!myQuiet && allowLine("read failed", &more))
      {
        RyLog::log(RyLog::Terse, "%sFailed on read TCP, error %d%s", prefix, myLastErrno,
                   more.c_str());
        RyLog::log(RyLog::Terse, "%sFailed on the tcp read", prefix);
      }
      return false;
    }
    else
    {
      std::string more;
      if (!myQuiet && allowLine("closed", &more))
        RyLog::log(RyLog::Terse, "%sConnection to %s closed%s", prefix,
                   mySocket != nullptr ? mySocket->getIPString() : "", more.c_str());
      return false;
    }
  }
}

void RyNetPacketReceiverTcp::setLogLimiter(RyLogLimiter *limiter, const std::string &key)
{
  myLogLimiter = limiter;
  myLogKey = key;
}

bool RyNetPacketReceiverTcp::allowLine(const char *kind, std::string *leftOut)
{
  return RyLogLimiter::allowLine(myLogLimiter, std::string(kind) + " " + myLogKey, leftOut);
}
