/*
 * Builds, seals and checks robot packets: two sync bytes, a count byte, the id, the data and a
 * two-byte checksum. A sender sets the id, writes its data and calls finish() last, which fills in
 * the front bytes and appends the checksum. On the receiving side checksumMatches() recomputes the
 * sum over the same bytes and compares it with the stored pair.
 */
#include "RyRobotPacket.h"

#include "RyLog.h"

RyRobotPacket::RyRobotPacket(uint8_t sync1, uint8_t sync2)
  : RyBasePacket(BUFFER_SIZE, HEADER_LENGTH, nullptr, FOOTER_LENGTH), mySync1(sync1),
    mySync2(sync2)
{
}

RyRobotPacket::~RyRobotPacket() = default;

uint8_t RyRobotPacket::getPacketId()
{
  if (getLength() < HEADER_LENGTH)
    return 0;
  return static_cast<uint8_t>(getBuf()[3]);
}

void RyRobotPacket::setPacketId(uint8_t id)
{
  // Growing the length to a whole header lets later writes land after the id instead of over it.
  if (getLength() < HEADER_LENGTH)
    setLength(HEADER_LENGTH);
  getBuf()[3] = static_cast<char>(id);
}

void RyRobotPacket::finish()
{
  const uint16_t length = getLength();
  // Rewinding to zero makes the next three writes fill the front of the buffer. The length must be
  // restored before the checksum, which is bounded by it and goes at the end. Three data bytes
  // after a 4-byte header give a count of 7 - 4 + 3 = 6.
  setLength(0);
  writeUInt8(mySync1);
  writeUInt8(mySync2);
  writeUInt8(static_cast<uint8_t>((length - getHeaderLength() + 3) & 0xff));
  setLength(length);
  uint16_t checksum = static_cast<uint16_t>(computeChecksum());
  writeUInt8(static_cast<uint8_t>(checksum >> 8));
  writeUInt8(static_cast<uint8_t>(checksum & 0xff));
}

int16_t RyRobotPacket::computeChecksum()
{
  const unsigned char *buf = reinterpret_cast<const unsigned char *>(getBuf());
  if (buf == nullptr || getLength() < 3)
    return 0;
  // The count byte names the id, the data and the two checksum bytes.
  int count = static_cast<int>(buf[2]) - 2;
  int available = static_cast<int>(getLength()) - 3;
  if (count > available)
    count = available;
  unsigned int sum = 0;
  int i = 3;
  // Bytes are summed as high-byte-first pairs modulo 65536, and an odd last byte is XORed in: 0x28
  // 0x3B 0x05 gives 0x283B ^ 0x05 = 0x283E.
  for (; count > 1; count -= 2, i += 2)
    sum = (sum + ((buf[i] << 8) | buf[i + 1])) & 0xffff;
  if (count > 0)
    sum ^= buf[i];
  return static_cast<int16_t>(sum);
}

bool RyRobotPacket::checksumMatches()
{
  if (getLength() < 2 || getLength() - 2 < getHeaderLength())
    return false;
  const unsigned char *buf = reinterpret_cast<const unsigned char *>(getBuf());
  uint16_t stored = static_cast<uint16_t>((buf[getLength() - 2] << 8) | buf[getLength() - 1]);
  return stored == static_cast<uint16_t>(computeChecksum());
}

void RyRobotPacket::log()
{
  RyLog::log(RyLog::Terse, "Robot Packet: (length = %i)", getLength());
  const unsigned char *buf = reinterpret_cast<const unsigned char *>(getBuf());
  const int length = getLength();
  for (int i = 0; i < length; ++i)
  {
    const char *label = "";
    if (i == 0)
      label = "[header0]";
    else if (i == 1)
      label = "[header1]";
    else if (i == 2)
      label = "[packet data length]";
    else if (i == 3)
      label = "[packet id]";
    else if (i == length - 2)
      label = "[first checksum byte]";
    else if (i == length - 1)
      label = "[second checksum byte]";
    RyLog::log(RyLog::Terse, "  [%03i] % 5d\t0x%x\t%s", i, buf[i], buf[i], label);
  }
  RyLog::log(RyLog::Terse, "\n");
}
