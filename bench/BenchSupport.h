#ifndef BENCHSUPPORT_H
#define BENCHSUPPORT_H

// Shared by the benchmarks that measure against the robot library's read of
// a real map: where the maps are, the read itself, and the median of runs.
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "RyMapSimple.h"

namespace RyBench
{

/// A map of ../shared/maps, or of $RY_MAPS_DIR when set.
inline std::string mapPath(const char *name)
{
  const char *dir = std::getenv("RY_MAPS_DIR");
  return std::string(dir != nullptr ? dir : "../shared/maps") + "/" + name;
}

/// Milliseconds the robot library takes to read the map file (checksum
/// included); stops the program when the file does not read.
inline double libraryReadMs(const std::string &path)
{
  QElapsedTimer timer;
  timer.start();
  RyMapSimple map("");
  map.setQuiet(true);
  if (!map.readFile(path.c_str()))
  {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    std::exit(1);
  }
  return timer.nsecsElapsed() / 1e6;
}

inline double median(std::vector<double> values)
{
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

} // namespace RyBench

#endif // BENCHSUPPORT_H
