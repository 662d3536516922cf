/*
 * Gives the class its defaulted destructor, defined outside the class body.
 */
#include "RyQHasRobotId.h"

RyQHasRobotId::~RyQHasRobotId() = default;
