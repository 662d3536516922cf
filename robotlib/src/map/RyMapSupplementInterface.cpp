/*
 * Defines the map supplement interface's destructor, which has nothing to release.
 */
#include "RyMapSupplementInterface.h"

RyMapSupplementInterface::~RyMapSupplementInterface() {}
