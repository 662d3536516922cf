/*
 * Defines the destructor out of line, with the default behaviour.
 */
#include "RyQHasAnimation.h"

RyQHasAnimation::~RyQHasAnimation() = default;
