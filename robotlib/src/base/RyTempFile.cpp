/*
 * Writes a file under a temporary name in the target's folder and renames it over the target on
 * commit, so readers of the target see the old content or the whole new one. An object goes from
 * open or openAt through write to commit, while abandon, also run by the destructor and before
 * each new open, drops unfinished work. myDirFd tells the two ways of opening apart: AT_FDCWD for
 * paths, or an own duplicate of a folder descriptor. The temporary names follow one pattern, which
 * lets removeIfStale recognise leftovers and delete those nobody has locked.
 */
#include "RyTempFile.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyUtil.h"

namespace
{
mode_t currentUmask()
{
  // umask can be read only by setting it, so the old value is put straight back.
  mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// Shared by the code that builds names and the code that recognises them. createBeside spells the
// same mark out in its pattern, so the two must change together.
const char PART_MARK[] = ".part.";
const size_t PART_MARK_LENGTH = sizeof(PART_MARK) - 1;
const size_t UNIQUE_LENGTH = 6; // mkostemp's XXXXXX

uint64_t hashOf(const std::string &text)
{
  // FNV-1a, 64 bits.
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text)
  {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

/// Gives a new temporary file the mode of the target it replaces (a new
/// target: the umask's) and locks it.
void prepare(int fd, bool targetIsFile, mode_t targetMode)
{
  // Held while the file is in use, so that a clean-up of stale temporary
  // files (removeIfStale) passes over it; it goes with the descriptor.
  flock(fd, LOCK_EX | LOCK_NB);
  // The file is created readable by its owner only, and fchmod ignores the umask, hence the
  // masking by hand: with umask 022 a new target gets 0644. The 0777 drops set-user-ID,
  // set-group-ID and sticky bits.
  if (targetIsFile)
    fchmod(fd, targetMode & 0777);
  else
    fchmod(fd, 0666 & ~currentUmask());
}

const char UNIQUE_LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
}

std::string RyTempFile::tempStem(long nameMax, const std::string &baseName)
{
  // pathconf and fpathconf give -1 on an error or when there is no limit.
  if (nameMax <= 0)
    nameMax = 255;
  // Leading dot, mark and unique part: 1 + 6 + 6 = 13 bytes, so with a limit of 255 names of up to
  // 242 bytes are used unchanged.
  const size_t fixed = 1 + PART_MARK_LENGTH + UNIQUE_LENGTH;
  if (baseName.size() + fixed <= static_cast<size_t>(nameMax))
    return baseName;
  // Too long with the additions: the start of the name, cut on a character
  // boundary, and a hash of the whole name keep it recognisable.
  char hash[24];
  std::snprintf(hash, sizeof(hash), "~%016llx",
                static_cast<unsigned long long>(hashOf(baseName)));
  const size_t hashLength = std::strlen(hash);
  // For a limit of 255 and a 250-byte name, 255 - 13 - 17 leaves 225 bytes of the name. With the
  // 17-byte hash and the 13 fixed bytes that makes 255 again. The comparison comes first because
  // the unsigned subtraction would wrap.
  size_t keep = static_cast<size_t>(nameMax) > fixed + hashLength
                  ? static_cast<size_t>(nameMax) - fixed - hashLength
                  : 0;
  if (keep > baseName.size())
    keep = baseName.size();
  // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back until it falls
  // before a first byte.
  while (keep > 0 && (static_cast<unsigned char>(baseName[keep]) & 0xc0) == 0x80)
    --keep;
  return baseName.substr(0, keep) + hash;
}

bool RyTempFile::isTempName(const char *name)
{
  if (name == nullptr || name[0] != '.')
    return false;
  const size_t length = std::strlen(name);
  // The shortest match has one stem character, as in ".a.part.Xy12Z9" with 14 bytes. The check
  // also keeps the pointer arithmetic below inside the string.
  if (length < 2 + PART_MARK_LENGTH + UNIQUE_LENGTH)
    return false;
  const char *unique = name + length - UNIQUE_LENGTH;
  if (std::strncmp(unique - PART_MARK_LENGTH, PART_MARK, PART_MARK_LENGTH) != 0)
    return false;
  for (size_t i = 0; i < UNIQUE_LENGTH; ++i)
    if (!std::isalnum(static_cast<unsigned char>(unique[i])))
      return false;
  return true;
}

bool RyTempFile::removeIfStale(int directoryFd, const char *name)
{
  if (!isTempName(name) || std::strchr(name, '/') != nullptr)
    return false;
  struct stat before;
  // Only regular files of the effective user are candidates. The device and inode noted here are
  // compared again after opening, in case the name has come to mean another file.
  if (fstatat(directoryFd, name, &before, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(before.st_mode) || before.st_uid != geteuid())
    return false;
  // Never through a link, never blocking on something that is no file.
  int fd = openat(directoryFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    return false;
  bool removed = false;
  struct stat opened;
  // The lock is tried without waiting: if a writer still holds it, flock fails and the file is
  // left alone.
  if (fstat(fd, &opened) == 0 && opened.st_dev == before.st_dev &&
      opened.st_ino == before.st_ino && S_ISREG(opened.st_mode) &&
      flock(fd, LOCK_EX | LOCK_NB) == 0)
  {
    // Nobody writes it: the program that made it has gone. The name must
    // still be the file checked.
    struct stat now;
    if (fstatat(directoryFd, name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == opened.st_dev && now.st_ino == opened.st_ino)
      removed = unlinkat(directoryFd, name, 0) == 0;
  }
  ::close(fd);
  return removed;
}

RyTempFile::~RyTempFile()
{
  abandon();
}

int RyTempFile::createBeside(const std::string &target, std::string *tempName)
{
  // There must be a last component to name the file after.
  if (target.empty() || target.back() == '/')
  {
    errno = EINVAL;
    return -1;
  }
  std::string directory = ".";
  std::string baseName = target;
  std::string::size_type slash = target.find_last_of('/');
  if (slash != std::string::npos)
  {
    // "/a" splits into "/" and "a", "d/a" into "d" and "a", and a plain "a" keeps the folder ".".
    directory = slash == 0 ? "/" : target.substr(0, slash);
    baseName = target.substr(slash + 1);
  }
  std::string pattern = directory + (directory == "/" ? "" : "/") + "." +
                        tempStem(pathconf(directory.c_str(), _PC_NAME_MAX), baseName) +
                        ".part.XXXXXX";
  // mkostemp overwrites the X's in place, so it needs a writable, terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkostemp creates with O_EXCL: never through a link left in the way.
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    return -1;
  struct stat info;
  // stat follows links, so for a link the mode comes from the file it points to; createAt does not
  // follow them.
  const bool isFile = stat(target.c_str(), &info) == 0 && S_ISREG(info.st_mode);
  prepare(fd, isFile, isFile ? info.st_mode : 0);
  if (tempName != nullptr)
    *tempName = name.data();
  return fd;
}

int RyTempFile::createAt(int directoryFd, const std::string &name, std::string *tempName)
{
  // The name must be a single component, so that it cannot lead out of the given folder.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
  {
    errno = EINVAL;
    return -1;
  }
  const std::string stem = "." + tempStem(fpathconf(directoryFd, _PC_NAME_MAX), name) + PART_MARK;
  const size_t letters = sizeof(UNIQUE_LETTERS) - 1;
  // Only a name collision leads to another attempt; other errors end the call with their errno.
  for (int attempt = 0; attempt < 100; ++attempt)
  {
    unsigned char random[UNIQUE_LENGTH];
    if (getentropy(random, sizeof(random)) != 0)
      return -1;
    std::string candidate = stem;
    // Each random byte picks one of 62 letters and digits, for example 200 % 62 = 14 gives 'O'.
    // isTempName accepts just such characters.
    for (unsigned char byte : random)
      candidate += UNIQUE_LETTERS[byte % letters];
    // Created exclusively and never through a link, in that folder only.
    int fd = openat(directoryFd, candidate.c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
    if (fd < 0)
    {
      if (errno == EEXIST)
        continue;
      return -1;
    }
    struct stat info;
    const bool isFile = fstatat(directoryFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
                        S_ISREG(info.st_mode);
    prepare(fd, isFile, isFile ? info.st_mode : 0);
    if (tempName != nullptr)
      *tempName = candidate;
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool RyTempFile::open(const char *target)
{
  // Earlier uncommitted work is dropped first, since the fields below describe one file at a time.
  abandon();
  myFailed = false;
  myError = 0;
  myTarget = target != nullptr ? target : "";
  myFd = createBeside(myTarget, &myTempName);
  if (myFd < 0)
  {
    myError = errno;
    myTempName.clear();
    return false;
  }
  return true;
}

bool RyTempFile::openAt(int directoryFd, const char *name)
{
  abandon();
  myFailed = false;
  myError = 0;
  myTarget = name != nullptr ? name : "";
  // A duplicate is kept, so the caller may close its own descriptor before commit.
  myDirFd = fcntl(directoryFd, F_DUPFD_CLOEXEC, 0);
  if (myDirFd < 0)
  {
    myError = errno;
    // Replaces the -1 with the value that stands for no folder of its own.
    myDirFd = AT_FDCWD;
    return false;
  }
  myFd = createAt(myDirFd, myTarget, &myTempName);
  if (myFd < 0)
  {
    // errno is saved before releaseFolder, whose close could change it.
    myError = errno;
    myTempName.clear();
    releaseFolder();
    return false;
  }
  return true;
}

void RyTempFile::releaseFolder()
{
  // AT_FDCWD is negative, so it is never passed to close.
  if (myDirFd >= 0)
    ::close(myDirFd);
  myDirFd = AT_FDCWD;
}

bool RyTempFile::write(const void *data, size_t length)
{
  if (myFd < 0 || myFailed)
    return false;
  const char *bytes = static_cast<const char *>(data);
  // The system call may take fewer bytes than asked, so the rest is offered again.
  while (length > 0)
  {
    ssize_t written = ::write(myFd, bytes, length);
    if (written < 0)
    {
      if (errno == EINTR)
        continue;
      myError = errno;
      // The failure sticks: later writes are refused, and commit removes the file instead of
      // renaming it.
      myFailed = true;
      return false;
    }
    bytes += written;
    length -= static_cast<size_t>(written);
  }
  return true;
}

bool RyTempFile::commit(time_t timestamp)
{
  if (myFd < 0)
    return false;
  bool ok = !myFailed;
  // The data is flushed before the rename, so that the target's name is not given to content still
  // waiting to be written.
  if (ok && fsync(myFd) != 0)
  {
    myError = errno;
    ok = false;
  }
  // A file in a folder of its own is given its time through its
  // descriptor: its name is walked by nothing else.
  if (ok && timestamp >= 0 && myDirFd != AT_FDCWD)
  {
    struct timespec times[2];
    times[0].tv_sec = timestamp;
    times[0].tv_nsec = 0;
    times[1] = times[0];
    if (futimens(myFd, times) != 0)
    {
      myError = errno;
      ok = false;
    }
  }
  // The first error is kept: a failing close sets myError only if all went well before.
  if (::close(myFd) != 0 && ok)
  {
    myError = errno;
    ok = false;
  }
  myFd = -1;
  // For a file opened by path the time is set by name, after the last write and before the rename,
  // so the target appears with its time already set.
  if (ok && timestamp >= 0 && myDirFd == AT_FDCWD &&
      !RyUtil::setFileTimestamp(myTempName.c_str(), timestamp))
  {
    myError = errno;
    ok = false;
  }
  // Both names lie in the same folder, so this is a plain rename that replaces an existing target
  // in one step.
  if (ok && renameat(myDirFd, myTempName.c_str(), myDirFd, myTarget.c_str()) != 0)
  {
    myError = errno;
    ok = false;
  }
  if (!ok)
    unlinkat(myDirFd, myTempName.c_str(), 0);
  // An empty name and a descriptor of -1 leave a later abandon nothing to remove. That holds after
  // a failed commit too, so trying again needs a new open.
  myTempName.clear();
  releaseFolder();
  return ok;
}

void RyTempFile::abandon()
{
  if (myFd >= 0)
  {
    ::close(myFd);
    myFd = -1;
  }
  if (!myTempName.empty())
  {
    // The name is resolved against myDirFd, so the folder is released only afterwards. Clearing
    // the name makes repeated calls harmless.
    unlinkat(myDirFd, myTempName.c_str(), 0);
    myTempName.clear();
  }
  releaseFolder();
}
