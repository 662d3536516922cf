#ifndef KWEMAPSCANFILEHEADER_H
#define KWEMAPSCANFILEHEADER_H

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>

#include "RyFunctor.h"

class RyArgumentBuilder;
class RyFileParser;

/// Reads the header of a robot's laser-scan log (".2d") and answers whether
/// the file is a scan log at all and which location types it records.
///
/// The header is the lines before the first scan or odometry record (a
/// line whose keyword is "time:", "robot:" or "scan1Id:"); it is valid when
/// a "LaserOdometryLog" line stands in it.  "locationTypes:" lines list
/// location-type names; "version:", "sick1pose:", "sick1conf:", "LogInfo:"
/// and "LogInfoStrip:" are accepted and ignored; other keywords are
/// skipped.  Keywords match without regard to case, ";" and "#" start
/// comments, carriage returns are dropped.
///
/// The reader is bounded whatever the file holds: a header line longer than
/// MAX_LINE_LENGTH characters, a header that has not ended after
/// MAX_HEADER_BYTES bytes and more than MAX_LOCATION_TYPES location types
/// each end the reading with an error (getError), so that a damaged or
/// foreign file never costs more than a little memory and time.
///
/// Plain C++ (no Qt), so that it can be exercised on its own.
class KwEMapScanFileHeader
{
public:
  /// Lines are read into a buffer of this size, terminator included.
  static constexpr int LINE_BUFFER_SIZE = 10000;
  static constexpr int MAX_LINE_LENGTH = LINE_BUFFER_SIZE - 1;
  static constexpr size_t MAX_HEADER_BYTES = 4 * 1024 * 1024;
  static constexpr size_t MAX_LOCATION_TYPES = 1024;

  /// A null name is kept as an empty one.
  explicit KwEMapScanFileHeader(const char *fileName);
  KwEMapScanFileHeader(const KwEMapScanFileHeader &) = delete;
  KwEMapScanFileHeader &operator=(const KwEMapScanFileHeader &) = delete;
  virtual ~KwEMapScanFileHeader();

  /// Reads the header afresh; true when it is a valid scan-log header.
  /// After false, getError() says why.
  virtual bool load();
  virtual const char *getFileName();
  /// Whether the header lists the location type (without regard to case);
  /// false for null.
  virtual bool hasLocationType(const char *name);
  /// Forgets what an earlier load() read.
  virtual void clear();

  /// Why the last load() failed, in a sentence; empty after a success.
  const std::string &getError() const { return myError; }
  size_t getLocationTypeCount() const { return myLocationTypes.size(); }

  virtual bool handleLaserOdometryLog(RyArgumentBuilder *arg);
  virtual bool handleLocationTypes(RyArgumentBuilder *arg);
  virtual bool handleIgnoredKeyword(RyArgumentBuilder *arg);
  virtual bool handleEndOfHeader(RyArgumentBuilder *arg);

protected:
  struct NoCaseLess
  {
    bool operator()(const std::string &a, const std::string &b) const;
  };
  using Handler = RyRetFunctor1C<bool, KwEMapScanFileHeader, RyArgumentBuilder *>;

  /// One line into buffer (at most MAX_LINE_LENGTH characters and the
  /// terminator); *length is its length including a newline.  False at the
  /// end of the file; *isTooLong when the line does not fit.
  bool readLine(std::FILE *file, char *buffer, size_t *length, bool *isTooLong);
  bool readHeader(std::FILE *file);

  std::string myFileName;
  std::string myLogType;
  std::map<std::string, bool, NoCaseLess> myLocationTypes;
  RyFileParser *myParser;
  Handler myLaserOdometryLogCB;
  Handler myLocationTypesCB;
  Handler myIgnoredKeywordCB;
  Handler myEndOfHeaderCB;
  std::string myError;
  bool myIsHeaderEnded = false;
};

#endif // KWEMAPSCANFILEHEADER_H
