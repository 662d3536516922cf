/*
 * Holds a byte buffer that is written at myLength and read at myReadLength, both counted from the
 * start of the buffer, header included. Writers check hasWriteCapacity and then append; readers
 * check canRead and then take bytes and advance. A read or write that does not fit clears
 * myIsValid, so a caller can do several and test validity afterwards. Numbers are stored low byte
 * first. For a buffer the object owns, myDefinedLength marks how far the bytes have been written
 * or zeroed.
 */
#include "RyBasePacket.h"

#include <cstring>

#include "RyLog.h"
#include "RyLogLimiter.h"

// A buffer passed in stays the caller's: it is not freed here and counts as fully defined. With a
// null buf and a size above zero the packet allocates its own. Both positions start just after the
// header.
RyBasePacket::RyBasePacket(uint16_t bufferSize, uint16_t headerLength, char *buf,
                           uint16_t footerLength)
  : myHeaderLength(headerLength), myFooterLength(footerLength), myMaxLength(bufferSize),
    myReadLength(headerLength), myOwnMyBuf(false), myBuf(buf), myLength(headerLength),
    myIsValid(true), myDefinedLength(buf != nullptr ? bufferSize : 0)
{
  if (buf == nullptr && bufferSize > 0)
  {
    // Only what the length covers from the start is zeroed (the header);
    // the rest is written before anything reads it, and setLength zeroes
    // what it uncovers beyond what was written.
    myBuf = new char[bufferSize];
    myOwnMyBuf = true;
    defineUpTo(headerLength);
  }
}

// The copy gets its own buffer even when the source uses one supplied by a caller, so the two
// never share bytes.
RyBasePacket::RyBasePacket(const RyBasePacket &other)
  : myHeaderLength(other.myHeaderLength), myFooterLength(other.myFooterLength),
    myMaxLength(other.myMaxLength), myReadLength(other.myReadLength), myOwnMyBuf(false),
    myBuf(nullptr), myLength(other.myLength), myIsValid(other.myIsValid), myDefinedLength(0)
{
  if (myMaxLength > 0)
  {
    myBuf = new char[myMaxLength];
    myOwnMyBuf = true;
    copyDefined(other);
  }
}

RyBasePacket &RyBasePacket::operator=(const RyBasePacket &other)
{
  // Needed because releaseBuffer would otherwise free the bytes about to be copied.
  if (this == &other)
    return *this;
  releaseBuffer();
  myHeaderLength = other.myHeaderLength;
  myFooterLength = other.myFooterLength;
  myMaxLength = other.myMaxLength;
  myReadLength = other.myReadLength;
  myLength = other.myLength;
  myIsValid = other.myIsValid;
  myDefinedLength = 0;
  if (myMaxLength > 0)
  {
    myBuf = new char[myMaxLength];
    myOwnMyBuf = true;
    copyDefined(other);
  }
  return *this;
}

// Expects a freshly allocated buffer with myDefinedLength at 0. The count is held within both
// buffers' sizes, since myLength may be larger than either.
void RyBasePacket::copyDefined(const RyBasePacket &other)
{
  // What the other has written (its length at least covers it for reads),
  // zeros for the rest of what the length covers.
  int n = other.myLength < myMaxLength ? other.myLength : myMaxLength;
  if (other.myBuf == nullptr)
    n = 0;
  if (n > other.myMaxLength)
    n = other.myMaxLength;
  if (n > 0)
    std::memcpy(myBuf, other.myBuf, static_cast<size_t>(n));
  myDefinedLength = static_cast<uint16_t>(n);
  defineUpTo(myLength > myHeaderLength ? myLength : myHeaderLength);
}

// Zeroes the gap between what is already defined and end, and never touches defined bytes. With 10
// bytes defined, an end of 15 clears bytes 10 to 14. Buffers owned by the caller are left alone.
void RyBasePacket::defineUpTo(int end)
{
  if (myBuf == nullptr || !myOwnMyBuf)
    return;
  if (end > myMaxLength)
    end = myMaxLength;
  if (end <= myDefinedLength)
    return;
  std::memset(myBuf + myDefinedLength, 0, static_cast<size_t>(end - myDefinedLength));
  myDefinedLength = static_cast<uint16_t>(end);
}

RyBasePacket::~RyBasePacket()
{
  releaseBuffer();
}

void RyBasePacket::releaseBuffer()
{
  // A buffer supplied by the caller is just forgotten, not deleted.
  if (myOwnMyBuf)
    delete[] myBuf;
  myBuf = nullptr;
  myOwnMyBuf = false;
  myDefinedLength = 0;
}

// Moves the write position back to the end of the header; the bytes and the read position stay as
// they are.
void RyBasePacket::empty()
{
  myLength = myHeaderLength;
  resetValid();
}

void RyBasePacket::finish()
{
}

void RyBasePacket::log()
{
  RyLog::log(RyLog::Terse, "Packet: (length = %i)", myLength);
  int n = myLength < myMaxLength ? myLength : myMaxLength;
  // The cast to unsigned char makes a byte such as 0xff print as 255 instead of -1.
  for (int i = 0; myBuf != nullptr && i < n; ++i)
    RyLog::log(RyLog::Terse, "  [%03i] % 5d\t0x%x", i, static_cast<unsigned char>(myBuf[i]),
               static_cast<unsigned char>(myBuf[i]));
  RyLog::log(RyLog::Terse, "\n");
}

void RyBasePacket::logHex()
{
  RyLog::log(RyLog::Terse, "Packet: (length = %i)", myLength);
  int n = myLength < myMaxLength ? myLength : myMaxLength;
  for (int i = 0; myBuf != nullptr && i < n; ++i)
    RyLog::log(RyLog::Terse, "  [%i] 0x%x ", i, static_cast<unsigned char>(myBuf[i]));
  RyLog::log(RyLog::Terse, "\n");
}

// Reads stop before the footer and never pass the buffer, even if myLength does. The result is
// negative when the length is smaller than the footer, which makes canRead fail.
int RyBasePacket::readableEnd() const
{
  if (myBuf == nullptr)
    return 0;
  int end = static_cast<int>(myLength) - static_cast<int>(myFooterLength);
  if (end > myMaxLength)
    end = myMaxLength;
  return end;
}

// With a length of 10, a footer of 2 and the read position at 6, two bytes can be read but four
// cannot. Failure clears myIsValid without moving the position; a count of zero or less is refused
// and leaves the flag alone.
bool RyBasePacket::canRead(int n)
{
  if (n <= 0)
    return false;
  if (static_cast<long>(myReadLength) + n <= readableEnd())
    return true;
  myIsValid = false;
  return false;
}

// The sum is done in a wider type, so it cannot wrap at 16 bits. A packet without a buffer refuses
// even a write of zero bytes.
bool RyBasePacket::hasWriteCapacity(int n)
{
  if (n < 0)
  {
    RyLog::log(RyLog::Normal, "RyBasePacket::hasWriteCapacity(%d) cannot write negative amount",
               n);
    return false;
  }
  if (myBuf != nullptr && static_cast<long>(myLength) + n <= myMaxLength)
    return true;
  myIsValid = false;
  return false;
}

// Does no bounds check: callers must have passed hasWriteCapacity for the same n.
void RyBasePacket::put(const void *data, int n)
{
  if (n > 0)
    std::memcpy(myBuf + myLength, data, n);
  myLength = static_cast<uint16_t>(myLength + n);
  if (myLength > myDefinedLength)
    myDefinedLength = myLength;
}

// Takes at most 4 bytes, the size of out. The value 0x1234 written as 2 bytes is stored as 0x34,
// 0x12.
void RyBasePacket::putLittleEndian(uint32_t val, int bytes)
{
  prepareWrite();
  if (!hasWriteCapacity(bytes))
    return;
  unsigned char out[4];
  for (int i = 0; i < bytes; ++i)
    out[i] = static_cast<unsigned char>((val >> (8 * i)) & 0xff);
  put(out, bytes);
}

// Callers must check canRead first. The bytes 0x34, 0x12 give 0x34 | (0x12 << 8) = 0x1234.
uint32_t RyBasePacket::takeLittleEndian(int bytes)
{
  uint32_t val = 0;
  for (int i = 0; i < bytes; ++i)
    val |= static_cast<uint32_t>(static_cast<unsigned char>(myBuf[myReadLength + i])) << (8 * i);
  myReadLength = static_cast<uint16_t>(myReadLength + bytes);
  return val;
}

// Signed values pass through the unsigned type of the same width, which keeps their bit pattern:
// -2 as 16 bits becomes 0xfffe and is stored as 0xfe, 0xff.
void RyBasePacket::writeInt8(int8_t val) { putLittleEndian(static_cast<uint8_t>(val), 1); }
void RyBasePacket::writeInt16(int16_t val) { putLittleEndian(static_cast<uint16_t>(val), 2); }
void RyBasePacket::writeInt32(int32_t val) { putLittleEndian(static_cast<uint32_t>(val), 4); }
void RyBasePacket::writeUInt8(uint8_t val) { putLittleEndian(val, 1); }
void RyBasePacket::writeUInt16(uint16_t val) { putLittleEndian(val, 2); }
void RyBasePacket::writeUInt32(uint32_t val) { putLittleEndian(val, 4); }

// The ending NUL is written too, so "abc" takes 4 bytes. A null pointer is written as an empty
// string.
void RyBasePacket::writeString(const char *str)
{
  if (str == nullptr)
    str = "";
  prepareWrite();
  size_t len = std::strlen(str);
  // A text longer than any packet can never fit; checked before the int cast.
  if (len >= 65535)
  {
    myIsValid = false;
    return;
  }
  if (!hasWriteCapacity(static_cast<int>(len) + 1))
    return;
  put(str, static_cast<int>(len) + 1);
}

void RyBasePacket::writeBytes(const char *str, int n)
{
  if (str == nullptr)
    return;
  prepareWrite();
  if (!hasWriteCapacity(n))
    return;
  put(str, n);
}

// Takes exactly width bytes: "abc" with a width of 8 is 3 characters and 5 zeros. Text of width
// characters or more is cut to fit and has no NUL, so the reader must know the width.
void RyBasePacket::writePaddedString(const char *str, int width)
{
  prepareWrite();
  if (!hasWriteCapacity(width))
    return;
  // strnlen stops at width, so str need not be terminated within the field.
  size_t len = str != nullptr ? strnlen(str, static_cast<size_t>(width)) : 0;
  put(str, static_cast<int>(len));
  int pad = width - static_cast<int>(len);
  if (pad > 0)
  {
    std::memset(myBuf + myLength, 0, pad);
    myLength = static_cast<uint16_t>(myLength + pad);
    if (myLength > myDefinedLength)
      myDefinedLength = myLength;
  }
}

void RyBasePacket::dataToBuf(const char *data, int n)
{
  if (data == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyBasePacket::dataToBuf(NULL, %d) cannot add from null address",
               n);
    return;
  }
  prepareWrite();
  if (!hasWriteCapacity(n))
    return;
  put(data, n);
}

void RyBasePacket::dataToBuf(const unsigned char *data, int n)
{
  dataToBuf(reinterpret_cast<const char *>(data), n);
}

// The fixed-size readers return 0 when too few bytes are left, which looks the same as a stored 0;
// the validity flag tells them apart.
int8_t RyBasePacket::readInt8()
{
  return canRead(1) ? static_cast<int8_t>(takeLittleEndian(1)) : 0;
}

int16_t RyBasePacket::readInt16()
{
  return canRead(2) ? static_cast<int16_t>(takeLittleEndian(2)) : 0;
}

int32_t RyBasePacket::readInt32()
{
  return canRead(4) ? static_cast<int32_t>(takeLittleEndian(4)) : 0;
}

uint8_t RyBasePacket::readUInt8()
{
  return canRead(1) ? static_cast<uint8_t>(takeLittleEndian(1)) : 0;
}

uint16_t RyBasePacket::readUInt16()
{
  return canRead(2) ? static_cast<uint16_t>(takeLittleEndian(2)) : 0;
}

uint32_t RyBasePacket::readUInt32()
{
  return canRead(4) ? takeLittleEndian(4) : 0;
}

// Copies up to size - 1 characters and always terminates buf when size is positive. If the text is
// longer, the rest is skipped through its NUL so the next read starts at the following field. With
// a size of 4, "abcdef" gives "abc".
void RyBasePacket::bufToStr(char *buf, int size)
{
  if (buf == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyBasePacket::bufToStr(NULL, %d) cannot write to null address",
               size);
    return;
  }
  if (size <= 0)
    return;
  buf[0] = '\0';
  if (!canRead(1))
    return;

  int end = readableEnd();
  int copied = 0;
  // One byte of buf is kept free for the NUL.
  while (copied < size - 1 && myReadLength < end && myBuf[myReadLength] != '\0')
    buf[copied++] = myBuf[myReadLength++];
  buf[copied] = '\0';

  // The NUL is stepped over even when the text exactly filled buf, so that case is not reported as
  // cut.
  if (myReadLength < end && myBuf[myReadLength] == '\0')
  {
    ++myReadLength;
  }
  else if (copied == size - 1 && myReadLength < end)
  {
    // A peer can send such strings in every packet: one line per interval,
    // with the text's control characters escaped.
    long leftOut = 0;
    if (cutStringLogLimiter().allow(&leftOut))
      RyLog::log(RyLog::Normal,
                 "RyBasePacket::bufToStr(buf, %d) output buf is not large enough for packet "
                 "string %s%s",
                 size, RyLog::escaped(buf).c_str(), RyLogLimiter::leftOutText(leftOut).c_str());
    while (myReadLength < end && myBuf[myReadLength] != '\0')
      ++myReadLength;
    if (myReadLength < end)
      ++myReadLength;
  }
  else
  {
    // The data ended before a NUL: what was there is kept, the packet is bad.
    myIsValid = false;
  }
  buf[size - 1] = '\0';
}

// The static local is shared by all packets, so the limit covers their cut strings together rather
// than each packet separately.
RyLogLimiter &RyBasePacket::cutStringLogLimiter()
{
  static RyLogLimiter limiter;
  return limiter;
}

void RyBasePacket::bufToData(char *data, int n)
{
  if (data == nullptr)
  {
    RyLog::log(RyLog::Normal, "RyBasePacket::bufToData(NULL, %d) cannot write to null address",
               n);
    return;
  }
  // On failure data is left untouched, so the caller must not use it without checking validity.
  if (!canRead(n))
    return;
  std::memcpy(data, myBuf + myReadLength, n);
  myReadLength = static_cast<uint16_t>(myReadLength + n);
}

void RyBasePacket::bufToData(unsigned char *data, int n)
{
  bufToData(reinterpret_cast<char *>(data), n);
}

// Puts the read position back to the first byte after the header, so the data can be read again.
void RyBasePacket::resetRead()
{
  myReadLength = myHeaderLength;
  resetValid();
}

// Counts the bytes between header and footer: a length of 20 with a header of 4 and a footer of 2
// gives 14. The result is held at 0 so that a short packet does not wrap to a huge unsigned value.
uint16_t RyBasePacket::getDataLength()
{
  int n = static_cast<int>(myLength) - myHeaderLength - myFooterLength;
  return static_cast<uint16_t>(n < 0 ? 0 : n);
}

uint16_t RyBasePacket::getDataReadLength()
{
  int n = static_cast<int>(myReadLength) - myHeaderLength;
  return static_cast<uint16_t>(n < 0 ? 0 : n);
}

// The packet does not take ownership, so buf must stay alive while it is in use. The length and
// read position keep their values.
void RyBasePacket::setBuf(char *buf, uint16_t size)
{
  releaseBuffer();
  myBuf = buf;
  myMaxLength = size;
  // The caller's bytes are the caller's to define.
  myDefinedLength = buf != nullptr ? size : 0;
}

// Only grows. The old contents are dropped, not carried over, and a buffer supplied by the caller
// is replaced by an owned one.
void RyBasePacket::setMaxLength(uint16_t n)
{
  if (myMaxLength >= n)
    return;
  releaseBuffer();
  // Rare (a copy of a larger packet): the caller may fill it through
  // getBuf before it sets the length, so all of it is defined.
  myBuf = new char[n];
  std::memset(myBuf, 0, n);
  myOwnMyBuf = true;
  myMaxLength = n;
  myDefinedLength = n;
}

bool RyBasePacket::setLength(uint16_t n)
{
  // A refused length changes nothing.
  if (n > myMaxLength)
    return false;
  // A length past what was ever written covers zeros, never what the
  // allocator left there.
  defineUpTo(n);
  myLength = n;
  return true;
}

void RyBasePacket::setReadLength(uint16_t n)
{
  // Takes any value; canRead checks the position against the readable end before bytes are taken.
  myReadLength = n;
}

bool RyBasePacket::setHeaderLength(uint16_t n)
{
  if (n > myMaxLength)
    return false;
  // Moves neither myLength nor myReadLength; resetRead and empty pick up the new value.
  myHeaderLength = n;
  return true;
}

// Takes over the bytes, length and read position; header length, footer length and validity stay
// this packet's own.
void RyBasePacket::copyFrom(const RyBasePacket *other)
{
  if (other == nullptr || other == this)
    return;
  // Growing comes first because it replaces the buffer that the bytes are copied into.
  if (myMaxLength < other->myLength)
    setMaxLength(other->myLength);
  myLength = other->myLength;
  myReadLength = other->myReadLength;
  int n = other->myLength < other->myMaxLength ? other->myLength : other->myMaxLength;
  if (n > myMaxLength)
    n = myMaxLength;
  if (other->myBuf != nullptr && myBuf != nullptr && n > 0)
  {
    std::memcpy(myBuf, other->myBuf, n);
    if (n > myDefinedLength)
      myDefinedLength = static_cast<uint16_t>(n);
  }
  // Zeroes what the length covers beyond the bytes copied or defined before.
  defineUpTo(myLength);
}
