/*
 * Defines the defaulted destructor out of line and nothing else.
 */
#include "RyQHasMapView.h"

RyQHasMapView::~RyQHasMapView() = default;
