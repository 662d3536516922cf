#ifndef RYQMAPINFOFEEDBACKTYPE_H
#define RYQMAPINFOFEEDBACKTYPE_H

#include "RyQArgInfo.h"

/// The "FeedbackType" descriptor of the "MapInfo" section: registers the
/// whole text of its line (keyword included) as a feedback type of the map.
/// The descriptor of the inactive section ("_MapInfo") registers nothing:
/// its lines stay in that section as they were read.
class RyQMapInfoFeedbackType : public RyQArgInfo
{
public:
  RyQMapInfoFeedbackType(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoFeedbackType() override;

  using RyQArgInfo::addArgBuilder;

  int process(RyArgumentBuilder *arg) override;
  /// Never reached: process() does not parse pairs.
  bool processParams() override;
  /// Appends one line per registered feedback type; returns 1.
  virtual int addArgBuilder(std::list<RyArgumentBuilder *> *lines);
};

#endif // RYQMAPINFOFEEDBACKTYPE_H
