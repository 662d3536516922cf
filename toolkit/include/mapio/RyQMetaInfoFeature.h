/*
 * Pairs a reader, processParams, with a writer, addArgBuilder, for one kind of line.
 */
#ifndef RYQMETAINFOFEATURE_H
#define RYQMETAINFOFEATURE_H

#include "RyQMetaInfo.h"

/// "Feature": one feature the map supports ("Name").
class RyQMetaInfoFeature : public RyQMetaInfo
{
public:
  RyQMetaInfoFeature(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMetaInfoFeature() override;

  bool processParams() override;
  using RyQMetaInfo::addArgBuilder;
  // Without the using declaration above, this override would hide the inherited addArgBuilder
  // overloads.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &data) override;
};

#endif // RYQMETAINFOFEATURE_H
