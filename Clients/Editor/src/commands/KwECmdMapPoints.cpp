/*
 * Holds the map by guarded pointer for the scan point commands.
 */
#include "KwECmdMapPoints.h"

#include "RyQMap.h"

KwECmdMapPoints::KwECmdMapPoints(RyQMap *map) : KwECommand(QString(), true, 1), myMap(map) {}

KwECmdMapPoints::~KwECmdMapPoints() = default;
