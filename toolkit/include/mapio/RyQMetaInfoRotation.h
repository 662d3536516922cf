/*
 * Parses the default rotation line and builds it again from a text value.
 */
#ifndef RYQMETAINFOROTATION_H
#define RYQMETAINFOROTATION_H

#include "RyQMetaInfo.h"

/// "Rotation": the map's default rotation ("Value").
class RyQMetaInfoRotation : public RyQMetaInfo
{
public:
  RyQMetaInfoRotation(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMetaInfoRotation() override;

  bool processParams() override;
  using RyQMetaInfo::addArgBuilder;
  // Called through a RyQMetaInfo pointer, this override replaces the base's plain 0.
  int addArgBuilder(std::list<RyArgumentBuilder *> *lines, const QString &data) override;
};

#endif // RYQMETAINFOROTATION_H
