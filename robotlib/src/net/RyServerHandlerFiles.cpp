#include "RyServerHandlerFiles.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "RyFileStatus.h"
#include "RyLog.h"
#include "RyNetPacket.h"
#include "RyServerBase.h"
#include "RyServerClient.h"
#include "RyUtil.h"

namespace
{
constexpr size_t TEXT_LENGTH = 2048;
// Room for the data of one packet beside its header, code, name and counts.
constexpr int PACKET_ROOM = RyNetPacket::MAX_LENGTH - RyNetPacket::HEADER_LENGTH -
                            RyNetPacket::FOOTER_LENGTH;
// Chunks a download lets wait in a client's send queue, and chunks sent to
// one client per server cycle.
constexpr int MAX_QUEUED_CHUNKS = 32;
constexpr int CHUNKS_PER_CYCLE = 64;

/// Whether the client's replies wait so that a transfer sends it no more
/// now (as many chunks as may wait, or no room for another within the
/// server's bounds).
bool repliesBackedUp(RyServerClient *client)
{
  return client->getTcpQueuedCount() >= MAX_QUEUED_CHUNKS ||
         !client->hasRoomFor(RyServerClient::LARGEST_REPLY);
}

uint32_t clampToUInt32(long long value)
{
  if (value < 0)
    return 0;
  return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

/// What an entry of that name takes in a listing's packet.
int entrySize(size_t nameLength)
{
  return static_cast<int>(nameLength) + 1 + 12;
}

// Folders below the base folder that the clean-up of left-overs goes into:
// each level keeps one descriptor open.
constexpr int MAX_CLEANUP_DEPTH = 64;

/// Removes the left-over temporary files of uploads in the open folder and
/// the folders below it (never through links, never into hidden folders,
/// where nothing is uploaded); takes over the descriptor.
int removeStaleIn(int folderFd, int depth)
{
  DIR *folder = fdopendir(folderFd);
  if (folder == nullptr)
  {
    ::close(folderFd);
    return 0;
  }
  int removed = 0;
  std::vector<std::string> below;
  while (const dirent *entry = readdir(folder))
  {
    if (entry->d_name[0] == '.')
      removed += RyTempFile::removeIfStale(dirfd(folder), entry->d_name) ? 1 : 0;
    else if (entry->d_type == DT_DIR || entry->d_type == DT_UNKNOWN)
      below.push_back(entry->d_name);
  }
  if (depth < MAX_CLEANUP_DEPTH)
    for (const std::string &name : below)
    {
      int fd = openat(dirfd(folder), name.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (fd >= 0)
        removed += removeStaleIn(fd, depth + 1);
    }
  closedir(folder);
  return removed;
}

std::string realPathOf(const std::string &path)
{
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) == nullptr)
    return "";
  return resolved;
}
}

RyServerHandlerFiles::RyServerHandlerFiles(RyServerBase *server, const char *baseDirectory)
  : myServer(server), myBaseDirectory(baseDirectory != nullptr ? baseDirectory : ""),
    myGetDirListingCB(this, &RyServerHandlerFiles::netGetDirListing),
    myGetDirListingMultipleCB(this, &RyServerHandlerFiles::netGetDirListingMultiplePackets),
    myGetFileCB(this, &RyServerHandlerFiles::netGetFile),
    myGetFileWithTimestampCB(this, &RyServerHandlerFiles::netGetFileWithTimestamp),
    myPutFileCB(this, &RyServerHandlerFiles::netPutFile),
    myDeleteFileCB(this, &RyServerHandlerFiles::netDeleteFile),
    myGetDefaultDirCB(this, &RyServerHandlerFiles::netGetDefaultUploadDownloadDir),
    myCycleCB(this, &RyServerHandlerFiles::cycle),
    myClientRemovedCB(this, &RyServerHandlerFiles::clientRemoved)
{
  myDataMutex.setLogName("RyServerHandlerFiles::myDataMutex");
  if (myBaseDirectory.empty())
    myBaseDirectory = "./";
  RyUtil::ensureTrailingSeparator(myBaseDirectory);
  myRealBase = realPathOf(myBaseDirectory);
  if (myBaseDirectory[0] == '/')
  {
    myAbsoluteBase = myBaseDirectory;
    while (myAbsoluteBase.size() > 1 && myAbsoluteBase.back() == '/')
      myAbsoluteBase.pop_back();
  }
  if (!myRealBase.empty())
    myBaseFd = ::open(myRealBase.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (myBaseFd < 0)
    RyLog::log(RyLog::Terse,
               "RyServerHandlerFiles: The base folder '%s' does not exist; every file request "
               "will be refused",
               myBaseDirectory.c_str());
  else
    removeStaleTempFiles();
  if (myServer == nullptr)
    return;
  const char *download = "FileDownloading";
  const char *upload = "FileUploading";
  myServer->addData("getDirListing", "Lists a directory of the server's files", &myGetDirListingCB,
                    "string: directory (relative to the base folder, empty for the top)",
                    "uByte2: return code; string: directory; uByte2: numDirs; entries; "
                    "uByte2: numFiles; entries (string name, uByte4 modified, uByte4 accessed, "
                    "uByte4 bytes)",
                    download, "RETURN_SINGLE");
  myServer->addData("getDirListingMultiplePackets",
                    "Lists a directory of the server's files in several packets",
                    &myGetDirListingMultipleCB, "string: directory",
                    "packets of uByte2: return code; string: directory; uByte2: numEntries; "
                    "entries (byte kind 1 dir 2 file, string name, uByte4 modified, uByte4 "
                    "accessed, uByte4 bytes); an empty packet ends",
                    download, "RETURN_UNTIL_EMPTY");
  myServer->addData("getFile", "Gets a file from the server", &myGetFileCB,
                    "string: file name; uByte2: 0",
                    "packets of uByte2: return code; string: file name; uByte4: numBytes; data; "
                    "numBytes 0 ends",
                    download, "RETURN_UNTIL_EMPTY");
  myServer->addData("getFileWithTimestamp", "Gets a file from the server with its time",
                    &myGetFileWithTimestampCB, "string: file name; uByte2: 0",
                    "packets of uByte2: return code; string: file name; uByte4: numBytes; "
                    "byte4: modification time; data; numBytes 0 ends",
                    download, "RETURN_UNTIL_EMPTY");
  myServer->addData("getDefaultUploadDownloadDir", "Gets the default folder for transfers",
                    &myGetDefaultDirCB, "none",
                    "string: the folder, relative to the base folder (empty: its top)", download,
                    "RETURN_SINGLE");
  const char *putArgument = "uByte2: 0 start (string name[, byte4 time]), 1 data (string name, "
                            "uByte4 numBytes, data), 2 end (string name), 3 cancel (string name)";
  myServer->addData("putFile", "Puts a file on the server", &myPutFileCB, putArgument,
                    "uByte2: return code; string: file name", upload, "RETURN_SINGLE");
  myServer->addData("putFileInterleaved", "Puts a file on the server, chunk by chunk",
                    &myPutFileCB, putArgument,
                    "uByte2: return code (10: send the next chunk); string: file name", upload,
                    "RETURN_SINGLE");
  myServer->addData("putFileWithTimestamp", "Puts a file on the server with its time",
                    &myPutFileCB, putArgument, "uByte2: return code; string: file name", upload,
                    "RETURN_SINGLE");
  myServer->addData("putFileWithTimestampInterleaved",
                    "Puts a file on the server with its time, chunk by chunk", &myPutFileCB,
                    putArgument, "uByte2: return code (10: send the next chunk); string: file name",
                    upload, "RETURN_SINGLE");
  myServer->addData("deleteFile", "Deletes a file on the server", &myDeleteFileCB,
                    "string: file name", "uByte2: return code; string: file name", upload,
                    "RETURN_SINGLE");
  // Each of these runs once per packet the client sends: asked for every
  // turn, a listing or a transfer would take the loop from every other
  // client.
  for (const char *name : {"getDirListing", "getDirListingMultiplePackets", "getFile",
                           "getFileWithTimestamp", "putFile", "putFileInterleaved",
                           "putFileWithTimestamp", "putFileWithTimestampInterleaved",
                           "deleteFile"})
    myServer->setDataOneShot(name);
  myServer->addCycleCallback(&myCycleCB);
  myServer->addClientRemovedCallback(&myClientRemovedCB);
}

RyServerHandlerFiles::~RyServerHandlerFiles()
{
  if (myServer != nullptr)
  {
    myServer->remCycleCallback(&myCycleCB);
    myServer->remClientRemovedCallback(&myClientRemovedCB);
  }
  myDataMutex.lock();
  for (auto &pair : myDownloads)
    closeDownload(&pair.second);
  myDownloads.clear();
  for (auto &pair : myListings)
    for (Listing &listing : pair.second)
      releaseListing(pair.first, &listing);
  myListings.clear();
  myUploads.clear();
  myDataMutex.unlock();
  if (myBaseFd >= 0)
    ::close(myBaseFd);
}

int RyServerHandlerFiles::removeStaleTempFiles()
{
  if (myBaseFd < 0)
    return 0;
  int fd = openat(myBaseFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return 0;
  const int removed = removeStaleIn(fd, 0);
  if (removed > 0)
    RyLog::log(RyLog::Normal,
               "RyServerHandlerFiles: Removed %d temporary files left by uploads that never "
               "ended",
               removed);
  return removed;
}

void RyServerHandlerFiles::setUploadTimeout(int msecs)
{
  myDataMutex.lock();
  myUploadTimeout = msecs;
  myDataMutex.unlock();
}

void RyServerHandlerFiles::setDescriptorReserve(int reserve)
{
  myDataMutex.lock();
  myDescriptorReserve = reserve < 0 ? 0 : reserve;
  myDataMutex.unlock();
}

void RyServerHandlerFiles::setDescriptorLimit(int limit)
{
  myDataMutex.lock();
  myDescriptorLimit = limit < 0 ? 0 : limit;
  myDataMutex.unlock();
}

void RyServerHandlerFiles::setRepeatLogInterval(int msecs)
{
  myDescriptorLog.setInterval(msecs);
}

void RyServerHandlerFiles::setListingTime(int ms)
{
  myDataMutex.lock();
  myListingMs = ms < 0 ? 0 : ms;
  myDataMutex.unlock();
}

void RyServerHandlerFiles::logRefusal(RyServerClient *client, const char *what, const char *name,
                                      int code)
{
  std::string more;
  if (client != nullptr && !client->allowPeerLine((std::string(what) + " refused").c_str(), &more))
    return;
  // Uploads have codes of their own.
  const bool busy = code == RETURN_BUSY && std::strcmp(what, "upload") != 0;
  RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Refused %s of '%s' (%d)%s%s", what,
             RyLog::escaped(name).c_str(), code,
             busy ? ": too many requests of the client wait" : "", more.c_str());
}

bool RyServerHandlerFiles::allowActivityLine(RyServerClient *client, const char *kind,
                                             std::string *more)
{
  return client == nullptr || client->allowActivityLine(kind, more);
}

long long RyServerHandlerFiles::descriptorLimit()
{
  myDataMutex.lock();
  long long limit = myDescriptorLimit;
  myDataMutex.unlock();
  if (limit <= 0)
  {
    rlimit rl;
    if (getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY ||
        rl.rlim_cur > static_cast<rlim_t>(INT_MAX))
      limit = INT_MAX;
    else
      limit = static_cast<long long>(rl.rlim_cur);
  }
  return limit;
}

bool RyServerHandlerFiles::descriptorToSpare()
{
  const long long limit = descriptorLimit();
  myDataMutex.lock();
  int reserve = myDescriptorReserve;
  myDataMutex.unlock();
  // The system hands out the lowest free descriptor: when that lies in the
  // reserve, every descriptor below the reserve is taken. So transfers
  // never hold one of the top descriptors, which stay for accepting and
  // logging in.
  int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  int err = errno;
  if (probe >= 0)
    ::close(probe);
  bool spare = probe >= 0 ? probe < limit - reserve : (err != EMFILE && err != ENFILE);
  if (!spare)
  {
    myDataMutex.lock();
    myDescriptorsShort = true;
    myDataMutex.unlock();
    long leftOut = 0;
    if (myDescriptorLog.allow(&leftOut))
      RyLog::log(RyLog::Normal,
                 "RyServerHandlerFiles: No descriptor to spare for a transfer (limit %lld, %d kept "
                 "for connections); transfers wait (%ld more such waits not logged)",
                 limit, reserve, leftOut);
  }
  return spare;
}

RyServerHandlerFiles::Walk::~Walk()
{
  if (folder >= 0)
    ::close(folder);
}

std::string RyServerHandlerFiles::Walk::walked() const
{
  std::string path;
  for (const std::string &part : folders)
    path += (path.empty() ? "" : "/") + part;
  if (!name.empty())
    path += (path.empty() ? "" : "/") + name;
  return path;
}

int RyServerHandlerFiles::Walk::open(int flags) const
{
  if (!exists || folder < 0)
  {
    errno = ENOENT;
    return -1;
  }
  const int fd = name.empty()
                   ? openat(folder, ".", O_RDONLY | O_CLOEXEC | flags)
                   : openat(folder, name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags);
  if (fd < 0)
    return -1;
  // Only the file looked at: another one swapped in since is not opened.
  struct stat now;
  if (fstat(fd, &now) != 0 || now.st_dev != info.st_dev || now.st_ino != info.st_ino)
  {
    ::close(fd);
    errno = ESTALE;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

namespace
{
typedef RyServerHandlerFiles::Walk Walk;

// Links one walk follows at most, as the system does: a loop of links
// ends there.
constexpr int MAX_LINKS = 40;

// Makes the base folder the walk's folder again. The folders of a walk are
// held as paths (O_PATH): a folder one may pass through but not read is
// passed through as before.
bool walkToBase(int baseFd, Walk *walk)
{
  if (walk->folder >= 0)
    ::close(walk->folder);
  walk->folders.clear();
  walk->entered.clear();
  walk->folder = openat(baseFd, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (walk->folder < 0)
    return false;
  walk->entered.emplace_back();
  return fstat(walk->folder, &walk->entered.back()) == 0;
}

// Enters the folder of that name in the walk's folder, never through a
// link: 0, or the error.
int enterFolder(Walk *walk, const std::string &name)
{
  const int fd =
      openat(walk->folder, name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return errno != 0 ? errno : ENOENT;
  struct stat info;
  if (fstat(fd, &info) != 0)
  {
    const int error = errno != 0 ? errno : EIO;
    ::close(fd);
    return error;
  }
  ::close(walk->folder);
  walk->folder = fd;
  walk->folders.push_back(name);
  walk->entered.push_back(info);
  return 0;
}

// The names of a path, "." and empty ones left out.
std::vector<std::string> namesOf(const std::string &path)
{
  std::vector<std::string> names;
  std::string::size_type start = 0;
  while (start <= path.size())
  {
    std::string::size_type slash = path.find('/', start);
    if (slash == std::string::npos)
      slash = path.size();
    std::string name = path.substr(start, slash - start);
    if (!name.empty() && name != ".")
      names.push_back(name);
    start = slash + 1;
  }
  return names;
}
}

RyServerHandlerFiles::PathCheck RyServerHandlerFiles::leaveFolder(Walk *walk)
{
  if (walk->folders.empty())
    return PATH_NOT_ALLOWED;
  // The folder's own "..", while it leads to the folder the walk came from
  // as it was then (what a folder moved or swapped in meanwhile cannot
  // keep): one step, however deep the folder lies.
  if (walk->entered.size() == walk->folders.size() + 1)
  {
    const int up = openat(walk->folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    struct stat info;
    if (up >= 0 && fstat(up, &info) == 0 &&
        RyFileStatus::isSame(info, walk->entered[walk->entered.size() - 2]))
    {
      ::close(walk->folder);
      walk->folder = up;
      walk->folders.pop_back();
      walk->entered.pop_back();
      return PATH_OK;
    }
    if (up >= 0)
      ::close(up);
  }
  // Otherwise it is not trusted: the walk goes from the base folder again
  // along the names, each of them a step of the walk's.
  const std::vector<std::string> above(walk->folders.begin(), walk->folders.end() - 1);
  walk->steps += static_cast<int>(above.size());
  if (walk->steps > MAX_WALK_STEPS)
    return PATH_NO_FOLDER;
  if (!walkToBase(myBaseFd, walk))
    return PATH_NO_FOLDER;
  for (const std::string &name : above)
    if (enterFolder(walk, name) != 0)
      return PATH_NO_FOLDER;
  return PATH_OK;
}

RyServerHandlerFiles::PathCheck RyServerHandlerFiles::followLink(Walk *walk,
                                                                 const std::string &name,
                                                                 std::deque<std::string> *pending)
{
  if (++walk->links > MAX_LINKS)
    return PATH_NO_FOLDER;
  std::vector<char> text(PATH_MAX);
  const ssize_t length = readlinkat(walk->folder, name.c_str(), text.data(), text.size());
  if (length < 0)
  {
    // No longer a link (swapped back meanwhile): the name is walked again.
    pending->push_front(name);
    return PATH_OK;
  }
  if (length == 0 || static_cast<size_t>(length) >= text.size())
    return PATH_NO_FOLDER;
  std::string target(text.data(), static_cast<size_t>(length));
  if (target[0] == '/')
  {
    // An absolute link must name a place inside the base folder; the rest
    // of its text is walked from there.
    std::string rest;
    bool below = false;
    for (const std::string &base : {myRealBase, myAbsoluteBase})
    {
      if (base.empty())
        continue;
      if (base == "/")
      {
        rest = target;
        below = true;
      }
      else if (target == base || target.compare(0, base.size() + 1, base + "/") == 0)
      {
        rest = target.size() > base.size() ? target.substr(base.size() + 1) : "";
        below = true;
      }
      if (below)
        break;
    }
    if (!below)
      return PATH_NOT_ALLOWED;
    if (!walkToBase(myBaseFd, walk))
      return PATH_NO_FOLDER;
    target = rest;
  }
  const std::vector<std::string> names = namesOf(target);
  pending->insert(pending->begin(), names.begin(), names.end());
  return PATH_OK;
}

RyServerHandlerFiles::PathCheck RyServerHandlerFiles::walkPath(const char *peerPath,
                                                               bool forWriting, Walk *walk)
{
  if (peerPath == nullptr || walk == nullptr || myBaseFd < 0)
    return PATH_BAD_NAME;
  std::string path = peerPath;
  for (char &c : path)
  {
    if (c == '\\')
      c = '/';
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return PATH_BAD_NAME;
  }
  if (!path.empty() && path[0] == '/')
    return PATH_BAD_NAME;
  // Hidden names (".." among them) are neither listed nor served: they
  // are the users' own hidden files and the temporary files of uploads.
  const std::vector<std::string> parts = namesOf(path);
  for (const std::string &part : parts)
    if (part[0] == '.')
      return PATH_BAD_NAME;
  // A file is written under the last name given: "newdir/" names a folder,
  // not a file "newdir".
  const std::string::size_type slash = path.find_last_of('/');
  const std::string lastPart = slash == std::string::npos ? path : path.substr(slash + 1);
  if (forWriting && (parts.empty() || lastPart.empty() || lastPart == "."))
    return PATH_BAD_NAME;

  walk->name.clear();
  walk->exists = false;
  walk->links = 0;
  walk->steps = 0;
  if (!walkToBase(myBaseFd, walk))
    return PATH_NO_FOLDER;
  std::deque<std::string> pending(parts.begin(), parts.end());
  while (!pending.empty())
  {
    // However the names come (links that each bring thousands), a walk
    // costs so much at most.
    if (++walk->steps > MAX_WALK_STEPS)
      return PATH_NO_FOLDER;
    const std::string part = pending.front();
    pending.pop_front();
    // Only a link's text brings "..".
    if (part == "..")
    {
      const PathCheck up = leaveFolder(walk);
      if (up != PATH_OK)
        return up;
      continue;
    }
    // Nor does a link lead to a hidden name.
    if (part[0] == '.')
      return PATH_BAD_NAME;
    struct stat info;
    if (!pending.empty())
    {
      const int error = enterFolder(walk, part);
      if (error == 0)
        continue;
      if ((error == ELOOP || error == ENOTDIR) &&
          fstatat(walk->folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 &&
          S_ISLNK(info.st_mode))
      {
        const PathCheck followed = followLink(walk, part, &pending);
        if (followed != PATH_OK)
          return followed;
        continue;
      }
      // The folder of the last name is a file: as a name that cannot be
      // read or written there, not as a folder missing.
      if (error == ENOTDIR && pending.size() == 1)
        return PATH_NOT_A_FOLDER;
      return PATH_NO_FOLDER;
    }
    walk->name = part;
    if (forWriting)
    {
      // A name the folder cannot hold would fail only at the very end,
      // after the whole file was sent.
      long nameMax = fpathconf(walk->folder, _PC_NAME_MAX);
      if (nameMax <= 0)
        nameMax = NAME_MAX;
      if (part.size() > static_cast<size_t>(nameMax) ||
          myRealBase.size() + 1 + walk->walked().size() >= PATH_MAX)
        return PATH_BAD_NAME;
      if (fstatat(walk->folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
      {
        walk->exists = true;
        walk->info = info;
        if (S_ISLNK(info.st_mode) || S_ISDIR(info.st_mode))
          return PATH_BAD_NAME;
      }
      return PATH_OK;
    }
    if (fstatat(walk->folder, part.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
      return PATH_OK; // missing: the caller tells
    if (S_ISLNK(info.st_mode))
    {
      walk->name.clear();
      const PathCheck followed = followLink(walk, part, &pending);
      if (followed != PATH_OK)
        return followed;
      continue;
    }
    walk->exists = true;
    walk->info = info;
    return PATH_OK;
  }
  // The names ran out on a folder (the top, or where a link led): the
  // target is that folder itself.
  if (forWriting)
    return PATH_BAD_NAME;
  walk->name.clear();
  walk->exists = fstat(walk->folder, &walk->info) == 0;
  return PATH_OK;
}

namespace {
/// The code of a refused listing, download or delete.
uint16_t refusalCode(RyServerHandlerFiles::PathCheck check)
{
  switch (check)
  {
  case RyServerHandlerFiles::PATH_NOT_ALLOWED: return RyServerHandlerFiles::RETURN_NOT_ALLOWED;
  case RyServerHandlerFiles::PATH_NO_FOLDER: return RyServerHandlerFiles::RETURN_NOT_FOUND;
  case RyServerHandlerFiles::PATH_NOT_A_FOLDER: return RyServerHandlerFiles::RETURN_NOT_FOUND;
  default: return RyServerHandlerFiles::RETURN_BAD_NAME;
  }
}

/// The code of a refused upload.
uint16_t uploadRefusalCode(RyServerHandlerFiles::PathCheck check)
{
  switch (check)
  {
  case RyServerHandlerFiles::PATH_NOT_ALLOWED: return RyServerHandlerFiles::UPLOAD_NOT_ALLOWED;
  case RyServerHandlerFiles::PATH_NO_FOLDER: return RyServerHandlerFiles::UPLOAD_NO_FOLDER;
  case RyServerHandlerFiles::PATH_NOT_A_FOLDER: return RyServerHandlerFiles::UPLOAD_TEMP_ERROR;
  default: return RyServerHandlerFiles::UPLOAD_BAD_NAME;
  }
}
} // namespace

void RyServerHandlerFiles::netGetDirListing(RyServerClient *client, RyNetPacket *packet)
{
  listing(client, packet, false);
}

void RyServerHandlerFiles::netGetDirListingMultiplePackets(RyServerClient *client,
                                                            RyNetPacket *packet)
{
  listing(client, packet, true);
}

namespace
{
/// The room of the entries of one packet of a listing of that folder name:
/// in several packets (each entry with its kind), or in one.
int entriesRoom(const std::string &dirName, bool multiplePackets)
{
  const int nameRoom = static_cast<int>(dirName.size()) + 1;
  return multiplePackets ? PACKET_ROOM - 2 - nameRoom - 2 : PACKET_ROOM - 2 - nameRoom - 4;
}

void putUInt32(char *at, uint32_t value)
{
  for (int i = 0; i < 4; ++i)
    at[i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

/// An entry as a listing's packet holds it (entrySize bytes): its name,
/// its times and its size.
void putEntry(char *at, const char *name, size_t length, const struct stat &info)
{
  std::memcpy(at, name, length + 1);
  at += length + 1;
  putUInt32(at, clampToUInt32(info.st_mtime));
  putUInt32(at + 4, clampToUInt32(info.st_atime));
  putUInt32(at + 8, clampToUInt32(info.st_size));
}

/// The size of the entry held so at that place.
int heldEntrySize(const char *at)
{
  return entrySize(std::strlen(at));
}

// A record of the system's for a folder entry of the longest name, and
// what one read of a folder's records takes at most.
constexpr size_t LARGEST_RECORD = (offsetof(struct dirent64, d_name) + 256 + 7) & ~size_t(7);
constexpr size_t RECORDS_AT_MOST = 8192;
} // namespace

bool RyServerHandlerFiles::identityOf(int fd, FolderIdentity *identity)
{
  struct statx info;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_INO | STATX_BTIME, &info) != 0)
  {
    // A system without statx: the device and inode alone.
    struct stat plain;
    if (fstat(fd, &plain) != 0)
      return false;
    *identity = FolderIdentity();
    identity->device = plain.st_dev;
    identity->inode = plain.st_ino;
    return true;
  }
  identity->device = makedev(info.stx_dev_major, info.stx_dev_minor);
  identity->inode = info.stx_ino;
  identity->hasBirth = (info.stx_mask & STATX_BTIME) != 0;
  identity->birthSeconds = identity->hasBirth ? info.stx_btime.tv_sec : 0;
  identity->birthNanoseconds = identity->hasBirth ? info.stx_btime.tv_nsec : 0;
  return true;
}

bool RyServerHandlerFiles::isSameFolder(const FolderIdentity &a, const FolderIdentity &b)
{
  // Inode numbers are handed out again at once: a folder made where one
  // was removed may have its number, never its birth.
  return a.device == b.device && a.inode == b.inode && a.hasBirth == b.hasBirth &&
         a.birthSeconds == b.birthSeconds && a.birthNanoseconds == b.birthNanoseconds;
}

void RyServerHandlerFiles::listing(RyServerClient *client, RyNetPacket *packet,
                                   bool multiplePackets)
{
  if (client == nullptr || packet == nullptr)
    return;
  char dirName[TEXT_LENGTH];
  packet->bufToStr(dirName, sizeof(dirName));
  Listing request;
  request.dirName = dirName;
  request.command = static_cast<uint16_t>(client->getCommand());
  request.multiplePackets = multiplePackets;
  request.badPacket = !packet->isValid();

  myDataMutex.lock();
  std::deque<Listing> &queue = myListings[client];
  if (queue.size() > static_cast<size_t>(MAX_WAITING_LISTINGS))
  {
    myDataMutex.unlock();
    logRefusal(client, "listing", dirName, RETURN_BUSY);
    RyNetPacket reply(32005);
    reply.setCommand(request.command);
    reply.writeUInt16(RETURN_BUSY);
    client->sendPacketTcp(&reply);
    return;
  }
  queue.push_back(request);
  // A client with no other listing has one share of it at once, while the
  // turn's time for such shares lasts: a small folder is answered with the
  // replies of this pass. The rest, and every other listing, is read with
  // those under way at the end of the turn, so reading requests stays
  // cheap however many clients list large folders.
  int read = 0;
  bool timeUp = false;
  if (queue.size() == 1 && atOnceTimeLeft() && mayShare(client, &queue.front()))
  {
    Listing &under = queue.front();
    if (continueListing(client, &under, LISTING_ENTRIES_PER_SHARE,
                        LISTING_COUNTED_SHARES * LISTING_ENTRIES_PER_SHARE,
                        myAtOnceBegan + myListingMs, &read, &timeUp))
      myListings.erase(client);
    else if (!keepsFolder(under, listingKeepBelow(), false))
      giveBackFolder(&under);
  }
  myDataMutex.unlock();
}

long long RyServerHandlerFiles::listingKeepBelow()
{
  myDataMutex.lock();
  const int reserve = myDescriptorReserve;
  myDataMutex.unlock();
  return descriptorLimit() - 2LL * reserve;
}

bool RyServerHandlerFiles::keepsFolder(const Listing &listing, long long keepBelow, bool giveBack)
{
  return listing.fd >= 0 && !giveBack && !myDescriptorsShort && listing.fd < keepBelow;
}

void RyServerHandlerFiles::giveBackFolder(Listing *listing)
{
  if (listing->fd >= 0)
    ::close(listing->fd);
  listing->fd = -1;
  // A descriptor opened again stands at the folder's start.
  listing->fdPosition = 0;
}

void RyServerHandlerFiles::releaseListing(RyServerClient *client, Listing *listing)
{
  giveBackFolder(listing);
  if (listing->held != 0 && client != nullptr)
    client->holdForWork(-listing->held);
  listing->held = 0;
  std::vector<char>().swap(listing->gathered);
}

bool RyServerHandlerFiles::mayShare(RyServerClient *client, Listing *listing)
{
  const bool queueFull = client->getTcpQueuedCount() >= MAX_QUEUED_CHUNKS;
  if (listing->held == 0)
  {
    // Its entries take a packet's room until they go out: it begins (or
    // goes on) only where that fits, as a request is read only where its
    // answer does.
    if (queueFull || !client->hasRoomFor(RyServerClient::LARGEST_REPLY))
      return false;
    listing->held = RyServerClient::LARGEST_REPLY;
    client->holdForWork(listing->held);
    const size_t room = static_cast<size_t>(entriesRoom(listing->dirName, listing->multiplePackets));
    if (listing->multiplePackets)
      listing->gathered.reserve(room);
    else
      listing->gathered.resize(room);
    return true;
  }
  // In one packet, the room taken is the answer's until it goes.
  if (!listing->multiplePackets)
    return true;
  if (!client->hasRoomFor(RyServerClient::LARGEST_REPLY))
  {
    // No room for its next packet: what it gathered goes out (in the room
    // it took), and it waits holding nothing, so that listings cannot hold
    // the room of all while none can go on.
    if (listing->dirCount > 0)
      flushListing(client, listing);
    client->holdForWork(-listing->held);
    listing->held = 0;
    std::vector<char>().swap(listing->gathered);
    return false;
  }
  return !queueFull;
}

int RyServerHandlerFiles::openListingFolder(RyServerClient *client, Listing *listing)
{
  const char *dirName = listing->dirName.c_str();
  Walk walk;
  const PathCheck check = listing->badPacket ? PATH_BAD_NAME : walkPath(dirName, false, &walk);
  const bool isFolder = check == PATH_OK && walk.exists && S_ISDIR(walk.info.st_mode);
  if (listing->started)
  {
    // The folder of its earlier shares, walked to again as a request's
    // path is: another one there now (or none) ends the listing with what
    // it has, as the folder's end would, and nothing of it is listed.
    if (isFolder)
    {
      if (!descriptorToSpare())
        return 0;
      FolderIdentity now;
      const int fd = walk.open(O_DIRECTORY);
      if (fd >= 0 && identityOf(fd, &now) && isSameFolder(now, listing->identity))
      {
        listing->fd = fd;
        listing->fdPosition = 0;
        listing->walked = walk.walked();
        return 1;
      }
      if (fd >= 0)
        ::close(fd);
    }
    finishListing(client, listing);
    return -1;
  }
  uint16_t code = RETURN_OK;
  int fd = -1;
  if (check != PATH_OK)
    code = refusalCode(check);
  else if (!isFolder)
    code = RETURN_NOT_FOUND;
  else if (!descriptorToSpare())
    return 0;
  else if ((fd = walk.open(O_DIRECTORY)) < 0 || !identityOf(fd, &listing->identity))
    code = RETURN_NOT_FOUND;
  if (code != RETURN_OK)
  {
    if (fd >= 0)
      ::close(fd);
    logRefusal(client, "listing", dirName, code);
    RyNetPacket reply(32005);
    reply.setCommand(listing->command);
    reply.writeUInt16(code);
    client->sendPacketTcp(&reply);
    releaseListing(client, listing);
    return -1;
  }
  listing->started = true;
  listing->fd = fd;
  listing->position = 0;
  listing->fdPosition = 0;
  listing->walked = walk.walked();
  return 1;
}

void RyServerHandlerFiles::flushListing(RyServerClient *client, Listing *listing)
{
  RyNetPacket reply(32005);
  reply.setCommand(listing->command);
  reply.writeUInt16(RETURN_OK);
  reply.writeString(listing->dirName.c_str());
  reply.writeUInt16(static_cast<uint16_t>(listing->dirCount));
  reply.writeBytes(listing->gathered.data(), listing->dirBytes);
  client->sendPacketTcp(&reply);
  listing->gathered.clear();
  listing->dirBytes = 0;
  listing->dirCount = 0;
  listing->sentOne = true;
}

void RyServerHandlerFiles::finishListing(RyServerClient *client, Listing *listing)
{
  giveBackFolder(listing);
  if (listing->multiplePackets)
  {
    if (listing->dirCount > 0 || !listing->sentOne)
      flushListing(client, listing);
    RyNetPacket end(32005);
    end.setCommand(listing->command);
    client->sendPacketTcp(&end);
    releaseListing(client, listing);
    return;
  }
  const char *dirName = listing->dirName.c_str();
  std::string more;
  if (listing->dropped > 0 && client->allowPeerLine("listing too long", &more))
    RyLog::log(RyLog::Normal,
               "RyServerHandlerFiles: Listing of '%s' too long for one packet, %d entries left "
               "out%s",
               RyLog::escaped(dirName).c_str(), static_cast<int>(listing->dropped), more.c_str());
  RyNetPacket reply(32005);
  reply.setCommand(listing->command);
  reply.writeUInt16(RETURN_OK);
  reply.writeString(dirName);
  reply.writeUInt16(static_cast<uint16_t>(listing->dirCount));
  reply.writeBytes(listing->gathered.data(), listing->dirBytes);
  reply.writeUInt16(static_cast<uint16_t>(listing->fileCount));
  // The files lie at the back, the last one read first: they go out in the
  // order read.
  const int room = static_cast<int>(listing->gathered.size());
  std::vector<int> starts;
  starts.reserve(static_cast<size_t>(listing->fileCount));
  for (int at = room - listing->fileBytes; at < room; at += heldEntrySize(&listing->gathered[at]))
    starts.push_back(at);
  for (auto at = starts.rbegin(); at != starts.rend(); ++at)
    reply.writeBytes(&listing->gathered[static_cast<size_t>(*at)],
                     heldEntrySize(&listing->gathered[static_cast<size_t>(*at)]));
  client->sendPacketTcp(&reply);
  releaseListing(client, listing);
}

long RyServerHandlerFiles::readRecords(Listing *listing, int wanted)
{
  // About as many records as the share still takes, by their size so far,
  // so that few are read beyond them: the next share then goes on where
  // the descriptor stands, and the system need not find the place again.
  const long typical =
    listing->records > 0 ? (listing->recordBytes + listing->records - 1) / listing->records : 32;
  size_t bytes = static_cast<size_t>(std::max(1, wanted)) * static_cast<size_t>(std::max(1L, typical));
  bytes = std::min(RECORDS_AT_MOST,
                   std::max(bytes, static_cast<size_t>(std::max(32L, listing->largestRecord))));
  if (myRecords.size() < RECORDS_AT_MOST)
    myRecords.resize(RECORDS_AT_MOST);
  ssize_t got = getdents64(listing->fd, myRecords.data(), bytes);
  // Too little room for the next record: room for the longest.
  if (got < 0 && errno == EINVAL && bytes < LARGEST_RECORD)
    got = getdents64(listing->fd, myRecords.data(), LARGEST_RECORD);
  if (got <= 0)
    return got;
  long count = 0;
  for (size_t at = 0; at < static_cast<size_t>(got);)
  {
    const auto *record = reinterpret_cast<const struct dirent64 *>(myRecords.data() + at);
    listing->fdPosition = record->d_off;
    listing->largestRecord = std::max(listing->largestRecord, static_cast<long>(record->d_reclen));
    at += record->d_reclen;
    ++count;
  }
  listing->records += count;
  listing->recordBytes += got;
  return got;
}

bool RyServerHandlerFiles::continueListing(RyServerClient *client, Listing *listing, int entries,
                                           int counted, long long deadline, int *read,
                                           bool *timeUp)
{
  *read = 0;
  *timeUp = false;
  if (listing->fd < 0)
  {
    const int opened = openListingFolder(client, listing);
    if (opened < 0)
      return true;
    if (opened == 0)
    {
      // Waits for a descriptor; one that has gathered nothing yet holds
      // nothing meanwhile.
      if (!listing->started)
        releaseListing(client, listing);
      return false;
    }
  }
  if (listing->fdPosition != listing->position)
  {
    // Opened again, or records read beyond the last entry taken: the
    // share goes on after that entry.
    if (lseek(listing->fd, static_cast<off_t>(listing->position), SEEK_SET) < 0)
    {
      finishListing(client, listing);
      return true;
    }
    listing->fdPosition = listing->position;
  }

  const int room = entriesRoom(listing->dirName, listing->multiplePackets);
  const int folder = listing->fd;
  std::vector<char> &gathered = listing->gathered;
  size_t at = 0;
  size_t end = 0;
  // What the share's looks at entries cost (a look 1, a link's walk its
  // steps), and that cost when the clock was last looked at.
  int cost = 0;
  int costLooked = 0;
  bool ended = false;
  for (;;)
  {
    // The files a one-packet answer has no room for cost less to look at
    // than the system's reading them costs when it is done a share at a
    // time for many listings: past its packet's room, a share reads as
    // many as counted, each reading taken whole.
    const bool tail = !listing->multiplePackets && listing->dropped > 0;
    if (*read >= entries && !(tail && at < end && *read < counted && cost < entries))
      break;
    // However much each entry costs, a share ends when its time is up,
    // once it has cost more than a share of plain entries would.
    if (cost > LISTING_ENTRIES_PER_SHARE && cost != costLooked && deadline >= 0)
    {
      costLooked = cost;
      if (clockMs() >= deadline)
      {
        *timeUp = true;
        break;
      }
    }
    if (at == end)
    {
      const long got = readRecords(listing, (tail ? counted : entries) - *read);
      if (got <= 0)
      {
        ended = true;
        break;
      }
      at = 0;
      end = static_cast<size_t>(got);
    }
    const auto *item = reinterpret_cast<const struct dirent64 *>(myRecords.data() + at);
    at += item->d_reclen;
    const long long before = listing->position;
    listing->position = item->d_off;
    ++*read;
    const char *name = item->d_name;
    if (name[0] == '.')
      continue;
    // A look at an entry (its name looked up, its inode read) is most of
    // what a listing costs, so it is spared where the folder's own record
    // tells the outcome: what is neither a folder, a file nor a link is
    // never listed, and a file that a one-packet answer has no room for is
    // only counted.
    const unsigned char type = item->d_type;
    if (type != DT_UNKNOWN && type != DT_DIR && type != DT_REG && type != DT_LNK)
      continue;
    const size_t length = std::strlen(name);
    const int size = entrySize(length);
    if (!listing->multiplePackets && type == DT_REG &&
        listing->dirBytes + listing->fileBytes + size > room)
    {
      ++listing->dropped;
      continue;
    }
    struct stat info;
    ++cost;
    if (fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
      continue;
    if (S_ISLNK(info.st_mode))
    {
      // Shown where it leads, when that lies inside the base folder and is
      // not hidden.
      Walk walk;
      const std::string path =
        listing->walked.empty() ? std::string(name) : listing->walked + "/" + name;
      const PathCheck check = walkPath(path.c_str(), false, &walk);
      cost += walk.steps;
      if (check != PATH_OK || !walk.exists)
        continue;
      info = walk.info;
    }
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
      continue;
    const bool directory = S_ISDIR(info.st_mode);
    if (listing->multiplePackets)
    {
      // The entries of this packet, folders and files alike.
      if (listing->dirBytes + size + 1 > room || listing->dirCount >= UINT16_MAX)
      {
        // The packet is full and its client's replies have no room for it
        // now: the entry is taken again by the next share.
        if (repliesBackedUp(client))
        {
          listing->position = before;
          --*read;
          break;
        }
        flushListing(client, listing);
      }
      gathered.resize(static_cast<size_t>(listing->dirBytes + size + 1));
      gathered[static_cast<size_t>(listing->dirBytes)] = static_cast<char>(directory ? 1 : 2);
      putEntry(&gathered[static_cast<size_t>(listing->dirBytes + 1)], name, length, info);
      listing->dirBytes += size + 1;
      ++listing->dirCount;
    }
    else if (directory)
    {
      // Folders come first: files make way for them, the last read first.
      while (listing->dirBytes + listing->fileBytes + size > room && listing->fileCount > 0)
      {
        listing->fileBytes -= heldEntrySize(&gathered[static_cast<size_t>(room - listing->fileBytes)]);
        --listing->fileCount;
        ++listing->dropped;
      }
      if (listing->dirBytes + listing->fileBytes + size <= room)
      {
        putEntry(&gathered[static_cast<size_t>(listing->dirBytes)], name, length, info);
        listing->dirBytes += size;
        ++listing->dirCount;
      }
      else
        ++listing->dropped;
    }
    else if (listing->dirBytes + listing->fileBytes + size <= room)
    {
      listing->fileBytes += size;
      putEntry(&gathered[static_cast<size_t>(room - listing->fileBytes)], name, length, info);
      ++listing->fileCount;
    }
    else
      ++listing->dropped;
  }
  if (!ended)
    return false;
  finishListing(client, listing);
  return true;
}

void RyServerHandlerFiles::sendCode(RyServerClient *client, uint16_t command, uint16_t code,
                                    const char *name)
{
  RyNetPacket reply(32005);
  reply.setCommand(command);
  reply.writeUInt16(code);
  reply.writeString(name);
  client->sendPacketTcp(&reply);
}

void RyServerHandlerFiles::netGetFile(RyServerClient *client, RyNetPacket *packet)
{
  startDownload(client, packet, false);
}

void RyServerHandlerFiles::netGetFileWithTimestamp(RyServerClient *client, RyNetPacket *packet)
{
  startDownload(client, packet, true);
}

void RyServerHandlerFiles::startDownload(RyServerClient *client, RyNetPacket *packet,
                                         bool withTimestamp)
{
  if (client == nullptr || packet == nullptr)
    return;
  char name[TEXT_LENGTH];
  packet->bufToStr(name, sizeof(name));
  Download download;
  download.name = name;
  download.command = static_cast<uint16_t>(client->getCommand());
  download.withTimestamp = withTimestamp;
  download.badPacket = !packet->isValid();

  myDataMutex.lock();
  const size_t queued = myDownloads.count(client);
  int code = RETURN_OK;
  if (queued > static_cast<size_t>(MAX_WAITING_DOWNLOADS))
    code = RETURN_BUSY;
  else if (queued == 0)
    code = openDownload(client, &download);
  // Under way, or waiting its turn (for the client's download before it,
  // or for a descriptor) without holding a descriptor meanwhile.
  if (code == RETURN_OK || code < 0)
    myDownloads.emplace(client, download);
  myDataMutex.unlock();
  if (code == RETURN_BUSY)
    logRefusal(client, "download", name, code);
  if (code > 0)
    sendCode(client, download.command, static_cast<uint16_t>(code), name);
}

int RyServerHandlerFiles::openDownload(RyServerClient *client, Download *download)
{
  const char *name = download->name.c_str();
  int code = RETURN_OK;
  const struct timespec look = RyFileStatus::lookTime();
  FILE *file = nullptr;
  Walk walk;
  const struct stat &info = walk.info;
  struct stat opened = {};
  int fd = -1;
  // Long names would leave no room for data in a packet.
  const PathCheck check = (download->badPacket || download->name.size() > 1024)
                              ? PATH_BAD_NAME
                              : walkPath(name, false, &walk);
  if (check != PATH_OK)
    code = refusalCode(check);
  else if (!walk.exists)
    code = RETURN_NOT_FOUND;
  else if (!S_ISREG(info.st_mode))
    code = RETURN_BAD_NAME;
  else if (download->parked && !RyFileStatus::isSame(download->identity, info))
    // Replaced (or changed) while it was parked: the rest would come from
    // another file. A client may set a file's modification time, but no one
    // sets its change time.
    code = RETURN_IO_ERROR;
  else if (download->parked && !download->isIdentityTelling)
    // Its change time, of the moment it was opened (or, where the file
    // system keeps whole seconds, of that second), would be the same after
    // a write right after: what was sent may not be what the rest follows.
    code = RETURN_IO_ERROR;
  else if (!descriptorToSpare())
    return -1;
  else if ((fd = walk.open()) < 0 || (file = fdopen(fd, "rb")) == nullptr)
  {
    if (fd >= 0)
      ::close(fd);
    code = RETURN_IO_ERROR;
  }
  else if (fstat(fd, &opened) != 0 ||
           (download->parked && !RyFileStatus::isSame(download->identity, opened)))
  {
    // Looked at by its descriptor too: a file swapped in after the walk
    // looked may have taken the inode of the one parked.
    fclose(file);
    code = RETURN_IO_ERROR;
  }
  else if (download->parked && fseeko(file, static_cast<off_t>(download->offset), SEEK_SET) != 0)
  {
    fclose(file);
    code = RETURN_IO_ERROR;
  }
  if (code != RETURN_OK)
  {
    logRefusal(client, "download", name, code);
    return code;
  }
  if (download->parked)
  {
    download->parked = false;
    download->file = file;
    return RETURN_OK;
  }
  // What tells this file from any that takes its place while the
  // download is parked: inode numbers are reused at once, and a client sets
  // the time of an upload, but nobody sets the change time.
  download->identity = opened;
  download->isIdentityTelling = RyFileStatus::isLookTelling(opened, look);
  std::string more;
  if (allowActivityLine(client, "download", &more))
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Sending file '%s'%s",
               RyLog::escaped(name).c_str(), more.c_str());
  download->file = file;
  download->timestamp = static_cast<int32_t>(opened.st_mtime);
  return RETURN_OK;
}

void RyServerHandlerFiles::closeDownload(Download *download)
{
  if (download->file != nullptr)
    fclose(download->file);
  download->file = nullptr;
}

bool RyServerHandlerFiles::sendChunk(RyServerClient *client, Download *download)
{
  int room = PACKET_ROOM - 2 - static_cast<int>(download->name.size()) - 1 - 4 -
             (download->withTimestamp ? 4 : 0);
  if (room > 30000)
    room = 30000;
  std::vector<char> data(static_cast<size_t>(room));
  size_t got = fread(data.data(), 1, data.size(), download->file);
  std::string more;
  if (got == 0 && ferror(download->file))
  {
    if (client->allowPeerLine("read failed", &more))
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Could not read '%s'%s",
                 RyLog::escaped(download->name).c_str(), more.c_str());
    sendCode(client, download->command, RETURN_IO_ERROR, download->name.c_str());
    return false;
  }
  RyNetPacket reply(32005);
  reply.setCommand(download->command);
  reply.writeUInt16(RETURN_OK);
  reply.writeString(download->name.c_str());
  reply.writeUInt32(static_cast<uint32_t>(got));
  if (download->withTimestamp)
    reply.writeInt32(download->timestamp);
  reply.writeBytes(data.data(), static_cast<int>(got));
  client->sendPacketTcp(&reply);
  download->offset += static_cast<long long>(got);
  return got > 0;
}

void RyServerHandlerFiles::netPutFile(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || packet == nullptr)
    return;
  uint16_t command = static_cast<uint16_t>(client->getCommand());
  const char *request = client->findCommandName(command);
  bool interleaved = request != nullptr && std::strstr(request, "Interleaved") != nullptr;
  bool withTimestamp = request != nullptr && std::strstr(request, "Timestamp") != nullptr;
  char name[TEXT_LENGTH];
  uint16_t step = packet->readUInt16();
  packet->bufToStr(name, sizeof(name));
  if (!packet->isValid())
    return;

  myDataMutex.lock();
  auto it = myUploads.find(client);
  if (step == 0)
  {
    int32_t timestamp = withTimestamp ? packet->readInt32() : -1;
    if (it != myUploads.end())
      myUploads.erase(it);
    Upload upload;
    upload.name = name;
    upload.command = command;
    upload.interleaved = interleaved;
    upload.timestamp = withTimestamp ? static_cast<time_t>(timestamp) : -1;
    const int code = openUpload(client, &upload);
    if (code > 0)
    {
      myDataMutex.unlock();
      logRefusal(client, "upload", name, code);
      sendCode(client, command, static_cast<uint16_t>(code), name);
      return;
    }
    // Without a descriptor to spare it waits its turn, as a download does:
    // the rest of it is not read meanwhile (its client's requests are
    // held), and it is made at a later turn (see cycle).
    upload.waiting = code < 0;
    if (upload.waiting)
      client->holdRequests(true);
    myUploads[client] = std::move(upload);
    myDataMutex.unlock();
    if (interleaved && code == UPLOAD_OK)
      sendCode(client, command, UPLOAD_GO_AHEAD, name);
    return;
  }

  if (it == myUploads.end() || it->second.name != name)
  {
    myDataMutex.unlock();
    // The rest of an upload that was refused, dropped or replaced: its
    // outcome has been sent already, and a second answer would be taken
    // for the outcome of the client's next upload.
    RyLog::log(RyLog::Verbose, "RyServerHandlerFiles: Ignored a packet of no upload ('%s')",
               RyLog::escaped(name).c_str());
    return;
  }
  Upload &upload = it->second;
  upload.lastPacket.setToNow();
  uint16_t code = RETURN_OK;
  bool finished = false;
  if (step == 1)
  {
    uint32_t numBytes = packet->readUInt32();
    int left = packet->getDataLength() - packet->getDataReadLength();
    if (!packet->isValid() || numBytes > static_cast<uint32_t>(left < 0 ? 0 : left))
    {
      code = UPLOAD_TEMP_ERROR;
      finished = true;
    }
    else if (!upload.file->write(packet->getBuf() + packet->getReadLength(), numBytes))
    {
      std::string more;
      if (client->allowPeerLine("write failed", &more))
        RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Could not write '%s' (%s)%s",
                   RyLog::escaped(name).c_str(), std::strerror(upload.file->getError()),
                   more.c_str());
      code = UPLOAD_TEMP_ERROR;
      finished = true;
    }
    else if (upload.interleaved)
      code = UPLOAD_GO_AHEAD;
    else
      code = 0xffff; // nothing to say
  }
  else if (step == 2)
  {
    finished = true;
    std::string more;
    if (upload.file->commit(upload.timestamp))
    {
      if (allowActivityLine(client, "upload received", &more))
        RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Received file '%s'%s",
                   RyLog::escaped(name).c_str(), more.c_str());
    }
    else
    {
      if (client->allowPeerLine("save failed", &more))
        RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Could not write '%s' (%s)%s",
                   RyLog::escaped(name).c_str(), std::strerror(upload.file->getError()),
                   more.c_str());
      code = UPLOAD_SAVE_ERROR;
    }
  }
  else if (step == 3)
  {
    std::string more;
    if (allowActivityLine(client, "upload cancelled", &more))
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Upload of '%s' cancelled%s",
                 RyLog::escaped(name).c_str(), more.c_str());
    finished = true;
    code = 0xffff;
  }
  else
  {
    code = UPLOAD_TEMP_ERROR;
    finished = true;
  }
  if (finished)
    myUploads.erase(it);
  myDataMutex.unlock();
  if (code != 0xffff)
    sendCode(client, command, code, name);
}

int RyServerHandlerFiles::openUpload(RyServerClient *client, Upload *upload)
{
  const char *name = upload->name.c_str();
  Walk walk;
  const PathCheck check = walkPath(name, true, &walk);
  if (check != PATH_OK)
    return uploadRefusalCode(check);
  upload->walked = walk.walked();
  if (isUploadingElsewhere(client, upload->walked))
    return UPLOAD_BUSY;
  if (!descriptorToSpare())
    return -1;
  std::unique_ptr<RyTempFile> file(new RyTempFile);
  if (!file->openAt(walk.folder, walk.name.c_str()))
    return UPLOAD_TEMP_ERROR;
  std::string more;
  if (allowActivityLine(client, "upload", &more))
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Receiving file '%s'%s",
               RyLog::escaped(name).c_str(), more.c_str());
  upload->file = std::move(file);
  upload->waiting = false;
  upload->lastPacket.setToNow();
  return UPLOAD_OK;
}

bool RyServerHandlerFiles::isUploadingElsewhere(RyServerClient *client,
                                                const std::string &walked)
{
  for (const auto &upload : myUploads)
    if (upload.first != client && upload.second.walked == walked)
      return true;
  return false;
}

void RyServerHandlerFiles::netDeleteFile(RyServerClient *client, RyNetPacket *packet)
{
  if (client == nullptr || packet == nullptr)
    return;
  char name[TEXT_LENGTH];
  packet->bufToStr(name, sizeof(name));
  uint16_t command = static_cast<uint16_t>(client->getCommand());
  uint16_t code = RETURN_OK;
  Walk walk;
  // Removed by its name in the folder walked to, never through a link.
  const PathCheck check = packet->isValid() ? walkPath(name, true, &walk) : PATH_BAD_NAME;
  if (check != PATH_OK)
    code = refusalCode(check);
  else if (!walk.exists)
    code = RETURN_NOT_FOUND;
  else if (unlinkat(walk.folder, walk.name.c_str(), 0) != 0)
    code = RETURN_IO_ERROR;
  // Deletions done and refused are counted apart: a flood of refusals
  // hides no deletion.
  std::string more;
  if (code == RETURN_OK ? allowActivityLine(client, "deletion", &more)
                        : client->allowPeerLine("deletion refused", &more))
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Delete of '%s': %d%s",
               RyLog::escaped(name).c_str(), code, more.c_str());
  sendCode(client, command, code, name);
}

void RyServerHandlerFiles::netGetDefaultUploadDownloadDir(RyServerClient *client, RyNetPacket *)
{
  if (client == nullptr)
    return;
  RyNetPacket reply(32005);
  // Paths are relative to the base folder, so its top is the empty path.
  reply.writeString("");
  client->sendPacketTcp(&reply);
}

void RyServerHandlerFiles::cycle()
{
  myDataMutex.lock();
  // When a transfer waited for a descriptor since the last cycle, the
  // downloads whose clients read nothing give theirs back until they read
  // again, so that many such clients cannot keep every other user's
  // transfers waiting.
  const bool parkStalled = myDescriptorsShort;
  myDescriptorsShort = false;
  // So do the listings between their shares, each opening its folder
  // again for its next.
  if (parkStalled)
    for (auto &pair : myListings)
      if (!pair.second.empty())
        giveBackFolder(&pair.second.front());
  // One download at a time per client, in the order asked: only the first
  // of each client's is looked at.
  for (auto it = myDownloads.begin(); it != myDownloads.end();)
  {
    RyServerClient *client = it->first;
    Download &download = it->second;
    if (download.file != nullptr && parkStalled && repliesBackedUp(client))
    {
      closeDownload(&download);
      download.parked = true;
    }
    if (download.file == nullptr && download.parked && repliesBackedUp(client))
    {
      it = myDownloads.upper_bound(client);
      continue;
    }
    if (download.file == nullptr)
    {
      int code = openDownload(client, &download);
      if (code < 0)
      {
        it = myDownloads.upper_bound(client);
        continue;
      }
      if (code != RETURN_OK)
      {
        sendCode(client, download.command, static_cast<uint16_t>(code), download.name.c_str());
        myDownloads.erase(it);
        it = myDownloads.upper_bound(client);
        continue;
      }
    }
    bool more = true;
    for (int i = 0; i < CHUNKS_PER_CYCLE && more && !repliesBackedUp(client); ++i)
      more = sendChunk(client, &download);
    if (!more)
    {
      RyLog::log(RyLog::Verbose, "RyServerHandlerFiles: Sent file '%s'",
                 RyLog::escaped(download.name).c_str());
      closeDownload(&download);
      myDownloads.erase(it);
    }
    it = myDownloads.upper_bound(client);
  }
  // Uploads that wait for a descriptor, before the listings take one for
  // their shares.
  for (auto &pair : myUploads)
  {
    Upload &upload = pair.second;
    if (!upload.waiting || !descriptorToSpare())
      continue;
    const int code = openUpload(pair.first, &upload);
    if (code < 0)
      continue;
    pair.first->holdRequests(false);
    if (code != UPLOAD_OK)
    {
      logRefusal(pair.first, "upload", upload.name.c_str(), code);
      sendCode(pair.first, upload.command, static_cast<uint16_t>(code), upload.name.c_str());
      upload.waiting = false;
    }
    else if (upload.interleaved)
      sendCode(pair.first, upload.command, UPLOAD_GO_AHEAD, upload.name.c_str());
  }
  // Those refused go: their packets that come now are those of no upload.
  for (auto it = myUploads.begin(); it != myUploads.end();)
    if (!it->second.waiting && !it->second.file)
      it = myUploads.erase(it);
    else
      ++it;
  continueListings(parkStalled);
  for (auto it = myUploads.begin(); it != myUploads.end();)
  {
    if (it->second.waiting)
      ++it;
    else if (myUploadTimeout > 0 && it->second.lastPacket.msecSince() > myUploadTimeout)
    {
      std::string more;
      if (allowActivityLine(it->first, "upload stalled", &more))
        RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Upload of '%s' stalled, dropped%s",
                   RyLog::escaped(it->second.name).c_str(), more.c_str());
      sendCode(it->first, it->second.command, UPLOAD_TIMED_OUT, it->second.name.c_str());
      it = myUploads.erase(it);
    }
    else
      ++it;
  }
  myDataMutex.unlock();
}

long long RyServerHandlerFiles::clockMs()
{
  return myServer != nullptr ? myServer->getClockMs() : 0;
}

bool RyServerHandlerFiles::atOnceTimeLeft()
{
  if (myAtOnceBegan < 0)
  {
    myAtOnceBegan = clockMs();
    return true;
  }
  return clockMs() - myAtOnceBegan < myListingMs;
}

void RyServerHandlerFiles::continueListings(bool giveBack)
{
  myAtOnceBegan = -1;
  if (myListings.empty())
    return;
  const long long began = clockMs();
  const long long keepBelow = listingKeepBelow();
  // Each client's listings, from the one whose share comes first this
  // turn, with what they have read in it.
  struct Share
  {
    std::map<RyServerClient *, std::deque<Listing>>::iterator listings;
    int read;
    bool done;
  };
  std::vector<Share> order;
  order.reserve(myListings.size());
  const auto first = myListings.lower_bound(myNextLister);
  for (auto it = first; it != myListings.end(); ++it)
    order.push_back({it, 0, false});
  for (auto it = myListings.begin(); it != first; ++it)
    order.push_back({it, 0, false});
  // Round after round, a share for each client whose listing can go on
  // (its replies have room, its folder a descriptor, its turn's entries
  // are not all read), until none can or the turn's time is used up: the
  // next turn begins after the share that used it up, so each listing
  // moves on within a round however many are under way. A client's next
  // listing begins as soon as one ends (a small folder's in its share).
  size_t going = order.size();
  bool timeUp = false;
  while (going > 0 && !timeUp)
    for (size_t i = 0; i < order.size() && !timeUp; ++i)
    {
      Share &share = order[i];
      if (share.done)
        continue;
      RyServerClient *client = share.listings->first;
      std::deque<Listing> &queue = share.listings->second;
      bool moved = false;
      bool shareTimeUp = false;
      if (!queue.empty() && share.read < LISTING_ENTRIES_PER_TURN &&
          mayShare(client, &queue.front()))
      {
        int read = 0;
        const int entries =
          std::min(LISTING_ENTRIES_PER_SHARE, LISTING_ENTRIES_PER_TURN - share.read);
        const int counted = std::min(LISTING_COUNTED_SHARES * LISTING_ENTRIES_PER_SHARE,
                                     LISTING_ENTRIES_PER_TURN - share.read);
        Listing &listing = queue.front();
        const bool ended = continueListing(client, &listing, entries, counted,
                                           began + myListingMs, &read, &shareTimeUp);
        if (ended)
          queue.pop_front();
        else if (!keepsFolder(listing, keepBelow, giveBack))
          giveBackFolder(&listing);
        share.read += read;
        moved = ended || read > 0;
      }
      if (!moved || queue.empty() || share.read >= LISTING_ENTRIES_PER_TURN)
      {
        share.done = true;
        --going;
      }
      if (moved && (shareTimeUp || clockMs() - began >= myListingMs))
      {
        timeUp = true;
        myNextLister = order[(i + 1) % order.size()].listings->first;
      }
    }
  for (const Share &share : order)
    if (share.listings->second.empty())
      myListings.erase(share.listings);
}

void RyServerHandlerFiles::clientRemoved(RyServerClient *client)
{
  myDataMutex.lock();
  auto range = myDownloads.equal_range(client);
  for (auto it = range.first; it != range.second; ++it)
    closeDownload(&it->second);
  myDownloads.erase(range.first, range.second);
  auto listings = myListings.find(client);
  if (listings != myListings.end())
  {
    for (Listing &listing : listings->second)
      releaseListing(client, &listing);
    myListings.erase(listings);
  }
  myUploads.erase(client);
  myDataMutex.unlock();
}
