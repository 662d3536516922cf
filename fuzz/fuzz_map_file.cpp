// The map file reader: any bytes as a ".map" file.  A map that reads is
// also written out (to nowhere) and its checksum taken, so that whatever the
// reader accepted goes through the writer too.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "RyFunctor.h"
#include "RyMapSimple.h"

namespace
{
struct Discard
{
  void line(const char *text) { myChars += text != nullptr ? 1 : 0; }
  size_t myChars = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  const std::string &path = RyFuzz::scratchPath(".map");
  RyFuzz::writeScratch(path, data, size);
  RyMapSimple map("");
  map.setQuiet(true);
  char error[512] = "";
  unsigned char digest[16];
  if (map.readFile(path.c_str(), error, sizeof(error), digest, sizeof(digest)))
  {
    Discard sink;
    RyFunctor1C<Discard, const char *> writer(&sink, &Discard::line);
    map.writeToFunctor(&writer, "\n");
    map.calculateChecksum(digest, sizeof(digest));
  }
  return 0;
}
