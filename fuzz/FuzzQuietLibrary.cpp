// The set-up of the robot library's fuzz targets: the library's log is off,
// so that the run is spent in the code under test, not in printing.
#include "RyLog.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
  RyLog::init(RyLog::None, RyLog::Terse);
  return 0;
}
