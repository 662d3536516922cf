// Map file speed: reading (checksum included) and writing a generated map of
// 1,000,000 points and 20,000 line segments, and then every real map in
// $RY_MAPS_DIR, each measured against the time the md5sum program takes over
// the same file (median of 5 runs), and the memory a loaded map takes per
// point.
#include <dirent.h>
#include <fcntl.h>
#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "RyLog.h"
#include "RyMapSimple.h"
#include "md5.h"

namespace
{
const int NUM_POINTS = 1000000;
const int NUM_LINES = 20000;
const int NUM_OBJECTS = 300;
const int NUM_INFO_LINES = 200;
const int RUNS = 5;

double nowSeconds()
{
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// A fixed pseudo-random sequence, so every run measures the same file.
unsigned nextRandom(unsigned *state)
{
  *state = *state * 1664525u + 1013904223u;
  // The state wraps modulo 2^32, where the low bits repeat after short periods, so they are
  // shifted out. What remains is below 2^24 (16,777,216), far above the 200000 and 150000 it is
  // reduced to.
  return *state >> 8;
}

// Builds the whole file in memory, so that main can both write it to disk and hash the same bytes.
// Every random value comes from one seed, so an extra nextRandom call changes everything generated
// after it.
std::string generateMapText()
{
  unsigned seed = 12345;
  std::vector<std::pair<int, int>> points;
  points.reserve(NUM_POINTS);
  // x falls in -100000..99999 and y in -75000..74999.
  for (int i = 0; i < NUM_POINTS; i++)
    points.emplace_back(static_cast<int>(nextRandom(&seed) % 200000) - 100000,
                        static_cast<int>(nextRandom(&seed) % 150000) - 75000);
  // The header declares the points sorted, so they are ordered by x and then y. This also puts the
  // smallest and largest x at the two ends; y still needs a scan.
  std::sort(points.begin(), points.end());
  int minX = points.front().first, maxX = points.back().first;
  int minY = points.front().second, maxY = minY;
  for (const auto &p : points)
  {
    minY = std::min(minY, p.second);
    maxY = std::max(maxY, p.second);
  }
  std::vector<std::vector<int>> lines;
  for (int i = 0; i < NUM_LINES; i++)
  {
    int x = static_cast<int>(nextRandom(&seed) % 200000) - 100000;
    int y = static_cast<int>(nextRandom(&seed) % 150000) - 75000;
    // The second end lies 0 to 1999 beyond the first on both axes, so x can reach 101998, past the
    // range of the points. The lines therefore get bounds of their own, taken over both ends.
    lines.push_back({x, y, x + static_cast<int>(nextRandom(&seed) % 2000),
                     y + static_cast<int>(nextRandom(&seed) % 2000)});
  }
  std::sort(lines.begin(), lines.end());
  int lminX = lines[0][0], lmaxX = lines[0][0], lminY = lines[0][1], lmaxY = lines[0][1];
  for (const auto &l : lines)
  {
    lminX = std::min({lminX, l[0], l[2]});
    lmaxX = std::max({lmaxX, l[0], l[2]});
    lminY = std::min({lminY, l[1], l[3]});
    lmaxY = std::max({lmaxY, l[1], l[3]});
  }

  std::string text;
  // The longest point line, "-100000 -75000" with its newline, is 15 bytes. At 16 bytes per point
  // at least a million bytes are left for the header, objects and line segments, so the text need
  // not be reallocated.
  text.reserve(static_cast<size_t>(NUM_POINTS) * 16);
  // Shared by all formatted lines below; snprintf would cut a line longer than 255 characters and
  // lose its newline.
  char buf[256];
  // Section order and number formats matter beyond being readable: main expects writeFile to
  // reproduce this text byte for byte, as it compares the written digest with this text's MD5.
  text += "2D-Map\n";
  snprintf(buf, sizeof(buf), "MinPos: %d %d\nMaxPos: %d %d\nNumPoints: %d\nPointsAreSorted: true\n",
           minX, minY, maxX, maxY, NUM_POINTS);
  text += buf;
  text += "Resolution: 20\n";
  snprintf(buf, sizeof(buf), "LineMinPos: %d %d\nLineMaxPos: %d %d\nNumLines: %d\nLinesAreSorted: true\n",
           lminX, lminY, lmaxX, lmaxY, NUM_LINES);
  text += buf;
  for (int i = 0; i < NUM_INFO_LINES; i++)
  {
    snprintf(buf, sizeof(buf), "MapInfo: GoalType%d Name=Goal%d \"Label=some text %d\"\n", i, i, i);
    text += buf;
  }
  for (int i = 0; i < NUM_OBJECTS; i++)
  {
    int x = static_cast<int>(nextRandom(&seed) % 200000) - 100000;
    int y = static_cast<int>(nextRandom(&seed) % 150000) - 75000;
    // Objects 0, 3, 6 and so on become areas of 1000 by 600 around their position, 100 of the 300.
    // The other 200 are goals with a heading of -179 to 180 degrees.
    if (i % 3 == 0)
      snprintf(buf, sizeof(buf), "Vizev: ForbiddenArea %d %d 0.000000 \"\" ICON \"FA%d\" %d %d %d %d\n",
               x, y, i, x - 500, y - 300, x + 500, y + 300);
    else
      snprintf(buf, sizeof(buf), "Vizev: Goal %d %d %d.000000 \"\" ICON \"G%d\"\n", x, y,
               static_cast<int>(nextRandom(&seed) % 360) - 179, i);
    text += buf;
  }
  text += "LINES\n";
  for (const auto &l : lines)
  {
    snprintf(buf, sizeof(buf), "%d %d %d %d\n", l[0], l[1], l[2], l[3]);
    text += buf;
  }
  text += "DATA\n";
  for (const auto &p : points)
  {
    snprintf(buf, sizeof(buf), "%d %d\n", p.first, p.second);
    text += buf;
  }
  return text;
}

size_t allocatedBytes()
{
  // Large blocks are mapped separately by malloc and counted in hblkhd, not in uordblks. Without
  // that term a big point array could be missed.
  struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// Takes a copy, so sorting leaves the caller's run order alone. The list must not be empty; five
// values give the third smallest.
double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

extern "C" char **environ;

/// Seconds the md5sum program takes over the file, start to end, or a
/// negative value when it cannot be run.
double timeMd5sum(const std::string &path)
{
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The checksum line goes to /dev/null, to keep it out of the benchmark's own output.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  char program[] = "md5sum";
  // The argument list takes pointers to writable characters, so the path is copied and closed with
  // a zero byte.
  std::vector<char> file(path.begin(), path.end());
  file.push_back('\0');
  char *argv[] = {program, file.data(), nullptr};
  // The clock starts before the spawn, so the yardstick includes starting the process as well as
  // the hashing.
  double start = nowSeconds();
  pid_t pid;
  int error = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0)
    return -1;
  int status = 0;
  // A nonzero exit, such as for a file that cannot be opened, counts as failure, so a quick error
  // is not taken for a fast run.
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return nowSeconds() - start;
}

std::vector<std::string> realMaps(const char *dir)
{
  std::vector<std::string> names;
  DIR *d = opendir(dir);
  if (d == nullptr)
    return names;
  while (struct dirent *entry = readdir(d))
  {
    std::string name = entry->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".map") == 0)
      names.push_back(name);
  }
  closedir(d);
  // readdir gives no particular order; sorting keeps the table's rows the same between runs.
  std::sort(names.begin(), names.end());
  return names;
}

/// Reads and writes each real map RUNS times against md5sum over the same
/// file; false when a map fails to read or write or a goal is not met.
bool measureRealMaps(const char *mapsDir, const std::string &scratchDir)
{
  std::vector<std::string> names = realMaps(mapsDir);
  if (names.empty())
  {
    printf("no real maps in %s\n", mapsDir);
    // Without maps no goal can be missed, so this counts as success.
    return true;
  }
  printf("\nreal maps, median of %d runs (ratios against md5sum over the same file; goals: read <= 3, write <= 3, <= 64 bytes per point)\n",
         RUNS);
  printf("%-28s %10s %9s %9s %7s %9s %7s %9s\n", "map", "points", "md5sum", "read", "ratio",
         "write", "ratio", "bytes/pt");
  const std::string outPath = scratchDir + "/real-written.map";
  bool isAllMet = true;
  for (const std::string &name : names)
  {
    const std::string path = std::string(mapsDir) + "/" + name;
    std::vector<double> md5sumTimes;
    std::vector<double> readTimes;
    std::vector<double> writeTimes;
    double bytesPerPoint = 0;
    int points = 0;
    bool isOk = timeMd5sum(path) >= 0;  // also brings the file into the cache
    for (int run = 0; run < RUNS && isOk; run++)
    {
      md5sumTimes.push_back(timeMd5sum(path));
      // Taken before the map object exists, so its own allocation is part of the bytes per point.
      size_t before = allocatedBytes();
      RyMapSimple *map = new RyMapSimple(nullptr);
      map->setQuiet(true);
      unsigned char digest[16];
      double start = nowSeconds();
      isOk = map->readFile(path.c_str(), nullptr, 0, digest, sizeof(digest));
      readTimes.push_back(nowSeconds() - start);
      points = map->getNumPoints();
      // Read before writeFile, so that nothing the write allocates is counted as map memory.
      bytesPerPoint = points > 0 ? static_cast<double>(allocatedBytes() - before) / points : 0;
      start = nowSeconds();
      isOk = isOk && map->writeFile(outPath.c_str(), false, digest, sizeof(digest));
      writeTimes.push_back(nowSeconds() - start);
      delete map;
    }
    if (!isOk)
    {
      printf("%-28s FAILED (md5sum, read or write)\n", name.c_str());
      isAllMet = false;
      // A map that fails makes the overall result false, but the remaining maps are still
      // measured.
      continue;
    }
    double md5sumTime = median(md5sumTimes);
    double readRatio = median(readTimes) / md5sumTime;
    double writeRatio = median(writeTimes) / md5sumTime;
    // With a median md5sum time of 40 ms, the median read and the median write may each take up to
    // 120 ms. The same limits stand in the heading above and in main.
    bool isMet = readRatio <= 3 && writeRatio <= 3 && bytesPerPoint <= 64;
    isAllMet = isAllMet && isMet;
    printf("%-28s %10d %6.1f ms %6.1f ms %7.2f %6.1f ms %7.2f %9.1f%s\n", name.c_str(), points,
           md5sumTime * 1000, median(readTimes) * 1000, readRatio, median(writeTimes) * 1000,
           writeRatio, bytesPerPoint, isMet ? "" : "  NOT MET");
  }
  unlink(outPath.c_str());
  return isAllMet;
}
}

int main()
{
  RyLog::init(RyLog::StdOut, RyLog::Terse);

  const char *tmpRoot = std::getenv("TMPDIR");
  std::string pattern = std::string(tmpRoot != nullptr ? tmpRoot : "/tmp") + "/bench_mapio.XXXXXX";
  // mkdtemp replaces the X characters in place, so it needs a writable, zero-terminated buffer.
  std::vector<char> dirName(pattern.begin(), pattern.end());
  dirName.push_back('\0');
  if (mkdtemp(dirName.data()) == nullptr)
  {
    perror("mkdtemp");
    return 1;
  }
  std::string dir = dirName.data();
  std::string inPath = dir + "/generated.map";
  std::string outPath = dir + "/written.map";

  std::string text = generateMapText();
  FILE *file = fopen(inPath.c_str(), "wb");
  // fclose flushes what is still buffered, so a full disk may show only there. The file must be
  // closed before anything reads it back.
  if (file == nullptr || fwrite(text.data(), 1, text.size(), file) != text.size() || fclose(file) != 0)
  {
    perror("writing the generated map");
    return 1;
  }
  printf("map file: %zu bytes, %d points, %d line segments, %d objects, %d info lines\n",
         text.size(), NUM_POINTS, NUM_LINES, NUM_OBJECTS, NUM_INFO_LINES);

  std::vector<double> md5Times;
  std::vector<double> readTimes;
  std::vector<double> writeTimes;
  unsigned char yardstickDigest[16];
  unsigned char readDigest[16];
  unsigned char writeDigest[16];
  size_t bytesPerMap = 0;
  bool isOk = true;

  // The digests read and written must be the MD5 of the file's bytes.
  double md5Start = nowSeconds();
  md5_state state;
  md5_init(&state);
  // The length is passed as a 32-bit signed number, so the text must stay below 2 GiB; at about 16
  // bytes per point it does.
  md5_append(&state, reinterpret_cast<const uint8_t *>(text.data()),
             static_cast<int32_t>(text.size()));
  md5_finish(&state, yardstickDigest);
  const double inMemoryMd5Time = nowSeconds() - md5Start;
  timeMd5sum(inPath);  // brings the file into the cache
  // Each run times md5sum, read and write one after another, so a slow spell of the machine tends
  // to affect both sides of the ratios.
  for (int run = 0; run < RUNS; run++)
  {
    double start;
    md5Times.push_back(timeMd5sum(inPath));
    if (md5Times.back() < 0)
    {
      printf("md5sum cannot be run\n");
      isOk = false;
      break;
    }

    size_t before = allocatedBytes();
    RyMapSimple *map = new RyMapSimple(nullptr);
    char error[500] = "";
    start = nowSeconds();
    bool isRead = map->readFile(inPath.c_str(), error, sizeof(error), readDigest, 16);
    readTimes.push_back(nowSeconds() - start);
    bytesPerMap = allocatedBytes() - before;
    // The point count is checked too, since timings of a partly loaded map would mean nothing.
    if (!isRead || map->getPoints()->size() != static_cast<size_t>(NUM_POINTS))
    {
      printf("reading failed: %s\n", error);
      isOk = false;
      delete map;
      break;
    }

    start = nowSeconds();
    bool isWritten = map->writeFile(outPath.c_str(), false, writeDigest, 16);
    writeTimes.push_back(nowSeconds() - start);
    if (!isWritten)
    {
      printf("writing failed\n");
      isOk = false;
    }
    delete map;
  }
  // Leaving here after any failed run also ensures that the medians below get full lists.
  if (!isOk)
    return 1;

  // These are the digests of the last run. Both must equal the MD5 of the generated text, which
  // for the write means that saving the loaded map gives back the same bytes.
  if (std::memcmp(readDigest, yardstickDigest, 16) != 0 ||
      std::memcmp(writeDigest, yardstickDigest, 16) != 0)
  {
    printf("digests differ from the MD5 of the file\n");
    isOk = false;
  }

  double md5Time = median(md5Times);
  double readTime = median(readTimes);
  double writeTime = median(writeTimes);
  double readRatio = readTime / md5Time;
  double writeRatio = writeTime / md5Time;
  double bytesPerPoint = static_cast<double>(bytesPerMap) / NUM_POINTS;
  printf("MD5 of the bytes in memory:          %8.1f ms\n", inMemoryMd5Time * 1000);
  printf("md5sum over the file (yardstick):    %8.1f ms\n", md5Time * 1000);
  printf("read (checksum included):            %8.1f ms  ratio %.2f (goal <= 3)\n",
         readTime * 1000, readRatio);
  printf("write (checksum included):           %8.1f ms  ratio %.2f (goal <= 3)\n",
         writeTime * 1000, writeRatio);
  printf("memory of a loaded map:              %8.1f bytes per point (goal <= 64)\n",
         bytesPerPoint);

  bool isMet = readRatio <= 3 && writeRatio <= 3 && bytesPerPoint <= 64;
  unlink(inPath.c_str());
  unlink(outPath.c_str());

  const char *mapsDir = std::getenv("RY_MAPS_DIR");
  // The call stands before the && so that the real maps are measured even when the generated map
  // has already missed a goal.
  if (mapsDir != nullptr && mapsDir[0] != '\0')
    isMet = measureRealMaps(mapsDir, dir) && isMet;
  else
    printf("RY_MAPS_DIR is not set: no real maps measured\n");
  printf("%s\n", isMet ? "all goals met" : "GOALS NOT MET");
  // rmdir removes only an empty directory, so the scratch files are unlinked first, the real maps'
  // output by measureRealMaps itself.
  rmdir(dir.c_str());
  // The exit status is 0 only when the digests matched and every measured goal was met, so a
  // script can rely on it.
  return isOk && isMet ? 0 : 1;
}
