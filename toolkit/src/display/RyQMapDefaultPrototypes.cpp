/*
 * Constructs the object without a QObject parent, so no parent deletes it.
 */
#include "RyQMapDefaultPrototypes.h"

RyQMapDefaultPrototypes::RyQMapDefaultPrototypes() : QObject(nullptr) {}

RyQMapDefaultPrototypes::~RyQMapDefaultPrototypes() = default;
