#ifndef RYMAPFILEIDENTITY_H
#define RYMAPFILEIDENTITY_H

#include <ctime>
#include <string>
#include <vector>

class RyNetPacket;

/// The identity of one version of a map file ("map ID"): where it comes
/// from, its file name, its MD5 checksum, its size and its modification time.
/// An identity is null when both source and file name are empty.
class RyMapFileIdentity
{
public:
  RyMapFileIdentity() = default;
  /// A null text becomes empty; the checksum is copied.
  RyMapFileIdentity(const char *source, const char *fileName, const unsigned char *checksum,
                    int checksumLength, int size, time_t timestamp);
  RyMapFileIdentity(const RyMapFileIdentity &other) = default;
  RyMapFileIdentity &operator=(const RyMapFileIdentity &other) = default;
  virtual ~RyMapFileIdentity() = default;

  const char *getSource() const { return mySource.c_str(); }
  void setSource(const char *source) { mySource = source ? source : ""; }
  const char *getFileName() const { return myFileName.c_str(); }
  void setFileName(const char *fileName) { myFileName = fileName ? fileName : ""; }

  /// The checksum bytes, null when there are none.
  const unsigned char *getChecksum() const;
  int getChecksumLength() const { return static_cast<int>(myChecksum.size()); }
  /// Keeps a copy of the bytes (none when length is 0).
  void setChecksum(const unsigned char *checksum, int length);
  /// The checksum as hexadecimal text, null when there is none.
  const char *getDisplayChecksum() const;

  int getSize() const { return mySize; }
  void setSize(int size) { mySize = size; }
  /// Modification time in seconds since the epoch; -1 means unknown and
  /// matches any time in comparisons.
  time_t getTimestamp() const { return myTimestamp; }
  void setTimestamp(time_t timestamp) { myTimestamp = timestamp; }

  bool isNull() const { return mySource.empty() && myFileName.empty(); }
  void clear();

  /// Same size, time (or either unknown), checksum, and source and file name
  /// without regard to case.
  bool operator==(const RyMapFileIdentity &other) const;
  bool operator!=(const RyMapFileIdentity &other) const { return !(*this == other); }
  /// As operator== without comparing the sources.
  bool matchesFile(const RyMapFileIdentity &other) const;
  /// As matchesFile, but the checksums are compared only when both
  /// identities have one: a peer that sends none is judged by file name,
  /// size and time.
  bool matchesFileWhereKnown(const RyMapFileIdentity &other) const;
  /// Sources and file names equal without regard to case.
  bool isSameSourceAndName(const RyMapFileIdentity &other) const;

  /// Logs the identity at Normal, after prefix when one is given.
  void log(const char *prefix) const;

  /// The identity of the file as it is on disk (the source is kept). An
  /// empty name gives a cleared identity and true.
  static bool createFromFile(const char *fileName, RyMapFileIdentity *identity);

  /// Appends the identity's packet form: source and file name as texts, the
  /// checksum length and bytes, the size and the time.  False only without
  /// a packet.
  static bool writeToPacket(const RyMapFileIdentity &identity, RyNetPacket *packet);
  /// Replaces the identity by the one read from the packet.  Texts are cut
  /// to 511 characters; a checksum longer than what remains of the packet
  /// is not read and leaves the packet invalid.  False only without a
  /// packet or identity.
  static bool readFromPacket(RyNetPacket *packet, RyMapFileIdentity *identity);

private:
  bool sameFileData(const RyMapFileIdentity &other, bool checksumWhereKnown = false) const;

  std::string mySource;
  std::string myFileName;
  std::vector<unsigned char> myChecksum;
  /// Built on first request.
  mutable std::string myDisplayChecksum;
  int mySize = 0;
  time_t myTimestamp = 0;
};

#endif
