#include "KwEMapScanAbsentEngine.h"

void KwEMapScanAbsentEngine::setUp(const Params &) {}
bool KwEMapScanAbsentEngine::makeMap(const QString &) { return false; }
bool KwEMapScanAbsentEngine::clean(int) { return false; }
bool KwEMapScanAbsentEngine::unClean() { return false; }
bool KwEMapScanAbsentEngine::saveAs(const QString &, int) { return false; }

QString KwEMapScanAbsentEngine::errorText()
{
  return tr("Scan processing needs a scan-processing engine, which is not installed "
            "with this program.  The scan file has not been changed.");
}
