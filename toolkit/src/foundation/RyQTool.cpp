/*
 * Holds just the out-of-line, defaulted destructor of RyQTool.
 */
#include "RyQTool.h"

RyQTool::~RyQTool() = default;
