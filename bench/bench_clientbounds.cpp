// The library's client against a robot that sends more than it may: the
// time a configuration takes to arrive record by record, 10,000 and 100,000
// records of new sections and of new parameters of one section (the larger
// just passes the client's bound of 100,000 records and is refused as it
// arrives), fed to the configuration handler as its connection's cycle
// would.
//
// Goal: linear in what arrived: 100,000 records take at most 20 times as
// long as 10,000, each run ends within 1 s, and the program's peak resident
// size stays under 256 MB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include <sys/resource.h>

#include "RyClientHandlerConfig.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyNetPacket.h"

namespace
{
constexpr int PER_PACKET = 500;

struct Outcome
{
  Outcome() : gotCB(this, &Outcome::got), failedCB(this, &Outcome::failed) {}
  void got() { done = true; }
  void failed(const char *) { done = refused = true; }
  bool done = false;
  bool refused = false;
  RyFunctorC<Outcome> gotCB;
  RyFunctor1C<Outcome, const char *> failedCB;
};

RyNetPacket records(char kind, long first, int count)
{
  RyNetPacket packet;
  for (long i = first; i < first + count; ++i)
  {
    const std::string name = (kind == 'S' ? "Section " : "Param ") + std::to_string(i);
    packet.writeInt8(kind);
    packet.writeString(name.c_str());
    packet.writeString("");
    if (kind == 'P')
    {
      packet.writeInt8(1);
      packet.writeInt8('B');
      packet.writeInt8(1);
      // A configuration by sections gives each parameter a display hint;
      // without it each parameter would read as several records.
      packet.writeString("");
    }
  }
  packet.finish();
  packet.resetRead();
  return packet;
}

/// Milliseconds until the handler took count records of the kind (after
/// one section when they are parameters) and the end, or refused them.
double arrival(char kind, long count, bool *refused)
{
  RyClientHandlerConfig handler(nullptr);
  Outcome outcome;
  handler.addGotConfigCB(&outcome.gotCB);
  handler.addGetConfigFailedCB(&outcome.failedCB);
  const auto start = std::chrono::steady_clock::now();
  RyNetPacket head = records('S', -1, 1);
  handler.handleGetConfigBySections(&head);
  for (long sent = 0; sent < count && !outcome.done; sent += PER_PACKET)
  {
    const int step = static_cast<int>(std::min<long>(PER_PACKET, count - sent));
    RyNetPacket packet = records(kind, sent, step);
    handler.handleGetConfigBySections(&packet);
  }
  RyNetPacket end;
  end.finish();
  end.resetRead();
  handler.handleGetConfigBySections(&end);
  *refused = outcome.refused;
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
    .count();
}
} // namespace

int main()
{
  RyLog::init(RyLog::None, RyLog::Terse);
  bool met = true;
  for (char kind : {'S', 'P'})
  {
    bool smallRefused = false;
    bool largeRefused = false;
    const double small = arrival(kind, 10000, &smallRefused);
    const double large = arrival(kind, 100000, &largeRefused);
    const double ratio = large / small;
    const bool ok = !smallRefused && largeRefused && ratio <= 20 && large <= 1000;
    met = met && ok;
    std::printf("%s: 10,000 records %.1f ms (%s), 100,000 records %.1f ms (%s), %.1fx%s\n",
                kind == 'S' ? "sections" : "parameters", small,
                smallRefused ? "refused" : "taken", large, largeRefused ? "refused" : "taken",
                ratio, ok ? "" : "  GOAL MISSED");
  }
  rusage usage = {};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = usage.ru_maxrss / 1024.0;
  const bool small = peakMb < 256;
  std::printf("peak resident %.1f MB%s\n", peakMb, small ? "" : "  GOAL MISSED");
  return met && small ? 0 : 1;
}
