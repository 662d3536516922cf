/*
 * Gives the class its destructor, defined here with default behaviour.
 */
#include "RyPoseWithTime.h"

RyPoseWithTime::~RyPoseWithTime() = default;
