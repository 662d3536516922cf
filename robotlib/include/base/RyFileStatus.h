#ifndef RYFILESTATUS_H
#define RYFILESTATUS_H

#include <ctime>
#include <sys/stat.h>

/// Tells whether two looks at a file (its status, as stat gives it) saw the
/// same file, unchanged: the same device and inode (numbers a file system
/// reuses as soon as a file goes, so never alone), the same size and the
/// same change time, to the nanosecond.
///
/// The change time is set by every write and also by a rename, a link or a
/// change of mode, and no one can set it at will: it tells a file kept
/// across a wait from a replacement that copied everything else, and a
/// file written over in place whose modification time was put back (as cp
/// -p or rsync --inplace -t leave it). The modification time tells neither:
/// anyone may set it.
///
/// A time the status agrees on proves nothing of writes that got that
/// same time: the system stamps a write with a clock that moves a tick at a
/// time (1 to 10 ms), and a file system that keeps whole seconds (ext2,
/// ext3, many network file systems) stamps every write of one second
/// alike. isLookTelling says whether a look can prove it.
class RyFileStatus
{
public:
  static bool isSame(const struct stat &a, const struct stat &b);

  /// The clock's time now, to be taken just before a look at a file (its
  /// status): when the look began.
  static struct timespec lookTime();
  /// Whether every write of the file after a look (its status, taken at
  /// lookTime or after) sets another change time than the look saw, so that
  /// a later status with that same time proves the file was not written
  /// since. Not where the look's change time lies within a tick of the
  /// look's time, nor, on a file system that keeps whole seconds (a change
  /// time without a fraction), in the second of the look: a write right
  /// after the look may have got that same time.
  static bool isLookTelling(const struct stat &status, const struct timespec &lookTime);
  /// Whether the status is of a file system that keeps whole seconds (its
  /// change time has no fraction).
  static bool hasWholeSeconds(const struct stat &status);
};

#endif
