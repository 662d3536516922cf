/*
 * Holds the class's out-of-line destructor, which does nothing extra.
 */
#include "RyQHasModifiableRobotId.h"

RyQHasModifiableRobotId::~RyQHasModifiableRobotId() = default;
