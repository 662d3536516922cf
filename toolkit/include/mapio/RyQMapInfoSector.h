#ifndef RYQMAPINFOSECTOR_H
#define RYQMAPINFOSECTOR_H

#include "RyQMapInfoRect.h"

/// The "SectorType" descriptor: sector (rectangle) types.
class RyQMapInfoSector : public RyQMapInfoRect
{
public:
  RyQMapInfoSector(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoSector() override;

  RyQRectData *createSubject() override;
};

#endif // RYQMAPINFOSECTOR_H
