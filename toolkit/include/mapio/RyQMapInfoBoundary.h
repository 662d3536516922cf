/*
 * Leaves reading and writing of line types to RyQMapInfoLine and supplies the subject they need.
 */
#ifndef RYQMAPINFOBOUNDARY_H
#define RYQMAPINFOBOUNDARY_H

#include "RyQMapInfoLine.h"

/// The "BoundaryType" descriptor: boundary (line) types.
class RyQMapInfoBoundary : public RyQMapInfoLine
{
public:
  RyQMapInfoBoundary(RyQMapData *mapData, const char *keyword, const char *infoName);
  ~RyQMapInfoBoundary() override;

  // Pure in the base: without this override the descriptor could not be instantiated.
  RyQLineData *createSubject() override;
};

#endif // RYQMAPINFOBOUNDARY_H
