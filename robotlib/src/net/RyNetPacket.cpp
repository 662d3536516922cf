#include "RyNetPacket.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace
{
// The "C" locale, so that doubles read and write with a dot even when the
// application switched the process to the user's locale.
locale_t cLocale()
{
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

class CLocaleScope
{
public:
  CLocaleScope() : myOld(cLocale() != static_cast<locale_t>(0) ? uselocale(cLocale()) : nullptr) {}
  ~CLocaleScope()
  {
    if (myOld != static_cast<locale_t>(0))
      uselocale(myOld);
  }
  CLocaleScope(const CLocaleScope &) = delete;
  CLocaleScope &operator=(const CLocaleScope &) = delete;

private:
  locale_t myOld;
};
}

RyNetPacket::RyNetPacket(uint16_t bufferSize)
  : RyBasePacket(bufferSize, HEADER_LENGTH, nullptr, FOOTER_LENGTH)
{
  writeHeader();
}

RyNetPacket::RyNetPacket(const RyNetPacket &other)
  : RyBasePacket(other), myTransport(other.myTransport), myAddedFooter(other.myAddedFooter),
    myFinishedLength(other.myFinishedLength), myLogText(other.myLogText),
    myCommand(other.myCommand)
{
}

RyNetPacket &RyNetPacket::operator=(const RyNetPacket &other)
{
  if (this == &other)
    return *this;
  RyBasePacket::operator=(other);
  myTransport = other.myTransport;
  myAddedFooter = other.myAddedFooter;
  myLogText = other.myLogText;
  myCommand = other.myCommand;
  myFinishedLength = other.myFinishedLength;
  return *this;
}

RyNetPacket::~RyNetPacket() = default;

void RyNetPacket::empty()
{
  myCommand = 0;
  myLength = HEADER_LENGTH;
  myAddedFooter = false;
  resetValid();
}

void RyNetPacket::prepareWrite()
{
  if (myWritingFrame || !myAddedFooter || myLength != myFinishedLength ||
      myLength < HEADER_LENGTH + FOOTER_LENGTH)
    return;
  myLength = static_cast<uint16_t>(myLength - FOOTER_LENGTH);
  myAddedFooter = false;
}

void RyNetPacket::writeHeader()
{
  bool wasWritingFrame = myWritingFrame;
  myWritingFrame = true;
  uint16_t length = myLength;
  myLength = 0;
  writeUInt8(0x0F);
  writeUInt8(0x0C);
  writeUInt16(myAddedFooter ? length : static_cast<uint16_t>(length + 2));
  writeUInt16(myCommand);
  myLength = myAddedFooter ? static_cast<uint16_t>(length - 2) : length;
  myWritingFrame = wasWritingFrame;
}

void RyNetPacket::finish()
{
  myWritingFrame = true;
  writeHeader();
  uint16_t check = computeChecksum();
  uint16_t before = myLength;
  writeInt8(static_cast<int8_t>((check >> 8) & 0xff));
  writeInt8(static_cast<int8_t>(check & 0xff));
  // Only a checksum that is really there may be dropped by the next finish;
  // otherwise the data's last bytes would go instead.
  myAddedFooter = (myLength == before + 2);
  myFinishedLength = myLength;
  myWritingFrame = false;
}

void RyNetPacket::resetRead()
{
  myReadLength = 4;
  myCommand = readUInt16();
  myReadLength = HEADER_LENGTH;
  resetValid();
}

uint16_t RyNetPacket::computeChecksum()
{
  if (myBuf == nullptr)
    return 0;
  int len = myLength < myMaxLength ? myLength : myMaxLength;
  const unsigned char *b = reinterpret_cast<const unsigned char *>(myBuf);
  uint16_t sum = 0;
  int i = 3;
  int n = len - 2;
  while (n > 3)
  {
    sum = static_cast<uint16_t>(sum + b[i] * 256 + b[i + 1]);
    i += 2;
    n -= 2;
  }
  if (n > 0)
    sum = static_cast<uint16_t>(sum ^ b[i]);
  return sum;
}

bool RyNetPacket::checksumMatches()
{
  if (static_cast<int>(myLength) - 2 < HEADER_LENGTH || myBuf == nullptr ||
      myLength > myMaxLength)
    return false;
  uint16_t length = myLength;
  const unsigned char *b = reinterpret_cast<const unsigned char *>(myBuf);
  uint16_t given = static_cast<uint16_t>((b[length - 2] << 8) | b[length - 1]);
  myLength = static_cast<uint16_t>(length - 2);
  uint16_t computed = computeChecksum();
  myLength = length;
  return given == computed;
}

void RyNetPacket::doubleToText(double val, char *buf, size_t len)
{
  if (buf == nullptr || len == 0)
    return;
  if (std::isinf(val))
  {
    std::snprintf(buf, len, "%s", val < 0 ? "-INF" : "INF");
    return;
  }
  CLocaleScope scope;
  std::snprintf(buf, len, "%g", val);
}

void RyNetPacket::writeDoubleText(double val)
{
  char text[64];
  doubleToText(val, text, sizeof(text));
  writeString(text);
}

double RyNetPacket::readDoubleText()
{
  char text[256];
  bufToStr(text, sizeof(text));
  if (std::strcmp(text, "-INF") == 0)
    return -HUGE_VAL;
  if (std::strcmp(text, "INF") == 0)
    return HUGE_VAL;
  if (text[0] == '\0')
    return 0;
  char *end = nullptr;
  double val;
  {
    CLocaleScope scope;
    val = std::strtod(text, &end);
  }
  if (end == text || *end != '\0')
    return 0;
  return val;
}

void RyNetPacket::copyFrom(const RyNetPacket *other)
{
  if (other == nullptr || other == this)
    return;
  // Room for the other's bytes and a checksum after them.
  int want = static_cast<int>(other->myLength) + other->myFooterLength;
  if (want > 65535)
    want = 65535;
  if (myMaxLength < want)
    setMaxLength(static_cast<uint16_t>(want));
  myLength = other->myLength;
  myReadLength = other->myReadLength;
  myHeaderLength = other->myHeaderLength;
  myFooterLength = other->myFooterLength;
  myCommand = other->myCommand;
  myAddedFooter = other->myAddedFooter;
  myFinishedLength = other->myFinishedLength;
  myLogText = other->myLogText;
  // Only what the other's length covers: nothing after it was written.
  int n = std::min<int>(other->myLength, other->myMaxLength);
  if (n > myMaxLength)
    n = myMaxLength;
  if (other->myBuf == nullptr || myBuf == nullptr)
    n = 0;
  if (n > 0)
    std::memcpy(myBuf, other->myBuf, static_cast<size_t>(n));
  if (n > myDefinedLength)
    myDefinedLength = static_cast<uint16_t>(n);
  defineUpTo(myLength);
}

RyNetPacket *RyNetPacket::newCompactCopy() const
{
  int size = static_cast<int>(myLength) + FOOTER_LENGTH;
  if (size < HEADER_LENGTH + FOOTER_LENGTH)
    size = HEADER_LENGTH + FOOTER_LENGTH;
  if (size > 65535)
    size = 65535;
  RyNetPacket *copy = new RyNetPacket(static_cast<uint16_t>(size));
  copy->copyFrom(this);
  copy->myTransport = myTransport;
  return copy;
}
