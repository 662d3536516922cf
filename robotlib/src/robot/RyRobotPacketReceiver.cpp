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

  RyTime deadline;
  deadline.addMsec(msWait);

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
  RyTime lastByte;
  do
  {
    int msLeft = deadline.msecUntil();
    if (msLeft < 0)
      msLeft = 0;
    // A packet under way may finish after the deadline: its next byte gets
    // what is left of the silence limit.
    if (state != WAIT_SYNC1)
    {
      int silenceLeft = SILENCE_LIMIT_MS - lastByte.msecSince();
      if (silenceLeft > msLeft)
        msLeft = silenceLeft;
    }
    char byte;
    int got = myConnection->read(&byte, 1, static_cast<unsigned int>(msLeft));
    if (got <= 0)
    {
      if (state == WAIT_SYNC1)
        break;
      if (lastByte.msecSince() > SILENCE_LIMIT_MS)
        break;
      continue;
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
        lastByte.setToNow();
        state = WAIT_SYNC2;
      }
    }
    else if (state == WAIT_SYNC2)
    {
      lastByte.setToNow();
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
      lastByte.setToNow();
      while (have < count)
      {
        int n = myConnection->read(data + have, static_cast<unsigned int>(count - have), 1);
        if (n > 0)
        {
          have += n;
          lastByte.setToNow();
        }
        else if (lastByte.msecSince() > SILENCE_LIMIT_MS)
          break;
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
  } while (state != WAIT_SYNC1 || deadline.msecUntil() > 0);

  if (result == nullptr && myAllocatePackets)
    delete packet;
  return result;
}
