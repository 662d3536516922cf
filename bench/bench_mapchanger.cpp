// Carrying a change of a large map to a server and applying it there: an
// editor deletes every hundredth point of the densest test map and adds as
// many new ones; the change details go into packets, come back out of them,
// and are applied to a second copy of the map, which is then saved.
//
// Goal: applying, which copies, checks and saves the whole map, takes at
// most twice the library's own read of the file (median of 5 runs, each
// read and apply measured in the same run).  Input:
// $RY_MAPS_DIR/utexas-gdc-3f-dense.map (1.7 million points).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include "RyLog.h"
#include "RyMD5Calculator.h"
#include "RyMapChangeDetails.h"
#include "RyMapChanger.h"
#include "RyMapFileIdentity.h"
#include "RyMapSimple.h"
#include "RyNetPacket.h"

namespace
{
class Changer : public RyMapChanger
{
public:
  using RyMapChanger::RyMapChanger;
  using RyMapChanger::convertChangeDetailsToPacketList;
  using RyMapChanger::convertPacketListToChangeDetails;
};

/// Processor time of the process so far, in milliseconds: less shaken by
/// a busy machine than the time on the clock, but blind to waits for the
/// disk.
double cpuMs()
{
  timespec now;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

double msSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
    .count();
}

const int RUNS = 5;

double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

bool copyFile(const std::string &from, const std::string &to)
{
  FILE *in = std::fopen(from.c_str(), "rb");
  FILE *out = std::fopen(to.c_str(), "wb");
  bool ok = in != nullptr && out != nullptr;
  char buffer[1 << 16];
  size_t n;
  while (ok && (n = std::fread(buffer, 1, sizeof(buffer), in)) > 0)
    ok = std::fwrite(buffer, 1, n, out) == n;
  if (in != nullptr)
    std::fclose(in);
  if (out != nullptr && std::fclose(out) != 0)
    ok = false;
  return ok;
}
}

int main()
{
  const char *mapsDir = std::getenv("RY_MAPS_DIR");
  if (mapsDir == nullptr)
  {
    std::fprintf(stderr, "RY_MAPS_DIR is not set\n");
    return 1;
  }
  char dirTemplate[] = "/tmp/rybench.XXXXXX";
  if (mkdtemp(dirTemplate) == nullptr)
    return 1;
  const std::string dir = dirTemplate;
  const std::string path = dir + "/dense.map";
  if (!copyFile(std::string(mapsDir) + "/utexas-gdc-3f-dense.map", path))
  {
    std::fprintf(stderr, "cannot copy the dense map\n");
    return 1;
  }
  RyLog::init(RyLog::StdOut, RyLog::Terse, "", false, false, false);

  const std::string source = std::string(mapsDir) + "/utexas-gdc-3f-dense.map";
  RyMapSimple editor(nullptr);
  editor.setQuiet(true);
  if (!editor.readFile(source.c_str()))
    return 1;
  editor.getMapObjects();

  const std::string scan = editor.getScanTypes().front();
  std::vector<RyPose> points;
  std::vector<RyPose> *old = editor.getPoints(scan.c_str());
  points.reserve(old->size());
  for (size_t i = 0; i < old->size(); i++)
    if (i % 100 != 0)
      points.push_back((*old)[i]);
  const size_t added = old->size() / 100;
  for (size_t i = 0; i < added; i++)
    points.push_back(RyPose(static_cast<double>(i % 5000) * 7, -1000.0 - static_cast<double>(i)));

  RyMapChangeDetails details;
  auto start = std::chrono::steady_clock::now();
  editor.setPoints(&points, scan.c_str(), false, &details);
  const double changeMs = msSince(start);
  RyMapFileIdentity orig;
  editor.getMapId(&orig);
  details.setOrigMapId(orig);
  unsigned char digest[RyMD5Calculator::DIGEST_SIZE];
  editor.calculateChecksum(digest, sizeof(digest));

  Changer sender(static_cast<RyClientBase *>(nullptr), editor.getInfoNames());
  std::list<RyNetPacket *> packets;
  start = std::chrono::steady_clock::now();
  bool ok = sender.convertChangeDetailsToPacketList(&details, &packets);
  const double toPacketsMs = msSince(start);
  for (RyNetPacket *packet : packets)
    packet->finish();
  const size_t packetCount = packets.size();

  std::vector<double> readTimes;
  std::vector<double> fromPacketsTimes;
  std::vector<double> applyTimes;
  std::vector<double> readCpuTimes;
  std::vector<double> applyCpuTimes;
  for (int run = 0; run < RUNS && ok; run++)
  {
    // A fresh copy of the file each run: applying saves over it.
    ok = copyFile(source, path);
    start = std::chrono::steady_clock::now();
    double cpuStart = cpuMs();
    RyMapSimple target(nullptr);
    target.setQuiet(true);
    ok = ok && target.readFile(path.c_str());
    readTimes.push_back(msSince(start));
    readCpuTimes.push_back(cpuMs() - cpuStart);

    Changer receiver(&target);
    RyMapChangeDetails received;
    start = std::chrono::steady_clock::now();
    ok = ok && receiver.convertPacketListToChangeDetails(&packets, &received);
    fromPacketsTimes.push_back(msSince(start));
    RyMapFileIdentity newId;
    target.getMapId(&newId);
    newId.setChecksum(digest, sizeof(digest));
    newId.setTimestamp(-1);
    received.setNewMapId(newId);

    start = std::chrono::steady_clock::now();
    cpuStart = cpuMs();
    ok = ok && receiver.applyMapChanges(&received);
    applyTimes.push_back(msSince(start));
    applyCpuTimes.push_back(cpuMs() - cpuStart);
    std::printf("run %d: read %8.1f ms, apply %8.1f ms (%.2f x); processor: read %8.1f ms, apply %8.1f ms (%.2f x)\n",
                run + 1, readTimes.back(), applyTimes.back(), applyTimes.back() / readTimes.back(),
                readCpuTimes.back(), applyCpuTimes.back(),
                applyCpuTimes.back() / readCpuTimes.back());
  }
  for (RyNetPacket *packet : packets)
    delete packet;

  const double readMs = readTimes.empty() ? 0 : median(readTimes);
  const double applyMs = applyTimes.empty() ? 0 : median(applyTimes);
  const double ratio = readMs > 0 ? applyMs / readMs : 0;
  std::printf("points in map:             %zu\n", old->size());
  std::printf("points deleted / added:    %zu / %zu\n",
              details.getChangedPoints(RyMapChangeDetails::DELETED_LINES, scan.c_str())->size(),
              details.getChangedPoints(RyMapChangeDetails::ADDED_LINES, scan.c_str())->size());
  std::printf("packets:                   %zu\n", packetCount);
  std::printf("finding the changes:       %8.1f ms\n", changeMs);
  std::printf("details to packets:        %8.1f ms\n", toPacketsMs);
  std::printf("median of %d runs:\n", RUNS);
  std::printf("library read of the file:  %8.1f ms\n", readMs);
  std::printf("packets to details:        %8.1f ms\n",
              fromPacketsTimes.empty() ? 0 : median(fromPacketsTimes));
  std::printf("applying, with the save:   %8.1f ms (%.2f x the read, goal <= 2)\n", applyMs,
              ratio);
  if (!readCpuTimes.empty())
    std::printf("processor time:            read %.1f ms, apply %.1f ms (%.2f x)\n",
                median(readCpuTimes), median(applyCpuTimes),
                median(applyCpuTimes) / median(readCpuTimes));
  std::printf("result:                    %s\n", ok ? "applied" : "FAILED");

  unlink(path.c_str());
  rmdir(dir.c_str());
  return ok ? 0 : 1;
}
