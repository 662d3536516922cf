/*
 * Provides the defaulted destructor of this class out of line.
 */
#include "RyQHasParams.h"

RyQHasParams::~RyQHasParams() = default;
