#ifndef RYBASEPACKET_H
#define RYBASEPACKET_H

#include <cstdint>

class RyLogLimiter;

/// The byte buffer under every packet: a header area that writers skip, a
/// footer area that readers never consume, little-endian typed writers that
/// append at the length and typed readers that consume from a read position.
///
/// Nothing here throws or writes past the buffer: a write or read that does
/// not fit is refused as a whole and marks the packet invalid (readers then
/// yield 0). The owner checks isValid() after a series of operations and
/// resets it with resetValid(), resetRead() or empty().
class RyBasePacket
{
public:
  /// With no caller's buffer and a size above 0 the packet allocates and owns
  /// a buffer of that size; otherwise it uses the caller's buffer (possibly
  /// none) without owning it. Length and read position start at the header.
  explicit RyBasePacket(uint16_t bufferSize = 0, uint16_t headerLength = 0,
                        char *buf = nullptr, uint16_t footerLength = 0);
  /// Copies the lengths and validity into an owned buffer of the source's
  /// max length holding the source's bytes.
  RyBasePacket(const RyBasePacket &other);
  RyBasePacket &operator=(const RyBasePacket &other);
  virtual ~RyBasePacket();

  /// Length back to the header length; valid again. The read position stays.
  virtual void empty();
  /// Fills in header and footer; nothing to do for a bare buffer.
  virtual void finish();
  /// Dumps the bytes in decimal and hexadecimal at level Terse.
  virtual void log();
  /// Dumps the bytes in hexadecimal at level Terse.
  virtual void logHex();
  virtual bool isValid() { return myIsValid; }
  virtual void resetValid() { myIsValid = true; }

  virtual void writeInt8(int8_t val);
  virtual void writeInt16(int16_t val);
  virtual void writeInt32(int32_t val);
  virtual void writeUInt8(uint8_t val);
  virtual void writeUInt16(uint16_t val);
  virtual void writeUInt32(uint32_t val);
  /// The text and its NUL; a null text is written as the empty string.
  virtual void writeString(const char *str);
  /// The first n bytes of the text, no NUL added; a null text writes nothing.
  virtual void writeBytes(const char *str, int n);
  /// Exactly width bytes: the text cut to width, NUL-padded up to width.
  virtual void writePaddedString(const char *str, int width);
  virtual void dataToBuf(const char *data, int n);
  virtual void dataToBuf(const unsigned char *data, int n);

  virtual int8_t readInt8();
  virtual int16_t readInt16();
  virtual int32_t readInt32();
  virtual uint8_t readUInt8();
  virtual uint16_t readUInt16();
  virtual uint32_t readUInt32();
  /// Reads one NUL-ended string into buf of size bytes; the output is always
  /// NUL-ended. A longer string is cut (and logged) and its rest skipped.
  virtual void bufToStr(char *buf, int size);
  /// Limits the lines about strings cut to their output buffer, which a
  /// peer can send in every packet (its clock can be set for tests).
  static RyLogLimiter &cutStringLogLimiter();
  virtual void bufToData(char *data, int n);
  virtual void bufToData(unsigned char *data, int n);

  /// Read position back to the header length; valid again.
  virtual void resetRead();

  virtual uint16_t getLength() { return myLength; }
  /// Bytes between header and footer.
  virtual uint16_t getDataLength();
  virtual uint16_t getReadLength() { return myReadLength; }
  /// Bytes read past the header.
  virtual uint16_t getDataReadLength();
  virtual uint16_t getHeaderLength() { return myHeaderLength; }
  virtual uint16_t getFooterLength() { return myFooterLength; }
  virtual uint16_t getMaxLength() { return myMaxLength; }
  virtual char *getBuf() { return myBuf; }

  /// Uses the caller's buffer without owning it (an owned one is released).
  virtual void setBuf(char *buf, uint16_t size);
  /// Grows the buffer to n bytes when smaller; the old contents are dropped.
  virtual void setMaxLength(uint16_t n);
  /// False, and no change, when n exceeds the max length.
  virtual bool setLength(uint16_t n);
  virtual void setReadLength(uint16_t n);
  /// False, and no change, when n exceeds the max length.
  virtual bool setHeaderLength(uint16_t n);
  /// Takes the other's length, read position and bytes, growing the buffer
  /// when needed; header, footer and validity stay.
  virtual void copyFrom(const RyBasePacket *other);

  /// Whether n more bytes can be read before the footer; marks the packet
  /// invalid when they cannot (n <= 0 answers false without that).
  bool canRead(int n);
  /// Whether n more bytes fit; marks the packet invalid when they do not.
  bool hasWriteCapacity(int n);

protected:
  /// Called by every writer before it appends; lets a packet class take its
  /// footer off before more data goes in.
  virtual void prepareWrite() {}
  // The bytes a reader may consume: up to the footer, and never past the
  // buffer itself even when the length was set beyond it by setBuf.
  int readableEnd() const;
  // Appends n bytes (the capacity is checked by the caller).
  void put(const void *data, int n);
  // Little-endian helpers over the read position (canRead already passed).
  uint32_t takeLittleEndian(int bytes);
  void putLittleEndian(uint32_t val, int bytes);
  void releaseBuffer();
  // Zeroes what lies between what was written and end, in a buffer of its
  // own: every byte a length covers was written or is zero.
  void defineUpTo(int end);
  // Into a fresh buffer of this one's size: the other's bytes as far as
  // its length goes, zeros for the rest of this length.
  void copyDefined(const RyBasePacket &other);

  uint16_t myHeaderLength;
  uint16_t myFooterLength;
  uint16_t myMaxLength;
  uint16_t myReadLength;
  bool myOwnMyBuf;
  char *myBuf;
  uint16_t myLength;
  bool myIsValid;
  // How far from the start the buffer holds written (or zeroed) bytes; a
  // fresh buffer is not zeroed beyond its header.
  uint16_t myDefinedLength;
};

#endif
