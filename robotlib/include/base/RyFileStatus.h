#ifndef RYFILESTATUS_H
#define RYFILESTATUS_H

#include <sys/stat.h>

/// Tells whether two looks at a file (its status, as stat gives it) saw the
/// same file, unchanged: the same device and inode (numbers a file system
/// reuses as soon as a file goes, so never alone), the same size and the
/// same time, to the nanosecond, of the kind asked.
///
/// Which time depends on what the caller must rule out. The change time is
/// set by every write and also by a rename, a link or a change of mode, and
/// no one can set it at will: it tells a file kept across a wait from a
/// replacement that copied everything else. The modification time is set by
/// writes only (and by anyone at will): it tells a file's content unchanged
/// across a rename, where the file is known to be the same by other means
/// (a descriptor kept open on it).
class RyFileStatus
{
public:
  /// The time that must agree.
  enum Time
  {
    CHANGE_TIME,
    MODIFICATION_TIME
  };

  static bool isSame(const struct stat &a, const struct stat &b, Time time);
};

#endif
