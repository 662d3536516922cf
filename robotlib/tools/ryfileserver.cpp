// A robot server that offers only file transfer: listing, download, upload
// and deletion inside one base folder, for demos and for trying the
// editor's robot file roads without a robot.  With -changeMap it also
// takes the changes of one map of that folder ("processMapChanges"), so
// that the editor's File > Save of that map sends only what changed.
//
//   ryfileserver -base <folder> [-port <n>] [-ip <address>] [-users <file>]
//                [-allowDoNotUse] [-changeMap <map file in the folder>]
//                [-robotMap <map file>] [-connectionsPerUser <n>]
//                [-connectionsPerAddress <n>]
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RyFileStatus.h"
#include "RyLog.h"
#include "RyMD5Calculator.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapSimple.h"
#include "RyServerBase.h"
#include "RyServerHandlerFiles.h"
#include "RyServerHandlerMap.h"
#include "RyUtil.h"

namespace
{
volatile std::sig_atomic_t ourStop = 0;

void stop(int)
{
  ourStop = 1;
}

int usage()
{
  std::fprintf(stderr, "usage: ryfileserver -base <folder> [-port <n>] [-ip <address>] "
                       "[-users <file>] [-allowDoNotUse] [-changeMap <map>] [-robotMap <map>]\n"
                       "                    [-connectionsPerUser <n>] [-connectionsPerAddress <n>]\n"
                       "  -port   TCP and UDP port (default 7272)\n"
                       "  -ip     address to listen on (default 127.0.0.1)\n"
                       "  -users  user file: the first line \"UserInfoVersion1\", then lines "
                       "\"user <name> <password> <groups>\" (a file without that first line "
                       "is refused, exit code 1); without it nobody needs to log in\n"
                       "  -allowDoNotUse  honour a user file's doNotUse\n"
                       "  -changeMap  a map file in the folder (path relative to it) whose "
                       "changes clients may send; with a user file, users need the group "
                       "\"Map\"\n"
                       "  -robotMap  a map file of the folder served as the robot's current "
                       "map (its name and its contents in every download form)\n"
                       "  -connectionsPerUser  logged in connections one user may have "
                       "(default 64; with -users)\n"
                       "  -connectionsPerAddress  logged in connections from one address "
                       "(default 128)\n");
  return 2;
}

/// A count from the command line: a whole number from 1 up, or 0 when the
/// text is none.
int countArgument(const char *text)
{
  char *end = nullptr;
  errno = 0;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < 1 || value > 1000000)
    return 0;
  return static_cast<int>(value);
}

/// A path inside the base folder: relative, without "." or ".." parts or
/// control characters.
bool isPathInFolder(const std::string &path)
{
  if (path.empty() || path[0] == '/' || path[0] == '\\')
    return false;
  for (char c : path)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      return false;
  size_t start = 0;
  while (start <= path.size())
  {
    size_t end = path.find_first_of("/\\", start);
    if (end == std::string::npos)
      end = path.size();
    const std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..")
      return false;
    start = end + 1;
  }
  return true;
}

/// The real path of a file or folder ("" when it cannot be resolved).
std::string realPathOf(const std::string &path)
{
  char *resolved = realpath(path.c_str(), nullptr);
  if (resolved == nullptr)
    return "";
  std::string real = resolved;
  free(resolved);
  return real;
}

/// Whether the file of a path inside the folder really lies inside it:
/// a link in the folder may lead anywhere. realFile gets where it leads.
bool leadsInsideFolder(const std::string &folder, const std::string &path, std::string *realFile)
{
  const std::string realFolder = realPathOf(folder);
  *realFile = realPathOf(folder + "/" + path);
  if (realFolder.empty() || realFile->empty())
    return false;
  const std::string prefix = realFolder.back() == '/' ? realFolder : realFolder + "/";
  return realFile->compare(0, prefix.size(), prefix) == 0;
}

/// The changer of the one map whose changes the server takes.  The file
/// service may replace that map's file meanwhile (a whole map uploaded),
/// and anyone on the computer may write it over in place: before it looks
/// at a change packet, the map is read again when its file is no longer
/// the one it last read or wrote, so that the changes are checked against
/// the file a client sees.  That file is known by a descriptor kept open on
/// it, so that no new file can take its inode (inode numbers are handed out
/// again as soon as a file goes, and a client sets the time of its upload),
/// and its content by its change time, which every write sets and nobody
/// sets at will. A change time that moved (a write, also one whose
/// modification time was put back as cp -p leaves it; or a rename, a change
/// of mode) has the file's checksum compared with the map's, so that a
/// rename leaves the map as it is. So has a change time that cannot tell:
/// one within a clock tick of the look that saw it, or on a file system
/// that keeps whole seconds, in that second (as a file the server just
/// wrote there has); that is done once a set is to be taken, so that the
/// packets of a set cost no more than a look each. Changes are written
/// only over that file: a map deleted since (another client was told the
/// deletion succeeded), or one that could not be read, takes no changes.
///
/// The map's file is reached as the file service reaches a peer's path:
/// walked from the folder's descriptor one name at a time, links followed
/// only by their text and only while they stay in the folder; it is read,
/// written beside and renamed in the folder so found, never by its path.
/// A link swapped in for the map, or for a folder on its way, meanwhile
/// leads nothing outside.
class FolderMapChanger : public RyMapChanger
{
public:
  FolderMapChanger(RyServerBase *server, RyMapSimple *map, RyServerHandlerFiles *files,
                   const std::string &mapName)
    : RyMapChanger(server, map), myFolderMap(map), myFiles(files), myMapName(mapName)
  {
    myFolderMap->setFolderLocator([this](const char *, std::string *entryName) {
      RyServerHandlerFiles::Walk walk;
      if (!walkToMap(&walk))
        return -1;
      *entryName = walk.name;
      return fcntl(walk.folder, F_DUPFD_CLOEXEC, 0);
    });
  }

  ~FolderMapChanger() override
  {
    myFolderMap->setFolderLocator(nullptr);
    release();
  }

  void handleChangePacket(RyServerClient *client, RyNetPacket *packet) override
  {
    readAgainIfReplaced();
    RyMapChanger::handleChangePacket(client, packet);
  }

  /// The map's file is written only while it lies inside the folder (the
  /// map may have been replaced by a link leading out of it since the
  /// server started) and is still the file the map was read from or last
  /// written to, with the content the map holds. (Should it be swapped
  /// after this look, the write still goes to the folder found, never
  /// through the link.)
  bool applyMapChanges(RyMapChangeDetails *changeDetails) override
  {
    RyServerHandlerFiles::Walk walk;
    if (!walkToMap(&walk))
    {
      RyLog::log(RyLog::Terse,
                 "ryfileserver: map %s no longer lies inside the folder (or cannot be reached "
                 "in it); its changes are refused",
                 myMapName.c_str());
      return false;
    }
    if (!walk.exists)
    {
      RyLog::log(RyLog::Terse, "ryfileserver: map %s was deleted; its changes are refused",
                 myMapName.c_str());
      return false;
    }
    if (!myIsMapOfHeld || !isHeldAsItWas(walk, true))
    {
      RyLog::log(RyLog::Terse,
                 "ryfileserver: map %s is not the file its changes were made for (replaced, "
                 "written over, or it could not be read); the changes are refused",
                 myMapName.c_str());
      // The file in place is read now, so that the next set is judged by
      // it; one that could not be read is tried again once it changed.
      if (myIsMapOfHeld || !isHeldAsItWas(walk, false))
        readAgain(walk);
      return false;
    }
    const bool isApplied = RyMapChanger::applyMapChanges(changeDetails);
    if (isApplied)
      holdWrittenFile();
    return isApplied;
  }

  /// Reads the map; false when it cannot be read.
  bool read()
  {
    // The file in place is held open before it is read: the file read is
    // then that one when the two agree, as no other file can have the
    // inode of one held open. Its status is the one before the read: a
    // write meanwhile shows against it.
    RyServerHandlerFiles::Walk walk;
    int fd = walkToMap(&walk) && walk.exists ? walk.open() : -1;
    const struct timespec look = RyFileStatus::lookTime();
    struct stat held = {};
    if (fd >= 0 && fstat(fd, &held) != 0)
    {
      ::close(fd);
      fd = -1;
    }
    char error[1024];
    bool isRead = myFolderMap->readFile(myMapName.c_str(), error, sizeof(error));
    // Named as clients name it: by its path in the folder.
    myFolderMap->setSourceFileName("", myMapName.c_str(), false);
    if (!isRead)
      RyLog::log(RyLog::Terse, "ryfileserver: cannot read map %s: %s", myMapName.c_str(), error);
    // A file that went or was swapped before the reader opened it is
    // neither: the next change tries again.
    const bool isHeldRead = fd >= 0 && isSameFile(held, myFolderMap->getReadFileStat());
    release();
    if (isHeldRead)
      hold(fd, held, RyFileStatus::isLookTelling(held, look), isRead);
    else if (fd >= 0)
      ::close(fd);
    return isRead;
  }

private:
  /// Walks to the map's file: true when it lies in the folder, with the
  /// walk's folder holding it and its name there (a regular file, or none
  /// yet).
  bool walkToMap(RyServerHandlerFiles::Walk *walk)
  {
    if (myFiles->walkPath(myMapName.c_str(), false, walk) != RyServerHandlerFiles::PATH_OK ||
        walk->folder < 0 || walk->name.empty())
      return false;
    return !walk->exists || S_ISREG(walk->info.st_mode);
  }

  static bool isSameFile(const struct stat &a, const struct stat &b)
  {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }

  /// Whether the file the walk found is the one held, as it was when it
  /// was held (not written since): its change time as it was then, telling
  /// (or, whereTimesCannotTell false, also where it cannot tell), or else
  /// its content the map's. A file whose content the map does not hold (it
  /// could not be read) is the one held only with its change time as it
  /// was.
  bool isHeldAsItWas(const RyServerHandlerFiles::Walk &walk, bool whereTimesCannotTell)
  {
    if (!walk.exists || myHeldFd < 0 || !isSameFile(myHeld, walk.info))
      return false;
    if (RyFileStatus::isSame(myHeld, walk.info) &&
        (myIsLookTelling || !whereTimesCannotTell))
      return true;
    return myIsMapOfHeld && hasContentOfMap();
  }

  /// Whether the held file's content is the map's, by its checksum; then
  /// its status now is held, as seen by this look.
  bool hasContentOfMap()
  {
    RyMapFileIdentity mapId;
    myFolderMap->getMapId(&mapId, false);
    const struct timespec look = RyFileStatus::lookTime();
    struct stat now;
    unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
    if (fstat(myHeldFd, &now) != 0 ||
        !RyMD5Calculator::calculateChecksumOf(myHeldFd, digest, sizeof(digest)) ||
        mapId.getChecksumLength() != static_cast<int>(sizeof(digest)) ||
        std::memcmp(mapId.getChecksum(), digest, sizeof(digest)) != 0)
      return false;
    myHeld = now;
    myIsLookTelling = RyFileStatus::isLookTelling(now, look);
    return true;
  }

  /// Holds the file open, with its status when it was held, whether that
  /// look tells later writes, and whether the map holds its content (false:
  /// it could not be read).
  void hold(int fd, const struct stat &status, bool isLookTelling, bool isMapOfIt)
  {
    release();
    myHeldFd = fd;
    myHeld = status;
    myIsLookTelling = isLookTelling;
    myIsMapOfHeld = isMapOfIt;
  }

  void release()
  {
    if (myHeldFd >= 0)
      ::close(myHeldFd);
    myHeldFd = -1;
    myIsMapOfHeld = false;
  }

  /// Holds the file the map was just written to, when the file in place is
  /// still that one: with its status right after the write, so that a
  /// write since shows against it. On a file system that keeps whole
  /// seconds that status tells nothing: a write over the file in the rest
  /// of the server's second leaves every time as it was, so the content is
  /// compared before the next set is taken. Elsewhere it is taken to tell:
  /// only a write within the clock tick of the server's own (a few
  /// milliseconds) could leave the change time as it was, and comparing
  /// the content before every set would read the whole map each time.
  void holdWrittenFile()
  {
    const struct stat written = myFolderMap->getReadFileStat();
    RyServerHandlerFiles::Walk walk;
    const int fd = walkToMap(&walk) && walk.exists ? walk.open() : -1;
    struct stat opened = {};
    release();
    if (fd >= 0 && fstat(fd, &opened) == 0 && isSameFile(written, opened))
      hold(fd, written, !RyFileStatus::hasWholeSeconds(written), true);
    else if (fd >= 0)
      ::close(fd);
  }

  void readAgain(const RyServerHandlerFiles::Walk &walk)
  {
    RyLog::log(RyLog::Normal, "ryfileserver: map %s was %s, reading it again", myMapName.c_str(),
               myHeldFd >= 0 && isSameFile(myHeld, walk.info) ? "written over" : "replaced");
    read();
  }

  void readAgainIfReplaced()
  {
    RyServerHandlerFiles::Walk walk;
    // The file held, as it was: the map holds it, or it could not be read
    // and is tried again only once another file (or another content) is in
    // place.
    if (!walkToMap(&walk) || !walk.exists || isHeldAsItWas(walk, false))
      return;
    readAgain(walk);
  }

  RyMapSimple *myFolderMap;
  RyServerHandlerFiles *myFiles;
  std::string myMapName;
  // The file last read or written, kept open (while it is, no other file
  // can have its inode), its status then, whether that status tells every
  // later write by its change time, and whether the map holds its content
  // (false: it could not be read).
  int myHeldFd = -1;
  struct stat myHeld = {};
  bool myIsLookTelling = false;
  bool myIsMapOfHeld = false;
};
}

int main(int argc, char **argv)
{
  std::string base, ip = "127.0.0.1", users, changeMap;
  int port = 7272;
  bool allowDoNotUse = false;
  std::string robotMap;
  int perUser = 64;
  int perAddress = 128;
  for (int i = 1; i < argc; ++i)
  {
    std::string arg = argv[i];
    bool hasValue = i + 1 < argc;
    if (arg == "-base" && hasValue)
      base = argv[++i];
    else if (arg == "-port" && hasValue)
      port = std::atoi(argv[++i]);
    else if (arg == "-ip" && hasValue)
      ip = argv[++i];
    else if (arg == "-users" && hasValue)
      users = argv[++i];
    else if (arg == "-allowDoNotUse")
      allowDoNotUse = true;
    else if (arg == "-changeMap" && hasValue)
      changeMap = argv[++i];
    else if (arg == "-robotMap" && hasValue)
      robotMap = argv[++i];
    else if (arg == "-connectionsPerUser" && hasValue)
    {
      if ((perUser = countArgument(argv[++i])) == 0)
        return usage();
    }
    else if (arg == "-connectionsPerAddress" && hasValue)
    {
      if ((perAddress = countArgument(argv[++i])) == 0)
        return usage();
    }
    else
      return usage();
  }
  if (base.empty() || port < 0 || port > 65535)
    return usage();
  if (!changeMap.empty() && !isPathInFolder(changeMap))
  {
    std::fprintf(stderr, "ryfileserver: -changeMap takes a path inside the folder: %s\n",
                 changeMap.c_str());
    return 2;
  }

  // A map named in the folder may be a link that leads out of it: the
  // server would then change or serve a file it has no business with.
  for (const std::string *map : {&changeMap, &robotMap})
  {
    std::string realFile;
    if (!map->empty() && !leadsInsideFolder(base, *map, &realFile) && !realFile.empty())
    {
      std::fprintf(stderr,
                   "ryfileserver: the map %s leads to %s, outside the folder %s; refused\n",
                   map->c_str(), realFile.c_str(), base.c_str());
      return 2;
    }
  }

  RyLog::init(RyLog::StdOut, RyLog::Normal, "", false, false, false);
  RyServerBase server(false, "FileServer");
  server.setAllowDoNotUse(allowDoNotUse);
  server.setLoggedInBounds(perUser, perAddress);
  if (!users.empty() && !server.loadUserInfo(users.c_str()))
    return 1;
  RyServerHandlerFiles files(&server, base.c_str());
  RyMapSimple map(base.c_str());
  std::unique_ptr<FolderMapChanger> changer;
  if (!changeMap.empty())
  {
    changer = std::make_unique<FolderMapChanger>(&server, &map, &files, changeMap);
    if (!changer->read())
    {
      std::fprintf(stderr, "ryfileserver: cannot read the map %s in %s\n", changeMap.c_str(),
                   base.c_str());
      return 1;
    }
  }
  // The robot's current map: a bare file name inside the folder.
  RyMapSimple robotMapData(files.getBaseDirectory());
  std::unique_ptr<RyServerHandlerMap> mapHandler;
  if (!robotMap.empty())
  {
    if (robotMap == "." || robotMap == ".." || robotMap.find('/') != std::string::npos ||
        robotMap.find('\\') != std::string::npos)
    {
      std::fprintf(stderr, "ryfileserver: -robotMap takes the name of a file in the folder\n");
      return 2;
    }
    char error[512] = "";
    if (!robotMapData.readFile(robotMap.c_str(), error, sizeof(error)))
    {
      std::fprintf(stderr, "ryfileserver: cannot read the map %s: %s\n", robotMap.c_str(), error);
      return 1;
    }
    mapHandler = std::make_unique<RyServerHandlerMap>(&server, &robotMapData, robotMap.c_str());
  }
  if (!server.open(static_cast<unsigned int>(port), ip.c_str()))
  {
    std::fprintf(stderr, "ryfileserver: cannot listen on %s port %d\n", ip.c_str(), port);
    return 1;
  }
  std::signal(SIGINT, stop);
  std::signal(SIGTERM, stop);
  server.runAsync();
  std::printf("ryfileserver: serving %s on %s port %d\n", files.getBaseDirectory(), ip.c_str(),
              server.getTcpPort());
  if (changer)
    std::printf("ryfileserver: taking changes of map %s\n", changeMap.c_str());
  std::fflush(stdout);
  while (!ourStop)
    RyUtil::sleep(100);
  // Closed before the handler goes: no request reaches it afterwards.
  server.close();
  return 0;
}
