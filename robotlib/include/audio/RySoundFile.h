#ifndef RYSOUNDFILE_H
#define RYSOUNDFILE_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "RyFunctor.h"

/// Reads uncompressed WAV (RIFF) files of 8, 16 or 32-bit samples as 16-bit
/// samples, delivers them as mono frames at a lower sample rate, and writes
/// 16-bit PCM WAV files.  One object either reads or writes.
///
/// Every header and write failure is logged and closes the file.
class RySoundFile
{
public:
  explicit RySoundFile(const char *fileName);
  ~RySoundFile();
  RySoundFile(const RySoundFile &) = delete;
  RySoundFile &operator=(const RySoundFile &) = delete;

  bool openForReading();
  bool openForWriting(uint16_t sampleRate, uint16_t channels);
  bool writeSamples(const short *samples, int count);
  /// Up to count samples converted to 16 bits; 0 at the end.
  int readSamples(short *out, int count);
  /// Delivers the file as mono frames of at most frameSize samples at
  /// sampleRate (not above the file's rate) to the callback.
  bool process(RyRetFunctor2<bool, short *, int> *callback, int frameSize, int sampleRate,
               int channels = 1);

  uint32_t getSampleRate() const { return mySampleRate; }
  uint16_t getChannels() const { return myChannels; }
  uint32_t getNumSamples() const { return myChannels * myFrames; }
  uint32_t getBytesPerSample() const { return myBytesPerSample; }
  uint32_t getDataLength() const { return myDataLength; }
  static int getSampleScale() { return 32768; }
  const char *getFileName() const { return myFileName.c_str(); }
  void close();

private:
  bool readFailure(const char *kind, const char *detail);
  bool endOfFile();
  bool readUInt32(uint32_t *value);
  bool readUInt16(uint16_t *value);
  bool readTag(char *tag);
  bool skip(uint32_t bytes);
  bool writeUInt32At(uint32_t offset, uint32_t value, const char *part);
  bool writeBytes(const void *data, size_t size, const char *part);

  FILE *myFile = nullptr;
  uint32_t mySampleRate = 44100;
  uint16_t myChannels = 1;
  uint32_t myFrames = 0;
  std::string myFileName;
  uint32_t myBytesPerSample = 2;
  uint32_t myDataLength = 0;
  uint32_t myBytesRead = 0;
  uint32_t myDataEnd = 0;
  uint32_t myRiffLength = 0;
  uint32_t myRiffLengthOffset = 4;
  uint32_t myDataLengthWritten = 0;
  uint32_t myDataLengthOffset = 40;
  long myFileSize = 0;
};

#endif
