/*
 * Gives RyRobotGeneric a default constructor and destructor that add no steps.
 */
#include "RyRobotGeneric.h"

RyRobotGeneric::RyRobotGeneric() = default;

RyRobotGeneric::~RyRobotGeneric() = default;
