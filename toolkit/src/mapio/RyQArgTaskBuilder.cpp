/*
 * Defines the constructor and destructor shared by the task argument builders.
 */
#include "RyQArgTaskBuilder.h"

RyQArgTaskBuilder::RyQArgTaskBuilder() = default;

RyQArgTaskBuilder::~RyQArgTaskBuilder() = default;
