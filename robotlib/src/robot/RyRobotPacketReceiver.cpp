#include "RyRobotPacketReceiver.h"


#include "RyDeviceConnection.h"
#include "RyLog.h"
#include "RyLogFileConnection.h"
#include "RyTime.h"

RyRobotPacketReceiver::RyRobotPacketReceiver(bool allocatePackets, uint8_t sync1, uint8_t sync2)
  : myConnection(nullptr), myAllocatePackets(allocatePackets), myPacket(sync1, sync2),
    mySync1(sync1), mySync2(sync2)
{
}

RyRobotPacketReceiver::RyRobotPacketReceiver(RyDeviceConnection *connection,
                                             bool allocatePackets, uint8_t sync1,
                                             uint8_t sync2)
  : myConnection(connection), myAllocatePackets(allocatePackets), myPacket(sync1, sync2),
    mySync1(sync1), mySync2(sync2)
{
}

RyRobotPacketReceiver::~RyRobotPacketReceiver() = default;

RyRobotPacket *RyRobotPacketReceiver::receiveFromLog(RyRobotPacket *packet)
{
  packet->empty();
  packet->setLength(0);
  packet->setReceivedTime(myConnection->getReadTime(0));
  char buf[255];
  int count = myConnection->read(buf, sizeof(buf), 0);
  if (count <= 0)
    return nullptr;
  packet->dataToBuf(buf, count);
  packet->resetRead();
  return packet;
}

long long RyRobotPacketReceiver::clockNow() const
{
  // Milliseconds as a 64-bit count: a connection kept for weeks must not
  // see its clock stop (a stopped clock would never end a silence).
  return myClock.now();
}

RyRobotPacket *RyRobotPacketReceiver::receivePacket(unsigned int msWait)
{
  RyRobotPacket *packet = myAllocatePackets ? new RyRobotPacket(mySync1, mySync2) : &myPacket;
  RyRobotPacket *result = nullptr;
  if (myConnection == nullptr || myConnection->getStatus() != RyDeviceConnection::OPEN)
  {
    if (myAllocatePackets)
      delete packet;
    return nullptr;
  }

  const long long deadline = clockNow() + msWait;

  if (dynamic_cast<RyLogFileConnection *>(myConnection) != nullptr)
  {
    result = receiveFromLog(packet);
    if (result == nullptr && myAllocatePackets)
      delete packet;
    return result;
  }

  enum State
  {
    WAIT_SYNC1,
    WAIT_SYNC2,
    ACQUIRE_DATA
  } state = WAIT_SYNC1;
  // When the last byte of the packet under way came.
  long long lastByte = 0;
  auto silentTooLong = [&]() { return clockNow() - lastByte > SILENCE_LIMIT_MS; };
  // A read that found nothing may have ended long before this thread ran
  // again (a loaded machine), and bytes that came in between are no silence
  // of the line: so a packet is given up only when one more look, made after
  // the limit has passed, finds nothing either.
  auto lastLook = [&](char *into, unsigned int size) { return myConnection->read(into, size, 0); };
  do
  {
    long long msLeft = deadline - clockNow();
    if (msLeft < 0)
      msLeft = 0;
    // A packet under way may finish after the deadline: its next byte gets
    // until the silence limit has passed.
    if (state != WAIT_SYNC1)
    {
      long long silenceLeft = SILENCE_LIMIT_MS + 1 - (clockNow() - lastByte);
      if (silenceLeft > msLeft)
        msLeft = silenceLeft;
    }
    char byte;
    int got = myConnection->read(&byte, 1, static_cast<unsigned int>(msLeft));
    if (got <= 0)
    {
      if (state == WAIT_SYNC1)
        break;
      if (!silentTooLong())
        continue;
      got = lastLook(&byte, 1);
      if (got <= 0)
        break;
    }
    const uint8_t value = static_cast<uint8_t>(byte);
    if (state == WAIT_SYNC1)
    {
      if (value == mySync1)
      {
        packet->empty();
        packet->setLength(0);
        packet->writeUInt8(value);
        packet->setReceivedTime(myConnection->getReadTime(0));
        lastByte = clockNow();
        state = WAIT_SYNC2;
      }
    }
    else if (state == WAIT_SYNC2)
    {
      lastByte = clockNow();
      if (value == mySync2)
      {
        packet->writeUInt8(value);
        state = ACQUIRE_DATA;
      }
      else if (value == mySync1)
      {
        // A doubled first sync byte: this one may begin the packet.
        packet->empty();
        packet->setLength(0);
        packet->writeUInt8(value);
        packet->setReceivedTime(myConnection->getReadTime(0));
      }
      else
        state = WAIT_SYNC1;
    }
    else
    {
      const int count = value;
      packet->writeUInt8(value);
      char data[256];
      int have = 0;
      lastByte = clockNow();
      while (have < count)
      {
        const unsigned int missing = static_cast<unsigned int>(count - have);
        int n = myConnection->read(data + have, missing, 1);
        if (n <= 0 && silentTooLong())
        {
          n = lastLook(data + have, missing);
          if (n <= 0)
            break;
        }
        if (n > 0)
        {
          have += n;
          lastByte = clockNow();
        }
      }
      if (have < count)
        break;
      packet->dataToBuf(data, count);
      if (packet->checksumMatches())
      {
        packet->resetRead();
        result = packet;
        break;
      }
      RyLog::log(RyLog::Normal, "RyRobotPacketReceiver::receivePacket: bad packet, bad checksum");
      state = WAIT_SYNC1;
    }
  } while (state != WAIT_SYNC1 || deadline - clockNow() > 0);

  if (result == nullptr && myAllocatePackets)
    delete packet;
  return result;
}
