#ifndef RYROBOTPACKET_H
#define RYROBOTPACKET_H

#include <cstdint>

#include "RyBasePacket.h"
#include "RyTime.h"

/// One packet of the robot controller's serial protocol: two sync bytes, a
/// count byte N (the bytes after it: packet id, data and the two checksum
/// bytes), the packet id, at most 252 data bytes (little-endian values) and
/// a checksum, high byte first, over the packet id and the data.
class RyRobotPacket : public RyBasePacket
{
public:
  enum
  {
    HEADER_LENGTH = 4,
    FOOTER_LENGTH = 2,
    BUFFER_SIZE = 265
  };

  RyRobotPacket(uint8_t sync1 = 0xfa, uint8_t sync2 = 0xfb);
  ~RyRobotPacket() override;

  /// Puts the sync bytes and the count in front and the checksum behind the
  /// packet id and data.
  void finish() override;
  /// The packet at level Terse, one labelled line per byte.
  void log() override;

  /// The byte at offset 3, or 0 for a packet of fewer than 4 bytes.
  uint8_t getPacketId();
  /// Writes the id at offset 3 (after empty(), which makes the length 4).
  void setPacketId(uint8_t id);
  /// The checksum of the bytes the count byte announces after it, less the
  /// checksum bytes themselves (never beyond the packet's length).
  int16_t computeChecksum();
  /// Whether the last two bytes hold the checksum; false for a packet too
  /// short to hold a header and a checksum.
  bool checksumMatches();

  RyTime getReceivedTime() const { return myReceivedTime; }
  void setReceivedTime(const RyTime &time) { myReceivedTime = time; }

protected:
  uint8_t mySync1;
  uint8_t mySync2;
  RyTime myReceivedTime;
};

#endif
