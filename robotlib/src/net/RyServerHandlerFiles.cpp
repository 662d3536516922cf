#include "RyServerHandlerFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <list>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

struct Entry
{
  std::string name;
  uint32_t modified;
  uint32_t accessed;
  uint32_t bytes;
  bool directory;
};

uint32_t clampToUInt32(long long value)
{
  if (value < 0)
    return 0;
  return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

void writeEntry(RyNetPacket *packet, const Entry &entry)
{
  packet->writeString(entry.name.c_str());
  packet->writeUInt32(entry.modified);
  packet->writeUInt32(entry.accessed);
  packet->writeUInt32(entry.bytes);
}

int entrySize(const Entry &entry)
{
  return static_cast<int>(entry.name.size()) + 1 + 12;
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
  if (myRealBase.empty())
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
  myUploads.clear();
  myDataMutex.unlock();
}

int RyServerHandlerFiles::removeStaleTempFiles()
{
  if (myRealBase.empty())
    return 0;
  int fd = ::open(myRealBase.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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

bool RyServerHandlerFiles::insideBase(const std::string &realPath)
{
  if (myRealBase.empty() || realPath.empty())
    return false;
  if (realPath == myRealBase)
    return true;
  std::string prefix = myRealBase;
  if (prefix.back() != '/')
    prefix += '/';
  return realPath.compare(0, prefix.size(), prefix) == 0;
}

bool RyServerHandlerFiles::hiddenBelowBase(const std::string &realPath)
{
  if (!insideBase(realPath) || realPath.size() <= myRealBase.size())
    return false;
  // realPath is myRealBase, a "/" (unless the base is "/"), then the rest.
  std::string::size_type at = myRealBase.size();
  if (myRealBase.back() != '/')
    ++at;
  while (at < realPath.size())
  {
    if (realPath[at] == '.')
      return true;
    std::string::size_type slash = realPath.find('/', at);
    if (slash == std::string::npos)
      break;
    at = slash + 1;
  }
  return false;
}

bool RyServerHandlerFiles::resolvePath(const char *peerPath, std::string *fullPath,
                                       bool forWriting)
{
  return checkPath(peerPath, fullPath, forWriting) == PATH_OK;
}

RyServerHandlerFiles::PathCheck RyServerHandlerFiles::checkPath(const char *peerPath,
                                                                std::string *fullPath,
                                                                bool forWriting)
{
  if (peerPath == nullptr || myRealBase.empty())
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
  // Split into components: "." and empty ones drop out, ".." and every
  // other name starting with "." are refused.
  std::list<std::string> parts;
  std::string::size_type start = 0;
  while (start <= path.size())
  {
    std::string::size_type slash = path.find('/', start);
    if (slash == std::string::npos)
      slash = path.size();
    std::string part = path.substr(start, slash - start);
    // Hidden names (".." among them) are neither listed nor served: they
    // are the users' own hidden files and the temporary files of uploads.
    if (part.size() > 1 && part[0] == '.')
      return PATH_BAD_NAME;
    if (!part.empty() && part != ".")
      parts.push_back(part);
    start = slash + 1;
  }
  std::string joined = myRealBase;
  for (const std::string &part : parts)
    joined += "/" + part;

  std::string real = realPathOf(joined);
  if (!forWriting && !real.empty())
  {
    if (!insideBase(real))
      return PATH_NOT_ALLOWED;
    // A link may not lead to a hidden name either.
    if (hiddenBelowBase(real))
      return PATH_BAD_NAME;
    *fullPath = joined;
    return PATH_OK;
  }
  // Something new, or missing: its folder must lie inside the base folder.
  if (parts.empty())
    return PATH_BAD_NAME;
  std::string parent = joined.substr(0, joined.find_last_of('/'));
  std::string realParent = realPathOf(parent);
  if (realParent.empty())
    return PATH_NO_FOLDER;
  if (!insideBase(realParent))
    return PATH_NOT_ALLOWED;
  if (hiddenBelowBase(realParent))
    return PATH_BAD_NAME;
  if (!forWriting)
  {
    *fullPath = joined;
    return PATH_OK;
  }
  struct stat info;
  if (lstat(joined.c_str(), &info) == 0 && (S_ISLNK(info.st_mode) || S_ISDIR(info.st_mode)))
    return PATH_BAD_NAME;
  *fullPath = joined;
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

void RyServerHandlerFiles::listing(RyServerClient *client, RyNetPacket *packet,
                                   bool multiplePackets)
{
  if (client == nullptr || packet == nullptr)
    return;
  char dirName[TEXT_LENGTH];
  packet->bufToStr(dirName, sizeof(dirName));
  RyNetPacket reply(32005);
  std::string full;
  DIR *dir = nullptr;
  uint16_t code = RETURN_OK;
  const PathCheck check =
      packet->isValid() ? checkPath(dirName, &full, false) : PATH_BAD_NAME;
  if (check != PATH_OK)
    code = refusalCode(check);
  else if ((dir = opendir(full.c_str())) == nullptr)
    code = RETURN_NOT_FOUND;
  if (code != RETURN_OK)
  {
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Refused listing of '%s' (%d)", dirName, code);
    reply.writeUInt16(code);
    client->sendPacketTcp(&reply);
    return;
  }

  std::list<Entry> dirs, files;
  while (dirent *item = readdir(dir))
  {
    if (item->d_name[0] == '.')
      continue;
    std::string path = full + "/" + item->d_name;
    struct stat info;
    if (lstat(path.c_str(), &info) != 0)
      continue;
    if (S_ISLNK(info.st_mode))
    {
      const std::string real = realPathOf(path);
      if (!insideBase(real) || hiddenBelowBase(real) || stat(path.c_str(), &info) != 0)
        continue;
    }
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
      continue;
    Entry entry{item->d_name, clampToUInt32(info.st_mtime), clampToUInt32(info.st_atime),
                clampToUInt32(info.st_size), S_ISDIR(info.st_mode)};
    (entry.directory ? dirs : files).push_back(entry);
  }
  closedir(dir);

  int nameRoom = static_cast<int>(std::strlen(dirName)) + 1;
  if (!multiplePackets)
  {
    // One packet: what does not fit is left out, and said so.
    int room = PACKET_ROOM - 2 - nameRoom - 4;
    size_t dropped = 0;
    for (std::list<Entry> *list : {&dirs, &files})
      for (auto it = list->begin(); it != list->end();)
      {
        if (room >= entrySize(*it))
        {
          room -= entrySize(*it);
          ++it;
        }
        else
        {
          it = list->erase(it);
          ++dropped;
        }
      }
    if (dropped > 0)
      RyLog::log(RyLog::Normal,
                 "RyServerHandlerFiles: Listing of '%s' too long for one packet, %d entries left "
                 "out",
                 dirName, static_cast<int>(dropped));
    reply.writeUInt16(RETURN_OK);
    reply.writeString(dirName);
    for (std::list<Entry> *list : {&dirs, &files})
    {
      reply.writeUInt16(static_cast<uint16_t>(list->size()));
      for (const Entry &entry : *list)
        writeEntry(&reply, entry);
    }
    client->sendPacketTcp(&reply);
    return;
  }

  dirs.splice(dirs.end(), files);
  auto it = dirs.begin();
  do
  {
    int room = PACKET_ROOM - 2 - nameRoom - 2;
    auto first = it;
    uint16_t count = 0;
    while (it != dirs.end() && room >= entrySize(*it) + 1 && count < UINT16_MAX)
    {
      room -= entrySize(*it) + 1;
      ++count;
      ++it;
    }
    reply.empty();
    reply.writeUInt16(RETURN_OK);
    reply.writeString(dirName);
    reply.writeUInt16(count);
    for (auto entry = first; entry != it; ++entry)
    {
      reply.writeInt8(entry->directory ? 1 : 2);
      writeEntry(&reply, *entry);
    }
    client->sendPacketTcp(&reply);
  } while (it != dirs.end());
  reply.empty();
  client->sendPacketTcp(&reply);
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
  uint16_t command = static_cast<uint16_t>(client->getCommand());
  std::string full;
  uint16_t code = RETURN_OK;
  FILE *file = nullptr;
  struct stat info;
  // Long names would leave no room for data in a packet.
  const PathCheck check = (!packet->isValid() || std::strlen(name) > 1024)
                               ? PATH_BAD_NAME
                               : checkPath(name, &full, false);
  if (check != PATH_OK)
    code = refusalCode(check);
  else if (stat(full.c_str(), &info) != 0)
    code = RETURN_NOT_FOUND;
  else if (!S_ISREG(info.st_mode))
    code = RETURN_BAD_NAME;
  else if ((file = RyUtil::openFile(full.c_str(), "rb")) == nullptr)
    code = RETURN_IO_ERROR;
  if (code != RETURN_OK)
  {
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Refused download of '%s' (%d)", name, code);
    sendCode(client, command, code, name);
    return;
  }
  RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Sending file '%s'", name);
  Download download;
  download.file = file;
  download.name = name;
  download.command = command;
  download.withTimestamp = withTimestamp;
  download.timestamp = static_cast<int32_t>(info.st_mtime);
  myDataMutex.lock();
  myDownloads.emplace(client, download);
  myDataMutex.unlock();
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
  if (got == 0 && ferror(download->file))
  {
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Could not read '%s'", download->name.c_str());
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
    std::string full;
    uint16_t code = RETURN_OK;
    std::unique_ptr<RyTempFile> file(new RyTempFile);
    const PathCheck check = checkPath(name, &full, true);
    if (check != PATH_OK)
      code = uploadRefusalCode(check);
    else if (isUploadingElsewhere(client, full))
      code = UPLOAD_BUSY;
    else if (!file->open(full.c_str()))
      code = UPLOAD_TEMP_ERROR;
    if (code != RETURN_OK)
    {
      myDataMutex.unlock();
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Refused upload of '%s' (%d)", name, code);
      sendCode(client, command, code, name);
      return;
    }
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Receiving file '%s'", name);
    Upload &upload = myUploads[client];
    upload.file = std::move(file);
    upload.name = name;
    upload.fullPath = full;
    upload.command = command;
    upload.interleaved = interleaved;
    upload.timestamp = withTimestamp ? static_cast<time_t>(timestamp) : -1;
    myDataMutex.unlock();
    if (interleaved)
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
               name);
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
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Could not write '%s' (%s)", name,
                 std::strerror(upload.file->getError()));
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
    if (upload.file->commit(upload.timestamp))
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Received file '%s'", name);
    else
    {
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Could not write '%s' (%s)", name,
                 std::strerror(upload.file->getError()));
      code = UPLOAD_SAVE_ERROR;
    }
  }
  else if (step == 3)
  {
    RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Upload of '%s' cancelled", name);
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

bool RyServerHandlerFiles::isUploadingElsewhere(RyServerClient *client,
                                                const std::string &fullPath)
{
  for (const auto &upload : myUploads)
    if (upload.first != client && upload.second.fullPath == fullPath)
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
  std::string full;
  uint16_t code = RETURN_OK;
  struct stat info;
  const PathCheck check = packet->isValid() ? checkPath(name, &full, true) : PATH_BAD_NAME;
  if (check != PATH_OK)
    code = refusalCode(check);
  else if (lstat(full.c_str(), &info) != 0)
    code = RETURN_NOT_FOUND;
  else if (unlink(full.c_str()) != 0)
    code = RETURN_IO_ERROR;
  RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Delete of '%s': %d", name, code);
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
  for (auto it = myDownloads.begin(); it != myDownloads.end();)
  {
    RyServerClient *client = it->first;
    // One file at a time per client, in the order asked.
    if (it != myDownloads.begin() && std::prev(it)->first == client)
    {
      ++it;
      continue;
    }
    bool more = true;
    for (int i = 0; i < CHUNKS_PER_CYCLE && more &&
                    client->getTcpQueuedCount() < MAX_QUEUED_CHUNKS;
         ++i)
      more = sendChunk(client, &it->second);
    if (!more)
    {
      RyLog::log(RyLog::Verbose, "RyServerHandlerFiles: Sent file '%s'", it->second.name.c_str());
      closeDownload(&it->second);
      it = myDownloads.erase(it);
    }
    else
      ++it;
  }
  for (auto it = myUploads.begin(); it != myUploads.end();)
  {
    if (myUploadTimeout > 0 && it->second.lastPacket.msecSince() > myUploadTimeout)
    {
      RyLog::log(RyLog::Normal, "RyServerHandlerFiles: Upload of '%s' stalled, dropped",
                 it->second.name.c_str());
      sendCode(it->first, it->second.command, UPLOAD_TIMED_OUT, it->second.name.c_str());
      it = myUploads.erase(it);
    }
    else
      ++it;
  }
  myDataMutex.unlock();
}

void RyServerHandlerFiles::clientRemoved(RyServerClient *client)
{
  myDataMutex.lock();
  auto range = myDownloads.equal_range(client);
  for (auto it = range.first; it != range.second; ++it)
    closeDownload(&it->second);
  myDownloads.erase(range.first, range.second);
  myUploads.erase(client);
  myDataMutex.unlock();
}
