/*
 * Defines the class's defaulted destructor out of line.
 */
#include "RyQGoalListContainer.h"

RyQGoalListContainer::~RyQGoalListContainer() = default;
