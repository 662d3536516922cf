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
#include "RyMapChanger.h"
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
/// service may replace that map's file meanwhile (a whole map uploaded):
/// before it looks at a change packet, the map is read again when its file
/// is no longer the one it last read or wrote, so that the changes are
/// checked against the file a client sees.  That file is known by a
/// descriptor kept open on it, so that no new file can take its inode
/// (inode numbers are handed out again as soon as a file goes, and a
/// client sets the time of its upload). Changes are written only over that
/// file: a map deleted since (another client was told the deletion
/// succeeded), or one that could not be read, takes no changes.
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
    hold(-1, myHeld, false);
  }

  void handleChangePacket(RyServerClient *client, RyNetPacket *packet) override
  {
    readAgainIfReplaced();
    RyMapChanger::handleChangePacket(client, packet);
  }

  /// The map's file is written only while it lies inside the folder (the
  /// map may have been replaced by a link leading out of it since the
  /// server started) and is still the file the map was read from or last
  /// written to. (Should it be swapped after this look, the write still
  /// goes to the folder found, never through the link.)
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
    if (!isKnownFile(walk))
    {
      RyLog::log(RyLog::Terse,
                 "ryfileserver: map %s is not the file its changes were made for (replaced, or "
                 "it could not be read); the changes are refused",
                 myMapName.c_str());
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
    // inode of one held open.
    RyServerHandlerFiles::Walk walk;
    int fd = walkToMap(&walk) && walk.exists ? walk.open() : -1;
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
    const bool isHeldRead = fd >= 0 && isSameContent(held, myFolderMap->getReadFileStat());
    hold(isHeldRead ? fd : -1, held, isRead && isHeldRead);
    if (fd >= 0 && !isHeldRead)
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

  /// Whether two looks at a file saw the same file with the same content.
  /// The file is held open, so no other file can take its inode: only its
  /// content is in question, and that its modification time tells. Its
  /// change time is not asked: a rename sets it and leaves the file as it
  /// was.
  static bool isSameContent(const struct stat &a, const struct stat &b)
  {
    return RyFileStatus::isSame(a, b, RyFileStatus::MODIFICATION_TIME);
  }

  /// Whether the file the walk found is the one held, as it was when it
  /// was held (not written since).
  bool isHeldFile(const RyServerHandlerFiles::Walk &walk)
  {
    return walk.exists && myHeldFd >= 0 && isSameContent(myHeld, walk.info);
  }

  /// Whether the file the walk found is the one the map holds: read from or
  /// last written to, not written since.
  bool isKnownFile(const RyServerHandlerFiles::Walk &walk)
  {
    return myIsMapOfHeld && isHeldFile(walk);
  }

  /// Holds the file open (or none, -1), with its status when it was held
  /// and whether the map holds its content.
  void hold(int fd, const struct stat &status, bool isMapOfIt)
  {
    if (myHeldFd >= 0)
      ::close(myHeldFd);
    myHeldFd = fd;
    myHeld = status;
    myIsMapOfHeld = fd >= 0 && isMapOfIt;
  }

  /// Holds the file the map was just written to, when the file in place is
  /// still that one.
  void holdWrittenFile()
  {
    RyServerHandlerFiles::Walk walk;
    const int fd = walkToMap(&walk) && walk.exists ? walk.open() : -1;
    struct stat opened = {};
    if (fd >= 0 && fstat(fd, &opened) == 0 &&
        isSameContent(myFolderMap->getReadFileStat(), opened))
      hold(fd, opened, true);
    else
    {
      if (fd >= 0)
        ::close(fd);
      hold(-1, opened, false);
    }
  }

  void readAgainIfReplaced()
  {
    RyServerHandlerFiles::Walk walk;
    // The file held, as it was: the map holds it, or it could not be read
    // and is tried again only once another file (or another content) is in
    // place.
    if (!walkToMap(&walk) || !walk.exists || isHeldFile(walk))
      return;
    RyLog::log(RyLog::Normal, "ryfileserver: map %s was replaced, reading it again",
               myMapName.c_str());
    read();
  }

  RyMapSimple *myFolderMap;
  RyServerHandlerFiles *myFiles;
  std::string myMapName;
  // The file last read or written, kept open (while it is, no other file
  // can have its inode), its status then, and whether the map holds its
  // content (false: it could not be read).
  int myHeldFd = -1;
  struct stat myHeld = {};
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
