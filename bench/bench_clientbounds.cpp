// The library's client against a robot that sends more than it may: the
// time a configuration takes to arrive record by record, 10,000 and 100,000
// records of new sections and of new parameters of one section (the larger
// just passes the client's bound of 100,000 records and is refused as it
// arrives), fed to the configuration handler as its connection's cycle
// would.
//
// Each run is a child process of its own, so that the smaller one does not
// ride on memory a larger one before it had the system map (mapping fresh
// pages is a good part of what a configuration costs); the figures are the
// medians of RUNS runs of each, taken in turn.
//
// Goal: linear in what arrived: 100,000 records take at most 20 times as
// long as 10,000, each run ends within 1 s, and the largest run's peak
// resident size stays under 256 MB.
//
// Then a robot that answers a configuration request with 100,000
// parameter records of a type the client does not know ('?', 2,000 records
// a packet, as it reaches the connection's cycle), the log written to a
// file as the editor writes it: the cycle's milliseconds and what the log
// grew by, the medians of RUNS runs, each in a process of its own. Goal:
// the cycle within 50 ms, the log under 1 MB.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "RyClientHandlerConfig.h"
#include "RyFunctor.h"
#include "RyLog.h"
#include "RyNetPacket.h"

namespace
{
constexpr int PER_PACKET = 500;
constexpr int RUNS = 5;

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

/// Runs the work in a child process of its own, which hands its result
/// back through a pipe; false when the child failed.
template <typename Result>
bool apart(const std::function<Result()> &work, Result *result)
{
  int fds[2];
  if (pipe(fds) != 0)
    return false;
  const pid_t child = fork();
  if (child < 0)
  {
    close(fds[0]);
    close(fds[1]);
    return false;
  }
  if (child == 0)
  {
    close(fds[0]);
    const Result done = work();
    _exit(write(fds[1], &done, sizeof(done)) == sizeof(done) ? 0 : 1);
  }
  close(fds[1]);
  const bool read = ::read(fds[0], result, sizeof(*result)) == sizeof(*result);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// One arrival in a child process: its milliseconds, or a negative number
/// when the child failed; refused as the child saw it.
double arrivalApart(char kind, long count, bool *refused)
{
  struct Arrival
  {
    double ms;
    bool refused;
  } arrived = {-1, false};
  if (!apart<Arrival>(
        [&] {
          Arrival child = {-1, false};
          child.ms = arrival(kind, count, &child.refused);
          return child;
        },
        &arrived))
    return -1;
  *refused = arrived.refused;
  return arrived.ms;
}

/// Milliseconds the handler took for a reply of count records of an
/// unknown type and its end; *logBytes gets what the log file grew by.
double unknownFlood(long count, const std::string &logFile, long *logBytes)
{
  RyLog::init(RyLog::File, RyLog::Normal, logFile.c_str());
  RyClientHandlerConfig handler(nullptr);
  Outcome outcome;
  handler.addGotConfigCB(&outcome.gotCB);
  handler.addGetConfigFailedCB(&outcome.failedCB);
  const int perPacket = 2000;
  std::vector<RyNetPacket> packets;
  for (long sent = 0; sent < count; sent += perPacket)
  {
    RyNetPacket packet;
    for (long i = sent; i < std::min(count, sent + perPacket); ++i)
    {
      packet.writeInt8('P');
      packet.writeString(("Param " + std::to_string(i)).c_str());
      packet.writeString("");
      packet.writeInt8(1);
      packet.writeInt8('?');
    }
    packet.finish();
    packet.resetRead();
    packets.push_back(packet);
  }
  RyNetPacket end;
  end.finish();
  end.resetRead();
  const auto start = std::chrono::steady_clock::now();
  for (RyNetPacket &packet : packets)
    handler.handleGetConfigBySections(&packet);
  handler.handleGetConfigBySections(&end);
  const double ms =
    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  RyLog::close();
  struct stat info = {};
  *logBytes = ::stat(logFile.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
  return outcome.done && !outcome.refused ? ms : -1;
}

/// One flood in a child process: its milliseconds (negative when the child
/// failed) and the log's bytes.
double unknownFloodApart(long count, long *logBytes)
{
  char dir[] = "/tmp/bench_clientbounds_XXXXXX";
  if (mkdtemp(dir) == nullptr)
    return -1;
  const std::string logFile = std::string(dir) + "/log.txt";
  struct Flood
  {
    double ms;
    long bytes;
  } flood = {-1, -1};
  const bool ran = apart<Flood>(
    [&] {
      Flood child = {-1, -1};
      child.ms = unknownFlood(count, logFile, &child.bytes);
      return child;
    },
    &flood);
  unlink(logFile.c_str());
  rmdir(dir);
  *logBytes = flood.bytes;
  return ran ? flood.ms : -1;
}

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}
} // namespace

int main()
{
  RyLog::init(RyLog::None, RyLog::Terse);
  bool met = true;
  for (char kind : {'S', 'P'})
  {
    std::vector<double> smalls, larges;
    bool failed = false;
    bool smallRefused = false;
    bool largeRefused = true;
    for (int run = 0; run < RUNS; ++run)
    {
      bool refused = false;
      const double small = arrivalApart(kind, 10000, &refused);
      smallRefused = smallRefused || refused;
      refused = false;
      const double large = arrivalApart(kind, 100000, &refused);
      largeRefused = largeRefused && refused;
      failed = failed || small < 0 || large < 0;
      smalls.push_back(small);
      larges.push_back(large);
    }
    const double small = median(smalls);
    const double large = median(larges);
    const double ratio = large / small;
    const double longest = *std::max_element(larges.begin(), larges.end());
    const bool ok = !failed && !smallRefused && largeRefused && ratio <= 20 && longest <= 1000;
    met = met && ok;
    std::printf("%s: 10,000 records %.1f ms (%s), 100,000 records %.1f ms (%s), %.1fx%s\n",
                kind == 'S' ? "sections" : "parameters", small,
                smallRefused ? "refused" : "taken", large, largeRefused ? "refused" : "taken",
                ratio, ok ? "" : "  GOAL MISSED");
    std::printf("  runs:");
    for (int run = 0; run < RUNS; ++run)
      std::printf(" %.1f/%.1f", smalls[run], larges[run]);
    std::printf(" ms%s\n", failed ? " (a run failed)" : "");
  }
  {
    std::vector<double> times, sizes;
    bool failed = false;
    for (int run = 0; run < RUNS; ++run)
    {
      long bytes = -1;
      const double ms = unknownFloodApart(100000, &bytes);
      failed = failed || ms < 0 || bytes < 0;
      times.push_back(ms);
      sizes.push_back(static_cast<double>(bytes));
    }
    const double ms = median(times);
    const double bytes = median(sizes);
    const bool ok = !failed && ms <= 50 && bytes < 1024 * 1024;
    met = met && ok;
    std::printf("100,000 records of an unknown type: cycle %.1f ms, log %.0f bytes%s\n", ms, bytes,
                ok ? "" : "  GOAL MISSED");
    std::printf("  runs:");
    for (int run = 0; run < RUNS; ++run)
      std::printf(" %.1f ms/%.0f B", times[run], sizes[run]);
    std::printf("%s\n", failed ? " (a run failed)" : "");
  }
  rusage usage = {};
  getrusage(RUSAGE_CHILDREN, &usage);
  const double peakMb = usage.ru_maxrss / 1024.0;
  const bool small = peakMb < 256;
  std::printf("peak resident of the largest run %.1f MB%s\n", peakMb,
              small ? "" : "  GOAL MISSED");
  return met && small ? 0 : 1;
}
