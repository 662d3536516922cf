/*
 * Turns robot commands into packets and writes them to the device connection. The com methods
 * check that the connection is open, call begin() to clear the packet and set the command id,
 * write any argument behind a type byte, and end in send(). One packet object is reused for every
 * command, so calls on the same sender must not overlap.
 */
#include "RyRobotPacketSender.h"

#include <cstring>

#include "RyDeviceConnection.h"

namespace
{
const uint8_t INTARG = 0x3B;
const uint8_t NINTARG = 0x1B;
const uint8_t STRARG = 0x2B;
} // namespace

RyRobotPacketSender::RyRobotPacketSender(uint8_t sync1, uint8_t sync2)
  : myConnection(nullptr), myPacket(sync1, sync2)
{
}

RyRobotPacketSender::RyRobotPacketSender(RyDeviceConnection *connection, uint8_t sync1,
                                         uint8_t sync2)
  : myConnection(connection), myPacket(sync1, sync2)
{
}

RyRobotPacketSender::~RyRobotPacketSender() = default;

bool RyRobotPacketSender::connectionIsOpen()
{
  return myConnection != nullptr && myConnection->getStatus() == RyDeviceConnection::OPEN;
}

void RyRobotPacketSender::begin(uint8_t command)
{
  myPacket.empty();
  myPacket.setPacketId(command);
}

bool RyRobotPacketSender::send()
{
  // finish() must run before the write, as it fills in the count byte and appends the checksum.
  myPacket.finish();
  return myConnection->write(myPacket.getBuf(), myPacket.getLength()) >= 0;
}

bool RyRobotPacketSender::com(uint8_t command)
{
  if (!connectionIsOpen())
    return false;
  begin(command);
  return send();
}

bool RyRobotPacketSender::comInt(uint8_t command, int16_t argument)
{
  if (!connectionIsOpen())
    return false;
  begin(command);
  if (argument >= 0)
  {
    myPacket.writeUInt8(INTARG);
    myPacket.writeUInt16(static_cast<uint16_t>(argument));
  }
  else
  {
    myPacket.writeUInt8(NINTARG);
    // The sign travels in the type byte and the value holds only the magnitude. Widening to int
    // before negating keeps -32768 valid: it becomes 32768, which still fits in 16 bits.
    myPacket.writeUInt16(static_cast<uint16_t>(-static_cast<int>(argument)));
  }
  return send();
}

bool RyRobotPacketSender::com2Bytes(uint8_t command, char high, char low)
{
  // The unsigned casts stop a low byte such as 0xFE from sign-extending over the high one. 0xFF
  // and 0xFE form 0xFFFE, which comInt() sends as NINTARG with 2.
  const uint16_t pattern = static_cast<uint16_t>((static_cast<unsigned char>(high) << 8) |
                                                 static_cast<unsigned char>(low));
  return comInt(command, static_cast<int16_t>(pattern));
}

bool RyRobotPacketSender::comStr(uint8_t command, const char *argument)
{
  if (!connectionIsOpen() || argument == nullptr)
    return false;
  const size_t length = std::strlen(argument);
  if (length >= 200)
    return false;
  begin(command);
  myPacket.writeUInt8(STRARG);
  myPacket.writeUInt8(static_cast<uint8_t>(length));
  myPacket.writeString(argument);
  return send();
}

bool RyRobotPacketSender::comStrN(uint8_t command, const char *str, int size)
{
  if (!connectionIsOpen() || size < 0 || size >= 200)
    return false;
  begin(command);
  myPacket.writeUInt8(STRARG);
  myPacket.writeUInt8(static_cast<uint8_t>(size));
  myPacket.writePaddedString(str, size);
  return send();
}

bool RyRobotPacketSender::comDataN(uint8_t command, const char *data, int size)
{
  // Null data is accepted when size is 0. Unlike comStrN(), no length byte goes before the data.
  if (!connectionIsOpen() || size < 0 || size > 200 || (data == nullptr && size > 0))
    return false;
  begin(command);
  myPacket.writeUInt8(STRARG);
  myPacket.dataToBuf(data, size);
  return send();
}
