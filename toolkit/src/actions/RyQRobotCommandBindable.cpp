/*
 * Gives the class its destructor, with nothing beyond the default behaviour.
 */
#include "RyQRobotCommandBindable.h"

RyQRobotCommandBindable::~RyQRobotCommandBindable() = default;
