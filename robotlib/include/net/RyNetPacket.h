#ifndef RYNETPACKET_H
#define RYNETPACKET_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "RyBasePacket.h"

/// One packet of the robot-server protocol: a 6-byte header (sync bytes 0x0F
/// 0x0C, total length, command number, little-endian) before the data and a
/// 2-byte checksum after it, high byte first. A fresh packet already carries
/// a header for command 0; finish() rewrites header and checksum and may be
/// called again after a new command.
///
/// Doubles travel as text ("%g", "INF", "-INF"), always with a dot as the
/// decimal mark whatever the process's locale.
class RyNetPacket : public RyBasePacket
{
public:
  /// How a received packet arrived.
  enum Transport
  {
    Tcp = 0,
    Udp = 1
  };

  /// Largest total length a packet may have on the wire.
  static constexpr uint16_t MAX_LENGTH = 32000;
  /// Smallest: header and checksum only.
  static constexpr uint16_t MIN_LENGTH = 8;
  static constexpr uint16_t HEADER_LENGTH = 6;
  static constexpr uint16_t FOOTER_LENGTH = 2;

  explicit RyNetPacket(uint16_t bufferSize = 32005);
  RyNetPacket(const RyNetPacket &other);
  RyNetPacket &operator=(const RyNetPacket &other);
  ~RyNetPacket() override;

  /// Command 0, no data, footer dropped; valid again.
  void empty() override;
  /// Writes the header and a fresh checksum.
  void finish() override;
  /// Takes the command from the header and reads from the first data byte.
  void resetRead() override;

  virtual void writeDoubleText(double val);
  /// The text writeDoubleText sends: "%g" with a dot whatever the locale,
  /// "INF" and "-INF" for infinities.
  static void doubleToText(double val, char *buf, size_t len);
  /// 0 for a text that is not wholly a number.
  virtual double readDoubleText();
  using RyBasePacket::copyFrom;
  /// A copy of the other packet's state and bytes, footer included.
  virtual void copyFrom(const RyNetPacket *other);
  /// A new packet (the caller owns it) holding a copy of this one in a
  /// buffer just large enough for its bytes and a checksum: what a queue
  /// keeps, rather than a buffer of the longest packet.
  RyNetPacket *newCompactCopy() const;

  void setCommand(uint16_t command) { myCommand = command; }
  uint16_t getCommand() const { return myCommand; }
  /// Writes the six header bytes without touching the data.
  void writeHeader();
  /// The protocol's checksum over the current length.
  uint16_t computeChecksum();
  /// Whether the last two bytes hold the checksum of the bytes before them.
  bool checksumMatches();
  void setTransport(Transport transport) { myTransport = transport; }
  Transport getTransport() const { return myTransport; }
  void setLogText(const char *text) { myLogText = text != nullptr ? text : ""; }
  const char *getLogText() const { return myLogText.c_str(); }
  /// Whether finish() has put the checksum after the data.
  bool isFooterAdded() const { return myAddedFooter; }

protected:
  // Data written after finish() goes where the checksum was, so that the
  // next finish() puts a fresh checksum after all of the data.
  void prepareWrite() override;

  Transport myTransport = Tcp;
  bool myAddedFooter = false;
  // The length finish() left, checksum included; writers only take the
  // checksum off while the packet still ends there.
  uint16_t myFinishedLength = 0;
  // Set while finish() and writeHeader() write the header and checksum.
  bool myWritingFrame = false;
  std::string myLogText;
  uint16_t myCommand = 0;
};

#endif
