/*
 * Digests text either line by line through append(), which also hands the line to an optional
 * functor, or a whole file through calculateChecksum(). getDigest() closes the digest, after which
 * append() only forwards until restart() opens a new one. The file functions work on a calculator
 * of their own, cutting the file into line pieces before digesting it.
 */
#include "RyMD5Calculator.h"

#include "RyLog.h"
#include "RyTime.h"
#include "RyUtil.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include <unistd.h>

const size_t RyMD5Calculator::DIGEST_SIZE;
const size_t RyMD5Calculator::HEX_TEXT_SIZE;

RyMD5Calculator::RyMD5Calculator(RyFunctor1<const char *> *forwardFunctor)
  : myLineFunctor(this, &RyMD5Calculator::append), myForwardFunctor(forwardFunctor)
{
  myLineFunctor.setName("RyMD5Calculator::append");
  restart();
}

void RyMD5Calculator::restart()
{
  md5_init(&myState);
  std::memset(myDigest, 0, sizeof(myDigest));
  myFinished = false;
}

// The text goes in as it stands: no line end is added, and the closing NUL is not digested.
void RyMD5Calculator::append(const char *line)
{
  if (line == nullptr)
  {
    RyLog::log(RyLog::Terse, "RyMD5Calculator::append cannot append null string");
    return;
  }
  if (!myFinished)
  {
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(line);
    size_t left = std::strlen(line);
    // The digest takes counts of at most INT32_MAX bytes at a time.
    while (left > 0)
    {
      const size_t piece = left > INT32_MAX ? static_cast<size_t>(INT32_MAX) : left;
      md5_append(&myState, bytes, static_cast<int32_t>(piece));
      bytes += piece;
      left -= piece;
    }
  }
  if (myForwardFunctor != nullptr)
    myForwardFunctor->invoke(line);
}

// The first call finishes the digest and later ones return the same bytes, since finishing again
// would digest more padding. The pointer is to this object's own array, which restart() clears.
const unsigned char *RyMD5Calculator::getDigest()
{
  if (!myFinished)
  {
    md5_finish(&myState, myDigest);
    myFinished = true;
  }
  return myDigest;
}

void RyMD5Calculator::toHexText(const unsigned char *bytes, size_t byteCount, char *buffer,
                                size_t bufferSize)
{
  if (bytes == nullptr || buffer == nullptr || bufferSize == 0)
    return;
  std::memset(buffer, 0, bufferSize);
  // A byte takes two digits plus room for the NUL, and one that does not fit is left out whole: 0a
  // ff needs 5 characters, and a buffer of 4 gets "0a".
  for (size_t i = 0; i < byteCount && 2 * i + 3 <= bufferSize; ++i)
    snprintf(buffer + 2 * i, 3, "%02x", bytes[i]);
  buffer[bufferSize - 1] = '\0';
}

bool RyMD5Calculator::calculateChecksum(const char *fileName, unsigned char *digestBuffer,
                                        size_t bufferSize)
{
  const RyTime started;
  if (RyUtil::isEmptyText(fileName))
    return false;
  FILE *file = RyUtil::openFile(fileName, "r", true);
  if (file == nullptr)
    return false;
  const bool isRead = calculateChecksumOf(fileno(file), digestBuffer, bufferSize);
  fclose(file);
  if (!isRead)
  {
    RyLog::log(RyLog::Normal, "RyMD5Calculator::calculateChecksum(%s) could not read the file",
               RyLog::escaped(fileName).c_str());
    return false;
  }
  RyLog::log(RyLog::Normal, "RyMD5Calculator::calculateChecksum(%s) took %i msecs",
             RyLog::escaped(fileName).c_str(), started.msecSince());
  return true;
}

bool RyMD5Calculator::calculateChecksumOf(int fd, unsigned char *digestBuffer, size_t bufferSize)
{
  if (fd < 0)
    return false;
  // The text as the lines of a line buffer of LINE_PIECE bytes take it (a
  // line is cut into pieces that long), each piece up to a NUL byte it may
  // hold, as a map's lines enter its checksum.
  constexpr size_t LINE_PIECE = 9999;
  RyMD5Calculator calculator;
  std::vector<char> buffer(1 << 16);
  off_t offset = 0;
  size_t pieceLength = 0;
  bool isPieceCut = false;
  for (;;)
  {
    // pread() with an offset kept here starts at the beginning of the file and leaves the
    // descriptor's own position alone.
    const ssize_t got = pread(fd, buffer.data(), buffer.size(), offset);
    if (got < 0 && errno == EINTR)
      continue;
    // A read error (a directory opens but cannot be read) is not the
    // checksum of an empty file.
    if (got < 0)
      return false;
    if (got == 0)
      break;
    offset += got;
    const char *at = buffer.data();
    const char *end = at + got;
    while (at < end)
    {
      // pieceLength and isPieceCut outlive a read, so a line split across two buffers is cut like
      // any other. A line of 12000 bytes gives pieces of 9999 and 2001; a NUL in the first drops
      // the rest of that piece, and digesting resumes with the second.
      const char *pieceEnd = at + std::min<size_t>(static_cast<size_t>(end - at),
                                                    LINE_PIECE - pieceLength);
      const void *newline = std::memchr(at, '\n', static_cast<size_t>(pieceEnd - at));
      if (newline != nullptr)
        pieceEnd = static_cast<const char *>(newline) + 1;
      if (!isPieceCut)
      {
        const void *nul = std::memchr(at, '\0', static_cast<size_t>(pieceEnd - at));
        const char *textEnd = nul != nullptr ? static_cast<const char *>(nul) : pieceEnd;
        if (textEnd > at)
          md5_append(&calculator.myState, reinterpret_cast<const uint8_t *>(at),
                     static_cast<int32_t>(textEnd - at));
        isPieceCut = nul != nullptr;
      }
      pieceLength += static_cast<size_t>(pieceEnd - at);
      at = pieceEnd;
      if (newline != nullptr || pieceLength == LINE_PIECE)
      {
        pieceLength = 0;
        isPieceCut = false;
      }
    }
  }
  // A short buffer gets the leading digest bytes, a long one zeros after them. Without a buffer
  // the call still tells whether the file could be read.
  if (digestBuffer != nullptr && bufferSize > 0)
  {
    std::memset(digestBuffer, 0, bufferSize);
    std::memcpy(digestBuffer, calculator.getDigest(),
                bufferSize < DIGEST_SIZE ? bufferSize : DIGEST_SIZE);
  }
  return true;
}
