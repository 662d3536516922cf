/*
 * Holds what identifies a map file (source, name, size, modification time and checksum bytes) and
 * fills it from a file on disk or from a network packet. Two identities are compared through one
 * shared helper, sameFileData(), which the equality operator and the two file-matching methods
 * call with different strictness. The checksum's hex text is a cache built on demand from the
 * bytes, so code that changes the bytes must also empty the text.
 */
#include "RyMapFileIdentity.h"

#include "RyLog.h"
#include "RyMD5Calculator.h"
#include "RyNetPacket.h"
#include "RyUtil.h"

#include <climits>
#include <cstring>
#include <sys/stat.h>

RyMapFileIdentity::RyMapFileIdentity(const char *source, const char *fileName,
                                     const unsigned char *checksum, int checksumLength,
                                     int size, time_t timestamp)
  : mySource(source ? source : ""),
    myFileName(fileName ? fileName : ""),
    mySize(size),
    myTimestamp(timestamp)
{
  setChecksum(checksum, checksumLength);
}

// An empty checksum is reported as null, so callers test the pointer rather than a length.
const unsigned char *RyMapFileIdentity::getChecksum() const
{
  return myChecksum.empty() ? nullptr : myChecksum.data();
}

void RyMapFileIdentity::setChecksum(const unsigned char *checksum, int length)
{
  // Dropping the cached text here makes getDisplayChecksum() rebuild it; otherwise it would go on
  // returning the old checksum's hex.
  myDisplayChecksum.clear();
  if (checksum == nullptr || length <= 0)
    myChecksum.clear();
  else
    myChecksum.assign(checksum, checksum + length);
}

// Builds the hex text on the first call and reuses it afterwards. The returned pointer refers to a
// member string, so it must not be used after setChecksum(), clear() or the object's destruction.
const char *RyMapFileIdentity::getDisplayChecksum() const
{
  if (myChecksum.empty())
    return nullptr;
  if (myDisplayChecksum.empty())
  {
    char text[RyMD5Calculator::HEX_TEXT_SIZE];
    RyMD5Calculator::toHexText(myChecksum.data(), myChecksum.size(), text, sizeof(text));
    myDisplayChecksum = text;
  }
  return myDisplayChecksum.c_str();
}

void RyMapFileIdentity::clear()
{
  mySource.clear();
  myFileName.clear();
  myChecksum.clear();
  myDisplayChecksum.clear();
  mySize = 0;
  // Zero compares as an ordinary time in sameFileData(); the value that matches any time is -1.
  myTimestamp = 0;
}

// A timestamp of -1 on either side matches any time, so matching is not transitive: times 100 and
// 200 both match -1 but not each other. Size must always agree, and names are compared without
// regard to case.
bool RyMapFileIdentity::sameFileData(const RyMapFileIdentity &other,
                                     bool checksumWhereKnown) const
{
  // Two empty checksums are equal. An empty one against a filled one agrees only when
  // checksumWhereKnown is set.
  const bool checksumsAgree = myChecksum == other.myChecksum ||
                              (checksumWhereKnown && (myChecksum.empty() || other.myChecksum.empty()));
  return mySize == other.mySize &&
         (myTimestamp == other.myTimestamp || myTimestamp == -1 || other.myTimestamp == -1) &&
         RyUtil::compareNoCase(myFileName, other.myFileName) == 0 && checksumsAgree;
}

bool RyMapFileIdentity::operator==(const RyMapFileIdentity &other) const
{
  return sameFileData(other) && RyUtil::compareNoCase(mySource, other.mySource) == 0;
}

bool RyMapFileIdentity::matchesFile(const RyMapFileIdentity &other) const
{
  return sameFileData(other);
}

bool RyMapFileIdentity::matchesFileWhereKnown(const RyMapFileIdentity &other) const
{
  return sameFileData(other, true);
}

bool RyMapFileIdentity::isSameSourceAndName(const RyMapFileIdentity &other) const
{
  // Size, time and checksum are left out, so a changed copy of a map under the same source and
  // name still matches.
  return RyUtil::compareNoCase(mySource, other.mySource) == 0 &&
         RyUtil::compareNoCase(myFileName, other.myFileName) == 0;
}

void RyMapFileIdentity::log(const char *prefix) const
{
  char timeText[500];
  std::strcpy(timeText, "NULL");
  struct tm local;
  if (myTimestamp != -1 && RyUtil::localTime(myTimestamp, &local))
  {
    // When strftime() returns 0 the buffer's contents are unspecified, so "NULL" has to be copied
    // in again.
    if (strftime(timeText, sizeof(timeText), "%c", &local) == 0)
      std::strcpy(timeText, "NULL");
  }
  const char *checksum = getDisplayChecksum();
  const bool hasPrefix = !RyUtil::isEmptyText(prefix);
  // The names may be a peer's text.
  RyLog::log(RyLog::Normal, "%s%smap %s %s%s checksum = \"%s\" size = %i  time = %s",
             hasPrefix ? prefix : "", hasPrefix ? " " : "", RyLog::escaped(myFileName).c_str(),
             mySource.empty() ? "" : "source ", RyLog::escaped(mySource).c_str(),
             checksum ? checksum : "", mySize, timeText);
}

// An empty file name counts as success and gives a cleared identity, while a failed stat() or
// checksum clears it and returns false. On success the source keeps its earlier value, since only
// the other four fields are set.
bool RyMapFileIdentity::createFromFile(const char *fileName, RyMapFileIdentity *identity)
{
  if (identity == nullptr)
  {
    RyLog::log(RyLog::Normal, "Cannot create null map ID");
    return false;
  }
  if (RyUtil::isEmptyText(fileName))
  {
    RyLog::log(RyLog::Verbose, "Returning null map ID for null file name");
    identity->clear();
    return true;
  }
  struct stat st;
  if (stat(fileName, &st) != 0)
  {
    RyLog::log(RyLog::Normal, "Map file %s not not found", RyLog::escaped(fileName).c_str());
    identity->clear();
    return false;
  }
  unsigned char checksum[RyMD5Calculator::DIGEST_SIZE];
  if (!RyMD5Calculator::calculateChecksum(fileName, checksum, sizeof(checksum)))
  {
    RyLog::log(RyLog::Normal, "Error calculating checksum for map file %s",
               RyLog::escaped(fileName).c_str());
    identity->clear();
    return false;
  }
  identity->setFileName(fileName);
  identity->setChecksum(checksum, static_cast<int>(sizeof(checksum)));
  // Sizes above INT_MAX are capped: a 3 GiB file is stored as 2147483647, so files beyond the cap
  // are told apart by the other fields.
  identity->setSize(st.st_size > INT_MAX ? INT_MAX : static_cast<int>(st.st_size));
  identity->setTimestamp(st.st_mtime);
  return true;
}

// The field order and widths must stay in step with readFromPacket(): source, name, checksum
// length, checksum bytes, size, time. With no checksum, a length of 0 is followed directly by the
// size.
bool RyMapFileIdentity::writeToPacket(const RyMapFileIdentity &identity, RyNetPacket *packet)
{
  if (packet == nullptr)
    return false;
  packet->writeString(identity.mySource.c_str());
  packet->writeString(identity.myFileName.c_str());
  packet->writeUInt32(static_cast<uint32_t>(identity.myChecksum.size()));
  if (!identity.myChecksum.empty())
    packet->dataToBuf(identity.myChecksum.data(), static_cast<int>(identity.myChecksum.size()));
  packet->writeUInt32(static_cast<uint32_t>(identity.mySize));
  packet->writeInt32(static_cast<int32_t>(identity.myTimestamp));
  return true;
}

bool RyMapFileIdentity::readFromPacket(RyNetPacket *packet, RyMapFileIdentity *identity)
{
  if (packet == nullptr || identity == nullptr)
    return false;
  char source[512];
  char fileName[512];
  packet->bufToStr(source, sizeof(source));
  packet->bufToStr(fileName, sizeof(fileName));
  // Backslashes become slashes so that "maps\a.map" and "maps/a.map" compare equal; the source is
  // left as received.
  for (char *c = fileName; *c != '\0'; c++)
    if (*c == '\\')
      *c = '/';

  // These defaults remain in the result when the checksum length is rejected below.
  std::vector<unsigned char> checksum;
  int size = 0;
  time_t timestamp = 0;
  const uint32_t checksumLength = packet->readUInt32();
  const int remaining = static_cast<int>(packet->getDataLength()) -
                        static_cast<int>(packet->getDataReadLength());
  if (remaining >= 0 && checksumLength > static_cast<uint32_t>(remaining))
  {
    // A length beyond the packet's end: nothing more of this identity can
    // be trusted, and the packet is left invalid for its reader to see.
    RyLog::log(RyLog::Normal,
               "RyMapFileIdentity::readFromPacket() checksum length %u exceeds the %i bytes left",
               static_cast<unsigned int>(checksumLength), remaining);
    // Asking for one byte more than is left makes the check fail: with 10 bytes left and a length
    // of 16, it asks for 11.
    packet->canRead(remaining + 1);
  }
  else
  {
    if (checksumLength > 0)
    {
      checksum.resize(checksumLength);
      packet->bufToData(checksum.data(), static_cast<int>(checksumLength));
    }
    size = static_cast<int>(packet->readUInt32());
    timestamp = static_cast<time_t>(packet->readInt32());
  }
  *identity = RyMapFileIdentity(source, fileName, checksum.empty() ? nullptr : checksum.data(),
                                static_cast<int>(checksum.size()), size, timestamp);
  // True is also returned after a rejected length, with source and name filled in, so the caller
  // must check the packet's validity as well.
  return true;
}
