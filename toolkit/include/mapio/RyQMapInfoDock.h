#ifndef RYQMAPINFODOCK_H
#define RYQMAPINFODOCK_H

#include "RyQMapInfoPose.h"

/// The "DockType" descriptor: dock types, always named and with a required
/// heading ("Heading" and "NameRequired" are not read).
class RyQMapInfoDock : public RyQMapInfoPose
{
public:
  RyQMapInfoDock(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoDock() override;

  RyQPoseData *createSubject() override;
};

#endif // RYQMAPINFODOCK_H
