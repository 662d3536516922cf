#ifndef RYQMAPINFOLOCATION_H
#define RYQMAPINFOLOCATION_H

#include "RyQMapInfoPose.h"

/// The "LocationType" descriptor: location types, named unless
/// "NameRequired" is 0.
class RyQMapInfoLocation : public RyQMapInfoPose
{
public:
  RyQMapInfoLocation(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoLocation() override;

  RyQPoseData *createSubject() override;
};

#endif // RYQMAPINFOLOCATION_H
