/*
 * Defines the defaulted destructor for this class out of line.
 */
#include "RyQHasSchedTime.h"

RyQHasSchedTime::~RyQHasSchedTime() = default;
