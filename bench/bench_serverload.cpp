// Our robot server under load on 127.0.0.1: 50 editors (our own client
// class, each on a thread of its own) connect at the same moment, log in,
// ask for a periodic data every 100 ms and for a broadcast, and check every
// packet for a minute; then 200 editors the same way.
//
// Goal: with 50, every client connected, 0 lost or garbled packets, every
// client served; with 200, how many connected and how long the slowest
// connect took. RY_LOAD_SECONDS shortens (or lengthens) each run.
#include <cstdio>
#include <cstdlib>

#include "RyLog.h"
#include "../robotlib/tests/net/ServerLoad.h"

namespace
{
bool report(const serverload::Options &options, const serverload::Result &result, bool strict)
{
  std::printf("%d clients for %d s: %d connected, slowest connect %d ms\n", options.clients,
              options.seconds, result.connected, result.slowestConnectMs);
  std::printf("  periodic (every %d ms): fewest %ld per client, worst share %.2f of those due\n",
              options.periodMs, result.fewestPeriodic, result.worstPeriodicShare);
  std::printf("  broadcasts (every %d ms): %ld sent, fewest %ld per client\n",
              options.broadcastMs, result.broadcastsSent, result.fewestBroadcasts);
  std::printf("  lost %ld, garbled %ld\n", result.lost, result.garbled);
  for (const std::string &problem : result.problems)
    std::printf("  problem: %s\n", problem.c_str());
  bool met = result.connected == options.clients && result.lost == 0 && result.garbled == 0 &&
             result.worstPeriodicShare >= 0.5 && result.problems.empty();
  if (strict)
    std::printf("  goal (all connected, nothing lost or garbled, all served): %s\n",
                met ? "met" : "NOT met");
  return met;
}
}

int main()
{
  RyLog::init(RyLog::StdOut, RyLog::Terse, "", false, false, false);
  int seconds = 60;
  if (const char *text = std::getenv("RY_LOAD_SECONDS"))
    seconds = std::max(1, std::atoi(text));

  serverload::Options fifty;
  fifty.clients = 50;
  fifty.seconds = seconds;
  serverload::Result result = serverload::run(fifty);
  if (result.connected == 0)
  {
    std::printf("the load could not run: %s\n",
                result.problems.empty() ? "no client connected" : result.problems[0].c_str());
    return 1;
  }
  report(fifty, result, true);

  serverload::Options many = fifty;
  many.clients = 200;
  report(many, serverload::run(many), false);
  return 0;
}
