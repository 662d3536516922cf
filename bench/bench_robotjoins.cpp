// 255 robots that answer join a central server the editor is logged in
// to: our own central server and robot servers on 127.0.0.1, the editor's
// toolkit initializer bringing them up side by side.  Measured on the GUI
// thread: the longest time it does not come back to its event loop (a
// 10 ms timer's longest gap, which is how long a click on the File menu
// would wait) while the robots come up and while the program lets them
// all go, how long until every robot is connected, and how long letting
// them go takes.  Then a second central server lists 256 robots whose
// names never answer (the stand-in name service), and their joins look
// the names up again round after round: the GUI thread's longest absence
// in the first and in the last rounds.
//
//   bench_robotjoins [robots]    (255 unless given)
//
// Goal: the GUI thread comes back within 1 s throughout, and every robot
// is connected within 67 s; after hundreds of rounds of lookups, within
// 100 ms.
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "KwETestCentralServer.h"
#include "KwEToolkitInitializer.h"
#include "RyQEnv.h"
#include "RyQRobotToolkit.h"
#include "RyNameLookup.h"
#include "RyQTestRobotServer.h"
#include "RyTestNameService.h"

namespace
{
/// The central server's robots that are connected.
int connectedRobots(int centralId)
{
  RyQEnv *env = RyQEnv::getIt();
  int count = 0;
  for (int robotId : env->getRobotIds())
  {
    RyQRobotToolkit *toolkit = env->getToolkit(robotId);
    count += toolkit != nullptr && toolkit->isSubRobot() &&
                 toolkit->getParentRobotId() == centralId && toolkit->isConnected()
               ? 1
               : 0;
  }
  return count;
}
} // namespace

int main(int argc, char **argv)
{
  QApplication app(argc, argv);
  const int robots = argc > 1 ? std::max(1, std::atoi(argv[1])) : 255;
  std::vector<std::unique_ptr<RyQTestRobotServer>> servers;
  for (int i = 0; i < robots; ++i)
  {
    servers.push_back(std::make_unique<RyQTestRobotServer>(
      std::vector<RyQTestRobotServer::Waypoint>{{1000 * (i % 20), 1000 * (i / 20)}}));
    if (!servers.back()->start())
    {
      std::fprintf(stderr, "robot server %d did not start\n", i);
      return 1;
    }
  }
  KwETestCentralServer central;
  if (!central.start())
  {
    std::fprintf(stderr, "the central server did not start\n");
    return 1;
  }
  KwEToolkitInitializer initializer;
  const int centralId = initializer.connectToServer(
    RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", central.port(), "hub"));
  if (centralId == 0 ||
      !RyBench::watchUntil([&central] { return central.isListened(); }, 10000).isDone)
  {
    std::fprintf(stderr, "the editor did not log in to the central server\n");
    return 1;
  }

  for (int i = 0; i < robots; ++i)
    central.announceJoining({"127.0.0.1", servers[i]->port(), "r" + std::to_string(i)});
  const RyBench::LoopWatch joining =
    RyBench::watchUntil([&] { return connectedRobots(centralId) == robots; }, 300000);
  const int connected = connectedRobots(centralId);

  // Robots whose names never answer: a second central server lists as many
  // as the editor holds, and each join looks its robot's name up again
  // once its time is up, round after round (a round every ROUND_MSECS
  // here, every 30 s for a user: ROUNDS rounds are hours of them).
  constexpr int GHOSTS = 256;
  constexpr int ROUND_MSECS = 100;
  constexpr int ROUNDS = 300;
  constexpr int WATCHED_ROUNDS = 10;
  RyTestNameService::install();
  KwETestCentralServer ghosts;
  if (!ghosts.start())
  {
    std::fprintf(stderr, "the second central server did not start\n");
    return 1;
  }
  const int ghostsId = initializer.connectToServer(
    RyQUserInfo("ann", ""), RyQRobotServerInfo("127.0.0.1", ghosts.port(), "ghosts"));
  if (ghostsId == 0 ||
      !RyBench::watchUntil([&ghosts] { return ghosts.isListened(); }, 10000).isDone)
  {
    std::fprintf(stderr, "the editor did not log in to the second central server\n");
    return 1;
  }
  initializer.setWaitTimeouts(ROUND_MSECS, ROUND_MSECS);
  for (int i = 0; i < GHOSTS; ++i)
  {
    const std::string name = "ghost" + std::to_string(i) + ".test";
    RyTestNameService::never(name);
    ghosts.announceJoining({name, 7272, "g" + std::to_string(i)});
  }
  QElapsedTimer rounds;
  rounds.start();
  const RyBench::LoopWatch firstRounds = RyBench::watchUntil(
    [&rounds] { return rounds.elapsed() >= WATCHED_ROUNDS * ROUND_MSECS; }, 600000);
  RyBench::watchUntil(
    [&rounds] { return rounds.elapsed() >= (ROUNDS - WATCHED_ROUNDS) * ROUND_MSECS; }, 600000);
  const RyBench::LoopWatch lastRounds = RyBench::watchUntil(
    [&rounds] { return rounds.elapsed() >= ROUNDS * ROUND_MSECS; }, 600000);
  const int lookups = RyNameLookup::activeCount();
  const int lookingUp = initializer.lookingUpJoinCount();

  // Letting them all go, as File > Exit does (the environment's shutdown
  // runs the event loop itself, the watch's timer with it).
  bool isAsked = false;
  const RyBench::LoopWatch ending = RyBench::watchUntil(
    [&isAsked] {
      if (!isAsked)
      {
        isAsked = true;
        RyQEnv::getIt()->shutdown();
      }
      return RyQEnv::getIt()->getRobotIds().isEmpty();
    },
    60000);

  std::printf("%d of %d robots connected in %.1f s, the GUI thread away at most %.1f ms\n",
              connected, robots, joining.elapsedMs / 1000.0, joining.longestGapMs);
  std::printf("let go in %.1f s (%s), the GUI thread away at most %.1f ms\n",
              ending.elapsedMs / 1000.0, ending.isDone ? "all gone" : "NOT all gone",
              ending.longestGapMs);
  std::printf("%d robots whose names never answer, looked up again every %d ms for %d rounds: "
              "the GUI thread away at most %.1f ms in the first %d rounds, %.1f ms in the last "
              "%d; %d joins looking up, %d lookups queued or in the name service at the end\n",
              GHOSTS, ROUND_MSECS, ROUNDS, firstRounds.longestGapMs, WATCHED_ROUNDS,
              lastRounds.longestGapMs, WATCHED_ROUNDS, lookingUp, lookups);
  const bool isMet = joining.isDone && joining.longestGapMs < 1000 && joining.elapsedMs <= 67000 &&
                     lastRounds.longestGapMs < 100;
  std::printf("goal (back within 1 s, every robot up within 67 s; within 100 ms after the rounds): "
              "%s\n",
              isMet ? "met" : "MISSED");
  central.stop();
  ghosts.stop();
  for (auto &server : servers)
    server->stop();
  return 0;
}
