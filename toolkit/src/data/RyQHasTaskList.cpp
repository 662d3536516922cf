/*
 * Supplies this class's defaulted destructor, defined out of line.
 */
#include "RyQHasTaskList.h"

RyQHasTaskList::~RyQHasTaskList() = default;
