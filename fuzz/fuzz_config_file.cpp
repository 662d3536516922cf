// The configuration file reader: any bytes as a configuration file, read
// into a configuration with typed and bounded parameters in two sections.
// The first byte picks the reader's options; each input is read once going
// on over errors and once stopping at the first (which undoes the read).
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "RyConfig.h"
#include "RyConfigArg.h"

namespace
{
struct Values
{
  int speed = 500;
  short turn = 10;
  unsigned short count = 3;
  unsigned char level = 1;
  double ratio = 1.5;
  bool enabled = true;
  char name[16] = "robot";

  void addTo(RyConfig *config)
  {
    config->setSectionComment("Motion", "Motion settings");
    config->addSectionFlags("Motion", "Main|Advanced");
    config->addParam(RyConfigArg("MaxSpeed", &speed, "mm per second", 0, 2000), "Motion");
    config->addParam(RyConfigArg("Turn", &turn, "", -180, 180), "Motion");
    config->addParam(RyConfigArg("Enabled", &enabled, ""), "Motion");
    config->addComment("distances", "Motion");
    config->addParam(RyConfigArg("Ratio", &ratio, "", 0, 10), "Motion");
    config->addParam(RyConfigArg("Name", name, "", sizeof(name)), "Other");
    config->addParam(RyConfigArg("Count", &count, ""), "Other");
    config->addParam(RyConfigArg("Level", &level, "", 0, 9), "Other");
    config->addParam(RyConfigArg("Owned", "text"), "Other");
    config->addParam(RyConfigArg(RyConfigArg::SEPARATOR), "Other");
  }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
  RyFuzz::Input input(data, size);
  const uint8_t options = input.takeByte();
  const std::string text = input.takeRest();
  const std::string &path = RyFuzz::scratchPath(".p");
  RyFuzz::writeScratch(path, reinterpret_cast<const uint8_t *>(text.data()), text.size());
  Values values;
  RyConfig config(nullptr, (options & 1) != 0, (options & 2) != 0, (options & 4) != 0,
                  (options & 8) != 0);
  config.setQuiet(true);
  values.addTo(&config);
  char error[512] = "";
  config.parseFile(path.c_str(), true, true, error, sizeof(error));
  config.parseFile(path.c_str(), false, true, error, sizeof(error));
  return 0;
}
