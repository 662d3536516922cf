/*
 * Gives the class an out-of-line destructor with the default behaviour.
 */
#include "RyQDestroyable.h"

RyQDestroyable::~RyQDestroyable() = default;
