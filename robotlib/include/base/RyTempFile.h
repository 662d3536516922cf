#ifndef RYTEMPFILE_H
#define RYTEMPFILE_H

#include <ctime>
#include <string>

#include <fcntl.h>

/// A file written beside its target under a temporary name (created
/// exclusively, never through a link) and renamed over the target only when
/// everything was written and flushed: until then, and after a failure or
/// abandon, the old target stays as it was.
///
/// The temporary name is "." + the target's name + ".part." + six letters
/// or digits; a target name too long for that is cut and followed by "~"
/// and a hash of the whole name, so that any name the file system takes can
/// be written. The file is locked (flock) while open, so that a clean-up
/// after a crash (removeIfStale) tells files in use from left-overs.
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
  /// The same for the entry name (a bare name) of the folder open as
  /// directoryFd: the file is made, renamed into place and removed by name
  /// in that folder only (the *at calls, on a copy of the descriptor kept
  /// until the file is committed or abandoned), so that a link swapped into
  /// the folder's path meanwhile cannot lead it anywhere else. The target
  /// and temporary names are then bare names of that folder.
  bool openAt(int directoryFd, const char *name);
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

  /// Creates a temporary file of this form beside target for a writer of
  /// its own: exclusively, locked, with the target's mode (a new file's
  /// mode follows the umask). Gives the descriptor and the name, or -1
  /// (errno kept).
  static int createBeside(const std::string &target, std::string *tempName);
  /// The same in the folder open as directoryFd, beside its entry name:
  /// created with O_CREAT | O_EXCL | O_NOFOLLOW; tempName gets a bare name.
  static int createAt(int directoryFd, const std::string &name, std::string *tempName);

  /// Whether a bare file name has the form of the temporary names.
  static bool isTempName(const char *name);
  /// Removes the entry name of the open directory when it is a left-over
  /// temporary file: a temporary name, a regular file (never a link) owned
  /// by this process's user, and not locked by a writer. True when removed.
  static bool removeIfStale(int directoryFd, const char *name);

protected:
  /// The part of the temporary name between "." and ".part.": the target's
  /// name, or (when the whole would not fit the folder's name length,
  /// nameMax; 0 or less when unknown) its start and a hash of it.
  static std::string tempStem(long nameMax, const std::string &baseName);
  /// Closes the folder of openAt.
  void releaseFolder();

  int myFd = -1;
  // The folder of openAt (owned), or AT_FDCWD for open's full paths.
  int myDirFd = AT_FDCWD;
  bool myFailed = false;
  int myError = 0;
  std::string myTarget;
  std::string myTempName;
};

#endif
