/*
 * Gives the scan interface's destructor its single out-of-line, empty definition.
 */
#include "RyMapScanInterface.h"

RyMapScanInterface::~RyMapScanInterface() {}
