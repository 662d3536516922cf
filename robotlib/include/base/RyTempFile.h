#ifndef RYTEMPFILE_H
#define RYTEMPFILE_H

#include <ctime>
#include <string>

/// A file written beside its target under a temporary name (created
/// exclusively, never through a link) and renamed over the target only when
/// everything was written and flushed: until then, and after a failure or
/// abandon, the old target stays as it was.
///
/// Used by one thread at a time. The destructor abandons an uncommitted file.
class RyTempFile
{
public:
  RyTempFile() = default;
  ~RyTempFile();
  RyTempFile(const RyTempFile &) = delete;
  RyTempFile &operator=(const RyTempFile &) = delete;

  /// Creates the temporary file beside target; false (errno kept) when the
  /// directory does not take it. An open file is abandoned first.
  bool open(const char *target);
  bool isOpen() const { return myFd >= 0; }
  /// Writes all of the bytes; false on any error (the file is then bad and
  /// commit fails).
  bool write(const void *data, size_t length);
  /// Flushes, closes and renames the file into place; with a timestamp of 0
  /// or more it also becomes the file's modification time. False (and the
  /// temporary file removed) when anything failed.
  bool commit(time_t timestamp = -1);
  /// Closes and removes the temporary file; the target is untouched.
  void abandon();
  const std::string &getTarget() const { return myTarget; }
  const std::string &getTempName() const { return myTempName; }
  /// The errno of the first failure (0 when none).
  int getError() const { return myError; }

protected:
  int myFd = -1;
  bool myFailed = false;
  int myError = 0;
  std::string myTarget;
  std::string myTempName;
};

#endif
