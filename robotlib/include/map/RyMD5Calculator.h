#ifndef RYMD5CALCULATOR_H
#define RYMD5CALCULATOR_H

#include "RyFunctor.h"
#include "md5.h"

#include <cstddef>

/// A line functor that feeds every line handed to it into an MD5 digest and
/// then passes it on to a forward functor, so that a map file's checksum is
/// computed while its lines pass between the file and the map.
class RyMD5Calculator
{
public:
  static const size_t DIGEST_SIZE = 16;
  /// 32 lower-case hexadecimal digits and the terminator.
  static const size_t HEX_TEXT_SIZE = 33;

  explicit RyMD5Calculator(RyFunctor1<const char *> *forwardFunctor = nullptr);
  RyMD5Calculator(const RyMD5Calculator &) = delete;
  RyMD5Calculator &operator=(const RyMD5Calculator &) = delete;

  /// Adds the line's bytes (no line end added) to the digest, then forwards
  /// the line. Once the digest is finished, lines are only forwarded.
  void append(const char *line);
  /// The 16 digest bytes; the first call after construction or restart()
  /// finishes and freezes the digest.
  const unsigned char *getDigest();
  /// Starts a new digest.
  void restart();

  /// This calculator as a line functor.
  RyFunctor1<const char *> *getLineFunctor() { return &myLineFunctor; }
  RyFunctor1<const char *> *getForwardFunctor() const { return myForwardFunctor; }
  void setForwardFunctor(RyFunctor1<const char *> *forwardFunctor) { myForwardFunctor = forwardFunctor; }

  /// Writes the bytes as lower-case hexadecimal digits, as many as fit with
  /// the terminator; the buffer is zeroed first.
  static void toHexText(const unsigned char *bytes, size_t byteCount, char *buffer,
                        size_t bufferSize);
  /// The checksum of a file's text, read line by line, into digestBuffer
  /// (zeroed first, at most 16 bytes). False when the file cannot be read.
  static bool calculateChecksum(const char *fileName, unsigned char *digestBuffer,
                                size_t bufferSize);
  /// As calculateChecksum, of the file open on the descriptor, from its
  /// start (the descriptor is left open, at the offset it had).
  static bool calculateChecksumOf(int fd, unsigned char *digestBuffer, size_t bufferSize);

private:
  RyFunctor1C<RyMD5Calculator, const char *> myLineFunctor;
  RyFunctor1<const char *> *myForwardFunctor;
  md5_state myState;
  unsigned char myDigest[DIGEST_SIZE];
  bool myFinished = false;
};

#endif
