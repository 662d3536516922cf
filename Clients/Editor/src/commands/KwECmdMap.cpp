/*
 * Starts map commands with an empty description and a guarded map pointer.
 */
#include "KwECmdMap.h"

#include "RyQMap.h"

KwECmdMap::KwECmdMap(RyQMap *map) : KwECommand(QString(), true, 0), myMap(map) {}

KwECmdMap::~KwECmdMap() = default;
