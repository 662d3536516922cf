#ifndef RYQMETAINFOSCAN_H
#define RYQMETAINFOSCAN_H

#include "RyQMetaInfo.h"

class RyQScanFileInfo;

/// "Scan": the record of the scan file the map was made from.  Missing or
/// bad keys are logged and leave their fields as in a new record.
class RyQMetaInfoScan : public RyQMetaInfo
{
public:
  RyQMetaInfoScan(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMetaInfoScan() override;

  bool processParams() override;
  using RyQMetaInfo::addArgBuilder;
  /// Appends the record's line: 1.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, const RyQScanFileInfo &info);
};

#endif // RYQMETAINFOSCAN_H
