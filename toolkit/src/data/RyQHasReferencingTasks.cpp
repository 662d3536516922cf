/*
 * Gives this class its defaulted destructor, defined out of line.
 */
#include "RyQHasReferencingTasks.h"

RyQHasReferencingTasks::~RyQHasReferencingTasks() = default;
