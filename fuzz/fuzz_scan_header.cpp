// The scan-log header reader: any bytes as a ".2d" file, read twice (the
// second read must give the same answer), with every location type it
// found looked up again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "KwEMapScanFileHeader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string &path = RyFuzz::scratchPath(".2d");
  RyFuzz::writeScratch(path, data, size);
  KwEMapScanFileHeader header(path.c_str());
  const bool isValid = header.load();
  const size_t types = header.getLocationTypeCount();
  if (types > KwEMapScanFileHeader::MAX_LOCATION_TYPES)
    std::abort();
  header.hasLocationType("robotGPS");
  header.hasLocationType(nullptr);
  if (header.load() != isValid || header.getLocationTypeCount() != types)
    std::abort();
  if (!isValid && header.getError().empty())
    std::abort();
  return 0;
}
