// A robot server that offers only file transfer: listing, download, upload
// and deletion inside one base folder, for demos and for trying the
// editor's robot file roads without a robot.
//
//   ryfileserver -base <folder> [-port <n>] [-ip <address>] [-users <file>]
//                [-allowDoNotUse] [-robotMap <map file>]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "RyLog.h"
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
                       "[-users <file>] [-allowDoNotUse]\n"
                       "  -port   TCP and UDP port (default 7272)\n"
                       "  -ip     address to listen on (default 127.0.0.1)\n"
                       "  -users  user file (\"UserInfoVersion1\", then \"user <name> "
                       "<password> <groups>\"); without it nobody needs to log in\n"
                       "  -allowDoNotUse  honour a user file's doNotUse\n"
                       "  -robotMap  a map file of the folder served as the robot's current "
                       "map (its name and its contents in every download form)\n");
  return 2;
}
}

int main(int argc, char **argv)
{
  std::string base, ip = "127.0.0.1", users;
  int port = 7272;
  bool allowDoNotUse = false;
  std::string robotMap;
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
    else if (arg == "-robotMap" && hasValue)
      robotMap = argv[++i];
    else
      return usage();
  }
  if (base.empty() || port < 0 || port > 65535)
    return usage();

  RyLog::init(RyLog::StdOut, RyLog::Normal, "", false, false, false);
  RyServerBase server(false, "FileServer");
  server.setAllowDoNotUse(allowDoNotUse);
  if (!users.empty() && !server.loadUserInfo(users.c_str()))
    return 1;
  RyServerHandlerFiles files(&server, base.c_str());
  // The robot's current map: a bare file name inside the folder.
  RyMapSimple map(files.getBaseDirectory());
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
    if (!map.readFile(robotMap.c_str(), error, sizeof(error)))
    {
      std::fprintf(stderr, "ryfileserver: cannot read the map %s: %s\n", robotMap.c_str(), error);
      return 1;
    }
    mapHandler = std::make_unique<RyServerHandlerMap>(&server, &map, robotMap.c_str());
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
  std::fflush(stdout);
  while (!ourStop)
    RyUtil::sleep(100);
  // Closed before the handler goes: no request reaches it afterwards.
  server.close();
  return 0;
}
