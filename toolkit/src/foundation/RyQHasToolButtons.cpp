#include "RyQHasToolButtons.h"

RyQHasToolButtons::~RyQHasToolButtons() = default;
