#ifndef KWECMDMAPPOSESETX_H
#define KWECMDMAPPOSESETX_H

#include "KwECmdMapPoseSetPoint.h"

/// Sets the x coordinate of a pose; the other coordinate stays.
class KwECmdMapPoseSetX : public KwECmdMapPoseSetPoint
{
  Q_OBJECT
public:
  KwECmdMapPoseSetX(RyQMap *map, RyQPoseData *pose, int x);
  ~KwECmdMapPoseSetX() override;
};

#endif
