/*
 * Holds the map by a guarded pointer, null once it is deleted.
 */
#include "KwECmdMapDataLines.h"

#include "RyQMap.h"

KwECmdMapDataLines::KwECmdMapDataLines(RyQMap *map) : KwECommand(QString(), true, 1), myMap(map) {}

KwECmdMapDataLines::~KwECmdMapDataLines() = default;
