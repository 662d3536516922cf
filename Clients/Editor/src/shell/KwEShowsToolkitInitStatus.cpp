/*
 * Defines the interface's virtual destructor; its other methods are pure virtual.
 */
#include "KwEShowsToolkitInitStatus.h"

KwEShowsToolkitInitStatus::~KwEShowsToolkitInitStatus() = default;
