#ifndef RYQMETAINFO_H
#define RYQMETAINFO_H

#include <QString>

#include "RyQArgInfo.h"

/// The base of the "MetaInfo:" line parsers: the scan file record, the
/// default rotation and the supported features of a map.
class RyQMetaInfo : public RyQArgInfo
{
public:
  static const QString VALUE_KEY;
  static const QString FILE_KEY;
  static const QString LAST_MODIFIED_KEY;
  static const QString SIZE_KEY;
  static const QString PROCESSED_KEY;
  static const QString DURATION_KEY;
  static const QString MODE_KEY;

  RyQMetaInfo(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMetaInfo() override;

  using RyQArgInfo::addArgBuilder;
  /// Appends the line of one text value: 0 here.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &data);
};

#endif // RYQMETAINFO_H
