/*
 * Defines the empty destructor that derived classes such as RyMapObjects chain to.
 */
#include "RyMapObjectsInterface.h"

RyMapObjectsInterface::~RyMapObjectsInterface() {}
