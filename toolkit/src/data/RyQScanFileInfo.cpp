/*
 * Starts a scan file record with zero size and processing duration.
 */
#include "RyQScanFileInfo.h"

RyQScanFileInfo::RyQScanFileInfo()
  : myFileSize(0),
    myProcessDuration(0)
{
}
