#include "RySoundFile.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "RyLog.h"
#include "RyMathUtil.h"
#include "RyUtil.h"

namespace
{
uint32_t littleEndian(const unsigned char *bytes, int n)
{
  uint32_t value = 0;
  for (int i = n - 1; i >= 0; --i)
    value = (value << 8) | bytes[i];
  return value;
}

void putLittleEndian(unsigned char *bytes, uint32_t value, int n)
{
  for (int i = 0; i < n; ++i)
    bytes[i] = static_cast<unsigned char>(value >> (8 * i));
}
}

RySoundFile::RySoundFile(const char *fileName) : myFileName(fileName != nullptr ? fileName : "")
{
  mySampleRate = 0;
  myChannels = 0;
  myBytesPerSample = 0;
}

RySoundFile::~RySoundFile()
{
  close();
}

void RySoundFile::close()
{
  if (myFile != nullptr)
    fclose(myFile);
  myFile = nullptr;
}

bool RySoundFile::readFailure(const char *kind, const char *detail)
{
  if (strcmp(kind, "format") == 0)
    RyLog::log(RyLog::Terse, "RySoundFile: could not read file \"%s\": Incorrect format (%s)",
               RyLog::escaped(myFileName).c_str(), detail);
  else if (strcmp(kind, "unsupported") == 0)
    RyLog::log(RyLog::Terse, "RySoundFile: could not read file \"%s\": Unsupported format (%s)",
               RyLog::escaped(myFileName).c_str(), detail);
  else
    RyLog::log(RyLog::Terse, "RySoundFile: could not read file \"%s\": %s",
               RyLog::escaped(myFileName).c_str(),
               detail);
  close();
  return false;
}

bool RySoundFile::endOfFile()
{
  RyLog::log(RyLog::Terse, "RySoundFile: could not read file \"%s\": Unexpected end of file",
             RyLog::escaped(myFileName).c_str());
  close();
  return false;
}

bool RySoundFile::readUInt32(uint32_t *value)
{
  unsigned char bytes[4];
  if (fread(bytes, 1, 4, myFile) != 4)
    return false;
  *value = littleEndian(bytes, 4);
  return true;
}

bool RySoundFile::readUInt16(uint16_t *value)
{
  unsigned char bytes[2];
  if (fread(bytes, 1, 2, myFile) != 2)
    return false;
  *value = static_cast<uint16_t>(littleEndian(bytes, 2));
  return true;
}

bool RySoundFile::readTag(char *tag)
{
  return fread(tag, 1, 4, myFile) == 4;
}

// Skips bytes of the file; a length beyond its end is a failure, so that a
// corrupt chunk length cannot send the reader past the end.
bool RySoundFile::skip(uint32_t bytes)
{
  long here = ftell(myFile);
  if (here < 0 || static_cast<long long>(here) + bytes > myFileSize)
    return false;
  return fseek(myFile, static_cast<long>(bytes), SEEK_CUR) == 0;
}

bool RySoundFile::openForReading()
{
  close();
  myFile = RyUtil::openFile(myFileName.c_str(), "rb", true);
  if (myFile == nullptr)
    return readFailure("other", "Could not open file for reading.");
  fseek(myFile, 0, SEEK_END);
  myFileSize = ftell(myFile);
  fseek(myFile, 0, SEEK_SET);

  char tag[4];
  if (fread(tag, 1, 4, myFile) == 0)
    return endOfFile();
  if (memcmp(tag, "RIFF", 4) != 0)
    return readFailure("format", "no RIFF tag");
  uint32_t riffLength = 0;
  if (!readUInt32(&riffLength) || !readTag(tag))
    return endOfFile();
  if (memcmp(tag, "WAVE", 4) != 0)
    return readFailure("format", "file does not have WAVE type");

  bool foundFmt = false, foundData = false;
  while (!foundFmt && !foundData)
  {
    if (!readTag(tag))
      return endOfFile();
    if (memcmp(tag, "fmt ", 4) == 0)
      foundFmt = true;
    else if (memcmp(tag, "data", 4) == 0)
      foundData = true;
    else
    {
      uint32_t length = 0;
      if (!readUInt32(&length))
        return endOfFile();
      RyLog::log(RyLog::Verbose,
                 "RySoundFile: Skipping unrecognized chunk while looking for 'fmt ' (%d bytes): "
                 "'%s'.",
                 static_cast<int>(length), RyLog::escaped(tag, 4).c_str());
      if (!skip(length))
        return endOfFile();
    }
  }

  // The default record: PCM, mono, 44100 Hz, 16-bit.
  unsigned char record[16];
  putLittleEndian(record, 1, 2);
  putLittleEndian(record + 2, 1, 2);
  putLittleEndian(record + 4, 44100, 4);
  putLittleEndian(record + 8, 44100 * 2, 4);
  putLittleEndian(record + 12, 2, 2);
  putLittleEndian(record + 14, 16, 2);
  if (foundFmt)
  {
    uint32_t length = 0;
    if (!readUInt32(&length))
      return endOfFile();
    if (length <= 15)
      RyLog::log(RyLog::Terse, "RySoundFile: Warning: file does not contain enough format "
                               "metadata.");
    else if (length > 16)
      RyLog::log(RyLog::Terse, "RySoundFile: Warning: file contains more format metadata that we "
                               "know about, some of it will be ignored.");
    size_t want = length < 16 ? length : 16;
    if (want > 0 && fread(record, 1, want, myFile) != want)
      return endOfFile();
    if (length > 16)
    {
      RyLog::log(RyLog::Terse, "RySoundFile: Skipping extra %d bytes of fmt chunk.",
                 static_cast<int>(length - 16));
      if (!skip(length - 16))
        return endOfFile();
    }
  }
  else
    RyLog::log(RyLog::Terse, "RySoundFile: Warning: file does not contain format parameters "
                             "before data. Using default format parameters..");

  const uint32_t formatTag = littleEndian(record, 2);
  if (formatTag != 0 && formatTag != 1)
    return readFailure("unsupported", "Only uncompressed data is supported (Code 0 or 1)");
  myChannels = static_cast<uint16_t>(littleEndian(record + 2, 2));
  mySampleRate = littleEndian(record + 4, 4);
  const uint32_t blockAlign = littleEndian(record + 12, 2);
  const uint32_t bits = littleEndian(record + 14, 2);
  if ((blockAlign != 1 && blockAlign != 2 && blockAlign != 4) || myChannels == 0)
    return readFailure("format", "only 8, 16, and 32-bit samples are supported");
  myBytesPerSample = blockAlign / myChannels;
  // A block that does not divide into whole samples of every channel would
  // make every later count wrong.
  if (myBytesPerSample == 0 || myBytesPerSample * myChannels != blockAlign)
    return readFailure("format", "block alignment does not match the channel count");
  if (mySampleRate == 0)
    return readFailure("format", "sample rate is 0");
  RyLog::log(RyLog::Verbose, "RySoundFile: file \"%s\": %d hz; %d channels; %d-bit samples (%d "
                             "bytes) ",
             RyLog::escaped(myFileName).c_str(), static_cast<int>(mySampleRate), myChannels,
             static_cast<int>(bits), static_cast<int>(myBytesPerSample));

  while (!foundData)
  {
    if (!readTag(tag))
      return endOfFile();
    if (memcmp(tag, "data", 4) == 0)
      break;
    uint32_t length = 0;
    if (!readUInt32(&length))
      return endOfFile();
    RyLog::log(RyLog::Verbose,
               "RySoundFile: Skipping unrecognized chunk while searching for 'data' chunk (chunk "
               "length is %d bytes): '%s'.",
               static_cast<int>(length), RyLog::escaped(tag, 4).c_str());
    if (!skip(length))
      return endOfFile();
  }
  if (!readUInt32(&myDataLength))
    return endOfFile();
  myBytesRead = 0;
  myFrames = myDataLength / myBytesPerSample / myChannels;
  return true;
}

int RySoundFile::readSamples(short *out, int count)
{
  if (myFile == nullptr || out == nullptr || count <= 0)
    return 0;
  if (myBytesPerSample != 1 && myBytesPerSample != 2 && myBytesPerSample != 4)
  {
    RyLog::log(RyLog::Terse, "RySoundFile: Internal Error: only 1, 2, and 4 are valid data width "
                             "values, what happened?");
    return 0;
  }
  std::vector<unsigned char> raw(static_cast<size_t>(count) * myBytesPerSample);
  const int n = static_cast<int>(fread(raw.data(), myBytesPerSample, count, myFile));
  if (n > 0)
  {
    myBytesRead += n * myBytesPerSample;
    if (myBytesRead > myDataLength)
      RyLog::log(RyLog::Normal,
                 "RySoundFile: Warning: Have now read %d bytes past reported data length; "
                 "possibly incorrect metadata in file \"%s\"",
                 static_cast<int>(myBytesRead - myDataLength), RyLog::escaped(myFileName).c_str());
  }
  for (int i = 0; i < n; ++i)
  {
    const unsigned char *p = raw.data() + static_cast<size_t>(i) * myBytesPerSample;
    switch (myBytesPerSample)
    {
    case 2:
      out[i] = static_cast<short>(littleEndian(p, 2));
      break;
    case 4:
      out[i] = static_cast<short>(static_cast<int32_t>(littleEndian(p, 4)) / 2147483648.0 * 32768);
      break;
    default:
      // Unsigned 8-bit samples centred on 128, scaled to the full range.
      out[i] = static_cast<short>((static_cast<int>(p[0]) - 128) * 256);
      break;
    }
  }
  return n;
}

bool RySoundFile::writeBytes(const void *data, size_t size, const char *part)
{
  if (myFile != nullptr && fwrite(data, 1, size, myFile) == size)
    return true;
  RyLog::log(RyLog::Terse, "RySoundFile: could not write %s to file \"%s\".", part,
             RyLog::escaped(myFileName).c_str());
  close();
  return false;
}

bool RySoundFile::writeUInt32At(uint32_t offset, uint32_t value, const char *part)
{
  unsigned char bytes[4];
  putLittleEndian(bytes, value, 4);
  if (myFile == nullptr || fseek(myFile, offset, SEEK_SET) != 0)
    return writeBytes(nullptr, 1, part);
  return writeBytes(bytes, 4, part);
}

bool RySoundFile::openForWriting(uint16_t sampleRate, uint16_t channels)
{
  close();
  myFile = RyUtil::openFile(myFileName.c_str(), "wb", true);
  if (myFile == nullptr)
    return readFailure("other", "Could not open new file for writing.");
  unsigned char zero[4] = {0, 0, 0, 0};
  if (!writeBytes("RIFF", 4, "RIFF header"))
    return false;
  myRiffLengthOffset = static_cast<uint32_t>(ftell(myFile));
  if (!writeBytes(zero, 4, "file len header") || !writeBytes("WAVE", 4, "WAVE header") ||
      !writeBytes("fmt ", 4, "fmt chunk header"))
    return false;
  unsigned char length[4];
  putLittleEndian(length, 16, 4);
  if (!writeBytes(length, 4, "fmt len header"))
    return false;
  unsigned char record[16];
  putLittleEndian(record, 1, 2);
  putLittleEndian(record + 2, channels, 2);
  putLittleEndian(record + 4, sampleRate, 4);
  putLittleEndian(record + 8, static_cast<uint32_t>(sampleRate) * channels * 2, 4);
  putLittleEndian(record + 12, static_cast<uint32_t>(channels) * 2, 2);
  putLittleEndian(record + 14, 16, 2);
  if (!writeBytes(record, 16, "fmt data") || !writeBytes("data", 4, "data header"))
    return false;
  myDataLengthOffset = static_cast<uint32_t>(ftell(myFile));
  if (!writeBytes(zero, 4, "data len header"))
    return false;
  myDataEnd = static_cast<uint32_t>(ftell(myFile));
  myDataLengthWritten = 0;
  mySampleRate = sampleRate;
  myChannels = channels;
  myBytesPerSample = 2;
  myRiffLength = myDataEnd - 8;
  return writeUInt32At(myRiffLengthOffset, myRiffLength, "file len header");
}

bool RySoundFile::writeSamples(const short *samples, int count)
{
  if (myFile == nullptr || samples == nullptr || count < 0 ||
      fseek(myFile, myDataEnd, SEEK_SET) != 0)
    return writeBytes(nullptr, 1, "");
  std::vector<unsigned char> bytes(static_cast<size_t>(count) * 2);
  for (int i = 0; i < count; ++i)
    putLittleEndian(bytes.data() + 2 * i, static_cast<uint16_t>(samples[i]), 2);
  if (count > 0 && !writeBytes(bytes.data(), bytes.size(), ""))
    return false;
  myDataEnd += count * 2;
  myDataLengthWritten += count * 2;
  myRiffLength += count * 2;
  return writeUInt32At(myDataLengthOffset, myDataLengthWritten, "") &&
         writeUInt32At(myRiffLengthOffset, myRiffLength, "") && fflush(myFile) == 0;
}

bool RySoundFile::process(RyRetFunctor2<bool, short *, int> *callback, int frameSize,
                          int sampleRate, int channels)
{
  if (myFile == nullptr || callback == nullptr || frameSize <= 0 || sampleRate <= 0)
    return false;
  if (static_cast<int>(mySampleRate) < sampleRate)
  {
    RyLog::log(RyLog::Terse, "RySoundFile internal error: Converting from a lower sampling rate "
                             "to a higher rate is not yet implemented.");
    return false;
  }
  if (channels != 1)
    return false;
  const int fileChannels = myChannels;
  // Output sample k comes from source frame round(k * ratio), counted over
  // the whole file, so a ratio that is not a whole number (44100 to 16000)
  // resamples evenly instead of dropping the end of every chunk.
  const double ratio = static_cast<double>(mySampleRate) / sampleRate;
  const int readFrames = static_cast<int>(std::ceil(ratio * frameSize)) + 1;
  std::vector<short> source;   // interleaved frames from sourceStart on
  long long sourceStart = 0;
  bool atEnd = false;
  std::vector<short> frame(frameSize);
  std::vector<short> block(static_cast<size_t>(readFrames) * fileChannels);
  long long k = 0;
  while (true)
  {
    int newn = 0;
    for (; newn < frameSize; ++newn, ++k)
    {
      const long long r = RyMathUtil::roundToInt(k * ratio);
      while (!atEnd && r >= sourceStart + static_cast<long long>(source.size()) / fileChannels)
      {
        // Drop what no later output needs, then read on.
        const long long keep = std::max(0LL, r - sourceStart);
        const long long dropFrames =
          std::min<long long>(keep, static_cast<long long>(source.size()) / fileChannels);
        source.erase(source.begin(), source.begin() + dropFrames * fileChannels);
        sourceStart += dropFrames;
        const int n = readSamples(block.data(), static_cast<int>(block.size()));
        const int whole = n / fileChannels * fileChannels;
        if (whole <= 0)
          atEnd = true;
        else
          source.insert(source.end(), block.begin(), block.begin() + whole);
      }
      if (r >= sourceStart + static_cast<long long>(source.size()) / fileChannels)
        break;
      const short *s = source.data() + (r - sourceStart) * fileChannels;
      if (fileChannels == 1)
        frame[newn] = s[0];
      else
      {
        int sum = 0;
        for (int c = 0; c < fileChannels; ++c)
          sum += s[c];
        frame[newn] = static_cast<short>(static_cast<float>(sum) / fileChannels);
      }
    }
    if (newn == 0)
      return true;
    if (!callback->invokeWithResult(frame.data(), newn))
    {
      RyLog::log(RyLog::Verbose,
                 "RySoundFile::process: Error processing file data: callback returned false.");
      return false;
    }
    if (newn < frameSize)
      return true;
  }
}
