/*
 * Returns false from each request without looking at its arguments, keeping no state between
 * calls.
 */
#include "KwEMapScanAbsentEngine.h"

void KwEMapScanAbsentEngine::setUp(const Params &) {}
bool KwEMapScanAbsentEngine::makeMap(const QString &) { return false; }
bool KwEMapScanAbsentEngine::clean(int) { return false; }
bool KwEMapScanAbsentEngine::unClean() { return false; }
bool KwEMapScanAbsentEngine::saveAs(const QString &, int) { return false; }

// Lets a caller learn beforehand that requests will fail, without having to make one.
bool KwEMapScanAbsentEngine::isAvailable() const { return false; }

QString KwEMapScanAbsentEngine::errorText()
{
  return tr("Scan processing is not available in this program: it needs a scan-processing "
            "engine, which is not installed with it.  The scan file has not been changed.");
}
