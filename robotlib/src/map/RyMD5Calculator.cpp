#include "RyMD5Calculator.h"

#include "RyLog.h"
#include "RyTime.h"
#include "RyUtil.h"

#include <climits>
#include <cstdio>
#include <cstring>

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

  RyMD5Calculator calculator;
  char line[10000];
  while (fgets(line, sizeof(line), file) != nullptr)
    calculator.append(line);
  // A read error (a directory opens but cannot be read) is not the checksum
  // of an empty file.
  const bool readFailed = ferror(file) != 0;
  fclose(file);
  if (readFailed)
  {
    RyLog::log(RyLog::Normal, "RyMD5Calculator::calculateChecksum(%s) could not read the file",
               fileName);
    return false;
  }

  if (digestBuffer != nullptr && bufferSize > 0)
  {
    std::memset(digestBuffer, 0, bufferSize);
    std::memcpy(digestBuffer, calculator.getDigest(),
                bufferSize < DIGEST_SIZE ? bufferSize : DIGEST_SIZE);
  }
  RyLog::log(RyLog::Normal, "RyMD5Calculator::calculateChecksum(%s) took %i msecs", fileName,
             started.msecSince());
  return true;
}
